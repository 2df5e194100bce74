#include "mainwin/ui/Documents.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrlQuery>

namespace {
std::function<bool(const QUrl&)> g_opener;

bool OpenInDesktop(const QUrl& url) { return g_opener ? g_opener(url) : QDesktopServices::openUrl(url); }

// A mail address keeps the fields of a message only: a mail program
// attaches the file that attach=, attachment= and their like name, so a
// page could have it send one of the user's files.
QUrl WithMessageFieldsOnly(const QUrl& url) {
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0 || !url.hasQuery()) return url;
    static const QStringList kMessageFields = {QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc"),
                                               QStringLiteral("subject"), QStringLiteral("body"),
                                               QStringLiteral("in-reply-to")};
    QUrlQuery kept;
    for (const auto& [field, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        if (kMessageFields.contains(field.trimmed().toLower())) kept.addQueryItem(field, value);
    QUrl out = url;
    if (kept.isEmpty()) out.setQuery(QString());
    else out.setQuery(kept);
    return out;
}
}  // namespace

void SetDocumentOpener(std::function<bool(const QUrl&)> opener) { g_opener = std::move(opener); }

bool OpenLocalDocument(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return false;
    return OpenInDesktop(QUrl::fromLocalFile(path));
}

bool IsWebAddress(const QUrl& url) {
    // Any other scheme (javascript:, data:, smb:, a drive letter read as a
    // scheme) would have the desktop run or fetch what a page names.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
    return scheme == QLatin1String("mailto") && !url.path().isEmpty();
}

bool OpenWebAddress(const QUrl& url) { return IsWebAddress(url) && OpenInDesktop(WithMessageFieldsOnly(url)); }

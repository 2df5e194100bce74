#include "mainwin/ui/Documents.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
std::function<bool(const QUrl&)> g_opener;

bool OpenInDesktop(const QUrl& url) { return g_opener ? g_opener(url) : QDesktopServices::openUrl(url); }

// Whether text is one mail address, local part "@" domain, of characters
// that no mail program takes for the start of another field: "?", "&",
// "=", "#", ";" or "%" in it (from "%3F" in a link, say) could have one
// read "attach=" behind it.
bool IsMailAddress(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('@'));
    if (at <= 0 || at == text.size() - 1 || text.indexOf(QLatin1Char('@'), at + 1) >= 0) return false;
    static const QString kLocalMarks = QStringLiteral(".!$'*+-/^_`{|}~");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (i == at || c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-')) continue;
        if (i < at && kLocalMarks.contains(c)) continue;
        return false;
    }
    return true;
}

// The mail addresses of a list parted by commas (or semicolons, as some
// write them), rejoined with commas; what is no address is left out.
QString MailAddresses(const QString& list) {
    QStringList kept;
    for (const QString& part : list.split(QRegularExpression(QStringLiteral("[,;]"))))
        if (IsMailAddress(part.trimmed())) kept << part.trimmed();
    return kept.join(QLatin1Char(','));
}

// A mail address is handed on as a message built from its fields alone:
// the addresses, copies, subject, body and the message replied to. A mail
// program attaches the file that attach=, attachment= and their like name
// (in the query, or hidden in the address, behind a ";" or in the
// fragment), so a page could otherwise have it send one of the user's
// files. Empty when no address is left.
QUrl MailMessage(const QUrl& url) {
    const QString to = MailAddresses(url.path(QUrl::FullyDecoded));
    if (to.isEmpty()) return {};
    static const QStringList kAddressFields = {QStringLiteral("to"), QStringLiteral("cc"), QStringLiteral("bcc")};
    static const QStringList kTextFields = {QStringLiteral("subject"), QStringLiteral("body"),
                                            QStringLiteral("in-reply-to")};
    QUrlQuery fields;
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        const QString field = name.trimmed().toLower();
        if (kTextFields.contains(field)) {
            fields.addQueryItem(field, value);
        } else if (kAddressFields.contains(field)) {
            const QString addresses = MailAddresses(value);
            if (!addresses.isEmpty()) fields.addQueryItem(field, addresses);
        }
    }
    QUrl out;
    out.setScheme(QStringLiteral("mailto"));
    out.setPath(to);
    if (!fields.isEmpty()) out.setQuery(fields);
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

bool OpenWebAddress(const QUrl& url) {
    if (!IsWebAddress(url)) return false;
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return OpenInDesktop(url);
    const QUrl message = MailMessage(url);
    return !message.isEmpty() && OpenInDesktop(message);
}

#include "mainwin/ui/Documents.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
std::function<bool(const QUrl&)> g_opener;

bool OpenInDesktop(const QUrl& url) { return g_opener ? g_opener(url) : QDesktopServices::openUrl(url); }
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

bool OpenWebAddress(const QUrl& url) { return IsWebAddress(url) && OpenInDesktop(url); }

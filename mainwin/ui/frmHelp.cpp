#include "mainwin/ui/frmHelp.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/platform/AppState.h"
#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "mainwin/ui/Documents.h"

namespace {

QPointer<frmHelp> g_current;

bool IsPage(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("md") || suffix == QLatin1String("markdown");
}

bool IsPicture(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

// The guide's page or picture a local path names, as its real path (links
// resolved); empty when that lies outside the help folder or is anything
// else. Compared after decoding and resolving, so neither "..", an encoded
// "..%2F" nor a symbolic link leads out.
QString GuideFile(const QString& path) {
    const QString folder = QFileInfo(HelpFolder()).canonicalFilePath();
    const QFileInfo file(QFileInfo(path).canonicalFilePath());
    if (folder.isEmpty() || !file.isFile() || !file.filePath().startsWith(folder + QLatin1Char('/'))) return {};
    if (!IsPage(file.filePath()) && !IsPicture(file.filePath())) return {};
    return file.filePath();
}

// Far above any page or screenshot of the guide.
constexpr qint64 kMaxGuideFileBytes = qint64(16) << 20;

// What a picture may take once decoded, and what the pictures of one page
// may take together. A small file can decode to gigabytes; the guide's
// largest screenshot takes 4 MB, its fullest page 40 MB.
constexpr qint64 kMaxPictureBytes = qint64(64) << 20;
constexpr qint64 kMaxPagePictureBytes = qint64(128) << 20;

// The memory a picture of the reader's file takes once it is shown: as a
// pixmap, four bytes a pixel at least; -1 when its header gives no size.
qint64 DecodedBytes(QImageReader& reader) {
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return -1;
    const QImage::Format format = reader.imageFormat();
    // A format the header does not give may be the deepest there is.
    const int depth = format == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(format).bitsPerPixel();
    return qint64(size.width()) * size.height() * std::max(4, (depth + 7) / 8);
}

// The browser loads a page's pictures itself, from wherever the page
// names them: every page and picture it loads is held to the guide's rule,
// and read without waiting on a pipe and within a size.
class GuideBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Told the reason when a picture of the page is not shown.
    std::function<void(const QString&)> pictureRefused;

    QVariant loadResource(int type, const QUrl& name) override {
        // Not null: the document would otherwise read the file itself.
        const QVariant refused = QByteArray();
        const QUrl url = source().resolved(name);
        if (!url.isLocalFile() || !url.host().isEmpty()) return refused;
        const QString file = GuideFile(url.toLocalFile());
        if (file.isEmpty()) return refused;
        const bool asPage = type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
        // A page of its own: the pictures of the last one go with it.
        if (asPage) {
            m_pictures.clear();
            m_pictureBytes = 0;
        }
        // A picture followed as a link: a page that shows it.
        if (asPage && IsPicture(file))
            return QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        if (asPage ? !IsPage(file) : type != QTextDocument::ImageResource || !IsPicture(file)) return refused;
        if (!asPage) return picture(file);
        QByteArray bytes;
        if (ReadRegularFile(file, bytes, nullptr, kMaxGuideFileBytes) != FileRead::Ok) return refused;
        return bytes;
    }

private:
    // The picture of file decoded once, whatever the query or fragment a
    // page names it with, if its size and the page's other pictures allow;
    // one refused is refused once.
    QVariant picture(const QString& file) {
        auto known = m_pictures.constFind(file);
        if (known == m_pictures.cend()) known = m_pictures.insert(file, decode(file));
        return *known;
    }

    // The picture, or an empty byte array when it is refused.
    QVariant decode(const QString& file) {
        const QVariant refused = QByteArray();
        QByteArray bytes;
        if (ReadRegularFile(file, bytes, nullptr, kMaxGuideFileBytes) != FileRead::Ok) return refused;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setAutoDetectImageFormat(false);
        const qint64 decoded = DecodedBytes(reader);
        const QString shown = QFileInfo(file).fileName();
        if (decoded < 0) return refused;
        if (decoded > kMaxPictureBytes) {
            say(QStringLiteral("Picture not shown: %1 is too large (%2 \u00D7 %3 pixels).")
                    .arg(shown)
                    .arg(reader.size().width())
                    .arg(reader.size().height()));
            return refused;
        }
        if (m_pictureBytes + decoded > kMaxPagePictureBytes) {
            say(QStringLiteral("Picture not shown: %1, as the pictures of the page together would be too large.")
                    .arg(shown));
            return refused;
        }
        // Within the bound, even where the header understates the picture.
        reader.setAllocationLimit(int(kMaxPictureBytes >> 20));
        QImage image = reader.read();
        if (image.isNull()) return refused;
        // A pixmap: the document shows one, and shares it between the
        // names of the file instead of converting the picture for each.
        m_pictureBytes += decoded;
        return QPixmap::fromImage(std::move(image));
    }

    void say(const QString& text) const {
        if (pictureRefused) pictureRefused(text);
    }

    QHash<QString, QVariant> m_pictures;  // by the file's real path: shown or refused
    qint64 m_pictureBytes = 0;
};

}  // namespace

QString HelpFolder() { return ProgramFile(QStringLiteral("help")); }

frmHelp* frmHelp::Current() { return g_current.data(); }

frmHelp::frmHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("TOLMEX Help"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    auto* browser = new GuideBrowser(this);
    txtHelp = Named(browser, "txtHelp");
    // Links are followed here: pages and pictures of the help open in
    // the window, web addresses in the desktop's browser.
    txtHelp->setOpenLinks(false);
    txtHelp->setSearchPaths({HelpFolder()});
    cmdBack = NewButton(QStringLiteral("&Back"), "cmdBack", this);
    cmdForward = NewButton(QStringLiteral("&Forward"), "cmdForward", this);
    cmdContents = NewButton(QStringLiteral("&Contents"), "cmdContents", this);
    cmdClose = NewButton(QStringLiteral("&Close"), "cmdClose", this);
    lblStatus = Named(new QLabel(this), "lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    // A long link refused is cut at the window's edge, not widening it.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    browser->pictureRefused = [this](const QString& text) { lblStatus->setText(text); };

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdContents);
    buttons->addWidget(lblStatus, 1);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(txtHelp, 1);

    connect(txtHelp, &QTextBrowser::anchorClicked, this, &frmHelp::FollowLink);
    connect(txtHelp, &QTextBrowser::sourceChanged, this, &frmHelp::UpdateButtons);
    connect(txtHelp, &QTextBrowser::historyChanged, this, &frmHelp::UpdateButtons);
    connect(cmdBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtHelp, &QTextBrowser::forward);
    connect(cmdContents, &QPushButton::clicked, this,
            [this] { Open(QDir(HelpFolder()).filePath(QLatin1String(kHelpContentsPage))); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    // Pages carry full-width screenshots: a good share of the screen.
    const QScreen* screen = QApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    resize(std::min(available.width() * 3 / 4, 1000), available.height() * 4 / 5);
    UpdateButtons();
}

bool frmHelp::Open(const QString& path) {
    const QString file = GuideFile(path);
    if (file.isEmpty()) return false;
    lblStatus->clear();
    txtHelp->setSource(QUrl::fromLocalFile(file),
                       IsPage(file) ? QTextDocument::MarkdownResource : QTextDocument::UnknownResource);
    return true;
}

void frmHelp::FollowLink(const QUrl& link) {
    const QUrl target = txtHelp->source().resolved(link);
    if (IsWebAddress(target)) {
        OpenWebAddress(target);
        return;
    }
    // The window shows the guide's pages and pictures only, and the
    // desktop is handed web addresses only: anything else is refused.
    if (!(target.isLocalFile() && target.host().isEmpty() && Open(target.toLocalFile())))
        lblStatus->setText(QStringLiteral("Not part of the installed help: %1").arg(link.toString()));
}

void frmHelp::UpdateButtons() {
    cmdBack->setEnabled(txtHelp->isBackwardAvailable());
    cmdForward->setEnabled(txtHelp->isForwardAvailable());
}

bool ShowHelp(QWidget* parent, const QString& page, const QString& document) {
    const QString path = QDir(HelpFolder()).filePath(page);
    if (GuideFile(path).isEmpty()) {
        MsgBox(QStringLiteral("The help document \"%1\" is not installed: %2 was not found.")
                   .arg(document, QDir::toNativeSeparators(path)),
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // A modal window takes every click of the program: the help goes
        // over it, modal too, and closes with it.
        frmHelp help(modal);
        help.Open(path);
        g_current = &help;
        CenterForm(&help);
        help.exec();
        return true;
    }
    frmHelp* help = g_current;
    if (!help) {
        help = new frmHelp(parent);
        help->setAttribute(Qt::WA_DeleteOnClose);
        g_current = help;
        CenterForm(help);
    }
    help->Open(path);
    help->show();
    help->raise();
    help->activateWindow();
    return true;
}

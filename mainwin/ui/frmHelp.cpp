#include "mainwin/ui/frmHelp.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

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

// The browser loads a page's pictures itself, from wherever the page
// names them: every page and picture it loads is held to the guide's rule,
// and read without waiting on a pipe and within a size.
class GuideBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override {
        // Not null: the document would otherwise read the file itself.
        const QVariant refused = QByteArray();
        const QUrl url = source().resolved(name);
        if (!url.isLocalFile() || !url.host().isEmpty()) return refused;
        const QString file = GuideFile(url.toLocalFile());
        if (file.isEmpty()) return refused;
        const bool asPage = type == QTextDocument::HtmlResource || type == QTextDocument::MarkdownResource;
        // A picture followed as a link: a page that shows it.
        if (asPage && IsPicture(file))
            return QStringLiteral("<img src=\"%1\">").arg(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));
        if (asPage ? !IsPage(file) : type != QTextDocument::ImageResource || !IsPicture(file)) return refused;
        QByteArray bytes;
        if (ReadRegularFile(file, bytes, nullptr, kMaxGuideFileBytes) != FileRead::Ok) return refused;
        return bytes;
    }
};

}  // namespace

QString HelpFolder() { return ProgramFile(QStringLiteral("help")); }

frmHelp* frmHelp::Current() { return g_current.data(); }

frmHelp::frmHelp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("TOLMEX Help"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);

    txtHelp = Named(new GuideBrowser(this), "txtHelp");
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

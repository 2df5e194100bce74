// The help window keeps to the guide: a link opens a page or picture of the
// help folder in the window, a web address in the desktop's browser, and
// nothing else; what it refuses is named on its status line.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>

#include "mainwin/ui/Documents.h"
#include "mainwin/ui/frmHelp.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("help/screenshots")));
        Write(QStringLiteral("help/index.md"), "# Contents\n\n[A page](page.md)\n");
        Write(QStringLiteral("help/page.md"), "# A page\n");
        Write(QStringLiteral("help/notes.txt"), "not a page\n");
        Write(QStringLiteral("secret.md"), "# Outside the help\n");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(folder.file(QStringLiteral("help/screenshots/picture.png"))));
        ASSERT_TRUE(picture.save(folder.file(QStringLiteral("secret.png"))));
        ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("secret.md")), folder.file(QStringLiteral("help/link.md"))));
        ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("help/page.md")),
                                folder.file(QStringLiteral("help/inside-link.md"))));
        SetDocumentOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
    }
    void TearDown() override { SetDocumentOpener(nullptr); }

    void Write(const QString& name, const char* text) {
        QFile f(folder.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QString Real(const QString& name) const { return QFileInfo(folder.file(name)).canonicalFilePath(); }

    TempProgramFolder folder{QStringList{}};
    QList<QUrl> opened;
};

}  // namespace

TEST_F(HelpWindowTest, LinksOpenTheGuideInTheWindowWebAddressesInTheBrowserAndNothingElse) {
    enum Outcome { Shown, Browser, Refused };
    const QString root = folder.path();
    const struct {
        QString link;
        Outcome outcome;
        const char* shown;  // Shown: the file in the window
    } cases[] = {
        {QStringLiteral("page.md"), Shown, "help/page.md"},
        {QStringLiteral("screenshots/picture.png"), Shown, "help/screenshots/picture.png"},
        {QStringLiteral("screenshots/../page.md"), Shown, "help/page.md"},
        {QUrl::fromLocalFile(root + QStringLiteral("/help/page.md")).toString(), Shown, "help/page.md"},
        {QStringLiteral("inside-link.md"), Shown, "help/page.md"},
        {QStringLiteral("../secret.md"), Refused, nullptr},
        {QStringLiteral("../secret.png"), Refused, nullptr},
        {QStringLiteral("screenshots/../../secret.md"), Refused, nullptr},
        {root + QStringLiteral("/secret.md"), Refused, nullptr},
        {QUrl::fromLocalFile(root + QStringLiteral("/secret.md")).toString(), Refused, nullptr},
        {QStringLiteral("..%2Fsecret.md"), Refused, nullptr},
        {QStringLiteral("%2E%2E/secret.md"), Refused, nullptr},
        {QStringLiteral("screenshots%2F..%2F..%2Fsecret.md"), Refused, nullptr},
        {QStringLiteral("link.md"), Refused, nullptr},
        {QStringLiteral("notes.txt"), Refused, nullptr},
        {QStringLiteral("missing.md"), Refused, nullptr},
        {QStringLiteral("screenshots"), Refused, nullptr},
        {QStringLiteral("file://server/share/page.md"), Refused, nullptr},
        {QStringLiteral("javascript:alert(1)"), Refused, nullptr},
        {QStringLiteral("data:text/html,<b>x</b>"), Refused, nullptr},
        {QStringLiteral("smb://server/share/page.md"), Refused, nullptr},
        {QStringLiteral("C:/x.md"), Refused, nullptr},
        {QStringLiteral("ftp://example.org/guide.md"), Refused, nullptr},
        {QStringLiteral("http:page.md"), Refused, nullptr},
        {QStringLiteral("https://example.org/guide"), Browser, nullptr},
        {QStringLiteral("http://example.org"), Browser, nullptr},
        {QStringLiteral("HTTPS://example.org/Guide?x=1"), Browser, nullptr},
        {QStringLiteral("mailto:help@example.org"), Browser, nullptr},
    };
    frmHelp help;
    const QString index = Real(QStringLiteral("help/index.md"));
    for (const auto& c : cases) {
        ASSERT_TRUE(help.Open(index));
        opened.clear();
        const QUrl link(c.link);
        Q_EMIT help.txtHelp->anchorClicked(link);
        const QString shown = help.txtHelp->source().toLocalFile();
        switch (c.outcome) {
            case Shown:
                EXPECT_EQ(shown, Real(QLatin1String(c.shown))) << c.link.toStdString();
                EXPECT_TRUE(help.lblStatus->text().isEmpty()) << c.link.toStdString();
                EXPECT_TRUE(opened.isEmpty()) << c.link.toStdString();
                break;
            case Browser:
                EXPECT_EQ(shown, index) << c.link.toStdString();
                EXPECT_EQ(opened, QList<QUrl>{link}) << c.link.toStdString();
                EXPECT_TRUE(help.lblStatus->text().isEmpty()) << c.link.toStdString();
                break;
            case Refused:
                EXPECT_EQ(shown, index) << c.link.toStdString();
                EXPECT_TRUE(opened.isEmpty()) << c.link.toStdString();
                EXPECT_EQ(help.lblStatus->text(), QStringLiteral("Not part of the installed help: ") + link.toString())
                    << c.link.toStdString();
                break;
        }
    }
}

// The Help menu's pages are held to the same rule: a page of the guide that
// is a link out of the help folder is not installed.
TEST_F(HelpWindowTest, APageLinkedOutOfTheHelpFolderIsNotShown) {
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("secret.md")), folder.file(QStringLiteral("help/using-help.md"))));
    frmHelp help;
    EXPECT_FALSE(help.Open(folder.file(QStringLiteral("help/using-help.md"))));
    EXPECT_FALSE(help.Open(folder.file(QStringLiteral("secret.md"))));
    EXPECT_TRUE(help.Open(folder.file(QStringLiteral("help/index.md"))));
    EXPECT_EQ(help.txtHelp->source().toLocalFile(), Real(QStringLiteral("help/index.md")));
}

// The help window keeps to the guide: a link opens a page or picture of the
// help folder in the window, a web address in the desktop's browser, and
// nothing else; what it refuses is named on its status line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTextBrowser>
#include <QPixmap>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>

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

// What a page loads itself, its pictures above all, is held to the same
// rule: a page or picture inside the help folder, of the guide's own kinds.
// A page may name anything (an HTML tag, a crafted link); none of it is
// read. A named pipe would freeze the window and /dev/zero fill the
// memory: a writer at the pipe's other end turns a reader that waits there
// into a failure, not a hang.
TEST_F(HelpWindowTest, APageLoadsNothingFromOutsideTheGuide) {
    const QString root = folder.path();
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("secret.png")), folder.file(QStringLiteral("help/outside.png"))));
    for (const char* pipe : {"help/pipe.png", "pipe.png"})
        ASSERT_EQ(mkfifo(QFile::encodeName(folder.file(QLatin1String(pipe))).constData(), 0600), 0);
    {
        // A picture of the guide's kind and place, but of 17 MB (sparse).
        QFile big(folder.file(QStringLiteral("help/big.png")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(17) << 20));
    }
    std::atomic<bool> done{false};
    std::thread writer([&] {
        while (!done)
            for (const char* pipe : {"help/pipe.png", "pipe.png"}) {
                const int fd = ::open(QFile::encodeName(folder.file(QLatin1String(pipe))).constData(),
                                      O_WRONLY | O_NONBLOCK);
                if (fd < 0) continue;
                [[maybe_unused]] const ssize_t n = ::write(fd, "SECRET", 6);
                ::close(fd);
            }
    });
    const auto image = QTextDocument::ImageResource;
    const auto page = QTextDocument::MarkdownResource;
    enum Outcome { Picture, Page, PictureAsPage, Refused };
    const struct {
        QString name;  // as the page names it
        int type;
        Outcome outcome;
    } cases[] = {
        {QStringLiteral("screenshots/picture.png"), image, Picture},
        {QStringLiteral("page.md"), page, Page},
        {QStringLiteral("screenshots/picture.png"), QTextDocument::HtmlResource, PictureAsPage},
        {QStringLiteral("../secret.png"), image, Refused},
        {QStringLiteral("screenshots/../../secret.png"), image, Refused},
        {QStringLiteral("%2E%2E/secret.png"), image, Refused},
        {root + QStringLiteral("/secret.png"), image, Refused},
        {QUrl::fromLocalFile(root + QStringLiteral("/secret.png")).toString(), image, Refused},
        {QStringLiteral("outside.png"), image, Refused},
        {QStringLiteral("../secret.png"), QTextDocument::HtmlResource, Refused},
        {QStringLiteral("../secret.md"), page, Refused},
        {QStringLiteral("link.md"), page, Refused},
        {QStringLiteral("/proc/self/environ"), image, Refused},
        {QStringLiteral("file:///proc/self/environ"), page, Refused},
        {QStringLiteral("notes.txt"), image, Refused},
        {QStringLiteral("page.md"), image, Refused},
        {QStringLiteral("page.md"), QTextDocument::StyleSheetResource, Refused},
        {QStringLiteral("file://server/share/picture.png"), image, Refused},
        {QStringLiteral("pipe.png"), image, Refused},
        {QStringLiteral("../pipe.png"), image, Refused},
        {QStringLiteral("big.png"), image, Refused},
        {QStringLiteral("/dev/zero"), image, Refused},
    };
    for (const auto& c : cases) {
        // A window of its own: the document keeps what it loaded by name.
        frmHelp help;
        ASSERT_TRUE(help.Open(Real(QStringLiteral("help/index.md"))));
        const QVariant r = help.txtHelp->document()->resource(c.type, QUrl(c.name));
        const std::string what = c.name.toStdString() + ": " + r.typeName() + " " + r.toByteArray().left(40).toStdString();
        switch (c.outcome) {
            case Picture: EXPECT_EQ(r.value<QPixmap>().size(), QSize(4, 4)) << what; break;
            case Page: EXPECT_EQ(r.toByteArray(), QByteArray("# A page\n")) << what; break;
            case PictureAsPage:
                EXPECT_EQ(r.toString(), QStringLiteral("<img src=\"%1\">")
                                            .arg(QUrl::fromLocalFile(Real(QStringLiteral("help/screenshots/picture.png")))
                                                     .toString(QUrl::FullyEncoded)))
                    << what;
                break;
            case Refused: EXPECT_TRUE(r.userType() == QMetaType::QByteArray && r.toByteArray().isEmpty()) << what; break;
        }
    }
    done = true;
    writer.join();
}

namespace {

// A PNG of one grey, small on disk whatever its size in pixels.
bool SavePicture(const QString& path, int width, int height) {
    QImage picture(width, height, QImage::Format_Grayscale8);
    picture.fill(128);
    return picture.save(path, "PNG");
}

// The page shown, with every picture it names loaded.
void LayOut(frmHelp& help) {
    help.show();
    help.txtHelp->document()->documentLayout()->documentSize();
    help.txtHelp->viewport()->grab();
}

}  // namespace

// A picture of a small file can decode to gigabytes: one whose size, read
// from its header, takes more than the window shows is refused before it
// is decoded, and said on the status line. What is shown is decoded once
// for every name of its file, a query or fragment added.
TEST_F(HelpWindowTest, APictureIsShownWithinABoundedSizeAndDecodedOnce) {
    const struct {
        const char* name;
        int width, height;
        const char* said;  // nullptr: shown
    } cases[] = {
        {"screenshots/picture.png", 4, 4, nullptr},
        {"edge.png", 4096, 4096, nullptr},  // the bound: four bytes a pixel
        {"over.png", 4097, 4096, "Picture not shown: over.png is too large (4097 \u00D7 4096 pixels)."},
        {"bomb2.png", 5600, 5600, "Picture not shown: bomb2.png is too large (5600 \u00D7 5600 pixels)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = folder.file(QStringLiteral("help/") + QLatin1String(c.name));
        if (!QFile::exists(file)) {
            ASSERT_TRUE(SavePicture(file, c.width, c.height));
        }
        const QString plain = QLatin1String(c.name);
        for (const QString& name : {plain, plain + QStringLiteral("?1")}) {
            frmHelp help;
            ASSERT_TRUE(help.Open(Real(QStringLiteral("help/index.md"))));
            const QVariant r = help.txtHelp->document()->resource(QTextDocument::ImageResource, QUrl(name));
            if (c.said) {
                EXPECT_TRUE(r.userType() == QMetaType::QByteArray && r.toByteArray().isEmpty()) << r.typeName();
                EXPECT_EQ(help.lblStatus->text(), QString::fromUtf8(c.said));
            } else {
                EXPECT_EQ(r.value<QPixmap>().size(), QSize(c.width, c.height));
                EXPECT_EQ(help.lblStatus->text(), QString());
            }
        }
    }

    // A page that names one picture six times over.
    ASSERT_TRUE(SavePicture(folder.file(QStringLiteral("help/bomb2.png")), 5600, 5600));
    QByteArray page = "# Pictures\n\n";
    for (int i = 1; i <= 6; ++i) {
        const QByteArray n = QByteArray::number(i);
        page += "![Bomb](bomb2.png?" + n + ") ![Picture](screenshots/picture.png?" + n + "#" + n + ")\n";
    }
    Write(QStringLiteral("help/pictures.md"), page.constData());
    frmHelp help;
    ASSERT_TRUE(help.Open(Real(QStringLiteral("help/pictures.md"))));
    LayOut(help);
    EXPECT_EQ(help.lblStatus->text(), QString::fromUtf8(cases[3].said));
    std::set<qint64> pixmaps;
    for (int i = 1; i <= 6; ++i) {
        const QString n = QString::number(i);
        const QVariant bomb = help.txtHelp->document()->resource(QTextDocument::ImageResource,
                                                                 QUrl(QStringLiteral("bomb2.png?") + n));
        EXPECT_FALSE(bomb.value<QPixmap>().width() > 0) << i;
        const QPixmap shown = help.txtHelp->document()
                                  ->resource(QTextDocument::ImageResource,
                                             QUrl(QStringLiteral("screenshots/picture.png?") + n + QLatin1Char('#') + n))
                                  .value<QPixmap>();
        EXPECT_EQ(shown.size(), QSize(4, 4)) << i;
        pixmaps.insert(shown.cacheKey());
    }
    EXPECT_EQ(pixmaps.size(), 1u) << "one picture, decoded once";
}

// Pictures each within the bound still add up: what the pictures of one
// page take together is bounded too, and a page that would pass it shows
// those that fit. The next page starts afresh.
TEST_F(HelpWindowTest, ThePicturesOfAPageTogetherAreBounded) {
    for (const char* name : {"help/edge1.png", "help/edge2.png"})
        ASSERT_TRUE(SavePicture(folder.file(QLatin1String(name)), 4096, 4096));
    Write(QStringLiteral("help/large.md"), "![One](edge1.png)\n![Two](edge2.png)\n![Three](screenshots/picture.png)\n");
    Write(QStringLiteral("help/small.md"), "![Small](screenshots/picture.png)\n");
    frmHelp help;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(help.Open(Real(QStringLiteral("help/large.md"))));
        LayOut(help);
        const auto shown = [&help](const char* name) {
            return help.txtHelp->document()->resource(QTextDocument::ImageResource, QUrl(QLatin1String(name)))
                .value<QPixmap>()
                .width();
        };
        EXPECT_EQ(help.lblStatus->text(), QStringLiteral("Picture not shown: picture.png, as the pictures of the "
                                                         "page together would be too large."));
        EXPECT_EQ(shown("edge1.png"), 4096);
        EXPECT_EQ(shown("edge2.png"), 4096);
        EXPECT_FALSE(shown("screenshots/picture.png") > 0);
        ASSERT_TRUE(help.Open(Real(QStringLiteral("help/small.md"))));
        LayOut(help);
        EXPECT_EQ(help.lblStatus->text(), QString());
        EXPECT_EQ(shown("screenshots/picture.png"), 4);
    }
}

// The mail program is handed the message's fields only: one that names a
// file to attach would have it send one of the user's files.
TEST_F(HelpWindowTest, AMailAddressReachesTheMailProgramWithoutFieldsThatNameFiles) {
    const struct {
        const char* link;
        const char* handed;
    } cases[] = {
        {"mailto:help@example.org", "mailto:help@example.org"},
        {"mailto:help@example.org?subject=Drift", "mailto:help@example.org?subject=Drift"},
        {"mailto:help@example.org?attach=/home/user/.ssh/id_rsa", "mailto:help@example.org"},
        {"mailto:help@example.org?subject=Hi&Attachment=file:///etc/passwd&body=Text",
         "mailto:help@example.org?subject=Hi&body=Text"},
        {"mailto:help@example.org?ATTACH=/etc/passwd&attach=%2Fetc%2Fshadow", "mailto:help@example.org"},
        {"mailto:help@example.org?att%61ch=/etc/passwd&cc=a@example.org", "mailto:help@example.org?cc=a@example.org"},
        {"mailto:help@example.org?subject=a%26attach%3D%2Fetc%2Fpasswd",
         "mailto:help@example.org?subject=a%26attach%3D/etc/passwd"},
        {"mailto:?to=help@example.org&x-attach=/etc/passwd", nullptr},
        // A field hidden in the address, behind a ";" or in the fragment.
        {"mailto:help@example.org%3Fattach=/etc/passwd", nullptr},
        {"mailto:help@example.org%3fsubject=Hi%26attach=/etc/passwd", nullptr},
        {"mailto:help@example.org;attach=/etc/passwd", "mailto:help@example.org"},
        {"mailto:help@example.org#attach=/etc/passwd", "mailto:help@example.org"},
        {"mailto:help@example.org?subject=Hi#&attach=/etc/passwd", "mailto:help@example.org?subject=Hi"},
        {"mailto:help@example.org?cc=a@example.org%3Fattach%3D/etc/passwd", "mailto:help@example.org"},
        {"mailto:help@example.org,b@example.org?bcc=c@example.org;attach=/etc/passwd",
         "mailto:help@example.org,b@example.org?bcc=c@example.org"},
        {"mailto:help@example.org?In-Reply-To=%3Cid@example.org%3E",
         "mailto:help@example.org?in-reply-to=%3Cid@example.org%3E"},
    };
    frmHelp help;
    for (const auto& c : cases) {
        ASSERT_TRUE(help.Open(Real(QStringLiteral("help/index.md"))));
        opened.clear();
        Q_EMIT help.txtHelp->anchorClicked(QUrl(QLatin1String(c.link)));
        if (!c.handed) {
            EXPECT_TRUE(opened.isEmpty()) << c.link;
            continue;
        }
        ASSERT_EQ(opened.size(), 1) << c.link;
        EXPECT_EQ(opened.front().toString(QUrl::FullyEncoded), QLatin1String(c.handed)) << c.link;
        const QUrlQuery fields(opened.front());
        for (const auto& [field, value] : fields.queryItems(QUrl::FullyDecoded))
            EXPECT_FALSE(field.contains(QLatin1String("attach"), Qt::CaseInsensitive)) << c.link;
    }
}

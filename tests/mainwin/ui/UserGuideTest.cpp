// The user's guide as the Help menu shows it: the pages the build installed
// in help/ beside the program. They are written for the program's users, so
// they name nothing of its inside, and every link and picture opens.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include "mainwin/ui/frmHelp.h"
#include "support/FileBytes.h"
#include "support/TempProgramFolder.h"
#include "tools/guide_figures.h"

namespace {

QDir InstalledHelp() { return QDir(TempProgramFolder::BuildFolder() + QStringLiteral("/help")); }

QString ReadPage(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Every installed page, as a path relative to the help folder.
QStringList Pages() {
    QStringList pages;
    const QDir help = InstalledHelp();
    for (QDirIterator it(help.path(), {QStringLiteral("*.md")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pages << help.relativeFilePath(it.next());
    pages.sort();
    return pages;
}

struct Link {
    bool picture;
    QString target;
};

// Markdown links and pictures, [text](target) and ![text](target), and the
// HTML img and a elements the Markdown reader also takes.
QList<Link> Links(const QString& text) {
    QList<Link> links;
    static const QRegularExpression markdown(QStringLiteral(R"re((!?)\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+"[^"]*")?\s*\))re"));
    for (auto m = markdown.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        links.append({!match.captured(1).isEmpty(), match.captured(2)});
    }
    static const QRegularExpression html(QStringLiteral(R"re(<(img|a)\s[^>]*(?:src|href)\s*=\s*"([^"]+)")re"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto m = html.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        links.append({match.captured(1).compare(QLatin1String("img"), Qt::CaseInsensitive) == 0, match.captured(2)});
    }
    return links;
}

bool IsWebAddress(const QString& target) {
    const QString scheme = QUrl(target).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
}

}  // namespace

TEST(UserGuideTest, TheHelpMenuAndTheAboutBoxFindTheirPages) {
    const QDir help = InstalledHelp();
    for (const char* page :
         {kHelpContentsPage, kHelpUsingPage, kHelpManualPage, kHelpOperatingPage, kHelpRegressionPage})
        EXPECT_TRUE(QFileInfo(help.filePath(QLatin1String(page))).isFile()) << page;
}

TEST(UserGuideTest, PagesNameNothingOfTheProgramsInside) {
    // What a user never sees: the names of windows, menu items and
    // controls, functions and records, source files and folders, build and
    // test commands, engine functions and plot codes, the accelerator
    // markup of captions, and the tools and browsers no menu offers.
    const struct {
        const char* pattern;
        const char* what;
    } forbidden[] = {
        {R"(\bfrm[A-Z])", "a window's name"},
        {R"(\b(mnu|nmu)[A-Z])", "a menu item's name"},
        {R"(\b(cmd|txt|opt|cbo|cmb|chk|cbx|lbl|lst|grd|fra|pic|dat)[A-Z])", "a control's name"},
        {R"(\b(cls|bas)[A-Z])", "a class or module name"},
        {R"(::)", "a function's name"},
        {R"(\b[A-Za-z_][A-Za-z_0-9]*\(\))", "a function call"},
        {R"(\b(UD|RD|AppState|Prefs|CurrentPlotSettings|ToolboxPlotData|PlotCode)\b)", "a global record"},
        {R"(\b[A-Z][A-Za-z]+Data\.[A-Z])", "a record's field"},
        {R"(\.(cpp|h|hpp|sql)\b)", "a source file"},
        {R"(\b(calcengine|mainwin|toolbox|inputs|libraries|results|core|tests|tools|scripts|docs|build)/)",
         "a folder of the source tree"},
        {R"(\b(cmake|ctest|gtest|apt-get|xvfb|QT_QPA_PLATFORM|TOLMEX_[A-Z]+)\b)", "a build or test command"},
        {R"(\btq[a-z]{3,}\b)", "an engine function"},
        {R"(\b0x[0-9A-Fa-f]+)", "a plot code"},
        {R"(&(?![a-z]+;|#[0-9]+;)[A-Za-z0-9])", "an accelerator's ampersand"},
        {R"(Spray Block Details)", "a tool no menu offers"},
        {R"(Curve[ -]Fit)", "a tool no menu offers"},
        {R"(\b(Spray Material|Material|Nozzle) Library\b)", "a library browser no command opens"},
    };
    const QStringList pages = Pages();
    ASSERT_FALSE(pages.isEmpty()) << "no help pages installed in " << InstalledHelp().path().toStdString();
    for (const QString& page : pages) {
        const QString text = ReadPage(InstalledHelp().filePath(page));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const auto& f : forbidden) {
            const QRegularExpression re(QLatin1String(f.pattern));
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const auto match = re.match(lines[n]);
                EXPECT_FALSE(match.hasMatch()) << page.toStdString() << ":" << n + 1 << " names " << f.what << ": \""
                                               << match.captured(0).toStdString() << "\" in: " << lines[n].toStdString();
            }
        }
    }
}

TEST(UserGuideTest, EveryLinkAndPictureOpensAnInstalledFileAndEveryPageIsReached) {
    const QDir help = InstalledHelp();
    const QString root = QDir::cleanPath(help.absolutePath()) + QLatin1Char('/');
    const QStringList pages = Pages();
    ASSERT_FALSE(pages.isEmpty());
    QSet<QString> linkedPages{QLatin1String(kHelpContentsPage)};
    QSet<QString> shownPictures;
    for (const QString& page : pages) {
        const QString dir = QFileInfo(help.filePath(page)).absolutePath();
        for (const Link& link : Links(ReadPage(help.filePath(page)))) {
            const std::string where = page.toStdString() + ": " + link.target.toStdString();
            if (IsWebAddress(link.target)) {
                EXPECT_FALSE(link.picture) << where << " (a picture must be installed with the help)";
                continue;
            }
            // The help window opens whole pages; its Markdown has no anchors
            // to jump to.
            EXPECT_FALSE(link.target.contains(QLatin1Char('#'))) << where << " (an anchor the help window cannot follow)";
            const QString path = QDir::cleanPath(QDir(dir).filePath(QUrl::fromPercentEncoding(link.target.toUtf8())));
            EXPECT_TRUE(path.startsWith(root)) << where << " (outside the installed help)";
            EXPECT_TRUE(QFileInfo(path).isFile()) << where << " (not installed)";
            const QString rel = help.relativeFilePath(path);
            if (link.picture) {
                EXPECT_TRUE(rel.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) << where;
                shownPictures.insert(rel);
            } else {
                EXPECT_TRUE(rel.endsWith(QLatin1String(".md")) || rel.endsWith(QLatin1String(".png")))
                    << where << " (the help window shows pages and pictures only)";
                linkedPages.insert(rel);
            }
        }
    }
    // Nothing installed that no page leads to.
    for (const QString& page : pages) EXPECT_TRUE(linkedPages.contains(page)) << page.toStdString() << " is linked from no page";
    for (QDirIterator it(help.path(), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString rel = help.relativeFilePath(it.next());
        EXPECT_TRUE(shownPictures.contains(rel)) << rel.toStdString() << " is shown by no page";
    }
}

// ---- The figures the pages quote

namespace {

QStringList Problems(const QString& page, const QString& figures) {
    return CheckGuideQuotes(QStringLiteral("page.md"), page, ParseGuideFigures(figures));
}

}  // namespace

// A quote holds when it is the program's figure rounded half up to the
// decimals it shows, or to the significant digits its marker asks for,
// exactly as the program wrote it.
TEST(UserGuideFigures, AQuoteIsTheFigureRoundedAsItIsWritten) {
    struct Case {
        const char* value;
        int decimals, significant;
        const char* rounded;
    };
    const Case cases[] = {
        {"0.18085", 4, 0, "0.1809"},  // half up, where a double would hold 0.180849...
        {"0.18085", 2, 0, "0.18"},     {"69.09", 0, 0, "69"},        {"99.96", 1, 0, "100.0"},
        {"118.3", 0, 2, "120"},        {"7.51379921e-05", 0, 2, "0.000075"}, {"-2.5", 0, 0, "-3"},
        {"0.004", 0, 0, "0"},          {"2608.236", 0, 0, "2608"},   {"out of range!", 0, 0, ""},
        {"none", 2, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundedDecimal(QLatin1String(c.value), c.decimals, c.significant), QLatin1String(c.rounded)) << c.value;
}

// Every quote that does not hold, every key the program gave no figure for
// and every marker without a number is listed.
TEST(UserGuideFigures, EveryWrongQuoteIsListed) {
    const QString figures = QStringLiteral("# a comment\ncov = 0.18085\nwidth = 69.09\npeak = 118.3\ngone = out of range!\n");
    const QString good = QStringLiteral("A COV of 0.1809<!--fig:cov--> or 0.18<!--fig:cov-->, about 69<!--fig:width--> ft,\n"
                                        "| 69.09<!--fig:width--> | peaks near 120<!--fig:peak~2--> µm |\n");
    EXPECT_EQ(Problems(good, figures), QStringList());

    struct Planted {
        const char* text;
        const char* listed;
    };
    const Planted planted[] = {
        {"0.1808<!--fig:cov-->", "page.md:3: cov: quotes 0.1808, the program gives 0.18085"},
        {"70<!--fig:width-->", "page.md:3: width: quotes 70, the program gives 69.09"},
        {"130<!--fig:peak~2-->", "page.md:3: peak: quotes 130, the program gives 118.3"},
        {"12<!--fig:nowhere-->", "page.md:3: nowhere: quotes 12, the program's figures have no such key"},
        {"5<!--fig:gone-->", "page.md:3: gone: quotes 5, the program gave \"out of range!\", not a number"},
        {"about<!--fig:cov-->", "page.md:3: cov: the marker follows no number"},
    };
    QString all = good;
    QStringList listed;
    for (const Planted& p : planted) {
        EXPECT_EQ(Problems(good + QLatin1String(p.text), figures), QStringList{QLatin1String(p.listed)});
        all += QLatin1String(p.text) + QLatin1Char(' ');
        listed << QLatin1String(p.listed);
    }
    // All of them on one line: each is listed.
    EXPECT_EQ(Problems(all, figures), listed);
}

// The guide as committed says what the program last gave: the figures the
// screenshot driver wrote beside it.
TEST(UserGuideFigures, TheGuideQuotesTheProgramsLastFigures) {
    const QDir source(QStringLiteral(TOLMEX_SOURCE_DIR));
    const QString figures = QString::fromUtf8(ReadFileBytes(source.filePath(QStringLiteral("docs/guide-figures.txt"))));
    ASSERT_FALSE(figures.isEmpty());
    const QDir guide(source.filePath(QStringLiteral("docs/guide")));
    int marked = 0;
    for (const QString& page : guide.entryList({QStringLiteral("*.md")}, QDir::Files)) {
        int onPage = 0;
        EXPECT_EQ(CheckGuideQuotes(page, ReadPage(guide.filePath(page)), ParseGuideFigures(figures), &onPage), QStringList());
        marked += onPage;
    }
    EXPECT_GT(marked, 0) << "the pages mark the figures they quote";
}

// The help window shows a page without the figures' markers.
TEST(UserGuideFigures, TheHelpWindowShowsNoMarker) {
    const QStringList pages = Pages();
    ASSERT_FALSE(pages.isEmpty());
    for (const QString& page : pages) {
        QTextDocument shown;
        shown.setMarkdown(ReadPage(InstalledHelp().filePath(page)));
        const QString plain = shown.toPlainText();
        EXPECT_FALSE(plain.contains(QStringLiteral("fig:")) || plain.contains(QStringLiteral("<!--")) ||
                     plain.contains(QStringLiteral("-->")))
            << page.toStdString();
        // What follows a marker still shows as the page means it.
        EXPECT_FALSE(plain.contains(QStringLiteral("<sub>"))) << page.toStdString();
    }
}

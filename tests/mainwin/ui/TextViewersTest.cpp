/*
 * Tests three text viewer dialogs: the calculation log list, the editable notes box and the
 * read-only input summary. Each test sets the shared scenario state (RD, UD, AppState) before
 * building a dialog. It then drives buttons and keys, and checks the widget contents, the saved
 * file bytes and the stored state. Saving goes through saveVia, which queues the file prompt's
 * answer and then clicks Save, so each save lands in a new file in the fixture's temporary
 * directory. The last test checks the layout after shrinking below the minimum size and after
 * growing.
 */
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/scenario/FileCommands.h"
#include "core/platform/Twips.h"
#include "mainwin/ui/frmCalcLog.h"
#include "mainwin/ui/frmInputSummary.h"
#include "mainwin/ui/frmNotes.h"
#include "results/InputSummary.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

// If the file cannot be opened, this returns a marker instead of an empty array, so a save that
// never happened is not mistaken for an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Collects the row texts in display order, so a whole list can be compared against one
// QStringList.
QStringList items(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class TextViewersTest : public ScenarioTest {
protected:
    // Saves through the window's Save button into a fresh file; its bytes.
    QByteArray saveVia(QWidget* form) {
        // The counter gives each save its own name (saved1.txt, saved2.txt, ...), so a file left
        // by an earlier save in the same test never passes for the current one.
        const QString path = m_dir.filePath(QStringLiteral("saved%1.txt").arg(++m_saves));
        // The answer must be queued before the click, because the click is what brings up the
        // prompt that consumes it.
        Script().answerFile(path);
        Child<QPushButton>(form, QStringLiteral("cmdSave"))->click();
        return readAll(path);
    }
    // It lives as long as the fixture, so saved files and the PDF stay readable until the test
    // ends.
    QTemporaryDir m_dir;
    int m_saves = 0;
};

TEST_F(TextViewersTest, CalcLogListsEveryLineAndSavesWithItsTitle) {
    struct Case {
        const char* log;
        QStringList lines;
        QByteArray saved;
    };
    // Each log line becomes one row: a trailing CR LF adds a final empty row, and an empty log
    // still shows one empty row. The saved text is the title, a blank line, each row ended by CR
    // LF, and then one more CR LF. For "one line" that is title, CR LF, CR LF, "one line", CR LF,
    // CR LF.
    const Case cases[] = {
        {"", {""}, "TOLMEX Calculation Log\r\n\r\n\r\n\r\n"},
        {"01-02-2024 10:00:00  first\r\n01-02-2024 10:00:01  second\r\n",
         {"01-02-2024 10:00:00  first", "01-02-2024 10:00:01  second", ""},
         "TOLMEX Calculation Log\r\n\r\n01-02-2024 10:00:00  first\r\n01-02-2024 10:00:01  second\r\n\r\n\r\n"},
        {"one line", {"one line"}, "TOLMEX Calculation Log\r\n\r\none line\r\n\r\n"},
    };
    for (const Case& c : cases) {
        RD.CalcLog = QString::fromUtf8(c.log);
        frmCalcLog form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Calculation Log"));
        EXPECT_EQ(items(Child<QListWidget>(&form, QStringLiteral("lstSummary"))), c.lines) << c.log;
        EXPECT_EQ(saveVia(&form), c.saved) << c.log;
        // Only the two-line case has three rows, so just one screenshot is taken.
        if (c.lines.size() == 3) {
            form.show();
            SaveScreenshot(&form, "calculation-log.png");
        }
    }
}

TEST_F(TextViewersTest, NotesOkStoresAndMarksChangedCancelDropsEdits) {
    UD.Notes = QStringLiteral("first\r\nsecond");
    // Valid starts at -1 so the later check can show that OK leaves it alone.
    RD.Valid = -1;
    {
        frmNotes form;
        form.show();
        auto* box = Child<QPlainTextEdit>(&form, QStringLiteral("txtNotes"));
        // The stored CR LF appears in the box as a plain newline.
        EXPECT_EQ(box->toPlainText(), QStringLiteral("first\nsecond"));
        SaveScreenshot(&form, "notes.png");
        Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(UD.Notes, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(AppState.DataChanged, -1) << "OK marks the scenario changed even without an edit";
    EXPECT_EQ(RD.Valid, -1) << "the results stay valid";

    // Reset so the cancel path can be shown not to set it.
    AppState.DataChanged = 0;
    {
        frmNotes form;
        form.show();
        auto* box = Child<QPlainTextEdit>(&form, QStringLiteral("txtNotes"));
        box->setFocus();
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return);  // Enter begins a new line, it does not close
        QTest::keyClicks(box, QStringLiteral("third"));
        EXPECT_TRUE(form.isVisible());
        // Save writes the unsaved edit while UD.Notes still holds the old text, as the check after
        // Escape confirms.
        EXPECT_EQ(saveVia(&form), QByteArray("TOLMEX Notes\r\n\r\nfirst\r\nsecond\r\nthird\r\n\r\n"))
            << "Save takes the box as it stands";
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(UD.Notes, QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(AppState.DataChanged, 0);

    {
        frmNotes form;
        form.show();
        auto* box = Child<QPlainTextEdit>(&form, QStringLiteral("txtNotes"));
        // The LF line ends set here are stored as CR LF on OK, the trailing one included.
        box->setPlainText(QStringLiteral("a\nb\n"));
        Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(UD.Notes, QStringLiteral("a\r\nb\r\n")) << "notes keep CR LF line ends";
}

// The notes go into the data file as single-byte text: what it cannot hold
// is refused as it is typed, pasted or dropped in.
TEST_F(TextViewersTest, NotesTakeOnlyWhatTheDataFileCanHold) {
    frmNotes form;
    form.show();
    auto* box = Child<QPlainTextEdit>(&form, QStringLiteral("txtNotes"));
    struct Case { const char* how; QString input; QString expected; };
    // Typed text keeps the characters the file can hold and drops one it cannot, keeping the rest.
    // A paste with any such character is refused whole, which leaves the box empty. A paste that
    // fits keeps its newline.
    const Case cases[] = {
        {"typed", QStringLiteral("na\u00EFve \u20AC"), QStringLiteral("na\u00EFve \u20AC")},
        {"typed", QStringLiteral("a\u03A9b"), QStringLiteral("ab")},
        {"pasted", QStringLiteral("two\nlines \u00E9"), QStringLiteral("two\nlines \u00E9")},
        {"pasted", QStringLiteral("\u4E2D\u6587 text"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.input.toStdString());
        box->clear();
        box->setFocus();
        // Typed cases go in one character at a time; the others go through the system clipboard,
        // whose content this overwrites.
        if (QLatin1String(c.how) == QLatin1String("typed")) {
            TypeCharacters(box, c.input);
        } else {
            QGuiApplication::clipboard()->setText(c.input);
            box->paste();
        }
        EXPECT_EQ(box->toPlainText(), c.expected);
    }
}

TEST_F(TextViewersTest, InputSummaryShowsAndSavesTheReportAsIs) {
    UD.Title = QStringLiteral("Summary test");
    frmInputSummary form;
    form.show();
    auto* box = Child<QPlainTextEdit>(&form, QStringLiteral("txtSummary"));
    EXPECT_TRUE(box->isReadOnly());
    // The box holds the same report with CR LF turned into LF.
    const QString report = BuildInputSummary();
    EXPECT_EQ(box->toPlainText(), QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Save builds the report afresh: a change made meanwhile is in it.
    UD.Title = QStringLiteral("Changed meanwhile");
    const QByteArray saved = saveVia(&form);
    EXPECT_TRUE(saved.startsWith("TOLMEX Input Data Summary\r\n\r\nTitle: Changed meanwhile\r\n"));
    EXPECT_TRUE(saved.endsWith("\r\n\r\n\r\n"));
    // The file is a freshly built report plus one extra CR LF, compared as Latin-1 bytes.
    EXPECT_EQ(saved, (BuildInputSummary() + QStringLiteral("\r\n")).toLatin1());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(form.isVisible()) << "Enter closes the viewer";
}

TEST_F(TextViewersTest, InputSummaryPrintsItsPagesToAPdfFile) {
    frmInputSummary form;
    const QString pdf = m_dir.filePath(QStringLiteral("summary.pdf"));
    const QString pdfCopy = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    // The print answer, naming the PDF path, is queued before the click that asks for it.
    Script().answerPrint(true, PrintRequest{2, QString(), pdf});
    Child<QPushButton>(&form, QStringLiteral("cmdPrint"))->click();
    QProcess p;
    // With -layout, pdftotext writes the text to standard output, with a form feed between pages;
    // empty parts are skipped so a trailing form feed adds no page.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // At least three pages, so the header check spans page breaks.
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        // The first non-empty line of each page is its header, which must end with the page number
        // counting from 1.
        const QString first = pages[i].split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
        EXPECT_TRUE(first.trimmed().startsWith(QStringLiteral("VARNOLT"))) << first.toStdString();
        EXPECT_TRUE(first.trimmed().endsWith(QStringLiteral("Page %1").arg(i + 1))) << first.toStdString();
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("TOLMEX Input Data Summary")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("--ADVANCED SETTINGS--")));
    // The PDF is kept only when the environment variable names a folder to copy it into.
    if (!pdfCopy.isEmpty()) QFile::copy(pdf, QDir(pdfCopy).filePath(QStringLiteral("input-summary.pdf")));
}

TEST_F(TextViewersTest, EnterAndEscCloseTheLog) {
    // Each key gets a new dialog, since the first one is closed by its own key press.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        frmCalcLog form;
        form.show();
        QTest::keyClick(Child<QListWidget>(&form, QStringLiteral("lstSummary")), key);
        EXPECT_FALSE(form.isVisible()) << key;
    }
}

TEST_F(TextViewersTest, ShrinkingSnapsBackAndKeepsTheButtonsRightAligned) {
    // At the smallest size (pixels, 15 twips each) the buttons keep their
    // order and gaps from the right edge, the leftmost past the left one.
    struct Case {
        const char* name;
        QSize size;
        QRect text;
        QList<QPair<const char*, int>> buttons;  // left of each, right to left
        int top;
    };
    // Resizing to 10 by 10 snaps back to the minimum size, and the buttons are still placed from
    // the right edge, so their lefts can be negative. For frmInputSummary, 59 - 8 - 57 = -6 is
    // OK's left, each next button sits 57 further left, and the top is 102 - 8 - 25 = 69.
    const Case cases[] = {
        {"frmCalcLog", {59, 102}, {7, 7, 45, 56}, {{"cmdOK", -5}, {"cmdPrint", -61}, {"cmdSave", -117}}, 70},
        {"frmNotes", {133, 102}, {8, 8, 117, 53}, {{"cmdCancel", 68}, {"cmdOK", 3}, {"cmdPrint", -54}, {"cmdSave", -111}}, 69},
        {"frmInputSummary", {59, 102}, {8, 8, 43, 53}, {{"cmdOK", -6}, {"cmdPrint", -63}, {"cmdSave", -120}}, 69},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QDialog> form;
        const QByteArray name(c.name);
        if (name == "frmCalcLog") form = std::make_unique<frmCalcLog>();
        if (name == "frmNotes") form = std::make_unique<frmNotes>();
        if (name == "frmInputSummary") form = std::make_unique<frmInputSummary>();
        form->show();
        form->resize(10, 10);
        EXPECT_EQ(form->size(), c.size) << c.name;
        for (const auto& [button, left] : c.buttons) {
            auto* b = Child<QPushButton>(form.get(), QLatin1String(button));
            EXPECT_EQ(b->pos(), QPoint(left, c.top)) << c.name << " " << button;
        }
        // The text widget's name differs for each dialog.
        QWidget* text = form->findChild<QWidget*>(name == "frmCalcLog" ? QStringLiteral("lstSummary")
                                                  : name == "frmNotes" ? QStringLiteral("txtNotes")
                                                                       : QStringLiteral("txtSummary"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->geometry(), c.text) << c.name;
    }

    // Growing moves the buttons with the bottom right corner.
    frmInputSummary form;
    form.show();
    // The starting size comes from the window's outer size given in twips.
    EXPECT_EQ(form.size(), ClientSizeForOuterTwips(9480, 6225));
    form.resize(700, 500);
    auto* ok = Child<QPushButton>(&form, QStringLiteral("cmdOK"));
    // OK keeps its 57 by 25 size and an 8-pixel margin from the right and bottom edges.
    EXPECT_EQ(ok->geometry(), QRect(700 - 8 - 57, 500 - 8 - 25, 57, 25));
    SaveScreenshot(&form, "input-summary.png");
}

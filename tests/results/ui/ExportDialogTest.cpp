// The two export dialogs driven through their named controls, with the
// file dialog and the message boxes answered by the scripted prompts; the
// files they write are compared with the files worked out by hand.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <unistd.h>

#include "core/run/ModelRun.h"
#include "core/ui/TypedNumbers.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "results/ui/frmExport.h"
#include "results/ui/frmExportToolbox.h"
#include "results/ExportGolden.h"
#include "support/FileBytes.h"
#include "support/ResultCurves.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

// Compared verbatim with the texts the dialogs show.
const QString kNoData = QStringLiteral("No data selected for export.");
const QString kBadWidth = QStringLiteral("Bad column width. Give a whole number of characters from 1 to 100.");
const QString kQuestion = QStringLiteral("Calculations must be performed before continuing. Perform them now?");

// Controls of either dialog.
QCheckBox* Box(QWidget* form, int i) { return Child<QCheckBox>(form, QStringLiteral("cbxExport_%1").arg(i)); }
// Controls are found by object name; as the tests below use them, option 0 is the default and
// writes tabs, 2 writes commas, 3 is Other with the character box, and 4 is fixed width.
QRadioButton* Delim(QWidget* form, int i) { return Child<QRadioButton>(form, QStringLiteral("optDelim_%1").arg(i)); }
QLineEdit* Line(QWidget* form, const char* name) { return Child<QLineEdit>(form, QLatin1String(name)); }
QPlainTextEdit* Notes(QWidget* form) { return Child<QPlainTextEdit>(form, QStringLiteral("txtNotes")); }
QCheckBox* Headers(QWidget* form) { return Child<QCheckBox>(form, QStringLiteral("cbxIncludeHeaders")); }
void Click(QWidget* form, const char* button) { Child<QPushButton>(form, QLatin1String(button))->click(); }

// Only sets the controls; the column text is checked when OK is clicked.
void FixedWidth(QWidget* form, const QString& columns) {
    Delim(form, 4)->setChecked(true);
    Line(form, "txtColumns")->setText(columns);
}

// A scenario with a complete run whose line reads
// "VARNOLT field.tq 8.26 01-02-2024 10:11:12", depositions as fractions of
// the applied, metric units.
class ExportDialogTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // The globals that the dialogs read and change are saved here and put back in TearDown, so
        // one test's choices do not reach the next.
        m_settings = CurrentPlotSettings;
        m_state = AppState;
        m_toolbox = ToolboxPlotData;
        DefaultPlotSettings(CurrentPlotSettings);
        // Set to -1 so depositions and fluxes are reported as fractions of the applied.
        Prefs.DepUnitsFraction = -1;
        Prefs.FluxUnitsFraction = -1;
        Prefs.PauseBeforeCalc = 0;
        // The current file's name enters the run line written at the top of each export.
        AppState.CurrentFile = m_dir.filePath(QStringLiteral("field.tq"));
        RD.Valid = -1;
        RD.ModelVersion = 8.26f;
        RD.RunDate = QStringLiteral("01-02-2024");
        RD.RunTime = QStringLiteral("10:11:12");
        // The deposition curve has three points and the time accountancy aloft five.
        SetCurve(RD.Deposition, {0, 10, 20.5f}, {0.5f, 0.25f, 1e-5f});
        SetCurve(RD.TimeAccountancyAloft, {0, 1, 2, 3, 4}, {1, 0.75f, 0.5f, 0.25f, 0});
        // Exporting a plot without data asks whether to calculate; this hook sends that question
        // through QueryCalculate so scripted answers reach it, and TearDown clears it.
        SetCalculateQuery([] { return QueryCalculate() != 0; });
    }
    void TearDown() override {
        SetCalculateQuery(nullptr);
        CurrentPlotSettings = m_settings;
        AppState = m_state;
        ToolboxPlotData = m_toolbox;
        ScenarioTest::TearDown();
    }
    // Files are written in the test's own temporary folder, so each test starts without them.
    QString Target(const char* name = "export.txt") const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;

private:
    PlotSettings m_settings;
    ProgramState m_state;
    ToolboxSeriesData m_toolbox;
};

}  // namespace

// ---- the result plot export ------------------------------------------------

TEST_F(ExportDialogTest, ADepositionExportWithHeadersAndTwoNoteLines) {
    frmExport form;
    form.show();
    // Box 2 writes the deposition plot.
    Box(&form, 2)->setChecked(true);
    Headers(&form)->setChecked(true);
    Notes(&form)->setPlainText(QStringLiteral("Field A, north edge\nSprayed at 9:00"));
    SaveScreenshot(&form, "export.png");
    // The file dialog's answer is queued before OK is clicked, because the click raises the dialog
    // and waits on it.
    Script().answerFile(Target());
    Click(&form, "cmdOk");
    EXPECT_FALSE(form.isVisible()) << "a successful export hides the dialog";
    EXPECT_EQ(FileText(Target()), Golden("deposition-tab-headers-notes.txt"));
    // The save dialog is the only prompt, and it offers txt as the default extension.
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts().at(0).kind, QStringLiteral("file"));
    EXPECT_TRUE(Script().prompts().at(0).file.save);
    EXPECT_EQ(Script().prompts().at(0).file.defaultExt, QStringLiteral("txt"));
    // Exporting leaves the plot title as the last plot had it.
    EXPECT_EQ(CurrentPlotSettings.PlotTitle.Text, QStringLiteral("Deposition")) << "the titles of the last plot stay";

    // The same notes ending in CR LF add a comment line of "# " alone.
    form.show();
    Box(&form, 2)->setChecked(true);
    Notes(&form)->setPlainText(QStringLiteral("Field A, north edge\nSprayed at 9:00\n"));
    Script().answerFile(Target("crlf.txt"));
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target("crlf.txt")), Golden("deposition-notes-end-crlf.txt"));
}

TEST_F(ExportDialogTest, TheCharacterBoxTakesWhatItsKeysMake) {
    frmExport form;
    form.show();
    QLineEdit* box = Line(&form, "txtDelim");
    // A click in the character box selects option 3.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(Delim(&form, 3)->isChecked()) << "a click in the box selects Other";

    QTest::keyClicks(box, QStringLiteral(";x"));
    EXPECT_EQ(box->text(), QStringLiteral("x")) << "each key replaces the whole text";
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("^A"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("^H"));
    QTest::keyClick(box, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("^I"));

    // "^I" separates by tabs: the tab export's file again.
    Box(&form, 2)->setChecked(true);
    Headers(&form)->setChecked(true);
    Notes(&form)->setPlainText(QStringLiteral("Field A, north edge\nSprayed at 9:00"));
    Script().answerFile(Target());
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target()), Golden("deposition-tab-headers-notes.txt"));

    // An empty box separates by a space.
    form.show();
    box->clear();
    Delim(&form, 3)->setChecked(true);
    Box(&form, 2)->setChecked(true);
    Headers(&form)->setChecked(true);
    Notes(&form)->clear();
    Script().answerFile(Target("space.txt"));
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target("space.txt")), Golden("deposition-other-empty.txt"));
}

TEST_F(ExportDialogTest, FixedWidthCutsHeadersHashesValuesAndWarnsAfterWriting) {
    // Three drops in the first drop size entry; a diameter of 12345 and fractions down to 1e-4 and
    // -0.5 are meant to overflow a 5-character column.
    DropSizeData& d = UD.DSD[0];
    d.NumDrop = 3;
    d.Diam[0] = 1.5f;
    d.Diam[1] = 123.4567f;
    d.Diam[2] = 12345;
    d.Frac[0] = 0.25f;
    d.Frac[1] = 0.0001f;
    d.Frac[2] = -0.5f;
    frmExport form;
    form.show();
    // Box 0, the drop size data, is enabled even without results.
    ASSERT_TRUE(Box(&form, 0)->isEnabled());
    Box(&form, 0)->setChecked(true);
    Headers(&form)->setChecked(true);
    FixedWidth(&form, QStringLiteral("5"));
    // Answers in order: the file dialog, then the headers warning, then the values warning, both
    // warnings shown after the file is written.
    Script().answerFile(Target());
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target()), Golden("dsd-fixed5.txt"));
    ASSERT_EQ(Script().prompts().size(), 3);
    EXPECT_EQ(Script().prompts().at(0).kind, QStringLiteral("file"));
    EXPECT_EQ(Script().texts(),
              QStringList({QStringLiteral("Warning: Some headers were too wide for the number of columns specified."),
                           QStringLiteral("Warning: Some values were too wide for the number of columns specified.")}));
    EXPECT_EQ(Script().prompts().at(1).icon, MsgIcon::Exclamation);
    EXPECT_EQ(Script().prompts().at(2).icon, MsgIcon::Exclamation);
}

TEST_F(ExportDialogTest, TwoPlotsOfDifferentLengthsFollowEachOther) {
    frmExport form;
    form.show();
    Box(&form, 17)->setChecked(true);  // ticked first, written second: boxes go by number
    Box(&form, 2)->setChecked(true);
    Headers(&form)->setChecked(true);
    Delim(&form, 2)->setChecked(true);
    Script().answerFile(Target());
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target()), Golden("two-plots-comma.txt"));
}

TEST_F(ExportDialogTest, RefusalsAndCancelsWriteNothingAndKeepTheDialogOpen) {
    const QString existing = Target("existing.txt");
    ASSERT_TRUE(WriteFileBytes(existing, "kept"));
    frmExport form;
    form.show();

    // No box ticked: no file dialog.
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().texts().at(0), kNoData);
    EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);

    Box(&form, 2)->setChecked(true);
    // Each width is refused before the file dialog. TypedNumberTaken decides the message: a text
    // taken as a number gets kBadWidth with a critical icon, any other the not-a-number message
    // naming the field, with an exclamation.
    for (const char* width : {"0", "", "letters", "4 wide", "-4", "0.4", "101", "40000"}) {
        Script().reset();
        FixedWidth(&form, QString::fromLatin1(width));
        Script().answer(MsgResult::OK);
        Click(&form, "cmdOk");
        EXPECT_TRUE(form.isVisible()) << width;
        ASSERT_EQ(Script().prompts().size(), 1) << width << ": the width is refused before the file dialog";
        // A text that is not a number is named as such; a number out of range gets the width's own message.
        const bool number = TypedNumberTaken(QString::fromLatin1(width));
        EXPECT_EQ(Script().texts().at(0),
                  number ? kBadWidth : NotANumberMessage(QStringLiteral("Fixed Width, Columns"), QLatin1String(width)))
            << width;
        EXPECT_EQ(Script().prompts().at(0).icon, number ? MsgIcon::Critical : MsgIcon::Exclamation) << width;
    }

    Script().reset();
    Line(&form, "txtColumns")->setText(QStringLiteral("10"));
    Script().answerFile(QString());  // the file dialog cancelled
    Click(&form, "cmdOk");
    EXPECT_TRUE(form.isVisible());

    // Answering No to the replace question keeps the old bytes, and the folder gains no other
    // file.
    Script().answerFile(existing);
    Script().answer(MsgResult::No);  // "File exists. Replace?"
    Click(&form, "cmdOk");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("File exists. Replace?")});
    EXPECT_EQ(ReadFileBytes(existing), QByteArray("kept"));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("existing.txt")});
}

TEST_F(ExportDialogTest, BoxesFollowTierMethodAndResults) {
    // Each case sets the tier, the method, the full mode and the results flag, and lists the boxes
    // and labels that must be visible and enabled.
    struct Case {
        const char* what;
        int16_t tier, method, full, valid;
        std::set<int> visible;  // empty: all 36
        std::set<int> enabled;
        std::set<QString> labelsShown;  // empty: all
        std::set<QString> labelsEnabled;
    };
    const QString e0 = QStringLiteral("lblExport_0"), d0 = QStringLiteral("lblDSD_0");
    const Case cases[] = {
        {"tier 1 without results", 1, 0, 1, 0, {0, 1, 2}, {0, 1}, {e0, d0}, {e0, d0}},
        {"tier 3, reduced inputs, no results", 3, 0, 0, 0, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {0, 1},
         {e0, d0, QStringLiteral("lblDSD_3"), QStringLiteral("lblDSD_4")}, {e0, d0}},
        {"tier 3, full inputs, no results", 3, 0, 1, 0, {}, {0, 1, 19, 29}, {},
         {e0, d0, QStringLiteral("lblExport_2")}},
        {"a method no window offers", 3, 2, 1, -1, {2}, {2}, {e0}, {e0}},
    };
    QStringList labels;
    for (int i : {0, 1, 2, 3, 4, 5}) labels << QStringLiteral("lblExport_%1").arg(i);
    for (int i : {0, 3, 4, 5, 6, 7}) labels << QStringLiteral("lblDSD_%1").arg(i);
    frmExport form;
    for (const Case& c : cases) {
        UD.Tier = c.tier;
        UD.ApplicationMethod = c.method;
        UD.FullMode = c.full;
        RD.Valid = c.valid;
        // Every box is ticked before showing, so the test sees that showing unticks all of them.
        for (int i = 0; i < frmExport::kBoxes; ++i) Box(&form, i)->setChecked(true);
        form.show();
        for (int i = 0; i < frmExport::kBoxes; ++i) {
            QCheckBox* box = Box(&form, i);
            EXPECT_FALSE(box->isChecked()) << c.what << ": every showing unticks box " << i;
            // Hidden boxes are not checked for being enabled.
            EXPECT_EQ(box->isVisible(), c.visible.empty() || c.visible.count(i) > 0) << c.what << ", box " << i;
            if (box->isVisible()) {
                EXPECT_EQ(box->isEnabled(), c.enabled.count(i) > 0) << c.what << ", box " << i;
            }
        }
        for (const QString& name : labels) {
            QLabel* label = Child<QLabel>(&form, name);
            const bool shown = c.labelsShown.empty() || c.labelsShown.count(name) > 0;
            EXPECT_EQ(label->isVisible(), shown) << c.what << ", " << name.toStdString();
            if (shown) {
                EXPECT_EQ(label->isEnabled(), c.labelsEnabled.count(name) > 0) << c.what << ", " << name.toStdString();
            }
        }
        // The drop size label keeps its text in every case.
        EXPECT_EQ(Child<QLabel>(&form, d0)->text(), QStringLiteral("Initial DSD"));
        form.hide();
    }
}

TEST_F(ExportDialogTest, ADeclinedCalculationNamesItsPlotAfterTheOthersAreWritten) {
    frmExport form;
    form.show();
    Box(&form, 2)->setChecked(true);
    Box(&form, 4)->setChecked(true);  // transport aloft: its curve is empty, so it needs a run
    Headers(&form)->setChecked(true);
    Notes(&form)->setPlainText(QStringLiteral("Field A, north edge\nSprayed at 9:00"));
    Script().answerFile(Target());
    // Answers in order: the file, Cancel to kQuestion, then OK to the summary, which is prompt 2;
    // the deposition plot is still written and the dialog hides.
    Script().answer(MsgResult::Cancel);
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_EQ(FileText(Target()), Golden("deposition-tab-headers-notes.txt"));
    ASSERT_EQ(Script().texts().size(), 2);
    EXPECT_EQ(Script().texts().at(0), kQuestion);
    EXPECT_EQ(Script().texts().at(1), QStringLiteral("The following plots were not exported:\r\nTransport Aloft"));
    EXPECT_EQ(Script().prompts().at(2).icon, MsgIcon::Exclamation);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ExportDialogTest, ATargetThatCannotBeWrittenGivesTheMessageAndNoFile) {
    // Permissions do not bind the superuser: a folder that is a file then
    // stands in for the read-only one.
    QString target;
    const QString locked = m_dir.filePath(QStringLiteral("locked"));
    if (geteuid() == 0) {
        ASSERT_TRUE(WriteFileBytes(locked, "a file"));
    } else {
        ASSERT_TRUE(QDir().mkdir(locked));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // The target lies under "locked", which cannot take a new file in either set-up.
    target = locked + QStringLiteral("/export.txt");
    frmExport form;
    form.show();
    Box(&form, 2)->setChecked(true);
    Script().answerFile(target);
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Script().texts().size(), 1);
    // The message gives the path, a CR, then the reason; prompt 1, after the file dialog, shows it
    // with a critical icon.
    const QString head = QStringLiteral("Error writing file: ") + target + QLatin1Char('\r');
    EXPECT_TRUE(Script().texts().at(0).startsWith(head)) << Script().texts().at(0).toStdString();
    EXPECT_GT(Script().texts().at(0).size(), head.size()) << "the reason follows";
    EXPECT_EQ(Script().prompts().at(1).icon, MsgIcon::Critical);
    EXPECT_FALSE(QFile::exists(target));
    // Gives write permission back to the folder once the checks are done.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ExportDialogTest, ADecimalCommaLocaleStillWritesPoints) {
    // The default locale is saved here and put back before the file is compared.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    frmExport form;
    form.show();
    Box(&form, 2)->setChecked(true);
    Headers(&form)->setChecked(true);
    Notes(&form)->setPlainText(QStringLiteral("Field A, north edge\nSprayed at 9:00"));
    // A decimal comma is refused, never read as 4 or 49.
    FixedWidth(&form, QStringLiteral("4,9"));
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_EQ(Script().texts(), QStringList{NotANumberMessage(QStringLiteral("Fixed Width, Columns"), QStringLiteral("4,9"))});
    EXPECT_FALSE(QFile::exists(Target()));
    FixedWidth(&form, QStringLiteral("4"));
    Script().answerFile(Target());
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    QLocale::setDefault(previous);
    // With 4 columns each value is right-aligned: 0 becomes "   0", 10 "  10", 0.25 "0.25", and
    // 1E-05, five characters, "####"; the headers are cut to "Dist" and "Depo". The decimal point
    // stays a point under the German locale.
    EXPECT_EQ(FileText(Target()), "# VARNOLT field.tq 8.26 01-02-2024 10:11:12\r\n# Field A, north edge\r\n"
                                  "# Sprayed at 9:00\r\n# Deposition\r\n# DistDepo\r\n   0 0.5\r\n  100.25\r\n"
                                  "20.5####\r\n");
}

TEST_F(ExportDialogTest, OkAndCancelKeepTheChoicesTheCloseBoxDropsThem) {
    QWidget host;
    QPointer<QWidget> first;
    // The action runs when the modal dialog opens; Show returns only after it closes, so the
    // checks after Show see what the action did.
    WhenModal([&](QWidget* m) {
        first = m;
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Export"));
        Notes(m)->setPlainText(QStringLiteral("kept note"));
        Delim(m, 2)->setChecked(true);
        Headers(m)->setChecked(true);
        Line(m, "txtColumns")->setText(QStringLiteral("7"));
        Line(m, "txtDelim")->setText(QStringLiteral(";"));
        Box(m, 0)->setChecked(true);
        // Cancel only hides the dialog, so the QPointer still holds it.
        Click(m, "cmdCancel");
    });
    frmExport::Show(&host);
    ASSERT_TRUE(first) << "Cancel only hides the dialog";

    WhenModal([&](QWidget* m) {
        EXPECT_EQ(m, first.data());
        EXPECT_EQ(Notes(m)->toPlainText(), QStringLiteral("kept note"));
        EXPECT_TRUE(Delim(m, 2)->isChecked());
        EXPECT_TRUE(Headers(m)->isChecked());
        EXPECT_EQ(Line(m, "txtColumns")->text(), QStringLiteral("7"));
        EXPECT_EQ(Line(m, "txtDelim")->text(), QStringLiteral(";"));
        EXPECT_FALSE(Box(m, 0)->isChecked()) << "the plots are chosen afresh";
        Box(m, 2)->setChecked(true);
        Script().answerFile(Target());
        // OK exports with the kept choices: option 2 writes commas, and the smallest value is
        // written as 1E-05.
        Click(m, "cmdOk");
    });
    frmExport::Show(&host);
    ASSERT_TRUE(QFile::exists(Target()));
    EXPECT_EQ(FileText(Target()), "# VARNOLT field.tq 8.26 01-02-2024 10:11:12\r\n# kept note\r\n# Deposition\r\n"
                                  "# Distance (m),Deposition (Fraction of Applied)\r\n0,0.5\r\n10,0.25\r\n"
                                  "20.5,1E-05\r\n");

    WhenModal([&](QWidget* m) {
        EXPECT_EQ(Notes(m)->toPlainText(), QStringLiteral("kept note")) << "OK keeps them too";
        // The close box deletes the dialog, which clears the QPointer; the next Show builds a new
        // one with option 0, no headers and 10 columns.
        m->close();
    });
    frmExport::Show(&host);
    EXPECT_FALSE(first) << "the close box unloads the dialog";

    WhenModal([&](QWidget* m) {
        EXPECT_TRUE(Notes(m)->toPlainText().isEmpty());
        EXPECT_TRUE(Delim(m, 0)->isChecked());
        EXPECT_FALSE(Headers(m)->isChecked());
        EXPECT_EQ(Line(m, "txtColumns")->text(), QStringLiteral("10"));
        Click(m, "cmdCancel");
    });
    frmExport::Show(&host);
}

// ---- the toolbox export ----------------------------------------------------

namespace {

// What a tool's Export button does: fill the buffer, then open the dialog
// for its plot code; the action drives the dialog.
void ExportAs(PlotCode code, const std::function<void(QWidget*)>& action) {
    // The action is registered first, because ShowForPlot opens a modal dialog and returns only
    // when it closes; it returns false for a code it does not know.
    WhenModal(action);
    QWidget host;
    EXPECT_TRUE(frmExportToolbox::ShowForPlot(code, &host));
}

}  // namespace

TEST_F(ExportDialogTest, ToolboxBuffersAsTheToolsLeaveThem) {
    // The Gaussian extension: one series over a shared X.
    ToolboxPlotData.Redim(1, 5, true);
    // Redim takes the series count, the point capacity and whether X is shared; only three of the
    // five points are filled, and NPts[0] says so.
    ToolboxPlotData.NPts[0] = 3;
    const float x[] = {0, 100, 12345678}, y[] = {0.001f, 2.5e-6f, 0};
    for (int p = 0; p < 3; ++p) {
        ToolboxPlotData.XAt(p) = x[p];
        ToolboxPlotData.YAt(p, 0) = y[p];
    }
    ExportAs(MakePlotCode(0x80319C3Au), [&](QWidget* m) {
        EXPECT_EQ(m->windowTitle(), QStringLiteral("Export Toolbox Data"));
        Headers(m)->setChecked(true);
        SaveScreenshot(m, "export-toolbox.png");
        Script().answerFile(Target("gaussian.txt"));
        Click(m, "cmdOk");
    });
    EXPECT_EQ(FileText(Target("gaussian.txt")), Golden("toolbox-shared1-tab.txt"));

    // The multiple application assessment: two series over a shared X.
    ToolboxPlotData.Redim(2, 3, true);
    // Two series over one X; a width of 8 is too narrow for some headers and for 123456789, so two
    // warnings follow the file dialog.
    ToolboxPlotData.NPts[0] = 3;
    const float x2[] = {0, 25.5f, 100}, y0[] = {0.5f, 0.125f, 0.001234567f}, y1[] = {1, 0.0625f, 123456789.0f};
    for (int p = 0; p < 3; ++p) {
        ToolboxPlotData.XAt(p) = x2[p];
        ToolboxPlotData.YAt(p, 0) = y0[p];
        ToolboxPlotData.YAt(p, 1) = y1[p];
    }
    ExportAs(MakePlotCode(0x8031FF2Eu), [&](QWidget* m) {
        Headers(m)->setChecked(true);
        FixedWidth(m, QStringLiteral("8"));
        Script().answerFile(Target("multi.txt"));
        Script().answer(MsgResult::OK);
        Script().answer(MsgResult::OK);
        Click(m, "cmdOk");
    });
    EXPECT_EQ(FileText(Target("multi.txt")), Golden("toolbox-shared2-fixed8.txt"));
    EXPECT_EQ(Script().texts(),
              QStringList({QStringLiteral("Warning: Some headers were too wide for the number of columns specified."),
                           QStringLiteral("Warning: Some values were too wide for the number of columns specified.")}));

    // The stream assessment for three times: a block per series.
    ToolboxPlotData.Redim(3, 4, false);
    // Not shared: each series has its own X and its own NPts, and is written as a separate block.
    const std::vector<std::pair<std::vector<float>, std::vector<float>>> blocks = {
        {{10, 20}, {1.5f, 0.75f}}, {{5, 15, 25}, {3, 2, 1}}, {{100}, {0.01f}}};
    for (int k = 0; k < 3; ++k) {
        ToolboxPlotData.NPts[k] = static_cast<int16_t>(blocks[k].first.size());
        for (size_t p = 0; p < blocks[k].first.size(); ++p) {
            ToolboxPlotData.XAt(static_cast<int>(p), k) = blocks[k].first[p];
            ToolboxPlotData.YAt(static_cast<int>(p), k) = blocks[k].second[p];
        }
    }
    ExportAs(MakePlotCode(0x8031FF2Cu), [&](QWidget* m) {
        Headers(m)->setChecked(true);
        Script().answerFile(Target("stream.txt"));
        Click(m, "cmdOk");
    });
    EXPECT_EQ(FileText(Target("stream.txt")), Golden("toolbox-separate3-tab.txt"));
}

TEST_F(ExportDialogTest, ToolboxDialogStartsAfreshAndStaysOpenOnFailure) {
    const QString existing = Target("existing.txt");
    ASSERT_TRUE(WriteFileBytes(existing, "kept"));
    ToolboxPlotData.Redim(10, 1, true);  // more shared series than a row holds
    ToolboxPlotData.NPts[0] = 1;
    ExportAs(MakePlotCode(0x80319C3Au), [&](QWidget* m) {
        Notes(m)->setPlainText(QStringLiteral("not kept"));
        Headers(m)->setChecked(true);

        // A width of 0 is refused before any file dialog opens.
        FixedWidth(m, QStringLiteral("0"));
        Script().answer(MsgResult::OK);
        Click(m, "cmdOk");
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(Script().texts(), QStringList{kBadWidth});

        Script().reset();
        Delim(m, 0)->setChecked(true);
        Script().answerFile(QString());
        Click(m, "cmdOk");
        EXPECT_TRUE(m->isVisible()) << "a cancelled file dialog";

        // Prompts after the reset: 0 is the cancelled file dialog, 1 this file dialog, 2 the
        // replace question answered Yes, and 3 the critical error, so two texts. Ten series are
        // one more than a row holds, and the old file keeps its bytes.
        Script().answerFile(existing);
        Script().answer(MsgResult::Yes);
        Script().answer(MsgResult::OK);
        Click(m, "cmdOk");
        EXPECT_TRUE(m->isVisible());
        ASSERT_EQ(Script().texts().size(), 2);
        EXPECT_EQ(Script().texts().at(1),
                  QStringLiteral("Error writing file: ") + existing +
                      QStringLiteral("\rA row of the file holds at most 9 series side by side; these data have 10."));
        EXPECT_EQ(Script().prompts().at(3).icon, MsgIcon::Critical);
        Click(m, "cmdCancel");
    });
    EXPECT_EQ(ReadFileBytes(existing), QByteArray("kept")) << "the refused buffer leaves the old file";
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("existing.txt")});

    // Unlike frmExport after Cancel, the toolbox dialog shows its defaults again.
    ExportAs(MakePlotCode(0x80319C3Au), [&](QWidget* m) {
        EXPECT_TRUE(Notes(m)->toPlainText().isEmpty());
        EXPECT_FALSE(Headers(m)->isChecked());
        EXPECT_TRUE(Delim(m, 0)->isChecked());
        EXPECT_EQ(Line(m, "txtColumns")->text(), QStringLiteral("10"));
        Click(m, "cmdCancel");
    });
}

// The file is Windows-1252: the notes refuse what it cannot hold as they
// are typed; the run line and the titles, which the user does not type
// here, are announced once before the file is written.
TEST_F(ExportDialogTest, CharactersTheFileCannotHoldAreRefusedOrAnnounced) {
    const QString field = QStringLiteral("\u041f\u043e\u043b\u0435");  // a Cyrillic word
    // The Cyrillic name enters the run line, which the user does not type in this dialog.
    AppState.CurrentFile = m_dir.filePath(field + QStringLiteral(".tq"));
    const QString warning =
        QStringLiteral("Some texts hold characters that the export file cannot store:\rThe run line: ") + field +
        QStringLiteral("\rThey will be written as \"?\".");

    frmExport form;
    form.show();
    QPlainTextEdit* notes = Notes(&form);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("ab"));
    // A key event that carries the letter as text, with no key code, types it; the notes drop it.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("\u0416"));
    QApplication::sendEvent(notes, &typed);
    QApplication::clipboard()->setText(field);
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("ab")) << "neither typed nor pasted";
    // é and € are both held by Windows-1252, so they are pasted.
    QApplication::clipboard()->setText(QStringLiteral("\u00e9t\u00e9 \u20ac"));  // in the code page
    notes->paste();
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("ab\u00e9t\u00e9 \u20ac"));

    // Cancel writes nothing and keeps the dialog; OK writes "?" in their place.
    Box(&form, 2)->setChecked(true);
    // Prompt 0 is the file dialog and prompt 1 the OK/Cancel warning; Cancel there writes no file.
    Script().answerFile(Target());
    Script().answer(MsgResult::Cancel);
    Click(&form, "cmdOk");
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(QFile::exists(Target()));
    ASSERT_EQ(Script().texts(), QStringList{warning});
    EXPECT_EQ(Script().prompts().at(1).buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Script().prompts().at(1).icon, MsgIcon::Exclamation);

    Script().reset();
    Script().answerFile(Target());
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOk");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(Script().texts(), QStringList{warning}) << "told once";
    EXPECT_EQ(FileText(Target()).substr(0, 22), "# VARNOLT ????.tq 8.26");

    // The toolbox export asks the same before it writes.
    Script().reset();
    // A one-point shared buffer, so the toolbox export reaches the same warning.
    ToolboxPlotData.Redim(1, 1, true);
    ToolboxPlotData.NPts[0] = 1;
    ExportAs(MakePlotCode(0x80319C3Au), [&](QWidget* m) {
        Script().answerFile(Target("toolbox.txt"));
        Script().answer(MsgResult::Cancel);
        Click(m, "cmdOk");
        EXPECT_TRUE(m->isVisible());
        Click(m, "cmdCancel");
    });
    EXPECT_EQ(Script().texts(), QStringList{warning});
    EXPECT_FALSE(QFile::exists(Target("toolbox.txt")));
}

TEST_F(ExportDialogTest, AnUnknownToolboxCodeShowsNothing) {
    QWidget host;
    // An unknown code shows no dialog, raises no prompt and returns false.
    EXPECT_FALSE(frmExportToolbox::ShowForPlot(MakePlotCode(0x8031FFFFu), &host));
    EXPECT_TRUE(Script().prompts().isEmpty());
}

// ---- the File menu ------------------------------------------------------------

#include "mainwin/ui/MainWindowFixture.h"

TEST_F(MainWindowTest, FileExportOpensTheExportDialog) {
    // The File menu's action is found by object name; triggering it must open the dialog named
    // frmExport, which Cancel then closes.
    QAction* item = w->findChild<QAction*>(QStringLiteral("mnuExport"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    QString opened;
    WhenModal([&](QWidget* m) {
        opened = m->objectName();
        Click(m, "cmdCancel");
    });
    item->trigger();
    EXPECT_EQ(opened, QStringLiteral("frmExport"));
}

// The main window's commands on the scenario: File, Run, Revert, Batch,
// Print Setup and the closing sequence.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPushButton>
#include <map>
#include <unistd.h>

#include "core/platform/FileUtil.h"
#include "core/scenario/DataFile.h"
#include "core/text/Format.h"
#include "core/scenario/FileCommands.h"
#include "core/run/ModelRun.h"
#include "core/draw/TextPages.h"
#include "core/ui/PrintText.h"
#include "mainwin/ui/MainWindowFixture.h"
#include "mainwin/ui/RunDialogFixture.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/RandomRecords.h"
#include "support/ScriptedEngine.h"

namespace {

const QString kRevert = QStringLiteral("Replace current data and calculation results with those of the last run?");

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Prefs.PauseBeforeCalc = 0;  // the run dialog calculates at once and closes
        engine.ScriptSmallRun();
    }
    void TearDown() override {
        SetPrintTargetsProbe(nullptr);
        SetCurrentPrinter(PrintRequest{});
        MainWindowTest::TearDown();
    }

    QAction* Item(const char* name) const { return Child<QAction>(w.get(), QLatin1String(name)); }
    void OpenMenu(const char* name) const { Q_EMIT Child<QMenu>(w.get(), QLatin1String(name))->aboutToShow(); }
    // Some results as a completed run leaves them.
    static void SomeResults() {
        RD.Valid = -1;
        RD.Deposition.Redim(2);
        RD.Deposition.X[0] = 5;
        RD.Deposition.Y[0] = 0.75f;
    }
    // Writes a revert file holding scenario and results.
    static void WriteRevertFile(const UserData& scenario, const ResultData& results) {
        ASSERT_TRUE(WriteDataFile(RevertFile(), scenario, results, false));
        AppState.RevertAvailable = -1;
    }

    ScriptedEngine engine;
};

}  // namespace

TEST_F(CommandsTest, CancellingTheRecomputeQuestionLeavesTheResults) {
    SomeResults();
    const ResultData before = RD;
    Script().answer(MsgResult::Cancel);
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(Script().texts(), QStringList{kRecompute});
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Question);
    EXPECT_EQ(RD, before);
    EXPECT_EQ(engine.initCalls, 0);
    EXPECT_EQ(AppState.DataChanged, 0);

    Script().answer(MsgResult::OK);
    Item("mnuRunRun")->trigger();
    EXPECT_EQ(engine.initCalls, 1);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(RD.Deposition.Count, 3) << "the results of the new run";
}

TEST_F(CommandsTest, ARunStoresTheSwathWidthAgainAndMarksTheDataChanged) {
    const float shown = UD.Control.SwathWidth;  // 60 ft
    UD.Control.SwathWidth = 99;  // as a regression run may leave it
    Item("mnuRunRun")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty()) << "nothing calculated yet: no question";
    EXPECT_EQ(UD.Control.SwathWidth, shown) << "the model tab's width as it holds it, not its digits read back";
    EXPECT_EQ(engine.initCalls, 1);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));
    OpenMenu("mnuRun");
    EXPECT_TRUE(Item("mnuRunRevert")->isEnabled()) << "the run is kept for Revert";
}

// The run stores the swath width box only when it was edited: the box's
// rounded text of a width left alone would change it (60 ft shown as
// 18.29 m would come back as 60.01 ft).
TEST_F(CommandsTest, ARunLeavesAWidthTheUserDidNotEditAsItWas) {
    struct Case {
        const char* what;
        int16_t units, widthType;
        float stored;
        const char* typed;  // nullptr: the box left alone
        float expected;
    };
    const Case cases[] = {
        {"60 ft shown in metres", 1, 0, 18.288f, nullptr, 18.288f},
        {"60 ft shown in feet", 0, 0, 18.288f, nullptr, 18.288f},
        {"a width of many digits", 1, 0, 12.3456f, nullptr, 12.3456f},
        {"a factor of the wingspan", 0, 2, 1.23456f, nullptr, 1.23456f},
        {"typed in metres", 1, 0, 18.288f, "20", 20.0f},
        {"typed in feet", 0, 0, 18.288f, "65", static_cast<float>(65 / 3.2808)},
        {"a factor typed", 1, 2, 1.23456f, "1.5", 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(c.units);
        Prefs.PauseBeforeCalc = 0;
        UD.Control.SwathWidthType = c.widthType;
        UD.Control.SwathWidth = c.stored;
        w->DataToForm();
        if (c.typed) Type("txtSwathWidth", QLatin1String(c.typed));
        Item("mnuRunRun")->trigger();
        ASSERT_EQ(engine.initCalls, 1);
        engine.initCalls = 0;
        EXPECT_EQ(UD.Control.SwathWidth, c.expected);
        EXPECT_EQ(AppState.DataChanged, -1) << "a run marks the data changed all the same";
    }
    // Back in feet the width left alone reads as it was entered.
    Start(1);
    Prefs.PauseBeforeCalc = 0;
    Item("mnuRunRun")->trigger();
    EXPECT_EQ(FormatValue(ToUserUnitsIn(UD.Control.SwathWidth, 2, 0)), QStringLiteral("60"));
}

TEST_F(CommandsTest, TheRunRestoresTheMaterialValuesOnlyWhenARegressionReplacedThem) {
    const SprayMaterialData original = UD.SprayMaterial;
    ASSERT_NE(original.SprayVolumeRate, 1.0f);

    // A regression run: saves the values and puts its own in place.
    SaveMaterialValues(UD.SprayMaterial);
    UD.SprayMaterial.ActiveFrac = 1.12f;
    UD.SprayMaterial.SprayVolumeRate = 1.0f;
    UD.SprayMaterial.SGNonvol = 1.0f;
    RD.Valid = 2;
    Script().answer(MsgResult::OK);  // do them again
    Item("mnuRunRun")->trigger();
    // Put back without a word: the user's values are what every window has
    // shown meanwhile.
    EXPECT_EQ(Script().texts(), QStringList{kRecompute});
    EXPECT_EQ(UD.SprayMaterial, original);
    EXPECT_FALSE(SavedMaterialReplaced);

    // A rate of exactly 1.0 typed by the user is left alone.
    Script().reset();
    UD.SprayMaterial.SprayVolumeRate = 1.0f;
    RD.Valid = 0;
    Item("mnuRunRun")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty());
    EXPECT_EQ(UD.SprayMaterial.SprayVolumeRate, 1.0f);
}

TEST_F(CommandsTest, RevertRestoresTheLastRunAndItsMenus) {
    OpenMenu("mnuRun");
    EXPECT_FALSE(Item("mnuRunRevert")->isEnabled()) << "no single run yet";

    UserData last = UD;
    last.Tier = 1;  // its menus differ from the open scenario's
    last.Control.ReleaseHeight = 6.096f;
    SetFixed(last.SprayMaterial.Name, QStringLiteral("Oil"), kNameWidth);
    SomeResults();
    const ResultData lastResults = RD;
    WriteRevertFile(last, lastResults);
    InitResults(RD);
    OpenMenu("mnuRun");
    ASSERT_TRUE(Item("mnuRunRevert")->isEnabled());

    Script().answer(MsgResult::Cancel);
    Item("mnuRunRevert")->trigger();
    EXPECT_EQ(UD.Control.ReleaseHeight, 30.48f);

    Script().answer(MsgResult::OK);
    Item("mnuRunRevert")->trigger();
    EXPECT_EQ(Script().texts(), (QStringList{kRevert, kRevert}));
    EXPECT_EQ(Script().prompts()[1].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(UD, last);
    EXPECT_EQ(RD, lastResults);
    EXPECT_EQ(Box("txtReleaseHeight")->text(), QStringLiteral("20"));
    EXPECT_EQ(Child<QLabel>(w.get(), QStringLiteral("lblSMDesc"))->text(), QStringLiteral("Oil"));
    EXPECT_EQ(AppState.DataChanged, -1) << "the restored run is not what was saved";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));
    EXPECT_FALSE(Child<QMenu>(w.get(), QStringLiteral("mnuRun"))->menuAction()->isVisible())
        << "menus follow the scenario read";
    EXPECT_FALSE(Item("mnuSave")->isVisible());
}

// Revert brings the last run back under the name of the file it was run
// from, or none when it was never saved, whatever was opened since: Save
// then writes the run there, or asks for a name, never over another file.
TEST_F(CommandsTest, RevertNamesTheFileTheRunCameFrom) {
    enum class Since { OpenedAnother, New, Edited };
    struct Case {
        const char* what;
        bool saved;  // the run's scenario was saved before it ran
        Since since;
    };
    const Case cases[] = {
        {"another file opened since", true, Since::OpenedAnother},
        {"New since", true, Since::New},
        {"a run never saved, another file opened since", false, Since::OpenedAnother},
        {"the same file, edited since", true, Since::Edited},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0);
        Prefs.PauseBeforeCalc = 0;
        const QString heli = folder.file(QStringLiteral("heli.tq"));
        const QString other = folder.file(QStringLiteral("first-aerial-run.tq"));
        const QString asked = folder.file(QStringLiteral("named-on-save.tq"));
        for (const QString& path : {heli, other, asked}) QFile::remove(path);
        UserData otherScenario = UD;
        otherScenario.Control.ReleaseHeight = 3.048f;
        ASSERT_TRUE(WriteDataFile(other, otherScenario, RD, false));
        const QByteArray otherBytes = ReadFileBytes(other);

        Type("txtReleaseHeight", QStringLiteral("15"));
        if (c.saved) {
            Script().answerFile(heli);
            Item("mnuSaveAs")->trigger();
        }
        Item("mnuRunRun")->trigger();
        ASSERT_EQ(RD.Valid, -1);
        const UserData ran = UD;

        switch (c.since) {
        case Since::OpenedAnother:
            Script().answer(MsgResult::No);  // save the changes?
            Script().answerFile(other);
            Item("mnuOpen")->trigger();
            ASSERT_EQ(AppState.CurrentFile, other);
            break;
        case Since::New:
            Script().answer(MsgResult::No);
            Item("mnuNew")->trigger();
            break;
        case Since::Edited: Type("txtReleaseHeight", QStringLiteral("25")); break;
        }

        Script().answer(MsgResult::OK);
        Item("mnuRunRevert")->trigger();
        EXPECT_EQ(UD, ran);
        EXPECT_EQ(AppState.CurrentFile, c.saved ? heli : QString());
        EXPECT_EQ(w->windowTitle(), c.saved ? QStringLiteral("VARNOLT *heli.tq") : QStringLiteral("VARNOLT *"));

        if (!c.saved) Script().answerFile(asked);
        Item("mnuSave")->trigger();
        UserData written;
        ResultData results;
        ASSERT_TRUE(ReadDataFile(c.saved ? heli : asked, written, results, false));
        EXPECT_EQ(written.Control.ReleaseHeight, ran.Control.ReleaseHeight);
        EXPECT_EQ(results.Valid, -1);
        EXPECT_EQ(ReadFileBytes(other), otherBytes) << "the file opened since is as it was";
        EXPECT_EQ(Script().pending(), 0);
        Script().reset();
    }
}

// The name travels on a line after the layout, which the data file's
// readers pass over; any path survives the single-byte text.
TEST_F(CommandsTest, TheRevertFileStillReadsAsADataFile) {
    const QString path = folder.file(QStringLiteral("Flüge – 飞行/heli run.tq"));
    SomeResults();
    UD.Control.ReleaseHeight = 6.096f;
    ASSERT_TRUE(::WriteRevertFile(UD, RD, path));
    UserData read;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(RevertFile(), read, results, false));
    EXPECT_EQ(read, UD);
    EXPECT_EQ(results, RD);

    InitUserData(UD);
    InitResults(RD);
    ASSERT_TRUE(RevertToLastRun());
    EXPECT_EQ(UD.Control.ReleaseHeight, 6.096f);
    EXPECT_EQ(AppState.CurrentFile, path);
}

TEST_F(CommandsTest, AMissingOrDamagedRevertFileIsReportedAndChangesNothing) {
    AppState.RevertAvailable = -1;
    OpenMenu("mnuRun");
    UD.Control.ReleaseHeight = 12;
    const UserData before = UD;

    QFile::remove(RevertFile());
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Item("mnuRunRevert")->trigger();
    ASSERT_EQ(Script().texts().size(), 2);
    EXPECT_TRUE(Script().texts()[1].startsWith(QStringLiteral("Error opening file: ") + RevertFile()));

    QFile damaged(RevertFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("TOLMEX_userdata\r\n8\r\n0\r\n");  // cut short
    damaged.close();
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Item("mnuRunRevert")->trigger();
    ASSERT_EQ(Script().texts().size(), 4);
    EXPECT_TRUE(Script().texts()[3].startsWith(QStringLiteral("Error reading file: ")));

    EXPECT_EQ(UD, before);
    EXPECT_EQ(AppState.DataChanged, 0);
}

TEST_F(CommandsTest, NothingReplacesTheScenarioWhileACalculationRuns) {
    AppState.RevertAvailable = -1;
    AppState.Calculating = -1;
    OpenMenu("mnuFile");
    OpenMenu("mnuRun");
    for (const char* name : {"mnuNew", "mnuOpen", "mnuRunRun", "mnuRunRevert", "mnuBatch", "mnuRunEmpirical"})
        EXPECT_FALSE(Item(name)->isEnabled()) << name;
    EXPECT_TRUE(Item("mnuSave")->isEnabled());

    AppState.Calculating = 0;
    OpenMenu("mnuRun");
    OpenMenu("mnuFile");
    for (const char* name : {"mnuNew", "mnuOpen", "mnuRunRun", "mnuRunRevert", "mnuBatch"})
        EXPECT_TRUE(Item(name)->isEnabled()) << name;
    EXPECT_TRUE(Item("mnuRunEmpirical")->isEnabled());

    int empiricalRuns = 0;
    w->SetEmpiricalRun([&empiricalRuns] { ++empiricalRuns; });
    EXPECT_TRUE(Item("mnuRunEmpirical")->isEnabled());
    Item("mnuRunEmpirical")->trigger();
    AppState.Calculating = -1;
    OpenMenu("mnuRun");
    EXPECT_FALSE(Item("mnuRunEmpirical")->isEnabled());
    EXPECT_EQ(empiricalRuns, 1);
}

TEST_F(CommandsTest, ClosingWithChangedDataAsksToSaveAndCancelKeepsTheProgramOpen) {
    w->show();
    Type("txtMetWindSpeed", QStringLiteral("7"));
    ASSERT_TRUE(WriteDataFile(RevertFile(), UD, RD, false));

    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Script().texts(), QStringList{kSaveChanges});
    EXPECT_TRUE(QFile::exists(RevertFile())) << "nothing deleted on Cancel";

    Script().answer(MsgResult::No);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(QFile::exists(RevertFile()));
}

TEST_F(CommandsTest, ClosingUnchangedDataAsksNothingAndAMissingRevertFileIsFine) {
    w->show();
    QFile::remove(RevertFile());
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(CommandsTest, SaveBeforeNewAndOpenAndCancelKeepsTheScenario) {
    Type("txtMetWindSpeed", QStringLiteral("7"));
    const UserData changed = UD;
    Script().answer(MsgResult::Cancel);
    Item("mnuNew")->trigger();
    Script().answer(MsgResult::Cancel);
    Item("mnuOpen")->trigger();
    EXPECT_EQ(Script().texts(), (QStringList{kSaveChanges, kSaveChanges}));
    EXPECT_EQ(UD, changed);
    EXPECT_EQ(Box("txtMetWindSpeed")->text(), QStringLiteral("7"));
}

TEST_F(CommandsTest, BatchOffersToSaveFirstAndLeavesTheScenario) {
    Type("txtMetWindSpeed", QStringLiteral("7"));
    const UserData changed = UD;
    Script().answer(MsgResult::Cancel);
    Item("mnuBatch")->trigger();
    EXPECT_EQ(Script().texts(), QStringList{kSaveChanges});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    bool shown = false;
    WhenModal([&shown](QWidget* dialog) {
        shown = dialog->objectName() == QStringLiteral("frmCalc");
        Child<QPushButton>(dialog, QStringLiteral("cmdClose"))->click();
    });
    Script().answer(MsgResult::No);
    Item("mnuBatch")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(UD, changed);
    EXPECT_EQ(Box("txtMetWindSpeed")->text(), QStringLiteral("7"));
    EXPECT_EQ(AppState.DataChanged, -1);
}

TEST_F(CommandsTest, AFullRoundBringsFieldsAndResultsBack) {
    Type("txtMetWindSpeed", QStringLiteral("11"));
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(RD.Valid, -1);
    const UserData ranScenario = UD;
    const ResultData ranResults = RD;

    const QString path = folder.file(QStringLiteral("round.tq"));
    Script().answerFile(path);
    Item("mnuSave")->trigger();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT round.tq"));

    Item("mnuNew")->trigger();
    EXPECT_EQ(Box("txtMetWindSpeed")->text(), QStringLiteral("5"));
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT"));

    Script().answerFile(path);
    Item("mnuOpen")->trigger();
    // The file keeps floats to 7 significant digits: the width converted
    // from feet comes back within them, every other field exactly.
    for (const QString& d : Differences(UD, ranScenario))
        if (d != QStringLiteral("Control.SwathWidth")) ADD_FAILURE() << d.toStdString();
    EXPECT_FLOAT_EQ(UD.Control.SwathWidth, ranScenario.Control.SwathWidth);
    EXPECT_EQ(RD, ranResults);
    EXPECT_EQ(Box("txtMetWindSpeed")->text(), QStringLiteral("11"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT round.tq"));
    EXPECT_EQ(AppState.DataChanged, 0);
}

TEST_F(CommandsTest, PrintSetupChoosesThePrinterThePrintCommandsUse) {
    // With nothing to print on, the box says so and no dialog opens.
    const PrintRequest before = CurrentPrinter();
    SetPrintTargetsProbe([] { return PrintTargets{false, false}; });
    Script().answer(MsgResult::OK);
    Item("mnuPrintSetup")->trigger();
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("There is no printer configured.")});
    EXPECT_EQ(Script().prompts().size(), 1) << "no setup or file dialog";
    EXPECT_EQ(CurrentPrinter().outputFile, before.outputFile);
    EXPECT_EQ(CurrentPrinter().printerName, before.printerName);

    // Printing goes to a PDF file: Print Setup sets up its page, as Print
    // and Print Preview then use it.
    SetPrintTargetsProbe([] { return PrintTargets{false, true}; });
    Script().reset();
    PrintRequest page = before;
    page.pageSizeId = static_cast<int>(QPageSize::A5);
    page.landscape = true;
    Script().answerPrint(true, page);
    Item("mnuPrintSetup")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty()) << "no message: the setup dialog itself";
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts().at(0).kind, QStringLiteral("printsetup"));
    EXPECT_EQ(CurrentPrinter().pageSizeId, static_cast<int>(QPageSize::A5));
    EXPECT_TRUE(CurrentPrinter().landscape);
    PreviewPages preview;
    int16_t count = 0;
    PrintText(QStringLiteral("page"), -1, &count, 1.0f, &preview);
    EXPECT_GT(preview.SurfaceSizeTwips().width(), preview.SurfaceSizeTwips().height()) << "the preview lies on its side";
    SetCurrentPrinter(before);

    SetPrintTargetsProbe([] { return PrintTargets{true, true}; });
    PrintRequest chosen;
    chosen.printerName = QStringLiteral("Shed");
    Script().answerPrint(true, chosen);
    Item("mnuPrintSetup")->trigger();
    EXPECT_EQ(CurrentPrinter().printerName, QStringLiteral("Shed"));

    Script().answerPrint(false);
    Item("mnuPrintSetup")->trigger();
    EXPECT_EQ(CurrentPrinter().printerName, QStringLiteral("Shed")) << "Cancel keeps the choice";
}

// A batch over the file open with unsaved changes asks first; its results
// in the file are then not lost to a Save of the open scenario without a
// word: Save asks, and No keeps them.
TEST_F(CommandsTest, NoBatchResultIsLostToASave) {
    const QString b1 = folder.file(QStringLiteral("b1.tq"));
    const QString b2 = folder.file(QStringLiteral("b2.tq"));
    ASSERT_TRUE(WriteDataFile(b2, UD, RD, false));
    Script().answerFile(b1);
    Item("mnuSaveAs")->trigger();
    ASSERT_EQ(AppState.CurrentFile, b1);
    Type("txtMetWindSpeed", QStringLiteral("7"));
    ASSERT_EQ(AppState.DataChanged, -1);

    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<frmCalc*>(w);
        ASSERT_NE(d, nullptr);
        WhenReady(
            d, [d]() { return !Child<QLabel>(d, QStringLiteral("lblStatusMessage_0"))->text().isEmpty(); },
            [d, b1, b2]() {
                for (const QString& path : {b1, b2}) {
                    Script().answerFile(path);
                    Child<QPushButton>(d, QStringLiteral("cmdAdd"))->click();
                }
                Script().answer(MsgResult::Yes);  // include the open file
                Child<QPushButton>(d, QStringLiteral("cmdStartStop"))->click();
                Child<QPushButton>(d, QStringLiteral("cmdClose"))->click();
            });
    });
    Script().answer(MsgResult::No);  // save the changes first?
    Item("mnuBatch")->trigger();
    ASSERT_EQ(Script().texts().size(), 2);
    EXPECT_EQ(Script().texts()[0], kSaveChanges);
    EXPECT_TRUE(Script().texts()[1].startsWith(b1 + QStringLiteral("\ris open with unsaved changes.")));
    const QByteArray withResults = ReadFileBytes(b1);
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(b1, u, r, false));
    ASSERT_EQ(r.Valid, -1) << "the batch wrote its results";
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *b1.tq"));

    Script().reset();
    Script().answer(MsgResult::No);
    Item("mnuSave")->trigger();
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("changed on disk")));
    EXPECT_EQ(ReadFileBytes(b1), withResults);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *b1.tq"));

    Script().answer(MsgResult::Yes);
    Item("mnuSave")->trigger();
    ASSERT_TRUE(ReadDataFile(b1, u, r, false));
    EXPECT_EQ(u.Meteorology.WindSpeed, UD.Meteorology.WindSpeed);
    EXPECT_EQ(r.Valid, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT b1.tq"));
}

namespace {

// Every file of folder by name, with its bytes.
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files[name] = ReadFileBytes(QDir(folder).filePath(name));
    return files;
}

QByteArray Escaped(const QString& path) { return path.toUtf8().toPercentEncoding(); }

}  // namespace

// Revert names the file the run was made from; Save then asks before
// writing over it once it is no longer what it was at the run. Here the
// session saved newer content there after the run: the question comes, No
// keeps the newer content, Yes writes the run.
TEST_F(CommandsTest, SaveAfterRevertAsksWhenTheRunsFileWasSavedSince) {
    const QString a = folder.file(QStringLiteral("a.tq"));
    const QString b = folder.file(QStringLiteral("b.tq"));
    ASSERT_TRUE(WriteDataFile(b, UD, RD, false));
    Type("txtReleaseHeight", QStringLiteral("15"));
    Script().answerFile(a);
    Item("mnuSaveAs")->trigger();
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(RD.Valid, -1);
    const UserData ran = UD;

    Type("txtReleaseHeight", QStringLiteral("25"));
    Item("mnuSave")->trigger();
    ASSERT_EQ(AppState.DataChanged, 0);
    const QByteArray newer = ReadFileBytes(a);
    Script().answerFile(b);
    Item("mnuOpen")->trigger();
    ASSERT_EQ(AppState.CurrentFile, b);
    Script().answer(MsgResult::OK);
    Item("mnuRunRevert")->trigger();
    ASSERT_EQ(UD, ran);
    ASSERT_EQ(AppState.CurrentFile, a);
    ASSERT_EQ(Script().pending(), 0);
    Script().reset();

    Script().answer(MsgResult::No);
    Item("mnuSave")->trigger();
    ASSERT_EQ(Script().prompts().size(), 1) << "Save asks";
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("changed on disk since the run that Revert brought back")))
        << Script().texts()[0].toStdString();
    EXPECT_TRUE(Script().texts()[0].contains(a));
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(ReadFileBytes(a), newer) << "No keeps the newer content";
    EXPECT_EQ(AppState.DataChanged, -1);

    Script().answer(MsgResult::Yes);
    Item("mnuSave")->trigger();
    UserData written;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(a, written, results, false));
    EXPECT_EQ(written.Control.ReleaseHeight, ran.Control.ReleaseHeight);
    EXPECT_EQ(AppState.DataChanged, 0);
    Script().reset();
    Item("mnuSave")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty()) << "the file is the session's own again";
}

// A revert file kept by an earlier session: this one never opened the
// run's file, and knows of it only what the revert file says. Save asks
// once the file differs from the stamp kept with the run (a batch rewrote
// it), and also when no stamp was kept (an older build's revert file, a
// damaged line); a file as it was at the run, or one no longer there, is
// written without a question.
TEST_F(CommandsTest, SaveAfterRevertInANewSessionAsksUnlessTheFileIsAsItWasAtTheRun) {
    enum class Stamp { None, AtRun, CutShort, Damaged };
    enum class Since { Nothing, BatchRewrote, Removed };
    struct Case {
        const char* what;
        Stamp stamp;
        Since since;
        bool asks;
    };
    const Case cases[] = {
        {"the stamp at the run, the file rewritten by a batch", Stamp::AtRun, Since::BatchRewrote, true},
        {"the stamp at the run, the file as it was", Stamp::AtRun, Since::Nothing, false},
        {"an older revert file, without a stamp", Stamp::None, Since::Nothing, true},
        {"an older revert file, the file rewritten", Stamp::None, Since::BatchRewrote, true},
        {"a stamp line cut short", Stamp::CutShort, Since::Nothing, true},
        {"a stamp that is not one", Stamp::Damaged, Since::Nothing, true},
        {"the file no longer there", Stamp::AtRun, Since::Removed, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0);
        Script().reset();
        // A name of its own: nothing of it is known to this session.
        const QString a = folder.file(QStringLiteral("new-session-%1.tq").arg(++n));
        UserData ran = UD;
        ran.Control.ReleaseHeight = 6.096f;
        SomeResults();
        const ResultData ranResults = RD;
        InitResults(RD);
        ResultData none;
        InitResults(none);
        ASSERT_TRUE(WriteDataFile(a, ran, none, false));
        const FileStamp atRun = StampFile(a, kMaxDataFileBytes);
        QByteArray tail = "RunFile:" + Escaped(a) + "\r\n";
        const QByteArray stamp = QByteArray::number(atRun.size) + ' ' + atRun.hash.toHex();
        switch (c.stamp) {
        case Stamp::None: break;
        case Stamp::AtRun: tail += "RunFileStamp:" + stamp + "\r\n"; break;
        case Stamp::CutShort: tail += "RunFileStamp:" + stamp; break;
        case Stamp::Damaged: tail += "RunFileStamp:" + stamp.left(stamp.size() - 1) + "g\r\n"; break;
        }
        ASSERT_TRUE(WriteDataFile(RevertFile(), ran, ranResults, false));
        {
            QFile f(RevertFile());
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(tail);
        }
        AppState.RevertAvailable = -1;
        OpenMenu("mnuRun");
        switch (c.since) {
        case Since::Nothing: break;
        case Since::BatchRewrote: ASSERT_TRUE(WriteDataFile(a, ran, ranResults, false)); break;
        case Since::Removed: ASSERT_TRUE(QFile::remove(a)); break;
        }
        const QByteArray before = ReadFileBytes(a);

        Script().answer(MsgResult::OK);
        Item("mnuRunRevert")->trigger();
        ASSERT_EQ(AppState.CurrentFile, a);
        ASSERT_EQ(Script().pending(), 0);
        Script().reset();
        if (c.asks) Script().answer(MsgResult::No);
        Item("mnuSave")->trigger();
        ASSERT_EQ(Script().prompts().size(), c.asks ? 1 : 0) << Script().texts().join(QLatin1Char('|')).toStdString();
        if (c.asks) {
            EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("since the run that Revert brought back")))
                << Script().texts()[0].toStdString();
            EXPECT_EQ(ReadFileBytes(a), before) << "No writes nothing";
            EXPECT_EQ(AppState.DataChanged, -1);
        } else {
            UserData written;
            ResultData results;
            ASSERT_TRUE(ReadDataFile(a, written, results, false));
            EXPECT_EQ(results.Valid, -1) << "the run written";
            EXPECT_EQ(AppState.DataChanged, 0);
        }
        QFile::remove(RevertFile());
    }
}

// The revert file decides which file Save then writes without a question,
// so only a file of the user's own is read, and only a whole line naming
// an absolute path without control characters names the run's file; a
// refused name brings the run back without one, said in a box. After
// Revert and Save nothing is written but the file the title names, and
// nothing relative to the current folder.
TEST_F(CommandsTest, RevertNamesOnlyAFileTheUserMayMean) {
    enum class Owner { User, Other, OthersLink, UsersLink };
    enum class Then { Named, Unnamed, Refused };
    struct Case {
        const char* what;
        QByteArray tail;  // the lines after the layout, as bytes
        Owner owner;
        Then then;
        const char* named;  // the file the title then names
        const char* said;   // part of the box's text; nullptr for none
        // Save asks first: the file named is there, and the revert file
        // keeps nothing of what it held at the run.
        bool saveAsks = false;
    };
    const QString dir = folder.path();
    const QByteArray at = Escaped(dir + QLatin1Char('/'));
    const Case cases[] = {
        {"the run's own file", "RunFile:" + at + "heli.tq\r\n", Owner::User, Then::Named, "heli.tq", nullptr},
        {"a name cut by a NUL", "RunFile:" + at + "victim.txt%00%2Fheli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"another file of the user's", "RunFile:" + at + "another.tq\r\n", Owner::User, Then::Named, "another.tq",
         nullptr, true},
        {"a relative name", "RunFile:..%2F..%2Foutside.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "not a full path"},
        // Qt counts a name after a colon as one of its resources, and so as
        // absolute; to the system it lies in the current folder.
        {"a relative name after a colon", "RunFile:%3Aoutside.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "not a full path"},
        {"a line feed", "RunFile:" + at + "a%0Aheli.tq\r\n", Owner::User, Then::Unnamed, nullptr, "control character"},
        {"a line break", "RunFile:" + at + "a%0D%0Aheli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        // Format characters and separators: the title would show the name
        // turned around (U+202E), broken, or with characters unseen.
        {"a right-to-left override", "RunFile:" + at + "%E2%80%AEqt.ileh\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"a line separator", "RunFile:" + at + "a%E2%80%A8heli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"a paragraph separator", "RunFile:" + at + "a%E2%80%A9heli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"a zero-width space", "RunFile:" + at + "he%E2%80%8Bli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"a byte order mark", "RunFile:" + at + "%EF%BB%BFheli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "control character"},
        {"a format character beyond 16 bits", "RunFile:" + at + "heli%F3%A0%80%81.tq\r\n", Owner::User,
         Then::Unnamed, nullptr, "control character"},
        {"letters beyond ASCII", "RunFile:" + at + "h%C3%A9li%F0%9D%90%80.tq\r\n", Owner::User, Then::Named,
         "h\xC3\xA9li\xF0\x9D\x90\x80.tq", nullptr},
        {"an invalid escape", "RunFile:" + at + "a%zzheli.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "invalid escape"},
        {"an escape cut short", "RunFile:" + at + "heli.tq%4\r\n", Owner::User, Then::Unnamed, nullptr,
         "invalid escape"},
        {"bytes that are not UTF-8", "RunFile:" + at + "%C3%28.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "not UTF-8"},
        {"a character not escaped", "RunFile:" + at + "h\xE9li.tq\r\n", Owner::User, Then::Unnamed, nullptr,
         "not escaped"},
        {"a line cut short", "RunFile:" + at + "heli", Owner::User, Then::Unnamed, nullptr, "cut short"},
        {"an older revert file, without the line", "", Owner::User, Then::Unnamed, nullptr, nullptr},
        {"a run never saved", "RunFile:\r\n", Owner::User, Then::Unnamed, nullptr, nullptr},
        {"a revert file of another user", "RunFile:" + at + "another.tq\r\n", Owner::Other, Then::Refused, nullptr,
         "belongs to another user"},
        {"another user's link", "RunFile:" + at + "another.tq\r\n", Owner::OthersLink, Then::Refused, nullptr,
         "symbolic link of another user"},
        {"the user's own link", "RunFile:" + at + "heli.tq\r\n", Owner::UsersLink, Then::Named, "heli.tq", nullptr},
    };
    const bool root = ::geteuid() == 0;
    QStringList skipped;
    // The current folder two levels down in a folder of the test's own, so
    // that a name relative to it lands there too.
    QTemporaryDir outer;
    const QString cwd = outer.filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(cwd));
    QTemporaryDir elsewhere;
    struct RestoreCwd {
        QString path = QDir::currentPath();
        ~RestoreCwd() { QDir::setCurrent(path); }
    } restoreCwd;
    ASSERT_TRUE(QDir::setCurrent(cwd));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if ((c.owner == Owner::Other || c.owner == Owner::OthersLink) && !root) {
            skipped << QLatin1String(c.what);  // only the superuser can give a file to someone else
            continue;
        }
        Start(0);
        Script().reset();
        for (const QString& name : QDir(dir).entryList(QStringList{QStringLiteral("*.tq"), QStringLiteral("*.txt"),
                                                                    QStringLiteral("*.rvt")},
                                                        QDir::Files | QDir::System))
            QFile::remove(QDir(dir).filePath(name));
        // The run: a scenario of its own with results.
        UserData ran = UD;
        ran.Control.ReleaseHeight = 6.096f;
        SomeResults();
        const ResultData ranResults = RD;
        InitResults(RD);
        ASSERT_TRUE(WriteFileBytes(folder.file(QStringLiteral("victim.txt")), "the user's notes\n"));
        ASSERT_TRUE(WriteDataFile(folder.file(QStringLiteral("another.tq")), UD, RD, false));
        // A file open, unchanged.
        const QString open = folder.file(QStringLiteral("open.tq"));
        Script().answerFile(open);
        Item("mnuSaveAs")->trigger();
        ASSERT_EQ(AppState.CurrentFile, open);
        const UserData openScenario = UD;

        const QString revert = c.owner == Owner::User || c.owner == Owner::Other
                                   ? RevertFile()
                                   : QDir(elsewhere.path()).filePath(QStringLiteral("kept.rvt"));
        ASSERT_TRUE(WriteDataFile(revert, ran, ranResults, false));
        {
            QFile f(revert);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(c.tail);
        }
        if (c.owner == Owner::Other) {
            ASSERT_EQ(::chown(QFile::encodeName(revert).constData(), 65534, 65534), 0);
        }
        if (c.owner == Owner::OthersLink || c.owner == Owner::UsersLink) {
            ASSERT_TRUE(QFile::link(revert, RevertFile()));
        }
        if (c.owner == Owner::OthersLink) {
            ASSERT_EQ(::lchown(QFile::encodeName(RevertFile()).constData(), 65534, 65534), 0);
        }
        AppState.RevertAvailable = -1;
        OpenMenu("mnuRun");
        const auto before = Snapshot(dir);

        Script().answer(MsgResult::OK);  // replace the data?
        if (c.said) Script().answer(MsgResult::OK);
        Item("mnuRunRevert")->trigger();
        ASSERT_EQ(Script().texts().size(), c.said ? 2 : 1) << Script().texts().join(QLatin1Char('|')).toStdString();
        if (c.said) {
            EXPECT_TRUE(Script().texts()[1].contains(QLatin1String(c.said))) << Script().texts()[1].toStdString();
        }
        QString written;
        switch (c.then) {
        case Then::Named:
            EXPECT_EQ(UD, ran);
            written = folder.file(QString::fromUtf8(c.named));
            EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *") + QString::fromUtf8(c.named));
            break;
        case Then::Unnamed:
            EXPECT_EQ(UD, ran);
            EXPECT_EQ(AppState.CurrentFile, QString());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));
            written = folder.file(QStringLiteral("named.tq"));
            Script().answerFile(written);
            break;
        case Then::Refused:
            EXPECT_EQ(UD, openScenario) << "nothing replaced";
            EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT open.tq"));
            written = open;
            break;
        }

        const qsizetype asked = Script().texts().size();
        if (c.saveAsks) Script().answer(MsgResult::Yes);
        Item("mnuSave")->trigger();
        EXPECT_EQ(Script().pending(), 0);
        EXPECT_EQ(Script().texts().size(), asked + (c.saveAsks ? 1 : 0));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT ") + QFileInfo(written).fileName());
        UserData back;
        ResultData backResults;
        ASSERT_TRUE(ReadDataFile(written, back, backResults, false));
        EXPECT_EQ(back.Control.ReleaseHeight, UD.Control.ReleaseHeight);
        // Nothing else written, here or relative to the current folder.
        auto after = Snapshot(dir);
        after.erase(QFileInfo(written).fileName());
        auto expected = before;
        expected.erase(QFileInfo(written).fileName());
        EXPECT_TRUE(after == expected);
        EXPECT_EQ(QDir(cwd).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(QDir(outer.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("a")});
        QFile::remove(RevertFile());
    }
    if (!skipped.isEmpty()) GTEST_SKIP() << "another user's file needs the superuser: " << skipped.join(", ").toStdString();
}

// A run that could not be kept leaves Revert grey; its tip says why, as a
// grey item cannot be chosen to ask.
TEST_F(CommandsTest, TheRevertItemSaysWhyTheLastRunWasNotKept) {
    auto* menu = Child<QMenu>(w.get(), QStringLiteral("mnuRun"));
    EXPECT_TRUE(menu->toolTipsVisible());
    OpenMenu("mnuRun");
    EXPECT_FALSE(Item("mnuRunRevert")->isEnabled());
    EXPECT_EQ(Item("mnuRunRevert")->toolTip(), Item("mnuRunRevert")->text().remove(QLatin1Char('&')))
        << "no run yet: nothing to say";

    ASSERT_TRUE(QDir().mkdir(RevertFile()));  // in the way of the revert file
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(RD.Valid, -1);
    OpenMenu("mnuRun");
    EXPECT_FALSE(Item("mnuRunRevert")->isEnabled());
    const QString why = QStringLiteral("The last run could not be kept: Error opening file: Is a directory");
    EXPECT_EQ(Item("mnuRunRevert")->toolTip(), why);
    EXPECT_EQ(Item("mnuRunRevert")->statusTip(), why);

    ASSERT_TRUE(QDir().rmdir(RevertFile()));
    Script().answer(MsgResult::OK);  // run again?
    Item("mnuRunRun")->trigger();
    OpenMenu("mnuRun");
    EXPECT_TRUE(Item("mnuRunRevert")->isEnabled());
    EXPECT_TRUE(Item("mnuRunRevert")->statusTip().isEmpty());
}

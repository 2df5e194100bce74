// The main window's commands on the scenario: File, Run, Revert, Batch,
// Print Setup and the closing sequence.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPageSize>
#include <QPushButton>

#include "core/scenario/DataFile.h"
#include "core/text/Format.h"
#include "core/scenario/FileCommands.h"
#include "core/run/ModelRun.h"
#include "core/draw/TextPages.h"
#include "core/ui/PrintText.h"
#include "mainwin/ui/MainWindowFixture.h"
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
    UD.Control.SwathWidth = 99;  // as a regression run may leave it
    Item("mnuRunRun")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty()) << "nothing calculated yet: no question";
    EXPECT_EQ(UD.Control.SwathWidth, static_cast<float>(60 / 3.2808)) << "the model tab's width";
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

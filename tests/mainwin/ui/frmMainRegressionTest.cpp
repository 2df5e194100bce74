// The regression tabs inside the main window: the Run menu and the tabs'
// Run buttons reach the same run, and the model tab shows what it changed.
// The run's stand-in material serves its own results only: the View menu
// offers the deposition it computed; every model run, whoever offers it,
// gets the user's material back; the editors, the input summary and the
// data file see the user's material.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <cstring>
#include <functional>

#include "core/run/ModelRun.h"
#include "core/scenario/FileCommands.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/RunID.h"
#include "engine/EngineImage.h"
#include "mainwin/ui/MainWindowFixture.h"
#include "mainwin/ui/RegressionTabs.h"
#include "mainwin/ui/frmCalc.h"
#include "results/InputSummary.h"
#include "results/PlotCurves.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/MaterialValues.h"
#include "support/ScriptedEngine.h"
#include "support/VarnoltFixture.h"
#include "toolbox/ui/ToolboxWindows.h"

namespace {

const QString kDone = QStringLiteral("Calculation results now available.");
const QString kCalculateNow = QStringLiteral("Calculations must be performed before continuing. Perform them now?");

void Pick(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    box->setCurrentIndex(i);
    Q_EMIT box->activated(i);
}

// The first saved custom equation, at 1 lb/acre.
void ChooseSavedEquation(QWidget* w) {
    Child<QRadioButton>(w, "optCustom")->click();
    auto* list = Child<QTreeWidget>(w, "lstSaved");
    list->setCurrentItem(list->topLevelItem(0));
    Child<QLineEdit>(w, "txtAppRate2")->setText(QStringLiteral("1"));
}

// The SDTF 1992 line of the test's cascade rows, at 1 lb/acre.
void ChooseEstablishedLine(QWidget* w, const TempProgramFolder& folder) {
    AddCascadeRows(folder.file(QStringLiteral("varnolt.db")));
    Child<QRadioButton>(w, "optSdtf")->click();
    Pick(Child<QComboBox>(w, "cmbSdtfYear"), QStringLiteral("1992"));
    Pick(Child<QComboBox>(w, "cmbNozzle"), QStringLiteral("XR8003"));
    Child<QLineEdit>(w, "txtAppRate")->setText(QStringLiteral("1"));
}

// Acts on the modal window of that name once it shows (the run dialog
// that may come first is left to finish); a dialog the action left open is
// rejected a little later, so a failing test does not hang.
void WhenModalNamed(const QString& name, std::function<void(QWidget*)> action) {
    auto poll = std::make_shared<std::function<void()>>();
    auto tries = std::make_shared<int>(0);
    *poll = [name, action, poll, tries]() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && modal->objectName() == name) {
            QPointer<QWidget> guard(modal);
            action(modal);
            if (auto* d = qobject_cast<QDialog*>(guard.data()); d && d->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " stayed open";
                QTimer::singleShot(500, d, [d]() { d->reject(); });
            }
            return;
        }
        if (++*tries > 500) {
            ADD_FAILURE() << "no " << name.toStdString() << " appeared";
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

enum class Regression { Custom, Established };

class RegressionScenarioTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        m_plotSettings = CurrentPlotSettings;
        CurrentPlotSettings = PlotSettings{};
        DefaultPlotSettings(CurrentPlotSettings);
        SaveDataSources();
        Prefs.PauseBeforeCalc = 0;  // the run dialog calculates at once and closes
        SetCalculateQuery([] { return QueryCalculate() != 0; });
        engine.diameters = {100, 200};
        engine.work = {1, 2};
        engine.curves[0] = {{1, 2, 3}, {0.5f, 0.25f, 0.125f}};
        engine.onInit = [this](uint8_t* image) { engineMaterial.push_back(OfImage(image)); };
        original = Of(UD.SprayMaterial);
    }
    void TearDown() override {
        SetCalculateQuery(nullptr);
        SetToolWindowOpener(ToolboxTool::DepositionAssessment, {});
        CurrentPlotSettings = m_plotSettings;
        MainWindowTest::TearDown();
    }

    QAction* Item(const char* name) const { return Child<QAction>(w.get(), QLatin1String(name)); }
    QMenu* Menu(const char* name) const { return Child<QMenu>(w.get(), QLatin1String(name)); }
    void OpenMenu(const char* name) const { Q_EMIT Menu(name)->aboutToShow(); }

    void Run(Regression kind) {
        Script().answer(MsgResult::OK);
        if (kind == Regression::Custom) {
            ChooseSavedEquation(w.get());
            Child<QPushButton>(w.get(), "cmdRunfromTab2")->click();
        } else {
            ChooseEstablishedLine(w.get(), folder);
            Child<QPushButton>(w.get(), "cmdRunfromTab")->click();
        }
        ASSERT_EQ(Script().texts().constLast(), kDone);
        ASSERT_EQ(RD.Valid, kind == Regression::Custom ? 3 : 2);
        Script().reset();
    }

    // What the spray material editor shows (name, rate, active and
    // nonvolatile boxes, whether OK is offered); cancelled.
    QStringList MaterialEditorShows() {
        QStringList shown;
        WhenModalNamed(QStringLiteral("frmSprayMat"), [&shown](QWidget* editor) {
            for (const char* box : {"txtName", "txtFlowRate", "txtActive", "txtNonvol"})
                shown << Child<QLineEdit>(editor, QLatin1String(box))->text();
            shown << (Child<QPushButton>(editor, QStringLiteral("cmdOK"))->isEnabled() ? QStringLiteral("OK")
                                                                                     : QStringLiteral("no OK"));
            Child<QPushButton>(editor, QStringLiteral("cmdCancel"))->click();
        });
        Child<QPushButton>(w.get(), "cmdEditCarrier")->click();
        return shown;
    }

    // The input summary's spray material lines.
    static QStringList MaterialLines() {
        QStringList lines;
        for (const QString& line : BuildInputSummary().split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("Spray Volume Rate")) || line.startsWith(QStringLiteral("Active ")) ||
                line.startsWith(QStringLiteral("Specific Gravity (Active")))
                lines << line;
        return lines;
    }

    ScriptedEngine engine;
    std::vector<Material> engineMaterial;  // at each engine set-up, in order
    Material original;

private:
    PlotSettings m_plotSettings;
};

}  // namespace

TEST_F(MainWindowTest, RegressionTabsFillTheirPagesAndTheRunMenuRunsTheChosenEquation) {
    ASSERT_TRUE(w->regression());
    EXPECT_TRUE(w->regressionTab(1)->isAncestorOf(Child<QComboBox>(w.get(), "cmbSdtfYear")));
    EXPECT_TRUE(w->regressionTab(2)->isAncestorOf(Child<QTreeWidget>(w.get(), "lstSaved")));

    ChooseSavedEquation(w.get());
    auto* run = w->findChild<QAction*>(QStringLiteral("mnuRunEmpirical"));
    ASSERT_TRUE(run && run->isEnabled());
    Script().answer(MsgResult::OK);
    run->trigger();
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Calculation results now available.")});
    EXPECT_EQ(RD.Valid, 3);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));

    // No second calculation while one runs.
    AppState.Calculating = -1;
    Child<QPushButton>(w.get(), "cmdRunfromTab2")->click();
    EXPECT_EQ(Script().texts().size(), 1);
    AppState.Calculating = 0;
}

TEST_F(MainWindowTest, EstablishedRunShowsTheSprayedWidthAsTheSwathWidth) {
    ChooseEstablishedLine(w.get(), folder);
    Script().answer(MsgResult::OK);
    Child<QPushButton>(w.get(), "cmdRunfromTab")->click();
    EXPECT_EQ(RD.Valid, 2);
    EXPECT_EQ(UD.Control.SwathWidth, static_cast<float>(180 * 0.3048));
    EXPECT_EQ(Box("txtSwathWidth")->text(), QStringLiteral("180"));
}

TEST_F(RegressionScenarioTest, TheViewMenuOffersTheRegressionsDepositionAndTheRunGetsTheUsersMaterial) {
    const QStringList editorBefore = MaterialEditorShows();
    ASSERT_EQ(editorBefore.constLast(), QStringLiteral("OK"));
    const QStringList summaryBefore = MaterialLines();
    ASSERT_GE(summaryBefore.size(), 3);

    for (Regression kind : {Regression::Custom, Regression::Established}) {
        SCOPED_TRACE(kind == Regression::Custom ? "custom equation" : "established dataset");
        engineMaterial.clear();
        InitResults(RD);
        Run(kind);
        EXPECT_EQ(UD.SprayMaterial.SprayVolumeRate, 1.0f) << "its results read their own material";

        // The View menu: the deposition the run computed; the result plots
        // it did not compute are not offered; the scenario's plots are.
        OpenMenu("mnuView");
        EXPECT_TRUE(Item("mnuViewDepos")->isEnabled());
        for (const char* name : {"mnuViewMeanDep", "mnuViewFAloft", "mnuViewCOV", "mnuViewTransport", "mnuViewConc",
                                 "mnuViewLay", "mnuViewSBDep", "mnuViewTimeACC", "mnuDWDSDinc"})
            EXPECT_FALSE(Item(name)->isEnabled()) << name;
        EXPECT_FALSE(Menu("mnuViewDWDSD")->menuAction()->isEnabled());
        EXPECT_TRUE(Menu("mnuViewINDSD")->menuAction()->isEnabled());
        EXPECT_TRUE(Item("mnuViewSetVel")->isEnabled());
        EXPECT_TRUE(Item("nmuViewNotes")->isEnabled());

        // The deposition plot shows the regression's curve, no run asked.
        bool plotted = false;
        WhenModalNamed(QStringLiteral("frmPlot"), [&plotted](QWidget* plot) {
            plotted = true;
            plot->close();
        });
        Item("mnuViewDepos")->trigger();
        EXPECT_TRUE(plotted);
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(engine.initCalls, 0);
        ASSERT_EQ(PlotCurves[0].NPts, RD.Deposition.Count);
        EXPECT_EQ(PlotCurves[0].Y[0], RD.Deposition.Y[0]) << "as a fraction of the applied";

        // The material editor and the input summary: the user's material.
        EXPECT_EQ(MaterialEditorShows(), editorBefore);
        EXPECT_EQ(MaterialLines(), summaryBefore);
        EXPECT_EQ(UD.SprayMaterial.SprayVolumeRate, 1.0f) << "cancelled: the results keep their material";
        EXPECT_EQ(RD.Valid, kind == Regression::Custom ? 3 : 2);

        // A model run: on the user's material, which the scenario keeps.
        // Nothing the user sees changes, so nothing is said of the material.
        Script().answer(MsgResult::OK);  // do them again
        Item("mnuRunRun")->trigger();
        EXPECT_EQ(Script().texts(), QStringList{kRecompute});
        ASSERT_FALSE(engineMaterial.empty());
        for (const Material& m : engineMaterial) EXPECT_EQ(m, original);
        EXPECT_EQ(Of(UD.SprayMaterial), original);
        EXPECT_EQ(RD.Valid, -1);
        Script().reset();
        engine.initCalls = 0;
    }
}

TEST_F(RegressionScenarioTest, APlotOrToolThatAsksForAModelRunGivesItTheUsersMaterial) {
    struct Case {
        const char* name;
        std::function<void(frmMain&)> open;
        const char* window;  // the modal window it shows after the run; none for a fake tool
    };
    int toolOpened = 0;
    SetToolWindowOpener(ToolboxTool::DepositionAssessment, [&toolOpened](QWidget*) { ++toolOpened; });
    const Case cases[] = {
        {"deposition plot", [](frmMain& m) { Child<QAction>(&m, "mnuViewDepos")->trigger(); }, "frmPlot"},
        {"deposition assessment", [](frmMain& m) { m.ShowDepositionAssessment(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitResults(RD);
        Run(Regression::Custom);
        // An edit makes the regression's results stale.
        Type("txtMetWindSpeed", QStringLiteral("7"));
        ASSERT_EQ(RD.Valid, 0);
        engineMaterial.clear();
        toolOpened = 0;

        if (c.window)
            WhenModalNamed(QString::fromLatin1(c.window), [](QWidget* window) { window->close(); });
        Script().answer(MsgResult::OK);  // calculate now
        OpenMenu("mnuView");
        c.open(*w);
        EXPECT_EQ(Script().texts(), QStringList{kCalculateNow});
        ASSERT_FALSE(engineMaterial.empty());
        for (const Material& m : engineMaterial) EXPECT_EQ(m, original);
        EXPECT_EQ(Of(UD.SprayMaterial), original);
        EXPECT_FALSE(SavedMaterialReplaced);
        EXPECT_EQ(RD.Valid, -1);
        if (!c.window) {
            EXPECT_EQ(toolOpened, 1);
        }
        Script().reset();
    }
}

// A regression run's curve is headed by its equation and rate and stamped
// with its own time, not with the title and time of the model run before
// it; the heading goes with the results into a data file, and the next
// model run heads its plots with the scenario's title again.
TEST_F(RegressionScenarioTest, TheRegressionsPlotIsHeadedByItsEquationRateAndTime) {
    Type("txtRunTitle", QStringLiteral("First aerial run: AT-502"));
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(RD.Valid, -1);
    RD.RunDate = QStringLiteral("01-02-2003");  // a time no run of this test has
    RD.RunTime = QStringLiteral("04:05:06");

    // What the deposition plot is headed and stamped with.
    const auto plotHead = [this] {
        QStringList head;
        WhenModalNamed(QStringLiteral("frmPlot"), [&head](QWidget* plot) {
            head << CurrentPlotSettings.RunTitle.Text << RunID();
            plot->close();
        });
        OpenMenu("mnuView");
        Item("mnuViewDepos")->trigger();
        return head;
    };
    struct Case {
        Regression kind;
        QString heading;
    };
    const Case cases[] = {
        {Regression::Custom, Child<QTreeWidget>(w.get(), "lstSaved")->topLevelItem(0)->text(1) +
                                 QStringLiteral(", 1 lb/acre")},
        {Regression::Established, QStringLiteral("SDTF 1992 XR8003, boom 20 in, sprayer 5 mph, wind 10.00 mph, 1 lb/acre")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        Script().answer(MsgResult::OK);  // replace the results held
        Run(c.kind);
        const QStringList head = plotHead();
        ASSERT_EQ(head.size(), 2);
        EXPECT_EQ(head[0].toStdString(), c.heading.toStdString());
        EXPECT_TRUE(head[1].endsWith(RD.RunDate + QLatin1Char(' ') + RD.RunTime)) << head[1].toStdString();
        EXPECT_FALSE(head[1].contains(QStringLiteral("04:05:06"))) << head[1].toStdString();

        const QString path = folder.file(QStringLiteral("after-regression.tq"));
        ASSERT_TRUE(WriteDataFile(path, UD, RD, false));
        UserData scenario;
        ResultData results;
        ASSERT_TRUE(ReadDataFile(path, scenario, results, false));
        EXPECT_EQ(EquationRunHeading(results).toStdString(), c.heading.toStdString());
        Script().reset();
    }

    Script().answer(MsgResult::OK);  // do them again
    Item("mnuRunRun")->trigger();
    ASSERT_EQ(RD.Valid, -1);
    EXPECT_EQ(plotHead().value(0), QStringLiteral("First aerial run: AT-502"));
}

TEST_F(RegressionScenarioTest, AnEditorConfirmedAfterARegressionRunKeepsTheUsersMaterial) {
    Run(Regression::Custom);
    // OK in the material editor: the results are stale, the material is
    // the user's as the editor showed it.
    WhenModalNamed(QStringLiteral("frmSprayMat"), [](QWidget* editor) {
        Child<QPushButton>(editor, QStringLiteral("cmdOK"))->click();
    });
    Child<QPushButton>(w.get(), "cmdEditCarrier")->click();
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(Of(UD.SprayMaterial), original);
    EXPECT_FALSE(SavedMaterialReplaced);

    // Nothing is put back at the next run: nothing was replaced.
    Item("mnuRunRun")->trigger();
    EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(engineMaterial.empty());
    EXPECT_EQ(engineMaterial.back(), original);
}

TEST_F(RegressionScenarioTest, ABatchAfterARegressionRunComputesTheSavedScenarioOnTheUsersMaterial) {
    Run(Regression::Custom);
    const QString path = folder.file(QStringLiteral("after-regression.tq"));

    // The batch offers to save first; the file keeps the user's material.
    Script().answer(MsgResult::Yes);
    Script().answerFile(path);
    WhenModalNamed(QStringLiteral("frmCalc"), [path](QWidget* dialog) {
        Script().answerFile(path);
        Child<QPushButton>(dialog, QStringLiteral("cmdAdd"))->click();
        Child<QPushButton>(dialog, QStringLiteral("cmdStartStop"))->click();
        Child<QPushButton>(dialog, QStringLiteral("cmdClose"))->click();
    });
    Item("mnuBatch")->trigger();
    EXPECT_EQ(Script().texts(), QStringList{kSaveChanges});
    ASSERT_EQ(engineMaterial.size(), 1u) << "one file computed";
    EXPECT_EQ(engineMaterial[0], original);

    UserData written;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(path, written, results, false));
    EXPECT_EQ(Of(written.SprayMaterial), original);
    EXPECT_EQ(results.Valid, -1) << "the batch's model run";

    // The open scenario still holds the regression's results.
    EXPECT_EQ(RD.Valid, 3);
    EXPECT_TRUE(SavedMaterialReplaced);
    EXPECT_EQ((Material{SavedMaterialValues[SavedActiveFrac], SavedMaterialValues[SavedSprayVolumeRate],
                        SavedMaterialValues[SavedSGNonvol]}),
              original);
}

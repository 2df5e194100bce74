// The Toolbox menu: its items shown by the scenario, enabled by the
// calculation state, and the checks of each launcher before it opens a tool.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <map>

#include "mainwin/ui/MainWindowFixture.h"
#include "support/ResultCurves.h"
#include "toolbox/ui/ToolboxWindows.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

struct ItemOf {
    const char* name;
    ToolboxTool tool;
};
constexpr ItemOf kItems[] = {
    {"mnuTBDeposAssess", ToolboxTool::DepositionAssessment},
    {"mnuTBSBStats", ToolboxTool::SprayBlockStatistics},
    {"mnuTBStream", ToolboxTool::StreamAssessment},
    {"mnuTBMultiApp", ToolboxTool::MultipleApplication},
    {"mnuTBTrajDetails", ToolboxTool::TrajectoryDetails},
    {"mnuTBSprayBlockDetails", ToolboxTool::SprayBlockDetails},
    {"mnuTBGaussian", ToolboxTool::GaussianExtension},
};

const QString kCalculateFirst = QStringLiteral("Calculations must be performed before continuing. Perform them now?");

class ToolboxMenuTest : public MainWindowTest {
protected:
    void TearDown() override {
        for (const ItemOf& i : kItems) SetToolWindowOpener(i.tool, {});
        ToolInstance<frmTBDeposAssess>::Unload();
        MainWindowTest::TearDown();
    }
    // Every tool gets a window that only counts its openings.
    void FakeWindows() {
        for (const ItemOf& i : kItems) {
            const ToolboxTool tool = i.tool;
            SetToolWindowOpener(tool, [this, tool](QWidget*) { ++opened[tool]; });
        }
    }
    QAction* Item(const char* name) const { return Child<QAction>(w.get(), QLatin1String(name)); }
    void OpenToolbox() const { Q_EMIT Child<QMenu>(w.get(), QStringLiteral("mnuToolbox"))->aboutToShow(); }
    // The items enabled, in menu order, as 'x' or '-'.
    QString EnabledItems() const {
        QString s;
        for (const ItemOf& i : kItems) s += Item(i.name)->isEnabled() ? QLatin1Char('x') : QLatin1Char('-');
        return s;
    }
    QString VisibleItems() const {
        QString s;
        for (const ItemOf& i : kItems) s += Item(i.name)->isVisible() ? QLatin1Char('x') : QLatin1Char('-');
        return s + (Item("mnuTBCurveFit")->isVisible() ? QLatin1Char('x') : QLatin1Char('-'));
    }
    int Opened(ToolboxTool tool) { return opened[tool]; }

    std::map<ToolboxTool, int> opened;
};

}  // namespace

TEST_F(ToolboxMenuTest, ItemsShownByTierMethodAndInputMode) {
    struct Case { int16_t tier, method, fullMode; const char* visible; };
    // Order: deposition, statistics, stream, multiple application,
    // trajectories, spray block details, Gaussian, curve fit.
    const Case cases[] = {
        {1, 0, 1, "x-xx----"}, {2, 0, 1, "x-xx----"}, {2, 1, 0, "x-xx----"},
        {3, 0, 1, "xxxxx-x-"}, {3, 0, 0, "xxxx--x-"}, {3, 1, 1, "xxxxx---"}, {3, 1, 0, "xxxx----"},
        {3, 2, 1, "xxxxx---"},
    };
    for (const Case& c : cases) {
        UD.Tier = c.tier;
        UD.ApplicationMethod = c.method;
        UD.FullMode = c.fullMode;
        w->UpdateMenus();
        EXPECT_EQ(VisibleItems(), QLatin1String(c.visible))
            << "tier " << c.tier << " method " << c.method << " full " << c.fullMode;
    }
    EXPECT_EQ(Item("mnuTBDeposAssess")->text(), QStringLiteral("&Deposition Assessment"));
    EXPECT_EQ(Item("mnuTBSBStats")->text(), QStringLiteral("Spray Block Statistics"));
    EXPECT_EQ(Item("mnuTBStream")->text(), QStringLiteral("S&tream Assessment"));
    EXPECT_EQ(Item("mnuTBMultiApp")->text(), QStringLiteral("&Multiple Application Assessment"));
    EXPECT_EQ(Item("mnuTBTrajDetails")->text(), QStringLiteral("&Trajectory Details"));
    EXPECT_EQ(Item("mnuTBSprayBlockDetails")->text(), QStringLiteral("Spray &Block Details"));
    EXPECT_EQ(Item("mnuTBGaussian")->text(), QStringLiteral("&Gaussian Far-Field Extension"));
    EXPECT_EQ(Item("mnuTBCurveFit")->text(), QStringLiteral("Curve &Fit"));
    EXPECT_FALSE(Item("mnuTBCurveFit")->isEnabled());
}

TEST_F(ToolboxMenuTest, ItemsEnabledByTheResultsWhenTheMenuOpens) {
    FakeWindows();
    QAction* view = Child<QMenu>(w.get(), QStringLiteral("mnuView"))->menuAction();
    struct Case { int16_t valid; const char* enabled; };
    // Spray Block Details is hidden, and a hidden item cannot be triggered.
    for (const Case c : {Case{-1, "xxxxx-x"}, Case{2, "x-x----"}, Case{3, "x------"}, Case{0, "-------"},
                         Case{-1, "xxxxx-x"}}) {
        RD.Valid = c.valid;
        OpenToolbox();
        EXPECT_EQ(EnabledItems(), QLatin1String(c.enabled)) << c.valid;
        EXPECT_TRUE(view->isEnabled()) << "the View menu keeps its own state";
        EXPECT_FALSE(Item("mnuTBCurveFit")->isEnabled());
    }
    // While the multiple application tool calculates only it stays in reach.
    AppState.Calculating = -1;
    OpenToolbox();
    EXPECT_EQ(EnabledItems(), QStringLiteral("---x---"));
    AppState.Calculating = 0;

    // A tool without a window keeps its item disabled.
    for (const ItemOf& i : kItems) SetToolWindowOpener(i.tool, {});
    OpenToolbox();
    EXPECT_EQ(EnabledItems(), QStringLiteral("xxxxx-x"));
}

TEST_F(ToolboxMenuTest, EachGateOffersTheCalculationAndCancelOpensNothing) {
    FakeWindows();
    UD.Tier = 3;
    struct Case {
        const char* what;
        void (frmMain::*launch)();
        ToolboxTool tool;
        int16_t valid;
        bool deposition, swath;  // whether the curve has points
        bool asks;
    };
    const Case cases[] = {
        {"deposition, nothing calculated", &frmMain::ShowDepositionAssessment, ToolboxTool::DepositionAssessment, 0, false, false, true},
        {"deposition, custom equation", &frmMain::ShowDepositionAssessment, ToolboxTool::DepositionAssessment, 3, true, false, false},
        {"statistics, dataset", &frmMain::ShowSprayBlockStatistics, ToolboxTool::SprayBlockStatistics, 2, true, false, true},
        {"statistics, run without swath", &frmMain::ShowSprayBlockStatistics, ToolboxTool::SprayBlockStatistics, -1, true, false, true},
        {"statistics, run", &frmMain::ShowSprayBlockStatistics, ToolboxTool::SprayBlockStatistics, -1, true, true, false},
        {"stream, run without deposition", &frmMain::ShowStreamAssessment, ToolboxTool::StreamAssessment, -1, false, true, true},
        {"stream, dataset", &frmMain::ShowStreamAssessment, ToolboxTool::StreamAssessment, 2, true, false, false},
        {"stream, nothing calculated", &frmMain::ShowStreamAssessment, ToolboxTool::StreamAssessment, 0, true, false, true},
        {"trajectories, dataset", &frmMain::ShowTrajectoryDetails, ToolboxTool::TrajectoryDetails, 2, true, false, true},
        {"trajectories, run", &frmMain::ShowTrajectoryDetails, ToolboxTool::TrajectoryDetails, -1, true, false, false},
    };
    for (const Case& c : cases) {
        Script().reset();
        opened.clear();
        RD.Valid = c.valid;
        if (c.deposition) SetCurve(RD.Deposition, {0, 10}, {0.5f, 0.1f});
        else RD.Deposition = ResultCurve{};
        if (c.swath) SetCurve(RD.SwathCOV, {0.1f, 0.2f}, {10, 20});
        else RD.SwathCOV = ResultCurve{};
        if (c.asks) Script().answer(MsgResult::Cancel);
        (w.get()->*c.launch)();
        EXPECT_EQ(Script().texts(), c.asks ? QStringList{kCalculateFirst} : QStringList{}) << c.what;
        EXPECT_EQ(Opened(c.tool), c.asks ? 0 : 1) << c.what;
    }

    // At tier 1 nothing is offered: the tool opens on what there is.
    UD.Tier = 1;
    RD.Valid = 0;
    Script().reset();
    opened.clear();
    w->ShowDepositionAssessment();
    w->ShowStreamAssessment();
    EXPECT_TRUE(Script().texts().isEmpty());
    EXPECT_EQ(Opened(ToolboxTool::DepositionAssessment), 1);
    EXPECT_EQ(Opened(ToolboxTool::StreamAssessment), 1);

    // Neither hidden tool opens anything.
    w->ShowSprayBlockDetails();
    w->ShowCurveFit();
    EXPECT_EQ(Opened(ToolboxTool::SprayBlockDetails), 0);
    EXPECT_EQ(Opened(ToolboxTool::CurveFit), 0);
}

TEST_F(ToolboxMenuTest, TheGaussianNoteComesFirst) {
    FakeWindows();
    UD.Tier = 3;
    RD.Valid = 2;
    Script().answer(MsgResult::Cancel);
    w->ShowGaussianExtension();
    ASSERT_EQ(Script().prompts().size(), 1) << "Cancel asks nothing more";
    const RecordedPrompt& note = Script().prompts()[0];
    EXPECT_EQ(note.text,
              QStringLiteral("TOLMEX predictions have been validated against field data to 300 m downwind.  The "
                             "Gaussian model can extend the deposition prediction to 20 km downwind.  However, the "
                             "user should be aware that the accuracy of the model is substantially reduced the "
                             "farther downwind the calculation is taken.  Typically, if the deposition in the spray "
                             "block is of order one, the far downwind deposition is four or more orders of magnitude "
                             "smaller, as the deposition pattern generally flattens out downwind.  In addition, "
                             "TOLMEX relies on meteorology taken at one point.  Continue?"));
    EXPECT_EQ(note.icon, MsgIcon::Information);
    EXPECT_EQ(note.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Opened(ToolboxTool::GaussianExtension), 0);

    // OK: then the calculation is offered (no model run), and Cancel there.
    Script().reset();
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::Cancel);
    w->ShowGaussianExtension();
    EXPECT_EQ(Script().texts().size(), 2);
    EXPECT_EQ(Script().texts().value(1), kCalculateFirst);
    EXPECT_EQ(Opened(ToolboxTool::GaussianExtension), 0);

    // After a model run the note alone.
    Script().reset();
    RD.Valid = -1;
    Script().answer(MsgResult::OK);
    w->ShowGaussianExtension();
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Opened(ToolboxTool::GaussianExtension), 1);
}

TEST_F(ToolboxMenuTest, MultipleApplicationNeedsItsLibrary) {
    FakeWindows();
    RD.Valid = 0;  // no calculation is asked for
    w->ShowMultipleApplication();
    EXPECT_TRUE(Script().texts().isEmpty());
    EXPECT_EQ(Opened(ToolboxTool::MultipleApplication), 1);

    AppState.MAALibraryPath = folder.file(QStringLiteral("missing.db"));
    Script().answer(MsgResult::OK);
    w->ShowMultipleApplication();
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].title, QStringLiteral("TOLMEX Library Error"));
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("The TOLMEX MAA Library file was not found.")));
    EXPECT_EQ(Opened(ToolboxTool::MultipleApplication), 1);
}

TEST_F(ToolboxMenuTest, DepositionAssessmentOpensOnTheResultsCurve) {
    Prefs.DepUnitsFraction = 1;
    RD.Valid = 2;
    SetCurve(RD.Deposition, {0, 100, 1000}, {0.4f, 0.4f, 0.4f});
    OpenToolbox();
    ASSERT_TRUE(Item("mnuTBDeposAssess")->isEnabled());
    QString shown;
    QWidget* owner = nullptr;
    WhenModal([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("frmTBDeposAssess"));
        WaitFor([modal] { return !Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text().isEmpty(); });
        shown = Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text();
        owner = modal->parentWidget();
        Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
    });
    Item("mnuTBDeposAssess")->trigger();
    EXPECT_EQ(shown, QStringLiteral("0.4"));
    EXPECT_EQ(owner, w.get()) << "the main window keeps the tool";
    ASSERT_NE(ToolInstance<frmTBDeposAssess>::Loaded(), nullptr) << "Close only hides it";
    EXPECT_FALSE(ToolInstance<frmTBDeposAssess>::Loaded()->isVisible());
}

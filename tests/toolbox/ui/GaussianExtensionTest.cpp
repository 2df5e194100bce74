// The Gaussian far-field extension window on an engine double that plays
// back classes and an extension and records what it was sent, so that the
// stepping, Stop, the progress and the closing can be driven mid-run.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "core/text/NumberForm.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "core/ui/ProgressBox.h"
#include "results/PlotCurves.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBGaussian.h"

namespace {

// The double's script and record.
struct FakeExtension {
    // gsin and gsgo count the calls to FakeGsin and FakeGsgo, so a test can tell whether a run
    // reached the extension step and how many times the classes were set up afresh.
    int gsin = 0, gsgo = 0;
    // Each class number the window passes to FakeDrop, in call order: a full run of four classes
    // leaves {1, 2, 3, 4} and a run stopped in class 2 leaves {1, 2}.
    std::vector<int32_t> drops;
    // flags and values are overwritten on every FakeGsin call, so they hold what the last run
    // sent; the tests read index 0 as the hand-off, 1 as the spray line and 2 as the surface
    // layer.
    std::array<int32_t, 3> flags{};
    std::array<float, 3> values{};
    // The near-field point count the last FakeGsin call received, expected to equal
    // RD.Deposition.Count.
    int32_t nearCount = 0;
    // The classes FakeGsin plays back; the window passes their count to FakeDrop as 1 to 4, and
    // the test's initial drop label reads the first diameter, 50.
    std::vector<float> diameters{50, 100, 200, 400};
    // Running work per class: the expected progress 0%, 10%, 30%, 60% and 100% is the work done
    // before each step over the last entry, 10, e.g. 3/10 before class 3.
    std::vector<float> work{1, 3, 6, 10};
    // The extension curve FakeGsgo returns; its size becomes the point count.
    std::vector<float> x, y;  // the extension
    // Hooks run inside the engine calls, so they fire while the window's calculation loop is
    // mid-run; tests use them to click Stop or OK, close the window or read the progress at that
    // moment.
    std::function<void(int32_t)> onDrop;
    std::function<void()> onGo;
    // Copies of the curve the window handed to tqdapt, kept so the test can check its units and
    // order after the assessment closes.
    std::vector<float> assessedX, assessedY;
};
// Global because the engine entries are plain function pointers with no context argument; SetUp
// points it at the fixture's record and TearDown clears it.
FakeExtension* g_fake = nullptr;

// Stands in for tqgsin: records the three flags, three values and the near-field count, then
// writes the scripted classes; the caller's diameter and work arrays must hold at least
// diameters.size() entries.
void FakeGsin(uint8_t*, int32_t* flags, float* values, int32_t* nearCount, float*, float*, int32_t* classes,
              float* diameters, float* work) {
    ++g_fake->gsin;
    std::copy_n(flags, 3, g_fake->flags.begin());
    std::copy_n(values, 3, g_fake->values.begin());
    g_fake->nearCount = *nearCount;
    *classes = static_cast<int32_t>(g_fake->diameters.size());
    std::copy(g_fake->diameters.begin(), g_fake->diameters.end(), diameters);
    std::copy(g_fake->work.begin(), g_fake->work.end(), work);
}
// The number is stored before the hook runs, so a hook that stops the run still sees its own class
// recorded.
void FakeDrop(int32_t* number) {
    g_fake->drops.push_back(*number);
    if (g_fake->onDrop) g_fake->onDrop(*number);
}
// The hook runs before the curve is written, so progress read there is the window's state at the
// completion step.
void FakeGsgo(int32_t* count, float* x, float* y) {
    ++g_fake->gsgo;
    if (g_fake->onGo) g_fake->onGo();
    *count = static_cast<int32_t>(g_fake->x.size());
    std::copy(g_fake->x.begin(), g_fake->x.end(), x);
    std::copy(g_fake->y.begin(), g_fake->y.end(), y);
}
// Records the curve being assessed, then passes every argument to the linked engine's own tqdapt,
// so the assessment window still shows real results.
void RecordingDapt(uint8_t* ud, int32_t* count, float* x, float* y, int32_t* body, int32_t* input, float* ww,
                   float* wd, float* sw, float* dist, float* dep, float* conc, int32_t* outCount, float* outX,
                   float* outY) {
    g_fake->assessedX.assign(x, x + *count);
    g_fake->assessedY.assign(y, y + *count);
    LinkedEngine().tqdapt(ud, count, x, y, body, input, ww, wd, sw, dist, dep, conc, outCount, outX, outY);
}

// Drives a frmTBGaussian through an engine table whose class, drop, extension and assessment calls
// are replaced by the doubles above.
class GaussianExtensionTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        g_fake = &fake;
        // Near field every 5 m to 795 m; the extension from 795 m to 20 km.
        RD.Deposition.Count = 160;
        RD.Deposition.X.resize(160);
        RD.Deposition.Y.resize(160);
        for (int i = 0; i < 160; ++i) {
            RD.Deposition.X[i] = 5.0f * i;
            // The near field falls as 0.2/(1+i), e.g. Y[10] = 0.2/11, so each point has a distinct
            // value for the plot and export checks.
            RD.Deposition.Y[i] = 0.2f / (1.0f + i);
        }
        for (int i = 0; i < 100; ++i) {
            // 100 points spaced (20000-795)/99 apart, so x[0] is 795, the near field's last X (5 ×
            // 159), and x[99] is 20000.
            fake.x.push_back(795.0f + i * (20000.0f - 795.0f) / 99.0f);
            fake.y.push_back(0.0012f / (1.0f + 0.1f * i));
        }
        // Starts from the real engine table and swaps only four entries; every other call still
        // reaches the linked engine.
        m_api = LinkedEngine();
        m_api.tqgsin = &FakeGsin;
        m_api.tqdrop = &FakeDrop;
        m_api.tqgsgo = &FakeGsgo;
        m_api.tqdapt = &RecordingDapt;
        SetEngine(&m_api);
        // w is a QPointer, so it turns null if the window deletes itself, which the title-bar test
        // waits for.
        w = new frmTBGaussian;
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // When the window has already gone, w.data() is null and the delete does nothing.
        delete w.data();
        // The deposition assessment tool opened by cmdDeposAssess is a shared instance and is
        // unloaded so the next test starts without it.
        ToolInstance<frmTBDeposAssess>::Unload();
        g_fake = nullptr;
        ToolboxTest::TearDown();
    }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(w.data(), QLatin1String(name)); }
    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(w.data(), QLatin1String(name)); }
    QRadioButton* Option(const char* name) const { return Child<QRadioButton>(w.data(), QLatin1String(name)); }
    // Selecting everything first makes the insert replace the whole text, not add to it.
    void Type(QLineEdit* box, const QString& text) const {
        box->selectAll();
        box->insert(text);
    }
    // The buttons as they are when no calculation runs.
    void ExpectIdleButtons() const {
        // Plot, export and assessment are enabled, Calc is shown, and Stop and the progress label
        // are hidden.
        for (const char* b : {"cmdDeposAssess", "cmdPlot", "cmdExport"}) EXPECT_TRUE(Button(b)->isEnabled()) << b;
        EXPECT_FALSE(Button("cmdCalc")->isHidden());
        EXPECT_TRUE(Button("cmdStop")->isHidden());
        EXPECT_TRUE(Child<QLabel>(w.data(), QStringLiteral("lblProgress"))->isHidden());
    }

    FakeExtension fake;
    EngineApi m_api;
    QPointer<frmTBGaussian> w;
};

}  // namespace

// A freshly shown window: every option on its first choice, the value boxes empty and disabled,
// and choosing the specified option enables the box and its units label.
TEST_F(GaussianExtensionTest, LoadShowsTheOptionsAtAutomaticWithTheSprayLineHidden) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Gaussian Far-Field Extension"));
    for (const char* o : {"optHandoff_0", "optSprayLine_0", "optSurfaceLayer_0"}) EXPECT_TRUE(Option(o)->isChecked()) << o;
    for (const char* b : {"txtHandoff", "txtSprayLine", "txtSurfaceLayer"}) {
        EXPECT_FALSE(Box(b)->isEnabled()) << b;
        EXPECT_TRUE(Box(b)->text().isEmpty()) << b;
    }
    EXPECT_FALSE(Child<QWidget>(w.data(), QStringLiteral("fraSprayLine"))->isVisible());
    EXPECT_EQ(Child<QLabel>(w.data(), QStringLiteral("lblHandoffUnits"))->text(), QStringLiteral("m"));
    Option("optSurfaceLayer_1")->click();
    EXPECT_TRUE(Box("txtSurfaceLayer")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(w.data(), QStringLiteral("lblSurfaceLayerUnits"))->isEnabled());
}

TEST_F(GaussianExtensionTest, ClassesInOrderWithProgressFromNoneToAllThenTheAutomaticHandOffWrittenBack) {
    // UseUnits(0) selects feet for distances, so the hand-off written back is 795 m in feet.
    UseUnits(0);
    w->Form_Activate();
    std::vector<QString> progress;
    std::vector<QString> labels;
    ProgressBox* bar = Child<ProgressBox>(w.data(), QStringLiteral("picProgress"));
    QLabel* label = Child<QLabel>(w.data(), QStringLiteral("lblProgress"));
    // Five snapshots in all: one before each of the four classes and one at the extension step.
    fake.onDrop = [&](int32_t) {
        progress.push_back(bar->Label());
        labels.push_back(label->text());
        EXPECT_TRUE(Button("cmdStop")->isVisible());
        EXPECT_FALSE(Button("cmdCalc")->isVisible());
        EXPECT_FALSE(Button("cmdPlot")->isEnabled());
    };
    fake.onGo = [&] {
        progress.push_back(bar->Label());
        labels.push_back(label->text());
    };
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.drops, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(fake.gsgo, 1);
    EXPECT_EQ(progress, (std::vector<QString>{"0%", "10%", "30%", "60%", "100%"}));
    EXPECT_EQ(labels.front(), QStringLiteral("Initial Drop Size: 50 µm"));
    EXPECT_EQ(labels.back(), QStringLiteral("Completing calculations..."));
    EXPECT_EQ(fake.nearCount, 160);
    EXPECT_EQ(fake.flags, (std::array<int32_t, 3>{0, 0, 0}));
    // RecalcNeeded is 0 while the results are current and -1 once an input changes.
    EXPECT_EQ(w->RecalcNeeded(), 0);
    ExpectIdleButtons();
    // The hand-off distance, in feet, as the plain number.
    EXPECT_EQ(Box("txtHandoff")->text(), GeneralNumber(ToUserUnits(795.0f, 2)));
    EXPECT_FALSE(Box("txtHandoff")->isEnabled());
    // Specified from there on keeps it as the starting value, and sends it in metres.
    Option("optHandoff_1")->click();
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_EQ(Box("txtHandoff")->text(), GeneralNumber(ToUserUnits(795.0f, 2)));
    Button("cmdCalc")->click();
    // The flag becomes 1 and the value is the box's feet turned back into metres, within 0.01 of
    // 795.
    EXPECT_EQ(fake.flags[0], 1);
    EXPECT_NEAR(fake.values[0], 795.0f, 0.01f);
}

TEST_F(GaussianExtensionTest, SpecifiedValuesAreSentInMetresAndAnEmptyBoxAsZero) {
    UseUnits(0);
    w->Form_Activate();
    Option("optHandoff_1")->click();
    Option("optSurfaceLayer_1")->click();
    Type(Box("txtSurfaceLayer"), QStringLiteral("1000"));
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.flags, (std::array<int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(fake.values[0], 0.0f) << "the empty box";
    EXPECT_EQ(fake.values[1], 0.0f) << "an infinite spray line";
    EXPECT_NEAR(fake.values[2], 304.8f, 0.01f);
    EXPECT_TRUE(Box("txtHandoff")->text().isEmpty()) << "a specified hand-off is not written back";
}

TEST_F(GaussianExtensionTest, StopDuringTheClassesSkipsTheExtensionAndPlotCalculatesAfresh) {
    fake.onDrop = [&](int32_t n) {
        // Stop clicked from inside class 2's drop call: the loop ends after that class and never
        // calls tqgsgo.
        if (n == 2) Button("cmdStop")->click();
    };
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.drops, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(fake.gsgo, 0);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    ExpectIdleButtons();
    EXPECT_TRUE(Box("txtHandoff")->text().isEmpty());

    // Stopped after the last class: still no extension.
    fake.drops.clear();
    fake.onDrop = [&](int32_t n) {
        if (n == 4) Button("cmdStop")->click();
    };
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.drops.size(), 4u);
    EXPECT_EQ(fake.gsgo, 0);
    EXPECT_EQ(w->RecalcNeeded(), -1);

    // With no hook, the plot finds the results out of date and runs all the classes and the
    // extension itself.
    fake.onDrop = nullptr;
    bool plotted = false;
    WhenModal([&](QWidget* modal) {
        plotted = modal->objectName() == QStringLiteral("frmPlot");
        static_cast<QDialog*>(modal)->reject();
    });
    Button("cmdPlot")->click();
    EXPECT_TRUE(plotted);
    // Two stopped runs plus the plot's own run make three calls to tqgsin, and only the plot's run
    // reaches tqgsgo.
    EXPECT_EQ(fake.gsin, 3);
    EXPECT_EQ(fake.gsgo, 1);
}

// The plot, the export and the assessment all take the near field up to the hand-off followed by
// the extension.
TEST_F(GaussianExtensionTest, PlotShowsBothCurvesAndExportAndHandOffCarryTheNearFieldThenTheExtension) {
    UseUnits(0);
    w->Form_Activate();
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;
    Prefs.DepUnitsDen = 5;
    // Read after the deposition preferences are set, so it is the factor the plot and export
    // apply.
    const float factor = DepUnitsFactor();
    // Saved so the test can check that the plot puts the user's own data sources back after it
    // closes.
    const QString userSource = GetDataSource(0);
    bool plotted = false;
    WhenModal([&](QWidget* modal) {
        plotted = modal->objectName() == QStringLiteral("frmPlot");
        EXPECT_EQ(GetDataSource(0), QStringLiteral("ToolboxData: 0"));
        EXPECT_EQ(GetDataTitle(0), QStringLiteral("Gaussian Extension"));
        EXPECT_EQ(GetDataSource(1), QStringLiteral("ToolboxData: 1"));
        EXPECT_EQ(GetDataTitle(1), QStringLiteral("Deposition"));
        // Series 0 is the extension (100 points, starting at 795 m in feet) and series 1 the near
        // field (160 points).
        ASSERT_EQ(PlotCurves[0].NPts, 100);
        ASSERT_EQ(PlotCurves[1].NPts, 160);
        EXPECT_FLOAT_EQ(PlotCurves[0].X[0], ToUserUnits(795.0f, 2));
        EXPECT_FLOAT_EQ(PlotCurves[0].Y[99], fake.y[99] * factor);
        EXPECT_FLOAT_EQ(PlotCurves[1].X[10], ToUserUnits(50.0f, 2));
        EXPECT_FLOAT_EQ(PlotCurves[1].Y[10], RD.Deposition.Y[10] * factor);
        static_cast<QDialog*>(modal)->reject();
    });
    Button("cmdPlot")->click();
    EXPECT_TRUE(plotted);
    EXPECT_EQ(GetDataSource(0), userSource) << "the user's sources are back";

    // 159 near-field points ahead of the hand-off, then the extension.
    bool exported = false;
    WhenModal([&](QWidget* modal) {
        exported = modal->objectName() == QStringLiteral("frmExportToolbox");
        const ToolboxSeriesData& d = ToolboxPlotData;
        EXPECT_EQ(d.NSeries, 1);
        EXPECT_EQ(d.SharedX, -1);
        // Near-field X 0 to 790 m gives 159 points; X[159], the first extension point at 795 m,
        // follows, making 259.
        ASSERT_EQ(d.NPts[0], 159 + 100);
        EXPECT_FLOAT_EQ(d.X[158], ToUserUnits(790.0f, 2));
        EXPECT_FLOAT_EQ(d.X[159], ToUserUnits(795.0f, 2));
        EXPECT_FLOAT_EQ(d.Y[0], RD.Deposition.Y[0] * factor);
        EXPECT_FLOAT_EQ(d.Y[159], fake.y[0] * factor);
        static_cast<QDialog*>(modal)->reject();
    });
    Button("cmdExport")->click();
    EXPECT_TRUE(exported);
    EXPECT_EQ(fake.gsin, 1) << "current results are not computed again";

    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmTBDeposAssess"));
        // The assessment receives its data after the modal opens, so the test waits for
        // RecordingDapt before pressing OK.
        WaitFor([] { return !g_fake->assessedX.empty(); });
        Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
    });
    Button("cmdDeposAssess")->click();
    ASSERT_EQ(fake.assessedX.size(), 259u);
    // The assessment gets raw metres and fractions of applied: point 100 is 5 × 100 = 500 m, not
    // feet or display units.
    EXPECT_FLOAT_EQ(fake.assessedX[100], 500.0f) << "metres";
    EXPECT_FLOAT_EQ(fake.assessedX[159], 795.0f);
    EXPECT_FLOAT_EQ(fake.assessedY[100], RD.Deposition.Y[100]) << "fractions of applied";
    EXPECT_FLOAT_EQ(fake.assessedY[258], fake.y[99]);
}

// A 4901-point extension is thinned in the far field: the count stays above 2400, the hand-off at
// index 159 and the far end are kept, and X keeps rising.
TEST_F(GaussianExtensionTest, ACurveBeyondTheAssessmentsRoomIsThinnedInTheFarField) {
    fake.x.clear();
    fake.y.clear();
    for (int i = 0; i < 4901; ++i) {
        fake.x.push_back(795.0f + i * (20000.0f - 795.0f) / 4900.0f);
        fake.y.push_back(1e-3f);
    }
    Button("cmdCalc")->click();
    const frmTBGaussian::Curve c = w->ExportCurve();
    EXPECT_LE(c.Count(), 4901);
    EXPECT_GT(c.Count(), 2400);
    EXPECT_FLOAT_EQ(c.x[159], 795.0f);
    EXPECT_FLOAT_EQ(c.x.back(), 20000.0f) << "the far end kept";
    for (int i = 1; i < c.Count(); ++i) ASSERT_GT(c.x[i], c.x[i - 1]) << i;
}

// OK pressed during class 2 stops the loop first; the window hides only after the loop returns,
// with no question because nothing current exists.
TEST_F(GaussianExtensionTest, CloseWhileCalculatingStopsFirstAndThenHides) {
    UD.Tier = 3;
    fake.onDrop = [&](int32_t n) {
        if (n == 2) Button("cmdOK")->click();
        EXPECT_TRUE(w->isVisible()) << "the window stays while the loop runs";
    };
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.drops.size(), 2u);
    EXPECT_EQ(fake.gsgo, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(Script().texts().isEmpty()) << "nothing current to lose: no question";
    ExpectIdleButtons();
}

TEST_F(GaussianExtensionTest, TheTitleBarWhileCalculatingUnloadsOnceTheLoopHasEnded) {
    fake.onDrop = [&](int32_t n) {
        // Closing from the title bar during class 1 lets that class finish, skips the extension
        // and then destroys the window, which nulls w.
        if (n == 1) w->close();
    };
    Button("cmdCalc")->click();
    EXPECT_EQ(fake.drops.size(), 1u);
    EXPECT_EQ(fake.gsgo, 0);
    EXPECT_TRUE(WaitFor([this] { return w.isNull(); }));
}

TEST_F(GaussianExtensionTest, CloseAsksWhenCurrentResultsWouldBeLost) {
    // With results current, OK asks first: Cancel keeps the window and its results, and OK hides
    // it and marks a recalculation needed.
    UD.Tier = 3;
    Button("cmdCalc")->click();
    Script().answer(MsgResult::Cancel);
    Button("cmdOK")->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->RecalcNeeded(), 0);
    Script().answer(MsgResult::OK);
    Button("cmdOK")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    ASSERT_EQ(Script().texts().size(), 2);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("None of the information generated")));
}

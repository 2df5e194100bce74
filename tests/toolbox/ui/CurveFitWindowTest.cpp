// The curve fit window, driven through its controls on the linked engine
// (each call counted), and the curve it hands to the deposition assessment.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <vector>

#include "core/text/Units.h"
#include "core/run/UnitsFactors.h"
#include "results/PlotCurves.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBCurveFit.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

// Counts the window's fit calls, so a test can tell a fresh fit from a reused one. The call still
// goes on to the linked engine, so the fitted curve is real.
int g_scf = 0;
void CountedScf(int32_t* type, float* a, float* b, float* c, int32_t* count, float* x, float* y) {
    ++g_scf;
    LinkedEngine().tqscf(type, a, b, c, count, x, y);
}

// What the deposition assessment was handed, as it passes it to the engine.
std::vector<float> g_assessedX, g_assessedY;
// Keeps copies of the first *count x and y values before forwarding them to the engine. The
// hand-off test compares these copies with the window's fitted points.
void RecordingDapt(uint8_t* ud, int32_t* count, float* x, float* y, int32_t* body, int32_t* input, float* ww,
                   float* wd, float* sw, float* dist, float* dep, float* conc, int32_t* outCount, float* outX,
                   float* outY) {
    g_assessedX.assign(x, x + *count);
    g_assessedY.assign(y, y + *count);
    LinkedEngine().tqdapt(ud, count, x, y, body, input, ww, wd, sw, dist, dep, conc, outCount, outX, outY);
}

class CurveFitWindowTest : public ToolboxTest {
protected:
    // The counters are globals, so they are reset for each test. m_api copies the linked engine
    // with two entries replaced, and SetEngine points the tools at it; the base TearDown sets the
    // engine back to null. The window is shown and pending events are processed, so it starts
    // settled.
    void SetUp() override {
        ToolboxTest::SetUp();
        g_scf = 0;
        g_assessedX.clear();
        g_assessedY.clear();
        m_api = LinkedEngine();
        m_api.tqscf = &CountedScf;
        m_api.tqdapt = &RecordingDapt;
        SetEngine(&m_api);
        w = std::make_unique<frmTBCurveFit>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window is destroyed before the base TearDown clears the engine and restores the plot
        // settings.
        w.reset();
        ToolboxTest::TearDown();
    }
    void Type(const char* name, const QString& text) const {
        QLineEdit* box = Child<QLineEdit>(w.get(), QLatin1String(name));
        // Selecting all and then inserting replaces the text the way typing over it does, so the
        // window sees an edit.
        box->selectAll();
        box->insert(text);
    }
    void Click(const char* name) const { Child<QPushButton>(w.get(), QLatin1String(name))->click(); }
    // The fitted deposition at distance x (m), which must be one of the points.
    double At(double x) const {
        // A linear search with a 1e-3 m tolerance, because the fitted x values are floats. A
        // missing distance records a failure and returns NaN, so the caller's EXPECT_NEAR fails as
        // well.
        const auto& X = w->FittedX();
        for (size_t i = 0; i < X.size(); ++i)
            if (std::abs(X[i] - x) < 1e-3) return w->FittedY()[i];
        ADD_FAILURE() << "no point at " << x << " m";
        return NAN;
    }

    EngineApi m_api;
    std::unique_ptr<frmTBCurveFit> w;
};

}  // namespace

// With A = 0, B = 0, C = 1 and the first formula, the fitted value is 1 at every point.
// RecalcNeeded is -1 before the first Calc and 0 after it, so a second Calc makes no engine call.
TEST_F(CurveFitWindowTest, TheDefaultsGiveTheWholeApplicationEverywhere) {
    EXPECT_EQ(Child<QLineEdit>(w.get(), QStringLiteral("txtCoefA"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLineEdit>(w.get(), QStringLiteral("txtCoefB"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLineEdit>(w.get(), QStringLiteral("txtCoefC"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(Child<QRadioButton>(w.get(), QStringLiteral("optFitType_0"))->isChecked());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    Click("cmdCalc");
    EXPECT_EQ(g_scf, 1);
    EXPECT_EQ(w->RecalcNeeded(), 0);
    ASSERT_GT(w->FittedCount(), 100);
    for (float y : w->FittedY()) ASSERT_FLOAT_EQ(y, 1.0f);
    // Calc again with nothing changed does nothing.
    Click("cmdCalc");
    EXPECT_EQ(g_scf, 1);
}

// Each case gives one hand-worked value at one distance, checked to a relative 1e-6. Switching the
// formula and retyping the coefficients sets RecalcNeeded back to -1, so each Calc fits again:
// three fits in all.
TEST_F(CurveFitWindowTest, EachFormulaAgainstHandValues) {
    struct Case { int type; const char* a; const char* b; const char* c; double x; double expected; };
    const Case cases[] = {
        {0, "0.01", "2", "1", 100, 0.25},
        {1, "0", "0.1", "0", 100, std::exp(-1.0)},
        {2, "2", "-1", "0", 50, 0.04},
    };
    for (const Case& k : cases) {
        Child<QRadioButton>(w.get(), QStringLiteral("optFitType_%1").arg(k.type))->click();
        Type("txtCoefA", QLatin1String(k.a));
        Type("txtCoefB", QLatin1String(k.b));
        Type("txtCoefC", QLatin1String(k.c));
        EXPECT_EQ(w->RecalcNeeded(), -1);
        Click("cmdCalc");
        EXPECT_EQ(w->FitType(), k.type);
        EXPECT_NEAR(At(k.x), k.expected, 1e-6 * k.expected) << "formula " << k.type;
    }
    EXPECT_EQ(g_scf, 3);
}

TEST_F(CurveFitWindowTest, ACoefficientThatIsNotANumberIsNamedAndNothingComputed) {
    struct Case { const char* box; const char* text; const char* named; };
    const Case cases[] = {{"txtCoefA", "", "A"}, {"txtCoefB", "2x", "B"}, {"txtCoefC", "abc", "C"}};
    for (const Case& k : cases) {
        // Every case first restores the three valid defaults and then spoils one box, so each
        // message can only come from the coefficient under test.
        Type("txtCoefA", QStringLiteral("0"));
        Type("txtCoefB", QStringLiteral("0"));
        Type("txtCoefC", QStringLiteral("1"));
        Type(k.box, QLatin1String(k.text));
        Script().reset();
        Script().answer(MsgResult::OK);
        Click("cmdPlot");  // the gate: the message and nothing more
        ASSERT_EQ(Script().texts().size(), 1);
        // "oefficient" matches the word whether or not it is capitalised.
        EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("oefficient %1").arg(QLatin1String(k.named))))
            << qPrintable(Script().texts()[0]);
        EXPECT_EQ(g_scf, 0);
        EXPECT_EQ(w->RecalcNeeded(), -1);
    }
}

TEST_F(CurveFitWindowTest, PlotAndExportShowDisplayUnitsAndTheHandOffPassesMetresAndFractions) {
    // Distances show in feet. Deposition is set to non-fraction units, which the plot shows in
    // g/ha. The factor must not be 1, so a skipped conversion would show up in the checks.
    UseUnits(0);
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;
    Prefs.DepUnitsDen = 5;
    const float factor = DepUnitsFactor();
    ASSERT_NE(factor, 1.0f);
    Type("txtCoefA", QStringLiteral("0.01"));
    Type("txtCoefB", QStringLiteral("2"));

    // Plot calculates first, then shows the one series in feet and g/ha.
    bool plotted = false;
    // The callback inspects the modal plot window. Slot 0 must carry the fitted series, with x
    // converted from metres to feet and y multiplied by the factor, sampled every 400 points.
    // Rejecting the window ends the plot.
    WhenModal([&](QWidget* modal) {
        plotted = modal->objectName() == QStringLiteral("frmPlot");
        EXPECT_EQ(GetDataSource(0), QStringLiteral("ToolboxData: 0"));
        EXPECT_EQ(GetDataTitle(0), QStringLiteral("Curve Fit Deposition"));
        const PlotCurve& c = PlotCurves[0];
        EXPECT_EQ(c.NPts, static_cast<int16_t>(w->FittedCount()));
        for (int i = 0; i < c.NPts; i += 400) {
            EXPECT_FLOAT_EQ(c.X[i], ToUserUnits(w->FittedX()[i], 2));
            EXPECT_FLOAT_EQ(c.Y[i], w->FittedY()[i] * factor);
        }
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdPlot");
    EXPECT_TRUE(plotted);
    // The plot fitted exactly once.
    EXPECT_EQ(g_scf, 1);

    // An edit makes the export calculate again.
    Type("txtCoefC", QStringLiteral("2"));
    bool exported = false;
    WhenModal([&](QWidget* modal) {
        exported = modal->objectName() == QStringLiteral("frmExportToolbox");
        EXPECT_EQ(ToolboxPlotData.NPts[0], static_cast<int16_t>(w->FittedCount()));
        EXPECT_FLOAT_EQ(ToolboxPlotData.Y[0], 2.0f * factor);
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdExport");
    EXPECT_TRUE(exported);
    EXPECT_EQ(g_scf, 2);

    // The assessment window runs its engine call on activation; WaitFor lets that call happen
    // before OK closes it.
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmTBDeposAssess"));
        WaitFor([] { return !g_assessedX.empty(); });
        Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
    });
    Click("cmdDeposAssess");
    // The hand-off reuses the current fit, so the fit count stays at 2.
    EXPECT_EQ(g_scf, 2);
    ASSERT_EQ(g_assessedX.size(), static_cast<size_t>(w->FittedCount()));
    EXPECT_EQ(g_assessedX, w->FittedX());
    EXPECT_EQ(g_assessedY, w->FittedY());
    // The hand-off passes metres and fractions of applied unconverted: the first value is 2, not 2
    // × factor.
    EXPECT_FLOAT_EQ(g_assessedY[0], 2.0f) << "a fraction of applied";
    // Unloads the assessment window the hand-off opened, so later tests start without it.
    ToolInstance<frmTBDeposAssess>::Unload();
}

TEST_F(CurveFitWindowTest, CloseHidesAndMakesTheNextPlotRecompute) {
    Click("cmdCalc");
    // OK hides the window instead of destroying it and resets RecalcNeeded to -1, so the next plot
    // fits again.
    Click("cmdOK");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_TRUE(Script().texts().isEmpty()) << "no question";
}

// The deposition assessment window, driven through its controls on a
// deposition curve of the test's own.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>
#include <vector>

#include "core/text/Format.h"
#include "core/scenario/RunID.h"
#include "core/ui/PrintText.h"
#include "core/run/UnitsFactors.h"
#include "results/PlotCurves.h"
#include "results/ui/frmExportToolbox.h"
#include "support/ClippedTexts.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

// Engine calls of the deposition assessment, passed on to the engine.
int g_dapt = 0;
void CountedDapt(uint8_t* ud, int32_t* count, float* x, float* y, int32_t* body, int32_t* input, float* ww,
                 float* wd, float* sw, float* dist, float* dep, float* conc, int32_t* outCount, float* outX,
                 float* outY) {
    // Counts the engine calls of the assessment and forwards each to the linked engine. Tests use
    // the count to tell a recalculation from a reuse or a refused input.
    ++g_dapt;
    LinkedEngine().tqdapt(ud, count, x, y, body, input, ww, wd, sw, dist, dep, conc, outCount, outX, outY);
}

// A curve falling off downwind, every 5 m to 795 m.
struct Curve {
    // Distances are in metres and depositions are fractions of applied, 160 points of each.
    std::vector<float> x, y;
    Curve() {
        // i from 0 to 159 gives x from 0 to 795 m and y = 0.3·e^(−i/10) + 0.001. So y(0) = 0.301,
        // and y falls toward 0.001 without ever reaching it.
        for (int i = 0; i <= 159; ++i) {
            x.push_back(5.0f * i);
            y.push_back(static_cast<float>(0.3 * std::exp(-5.0 * i / 50.0) + 0.001));
        }
    }
    // The mean over [a, a + w] of the curve taken as linear between points.
    double Mean(double a, double w) const {
        // integral(to) adds up trapezoids from x[0] to `to`, cutting the last one at `to` with y
        // interpolated linearly. For example, to = 7.5 adds the whole 0–5 m segment and half of
        // the 5–10 m one. The loop stops at the first segment that starts at or past `to`, so
        // nothing is added beyond 795 m.
        auto integral = [this](double to) {
            double s = 0;
            for (size_t i = 1; i < x.size() && x[i - 1] < to; ++i) {
                const double b = std::min<double>(x[i], to);
                const double yb = y[i - 1] + (y[i] - y[i - 1]) * (b - x[i - 1]) / (x[i] - x[i - 1]);
                s += 0.5 * (y[i - 1] + yb) * (b - x[i - 1]);
            }
            return s;
        };
        // The mean is the area between a and a + w divided by the width.
        return (integral(a + w) - integral(a)) / w;
    }
};

class DepositionAssessmentTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        g_dapt = 0;
        m_api = LinkedEngine();
        // Only the assessment call is replaced, so the counts are real engine calls on the linked
        // engine.
        m_api.tqdapt = &CountedDapt;
        SetEngine(&m_api);
    }
    void TearDown() override {
        w.reset();
        // The window goes before the print probe is cleared and the base fixture restores the
        // engine and settings.
        SetPrintTargetsProbe(nullptr);
        ToolboxTest::TearDown();
    }

    // The window on the test curve, shown and through its first activation.
    void Open() {
        w = std::make_unique<frmTBDeposAssess>();
        // The window is given the count and raw pointers of the curve's vectors. The curve is a
        // fixture member that lives as long as the window.
        w->LoadDeposition(static_cast<int32_t>(curve.x.size()), curve.x.data(), curve.y.data());
        Show();
    }
    void Show() {
        // `before` is taken first, so a repeated Show waits for a new engine call. Either a call
        // or a prompt ends the wait, because a zero deposition factor makes the first activation
        // prompt instead of calling the engine.
        const int before = g_dapt;
        w->show();
        ASSERT_TRUE(WaitFor([&] { return g_dapt > before || !Script().prompts().isEmpty(); }));
        QApplication::processEvents();
    }
    QLineEdit* Box(const QString& name) const { return Child<QLineEdit>(w.get(), name); }
    // txtCalc_0, txtCalc_1 and txtCalc_2 hold the distance, the deposition and the concentration.
    // Whichever one is the input is shown in red.
    QLineEdit* Calc(int i) const { return Box(QStringLiteral("txtCalc_") + QString::number(i)); }
    QString Text(int i) const { return Calc(i)->text(); }
    QString Caption(const char* name) const { return Child<QLabel>(w.get(), QLatin1String(name))->text(); }
    void Click(const char* name) const { Child<QPushButton>(w.get(), QLatin1String(name))->click(); }
    void Choose(int body) const { Child<QRadioButton>(w.get(), QStringLiteral("optBodyType_%1").arg(body))->click(); }
    // Replaces a box's text as typing over it does.
    void Type(QLineEdit* box, const QString& text) const {
        box->selectAll();
        box->insert(text);
    }
    static bool Red(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }
    // Deposition in g/ha: the factor the engine gives for the scenario.
    float UseGramsPerHectare() {
        Prefs.DepUnitsFraction = 0;
        Prefs.DepUnitsNum = 5;
        Prefs.DepUnitsDen = 5;
        return DepUnitsFactor();
    }

    Curve curve;
    EngineApi m_api;
    std::unique_ptr<frmTBDeposAssess> w;
};

}  // namespace

TEST_F(DepositionAssessmentTest, FirstShowingComputesTheDefaultPondAtDistanceZero) {
    struct Case { int16_t units; const char* width; const char* depth; const char* unit; };
    // Metric shows the default pond as 63.61 m wide and 2 m deep; the other units show the same
    // pond as 208.7 ft by 6.56 ft. In both cases the first activation makes one engine call, with
    // the distance 0 as the red input.
    for (const Case c : {Case{1, "63.61", "2", "m"}, Case{0, "208.7", "6.56", "ft"}}) {
        UseUnits(c.units);
        Open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Deposition Assessment"));
        EXPECT_EQ(Box(QStringLiteral("txtAquaticWidth"))->text(), QLatin1String(c.width));
        EXPECT_EQ(Box(QStringLiteral("txtAquaticDepth"))->text(), QLatin1String(c.depth));
        EXPECT_EQ(Box(QStringLiteral("txtTerrestrialWidth"))->text(), QLatin1String(c.width));
        for (const char* label : {"lblAquaticWidthUnits", "lblAquaticDepthUnits", "lblTerrestrialWidthUnits",
                                  "lblCalcDistUnits"})
            EXPECT_EQ(Caption(label), QLatin1String(c.unit)) << label;
        EXPECT_EQ(Caption("lblCalcDeposUnits"), QStringLiteral("Fraction of Applied"));
        EXPECT_EQ(Caption("lblCalcConcUnits"), QStringLiteral("ng/l (ppt)"));
        EXPECT_EQ(g_dapt, 1);
        EXPECT_EQ(w->CalcInput(), 0);
        EXPECT_EQ(Text(0), QStringLiteral("0"));
        EXPECT_TRUE(Red(Calc(0)));
        EXPECT_FALSE(Red(Calc(1)));
        EXPECT_FALSE(Red(Calc(2)));
        // The pond as wide as its box reads.
        const double mean = curve.Mean(0, FromUserUnits(LeadingNumber(QLatin1String(c.width)), 2));
        EXPECT_NEAR(LeadingNumber(Text(1)), mean, 1.5e-6);
        // Eight characters: "0." and six decimals.
        EXPECT_EQ(Text(1).size(), 8) << "six decimals";
        EXPECT_FALSE(Text(2).isEmpty());
        EXPECT_EQ(w->RecalcNeeded(), 0);

        // The window activated again (a box closed over it) finds nothing new.
        w->Form_Activate();
        EXPECT_EQ(g_dapt, 1);
        // Deletes the window and zeroes the counter, so the second unit system starts fresh.
        w.reset();
        g_dapt = 0;
    }
}

TEST_F(DepositionAssessmentTest, ConcentrationIsTheMeanInGramsPerHectareOverTheDepth) {
    const float gPerHa = UseGramsPerHectare();
    ASSERT_GT(gPerHa, 0.0f);
    Open();
    const double mean = curve.Mean(0, 63.61);
    EXPECT_EQ(Caption("lblCalcDeposUnits"), QStringLiteral("g/ha"));
    // The tolerance is relative 1e-6 plus 5e-7 absolute, which covers the six-decimal rounding of
    // the shown text.
    EXPECT_NEAR(LeadingNumber(Text(1)), mean * gPerHa, 1e-6 * mean * gPerHa + 5e-7);
    // Concentration = 100 × mean deposition in g/ha ÷ depth in m. For example, 10 g/ha over the 2
    // m depth gives 500 ng/l.
    EXPECT_NEAR(LeadingNumber(Text(2)), 100.0 * mean * gPerHa / 2.0, 0.01 + 1e-4 * 100.0 * mean * gPerHa);
}

TEST_F(DepositionAssessmentTest, EachBoxCanBeTheInput) {
    const float gPerHa = UseGramsPerHectare();
    Open();
    // A deposition typed in g/ha: the distance where the pond's mean falls to it.
    const double target = curve.Mean(100, 63.61);
    // Typing makes the deposition the input: it turns red, the other two boxes empty and a
    // recalculation is needed.
    Type(Calc(1), Format(target * gPerHa, QStringLiteral("0.######")));
    EXPECT_EQ(w->CalcInput(), 1);
    EXPECT_TRUE(Red(Calc(1)));
    EXPECT_TRUE(Text(0).isEmpty());
    EXPECT_TRUE(Text(2).isEmpty());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    Click("cmdCalc");
    EXPECT_NEAR(LeadingNumber(Text(0)), 100.0, 0.1);
    EXPECT_FALSE(Text(2).isEmpty());
    EXPECT_TRUE(Red(Calc(1)));

    // The concentration shown, typed back, gives the same distance.
    const QString conc = Text(2);
    // Typing the shown concentration back as the input must lead to the same distance.
    Type(Calc(2), conc);
    EXPECT_EQ(w->CalcInput(), 2);
    Click("cmdCalc");
    EXPECT_NEAR(LeadingNumber(Text(0)), 100.0, 0.1);

    // On land there is no concentration: the deposition becomes the input.
    Choose(1);
    EXPECT_EQ(w->BodyType(), 1);
    EXPECT_EQ(w->CalcInput(), 1);
    EXPECT_TRUE(Red(Calc(1)));
    EXPECT_TRUE(Text(2).isEmpty());
    for (const char* name : {"txtCalc_2", "lblResults3", "lblCalcConcUnits", "txtAquaticWidth", "txtAquaticDepth",
                             "txtTerrestrialWidth"})
        EXPECT_FALSE(Child<QWidget>(w.get(), QLatin1String(name))->isEnabled()) << name;
    Choose(2);
    EXPECT_TRUE(Box(QStringLiteral("txtTerrestrialWidth"))->isEnabled());
    EXPECT_FALSE(Box(QStringLiteral("txtAquaticWidth"))->isEnabled());

    // Typing a water body's size picks the water body again.
    Type(Box(QStringLiteral("txtAquaticDepth")), QStringLiteral("1"));
    EXPECT_EQ(w->BodyType(), 0);
    EXPECT_TRUE(Box(QStringLiteral("txtAquaticWidth"))->isEnabled());
    EXPECT_TRUE(Calc(2)->isEnabled());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_TRUE(Text(0).isEmpty()) << "an edit empties the results";
}

TEST_F(DepositionAssessmentTest, OutOfRangeResultsSayTheyAre) {
    Open();
    // Above the curve's highest mean: no distance gives it.
    Type(Calc(1), QStringLiteral("0.9"));
    Click("cmdCalc");
    EXPECT_EQ(Text(0), QStringLiteral("out of range!"));
    EXPECT_FALSE(Text(2).isEmpty());
    EXPECT_NE(Text(2), QStringLiteral("out of range!"));
    // A pond reaching past the curve's end.
    Type(Calc(0), QStringLiteral("780"));
    Click("cmdCalc");
    EXPECT_EQ(Text(0), QStringLiteral("780"));
    EXPECT_EQ(Text(1), QStringLiteral("out of range!"));
    EXPECT_EQ(Text(2), QStringLiteral("out of range!"));
    // Shown whole, not scrolled to "put of range!".
    EXPECT_EQ(ClippedTexts(w.get()).join(QLatin1Char('\n')), QString());
}

// A deposition that is a whole number shows as one, as every other number
// box shows it: "12" and "0", not "12." and "0.".
TEST_F(DepositionAssessmentTest, WholeDepositionsShowWithoutAPoint) {
    Open();
    struct Case {
        float flat;
        const char* shown;
    };
    for (const Case c : {Case{12, "12"}, Case{0, "0"}, Case{0.25f, "0.25"}}) {
        // A flat two-point curve makes the mean equal to the flat value at any distance, so the
        // shown text depends only on how the number is formatted.
        std::vector<float> x{0, 1000}, y{c.flat, c.flat};
        w->LoadDeposition(2, x.data(), y.data());
        w->Form_Activate();
        EXPECT_EQ(Text(1), QLatin1String(c.shown)) << c.flat;
    }
}

TEST_F(DepositionAssessmentTest, AnEmptiedInputAsksForOneOnceAndCallsNothing) {
    Open();
    // Emptying the input leaves no input (-1) and clears all three boxes.
    Type(Calc(0), QString());
    EXPECT_EQ(w->CalcInput(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Text(i).isEmpty()) << i;
    Script().answer(MsgResult::OK);
    Click("cmdCalc");
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("Enter a value in one of the boxes in the calculation frame and press Calc.")});
    // The refusal shows one Information message. The engine count stays at the one call made by
    // Open.
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Information);
    // The box closing activates the window again: no second message.
    w->Form_Activate();
    // Two more activations, like those that follow the message box closing, must not repeat the
    // message.
    w->Form_Activate();
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(g_dapt, 1);
    EXPECT_EQ(w->RecalcNeeded(), -1);

    // Export after a refused calculation does nothing more.
    Script().answer(MsgResult::OK);
    // Export after the refused input shows one more message and calls nothing.
    Click("cmdExport");
    EXPECT_EQ(Script().prompts().size(), 2);
    EXPECT_EQ(g_dapt, 1);
}

TEST_F(DepositionAssessmentTest, ATerrestrialPointExportsTheCurveItWasGiven) {
    UseUnits(0);
    const float gPerHa = UseGramsPerHectare();
    Open();
    // For a point on land, the export is the given curve itself, only converted: x in feet and y
    // in g/ha, sampled every 40 points. Choosing the body made a recalculation needed, so the
    // export called the engine once more.
    Choose(1);
    bool seen = false;
    WhenModal([&](QWidget* modal) {
        seen = modal->objectName() == QStringLiteral("frmExportToolbox");
        const ToolboxSeriesData& d = ToolboxPlotData;
        ASSERT_EQ(d.NSeries, 1);
        ASSERT_EQ(d.NPts[0], static_cast<int16_t>(curve.x.size()));
        for (size_t i = 0; i < curve.x.size(); i += 40) {
            EXPECT_FLOAT_EQ(d.X[i], ToUserUnits(curve.x[i], 2)) << i;
            EXPECT_FLOAT_EQ(d.Y[i], curve.y[i] * gPerHa) << i;
        }
        EXPECT_EQ(CurrentPlotSettings.PlotTitle.Text, QStringLiteral("Deposition Assessment"));
        EXPECT_EQ(CurrentPlotSettings.XUnits, QStringLiteral(" (ft)"));
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdExport");
    EXPECT_TRUE(seen);
    EXPECT_EQ(g_dapt, 2) << "the edit made the export calculate first";
}

TEST_F(DepositionAssessmentTest, ATerrestrialPointPlotsTheCurveItWasGivenUnderItsOwnTitle) {
    UseUnits(0);
    const float gPerHa = UseGramsPerHectare();
    // Slots 0 and 2 hold the user's own series. During the plot, slot 0 holds the tool's curve and
    // slot 2 is blank; afterwards both are restored.
    SetDataSource(0, QStringLiteral("File: trial.tq"));
    SetDataTitle(0, QStringLiteral("Trial"));
    SetDataSource(2, QStringLiteral("Current Data"));
    Open();
    Choose(1);
    bool seen = false;
    QString title, source;
    WhenModal([&](QWidget* modal) {
        seen = modal->objectName() == QStringLiteral("frmPlot");
        title = GetDataTitle(0);
        source = GetDataSource(0);
        EXPECT_TRUE(GetDataSource(2).isEmpty()) << "the tool's series alone";
        const PlotCurve& c = PlotCurves[0];
        EXPECT_EQ(c.NPts, static_cast<int16_t>(curve.x.size()));
        for (int i = 0; i < c.NPts; i += 40) {
            EXPECT_FLOAT_EQ(c.X[i], ToUserUnits(curve.x[i], 2)) << i;
            EXPECT_FLOAT_EQ(c.Y[i], curve.y[i] * gPerHa) << i;
        }
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdPlot");
    EXPECT_TRUE(seen);
    EXPECT_EQ(source, QStringLiteral("ToolboxData: 0"));
    EXPECT_EQ(title, QStringLiteral("Deposition Assessment"));
    // The user's own series are back.
    EXPECT_EQ(GetDataSource(0), QStringLiteral("File: trial.tq"));
    EXPECT_EQ(GetDataTitle(0), QStringLiteral("Trial"));
    EXPECT_EQ(GetDataSource(2), QStringLiteral("Current Data"));

    // The water body's plot is titled with its width.
    Choose(0);
    WhenModal([&](QWidget* modal) {
        title = GetDataTitle(0);
        EXPECT_LT(PlotCurves[0].X.back(), ToUserUnits(795.0f, 2)) << "averaged: ends a pond width early";
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdPlot");
    EXPECT_EQ(title, QStringLiteral("Deposition Assessment, width=208.7 ft"));
}

TEST_F(DepositionAssessmentTest, AnAreaExportsItsAveragedCurve) {
    Open();
    // A 100 m area in the fixture's metric units. The averaged curve ends at 795 − 100 = 695 m,
    // and each y is the curve's mean over [x, x + 100] within 1e-6.
    Choose(2);
    Type(Box(QStringLiteral("txtTerrestrialWidth")), QStringLiteral("100"));
    bool seen = false;
    WhenModal([&](QWidget* modal) {
        seen = true;
        const ToolboxSeriesData& d = ToolboxPlotData;
        ASSERT_GT(d.NPts[0], 100);
        const int last = d.NPts[0] - 1;
        EXPECT_NEAR(d.X[last], 795.0 - 100.0, 1e-3);
        for (int i = 0; i < last; i += 25) EXPECT_NEAR(d.Y[i], curve.Mean(d.X[i], 100.0), 1e-6) << d.X[i];
        static_cast<QDialog*>(modal)->reject();
    });
    Click("cmdExport");
    EXPECT_TRUE(seen);
}

TEST_F(DepositionAssessmentTest, LegendTitleNamesTheWidth) {
    UseUnits(0);
    Open();
    // The title gives the width in display units as it is typed, for a water body or an area. A
    // point has no width in its title.
    EXPECT_EQ(w->SeriesTitle(), QStringLiteral("Deposition Assessment, width=208.7 ft"));
    Choose(1);
    EXPECT_EQ(w->SeriesTitle(), QStringLiteral("Deposition Assessment"));
    Choose(2);
    Type(Box(QStringLiteral("txtTerrestrialWidth")), QStringLiteral("50"));
    EXPECT_EQ(w->SeriesTitle(), QStringLiteral("Deposition Assessment, width=50 ft"));
}

TEST_F(DepositionAssessmentTest, ReportPrintsWhatTheWindowShows) {
    Open();
    const QString dep = Text(1), conc = Text(2);
    // The expected report repeats the shown deposition and concentration verbatim, and "(input)"
    // marks the input box.
    const QString expected =
        QStringLiteral("TOLMEX Deposition Assessment\r\n\r\n"
                       "Deposition Area Definition: Aquatic Area\r\n"
                       "  Downwind Water Body Width: 63.61 m\r\n"
                       "  Average Depth: 2 m\r\n\r\n"
                       "Calculations:\r\n"
                       "  Distance To Water Body, Point, or Area Average From Edge of Application Area: 0 m (input)\r\n"
                       "  Initial Average Deposition: ") +
        dep + QStringLiteral(" Fraction of Applied\r\n  Initial Average Concentration: ") + conc +
        QStringLiteral(" ng/l (ppt)\r\n\r\nRunID:\r\n  ") + RunID() + QStringLiteral("\r\n\r\n");
    EXPECT_EQ(w->BuildDepositionReport(), expected);

    // For an area with a typed deposition, the report gives the terrestrial width, marks the
    // deposition as the input and has no concentration lines.
    Choose(2);
    Type(Calc(1), QStringLiteral("0.01"));
    const QString land = w->BuildDepositionReport();
    EXPECT_TRUE(land.contains(QStringLiteral("Deposition Area Definition: Terrestrial Area\r\n"
                                             "  Downwind Area Average Width: 63.61 m\r\n\r\nCalculations:\r\n")));
    EXPECT_TRUE(land.contains(QStringLiteral("  Initial Average Deposition: 0.01 Fraction of Applied (input)\r\n\r\n")));
    EXPECT_FALSE(land.contains(QStringLiteral("Concentration")));

    // Print sends that text without calculating first; no printer, no print.
    SetPrintTargetsProbe([] { return PrintTargets{}; });
    Script().answer(MsgResult::OK);
    Click("cmdPrint");
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("There is no printer configured.")});
    EXPECT_EQ(g_dapt, 1);
}

TEST_F(DepositionAssessmentTest, AUnitSwitchWhileHiddenConvertsWhatWasTyped) {
    Open();
    // The width and concentration are typed and the window is hidden. Switching to feet while it
    // is hidden must convert the held values at the next Show: 10 m becomes 32.81 ft and the 2 m
    // depth becomes 6.56 ft.
    Type(Box(QStringLiteral("txtAquaticWidth")), QStringLiteral("10"));
    Type(Calc(2), QStringLiteral("5"));
    Click("cmdOK");
    EXPECT_FALSE(w->isVisible());
    UseUnits(0);
    Show();
    EXPECT_EQ(Box(QStringLiteral("txtAquaticWidth"))->text(), QStringLiteral("32.81"));
    EXPECT_EQ(Box(QStringLiteral("txtAquaticDepth"))->text(), QStringLiteral("6.56"));
    EXPECT_EQ(Box(QStringLiteral("txtTerrestrialWidth"))->text(), QStringLiteral("208.7"))
        << "63.613 m as held, not 63.61 m read back";
    EXPECT_EQ(Caption("lblAquaticWidthUnits"), QStringLiteral("ft"));
    EXPECT_EQ(w->BodyType(), 0);
    // The concentration has no length unit, so it stays the input, and the distance is
    // recalculated from it.
    EXPECT_EQ(w->CalcInput(), 2) << "the typed concentration stays the input";
    EXPECT_EQ(Text(2), QStringLiteral("5"));
    EXPECT_FALSE(Text(0).isEmpty());

    // A typed distance keeps its meaning too.
    Type(Calc(0), QStringLiteral("100"));
    Click("cmdCalc");
    Click("cmdOK");
    UseUnits(1);
    Show();
    EXPECT_EQ(Text(0), QStringLiteral("30.48"));
    EXPECT_EQ(Box(QStringLiteral("txtAquaticWidth"))->text(), QStringLiteral("10"));
}

TEST_F(DepositionAssessmentTest, ANewCurveIsAssessedAtTheNextActivation) {
    Open();
    const QString before = Text(1);
    std::vector<float> x{0, 1000}, y{0.2f, 0.2f};
    // A new curve is taken up at the next activation with one more engine call. The flat 0.2 shows
    // as "0.2".
    w->LoadDeposition(2, x.data(), y.data());
    w->Form_Activate();
    EXPECT_EQ(g_dapt, 2);
    EXPECT_EQ(Text(1), QStringLiteral("0.2"));

    // An empty curve (or none) has nothing to give: out of range, no curve.
    for (const int32_t n : {0, -3}) {
        w->LoadDeposition(n, x.data(), y.data());
        w->Form_Activate();
        EXPECT_EQ(Text(0), QStringLiteral("0"));
        EXPECT_EQ(Text(1), QStringLiteral("out of range!"));
        EXPECT_EQ(Text(2), QStringLiteral("out of range!"));
        EXPECT_EQ(ToolboxPlotData.NPts[0], 0);
    }
    w->LoadDeposition(5, nullptr, nullptr);
    w->Form_Activate();
    EXPECT_EQ(Text(1), QStringLiteral("out of range!"));
    Choose(1);
    Click("cmdCalc");
    EXPECT_EQ(ToolboxPlotData.NPts[0], 0);
}

TEST_F(DepositionAssessmentTest, ADepositionFactorOfZeroIsReportedAndNothingCalculated) {
    // A zero spray volume rate with non-fraction units gives a zero factor.
    UD.SprayMaterial.SprayVolumeRate = 0;
    Prefs.DepUnitsFraction = 0;
    ASSERT_EQ(DepUnitsFactor(), 0.0f);
    Script().answer(MsgResult::OK);
    // Open then raises one message and makes no engine call. RecalcNeeded stays -1, and a later
    // activation does not ask again.
    Open();
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("deposition units")));
    EXPECT_EQ(g_dapt, 0);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    w->Form_Activate();
    EXPECT_EQ(Script().prompts().size(), 1) << "asked once";
}

TEST_F(DepositionAssessmentTest, CloseHidesAndTheTitleBarUnloads) {
    // Load returns the same window each time it is called, so the form is a single loaded
    // instance.
    frmTBDeposAssess* form = ToolInstance<frmTBDeposAssess>::Load(nullptr);
    EXPECT_EQ(ToolInstance<frmTBDeposAssess>::Load(nullptr), form) << "loaded once";
    form->LoadDeposition(static_cast<int32_t>(curve.x.size()), curve.x.data(), curve.y.data());
    form->show();
    ASSERT_TRUE(WaitFor([] { return g_dapt == 1; }));
    Type(Child<QLineEdit>(form, QStringLiteral("txtAquaticDepth")), QStringLiteral("3"));
    // OK only hides the window: it stays loaded and keeps the typed depth.
    Child<QPushButton>(form, QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ToolInstance<frmTBDeposAssess>::Loaded(), form);
    EXPECT_EQ(Child<QLineEdit>(form, QStringLiteral("txtAquaticDepth"))->text(), QStringLiteral("3"));

    form->show();
    // The depth edit left a recalculation pending, so showing the window again calls the engine a
    // second time.
    ASSERT_TRUE(WaitFor([] { return g_dapt == 2; }));
    // Closing from the title bar unloads the window. The test waits because the unload does not
    // happen within close() itself.
    form->close();
    EXPECT_TRUE(WaitFor([] { return ToolInstance<frmTBDeposAssess>::Loaded() == nullptr; }));
}

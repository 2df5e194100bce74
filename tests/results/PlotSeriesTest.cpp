// The series of the result plots, taken from a real run of the default
// scenario through the linked engine, checked against values worked out by
// hand from the run's curves.
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "core/platform/AppState.h"
#include "core/run/ModelRun.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotSeries.h"
#include "support/DefaultRun.h"
#include "support/ScriptedPrompts.h"

namespace {

// How a plot's point is made from the curve's point (cx, cy).
enum class Form {
    Plain,         // (cx, cy)
    DistDep,       // (length cx, deposition cy)
    Dist,          // (length cx, cy)
    HeightOnY,     // (cy, length cx)
    FluxOnHeight,  // (flux cy, length cx)
    WidthAcross,   // (length cy, cx): widths are held in Y
    Cumulative,    // (cx, running sum of cy)
};

struct Case {
    uint32_t code;
    ResultCurve ResultData::*curve;
    Form form;
};

const Case kCases[] = {
    {0x8021FF08u, &ResultData::Deposition, Form::DistDep},
    {0x8021FF09u, &ResultData::PondIntegratedDeposition, Form::Dist},
    {0x80219C3Du, &ResultData::NumberDeposition, Form::Dist},
    {0x8021DE0Au, &ResultData::TransportAloft, Form::FluxOnHeight},
    {0x8021DE0Bu, &ResultData::HourAverageConcentration, Form::HeightOnY},
    {0x80219C1Fu, &ResultData::ApplicationLayout, Form::DistDep},
    {0x8021DC0Cu, &ResultData::SwathCOV, Form::WidthAcross},
    {0x8021DC0Du, &ResultData::FractionAloft, Form::Dist},
    {0x8021DC0Eu, &ResultData::MeanDeposition, Form::DistDep},
    {0x80219C29u, &ResultData::SprayBlockDeposition, Form::DistDep},
    {0x80219C2Au, &ResultData::AreaCoverage, Form::Plain},
    {0x80219C2Bu, &ResultData::CanopyDeposition, Form::HeightOnY},
    {0x80219E15u, &ResultData::TimeAccountancyAloft, Form::Plain},
    {0x80219E16u, &ResultData::TimeAccountancyVapor, Form::Plain},
    {0x80219E17u, &ResultData::TimeAccountancyCanopy, Form::Plain},
    {0x80219E18u, &ResultData::TimeAccountancyGround, Form::Plain},
    {0x80219C21u, &ResultData::DistanceAccountancyAloft, Form::Dist},
    {0x80219C22u, &ResultData::DistanceAccountancyVapor, Form::Dist},
    {0x80219C23u, &ResultData::DistanceAccountancyCanopy, Form::Dist},
    {0x80219C24u, &ResultData::DistanceAccountancyGround, Form::Dist},
    {0x80219E1Au, &ResultData::HeightAccountancyAloft, Form::HeightOnY},
    {0x80219E1Bu, &ResultData::HeightAccountancyVapor, Form::HeightOnY},
    {0x80219E1Cu, &ResultData::HeightAccountancyCanopy, Form::HeightOnY},
    {0x8021DC0Fu, &ResultData::DownwindDSD, Form::Plain},
    {0x8021DC10u, &ResultData::DownwindDSD, Form::Cumulative},
    {0x8021DC11u, &ResultData::AloftDSD, Form::Plain},
    {0x8021DC12u, &ResultData::AloftDSD, Form::Cumulative},
    {0x80219C25u, &ResultData::SprayBlockDSD, Form::Plain},
    {0x80219C26u, &ResultData::SprayBlockDSD, Form::Cumulative},
    {0x80219C27u, &ResultData::CanopyDSD, Form::Plain},
    {0x80219C28u, &ResultData::CanopyDSD, Form::Cumulative},
    {0x80219C3Bu, &ResultData::PointDSD, Form::Plain},
    {0x80219C3Cu, &ResultData::PointDSD, Form::Cumulative},
};

// The applied active of the default material, 18.71 L/ha of tank mix with
// 1.5 % active of specific gravity 1: 0.28065 kg/ha.
constexpr double kActiveKgPerHa = 18.71 * 0.015 * 1.0;
constexpr double kGramsPerHa = kActiveKgPerHa * 1000;                      // numerator 5 "g", denominator 5 "ha"
constexpr double kPoundsPerAcre = kActiveKgPerHa / 0.45359237 * 0.40468564224;  // numerator 3 "lbm", denominator 2 "ac"

int g_dunCalls = 0;
int g_funCalls = 0;
void CountedDun(int32_t* a, float* b, float* c, float* d, float* e, float* f, int32_t* g, int32_t* h, float* i) {
    ++g_dunCalls;
    LinkedEngine().tqdun(a, b, c, d, e, f, g, h, i);
}
void CountedFun(int32_t* a, float* b, float* c, float* d, float* e, float* f, int32_t* g, int32_t* h, float* i) {
    ++g_funCalls;
    LinkedEngine().tqfun(a, b, c, d, e, f, g, h, i);
}

}  // namespace

class PlotSeriesRun : public DefaultRunTest {
protected:
    void UnitPair() {
        Prefs.DepUnitsFraction = 0;
        Prefs.DepUnitsNum = 5;
        Prefs.DepUnitsDen = 5;
        Prefs.FluxUnitsFraction = 0;
        Prefs.FluxUnitsNum = 3;
        Prefs.FluxUnitsDen = 2;
    }
    void Fractions() {
        Prefs.DepUnitsFraction = -1;
        Prefs.FluxUnitsFraction = -1;
    }

    PlotSeriesBuffers out;
};

TEST_F(PlotSeriesRun, EveryResultCodeFromItsCurveInBothUnitSystemsAndDepositionUnits) {
    // The material the hand-worked factors assume.
    ASSERT_EQ(UD.SprayMaterial.RateUnits, 0);
    ASSERT_EQ(UD.SprayMaterial.SprayVolumeRate, 18.71f);
    ASSERT_EQ(UD.SprayMaterial.ActiveFrac, 0.015f);
    ASSERT_EQ(UD.SprayMaterial.SGNonvol, 1.0f);
    ASSERT_GT(RD.Deposition.Count, 10);
    ASSERT_GT(RD.TransportAloft.Count, 2);

    struct Setting { int16_t system; bool fractions; };
    for (const Setting st : {Setting{1, true}, Setting{1, false}, Setting{0, true}, Setting{0, false}}) {
        SetUnitsSystem(st.system);
        st.fractions ? Fractions() : UnitPair();
        const double length = st.system == 0 ? 3.2808 : 1.0;
        const double dep = st.fractions ? 1.0 : kGramsPerHa;
        const double flux = st.fractions ? 1.0 : kPoundsPerAcre;
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " units " << st.system
                                            << (st.fractions ? " fraction" : " unit pair"));
            const ResultCurve& curve = RD.*(c.curve);
            int16_t n = -7;
            ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(c.code), false, n, out));
            ASSERT_EQ(n, curve.Count);
            float sum = 0;
            for (int i = 0; i < n; ++i) {
                const double cx = curve.X[i];
                const double cy = curve.Y[i];
                sum += curve.Y[i];
                double x = cx, y = cy;
                switch (c.form) {
                case Form::Plain: break;
                case Form::DistDep: x = cx * length; y = cy * dep; break;
                case Form::Dist: x = cx * length; break;
                case Form::HeightOnY: x = cy; y = cx * length; break;
                case Form::FluxOnHeight: x = cy * flux; y = cx * length; break;
                case Form::WidthAcross: x = cy * length; y = cx; break;
                case Form::Cumulative: y = sum; break;
                }
                const auto near = [](double expected, float got) {
                    return std::fabs(got - expected) <= 2e-6 * std::fabs(expected) + 1e-30;
                };
                ASSERT_TRUE(near(x, out.X[i])) << "X at " << i << ": " << out.X[i] << " expected " << x;
                ASSERT_TRUE(near(y, out.Y[i])) << "Y at " << i << ": " << out.Y[i] << " expected " << y;
                ASSERT_TRUE(out.Label[i].isEmpty());
            }
            // A cumulative plot ends exactly at the 32-bit sum taken in point order.
            if (c.form == Form::Cumulative && n > 0) {
                EXPECT_EQ(out.Y[n - 1], sum);
            }
        }
    }
}

TEST_F(PlotSeriesRun, TheRunFillsTheCurvesThePlotsShow) {
    // Curves the default scenario (forest canopy, flux plane at the field
    // edge) must fill; otherwise the spot values above check nothing.
    for (const Case& c : kCases) {
        const ResultCurve& curve = RD.*(c.curve);
        if (c.curve == &ResultData::AreaCoverage || c.curve == &ResultData::PointDSD) continue;
        EXPECT_GT(curve.Count, 1) << std::hex << c.code;
    }
}

TEST_F(PlotSeriesRun, TotalAccountancyBarsWithAndWithoutACanopy) {
    const auto last = [](const ResultCurve& c) { return c.Y[c.Count - 1]; };
    for (uint32_t code : {0x80259E1Du, 0x80269E1Eu}) {
        for (int16_t canopy : {int16_t(3), int16_t(0)}) {
            SCOPED_TRACE(testing::Message() << std::hex << code << std::dec << " canopy " << canopy);
            UD.Canopy.Type = canopy;
            int16_t n = 0;
            ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(code), false, n, out));
            QStringList labels;
            QList<float> xs, ys;
            for (int i = 0; i < n; ++i) {
                labels << out.Label[i];
                xs << out.X[i];
                ys << out.Y[i];
            }
            if (canopy != 0) {
                EXPECT_EQ(labels, (QStringList{"Aloft", "Vapor", "Canopy", "Ground"}));
                EXPECT_EQ(xs, (QList<float>{0, 1, 2, 3}));
                EXPECT_EQ(ys, (QList<float>{last(RD.TimeAccountancyAloft), last(RD.TimeAccountancyVapor),
                                            last(RD.TimeAccountancyCanopy), last(RD.TimeAccountancyGround)}));
            } else {
                EXPECT_EQ(labels, (QStringList{"Aloft", "Vapor", "Ground"}));
                EXPECT_EQ(xs, (QList<float>{0, 1, 2}));
                EXPECT_EQ(ys, (QList<float>{last(RD.TimeAccountancyAloft), last(RD.TimeAccountancyVapor),
                                            last(RD.TimeAccountancyGround)}));
            }
        }
    }
    // An empty accountancy curve gives a bar of 0.
    RD.TimeAccountancyVapor = ResultCurve{};
    int16_t n = 0;
    ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(0x80259E1Du), false, n, out));
    EXPECT_EQ(out.Y[1], 0.0f);
}

TEST_F(PlotSeriesRun, EachFactorIsAskedOncePerSeries) {
    EngineApi api = LinkedEngine();
    api.tqdun = &CountedDun;
    api.tqfun = &CountedFun;
    SetEngine(&api);
    struct Count { uint32_t code; int dun; int fun; };
    const Count counts[] = {
        {0x8021FF08u, 1, 0}, {0x80219C1Fu, 1, 0}, {0x8021DC0Eu, 1, 0}, {0x80219C29u, 1, 0},
        {0x8021DE0Au, 0, 1}, {0x8021FF09u, 0, 0}, {0x8021DC0Cu, 0, 0}, {0x80219E15u, 0, 0},
        {0x8011DF05u, 0, 0}, {0x80259E1Du, 0, 0},
    };
    UnitPair();
    for (const Count& c : counts) {
        g_dunCalls = g_funCalls = 0;
        int16_t n = 0;
        ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(c.code), false, n, out));
        EXPECT_EQ(g_dunCalls, c.dun) << std::hex << c.code;
        EXPECT_EQ(g_funCalls, c.fun) << std::hex << c.code;
    }
    // Fractions of applied need no engine.
    Fractions();
    g_dunCalls = g_funCalls = 0;
    int16_t n = 0;
    ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(0x8021FF08u), false, n, out));
    ASSERT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(0x8021DE0Au), false, n, out));
    EXPECT_EQ(g_dunCalls + g_funCalls, 0);
}

TEST_F(PlotSeriesRun, MissingResultsAreAskedForOnlyInteractively) {
    out.X[0] = 42;
    const PlotCode deposition = static_cast<PlotCode>(0x8021FF08u);

    // Without a run: the question, and declining leaves n and the arrays alone.
    RD.Valid = 0;
    SetCalculateQuery([] { return QueryCalculate() != 0; });
    Script().answer(MsgResult::Cancel);
    int16_t n = -5;
    EXPECT_FALSE(GetPlotSeries(UD, RD, deposition, true, n, out));
    EXPECT_EQ(n, -5);
    EXPECT_EQ(out.X[0], 42.0f);
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("Calculations must be performed before continuing. Perform them now?")});

    // With no question installed the answer is no, without a box.
    Script().reset();
    SetCalculateQuery(nullptr);
    EXPECT_FALSE(GetPlotSeries(UD, RD, deposition, true, n, out));
    EXPECT_TRUE(Script().texts().isEmpty());

    // Not interactive: whatever the records hold, without asking.
    EXPECT_TRUE(GetPlotSeries(UD, RD, deposition, false, n, out));
    EXPECT_EQ(n, RD.Deposition.Count);
    ResultData empty;
    EXPECT_TRUE(GetPlotSeries(UD, empty, deposition, false, n, out));
    EXPECT_EQ(n, 0);

    // After a run whose transport curve is empty the transport plot asks
    // again; the deposition plot does not.
    RD.Valid = -1;
    RD.TransportAloft = ResultCurve{};
    SetCalculateQuery([] { return QueryCalculate() != 0; });
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(GetPlotSeries(UD, RD, static_cast<PlotCode>(0x8021DE0Au), true, n, out));
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(GetPlotSeries(UD, RD, deposition, true, n, out));
    EXPECT_EQ(Script().texts().size(), 1);

    // Drop size, composite, toolbox and unknown codes never ask; the last
    // three leave n as it was.
    RD.Valid = 0;
    EXPECT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(0x8011DF01u), true, n, out));
    EXPECT_EQ(n, UD.DSD[0].NumDrop);
    for (uint32_t code : {0x8012DC00u, 0x8031FF34u, 0x80319C37u, 0x12345678u}) {
        n = 99;
        EXPECT_TRUE(GetPlotSeries(UD, RD, static_cast<PlotCode>(code), true, n, out)) << std::hex << code;
        EXPECT_EQ(n, 99) << std::hex << code;
    }
    EXPECT_EQ(Script().texts().size(), 1);
}

TEST(PlotSeries, InitialDistributionsFromTheScenarioSlots) {
    UserData u;
    u.DSD[1].NumDrop = 3;
    u.DSD[1].Diam = {100, 200, 300};
    u.DSD[1].Frac = {0.1f, 0.7f, 0.2f};
    u.DSD[2].NumDrop = 150;  // damaged: no more than the table holds
    ResultData r;
    PlotSeriesBuffers out;
    int16_t n = 0;
    ASSERT_TRUE(GetPlotSeries(u, r, static_cast<PlotCode>(0x8011DC02u), false, n, out));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(out.X[2], 300.0f);
    EXPECT_EQ(out.Y[1], 0.7f);
    ASSERT_TRUE(GetPlotSeries(u, r, static_cast<PlotCode>(0x8011DC06u), false, n, out));
    EXPECT_EQ(out.Y[0], 0.1f);
    EXPECT_EQ(out.Y[1], 0.1f + 0.7f);
    EXPECT_EQ(out.Y[2], (0.1f + 0.7f) + 0.2f);
    ASSERT_TRUE(GetPlotSeries(u, r, static_cast<PlotCode>(0x8011DC03u), false, n, out));
    EXPECT_EQ(n, kMaxDropClasses);

    // Arrays shorter than a series may need are refused before any write.
    std::vector<float> x(10, -1.0f), y(10, -1.0f);
    std::vector<QString> labels(10);
    EXPECT_THROW(GetPlotSeries(u, r, static_cast<PlotCode>(0x8011DC02u), false, n, x, y, labels), std::out_of_range);
    EXPECT_EQ(x[0], -1.0f);
}

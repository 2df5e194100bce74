// The settling velocity series: how the program asks the engine for them,
// and what the linked engine answers.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/PlotSeries.h"

namespace {

constexpr PlotCode kCarrier = static_cast<PlotCode>(0x80119C38u);
constexpr PlotCode kActive = static_cast<PlotCode>(0x80119C39u);

// ---- an engine double: what the program hands over ---------------------------

struct SetlCall {
    int calls = 0;
    float vmd = 0;
    float sgCarrier = 0;
    int32_t reported = 0;  // the count the double reports
};
SetlCall g_setl;
float g_dv05 = 0;
int32_t g_dsrnCount = -1;

void FakeDsrn(int32_t*, int32_t* count, float*, float*, float* dv05, float* span, float* dv01, float* dv09,
              float* pct, float* drift) {
    g_dsrnCount = *count;
    *dv05 = g_dv05;
    *span = *dv01 = *dv09 = *pct = *drift = -1;
}

// Carrier: diameters 10 + i, speeds 0.1 i; active: diameters 20 + i,
// speeds 0.2 i; at most 1001 written whatever count it reports. It also
// changes the material inside the image, which must come back.
void FakeSetl(uint8_t* material, float* vmd, int32_t* count, float* cd, float* cv, float* ad, float* av) {
    ++g_setl.calls;
    g_setl.vmd = *vmd;
    SprayMaterialData m;
    EngineImage image = ToEngineImage(m);
    std::copy(material, material + kSprayMaterialImageSize, image.data());
    FromEngineImage(image, m);
    g_setl.sgCarrier = m.SGCarrier;
    m.EvapRate = 12.5f;
    image = ToEngineImage(m);
    std::copy(image.data(), image.data() + kSprayMaterialImageSize, material);
    const int written = std::min(g_setl.reported, int32_t(1001));
    for (int i = 0; i < written; ++i) {
        cd[i] = 10.0f + i;
        cv[i] = 0.1f * i;
        ad[i] = 20.0f + i;
        av[i] = 0.2f * i;
    }
    *count = g_setl.reported;
}

class SettlingCall : public ::testing::Test {
protected:
    void SetUp() override {
        m_system = GetUnitsSystem();
        api = LinkedEngine();
        api.tqdsrn = &FakeDsrn;
        api.tqsetl = &FakeSetl;
        SetEngine(&api);
        g_setl = {};
        scenario.DSD[0].NumDrop = 3;
        scenario.SprayMaterial.SGCarrier = 1.25f;
    }
    void TearDown() override {
        SetEngine(nullptr);
        SetUnitsSystem(m_system);
    }
    EngineApi api{};
    UserData scenario;
    ResultData results;
    PlotSeriesBuffers out;

private:
    int16_t m_system = 0;
};

}  // namespace

TEST_F(SettlingCall, Dv05OfSlotZeroAndTheMaterialGoToTheEngine) {
    SetUnitsSystem(1);
    g_dv05 = 245.5f;
    g_setl.reported = 5;
    int16_t n = 0;
    ASSERT_TRUE(GetPlotSeries(scenario, results, kCarrier, false, n, out));
    EXPECT_EQ(g_dsrnCount, 3);
    EXPECT_EQ(g_setl.vmd, 245.5f);
    EXPECT_EQ(g_setl.sgCarrier, 1.25f);
    EXPECT_EQ(scenario.SprayMaterial.EvapRate, 12.5f);  // converted back after the call
    ASSERT_EQ(n, 5);
    EXPECT_EQ(out.X[4], 14.0f);
    EXPECT_EQ(out.Y[4], 0.1f * 4);

    ASSERT_TRUE(GetPlotSeries(scenario, results, kActive, false, n, out));
    ASSERT_EQ(n, 5);
    EXPECT_EQ(out.X[4], 24.0f);
    EXPECT_EQ(out.Y[4], 0.2f * 4);
}

TEST_F(SettlingCall, SpeedsInTheDisplayUnitAndCountWithinTheArrays) {
    struct Case { int16_t system; int32_t reported; int16_t n; };
    const Case cases[] = {{0, 7, 7}, {1, 1001, 1001}, {0, 40000, 1001}, {1, -3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "units " << c.system << " reported " << c.reported);
        SetUnitsSystem(c.system);
        g_setl.reported = c.reported;
        int16_t n = -1;
        ASSERT_TRUE(GetPlotSeries(scenario, results, kCarrier, false, n, out));
        ASSERT_EQ(n, c.n);
        if (n > 6) {
            const double v = 0.1f * 6;
            EXPECT_FLOAT_EQ(out.Y[6], c.system == 0 ? v / 0.44704 : v);  // mph in English units
            EXPECT_EQ(out.X[6], 16.0f);  // µm in both
        }
    }
}

// ---- the linked engine ------------------------------------------------------

namespace {

// Measured terminal speeds of water drops in still air (Gunn and Kinzer),
// the engine's drag law to within 10 %.
struct Terminal { float diameter; double speed; };
constexpr Terminal kWater[] = {{100, 0.27}, {200, 0.72}, {300, 1.17}, {500, 2.06}, {1000, 4.03}};

// The speed at diameter d, linearly between the series' points; NaN outside.
double SpeedAt(const PlotSeriesBuffers& s, int n, double d) {
    for (int i = 1; i < n; ++i) {
        if (s.X[i - 1] <= d && d <= s.X[i]) {
            const double t = (d - s.X[i - 1]) / (s.X[i] - s.X[i - 1]);
            return s.Y[i - 1] + t * (s.Y[i] - s.Y[i - 1]);
        }
    }
    return std::nan("");
}

class SettlingEngine : public ::testing::Test {
protected:
    void SetUp() override {
        m_system = GetUnitsSystem();
        SetUnitsSystem(1);
        // A spray of 150 to 800 µm about a median near 300 µm.
        DropSizeData& d = scenario.DSD[0];
        const float diam[] = {150, 200, 250, 300, 350, 450, 600, 800};
        const float frac[] = {0.05f, 0.1f, 0.15f, 0.2f, 0.2f, 0.15f, 0.1f, 0.05f};
        d.NumDrop = 8;
        std::copy(std::begin(diam), std::end(diam), d.Diam.begin());
        std::copy(std::begin(frac), std::end(frac), d.Frac.begin());
        scenario.SprayMaterial.SGCarrier = 1.0f;
        scenario.SprayMaterial.SGNonvol = 2.5f;
    }
    void TearDown() override { SetUnitsSystem(m_system); }

    // The linked engine's series, skipping the test while its settling
    // model is not there (it then answers with no points).
    int16_t Series(PlotCode code, PlotSeriesBuffers& s) {
        int16_t n = 0;
        EXPECT_TRUE(GetPlotSeries(scenario, results, code, false, n, s));
        return n;
    }
    UserData scenario;
    ResultData results;

private:
    int16_t m_system = 0;
};

}  // namespace

TEST_F(SettlingEngine, WaterAndADenserMaterialAgainstMeasuredSpeeds) {
    PlotSeriesBuffers carrier, active;
    const int16_t n = Series(kCarrier, carrier);
    ASSERT_EQ(Series(kActive, active), n);
    ASSERT_LE(n, kMaxSettlingPoints);
    ASSERT_GE(n, 10);

    // The series covers the distribution: at least 150 to 800 µm.
    EXPECT_LE(carrier.X[0], 150.0f);
    EXPECT_GE(carrier.X[n - 1], 800.0f);
    int checked = 0;
    for (const Terminal& t : kWater) {
        const double v = SpeedAt(carrier, n, t.diameter);
        if (std::isnan(v)) continue;
        EXPECT_NEAR(v, t.speed, 0.1 * t.speed) << t.diameter << " µm";
        ++checked;
    }
    EXPECT_GE(checked, 3);
    for (int i = 1; i < n; ++i) {
        ASSERT_GT(carrier.X[i], carrier.X[i - 1]) << i;
        ASSERT_GT(carrier.Y[i], carrier.Y[i - 1]) << i;
        ASSERT_GT(active.Y[i], active.Y[i - 1]) << i;
    }
    // The denser material settles faster at every size.
    for (int i = 0; i < n; i += 10) {
        const double va = SpeedAt(active, n, carrier.X[i]);
        if (!std::isnan(va)) {
            EXPECT_GT(va, carrier.Y[i]) << carrier.X[i] << " µm";
        }
    }
}

TEST_F(SettlingEngine, TheSeriesFollowTheDistributionAndTheMaterialWithoutARun) {
    PlotSeriesBuffers before, after;
    const int16_t n0 = Series(kActive, before);

    // A finer first distribution moves the diameters.
    const UserData kept = scenario;
    for (int i = 0; i < scenario.DSD[0].NumDrop; ++i) scenario.DSD[0].Diam[static_cast<size_t>(i)] /= 3;
    const int16_t n1 = Series(kActive, after);
    EXPECT_TRUE(n1 != n0 || !std::equal(before.X.begin(), before.X.begin() + n0, after.X.begin()));

    // A denser active material is faster at the same diameter.
    scenario = kept;
    scenario.SprayMaterial.SGNonvol = 5.0f;
    const int16_t n2 = Series(kActive, after);
    ASSERT_EQ(n2, n0);
    EXPECT_GT(after.Y[n0 / 2], before.Y[n0 / 2]);

    // Speeds in mph in English units.
    scenario = kept;
    SetUnitsSystem(0);
    const int16_t n3 = Series(kActive, after);
    ASSERT_EQ(n3, n0);
    EXPECT_NEAR(after.Y[n0 / 2], before.Y[n0 / 2] / 0.44704, 1e-5 * after.Y[n0 / 2]);
}

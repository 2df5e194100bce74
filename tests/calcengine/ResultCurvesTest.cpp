// The result curves mean what their codes say and agree with each other and
// with the summary numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>

#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

double sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

// Volume median of an incremental distribution.
double median(const std::vector<float>& d, const std::vector<float>& f) {
    double c = 0;
    for (size_t i = 0; i < f.size(); ++i)
        if ((c += f[i]) >= 0.5) return d[i];
    return d.back();
}

class Curves : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Six passes 3 m up in a 4 m/s wind over bare ground.
        ScenarioBuilder b;
        b.noCanopy().releaseHeight(3.0).windSpeed(4.0).sprayLines(6, 1).fluxPlane(20.0);
        run_ = new RunOutput(runSequence(b.data()));
        swath_ = 18.2882;
    }
    static void TearDownTestSuite() { delete run_; }
    static const RunOutput& r() { return *run_; }
    static RunOutput* run_;
    static double swath_;
};
RunOutput* Curves::run_ = nullptr;
double Curves::swath_ = 0;

TEST_F(Curves, DepositionSpansTheBlockAndDownwindDomain) {
    ASSERT_TRUE(r().checkPassed);
    EXPECT_EQ(r().x[0].front(), 0.0f);
    EXPECT_EQ(r().x[0].back(), 795.0f);
    EXPECT_NEAR(r().x[10].front(), -6 * swath_, 1e-3);
    EXPECT_EQ(r().x[10].back(), 0.0f);
    for (int code : {0, 10, 29})
        for (float v : r().y[static_cast<size_t>(code)]) ASSERT_GE(v, 0.0f) << code;
}

// What the curves hold and what the summary says are the same deposit:
// the deposition integrated over the block (downwind) is the share of the
// applied passes that landed there.
TEST_F(Curves, SummaryAgreesWithTheDepositionCurves) {
    const double applied = 6 * swath_;
    EXPECT_NEAR(100.0 * r().integral(10, -1e9, 0.0) / applied, r().appEff, 1.0);
    EXPECT_NEAR(100.0 * r().integral(0, 0.0, 1e9) / applied, r().downwindDep, 0.2);
}

TEST_F(Curves, PondIsTheMeanOverItsWidth) {
    for (double x : {0.0, 10.0, 100.0})
        EXPECT_NEAR(r().at(1, x), r().integral(0, x, x + 63.6) / 63.6, 0.01 * r().at(1, x) + 1e-7) << x;
    EXPECT_LE(r().x[1].back() + 63.6, 795.0 + 1e-3);
}

TEST_F(Curves, DropSizeDistributionsAddUpAndDriftIsFiner) {
    for (int code : {19, 20, 21, 30}) {
        ASSERT_FALSE(r().y[static_cast<size_t>(code)].empty()) << code;
        EXPECT_NEAR(sum(r().y[static_cast<size_t>(code)]), 1.0, 1e-4) << code;
        EXPECT_EQ(r().x[static_cast<size_t>(code)], r().diameters) << code;
    }
    EXPECT_TRUE(r().y[27].empty()) << "no canopy, no canopy distribution";
    const double block = median(r().x[19], r().y[19]);
    const double down = median(r().x[20], r().y[20]);
    const double aloft = median(r().x[21], r().y[21]);
    EXPECT_LT(down, 0.8 * block);
    EXPECT_LT(aloft, block);
}

TEST_F(Curves, SwathOverlapAtTheSwathWidthIsTheSummary) {
    const auto& widths = r().x[4];
    ASSERT_GT(widths.size(), 10u);
    ASSERT_EQ(r().x[5], widths);
    for (size_t i = 1; i < widths.size(); ++i) ASSERT_GT(widths[i], widths[i - 1]);
    // One pass's deposit spread over the lane: mean × width is the same.
    const double product = r().y[5][0] * widths[0];
    for (size_t i = 0; i < widths.size(); ++i) EXPECT_NEAR(r().y[5][i] * widths[i], product, 1e-3 * product);
    EXPECT_NEAR(r().at(4, swath_), r().cov, 0.02);
    EXPECT_NEAR(r().at(5, swath_), r().meanDep, 0.01);
    // Narrow lanes even the deposit out.
    EXPECT_LT(r().y[4].front(), r().cov);
}

// Transport aloft through the flux plane, summed over height, is the
// airborne share of the passes there, which the fraction aloft reports.
TEST_F(Curves, TransportAloftMatchesTheFractionAloft) {
    ASSERT_FALSE(r().x[2].empty());
    double flux = 0;
    for (size_t i = 1; i < r().x[2].size(); ++i) flux += r().y[2][i] * (r().x[2][i] - r().x[2][i - 1]);
    EXPECT_NEAR(flux / (6 * swath_), r().at(6, 20.0), 0.03);
    ASSERT_EQ(r().x[3], r().x[2]);
    for (size_t i = 0; i < r().x[3].size(); ++i) EXPECT_EQ(r().y[3][i] > 0, r().y[2][i] > 0) << i;
    for (size_t i = 1; i < r().y[6].size(); ++i) EXPECT_LE(r().y[6][i], r().y[6][i - 1] + 1e-6);
}

TEST_F(Curves, LayoutAreaAndStreamCurves) {
    // The nominal layout lays each pass over its swath.
    double laid = 0;
    for (size_t i = 1; i < r().x[28].size(); ++i)
        laid += r().y[28][i - 1] * (r().x[28][i] - r().x[28][i - 1]) * (r().x[28][i] > r().x[28][i - 1]);
    EXPECT_NEAR(laid, 6 * swath_, 1e-2);
    // All of the block carries some deposit; less and less of it each level.
    EXPECT_FLOAT_EQ(r().y[26].front(), 100.0f);
    for (size_t i = 1; i < r().y[26].size(); ++i) EXPECT_LE(r().y[26][i], r().y[26][i - 1]);
    // The stream takes the deposition; its auxiliary curve one pass of it.
    EXPECT_EQ(r().x[7], r().x[0]);
    EXPECT_EQ(r().y[7], r().y[0]);
    EXPECT_EQ(r().x[8], r().x[0]);
    for (size_t i = 0; i < r().y[8].size(); ++i) EXPECT_LE(r().y[8][i], r().y[0][i] + 1e-6);
    EXPECT_TRUE(r().y[11].empty());
}

// The AT-502 without its propeller speed, its nozzles 1 m right of their
// places: the passes flown back release 2 m left of those flown out.
ScenarioBuilder nozzlesRight() {
    ScenarioBuilder b = at502(aerialTrial());
    b.f32(L::ud::Aircraft + L::ac::PropRPM, 0).sprayLines(20);
    return movedRight(b, 1.0);
}

// The spray block is flown back and forth, line after line: where the two
// ways differ its passes lay them in turn, so that inside the block it
// repeats every two swaths and varies as the summary's passes overlapped
// at the swath width do. The engine before laid every pass as the two
// ways' mean (the guide's first aerial run: a COV of 0.137 inside the
// block, the summary's 0.168). Inside a block of 20 swaths, two swaths
// clear of either edge, the curve's standard deviation is the summary's
// (COV × mean deposition) within 1 %. The summary's passes go on without
// end: its mean holds what passes further upwind would lay there, which a
// finite block lacks (1.6 % of the guide run's); read off the deposition
// downwind of the block, where the same passes lay it, that makes up the
// difference within 1 %.
struct BlockRow {
    const char* name;
    ScenarioBuilder b;
};
// Blocks of 20 lines whose passes differ by the way they are flown.
std::vector<BlockRow> twoWayBlocks() {
    return {
        {"the guide's first aerial run", guideRun()},
        {"Bell 47G-3B at 370 rpm", bell47(aerialTrial(), 370).sprayLines(20)},
        {"AT-502 without propeller speed, nozzles 1 m right", nozzlesRight()},
    };
}

TEST(SprayBlockCurve, InsideTheBlockItVariesAsTheSummarysPassesFlownBackAndForth) {
    for (const BlockRow& r : twoWayBlocks()) {
        SCOPED_TRACE(r.name);
        const RunOutput o = runSequence(ScenarioBuilder(r.b).data());
        ASSERT_TRUE(o.checkPassed);
        const std::vector<float>&x = o.x[10], &y = o.y[10];
        ASSERT_GT(x.size(), 1000u);
        const double width = -x.front(), swath = width / 20;
        double s = 0, s2 = 0, beyond = 0;
        int n = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            if (x[i] < -18 * swath || x[i] > -2 * swath) continue;
            s += y[i];
            s2 += double(y[i]) * y[i];
            ++n;
            for (double at = x[i] + width; at <= o.x[0].back(); at += width) beyond += o.at(0, at);
        }
        const double mean = s / n, spread = std::sqrt(s2 / n - mean * mean);
        EXPECT_NEAR(spread, o.cov * o.meanDep, 0.01 * o.cov * o.meanDep) << "COV " << spread / mean;
        EXPECT_NEAR(mean + beyond / n, o.meanDep, 0.01 * o.meanDep) << "mean " << mean;
    }
}

// The spray block statistics read the swath curves (codes 4 and 5): at the
// run's own swath they give the summary's COV and mean deposition, which
// View, Numerical Values shows. A boom's COV dips sharply at its own width;
// the curves' even widths stepped over the dip (the trial's 12 m boom read
// 0.0346 at 12 m against the summary's 0.0308).
TEST(SprayBlockStatistics, AtTheRunsOwnSwathTheyReadTheSummary) {
    std::vector<BlockRow> rows = twoWayBlocks();
    rows.push_back({"the trial's 12 m boom", groundTrial(0.5, 200, 3)});
    rows.push_back({"the trial's boom 0.25 m right", movedRight(groundTrial(0.5, 200, 3), 0.25)});
    for (BlockRow& r : rows) {
        SCOPED_TRACE(r.name);
        RunOutput o = runSequence(r.b.data());
        ASSERT_TRUE(o.checkPassed);
        int32_t count = static_cast<int32_t>(o.x[4].size()), width = 1;
        float swath = L::f32(r.b.data(), L::ud::Control + L::ctl::SwathWidth), cov = -1, mean = -1;
        tqcov(&count, o.y[4].data(), o.x[4].data(), o.y[5].data(), &width, &cov, &swath, &mean);
        EXPECT_NEAR(cov, o.cov, 1e-5 * o.cov);
        EXPECT_NEAR(mean, o.meanDep, 1e-5 * o.meanDep);
    }
}

// One drop size: the number of drops is the deposited volume over the drop's.
TEST(NumberDeposition, DepositedVolumeOverDropVolume) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).evaporates(false);
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 150.0, 2.0, 1, 150.0, 150.0);
    const RunOutput r = runSequence(b.data());
    ASSERT_TRUE(r.checkPassed);
    // 18.71 L/ha of a mix of density 1000 kg/m³, drops of 150 um.
    const double litresPerM2 = 18.71 / 1e4;
    const double dropLitres = 3.14159265 / 6.0 * std::pow(150e-6, 3) * 1000.0;
    for (double x : {0.0, 5.0, 20.0})
        EXPECT_NEAR(r.at(29, x), r.at(0, x) * litresPerM2 / dropLitres / 1e4, 1e-3 * r.at(29, x) + 1e-9) << x;
}

TEST(CanopyCurves, PenetrationThroughTheCanopy) {
    ScenarioBuilder b;
    const RunOutput r = runSequence(b.data());  // the forest of a new scenario
    ASSERT_TRUE(r.checkPassed);
    ASSERT_GT(r.x[11].size(), 2u);
    EXPECT_NEAR(r.x[11].back(), 21.336, 1e-3);
    EXPECT_NEAR(r.y[11].back(), 1.0, 1e-6);
    for (size_t i = 1; i < r.y[11].size(); ++i) EXPECT_GE(r.y[11][i], r.y[11][i - 1] - 1e-9);
    EXPECT_LT(r.y[11].front(), 0.5) << "a forest takes most of the spray";
    EXPECT_NEAR(sum(r.y[27]), 1.0, 1e-4);
    EXPECT_GT(r.canDep, 50.0f);
}

TEST(HalfBoom, EdgeLineSpraysFromItsUpwindHalf) {
    ScenarioBuilder full;
    full.noCanopy().releaseHeight(3.0).windSpeed(4.0).sprayLines(4);
    ScenarioBuilder half = full;
    half.i16(L::ud::Control + L::ctl::HalfBoom, 1);
    const RunOutput f = runSequence(full.data());
    const RunOutput h = runSequence(half.data());
    EXPECT_LT(h.downwindDep, 0.8f * f.downwindDep);
    EXPECT_LT(h.at(0, 50.0), f.at(0, 50.0));
    // The layout's edge line ends at its flight line, half a swath inside.
    EXPECT_NEAR(h.x[28].back(), -0.5 * 18.2882, 1e-3);
    EXPECT_EQ(f.x[28].back(), 0.0f);
}

}  // namespace

// The deposition curve holds its deposit to its last point: what lands just
// short of the downwind limit includes what the clouds lay after passing
// it, so the curve's end reads what a run to a farther limit reads there.
TEST(DepositionCurve, HoldsItsDepositToTheEnd) {
    struct Case { const char* name; std::function<void(ScenarioBuilder&)> set; };
    const Case cases[] = {
        {"one pass 3 m up", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).sprayLines(1); }},
        {"one pass, stable", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).sprayLines(1).stability(6); }},
        {"ground boom", [](ScenarioBuilder& b) { b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0).sprayLines(1); }},
    };
    for (const Case& c : cases) {
        ScenarioBuilder b;
        c.set(b);
        b.maxDistance(300.0);
        ScenarioBuilder farther = b;
        farther.maxDistance(600.0);
        const RunOutput r = runSequence(b.data()), f = runSequence(farther.data());
        ASSERT_TRUE(r.checkPassed) << c.name;
        for (const double x : {300.0, 290.0, 270.0})
            EXPECT_NEAR(r.at(0, x) / f.at(0, x), 1.0, 0.03) << c.name << " at " << x << " m";
    }
}

// The fraction aloft (6) and the summary's airborne drift are one quantity:
// the active neither on the ground, where its deposits land, nor caught by
// the canopy before a distance; at the downwind limit it is the airborne
// drift. Read from each cloud's centre instead of where its deposits land,
// the curve ended up to 1 % of itself above the summary (16.28 % against
// 16.10 % on a fine aerial spray).
namespace {

struct AloftCase {
    const char* name;
    bool aerial, fine, evaporates, canopy;
};
void PrintTo(const AloftCase& c, std::ostream* os) { *os << c.name; }

class FractionAloft : public ::testing::TestWithParam<AloftCase> {};

TEST_P(FractionAloft, EndsAtTheAirborneDriftAndFallsWithTheDeposit) {
    const AloftCase& c = GetParam();
    ScenarioBuilder b;
    const int lines = 6;
    if (c.aerial) {
        b.releaseHeight(c.canopy ? 30.48 : 3.0).windSpeed(4.0).sprayLines(lines);
        if (!c.canopy) b.noCanopy();
    } else {
        b.groundBoom(0.8, 12.0).windSpeed(3.0).sprayLines(lines);
        if (c.canopy) b.heightCanopy(0.4);
        else b.noCanopy();
    }
    b.allSlots(c.fine ? 120.0 : 450.0, 2.2).evaporates(c.evaporates);
    const RunOutput r = runSequence(b.data());
    ASSERT_TRUE(r.checkPassed);
    const auto& y = r.y[6];
    ASSERT_GT(y.size(), 100u);
    EXPECT_EQ(r.x[6].back(), 795.0f);
    EXPECT_NEAR(100.0 * y.back(), r.airborneDrift, 2e-6 * r.airborneDrift + 1e-6);
    EXPECT_NEAR(r.appEff + r.downwindDep + r.canDep + r.airborneDrift, 100.0, 1e-4);
    for (size_t i = 1; i < y.size(); ++i) ASSERT_LE(y[i], y[i - 1]) << r.x[6][i];
    if (c.canopy) return;
    // Without a canopy only landing takes the spray out of the air: the
    // curve falls by the deposit between two distances, over the applied.
    const double applied = lines * L::f32(b.data(), L::ud::Control + L::ctl::SwathWidth);
    EXPECT_NEAR(100.0 * (1.0 - y.front()), r.appEff, 2e-6 * 100.0);
    EXPECT_NEAR(100.0 * (y.front() - y.back()), r.downwindDep, 2e-6 * 100.0);
    for (const auto& [from, to] : {std::pair{0.0, 10.0}, std::pair{10.0, 100.0}, std::pair{100.0, 795.0}}) {
        const double fall = r.at(6, from) - r.at(6, to);
        EXPECT_NEAR(fall, r.integral(0, from, to) / applied, 0.01 * fall + 1e-6) << from << " to " << to << " m";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FractionAloft,
    ::testing::Values(AloftCase{"AerialFineWater", true, true, true, false},
                      AloftCase{"AerialCoarseOil", true, false, false, false},
                      AloftCase{"AerialFineOilForest", true, true, false, true},
                      AloftCase{"AerialCoarseWaterForest", true, false, true, true},
                      AloftCase{"GroundFineOil", false, true, false, false},
                      AloftCase{"GroundCoarseWater", false, false, true, false},
                      AloftCase{"GroundFineWaterCrop", false, true, true, true},
                      AloftCase{"GroundCoarseOilCrop", false, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The transport aloft by height (code 2) and the concentration (code 3) at
// a flux plane reach as high as the cloud has spread there: the profile
// falls away at its top, where nothing is piled, and holds all that
// crosses the plane. A grid that stopped short of a spread cloud piled what
// lay above into its top bins, so the profile rose there.
TEST(HeightProfiles, FallAwayAtTheTopOfTheCloud) {
    struct Case {
        const char* what;
        std::function<ScenarioBuilder()> scenario;
        double plane;
    };
    const Case cases[] = {
        {"aerial trial, 790 m", [] { return aerialTrial(); }, 790},
        {"aerial trial, 200 m", [] { return aerialTrial(); }, 200},
        {"aerial trial over a 1 m crop, 200 m", [] { ScenarioBuilder b = aerialTrial(); b.heightCanopy(1.0); return b; }, 200},
        {"aerial trial in unstable air, 790 m", [] { ScenarioBuilder b = aerialTrial(); b.stability(1); return b; }, 790},
        {"new file, 790 m", [] { return ScenarioBuilder(); }, 790},
        {"ground boom, 200 m", [] { return groundTrial(0.5, 200.0, 3.0); }, 200},
        {"5 m over a 2 m crop, stable, 500 m", [] { ScenarioBuilder b; b.heightCanopy(2.0).releaseHeight(5.0).stability(6); return b; }, 500},
    };
    for (const Case& c : cases) {
        ScenarioBuilder b = c.scenario();
        b.fluxPlane(c.plane);
        const RunOutput r = runSequence(b.data());
        ASSERT_TRUE(r.checkPassed) << c.what;
        const std::vector<float>& z = r.x[2];
        const std::vector<float>& t = r.y[2];
        ASSERT_GT(z.size(), 10u) << c.what;
        ASSERT_EQ(r.x[3], z) << c.what;
        double peak = 0, total = 0;
        for (size_t i = 0; i < t.size(); ++i) peak = std::max(peak, double(t[i]));
        for (size_t i = 1; i < t.size(); ++i) total += 0.5 * (t[i] + t[i - 1]) * (z[i] - z[i - 1]);
        ASSERT_GT(peak, 0.0) << c.what;
        const size_t top = t.size() - 1;
        EXPECT_LE(t[top], t[top - 1]) << c.what;
        EXPECT_LT(t[top], 1e-3 * peak) << c.what << ": the top holds " << t[top] / peak << " of the peak";
        EXPECT_LE(r.y[3][top], r.y[3][top - 1]) << c.what;
        // What the top bin holds is no pile: a thin tail.
        EXPECT_LT(t[top] * (z[top] - z[top - 1]), 1e-4 * total) << c.what;
    }
}

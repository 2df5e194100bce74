// The model's response to each input, as pairs of runs that differ in one
// thing, and its orders of magnitude against published field data.
#include <gtest/gtest.h>

#include <functional>

#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;

namespace {

// A fixed wing spraying a medium spray 3 m over bare ground in a 4 m/s wind.
ScenarioBuilder aerialBase() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).windSpeed(4.0);
    return b;
}

// Deposition (fraction of applied × m) over a band downwind: from 50 to
// 150 m, where buffer zones are drawn, unless the pair says otherwise.
double inBand(ScenarioBuilder b, double from, double to) {
    const RunOutput r = runSequence(b.data());
    EXPECT_TRUE(r.checkPassed);
    return r.integral(0, from, to);
}

struct Pair {
    const char* name;
    std::function<void(ScenarioBuilder&)> change;
    bool more;  // the change gives more deposition in the band
    std::function<ScenarioBuilder()> base = aerialBase;
    double from = 50.0, to = 150.0;
};

class Trend : public ::testing::TestWithParam<Pair> {};

TEST_P(Trend, DepositionInTheBand) {
    const Pair& p = GetParam();
    const ScenarioBuilder base = p.base();
    ScenarioBuilder changed = base;
    p.change(changed);
    const double before = inBand(base, p.from, p.to), after = inBand(changed, p.from, p.to);
    ASSERT_GT(before, 0.0);
    if (p.more) {
        EXPECT_GT(after, 1.1 * before) << p.name;
    } else {
        EXPECT_LT(after, 0.9 * before) << p.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Trend,
    ::testing::Values(
        Pair{"FinerDrops", [](ScenarioBuilder& b) { b.allSlots(150.0, 2.4); }, true},
        Pair{"HigherRelease", [](ScenarioBuilder& b) { b.releaseHeight(6.0); }, true},
        Pair{"StrongerWind", [](ScenarioBuilder& b) { b.windSpeed(7.0); }, true},
        // Drops that shrink travel further before they land: a light wind
        // gives them the time.
        Pair{"Evaporation", [](ScenarioBuilder& b) { b.evaporates(true); }, true,
             [] {
                 ScenarioBuilder b = aerialBase();
                 b.windSpeed(2.0).evaporates(false);
                 return b;
             }},
        Pair{"HotDryAir", [](ScenarioBuilder& b) { b.temperature(32.0).humidity(25.0); }, true},
        // Inversions keep the drifting cloud near the ground.
        Pair{"StableAir", [](ScenarioBuilder& b) { b.stability(6); }, true,
             [] {
                 ScenarioBuilder b = aerialBase();
                 b.windSpeed(2.0);
                 return b;
             }},
        // Convection dilutes the drifting cloud upwards: less lands, more
        // stays airborne (see UnstableAirKeepsMoreAloft).
        Pair{"UnstableAir", [](ScenarioBuilder& b) { b.stability(0); }, false},
        Pair{"Canopy", [](ScenarioBuilder& b) { b.heightCanopy(1.0); }, false},
        Pair{"CoarserDrops", [](ScenarioBuilder& b) { b.allSlots(400.0, 2.4); }, false},
        Pair{"GroundBoomFinerDrops", [](ScenarioBuilder& b) { b.allSlots(150.0, 2.4); }, true,
             [] {
                 ScenarioBuilder b;
                 b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0);
                 return b;
             }},
        // Near a boom, where its drift lands (the field trials' set-up); far
        // out a stronger wind dilutes the fine cloud of a deep block (see
        // GroundBoomStrongerWindDriftsMore).
        Pair{"GroundBoomStrongerWind", [](ScenarioBuilder& b) { b.windSpeed(6.0); }, true,
             [] { return groundTrial(0.5, 200, 3.0); }, 3.0, 20.0}),
    [](const auto& info) { return std::string(info.param.name); });

// A stronger wind takes more of a boom's spray past the edge, and more of
// that stays airborne.
TEST(TrendAloft, GroundBoomStrongerWindDriftsMore) {
    ScenarioBuilder calm, windy;
    calm.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0);
    windy.noCanopy().groundBoom(0.5, 12.0).windSpeed(6.0);
    const RunOutput c = runSequence(calm.data()), w = runSequence(windy.data());
    EXPECT_GT(w.downwindDep + w.airborneDrift, 1.1f * (c.downwindDep + c.airborneDrift));
    EXPECT_GT(w.airborneDrift, 1.1f * c.airborneDrift);
}

TEST(TrendAloft, UnstableAirKeepsMoreAloft) {
    ScenarioBuilder neutral = aerialBase();
    ScenarioBuilder unstable = aerialBase();
    unstable.stability(0);
    const RunOutput n = runSequence(neutral.data());
    const RunOutput u = runSequence(unstable.data());
    EXPECT_GT(u.airborneDrift, 1.2f * n.airborneDrift);
}

// Released high, a fine spray's cores drift aloft in neutral air; moderate
// convection brings them down within a few hundred metres.
TEST(TrendAloft, UnstableAirBringsAnElevatedFineCloudDown) {
    ScenarioBuilder neutral;
    neutral.noCanopy().releaseHeight(60.0).windSpeed(3.0).allSlots(60.0, 2.4);
    ScenarioBuilder unstable = neutral;
    unstable.stability(1);
    const double n = runSequence(neutral.data()).integral(0, 50.0, 300.0);
    const double u = runSequence(unstable.data()).integral(0, 50.0, 300.0);
    EXPECT_GT(u, 1.5 * n);
}

}  // namespace

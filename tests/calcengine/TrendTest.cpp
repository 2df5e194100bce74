// The model's response to each input, as pairs of runs that differ in one
// thing, and its orders of magnitude against published field data.
#include <gtest/gtest.h>

#include <cmath>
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

// The wind's response by distance from a 3 m release of a medium spray. A
// stronger wind takes more of the spray past the edge and carries the
// larger drops further, so near the field the deposit rises steeply; far
// out it dilutes the drifting cloud, whose concentration at the ground
// falls as 1/U while its depth at a given distance hardly changes (u* and
// the travel time x/U cancel), so there it falls, less than 1/U since more
// of the spray is airborne. Between the two, near 100 m, they balance: from
// 2 to 7 m/s the deposit there changes less than nearer the field or further
// out, and at no wind between does it move from its value at 2 m/s by a
// quarter, less than the far deposit falls. Whether it dips in between (the
// engine's does, by 16 % at 4 m/s) no measurement to hand says, so the test
// holds the bound, not the dip.
// Aerial field trials found the same: stronger winds lowered the downwind
// deposit of a fine spray and left more of it unaccounted for (airborne),
// while carrying the larger drops further (Fritz and Hoffmann 2008).
TEST(TrendWind, AerialDepositByDistance) {
    const double winds[3] = {2.0, 4.0, 7.0};
    RunOutput r[3];
    for (int i = 0; i < 3; ++i) {
        ScenarioBuilder b = aerialBase();
        b.windSpeed(winds[i]);
        r[i] = runSequence(b.data());
        ASSERT_TRUE(r[i].checkPassed);
    }
    enum Response { Rises, Falls, Balances };
    struct Row {
        double metres;
        Response response;
    } rows[] = {{10, Rises}, {25, Rises}, {100, Balances}, {300, Falls}, {500, Falls}};
    // The relative change from 2 to 7 m/s at each distance.
    auto change = [&](double metres) { return std::fabs(std::log(r[2].at(0, metres) / r[0].at(0, metres))); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.metres);
        const double d2 = r[0].at(0, row.metres), d4 = r[1].at(0, row.metres), d7 = r[2].at(0, row.metres);
        switch (row.response) {
        case Rises:
            EXPECT_GT(d4, 1.1 * d2);
            EXPECT_GT(d7, 1.1 * d4);
            break;
        case Falls:
            EXPECT_LT(d4, d2);
            EXPECT_LT(d7, 0.9 * d2);
            // Not as fast as the wind dilutes: more of the spray is aloft.
            EXPECT_GT(d7 * 7.0, d2 * 2.0);
            break;
        case Balances:
            for (double d : {d4, d7}) {
                EXPECT_GT(d, d2 / 1.25);
                EXPECT_LT(d, d2 * 1.25);
            }
            for (const Row& other : rows) {
                if (other.response == Balances) continue;
                EXPECT_LT(change(row.metres), change(other.metres)) << other.metres;
            }
            break;
        }
    }
    // In all, more lands downwind and more stays airborne.
    EXPECT_GT(r[1].downwindDep, 1.1f * r[0].downwindDep);
    EXPECT_GT(r[2].downwindDep, 1.1f * r[1].downwindDep);
    EXPECT_GT(r[1].airborneDrift, 1.1f * r[0].airborneDrift);
    EXPECT_GT(r[2].airborneDrift, 1.1f * r[1].airborneDrift);
}

// From convective to stable air the far deposit of a low release rises and
// the drift that stays airborne falls: convection carries the cloud up,
// an inversion holds it near the ground (greater drift in stabler air:
// Fritz and Hoffmann 2008).
TEST(TrendStability, FarDepositRisesFromConvectiveToStableAir) {
    const int classes[] = {0, 1, 2, 4, 6};  // strong, moderate, slight insolation; overcast; clear night
    double previousDeposit = 0, previousAloft = 1e9;
    for (int c : classes) {
        SCOPED_TRACE(c);
        ScenarioBuilder b = aerialBase();
        b.stability(c);
        const RunOutput r = runSequence(b.data());
        ASSERT_TRUE(r.checkPassed);
        const double far = r.integral(0, 100.0, 500.0);
        EXPECT_GT(far, 1.05 * previousDeposit);
        EXPECT_LT(r.airborneDrift, previousAloft);
        previousDeposit = far;
        previousAloft = r.airborneDrift;
    }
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

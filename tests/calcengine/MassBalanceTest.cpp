// Every run accounts for all the spray: aloft, vapour, canopy and ground add
// up to the whole at every time, every distance, and in the summary.
#include <gtest/gtest.h>

#include <cmath>

#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;

namespace {

struct Case {
    const char* name;
    bool aerial, canopy, evaporates;
};

ScenarioBuilder scenarioOf(const Case& c) {
    ScenarioBuilder b;
    if (c.aerial) {
        b.releaseHeight(c.canopy ? 30.48 : 3.0).windSpeed(4.0);
        if (!c.canopy) b.noCanopy();
    } else {
        b.groundBoom(0.8, 12.0).windSpeed(3.0).sprayLines(6);
        if (c.canopy) b.heightCanopy(0.4);
        else b.noCanopy();
    }
    return b.evaporates(c.evaporates);
}

class MassBalance : public ::testing::TestWithParam<Case> {};

TEST_P(MassBalance, AccountsAddUpAtEveryTimeAndDistance) {
    ScenarioBuilder b = scenarioOf(GetParam());
    const RunOutput r = runSequence(b.data());
    ASSERT_TRUE(r.checkPassed);
    ASSERT_GT(r.diameters.size(), 0u);

    // Time accountancy: 12 aloft, 13 vapour, 14 canopy, 15 ground.
    const auto& t = r.x[12];
    ASSERT_GE(t.size(), 2u);
    for (int code : {13, 14, 15}) ASSERT_EQ(r.x[static_cast<size_t>(code)], t);
    for (size_t i = 0; i < t.size(); ++i) {
        const double sum = r.y[12][i] + r.y[13][i] + r.y[14][i] + r.y[15][i];
        ASSERT_NEAR(sum, 1.0, 1e-4) << "at " << t[i] << " s";
        if (i > 0) {
            EXPECT_GE(r.y[15][i], r.y[15][i - 1] - 1e-6) << "ground never gives back";
            EXPECT_GE(r.y[13][i], r.y[13][i - 1] - 1e-6) << "vapour never condenses";
        }
    }
    EXPECT_NEAR(r.y[12].front(), 1.0, 1e-6) << "everything starts aloft";
    if (!GetParam().canopy) {
        EXPECT_NEAR(r.y[14].back(), 0.0, 1e-9);
    } else {
        EXPECT_GT(r.y[14].back(), 0.01);
    }
    if (!GetParam().evaporates) {
        EXPECT_NEAR(r.y[13].back(), 0.0, 1e-9);
    } else {
        EXPECT_GT(r.y[13].back(), 0.001);
    }

    // Distance accountancy: 22 aloft, 23 vapour, 24 canopy, 25 ground.
    const auto& x = r.x[22];
    ASSERT_GE(x.size(), 2u);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_NEAR(r.y[22][i] + r.y[23][i] + r.y[24][i] + r.y[25][i], 1.0, 1e-4) << "at " << x[i] << " m";

    // Height accountancy: what happened above a height leaves the rest aloft.
    // It has no curve for the ground: the three add up to one with what the
    // clouds laid on the ground from above each height, which at the
    // deposition plane is what the ground took.
    ASSERT_GE(r.x[16].size(), 2u);
    for (size_t i = 0; i < r.x[16].size(); ++i) {
        const double part = r.y[16][i] + r.y[17][i] + r.y[18][i];
        EXPECT_LE(part, 1.0 + 1e-4);
        EXPECT_GE(r.y[16][i], 0.0);
    }
    // The accounts by height and by time end where each takes the clouds to
    // have left (without evaporation their ground parts by up to 5e-4).
    const double atPlane = double(r.y[16].front()) + r.y[17].front() + r.y[18].front();
    EXPECT_NEAR(atPlane + r.y[15].back(), 1.0, 1e-3) << "the ground's share is what the three leave";

    // Summary numbers of the active ingredient.
    EXPECT_EQ(r.rangeFlag, 0.0f);
    EXPECT_NEAR(r.appEff + r.downwindDep + r.airborneDrift + r.canDep, 100.0, 0.01);
    if (!GetParam().canopy) {
        EXPECT_EQ(r.canDep, 0.0f);
    }
    // Without evaporation the tank mix is the active's carrier: the time
    // accountancy's end and the summary tell the same story.
    if (!GetParam().evaporates) {
        EXPECT_NEAR(r.y[15].back(), (r.appEff + r.downwindDep) / 100.0, 0.02);
        EXPECT_NEAR(r.y[14].back(), r.canDep / 100.0, 0.02);
    } else {
        EXPECT_NEAR(r.y[13].back(), r.evapFrac / 100.0, 1e-4);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, MassBalance,
    ::testing::Values(Case{"AerialBare", true, false, true}, Case{"AerialBareOil", true, false, false},
                      Case{"AerialForest", true, true, true}, Case{"AerialForestOil", true, true, false},
                      Case{"GroundBare", false, false, true}, Case{"GroundCrop", false, true, true},
                      Case{"GroundCropOil", false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A change in the seventh digit of the inputs (what the data file keeps of
// them) or of a micrometre in the nozzles' places moves no summary number
// by more than a hundredth of a percent: no choice the engine makes steps
// there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

const int A = L::ud::Aircraft, N = L::ud::Nozzles;

// Every number of the scenario as the data file keeps it: seven
// significant digits.
float sevenDigits(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    return std::strtof(text, nullptr);
}
ScenarioBuilder rounded(ScenarioBuilder b) {
    std::vector<int> at{L::ud::BoomPressure};
    auto run = [&at](int from, int count) {
        for (int i = 0; i < count; ++i) at.push_back(from + 4 * i);
    };
    for (int k = 0; k < 3; ++k) {
        run(L::ud::DSD + k * L::dsd::Size + L::dsd::Diam, 100);
        run(L::ud::DSD + k * L::dsd::Size + L::dsd::Frac, 100);
    }
    run(L::ud::SprayMaterial + L::mat::NonvolFrac, 11);
    run(A + L::ac::SemiSpan, 10);
    run(A + L::ac::EngHoriz, 2);
    run(A + L::ac::WingVert, 4);
    run(N + L::noz::Hor, 3 * L::noz::Capacity);
    run(L::ud::Meteorology + L::met::TableHeight, 2 * L::met::Capacity);
    run(L::ud::Meteorology + L::met::WindSpeed, 9);
    run(L::ud::Terrain, 3);
    run(L::ud::Control + L::ctl::ReleaseHeight, 1);
    run(L::ud::Control + L::ctl::SwathWidth, 1);
    run(L::ud::Control + L::ctl::SwathDisp, 1);
    run(L::ud::Control + L::ctl::FluxPlane, 1);
    run(L::ud::Control + L::ctl::MaxComputeTime, 2);
    for (int off : at) b.f32(off, sevenDigits(L::f32(b.data(), off)));
    return b;
}

// Every nozzle a micrometre further to the right.
ScenarioBuilder nudged(ScenarioBuilder b) {
    for (int i = 0; i < L::noz::Capacity; ++i) {
        const int off = N + L::noz::Hor + 4 * i;
        b.f32(off, L::f32(b.data(), off) + 1e-6);
    }
    return b;
}

// The wind and the aircraft a millionth faster.
ScenarioBuilder faster(ScenarioBuilder b) {
    for (int off : {L::ud::Meteorology + L::met::WindSpeed, A + L::ac::TypSpeed})
        b.f32(off, L::f32(b.data(), off) * (1 + 1e-6));
    return b;
}

}  // namespace

TEST(SmallChanges, MoveNoSummaryNumberByMoreThanAHundredthOfAPercent) {
    struct Row {
        std::string name;
        ScenarioBuilder b;
    };
    std::vector<Row> rows;
    rows.push_back({"the guide's first aerial run", guideRun()});
    {
        ScenarioBuilder b = guideRun();
        generatedRow(b, 7.62, 0.75, 43);
        rows.push_back({"43 nozzles over 75 % of the AT-502's semispan", b});
    }
    rows.push_back({"the scenario of a new file", ScenarioBuilder()});
    rows.push_back({"the trial's 12 m ground boom", groundTrial(0.5, 200, 3)});
    rows.push_back({"a helicopter at 370 rpm", bell47(aerialTrial(), 370)});
    // Off their mirror image: the boom's two ways blended with the one at
    // their mean places, and laid apart; the AT-802A's traced both ways.
    rows.push_back({"the trial's boom 3 mm right", movedRight(groundTrial(0.5, 200, 3), 0.003)});
    rows.push_back({"the trial's boom 0.25 m right", movedRight(groundTrial(0.5, 200, 3), 0.25)});
    {
        ScenarioBuilder b = aerialTrial();
        withAircraft(b, shippedAircraft("Air Tractor AT-802A"));
        rows.push_back({"the AT-802A, nozzles 0.3 m right", movedRight(b, 0.3)});
    }
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const RunOutput base = runSequence(ScenarioBuilder(r.b).data());
        ASSERT_TRUE(base.checkPassed);
        struct Change {
            const char* name;
            ScenarioBuilder b;
        };
        for (const Change& c : {Change{"rounded to seven digits", rounded(r.b)}, Change{"nudged by a micrometre", nudged(r.b)},
                                Change{"a millionth faster", faster(r.b)}}) {
            SCOPED_TRACE(c.name);
            const RunOutput o = runSequence(ScenarioBuilder(c.b).data());
            const auto before = summaryNumbers(base), after = summaryNumbers(o);
            for (size_t k = 0; k < before.size(); ++k)
                EXPECT_NEAR(after[k].second, before[k].second, 1e-4 * std::fabs(before[k].second)) << before[k].first;
        }
    }
}

// Nor does it move a point of the deposition or of the single pass near
// the field by more than a hundredth of a percent, wherever they hold a
// thousandth of their peak. A packet whose rest landed at once, shared
// between the canopy and the ground by their rates, kept a rounding of
// itself aloft or not with the seventh digit, and carried its path on for a
// step or two more: over a 2 m crop the single pass at 10 m moved by 2e-4.
TEST(SmallChanges, MoveNoPointOfTheCurvesNearTheField) {
    struct Row {
        const char* name;
        ScenarioBuilder b;
    };
    ScenarioBuilder crop;
    crop.heightCanopy(2.0).releaseHeight(5.0).stability(6);
    const Row rows[] = {{"5 m over a 2 m crop, stable", crop},
                        {"the scenario of a new file", ScenarioBuilder()},
                        {"the AT-502 on the aerial trial's set-up", at502(aerialTrial())}};
    const int wind = L::ud::Meteorology + L::met::WindSpeed;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const RunOutput base = runSequence(ScenarioBuilder(r.b).data());
        ASSERT_TRUE(base.checkPassed);
        for (int k = 1; k <= 4; ++k) {
            ScenarioBuilder b = r.b;
            b.f32(wind, L::f32(b.data(), wind) * (1 + 1e-6 * k));
            const RunOutput o = runSequence(b.data());
            for (int code : {0, 8}) {
                const std::vector<float>&x = base.x[static_cast<size_t>(code)], &y = base.y[static_cast<size_t>(code)];
                ASSERT_EQ(o.y[static_cast<size_t>(code)].size(), y.size());
                const float peak = *std::max_element(y.begin(), y.end());
                double worst = 0, at = 0;
                for (size_t i = 0; i < y.size() && x[i] <= 100; ++i) {
                    if (!(y[i] > 1e-3f * peak)) continue;
                    const double moved = std::fabs(o.y[static_cast<size_t>(code)][i] / y[i] - 1.0);
                    if (moved > worst) {
                        worst = moved;
                        at = x[i];
                    }
                }
                EXPECT_LT(worst, 1e-4) << "code " << code << " at " << at << " m, the wind " << k << " millionths faster";
            }
        }
    }
}

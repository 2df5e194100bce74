// Stream assessment: the load the passes put on the stream, its transport
// downstream against hand computation, the status loop and the outputs'
// layout and capacities.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "StreamCall.h"
#include "stream.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

// Mass (ng) passing a point: the concentration over time times the flow.
double massPassing(const Call& c, int i, double discharge) {
    const auto k = c.curve(i);
    double s = 0;
    for (size_t j = 1; j < k.size(); ++j) s += 0.5 * (k[j].second + k[j - 1].second) * (k[j].first - k[j - 1].first);
    return s * 1000.0 * discharge;
}

TEST(StreamPhysics, LongLoadShowsThePlateauDepositionOverDepth) {
    Call c;
    c.lineLength = 5000;  // a long load; the middle sees no dispersion
    c.given = 0;          // time given
    c.control[0] = 300;
    // An aircraft so fast that it lays the whole load at once.
    c.scenario.f32(L::ud::Aircraft + L::ac::TypSpeed, 1e5);
    ASSERT_EQ(c.run(), 0) << c.message();
    EXPECT_NEAR(c.single[2], 2000.0, 20.0);
    EXPECT_EQ(c.single[0], 300.0f);
    EXPECT_GT(c.single[1], 0.0f);
    EXPECT_LT(c.single[1], 5300.0f);
    // One pass, one row: the concentration it leaves, at its start.
    ASSERT_EQ(c.initialCount, 1);
    EXPECT_NEAR(c.initialConc[0], 2000.0, 1e-3);
    EXPECT_EQ(c.initialTime[0], 0.0f);
    EXPECT_EQ(c.initialDistance[0], 50.0f);
    // At 50 m/s along a stream flowing the same way at 1 m/s the aircraft
    // overtakes the water at 49 m/s: 50/49 times as much on each metre.
    c.scenario.f32(L::ud::Aircraft + L::ac::TypSpeed, 50.0);
    ASSERT_EQ(c.run(), 0) << c.message();
    EXPECT_NEAR(c.single[2], 2000.0 * 50.0 / 49.0, 20.0);
}

// The water beside a pass carries its load from the moment the sprayer
// passes it, so a pass half done already shows the plateau: the deposit
// over the depth, times V/(V − U) for a sprayer overtaking the water. 1 %
// of 1 kg/ha on 0.5 m is 2000 ng/l; a boom at 2.5 m/s along a 1 m/s stream
// lays 2.5/1.5 of it, an aircraft at 50 m/s 50/49. Asked at a time, the
// peak along the stream; at a distance, the peak over time there.
TEST(StreamPhysics, WaterBesideAPassCarriesItsLoadFromWhenTheSprayerPasses) {
    struct Case {
        const char* what;
        bool boom;
        float lineLength;
        int given;  // 0 time, 1 distance
        float value;
    };
    const Case cases[] = {
        {"boom 5000 m, at 100 s", true, 5000, 0, 100},
        {"boom 5000 m, at 300 s", true, 5000, 0, 300},
        {"boom 5000 m, at 600 s", true, 5000, 0, 600},
        {"boom 5000 m, at 999 s", true, 5000, 0, 999},
        {"boom 5000 m, at 1001 s", true, 5000, 0, 1001},
        {"boom 5000 m, at 1900 s", true, 5000, 0, 1900},
        {"boom 5000 m, 100 m down", true, 5000, 1, 100},
        {"boom 5000 m, 4000 m down", true, 5000, 1, 4000},
        {"boom 500 m, 50 m down", true, 500, 1, 50},
        {"aircraft 1000 m, 5 m down", false, 1000, 1, 5},
        {"aircraft 1000 m, 500 m down", false, 1000, 1, 500},
    };
    for (const Case& k : cases) {
        Call c;
        c.scenario.i16(L::ud::ApplicationMethod, k.boom ? 1 : 0);
        c.distance = 5;
        c.lineLength = k.lineLength;
        c.given = k.given;
        c.control[0] = k.value;
        ASSERT_EQ(c.run(), 0) << k.what << ": " << c.message();
        const double v = k.boom ? 2.5 : 50.0;
        const double plateau = 2000.0 * v / (v - 1.0);
        EXPECT_NEAR(c.single[2], plateau, 0.02 * plateau) << k.what;
    }
}

TEST(StreamPhysics, MassPassingDownstreamEqualsTheLoad) {
    // Three passes, no decay, no recharge: everything passes 500 m on.
    Call c;
    c.scenario = oneKiloPerHectare(3);
    c.mode = 2;
    c.given = 1;
    c.control[2] = 500;
    ASSERT_EQ(c.run(), 0) << c.message();
    ASSERT_EQ(c.curveCount, 1);
    EXPECT_EQ(c.curveValue[0], 500.0f);
    EXPECT_FLOAT_EQ(c.discharge[0], 1.5f);
    // 1 % of 1 kg/ha over 3 m by 100 m of stream: 3e8 ng in all.
    const double load = 0.01 * 1e8 * 3.0 * 100.0;
    EXPECT_NEAR(massPassing(c, 0, 1.5), load, 0.01 * load);

    // With decay: what passes has decayed over its travel from the loaded
    // stretch (the mean over the stretch of e^-k(x - s)/U).
    Call d = c;
    d.decay = 20;  // per day
    ASSERT_EQ(d.run(), 0) << d.message();
    const double k = 20.0 / 86400.0, u = 1.0;
    double mean = 0;
    for (int s = 0; s < 1000; ++s) mean += std::exp(-k * (500.0 - (s + 0.5) * 0.1) / u) / 1000.0;
    EXPECT_NEAR(massPassing(d, 0, 1.5), load * mean, 0.01 * load * mean);

    // Recharge dilutes without taking mass: the flux still carries it all.
    Call r = c;
    r.recharge = 2;  // m³/s per km
    ASSERT_EQ(r.run(), 0) << r.message();
    const double q = 1.5 + 2.0 * 0.5;
    EXPECT_NEAR(r.discharge[0], q, 1e-5);
    EXPECT_NEAR(massPassing(r, 0, q), load, 0.01 * load);
    double peak = 0, peakDiluted = 0;
    for (const auto& p : c.curve(0)) peak = std::max(peak, p.second);
    for (const auto& p : r.curve(0)) peakDiluted = std::max(peakDiluted, p.second);
    EXPECT_LT(peakDiluted, peak);
}

TEST(StreamPhysics, InterceptionScalesTheLoad) {
    Call c;
    c.mode = 1;
    c.given = 2;
    c.control[2] = 100;
    c.control[3] = 900;
    ASSERT_EQ(c.run(), 0) << c.message();
    Call f = c;
    f.ripFact = 0.25f;
    ASSERT_EQ(f.run(), 0) << f.message();
    ASSERT_EQ(f.curveCount, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 1200; j += 50) {
            const size_t k = static_cast<size_t>(1200 * i + j);
            EXPECT_NEAR(f.plotY[k], 0.75 * c.plotY[k], 1e-5 * (1 + c.plotY[k]));
        }
    EXPECT_NEAR(f.initialConc[0], 0.75 * c.initialConc[0], 1e-3);
}

TEST(StreamPhysics, DefaultsFlowAtOneMetrePerSecond) {
    tq::stream::Stream s;  // 3 m by 0.5 m carrying 1.5 m³/s
    const tq::stream::Transport t(s, {});
    EXPECT_DOUBLE_EQ(t.speed(0.0), 1.0);
    EXPECT_DOUBLE_EQ(t.travelTime(250.0), 250.0);
    // Fischer's estimate for such a stream: about a square metre per second.
    const double k = tq::stream::dispersionCoefficient(1.0, 3.0, 0.5);
    EXPECT_GT(k, 0.5);
    EXPECT_LT(k, 5.0);
    // The arrival time at a downstream point is the travel time.
    Call c;
    c.given = 1;
    c.control[0] = 600;
    ASSERT_EQ(c.run(), 0) << c.message();
    EXPECT_EQ(c.single[1], 600.0f);
    EXPECT_NEAR(c.single[0], 550.0, 30.0);  // the load's middle, 50 m down the field
}

TEST(StreamPasses, SinglePassCurveSharesTheLoadAmongTheLines) {
    // Five lines 20 m apart; each pass brings the edge line's deposit
    // shifted by its line's distance: decreasing with distance.
    Call c;
    c.scenario = oneKiloPerHectare(5, 2);
    for (size_t i = 0; i < c.x.size(); ++i) {
        c.aux[i] = static_cast<float>(0.02 * std::exp(-c.x[i] / 40.0));
        c.y[i] = static_cast<float>(0.02 * 2 * std::exp(-c.x[i] / 40.0) * 1.2);  // somewhat more than their sum
    }
    c.mode = 2;
    c.given = 1;
    c.control[2] = 200;
    ASSERT_EQ(c.run(), 0) << c.message();
    ASSERT_EQ(c.initialCount, 10);
    double sum = 0;
    for (int i = 0; i < 10; ++i) {
        sum += c.initialConc[i];
        if (i > 0) {
            EXPECT_GT(c.initialTime[i], c.initialTime[i - 1]);
        }
        if (i % 2 == 1) {
            EXPECT_FLOAT_EQ(c.initialConc[i], c.initialConc[i - 1]) << "repetitions of one line";
            EXPECT_EQ(c.initialDistance[i], c.initialDistance[i - 1]);
        } else if (i > 0) {
            EXPECT_NEAR(c.initialConc[i] / c.initialConc[i - 2], std::exp(-20.0 / 40.0), 0.01);
            EXPECT_EQ(c.initialDistance[i], c.initialDistance[i - 2] + 20.0f);
        }
    }
    // Together they bring the deposition at the stream, over its width.
    double mean = 0;
    for (int k = 0; k < 300; ++k) mean += 0.048 * std::exp(-(48.5 + (k + 0.5) * 0.01) / 40.0) / 300.0;
    EXPECT_NEAR(sum, mean * 1e8 / 0.5 / 1000.0, 0.002 * sum);
    // Passes follow each other at the line length over the speed plus the turn.
    EXPECT_NEAR(c.initialTime[1] - c.initialTime[0], 100.0 / 50.0 + 30.0, 1e-4);
}

TEST(StreamPasses, ManyPassesAreListedByLine) {
    Call c;
    c.scenario = oneKiloPerHectare(40, 2);  // 80 passes
    c.control[0] = 10;
    ASSERT_EQ(c.run(), 0) << c.message();
    ASSERT_EQ(c.initialCount, 40);
    EXPECT_NEAR(c.initialTime[1], 2 * (2.0 + 30.0), 1e-3);
    double sum = 0;
    for (int i = 0; i < 40; ++i) sum += c.initialConc[i];
    EXPECT_NEAR(sum, 2000.0, 0.5);
}

TEST(StreamModes, AutomaticValuesAscendAndFillTheCurves) {
    for (int mode : {1, 2}) {
        Call c;
        c.scenario = oneKiloPerHectare(4);
        c.mode = mode;
        c.given = 0;
        ASSERT_EQ(c.run(), 0) << c.message();
        ASSERT_GE(c.curveCount, 1);
        ASSERT_LE(c.curveCount, 4);
        for (int i = 0; i < c.curveCount; ++i) {
            EXPECT_EQ(c.points[i], 1200);
            if (i > 0) {
                EXPECT_GT(c.curveValue[i], c.curveValue[i - 1]);
            }
            const auto k = c.curve(i);
            double peak = 0;
            for (size_t j = 1; j < k.size(); ++j) {
                EXPECT_GT(k[j].first, k[j - 1].first);
                peak = std::max(peak, k[j].second);
            }
            EXPECT_GT(peak, 0.0) << "mode " << mode << " curve " << i << " shows the load";
        }
        // Nothing written beyond the curves used.
        if (c.curveCount < 4) {
            EXPECT_EQ(c.plotX[static_cast<size_t>(1200 * c.curveCount)], -1.0f);
        }
    }
}

TEST(StreamModes, GivenValuesComeBackSortedAndOnlyTheirCurvesAreWritten) {
    Call c;
    c.mode = 2;
    c.given = 2;
    c.control[0] = 2000;  // a window given backwards
    c.control[1] = 0;
    c.control[2] = 400;
    c.control[3] = 150;
    ASSERT_EQ(c.run(), 0) << c.message();
    ASSERT_EQ(c.curveCount, 2);
    EXPECT_EQ(c.curveValue[0], 150.0f);
    EXPECT_EQ(c.curveValue[1], 400.0f);
    EXPECT_EQ(c.plotX[0], 0.0f);
    EXPECT_EQ(c.plotX[1199], 2000.0f);
    EXPECT_EQ(c.plotX[2400], -1.0f);
    EXPECT_EQ(c.points[2], 0);
    // Single point: no curves at all.
    Call s;
    s.plotX.assign(1, -1.0f);
    s.plotY.assign(1, -1.0f);
    s.control[0] = 100;
    ASSERT_EQ(s.run(), 0) << s.message();
    EXPECT_EQ(s.curveCount, 0);
    EXPECT_EQ(s.plotX[0], -1.0f);
}

struct LimitCase {
    const char* what;
    void (*set)(Call&);
    int status;
    const char* text;
    float value, min, max;
};

TEST(StreamChecks, LimitsThroughTheStatusLoop) {
    const LimitCase cases[] = {
        {"width 0", [](Call& c) { c.width = 0; }, 2, "Stream width (m)", 0, 0.01f, 1000},
        {"depth", [](Call& c) { c.depth = -1; }, 2, "Stream depth (m)", -1, 0.01f, 100},
        {"factor", [](Call& c) { c.ripFact = 1.5f; }, 2, "Riparian interception factor", 1.5f, 0, 1},
        {"stream beyond the curve", [](Call& c) { c.distance = 900; }, 2, "Distance to stream center (m)", 900, 0, 795},
        {"negative time", [](Call& c) { c.control[0] = -5; }, 2, "Time (s)", -5, 0, 1e8},
        {"long turn", [](Call& c) { c.turnTime = 900; }, 1, "Turn-around time (s)", 900, 0, 600},
        {"slow stream", [](Call& c) { c.flow = 0.003f; }, 1, "Stream flow speed (m/s)", 0.002f, 0.01f, 3},
        {"stream reaching into the field", [](Call& c) { c.distance = 1; }, 1, "Distance to stream center (m)", 1, 1.5f, 795},
        {"mode", [](Call& c) { c.mode = 3; }, 4, "Unknown calculation mode", 0, 0, 0},
        {"no curve", [](Call& c) { c.x.clear(); c.y.clear(); c.aux.clear(); }, 4, "No stream deposition: run first", 0, 0, 0},
        {"no active", [](Call& c) { c.scenario.f32(L::ud::SprayMaterial + L::mat::ActiveFrac, 0); }, 3, "No active material is applied", 0, 0, 0},
    };
    for (const LimitCase& lc : cases) {
        Call c;
        c.control[0] = 100;
        lc.set(c);
        c.once();
        EXPECT_EQ(c.status, lc.status) << lc.what;
        EXPECT_EQ(c.message(), lc.text) << lc.what;
        if (lc.status <= 2) {
            EXPECT_NEAR(c.limits[0], lc.value, 1e-4 * (1 + std::fabs(lc.value))) << lc.what;
            EXPECT_NEAR(c.limits[1], lc.min, 1e-4 * (1 + std::fabs(lc.min))) << lc.what;
            EXPECT_NEAR(c.limits[2], lc.max, 1e-4 * (1 + std::fabs(lc.max))) << lc.what;
        }
        EXPECT_EQ(c.curveCount, 0) << lc.what;
        EXPECT_EQ(c.initialCount, 0) << lc.what;
        // An error comes again on a repeat; a warning answered Yes goes by.
        const int before = c.status;
        c.once();
        if (before == 2 || before == 4) EXPECT_EQ(c.status, before) << lc.what;
        else EXPECT_EQ(c.status, 0) << lc.what;
    }
}

// Warnings come in the order of the window's inputs: the flow speed the
// width, depth and flow rate make follows them, before the distance and
// the spray block's values.
TEST(StreamChecks, WarningsInTheOrderOfTheInputs) {
    Call c;
    c.control[0] = 100;
    c.flow = 0.003f;    // 0.002 m/s
    c.distance = 1;     // in the field's half of the stream
    c.turnTime = 900;
    std::vector<std::string> sent;
    c.state = 0;
    for (int i = 0; i < 10; ++i) {
        c.once();
        if (c.status != 1) break;
        sent.push_back(c.message());
    }
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(sent, (std::vector<std::string>{"Stream flow speed (m/s)", "Distance to stream center (m)",
                                              "Turn-around time (s)"}));
}

TEST(StreamChecks, LimitsInTheDisplayUnits) {
    Call c;
    c.units = 0;
    c.width = 0;
    c.once();
    EXPECT_EQ(c.status, 2);
    EXPECT_EQ(c.message(), "Stream width (ft)");
    EXPECT_NEAR(c.limits[1], 0.01 * 3.2808, 1e-5);
    Call r;
    r.units = 0;
    r.recharge = 20;
    r.control[0] = 10;
    r.once();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message(), "Recharge rate (gal/s/mi)");
    EXPECT_NEAR(r.limits[0], 20 * 264.2 / 0.6214, 0.1);
}

}  // namespace

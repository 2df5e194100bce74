// The run functions as their callers use them: capacities, the drop class
// list, the result codes, the spray lines written back, the multiple
// application speeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "calculation.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

constexpr float Guard = -12345.0f;

// Three slots of 100 different classes each, and nozzles of all three.
ScenarioBuilder threeSlots() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0);
    b.rosinRammler(0, 200.0, 2.4, 100, 10.0, 1000.0);
    b.rosinRammler(1, 250.0, 2.4, 100, 11.0, 1100.0);
    b.rosinRammler(2, 300.0, 2.4, 100, 12.0, 1200.0);
    for (int i = 0; i < 42; ++i) b.i16(L::ud::Nozzles + L::noz::NozzleType + 2 * i, i % 3);
    return b;
}

struct Lims {
    int32_t n = -1;
    std::vector<float> diam, work;
};

Lims limsAfter(ScenarioBuilder& b, int runNumber) {
    checkSequence(b.data(), runNumber);
    Lims l;
    l.diam.assign(310, Guard);
    l.work.assign(310, Guard);
    tqlims(&l.n, l.diam.data(), l.work.data());
    return l;
}

TEST(DropClassList, MergedAndReBinnedToTheCallersCapacity) {
    struct Case { int run, capacity; };
    for (const Case c : {Case{0, 300}, Case{3, 200}}) {
        ScenarioBuilder b = threeSlots();
        const Lims l = limsAfter(b, c.run);
        EXPECT_EQ(l.n, c.capacity) << "run " << c.run;
        for (int i = c.capacity; i < 310; ++i) {
            ASSERT_EQ(l.diam[static_cast<size_t>(i)], Guard);
            ASSERT_EQ(l.work[static_cast<size_t>(i)], Guard);
        }
        for (int i = 1; i < l.n; ++i) {
            EXPECT_GT(l.diam[static_cast<size_t>(i)], l.diam[static_cast<size_t>(i - 1)]);
            EXPECT_GT(l.work[static_cast<size_t>(i)], l.work[static_cast<size_t>(i - 1)]);
        }
        EXPECT_GT(l.work[0], 0.0f);
        EXPECT_GE(l.diam.front(), 10.0f);
        EXPECT_LE(l.diam[static_cast<size_t>(l.n - 1)], 1200.0f);
    }
    // Slots with the same classes share them; slots no nozzle uses add none.
    ScenarioBuilder same;
    same.rosinRammler(2, 300.0, 2.4, 100, 12.0, 1200.0);
    EXPECT_EQ(limsAfter(same, 0).n, 32);
}

TEST(DropClassList, EmptyRunStillAnswersEveryCode) {
    ScenarioBuilder b;
    b.sprayLines(0);
    const RunOutput r = runSequence(b.data());
    EXPECT_TRUE(r.diameters.empty());
    for (int code = 0; code <= 30; ++code) EXPECT_TRUE(r.x[static_cast<size_t>(code)].empty()) << code;
    EXPECT_EQ(r.rangeFlag, -1.0f);
    EXPECT_EQ(r.sprayLines, -1) << "nothing was run, so nothing is written back";
}

TEST(ResultCodes, CapacityAndTheScalarEndCall) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).maxDistance(5000.0);
    runSequence(b.data());
    std::vector<float> a(TQ_CURVE_CAPACITY + 8, Guard), c(TQ_CURVE_CAPACITY + 8, Guard);
    for (int32_t code = -1; code <= 32; ++code) {
        if (code == 9) continue;
        int32_t n = -7;
        tqends(&code, &n, a.data(), c.data());
        EXPECT_GE(n, 0);
        EXPECT_LE(n, TQ_CURVE_CAPACITY);
        if (code < 0 || code > 30) {
            EXPECT_EQ(n, 0) << code;
        }
        for (int i = TQ_CURVE_CAPACITY; i < TQ_CURVE_CAPACITY + 8; ++i) {
            ASSERT_EQ(a[static_cast<size_t>(i)], Guard) << code;
            ASSERT_EQ(c[static_cast<size_t>(i)], Guard) << code;
        }
    }
    // The deposition curve reaches the maximum downwind distance with its
    // last point, within the capacity.
    int32_t code = 0, n = 0;
    tqends(&code, &n, a.data(), c.data());
    EXPECT_EQ(a[static_cast<size_t>(n - 1)], 5000.0f);
    // Code 9 writes nothing into its three scalars.
    int32_t nine = 9, count = 77;
    float s1 = 1.5f, s2 = 2.5f;
    tqends(&nine, &count, &s1, &s2);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(s1, 1.5f);
    EXPECT_EQ(s2, 2.5f);
}

// The data file keeps seven significant digits: every result leaves the
// engine with no more, so a run read back from its file is the run computed.
TEST(ResultCodes, ValuesCarrySevenSignificantDigits) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0);
    const RunOutput r = runSequence(b.data());
    auto digits = [](float v) {
        char buf[64];
        const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific).ptr;
        int n = 0;
        for (const char* p = buf; p < end && *p != 'e'; ++p) n += (*p >= '0' && *p <= '9');
        return n;
    };
    int values = 0;
    for (int code = 0; code <= 30; ++code)
        for (const auto* v : {&r.x[static_cast<size_t>(code)], &r.y[static_cast<size_t>(code)]})
            for (float f : *v) {
                ASSERT_LE(digits(f), 7) << "code " << code << ": " << f;
                ++values;
            }
    for (float f : {r.cov, r.meanDep, r.appEff, r.downwindDep, r.airborneDrift, r.evapFrac}) EXPECT_LE(digits(f), 7);
    EXPECT_GT(values, 10000);
}

TEST(SprayLines, WrittenBackAsUsed) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).sprayLines(7, 2);
    const RunOutput r = runSequence(b.data());
    EXPECT_EQ(r.sprayLines, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(r.reps[static_cast<size_t>(i)], 2);
    for (int i = 7; i < 50; ++i) EXPECT_EQ(r.reps[static_cast<size_t>(i)], 0) << "beyond the lines untouched";
}

// With optimised repetitions the engine chooses 1 to 3 passes per line to
// even out the deposit over the spray block, the block as it is flown
// (code 10): no line flown once more or once less lays it more evenly. A
// line's repetitions change which way the lines after it are flown; the
// engine before weighed the two ways' mean and chose 3, 1, 1, 3 here,
// whose block as flown reads 0.704 against 2, 1, 1, 3's 0.694.
TEST(SprayLines, OptimisedRepetitionsEvenTheBlock) {
    auto blockCov = [](const RunOutput& r) {
        double s = 0, s2 = 0;
        for (float v : r.y[10]) {
            s += v;
            s2 += v * v;
        }
        const double n = double(r.y[10].size()), mean = s / n;
        return std::sqrt(s2 / n - mean * mean) / mean;
    };
    // Four passes 15 m up in a light wind over a 10 m swath: the block's
    // edges fall short of its middle. With the propeller the two ways
    // differ; without it they mirror each other and a line's repetitions
    // only add its own deposit.
    for (const bool propeller : {true, false}) {
        SCOPED_TRACE(propeller ? "with the propeller" : "without it");
        ScenarioBuilder plain;
        plain.noCanopy().releaseHeight(15.0).windSpeed(2.0).sprayLines(4).swath(10.0);
        if (!propeller) plain.f32(L::ud::Aircraft + L::ac::PropRad, 0.0);
        ScenarioBuilder optimised = plain;
        optimised.i16(L::ud::Control + L::ctl::OptimizeReps, 1);
        const RunOutput p = runSequence(plain.data());
        const RunOutput o = runSequence(optimised.data());
        EXPECT_EQ(o.sprayLines, 4);
        bool changed = false;
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(o.reps[static_cast<size_t>(i)], 1);
            EXPECT_LE(o.reps[static_cast<size_t>(i)], 3);
            changed = changed || o.reps[static_cast<size_t>(i)] != 1;
        }
        EXPECT_TRUE(changed);
        EXPECT_LT(blockCov(o), 0.9 * blockCov(p));
        for (int i = 0; i < 4; ++i)
            for (int by : {-1, 1}) {
                const int reps = o.reps[static_cast<size_t>(i)] + by;
                if (reps < 1 || reps > 3) continue;
                ScenarioBuilder other = plain;
                for (int l = 0; l < 4; ++l)
                    other.i16(L::ud::Control + L::ctl::Reps + 2 * l, l == i ? reps : o.reps[static_cast<size_t>(l)]);
                EXPECT_GT(blockCov(runSequence(other.data())), blockCov(o) - 1e-3)
                    << "line " << i << " flown " << reps << " times";
            }
    }
}

// The multiple application run: the same scenario at wind speed d, ended by
// code 9, whose deposition the sampling keeps by speed.
TEST(WindSpeedRuns, EachSpeedIsKeptForTheSampling) {
    tq::speedRuns().clear();
    std::vector<double> at50;
    for (int d : {2, 6}) {
        ScenarioBuilder b;
        b.noCanopy().releaseHeight(3.0);
        const RunOutput r = runSequence(b.data(), d);
        ASSERT_TRUE(r.checkPassed);
        int32_t nine = 9, count = 0;
        float s1 = 0, s2 = 0;
        tqends(&nine, &count, &s1, &s2);
        ASSERT_EQ(tq::speedRuns().count(d), 1u);
        EXPECT_EQ(tq::speedRuns()[d].y, r.y[0]);
        at50.push_back(r.at(0, 50.0));
    }
    EXPECT_GT(at50[1], at50[0]);
    // Another model run leaves them alone.
    ScenarioBuilder b;
    runSequence(b.data());
    EXPECT_EQ(tq::speedRuns().size(), 2u);
}

// Lines displaced so that the edge receives a fraction of the rate.
RunOutput displacedRun(double fraction, double wind, int lines) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).windSpeed(wind).sprayLines(lines);
    b.i16(L::ud::Control + L::ctl::SwathDispType, 1).f32(L::ud::Control + L::ctl::SwathDisp, fraction);
    return runSequence(b.data());
}

TEST(Displacement, FractionOfTheRateIsMetAtTheEdge) {
    const RunOutput r = displacedRun(0.5, 4.0, 5);
    ASSERT_TRUE(r.checkPassed);
    EXPECT_NEAR(r.at(0, 0.0), 0.5, 0.02);
    EXPECT_GE(r.evapFrac, 0.0f);
    // The layout shows where the lines went: moved upwind of half a swath.
    EXPECT_LT(r.x[28].back(), 0.0f);
}

TEST(Displacement, UnreachableFractionIsReported) {
    // A single pass in a strong wind puts at most about 80 % of the rate
    // anywhere: 99 % at the edge cannot be had.
    const RunOutput r = displacedRun(0.99, 8.0, 1);
    ASSERT_TRUE(r.checkPassed);
    EXPECT_LT(r.evapFrac, 0.0f);
}

}  // namespace

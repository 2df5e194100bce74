// Multiple application assessment: the wind table of the chosen months, the
// check of the sampling inputs, the sampling over the per-speed runs, the
// wind rose percentiles and the per-event data.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "LiveBytes.h"
#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "calculation.h"
#include "multiapp.h"
#include "parallel.h"

using namespace tqtest;
namespace ma = tq::multiapp;

namespace {

constexpr int Cells = ma::kTableSize;

// Counts by direction (fastest), speed and month.
std::vector<int16_t> noCounts() { return std::vector<int16_t>(static_cast<size_t>(Cells * 12), 0); }
int16_t& count(std::vector<int16_t>& f, int dir, int speed, int month) {
    return f[static_cast<size_t>(dir + 36 * (speed - 1) + Cells * (month - 1))];
}

struct Generated {
    std::vector<float> table = std::vector<float>(Cells, -1.0f);
    float temperature = -99, humidity = -99;
};

Generated generate(int direction, std::vector<int16_t>& f, int maxSpeed, int first, int last) {
    Generated g;
    std::vector<float> t(12), h(12);
    for (int m = 0; m < 12; ++m) {
        t[static_cast<size_t>(m)] = 5.0f + 2.0f * m;
        h[static_cast<size_t>(m)] = 40.0f + m;
    }
    int32_t dir = direction, n = maxSpeed, a = first, b = last;
    tqwdrs(&dir, t.data(), h.data(), &n, f.data(), &a, &b, &g.temperature, &g.humidity, g.table.data());
    return g;
}

double sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0); }

TEST(WindTable, ChosenMonthsMakeAProbabilityTable) {
    std::vector<int16_t> f = noCounts();
    count(f, 0, 3, 4) = 30;   // April, from north, 3 m/s
    count(f, 9, 5, 5) = 10;   // May, from east, 5 m/s
    count(f, 18, 2, 1) = 500; // January: outside the months
    count(f, 27, 9, 5) = 70;  // May, but above the maximum speed
    const Generated g = generate(0, f, 8, 4, 5);
    EXPECT_NEAR(sum(g.table), 1.0, 1e-6);
    // "None": every wind blows towards the area (column 18), by speed.
    EXPECT_NEAR(g.table[18 + 36 * 2], 0.75, 1e-6);
    EXPECT_NEAR(g.table[18 + 36 * 4], 0.25, 1e-6);
    // Means of April and May.
    EXPECT_FLOAT_EQ(g.temperature, (11.0f + 13.0f) / 2);
    EXPECT_FLOAT_EQ(g.humidity, (43.0f + 44.0f) / 2);
}

TEST(WindTable, DirectionsTurnToTheSensitiveArea) {
    std::vector<int16_t> f = noCounts();
    count(f, 27, 4, 7) = 100;  // all hours: from 270°, 4 m/s
    // The area to the east (90°): a west wind blows towards it.
    Generated g = generate(90, f, 20, 1, 12);
    EXPECT_FLOAT_EQ(g.table[18 + 36 * 3], 1.0f);
    EXPECT_NEAR(sum(g.table), 1.0, 1e-6);
    // The area to the north: the same wind crosses its direction.
    g = generate(360, f, 20, 1, 12);
    EXPECT_FLOAT_EQ(g.table[27 + 36 * 3], 1.0f);
    EXPECT_EQ(ma::angleTowardsArea(27), -1);
    EXPECT_EQ(ma::angleTowardsArea(18), 0);
    EXPECT_EQ(ma::angleTowardsArea(12), 6);
    EXPECT_EQ(ma::angleTowardsArea(26), 8);
    EXPECT_EQ(ma::angleTowardsArea(0), -1);
    // Months given backwards are taken forwards; no counts: an empty table.
    std::vector<int16_t> none = noCounts();
    g = generate(90, none, 20, 12, 1);
    EXPECT_EQ(sum(g.table), 0.0);
    EXPECT_FLOAT_EQ(g.temperature, 16.0f);
}

TEST(WindRose, PercentilesOfEachDirection) {
    std::vector<float> table(Cells, 0.0f);
    // From 90°: half at 2 m/s, half at 4 m/s. From 0°: all at 3 m/s.
    table[9 + 36 * 1] = 0.25f;
    table[9 + 36 * 3] = 0.25f;
    table[0 + 36 * 2] = 0.5f;
    int32_t count = 0;
    std::vector<float> x(37), y[5];
    for (auto& v : y) v.assign(37, -1.0f);
    tqwplt(table.data(), &count, x.data(), y[0].data(), y[1].data(), y[2].data(), y[3].data(), y[4].data());
    ASSERT_EQ(count, 37);
    EXPECT_EQ(x[9], 90.0f);
    EXPECT_EQ(x[36], 360.0f);
    // Each class d covers d ± 0.5 m/s.
    const float east[5] = {1.7f, 2.1f, 2.5f, 3.9f, 4.3f};
    const float north[5] = {2.6f, 2.8f, 3.0f, 3.2f, 3.4f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(y[k][9], east[k], 1e-5) << k;
        EXPECT_NEAR(y[k][0], north[k], 1e-5) << k;
        EXPECT_EQ(y[k][36], y[k][0]) << "the circle closes";
        EXPECT_EQ(y[k][18], 0.0f) << "no wind from there";
    }
}

struct CheckCase {
    const char* what;
    int tier, events, years, maxSpeed;
    float temperature, humidity;
    bool emptyTable;
    int flag;
    float value, min, max;
};

TEST(SamplingCheck, FlagsAndLimits) {
    const CheckCase cases[] = {
        {"accepted", 3, 10, 20, 8, 20, 50, false, 0, 0, 0, 0},
        {"no events", 3, 0, 20, 8, 20, 50, false, 3, 0, 1, 365},
        {"no years", 3, 10, 0, 8, 20, 50, false, 3, 0, 1, 1000},
        {"humidity 120", 3, 10, 20, 8, 20, 120, false, 2, 120, 0, 100},
        {"frozen", 3, 10, 20, 8, -60, 50, false, 2, -60, -40, 60},
        {"speed 1", 3, 10, 20, 1, 20, 50, false, 3, 1, 2, 20},
        {"empty table", 3, 10, 20, 8, 20, 50, true, 1, 0, 0, 0},
        {"tier 4", 4, 10, 20, 8, 20, 50, false, 1, 0, 0, 0},
    };
    for (const CheckCase& c : cases) {
        std::vector<float> table(Cells, 0.0f);
        if (!c.emptyTable) table[18 + 36 * 2] = 1.0f;
        int32_t tier = c.tier, events = c.events, years = c.years, n = c.maxSpeed, flag = -7, length = -1;
        float t = c.temperature, h = c.humidity, limits[3] = {-1, -1, -1};
        char text[40];
        std::fill(text, text + 40, ' ');
        tqsmck(&tier, &t, &h, &events, &years, table.data(), &n, &flag, limits, text, &length);
        EXPECT_EQ(flag, c.flag) << c.what;
        ASSERT_GE(length, 0);
        ASSERT_LE(length, 40);
        if (c.flag == 0) {
            EXPECT_EQ(length, 0) << c.what;
            EXPECT_TRUE(ma::accepted().has_value());
        } else {
            EXPECT_GT(length, 0) << c.what;
            EXPECT_FALSE(ma::accepted().has_value()) << c.what << ": a refused check keeps nothing";
        }
        if (c.flag >= 2) {
            EXPECT_EQ(limits[0], c.value) << c.what;
            EXPECT_EQ(limits[1], c.min) << c.what;
            EXPECT_EQ(limits[2], c.max) << c.what;
        }
    }
    // Wind only above the maximum speed counts as none.
    std::vector<float> table(Cells, 0.0f);
    table[18 + 36 * 9] = 1.0f;
    int32_t tier = 1, events = 1, years = 1, n = 5, flag = 0, length = 0;
    float t = 20, h = 50, limits[3];
    char text[40];
    tqsmck(&tier, &t, &h, &events, &years, table.data(), &n, &flag, limits, text, &length);
    EXPECT_EQ(flag, 1);
}

// A quick scenario: a ground boom, whose runs take a few tens of ms.
ScenarioBuilder quickScenario() {
    ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0).sprayLines(2);
    return b;
}

struct Sample {
    int32_t count = -1, events = -1, assess = -1, spare = -1;
    std::vector<float> x = std::vector<float>(25), y = std::vector<float>(50);
    std::vector<float> ax = std::vector<float>(4901), ay = std::vector<float>(4901);
    std::vector<float> sx = std::vector<float>(4901), sy = std::vector<float>(4901);
    float controlled(int i) const { return y[static_cast<size_t>(i)]; }
    float maximum(int i) const { return y[static_cast<size_t>(25 + i)]; }
};

int32_t check(int events, int years, int maxSpeed, const std::vector<float>& table, float t = 20,
              float h = 50, int tier = 3) {
    int32_t tr = tier, e = events, y = years, n = maxSpeed, flag = -1, length = 0;
    float limits[3];
    char text[40];
    tqsmck(&tr, &t, &h, &e, &y, const_cast<float*>(table.data()), &n, &flag, limits, text, &length);
    return flag;
}

Sample sampleNow() {
    Sample s;
    tqsmpl(&s.count, s.x.data(), s.y.data(), &s.events, &s.assess, s.ax.data(), s.ay.data(), &s.spare,
           s.sx.data(), s.sy.data());
    return s;
}

// What the tool does at tier 3: one run per speed, ended by code 9.
void runSpeeds(ScenarioBuilder& b, int from, int to) {
    for (int d = from; d <= to; ++d) {
        ASSERT_TRUE(runSequence(b.data(), d).checkPassed);
        int32_t nine = 9, count = 0;
        float s1 = 0, s2 = 0;
        tqends(&nine, &count, &s1, &s2);
    }
}

std::vector<float> oneCell(int column, int speed) {
    std::vector<float> table(Cells, 0.0f);
    table[static_cast<size_t>(column + 36 * (speed - 1))] = 1.0f;
    return table;
}

TEST(Sampling, AllWindTowardsTheAreaAtOneSpeed) {
    tq::speedRuns().clear();
    ScenarioBuilder b = quickScenario();
    ASSERT_EQ(check(5, 12, 3, oneCell(18, 3)), 0);
    runSpeeds(b, 1, 3);
    const std::vector<float> d3 = tq::speedRuns()[3].y, x3 = tq::speedRuns()[3].x;
    const Sample s = sampleNow();
    ASSERT_GT(s.count, 5);
    ASSERT_LE(s.count, 25);
    EXPECT_EQ(s.events, 5);
    EXPECT_EQ(s.x[0], 0.0f);
    for (int i = 0; i < s.count; ++i) {
        EXPECT_EQ(s.controlled(i), s.maximum(i)) << i;
        if (i > 0) {
            EXPECT_GT(s.x[static_cast<size_t>(i)], s.x[static_cast<size_t>(i - 1)]);
        }
    }
    // On the run's grid: five times the speed's deposition.
    ASSERT_EQ(static_cast<size_t>(s.assess), x3.size());
    for (size_t i = 0; i < x3.size(); i += 97) {
        EXPECT_EQ(s.ax[i], x3[i]);
        EXPECT_NEAR(s.ay[i], 5.0 * d3[i], 1e-6 * (1 + 5.0 * d3[i]));
    }
    EXPECT_NEAR(s.controlled(0), 5.0 * d3[0], 1e-5 * 5.0 * d3[0]);
    // Every event is the same: the speed and its deposition.
    int32_t count = 0;
    std::vector<float> ey(4901), dep(4901);
    float value = 0;
    for (int32_t k = 1; k <= 5; ++k) {
        tqsmex(&k, &count, ey.data(), dep.data(), &value);
        ASSERT_EQ(count, s.count);
        EXPECT_EQ(value, 3.0f);
        EXPECT_EQ(ey[0], s.x[0]);
        EXPECT_NEAR(dep[0], d3[0], 1e-6);
    }
    int32_t beyond = 6;
    tqsmex(&beyond, &count, ey.data(), dep.data(), &value);
    EXPECT_EQ(count, 0);
}

// An event in an oblique wind deposits what the engine's own run with the
// wind at that angle gives: on long lines the drift that leaves the field
// lands downwind whatever the angle, far more than the straight-across run
// scaled by the wind's component towards the area. The aerial trial at
// 4 m/s, one event, the wind 30° to 80° off straight across (either side).
TEST(Sampling, AnObliqueWindDepositsAsTheEnginesRunAtThatAngle) {
    ScenarioBuilder b = aerialTrial();
    b.temperature(20).humidity(50);
    checkSequence(b.data());
    const int columns[] = {21, 15, 23, 24, 25, 26};
    for (int column : columns) {
        const double off = 10.0 * std::abs(column - 18);
        ASSERT_EQ(check(1, 1, 4, oneCell(column, 4), 20, 50, 1), 0);
        checkSequence(b.data());
        const Sample s = sampleNow();
        ASSERT_GT(s.count, 0) << off;
        int32_t k = 1, count = 0;
        std::vector<float> ey(4901), dep(4901);
        float value = 0;
        tqsmex(&k, &count, ey.data(), dep.data(), &value);
        ASSERT_EQ(count, s.count);

        ScenarioBuilder own = b;
        own.windSpeed(4).f32(L::ud::Meteorology + L::met::WindDir, -90 + off);
        const RunOutput run = runSequence(own.data());
        ASSERT_TRUE(run.checkPassed);
        for (int i = 0; i < count; ++i) {
            const double x = ey[static_cast<size_t>(i)];
            if (x < 10) continue;
            const double want = run.at(0, x);
            EXPECT_NEAR(dep[static_cast<size_t>(i)], want, 0.02 * want) << off << "° off, " << x << " m";
            EXPECT_NEAR(s.controlled(i), want, 0.02 * want) << off << "° off, " << x << " m";
        }
    }
}

// The sampling computes the runs it lacks side by side, every speed at each
// angle the table holds (up to 20 speeds by 9 angles), and keeps each one's
// deposition: it lets every run go as soon as that is kept, so that it holds
// no more runs at once than it has workers, however many the table asks for.
TEST(Sampling, HoldsNoMoreRunsAtOnceThanItHasWorkers) {
    tq::parallel::setWorkers(2);
    ScenarioBuilder b = quickScenario();
    // What the sampling holds at most beyond what was held before it, for
    // wind from every direction towards the area at every speed up to the
    // maximum.
    auto held = [&b](int maxSpeed) {
        tq::speedRuns().clear();
        tq::obliqueRuns().clear();
        std::vector<float> table(Cells, 0.0f);
        for (int s = 0; s < maxSpeed; ++s)
            for (int j = 10; j <= 26; ++j) table[static_cast<size_t>(j + 36 * s)] = 1.0f / static_cast<float>(17 * maxSpeed);
        checkSequence(b.data());
        EXPECT_EQ(check(6, 15, maxSpeed, table), 0);
        resetPeakBytes();
        const size_t before = liveBytes();
        EXPECT_GT(sampleNow().count, 0);
        return peakBytes() - before;
    };
    const size_t eighteen = held(2), seventyTwo = held(8);
    tq::parallel::setWorkers(0);
    EXPECT_LT(seventyTwo, 2 * eighteen) << "18 runs: " << eighteen << " bytes at most, 72 runs: " << seventyTwo;
}

TEST(Sampling, AreaAcrossTheWindGetsNothing) {
    ScenarioBuilder b = quickScenario();
    checkSequence(b.data());
    ASSERT_EQ(check(4, 10, 2, oneCell(9, 2)), 0);
    const Sample s = sampleNow();
    ASSERT_GT(s.count, 0);
    for (int i = 0; i < s.count; ++i) {
        EXPECT_EQ(s.controlled(i), 0.0f);
        EXPECT_EQ(s.maximum(i), 0.0f);
    }
}

TEST(Sampling, RepeatableAndIndependentOfWhoRanTheSpeeds) {
    std::vector<float> table(Cells, 0.0f);
    for (int j = 10; j < 27; ++j)
        for (int d = 1; d <= 3; ++d) table[static_cast<size_t>(j + 36 * (d - 1))] = 1.0f / (d + std::abs(j - 18));
    ScenarioBuilder b = quickScenario();
    // Tiers 1 and 2: no per-speed runs; the sampling makes them.
    tq::speedRuns().clear();
    checkSequence(b.data());
    ASSERT_EQ(check(6, 40, 3, table, 25, 40, 1), 0);
    const Sample first = sampleNow();
    const Sample again = sampleNow();
    // Tier 3: the tool's runs at the same air.
    tq::speedRuns().clear();
    ASSERT_EQ(check(6, 40, 3, table, 25, 40, 3), 0);
    runSpeeds(b, 1, 3);
    EXPECT_EQ(tq::speedRuns()[2].temperature, 25.0);
    const Sample tier3 = sampleNow();
    ASSERT_GT(first.count, 0);
    for (const Sample* s : {&again, &tier3}) {
        EXPECT_EQ(s->count, first.count);
        EXPECT_EQ(s->y, first.y);
        EXPECT_EQ(s->ay, first.ay);
        EXPECT_EQ(s->sy, first.sy);
    }
    // Years differ, so the maximum lies above the controlled sample somewhere.
    bool above = false;
    for (int i = 0; i < first.count; ++i) {
        EXPECT_GE(first.maximum(i), first.controlled(i));
        above = above || first.maximum(i) > first.controlled(i);
    }
    EXPECT_TRUE(above);
}

// One event a year for a year, all wind at 2 m/s towards the area.
const std::vector<float> kTwoMetres = oneCell(18, 2);

// Speeds 1 and 2 run as the tool runs them, then sampled.
Sample twoSpeedsSampled(ScenarioBuilder& b) {
    tq::speedRuns().clear();
    EXPECT_EQ(check(1, 1, 2, kTwoMetres), 0);
    runSpeeds(b, 1, 2);
    return sampleNow();
}

TEST(Sampling, ChangedScenarioOrAirIsNeverSampledWithOldSpeeds) {
    ScenarioBuilder b = quickScenario();
    const Sample old = twoSpeedsSampled(b);
    // A higher boom drifts further: the kept speeds are for the old one.
    ScenarioBuilder higher = quickScenario();
    higher.releaseHeight(1.5);
    checkSequence(higher.data());
    const Sample changed = sampleNow();
    ScenarioBuilder fresh = higher;
    tq::speedRuns().clear();
    runSpeeds(fresh, 1, 2);
    const Sample reference = sampleNow();
    EXPECT_NE(changed.y, old.y);
    EXPECT_EQ(changed.y, reference.y);
    // Other air: the speeds are run again for it.
    ASSERT_EQ(check(1, 1, 2, kTwoMetres, 35, 20), 0);
    const Sample hot = sampleNow();
    EXPECT_EQ(tq::speedRuns()[2].temperature, 35.0);
    EXPECT_EQ(tq::speedRuns()[2].humidity, 20.0);
    EXPECT_NE(hot.y, reference.y);
}

// A speed ended (code 9) before its last class is not kept: the sampling
// computes it whole, so the result is the one of the speeds run whole.
TEST(Sampling, ASpeedEndedPartWayIsNotKept) {
    ScenarioBuilder b = quickScenario();
    const Sample whole = twoSpeedsSampled(b);
    tq::speedRuns().clear();
    runSpeeds(b, 1, 1);
    ASSERT_TRUE(checkSequence(b.data(), 2).back().status == 3);
    int32_t n = 0;
    std::vector<float> d(200), w(200);
    tqlims(&n, d.data(), w.data());
    ASSERT_GT(n, 1);
    for (int32_t c = 1; c < n; ++c) tqdrop(&c);
    int32_t nine = 9, count = 0;
    float s1 = 0, s2 = 0;
    tqends(&nine, &count, &s1, &s2);
    EXPECT_EQ(tq::speedRuns().count(1), 1u);
    EXPECT_EQ(tq::speedRuns().count(2), 0u);
    const Sample partWay = sampleNow();
    ASSERT_GT(whole.count, 0);
    EXPECT_EQ(partWay.y, whole.y);
    EXPECT_EQ(partWay.ay, whole.ay);
}

// A step of the sampling's runs: kept (1 or 0) and the runs still lacking.
std::pair<int32_t, int32_t> step() {
    int32_t kept = -9, remaining = -9;
    tqsmrn(&kept, &remaining);
    return {kept, remaining};
}

TEST(Sampling, NothingBeforeAnAcceptedCheck) {
    std::vector<float> table(Cells, 0.0f);
    ASSERT_NE(check(0, 1, 2, table), 0);
    const Sample s = sampleNow();
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.events, 0);
    EXPECT_EQ(s.assess, 0);
    EXPECT_EQ(s.spare, 0);
    EXPECT_EQ(step(), std::pair(0, -1));
}

// A scenario that cannot be computed gives no run to keep, and the sampling
// nothing.
TEST(Sampling, NothingFromAScenarioThatCannotBeComputed) {
    ScenarioBuilder broken = quickScenario();
    broken.releaseHeight(-1.0);
    checkSequence(broken.data());
    ASSERT_EQ(check(1, 1, 2, oneCell(20, 2)), 0);
    EXPECT_EQ(step(), std::pair(0, -1));
    EXPECT_EQ(sampleNow().count, 0);
}

// What tqsmin counts for a scenario, in the air and up to a speed.
ma::RunsLacking counted(ScenarioBuilder& b, const std::vector<float>& table, int maxSpeed, float t = 20,
                        float h = 50) {
    int32_t n = maxSpeed, speeds = -1, angles = -1;
    tqsmin(b.data(), &t, &h, const_cast<float*>(table.data()), &n, &speeds, &angles);
    return {speeds, angles};
}

// Wind towards the area from 80° on one side to 80° on the other at 1 to
// 3 m/s: every speed at every angle.
std::vector<float> everyAngle() {
    std::vector<float> table(Cells, 0.0f);
    for (int j = 10; j < 27; ++j)
        for (int d = 1; d <= 3; ++d) table[static_cast<size_t>(j + 36 * (d - 1))] = 1.0f / (d + std::abs(j - 18));
    return table;
}

void forgetRuns() {
    tq::speedRuns().clear();
    tq::obliqueRuns().clear();
}

// The tier 1 sampling of the table up to 3 m/s, computing every run itself
// on one worker.
Sample sampledAlone(ScenarioBuilder& b, const std::vector<float>& table) {
    tq::parallel::setWorkers(1);
    forgetRuns();
    checkSequence(b.data());
    EXPECT_EQ(check(6, 40, 3, table, 20, 50, 1), 0);
    return sampleNow();
}

bool sameBytes(const Sample& a, const Sample& b) {
    return a.count == b.count && a.events == b.events && a.assess == b.assess && a.x == b.x && a.y == b.y &&
           a.ax == b.ax && a.ay == b.ay && a.sx == b.sx && a.sy == b.sy;
}

// The tool makes the runs the sampling lacks one engine step each (tqsmrn),
// as many as tqsmin counted, each step one fewer lacking; the sampling
// is then the same to the byte as one that computes its runs itself, with
// one worker or several, whether the tool ran the speeds (tier 3) or not.
TEST(Sampling, RunsKeptAStepAtATimeSampleTheSame) {
    const std::vector<float> table = everyAngle();
    ScenarioBuilder b = quickScenario();
    const Sample reference = sampledAlone(b, table);
    ASSERT_GT(reference.count, 0);
    struct Row {
        int tier, workers;
        ma::RunsLacking lacking;
    };
    const Row rows[] = {{1, 1, {3, 24}}, {1, 3, {3, 24}}, {3, 1, {0, 24}}, {3, 3, {0, 24}}};
    for (const Row& r : rows) {
        SCOPED_TRACE("tier " + std::to_string(r.tier) + ", " + std::to_string(r.workers) + " workers");
        tq::parallel::setWorkers(r.workers);
        forgetRuns();
        EXPECT_EQ(counted(b, table, 3).straight + counted(b, table, 3).angled, 27);
        ASSERT_EQ(check(6, 40, 3, table, 20, 50, r.tier), 0);
        if (r.tier == 3) runSpeeds(b, 1, 3);
        const ma::RunsLacking n = counted(b, table, 3);
        EXPECT_EQ(n.straight, r.lacking.straight);
        EXPECT_EQ(n.angled, r.lacking.angled);
        const int runs = n.straight + n.angled;
        for (int k = 1; k <= runs; ++k) ASSERT_EQ(step(), std::pair(1, runs - k)) << "step " << k;
        EXPECT_EQ(step(), std::pair(0, 0));
        EXPECT_EQ(counted(b, table, 3).angled, 0);
        EXPECT_TRUE(sameBytes(sampleNow(), reference));
    }
    tq::parallel::setWorkers(0);
}

// The count is of the runs kept for exactly this scenario and air, up to
// the speed asked.
TEST(Sampling, TheCountLeavesOutOnlyRunsMadeForThisScenarioAndAir) {
    const std::vector<float> table = everyAngle();
    ScenarioBuilder b = quickScenario();
    forgetRuns();
    ASSERT_EQ(check(1, 1, 3, table, 20, 50), 0);
    checkSequence(b.data());
    while (step().second > 0) {
    }
    ScenarioBuilder higher = quickScenario();
    higher.releaseHeight(1.5);
    struct Case {
        const char* what;
        ScenarioBuilder* scenario;
        int maxSpeed;
        float t, h;
        int speeds, angles;
    };
    const Case cases[] = {
        {"the scenario and air they were made for", &b, 3, 20, 50, 0, 0},
        {"another scenario", &higher, 3, 20, 50, 3, 24},
        {"other air", &b, 3, 25, 50, 3, 24},
        {"a faster maximum", &b, 5, 20, 50, 2, 0},
        {"a slower maximum, other air", &b, 2, 20, 60, 2, 16},
    };
    for (const Case& c : cases) {
        const ma::RunsLacking n = counted(*c.scenario, table, c.maxSpeed, c.t, c.h);
        EXPECT_EQ(n.straight, c.speeds) << c.what;
        EXPECT_EQ(n.angled, c.angles) << c.what;
    }
}

// Stopped part way (tqstop), the engine drops the runs it started ahead
// and keeps those the steps kept: the count falls by those alone, and the
// steps taken up again sample the same bytes.
TEST(Sampling, StopKeepsTheRunsMadeAndDropsThoseAhead) {
    const std::vector<float> table = everyAngle();
    ScenarioBuilder b = quickScenario();
    const Sample reference = sampledAlone(b, table);
    tq::parallel::setWorkers(3);
    forgetRuns();
    ASSERT_EQ(check(6, 40, 3, table, 20, 50, 1), 0);
    EXPECT_EQ(counted(b, table, 3).angled, 24);
    for (int k = 1; k <= 3; ++k) ASSERT_EQ(step(), std::pair(1, 27 - k));
    EXPECT_EQ(ma::runsComputedAhead().size(), 24u) << "every run lacking went to the workers";
    tqstop();
    EXPECT_TRUE(ma::runsComputedAhead().empty());
    const ma::RunsLacking left = counted(b, table, 3);
    EXPECT_EQ(left.straight + left.angled, 24);
    while (step().second > 0) {
    }
    EXPECT_TRUE(sameBytes(sampleNow(), reference));
    tq::parallel::setWorkers(0);
}

}  // namespace

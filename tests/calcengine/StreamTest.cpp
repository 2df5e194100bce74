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

// The stream by brute force: every pass cut into short stretches, each
// spread from the time the sprayer loaded it, decayed from then, and summed
// at the point. A stretch is short against its age (0.5 %, so that its
// spread differs little across it) and 2 m at most; each is a uniform slab
// in travel time convolved with its Gaussian. 1 % of 1 kg/ha over the
// stream's width; the passes as the stream assessment flies them.
struct StreamByStretches {
    double width = 3, depth = 0.5, flow = 1.5, recharge = 0, decay = 0;  // m³/s per m, 1/s
    double speed = 2.5, lineLength = 5000, turn = 30;
    double beta = 0;  // variance in travel time a second adds at x = 0
    int passes = 1;

    // The stream and the line of a call; a boom's speed and one pass
    // unless told.
    StreamByStretches(const Call& c, double sprayerSpeed = 2.5, int passCount = 1) {
        width = c.width;
        depth = c.depth;
        flow = c.flow;
        recharge = c.recharge / 1000.0;
        decay = c.decay / 86400.0;
        speed = sprayerSpeed;
        passes = passCount;
        lineLength = c.lineLength;
        turn = c.turnTime;
        const double u0 = flow / area();
        beta = 2.0 * tq::stream::dispersionCoefficient(u0, width, depth) / (u0 * u0);
    }
    double area() const { return width * depth; }
    double travel(double x) const {
        return recharge > 0 && x > 0 ? area() / recharge * std::log1p(recharge * x / flow) : x * area() / flow;
    }
    // Variance in travel time from 0 to travel time T: dσ² = 2K/U² dt with
    // K proportional to U, the speed growing as e^(qT/A) with recharge.
    double variance(double T) const {
        if (!(recharge > 0) || T <= 0) return beta * T;
        const double k = recharge / area();
        return beta / k * -std::expm1(-k * T);
    }
    double concentration(double x, double t) const {
        // The passes share the deposition evenly.
        const double label = travel(x) - t, perMetre = 0.01 * 1e8 * width / passes;
        double flux = 0;
        for (int p = 0; p < passes; ++p) {
            const double start = p * (lineLength / speed + turn), end = start + lineLength / speed;
            if (t <= start) break;
            const auto place = [&](double when) {
                const double flown = (when - start) * speed;
                return p % 2 == 0 ? flown : lineLength - flown;
            };
            for (double y = std::max(0.0, t - end); y < t - start;) {
                const double y2 = std::min(t - start, y + std::min(std::max(1e-4, 0.005 * y), 2.0 / speed));
                const double ym = 0.5 * (y + y2), xm = place(t - ym);
                const double s1 = travel(place(t - y)) - (t - y), s2 = travel(place(t - y2)) - (t - y2);
                const double var = variance(travel(xm) + ym) - variance(travel(xm));
                const double lo = std::min(s1, s2), hi = std::max(s1, s2), r = 1.0 / std::sqrt(2.0 * var);
                const double density = hi - lo < 1e-6 * std::sqrt(var)
                                           ? std::exp(-0.5 * std::pow(label - 0.5 * (lo + hi), 2) / var) /
                                                 std::sqrt(2.0 * M_PI * var)
                                           : 0.5 * (std::erf((label - lo) * r) - std::erf((label - hi) * r)) / (hi - lo);
                flux += perMetre * speed * (y2 - y) * density * std::exp(-decay * ym);
                y = y2;
            }
        }
        return flux / (flow + recharge * std::max(0.0, x)) / 1000.0;
    }
    // The peak of f on [lo, hi]: a scan, then three finer scans about the best.
    template <class F>
    static double peak(F f, double lo, double hi) {
        double best = -1, at = lo, step = (hi - lo) / 100;
        for (int i = 0; i <= 100; ++i)
            if (const double c = f(lo + step * i); c > best) best = c, at = lo + step * i;
        for (int level = 0; level < 3; ++level, step /= 20)
            for (int i = -20; i <= 20; ++i)
                if (const double c = f(at + step * i / 20.0); c > best) best = c, at += step * i / 20.0, i = -21;
        return best;
    }
};

// A boom along the stream at 2.5 m/s with water as fast or a little
// slower keeps loading the same water: each stretch spreads from when it
// was loaded, the oldest most, so the load is no Gaussian of the mean
// spread; none runs ahead of the sprayer; the peak is found however long
// the line. Against the sum over short stretches, 1 % of 1 kg/ha on the
// 3 m × 0.5 m stream 5 m from the field.
TEST(StreamPhysics, EachStretchSpreadsFromWhenItWasLoaded) {
    struct Case {
        const char* what;
        float flow, lineLength;  // m³/s (3 × 0.5 m: flow/1.5 m/s), m
        int given;               // 0 time, 1 distance
        float value;
    };
    const Case peaks[] = {
        {"water 2.5 m/s, peak at 100 s", 3.75f, 5000, 0, 100},
        {"water 2.5 m/s, peak at 1000 s", 3.75f, 5000, 0, 1000},
        {"water 2.5 m/s, peak at 1999 s", 3.75f, 5000, 0, 1999},
        {"water 2.4 m/s, peak at 100 s", 3.6f, 5000, 0, 100},
        {"water 2.4 m/s, peak at 1000 s", 3.6f, 5000, 0, 1000},
        {"water 2.4 m/s, peak at 1999 s", 3.6f, 5000, 0, 1999},
        {"water 2.5 m/s, peak over time 2500 m down", 3.75f, 5000, 1, 2500},
        {"5 km line, peak at 10 s", 1.5f, 5000, 0, 10},
        {"100 km line, peak at 10 s", 1.5f, 100000, 0, 10},
        {"100 km line, peak over time 5 m down", 1.5f, 100000, 1, 5},
    };
    for (const Case& k : peaks) {
        Call c;
        c.scenario.i16(L::ud::ApplicationMethod, 1);
        c.distance = 5;
        c.flow = k.flow;
        c.lineLength = k.lineLength;
        c.given = k.given;
        c.control[0] = k.value;
        ASSERT_EQ(c.run(), 0) << k.what << ": " << c.message();
        const StreamByStretches ref(c);
        // Along the stream up to the sprayer; over time until the water
        // 50 m upstream has passed.
        const double want =
            k.given == 0
                ? StreamByStretches::peak([&](double x) { return ref.concentration(x, k.value); }, -100.0,
                                          std::min<double>(k.lineLength, 2.5 * k.value) + 100.0)
                : StreamByStretches::peak([&](double t) { return ref.concentration(k.value, t); }, 0.0,
                                          (k.value + 50.0) / (k.flow / 1.5));
        EXPECT_NEAR(c.single[2], want, 0.02 * want) << k.what;
    }

    // Along the stream at 1990 s, water at 1 m/s: the plateau 2000 × 2.5/1.5
    // up to the sprayer at 4975 m, nothing 20 or 40 m ahead of it.
    Call c;
    c.scenario.i16(L::ud::ApplicationMethod, 1);
    c.distance = 5;
    c.lineLength = 5000;
    c.mode = 1;
    c.given = 1;
    c.control[0] = 4965;
    c.control[1] = 5015;
    c.control[2] = 1990;
    ASSERT_EQ(c.run(), 0) << c.message();
    const StreamByStretches ref(c);
    const auto along = c.curve(0);
    for (size_t i = 0; i < along.size(); i += 5) {
        const auto [x, conc] = along[i];
        const double want = ref.concentration(x, 1990);
        EXPECT_NEAR(conc, want, 0.02 * want + 1.0) << x << " m";
    }
    ASSERT_EQ(along.size(), 1200u);
    EXPECT_NEAR(along[216].second, 3333.3, 0.02 * 3333.3) << "1 m behind the sprayer, at " << along[216].first;
    EXPECT_LT(along[720].second, 1.0) << "20 m ahead of the sprayer, at " << along[720].first;
    EXPECT_LT(along.back().second, 1.0) << "40 m ahead of the sprayer";

    // Two passes, down and back, on a stream that decays and gains water:
    // along the stream during the second, and over time at the field's end.
    Call d;
    d.scenario = oneKiloPerHectare(1, 2);
    d.scenario.i16(L::ud::ApplicationMethod, 1);
    d.distance = 5;
    d.lineLength = 1000;
    d.recharge = 2;
    d.decay = 50;
    for (const int mode : {1, 2}) {
        d.mode = mode;
        d.given = 1;
        d.control[0] = d.control[1] = 0;
        d.control[2] = mode == 1 ? 600 : 1000;
        ASSERT_EQ(d.run(), 0) << d.message();
        const StreamByStretches two(d, 2.5, 2);
        const auto curve = d.curve(0);
        double top = 0;
        for (const auto& p : curve) top = std::max(top, static_cast<double>(p.second));
        for (size_t i = 0; i < curve.size(); i += 10) {
            const auto [v, conc] = curve[i];
            const double want = mode == 1 ? two.concentration(v, 600) : two.concentration(1000, v);
            EXPECT_NEAR(conc, want, 0.02 * top) << "mode " << mode << " at " << v;
        }
    }
}

// Everything loaded passes any point beyond the field, however far the
// sprayer runs ahead of the water; with several passes, down and back,
// the field's end too.
TEST(StreamPhysics, MassPassingJustBeyondTheFieldIsTheLoad) {
    struct Case {
        float length, beyond;
        int lines, reps;
    };
    const Case cases[] = {{500, 1, 1, 1}, {5000, 1, 1, 1}, {20000, 1, 1, 1}, {100, 0, 5, 2}, {100, 1, 5, 2}};
    for (const Case& k : cases) {
        Call c;
        c.scenario = oneKiloPerHectare(k.lines, k.reps);
        c.scenario.i16(L::ud::ApplicationMethod, 1);
        c.distance = 5;
        c.lineLength = k.length;
        c.mode = 2;
        c.given = 1;
        c.control[2] = k.length + k.beyond;
        ASSERT_EQ(c.run(), 0) << c.message();
        const double load = 0.01 * 1e8 * 3.0 * k.length;
        EXPECT_NEAR(massPassing(c, 0, 1.5) / load, 1.0, 0.005) << k.length << " m, " << k.lines * k.reps << " passes";
    }
}

// The window shows the peak at a time or a place beside the curves at that
// time or place: the top of each curve is the peak found, within what the
// even points miss of a smooth peak. Water keeping pace with the sprayer
// piles its load up just behind it, where the freshest water has not
// spread: a cusp at the sprayer that the curves' even points step over (a
// boom over water as fast, 3 × 0.5 m: the curve over time at 200 m peaked
// 8.8 % under the peak found, along the stream at 720 s 1.8 %; an aircraft
// 10.6 %). Two passes down and back, with and without decay and recharge,
// water slower than, as fast as and faster than the sprayer.
TEST(StreamPhysics, TheCurvesReachThePeakFound) {
    struct Case {
        const char* what;
        bool aerial;
        float pace;  // the water's speed over the sprayer's
        float decay, recharge;
    };
    const Case cases[] = {
        {"boom, water as fast", false, 1, 0, 0},       {"boom, water as fast, decay", false, 1, 20, 0},
        {"boom, water half as fast", false, 0.5f, 0, 0}, {"boom, water twice as fast", false, 2, 0, 0},
        {"boom, water half as fast, recharge", false, 0.5f, 0, 1},
        {"aircraft, water as fast", true, 1, 0, 0},    {"aircraft, water as fast, recharge", true, 1, 0, 1},
    };
    for (const Case& k : cases) {
        Call c;
        c.scenario = oneKiloPerHectare(2, 1);
        if (!k.aerial) c.scenario.i16(L::ud::ApplicationMethod, 1);
        const double sprayer = k.aerial ? 50.0 : 2.5;
        c.distance = 5;
        c.lineLength = k.aerial ? 20000 : 2000;
        c.flow = static_cast<float>(k.pace * sprayer * 1.5);
        c.decay = k.decay;
        c.recharge = k.recharge;
        for (const double share : {0.1, 0.36, 0.9}) {
            // At a time during the first pass, then at the place where the
            // load peaked then.
            const float t = static_cast<float>(share * c.lineLength / sprayer);
            Call at = c;
            at.control[0] = t;
            ASSERT_EQ(at.run(), 0) << k.what << ": " << at.message();
            Call there = c;
            there.given = 1;
            there.control[0] = at.single[1];
            ASSERT_EQ(there.run(), 0) << k.what << ": " << there.message();
            for (const int mode : {1, 2}) {
                const Call& peak = mode == 1 ? at : there;
                Call curve = c;
                curve.mode = mode;
                curve.given = 1;
                curve.control[2] = mode == 1 ? t : at.single[1];
                ASSERT_EQ(curve.run(), 0) << k.what << ": " << curve.message();
                double top = 0;
                for (const auto& [u, conc] : curve.curve(0)) top = std::max(top, conc);
                EXPECT_NEAR(top, peak.single[2], 5e-3 * peak.single[2])
                    << k.what << (mode == 1 ? ", along the stream at " : ", over time at ") << curve.control[2];
            }
        }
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


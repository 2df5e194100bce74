// The distance curves are smooth at their own resolution: no runs of equal
// neighbours, no rise downwind of the block beyond the curve's peak, and no
// step between neighbours out of line with the curve's slope around it. A
// curve built from deposits collected in coarse bins, or from values held
// between coarse points, breaks all three.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "monotone_cubic.h"

using namespace tqtest;

namespace {

// How a stretch of a curve changes from point to point, over the points
// holding more than a millionth of its largest value there (below that the
// values are rounding noise at the edges of a deposit).
struct Shape {
    int points = 0, rises = 0;
    int held = 0;  // points equal to both neighbours (a smooth curve's turn may give one equal pair)
    double worstStep = 0, worstAt = 0;
};

// The step between neighbours over the mean step of the ten on either side:
// about 1 on a smooth curve, the run length on a staircase.
Shape shapeOf(const std::vector<float>& x, const std::vector<float>& y, double from, double to) {
    Shape s;
    double top = 0;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] >= from && x[i] <= to) top = std::max(top, double(y[i]));
    const double floor = 1e-6 * top;
    const long n = static_cast<long>(x.size());
    for (long i = 1; i < n; ++i) {
        if (x[i - 1] < from || x[i] > to || y[i - 1] <= floor || y[i] <= floor) continue;
        ++s.points;
        if (y[i] == y[i - 1] && i + 1 < n && y[i + 1] == y[i]) ++s.held;
        // Where a curve levels off (the number deposition of one pass from
        // 30 m near 350 m, where the fine classes' tails meet) it may waver
        // by a hundred-thousandth; a staircase rises by far more.
        if (y[i] > y[i - 1] * (1.0 + 1e-4)) ++s.rises;
        double around = 0;
        int count = 0;
        for (long j = std::max(1L, i - 10); j <= std::min(n - 1, i + 10); ++j, ++count) around += std::fabs(y[j] - y[j - 1]);
        const double ratio = std::fabs(y[i] - y[i - 1]) / (around / count);
        if (ratio > s.worstStep) {
            s.worstStep = ratio;
            s.worstAt = x[i];
        }
    }
    return s;
}

// Where a curve peaks beyond a distance.
double peakBeyond(const std::vector<float>& x, const std::vector<float>& y, double from) {
    double at = from, top = -1;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i] >= from && y[i] > top) {
            top = y[i];
            at = x[i];
        }
    return at;
}

struct Case {
    const char* name;
    std::function<void(ScenarioBuilder&)> set;
    bool landsInBlock = true;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SmoothCurves : public ::testing::TestWithParam<Case> {
protected:
    static RunOutput runOf(const Case& c) {
        ScenarioBuilder b;
        c.set(b);
        return runSequence(b.data());
    }
};

// Downwind of the block: deposition, the edge line's deposit, number
// deposition and the pond's mean deposition, beyond 20 m and beyond the
// curve's peak (a high release lands its deposit some way off).
TEST_P(SmoothCurves, DownwindCurvesFallSmoothlyBeyondTheirPeak) {
    const RunOutput r = runOf(GetParam());
    ASSERT_TRUE(r.checkPassed);
    for (int code : {0, 8, 29, 1}) {
        const auto& x = r.x[static_cast<size_t>(code)];
        const auto& y = r.y[static_cast<size_t>(code)];
        ASSERT_GT(x.size(), 1000u) << code;
        const double from = peakBeyond(x, y, 20.0);
        const Shape s = shapeOf(x, y, from, 1e9);
        ASSERT_GT(s.points, 500) << code;
        EXPECT_EQ(s.held, 0) << "code " << code << " beyond " << from << " m";
        EXPECT_EQ(s.rises, 0) << "code " << code << " beyond " << from << " m";
        EXPECT_LT(s.worstStep, 1.5) << "code " << code << " at " << s.worstAt << " m";
    }
}

// Across the spray block the deposit rises and falls with the passes, but
// smoothly: the steps change gradually wherever anything lands (a boom's
// deposit ends sharply at the block's edges, so those 2 m are left out).
TEST_P(SmoothCurves, BlockCrossSectionHasNoSteps) {
    const RunOutput r = runOf(GetParam());
    if (!GetParam().landsInBlock) {
        // A single pass from high up in a stiff wind lands nothing under it.
        EXPECT_LT(r.appEff, 0.01f);
        return;
    }
    ASSERT_FALSE(r.x[10].empty());
    const Shape s = shapeOf(r.x[10], r.y[10], r.x[10].front() + 2.0, -2.0);
    ASSERT_GT(s.points, 50);
    EXPECT_EQ(s.held, 0);
    EXPECT_LT(s.worstStep, 3.0) << "at " << s.worstAt << " m";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SmoothCurves,
    ::testing::Values(
        // The scenario of a new file (42 nozzles, 20 lines, forest) in 4 m/s.
        Case{"AerialForest", [](ScenarioBuilder& b) { b.windSpeed(4.0); }},
        Case{"AerialFrom30mBare", [](ScenarioBuilder& b) { b.noCanopy().windSpeed(4.0); }},
        Case{"AerialOneLineFrom30m", [](ScenarioBuilder& b) { b.noCanopy().windSpeed(4.0).sprayLines(1); }, false},
        Case{"AerialFrom3m", [](ScenarioBuilder& b) { b = aerialTrial(); }},
        Case{"AerialOneLineFrom3m", [](ScenarioBuilder& b) { b = aerialTrial(); b.sprayLines(1); }},
        Case{"AerialStableNoEvaporation",
             [](ScenarioBuilder& b) { b = aerialTrial(); b.stability(6).evaporates(false); }},
        Case{"GroundTrial", [](ScenarioBuilder& b) { b = groundTrial(0.5, 200, 3.0); }},
        Case{"GroundHighBoomFineSpray", [](ScenarioBuilder& b) { b = groundTrial(1.0, 150, 2.0); }},
        Case{"GroundWideBoom", [](ScenarioBuilder& b) { b.noCanopy().groundBoom(0.5, 24.0).windSpeed(3.0); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The swath curves: one pass overlapped at lane separations of 0.1 to 3
// swaths. Folded exactly, the coefficient of variation turns only where the
// pattern makes it turn and crosses no level back and forth, so the spray
// block statistics' width for a COV is one answer. Folding whole footprint
// bins into lane bins of a rounded count made it reverse at most points (58
// times in 120 points on the default aerial run, 54 of them by more than
// 0.001) and cross 0.3 three times within 1 m.
namespace {

// Turns of direction, each counted once the curve has come back by more
// than tol from its last extreme (a tenth of a percentage point of COV
// is below anything the plot or a target can show), from x = from on.
int turningPoints(const std::vector<float>& x, const std::vector<float>& y, double from, double tol) {
    int turns = 0, dir = 0;
    double extreme = 0;
    bool started = false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (x[i] < from) continue;
        const double v = y[i];
        if (!started) {
            extreme = v;
            started = true;
        } else if ((dir >= 0 && v > extreme) || (dir <= 0 && v < extreme)) {
            if (dir == 0) dir = v > extreme ? 1 : -1;
            extreme = v;
        } else if (std::fabs(v - extreme) > tol) {
            ++turns;
            dir = v > extreme ? 1 : -1;
            extreme = v;
        }
    }
    return turns;
}

// Widths where the piecewise linear curve crosses a level, from x = from.
std::vector<double> crossings(const std::vector<float>& x, const std::vector<float>& y, double level, double from) {
    std::vector<double> at;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < from) continue;
        const double a = y[i - 1] - level, b = y[i] - level;
        if ((a < 0 && b >= 0) || (a >= 0 && b < 0)) at.push_back(x[i - 1] + (x[i] - x[i - 1]) * a / (a - b));
    }
    return at;
}

struct SwathCase {
    const char* name;
    std::function<void(ScenarioBuilder&)> set;
    // A boom's deposit ripples with its nozzles (0.5 m apart): lanes closer
    // than half the boom interleave the passes' nozzles, and the COV there
    // rises and falls with how they interleave. From half the swath on
    // only the boom's own pattern turns it.
    double interleavedBelow = 0;  // swaths
};
void PrintTo(const SwathCase& c, std::ostream* os) { *os << c.name; }

class SwathCurves : public ::testing::TestWithParam<SwathCase> {
protected:
    void SetUp() override {
        ScenarioBuilder b;
        GetParam().set(b);
        swath_ = L::f32(b.data(), L::ud::Control + L::ctl::SwathWidth);
        r_ = runSequence(b.data());
        ASSERT_TRUE(r_.checkPassed);
        // Code 4's first array holds the widths.
        widths_ = r_.x[4];
        cov_ = r_.y[4];
        ASSERT_EQ(widths_.size(), 120u);
        from_ = GetParam().interleavedBelow * swath_;
    }
    RunOutput r_;
    std::vector<float> widths_, cov_;
    double swath_ = 0, from_ = 0;
};

TEST_P(SwathCurves, CovTurnsOnlyWhereThePatternTurnsIt) {
    EXPECT_LE(turningPoints(widths_, cov_, from_, 1e-3), 6);
    EXPECT_NEAR(widths_.front(), 0.1 * swath_, 1e-4 * swath_);
    EXPECT_NEAR(widths_.back(), 3.0 * swath_, 1e-4 * swath_);
    // A pass lays its deposit over one lane: the mean deposition falls as
    // 1/W, with the pass's deposit (the summary's mean at the swath) over it.
    ASSERT_EQ(r_.x[5], widths_);
    EXPECT_EQ(turningPoints(widths_, r_.y[5], 0.0, 0.0), 0);
    for (size_t i = 0; i < widths_.size(); ++i)
        EXPECT_NEAR(r_.y[5][i] * widths_[i], r_.meanDep * swath_, 1e-5 * r_.meanDep * swath_) << widths_[i];
    // The summary's COV is the fold at the swath width itself, which the
    // curve holds (a boom's COV dips sharply at its own width).
    const auto own = std::find(widths_.begin(), widths_.end(), static_cast<float>(swath_));
    ASSERT_NE(own, widths_.end());
    EXPECT_EQ(cov_[static_cast<size_t>(own - widths_.begin())], r_.cov);
}

TEST_P(SwathCurves, NoLevelIsCrossedBackAndForthAndTheStatisticsFindIt) {
    double lo = 1e9, hi = 0;
    for (size_t i = 0; i < widths_.size(); ++i) {
        if (widths_[i] < from_) continue;
        lo = std::min(lo, double(cov_[i]));
        hi = std::max(hi, double(cov_[i]));
    }
    ASSERT_GT(hi, lo);
    for (int k = 1; k < 20; ++k) {
        const double level = lo + (hi - lo) * k / 20.0;
        // Near a turn of the curve a level is crossed on either side of it;
        // a sawing curve crosses it again and again.
        const std::vector<double> at = crossings(widths_, cov_, level, from_);
        ASSERT_FALSE(at.empty()) << level;
        for (size_t i = 2; i < at.size(); ++i)
            EXPECT_GT(at[i] - at[i - 2], 0.05 * swath_) << "COV " << level << " at " << at[i - 2] << ", " << at[i - 1]
                                                         << " and " << at[i] << " m";
        // The spray block statistics read the run's curves as the program
        // hands them over (the first array, widths, as Y; COV as X) and
        // answer the widest width at or below the level: where the curve
        // last rises through it, none when it ends below it.
        int32_t n = static_cast<int32_t>(widths_.size()), kind = 0;
        float cov = static_cast<float>(level), width = -7, mean = -7;
        std::vector<float> c = cov_, w = widths_, m = r_.y[5];
        tqcov(&n, c.data(), w.data(), m.data(), &kind, &cov, &width, &mean);
        const std::vector<double> all = crossings(widths_, cov_, level, 0.0);
        if (all.empty() || cov_.back() <= level) EXPECT_LT(width, 0.0f) << level;
        else EXPECT_NEAR(width, all.back(), 1e-3 * swath_) << level;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SwathCurves,
    ::testing::Values(
        SwathCase{"AerialDefault", [](ScenarioBuilder&) {}},
        SwathCase{"AerialFineSpray", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).windSpeed(4.0).allSlots(120.0, 2.0); }},
        SwathCase{"AerialCoarseSpray", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).windSpeed(4.0).allSlots(450.0, 2.4); }},
        SwathCase{"AerialFrom30mBare", [](ScenarioBuilder& b) { b.noCanopy().windSpeed(4.0); }},
        SwathCase{"GroundTrial", [](ScenarioBuilder& b) { b = groundTrial(0.5, 200, 3.0); }, 0.5},
        SwathCase{"GroundWideBoom", [](ScenarioBuilder& b) { b.noCanopy().groundBoom(0.5, 24.0).windSpeed(3.0); }, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Over a canopy's height: canopy penetration (11) and the height
// accountancy (16 aloft, 17 vapour, 18 canopy). The captures are kept by
// the canopy's layers and read between their edges smoothly; laid on the
// height bin of each layer's middle they came out as runs of equal values
// (15 distinct values in 61 heights over the default forest).
namespace {

struct CanopyCase {
    const char* name;
    std::function<void(ScenarioBuilder&)> set;
};
void PrintTo(const CanopyCase& c, std::ostream* os) { *os << c.name; }

class CanopyHeightCurves : public ::testing::TestWithParam<CanopyCase> {};

TEST_P(CanopyHeightCurves, RunSmoothlyThroughTheCanopyAndKeepItsCatch) {
    ScenarioBuilder b;
    GetParam().set(b);
    const double hc = L::f32(b.data(), L::ud::Canopy + L::can::CanopyHeight);
    const RunOutput r = runSequence(b.data());
    ASSERT_TRUE(r.checkPassed);
    ASSERT_GT(r.canDep, 1.0f);
    // Points strictly inside the canopy, above its floor (the ground).
    auto inside = [&](int code) {
        std::vector<float> x, y;
        for (size_t i = 0; i < r.x[static_cast<size_t>(code)].size(); ++i)
            if (r.x[static_cast<size_t>(code)][i] > 0.0f && r.x[static_cast<size_t>(code)][i] < hc) {
                x.push_back(r.x[static_cast<size_t>(code)][i]);
                y.push_back(r.y[static_cast<size_t>(code)][i]);
            }
        return std::make_pair(x, y);
    };
    for (int code : {11, 16, 17, 18}) {
        const auto [x, y] = inside(code);
        ASSERT_GE(x.size(), 5u) << code;
        for (size_t i = 1; i < y.size(); ++i) {
            EXPECT_NE(y[i], y[i - 1]) << "code " << code << " at " << x[i] << " m";
            // Still falling (11 rises) with height: what is caught above a
            // height only grows towards the ground.
            if (code == 11) {
                EXPECT_GT(y[i], y[i - 1]) << x[i];
            }
            if (code == 18) {
                EXPECT_LT(y[i], y[i - 1]) << x[i];
            }
        }
        // No staircase: each step is in line with the steps around it.
        const Shape s = shapeOf(x, y, 0.0, hc);
        EXPECT_EQ(s.held, 0) << code;
        if (code == 11 || code == 18) {
            EXPECT_LT(s.worstStep, 2.0) << "code " << code << " at " << s.worstAt << " m";
        }
    }
    // Penetration ends at the top with all of it still falling.
    EXPECT_NEAR(r.x[11].back(), hc, 1e-3 * hc);
    EXPECT_FLOAT_EQ(r.y[11].back(), 1.0f);
    // The canopy's catch at the ground is the whole of it: the time
    // accountancy's canopy share at its end (which leaves out what the
    // clouds meet after passing the downwind limits, a few parts in 1e4).
    EXPECT_NEAR(r.y[18].front(), r.y[14].back(), 3e-4 * r.y[14].back());
}

// The reading between layer edges: through every edge's amount, rising in
// between with no step, flat only over a layer that caught nothing.
TEST(CanopyLayerReading, KeepsEachLayersAmountAndRisesSmoothly) {
    const std::vector<double> z{0, 1, 2, 3, 4}, below{0, 0.1, 0.4, 0.4, 1.0};
    const tq::MonotoneCumulative c(z, below);
    for (size_t k = 0; k < z.size(); ++k) EXPECT_DOUBLE_EQ(c(z[k]), below[k]) << z[k];
    EXPECT_EQ(c(-1.0), 0.0);
    EXPECT_EQ(c(9.0), 1.0);
    double prev = 0, prevSlope = 0;
    for (int i = 1; i <= 400; ++i) {
        const double x = i * 0.01, v = c(x), slope = (v - prev) / 0.01;
        if (x <= 2.0 || x > 3.0) EXPECT_GT(v, prev) << x;
        else EXPECT_DOUBLE_EQ(v, 0.4) << x;
        if (i > 1) {
            EXPECT_LT(std::fabs(slope - prevSlope), 0.1) << "a kink at " << x;
        }
        prev = v;
        prevSlope = slope;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Canopies, CanopyHeightCurves,
    ::testing::Values(
        // The forest of a new scenario: 21.3 m, leaf area index 3.
        CanopyCase{"DefaultForest", [](ScenarioBuilder&) {}},
        // A library leaf area profile, dense in the crown.
        CanopyCase{"LeafAreaProfile",
                   [](ScenarioBuilder& b) {
                       b.i16(L::ud::Canopy + L::can::Type, 2).i16(L::ud::Canopy + L::can::LAISource, 2);
                       b.f32(L::ud::Canopy + L::can::CanopyHeight, 24.32);
                   }},
        // A 40 cm crop under a ground boom.
        CanopyCase{"CropUnderABoom",
                   [](ScenarioBuilder& b) { b.groundBoom(0.8, 12.0).windSpeed(3.0).sprayLines(6).heightCanopy(0.4); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

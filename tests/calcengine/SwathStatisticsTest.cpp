// Spray block statistics (tqcov) on a small fixture of the swath curves:
// coefficient of variation and mean deposition against effective swath width.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include "CovCurveShapes.h"
#include "swath_statistics.h"
#include "tolmex32.h"

namespace {

enum Input { Cov = 0, Width = 1, MeanDep = 2 };

struct Stats {
    float cov = -7, width = -7, meanDep = -7;
};

// Widths 10 to 60 m; the COV dips below 0.3 again at 50 m after rising
// above it at 30 m; the mean deposition falls as the lanes widen.
struct Fixture {
    std::vector<float> width{10, 20, 30, 40, 50, 60};
    std::vector<float> cov{0.1f, 0.2f, 0.4f, 0.5f, 0.25f, 0.6f};
    std::vector<float> mean{2.0f, 1.0f, 0.66f, 0.5f, 0.4f, 0.33f};

    Stats run(int input, Stats in) {
        int32_t n = static_cast<int32_t>(width.size()), kind = input;
        tqcov(&n, cov.data(), width.data(), mean.data(), &kind, &in.cov, &in.width, &in.meanDep);
        return in;
    }
    // One value typed, the other boxes as the engine leaves them.
    Stats given(int input, float value) {
        Stats in;
        (input == Cov ? in.cov : input == Width ? in.width : in.meanDep) = value;
        return run(input, in);
    }
};

TEST(SwathStatistics, WidthGivesCovAndMeanDeposition) {
    Fixture f;
    struct Case { float width, cov, mean; };
    for (const Case c : {Case{10, 0.1f, 2.0f}, {25, 0.3f, 0.83f}, {45, 0.375f, 0.45f}, {60, 0.6f, 0.33f}}) {
        const Stats out = f.given(Width, c.width);
        EXPECT_NEAR(out.cov, c.cov, 1e-6) << c.width;
        EXPECT_NEAR(out.meanDep, c.mean, 1e-6) << c.width;
        EXPECT_EQ(out.width, c.width);
    }
    for (const float w : {9.9f, 61.0f, -5.0f}) {
        const Stats out = f.given(Width, w);
        EXPECT_LT(out.cov, 0.0f) << w;
        EXPECT_LT(out.meanDep, 0.0f) << w;
    }
}

// The effective swath is the widest width whose COV is at or below the
// value, past a hump of the curve: 0.3 is met again from 48 m on.
TEST(SwathStatistics, CovGivesTheWidestWidthAtOrBelowIt) {
    Fixture f;
    struct Case { float cov, width; };
    for (const Case c : {Case{0.3f, 50 + 10 * 0.05f / 0.35f}, {0.15f, 15}, {0.2f, 20}, {0.45f, 50 + 10 * 0.2f / 0.35f},
                         {0.55f, 50 + 10 * 0.3f / 0.35f}, {0.25f, 50}}) {
        const Stats out = f.given(Cov, c.cov);
        EXPECT_NEAR(out.width, c.width, 1e-4) << c.cov;
        EXPECT_GT(out.meanDep, 0.0f);
        EXPECT_NEAR(f.given(Width, out.width).meanDep, out.meanDep, 1e-6);
    }
    // Above the smallest width's COV already, or never exceeded on the curve.
    for (const float c : {0.05f, 0.7f}) {
        const Stats out = f.given(Cov, c);
        EXPECT_LT(out.width, 0.0f) << c;
        EXPECT_LT(out.meanDep, 0.0f) << c;
    }
}

// Curves of the shapes runs give, each with a COV: the widest width at or
// below it answers, negative for none.
TEST(SwathStatistics, WidestWidthOverCurveShapes) {
    for (const CovCurveShape& c : CovCurveShapes()) {
        SCOPED_TRACE(c.shape);
        Fixture f;
        f.width = c.width;
        f.cov = c.cov;
        f.mean.resize(c.width.size());
        for (size_t i = 0; i < c.width.size(); ++i) f.mean[i] = 6.0f / c.width[i];
        const Stats out = f.given(Cov, c.level);
        if (c.widest < 0) {
            EXPECT_LT(out.width, 0.0f);
            EXPECT_LT(out.meanDep, 0.0f);
        } else {
            EXPECT_NEAR(out.width, c.widest, 1e-4);
            EXPECT_NEAR(out.meanDep, f.given(Width, out.width).meanDep, 1e-6);
        }
    }
}

TEST(SwathStatistics, MeanDepositionGivesTheWidth) {
    Fixture f;
    const Stats out = f.given(MeanDep, 0.75f);
    EXPECT_NEAR(out.width, 20.0 + 10.0 * 0.25 / 0.34, 1e-3);
    EXPECT_NEAR(out.cov, 0.2 + 0.2 * 0.25 / 0.34, 1e-4);
    for (const float m : {2.5f, 0.2f, 0.0f}) {
        const Stats o = f.given(MeanDep, m);
        EXPECT_LT(o.width, 0.0f) << m;
        EXPECT_LT(o.cov, 0.0f) << m;
    }
}

TEST(SwathStatistics, NoInputOrNoCurve) {
    Fixture f;
    const Stats in{0.3f, 12.0f, 0.5f};
    const Stats out = f.run(-1, in);
    EXPECT_EQ(out.cov, 0.3f);
    EXPECT_EQ(out.width, 12.0f);
    EXPECT_EQ(out.meanDep, 0.5f);
    Fixture empty;
    empty.width.clear();
    empty.cov.clear();
    empty.mean.clear();
    const Stats none = empty.run(Cov, in);
    EXPECT_LT(none.width, 0.0f);
    EXPECT_LT(none.meanDep, 0.0f);
}

// The fold of one pass over lanes W apart, against patterns whose overlap
// is known in closed form.
using tq::swath::PassOverlap;

std::vector<double> binned(double h, int n, double (*cdf)(double)) {
    std::vector<double> m(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m[static_cast<size_t>(i)] = cdf((i + 1) * h) - cdf(i * h);
    return m;
}

// A Gaussian deposit of spread s overlapped W apart (Poisson's sum):
// COV² = 2 sum over n >= 1 of exp(-4 pi² n² s² / W²).
TEST(PassOverlap, GaussianPatternMatchesItsClosedForm) {
    const double h = 0.05, s = 2.0;
    const std::vector<double> m = binned(h, 2000, [](double x) { return 0.5 * std::erfc(-(x - 50.0) / (2.0 * std::sqrt(2.0))); });
    const PassOverlap pass(m, h);
    EXPECT_NEAR(pass.total(), 1.0, 1e-8);
    for (const double w : {3.0, 5.0, 6.37, 8.0, 11.3, 15.0}) {
        double sum = 0;
        for (int n = 1; n < 50; ++n) sum += std::exp(-4.0 * M_PI * M_PI * n * n * s * s / (w * w));
        EXPECT_NEAR(pass.cov(w), std::sqrt(2.0 * sum), 1e-3 * std::sqrt(2.0 * sum) + 1e-6) << w;
    }
}

// A flat deposit 20 m wide: at 20/k m apart it lies k deep everywhere; at
// 8 m apart it lies 2 deep on half the lane and 3 deep on the other half
// (mean 2.5, deviation 0.5), whatever the bins' alignment with the lane.
TEST(PassOverlap, FlatPatternLiesEvenlyOnlyAtWholeFractions) {
    const double h = 0.1;
    const std::vector<double> m(200, 0.01);
    const PassOverlap pass(m, h);
    for (const double w : {20.0, 10.0, 5.0, 4.0}) EXPECT_LT(pass.cov(w), 1e-9) << w;
    EXPECT_NEAR(pass.cov(8.0), 0.2, 2e-3);
    EXPECT_NEAR(pass.cov(8.03), pass.cov(8.0), 2e-3) << "no aliasing against the bins";
    EXPECT_EQ(pass.cov(0.0), 0.0);
    EXPECT_EQ(PassOverlap({}, h).cov(5.0), 0.0);
}

// What lands evenly far out raises every lane alike: the deviation stays,
// the mean grows.
TEST(PassOverlap, EvenMassLowersTheCovByTheMeanItAdds) {
    const double h = 0.1;
    const std::vector<double> m(200, 0.01);
    const PassOverlap alone(m, h), withEven(m, h, 1.0);
    EXPECT_NEAR(withEven.total(), 3.0, 1e-12);
    EXPECT_NEAR(withEven.cov(8.0), alone.cov(8.0) * 2.0 / 3.0, 1e-12);
}

// A pattern cut short by its grid (still at full strength at both ends)
// would lay a step at each end into every lane, more the wider the lanes;
// tapered over ten times the lane, a flat pattern overlaps nearly flat at
// any separation.
TEST(PassOverlap, TaperTakesTheStepOffAPatternCutShort) {
    const double h = 0.1;
    const std::vector<double> m(1000, 0.01);
    const PassOverlap cut(m, h), tapered(m, h, 0.0, 100.0);
    EXPECT_NEAR(tapered.total(), cut.total(), 1e-12) << "the taper shapes the fold, not the mean";
    for (const double w : {3.7, 7.3, 9.8}) {
        EXPECT_GT(cut.cov(w), 0.004) << w;
        EXPECT_LT(tapered.cov(w), 0.03 * cut.cov(w)) << w;
    }
}

// Passes flown alternately two ways lay the two ways' patterns in turn,
// lanes W apart, repeating every two lanes; given their mean and half
// their difference the fold gives that block's COV. Against the block
// summed pass by pass over two lanes, for ways that part a little, much,
// and not at all, and ways whose deposits differ in shape as well as place.
TEST(PassOverlap, PassesAlternatingTwoWaysAsTheBlockSumsThem) {
    const double h = 0.05;
    const int n = 2400;  // 120 m
    auto gaussian = [](double mid, double s) {
        return [mid, s](double x) { return std::exp(-0.5 * (x - mid) * (x - mid) / (s * s)) / (s * std::sqrt(2.0 * M_PI)); };
    };
    auto box = [](double from, double to) {
        return [from, to](double x) { return x >= from && x < to ? 1.0 / (to - from) : 0.0; };
    };
    using Density = std::function<double(double)>;
    struct Case {
        const char* name;
        Density out, back;
    };
    const Case cases[] = {
        {"the same both ways", gaussian(60, 4), gaussian(60, 4)},
        {"shifted by a tenth of the spread", gaussian(60.2, 4), gaussian(59.8, 4)},
        {"shifted by the spread", gaussian(62, 4), gaussian(58, 4)},
        {"narrower one way", gaussian(60, 3), gaussian(60.5, 5)},
        {"flat, shifted", box(50, 70), box(51, 71)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bin masses by the midpoint rule on a finer grid.
        std::vector<double> mean(static_cast<size_t>(n)), half(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            double a = 0, b = 0;
            for (int k = 0; k < 20; ++k) {
                const double x = (i + (k + 0.5) / 20.0) * h;
                a += c.out(x) * h / 20.0;
                b += c.back(x) * h / 20.0;
            }
            mean[static_cast<size_t>(i)] = 0.5 * (a + b);
            half[static_cast<size_t>(i)] = 0.5 * (a - b);
        }
        const PassOverlap block(mean, h, 0.0, 0.0, half), meanOnly(mean, h);
        // Each way's pattern read as the fold reads it: linear between the
        // bins' centres.
        auto read = [&](int sign, double x) {
            const double f = x / h - 0.5;
            const int i = static_cast<int>(std::floor(f));
            auto at = [&](int j) {
                if (j < 0 || j >= n) return 0.0;
                return (mean[static_cast<size_t>(j)] + sign * half[static_cast<size_t>(j)]) / h;
            };
            return at(i) + (f - i) * (at(i + 1) - at(i));
        };
        for (const double w : {6.0, 9.3, 14.0, 18.29, 25.0}) {
            // Over two lanes, each pass where it lies.
            double s1 = 0, s2 = 0;
            const int points = 4000;
            for (int j = 0; j < points; ++j) {
                const double p = 2.0 * w * (j + 0.5) / points;
                double dep = 0;
                for (int k = -20; k <= 20; ++k) dep += read(k % 2 == 0 ? 1 : -1, p + k * w);
                s1 += dep;
                s2 += dep * dep;
            }
            const double m = s1 / points, sum = std::sqrt(std::max(0.0, s2 / points - m * m)) / m;
            EXPECT_NEAR(block.cov(w), sum, 1e-3 * sum + 1e-5) << w << " m";
            EXPECT_GE(block.cov(w), meanOnly.cov(w) - 1e-12) << w << " m";
        }
    }
}

// The transform's twiddles are kept between folds for the lengths used
// last: folds of patterns of five lengths (more than are kept), one after
// another and then all at once on several threads, each give what it gave
// alone.
TEST(PassOverlap, FoldsOfManyLengthsAtOnceGiveWhatEachGaveAlone) {
    const double h = 0.1;
    std::vector<std::vector<double>> patterns;
    for (const int n : {60, 300, 1100, 300, 4500, 60, 2300}) {
        std::vector<double> m(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) m[static_cast<size_t>(i)] = 1.0 + std::sin(0.37 * i) * std::sin(0.011 * i);
        patterns.push_back(m);
    }
    const std::vector<double> widths{1.3, 4.0, 7.7, 25.0};
    auto covs = [&](const std::vector<double>& m) {
        const PassOverlap pass(m, h, 0.5, 3.0);
        std::vector<double> c;
        for (double w : widths) c.push_back(pass.cov(w));
        return c;
    };
    std::vector<std::vector<double>> alone;
    for (const auto& m : patterns) alone.push_back(covs(m));
    EXPECT_GT(alone[0][1], 0.0);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<double>> together(patterns.size());
        std::vector<std::thread> threads;
        for (size_t k = 0; k < patterns.size(); ++k)
            threads.emplace_back([&, k] { together[k] = covs(patterns[k]); });
        for (std::thread& t : threads) t.join();
        for (size_t k = 0; k < patterns.size(); ++k) EXPECT_EQ(together[k], alone[k]) << patterns[k].size();
    }
}

}  // namespace

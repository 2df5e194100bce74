#include "core/run/Evaluators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

struct EvalCase {
    const char* model;
    EquationParams p;
    double at1, at10, at398;  // worked out by hand from the closed form
};

// Relative tolerance of a float against a double.
void ExpectClose(float actual, double expected, const char* what) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * 2e-7 + 1e-30) << what;
}

}  // namespace

TEST(EvaluatorsTest, EachFormAtOneTenAndThreeNinetyEightMetres) {
    const EvalCase cases[] = {
        {"Linear", {2, 3}, 5, 23, 799},
        {"LinearLogLog", {-0.5, -1}, 0.1, 0.031622776601684, 0.0050125470711709},
        {"LinearLnLn", {-1.2, 0.5}, 1.6487212707001, 0.10402727947490, 0.0012510871241199},
        {"SDTFLow", {0.1, 2, 0.5}, 0.41322314049587, 0.125, 0.00030036524413687},
        {"SDTFHigh", {0.1, 2, 0.5, 3, 0.2}, 1.4281786195182, 0.17575073121373, 0.00030036524413687},
        {"PRMAlog", {-0.01, -1}, 0.097723722095581, 0.079432823472428, 1.0471285480509e-05},
        {"PRMAln", {-0.05, 0}, 0.95122942450071, 0.60653065971263, 2.2779270412054e-09},
        {"NegExp", {-1.5, 2}, 2, 0.063245553203368, 0.00025188678749602},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(c.model);
        ResultCurve curve;
        ASSERT_TRUE(EvaluateModel(QString::fromLatin1(c.model), c.p, curve));
        ASSERT_EQ(curve.Count, 398);
        ASSERT_EQ(curve.X.size(), 399);
        ASSERT_EQ(curve.Y.size(), 399);
        EXPECT_EQ(curve.X[0], 1.0f);
        EXPECT_EQ(curve.X[9], 10.0f);
        EXPECT_EQ(curve.X[397], 398.0f);
        EXPECT_EQ(curve.X[398], 0.0f);
        EXPECT_EQ(curve.Y[398], 0.0f);
        ExpectClose(curve.Y[0], c.at1, "1 m");
        ExpectClose(curve.Y[9], c.at10, "10 m");
        ExpectClose(curve.Y[397], c.at398, "398 m");
    }
}

TEST(EvaluatorsTest, ConstantCurvesAndTheNearFieldTermVanishingWithA0) {
    ResultCurve c;
    ASSERT_TRUE(EvalNegExp(0, 0.25, c));
    for (int k = 0; k < 398; ++k) ASSERT_FLOAT_EQ(c.Y[k], 0.25f) << k;
    ASSERT_TRUE(EvalPRMAln(0, 0.5, c));
    for (int k = 0; k < 398; ++k) ASSERT_FLOAT_EQ(c.Y[k], std::exp(0.5f)) << k;

    ResultCurve low, high;
    ASSERT_TRUE(EvalSDTFLow(0.07, 1.3, 0.9, low));
    ASSERT_TRUE(EvalSDTFHigh(0.07, 1.3, 0.9, 0, 0.4, high));
    EXPECT_EQ(low, high);
}

TEST(EvaluatorsTest, InvalidResultsAndUnknownNamesFail) {
    ResultCurve c;
    // A negative base under a fractional power.
    EXPECT_FALSE(EvalSDTFLow(-0.1, 0.5, 1, c));
    // Beyond the range of a float.
    EXPECT_FALSE(EvalPRMAln(1, 0, c));
    EXPECT_FALSE(EvalLinear(0, 1e39, c));
    EXPECT_FALSE(EvaluateModel(QStringLiteral("Quadratic"), {}, c));
    EXPECT_FALSE(EvaluateModel(QStringLiteral("linear"), {0, 1}, c));
    EXPECT_TRUE(IsKnownModel(QStringLiteral("PRMAlog")));
    EXPECT_FALSE(IsKnownModel(QString()));
}

TEST(EvaluatorsTest, AreaAverageOfALinearCurveIsItsMidWindowValue) {
    ResultCurve dep;
    ASSERT_TRUE(EvalLinear(1, 0, dep));  // y = x
    ResultCurve pond;
    AreaAverageDeposition(dep.Count, dep.X, dep.Y, pond);
    // Start points 1 to 334 m: the window from 335 m would reach past 398 m.
    ASSERT_EQ(pond.Count, 334);
    ASSERT_EQ(pond.X.size(), 335);
    ASSERT_EQ(pond.Y.size(), 335);
    EXPECT_EQ(pond.X[334], 0.0f);
    EXPECT_EQ(pond.Y[334], 0.0f);
    for (int i = 0; i < 334; ++i) {
        ASSERT_EQ(pond.X[i], float(i + 1));
        // The trapezoid rule is exact on a line: the mean over [x, x + 63.6].
        ASSERT_NEAR(pond.Y[i], i + 1 + 31.8, 1e-4 * (i + 32)) << i;
    }

    ASSERT_TRUE(EvalLinear(0, 1, dep));
    AreaAverageDeposition(dep.Count, dep.X, dep.Y, pond);
    ASSERT_EQ(pond.Count, 334);
    for (int i = 0; i < 334; ++i) ASSERT_NEAR(pond.Y[i], 1.0f, 1e-6) << i;
}

TEST(EvaluatorsTest, AreaAverageOfACurveShorterThanTheWindowIsEmpty) {
    const QVector<float> x{1, 2, 30, 60, 0}, y{1, 1, 1, 1, 0};
    ResultCurve pond;
    AreaAverageDeposition(4, x, y, pond);
    EXPECT_EQ(pond.Count, 0);
    EXPECT_EQ(pond.X.size(), 1);
    EXPECT_EQ(pond.Y.size(), 1);
}

TEST(EvaluatorsTest, InterpolationIsClampedAndNeverReadsIndexZero) {
    // Index 0 holds a value that must never show.
    const QVector<float> x{-100, 1, 2, 4, 0}, y{-999, 10, 20, 40, 0};
    const struct {
        double p, y;
    } cases[] = {
        {0.5, 10}, {1, 10}, {2, 20}, {4, 40},  // below the first point, on grid points
        {1.5, 15}, {3, 30}, {3.5, 35},         // inside
        {4.5, 40}, {100, 40},                  // beyond the last point
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(InterpolateClamped(3, x, y, c.p), c.y) << c.p;
}

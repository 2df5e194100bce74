// The empirical deposition equations: the eight evaluators that tabulate an
// equation on the regression grid (1 to 398 m), the pond-integrated
// average derived from that curve and the interpolation it uses.
#pragma once

#include <QString>
#include <QVector>

#include "core/scenario/ResultData.h"

// The regression grid: points at x = 1, 2, ..., kRegressionPoints m.
constexpr int kRegressionPoints = 398;
// Width of the pond window of the pond-integrated deposition, m.
constexpr double kPondWindow = 63.6;

// The evaluators. Each sizes out to the regression grid (Count 398, arrays
// of 399 entries, the last 0) and stores f(x), computed in double, as a
// float. False when a point is not a finite float (an overflow, a power of
// a negative base with a fractional exponent): out then holds garbage and
// the caller must not use it.
bool EvalLinear(double a, double b, ResultCurve& out);         // a x + b
bool EvalLinearLogLog(double a, double b, ResultCurve& out);   // 10^(a log10 x + b)
bool EvalLinearLnLn(double a, double b, ResultCurve& out);     // exp(a ln x + b)
bool EvalSDTFLow(double a, double b, double c, ResultCurve& out);  // c / (1 + a x)^b
bool EvalSDTFHigh(double a, double b, double c, double A, double B,
                  ResultCurve& out);                            // SDTFLow x (1 + A exp(-B x))
bool EvalPRMAlog(double a, double b, ResultCurve& out);        // 10^(a x + b)
bool EvalPRMAln(double a, double b, ResultCurve& out);         // exp(a x + b)
bool EvalNegExp(double a, double b, ResultCurve& out);         // b x^a

// The parameters of an equation; A and B are the saved param_a2, param_b2.
struct EquationParams {
    double a = 0, b = 0, c = 0, A = 0, B = 0;
};

// True when modName names one of the eight evaluators.
bool IsKnownModel(const QString& modName);
// Calls the evaluator named by modName (its equationForms.modName). False
// for a name outside the eight, or when the evaluator fails.
bool EvaluateModel(const QString& modName, const EquationParams& p, ResultCurve& out);

// The pond-integrated deposition of the curve of n points X(0..n-1),
// Y(0..n-1) with rising X: for each start point the trapezoid mean of the
// curve over [X(i), X(i) + kPondWindow], the upper end interpolated, for
// every start whose window ends before the last point. out gets one point
// per average (Count = their number, 334 on the regression grid) and
// arrays of Count + 1 entries.
void AreaAverageDeposition(int n, const QVector<float>& X, const QVector<float>& Y, ResultCurve& out);

// Y linearly interpolated at p over the points 1..m (index 0 is never
// consulted), clamped to Y(1) below X(1) and to Y(m) beyond X(m).
// Comparisons use p rounded to a float, the interpolation p itself.
double InterpolateClamped(int m, const QVector<float>& X, const QVector<float>& Y, double p);

/*
 * Tabulates the eight deposition equations on the 1 to 398 m grid, picks one by name, and averages
 * a curve over the pond window by trapezoids. Each evaluator only binds its parameters into a
 * lambda, and Tabulate does the sizing and the failure check. The average takes each window's
 * upper end from the clamped interpolation at the end of the file.
 */
#include "core/run/Evaluators.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

namespace {

// Tabulates f on the regression grid; false at the first point that is not
// a finite float.
bool Tabulate(const std::function<double(double)>& f, ResultCurve& out) {
    out.Redim(kRegressionPoints);
    for (int k = 0; k < kRegressionPoints; ++k) {
        // x runs from 1 to 398 and never reaches 0, so the logarithms taken by LinearLogLog,
        // LinearLnLn and NegExp stay defined.
        const double x = k + 1;
        const double y = f(x);
        // A finite double above FLT_MAX would become infinity as a float, so it fails here too.
        // PRMAlog with a = 1 and b = 0 gives 1e39 at x = 39.
        if (!std::isfinite(y) || std::fabs(y) > FLT_MAX) return false;
        out.X[k] = static_cast<float>(x);
        out.Y[k] = static_cast<float>(y);
    }
    return true;
}

double Log10(double x) { return std::log(x) / std::log(10.0); }

}  // namespace

bool EvalLinear(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return a * x + b; }, out);
}

bool EvalLinearLogLog(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return std::pow(10.0, a * Log10(x) + b); }, out);
}

bool EvalLinearLnLn(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return std::exp(a * std::log(x) + b); }, out);
}

bool EvalSDTFLow(double a, double b, double c, ResultCurve& out) {
    return Tabulate([=](double x) { return c / std::pow(1.0 + a * x, b); }, out);
}

bool EvalSDTFHigh(double a, double b, double c, double A, double B, ResultCurve& out) {
    return Tabulate([=](double x) { return c / std::pow(1.0 + a * x, b) * (1.0 + A * std::exp(-B * x)); }, out);
}

bool EvalPRMAlog(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return std::pow(10.0, a * x + b); }, out);
}

bool EvalPRMAln(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return std::exp(a * x + b); }, out);
}

bool EvalNegExp(double a, double b, ResultCurve& out) {
    return Tabulate([=](double x) { return b * std::exp(a * std::log(x)); }, out);
}

bool IsKnownModel(const QString& modName) {
    static const QStringList names{"Linear",   "LinearLogLog", "LinearLnLn", "SDTFLow",
                                   "SDTFHigh", "PRMAlog",      "PRMAln",     "NegExp"};
    return names.contains(modName);
}

// Names compare exactly, case included. An unknown name returns false without touching out.
bool EvaluateModel(const QString& m, const EquationParams& p, ResultCurve& out) {
    if (m == QLatin1String("Linear")) return EvalLinear(p.a, p.b, out);
    if (m == QLatin1String("LinearLogLog")) return EvalLinearLogLog(p.a, p.b, out);
    if (m == QLatin1String("LinearLnLn")) return EvalLinearLnLn(p.a, p.b, out);
    if (m == QLatin1String("SDTFLow")) return EvalSDTFLow(p.a, p.b, p.c, out);
    if (m == QLatin1String("SDTFHigh")) return EvalSDTFHigh(p.a, p.b, p.c, p.A, p.B, out);
    if (m == QLatin1String("PRMAlog")) return EvalPRMAlog(p.a, p.b, out);
    if (m == QLatin1String("PRMAln")) return EvalPRMAln(p.a, p.b, out);
    if (m == QLatin1String("NegExp")) return EvalNegExp(p.a, p.b, out);
    return false;
}

void AreaAverageDeposition(int n, const QVector<float>& X, const QVector<float>& Y, ResultCurve& out) {
    // n is cut to the shorter array so that every index stays in range.
    n = std::min<int>({n, static_cast<int>(X.size()), static_cast<int>(Y.size())});
    out.Redim(n);
    int stored = 0;
    for (int i = 0; i + 1 < n; ++i) {
        // The window no longer fits before the last point.
        if (static_cast<float>(X[n - 1] - kPondWindow) <= X[i]) break;
        const float end = static_cast<float>(X[i] + kPondWindow);
        // On the regression grid with i = 0, the window runs from 1 to 64.6 m. Whole trapezoids
        // are summed up to X(63) = 64, and the final piece from 64 to 64.6 uses the interpolated
        // ye. The loop stops at i = 334, since 398 - 63.6 <= 335, leaving 334 averages.
        double s = (double(X[i + 1]) - X[i]) * 0.5 * (double(Y[i]) + Y[i + 1]);
        int j = i;
        for (;;) {
            ++j;
            if (j + 1 >= n || end <= X[j + 1]) break;
            s += (double(X[j + 1]) - X[j]) * 0.5 * (double(Y[j]) + Y[j + 1]);
        }
        const double xe = X[i] + kPondWindow;
        const double ye = InterpolateClamped(n - 1, X, Y, xe);
        s += (xe - X[j]) * 0.5 * (double(Y[j]) + ye);
        out.X[i] = X[i];
        out.Y[i] = static_cast<float>(s / kPondWindow);
        stored = i + 1;
    }
    // The arrays keep one zero entry past the last stored average.
    out.Count = static_cast<int16_t>(stored);
    out.X.resize(stored + 1);
    out.Y.resize(stored + 1);
    out.X[stored] = 0;
    out.Y[stored] = 0;
}

double InterpolateClamped(int m, const QVector<float>& X, const QVector<float>& Y, double p) {
    m = std::min<int>({m, static_cast<int>(X.size()) - 1, static_cast<int>(Y.size()) - 1});
    if (m < 1) return 0.0;
    const float pf = static_cast<float>(p);
    if (pf <= X[1]) return Y[1];
    for (int k = 2; k <= m; ++k)
        if (pf <= X[k]) return ((p - X[k - 1]) * Y[k] + (X[k] - p) * Y[k - 1]) / (double(X[k]) - X[k - 1]);
    return Y[m];
}

#include "results/PlotCurves.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "core/platform/Prompt.h"

std::array<PlotCurve, kPlotSeriesCount> PlotCurves;

namespace {

constexpr float kLogFloor = 1e-36f;
constexpr int kMaxPoints = std::numeric_limits<int16_t>::max();

// Every point of a curve whose shown points were reduced for a log axis.
std::array<PlotCurve, kPlotSeriesCount> g_allPoints;
std::array<bool, kPlotSeriesCount> g_reduced{};
// The log warning was shown since the curves were last filled, or since
// the open session began.
bool g_logWarningShown = false;
int g_logWarningSessions = 0;

PlotCurve& CurveAt(int curve) {
    if (curve < 0 || curve >= kPlotSeriesCount) throw std::out_of_range("Subscript out of range");
    return PlotCurves[static_cast<size_t>(curve)];
}

void RestoreHidden(int i) {
    if (!g_reduced[i]) return;
    PlotCurves[i] = std::move(g_allPoints[i]);
    g_allPoints[i] = PlotCurve{};
    g_reduced[i] = false;
}

// The curve about to change: its hidden points come back, and the next
// reduction warns again.
PlotCurve& CurveToFill(int curve) {
    PlotCurve& c = CurveAt(curve);
    RestoreHidden(curve);
    if (g_logWarningSessions == 0) g_logWarningShown = false;
    return c;
}

void Widen(PlotCurve& c, float x, float y) {
    if (x > c.Xmax) c.Xmax = x;
    if (x < c.Xmin) c.Xmin = x;
    if (y > c.Ymax) c.Ymax = y;
    if (y < c.Ymin) c.Ymin = y;
}

void Reserve(PlotCurve& c, int more) {
    if (c.NPts + more > kMaxPoints) throw std::overflow_error("Overflow");
    const size_t n = static_cast<size_t>(c.NPts + more);
    c.X.reserve(n);
    c.Y.reserve(n);
    c.Pen.reserve(n);
    c.Label.reserve(n);
}

// Keeps the points whose coordinate (X or Y) a log axis can show.
void KeepLogValid(int i, bool byX) {
    PlotCurve& c = PlotCurves[i];
    if (!g_reduced[i]) {
        g_allPoints[i] = c;
        g_reduced[i] = true;
    }
    const std::vector<float>& v = byX ? c.X : c.Y;
    int kept = 0;
    bool restartPiece = false;
    float lo = 0, hi = 0;
    for (int k = 0; k < c.NPts; ++k) {
        if (v[k] < kLogFloor) {
            if (c.Pen[k] == kPenMove) restartPiece = true;
            continue;
        }
        uint8_t pen = c.Pen[k];
        if (restartPiece && (pen == kPenMove || pen == kPenDraw)) {
            pen = kPenMove;
            restartPiece = false;
        }
        if (kept == 0) lo = hi = v[k];
        lo = std::min(lo, v[k]);
        hi = std::max(hi, v[k]);
        c.X[kept] = c.X[k];
        c.Y[kept] = c.Y[k];
        c.Pen[kept] = pen;
        c.Label[kept] = std::move(c.Label[k]);
        ++kept;
    }
    c.X.resize(kept);
    c.Y.resize(kept);
    c.Pen.resize(kept);
    c.Label.resize(kept);
    c.NPts = static_cast<int16_t>(kept);
    if (kept > 0) {
        (byX ? c.Xmin : c.Ymin) = lo;
        (byX ? c.Xmax : c.Ymax) = hi;
    }
}

}  // namespace

void AddCurvePoint(int curve, float x, float y, uint8_t pen, const QString& label) {
    PlotCurve& c = CurveToFill(curve);
    Reserve(c, 1);
    if (c.NPts == 0) {
        c.Xmin = c.Xmax = x;
        c.Ymin = c.Ymax = y;
    } else {
        Widen(c, x, y);
    }
    c.X.push_back(x);
    c.Y.push_back(y);
    c.Pen.push_back(pen);
    c.Label.push_back(label);
    ++c.NPts;
}

void AddCurvePoints(int curve, int n, const float* x, const float* y, const QString* labels) {
    PlotCurve& c = CurveToFill(curve);
    if (n <= 0) return;
    Reserve(c, n);
    if (c.NPts == 0) {
        c.Xmin = c.Xmax = x[0];
        c.Ymin = c.Ymax = y[0];
    }
    const int first = c.NPts;
    for (int i = 0; i < n; ++i) {
        c.X.push_back(x[i]);
        c.Y.push_back(y[i]);
        c.Pen.push_back(kPenDraw);
        c.Label.push_back(labels ? labels[i] : QString());
        Widen(c, x[i], y[i]);
    }
    c.Pen[first] = kPenMove;
    c.NPts = static_cast<int16_t>(first + n);
}

void ClearCurve(int curve) {
    PlotCurve& c = CurveToFill(curve);
    c.NPts = 0;
    c.X.clear();
    c.Y.clear();
    c.Pen.clear();
    c.Label.clear();
}

void ClearAllCurves() {
    for (int i = 0; i < kPlotSeriesCount; ++i) ClearCurve(i);
}

void RemoveLogInvalidData() {
    for (int i = 0; i < kPlotSeriesCount; ++i) RestoreHidden(i);
    bool removed = false;
    for (const bool byX : {true, false}) {
        if ((byX ? CurrentPlotSettings.Xlog : CurrentPlotSettings.Ylog) != 1) continue;
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            const PlotCurve& c = PlotCurves[i];
            if (c.NPts <= 0) continue;
            const float lo = byX ? c.Xmin : c.Ymin;
            const float hi = byX ? c.Xmax : c.Ymax;
            if (lo >= kLogFloor && hi >= kLogFloor) continue;
            KeepLogValid(i, byX);
            removed = true;
        }
    }
    if (removed && !g_logWarningShown) {
        g_logWarningShown = true;
        MsgBox(QStringLiteral("Zero or negative data will be removed for log scales."), MsgButtons::OK,
               MsgIcon::Exclamation);
    }
}

LogWarningSession::LogWarningSession() {
    if (g_logWarningSessions++ == 0) g_logWarningShown = false;
}

LogWarningSession::~LogWarningSession() {
    if (--g_logWarningSessions == 0) g_logWarningShown = false;
}

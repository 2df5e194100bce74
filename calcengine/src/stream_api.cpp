// Stream assessment (tqstrm): the passes of the application put on the
// stream, the checks of its inputs through the status loop, and the single
// point, the curves and the initial-concentration table from the stream
// model in stream.cpp.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common.h"
#include "inputcheck.h"
#include "parallel.h"
#include "precision.h"
#include "scenario.h"
#include "stream.h"

namespace tq::stream {

namespace {

// Unit kinds of the limits (the program's numbering).
enum Kind { None = 0, Length = 2, Speed = 6, Flow = 21, Recharge = 22 };

constexpr int kCurvePoints = 1200, kMaxCurves = 4, kMaxInitial = 50;
// Fifty lines of twenty repetitions: more passes than any application has.
constexpr int kMaxPasses = 1000;
constexpr double kSecondsPerDay = 86400.0;

struct Args {
    int mode = 0, given = 0, units = 1;
    double width = 0, depth = 0, distance = 0, flow = 0, lineLength = 0, turnTime = 0;
    double ripFact = 0, decay = 0, recharge = 0;
    double control[6] = {};
    std::vector<double> x, y, aux;
};

// A curve of the run, read as a piecewise linear function, its end values
// beyond its ends.
struct Curve {
    const std::vector<double>& x;
    const std::vector<double>& y;
    double at(double v) const {
        if (x.empty()) return 0.0;
        if (v <= x.front()) return y.front();
        if (v >= x.back()) return y.back();
        const size_t i = static_cast<size_t>(std::upper_bound(x.begin(), x.end(), v) - x.begin());
        const double t = x[i] > x[i - 1] ? (v - x[i - 1]) / (x[i] - x[i - 1]) : 1.0;
        return y[i - 1] + t * (y[i] - y[i - 1]);
    }
    // Mean over [a, b] (Simpson on a fine split: the curve has kinks only at
    // its points, which are far closer than a stream is wide only rarely).
    double mean(double a, double b) const {
        if (!(b > a)) return at(a);
        const int n = 64;
        double s = at(a) + at(b);
        for (int i = 1; i < n; ++i) s += (i % 2 ? 4.0 : 2.0) * at(a + (b - a) * i / n);
        return s / (3.0 * n);
    }
};

struct Pass {
    double start = 0;       // s
    int line = 0;
    double deposition = 0;  // fraction of applied, over the stream's width
    bool downstream = true; // direction of flight along the stream
};

struct Application {
    std::vector<Pass> passes;
    double speed = 0;           // along the lines, m/s
    double activePerArea = 0;   // kg/m²
    double swath = 0;           // m
    double end = 0;             // the last pass done, s
};

bool auxHolds(const Args& a) {
    return std::any_of(a.aux.begin(), a.aux.end(), [](double v) { return v > 0; });
}

// The passes, line after line from the edge, each line's repetitions in a
// row, alternately downstream and upstream. Each pass brings the edge line's
// single-pass deposit shifted by its line's distance; these are scaled so
// that together they give the deposition curve, which also stands alone
// (shared evenly) when the run gave no single-pass curve.
Application application(const Args& a, const Scenario& s) {
    Application app;
    app.speed = s.travelSpeed();
    app.activePerArea = s.activePerArea();
    const double sw = s.swathMetres();
    app.swath = std::isfinite(sw) && sw > 0 ? sw : 0.0;
    const Curve dep{a.x, a.y}, single{a.x, a.aux};
    const double near = a.distance - 0.5 * a.width, far = a.distance + 0.5 * a.width;
    const double total = std::max(0.0, dep.mean(near, far));
    const int lines = std::clamp(s.sprayLines, 1, 50);
    const bool perPass = auxHolds(a);
    double sum = 0;
    int count = 0;
    for (int l = 0; l < lines; ++l) {
        const double share = perPass ? std::max(0.0, single.mean(near + l * app.swath, far + l * app.swath)) : 1.0;
        for (int r = 0; r < std::max(0, s.reps[static_cast<size_t>(l)]) && count <= kMaxPasses; ++r) {
            Pass p;
            p.line = l;
            p.deposition = share;
            p.downstream = count % 2 == 0;
            app.passes.push_back(p);
            sum += share;
            ++count;
        }
    }
    const double scale = sum > 0 ? total / sum : 0.0;
    const double cycle = app.speed > 0 ? a.lineLength / app.speed + a.turnTime : 0.0;
    for (size_t i = 0; i < app.passes.size(); ++i) {
        Pass& p = app.passes[i];
        p.deposition = sum > 0 ? p.deposition * scale : total / static_cast<double>(app.passes.size());
        p.start = static_cast<double>(i) * cycle;
    }
    if (!app.passes.empty()) app.end = app.passes.back().start + (app.speed > 0 ? a.lineLength / app.speed : 0.0);
    return app;
}

// Concentration (ng/l) a deposition puts in the water beneath it.
double initialConcentration(double deposition, const Application& app, const Args& a) {
    return deposition * app.activePerArea * 1e12 * (1.0 - a.ripFact) / a.depth / 1000.0;
}

Transport transport(const Args& a, const Application& app) {
    Stream st;
    st.width = a.width;
    st.depth = a.depth;
    st.flow = a.flow;
    st.recharge = a.recharge / 1000.0;
    st.decay = a.decay / kSecondsPerDay;
    // Each pass one load, laid along the line as the sprayer passes.
    std::vector<Load> loads;
    for (const Pass& p : app.passes) {
        const double perMetre = p.deposition * app.activePerArea * 1e12 * (1.0 - a.ripFact) * a.width;
        const double flying = app.speed > 0 ? a.lineLength / app.speed : 0.0;
        Load l;
        l.x1 = a.lineLength;
        l.t0 = p.downstream ? p.start : p.start + flying;
        l.t1 = p.downstream ? p.start + flying : p.start;
        l.mass = perMetre * a.lineLength;
        loads.push_back(l);
    }
    return Transport(st, std::move(loads));
}

// The largest value of f on [lo, hi]: a scan with the marks among its
// points, then golden sections between the best point's neighbours.
std::pair<double, double> maximum(const std::function<double(double)>& f, double lo, double hi,
                                  const std::vector<double>& marks) {
    const int n = 400;
    std::vector<double> at;
    for (int i = 0; i <= n; ++i) at.push_back(lo + (hi - lo) * i / n);
    for (double m : marks)
        if (m > lo && m < hi) at.push_back(m);
    std::sort(at.begin(), at.end());
    // Marks closer than a ten-thousandth of the span to a point add nothing.
    at.erase(std::unique(at.begin(), at.end(), [&](double p, double q) { return q - p < 1e-4 * (hi - lo); }), at.end());
    size_t best = 0;
    double value = f(at[0]);
    for (size_t i = 1; i < at.size(); ++i) {
        const double c = f(at[i]);
        if (c > value) { best = i; value = c; }
    }
    double a = at[best > 0 ? best - 1 : 0], b = at[std::min(best + 1, at.size() - 1)];
    const double r = 0.5 * (std::sqrt(5.0) - 1.0);
    double c = b - r * (b - a), d = a + r * (b - a), fc = f(c), fd = f(d);
    for (int i = 0; i < 60 && b - a > 1e-9 * (1.0 + std::fabs(a)); ++i) {
        if (fc > fd) { b = d; d = c; fd = fc; c = b - r * (b - a); fc = f(c); }
        else { a = c; c = d; fc = fd; d = a + r * (b - a); fd = f(d); }
    }
    const double m = 0.5 * (a + b), fm = f(m);
    if (fm > value) return {m, fm};
    return {at[best], value};
}

// Two significant digits: values the engine chooses read as typed ones.
double roundNicely(double v) {
    if (!(v > 0)) return 0.0;
    const double p = std::pow(10.0, std::floor(std::log10(v)) - 1.0);
    return std::round(v / p) * p;
}

// Where the dispersion can have carried anything by time t: the far end of
// the loaded stretch moved on, and five spreads beyond.
double reachAt(const Transport& tr, const Args& a, double t) {
    const double end = tr.travelTime(a.lineLength) + std::max(0.0, t);
    return tr.position(end + 5.0 * std::sqrt(tr.spread(0.0, end)));
}

// When everything has passed x: the last pass, its travel there, five spreads.
double passedBy(const Transport& tr, const Application& app, double x) {
    const double there = std::max(0.0, tr.travelTime(std::max(0.0, x)));
    return app.end + there + 5.0 * std::sqrt(tr.spread(0.0, there)) + tr.travelTime(0.0) + 1.0;
}

// ---- Checks -----------------------------------------------------------------

CheckMessage textMessage(int status, const std::string& text) {
    CheckMessage m;
    m.status = status;
    m.name = text;
    return m;
}

struct Checked {
    std::vector<CheckMessage> errors, warnings;
};

// The checks of the arguments themselves, by comparison only, so that a
// value that is no number or lies beyond every range is refused before
// anything is computed from it (a width that is no number would send the
// stream's mean past both ends of the deposition curve). The warning ranges
// bound the streams the dispersion estimate was drawn from and the usual
// spray blocks; the error ranges what the model can compute at all.
Checked checkArguments(const Args& a) {
    Checked c;
    auto refuse = [&c](const std::string& text) {
        c.errors = {textMessage(4, text)};
        c.warnings.clear();
        return c;
    };
    auto deposition = [](double v) { return v >= 0 && v <= 1e3; };
    if (!std::all_of(a.y.begin(), a.y.end(), deposition) || !std::all_of(a.aux.begin(), a.aux.end(), deposition))
        return refuse("Stream deposition out of range");
    if (a.mode < 0 || a.mode > 2) return refuse("Unknown calculation mode");
    if (a.mode == 0 && a.given != 0 && a.given != 1) return refuse("Give a time or a distance");
    if (a.mode != 0 && (a.given < 0 || a.given > kMaxCurves)) return refuse("At most four values can be given");
    if (a.x.empty()) return refuse("No stream deposition: run first");

    // short: the quantity in a "not a number" text, which must fit in 40
    // characters.
    auto range = [&c](const std::string& name, int kind, double v, double errLo, double errHi, double warnLo,
                      double warnHi, const char* shortName = nullptr) {
        if (std::isnan(v)) c.errors.push_back(textMessage(4, (shortName ? shortName : name) + " is not a number"));
        else if (!(v >= errLo && v <= errHi)) c.errors.push_back(limitMessage(2, name, 2, kind, v, errLo, errHi));
        else if (!(v >= warnLo && v <= warnHi)) c.warnings.push_back(limitMessage(1, name, 2, kind, v, warnLo, warnHi));
    };
    const double end = a.x.back();
    const size_t refusedBefore = c.errors.size();
    range("Stream width", Length, a.width, 0.01, 1000.0, 0.5, 100.0);
    range("Stream depth", Length, a.depth, 0.01, 100.0, 0.05, 10.0);
    range("Stream flow rate", Flow, a.flow, 1e-6, 1e5, 1e-3, 1e4);
    // The speed the three make, beside them as the window shows it; only
    // from values that passed their own checks.
    if (c.errors.size() == refusedBefore)
        range("Stream flow speed", Speed, a.flow / (a.width * a.depth), 0.0, 1e30, 0.01, 3.0);
    range("Distance to stream center", Length, a.distance, 0.0, end, 0.5 * a.width, end, "Stream distance");
    range("Spray line length", Length, a.lineLength, 1.0, 1e5, 10.0, 5000.0);
    range("Turn-around time (s)", None, a.turnTime, 0.0, 86400.0, 0.0, 600.0);
    range("Riparian interception factor", None, a.ripFact, 0.0, 1.0, 0.0, 1.0, "Interception factor");
    range("Decay rate (1/day)", None, a.decay, 0.0, 1000.0, 0.0, 100.0);
    range("Recharge rate", Recharge, a.recharge, 0.0, 1e4, 0.0, 10.0);
    const int values = a.mode == 0 ? 1 : a.given;
    const bool times = (a.mode == 0 && a.given == 0) || a.mode == 1;
    if (a.mode != 0) {
        // The window: distances in mode 1, times in mode 2.
        for (int i = 0; i < 2; ++i)
            if (a.mode == 1) range("Downstream distance", Length, a.control[i], 0.0, 1e6, 0.0, 1e6);
            else range("Time (s)", None, a.control[i], 0.0, 1e8, 0.0, 1e8);
    }
    for (int i = 0; i < values; ++i) {
        const double v = a.control[a.mode == 0 ? 0 : 2 + i];
        if (times) range("Time (s)", None, v, 0.0, 1e8, 0.0, 1e8);
        else range("Downstream distance", Length, v, 0.0, 1e6, 0.0, 1e6);
    }
    return c;
}

// The messages of a call whose arguments passed their checks: errors of the
// application (4), then limit warnings (1) and text warnings (3).
std::vector<CheckMessage> messages(const Args& a, const Scenario& s, const Application& app) {
    std::vector<CheckMessage> errors, warnings = checkArguments(a).warnings;
    if (!(app.speed > 0))
        errors.push_back(textMessage(4, s.aerial() ? "Aircraft speed must be above 0" : "Travel speed must be above 0"));
    if (app.passes.empty()) errors.push_back(textMessage(4, "No spray line is flown"));
    if (app.passes.size() > static_cast<size_t>(kMaxPasses)) errors.push_back(textMessage(4, "More than 1000 passes"));
    if (!std::isfinite(app.activePerArea) || app.activePerArea < 0)
        errors.push_back(textMessage(4, "Application rate out of range"));
    if (!(app.activePerArea > 0)) warnings.push_back(textMessage(3, "No active material is applied"));
    errors.insert(errors.end(), warnings.begin(), warnings.end());
    return errors;
}

// ---- Results ----------------------------------------------------------------

struct Results {
    float single[3] = {};
    int curveCount = 0;
    float value[kMaxCurves] = {}, discharge[kMaxCurves] = {};
    int points[kMaxCurves] = {};
    std::vector<float> x, y;  // kCurvePoints per curve
    int initialCount = 0;
    float initialTime[kMaxInitial] = {}, initialDistance[kMaxInitial] = {}, initialConc[kMaxInitial] = {};
};

void initialTable(const Args& a, const Application& app, Results& r) {
    // One row per pass; with more passes than rows, one per line (its
    // passes summed, at its first pass).
    struct Row { double time, distance, conc; int line; };
    std::vector<Row> rows;
    const bool byLine = app.passes.size() > static_cast<size_t>(kMaxInitial);
    for (const Pass& p : app.passes) {
        const double c = initialConcentration(p.deposition, app, a);
        if (byLine && !rows.empty() && rows.back().line == p.line) rows.back().conc += c;
        else rows.push_back({p.start, a.distance + p.line * app.swath, c, p.line});
    }
    r.initialCount = static_cast<int>(std::min<size_t>(rows.size(), kMaxInitial));
    for (int i = 0; i < r.initialCount; ++i) {
        r.initialTime[i] = sevenDigits(rows[static_cast<size_t>(i)].time);
        r.initialDistance[i] = sevenDigits(rows[static_cast<size_t>(i)].distance);
        r.initialConc[i] = sevenDigits(rows[static_cast<size_t>(i)].conc);
    }
}

Results compute(const Args& a, const Application& app) {
    Results r;
    const Transport tr = transport(a, app);
    initialTable(a, app, r);
    if (a.mode == 0) {
        // Searched only where loaded water lies, or passes: a stretch loaded
        // a moment ago is no point on a scan of the whole line.
        if (a.given == 0) {
            const double t = a.control[0];
            const Transport::Span sp = tr.loadedAt(t);
            const auto [x, c] = sp.marks.empty()
                                    ? std::pair{0.0, 0.0}
                                    : maximum([&](double v) { return tr.concentration(v, t); }, sp.lo, sp.hi, sp.marks);
            r.single[0] = sevenDigits(t);
            r.single[1] = sevenDigits(c > 0 ? x : 0.0);
            r.single[2] = sevenDigits(c);
        } else {
            const double x = a.control[0];
            const Transport::Span sp = tr.passing(x);
            const auto [t, c] = sp.marks.empty()
                                    ? std::pair{0.0, 0.0}
                                    : maximum([&](double v) { return tr.concentration(x, v); }, std::max(0.0, sp.lo),
                                              std::max(0.0, sp.hi), sp.marks);
            r.single[0] = sevenDigits(c > 0 ? t : 0.0);
            r.single[1] = sevenDigits(x);
            r.single[2] = sevenDigits(c);
        }
        return r;
    }

    std::vector<double> values;
    for (int i = 0; i < a.given; ++i) values.push_back(a.control[2 + i]);
    std::sort(values.begin(), values.end());
    if (values.empty()) {
        // Mode 1: from the end of the application on, as the load passes
        // the field once, three times and nine times; mode 2: at the field's
        // downstream end and at 2, 5 and 10 times its length.
        const double pass = tr.travelTime(a.lineLength);
        const double steps[kMaxCurves] = {0, 1, 3, 9}, lengths[kMaxCurves] = {1, 2, 5, 10};
        for (int i = 0; i < kMaxCurves; ++i) {
            const double v = roundNicely(a.mode == 1 ? app.end + steps[i] * pass : lengths[i] * a.lineLength);
            if (v > 0 && (values.empty() || v > values.back())) values.push_back(v);
        }
    }
    double lo = std::min(a.control[0], a.control[1]), hi = std::max(a.control[0], a.control[1]);
    if (!(hi > lo)) {
        lo = 0.0;
        hi = 0.0;
        for (double v : values) hi = std::max(hi, a.mode == 1 ? reachAt(tr, a, v) : passedBy(tr, app, v));
        if (!(hi > lo)) hi = 1.0;
        hi = std::min(hi, 1e9);
    }
    r.curveCount = static_cast<int>(values.size());
    r.x.assign(static_cast<size_t>(kCurvePoints * r.curveCount), 0.0f);
    r.y.assign(r.x.size(), 0.0f);
    // A curve's point j, and the concentration at u on the curve of value v.
    const auto pointAt = [&](int j) { return lo + (hi - lo) * j / (kCurvePoints - 1); };
    const auto concAt = [&](double v, double u) {
        return a.mode == 1 ? tr.concentration(u, v) : tr.concentration(v, u);
    };
    // Every point sums the passes' loads on its own: the points are shared
    // among the workers, the peak found in turn afterwards.
    std::vector<double> conc(r.x.size());
    parallel::forEachIn(r.x.size(), 64, [&](size_t k) {
        conc[k] = concAt(values[k / kCurvePoints], pointAt(static_cast<int>(k % kCurvePoints)));
    });
    for (int i = 0; i < r.curveCount; ++i) {
        const double v = values[static_cast<size_t>(i)];
        std::vector<double> u(kCurvePoints), c(conc.begin() + i * kCurvePoints, conc.begin() + (i + 1) * kCurvePoints);
        for (int j = 0; j < kCurvePoints; ++j) u[static_cast<size_t>(j)] = pointAt(j);
        // The freshest water has not spread yet: the load ends in a cusp at
        // the sprayer's place (passing a point, at each time the sprayer
        // does), far narrower than the points' spacing, where water keeping
        // pace with the sprayer piles it up. Each such place or time takes
        // the place of the point nearest it.
        for (double m : (a.mode == 1 ? tr.loadedAt(v) : tr.passing(v)).sprayer) {
            if (!(m > lo && m < hi)) continue;
            const size_t j = static_cast<size_t>(std::lround((m - lo) / (hi - lo) * (kCurvePoints - 1)));
            u[j] = m;
            c[j] = concAt(v, m);
        }
        double peak = -1, where = 0;
        for (size_t j = 0; j < u.size(); ++j) {
            r.x[static_cast<size_t>(i * kCurvePoints) + j] = sevenDigits(u[j]);
            r.y[static_cast<size_t>(i * kCurvePoints) + j] = sevenDigits(c[j]);
            if (c[j] > peak) { peak = c[j]; where = u[j]; }
        }
        r.points[i] = kCurvePoints;
        r.value[i] = sevenDigits(v);
        r.discharge[i] = sevenDigits(tr.discharge(a.mode == 1 ? where : v));
    }
    return r;
}

}  // namespace

}  // namespace tq::stream

namespace st = tq::stream;

extern "C" {

TQAPI void tqstrm(uint8_t* userData, int32_t* count, float* x, float* y, float* yAux, int32_t* mode,
                  int32_t* given, float* width, float* depth, int32_t*, float* distance, float* flow,
                  float* lineLength, float* turnTime, float* ripFact, float* decay, float* recharge,
                  float* control, int32_t* units, int32_t* continueState, float* single,
                  int32_t* curveCount, float* curveValue, float* curveDischarge, int32_t* pointCounts,
                  float* plotX, float* plotY, int32_t* initialCount, float* initialTime,
                  float* initialDistance, float* initialConc, int32_t* status, float* limits,
                  char* text, int32_t* textLength) try {
    auto get = [](const float* p) { return p ? static_cast<double>(*p) : 0.0; };
    st::Args a;
    a.mode = mode ? *mode : 0;
    a.given = given ? *given : 0;
    a.units = units ? *units : 1;
    a.width = get(width);
    a.depth = get(depth);
    a.distance = get(distance);
    a.flow = get(flow);
    a.lineLength = get(lineLength);
    a.turnTime = get(turnTime);
    a.ripFact = get(ripFact);
    a.decay = get(decay);
    a.recharge = get(recharge);
    if (control) {
        // Mode 0 reads one value; the others the window and their values.
        const int n = a.mode == 0 ? 1 : 2 + std::clamp(a.given, 0, 4);
        for (int i = 0; i < n; ++i) a.control[i] = control[i];
    }
    // The run's stream curves: sorted by distance, points that are not
    // numbers left out.
    const int n = count && x && y ? std::clamp<int32_t>(*count, 0, TQ_CURVE_CAPACITY) : 0;
    for (int i = 0; i < n; ++i) {
        const double aux = yAux ? yAux[i] : 0.0;
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(aux)) continue;
        if (!a.x.empty() && x[i] <= a.x.back()) continue;
        a.x.push_back(x[i]);
        a.y.push_back(y[i]);
        a.aux.push_back(aux);
    }

    // Nothing is written until the last message has been answered.
    for (int32_t* p : {curveCount, initialCount})
        if (p) *p = 0;
    if (pointCounts) std::fill(pointCounts, pointCounts + 4, 0);

    // Arguments refused on their own are answered before the scenario or
    // the curves are computed with; an error is sent again on every call.
    if (const st::Checked c = st::checkArguments(a); !c.errors.empty()) {
        int32_t slot = 0, kind = 0;
        tq::deliver(c.errors.front(), a.units, status, &slot, &kind, limits, text, textLength);
        return;
    }

    tq::Scenario scenario;
    if (userData) {
        tq::rememberScenario(userData);
        scenario = tq::readScenario(userData, 0);
    }
    const st::Application app = st::application(a, scenario);
    const std::vector<tq::CheckMessage> list = st::messages(a, scenario, app);
    int pos = continueState ? std::max(0, *continueState) : 0;
    if (pos < static_cast<int>(list.size())) {
        const tq::CheckMessage& m = list[static_cast<size_t>(pos)];
        int32_t slot = 0, kind = 0;
        tq::deliver(m, a.units, status, &slot, &kind, limits, text, textLength);
        // An error is sent again on every call; a warning answered goes by.
        if (continueState && m.status != 2 && m.status != 4) *continueState = pos + 1;
        return;
    }
    if (continueState) *continueState = 0;
    const st::Results r = st::compute(a, app);
    if (single)
        for (int i = 0; i < 3; ++i) single[i] = r.single[i];
    if (a.mode != 0) {
        // The caller holds 1200 points for each value given, four when the
        // engine chooses.
        const int capacity = a.given > 0 ? std::min(a.given, 4) : 4;
        const int curves = std::min(r.curveCount, capacity);
        for (int i = 0; i < curves; ++i) {
            if (curveValue) curveValue[i] = r.value[i];
            if (curveDischarge) curveDischarge[i] = r.discharge[i];
            if (pointCounts) pointCounts[i] = r.points[i];
            for (int j = 0; j < r.points[i]; ++j) {
                const size_t k = static_cast<size_t>(i * st::kCurvePoints + j);
                if (plotX) plotX[k] = r.x[k];
                if (plotY) plotY[k] = r.y[k];
            }
        }
        if (curveCount) *curveCount = curves;
    }
    if (initialCount) *initialCount = r.initialCount;
    for (int i = 0; i < r.initialCount; ++i) {
        if (initialTime) initialTime[i] = r.initialTime[i];
        if (initialDistance) initialDistance[i] = r.initialDistance[i];
        if (initialConc) initialConc[i] = r.initialConc[i];
    }
    if (status) *status = 0;
    if (limits) limits[0] = limits[1] = limits[2] = 0.0f;
    tq::putText(text, textLength, "");
} catch (...) {
    // Out of memory part way (here or on a worker): a text error, and no
    // exception crosses the C interface.
    if (status) *status = 4;
    if (limits) std::fill(limits, limits + 3, 0.0f);
    tq::putText(text, textLength, "Not enough memory to compute the stream");
}

}  // extern "C"

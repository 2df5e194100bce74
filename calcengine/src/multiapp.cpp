#include "multiapp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <random>

#include "parallel.h"

namespace tq::multiapp {

namespace {

// Ranges of the sampling inputs. Temperature and humidity share the run's
// limits (the air property and wet-bulb fits); a day has at most one
// application, and a thousand years keeps the sampling within a second.
constexpr int kMaxEvents = 365, kMaxYears = 1000;
constexpr double kTempMin = -40, kTempMax = 60, kHumMin = 0, kHumMax = 100;

std::optional<Inputs>& acceptedInputs() {
    static auto* in = new std::optional<Inputs>;  // never destroyed, see calculation.cpp
    return *in;
}

// Linear interpolation in a curve, its end values beyond its ends.
double interpolate(const SpeedCurve& c, double x) {
    if (c.x.empty()) return 0.0;
    if (x <= c.x.front()) return c.y.front();
    if (x >= c.x.back()) return c.y.back();
    const size_t i = static_cast<size_t>(std::upper_bound(c.x.begin(), c.x.end(), x) - c.x.begin());
    const double x0 = c.x[i - 1], x1 = c.x[i];
    const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 1.0;
    return c.y[i - 1] + t * (c.y[i] - c.y[i - 1]);
}

// A curve on the sampling's grid: its own values when it has that grid
// (the runs of one scenario share theirs), else read onto it.
class OnGrid {
public:
    OnGrid() = default;
    OnGrid(const SpeedCurve& c, std::span<const float> grid) {
        if (c.x.size() == grid.size() && std::memcmp(c.x.data(), grid.data(), grid.size_bytes()) == 0) {
            own_ = c.y;
            return;
        }
        read_.resize(grid.size());
        for (size_t i = 0; i < grid.size(); ++i) read_[i] = interpolate(c, grid[i]);
    }
    // w times the curve added to sum over [from, to).
    void addTo(std::vector<double>& sum, double w, size_t from, size_t to) const {
        if (read_.empty())
            for (size_t i = from; i < to; ++i) sum[i] += w * own_[i];
        else
            for (size_t i = from; i < to; ++i) sum[i] += w * read_[i];
    }
    // The trapezoid rule over the grid's steps dx (dx[i] from point i - 1).
    double integral(const std::vector<double>& dx) const {
        return read_.empty() ? trapezoid(dx, own_) : trapezoid(dx, std::span<const double>(read_));
    }

private:
    template <class T>
    static double trapezoid(const std::vector<double>& dx, std::span<const T> y) {
        double s = 0;
        for (size_t i = 1; i < dx.size(); ++i) s += 0.5 * (static_cast<double>(y[i]) + y[i - 1]) * dx[i];
        return s;
    }
    std::span<const float> own_;
    std::vector<double> read_;
};

// Uniform in [0, 1) from 53 random bits: the same on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

}  // namespace

int angleTowardsArea(int column) {
    const int a = std::abs(column - kDirections / 2);
    return a < kAngles ? a : -1;
}

bool samples(const Inputs& in, int d, int a) {
    if (a == 0) return true;
    if (d < 1 || d > std::min(in.maxSpeed, kSpeeds) || a < 0 || a >= kAngles) return false;
    const size_t row = static_cast<size_t>(kDirections * (d - 1) + kDirections / 2);
    return in.table[row - static_cast<size_t>(a)] > 0 || in.table[row + static_cast<size_t>(a)] > 0;
}

Generated windTable(int direction, const float* monthlyTemperature, const float* monthlyHumidity,
                    int maxSpeed, const int16_t* frequency, int firstMonth, int lastMonth,
                    float* table) {
    Generated g;
    int first = std::clamp(firstMonth, 1, kMonths), last = std::clamp(lastMonth, 1, kMonths);
    if (first > last) std::swap(first, last);
    const int months = last - first + 1;
    for (int m = first - 1; m < last; ++m) {
        g.temperature += monthlyTemperature ? monthlyTemperature[m] : 0.0f;
        g.humidity += monthlyHumidity ? monthlyHumidity[m] : 0.0f;
    }
    g.temperature /= months;
    g.humidity /= months;
    if (!table) return g;

    const int speeds = std::clamp(maxSpeed, 1, kSpeeds);
    // The area's bearing as a column; "None" puts every wind towards it.
    const bool none = direction <= 0;
    const int area = none ? 0 : ((direction % 360 + 5) / 10) % kDirections;
    std::array<double, kTableSize> sum{};
    double total = 0;
    if (frequency)
        for (int m = first - 1; m < last; ++m)
            for (int s = 0; s < speeds; ++s)
                for (int j = 0; j < kDirections; ++j) {
                    const int count = frequency[j + kDirections * s + kTableSize * m];
                    if (count <= 0) continue;
                    const int column = none ? kDirections / 2 : (j - area + kDirections) % kDirections;
                    sum[static_cast<size_t>(column + kDirections * s)] += count;
                    total += count;
                }
    for (int i = 0; i < kTableSize; ++i)
        table[i] = total > 0 ? static_cast<float>(sum[static_cast<size_t>(i)] / total) : 0.0f;
    return g;
}

CheckResult check(const Inputs& in) {
    CheckResult r;
    auto limit = [&r](int flag, const char* text, double v, double lo, double hi) {
        if (r.flag != 0 || (v >= lo && v <= hi)) return;
        r.flag = flag;
        r.text = text;
        r.value = v;
        r.min = lo;
        r.max = hi;
    };
    if (in.tier < 1 || in.tier > 3) {
        r.flag = 1;
        r.text = "Tier must be 1, 2 or 3";
        return r;
    }
    limit(3, "Events per year", in.events, 1, kMaxEvents);
    limit(3, "Years", in.years, 1, kMaxYears);
    limit(2, "Temperature (deg C)", in.temperature, kTempMin, kTempMax);
    limit(2, "Relative humidity (%)", in.humidity, kHumMin, kHumMax);
    limit(3, "Maximum wind speed (m/s)", in.maxSpeed, 2, kSpeeds);
    if (r.flag != 0) return r;
    double total = 0;
    for (int i = 0; i < kTableSize; ++i) {
        const double p = in.table[static_cast<size_t>(i)];
        if (!std::isfinite(p) || p < 0) {
            r.flag = 1;
            r.text = "Wind table entries must be 0 or above";
            return r;
        }
        if (i < kDirections * in.maxSpeed) total += p;
    }
    if (!(total > 0)) {
        r.flag = 1;
        r.text = "No wind up to the maximum wind speed";
    }
    return r;
}

void accept(const std::optional<Inputs>& in) { acceptedInputs() = in; }
const std::optional<Inputs>& accepted() { return acceptedInputs(); }

std::optional<Air> speedRunAir() {
    if (!acceptedInputs()) return std::nullopt;
    return Air{acceptedInputs()->temperature, acceptedInputs()->humidity};
}

Sampling sample(const Inputs& in, const std::vector<AngleCurves>& speeds) {
    Sampling out;
    const int n = std::min<int>(in.maxSpeed, static_cast<int>(speeds.size()));
    if (n < 1 || in.events < 1 || in.years < 1) return out;

    // One grid for every speed and angle: the first speed's straight
    // across, the others read onto it.
    const std::span<const float> gridX = speeds[0][0].x;
    out.gridX.assign(gridX.begin(), gridX.end());
    if (out.gridX.empty()) return out;
    static constexpr double kDistances[] = {0,  1,  2,  3,  5,   7.5, 10,  15,  20,  25,  30,  40,
                                            50, 60, 75, 100, 125, 150, 200, 250, 300, 400, 500, 600};
    const double end = out.gridX.back();
    for (double x : kDistances)
        if (x < end) out.sampleX.push_back(x);
    out.sampleX.push_back(end);
    const size_t curves = static_cast<size_t>(n) * kAngles;
    std::vector<double> dx(out.gridX.size(), 0.0);
    for (size_t i = 1; i < dx.size(); ++i) dx[i] = out.gridX[i] - out.gridX[i - 1];
    std::vector<OnGrid> grid(curves);
    std::vector<double> integral(curves, 0.0);
    out.atSamples.resize(static_cast<size_t>(n));
    parallel::forEach(curves, [&](size_t c) {
        const SpeedCurve& from = speeds[c / kAngles][c % kAngles];
        if (from.x.empty()) return;
        grid[c] = OnGrid(from, gridX);
        integral[c] = grid[c].integral(dx);
        std::vector<double>& at = out.atSamples[c / kAngles][c % kAngles];
        for (double x : out.sampleX) at.push_back(interpolate(from, x));
    });

    // The cells that applications are made in, as a cumulative distribution.
    std::vector<double> cum;
    std::vector<Event> cells;
    double total = 0;
    for (int s = 0; s < n; ++s)
        for (int j = 0; j < kDirections; ++j) {
            const double p = in.table[static_cast<size_t>(j + kDirections * s)];
            if (!(p > 0)) continue;
            total += p;
            cum.push_back(total);
            cells.push_back({s + 1, j});
        }
    if (!(total > 0)) return out;

    // A year's deposition is a sum of the curves by speed and angle: each
    // curve's weight is the year's events that lay it.
    const size_t years = static_cast<size_t>(in.years), events = static_cast<size_t>(in.events);
    std::vector<double> weights(years * curves, 0.0);
    std::vector<Event> sampled(years * events);
    std::mt19937_64 rng(0x5eed2a11ULL);
    for (size_t y = 0; y < years; ++y)
        for (size_t e = 0; e < events; ++e) {
            const double u = uniform(rng) * total;
            size_t k = static_cast<size_t>(std::upper_bound(cum.begin(), cum.end(), u) - cum.begin());
            k = std::min(k, cells.size() - 1);
            const Event& ev = sampled[y * events + e] = cells[k];
            if (const int a = angleTowardsArea(ev.column); a >= 0)
                weights[y * curves + static_cast<size_t>(ev.speed - 1) * kAngles + static_cast<size_t>(a)] += 1.0;
        }
    // Each year as the curves it lays and how often.
    struct Term {
        size_t curve;
        double weight;
    };
    std::vector<std::vector<Term>> terms(years);
    for (size_t y = 0; y < years; ++y)
        for (size_t c = 0; c < curves; ++c)
            if (const double w = weights[y * curves + c]; w != 0) terms[y].push_back({c, w});

    // Years ranked by their deposition over the whole curve.
    std::vector<double> rank(years, 0.0);
    for (size_t y = 0; y < years; ++y)
        for (const Term& t : terms[y]) rank[y] += t.weight * integral[t.curve];
    std::vector<size_t> order(years);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rank](size_t a, size_t b) { return rank[a] < rank[b]; });
    const size_t at = static_cast<size_t>(std::max(1.0, std::ceil(kControlledPercentile * static_cast<double>(years)))) - 1;
    const size_t chosen = order[std::min(at, years - 1)];
    out.controlledEvents.assign(sampled.begin() + static_cast<long>(chosen * events),
                                sampled.begin() + static_cast<long>((chosen + 1) * events));

    auto yearAt = [&](size_t y, size_t i) {
        double v = 0;
        for (const Term& t : terms[y]) v += t.weight * out.atSamples[t.curve / kAngles][t.curve % kAngles][i];
        return v;
    };
    // Each sample distance on its own: shared among the workers.
    out.controlled.resize(out.sampleX.size());
    out.maximum.assign(out.sampleX.size(), 0.0);
    parallel::forEach(out.sampleX.size(), [&](size_t i) {
        out.controlled[i] = yearAt(chosen, i);
        for (size_t y = 0; y < years; ++y) out.maximum[i] = std::max(out.maximum[i], yearAt(y, i));
    });
    std::vector<double> meanWeights(curves, 0.0);
    for (size_t y = 0; y < years; ++y)
        for (const Term& t : terms[y]) meanWeights[t.curve] += t.weight / static_cast<double>(years);
    // The grid in blocks, each summing curve after curve: shared among the
    // workers.
    const size_t points = out.gridX.size(), block = 512;
    out.controlledGrid.assign(points, 0.0);
    out.meanGrid.assign(points, 0.0);
    parallel::forEach((points + block - 1) / block, [&](size_t b) {
        const size_t from = b * block, to = std::min(points, from + block);
        for (const Term& t : terms[chosen]) grid[t.curve].addTo(out.controlledGrid, t.weight, from, to);
        for (size_t c = 0; c < curves; ++c)
            if (meanWeights[c] != 0) grid[c].addTo(out.meanGrid, meanWeights[c], from, to);
    });
    return out;
}

std::vector<double> eventDeposition(const Sampling& s, int k) {
    if (k < 1 || k > static_cast<int>(s.controlledEvents.size())) return {};
    const Event& e = s.controlledEvents[static_cast<size_t>(k - 1)];
    const int a = angleTowardsArea(e.column);
    if (a < 0) return std::vector<double>(s.sampleX.size(), 0.0);
    return s.atSamples[static_cast<size_t>(e.speed - 1)][static_cast<size_t>(a)];
}

double speedPercentile(const float* table, int column, double q) {
    // Entries that are not probabilities count as none.
    auto at = [&](int s) {
        const double p = table[column + kDirections * s];
        return std::isfinite(p) && p > 0 ? p : 0.0;
    };
    double total = 0;
    for (int s = 0; s < kSpeeds; ++s) total += at(s);
    if (!(total > 0) || !std::isfinite(total)) return 0.0;
    const double want = q * total;
    double below = 0;
    for (int s = 0; s < kSpeeds; ++s) {
        const double p = at(s);
        if (p > 0 && below + p >= want) return (s + 1) - 0.5 + (want - below) / p;
        below += p;
    }
    return kSpeeds + 0.5;
}

}  // namespace tq::multiapp

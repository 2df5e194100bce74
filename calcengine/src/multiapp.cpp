#include "multiapp.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "parallel.h"

namespace tq::multiapp {

namespace {

constexpr double Pi = 3.14159265358979323846;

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
    const auto it = std::upper_bound(c.x.begin(), c.x.end(), x);
    const size_t i = static_cast<size_t>(it - c.x.begin());
    const double x0 = c.x[i - 1], x1 = c.x[i];
    const double t = x1 > x0 ? (x - x0) / (x1 - x0) : 1.0;
    return c.y[i - 1] + t * (c.y[i] - c.y[i - 1]);
}

double trapezoid(const std::vector<double>& x, const std::vector<double>& y) {
    double s = 0;
    for (size_t i = 1; i < x.size(); ++i) s += 0.5 * (y[i] + y[i - 1]) * (x[i] - x[i - 1]);
    return s;
}

// Uniform in [0, 1) from 53 random bits: the same on every platform.
double uniform(std::mt19937_64& rng) { return static_cast<double>(rng() >> 11) * 0x1.0p-53; }

}  // namespace

double componentTowardsArea(int column) {
    const double c = -std::cos(10.0 * column * Pi / 180.0);
    return c > 1e-12 ? c : 0.0;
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

Sampling sample(const Inputs& in, const std::vector<SpeedCurve>& speeds) {
    Sampling out;
    const int n = std::min<int>(in.maxSpeed, static_cast<int>(speeds.size()));
    if (n < 1 || in.events < 1 || in.years < 1) return out;

    // One grid for every speed: the first speed's, the others read onto it.
    out.gridX = speeds[0].x;
    if (out.gridX.empty()) return out;
    out.speeds.resize(static_cast<size_t>(n));
    parallel::forEach(static_cast<size_t>(n), [&](size_t d) {
        SpeedCurve& c = out.speeds[d];
        c.x = out.gridX;
        c.y.resize(c.x.size());
        for (size_t i = 0; i < c.x.size(); ++i) c.y[i] = interpolate(speeds[d], c.x[i]);
    });
    static constexpr double kDistances[] = {0,  1,  2,  3,  5,   7.5, 10,  15,  20,  25,  30,  40,
                                            50, 60, 75, 100, 125, 150, 200, 250, 300, 400, 500, 600};
    const double end = out.gridX.back();
    for (double x : kDistances)
        if (x < end) out.sampleX.push_back(x);
    out.sampleX.push_back(end);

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

    // A year's deposition is a sum of the speeds' curves: its weights by speed.
    const size_t years = static_cast<size_t>(in.years), events = static_cast<size_t>(in.events);
    std::vector<double> weights(years * static_cast<size_t>(n), 0.0);
    std::vector<Event> sampled(years * events);
    std::mt19937_64 rng(0x5eed2a11ULL);
    for (size_t y = 0; y < years; ++y)
        for (size_t e = 0; e < events; ++e) {
            const double u = uniform(rng) * total;
            size_t k = static_cast<size_t>(std::upper_bound(cum.begin(), cum.end(), u) - cum.begin());
            k = std::min(k, cells.size() - 1);
            sampled[y * events + e] = cells[k];
            weights[y * static_cast<size_t>(n) + static_cast<size_t>(cells[k].speed - 1)] +=
                componentTowardsArea(cells[k].column);
        }

    // Years ranked by their deposition over the whole curve.
    std::vector<double> integral(static_cast<size_t>(n));
    for (int d = 0; d < n; ++d) integral[static_cast<size_t>(d)] = trapezoid(out.gridX, out.speeds[static_cast<size_t>(d)].y);
    std::vector<double> rank(years, 0.0);
    for (size_t y = 0; y < years; ++y)
        for (int d = 0; d < n; ++d) rank[y] += weights[y * static_cast<size_t>(n) + static_cast<size_t>(d)] * integral[static_cast<size_t>(d)];
    std::vector<size_t> order(years);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rank](size_t a, size_t b) { return rank[a] < rank[b]; });
    const size_t at = static_cast<size_t>(std::max(1.0, std::ceil(kControlledPercentile * static_cast<double>(years)))) - 1;
    const size_t chosen = order[std::min(at, years - 1)];
    out.controlledYear.assign(weights.begin() + static_cast<long>(chosen * static_cast<size_t>(n)),
                              weights.begin() + static_cast<long>((chosen + 1) * static_cast<size_t>(n)));
    out.controlledEvents.assign(sampled.begin() + static_cast<long>(chosen * events),
                                sampled.begin() + static_cast<long>((chosen + 1) * events));

    auto yearAt = [&](size_t y, const std::vector<double>& at, size_t i, bool onGrid) {
        double v = 0;
        for (int d = 0; d < n; ++d) {
            const double w = weights[y * static_cast<size_t>(n) + static_cast<size_t>(d)];
            if (w == 0) continue;
            const SpeedCurve& c = out.speeds[static_cast<size_t>(d)];
            v += w * (onGrid ? c.y[i] : interpolate(c, at[i]));
        }
        return v;
    };
    // Each sample distance and grid point on its own: shared among the workers.
    out.controlled.resize(out.sampleX.size());
    out.maximum.assign(out.sampleX.size(), 0.0);
    parallel::forEach(out.sampleX.size(), [&](size_t i) {
        out.controlled[i] = yearAt(chosen, out.sampleX, i, false);
        for (size_t y = 0; y < years; ++y) out.maximum[i] = std::max(out.maximum[i], yearAt(y, out.sampleX, i, false));
    });
    std::vector<double> meanWeights(static_cast<size_t>(n), 0.0);
    for (size_t y = 0; y < years; ++y)
        for (int d = 0; d < n; ++d) meanWeights[static_cast<size_t>(d)] += weights[y * static_cast<size_t>(n) + static_cast<size_t>(d)] / static_cast<double>(years);
    out.controlledGrid.resize(out.gridX.size());
    out.meanGrid.assign(out.gridX.size(), 0.0);
    parallel::forEachIn(out.gridX.size(), 256, [&](size_t i) {
        out.controlledGrid[i] = yearAt(chosen, out.gridX, i, true);
        for (int d = 0; d < n; ++d) out.meanGrid[i] += meanWeights[static_cast<size_t>(d)] * out.speeds[static_cast<size_t>(d)].y[i];
    });
    return out;
}

std::vector<double> eventDeposition(const Sampling& s, int k) {
    if (k < 1 || k > static_cast<int>(s.controlledEvents.size())) return {};
    const Event& e = s.controlledEvents[static_cast<size_t>(k - 1)];
    const SpeedCurve& c = s.speeds[static_cast<size_t>(e.speed - 1)];
    const double share = componentTowardsArea(e.column);
    std::vector<double> dep(s.sampleX.size());
    for (size_t i = 0; i < dep.size(); ++i) dep[i] = share * interpolate(c, s.sampleX[i]);
    return dep;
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

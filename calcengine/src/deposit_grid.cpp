// The class's deposit grids: a deposit laid on the level of bins that
// resolves its spread, and the levels handed down to the finest one by a
// subdivision that keeps mass and smoothness.
#include "transport.h"

#include <bit>

namespace tq {

using namespace phys;

void RunModel::splat(Work& w, int g, double mass, double from, double to, double s) const {
    const Work::Grids into = w.layingGrids(static_cast<size_t>(g));
    splatInto(into.levels, &into.touched, nullptr, mass, from, to, s);
}

void RunModel::splatInto(std::vector<std::vector<double>>& levels, std::vector<std::array<int, 2>>* touched,
                         std::array<double, 2>* outside, double mass, double from, double to, double s) const {
    if (!(mass > 0) || !std::isfinite(from + to) || !(s >= 0)) return;
    double lo = std::min(from, to);
    double len = std::fabs(to - from);
    // A segment no longer than its blur is laid as the Gaussian of their
    // combined variance about its middle: consecutive ones then join within
    // 1e-9, and the shape differs only in its fourth moment (0.7 % of the
    // variance squared at the longest). Laid about the segment's near end,
    // each such deposit came down half its segment short, up to half its
    // blur where the steps are long, far out: what a run laid there
    // depended on where its steps fell (a boom in a 1 m/s wind read 4 %
    // less at 795 m with the stored 600 s, which cuts a step, than with
    // 3600 s).
    if (len <= s) {
        s = std::sqrt(s * s + len * len / 12.0);
        lo += 0.5 * len;
        len = 0;
    }
    const double eff = std::sqrt(s * s + len * len / 12.0);
    const double h0 = footprintBins.h;
    // The level whose bins are between one and two spreads wide: each
    // deposit covers about a dozen bins there.
    int k = 0;
    const double ratio = eff / h0;
    if (eff > h0 && ratio < HUGE_VAL) {
        // ratio in [2^e, 2^(e+1)): e from its exponent bits (ratio > 1 is normal).
        const int e = static_cast<int>((std::bit_cast<uint64_t>(ratio) >> 52) & 0x7ff) - 1023;
        k = std::clamp(e, 0, levelCount_ - 1);
    }
    std::vector<double>& lv = levels[static_cast<size_t>(k)];
    const int n = static_cast<int>(lv.size());
    const double h = h0 * double(1 << k);
    const double x0 = footprintBins.x0;
    auto touch = [&](int level, int a, int b) {
        if (!touched) return;
        auto& r = (*touched)[static_cast<size_t>(level)];
        r[0] = std::min(r[0], a);
        r[1] = std::max(r[1], b);
    };
    if (!(eff > 1e-6 * h)) {
        const int i = binIndex((lo - x0) / h, 0, n - 1);
        lv[static_cast<size_t>(i)] += mass;
        touch(k, i, i + 1);
        return;
    }
    // Bin masses from the deposit's share below each bin edge; the tails
    // beyond four spreads go to the end bins of that stretch. What lies
    // beyond either end of the grid goes to the finest level's end bins (or
    // is held apart until then): on a coarse level it would bend the
    // profiles handed down next to it.
    const int ia = binIndex(std::floor((lo - 4.0 * s - x0) / h), 0, n - 1);
    const int ib = binIndex(std::ceil((lo + len + 4.0 * s - x0) / h), ia + 1, n);
    double ends[2] = {0.0, 0.0};
    auto lay = [&](auto below) {
        const double beforeGrid = ia == 0 ? below(x0) : 0.0;
        const double withinGrid = ib == n ? below(x0 + footprintBins.n * h0) : 1.0;
        double prev = beforeGrid;
        for (int i = ia; i < ib; ++i) {
            const double c = i + 1 < ib ? below(x0 + (i + 1) * h) : withinGrid;
            if (c > prev) lv[static_cast<size_t>(i)] += mass * (c - prev);
            prev = std::max(prev, c);
        }
        ends[0] = mass * beforeGrid;
        ends[1] = mass * (1.0 - withinGrid);
    };
    if (len == 0) {
        const double inv = 1.0 / s;
        lay([&](double x) { return normalCdf((x - lo) * inv); });
    } else if (s < 1e-9 * len) {
        lay([&](double x) { return std::clamp((x - lo) / len, 0.0, 1.0); });
    } else {
        const double inv = 1.0 / s, across = len * inv, share = s / len;
        lay([&](double x) {
            const double u = (x - lo) * inv;
            return share * (integratedNormalCdf(u) - integratedNormalCdf(u - across));
        });
    }
    touch(k, ia, ib);
    for (int e = 0; e < 2; ++e) {
        if (!(ends[e] > 0)) continue;
        if (outside) {
            (*outside)[static_cast<size_t>(e)] += ends[e];
        } else {
            const int i = e == 0 ? 0 : footprintBins.n - 1;
            levels[0][static_cast<size_t>(i)] += ends[e];
            touch(0, i, i + 1);
        }
    }
}

void RunModel::partWays(std::vector<std::vector<double>>& first, std::vector<std::array<int, 2>>& firstTouched,
                        std::vector<std::vector<double>>& second, std::vector<std::array<int, 2>>& secondTouched,
                        std::vector<std::vector<double>>& into, std::vector<std::array<int, 2>>& intoTouched) const {
    for (size_t k = 0; k < first.size(); ++k) {
        auto &r0 = firstTouched[k], &r1 = secondTouched[k];
        const int n = static_cast<int>(first[k].size());
        const int a = std::max(std::min(r0[0], r1[0]), 0), b = std::min(std::max(r0[1], r1[1]), n);
        r1 = {INT32_MAX, -1};
        if (a >= b) continue;
        double *f = first[k].data(), *s = second[k].data(), *t = into[k].data();
        for (int i = a; i < b; ++i) {
            t[i] += f[i] + s[i];
            f[i] -= s[i];
            s[i] = 0.0;
        }
        r0 = {a, b};
        auto& r = intoTouched[k];
        r = {std::min(r[0], a), std::max(r[1], b)};
    }
}

void RunModel::collapse(std::vector<std::vector<double>>& lv, std::vector<std::array<int, 2>>& touched, int& first,
                        std::vector<float>& out, bool isSigned) const {
    // Only the bins written are visited: the rest are zero.
    // Hand each coarse level down to the next finer one: each bin's mass
    // splits between its halves as the quartic through the averages of it
    // and two neighbours on either side does (average-interpolating
    // subdivision), which keeps mass and hands smooth profiles down smooth;
    // the split is limited only where a half would turn negative. Beyond the
    // grid's ends the end bins' values stand.
    for (int k = levelCount_ - 1; k >= 1; --k) {
        std::vector<double>& c = lv[static_cast<size_t>(k)];
        std::vector<double>& f = lv[static_cast<size_t>(k - 1)];
        const int n = static_cast<int>(c.size());
        auto& r = touched[static_cast<size_t>(k)];
        const int from = std::max(r[0], 0), to = std::min(r[1], n);
        r = {INT32_MAX, -1};
        if (from >= to) continue;
        auto at = [&](int i) { return c[static_cast<size_t>(std::clamp(i, 0, n - 1))]; };
        const double* cv = c.data();
        for (int i = from; i < to; ++i) {
            const double m = cv[i];
            if (m == 0.0) continue;
            const bool inside = i >= 2 && i + 2 < n;
            const double d = inside ? (22.0 * (cv[i + 1] - cv[i - 1]) - 3.0 * (cv[i + 2] - cv[i - 2])) / 128.0
                                    : (22.0 * (at(i + 1) - at(i - 1)) - 3.0 * (at(i + 2) - at(i - 2))) / 128.0;
            const double split = isSigned ? d : std::clamp(d, -m, m);
            f[static_cast<size_t>(2 * i)] += 0.5 * (m - split);
            f[static_cast<size_t>(2 * i + 1)] += 0.5 * (m + split);
        }
        auto& below = touched[static_cast<size_t>(k - 1)];
        below = {std::min(below[0], 2 * from), std::max(below[1], 2 * to)};
        std::fill(c.begin() + from, c.begin() + to, 0.0);
    }
    std::vector<double>& fine = lv[0];
    auto& r = touched[0];
    int lo = std::max(r[0], 0), hi = std::min(r[1], static_cast<int>(fine.size()));
    r = {INT32_MAX, -1};
    if (lo >= hi) lo = hi = static_cast<int>(fine.size());
    while (lo < hi && fine[static_cast<size_t>(lo)] == 0.0) ++lo;
    while (hi > lo && fine[static_cast<size_t>(hi - 1)] == 0.0) --hi;
    first = lo;
    out.assign(fine.begin() + lo, fine.begin() + hi);
    std::fill(fine.begin() + lo, fine.begin() + hi, 0.0);
}

}  // namespace tq

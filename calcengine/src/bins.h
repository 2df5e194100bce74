// Grids of bins, on which the run keeps its deposits and accounts by
// distance and by height.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tq {

// Index of a bin from a real position, limited to [lo, hi] before the
// conversion (NaN gives lo).
inline int binIndex(double f, int lo, int hi) {
    if (!(f > lo)) return lo;
    if (f >= hi) return hi;
    return static_cast<int>(f);
}

// log2 x for x >= 1 within 0.002: the exponent, and the mantissa's by a
// quadratic. Enough to count bins that grow by a fixed ratio.
inline float roughLog2(float x) {
    if (!(x < 1e30f)) return 100.0f;
    if (!(x > 1.0f)) return 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const float e = static_cast<float>(static_cast<int>(bits >> 23) - 127);
    bits = (bits & 0x7fffffu) | 0x3f800000u;
    float m;
    std::memcpy(&m, &bits, sizeof m);
    const float t = m - 1.0f;
    return e + t * (1.3465552f - 0.34655523f * t);
}

// A uniform grid of bins: bin i covers [x0 + i h, x0 + (i+1) h).
struct Bins {
    double x0 = 0, h = 1;
    int n = 0;
    int index(double x) const { return binIndex((x - x0) / h, 0, n - 1); }
    double centre(int i) const { return x0 + (i + 0.5) * h; }
};

// Bins of width h from x0 for `uniform` bins, then each `growth` times as
// wide as the one below, up to a ceiling: as fine as a uniform grid where
// the spray is released, and reaching however high a cloud has spread with
// few more bins.
struct StretchedBins {
    std::vector<double> edges;  // bin i covers [edges[i], edges[i + 1])
    int n = 0, uniform = 0;
    double x0 = 0, h = 1, growth = 1;

    void build(double from, double width, int uniformBins, double ratio, double ceiling) {
        x0 = from;
        h = width;
        growth = ratio;
        uniform = std::max(1, uniformBins);
        edges.clear();
        for (int i = 0; i <= uniform; ++i) edges.push_back(x0 + i * h);
        for (double w = h * growth; edges.back() < ceiling && edges.size() < 100000; w *= growth)
            edges.push_back(edges.back() + w);
        n = static_cast<int>(edges.size()) - 1;
        perLog2Growth_ = 1.0f / std::log2(static_cast<float>(growth));
    }
    int index(double x) const {
        if (!(x >= edges[static_cast<size_t>(uniform)])) return binIndex((x - x0) / h, 0, uniform - 1);
        int i = std::min(uniform + binsSpanning(x - edges[static_cast<size_t>(uniform)], uniform), n - 1);
        // The count is rough: the edges settle it.
        while (i + 1 < n && edges[static_cast<size_t>(i) + 1] <= x) ++i;
        while (i > uniform && edges[static_cast<size_t>(i)] > x) --i;
        return i;
    }
    // About how many whole bins from bin i (above the uniform ones) a length
    // spans: k bins from one of width w span w (g^k - 1)/(g - 1), g the
    // growth; to a bin or so.
    int binsSpanning(double length, int i) const {
        const double w = edges[static_cast<size_t>(i) + 1] - edges[static_cast<size_t>(i)];
        const float r = static_cast<float>(length * (growth - 1.0) / w);
        return binIndex(roughLog2(1.0f + r) * perLog2Growth_, 0, n);
    }
    double width(int i) const { return edges[static_cast<size_t>(i) + 1] - edges[static_cast<size_t>(i)]; }
    double centre(int i) const { return 0.5 * (edges[static_cast<size_t>(i)] + edges[static_cast<size_t>(i) + 1]); }

private:
    float perLog2Growth_ = 0;
};

// Classes of spread, each `growth` times the one below from `first` up:
// class k holds spreads in [first g^k, first g^(k+1)) and stands for their
// geometric middle. Below the first, the first; above the last, the last.
struct SpreadClasses {
    double first = 1, growth = 1;
    int n = 0;
    void build(double from, double ratio, double last) {
        first = from;
        growth = ratio;
        n = from > 0 && ratio > 1 && last > from ? static_cast<int>(std::ceil(std::log(last / from) / std::log(ratio))) : 0;
        perLog2Growth_ = n > 0 ? 1.0f / std::log2(static_cast<float>(ratio)) : 0.0f;
    }
    int index(double spread) const {
        return binIndex(roughLog2(static_cast<float>(spread / first)) * perLog2Growth_, 0, n - 1);
    }
    double spread(int k) const { return first * std::pow(growth, k + 0.5); }

private:
    float perLog2Growth_ = 0;
};

}  // namespace tq

// Grids of bins, on which the run keeps its deposits and accounts by
// distance and by height.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tq {

// Index of a bin from a real position, limited to [lo, hi] before the
// conversion (NaN gives lo).
inline int binIndex(double f, int lo, int hi) {
    if (!(f > lo)) return lo;
    if (f >= hi) return hi;
    return static_cast<int>(f);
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
    }
    int index(double x) const {
        if (!(x >= edges[static_cast<size_t>(uniform)])) return binIndex((x - x0) / h, 0, uniform - 1);
        const double k = std::log1p((x - edges[static_cast<size_t>(uniform)]) * (growth - 1.0) / h) / std::log(growth);
        int i = binIndex(k, 0, n - 1 - uniform) + uniform;
        // Rounding may put a point beside its bin.
        while (i + 1 < n && edges[static_cast<size_t>(i) + 1] <= x) ++i;
        while (i > uniform && edges[static_cast<size_t>(i)] > x) --i;
        return i;
    }
    double width(int i) const { return edges[static_cast<size_t>(i) + 1] - edges[static_cast<size_t>(i)]; }
    double centre(int i) const { return 0.5 * (edges[static_cast<size_t>(i)] + edges[static_cast<size_t>(i) + 1]); }
};

}  // namespace tq

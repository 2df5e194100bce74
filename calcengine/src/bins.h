// Uniform grids of bins, on which the run keeps its deposits and accounts
// by distance and by height.
#pragma once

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

}  // namespace tq

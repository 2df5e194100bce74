// Spray block statistics: the swath's coefficient of variation and mean
// deposition against the effective swath width, read one from another; and
// the overlap of one pass with itself that the run's swath curves come from.
#pragma once

#include <vector>

namespace tq::swath {

// One pass's deposit overlapped with itself at any lane separation W,
// exactly: passes W apart deposit D(p) = sum over k of f(p + kW), whose mean
// over a lane is T/W (T the pass's deposit) and whose mean square is
// (1/W) sum over k of R(kW), R the pattern's autocorrelation. The pattern is
// read as the deposition curves read it, linear between bin centres; its
// autocorrelation is then the bins' discrete one smoothed by the cubic
// B-spline (the hat function's own autocorrelation), known at every lag.
// So the fold holds no aliasing of the bins against the lane, nor the
// steps of a binned pattern, and is as smooth in W as the pattern.
class PassOverlap {
public:
    // Bin masses of the pass's deposit on consecutive bins of width h, a
    // mass that lands evenly over many lanes (what lands beyond the bins,
    // far out, adds to every lane alike), and the length (m) over which a
    // pattern cut short by its bins' ends runs down to nothing. Where the
    // passes alternate two ways, mass is their mean and halfDifference
    // (on the same bins) half the first way's pattern less the second's:
    // the block then lays mass + halfDifference and mass - halfDifference
    // in turn, lanes W apart.
    PassOverlap(const std::vector<double>& mass, double h, double even = 0.0, double taper = 0.0,
                const std::vector<double>& halfDifference = {});
    double total() const { return total_ + even_; }
    // Coefficient of variation of the deposit of passes `width` apart; 0
    // for an empty pattern or a width that is not positive.
    double cov(double width) const;

private:
    // Sum of f(y) f(y + lag h) dy times h, lag in bins, of the pattern
    // whose bins' sums r are.
    static double autocorrelation(const std::vector<double>& r, double lag);
    double h_ = 1, total_ = 0, even_ = 0, shaped_ = 0;
    std::vector<double> r_;          // sum of m_i m_(i+j) at lag j
    std::vector<double> alternate_;  // the same of the half difference; empty for one way
};

class SwathCurves {
public:
    // Widths (m) with their coefficient of variation and mean deposition
    // (fraction of applied); points with a value that is not finite are left
    // out and the rest put in order of width.
    SwathCurves(int n, const float* cov, const float* width, const float* meanDep);

    bool empty() const { return width_.empty(); }
    // Interpolated at a width; negative outside the curves.
    double covAt(double width) const;
    double meanDepAt(double width) const;
    // The widest width whose coefficient of variation is at or below the
    // value (the effective swath), wherever the curve crosses it at narrower
    // widths; negative when no width is, or when the curve stays at or below
    // it to its end (the widest then lies beyond the curves).
    double widthForCov(double cov) const;
    // The first width at which the mean deposition falls to the value (it
    // falls as the lanes widen); negative when no width within the curve gives it.
    double widthForMeanDep(double meanDep) const;

private:
    double interpolate(const std::vector<double>& v, double width) const;
    std::vector<double> width_, cov_, mean_;
};

}  // namespace tq::swath

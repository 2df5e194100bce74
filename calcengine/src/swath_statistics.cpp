#include "swath_statistics.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <mutex>
#include <numeric>

#include "common.h"
#include "physics.h"

namespace tq::swath {

namespace {

// Where along [a, b] a linear piece from va to vb takes the value v.
double crossing(double a, double b, double va, double vb, double v) {
    return vb == va ? a : a + (b - a) * (v - va) / (vb - va);
}

// The twiddles e^(-2 pi i k/n) of a length (their conjugates for the
// inverse), each from its own angle so that no error builds up along the
// table; kept for the lengths used last, since every run folds its pass.
std::shared_ptr<const std::vector<std::complex<double>>> twiddles(size_t n, bool inverse) {
    struct Kept {
        size_t n;
        bool inverse;
        std::shared_ptr<const std::vector<std::complex<double>>> table;
    };
    // Never destroyed: workers fold while the program exits.
    static auto& m = *new std::mutex;
    static auto& kept = *new std::vector<Kept>;
    {
        std::lock_guard lock(m);
        for (const Kept& k : kept)
            if (k.n == n && k.inverse == inverse) return k.table;
    }
    auto tw = std::make_shared<std::vector<std::complex<double>>>(n / 2);
    const double turn = (inverse ? 2.0 : -2.0) * phys::Pi / double(n);
    for (size_t k = 0; k < n / 2; ++k) (*tw)[k] = std::polar(1.0, turn * double(k));
    std::lock_guard lock(m);
    // Two lengths in both directions at most.
    if (kept.size() >= 4) kept.erase(kept.begin());
    kept.push_back({n, inverse, tw});
    return tw;
}

// In-place radix-2 transform of a power-of-two length: forward with the
// twiddles e^(-2 pi i k/n), inverse (unscaled) with their conjugates.
void transform(std::vector<std::complex<double>>& a, bool inverse) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    const auto table = twiddles(n, inverse);
    const std::complex<double>* tw = table->data();
    // The butterflies written out: the products as the complex type forms
    // them for finite values, without its checks for infinities.
    double* v = reinterpret_cast<double*>(a.data());
    for (size_t len = 2; len <= n; len <<= 1) {
        const size_t half = len >> 1, stride = n / len;
        for (size_t i = 0; i < n; i += len)
            for (size_t k = 0; k < half; ++k) {
                double* p = v + 2 * (i + k);
                double* q = p + 2 * half;
                const double c = tw[k * stride].real(), d = tw[k * stride].imag();
                const double xr = q[0] * c - q[1] * d, xi = q[0] * d + q[1] * c;
                const double ur = p[0], ui = p[1];
                p[0] = ur + xr;
                p[1] = ui + xi;
                q[0] = ur - xr;
                q[1] = ui - xi;
            }
    }
}

}  // namespace

namespace {

// The autocorrelation sum of v_i v_(i+j) at every lag j of a pattern laid
// out in the first m places of a, through its transform padded to twice its
// length (no wrap-around); a is used up.
std::vector<double> autocorrelationOf(std::vector<std::complex<double>>& a, size_t m) {
    const size_t n = a.size();
    transform(a, false);
    for (auto& c : a) c = std::norm(c);
    transform(a, true);
    std::vector<double> r(m);
    for (size_t j = 0; j < m; ++j) r[j] = a[j].real() / double(n);
    return r;
}

}  // namespace

PassOverlap::PassOverlap(const std::vector<double>& mass, double h, double even, double taper,
                         const std::vector<double>& halfDifference)
    : h_(h > 0 ? h : 1.0), even_(even > 0 && std::isfinite(even) ? even : 0.0) {
    // The bins that hold the pattern: all but a billionth of its mass at
    // either end (the far drift tail adds nothing a curve could show).
    double all = 0;
    for (double v : mass) all += std::max(0.0, v);
    if (!(all > 0) || !std::isfinite(all)) return;
    size_t lo = 0, hi = mass.size();
    for (double tail = 0; lo < hi && tail + std::max(0.0, mass[lo]) <= 1e-9 * all; ++lo) tail += std::max(0.0, mass[lo]);
    for (double tail = 0; hi > lo && tail + std::max(0.0, mass[hi - 1]) <= 1e-9 * all; --hi)
        tail += std::max(0.0, mass[hi - 1]);
    for (size_t i = lo; i < hi; ++i) total_ += std::max(0.0, mass[i]);
    // Where the pattern stops short (the grid's end, past which nothing is
    // followed) it runs down to nothing over the taper instead: a deposit
    // that stopped dead would add to every lane width a variation of its
    // own, the step's, that no field has. The ramps shape the fold only;
    // the mean keeps the deposit as it is.
    const size_t ramp = std::min<size_t>(static_cast<size_t>(std::max(0.0, taper / h_)), 1u << 20);
    const size_t m = hi - lo + 2 * ramp;
    size_t n = 1;
    while (n < 2 * m) n <<= 1;
    // The pattern on bins lo to hi, ramped down at either end.
    auto laidOut = [&](auto value) {
        std::vector<std::complex<double>> a(n);
        const double first = value(lo), last = value(hi - 1);
        for (size_t k = 0; k < ramp; ++k) {
            const double f = double(k + 1) / double(ramp + 1);
            a[k] = first * f;
            a[m - 1 - k] = last * f;
        }
        for (size_t i = lo; i < hi; ++i) a[ramp + i - lo] = value(i);
        return a;
    };
    std::vector<std::complex<double>> a = laidOut([&](size_t i) { return std::max(0.0, mass[i]); });
    for (size_t i = 0; i < m; ++i) shaped_ += a[i].real();
    // The two ways' half difference, where passes alternate them.
    bool alternates = halfDifference.size() == mass.size();
    if (alternates) {
        alternates = false;
        for (size_t i = lo; i < hi && !alternates; ++i)
            alternates = halfDifference[i] != 0.0 && std::isfinite(halfDifference[i]);
    }
    if (!alternates) {
        r_ = autocorrelationOf(a, m);
        return;
    }
    // Both patterns through one transform: the mean as the real part, the
    // difference as the imaginary; their spectra part by symmetry.
    const std::vector<std::complex<double>> d =
        laidOut([&](size_t i) { return std::isfinite(halfDifference[i]) ? halfDifference[i] : 0.0; });
    for (size_t i = 0; i < n; ++i) a[i] += std::complex<double>(0.0, d[i].real());
    transform(a, false);
    std::vector<std::complex<double>> power(n);
    for (size_t k = 0; k < n; ++k) {
        const std::complex<double> z = a[k], w = std::conj(a[(n - k) & (n - 1)]);
        power[k] = {0.25 * std::norm(z + w), 0.25 * std::norm(z - w)};
    }
    transform(power, true);
    r_.resize(m);
    alternate_.resize(m);
    for (size_t j = 0; j < m; ++j) {
        r_[j] = power[j].real() / double(n);
        alternate_[j] = power[j].imag() / double(n);
    }
}

double PassOverlap::autocorrelation(const std::vector<double>& r, double lag) {
    // r at |j| >= its size is 0; four knots carry the spline at a lag.
    const long size = static_cast<long>(r.size());
    const long j0 = static_cast<long>(std::floor(lag)) - 1;
    double sum = 0;
    for (long j = j0; j <= j0 + 3; ++j) {
        const long a = j < 0 ? -j : j;
        if (a >= size) continue;
        const double t = std::fabs(lag - double(j));
        const double b = t < 1.0 ? 2.0 / 3.0 - t * t + 0.5 * t * t * t : t < 2.0 ? (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0 : 0.0;
        sum += r[static_cast<size_t>(a)] * b;
    }
    return sum;
}

double PassOverlap::cov(double width) const {
    if (!(total_ > 0) || !(width > 0) || !std::isfinite(width)) return 0.0;
    // var = (1/W) sum R(kW) - (S/W)^2 for the shaped pattern's mass S, over
    // the whole deposit's mean (T + even)/W.
    const double step = width / h_, last = double(r_.size()) + 1.0;
    double sum = autocorrelation(r_, 0.0);
    for (double k = 1;; ++k) {
        const double lag = k * step;
        if (!(lag < last)) break;
        sum += 2.0 * autocorrelation(r_, lag);
    }
    // Passes that alternate the ways f + d and f - d repeat every two
    // lanes: their mean square adds (1/W) sum (-1)^k R_d(kW), the part of
    // d's variation that the mean pattern cancels.
    if (!alternate_.empty()) {
        sum += autocorrelation(alternate_, 0.0);
        for (double k = 1, sign = -1.0;; ++k, sign = -sign) {
            const double lag = k * step;
            if (!(lag < last)) break;
            sum += 2.0 * sign * autocorrelation(alternate_, lag);
        }
    }
    return std::sqrt(std::max(0.0, step * sum - shaped_ * shaped_)) / (total_ + even_);
}

SwathCurves::SwathCurves(int n, const float* cov, const float* width, const float* meanDep) {
    std::vector<size_t> keep;
    if (cov && width && meanDep)
        for (int i = 0; i < n; ++i)
            if (std::isfinite(cov[i]) && std::isfinite(width[i]) && std::isfinite(meanDep[i]))
                keep.push_back(static_cast<size_t>(i));
    std::stable_sort(keep.begin(), keep.end(), [width](size_t a, size_t b) { return width[a] < width[b]; });
    for (size_t i : keep) {
        width_.push_back(width[i]);
        cov_.push_back(cov[i]);
        mean_.push_back(meanDep[i]);
    }
}

double SwathCurves::interpolate(const std::vector<double>& v, double w) const {
    if (empty() || !(w >= width_.front()) || !(w <= width_.back())) return -1.0;
    const size_t i = static_cast<size_t>(std::lower_bound(width_.begin(), width_.end(), w) - width_.begin());
    if (width_[i] == w || i == 0) return v[i];
    const double t = (w - width_[i - 1]) / (width_[i] - width_[i - 1]);
    return v[i - 1] + t * (v[i] - v[i - 1]);
}

double SwathCurves::covAt(double w) const { return interpolate(cov_, w); }
double SwathCurves::meanDepAt(double w) const { return interpolate(mean_, w); }

double SwathCurves::widthForCov(double c) const {
    // Below the value at the curves' end, the widest lies beyond them.
    if (empty() || !std::isfinite(c) || cov_.back() <= c) return -1.0;
    // Where the curve last rises through the value, however often it
    // crossed it at narrower widths.
    for (size_t i = cov_.size() - 1; i > 0; --i)
        if (cov_[i - 1] <= c) return crossing(width_[i - 1], width_[i], cov_[i - 1], cov_[i], c);
    return -1.0;
}

double SwathCurves::widthForMeanDep(double m) const {
    if (empty() || !(m > 0) || !std::isfinite(m)) return -1.0;
    if (mean_.size() == 1) return mean_[0] == m ? width_[0] : -1.0;
    for (size_t i = 1; i < mean_.size(); ++i) {
        const double a = mean_[i - 1], b = mean_[i];
        if ((a >= m && b <= m) || (a <= m && b >= m)) return crossing(width_[i - 1], width_[i], a, b, m);
    }
    return -1.0;
}

}  // namespace tq::swath

extern "C" {

TQAPI void tqcov(int32_t* count, float* cov, float* width, float* meanDep, int32_t* calcInput, float* ioCov,
                 float* ioWidth, float* ioMeanDep) {
    // The run's curves hold at most 4900 points: a larger count is read as
    // 4900, never past the caller's arrays.
    const tq::swath::SwathCurves c(tq::readCount(count, TQ_CURVE_CAPACITY), cov, width, meanDep);
    auto put = [](float* p, double v) {
        if (p) *p = v >= 0 && std::isfinite(v) ? static_cast<float>(v) : -1.0f;
    };
    double w = -1.0;
    switch (calcInput ? *calcInput : -1) {
    case 0:
        if (!ioCov) return;
        w = c.widthForCov(*ioCov);
        put(ioWidth, w);
        put(ioMeanDep, w >= 0 ? c.meanDepAt(w) : -1.0);
        break;
    case 1:
        if (!ioWidth) return;
        put(ioCov, c.covAt(*ioWidth));
        put(ioMeanDep, c.meanDepAt(*ioWidth));
        break;
    case 2:
        if (!ioMeanDep) return;
        w = c.widthForMeanDep(*ioMeanDep);
        put(ioWidth, w);
        put(ioCov, w >= 0 ? c.covAt(w) : -1.0);
        break;
    default:  // no input: the caller writes no box
        break;
    }
}

}  // extern "C"

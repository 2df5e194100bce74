#include "stream.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace tq::stream {

namespace {

constexpr double Gravity = 9.80665;
// Manning's roughness of a clean natural stream (Chow 1959, Open-channel
// hydraulics, table 5-6: 0.025 to 0.045 for main channels).
constexpr double kManning = 0.035;

// The labels a stretch spans, in order; one laid at the stream's own speed
// is a point in travel time, kept a hair wide.
std::pair<double, double> widened(double a, double b) {
    if (a > b) std::swap(a, b);
    if (b - a < 1e-6) {
        a -= 5e-7;
        b += 5e-7;
    }
    return {a, b};
}

// Share of a slab whose ends lie lo and hi (lo > hi) behind a point, spread
// with variance var, that lies at the point.
double spreadShare(double lo, double hi, double var) {
    if (var < 1e-18) return (lo >= 0 && hi < 0) ? 1.0 : 0.0;
    const double r = 1.0 / std::sqrt(2.0 * var);
    const double z1 = lo * r, z2 = hi * r;
    if (z1 < -6.0 || z2 > 6.0) return 0.0;
    return 0.5 * (std::erf(z1) - std::erf(z2));
}

}  // namespace

// Fischer (1975): K = 0.011 U² W² / (H u*), the most used estimate for
// natural streams (Fischer, List, Koh, Imberger and Brooks 1979, Mixing in
// inland and coastal waters, eq. 5.19). The shear velocity, which needs the
// slope the stream tool does not ask for, comes from Manning's law:
// u* = U n √g / R^(1/6) with the hydraulic radius R.
double dispersionCoefficient(double speed, double width, double depth) {
    if (!(speed > 0) || !(width > 0) || !(depth > 0)) return 0.0;
    const double radius = width * depth / (width + 2.0 * depth);
    const double shear = speed * kManning * std::sqrt(Gravity) / std::pow(radius, 1.0 / 6.0);
    return 0.011 * speed * speed * width * width / (depth * shear);
}

Transport::Transport(const Stream& s, std::vector<Load> loads) : s_(s) {
    area_ = s.width * s.depth;
    u0_ = area_ > 0 ? s.flow / area_ : 0.0;
    // With the shear velocity proportional to the speed, K is too: K = cD U.
    cD_ = u0_ > 0 ? dispersionCoefficient(u0_, s.width, s.depth) / u0_ : 0.0;
    for (const Load& l : loads) {
        if (!(l.mass > 0) || !(l.x1 > l.x0)) continue;
        const bool forward = l.t0 <= l.t1;
        Slab sl;
        sl.xFirst = forward ? l.x0 : l.x1;
        sl.xLast = forward ? l.x1 : l.x0;
        sl.tFirst = std::min(l.t0, l.t1);
        sl.tLast = std::max(l.t0, l.t1);
        sl.sFirst = travelTime(sl.xFirst) - sl.tFirst;
        const double sLast = travelTime(sl.xLast) - sl.tLast;
        std::tie(sl.lo, sl.hi) = widened(sl.sFirst, sLast);
        sl.centre = 0.5 * (sl.lo + sl.hi);
        sl.mass = l.mass;
        sl.density = l.mass / (sl.hi - sl.lo);
        sl.tMid = 0.5 * (sl.tFirst + sl.tLast);
        sl.begin = std::min(l.begin, sl.tFirst);
        sl.end = std::max(l.end, sl.tLast);
        sl.gDone = g(sl.centre + 0.5 * (sl.begin + sl.end));
        slabs_.push_back(sl);
    }
}

double Transport::speed(double x) const { return area_ > 0 ? discharge(x) / area_ : 0.0; }

double Transport::discharge(double x) const { return s_.flow + s_.recharge * std::max(0.0, x); }

// Recharge speeds the water up downstream: U = (Q0 + q x)/A, so the travel
// time is (A/q) ln(1 + q x/Q0), and the speed grows as exp(q t/A).
double Transport::travelTime(double x) const {
    if (!(u0_ > 0)) return 0.0;
    if (x <= 0 || !(s_.recharge > 0)) return x / u0_;
    return area_ / s_.recharge * std::log1p(s_.recharge * x / s_.flow);
}

double Transport::position(double t) const {
    if (t <= 0 || !(s_.recharge > 0)) return u0_ * t;
    return s_.flow / s_.recharge * std::expm1(s_.recharge * t / area_);
}

// Dispersion spreads a load by dσx² = 2K dt in distance, that is by
// 2K/U² = 2 cD/U in travel time; integrated along the way.
double Transport::g(double t) const {
    if (!(u0_ > 0)) return 0.0;
    if (t <= 0 || !(s_.recharge > 0)) return 2.0 * cD_ * t / u0_;
    const double k = s_.recharge / area_;
    return 2.0 * cD_ / (u0_ * k) * -std::expm1(-k * t);
}

double Transport::spread(double a, double b) const { return std::max(0.0, g(b) - g(a)); }

// In travel time the water moves uniformly, so each slab moves unchanged
// and spreads as a Gaussian: the loaded stretch convolved with it is a
// difference of two error functions. The mass passing per second of travel
// is Q C, hence the concentration at x divides by the discharge there, which
// is the dilution by the recharge.
//
// A stretch spreads as the middle of what its pass has laid so far (one
// spread for the whole pass: stretches spread unlike would overlap where
// they join) and decays as its own middle parcel.
double Transport::concentration(double x, double t) const {
    const double here = travelTime(x);
    double flux = 0;
    for (const Slab& sl : slabs_) {
        if (!(t > sl.tFirst)) continue;
        if (t >= sl.end) {
            const double share = spreadShare(here - sl.lo - t, here - sl.hi - t, g(sl.centre + t) - sl.gDone);
            if (share > 0) flux += sl.density * share * std::exp(-s_.decay * (t - sl.tMid));
            continue;
        }
        // The pass under way: the stretch whole, or the water the sprayer
        // has passed so far, spread from where its middle was at the middle
        // of what the pass has laid by now.
        double lo = sl.lo, hi = sl.hi, mass = sl.mass, decaying = t - sl.tMid;
        if (t < sl.tLast) {
            const double f = (t - sl.tFirst) / (sl.tLast - sl.tFirst);
            std::tie(lo, hi) = widened(sl.sFirst, travelTime(sl.xFirst + (sl.xLast - sl.xFirst) * f) - t);
            mass *= f;
            decaying = 0.5 * (t - sl.tFirst);
        }
        const double centre = 0.5 * (lo + hi) + t;
        const double var = g(centre) - g(centre - (t - 0.5 * (sl.begin + t)));
        const double share = spreadShare(here - lo - t, here - hi - t, var);
        if (share > 0) flux += mass / (hi - lo) * share * std::exp(-s_.decay * decaying);
    }
    const double q = discharge(x);
    return q > 0 ? flux / q / 1000.0 : 0.0;
}

}  // namespace tq::stream

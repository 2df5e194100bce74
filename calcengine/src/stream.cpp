#include "stream.h"

#include <algorithm>
#include <cmath>

namespace tq::stream {

namespace {

constexpr double Gravity = 9.80665;
// Manning's roughness of a clean natural stream (Chow 1959, Open-channel
// hydraulics, table 5-6: 0.025 to 0.045 for main channels).
constexpr double kManning = 0.035;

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
        sl.sLast = travelTime(sl.xLast) - sl.tLast;
        sl.mass = l.mass;
        sl.begin = std::min(l.begin, sl.tFirst);
        sl.end = std::max(l.end, sl.tLast);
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
double Transport::slabFlux(double here, double t, double s0, double s1, double mass, double spreading,
                           double decaying) const {
    double p0 = std::min(s0, s1) + t, p1 = std::max(s0, s1) + t;
    if (p1 - p0 < 1e-6) {
        // Laid at the stream's own speed: a point in travel time.
        p0 -= 5e-7;
        p1 += 5e-7;
    }
    const double lo = here - p0, hi = here - p1;
    const double centre = 0.5 * (p0 + p1);
    const double var = g(centre) - g(centre - spreading);
    double share;
    if (var < 1e-18) {
        share = (lo >= 0 && hi < 0) ? 1.0 : 0.0;
    } else {
        const double r = 1.0 / std::sqrt(2.0 * var);
        const double z1 = lo * r, z2 = hi * r;
        if (z1 < -6.0 || z2 > 6.0) return 0.0;
        share = 0.5 * (std::erf(z1) - std::erf(z2));
    }
    return mass / (p1 - p0) * share * std::exp(-s_.decay * decaying);
}

// A stretch spreads as the middle of what its pass has laid so far (one
// spread for the whole pass: stretches spread unlike would overlap where
// they join) and decays as its own middle parcel.
double Transport::concentration(double x, double t) const {
    const double here = travelTime(x);
    double flux = 0;
    for (const Slab& sl : slabs_) {
        if (!(t > sl.tFirst)) continue;
        const double spreading = t - 0.5 * (sl.begin + std::min(t, sl.end));
        if (t >= sl.tLast) {
            flux += slabFlux(here, t, sl.sFirst, sl.sLast, sl.mass, spreading, t - 0.5 * (sl.tFirst + sl.tLast));
            continue;
        }
        // Being laid: the water the sprayer has passed so far.
        const double f = (t - sl.tFirst) / (sl.tLast - sl.tFirst);
        const double now = travelTime(sl.xFirst + (sl.xLast - sl.xFirst) * f) - t;
        flux += slabFlux(here, t, sl.sFirst, now, sl.mass * f, spreading, 0.5 * (t - sl.tFirst));
    }
    const double q = discharge(x);
    return q > 0 ? flux / q / 1000.0 : 0.0;
}

}  // namespace tq::stream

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

constexpr double kSqrtPi = 1.7724538509055160;

// e^(x²) erfc(x) for x ≥ 0; beyond 26, where erfc underflows, its
// asymptotic series (five terms: 1e-13 there).
double erfcx(double x) {
    if (x < 26.0) return std::exp(x * x) * std::erfc(x);
    const double r = 1.0 / (x * x);
    return (1.0 - r * (0.5 - r * (0.75 - r * (1.875 - r * 6.5625)))) / (x * kSqrtPi);
}

// Mean over the labels from a to b of the Gaussians about `at` of the
// water there, its variance going straight from va at a to vb at b: the
// middle's variance and the first order in the difference (within
// 0.032 δ² of the slab's peak, δ the difference over the middle's).
double slabDensity(double at, double a, double va, double b, double vb) {
    if (a > b) {
        std::swap(a, b);
        std::swap(va, vb);
    }
    const double v = 0.5 * (va + vb), width = b - a;
    if (!(v > 0)) return (width > 0 && at >= a && at < b) ? 1.0 / width : 0.0;
    if (width < 1e-6 * std::sqrt(v)) {
        const double d = at - 0.5 * (a + b);
        return std::exp(-0.5 * d * d / v) / std::sqrt(2.0 * M_PI * v);
    }
    const double r = 1.0 / std::sqrt(2.0 * v), z1 = (at - a) * r, z2 = (at - b) * r;
    if (z1 < -6.0 || z2 > 6.0) return 0.0;
    double share = 0.5 * (std::erf(z1) - std::erf(z2));
    if (vb != va) {
        // ∂φ/∂v = φ''/2, integrated by parts over the slab.
        const double pa = std::exp(-z1 * z1) * r / kSqrtPi, pb = std::exp(-z2 * z2) * r / kSqrtPi;
        share += 0.25 * (vb - va) * (((at - b) * pb + (at - a) * pa) / v + 2.0 * (pa - pb) / width);
    }
    return std::max(0.0, share) / width;  // the correction outweighs a tail of nothing
}

// ∫ from za to zb of exp(−(P − R z)²/(2z) − c (z − za)) / √(2πz) dz, c ≥ 0:
// water loaded over a span of time, each parcel spread from its own loading
// with a variance z that grows in proportion to the time since, its
// distance from the point P − R z, decaying at c per unit of z. With
// A = P²/2 and B = R²/2 + c it is the integral of z^(−½) e^(−A/z − Bz), whose
// antiderivative (√π / 2√B) [e^(2√AB) erf(√Bz + √(A/z)) + e^(−2√AB)
// erf(√Bz − √(A/z))] is taken here in terms that cannot overflow: every
// exponential is the integrand's own exponent at an end, or at the point
// between where √Bz = √(A/z).
double spreadFromLoading(double P, double R, double c, double za, double zb) {
    za = std::max(za, 1e-300);  // at 0 itself, A/z is 0/0 where P is 0
    const double A = 0.5 * P * P, B = 0.5 * R * R + c;
    const auto exponent = [&](double z) {
        const double d = P - R * z;
        return -0.5 * d * d / z - c * (z - za);
    };
    const double ea = std::exp(exponent(za)), eb = std::exp(exponent(zb));
    const double wa = std::sqrt(A / za), wb = std::sqrt(A / zb);
    if (B * zb < 1e-8) {
        // Without B (a stretch no longer than a point, no decay to speak
        // of): 2√z e^(−A/z) − 2√(πA) erfc(√(A/z)), to within B z.
        const auto end = [](double z, double w, double e) {
            return w > 30.0 ? 0.0 : 2.0 * std::sqrt(z) * e * (1.0 - kSqrtPi * w * erfcx(w));
        };
        return std::max(0.0, end(zb, wb, eb) - end(za, wa, ea)) / std::sqrt(2.0 * M_PI);
    }
    const double ba = std::sqrt(B * za), bb = std::sqrt(B * zb);
    const double plus = erfcx(ba + wa) * ea - erfcx(bb + wb) * eb;
    const double ua = ba - wa, ub = bb - wb;
    double minus;
    if (ua >= 0) minus = erfcx(ua) * ea - erfcx(ub) * eb;
    else if (ub <= 0) minus = erfcx(-ub) * eb - erfcx(-ua) * ea;
    else minus = std::exp(P * R + c * za - 2.0 * std::sqrt(A * B)) * (std::erf(ub) - std::erf(ua));
    return std::max(0.0, plus + minus) / (2.0 * std::sqrt(2.0 * B));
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
    beta_ = u0_ > 0 ? 2.0 * cD_ / u0_ : 0.0;
    for (const Load& l : loads)
        if (l.mass > 0 && l.x1 > l.x0) add(l, 0);
}

// A slab is straight in label: the water laid at its middle lies midway
// between its ends'. With recharge the water speeds up along the field and
// the labels bend; a load is halved until it is straight to 2 % of its
// span (or 0.01 s), 32 parts at most.
void Transport::add(const Load& l, int depth) {
    const bool forward = l.t0 <= l.t1;
    Slab sl;
    sl.xFirst = forward ? l.x0 : l.x1;
    sl.xLast = forward ? l.x1 : l.x0;
    sl.tFirst = std::min(l.t0, l.t1);
    sl.tLast = std::max(l.t0, l.t1);
    sl.sFirst = travelTime(sl.xFirst) - sl.tFirst;
    sl.sLast = travelTime(sl.xLast) - sl.tLast;
    if (s_.recharge > 0 && depth < 5) {
        const double xm = 0.5 * (l.x0 + l.x1), tm = 0.5 * (l.t0 + l.t1);
        const double bend = travelTime(xm) - tm - 0.5 * (sl.sFirst + sl.sLast);
        if (std::fabs(bend) > 0.02 * std::fabs(sl.sLast - sl.sFirst) + 0.01) {
            const double half = 0.5 * l.mass;
            add({l.x0, xm, l.t0, tm, half}, depth + 1);
            add({xm, l.x1, tm, l.t1, half}, depth + 1);
            return;
        }
    }
    std::tie(sl.lo, sl.hi) = widened(sl.sFirst, sl.sLast);
    sl.mass = l.mass;
    sl.atOnce = !(sl.tLast - sl.tFirst > 1e-9);
    sl.rate = sl.atOnce ? 0.0 : (sl.sLast - sl.sFirst) / (sl.tLast - sl.tFirst);
    slabs_.push_back(sl);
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

// What dispersion has added to the water of a stretch loaded `age` seconds
// before t, from where it was then to where it is now, and how fast that
// grows with the age. With recharge, g(T) = (β/k)(1 − e^(−kT)) from T = 0:
// the water then lay at T − age, downstream of 0.
std::pair<double, double> Transport::aged(const Slab& sl, double t, double age) const {
    if (!(s_.recharge > 0)) return {beta_ * age, beta_};
    const double k = s_.recharge / area_, s = sl.label(t - age);
    const double a = std::exp(-k * std::max(0.0, s + t - age)), b = -std::expm1(-k * age);
    return {beta_ / k * a * b, beta_ * a * (sl.rate * b + 1.0)};
}

// In travel time the water moves uniformly, so each parcel moves unchanged
// and spreads as a Gaussian from the moment it was loaded. The mass passing
// per second of travel is Q C, hence the concentration at x divides by the
// discharge there, which is the dilution by the recharge.
double Transport::concentration(double x, double t) const {
    const double label = travelTime(x) - t;
    double flux = 0;
    for (const Slab& sl : slabs_) {
        if (!(t > sl.tFirst)) continue;
        if (sl.atOnce) {
            const double age = t - sl.tFirst;
            const double v = aged(sl, t, age).first;
            flux += sl.mass * slabDensity(label, sl.lo, v, sl.hi, v) * std::exp(-s_.decay * age);
            continue;
        }
        // The water loaded so far, aged from ya (the last, or the sprayer's
        // now) to yb; with none within six spreads of the point (no parcel
        // spreads by more than β a second) it adds nothing.
        const double ya = std::max(0.0, t - sl.tLast), yb = t - sl.tFirst;
        const double sa = sl.label(t - ya), sb = sl.sFirst;
        const double off = std::max({std::min(sa, sb) - label, label - std::max(sa, sb), 0.0});
        if (off * off > 36.0 * beta_ * yb) continue;
        flux += sl.mass / (sl.tLast - sl.tFirst) * loaded(sl, label, t, ya, yb, 0);
    }
    const double q = discharge(x);
    return q > 0 ? flux / q / 1000.0 : 0.0;
}

// ∫ from ya to yb of e^(−k y) times the Gaussian at `label` of the water
// loaded y seconds before t. Water whose variance differs by under 20 %
// across the span and decays by under 5 % is a slab whose variance goes
// straight from end to end (out by 0.13 % of its peak at most); the rest in
// closed form, exact where the variance changes in proportion to y
// (without recharge it grows so). With recharge, a span whose variance is
// not straight in y to 0.5 %, or decays much where its variance falls
// with y, is halved, up to 16 parts.
double Transport::loaded(const Slab& sl, double label, double t, double ya, double yb, int depth) const {
    const double ym = 0.5 * (ya + yb), span = yb - ya, decay = s_.decay;
    const auto [vm, slope] = aged(sl, t, ym);
    const double sa = sl.label(t - ya), sb = sl.label(t - yb), dv = slope * span;
    const bool brief = decay * span <= 0.05;
    if (brief && std::fabs(dv) <= 0.2 * vm)
        return span * slabDensity(label, sa, vm - 0.5 * dv, sb, vm + 0.5 * dv) *
               (decay > 0 ? std::exp(-decay * ym) : 1.0);
    const double va = aged(sl, t, ya).first, vb = aged(sl, t, yb).first, v1 = (vb - va) / span;
    const bool straight = std::fabs(vm - 0.5 * (va + vb)) <= 0.005 * vm;
    if ((!straight || !(v1 > 0 || brief) || v1 == 0) && depth < 4)
        return loaded(sl, label, t, ya, ym, depth + 1) + loaded(sl, label, t, ym, yb, depth + 1);
    if (v1 == 0 || !(v1 > 0 || brief))
        return span * slabDensity(label, sa, va, sb, vb) * std::exp(-decay * ym);
    // With the variance z = va + v1 (y − ya) as the variable, the distance
    // from the point is P − R z; where z falls with y, its decay is the
    // middle's.
    const double P = label - sa - sl.rate * va / v1, R = -sl.rate / v1;
    if (v1 < 0) return std::exp(-decay * ym) / -v1 * spreadFromLoading(P, R, 0.0, vb, va);
    return std::exp(-decay * ya) / v1 * spreadFromLoading(P, R, decay / v1, va, vb);
}

Transport::Span Transport::loadedAt(double t) const {
    Span sp;
    double first = 0, last = 0;
    for (const Slab& sl : slabs_) {
        if (!(t > sl.tFirst)) continue;
        const double a = sl.atOnce ? sl.lo : sl.sFirst, b = sl.atOnce ? sl.hi : sl.label(std::min(t, sl.tLast));
        const double margin = 5.0 * std::sqrt(beta_ * (t - sl.tFirst));
        const double near = std::min(a, b) + t - margin, far = std::max(a, b) + t + margin;
        first = sp.marks.empty() ? near : std::min(first, near);
        last = sp.marks.empty() ? far : std::max(last, far);
        sp.marks.push_back(position(0.5 * (a + b) + t));
        if (t < sl.tLast) {
            sp.marks.push_back(position(b + t));
            sp.sprayer.push_back(sp.marks.back());
        }
    }
    if (!sp.marks.empty()) {
        sp.lo = position(first);
        sp.hi = position(last);
    }
    return sp;
}

// A parcel of label s passes x at travel time there less s: after its
// loading where x lies downstream of where it was laid.
Transport::Span Transport::passing(double x) const {
    Span sp;
    const double there = travelTime(x);
    double first = 0, last = 0;
    for (const Slab& sl : slabs_) {
        // The last water passes at D after the first loading, five spreads
        // later at u: u = D + 5√(βu).
        const double D = there - sl.lo - sl.tFirst, root = 25.0 * beta_ + 4.0 * D;
        if (root < 0) continue;
        const double r = 0.5 * (5.0 * std::sqrt(beta_) + std::sqrt(root)), u = r * r;
        const double margin = 5.0 * std::sqrt(beta_ * u);
        const double from = std::max(sl.tFirst, there - sl.hi - margin), to = sl.tFirst + u;
        first = sp.marks.empty() ? from : std::min(first, from);
        last = sp.marks.empty() ? to : std::max(last, to);
        const double when = sl.atOnce ? sl.tFirst : 0.5 * (sl.tFirst + sl.tLast), mid = sl.label(when);
        sp.marks.push_back(std::max(there - mid, when));
        if (x >= std::min(sl.xFirst, sl.xLast) && x <= std::max(sl.xFirst, sl.xLast) && !sl.atOnce) {
            sp.marks.push_back(sl.tFirst + (sl.tLast - sl.tFirst) * (x - sl.xFirst) / (sl.xLast - sl.xFirst));
            sp.sprayer.push_back(sp.marks.back());
        }
    }
    sp.lo = first;
    sp.hi = last;
    return sp;
}

}  // namespace tq::stream

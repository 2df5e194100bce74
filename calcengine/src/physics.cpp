#include "physics.h"

#include <algorithm>

namespace tq::phys {

namespace {
std::vector<double> makeNormalCdfTable() {
    const int n = static_cast<int>(2 * kNormalCdfRange * kNormalCdfSteps) + 2;
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        t[static_cast<size_t>(i)] = 0.5 * std::erfc(-(i / double(kNormalCdfSteps) - kNormalCdfRange) * 0.7071067811865476);
    return t;
}
const std::vector<double> normalCdfTable = makeNormalCdfTable();
std::vector<double> makeIntegratedNormalCdfTable() {
    const int n = static_cast<int>(2 * kNormalCdfRange * kNormalCdfSteps) + 2;
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double x = i / double(kNormalCdfSteps) - kNormalCdfRange;
        t[static_cast<size_t>(i)] =
            x * 0.5 * std::erfc(-x * 0.7071067811865476) + 0.3989422804014327 * std::exp(-0.5 * x * x);
    }
    return t;
}
const std::vector<double> integratedNormalCdfTable = makeIntegratedNormalCdfTable();
}  // namespace

const double* const kNormalCdfTable = normalCdfTable.data();
const double* const kIntegratedNormalCdfTable = integratedNormalCdfTable.data();

namespace {
std::vector<double> makeDragTable() {
    std::vector<double> t(static_cast<size_t>(kDragSteps) + 2);
    for (int i = 0; i < kDragSteps + 2; ++i) {
        const double root = i * (31.622776601683793 / kDragSteps);
        t[static_cast<size_t>(i)] = 1.0 + 0.15 * std::pow(root * root, 0.687);
    }
    return t;
}
const std::vector<double> dragTable = makeDragTable();
}  // namespace

const double* const kDragTable = dragTable.data();

Air airAt(double temperatureC, double pressureMb) {
    const double T = temperatureC + 273.15;
    Air a;
    a.density = pressureMb * 100.0 / (GasConstantDryAir * T);
    a.viscosity = 1.458e-6 * T * std::sqrt(T) / (T + 110.4);
    return a;
}

double dragFactor(double re) {
    if (!(re > 0)) return 1.0;
    if (re <= 1000.0) return 1.0 + 0.15 * std::pow(re, 0.687);
    return 0.44 * re / 24.0;
}

double terminalVelocity(double d, double rho, const Air& air) {
    if (!(d > 0) || !(rho > air.density)) return 0.0;
    const double stokes = (rho - air.density) * Gravity * d * d / (18.0 * air.viscosity);
    // v f(Re(v)) rises with v, so the balance has one root below the Stokes speed.
    double lo = 0.0, hi = stokes;
    for (int i = 0; i < 60; ++i) {
        const double v = 0.5 * (lo + hi);
        const double re = air.density * v * d / air.viscosity;
        if (v * dragFactor(re) > stokes) hi = v;
        else lo = v;
    }
    return 0.5 * (lo + hi);
}

double evaporationLifetime(double d0, double dEnd, double lambda, double depression, double rho,
                           const Air& air, bool ventilated) {
    if (!(d0 > dEnd) || !(lambda * depression > 0)) return 0.0;
    // Integrate dt = d(d²) / rate over d² in small steps.
    const int n = 400;
    const double a = d0 * d0, b = dEnd * dEnd, h = (a - b) / n;
    double t = 0;
    for (int i = 0; i < n; ++i) {
        const double d = std::sqrt(a - (i + 0.5) * h);
        const double re = ventilated ? air.density * terminalVelocity(d, rho, air) * d / air.viscosity : 0.0;
        t += h / evaporationRate(lambda, depression, re);
    }
    return t;
}

namespace {
// Mills ratio Phi(-x) / phi(x), finite for every x >= -30.
double millsRatioExact(double x) {
    if (x < 6.0) return 0.5 * std::erfc(x * 0.7071067811865476) / (0.3989422804014327 * std::exp(-0.5 * x * x));
    const double r = 1.0 / (x * x);
    return (1.0 - r * (1.0 - 3.0 * r * (1.0 - 5.0 * r))) / x;
}
// Tables of the Mills ratio on [0, 6] and of the normal density on [-9, 9]
// (linear between steps of 1/1024 and 1/512: within 1e-7): the deposition
// of every cloud near the plane needs both at every step.
constexpr int kMillsSteps = 1024, kDensitySteps = 512;
std::vector<double> makeTable(double from, double to, int perUnit, double (*f)(double)) {
    const int n = static_cast<int>((to - from) * perUnit) + 2;
    std::vector<double> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[static_cast<size_t>(i)] = f(from + double(i) / perUnit);
    return t;
}
const std::vector<double> millsTable = makeTable(0.0, 6.0, kMillsSteps, millsRatioExact);
const std::vector<double> densityTable =
    makeTable(-9.0, 9.0, kDensitySteps, [](double x) { return 0.3989422804014327 * std::exp(-0.5 * x * x); });
inline double lookup(const std::vector<double>& t, double from, int perUnit, double x) {
    const double f = (x - from) * perUnit;
    const size_t i = static_cast<size_t>(f);
    return t[i] + (f - double(i)) * (t[i + 1] - t[i]);
}
double millsRatio(double x) { return x < 6.0 ? lookup(millsTable, 0.0, kMillsSteps, x) : millsRatioExact(x); }
}  // namespace

SettlingCloud settlingCloud(double a, double b) {
    a = std::max(a, 0.0);
    b = std::max(b, 0.0);
    const double q = b - a;
    // Far below or above the plane: landed, or nothing reaches it yet.
    if (q < -9.0) return {0.0, 0.0};
    if (q > 9.0) return {0.0, 1.0};
    const double pq = lookup(densityTable, -9.0, kDensitySteps, q);
    const double r = millsRatio(a + b);
    SettlingCloud c;
    c.density = std::max(0.0, 2.0 * pq * (1.0 - a * r));
    c.airborne = std::clamp(normalCdf(q) + pq * (r * (1.0 + 2.0 * a * (a + b)) - 2.0 * a), 0.0, 1.0);
    return c;
}

PlaneJet::PlaneJet(double momentum, double airDensity, double crossflow, double exitSpeed, double maxDepth)
    : J_(momentum), rho_(airDensity), uc_(crossflow), exit_(exitSpeed) {
    if (!(J_ > 0) || !(rho_ > 0) || !(uc_ > 0) || !(exit_ > 0) || !(maxDepth > 0) || !std::isfinite(J_ + maxDepth))
        return;
    // The centre's path: ds/dt = speed(s), integrated on steps of 1 % of the
    // depth (RK2; the speed is smooth within each of its three regimes).
    double t = 0, s = 0;
    times_.push_back(0.0);
    depths_.push_back(0.0);
    const double cap = std::min(maxDepth, 1e3);
    while (s < cap && times_.size() < 20000) {
        const double ds = std::max(1e-4, 0.01 * s);
        const double v0 = speed(s), v1 = speed(s + 0.5 * ds);
        if (!(v0 > 0) || !(v1 > 0)) break;
        t += ds / v1;
        s += ds;
        times_.push_back(t);
        depths_.push_back(s);
    }
}

double PlaneJet::bendLength() const { return uc_ > 0 ? J_ / (rho_ * uc_ * uc_) : 0.0; }

double PlaneJet::speed(double s) const {
    if (!(J_ > 0) || !(s >= 0)) return 0.0;
    const double l = bendLength();
    const double free = s > 0 ? kDecay * std::sqrt(J_ / (rho_ * s)) : exit_;
    const double bent = s > l ? kDecay * uc_ * l / s : free;
    return std::min({exit_, free, bent});
}

namespace {
// Linear in an ascending table, held at its ends (0 before a positive start).
double tableAt(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
    if (xs.empty() || !(x > 0)) return 0.0;
    if (x >= xs.back()) return ys.back();
    const size_t i = static_cast<size_t>(std::upper_bound(xs.begin(), xs.end(), x) - xs.begin());
    const double f = (x - xs[i - 1]) / (xs[i] - xs[i - 1]);
    return ys[i - 1] + f * (ys[i] - ys[i - 1]);
}
}  // namespace

double PlaneJet::depthAt(double t) const { return tableAt(times_, depths_, t); }

double PlaneJet::timeToDepth(double depth) const { return tableAt(depths_, times_, depth); }

double jetImpaction(double stokes) {
    if (!(stokes > 0)) return 0.0;
    if (!std::isfinite(stokes)) return 1.0;
    const double q = stokes / kSlotImpactorCut, q4 = q * q * q * q;
    return q4 / (q4 + 1.0);
}

double wetBulb(double T, double rh) {
    rh = std::clamp(rh, 0.0, 100.0);
    return T * std::atan(0.151977 * std::sqrt(rh + 8.313659)) + std::atan(T + rh) -
           std::atan(rh - 1.676331) + 0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh) -
           4.686035;
}

double pasquillIndex(int cls, double u10) {
    // Rows: class at 10 m wind speeds of 1, 2.5, 4, 5.5 and 7 m/s (the middles of
    // the table's speed bands), A = 1 … F = 6; half values stand for the table's
    // A–B, B–C and C–D entries. "Weak" insolation sits between slight
    // insolation and overcast.
    static const double table[7][5] = {
        {1.0, 1.5, 2.0, 3.0, 3.0},  // strong insolation
        {1.5, 2.0, 2.5, 3.5, 4.0},  // moderate
        {2.0, 3.0, 3.0, 4.0, 4.0},  // slight
        {3.0, 3.5, 4.0, 4.0, 4.0},  // weak
        {4.0, 4.0, 4.0, 4.0, 4.0},  // overcast, day or night
        {5.5, 5.0, 4.0, 4.0, 4.0},  // night, thinly overcast (>= 4/8 low cloud)
        {6.0, 6.0, 5.0, 4.0, 4.0},  // night, <= 3/8 cloud
    };
    static const double speeds[5] = {1.0, 2.5, 4.0, 5.5, 7.0};
    const int c = std::clamp(cls, 0, 6);
    if (!(u10 > speeds[0])) return table[c][0];
    for (int i = 1; i < 5; ++i)
        if (u10 < speeds[i]) {
            const double f = (u10 - speeds[i - 1]) / (speeds[i] - speeds[i - 1]);
            return table[c][i - 1] + f * (table[c][i] - table[c][i - 1]);
        }
    return table[c][4];
}

double inverseObukhov(double pasquill, double z0) {
    static const double a[6] = {-0.096, -0.037, -0.002, 0.0, 0.004, 0.035};
    static const double b[6] = {0.029, 0.029, 0.018, 0.0, -0.018, -0.036};
    const double p = std::isfinite(pasquill) ? std::clamp(pasquill, 1.0, 6.0) - 1.0 : 3.0;
    const int i = std::min(4, static_cast<int>(p));
    const double f = p - i;
    // The fits hold for roughness lengths of 0.01 to 0.5 m, the range in which
    // dispersion models apply them (CTDMPLUS, Perry et al. 1989, and CALPUFF
    // hold z0 there); beyond 0.5 m the slightly unstable and slightly stable
    // fits would change sign (at 1.3 m and 1.7 m). Rougher canopies take the
    // 0.5 m values.
    const double lz = std::log10(std::clamp(std::isfinite(z0) ? z0 : 0.01, kGolderMinRoughness, kGolderMaxRoughness));
    const double v0 = a[i] + b[i] * lz, v1 = a[i + 1] + b[i + 1] * lz;
    return v0 + f * (v1 - v0);
}

double psiM(double zeta) {
    if (zeta >= 0) {
        // -5 zeta (Businger–Dyer), continued as a logarithm beyond zeta = 1 so
        // that very stable air keeps a finite profile.
        return zeta <= 1.0 ? -5.0 * zeta : -5.0 - 5.0 * std::log(zeta);
    }
    const double x = std::pow(1.0 - 16.0 * zeta, 0.25);  // Paulson (1970)
    return 2.0 * std::log(0.5 * (1.0 + x)) + std::log(0.5 * (1.0 + x * x)) - 2.0 * std::atan(x) +
           0.5 * Pi;
}

double phiM(double zeta) {
    // Beyond zeta = 1 the logarithmic continuation of psiM gives a constant 6.
    if (zeta >= 0) return 1.0 + 5.0 * std::min(zeta, 1.0);
    return std::pow(1.0 - 16.0 * zeta, -0.25);
}

double phiH(double zeta) {
    if (zeta >= 0) return 1.0 + 5.0 * std::min(zeta, 1.0);
    return std::pow(1.0 - 16.0 * zeta, -0.5);
}

double stokesNumber(double d, double rho, double speed, double de, const Air& air) {
    return rho * d * d * speed / (18.0 * air.viscosity * de);
}

double impactionEfficiency(double d, double rho, double speed, double de, const Air& air) {
    if (!(d > 0) || !(de > 0) || !(speed > 0)) return 0.0;
    const double st = stokesNumber(d, rho, speed, de, air);
    const double e = st / (st + 0.8);
    return e * e;
}

VortexWake::State VortexWake::at(double t) const {
    if (states_.empty()) return {0, 0, 0, 0, 0};
    if (!(t > 0)) return states_.front();
    const double x = t / dt_;
    const size_t i = static_cast<size_t>(x);
    if (i + 1 >= states_.size()) return states_.back();
    const double f = x - double(i);
    const State& a = states_[i];
    const State& b = states_[i + 1];
    return {a.yl + f * (b.yl - a.yl), a.zl + f * (b.zl - a.zl), a.yr + f * (b.yr - a.yr),
            a.zr + f * (b.zr - a.zr), a.gamma + f * (b.gamma - a.gamma)};
}

void VortexWake::induced(double y, double z, double t, double& uy, double& uz, double* nearest,
                         double* gradient) const {
    uy = uz = 0.0;
    if (nearest) *nearest = 1e30;
    if (gradient) gradient[0] = gradient[1] = gradient[2] = gradient[3] = 0.0;
    if (states_.empty() || t > endTime()) return;
    const State s = at(t);
    if (nearest) {
        const double dl = (y - s.yl) * (y - s.yl) + (z - s.zl) * (z - s.zl);
        const double dr = (y - s.yr) * (y - s.yr) + (z - s.zr) * (z - s.zr);
        *nearest = std::sqrt(std::min(dl, dr));
    }
    const double rc2 = p_.coreRadius * p_.coreRadius;
    const double zg = p_.groundPlane;
    auto add = [&](double yv, double zv, double g) {
        const double dy = y - yv, dz = z - zv;
        const double q = dy * dy + dz * dz + rc2;
        const double k = g / (2.0 * Pi * q);
        uy += -k * dz;
        uz += k * dy;
        if (gradient) {
            const double c = 2.0 * k / q;
            gradient[0] += c * dy * dz;
            gradient[1] += c * dz * dz - k;
            gradient[2] += k - c * dy * dy;
            gradient[3] -= c * dy * dz;
        }
    };
    add(s.yl, s.zl, -s.gamma);
    add(s.yr, s.zr, s.gamma);
    add(s.yl, 2 * zg - s.zl, s.gamma);
    add(s.yr, 2 * zg - s.zr, -s.gamma);
}

double VortexWake::nearestDistance(double y, double z, double t) const {
    if (states_.empty() || t > endTime()) return 1e30;
    const State s = at(t);
    const double dl = std::hypot(y - s.yl, z - s.zl);
    const double dr = std::hypot(y - s.yr, z - s.zr);
    return std::min(dl, dr);
}

double VortexWake::circulation(double t) const {
    if (states_.empty() || t > endTime()) return 0.0;
    return at(t).gamma;
}

void VortexWake::positions(double t, double& yl, double& zl, double& yr, double& zr) const {
    const State s = at(t);
    yl = s.yl;
    zl = s.zl;
    yr = s.yr;
    zr = s.zr;
}

}  // namespace tq::phys

// Physical building blocks of the transport model: air properties, drag and
// settling, evaporation, surface-layer similarity and the aircraft wake.
// Everything is SI (m, s, kg, Pa, K) unless a name says otherwise.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace tq::phys {

constexpr double Gravity = 9.80665;
constexpr double Karman = 0.4;
constexpr double GasConstantDryAir = 287.05;  // J/(kg K)
constexpr double Pi = 3.14159265358979323846;

struct Air {
    double density = 1.204;     // kg/m³
    double viscosity = 1.813e-5;  // Pa s
};
// Ideal gas density and Sutherland's viscosity.
Air airAt(double temperatureC, double pressureMb);

// Correction of Stokes drag, 1 + 0.15 Re^0.687 (Schiller–Naumann) up to
// Re = 1000, and the constant drag coefficient 0.44 above.
double dragFactor(double reynolds);
// The same from a table in the square root of Re (within 1e-4): the
// transport loop needs it at every step.
extern const double* const kDragTable;
constexpr int kDragSteps = 4096;
inline double dragFactorFast(double re) {
    if (!(re > 0)) return 1.0;
    if (re >= 1000.0) return 0.44 * re / 24.0;
    const double f = std::sqrt(re) * (kDragSteps / 31.622776601683793);
    const int i = static_cast<int>(f);
    const double a = kDragTable[i];
    return a + (f - i) * (kDragTable[i + 1] - a);
}

// Terminal settling speed (m/s) of a sphere of diameter d (m) and density
// rho (kg/m³) in still air, from the balance of drag and buoyant weight.
double terminalVelocity(double diameter, double density, const Air& air);

// Rate at which the square of an evaporating drop's diameter falls, m²/s:
// lambda (m²/(s K)) times the wet-bulb depression (K), raised by ventilation
// as 1 + 0.27 Re^½ (Ranz–Marshall).
inline double evaporationRate(double lambda, double depression, double reynolds) {
    return lambda * depression * (1.0 + 0.27 * std::sqrt(std::max(reynolds, 0.0)));
}
// Time (s) for a drop of density rho to shrink from d0 to dEnd (m) while
// falling at its terminal speed, with or without ventilation.
double evaporationLifetime(double d0, double dEnd, double lambda, double depression, double rho,
                           const Air& air, bool ventilated);

// Wet-bulb temperature (°C) from air temperature (°C) and relative humidity
// (%), Stull's closed form (J. Appl. Meteor. Climatol. 50, 2011).
double wetBulb(double temperatureC, double humidityPercent);

// Pasquill class index (1 = A … 6 = F, fractional between classes) of the
// scenario's stability class 0..6 (insolation by day, cloud cover by night)
// at a 10 m wind speed, after the Pasquill–Turner table.
double pasquillIndex(int stabilityClass, double wind10);
// Inverse Obukhov length (1/m) of a Pasquill class index for a roughness
// length z0 (m), Golder (Boundary-Layer Meteorol. 3, 1972), with z0 held
// inside the fits' range: unstable classes stay unstable, stable ones stable.
constexpr double kGolderMinRoughness = 0.01, kGolderMaxRoughness = 0.5;
double inverseObukhov(double pasquill, double z0);

// Businger–Dyer similarity functions of zeta = z/L.
double psiM(double zeta);
double phiM(double zeta);
double phiH(double zeta);

// Standard normal cumulative distribution, absolute error below 2e-7
// (Abramowitz & Stegun 7.1.26).
inline double normalCdfExact(double x) {
    const double ax = std::fabs(x) * 0.7071067811865476;
    const double t = 1.0 / (1.0 + 0.3275911 * ax);
    const double poly =
        t * (0.254829592 + t * (-0.284496736 + t * (1.421413741 + t * (-1.453152027 + t * 1.061405429))));
    const double erfc = poly * std::exp(-ax * ax);
    return x >= 0 ? 1.0 - 0.5 * erfc : 0.5 * erfc;
}

// The same from a table (linear between 1/512 steps, within 1e-6): the
// transport loop evaluates it millions of times.
extern const double* const kNormalCdfTable;
constexpr double kNormalCdfRange = 8.0;
constexpr int kNormalCdfSteps = 512;  // per unit
inline double normalCdf(double x) {
    if (!(x > -kNormalCdfRange)) return 0.0;
    if (x >= kNormalCdfRange) return 1.0;
    const double f = (x + kNormalCdfRange) * kNormalCdfSteps;
    const int i = static_cast<int>(f);
    const double a = kNormalCdfTable[i];
    return a + (f - i) * (kNormalCdfTable[i + 1] - a);
}

// Integral of the standard normal cumulative distribution from -infinity
// to x, x Phi(x) + phi(x): the share below x of a unit deposit spread evenly
// along a segment and blurred by a normal spread is a difference of two.
// From a table of its values at the same steps, with the trapezoid rule on
// the cumulative distribution within a step (within 1e-9).
extern const double* const kIntegratedNormalCdfTable;
inline double integratedNormalCdf(double x) {
    if (!(x > -kNormalCdfRange)) return 0.0;
    if (x >= kNormalCdfRange) return x;
    const double f = (x + kNormalCdfRange) * kNormalCdfSteps;
    const int i = static_cast<int>(f);
    const double dx = (f - i) / kNormalCdfSteps;
    return kIntegratedNormalCdfTable[i] + 0.5 * dx * (kNormalCdfTable[i] + normalCdf(x));
}

// Mean of |Z| for Z normal with mean h and spread s: the mean height of a
// cloud reflected at the plane.
inline double cloudHeight(double h, double s) {
    if (!(s > 1e-9)) return std::fabs(h);
    const double q = h / s;
    if (q > 6.0) return h;
    return s * 0.7978845608028654 * std::exp(-0.5 * q * q) + h * (1.0 - 2.0 * normalCdf(-q));
}

// Ground-level density (1/m) and airborne fraction of a unit cloud that has
// settled a distance a·sigma from a height b·sigma above a plane where it
// deposits at its settling speed, spreading with sigma (Ermak 1977, for a
// deposition velocity equal to the settling speed). Fine drops (a << b) see
// a reflected cloud; a heavy cloud crosses the plane as it lands.
struct SettlingCloud {
    double density;   // at the plane, times sigma
    double airborne;  // fraction still above the plane
};
SettlingCloud settlingCloud(double a, double b);

// The air that a ground boom's spray sheets drive down: the overlapping fans
// form a curtain, a plane jet of momentum flux J per metre of boom, bent over
// by the cross-flow Uc that meets the curtain (the air moving past the boom:
// its travel and the wind). Its centreline speed at a distance
// s along its path is the free plane jet's 2.47 sqrt(J/(rho s)) (Rajaratnam
// 1976) up to the momentum length l = J/(rho Uc²); beyond it the jet is bent
// over and its descent slows as 1/s (a line momentum puff: depth
// C sqrt(l x) along the cross-flow), continuous at l: 2.47 Uc l/s. It never
// moves faster than the liquid leaving the nozzle.
class PlaneJet {
public:
    static constexpr double kDecay = 2.47;   // free plane jet, Rajaratnam (1976)
    static constexpr double kSpread = 0.1;   // velocity half-width over distance, Rajaratnam (1976)
    PlaneJet() = default;
    // maxDepth: how far below the nozzle the jet's path is tabulated.
    PlaneJet(double momentum, double airDensity, double crossflow, double exitSpeed, double maxDepth);
    bool active() const { return J_ > 0 && !times_.empty(); }
    double momentum() const { return J_; }
    double bendLength() const;            // l, m
    double speed(double s) const;         // centreline speed at s, m/s
    // Depth of the jet's centre below the nozzle t seconds after the boom
    // passed, and the time at which it reaches the given depth (the ground,
    // where it spreads out and stops driving drops down).
    double depthAt(double t) const;
    double timeToDepth(double depth) const;
    // Gaussian spread of the velocity across the jet at s (the half-width
    // kSpread s of a plane jet), m.
    static double width(double s) { return kSpread * s / 1.1774100225154747; }

private:
    double J_ = 0, rho_ = 1.204, uc_ = 0, exit_ = 0;
    std::vector<double> times_, depths_;  // the centre's path, ascending
};

// Share of the drops a jet lands where it meets a surface and turns along
// it, against their Stokes number St = tau U / b (relaxation time, jet speed,
// jet half-width): a slot impactor's efficiency, with its cut at St50 = 0.59
// (Marple and Liu 1974: sqrt(St50) = 0.77 for rectangular jets) and rising
// from 10 % to 90 % over a factor of 3 in St, about as sharply as their
// measured curves: St⁴/(St⁴ + St50⁴).
double jetImpaction(double stokes);
constexpr double kSlotImpactorCut = 0.59;

// Stokes number of a drop meeting an element, rho d² U / (18 mu de).
double stokesNumber(double diameter, double density, double speed, double elementSize, const Air& air);

// Canopy capture efficiency of a drop by inertial impaction on leaves,
// (St / (St + 0.8))².
double impactionEfficiency(double diameter, double density, double speed, double elementSize,
                           const Air& air);

// The trailing wake of an aircraft seen in the plane across its flight
// line: two counter-rotating vortices with Burnham–Hallock cores, mirrored
// under the ground, sinking by mutual induction, drifting with the wind and
// losing circulation at a rate set by the decay speeds in and out of ground
// effect. The history is computed once; the velocity at a point and time is
// then read from it.
class VortexWake {
public:
    struct Params {
        double circulation = 0;  // initial circulation Γ0, m²/s
        double spacing = 0;      // initial vortex spacing b0, m
        double coreRadius = 0;   // m
        double centre = 0;       // cross-wind position of the centreline, m
        double height = 0;       // initial height above the ground plane, m
        double decayIGE = 0;     // m/s
        double decayOGE = 0;     // m/s
        double groundPlane = 0;  // height of the image plane, m
    };
    VortexWake() = default;
    // wind(z) is the cross-wind speed at height z; the history covers at most
    // maxTime seconds and stops when the circulation has fallen below 1 %.
    template <class Wind>
    void build(const Params& p, Wind wind, double maxTime);

    bool active() const { return !states_.empty(); }
    double endTime() const { return states_.empty() ? 0.0 : dt_ * double(states_.size() - 1); }
    // Induced velocity at (y, z) and time t; (0, 0) once the wake has ended.
    // nearest (optional) receives the distance to the nearer vortex;
    // gradient (optional) the velocity's gradient, d(uy)/dy, d(uy)/dz,
    // d(uz)/dy, d(uz)/dz.
    void induced(double y, double z, double t, double& uy, double& uz, double* nearest = nullptr,
                 double* gradient = nullptr) const;
    // Distance from (y, z) to the nearer vortex and the induced speed scale
    // there, for the step size control.
    double nearestDistance(double y, double z, double t) const;
    double circulation(double t) const;
    // Vortex positions at time t (left, right).
    void positions(double t, double& yl, double& zl, double& yr, double& zr) const;
    const Params& params() const { return p_; }

private:
    struct State { double yl, zl, yr, zr, gamma; };
    State at(double t) const;
    Params p_;
    double dt_ = 0.02;
    std::vector<State> states_;
};

template <class Wind>
void VortexWake::build(const Params& p, Wind wind, double maxTime) {
    p_ = p;
    states_.clear();
    if (!(p.circulation > 0) || !(p.spacing > 0) || !(p.height > p.groundPlane)) return;
    const double rc2 = p.coreRadius * p.coreRadius;
    // Velocity induced on a vortex at (y, z) by a vortex of circulation g at (yv, zv).
    auto kick = [rc2](double y, double z, double yv, double zv, double g, double& uy, double& uz) {
        const double dy = y - yv, dz = z - zv;
        const double k = g / (2.0 * Pi * (dy * dy + dz * dz + rc2));
        uy += -k * dz;
        uz += k * dy;
    };
    const double zg = p.groundPlane;
    // Right vortex turns so that the air between the two goes down.
    auto rates = [&](const State& s, State& d) {
        const double gl = -s.gamma, gr = s.gamma;
        double uyl = 0, uzl = 0, uyr = 0, uzr = 0;
        kick(s.yl, s.zl, s.yr, s.zr, gr, uyl, uzl);
        kick(s.yl, s.zl, s.yl, 2 * zg - s.zl, -gl, uyl, uzl);
        kick(s.yl, s.zl, s.yr, 2 * zg - s.zr, -gr, uyl, uzl);
        kick(s.yr, s.zr, s.yl, s.zl, gl, uyr, uzr);
        kick(s.yr, s.zr, s.yr, 2 * zg - s.zr, -gr, uyr, uzr);
        kick(s.yr, s.zr, s.yl, 2 * zg - s.zl, -gl, uyr, uzr);
        d.yl = uyl + wind(s.zl);
        d.zl = uzl;
        d.yr = uyr + wind(s.zr);
        d.zr = uzr;
        const double hz = 0.5 * (s.zl + s.zr) - zg;
        // Blend the two decay speeds across one spacing around a height of b0.
        const double w = std::fmin(1.0, std::fmax(0.0, (hz / p.spacing - 0.5)));
        const double q = p.decayIGE + (p.decayOGE - p.decayIGE) * w;
        d.gamma = -q / p.spacing * s.gamma;
    };
    State s{p.centre - 0.5 * p.spacing, p.height, p.centre + 0.5 * p.spacing, p.height, p.circulation};
    const int maxSteps = static_cast<int>(std::fmin(maxTime, 600.0) / dt_) + 1;
    states_.reserve(static_cast<size_t>(std::min(maxSteps, 4096)));
    states_.push_back(s);
    for (int i = 0; i < maxSteps; ++i) {
        State k1, k2, mid;
        rates(s, k1);
        mid = {s.yl + 0.5 * dt_ * k1.yl, s.zl + 0.5 * dt_ * k1.zl, s.yr + 0.5 * dt_ * k1.yr,
               s.zr + 0.5 * dt_ * k1.zr, s.gamma + 0.5 * dt_ * k1.gamma};
        rates(mid, k2);
        s = {s.yl + dt_ * k2.yl, s.zl + dt_ * k2.zl, s.yr + dt_ * k2.yr, s.zr + dt_ * k2.zr,
             s.gamma + dt_ * k2.gamma};
        // A vortex cannot enter the ground: its image holds it above the plane.
        s.zl = std::fmax(s.zl, zg + 0.5 * p.coreRadius);
        s.zr = std::fmax(s.zr, zg + 0.5 * p.coreRadius);
        if (!std::isfinite(s.yl + s.zl + s.yr + s.zr + s.gamma)) break;
        states_.push_back(s);
        if (s.gamma < 0.01 * p.circulation) break;
        if (states_.size() >= 30000) break;
    }
}

}  // namespace tq::phys

// The air the spray moves through: the mean wind by height (log law with
// Businger–Dyer stability corrections, a wind table, an exponential profile
// inside a canopy), the turbulence that spreads the clouds, and the canopy's
// leaf area by height. Tabulated once per run on a height grid.
#pragma once

#include <string>
#include <vector>

#include "physics.h"
#include "scenario.h"

namespace tq {

class Atmosphere {
public:
    struct Point {
        double u = 0;     // total mean wind speed, m/s
        double dudz = 0;  // its vertical shear, 1/s
        double K = 0;     // vertical eddy diffusivity, m²/s
        double Ku = 0;    // along-wind diffusivity, m²/s
        double sigw = 0;  // vertical velocity standard deviation, m/s
    };

    // False (with the reason) when the profile cannot be formed.
    bool build(const Scenario& s, double zTop, std::string& why);
    Point at(double z) const;
    // The air averaged over a cloud whose height above the plane zg is
    // normal (mean h, spread sigma) and reflected at the plane: the
    // three-point Gauss–Hermite rule, nodes h and h ± sqrt(3) sigma with
    // weights 2/3 and 1/6; the shear at the mean height of the reflected
    // cloud.
    Point overCloud(double zg, double h, double sigma) const;

    double ustar = 0;       // friction velocity, m/s
    double invL = 0;        // inverse Obukhov length, 1/m
    double pasquill = 4;    // Pasquill class index used (1 = A … 6 = F)
    double z0 = 0, d = 0;   // roughness length and displacement height, m
    double hc = 0;          // canopy height, m (0 without canopy)
    double alpha = 0;       // in-canopy attenuation of the wind
    double hBL = 0;         // boundary-layer height, m
    double zTop = 0;        // top of the tabulated heights, m

private:
    double shape(double z) const;  // u(z) for u* = 1 (log law and canopy)
    double dshape(double z) const;
    double speedAt(double z) const;
    bool table_ = false;
    std::vector<double> th_, ts_;  // wind table heights and speeds in use
    std::vector<Point> grid_;
    int n_ = 0;
};

// Leaf area density by layer between the deposition plane and the canopy top.
struct CanopyLayers {
    std::vector<double> bottom, top, area;  // m, m, one-sided m²/m³
    bool empty() const { return area.empty(); }
    double totalLAI() const;
};
// The canopy's leaf area, by canopy type: the height canopy takes a uniform
// leaf area index of 3 (a typical crop or broadleaf stand); the LAI canopy its
// profile or envelope; the story canopy the leaf area that gives each story's
// probability of penetration for falling drops over its crown cover.
CanopyLayers buildCanopy(const Scenario& s, double floor, int layers);

}  // namespace tq

// Far-field transport of the spray still airborne where the near-field model
// hands it over: each cloud continues as a tilted Gaussian plume from a line
// source (the spray lines are long), settling at its terminal speed, spread
// vertically by the air's diffusivity as the near field spreads it (or, where
// no air profile is given, by the open-country dispersion of its stability
// class), taken up by the ground as the near field's settling clouds are,
// reflected at the top of the mixing layer, and depleted by what it deposits
// and by what a canopy takes up.
#pragma once

#include <functional>
#include <limits>
#include <vector>

namespace tq::farfield {

// Vertical dispersion σz (m) at a travel distance x (m) of a Pasquill class
// (1 = A … 6 = F): Briggs's open-country fits (Briggs 1973, "Diffusion
// estimation for small emissions", ATDL contribution 79; as tabulated in
// Hanna, Briggs and Hosker 1982, "Handbook on atmospheric diffusion"),
// fitted for 100 m to 10 km and continued by the same formulas beyond.
double briggsSigmaZ(int pasquillClass, double x);
// The same for a fractional class index (the run's stability), interpolated
// in the logarithm of σz between the two neighbouring classes.
double sigmaZ(double pasquill, double x);
// Lateral dispersion σy (m), Briggs's open-country fits.
double briggsSigmaY(int pasquillClass, double x);
double sigmaY(double pasquill, double x);
// The travel distance at which σz reaches sigma (the virtual source of a
// plume that starts with that spread); infinity when the class's σz never
// grows that large (the stable classes level off).
double virtualDistance(double pasquill, double sigma);

// Density (1/m) at the ground of a unit plume centred at height h with
// vertical spread s between the ground and a lid at height mix, both
// reflecting.
double groundDensity(double h, double s, double mix);

// Density (1/m) at the ground per unit of the airborne mass of a settling
// plume: the near field's law (Ermak's cloud whose drops, having sunk
// `settled` through the air, are taken up where they reach the ground;
// physics.h settlingCloud), centred at h with spread s, with the images of a
// reflecting lid at height mix added (nothing when mix is not finite).
double settlingDensity(double h, double settled, double s, double mix);

// What a cloud meets: the wind that carries it (m/s) and the vertical
// diffusivity (m²/s) and turbulence (m/s) that spread it, each averaged over
// the cloud.
struct CloudAir {
    double u = 1, K = 0, sigw = 0;
    double shear = 0;  // du/dz (1/s), which tilts the cloud
    double Ku = 0;     // along-wind diffusivity (m²/s), which spreads it across the lines
};

// The air the plumes move through.
struct Air {
    double pasquill = 4;       // class index 1..6, fractional between classes
    double mixingHeight = 1e4; // m above the deposition plane
    double crossFactor = 1;    // share of the wind across the spray lines
    // The air of a cloud centred at a height h above the deposition plane
    // with vertical spread sigma (m).
    std::function<CloudAir(double h, double sigma)> at = [](double, double) { return CloudAir{}; };
    // True: the spread grows with the diffusivity, as the near field grows
    // it; false: it follows Briggs's curve for the class from the distance
    // at which that reaches the spread handed over.
    bool diffusivity = false;
    // Spray line length (m; 0 = infinitely long) and the distance from which
    // the lateral spread of a finite line is counted (the block's centre).
    double lineLength = 0, lineCentre = 0;
    // A canopy over the ground, as the near field has it: the rate (1/s) at
    // which its leaves take up a plume centred at h with vertical spread
    // sigma of drops of diameter d and density rho settling at vs. Each
    // plume makes its own (which may keep what it works out between calls);
    // none over open ground.
    using Capture = std::function<double(double h, double sigma, double d, double rho, double vs)>;
    std::function<Capture()> capture;
};

// The drop a plume carries: its settling speed follows its diameter, which
// keeps shrinking to its core while the carrier evaporates.
struct Drop {
    double diameter = 0;         // m, at the start
    double core = 0;             // m, the diameter it stops shrinking at
    double shrinkRate = 0;       // m²/s, the fall of d² while it evaporates
    // Terminal settling speed (m/s) and density (kg/m³) of the drop at a
    // diameter.
    std::function<double(double)> settling = [](double) { return 0.0; };
    std::function<double(double)> density = [](double) { return 1000.0; };
};

struct Plume {
    double x0 = 0;       // start, m from the downwind edge across the lines
    double mass = 0;     // airborne, fraction of applied × m of line
    double height = 0;   // mean height above the deposition plane, m
    double sigma = 0;    // vertical spread, m
    double settled = 0;  // how far its drops have sunk through the air, m
    // Covariance of its spread across the lines and in height (m²): the
    // shear's tilt, which lands its deposit behind its middle.
    double tilt = 0;
    double landing = 0;  // spread across the lines of where its deposits land, m
    // Time since its drops' release, s: a plume younger than the eddies'
    // time scale spreads more slowly. Old enough not to matter unless given.
    double age = std::numeric_limits<double>::infinity();
    Drop drop;
};

struct Balance {
    double atStart = 0;  // mass still to land from the first node on (the hand-off)
    double atEnd = 0;    // mass still airborne where its deposit would land beyond the last node
    double captured = 0; // taken up by a canopy from the first node on
};

// Follows a plume from its start (at or before nodes[0]) past the last
// node, until what it deposits no longer reaches back to it, and adds its
// deposition (fraction of applied per m of line per m downwind: mass ×
// settling × settlingDensity / speed) to dep at the nodes where it lands:
// behind the plume's middle by the shear's tilt, as the near field lands
// its clouds' deposits. The airborne mass falls by what deposits and by what
// a canopy takes up; the
// centre sinks at the settling speed (the tilted plume, Csanady 1973,
// Overcamp 1976). The nodes ascend; what lands before nodes[0] is not
// recorded. The plume continues clouds that came from before its start:
// what they laid beyond it before they reached it (the blur of where their
// deposits land reaches forward as the plume's own reaches back) is added
// as the plume, continued back as it was at its start, lays it.
Balance addPlume(const Plume& p, const Air& air, const std::vector<double>& nodes, std::vector<double>& dep);

// Joins plumes' deposition dep at the nodes (the first the hand-off) to
// the near field's there, laid (per m across the lines): the difference
// fades over the given length (m). Returns the mass that moves (added or
// taken away beyond the hand-off).
double join(const Air& air, const std::vector<double>& nodes, std::vector<double>& dep, double laid, double fade);

// Nodes from x0 to x1 whose spacing grows from about a metre near the
// hand-off, where the plumes are narrow, to 100 m far downwind.
std::vector<double> plumeNodes(double x0, double x1);

}  // namespace tq::farfield

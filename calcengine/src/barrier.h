// Interception of the drift by a riparian barrier (a hedge, a tree line, a
// screen) standing between the field and the stream: the part of the
// drifting spray that crosses the barrier below its top is filtered by its
// elements, each drop caught with its impaction efficiency on them. What
// counts is the part of the stream's deposit that crossed below the top,
// and that depends on how far beyond the barrier the stream lies: close
// behind it the deposit comes from the air near the ground, farther on
// more of it from drops that passed over the top.
#pragma once

#include <vector>

namespace tq::barrier {

enum Element { FlatPlate = 0, Cylinder = 1, Sphere = 2 };

// Impaction efficiency of a drop on an element of the given kind at Stokes
// number st (rho d² U / (18 mu de)); 0..1.
double impactionEfficiency(double st, int element);

// One cloud of the drift as it crosses the barrier's plane: Gaussian in
// height about its middle, reflected at the deposition plane.
struct Cloud {
    double mass = 0;         // any unit, the same for every cloud
    double height = 0;       // middle above the deposition plane, m
    double sigma = 0;        // vertical spread, m
    double diameter = 0;     // drop diameter, m
    double density = 1000;   // drop density, kg/m³
    double settling = 0;     // settling speed, m/s
    double wind = 0;         // speed through the barrier and on to the stream, m/s
    double diffusivity = 0;  // vertical eddy diffusivity it spreads with, m²/s
};

struct Drift {
    std::vector<Cloud> clouds;
    double barrier = 0;              // distance from the edge of the application area, m
    double viscosity = 1.813e-5;     // of the air, Pa s
};

// The drift of the scenario last handed to the engine where it crossed its
// flux plane (the barrier stands there): of the last model run when that
// was of this very scenario and computed whole, else of a run of it
// computed here and kept for the next answer. None when no scenario was
// handed or it cannot be computed.
enum class DriftState { Found, NoScenario, NotComputed };
struct ScenarioDrift {
    DriftState state = DriftState::NoScenario;
    Drift drift;
};
ScenarioDrift scenarioDrift();

// One step of the run whose drift the barrier screens, for the scenario
// last handed: its next class computed (none once the drift is there),
// and its classes done of total; total -1 with no scenario handed, -2 when
// it cannot be computed.
struct RunProgress {
    int done = 0, total = -1;
};
RunProgress computeNextClass();

// How a cloud's deposit a distance beyond the barrier (m) splits by the
// height at which it crossed: the whole (per unit of the cloud's mass, per
// metre downwind) and the part that crossed below a height.
struct Split {
    double whole = 0, below = 0;
};
Split depositFrom(const Cloud& c, double beyond, double height);

// Interception factor 0..1 of a barrier of height (m), porosity (0 solid,
// 1 open) and elements of a size (m) and kind for a stream whose centre lies
// at a distance (m) from the edge of the application area: the share of
// the stream's deposit that the barrier takes out. Nothing when the stream's
// centre is not beyond the barrier.
double interception(double height, double porosity, double elementSize, int element, double streamDistance,
                    const Drift& d);

}  // namespace tq::barrier

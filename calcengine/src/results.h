// Result curves and summary numbers of a run, read off the run model once
// its classes are computed: the spray lines and repetitions are laid over
// the single-pass footprints here.
#pragma once

#include <array>
#include <vector>

#include "deposit_profile.h"
#include "transport.h"

namespace tq {

struct Curve {
    std::vector<float> x, y;
};

struct Summary {
    float rangeFlag = -1, cov = 0, meanDep = 0, appEff = 0, downwindDep = 0, airborneDrift = 0;
    float evapFrac = 0, canDep = 0;
};

struct RunResults {
    std::array<Curve, 31> curves;  // by result code; 9 is not a curve
    Summary summary;
    int sprayLines = 0;
    std::vector<int> reps;          // repetitions used, one per spray line
    double displacementShift = 0;   // upwind shift solved for a rate-fraction displacement, m
    bool displacementFailed = false;
    // Active still airborne short of the downwind limit when the time limit
    // ended the detailed transport (carried on as plumes from there), and
    // what the step limit left there, fractions of the active released.
    double aloftAtTimeLimit = 0, leftShort = 0;
};

RunResults assembleResults(const RunModel& model);

// One class's single-pass deposit of a nozzle group (fraction of the pass per
// metre, against the distance downwind of the flight line) as the run's
// curves read it.
Profile classFootprint(const RunModel& m, const ClassResult& cr, int group);

// How many times a spray line lays the release of a nozzle group: its
// repetitions, none for the downwind half of a half-boom edge line.
double lineWeight(const Scenario& s, const std::vector<int>& reps, int line, int group);

// The passes are flown back and forth, line after line from the downwind
// edge, each line's repetitions in a row, the first the first way: a
// line's share of passes flown that way less its share flown the other
// (1 or -1 for one pass, 0 for two), for every line. In one sweep: the
// spray block's lines may run to their cap, and a sum over the lines
// before each grows as their square.
std::vector<double> lineWays(const std::vector<int>& reps);

// Curves hold at most this many points.
constexpr int kMaxCurvePoints = 4900;

}  // namespace tq

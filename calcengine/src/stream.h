// A stream running past the field, parallel to the spray lines: each pass
// lays its deposit along the stretch beside the field, and the load travels
// downstream at the mean speed with longitudinal dispersion, first-order
// decay and dilution by the recharge along the stream.
//
// Downstream distance x is measured from the upstream end of the stretch
// beside the field, which reaches to the spray line length; time from the
// start of the first pass.
#pragma once

#include <vector>

namespace tq::stream {

struct Stream {
    double width = 3, depth = 0.5;  // m
    double flow = 1.5;              // m³/s where the stream reaches the field
    double recharge = 0;            // m³/s per metre of stream, from x = 0 on
    double decay = 0;               // 1/s
};

// One stretch of stream loaded by a pass: mass (ng) spread evenly over
// [x0, x1], laid at x0 at time t0 and at x1 at time t1 as the aircraft
// goes along (t0 = t1: all at once). Each metre of water carries its share
// from the moment it is laid on. The stretches of one pass, begun at time
// `begin` and ended at `end`, spread alike, so that they join without gap
// or overlap.
struct Load {
    double x0 = 0, x1 = 0, t0 = 0, t1 = 0, mass = 0;
    double begin = 0, end = 0;
};

// Longitudinal dispersion coefficient (m²/s) of a natural stream of the
// given mean speed (m/s), width and depth (m).
double dispersionCoefficient(double speed, double width, double depth);

class Transport {
public:
    Transport(const Stream& s, std::vector<Load> loads);

    double speed(double x) const;      // mean speed, m/s
    double discharge(double x) const;  // m³/s
    // Travel time (s) of the water from x = 0 to x, and its inverse.
    double travelTime(double x) const;
    double position(double travel) const;
    // Variance (s²) in travel time that dispersion adds to a load moving
    // from travel time a to b.
    double spread(double a, double b) const;
    // Cross-section mean concentration, ng/l.
    double concentration(double x, double t) const;

private:
    Stream s_;
    double area_ = 0, u0_ = 0;
    double cD_ = 0;  // dispersion coefficient over speed, m
    // A stretch in the water's own frame, label s = travel time − time: the
    // water laid first at sFirst (time tFirst, place xFirst), last at time
    // tLast; the whole stretch spans the labels [lo, hi] about `centre`.
    // Its pass ran from `begin` to `end`; once it is done, the stretch
    // spreads from gDone, the cumulative variance where its middle was at
    // the middle of the pass. A stretch being laid is its part laid so far.
    struct Slab {
        double lo, hi, centre, density, tMid, gDone;  // density: ng per s of label
        double xFirst, xLast, tFirst, tLast, sFirst, mass, begin, end;
    };
    std::vector<Slab> slabs_;
    double g(double travel) const;  // cumulative variance from 0
};

}  // namespace tq::stream

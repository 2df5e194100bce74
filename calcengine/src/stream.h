// A stream running past the field, parallel to the spray lines: each pass
// lays its deposit along the stretch beside the field as the sprayer
// passes, and the load travels downstream at the mean speed with
// longitudinal dispersion, first-order decay and dilution by the recharge
// along the stream, each parcel of water spreading from when it was loaded.
//
// Downstream distance x is measured from the upstream end of the stretch
// beside the field, which reaches to the spray line length; time from the
// start of the first pass.
#pragma once

#include <utility>
#include <vector>

namespace tq::stream {

struct Stream {
    double width = 3, depth = 0.5;  // m
    double flow = 1.5;              // m³/s where the stream reaches the field
    double recharge = 0;            // m³/s per metre of stream, from x = 0 on
    double decay = 0;               // 1/s
};

// One stretch of stream loaded by a pass: mass (ng) spread evenly over
// [x0, x1], laid at x0 at time t0 and at x1 at time t1 as the sprayer goes
// along (t0 = t1: all at once). Each metre of water carries its share from
// the moment it is laid on, and spreads from then.
struct Load {
    double x0 = 0, x1 = 0, t0 = 0, t1 = 0, mass = 0;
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

    // Where the water loaded by time t lies then (five spreads about it) or
    // when it passes x, with marks within: each stretch's water loaded so
    // far and the sprayer's place or time. No marks: nothing loaded there.
    struct Span {
        double lo = 0, hi = 0;
        std::vector<double> marks;
        std::vector<double> sprayer;  // the marks of the sprayer's place or time
    };
    Span loadedAt(double t) const;
    Span passing(double x) const;

private:
    Stream s_;
    double area_ = 0, u0_ = 0;
    double cD_ = 0;    // dispersion coefficient over speed, m
    double beta_ = 0;  // variance a second adds at x = 0, the most anywhere, s
    // A stretch in the water's own frame, label s = travel time − time: its
    // first water laid at time tFirst (place xFirst, label sFirst), its
    // last at tLast (xLast, sLast), the labels between in proportion to
    // the time (`rate` a second); [lo, hi] the labels it spans.
    struct Slab {
        double xFirst, xLast, tFirst, tLast, sFirst, sLast, lo, hi, mass, rate;
        bool atOnce;
        double label(double when) const { return atOnce ? 0.5 * (lo + hi) : sFirst + rate * (when - tFirst); }
    };
    std::vector<Slab> slabs_;
    void add(const Load& l, int depth);
    double g(double travel) const;  // cumulative variance from 0
    std::pair<double, double> aged(const Slab& sl, double t, double age) const;
    double loaded(const Slab& sl, double label, double t, double ya, double yb, int depth) const;
};

}  // namespace tq::stream

// How far one run's deposition curve strays from a reference run's over the
// same points, from the field's edge to near the downwind limit, wherever
// the reference holds more than a thousandth of its peak.
#pragma once

#include <algorithm>
#include <cmath>

#include "results.h"

struct CurveRatio {
    double worst = 1, at = 0;  // the ratio furthest from 1, and where (m)
};

inline CurveRatio worstRatio(const tq::Curve& c, const tq::Curve& ref) {
    const float peak = *std::max_element(ref.y.begin(), ref.y.end());
    CurveRatio r;
    for (size_t i = 0; i < ref.x.size(); ++i) {
        if (ref.x[i] < 0 || ref.x[i] > 795 || !(ref.y[i] > 1e-3 * peak)) continue;
        const double ratio = c.y[i] / ref.y[i];
        if (std::fabs(ratio - 1) > std::fabs(r.worst - 1)) r = {ratio, ref.x[i]};
    }
    return r;
}

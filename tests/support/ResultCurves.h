// Result curves written by hand for tests.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/scenario/ResultData.h"

// The curve becomes the points (xs[i], ys[i]); the lists have one length.
inline void SetCurve(ResultCurve& c, const std::vector<float>& xs, const std::vector<float>& ys) {
    c.Redim(static_cast<int>(xs.size()));
    std::copy(xs.begin(), xs.end(), c.X.begin());
    std::copy(ys.begin(), ys.end(), c.Y.begin());
}
inline void SetCurve(ResultCurve& c, std::initializer_list<float> xs, std::initializer_list<float> ys) {
    SetCurve(c, std::vector<float>(xs), std::vector<float>(ys));
}

// The widths of a run's swath COV curve at or below a coefficient of
// variation, for the line Spray Block Statistics shows under its answer.
// The answer itself (the widest such width) is the engine's.
#pragma once

#include <vector>

struct CovStretch {
    float from, to;  // effective swath widths, m
    bool toEnd;      // lasts to the curve's widest width
};

// Every run of widths over which the COV is at or below level, narrowest
// first, the crossings interpolated linearly. A point with a value that is
// not a finite number is left out and the rest taken in order of width, as
// the engine takes the curves; none for a level that is not a finite number.
std::vector<CovStretch> CovStretches(int count, const float* cov, const float* width, const float* meanDep,
                                     float level);

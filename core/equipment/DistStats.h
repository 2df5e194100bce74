// Statistics of a drop size distribution held in memory, from the engine.
#pragma once

#include <QString>
#include <cstdint>

struct DistStatistics {
    // Negative when the engine has no value.
    float Dv05 = -1;     // µm
    float RelSpan = -1;  // (Dv0.9 - Dv0.1) / Dv0.5
};

// The engine's Dv0.5 and relative span of the n classes (diameters in µm,
// incremental volume fractions). The arrays are copied first: the engine
// never sees the caller's storage. n below 1 asks nothing and gives none.
DistStatistics DistStats(int n, const float* diam, const float* frac);

// The text of a statistics label: FormatValue of the value, or empty when
// it is negative (not available).
QString DistStatText(float value);

#include "core/equipment/DistStats.h"

#include <algorithm>
#include <vector>

#include "core/text/Format.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"

DistStatistics DistStats(int n, const float* diam, const float* frac) {
    DistStatistics s;
    if (n < 1 || !diam || !frac) return s;
    int32_t count = n;
    std::vector<float> d(diam, diam + n), f(frac, frac + n);
    int32_t mode = 0;
    float dv01 = -1, dv09 = -1, below141 = -1, drift = -1;
    Engine().tqdsrn(&mode, &count, d.data(), f.data(), &s.Dv05, &s.RelSpan, &dv01, &dv09, &below141, &drift);
    return s;
}

QString DistStatText(float value) { return value >= 0 ? FormatValue(value) : QString(); }

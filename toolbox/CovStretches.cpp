#include "toolbox/CovStretches.h"

#include <algorithm>
#include <cmath>

std::vector<CovStretch> CovStretches(int count, const float* cov, const float* width, const float* meanDep,
                                     float level) {
    std::vector<CovStretch> out;
    if (count <= 0 || !cov || !width || !meanDep || !std::isfinite(level)) return out;
    std::vector<int> keep;
    for (int i = 0; i < count; ++i)
        if (std::isfinite(cov[i]) && std::isfinite(width[i]) && std::isfinite(meanDep[i])) keep.push_back(i);
    std::stable_sort(keep.begin(), keep.end(), [width](int a, int b) { return width[a] < width[b]; });
    // In double, as the engine finds its answer, so the last stretch ends
    // where the answer is.
    const auto crossing = [&](size_t k) {
        const double w0 = width[keep[k - 1]], w1 = width[keep[k]], c0 = cov[keep[k - 1]], c1 = cov[keep[k]];
        return static_cast<float>(c1 == c0 ? w0 : w0 + (w1 - w0) * (level - c0) / (c1 - c0));
    };
    bool in = false;
    for (size_t k = 0; k < keep.size(); ++k) {
        const float w = width[keep[k]];
        const bool now = cov[keep[k]] <= level;
        if (now && !in) out.push_back({k == 0 ? w : crossing(k), w, false});
        else if (now) out.back().to = w;
        else if (in) out.back().to = crossing(k);
        in = now;
    }
    if (in) out.back().toEnd = true;
    return out;
}

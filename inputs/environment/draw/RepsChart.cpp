#include "inputs/environment/draw/RepsChart.h"

#include <algorithm>
#include <cmath>

#include "results/draw/GraphLayer.h"

namespace {

// The frame's distance from every edge, twips.
constexpr float kMargin = 500;

}  // namespace

void DrawRepsChart(GraphSurface& surface, std::span<const int16_t> reps) {
    if (reps.empty()) return;
    const int n = static_cast<int>(reps.size());
    float rmax = reps[0];
    for (int16_t r : reps) rmax = std::max(rmax, float(r));

    GraphInit(surface);
    // Line N at the left, line 1 at the right; one line runs from 1 to 0.
    const float xLeft = n > 1 ? float(n) : 1.0f;
    const float xRight = n > 1 ? 1.0f : 0.0f;
    const float xInc = n > 1 ? float(n - 1) : 1.0f;
    float ymin = 0, ymax = rmax, yInc = 0;
    GraphAutoScale(0, ymin, ymax, yInc);
    yInc = std::trunc(yInc);
    if (yInc < 1) yInc = 1;

    const QSizeF size = surface.SizeTwips();
    GraphWindow(kMargin, float(size.width()) - kMargin, float(size.height()) - kMargin, kMargin, xLeft, xRight, ymin,
                ymax, 1);
    GraphAxis(0, 0, 0, xInc, 1);
    GraphAxis(1, 0, 0, yInc, 1);

    const float g = (float(n) - xRight) / float(2 * n + 1);
    for (int i = 0; i < n; ++i)
        GraphBox(1, xRight + float(2 * i + 1) * g, 0, xRight + float(2 * i + 2) * g, float(reps[i]), 1);
}

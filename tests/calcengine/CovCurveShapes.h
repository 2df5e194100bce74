// Swath COV curves of the shapes runs give, each with a COV, the widest
// width at or below it (negative for none) and every stretch of widths at
// or below it, narrowest first: for the engine's answer and the program's
// line under it.
#pragma once

#include <vector>

struct CovCurveShape {
    struct Stretch {
        float from, to;
    };
    const char* shape;
    std::vector<float> width, cov;
    float level, widest;
    std::vector<Stretch> stretches;
};

inline std::vector<CovCurveShape> CovCurveShapes() {
    const std::vector<float> w{6, 12, 18, 24, 30, 36, 42, 48, 54, 60, 66, 72};
    // A boom 12 m wide: the COV dips at 4, 6 and 12 m, and climbs past it.
    const std::vector<float> bw{2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 16};
    const std::vector<float> bc{0.3f, 0.2f, 0.02f, 0.2f, 0.01f, 0.25f, 0.3f, 0.2f, 0.01f, 0.15f, 0.3f, 0.5f};
    return {
        {"monotone", w, {0.05f, 0.08f, 0.1f, 0.12f, 0.15f, 0.2f, 0.25f, 0.35f, 0.45f, 0.6f, 0.8f, 1.0f}, 0.3f,
         48 - 6 * 0.05f / 0.1f, {{6, 45}}},
        // Rises to 0.24 at 42 m, back under 0.2 from 48 to 61 m.
        {"humped", w, {0.05f, 0.1f, 0.14f, 0.17f, 0.19f, 0.22f, 0.24f, 0.2f, 0.18f, 0.18f, 0.3f, 0.5f}, 0.2f,
         60 + 6 * 0.02f / 0.12f, {{6, 30 + 6 * 0.01f / 0.03f}, {48, 60 + 6 * 0.02f / 0.12f}}},
        {"humped, a level above the hump", w,
         {0.05f, 0.1f, 0.14f, 0.17f, 0.19f, 0.22f, 0.24f, 0.2f, 0.18f, 0.18f, 0.3f, 0.5f}, 0.25f,
         60 + 6 * 0.07f / 0.12f, {{6, 60 + 6 * 0.07f / 0.12f}}},
        {"boom's dips", bw, bc, 0.1f, 12 + 0.09f / 0.14f,
         {{3 + 0.1f / 0.18f, 4 + 0.08f / 0.18f}, {5 + 0.1f / 0.19f, 6 + 2 * 0.09f / 0.24f},
          {11 + 0.1f / 0.19f, 12 + 0.09f / 0.14f}}},
        {"never below", w, std::vector<float>(12, 0.4f), 0.3f, -1, {}},
        {"always below", w, std::vector<float>(12, 0.1f), 0.3f, -1, {{6, 72}}},
        // Over the level and back under it to the end: the widest lies
        // beyond the curve.
        {"ends below", w, {0.1f, 0.2f, 0.4f, 0.4f, 0.2f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, 0.3f, -1,
         {{6, 15}, {27, 72}}},
        // Touching the level at one width counts.
        {"touching", w, {0.4f, 0.35f, 0.3f, 0.35f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f, 1.2f}, 0.3f, 18,
         {{18, 18}}},
    };
}

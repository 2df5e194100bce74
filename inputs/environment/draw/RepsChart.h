// The bar chart of the spray line repetitions: one bar a line, line 1
// nearest the right edge and the last line nearest the left, each bar one
// slot wide in 2N + 1 equal slots, on the 2-D graphics layer.
#pragma once

#include <cstdint>
#include <span>

class GraphSurface;

// Draws on the whole surface, which the caller has cleared; reps holds the
// repetitions of lines 1 .. N (N at least 1).
void DrawRepsChart(GraphSurface& surface, std::span<const int16_t> reps);

#include "results/draw/ContourTracer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "core/text/Format.h"
#include "engine/EngineApi.h"
#include "results/PlotCurves.h"
#include "results/PlotSettings.h"
#include "results/draw/GraphLayer.h"

namespace {

struct Point {
    float x = 0;
    float y = 0;
};

// One level over the grid, with cells and nodes numbered from 1 as the
// edge table has them: cell (i, j) lies between node columns i, i + 1 and
// node rows j, j + 1; edges 1 bottom, 2 left, 3 top, 4 right.
class LevelTracer {
public:
    LevelTracer(int nx, int ny, std::span<const float> X, std::span<const float> Y, std::span<const float> field,
                std::vector<int16_t>& visited)
        : m_nx(nx), m_ny(ny), m_X(X), m_Y(Y), m_field(field), m_visited(visited) {}

    void Trace(int curve, float level, const ContourRowDone& rowDone) {
        m_curve = curve;
        m_level = level;
        std::fill(m_visited.begin(), m_visited.end(), int16_t{0});
        for (int j = 1; j <= m_ny - 1; ++j) {
            for (int i = 1; i <= m_nx - 1; ++i)
                if (!Visited(i, j)) FollowFrom(i, j);
            if (rowDone) rowDone();
        }
    }

private:
    float Node(int i, int j) const { return m_field[static_cast<size_t>((i - 1) + (j - 1) * m_nx)]; }
    int16_t& VisitedFlag(int i, int j) { return m_visited[static_cast<size_t>((i - 1) + (j - 1) * m_nx)]; }
    bool Visited(int i, int j) { return VisitedFlag(i, j) != 0; }

    // The crossing of the level on an edge of cell (i, j), measured from
    // the edge's first node.
    bool Crossing(int i, int j, int edge, Point& p) const {
        int ai = i, aj = j, bi = i, bj = j;
        switch (edge) {
        case 1: bi = i + 1; break;
        case 2: bj = j + 1; break;
        case 3: aj = bj = j + 1; bi = i + 1; break;
        default: ai = bi = i + 1; bj = j + 1; break;
        }
        const float a = Node(ai, aj), b = Node(bi, bj);
        const float da = a - m_level, db = b - m_level;
        if (std::isnan(da) || std::isnan(db)) return false;
        if ((da > 0 && db > 0) || (da < 0 && db < 0)) return false;
        const float t = a == b ? 0.0f : da / (a - b);
        const float dX = m_X[i] - m_X[i - 1];
        const float dY = m_Y[j] - m_Y[j - 1];
        switch (edge) {
        case 1: p = {m_X[i - 1] + t * dX, m_Y[j - 1]}; break;
        case 2: p = {m_X[i - 1], m_Y[j - 1] + t * dY}; break;
        case 3: p = {m_X[i - 1] + t * dX, m_Y[j]}; break;
        default: p = {m_X[i], m_Y[j - 1] + t * dY}; break;
        }
        return true;
    }

    static void Neighbour(int edge, int& i, int& j) {
        switch (edge) {
        case 1: --j; break;
        case 2: --i; break;
        case 3: ++j; break;
        default: ++i; break;
        }
    }
    // Leaving by 3 enters the next cell by its 1, by 4 by its 2, and back.
    static int EntryEdge(int exitEdge) { return (exitEdge + 1) % 4 + 1; }

    bool Blocked(int i, int j, int edge) {
        Neighbour(edge, i, j);
        if (i < 1 || j < 1 || i > m_nx - 1 || j > m_ny - 1) return true;
        return Visited(i, j);
    }

    void HandOver(Point p, uint8_t pen) const {
        Engine().tqrtrn(&p.x, &p.y);
        AddCurvePoint(m_curve, p.x, p.y, pen);
    }

    void FollowFrom(int i, int j) {
        Point a, b, p;
        int ea = 0, eb = 0;
        for (int edge = 1; edge <= 4 && eb == 0; ++edge) {
            if (!Crossing(i, j, edge, p)) continue;
            if (ea == 0) {
                a = p;
                ea = edge;
            } else {
                b = p;
                eb = edge;
            }
        }
        if (eb == 0) return;
        VisitedFlag(i, j) = 1;
        if (Blocked(i, j, eb)) {
            std::swap(a, b);
            std::swap(ea, eb);
            if (Blocked(i, j, eb)) {
                HandOver(a, kPenMove);
                HandOver(b, kPenDraw);
                return;
            }
        }
        HandOver(a, kPenMove);
        int exit = eb;
        for (;;) {
            // Leave the cell through its exit edge into the neighbour.
            HandOver(b, kPenDraw);
            Neighbour(exit, i, j);
            const int entry = EntryEdge(exit);
            exit = 0;
            for (int k = 1; k <= 3; ++k) {
                const int edge = (entry + k - 1) % 4 + 1;
                if (Crossing(i, j, edge, b)) {
                    exit = edge;
                    break;
                }
            }
            VisitedFlag(i, j) = 1;
            if (exit == 0) return;  // only the entry edge crosses: the line ends on it
            if (Blocked(i, j, exit)) {
                HandOver(b, kPenDraw);
                return;
            }
        }
    }

    int m_nx, m_ny;
    std::span<const float> m_X, m_Y, m_field;
    std::vector<int16_t>& m_visited;
    int m_curve = 0;
    float m_level = 0;
};

}  // namespace

void TraceContours(std::span<const float> levels, int nx, int ny, std::span<const float> X, std::span<const float> Y,
                   std::span<const float> field, const ContourRowDone& rowDone) {
    const int count = static_cast<int>(std::min<size_t>(levels.size(), kPlotSeriesCount));
    const bool hasCells = nx >= 2 && ny >= 2;
    if (hasCells && (X.size() < static_cast<size_t>(nx) || Y.size() < static_cast<size_t>(ny) ||
                     field.size() < static_cast<size_t>(nx) * static_cast<size_t>(ny)))
        throw std::out_of_range("Subscript out of range");

    std::vector<int16_t> visited(hasCells ? static_cast<size_t>(nx) * static_cast<size_t>(ny) : 0);
    LevelTracer tracer(nx, ny, X, Y, field, visited);
    for (int k = 0; k < count; ++k) {
        SetDataTitle(k, FormatValue(levels[k]));
        if (hasCells) tracer.Trace(k, levels[k], rowDone);
    }
    SetPenColor(0);
}

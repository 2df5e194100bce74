#include "inputs/equipment/NozzleViewGeometry.h"

#include <algorithm>
#include <cmath>

#include "core/platform/Twips.h"

namespace {

int used(const NozzleLayout& layout) { return std::clamp<int>(layout.NumNozzles, 0, kMaxNozzles); }

}  // namespace

double DrawingHalfSpan(float halfSpan, const NozzleLayout& layout) {
    if (halfSpan > 0 && std::isfinite(halfSpan)) return halfSpan;
    double reach = 0;
    for (int i = 0; i < used(layout); ++i)
        for (float v : {layout.Hor[i], layout.Ver[i], layout.Fwd[i]})
            if (std::isfinite(v)) reach = std::max(reach, double(std::fabs(v)));
    return reach > 0 ? reach : 1.0;
}

ViewRanges FitRanges(const NozzleViewScene& scene, double h, NozzleViewKind view, const NozzleLayout& layout) {
    ViewRanges r{-h, h, 0, 0};
    if (view == NozzleViewKind::Rear) {
        r.vMin = r.vMax = -double(scene.boomVert);
    } else if (scene.fixedWing()) {
        r.vMax = 0.1 * h;
    } else if (scene.helicopter()) {
        r.vMin = -h;
        r.vMax = h;
    }
    for (int i = 0; i < used(layout); ++i) {
        const double v = view == NozzleViewKind::Rear ? layout.Ver[i] : layout.Fwd[i];
        r.hMin = std::min(r.hMin, double(layout.Hor[i]));
        r.hMax = std::max(r.hMax, double(layout.Hor[i]));
        r.vMin = std::min(r.vMin, v);
        r.vMax = std::max(r.vMax, v);
    }
    return r;
}

QPointF NozzleViewGeometry::ToArea(double x, double y) const {
    const QPointF c = BoomCentre();
    return {c.x() + K() * x, c.y() - K() * y};
}

QPointF NozzleViewGeometry::ReadBack(QPointF p) const {
    const QPointF c = BoomCentre();
    return {(p.x() - c.x()) / K(), (c.y() - p.y()) / K()};
}

namespace {

// The larger view port side, never so small that the scale vanishes.
double minimumSide(double vw, double vh) { return std::max({vw, vh, double(TwipsPerPixel)}); }

}  // namespace

void NozzleViewGeometry::Fit(const ViewRanges& r) {
    const double m = minimumSide(m_vw, m_vh);
    const double sh = 2 * m_h / (r.hMax - r.hMin) * 1.9 * m_vw;
    const double vRange = r.vMax - r.vMin;
    const double sv = vRange > 0 ? 2 * m_h / vRange * 1.9 * m_vh : sh + 1;
    double s = std::max(std::min(sh, sv), m);
    if (!std::isfinite(s)) s = m;
    s = std::min(s, kMaxZoomSides * m);
    m_side = s;
    m_left = (m_vw - s) / 2 - s * (r.hMin + r.hMax) / (8 * m_h);
    m_top = (m_vh - s) / 2 + s * (r.vMin + r.vMax) / (8 * m_h);
    if (!std::isfinite(m_left)) m_left = 0;
    if (!std::isfinite(m_top)) m_top = 0;
    Clamp();
}

void NozzleViewGeometry::Zoom(double f) {
    const double m = minimumSide(m_vw, m_vh);
    if (m_side <= 0) {
        m_side = m;
        m_left = m_top = 0;
        Clamp();
        return;
    }
    double s = f * m_side;
    if (s < m) {
        s = m;
        f = m / m_side;
    } else if (s > kMaxZoomSides * m) {
        s = kMaxZoomSides * m;
        f = s / m_side;
    }
    m_side = s;
    m_left = m_vw / 2 + f * (m_left - m_vw / 2);
    m_top = m_vh / 2 + f * (m_top - m_vh / 2);
    Clamp();
}

void NozzleViewGeometry::Clamp() {
    m_left = std::max(std::min(m_left, 0.0), m_vw - m_side);
    m_top = std::max(std::min(m_top, 0.0), m_vh - m_side);
}

int NozzleViewGeometry::HScrollValue() const {
    if (!HScrollEnabled()) return 0;
    return static_cast<int>(std::lround(kViewScrollMax * m_left / (m_vw - m_side)));
}

int NozzleViewGeometry::VScrollValue() const {
    if (!VScrollEnabled()) return 0;
    return static_cast<int>(std::lround(kViewScrollMax * m_top / (m_vh - m_side)));
}

void NozzleViewGeometry::ScrollH(int value) { m_left = (m_vw - m_side) * value / kViewScrollMax; }

void NozzleViewGeometry::ScrollV(int value) { m_top = (m_vh - m_side) * value / kViewScrollMax; }

QRectF NozzleViewGeometry::SymbolRect(QPointF centre) {
    return {centre.x() - kSymbolTwips / 2, centre.y() - kSymbolTwips / 2, kSymbolTwips, kSymbolTwips};
}

QRect NozzleViewGeometry::SymbolPixels(QPointF centre) {
    // The pixels whose middles lie inside the square.
    const QRectF r = SymbolRect(centre);
    // Far-off nozzles stay far off without overflowing a pixel position.
    const auto first = [](double twips) {
        const double px = std::ceil(twips / TwipsPerPixel - 0.5);
        return static_cast<int>(std::isfinite(px) ? std::clamp(px, -1e8, 1e8) : -1e8);
    };
    const int x0 = first(r.left());
    const int y0 = first(r.top());
    return {x0, y0, first(r.right()) - x0, first(r.bottom()) - y0};
}

bool NozzleViewGeometry::Overlaps(const QRectF& symbol, const QRectF& band) {
    return symbol.right() > band.left() && band.right() > symbol.left() && symbol.bottom() > band.top() &&
           band.bottom() > symbol.top();
}

QPointF DragReadBack::Moved(int i, float hor, float v, double dx, double dy, const NozzleViewGeometry& g,
                            NozzleViewKind view) {
    if (i < 0 || i >= kMaxNozzles) return {hor, v};
    Run& run = m_runs[i];
    const double k = g.K();
    if (!run.valid || run.hor != hor || run.v != v || run.k != k || run.view != view) run = {true, hor, v, 0, 0, hor, v, k, view};
    run.dx += dx;
    run.dy += dy;
    run.hor = static_cast<float>(double(run.hor0) + run.dx / k);
    run.v = static_cast<float>(double(run.v0) - run.dy / k);
    return {run.hor, run.v};
}

void DragReadBack::Clear() { m_runs = {}; }

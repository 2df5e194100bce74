// The geometry of the nozzle layout's drawing, without a widget: where the
// square drawing area lies in its view port, how metres map to it, fitting
// and zooming with their limits, the scroll bars, the nozzle symbols and
// the read-back of dragged symbols. Lengths on screen are in twips.
//
// The area is a square of side S placed at (Left, Top) of the view port
// (VW x VH); it shows x from -2h (left edge) to +2h (right edge) and y from
// +2h (top) to -2h (bottom), so the boom line from -h to +h covers the
// middle half of its width. A nozzle at (Hor, V) sits at
// (xc + k Hor, yb - k V) in the area, where (xc, yb) is the middle of the
// boom line and k = S / 4h twips per metre; V is Ver seen from behind and
// Fwd seen from above.
#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <array>
#include <cstdint>

#include "core/scenario/UserData.h"

enum class NozzleViewKind : int16_t { Rear = 0, Top = 1 };

// What the drawing needs of the scenario.
struct NozzleViewScene {
    float halfSpan = 0;  // HalfSpan, m
    int16_t applicationMethod = 0;  // 0 aerial, 1 ground
    int16_t aircraftType = 3;       // 3 fixed wing, 4 helicopter
    float boomVert = 0;
    float boomFwd = 0;

    bool aerial() const { return applicationMethod == 0; }
    bool helicopter() const { return aerial() && aircraftType == 4; }
    bool fixedWing() const { return aerial() && aircraftType == 3; }
};

// A nozzle symbol's side.
constexpr double kSymbolTwips = 100;
// The scroll bars run from 0 to this.
constexpr int kViewScrollMax = 99;
constexpr int kViewScrollLargeChange = 20;
// Zooming in stops at this multiple of the larger view port side.
constexpr double kMaxZoomSides = 200;

// The half span the drawing is scaled by: the layout's own when positive;
// otherwise one of its own, the largest distance of a nozzle from the boom
// reference along any axis, or 1 m when every nozzle sits there.
double DrawingHalfSpan(float halfSpan, const NozzleLayout& layout);

// The ranges a fit shows, in metres: horizontally -h to h and every Hor;
// vertically the aircraft's (see the fit) and every Ver (rear) or Fwd (top).
struct ViewRanges {
    double hMin, hMax, vMin, vMax;
};
ViewRanges FitRanges(const NozzleViewScene& scene, double h, NozzleViewKind view, const NozzleLayout& layout);

class NozzleViewGeometry {
public:
    // h > 0: the drawing's half span, m.
    void SetHalfSpan(double h) { m_h = h; }
    double HalfSpan() const { return m_h; }
    // The view port's inside, twips.
    void SetViewPort(double width, double height) {
        m_vw = width;
        m_vh = height;
    }
    double ViewPortWidth() const { return m_vw; }
    double ViewPortHeight() const { return m_vh; }

    // The area, twips in the view port.
    double Side() const { return m_side; }
    double Left() const { return m_left; }
    double Top() const { return m_top; }
    void SetArea(double side, double left, double top) {
        m_side = side;
        m_left = left;
        m_top = top;
    }

    // Twips per metre, and the middle of the boom line in the area.
    double K() const { return m_side / (4 * m_h); }
    QPointF BoomCentre() const { return {m_side / 2, m_side / 2}; }
    // A point of the drawing's world (m) in the area (twips).
    QPointF ToArea(double x, double y) const;
    // The centre of a nozzle's symbol.
    QPointF Place(double hor, double v) const { return ToArea(hor, v); }
    // The position (Hor, V) whose symbol centre is at p: the exact inverse of Place.
    QPointF ReadBack(QPointF p) const;

    // Fits the ranges into the view port: the horizontal range fills 95 %
    // of its width unless the vertical range needs a smaller scale; never
    // smaller than the view port's larger side; then clamped.
    void Fit(const ViewRanges& r);
    // Grows (f > 1) or shrinks the area about the middle of the view port;
    // never below the view port's larger side nor beyond kMaxZoomSides of
    // it; then clamped.
    void Zoom(double f);
    // Moves the area so that it covers the view port where it can.
    void Clamp();

    // A scroll bar is in use while the area is wider (taller) than the view
    // port; its value tells where the area lies.
    bool HScrollEnabled() const { return m_side > m_vw; }
    bool VScrollEnabled() const { return m_side > m_vh; }
    int HScrollValue() const;
    int VScrollValue() const;
    void ScrollH(int value);
    void ScrollV(int value);

    // A symbol's square in the area, twips, and the pixels it covers there.
    static QRectF SymbolRect(QPointF centre);
    static QRect SymbolPixels(QPointF centre);
    // The band and the symbol share an area of positive size.
    static bool Overlaps(const QRectF& symbol, const QRectF& band);

private:
    double m_h = 1;
    double m_vw = 0, m_vh = 0;
    double m_side = 0, m_left = 0, m_top = 0;
};

// Where dragged nozzles end up. Each nozzle's value is taken as its value
// before a run of drags plus the whole displacement since, read back
// through the exact inverse of its placement, so a drag and its reverse
// give back the stored values exactly and many drags do not drift. A
// nozzle whose value changed in any other way, or a new scale or view,
// starts a new run.
class DragReadBack {
public:
    // The position of nozzle i after its symbol moved by (dx, dy) twips
    // from where (hor, v) placed it.
    QPointF Moved(int i, float hor, float v, double dx, double dy, const NozzleViewGeometry& g, NozzleViewKind view);
    void Clear();

private:
    struct Run {
        bool valid = false;
        float hor0 = 0, v0 = 0;       // where the run started
        double dx = 0, dy = 0;        // twips moved since
        float hor = 0, v = 0;         // the values it gave last
        double k = 0;
        NozzleViewKind view = NozzleViewKind::Rear;
    };
    std::array<Run, kMaxNozzles> m_runs{};
};

#include "results/draw/PlotLegend.h"

#include <algorithm>
#include <cmath>

#include "core/text/Errors.h"
#include "results/PlotCurves.h"
#include "results/draw/GraphLayer.h"

namespace {

constexpr double kMargin = 50;
constexpr double kSampleLength = 500;
constexpr double kTitleStart = kMargin + kSampleLength + kMargin;
// A curve this close to the box counts as covered by it.
constexpr double kClearance = 60;

// The length of the curves' drawn segments that run through box, in twips
// on the current graphics window.
double CoveredLength(const QRectF& box) {
    const QRectF r = box.adjusted(-kClearance, -kClearance, kClearance, kClearance);
    double length = 0;
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        const PlotCurve& c = PlotCurves[i];
        if (c.NPts <= 0 || CurrentPlotSettings.DataStyle[i] == kStyleTransparent) continue;
        bool have = false;
        float lastX = 0, lastY = 0;
        for (int k = 0; k < c.NPts; ++k) {
            if (c.Pen[k] != kPenMove && c.Pen[k] != kPenDraw) continue;
            if (IgnoredOnLogAxis(c.X[k], c.Y[k])) continue;
            float X = 0, Y = 0;
            GraphToDevice(c.X[k], c.Y[k], X, Y);
            if (c.Pen[k] == kPenDraw && have) {
                float x1 = lastX, y1 = lastY, x2 = X, y2 = Y;
                if (GraphClipLine(x1, y1, x2, y2, static_cast<float>(r.right()), static_cast<float>(r.left()),
                                  static_cast<float>(r.bottom()), static_cast<float>(r.top())) != 2)
                    length += std::hypot(x2 - x1, y2 - y1) + 1;  // a segment that only touches counts too
            }
            lastX = X;
            lastY = Y;
            have = true;
        }
    }
    return length;
}

// Where a legend left at its default place stands: there, when no curve
// runs through it; else in the first other corner of the frame, at the same
// insets, that no curve crosses; else in the corner the curves cover least.
QPointF FreeCorner(const QRectF& frame, const QRectF& standard) {
    const double insetX = std::max(0.0, frame.right() - standard.right());
    const double insetY = std::max(0.0, standard.top() - frame.top());
    const double w = standard.width(), h = standard.height();
    if (w + 2 * insetX > frame.width() || h + 2 * insetY > frame.height()) return standard.topLeft();
    const double left = frame.left() + insetX, bottom = frame.bottom() - insetY - h;
    const QPointF corners[] = {standard.topLeft(), {left, standard.top()}, {standard.left(), bottom}, {left, bottom}};
    QPointF best = corners[0];
    double least = -1;
    for (const QPointF& corner : corners) {
        const double covered = CoveredLength(QRectF(corner, standard.size()));
        if (covered == 0) return corner;
        if (least < 0 || covered < least) {
            least = covered;
            best = corner;
        }
    }
    return best;
}

void DrawLegend(GraphSurface& out, const PlotPage& page, LegendBox& result) {
    const PlotSettings& s = CurrentPlotSettings;
    if (s.Legend.On != -1 || s.PlotType == kPlotTypeBar) return;
    const std::vector<int> rows = LegendSeries();
    if (rows.empty()) return;

    // On the screen the box is a window of its own: the area keeps its font
    // and colour, and the outline takes the area's colour.
    const bool printer = out.IsPrinter();
    const QFont areaFont = out.Font();
    const QColor areaColor = out.ForeColor();
    const int16_t areaStyle = out.DrawStyle();

    PlotSetFont(s.Legend.Font, out);
    double w = 0, h = 100;
    for (int i : rows) {
        w = std::max(w, out.TextWidth(s.DataTitle[i]) + kTitleStart + kMargin);
        h += out.TextHeight(s.DataTitle[i]);
    }

    QPointF corner;
    if (page.LegendTopLeft) {
        corner = *page.LegendTopLeft;
    } else {
        corner = PlaceLegend(page.AreaWidth, QSizeF(w, h));
        if (page.Frame && LegendAtDefaultPlace(s.Legend)) {
            corner = FreeCorner(*page.Frame, QRectF(corner, QSizeF(w, h)));
            result.Automatic = true;
        }
    }
    const double x0 = corner.x(), y0 = corner.y();
    if (printer) {
        out.Box(x0, y0, x0 + w, y0 + h, true, Qt::white);
        out.Box(x0, y0, x0 + w, y0 + h, false, Qt::black);
    } else {
        out.Box(x0, y0, x0 + w, y0 + h, true, page.LegendBackground);
    }

    const double x = x0 + kMargin;
    double y = y0 + kMargin;
    for (int i : rows) {
        const double th = out.TextHeight(s.DataTitle[i]);
        out.SetDrawStyle(s.DataStyle[i]);
        out.Line(x, y + th * 0.5, x + kSampleLength, y + th * 0.5, ColorFromRgb(s.DataColor[i]));
        out.SetDrawStyle(0);
        out.SetForeColor(Qt::black);
        out.CurrentX = x + kSampleLength + kMargin;
        out.CurrentY = y;
        out.Print(s.DataTitle[i]);
        y += th;
    }

    if (!printer) {
        out.SetFont(areaFont);
        out.SetForeColor(areaColor);
        out.SetDrawStyle(areaStyle);
        out.Box(x0, y0, x0 + w, y0 + h, false);
    }
    result.Shown = true;
    result.Box = QRectF(x0, y0, w, h);
}

}  // namespace

std::vector<int> LegendSeries() {
    std::vector<int> rows;
    auto blank = [](const QString& t) { return std::all_of(t.begin(), t.end(), [](QChar c) { return c == u' '; }); };
    for (int i = 0; i < kPlotSeriesCount; ++i)
        if (!blank(CurrentPlotSettings.DataTitle[i]) && PlotCurves[i].NPts > 0) rows.push_back(i);
    return rows;
}

LegendBox PlotLegend(GraphSurface& out, const PlotPage& page) {
    LegendBox result;
    RunGuarded(QStringLiteral("Plot,PlotLegend"), [&] {
        result = {};
        DrawLegend(out, page, result);
    });
    return result;
}

QPointF PlaceLegend(float areaWidth, const QSizeF& boxSize) {
    const LegendSettings& l = CurrentPlotSettings.Legend;
    return {areaWidth - l.PosX - boxSize.width(), l.PosY};
}

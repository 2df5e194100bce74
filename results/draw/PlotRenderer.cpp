#include "results/draw/PlotRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/scenario/RunID.h"
#include "core/draw/Fonts.h"
#include "results/PlotCodes.h"
#include "results/PlotCurves.h"
#include "results/draw/GraphLayer.h"
#include "results/draw/PlotLegend.h"

namespace {

// The extremes of the curves that have points; 0 and 0 when none has.
void CurveExtremes(bool yAxis, float& lo, float& hi) {
    bool any = false;
    lo = hi = 0;
    for (const PlotCurve& c : PlotCurves) {
        if (c.NPts <= 0) continue;
        const float a = yAxis ? c.Ymin : c.Xmin;
        const float b = yAxis ? c.Ymax : c.Xmax;
        if (!any || a < lo) lo = a;
        if (!any || b > hi) hi = b;
        any = true;
    }
}

bool AnyCurveHasPoints() {
    for (const PlotCurve& c : PlotCurves)
        if (c.NPts > 0) return true;
    return false;
}

void PrintRunStamp(GraphSurface& out, float areaHeight) {
    const QString text = RunID();
    PlotFont stamp;
    stamp.Name = QStringLiteral("Arial");
    stamp.Size = 8;
    stamp.Bold = -1;
    stamp.Color = 0;
    PlotSetFont(stamp, out);
    out.CurrentX = 50;
    out.CurrentY = areaHeight - out.TextHeight(text) - 50;
    out.Print(text);
}

// A plot font as drawn, for measuring without the warnings of PlotSetFont.
QFont QuietFont(const PlotFont& f) {
    QFont font;
    SetFontFamily(font, f.Name);
    if (f.Size > 0 && std::isfinite(f.Size)) font.setPointSizeF(f.Size);
    font.setBold(f.Bold != 0);
    font.setItalic(f.Italic != 0);
    font.setUnderline(f.Underline != 0);
    font.setStrikeOut(f.Strikethru != 0);
    return font;
}

enum class TitleAnchor { Top, Bottom, Left };

PlotTitleBox PlaceTitle(const GraphSurface& out, const PlotLabel& label, const QString& caption, TitleAnchor anchor,
                        float SW, float SH) {
    const QFontMetricsF fm(QuietFont(label.Font), out.Device());
    double width = 0, height = 0;
    for (const QString& line : caption.split(QStringLiteral("\r\n"))) {
        width = std::max(width, fm.horizontalAdvance(line) * out.TwipsPerPixelX());
        height += fm.height() * out.TwipsPerPixelY();
    }
    PlotTitleBox box;
    box.Caption = caption;
    box.Font = label.Font;
    box.Width = static_cast<float>(width);
    box.Height = static_cast<float>(height);
    switch (anchor) {
    case TitleAnchor::Top:
        box.Left = static_cast<float>(label.PosX * SW - width / 2);
        box.Top = label.PosY;
        break;
    case TitleAnchor::Bottom:
        box.Left = static_cast<float>(label.PosX * SW - width / 2);
        box.Top = SH - label.PosY;
        break;
    case TitleAnchor::Left:
        box.Left = label.PosX;
        box.Top = static_cast<float>(label.PosY * SH - height / 2);
        break;
    }
    return box;
}

// Between the Y title and the Y scale labels.
constexpr double kTitleGap = 100;
// The least width the frame keeps when it makes room for the Y title.
constexpr double kMinFrameWidth = 1500;

// The frame's left edge, moved right when a Y title in the left margin
// would reach the Y scale labels or the frame. A title the user dragged
// into the plot, or above or below the labels, moves nothing.
float FrameLeftClearOfYTitle(GraphSurface& out, const PlotTitleBox& title) {
    const PlotSettings& s = CurrentPlotSettings;
    const float left = s.FrameLeft;
    if (title.Caption.isEmpty() || !(title.Left < left)) return left;
    const QFont areaFont = out.Font();
    out.SetFont(QuietFont(s.YScaleFont));
    const double labelWidth = GraphLabelWidth(s.Ylog, s.Ymin, s.Ymax, s.Yinc);
    const double labelHeight = out.TextHeight();
    out.SetFont(areaFont);
    const double top = std::min(s.FrameTop, s.FrameBottom) - labelHeight;
    const double bottom = std::max(s.FrameTop, s.FrameBottom) + labelHeight;
    if (title.Height > 0 && (title.Top > bottom || title.Top + title.Height < top)) return left;
    const double need = title.Left + title.Width + kTitleGap + labelWidth + kGraphLabelGap;
    const double most = s.FrameRight - kMinFrameWidth;
    if (!(need > left) || !(most > left)) return left;
    return static_cast<float>(std::round(std::min(need, most)));
}

QString ErrorText(const std::exception& e, const char* during) {
    const ErrorInfo info = ErrorInfoOf(e);
    return QStringLiteral("Error ") + QString::number(info.number) + QLatin1String(during) + info.description;
}

}  // namespace

PlotPage PlotPageLayout(const GraphSurface& out, float SW, float SH) {
    PlotSettings& s = CurrentPlotSettings;
    s.FrameLeft = 1500;
    s.FrameTop = 750;
    s.FrameRight = std::round(SW - 500);
    s.FrameBottom = std::round(SH - 1000);
    PlotPage page;
    page.AreaWidth = SW;
    page.AreaHeight = SH;
    page.RunTitle = PlaceTitle(out, s.RunTitle, s.RunTitle.Text, TitleAnchor::Top, SW, SH);
    page.PlotTitle = PlaceTitle(out, s.PlotTitle, s.PlotTitle.Text, TitleAnchor::Top, SW, SH);
    page.XTitle = PlaceTitle(out, s.XTitle, s.XTitle.Text + s.XUnits, TitleAnchor::Bottom, SW, SH);
    page.YTitle = PlaceTitle(out, s.YTitle, s.YTitle.Text + s.YUnits, TitleAnchor::Left, SW, SH);
    return page;
}

LegendBox DrawPlot(GraphSurface& out, const PlotPage& page) {
    PlotSettings& s = CurrentPlotSettings;
    float frameLeft = s.FrameLeft;
    try {
        if (!out.IsPrinter()) out.Clear();
        GraphInit(out);
        RemoveLogInvalidData();

        if (s.Xauto != 0) {
            if (s.PlotType == kPlotTypeXY) {
                CurveExtremes(false, s.Xmin, s.Xmax);
                s.XminorTics = 1;
                GraphAutoScale(s.Xlog, s.Xmin, s.Xmax, s.Xinc);
            } else if (s.PlotType == kPlotTypeBar) {
                s.Xmin = 0;
                s.Xmax = 1;
                s.Xinc = 0.1f;
            }
        }
        if (s.Yauto != 0 && (s.PlotType == kPlotTypeXY || s.PlotType == kPlotTypeBar)) {
            CurveExtremes(true, s.Ymin, s.Ymax);
            s.YminorTics = 1;
            if (s.PlotType == kPlotTypeBar) s.Ymin = 0;
            if (s.Ylog == 0 && PlotNeedsHeadroom(AppState.CurrentPlot)) s.Ymax += 0.1f * std::max(s.Ymax - s.Ymin, std::fabs(s.Ymax));
            GraphAutoScale(s.Ylog, s.Ymin, s.Ymax, s.Yinc);
        }

        PrintRunStamp(out, page.AreaHeight);
        frameLeft = FrameLeftClearOfYTitle(out, page.YTitle);
        GraphWindow(frameLeft, s.FrameRight, s.FrameBottom, s.FrameTop, s.Xmin, s.Xmax, s.Ymin, s.Ymax, 1);

        PlotSetFont(s.XScaleFont, out);
        if (s.PlotType == kPlotTypeBar)
            GraphAxis(0, 0, 0, 0, 0);
        else
            GraphAxis(0, s.Xlog, s.Xgrid, s.Xinc, s.XminorTics);
        PlotSetFont(s.YScaleFont, out);
        GraphAxis(1, s.Ylog, s.Ygrid, s.Yinc, s.YminorTics);

        if (AnyCurveHasPoints()) {
            for (int i = 0; i < kPlotSeriesCount; ++i) {
                if (PlotCurves[i].NPts <= 0) continue;
                if (s.PlotType == kPlotTypeXY) {
                    SetPenColor(s.DataColor[i]);
                    SetDrawStyle(s.DataStyle[i]);
                    DrawCurve(i);
                } else if (s.PlotType == kPlotTypeBar) {
                    DrawBars(i);
                }
            }
            SetPenColor(0);
            SetDrawStyle(0);
        } else {
            SetPenColor(0);
            SetDrawStyle(0);
            GraphText(QStringLiteral("No Data"), 0, (frameLeft + s.FrameRight) / 2, (s.FrameBottom + s.FrameTop) / 2, 1,
                      1);
        }
    } catch (const std::exception& e) {
        MsgBox(ErrorText(e, " during plotting: "), MsgButtons::OK);
        return {};
    }

    PrintLabel(out, page.RunTitle);
    PrintLabel(out, page.PlotTitle);
    PrintLabel(out, page.XTitle);
    PrintLabel(out, page.YTitle);
    PlotPage drawn = page;
    drawn.Frame = QRectF(QPointF(frameLeft, std::min(s.FrameTop, s.FrameBottom)),
                         QPointF(s.FrameRight, std::max(s.FrameTop, s.FrameBottom)));
    return PlotLegend(out, drawn);
}

void DrawCurve(int curve) {
    if (curve < 0 || curve >= kPlotSeriesCount) throw std::out_of_range("Subscript out of range");
    const PlotCurve& c = PlotCurves[curve];
    for (int k = 0; k < c.NPts; ++k) {
        if (c.Pen[k] == kPenMove)
            GraphMoveTo(1, c.X[k], c.Y[k]);
        else if (c.Pen[k] == kPenDraw)
            GraphLineTo(1, c.X[k], c.Y[k]);
    }
}

void DrawBars(int curve) {
    if (curve < 0 || curve >= kPlotSeriesCount) throw std::out_of_range("Subscript out of range");
    const PlotCurve& c = PlotCurves[curve];
    const int n = c.NPts;
    const float w = 1.0f / static_cast<float>(2 * n + 1);
    for (int i = 0; i < n; ++i) {
        // A bar takes the colour of the series of its own number.
        if (i >= kPlotSeriesCount) throw std::out_of_range("Subscript out of range");
        SetPenColor(CurrentPlotSettings.DataColor[i]);
        const float k = static_cast<float>(i);
        GraphBox(1, (2 * k + 1) * w, 0, (2 * k + 2) * w, c.Y[i], 1);
        GraphText(c.Label[i], 1, (2 * k + 1.5f) * w, 0, 1, 2);
    }
}

void PrintLabel(GraphSurface& out, const PlotTitleBox& label) {
    if (label.Caption.isEmpty()) return;
    try {
        PlotSetFont(label.Font, out);
        const double centre = label.Left + label.Width / 2.0;
        double y = label.Top;
        const QStringList lines = label.Caption.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            const bool last = i == lines.size() - 1;
            if (last && line.isEmpty()) break;
            out.CurrentX = centre - out.TextWidth(line) / 2;
            out.CurrentY = y;
            out.Print(line);
            y += out.TextHeight(line);
        }
    } catch (const std::exception& e) {
        MsgBox(ErrorText(e, " during printing: "), MsgButtons::OK);
    }
}

void PlotSetFont(const PlotFont& font, QFont& targetFont, QColor& targetColor, bool printer) {
    const QString head = printer ? QStringLiteral("Could not set printer font ") : QStringLiteral("Could not set display font ");
    auto refuse = [&](const QString& rest) { MsgBox(head + rest, MsgButtons::OK, MsgIcon::Exclamation); };

    if (font.Name.trimmed().isEmpty())
        refuse(QStringLiteral("to \"") + font.Name + QLatin1Char('"'));
    else
        SetFontFamily(targetFont, font.Name);
    if (!(font.Size > 0) || !std::isfinite(font.Size))
        refuse(QStringLiteral("size to ") + GeneralNumber(font.Size));
    else
        targetFont.setPointSizeF(font.Size);
    targetFont.setBold(font.Bold != 0);
    targetFont.setItalic(font.Italic != 0);
    targetFont.setUnderline(font.Underline != 0);
    targetFont.setStrikeOut(font.Strikethru != 0);
    if (font.Color < 0 || font.Color > 0xFFFFFF)
        refuse(QStringLiteral("color to &H") + QString::number(static_cast<uint32_t>(font.Color), 16).toUpper());
    else
        targetColor = ColorFromRgb(font.Color);
}

PlotFont PlotFontOf(const QFont& font, const QColor& color) {
    PlotFont f;
    f.Name = FontFamilyName(font);
    f.Size = static_cast<float>(font.pointSizeF());
    f.Bold = font.bold() ? -1 : 0;
    f.Italic = font.italic() ? -1 : 0;
    f.Underline = font.underline() ? -1 : 0;
    f.Strikethru = font.strikeOut() ? -1 : 0;
    f.Color = RgbOfColor(color);
    return f;
}

void PlotSetFont(const PlotFont& font, GraphSurface& target) {
    QFont f = target.Font();
    QColor c = target.ForeColor();
    PlotSetFont(font, f, c, target.IsPrinter());
    target.SetFont(f);
    target.SetForeColor(c);
}

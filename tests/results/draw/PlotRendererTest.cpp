/*
 * Tests that draw a whole plot onto a recording surface of 1000 by 750 pixels, at 15 twips per
 * pixel, and then read back its pixels, its recorded texts and boxes, the legend box DrawPlot
 * returns, and the global settings the draw rewrites. Each test sets CurrentPlotSettings and the
 * curves first, then calls Draw, which hands the fixture's page to DrawPlot. The page comes from
 * PlotPageLayout in SetUp, so a test that changes title texts or positions lays the page out again
 * before drawing. Message boxes raised while drawing take Script() answers, which are queued
 * before the call that raises them.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "core/scenario/RunID.h"
#include "core/draw/Fonts.h"
#include "results/PlotCurves.h"
#include "results/draw/GraphLayer.h"
#include "results/draw/PlotRenderer.h"
#include "support/PlotFixture.h"
#include "support/QtPrinters.h"
#include "support/RecordingSurface.h"
#include "support/ScriptedPrompts.h"

namespace {

// 1000 x 750 pixels: 15000 x 11250 twips; the frame runs from 1500 to
// 14500 across and from 750 down to 10250.
constexpr int kWidthPx = 1000, kHeightPx = 750;
// Kept as float so that page arithmetic such as SW / 2 = 7500 or SW - 640 = 14360 compares
// directly with the layout's float fields.
constexpr float SW = kWidthPx * 15.0f, SH = kHeightPx * 15.0f;

// Series colours are packed with red in the low byte: DataColor 255 draws kRed and 16711680 draws
// kBlue, as the tests below rely on.
const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

class PlotRendererTest : public PlotFixture {
protected:
    void SetUp() override {
        PlotFixture::SetUp();
        // Laid out only after the base SetUp, so the page is built from the settings and the
        // surface the test starts with; a layout made before a title change keeps the old
        // captions.
        page = PlotPageLayout(out, SW, SH);
    }
    // Fixed linear scales: X 0..10, Y 0..10, increments 2.
    static void FixedScales() {
        // Writes the global settings that Draw reads; with Xauto and Yauto at 0 the draw keeps
        // these limits rather than rounding its own from the data, as the check on Xmin after
        // drawing confirms.
        PlotSettings& s = CurrentPlotSettings;
        s.Xauto = s.Yauto = 0;
        s.Xmin = s.Ymin = 0;
        s.Xmax = s.Ymax = 10;
        s.Xinc = s.Yinc = 2;
    }
    // Pixel of a world point on the fixed scales.
    static QPoint Px(double x, double y) {
        // The frame spans 13000 twips across and 9500 down for 10 units, which is 1300 and 950
        // twips per unit, then 15 twips per pixel. Example: Px(5, 5) is ((1500 + 6500) / 15,
        // (10250 - 4750) / 15) = (533.3, 366.7), rounded to (533, 367).
        return {static_cast<int>(std::lround((1500 + x * 1300) / 15)), static_cast<int>(std::lround((10250 - y * 950) / 15))};
    }
    // The colour c within a pixel of p.
    bool ColourNear(QPoint p, const QColor& c) {
        // Searches the 3 by 3 block around p, since rounding twips to pixels can put a line one
        // pixel off the computed point.
        const QImage& img = out.Image();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(p.x() + dx, p.y() + dy) == c) return true;
        return false;
    }
    int CountInRow(int y, int x0, int x1, const QColor& c) {
        const QImage& img = out.Image();
        int n = 0;
        // Counts only exact matches of c, from x0 to x1 inclusive, in row y.
        for (int x = x0; x <= x1; ++x) n += img.pixelColor(x, y) == c;
        return n;
    }
    // Draws with the fixture's page; the legend tests read Shown, Automatic and Box from the
    // returned value.
    LegendBox Draw() { return DrawPlot(out, page); }

    RecordingSurface out{kWidthPx, kHeightPx};
    PlotPage page;
};

TEST_F(PlotRendererTest, LayoutKeepsTheFrameMarginsAndTitlePlaces) {
    const PlotSettings& s = CurrentPlotSettings;
    // The frame starts at 1500 twips, a tenth of the width, and ends 500 short of it; the plot
    // title is centred on SW / 2 = 7500, 400 twips from the top.
    EXPECT_EQ(s.FrameLeft, 1500);
    EXPECT_EQ(s.FrameRight, 14500);
    EXPECT_EQ(s.FrameTop, 750);
    EXPECT_EQ(s.FrameBottom, 10250);
    EXPECT_EQ(page.PlotTitle.Caption, QStringLiteral("Plot Title"));
    EXPECT_FLOAT_EQ(page.PlotTitle.Left + page.PlotTitle.Width / 2, SW / 2);
    EXPECT_EQ(page.PlotTitle.Top, 400);
    EXPECT_EQ(page.XTitle.Top, SH - 500);
    EXPECT_EQ(page.YTitle.Left, 150);
}

TEST_F(PlotRendererTest, CurveTakesItsColourAtMappedPointsAndStaysInsideTheFrame) {
    FixedScales();
    CurrentPlotSettings.DataColor[0] = 255;
    // The first segment starts at x = -5, left of the frame, and the next runs up to y = 15, above
    // it; both must be cut at the frame, which the count of red pixels outside it checks below.
    AddCurvePoint(0, -5, 5, kPenMove);
    AddCurvePoint(0, 5, 5, kPenDraw);
    AddCurvePoint(0, 5, 15, kPenDraw);
    // (6, 3.5) is the midpoint of (5, 5) and (7, 2), so red there would mean a segment was drawn
    // to this point.
    AddCurvePoint(0, 7, 2, 2);  // not drawn
    Draw();
    EXPECT_TRUE(ColourNear(Px(2.5, 5), kRed));
    EXPECT_TRUE(ColourNear(Px(5, 5), kRed));
    EXPECT_TRUE(ColourNear(Px(5, 8), kRed));
    EXPECT_FALSE(ColourNear(Px(6, 3.5), kRed)) << "a point of pen flag 2 is not drawn to";

    const QImage& img = out.Image();
    const QRect frame(100, 50, 867, 634);  // 1500..14500, 750..10250 twips
    int outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == kRed && !frame.adjusted(-1, -1, 1, 1).contains(x, y)) ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(CurrentPlotSettings.Xmin, 0) << "a fixed scale stays as set";
}

TEST_F(PlotRendererTest, DashedSeriesLeavesGaps) {
    FixedScales();
    // Series 1 at y = 2 is dashed and series 2 at y = 8 solid, both in the same blue, so only the
    // dash pattern tells them apart.
    CurrentPlotSettings.DataColor[1] = 16711680;
    CurrentPlotSettings.DataStyle[1] = kStyleDash;
    CurrentPlotSettings.DataColor[2] = 16711680;
    CurrentPlotSettings.DataStyle[2] = kStyleSolid;
    Series(1, {0, 10}, {2, 2});
    Series(2, {0, 10}, {8, 8});
    Draw();
    // Takes the best of the three rows around the line's pixel row, over columns 105 to 960, which
    // is 856 pixels inside the frame; a line that rounds one row off still counts.
    auto best = [&](double y) {
        int n = 0;
        for (int row = Px(0, y).y() - 1; row <= Px(0, y).y() + 1; ++row) n = std::max(n, CountInRow(row, 105, 960, kBlue));
        return n;
    };
    // The solid line fills at least 850 of the 856 columns; the dashed one must fill more than 500
    // but fewer than 800.
    EXPECT_GE(best(8), 850) << "solid";
    EXPECT_GT(best(2), 500) << "dashed: mostly drawn";
    EXPECT_LT(best(2), 800) << "dashed: with gaps";
}

TEST_F(PlotRendererTest, AutomaticScalesAreRoundedAndKept) {
    // The data span X 0..7.3 and Y -3.7..12.2; the draw rounds these out to 0..8 by 1 and -5..15
    // by 5, resets XminorTics from 4 to 1, and writes the results back into CurrentPlotSettings.
    Series(0, {0, 7.3f}, {-3.7f, 12.2f});
    CurrentPlotSettings.XminorTics = 4;
    Draw();
    const PlotSettings& s = CurrentPlotSettings;
    EXPECT_FLOAT_EQ(s.Xmin, 0);
    EXPECT_FLOAT_EQ(s.Xmax, 8);
    EXPECT_FLOAT_EQ(s.Xinc, 1);
    EXPECT_EQ(s.XminorTics, 1);
    EXPECT_FLOAT_EQ(s.Ymin, -5);
    EXPECT_FLOAT_EQ(s.Ymax, 15);
    EXPECT_FLOAT_EQ(s.Yinc, 5);
    // The rounded limits appear as scale labels: "8" at the X end and "-5" at the Y foot.
    EXPECT_NE(out.FindText(QStringLiteral("8")), nullptr);
    EXPECT_NE(out.FindText(QStringLiteral("-5")), nullptr);
}

TEST_F(PlotRendererTest, EmptyCurvesShowNoDataAtTheFrameCentre) {
    // No curves are added, so Draw falls back to 0..1 scales stepped by 0.5 and prints "No Data"
    // in the Y scale font; size 14 is set here so that font can be told apart.
    CurrentPlotSettings.YScaleFont.Size = 14;
    const LegendBox legend = Draw();
    const PlotSettings& s = CurrentPlotSettings;
    EXPECT_EQ(s.Xmin, 0);
    EXPECT_EQ(s.Xmax, 1);
    EXPECT_EQ(s.Xinc, 0.5f);
    EXPECT_EQ(s.Ymax, 1);
    const RecordedText* t = out.FindText(QStringLiteral("No Data"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->font.pointSizeF(), 14) << "in the Y scale font";
    const double w = out.SizeOf(*t).width(), h = out.SizeOf(*t).height();
    // Centred on the frame centre: (1500 + 14500) / 2 = 8000 across and (750 + 10250) / 2 = 5500
    // down.
    EXPECT_DOUBLE_EQ(t->x, 8000 - w / 2);
    EXPECT_DOUBLE_EQ(t->y, 5500 - h / 2);
    EXPECT_NE(out.FindText(QStringLiteral("Plot Title")), nullptr) << "titles are still printed";
    EXPECT_FALSE(legend.Shown);
    // Only one box is recorded, the unfilled frame, so neither a legend box nor bars were drawn.
    EXPECT_TRUE(out.boxes.size() == 1 && !out.boxes[0].filled) << "the frame alone";
}

TEST_F(PlotRendererTest, RunStampStandsOnTheAreaBottom) {
    Draw();
    const RecordedText* t = out.FindText(RunID());
    ASSERT_NE(t, nullptr);
    // The stamp stands 50 twips from the left edge, with its bottom 50 twips above the surface
    // bottom.
    EXPECT_EQ(t->x, 50);
    EXPECT_TRUE(t->font.bold());
    EXPECT_EQ(t->font.pointSizeF(), 8);
    // The family is read through QFontInfo, which reports the face actually matched rather than
    // the one asked for.
    EXPECT_EQ(QFontInfo(t->font).family(), QStringLiteral("Liberation Sans")) << "Arial drawn by its substitute";
    EXPECT_EQ(t->color, QColor(Qt::black));
    EXPECT_DOUBLE_EQ(t->y, SH - out.SizeOf(*t).height() - 50);
}

// The Y title stands 150 twips from the left, and the scale labels end 75
// twips left of the frame: long labels ("2.5E-08") or a long title met.
TEST_F(PlotRendererTest, TheFrameMakesRoomForTheYTitleAndItsScaleLabels) {
    // Each case gives the Y limit that sets the label length, the Y title's left position, and
    // whether the drawn frame must move right.
    struct Case {
        const char* name;
        float ymax;
        float titleLeft;
        bool moves;
    };
    const Case cases[] = {
        {"labels of many digits", 3e-8f, 150, true},
        {"short labels", 16, 150, false},
        {"a title dragged into the plot", 3e-8f, 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case, so the texts searched below come from this case's drawing
        // alone.
        out.Forget();
        ClearAllCurves();
        // A ymax of 3e-8 gives scale labels in exponent form, far longer than the labels a limit
        // of 16 gives.
        Series(0, {0, 100}, {0, c.ymax});
        PlotSettings& s = CurrentPlotSettings;
        s.YTitle.Text = QStringLiteral("Deposition\r\n");
        s.YUnits = QStringLiteral("(ozf/in\u00b2)");
        s.YTitle.PosX = c.titleLeft;
        // Laid out again because the Y title text and PosX changed above.
        page = PlotPageLayout(out, SW, SH);
        Draw();
        // FrameLeft keeps the setting, while GraphState.ViewLeft holds where the frame was drawn
        // this time.
        EXPECT_EQ(s.FrameLeft, 1500) << "the settings keep the frame as given";
        if (!c.moves) {
            EXPECT_EQ(GraphState.ViewLeft, 1500);
            continue;
        }
        const QRectF title(page.YTitle.Left, page.YTitle.Top, page.YTitle.Width, page.YTitle.Height);
        EXPECT_GT(GraphState.ViewLeft, title.right());
        // No scale number touches the title.
        const QStringList own = (s.YTitle.Text + s.YUnits).split(QStringLiteral("\r\n"));
        int labels = 0;
        for (const RecordedText& t : out.texts) {
            // Skips the title's own lines and any text at or right of the drawn frame's left edge.
            if (own.contains(t.text) || t.x >= GraphState.ViewLeft) continue;
            const QRectF r(QPointF(t.x, t.y), out.SizeOf(t));
            // Only texts within 300 twips of the frame's vertical span count as Y scale labels; at
            // least four must be found, so the test cannot pass by finding none.
            if (r.bottom() < GraphState.ViewTop - 300 || r.top() > GraphState.ViewBottom + 300) continue;
            ++labels;
            EXPECT_FALSE(r.intersects(title)) << t.text.toStdString();
        }
        EXPECT_GE(labels, 4) << "the Y labels were looked at";
    }
}

// The default legend stands at the top right; curves that run there send
// it to the first corner they leave free. A legend the user placed stays.
TEST_F(PlotRendererTest, TheDefaultLegendTakesACornerNoCurveCrosses) {
    // Scales are fixed to 0..10 so that the case points map to known frame positions.
    FixedScales();
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
        bool userPlaced;
        const char* corner;
    };
    const Case cases[] = {
        {"falling from the top left", {{0, 10}, {1, 2}, {10, 0.5f}}, false, "top right"},
        {"rising to the top right", {{0, 0}, {10, 10}}, false, "top left"},
        {"across the top", {{0, 9.5f}, {10, 9.5f}, {10, 5}, {0, 5}}, false, "bottom right"},
        {"around three corners", {{0, 9.5f}, {10, 9.5f}, {10, 0.5f}, {6, 0.5f}}, false, "bottom left"},
        {"placed by the user", {{0, 0}, {10, 10}}, true, "where the user put it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearAllCurves();
        AddCurvePoint(0, c.points[0].first, c.points[0].second, kPenMove);
        for (size_t i = 1; i < c.points.size(); ++i) AddCurvePoint(0, c.points[i].first, c.points[i].second, kPenDraw);
        // kDefaultLegendPosX asks for the automatic corner search, and 700 places the box by hand;
        // legend.Automatic tells which one was used.
        CurrentPlotSettings.Legend.PosX = c.userPlaced ? 700 : kDefaultLegendPosX;
        const LegendBox legend = Draw();
        ASSERT_TRUE(legend.Shown);
        EXPECT_EQ(legend.Automatic, !c.userPlaced);
        const QRectF& b = legend.Box;
        const QString corner = QString::fromUtf8(c.corner);
        if (corner == QLatin1String("top right")) {
            // Top right: the right edge is 140 twips inside the frame's 14500, and the top is 200
            // below the frame's 750.
            EXPECT_DOUBLE_EQ(b.right(), SW - 640);
            EXPECT_DOUBLE_EQ(b.top(), 950);
        } else if (corner == QLatin1String("top left")) {
            // Top left: the left edge is 140 twips inside the frame's left at 1500.
            EXPECT_DOUBLE_EQ(b.left(), 1500 + 140);
            EXPECT_DOUBLE_EQ(b.top(), 950);
        } else if (corner == QLatin1String("bottom right")) {
            EXPECT_DOUBLE_EQ(b.right(), SW - 640);
            // The bottom corners stand 200 twips above the frame foot, at 10050.
            EXPECT_DOUBLE_EQ(b.bottom(), 10250 - 200);
        } else if (corner == QLatin1String("bottom left")) {
            EXPECT_DOUBLE_EQ(b.left(), 1500 + 140);
            EXPECT_DOUBLE_EQ(b.bottom(), 10250 - 200);
        } else {
            // A user PosX of 700 puts the right edge at SW - 700 = 14300 rather than at a corner.
            EXPECT_DOUBLE_EQ(b.right(), SW - 700);
            EXPECT_DOUBLE_EQ(b.top(), 950);
        }
    }
}

TEST_F(PlotRendererTest, TitlesPrintEachLineCentred) {
    // The CR LF splits the caption into two lines, printed one under the other; colour 255 prints
    // them red.
    page.PlotTitle.Caption = QStringLiteral("Deposition\r\nX");
    page.PlotTitle.Font.Color = 255;
    page.RunTitle.Caption.clear();
    Draw();
    const RecordedText* first = out.FindText(QStringLiteral("Deposition"));
    ASSERT_NE(first, nullptr);
    const double centre = page.PlotTitle.Left + page.PlotTitle.Width / 2.0;
    EXPECT_DOUBLE_EQ(first->x + out.SizeOf(*first).width() / 2, centre);
    EXPECT_EQ(first->y, page.PlotTitle.Top);
    EXPECT_EQ(first->color, kRed);
    // The one-character second line under the first, and the default X title "X".
    const RecordedText* second = nullptr;
    int xs = 0;
    for (const RecordedText& t : out.texts) {
        if (t.text != QStringLiteral("X")) continue;
        ++xs;
        // The second title line sits exactly one line height of the first below it; the other "X"
        // is the default X title, so there are two in all.
        if (t.y == first->y + out.SizeOf(*first).height()) second = &t;
    }
    EXPECT_EQ(xs, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(second->x + out.SizeOf(*second).width() / 2, centre);
    EXPECT_EQ(out.FindText(QStringLiteral("Run Title")), nullptr);

    // An empty caption prints nothing and leaves the font alone.
    out.Forget();
    // The font is taken before printing so the empty label can be shown to leave it as it was.
    const QFont before = out.Font();
    PlotTitleBox empty;
    empty.Font.Name = QStringLiteral("Courier New");
    empty.Font.Size = 30;
    PrintLabel(out, empty);
    EXPECT_TRUE(out.texts.isEmpty());
    EXPECT_EQ(out.Font(), before);
}

TEST_F(PlotRendererTest, BarsStandAtTheirPlacesInSeriesColoursWithCaptions) {
    PlotSettings& s = CurrentPlotSettings;
    s.PlotType = kPlotTypeBar;
    // Every X is 0, yet the bars stand side by side, and the X scale becomes 0..1 by 0.1.
    const float x[] = {0, 0, 0, 0};
    const float y[] = {1, 2, 3, 4};
    const QString labels[] = {"a", "b", "c", "d"};
    AddCurvePoints(0, 4, x, y, labels);
    const LegendBox legend = Draw();
    EXPECT_EQ(s.Xmin, 0);
    EXPECT_EQ(s.Xmax, 1);
    EXPECT_FLOAT_EQ(s.Xinc, 0.1f);
    EXPECT_EQ(s.Ymin, 0);
    EXPECT_EQ(s.Ymax, 4);
    EXPECT_FALSE(legend.Shown) << "a bar chart has no legend";

    QList<RecordedBox> bars;
    for (const RecordedBox& b : out.boxes)
        if (b.filled) bars.append(b);
    ASSERT_EQ(bars.size(), 4);
    for (int k = 0; k < 4; ++k) {
        // The frame's 13000 twips split into nine equal slots, and bar k fills slot 2k + 1, so
        // gaps and bars alternate; bar 0 runs from 1500 + 13000 / 9 = 2944.4 to 4388.9. Its top
        // stands 9500 (k + 1) / 4 above the foot at 10250, for a Ymax of 4.
        const double left = 1500 + 13000.0 * (2 * k + 1) / 9, right = 1500 + 13000.0 * (2 * k + 2) / 9;
        EXPECT_NEAR(bars[k].x1, left, 0.01) << k;
        EXPECT_NEAR(bars[k].x2, right, 0.01) << k;
        EXPECT_NEAR(bars[k].y1, 10250, 0.01) << k;
        EXPECT_NEAR(bars[k].y2, 10250 - 9500.0 * (k + 1) / 4, 0.01) << k;
        const QColor colour = ColorFromRgb(s.DataColor[k]);
        EXPECT_EQ(bars[k].color, colour) << k;
        // The pixel halfway up each bar shows the box was filled in its colour and not only
        // recorded.
        EXPECT_EQ(out.PixelAtTwips((left + right) / 2, 10250 - 9500.0 * (k + 1) / 8), colour) << k;
        const RecordedText* caption = out.FindText(labels[k]);
        ASSERT_NE(caption, nullptr) << k;
        EXPECT_NEAR(caption->x + out.SizeOf(*caption).width() / 2, (left + right) / 2, 0.01) << "centred under its bar";
        EXPECT_NEAR(caption->y, 10250, 0.01) << "hanging from the foot";
    }
    EXPECT_EQ(out.FindText(QStringLiteral("0.1")), nullptr) << "the bar chart's X axis has no numbers";
    SaveScreenshot(out.Image(), "plot-bar-chart.png");
}

TEST_F(PlotRendererTest, BarChartOfMoreThanFiveBarsStopsWithAMessage) {
    CurrentPlotSettings.PlotType = kPlotTypeBar;
    // Six values, one more than the five bars this chart draws.
    Series(0, {0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6});
    Script().answer(MsgResult::OK);
    Draw();
    // The sixth bar raises this message, answered OK; the five bars already drawn stay, and the
    // titles, which come later, never appear.
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Error 9 during plotting: Subscript out of range")});
    int bars = 0;
    for (const RecordedBox& b : out.boxes) bars += b.filled;
    EXPECT_EQ(bars, 5) << "what was drawn so far stays";
    EXPECT_EQ(out.FindText(QStringLiteral("Plot Title")), nullptr) << "the drawing ended";
}

TEST_F(PlotRendererTest, LogAxisDropsInvalidPointsWithOneWarningPerFilling) {
    // With a log X axis the point at X 0 cannot be placed.
    CurrentPlotSettings.Xlog = 1;
    Series(0, {0, 1, 2}, {5, 6, 7});
    Script().answer(MsgResult::OK);
    Draw();
    Draw();
    // The point is removed from PlotCurves[0], leaving 2, so the second Draw has nothing to warn
    // about and one queued OK serves both draws; the remaining X of 1..2 rounds out to the decade
    // 1..10.
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(PlotCurves[0].NPts, 2);
    EXPECT_EQ(CurrentPlotSettings.Xmin, 1);
    EXPECT_EQ(CurrentPlotSettings.Xmax, 10);
    EXPECT_NE(out.FindText(QStringLiteral("10")), nullptr);
}

TEST_F(PlotRendererTest, PlotSetFontWarnsOnlyForWhatCannotBeApplied) {
    struct Case {
        const char* name;
        QString family;
        float size;
        int32_t color;
        QStringList warnings;  // after the display prefix
    };
    // Each case lists the warnings expected after the prefix, and one OK is queued per warning
    // before the call.
    const Case cases[] = {
        {"substitute family", "Times New Roman", 12, 255, {}},
        {"unknown family is drawn by a fallback", "No Such Face", 12, 0, {}},
        {"empty name", "", 12, 0, {"to \"\""}},
        {"size 0", "Arial", 0, 0, {"size to 0"}},
        {"negative size", "Arial", -2.5f, 0, {"size to -2.5"}},
        {"no RGB colour", "Arial", 9, -1, {"color to &HFFFFFFFF"}},
        {"name and colour", " ", 9, 0x1000000, {"to \" \"", "color to &H1000000"}},
    };
    for (const Case& c : cases) {
        Script().reset();
        for (int i = 0; i < c.warnings.size(); ++i) Script().answer(MsgResult::OK);
        PlotFont f;
        f.Name = c.family;
        f.Size = c.size;
        // -1 turns Bold and Italic on; they are still applied after an earlier property has
        // warned.
        f.Bold = -1;
        f.Italic = -1;
        f.Color = c.color;
        // Starting from Courier New 20 and green shows what PlotSetFont leaves unchanged: a size
        // of 0 or less keeps 20, and a colour of -1 or 0x1000000, beyond 24-bit RGB, keeps green.
        QFont font = NamedFont(QStringLiteral("Courier New"), 20);
        QColor colour = Qt::green;
        PlotSetFont(f, font, colour, false);
        QStringList want;
        for (const QString& w : c.warnings) want << QStringLiteral("Could not set display font ") + w;
        EXPECT_EQ(Script().texts(), want) << c.name;
        for (const RecordedPrompt& p : Script().prompts()) EXPECT_EQ(p.icon, MsgIcon::Exclamation) << c.name;
        EXPECT_TRUE(font.bold() && font.italic()) << c.name << ": later properties are still set";
        EXPECT_EQ(font.pointSizeF(), c.size > 0 ? c.size : 20) << c.name;
        // Colour 255 gives red and 0 black; the rejected values leave green.
        EXPECT_EQ(colour, c.color == 255 ? kRed : (c.color == 0 ? QColor(Qt::black) : QColor(Qt::green))) << c.name;
    }
    // A printer target says so.
    Script().reset();
    Script().answer(MsgResult::OK);
    QFont font;
    QColor colour;
    PlotFont f;
    f.Size = 10;
    // True marks a printer target, which names the printer in the warning; the default PlotFont's
    // empty name is what warns here.
    PlotSetFont(f, font, colour, true);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Could not set printer font to \"\"")});
}

TEST_F(PlotRendererTest, SamePlotIntoAPdfFile) {
    FixedScales();
    CurrentPlotSettings.DataColor[0] = 255;
    Series(0, {0, 10}, {5, 5});
    Series(1, {5, 5}, {0, 10});
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("plot.pdf"));
    {
        // The writer lives in its own block, so the painter ends and the PDF is complete before
        // pdftoppm reads it.
        QPdfWriter pdf(pdfPath);
        pdf.setResolution(1200);
        // A page of 1000/96 by 750/96 inches, rasterised back at 96 dpi with antialiasing off,
        // gives the same 1000 by 750 pixels Px maps to, in pure colours.
        pdf.setPageSize(QPageSize(QSizeF(kWidthPx / 96.0, kHeightPx / 96.0), QPageSize::Inch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        GraphSurface printer(painter, GraphSurface::Kind::Printer);
        DrawPlot(printer, page);
    }
    QProcess raster;
    raster.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                              QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                                              QStringLiteral("no"), QStringLiteral("-singlefile"), pdfPath,
                                              dir.filePath(QStringLiteral("plot"))});
    ASSERT_TRUE(raster.waitForFinished(30000));
    ASSERT_EQ(raster.exitCode(), 0) << raster.readAllStandardError().toStdString();
    QImage img(dir.filePath(QStringLiteral("plot.png")));
    ASSERT_EQ(img.width(), kWidthPx);
    // The height may round by one pixel from the page size in inches.
    ASSERT_NEAR(img.height(), kHeightPx, 1);
    auto near = [&](QPoint p, const QColor& c) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.pixelColor(p.x() + dx, p.y() + dy) == c) return true;
        return false;
    };
    EXPECT_TRUE(near(Px(2.5, 5), kRed));
    EXPECT_TRUE(near(Px(5, 2.5), QColor(255, 0, 0)) || near(Px(5, 2.5), QColor(0, 0, 0)));
    // The frame's left edge at 1500 twips is pixel 100; pixel 50 lies outside the frame and must
    // hold no red.
    EXPECT_TRUE(near(QPoint(100, 300), Qt::black)) << "the frame's left edge";
    EXPECT_FALSE(near(QPoint(50, 300), kRed));
    SaveScreenshot(img, "plot-printed.png");
}

// A whole plot as the window shows it, saved for the docs when
// TOLMEX_SCREENSHOTS names a folder.
TEST_F(PlotRendererTest, WholePlotAsAnImage) {
    PlotSettings& s = CurrentPlotSettings;
    s.RunTitle.Text = QStringLiteral("Sample run");
    s.PlotTitle.Text = QStringLiteral("Deposition");
    s.XTitle.Text = QStringLiteral("Distance");
    s.XUnits = QStringLiteral(" (m)");
    s.YTitle.Text = QStringLiteral("Deposition");
    s.YUnits = QStringLiteral("(fraction of applied)");
    // Y on a log scale with grids on both axes; the three titled series give a legend.
    s.Ylog = 1;
    s.Xgrid = 1;
    s.Ygrid = 1;
    // One title per series slot; the last two are empty, as are their curves.
    s.DataTitle = {QStringLiteral("Current Data"), QStringLiteral("Wider swath"), QStringLiteral("Coarse spray"), {}, {}};
    std::vector<float> x, y1, y2, y3;
    // 61 points from -50 to 250 by 5.
    for (int i = 0; i <= 60; ++i) {
        const float d = -50 + i * 5.0f;
        x.push_back(d);
        const float decay = d < 0 ? 1.0f : std::exp(-d / 40.0f);
        y1.push_back(0.9f * decay + 1e-3f);
        y2.push_back(0.7f * std::exp(-std::max(0.0f, d) / 60.0f) + 2e-3f);
        y3.push_back(0.95f * (d < 0 ? 1.0f : std::exp(-d / 20.0f)) + 1e-4f);
    }
    AddCurvePoints(0, 61, x.data(), y1.data());
    AddCurvePoints(1, 61, x.data(), y2.data());
    AddCurvePoints(2, 61, x.data(), y3.data());
    page = PlotPageLayout(out, SW, SH);
    const LegendBox legend = Draw();
    EXPECT_TRUE(legend.Shown);
    // The smallest Y, 0.95 e^-12.5 + 1e-4, about 1.035e-4 at 250, and the largest, 0.9501, round
    // out to the decades 1e-4 and 1.
    EXPECT_EQ(s.Ymin, 1e-4f);
    EXPECT_EQ(s.Ymax, 1);
    SaveScreenshot(out.Image(), "plot-rendering.png");
}

}  // namespace

/*
 * Checks NozzleViewGeometry and its free helpers against hand-worked numbers. FitRanges picks the
 * metre ranges that a rear or top view must show. Fit turns those ranges into a square drawing
 * area of side Side, placed at Left and Top over a view port measured in twips. Zoom and the
 * scroll calls move that area, Place and ReadBack map metres into it and back, and DragReadBack
 * turns whole-pixel mouse moves into new values. Every geometry comes from Fitted, and
 * ExpectCovers checks the covering rule after each fit and zoom.
 */
#include <gtest/gtest.h>

#include "inputs/equipment/NozzleViewGeometry.h"

namespace {

// Only Hor, Ver and Fwd come from each triple; NozzleType keeps whatever a default NozzleLayout
// holds.
NozzleLayout Row(std::initializer_list<std::array<float, 3>> nozzles) {
    NozzleLayout l;
    int i = 0;
    for (const auto& n : nozzles) {
        l.Hor[i] = n[0];
        l.Ver[i] = n[1];
        l.Fwd[i] = n[2];
        ++i;
    }
    l.NumNozzles = static_cast<int16_t>(i);
    return l;
}

// Every test uses this call order: half span, then view port, then Fit.
NozzleViewGeometry Fitted(double h, double vw, double vh, const ViewRanges& r) {
    NozzleViewGeometry g;
    g.SetHalfSpan(h);
    g.SetViewPort(vw, vh);
    g.Fit(r);
    return g;
}

// The area must reach every view port edge, with 1e-9 twips of slack for rounding, and be no
// smaller than the view port's larger side, so no blank band shows.
void ExpectCovers(const NozzleViewGeometry& g, const char* what) {
    EXPECT_LE(g.Left(), 0) << what;
    EXPECT_LE(g.Top(), 0) << what;
    EXPECT_GE(g.Left() + g.Side(), g.ViewPortWidth() - 1e-9) << what;
    EXPECT_GE(g.Top() + g.Side(), g.ViewPortHeight() - 1e-9) << what;
    EXPECT_GE(g.Side(), std::max(g.ViewPortWidth(), g.ViewPortHeight())) << what;
}

}  // namespace

TEST(NozzleViewGeometryTest, FitRangesByViewAndAircraft) {
    const NozzleLayout row = Row({{-3, 0.25f, -0.5f}, {8, -0.1f, 0.05f}});
    // The three scenes differ only in their second value (ground sets 1) and their third (heli
    // sets 4).
    NozzleViewScene fixed{7.5f, 0, 3, -0.5f, 0.1f};
    NozzleViewScene heli{7.5f, 0, 4, -0.5f, 0.1f};
    NozzleViewScene ground{7.5f, 1, 3, -0.5f, 0.1f};
    struct Case {
        const char* what;
        NozzleViewScene scene;
        NozzleViewKind view;
        ViewRanges r;
    };
    // Worked ranges: hMin is -7.5 from the half span, because the leftmost nozzle at -3 lies
    // inside it, and hMax is 8 from the nozzle beyond the span. The top views take their vertical
    // range from Fwd: -0.5 from the first nozzle, and 0.75 for the fixed wing, a tenth of the 7.5
    // m span.
    const Case cases[] = {
        {"rear: the boom below the wing, widened by Ver", fixed, NozzleViewKind::Rear, {-7.5, 8, -0.1, 0.5}},
        {"rear, ground: the aircraft's boom level too", ground, NozzleViewKind::Rear, {-7.5, 8, -0.1, 0.5}},
        {"top, fixed wing: a tenth of the span forward, widened by Fwd", fixed, NozzleViewKind::Top,
         {-7.5, 8, -0.5, 0.75}},
        {"top, helicopter: the rotor's span fore and aft", heli, NozzleViewKind::Top, {-7.5, 8, -7.5, 7.5}},
        {"top, ground: nothing but the nozzles", ground, NozzleViewKind::Top, {-7.5, 8, -0.5, 0.05}},
    };
    for (const Case& c : cases) {
        const ViewRanges r = FitRanges(c.scene, 7.5, c.view, row);
        EXPECT_DOUBLE_EQ(r.hMin, c.r.hMin) << c.what;
        EXPECT_DOUBLE_EQ(r.hMax, c.r.hMax) << c.what;
        EXPECT_NEAR(r.vMin, c.r.vMin, 1e-7) << c.what;
        EXPECT_NEAR(r.vMax, c.r.vMax, 1e-7) << c.what;
    }
}

TEST(NozzleViewGeometryTest, FitPutsTheBoomOver95PercentOfTheWidth) {
    struct Case {
        const char* what;
        double vw, vh;
        ViewRanges r;
        double side;  // expected, twips
    };
    // Worked sides: the boom fills half the side, so when the width decides, 15 m spans 0.95 ×
    // 6000 = 5700 twips and Side is 11400. A deep layout fits its 15 m vertical range into 0.95 ×
    // 4000 the same way, giving 7600. A 120 m range would give 950, so the 6000 floor is used
    // instead.
    const Case cases[] = {
        {"a flat layout: the width decides", 6000, 4000, {-7.5, 7.5, 0, 0.5}, 11400},
        {"no vertical range", 6000, 4000, {-7.5, 7.5, 0.5, 0.5}, 11400},
        {"a deep layout: the height decides", 6000, 4000, {-7.5, 7.5, -7.5, 7.5}, 1.9 * 4000},
        {"never below the larger view port side", 6000, 4000, {-7.5, 7.5, -60, 60}, 6000},
        {"a tall view port", 3000, 5000, {-7.5, 7.5, 0, 0}, 5700},
    };
    for (const Case& c : cases) {
        const NozzleViewGeometry g = Fitted(7.5, c.vw, c.vh, c.r);
        EXPECT_DOUBLE_EQ(g.Side(), std::max(c.side, std::max(c.vw, c.vh))) << c.what;
        ExpectCovers(g, c.what);
    }

    // The boom line from -h to +h, centred in the view port.
    const NozzleViewGeometry g = Fitted(7.5, 6000, 4000, {-7.5, 7.5, 0, 0.5});
    // The boom from -7.5 to 7.5 m must span 0.95 × 6000 = 5700 twips, with its middle at 3000,
    // half the view port width.
    const double left = g.Left() + g.Place(-7.5, 0).x();
    const double right = g.Left() + g.Place(7.5, 0).x();
    EXPECT_DOUBLE_EQ(right - left, 0.95 * 6000);
    EXPECT_DOUBLE_EQ((left + right) / 2, 3000);
    // The vertical range's middle, 0.25 m, is the view port's middle.
    EXPECT_DOUBLE_EQ(g.Top() + g.Place(0, 0.25).y(), 2000);

    // A layout off to one side puts its own middle in the middle where the
    // area can still cover the view port.
    const NozzleViewGeometry side = Fitted(7.5, 6000, 4000, {-7.5, 9.5, 0, 0});
    // The range -7.5 to 9.5 m is 17 m wide, so K is 0.95 × 6000 / 17 and Side is 4 × 7.5 × K; the
    // range's middle, 1 m, lands at 3000.
    EXPECT_DOUBLE_EQ(side.Side(), 2 * 7.5 / 17 * 1.9 * 6000);
    EXPECT_DOUBLE_EQ(side.Left() + side.Place(1, 0).x(), 3000);
}

TEST(NozzleViewGeometryTest, ZoomKeepsTheMiddleAndItsLimits) {
    NozzleViewGeometry g = Fitted(7.5, 6000, 4000, {-7.5, 7.5, 0, 0});
    const double fitted = g.Side();
    const QPointF middle(3000, 2000);
    // Maps a view port point to metres by removing the area's offset before ReadBack.
    const auto world = [&g](QPointF viewPort) { return g.ReadBack(viewPort - QPointF(g.Left(), g.Top())); };
    const QPointF before = world(middle);

    // Zoom scales Side about the view port's middle: 1.25 and then 0.75 leave 0.9375 of the fitted
    // side.
    g.Zoom(1.25);
    EXPECT_DOUBLE_EQ(g.Side(), 1.25 * fitted);
    EXPECT_NEAR(world(middle).x(), before.x(), 1e-9) << "the middle of the view port stays";
    ExpectCovers(g, "+");
    g.Zoom(0.75);
    EXPECT_DOUBLE_EQ(g.Side(), 0.9375 * fitted);
    ExpectCovers(g, "+ -");

    // From 10687.5 twips, five more 0.75 steps would reach about 2536, so Side stops at the 6000
    // floor, and a further step leaves it there.
    for (int i = 0; i < 5; ++i) g.Zoom(0.75);
    EXPECT_DOUBLE_EQ(g.Side(), 6000) << "never below the larger view port side";
    ExpectCovers(g, "- at the limit");
    g.Zoom(0.75);
    EXPECT_DOUBLE_EQ(g.Side(), 6000);

    // Sixty steps of 1.25 overshoot, so Side stops at kMaxZoomSides times the larger view port
    // side.
    for (int i = 0; i < 60; ++i) g.Zoom(1.25);
    EXPECT_DOUBLE_EQ(g.Side(), kMaxZoomSides * 6000) << "zooming in stops";
    ExpectCovers(g, "+ at the limit");
}

TEST(NozzleViewGeometryTest, ScrollBarsFollowTheArea) {
    NozzleViewGeometry g = Fitted(7.5, 6000, 4000, {-7.5, 7.5, 0, 0});
    g.Zoom(1.25);
    ASSERT_TRUE(g.HScrollEnabled());
    ASSERT_TRUE(g.VScrollEnabled());
    // Scroll values run from 0 to kViewScrollMax: 0 lines the area's left or top edge up with the
    // view port's, and kViewScrollMax lines up its right or bottom edge.
    const int h = g.HScrollValue();
    EXPECT_GE(h, 0);
    EXPECT_LE(h, kViewScrollMax);
    g.ScrollH(0);
    EXPECT_DOUBLE_EQ(g.Left(), 0) << "the area's left edge at the view port's";
    g.ScrollH(kViewScrollMax);
    EXPECT_DOUBLE_EQ(g.Left() + g.Side(), 6000) << "its right edge at the view port's";
    EXPECT_EQ(g.HScrollValue(), kViewScrollMax);
    g.ScrollV(kViewScrollMax);
    EXPECT_DOUBLE_EQ(g.Top() + g.Side(), 4000);

    // This fit is held at Side 6000, exactly the view port width, so only the vertical bar has
    // room to move over the 4000-twip height.
    NozzleViewGeometry small = Fitted(7.5, 6000, 4000, {-7.5, 7.5, -60, 60});
    EXPECT_FALSE(small.HScrollEnabled()) << "an area as wide as the view port";
    EXPECT_TRUE(small.VScrollEnabled());
}

TEST(NozzleViewGeometryTest, PlacementAndItsInverse) {
    NozzleViewGeometry g = Fitted(7.62, 6000, 4000, {-7.62, 7.62, 0, 0});
    // K is twips per metre: the half span covers a quarter of the side, so the boom line takes the
    // middle half of the area.
    EXPECT_DOUBLE_EQ(g.K(), g.Side() / (4 * 7.62));
    EXPECT_EQ(g.Place(0, 0), g.BoomCentre());
    EXPECT_DOUBLE_EQ(g.Place(-7.62, 0).x(), g.Side() / 4) << "the boom line covers the middle half";
    EXPECT_DOUBLE_EQ(g.Place(7.62, 0).x(), 3 * g.Side() / 4);
    EXPECT_LT(g.Place(0, 1).y(), g.BoomCentre().y()) << "up is up on screen";
    for (const QPointF p : {QPointF(1.234, -0.567), QPointF(-7.62, 3), QPointF(0, 0)}) {
        const QPointF back = g.ReadBack(g.Place(p.x(), p.y()));
        EXPECT_NEAR(back.x(), p.x(), 1e-12);
        EXPECT_NEAR(back.y(), p.y(), 1e-12);
    }
}

TEST(NozzleViewGeometryTest, SymbolsAndTheBand) {
    const QPointF c(1000, 600);
    const QRectF r = NozzleViewGeometry::SymbolRect(c);
    EXPECT_EQ(r, QRectF(950, 550, 100, 100));
    // At 15 twips a pixel, 1000/15 ≈ 66.7 and 600/15 = 40 give pixel (66, 40). The 100 twips are
    // 6.67 pixels, hence 6 or 7 whole pixels, and the left edge at 950/15 ≈ 63.3 leaves pixel 62
    // outside.
    const QRect px = NozzleViewGeometry::SymbolPixels(c);
    EXPECT_TRUE(px.contains(QPoint(66, 40))) << "the pixel under the centre";
    EXPECT_GE(px.width(), 6);
    EXPECT_LE(px.width(), 7);
    EXPECT_FALSE(px.contains(QPoint(62, 40)));

    struct Case {
        const char* what;
        QRectF band;
        bool overlaps;
    };
    // Rectangles that only share an edge do not overlap; the corner case shares 10 × 10 twips.
    const Case cases[] = {
        {"across the symbol", {900, 500, 200, 200}, true},
        {"a corner", {1040, 640, 100, 100}, true},
        {"touching its right edge", {1050, 500, 100, 200}, false},
        {"touching its bottom edge", {900, 650, 200, 100}, false},
        {"beside it", {1100, 500, 100, 200}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(NozzleViewGeometry::Overlaps(r, k.band), k.overlaps) << k.what;
}

TEST(NozzleViewGeometryTest, DragsAndTheirReverseGiveBackTheValues) {
    NozzleViewGeometry g = Fitted(7.62, 6000, 4000, {-7.62, 7.62, 0, 0});
    DragReadBack runs;
    struct Case {
        const char* what;
        float hor, v;
    };
    const Case cases[] = {{"at the reference", 0, 0}, {"off the reference", -4.8585f, 0.3048f}, {"far out", 7.62f, -1.1f}};
    for (const Case& c : cases) {
        float hor = c.hor, v = c.v;
        // Whole pixels, as the mouse moves; each drop is read back.
        const double steps[][2] = {{15, -30}, {150, 45}, {-15, 0}, {7 * 15, 11 * 15}};
        for (const auto& s : steps) {
            const QPointF p = runs.Moved(3, hor, v, s[0], s[1], g, NozzleViewKind::Rear);
            hor = float(p.x());
            v = float(p.y());
        }
        // The horizontal steps sum to 15 + 150 − 15 + 105 = 255 twips and the vertical ones to
        // 180; the vertical sum is subtracted because screen y grows downward.
        EXPECT_NEAR(hor, c.hor + (15 + 150 - 15 + 105) / g.K(), 1e-5) << c.what;
        EXPECT_NEAR(v, c.v - (-30 + 45 + 165) / g.K(), 1e-5) << c.what;
        // Replaying the steps in reverse must give back the starting floats exactly, not merely
        // close ones.
        for (auto it = std::rbegin(steps); it != std::rend(steps); ++it) {
            const QPointF p = runs.Moved(3, hor, v, -(*it)[0], -(*it)[1], g, NozzleViewKind::Rear);
            hor = float(p.x());
            v = float(p.y());
        }
        EXPECT_EQ(hor, c.hor) << c.what;
        EXPECT_EQ(v, c.v) << c.what;
    }

    // A value changed in another way starts a new run from that value.
    QPointF p = runs.Moved(5, 1.0f, 0.0f, 30, 0, g, NozzleViewKind::Rear);
    p = runs.Moved(5, 2.0f, 0.0f, -30, 0, g, NozzleViewKind::Rear);
    // The second call passes 2.0, not the value the first call returned, so the result is 2 − 30/K
    // rather than 1.
    EXPECT_NEAR(p.x(), 2.0 - 30 / g.K(), 1e-6);

    // Many small drags do not drift.
    float hor = 0.1f, v = 0;
    // 200 one-pixel drags in the top view and 200 back must land on 0.1f exactly, so rounding does
    // not pile up.
    for (int i = 0; i < 200; ++i) hor = float(runs.Moved(7, hor, v, 15, 0, g, NozzleViewKind::Top).x());
    EXPECT_NEAR(hor, 0.1 + 200 * 15 / g.K(), 1e-5);
    for (int i = 0; i < 200; ++i) hor = float(runs.Moved(7, hor, v, -15, 0, g, NozzleViewKind::Top).x());
    EXPECT_EQ(hor, 0.1f);
}

TEST(NozzleViewGeometryTest, ADrawingScaleWithoutAHalfSpan) {
    // A positive half span is used as it is, even with a nozzle at 20 m. Otherwise the largest
    // absolute coordinate of any nozzle on any axis is used (4, from Fwd = −4), or 1 when that is
    // zero or there are no nozzles.
    EXPECT_DOUBLE_EQ(DrawingHalfSpan(7.5f, Row({{20, 0, 0}})), 7.5);
    EXPECT_DOUBLE_EQ(DrawingHalfSpan(0, Row({{-3, 0.5f, 0}, {2, 0, -4}})), 4) << "the farthest nozzle";
    EXPECT_DOUBLE_EQ(DrawingHalfSpan(-1, Row({{0, 0, 0}})), 1) << "every nozzle at the reference";
    EXPECT_DOUBLE_EQ(DrawingHalfSpan(0, Row({})), 1);
}

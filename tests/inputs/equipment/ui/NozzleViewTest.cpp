/*
 * Drives the nozzle editor's drawing area with mouse events and checks its fit, zoom, scrolling,
 * selection, dragging, colours and shapes against a four-nozzle layout on a 7.5 m semi-span. The
 * view geometry works in twips and the area's pixels are 15 twips each, so checks divide by 15 to
 * compare with widget positions or to read a grabbed image. Every test sets UD before it
 * constructs and shows a fresh frmNozzles, picks the view through cboView and zooms through the
 * buttons. Dragged values are read back from NozzleLayoutBuffer.
 */
#include <QImage>
#include <QScrollBar>

#include "core/text/Format.h"

#include "inputs/equipment/ui/NozzleFixture.h"

namespace {

QComboBox* ViewList(QWidget* form) { return Child<QComboBox>(form, QStringLiteral("cboView")); }
QWidget* ViewPort(QWidget* form) { return Child<QWidget>(form, QStringLiteral("picViewPort")); }

// The colour drawn at nozzle i's middle.
QColor Drawn(frmNozzles& form, int i) {
    // Reads the area itself rather than the view port, so the symbol's centre in area twips maps
    // straight onto the grabbed image.
    QWidget* area = Child<QWidget>(&form, QStringLiteral("picViewArea"));
    const QImage image = area->grab().toImage();
    // Twips to pixels; int() truncates, which matches At's floor for the non-negative centres of
    // symbols inside the area.
    const QPointF c = form.SymbolCentre(i) / 15;
    return image.pixelColor(int(c.x()), int(c.y()));
}

}  // namespace

class NozzleViewTest : public NozzleEditorTest {
protected:
    void SetUp() override {
        NozzleEditorTest::SetUp();
        // A 7.5 m semi-span puts the boom ends at ±7.5, which the fit and the extent labels below
        // rely on.
        UD.Aircraft.SemiSpan = 7.5f;
        UD.Aircraft.BoomVert = -0.5f;
        UD.Aircraft.BoomFwd = 0.1f;
        // Each entry gives Hor, Ver and Fwd in metres and then the slot, so nozzles 0 and 3 share
        // slot 0 while 1 and 2 take slots 1 and 2, and the colour test reads them that way.
        SetNozzles(UD.Nozzles, {{-3, 0, 0, 0}, {-1, 0.2f, 0.1f, 1}, {1, -0.1f, 0.3f, 2}, {3, 0, 0, 0}});
    }
};

TEST_F(NozzleViewTest, TheFitPutsTheBoomOver95PercentOfTheViewPort) {
    struct Case {
        const char* what;
        int view;
        int16_t type;
    };
    const Case cases[] = {{"rear", 0, 3}, {"top, fixed wing", 1, 3}, {"top, helicopter", 1, 4}};
    for (const Case& c : cases) {
        UD.Aircraft.Type = c.type;
        frmNozzles form;
        form.show();
        ViewList(&form)->setCurrentIndex(c.view);
        Click(&form, "cmdZoomFit");
        const NozzleViewGeometry& g = form.ViewGeometry();
        // Widget sizes are in pixels; times 15 gives twips, the unit of the geometry.
        const double vw = ViewPort(&form)->width() * 15.0;
        const double vh = ViewPort(&form)->height() * 15.0;
        EXPECT_DOUBLE_EQ(g.ViewPortWidth(), vw);
        // The placed width of the boom from −7.5 m to +7.5 m, in twips.
        const double boom = g.Place(7.5, 0).x() - g.Place(-7.5, 0).x();
        // In the helicopter top view the rotor's fore-and-aft extent can bind first, so the boom
        // may come out narrower than 95% and the area must at least cover the view port.
        if (c.type == 4 && c.view == 1) {
            // The rotor's span fore and aft fits the height.
            EXPECT_LE(boom, 0.95 * vw + 1e-6) << c.what;
            EXPECT_GE(g.Side(), std::max(vw, vh)) << c.what;
        } else {
            EXPECT_NEAR(boom, 0.95 * vw, 1e-6) << c.what;
            // The boom's middle, shifted by the area's left offset, lands in the middle of the
            // view port.
            EXPECT_NEAR(g.Left() + g.Place(0, 0).x(), vw / 2, 1e-6) << c.what;
        }
        // The area widget is where the geometry says.
        QWidget* area = Area(&form);
        // The tolerance of one pixel allows for rounding twips to whole pixels.
        EXPECT_NEAR(area->x(), g.Left() / 15, 1) << c.what;
        EXPECT_NEAR(area->width(), g.Side() / 15, 1) << c.what;
        EXPECT_LE(area->x(), 0);
        EXPECT_GE(area->x() + area->width(), ViewPort(&form)->width() - 1) << c.what;
    }
}

TEST_F(NozzleViewTest, ZoomInThenOutAndTheirLimits) {
    frmNozzles form;
    form.show();
    const double fitted = form.ViewGeometry().Side();
    // The floor for zooming out: the area never gets smaller than the larger side of the view
    // port.
    const double larger = std::max(ViewPort(&form)->width(), ViewPort(&form)->height()) * 15.0;
    Click(&form, "cmdZoomIn");
    // Each zoom in multiplies the side by 1.25.
    EXPECT_DOUBLE_EQ(form.ViewGeometry().Side(), 1.25 * fitted);
    auto* h = Child<QScrollBar>(&form, QStringLiteral("hscViewPort"));
    EXPECT_TRUE(h->isEnabled());
    EXPECT_EQ(h->value(), form.ViewGeometry().HScrollValue());
    Click(&form, "cmdZoomOut");
    // Zoom out multiplies by 0.75, so after one zoom in a fitted side F becomes 1.25F × 0.75 =
    // 0.9375F, unless that falls under the floor.
    EXPECT_DOUBLE_EQ(form.ViewGeometry().Side(), std::max(0.9375 * fitted, larger));
    // Six more steps are enough to reach the floor from 0.9375F or below.
    for (int i = 0; i < 6; ++i) Click(&form, "cmdZoomOut");
    EXPECT_DOUBLE_EQ(form.ViewGeometry().Side(), larger);
    EXPECT_LE(form.ViewGeometry().Left(), 0);
    EXPECT_LE(form.ViewGeometry().Top(), 0);
    EXPECT_FALSE(h->isEnabled()) << "an area as wide as the view port needs no scrolling";

    // Scrolling moves the area; a view switch keeps the zoom.
    Click(&form, "cmdZoomIn");
    Click(&form, "cmdZoomIn");
    const double side = form.ViewGeometry().Side();
    // At the scroll bar's two ends the area's left edge meets the view port's left edge and its
    // right edge meets the view port's right edge.
    h->setValue(0);
    EXPECT_EQ(Area(&form)->x(), 0);
    h->setValue(kViewScrollMax);
    EXPECT_NEAR(Area(&form)->x() + Area(&form)->width(), ViewPort(&form)->width(), 1);
    ViewList(&form)->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(form.ViewGeometry().Side(), side);
}

// Shift and Control both add a clicked nozzle to the end of the selection, and the selection keeps
// the order of the clicks.
TEST_F(NozzleViewTest, ClickAndModifierSelection) {
    frmNozzles form;
    form.show();
    ClickNozzle(form, 1);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{1}));
    ClickNozzle(form, 3, Qt::ShiftModifier);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{1, 3}));
    ClickNozzle(form, 0, Qt::ControlModifier);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{1, 3, 0}));
    ClickNozzle(form, 3);
    // A plain press on a symbol that is already selected leaves the group intact, which lets a
    // group be dragged.
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{1, 3, 0})) << "a selected symbol keeps the selection";
    ClickNozzle(form, 2);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{2})) << "a plain click selects one alone";
    Mouse(Area(&form), QEvent::MouseButtonPress, At(form, 0), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{2})) << "the right button does nothing";
}

TEST_F(NozzleViewTest, RubberBand) {
    frmNozzles form;
    form.show();
    QWidget* area = Area(&form);
    // A band from above-left of nozzle 0 to below-right of nozzle 1 (right to left, bottom to top works too).
    const QPoint a = At(form, 0) + QPoint(-8, -20);
    const QPoint b = At(form, 1) + QPoint(8, 20);
    struct Case {
        const char* what;
        QVector<int16_t> before;
        QPoint from, to;
        Qt::KeyboardModifiers modifiers;
        QVector<int16_t> after;
    };
    // A point 30 px right of and 60 px above the outermost nozzle, where no symbol lies.
    const QPoint empty = At(form, 3) + QPoint(30, -60);
    const Case cases[] = {
        {"over two symbols", {3}, a, b, Qt::NoModifier, {0, 1}},
        {"drawn backwards", {3}, b, a, Qt::NoModifier, {0, 1}},
        {"with a modifier adds", {3}, a, b, Qt::ShiftModifier, {3, 0, 1}},
        {"over empty space empties", {2, 3}, empty, empty + QPoint(10, 10), Qt::NoModifier, {}},
        {"over empty space with a modifier keeps", {2, 3}, empty, empty + QPoint(10, 10), Qt::ControlModifier, {2, 3}},
    };
    for (const Case& c : cases) {
        form.SetSelection(c.before);
        // Each case sends press, a move halfway, a move to the end and release, so the form sees
        // the band grow as a user drags it.
        Press(area, c.from, c.modifiers);
        MoveTo(area, (c.from + c.to) / 2);
        MoveTo(area, c.to);
        Release(area, c.to, c.modifiers);
        EXPECT_EQ(form.SelectedNozzles(), c.after) << c.what;
    }
}

TEST_F(NozzleViewTest, DraggingMovesTheSelectedNozzles) {
    struct Case {
        const char* what;
        int view;
        TestNozzle one, three;  // nozzles 1 and 3 after the drag
    };
    // Both selected, dragged 30 pixels right and 15 up.
    const Case cases[] = {
        {"rear: Hor and Ver", 0, {-1, 0.2f, 0.1f, 1}, {3, 0, 0, 0}},
        {"top: Hor and Fwd", 1, {-1, 0.2f, 0.1f, 1}, {3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        frmNozzles form;
        form.show();
        ViewList(&form)->setCurrentIndex(c.view);
        // K turns metres into twips, so a drag of 30 px is 30 × 15 / K metres.
        const double k = form.ViewGeometry().K();
        ClickNozzle(form, 1);
        ClickNozzle(form, 3, Qt::ShiftModifier);
        Drag(form, 1, 30, -15);
        const NozzleLayout& b = NozzleLayoutBuffer;
        // A move of 15 px up on screen raises Ver in the rear view and raises Fwd in the top view,
        // each by 225 / K metres.
        const float dh = float(30 * 15 / k), dv = float(15 * 15 / k);
        EXPECT_NEAR(b.Hor[1], c.one.hor + dh, 1e-5) << c.what;
        EXPECT_NEAR(b.Hor[3], c.three.hor + dh, 1e-5) << c.what;
        if (c.view == 0) {
            EXPECT_NEAR(b.Ver[1], c.one.ver + dv, 1e-5) << c.what;
            EXPECT_EQ(b.Fwd[1], c.one.fwd) << c.what;
            EXPECT_NEAR(b.Ver[3], c.three.ver + dv, 1e-5) << c.what;
        } else {
            EXPECT_NEAR(b.Fwd[1], c.one.fwd + dv, 1e-5) << c.what;
            EXPECT_EQ(b.Ver[1], c.one.ver) << c.what;
        }
        EXPECT_EQ(b.Hor[0], -3) << c.what << ": unselected nozzles stay";
        EXPECT_EQ(b.Source, 1);
        // The grid's row 1, column 0 holds nozzle 1's Hor after the drag.
        EXPECT_EQ(Grid(&form)->item(1, 0)->text(), FormatValue(b.Hor[1])) << "the table follows";
        // lblLimit_1 shows nozzle 3's Hor as a percentage of the 7.5 m semi-span, so (3 + dh) /
        // 7.5 × 100.
        EXPECT_EQ(Label(&form, "lblLimit_1"), FormatValue(b.Hor[3] / 7.5 * 100)) << "and the extents";

        // The reverse drag gives back the values exactly.
        Drag(form, 1, -30, 15);
        // The values are compared exactly rather than with a tolerance, so dragging back must
        // restore the stored floats bit for bit.
        EXPECT_EQ(NozzlesOf(b)[1], c.one) << c.what;
        EXPECT_EQ(NozzlesOf(b)[3], c.three) << c.what;
    }
}

TEST_F(NozzleViewTest, APressWithoutMovingChangesOnlyTheSelection) {
    // Starting from Source 0 lets the equality check below also catch a press that sets Source to
    // 1, as a drag does.
    UD.Nozzles.Source = 0;
    frmNozzles form;
    form.show();
    const NozzleLayout before = NozzleLayoutBuffer;
    QWidget* area = Area(&form);
    const QPoint p = At(form, 2);
    Press(area, p);
    // The move threshold is on the squared distance in twips: 1 px is 15 twips, so 15² = 225
    // counts as a click and 15² + 15² = 450 counts as a drag.
    MoveTo(area, p + QPoint(1, 0));  // 225 twips², under the threshold
    Release(area, p + QPoint(1, 0));
    EXPECT_EQ(NozzleLayoutBuffer, before);
    EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{2}));
    Press(area, p);
    MoveTo(area, p + QPoint(1, 1));  // 450 twips²: a drag
    Release(area, p + QPoint(1, 1));
    EXPECT_NE(NozzleLayoutBuffer.Hor[2], before.Hor[2]);
}

TEST_F(NozzleViewTest, SlotAndSelectionColours) {
    frmNozzles form;
    form.show();
    // Clears the selection so that the first reads give every slot's unselected colour.
    form.SetSelection({});
    struct Case {
        int nozzle;
        QColor plain, selected;
    };
    const Case cases[] = {
        {0, QColor(0, 128, 0), QColor(0, 255, 0)},
        {1, QColor(255, 0, 0), QColor(255, 127, 127)},
        {2, QColor(0, 0, 255), QColor(127, 127, 255)},
    };
    // Slot 0 draws dark green, slot 1 red and slot 2 blue; when selected each becomes the lighter
    // shade listed beside it.
    for (const Case& c : cases) EXPECT_EQ(Drawn(form, c.nozzle), c.plain) << c.nozzle;
    form.SetSelection({0, 1, 2});
    for (const Case& c : cases) EXPECT_EQ(Drawn(form, c.nozzle), c.selected) << c.nozzle;
    // Nozzle 3 is in slot 0 and stays unselected, so it keeps the dark green.
    EXPECT_EQ(Drawn(form, 3), QColor(0, 128, 0));
}

// Checks the axis and centre labels for each application method, aircraft type and view. It also
// reads the grey fill at a world point inside the drawn shape and the black boom line at −5.5 m.
TEST_F(NozzleViewTest, TheShapeAndLabelsOfEachView) {
    struct Case {
        const char* what;
        int16_t method, type;
        int view;
        const char *up, *centre;
        QPointF inside;  // a world point inside the shape, m
    };
    const Case cases[] = {
        {"fixed wing, rear", 0, 3, 0, "Up", "Wing", {0, 0.5 + 0.015 * 7.5}},
        {"fixed wing, top", 0, 3, 1, "Forward", "Wing", {-4, 1}},
        {"helicopter, top: the rotor", 0, 4, 1, "Forward", "Rotor", {4.5, -0.1 + 4.5}},
        {"ground", 1, 3, 0, "Up", "Swath", {5, 0.015 * 7.5}},
    };
    for (const Case& c : cases) {
        UD.ApplicationMethod = c.method;
        UD.Aircraft.Type = c.type;
        UD.Control.SwathWidthType = 0;
        UD.Control.SwathWidth = 15;
        frmNozzles form;
        form.show();
        ViewList(&form)->setCurrentIndex(c.view);
        Click(&form, "cmdZoomFit");
        EXPECT_EQ(Label(&form, "lblUp"), QLatin1String(c.up)) << c.what;
        EXPECT_EQ(Label(&form, "lblCenter"), QLatin1String(c.centre)) << c.what;
        EXPECT_EQ(Label(&form, "lblLeft"), QStringLiteral("Left"));
        const QImage image = Area(&form)->grab().toImage();
        const QPointF p = form.ViewGeometry().ToArea(c.inside.x(), c.inside.y()) / 15;
        // 0xE0E0E0 is the fill of the wing, rotor or swath shape.
        EXPECT_EQ(image.pixelColor(p.toPoint()), QColor(0xE0, 0xE0, 0xE0)) << c.what;
        // −5.5 m lies inside the 7.5 m semi-span, so the point falls on the boom line in every
        // case.
        const QPointF boom = form.ViewGeometry().ToArea(-5.5, 0) / 15;
        EXPECT_EQ(image.pixelColor(boom.toPoint()), QColor(Qt::black)) << c.what << ": the boom line";
    }
}

// The pictures of the docs: the default row of 42 nozzles with three slots,
// some selected by a band.
TEST_F(NozzleViewTest, Screenshots) {
    struct Case {
        const char* file;
        int16_t type;
        int view;
    };
    const Case cases[] = {{"nozzles-rear.png", 3, 0}, {"nozzles-top.png", 3, 1}, {"nozzles-helicopter-top.png", 4, 1}};
    for (const Case& c : cases) {
        InitUserData(UD);
        UD.Aircraft.Type = c.type;
        NozzleLayout& n = UD.Nozzles;
        for (int i = 0; i < n.NumNozzles; ++i) {
            // The first 8 nozzles take slot 1 and nozzles 34 onward take slot 2; the rest stay in
            // slot 0.
            n.NozzleType[i] = static_cast<int16_t>(i < 8 ? 1 : i >= 34 ? 2 : 0);
            // Odd nozzles are set 0.15 m up and 0.3 m forward, so alternate symbols are staggered
            // in both views.
            n.Ver[i] = i % 2 ? 0.15f : 0;
            n.Fwd[i] = i % 2 ? 0.3f : 0;
        }
        frmNozzles form;
        form.show();
        ViewList(&form)->setCurrentIndex(c.view);
        Click(&form, "cmdZoomFit");
        // A band from 30 px above nozzle 17 to 30 px below nozzle 24 spans eight consecutive
        // symbols.
        const QPoint from = At(form, 17) + QPoint(0, -30);
        const QPoint to = At(form, 24) + QPoint(0, 30);
        Press(Area(&form), from);
        MoveTo(Area(&form), to);
        Release(Area(&form), to);
        EXPECT_EQ(form.SelectedNozzles(), (QVector<int16_t>{17, 18, 19, 20, 21, 22, 23, 24})) << c.file;
        // Scrolls the table so the selected rows appear in the picture.
        Grid(&form)->scrollToItem(Grid(&form)->item(17, 0));
        SaveScreenshot(&form, c.file);
    }
}

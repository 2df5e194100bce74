// The nozzle layout editor's drawing: the graphic panel of frmNozzles.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/platform/Twips.h"
#include "inputs/equipment/ui/NozzleViewArea.h"
#include "inputs/equipment/ui/frmNozzles.h"

namespace {

constexpr int kRowHeight = 330;  // the row of controls under the view port
constexpr int kBarWidth = 255;   // the scroll bars' thickness
constexpr int kViewListWidth = 900, kZoomWidth = 375, kButtonWidth = 500, kGap = 100;
constexpr int kLabelGap = 120;  // between a label and what it names
constexpr int kUpAboveBoom = 500;
constexpr double kDragThreshold = 250;  // twips², about one pixel
const QColor kShapeColour(0xE0, 0xE0, 0xE0);

QPointF Pixels(QPointF twips) { return twips / TwipsPerPixel; }

// A mouse position in the area: the middle of its pixel, in twips.
QPointF MouseTwips(QPointF pixel) {
    // The middle of the pixel the mouse is in, not the mouse's fractional position: a pixel
    // position of (3.7, 0.2) becomes (3.5, 0.5) pixels, multiplied by TwipsPerPixel.
    return {(std::floor(pixel.x()) + 0.5) * TwipsPerPixel, (std::floor(pixel.y()) + 0.5) * TwipsPerPixel};
}

bool ModifierHeld(Qt::KeyboardModifiers m) {
    // Any of Shift, Ctrl or Alt makes a press or a band add to the selection instead of replacing
    // it.
    return m & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// A label of the drawing, placed in twips of the area.
void PlaceLabel(QLabel* label, double left, double top) {
    // The label is sized to its text before it is moved; callers that measure a label's width
    // first must size it themselves, as DrawView does for lblRight.
    label->adjustSize();
    label->move(TwipsToPixels(left), TwipsToPixels(top));
}
double WidthTwips(const QLabel* label) { return PixelsToTwips(label->width()); }
double HeightTwips(const QLabel* label) { return PixelsToTwips(label->height()); }

}  // namespace

// The panel nests three widgets: picGraphical holds the controls and the white view port, and the
// view port holds the drawing area, which is moved inside it to scroll and zoom.
void frmNozzles::BuildGraphics() {
    picGraphical = new QWidget(fraView);
    picGraphical->setObjectName(QStringLiteral("picGraphical"));
    picViewPort = new QWidget(picGraphical);
    picViewPort->setObjectName(QStringLiteral("picViewPort"));
    picViewPort->setAutoFillBackground(true);
    QPalette white = picViewPort->palette();
    white.setColor(QPalette::Window, Qt::white);
    picViewPort->setPalette(white);
    picViewArea = new NozzleViewArea(this, picViewPort);

    const auto label = [this](const QString& text, const QString& name) {
        auto* l = new QLabel(text, picViewArea);
        l->setObjectName(name);
        // The labels lie on the drawing area, so presses must pass through them to the area, or
        // SymbolAt would never see a click on a symbol under a label.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    lblLeft = label(QStringLiteral("Left"), QStringLiteral("lblLeft"));
    lblRight = label(QStringLiteral("Right"), QStringLiteral("lblRight"));
    lblUp = label(QStringLiteral("Up"), QStringLiteral("lblUp"));
    lblCenter = label(QString(), QStringLiteral("lblCenter"));
    QFont bold = lblCenter->font();
    bold.setBold(true);
    lblCenter->setFont(bold);

    cboView = new QComboBox(picGraphical);
    cboView->setObjectName(QStringLiteral("cboView"));
    cmdZoomIn = Button(picGraphical, QStringLiteral("+"), QStringLiteral("cmdZoomIn"));
    cmdZoomOut = Button(picGraphical, QStringLiteral("-"), QStringLiteral("cmdZoomOut"));
    QFont large = cmdZoomIn->font();
    large.setBold(true);
    large.setPointSize(12);
    cmdZoomIn->setFont(large);
    cmdZoomOut->setFont(large);
    cmdZoomFit = Button(picGraphical, QStringLiteral("Fit"), QStringLiteral("cmdZoomFit"));
    cmdAddPicture = Button(picGraphical, QStringLiteral("Add"), QStringLiteral("cmdAddPicture"));
    cmdDeletePicture = Button(picGraphical, QStringLiteral("Del"), QStringLiteral("cmdDeletePicture"));
    hscViewPort = new QScrollBar(Qt::Horizontal, picGraphical);
    hscViewPort->setObjectName(QStringLiteral("hscViewPort"));
    vscViewPort = new QScrollBar(Qt::Vertical, picGraphical);
    vscViewPort->setObjectName(QStringLiteral("vscViewPort"));
    // Both bars share one range and page step, and each forwards its value with itself as the
    // argument so ScrollChanged can tell them apart.
    for (QScrollBar* bar : {hscViewPort, vscViewPort}) {
        bar->setRange(0, kViewScrollMax);
        bar->setPageStep(kViewScrollLargeChange);
        connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) { ScrollChanged(bar, value); });
    }

    // The list can change while the window is still being built; RefreshAll runs only once
    // ViewReady is set.
    connect(cboView, &QComboBox::currentIndexChanged, this, [this] {
        if (ViewReady) RefreshAll();
    });
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { ZoomView(1.25); });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { ZoomView(0.75); });
    connect(cmdZoomFit, &QPushButton::clicked, this, [this] { ZoomView(0); });
    connect(cmdAddPicture, &QPushButton::clicked, this, &frmNozzles::AddNozzle);
    connect(cmdDeletePicture, &QPushButton::clicked, this, &frmNozzles::DeleteSelectedNozzles);
}

NozzleViewKind frmNozzles::View() const {
    // Entry 1 is the top view; any other index, -1 for an empty list included, gives the rear
    // view.
    return cboView->currentIndex() == 1 ? NozzleViewKind::Top : NozzleViewKind::Rear;
}

void frmNozzles::ArrangeGraphicPanel() {
    // The panel starts 100 twips right of the table panel and keeps 100-twip margins; a 9000-twip
    // frame with a 4000-twip table gives left 4200 and width 4700.
    const int left = 100 + PixelsToTwips(picTabular->width()) + 100;
    const int width = PixelsToTwips(fraView->width()) - left - 100;
    const int height = PixelsToTwips(fraView->height()) - 200 - 100;
    picGraphical->setGeometry(TwipsRect(left, 200, width, height));
    const int rowTop = height - kRowHeight;
    int x = 0;
    cboView->setGeometry(TwipsRect(x, rowTop, kViewListWidth, kRowHeight));
    x += kViewListWidth;
    for (QPushButton* b : {cmdZoomIn, cmdZoomOut}) {
        b->setGeometry(TwipsRect(x, rowTop, kZoomWidth, kRowHeight));
        x += kZoomWidth;
    }
    cmdZoomFit->setGeometry(TwipsRect(x, rowTop, kButtonWidth, kRowHeight));
    x += kButtonWidth + kGap;
    cmdAddPicture->setGeometry(TwipsRect(x, rowTop, kButtonWidth, kRowHeight));
    x += kButtonWidth;
    cmdDeletePicture->setGeometry(TwipsRect(x, rowTop, kButtonWidth, kRowHeight));
    x += kButtonWidth + kGap;
    // The vertical bar runs down the right edge to the top of the horizontal bar, and the
    // horizontal bar fills the row from the last button to the vertical bar, at zero width when
    // the buttons already reach it.
    const int barLeft = width - kBarWidth;
    hscViewPort->setGeometry(TwipsRect(x, height - kBarWidth, std::max(0, barLeft - x), kBarWidth));
    vscViewPort->setGeometry(TwipsRect(barLeft, 0, kBarWidth, height - kBarWidth));
    picViewPort->setGeometry(TwipsRect(0, 0, barLeft, rowTop));
    // The area keeps its size and place; only the view port around it changes.
    m_geo.SetViewPort(PixelsToTwips(picViewPort->width()), PixelsToTwips(picViewPort->height()));
}

void frmNozzles::ZoomView(double factor) {
    // The view port size is read again first, so fitting and zooming use its current size even if
    // no resize has passed through ArrangeGraphicPanel.
    m_geo.SetViewPort(PixelsToTwips(picViewPort->width()), PixelsToTwips(picViewPort->height()));
    if (factor == 0)
        m_geo.Fit(FitRanges(m_scene, m_geo.HalfSpan(), View(), NozzleLayoutBuffer));
    else
        m_geo.Zoom(factor);
    ShowArea();
    {
        // ViewReady is false until the block ends and then gets its old value back, so the
        // setValue calls' valueChanged reaches ScrollChanged and returns without scrolling the
        // geometry a second time.
        QScopedValueRollback quiet(ViewReady, false);
        hscViewPort->setEnabled(m_geo.HScrollEnabled());
        if (m_geo.HScrollEnabled()) hscViewPort->setValue(m_geo.HScrollValue());
        vscViewPort->setEnabled(m_geo.VScrollEnabled());
        if (m_geo.VScrollEnabled()) vscViewPort->setValue(m_geo.VScrollValue());
    }
    m_dragRuns.Clear();
    DrawView();
}

void frmNozzles::ShowArea() {
    // The area is a square of the geometry's side at its offset in the view port; a scroll only
    // moves it, without redrawing.
    const int side = TwipsToPixels(m_geo.Side());
    picViewArea->setGeometry(TwipsToPixels(m_geo.Left()), TwipsToPixels(m_geo.Top()), side, side);
}

void frmNozzles::ScrollChanged(QScrollBar* bar, int value) {
    // Until the window is ready, bar values are ignored; the horizontal bar scrolls across and the
    // other bar up and down.
    if (!ViewReady) return;
    if (bar == hscViewPort)
        m_geo.ScrollH(value);
    else
        m_geo.ScrollV(value);
    ShowArea();
}

void frmNozzles::DrawView() {
    const double h = m_geo.HalfSpan();
    const bool rear = View() == NozzleViewKind::Rear;
    const QPointF boomLeft = m_geo.ToArea(-h, 0);
    const QPointF boomRight = m_geo.ToArea(h, 0);
    const QPointF centre = m_geo.BoomCentre();

    // The world y of each shape's top edge must agree with the shapes PaintArea draws; for a wing
    // with h = 10 and boomFwd = 2 it is -2 + 0.2 × 10 = 0.
    double shapeTop = 0;  // world y of the shape's top edge
    if (!m_scene.aerial())
        shapeTop = 0.03 * h;
    else if (rear)
        shapeTop = -double(m_scene.boomVert) + 0.03 * h;
    else if (m_scene.helicopter())
        shapeTop = -double(m_scene.boomFwd) + h;
    else
        shapeTop = -double(m_scene.boomFwd) + 0.2 * h;
    const double shapeTopY = m_geo.ToArea(0, shapeTop).y();

    PlaceLabel(lblLeft, boomLeft.x() + kLabelGap, centre.y() - kLabelGap - HeightTwips(lblLeft));
    // WidthTwips is read before PlaceLabel sizes the label, so the label is sized here to measure
    // its current text.
    lblRight->adjustSize();
    PlaceLabel(lblRight, boomRight.x() - kLabelGap - WidthTwips(lblRight), centre.y() - kLabelGap - HeightTwips(lblRight));

    lblUp->setText(rear ? QStringLiteral("Up") : QStringLiteral("Forward"));
    lblUp->adjustSize();
    const double upLeft = centre.x() - WidthTwips(lblUp) / 2;
    // In the rear view the label sits above the boom centre; in a helicopter's top view it goes
    // just inside the rotor disc below its top edge, and otherwise above the shape.
    if (rear)
        PlaceLabel(lblUp, upLeft, centre.y() - (HeightTwips(lblUp) + kUpAboveBoom));
    else if (m_scene.helicopter())
        PlaceLabel(lblUp, upLeft, shapeTopY + kLabelGap);
    else
        PlaceLabel(lblUp, upLeft, shapeTopY - kLabelGap - HeightTwips(lblUp));

    lblCenter->setText(!m_scene.aerial()        ? QStringLiteral("Swath")
                       : m_scene.helicopter() ? QStringLiteral("Rotor")
                                              : QStringLiteral("Wing"));
    lblCenter->adjustSize();
    // Placed right of the centre by lblUp's width, so it never covers that label.
    PlaceLabel(lblCenter, centre.x() + WidthTwips(lblUp), shapeTopY - kLabelGap - HeightTwips(lblCenter));
    PlaceAllNozzles();
}

// Only slots 0 to 2 have colours, each with a lighter or brighter form for selection; any other
// slot gives an invalid colour.
QColor frmNozzles::SlotColour(int16_t slot, bool selected) {
    switch (slot) {
    case 0: return selected ? QColor(0, 255, 0) : QColor(0, 128, 0);
    case 1: return selected ? QColor(255, 127, 127) : QColor(255, 0, 0);
    case 2: return selected ? QColor(127, 127, 255) : QColor(0, 0, 255);
    default: return {};
    }
}

// An index out of range is ignored, and an invalid colour leaves the symbol's last colour in
// place.
void frmNozzles::ColourNozzle(int index, bool selected) {
    if (index < 0 || index >= kMaxNozzles) return;
    const QColor c = SlotColour(NozzleLayoutBuffer.NozzleType[index], selected);
    if (c.isValid()) m_symbolColour[index] = c;
}

void frmNozzles::ColourAllNozzles() {
    // Only the first NumNozzles symbols are coloured; update asks for one repaint of the area
    // after all of them.
    for (int i = 0; i < NozzleLayoutBuffer.NumNozzles; ++i) ColourNozzle(i, IsSelected(i));
    picViewArea->update();
}

// Symbols are drawn where their nozzles are, so placing them is colouring
// and redrawing.
void frmNozzles::PlaceAllNozzles() { ColourAllNozzles(); }

void frmNozzles::PlaceSelectedNozzles() {
    // Used after a drag, when only the selected symbols have moved.
    for (int16_t i : m_selected) ColourNozzle(i, true);
    picViewArea->update();
}

QPointF frmNozzles::SymbolCentre(int index) const {
    const NozzleLayout& b = NozzleLayoutBuffer;
    // The rear view plots Ver and the top view Fwd against Hor; during a drag the selected symbols
    // are moved by the offset alone, and the buffer stays as it was until the button is released.
    const double v = View() == NozzleViewKind::Rear ? b.Ver[index] : b.Fwd[index];
    QPointF c = m_geo.Place(b.Hor[index], v);
    if (Dragging && IsSelected(index)) c += m_dragOffset;
    return c;
}

int frmNozzles::SymbolAt(QPointF pixel) const {
    // The position is cut to a whole pixel, as the symbols' rectangles are in pixels; the search
    // runs from the last index, so the topmost symbol wins and -1 means none.
    const QPoint p(static_cast<int>(std::floor(pixel.x())), static_cast<int>(std::floor(pixel.y())));
    // The later symbol lies on top.
    for (int i = NozzleLayoutBuffer.NumNozzles - 1; i >= 0; --i)
        if (NozzleViewGeometry::SymbolPixels(SymbolCentre(i)).contains(p)) return i;
    return -1;
}

void frmNozzles::ReadDraggedPositions() {
    NozzleLayout& b = NozzleLayoutBuffer;
    const NozzleViewKind view = View();
    for (int16_t i : m_selected) {
        // v refers into the buffer, so the assignment below writes Ver in the rear view and Fwd in
        // the top view.
        float& v = view == NozzleViewKind::Rear ? b.Ver[i] : b.Fwd[i];
        // This must run while m_dragOffset still holds the drag; AreaMouseUp zeroes it only
        // afterwards.
        const QPointF moved = m_dragRuns.Moved(i, b.Hor[i], v, m_dragOffset.x(), m_dragOffset.y(), m_geo, view);
        b.Hor[i] = static_cast<float>(moved.x());
        v = static_cast<float>(moved.y());
    }
}

void frmNozzles::PaintArea(QPainter& p) const {
    const double h = m_geo.HalfSpan();
    const bool rear = View() == NozzleViewKind::Rear;
    const auto at = [this](double x, double y) { return Pixels(m_geo.ToArea(x, y)); };
    // The corner at the higher world y becomes the rectangle's top left, so boxes come out right
    // side up.
    const auto box = [&](double x0, double y0, double x1, double y1) { return QRectF(at(x0, y1), at(x1, y0)); };

    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 0));
    // The shape is drawn first, then the boom, the dotted centre cross, the symbols in index order
    // so later ones cover earlier ones as SymbolAt expects, and the band last.
    p.setBrush(kShapeColour);
    if (!m_scene.aerial()) {
        p.drawRect(box(-h, 0, h, 0.03 * h));
    } else if (rear) {
        const double y0 = -double(m_scene.boomVert);
        p.drawRect(box(-h, y0, h, y0 + 0.03 * h));
    } else if (m_scene.helicopter()) {
        const QPointF c = at(0, -double(m_scene.boomFwd));
        const double r = m_geo.K() * h / TwipsPerPixel;
        p.drawEllipse(c, r, r);
    } else {
        const double y0 = -double(m_scene.boomFwd);
        const QRectF wing = box(-h, y0, h, y0 + 0.2 * h);
        // The wing's corners are rounded by a quarter of its height.
        const double round = wing.height() / 4;
        p.drawRoundedRect(wing, round, round);
    }

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(at(-h, 0), at(h, 0));
    QPen dotted(Qt::black, 0, Qt::DotLine);
    p.setPen(dotted);
    // The centre cross reaches h/8 each way, or h, the rotor's edge, in a helicopter's top view.
    const double reach = !rear && m_scene.helicopter() ? h : h / 8;
    p.drawLine(at(0, -reach), at(0, reach));
    p.drawLine(at(-reach, 0), at(reach, 0));

    for (int i = 0; i < NozzleLayoutBuffer.NumNozzles; ++i)
        p.fillRect(NozzleViewGeometry::SymbolPixels(SymbolCentre(i)), m_symbolColour[i]);

    if (m_banding) {
        p.setPen(dotted);
        p.drawRect(QRectF(Pixels(m_band.topLeft()), Pixels(m_band.bottomRight())));
    }
}

void frmNozzles::AreaMouseDown(QPointF pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    // On a symbol, a press only records the drag's start and fixes the selection; a press on a
    // symbol already selected keeps the whole selection, so a drag then moves all of it.
    if (button != Qt::LeftButton) return;
    const QPointF at = MouseTwips(pixel);
    const int i = SymbolAt(pixel);
    if (i >= 0) {
        m_pressed = i;
        m_dragStart = at;
        m_dragOffset = {};
        Dragging = false;
        if (!IsSelected(i)) {
            if (!ModifierHeld(modifiers)) m_selected.clear();
            m_selected.append(static_cast<int16_t>(i));
        }
        ColourAllNozzles();
        return;
    }
    // A press on empty space starts a band with zero size at the press.
    m_banding = true;
    m_bandStart = at;
    m_band = QRectF(at, QSizeF(0, 0));
    picViewArea->update();
}

void frmNozzles::AreaMouseMove(QPointF pixel, Qt::MouseButtons buttons) {
    if (!(buttons & Qt::LeftButton)) return;
    const QPointF at = MouseTwips(pixel);
    if (m_pressed >= 0) {
        const QPointF d = at - m_dragStart;
        // The drag starts only once the mouse has moved far enough: 10 twips across and 12 down
        // give 244 and do not start one, 16 across gives 256 and does.
        if (!Dragging && d.x() * d.x() + d.y() * d.y() < kDragThreshold) return;
        Dragging = true;
        SetLayoutSource(1);
        m_dragOffset = d;
        picViewArea->update();
    } else if (m_banding) {
        // The band is normalised, so it can be drawn in any direction from its start.
        const double left = std::min(at.x(), m_bandStart.x());
        const double top = std::min(at.y(), m_bandStart.y());
        m_band = QRectF(left, top, std::fabs(at.x() - m_bandStart.x()), std::fabs(at.y() - m_bandStart.y()));
        picViewArea->update();
    }
}

void frmNozzles::AreaMouseUp(QPointF, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (button != Qt::LeftButton) return;
    if (m_pressed >= 0) {
        m_pressed = -1;
        // A press without a drag was a plain click; its selection was already made at the press.
        if (!Dragging) return;
        ReadDraggedPositions();
        Dragging = false;
        m_dragOffset = {};
        PlaceSelectedNozzles();
        ShowExtents();
        FillTable();
        return;
    }
    if (!m_banding) return;
    m_banding = false;
    // Without a modifier the band replaces the selection, otherwise it adds symbols not yet
    // selected, so none is listed twice.
    if (!ModifierHeld(modifiers)) m_selected.clear();
    for (int i = 0; i < NozzleLayoutBuffer.NumNozzles; ++i)
        if (!IsSelected(i) && NozzleViewGeometry::Overlaps(NozzleViewGeometry::SymbolRect(SymbolCentre(i)), m_band))
            m_selected.append(static_cast<int16_t>(i));
    PlaceAllNozzles();
}

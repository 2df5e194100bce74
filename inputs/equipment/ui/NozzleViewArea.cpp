#include "inputs/equipment/ui/NozzleViewArea.h"

#include <QMouseEvent>
#include <QPainter>

#include "inputs/equipment/ui/frmNozzles.h"

NozzleViewArea::NozzleViewArea(frmNozzles* form, QWidget* viewPort) : QWidget(viewPort), m_form(form) {
    setObjectName(QStringLiteral("picViewArea"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void NozzleViewArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    m_form->PaintArea(p);
}

void NozzleViewArea::mousePressEvent(QMouseEvent* event) {
    m_form->AreaMouseDown(event->position(), event->button(), event->modifiers());
}

void NozzleViewArea::mouseMoveEvent(QMouseEvent* event) { m_form->AreaMouseMove(event->position(), event->buttons()); }

void NozzleViewArea::mouseReleaseEvent(QMouseEvent* event) {
    m_form->AreaMouseUp(event->position(), event->button(), event->modifiers());
}

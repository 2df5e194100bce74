// The nozzle layout editor's drawing area (picViewArea): one painted
// square inside the view port, showing the boom, the aircraft or swath and
// a symbol per nozzle; its mouse events go to the editor.
#pragma once

#include <QWidget>

class frmNozzles;

class NozzleViewArea : public QWidget {
    Q_OBJECT
public:
    NozzleViewArea(frmNozzles* form, QWidget* viewPort);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    frmNozzles* m_form;
};

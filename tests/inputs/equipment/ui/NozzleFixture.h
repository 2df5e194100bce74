// Tests of the nozzle layout editor: the scenario of ScenarioTest with a
// layout of the test's own, and the window driven as the user drives it.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>

#include "core/platform/AppState.h"
#include "core/scenario/ResultData.h"
#include "inputs/equipment/NozzleTestData.h"
#include "inputs/equipment/ui/frmNozzles.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

class NozzleEditorTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        RD.Valid = -1;
    }

    static QTableWidget* Grid(QWidget* form) { return Child<QTableWidget>(form, QStringLiteral("grdNozzle")); }
    static QString Label(QWidget* form, const char* name) { return Child<QLabel>(form, QLatin1String(name))->text(); }
    static void Click(QWidget* form, const char* name) { Child<QAbstractButton>(form, QLatin1String(name))->click(); }

    // The table as the user reads it: per row its number and three cells.
    static QList<QStringList> Rows(QWidget* form) {
        QTableWidget* g = Grid(form);
        QList<QStringList> out;
        for (int r = 0; r < g->rowCount(); ++r) {
            QStringList row{g->model()->headerData(r, Qt::Vertical).toString()};
            for (int c = 0; c < 3; ++c) row << (g->item(r, c) ? g->item(r, c)->text() : QString());
            out << row;
        }
        return out;
    }
    static QStringList Column(QWidget* form, int c) {
        QStringList out;
        for (const QStringList& r : Rows(form)) out << r[c + 1];
        return out;
    }

    // The drawing area and a mouse action on it, at a pixel of the area.
    static QWidget* Area(QWidget* form) { return Child<QWidget>(form, QStringLiteral("picViewArea")); }
    static void Mouse(QWidget* area, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), button, held, modifiers);
        QApplication::sendEvent(area, &e);
    }
    static void Press(QWidget* area, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Mouse(area, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, m);
    }
    static void MoveTo(QWidget* area, QPoint at) {
        Mouse(area, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    static void Release(QWidget* area, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Mouse(area, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, m);
    }
    // The pixel of the area under the middle of nozzle i's symbol.
    static QPoint At(const frmNozzles& form, int i) {
        const QPointF c = form.SymbolCentre(i);
        return {int(std::floor(c.x() / 15)), int(std::floor(c.y() / 15))};
    }
    static void ClickNozzle(frmNozzles& form, int i, Qt::KeyboardModifiers m = Qt::NoModifier) {
        Press(Area(&form), At(form, i), m);
        Release(Area(&form), At(form, i), m);
    }
    // Drags nozzle i by (dx, dy) pixels in steps.
    static void Drag(frmNozzles& form, int i, int dx, int dy) {
        QWidget* area = Area(&form);
        const QPoint from = At(form, i);
        Press(area, from);
        for (int s = 1; s <= 4; ++s) MoveTo(area, from + QPoint(dx * s / 4, dy * s / 4));
        Release(area, from + QPoint(dx, dy));
    }
};

/*
 * Builds the grid of a regular nozzle row: three boxes for nozzle count, extent and spacing in
 * column 1, their captions in column 0, unit labels in column 2, and a wrapped note spanning all
 * three rows in column 3. Each caption is tied to its box through WatchTypedNumber. The grid is
 * returned with no parent layout or widget, so the caller must install it.
 */
#include "inputs/equipment/ui/RegularRowBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/platform/Twips.h"
#include "core/ui/TypedNumbers.h"

RegularRowBoxes AddRegularRowBoxes(QWidget* parent) {
    RegularRowBoxes b{};
    b.grid = new QGridLayout;
    const auto label = [parent](const QString& text, const QString& name) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        return l;
    };
    const auto box = [parent](const QString& name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        // 900 twips, converted for the screen, caps every box so the stretching note column takes
        // the spare width.
        e->setMaximumWidth(TwipsToPixels(900));
        return e;
    };
    b.nozzles = box(QStringLiteral("txtNozzles"));
    b.extent = box(QStringLiteral("txtExtent"));
    b.spacing = box(QStringLiteral("txtSpacing"));
    b.spacingUnits = label(QString(), QStringLiteral("lblSpacingUnits"));
    // Captures label by reference and needs the box already made, which is why the three boxes are
    // created before any caption.
    const auto caption = [&label](const QString& text, const QString& name, QLineEdit* box) {
        QLabel* l = label(text, name);
        WatchTypedNumber(box, l);
        return l;
    };
    b.grid->addWidget(caption(QStringLiteral("Nozzles:"), QStringLiteral("lblNozzles"), b.nozzles), 0, 0);
    b.grid->addWidget(b.nozzles, 0, 1);
    b.grid->addWidget(caption(QStringLiteral("Extent:"), QStringLiteral("lblExtent"), b.extent), 1, 0);
    b.grid->addWidget(b.extent, 1, 1);
    b.grid->addWidget(label(QStringLiteral("%"), QStringLiteral("lblExtentUnits")), 1, 2);
    b.grid->addWidget(caption(QStringLiteral("Spacing:"), QStringLiteral("lblSpacing"), b.spacing), 2, 0);
    b.grid->addWidget(b.spacing, 2, 1);
    b.grid->addWidget(b.spacingUnits, 2, 2);
    b.note = label(QStringLiteral("Enter values in any two boxes to generate regularly distributed nozzles."),
                   QStringLiteral("lblNote"));
    b.note->setWordWrap(true);
    b.note->setMinimumWidth(TwipsToPixels(1800));
    // The note occupies rows 0 to 2 of column 3, and the stretch on that column keeps columns 0 to
    // 2 at their natural width.
    b.grid->addWidget(b.note, 0, 3, 3, 1);
    b.grid->setColumnStretch(3, 1);
    return b;
}

#include "inputs/equipment/ui/RegularRowBoxes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/platform/Twips.h"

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
        e->setMaximumWidth(TwipsToPixels(900));
        return e;
    };
    b.nozzles = box(QStringLiteral("txtNozzles"));
    b.extent = box(QStringLiteral("txtExtent"));
    b.spacing = box(QStringLiteral("txtSpacing"));
    b.spacingUnits = label(QString(), QStringLiteral("lblSpacingUnits"));
    b.grid->addWidget(label(QStringLiteral("Nozzles:"), QStringLiteral("lblNozzles")), 0, 0);
    b.grid->addWidget(b.nozzles, 0, 1);
    b.grid->addWidget(label(QStringLiteral("Extent:"), QStringLiteral("lblExtent")), 1, 0);
    b.grid->addWidget(b.extent, 1, 1);
    b.grid->addWidget(label(QStringLiteral("%"), QStringLiteral("lblExtentUnits")), 1, 2);
    b.grid->addWidget(label(QStringLiteral("Spacing:"), QStringLiteral("lblSpacing")), 2, 0);
    b.grid->addWidget(b.spacing, 2, 1);
    b.grid->addWidget(b.spacingUnits, 2, 2);
    b.note = label(QStringLiteral("Enter values in any two boxes to generate regularly distributed nozzles."),
                   QStringLiteral("lblNote"));
    b.note->setWordWrap(true);
    b.note->setMinimumWidth(TwipsToPixels(1800));
    b.grid->addWidget(b.note, 0, 3, 3, 1);
    b.grid->setColumnStretch(3, 1);
    return b;
}

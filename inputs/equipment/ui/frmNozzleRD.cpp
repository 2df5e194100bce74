/*
 * Builds the regular-row dialog from the shared row boxes plus OK and Cancel, sizes it to fit its
 * caption, centres it and labels the spacing unit. OK closes it only once TypedNumbersOk accepts
 * the boxes, clearing Cancelled; Cancel, the close button and Esc all pass through
 * cmdCancel_Click, set Cancelled and close.
 */
#include "inputs/equipment/ui/frmNozzleRD.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TextFit.h"
#include "core/ui/TypedNumbers.h"
#include "inputs/equipment/ui/RegularRowBoxes.h"

frmNozzleRD::frmNozzleRD(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmNozzleRD"));
    setWindowTitle(QStringLiteral("Generate Regular Nozzle Distribution"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const RegularRowBoxes boxes = AddRegularRowBoxes(this);
    txtNozzles = boxes.nozzles;
    txtExtent = boxes.extent;
    txtSpacing = boxes.spacing;
    lblSpacingUnits = boxes.spacingUnits;

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only OK is a default button, so Enter in a box presses OK and never Cancel.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmNozzleRD::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmNozzleRD::cmdCancel_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes.grid);
    layout->addLayout(buttons);
    // Wide enough for the caption: the controls alone would cut it short.
    setFixedSize(sizeHint().expandedTo(QSize(CaptionWidth(this), 0)));

    // Load.
    CenterForm(this);
    lblSpacingUnits->setText(UnitsLabel(2));
    Cancelled = true;
}

void frmNozzleRD::cmdOK_Click() {
    // A refused box keeps the dialog open, with Cancelled still true.
    if (!TypedNumbersOk(this)) return;
    Cancelled = false;
    accept();
}

void frmNozzleRD::cmdCancel_Click() {
    Cancelled = true;
    // The base reject is called by name because the class's own reject override leads back here
    // and would loop.
    QDialog::reject();
}

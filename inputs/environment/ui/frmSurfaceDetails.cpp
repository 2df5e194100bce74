#include "inputs/environment/ui/frmSurfaceDetails.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/frmBigMsgBox.h"
#include "inputs/environment/ui/FormParts.h"

using envform::Button;
using envform::Named;

namespace {

const QStringList kCoverTypes = {
    QStringLiteral("Cover Types are specified by surface roughness, which represents the height (in feet or meters) "
                   "of the apparent surface cover on the ground beneath the aircraft and downwind. Surface roughness "
                   "influences the shape of the wind speed profile, and must be specified even if a canopy is "
                   "present, so as to recover the desired above-canopy wind speed profile."),
    QString(),
    QStringLiteral("Surface roughness is typically assumed to be 1/30 of the height of the actual surface cover.  "
                   "Some typical values are:"),
    QString(),
    QStringLiteral("0.0001 m - smooth ice"),
    QStringLiteral("0.0001 to 0.001 m - water"),
    QStringLiteral("0.0001 to 0.02 m - snow"),
    QStringLiteral("0.0003 m - desert sand"),
    QStringLiteral("0.001 to 0.01 m - bare soil (higher if plowed)"),
    QStringLiteral("0.003 to 0.01 m -  grass 0.02 to 0.1 m high"),
    QStringLiteral("0.04 to 0.10 m - grass 0.25 to 1 m high"),
    QStringLiteral("0.04 to 0.20 m - crops"),
    QStringLiteral("0.02 to 0.10 m - typical rural farmland"),
    QStringLiteral("0.5 to 1.0 m - orchards"),
    QStringLiteral("1.0 to 6.0 m - forests"),
    QStringLiteral("0.4 to 2.0 m - suburban/towns"),
    QStringLiteral("1.0 to 10.0 m - city centers"),
    QString(),
    QStringLiteral("Note that TOLMEX contains the following restrictions on surface roughness height:"),
    QString(),
    QStringLiteral("Any surface roughness above 0.0488 m (0.16 ft) will generate a WARNING message"),
    QStringLiteral("Any surface roughness above 1.0 m (3.28 ft) will generate an ERROR message"),
};

}  // namespace

frmSurfaceDetails::frmSurfaceDetails(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSurfaceDetails"));
    setWindowTitle(QStringLiteral("Surface Details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* g = new QGridLayout;
    const auto row = [g](int r, QLabel*& caption, const QString& text, const char* captionName, QLineEdit*& box,
                         const char* boxName, QLabel*& units, const char* unitsName) {
        caption = Named(new QLabel(text), captionName);
        box = Named(new QLineEdit, boxName);
        box->setAlignment(Qt::AlignRight);
        box->setMaximumWidth(100);
        units = Named(new QLabel, unitsName);
        WatchTypedNumber(box, caption);
        g->addWidget(caption, r, 0);
        g->addWidget(box, r, 1);
        g->addWidget(units, r, 2);
    };
    row(0, lblCanopyHeight, QStringLiteral("Surface Roughness:"), "lblCanopyHeight", txtCanopyHeight, "txtCanopyHeight",
        lblCanopyHeightUnits, "lblCanopyHeightUnits");
    row(1, lblNDRuff, QStringLiteral("Canopy Roughness:"), "lblNDRuff", txtNDRuff, "txtNDRuff", lblNDRuffUnits,
        "lblNDRuffUnits");
    row(2, lblNDDisp, QStringLiteral("Canopy Displacement:"), "lblNDDisp", txtNDDisp, "txtNDDisp", lblNDDispUnits,
        "lblNDDispUnits");
    g->setColumnStretch(2, 1);

    cmdCoverTypes = Button(QStringLiteral("Show Cover Types"), "cmdCoverTypes");
    cmdOK = Button(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = Button(QStringLiteral("&Cancel"), "cmdCancel");
    cmdOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCoverTypes);
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmSurfaceDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCoverTypes, &QPushButton::clicked, this, &frmSurfaceDetails::cmdCoverTypes_Click);

    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
    CenterForm(this);
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::SetSurfaceRoughness(float v) {
    m_surfaceRoughness = v;
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::SetCanopyRoughness(float v) {
    m_canopyRoughness = v;
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::SetCanopyDisplacement(float v) {
    m_canopyDisplacement = v;
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::SetCanopyHeight(float v) {
    m_canopyHeight = v;
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::SetCanopyType(int16_t v) {
    m_canopyType = v;
    UpdateSurfaceDisplay();
}

void frmSurfaceDetails::UpdateSurfaceDisplay() {
    const bool canopy = m_canopyType != 0;
    for (QWidget* w : {static_cast<QWidget*>(lblCanopyHeight), static_cast<QWidget*>(txtCanopyHeight),
                       static_cast<QWidget*>(cmdCoverTypes)})
        w->setEnabled(!canopy);
    for (QWidget* w : {lblNDRuff, lblNDRuffUnits, lblNDDisp, lblNDDispUnits}) w->setEnabled(canopy);
    txtNDRuff->setEnabled(canopy);
    txtNDDisp->setEnabled(canopy);
    if (canopy) {
        txtCanopyHeight->clear();
        // Lengths on the screen, fractions in the record.
        const auto show = [this](QLineEdit* box, float ratio) {
            ShowNumberAs(box, ratio, FormatValue(ToUserUnits(double(m_canopyHeight) * ratio, 2)));
        };
        show(txtNDRuff, m_canopyRoughness);
        show(txtNDDisp, m_canopyDisplacement);
    } else {
        ShowNumber(txtCanopyHeight, m_surfaceRoughness, 2);
        txtNDRuff->clear();
        txtNDDisp->clear();
    }
    for (QLabel* units : {lblCanopyHeightUnits, lblNDRuffUnits, lblNDDispUnits}) units->setText(UnitsLabel(2));
}

bool frmSurfaceDetails::HoldsNumber(QLineEdit* box, const QLabel* caption) {
    // An empty box; any other text that is not a number has been refused.
    if (BeginsWithNumber(box->text())) return true;
    MsgBox(QStringLiteral("Please enter a number for ") + caption->text(), MsgButtons::OK, MsgIcon::Exclamation);
    box->setFocus();
    return false;
}

float frmSurfaceDetails::Ratio(const QLineEdit* box) const {
    if (!BoxEdited(box)) return BoxNumber(box);
    return static_cast<float>(double(TypedValue(box->text(), 2)) / m_canopyHeight);
}

void frmSurfaceDetails::cmdOK_Click() {
    if (!TypedNumbersOk(this)) return;
    const bool canopy = m_canopyType != 0;
    if (!canopy && !HoldsNumber(txtCanopyHeight, lblCanopyHeight)) return;
    if (canopy && !HoldsNumber(txtNDRuff, lblNDRuff)) return;
    if (canopy && !HoldsNumber(txtNDDisp, lblNDDisp)) return;
    if (canopy && !(m_canopyHeight > 0)) {
        // A length cannot become a fraction of no height.
        MsgBox(QStringLiteral("The canopy has no height, so its roughness and displacement cannot be stored as "
                              "fractions of it. Give the canopy a height in the Canopy window first."),
               MsgButtons::OK, MsgIcon::Exclamation);
        txtNDRuff->setFocus();
        return;
    }
    if (canopy) {
        m_canopyRoughness = Ratio(txtNDRuff);
        m_canopyDisplacement = Ratio(txtNDDisp);
    } else {
        m_surfaceRoughness = BoxNumber(txtCanopyHeight, 2);
    }
    m_cancelled = false;
    accept();
}

void frmSurfaceDetails::cmdCoverTypes_Click() {
    frmBigMsgBox box(this);
    box.setWindowTitle(QStringLiteral("Cover Types"));
    box.SetPrompt(kCoverTypes.join(QStringLiteral("\r\n")));
    box.SetSizeTwips(6800, 6600);
    box.SetHelpContextID(1572);
    CenterForm(&box);
    box.exec();
}

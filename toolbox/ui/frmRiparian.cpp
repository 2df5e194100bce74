#include "toolbox/ui/frmRiparian.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "engine/EngineApi.h"

namespace {

QLineEdit* NamedBox(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(TwipsToPixels(1000));
    return b;
}

}  // namespace

frmRiparian::frmRiparian(const QString& streamDistText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRiparian"));
    setWindowTitle(QStringLiteral("Riparian Barrier"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraRiparian"));
    txtRipDist = NamedBox(frame, "txtRipDist");
    txtRipDist->setEnabled(false);
    txtStreamDist = NamedBox(frame, "txtStreamDist");
    txtStreamDist->setEnabled(false);
    txtHeight = NamedBox(frame, "txtHeight");
    txtPorosity = NamedBox(frame, "txtPorosity");
    txtElementSize = NamedBox(frame, "txtElementSize");
    cboElementType = new QComboBox(frame);
    cboElementType->setObjectName(QStringLiteral("cboElementType"));
    lblRipDistUnits = NewLabel(QString(), frame, "lblRipDistUnits");
    lblStreamDistUnits = NewLabel(QString(), frame, "lblStreamDistUnits");
    lblHeightUnits = NewLabel(QString(), frame, "lblHeightUnits");
    lblElementSizeUnits = NewLabel(QString(), frame, "lblElementSizeUnits");

    struct Row {
        const char* label;
        QWidget* input;
        QLabel* units;
    };
    const Row rows[] = {
        {"Distance From Edge of Application Area to Riparian Barrier:", txtRipDist, lblRipDistUnits},
        {"Distance From Edge of Application Area to Center of Stream:", txtStreamDist, lblStreamDistUnits},
        {"Height:", txtHeight, lblHeightUnits},
        {"Porosity:", txtPorosity, nullptr},
        {"Element Size:", txtElementSize, lblElementSizeUnits},
        {"Element Type:", cboElementType, nullptr},
    };
    auto* grid = new QGridLayout(frame);
    int r = 0;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), frame);
        if (auto* box = qobject_cast<QLineEdit*>(row.input)) WatchTypedNumber(box, label);
        grid->addWidget(label, r, 0, Qt::AlignRight);
        grid->addWidget(row.input, r, 1);
        if (row.units) grid->addWidget(row.units, r, 2);
        ++r;
    }
    grid->setColumnMinimumWidth(2, TwipsToPixels(500));

    cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK", this);
    cmdOK->setDefault(true);
    cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmRiparian::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRiparian::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    // Load.
    Cancelled = -1;
    for (QLabel* l : {lblRipDistUnits, lblStreamDistUnits, lblHeightUnits}) l->setText(UnitsLabel(2));
    lblElementSizeUnits->setText(UnitsLabel(23));
    cboElementType->clear();
    cboElementType->addItems({QStringLiteral("Flat Plate"), QStringLiteral("Cylinder"), QStringLiteral("Sphere")});
    InitRiparianInputs(streamDistText);
    setFixedSize(sizeHint());
    CenterForm(this);
}

void frmRiparian::InitRiparianInputs(const QString& streamDistText) {
    txtRipDist->setText(GeneralNumber(ToUserUnits(UD.Control.FluxPlane, 2)));
    txtStreamDist->setText(streamDistText);
    txtHeight->setText(QStringLiteral("0"));
    txtPorosity->setText(QStringLiteral("0"));
    txtElementSize->setText(QStringLiteral("0"));
    cboElementType->setCurrentIndex(0);
}

void frmRiparian::cmdOK_Click() {
    if (!TypedNumbersOk(this)) return;
    float height = FromUserUnits(LeadingNumber(txtHeight->text()), 2);
    float porosity = static_cast<float>(LeadingNumber(txtPorosity->text()));
    float size = FromUserUnits(LeadingNumber(txtElementSize->text()), 23);
    int32_t type = cboElementType->currentIndex();
    float streamDist = FromUserUnits(LeadingNumber(txtStreamDist->text()), 2);
    float factor = 0;
    Engine().tqrbr(&height, &porosity, &size, &type, &streamDist, &factor);
    RipFact = factor;
    if (Prefs.SuppressModelFeatureWarnings != -1)
        MsgBox(QStringLiteral("The engineering approach implemented in this ") +
                   QStringLiteral("feature is based on previous published work ") +
                   QStringLiteral("but has not been validated in this context."),
               MsgButtons::OK, MsgIcon::Information);
    Cancelled = 0;
    hide();
    QDialog::done(QDialog::Accepted);
}

void frmRiparian::cmdCancel_Click() {
    Cancelled = -1;
    QDialog::done(QDialog::Rejected);
}

void frmRiparian::reject() { cmdCancel_Click(); }

void frmRiparian::closeEvent(QCloseEvent* event) {
    Cancelled = -1;
    QDialog::closeEvent(event);
}

#include "inputs/equipment/ui/frmDropParam.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "core/text/Format.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/platform/Prompt.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/TextFit.h"
#include "engine/EngineApi.h"
#include "inputs/equipment/DropSizeSources.h"
#include "inputs/equipment/ui/DropDistTarget.h"
#include "inputs/equipment/ui/DropModelParts.h"

frmDropParam::frmDropParam(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDropParam"));
    setWindowTitle(QStringLiteral("Parametric Drop Size Distribution"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* values = new QGridLayout;
    txtVMD = Named(new QLineEdit(this), "txtVMD");
    txtRelSpan = Named(new QLineEdit(this), "txtRelSpan");
    values->addWidget(NumberCaption(QStringLiteral("D<sub>V0.5</sub> :"), txtVMD, this), 0, 0, Qt::AlignRight);
    values->addWidget(txtVMD, 0, 1);
    values->addWidget(NewLabel(QStringLiteral("µm"), this), 0, 2);
    values->addWidget(NumberCaption(QStringLiteral("Relative Span:"), txtRelSpan, this), 1, 0, Qt::AlignRight);
    values->addWidget(txtRelSpan, 1, 1);

    QGroupBox* fraConvert = ConvertFrame(this, chkConvert);
    QGroupBox* fraOutput = SprayTypeFrame(this, optSprayType, chkSwathDispAdjust);
    QHBoxLayout* buttons = DialogButtons(this, [this] { cmdOK_Click(); }, [this] { reject(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(values);
    layout->addWidget(fraConvert);
    layout->addWidget(fraOutput);
    layout->addLayout(buttons);

    // Every use starts afresh: empty boxes, conversion on, classification.
    chkConvert->setChecked(true);
    optSprayType[0]->setChecked(true);
    if (UD.Tier < 3) {
        optSprayType[1]->setEnabled(false);
        optSprayType[2]->setEnabled(false);
    }
    Canceled = true;
    // Wide enough for the caption: the controls alone would cut it short.
    setFixedSize(sizeHint().expandedTo(QSize(CaptionWidth(this), 0)));
    CenterForm(this);
}

float frmDropParam::Dv05() const { return TypedValue(txtVMD->text()); }
float frmDropParam::RelSpan() const { return TypedValue(txtRelSpan->text()); }

int32_t frmDropParam::SprayType() const {
    for (int i = 0; i < 3; ++i)
        if (optSprayType[i]->isChecked()) return i;
    return 0;
}

int32_t frmDropParam::Convert() const { return chkConvert->isChecked() ? 1 : 0; }
bool frmDropParam::AdjustSwathDisp() const { return chkSwathDispAdjust->isChecked(); }

void frmDropParam::cmdOK_Click() {
    if (!TypedNumbersOk(this)) return;
    // An empty box reads as 0 and is refused with it.
    if (!(Dv05() > 0)) {
        MsgBox(QStringLiteral("Invalid Dv0.5"), MsgButtons::OK, MsgIcon::Exclamation);
        txtVMD->setFocus();
        return;
    }
    if (!(RelSpan() > 0)) {
        MsgBox(QStringLiteral("Invalid Relative Span"), MsgButtons::OK, MsgIcon::Exclamation);
        txtRelSpan->setFocus();
        return;
    }
    Canceled = false;
    accept();
}

void frmDropParam::reject() {
    Canceled = true;
    QDialog::reject();
}

void ParametricCommand(QWidget* parent, DropDistTarget& target) {
    frmDropParam dialog(parent);
    dialog.exec();
    if (dialog.Canceled) return;

    int32_t sprayType = dialog.SprayType();
    int32_t convert = dialog.Convert();
    float dv05 = dialog.Dv05();
    float span = dialog.RelSpan();
    const bool adjust = dialog.AdjustSwathDisp();

    // The spectrum is named by what made it: the parameters as typed, or
    // the reference category whose classes the library holds.
    QString name = ParametricSpectrumName(dv05, span);
    DropSizeData record;
    int32_t category = -1, n = 0;
    Engine().tqparm(&sprayType, &category, &convert, &dv05, &span, &n, record.Diam.data(), record.Frac.data());
    record.NumDrop = static_cast<int16_t>(std::clamp<int32_t>(n, 0, kMaxDropClasses));
    target.SetAdjustSwathDisp(0, 0);
    if (category >= 0) {
        // The library's classes of the category; the engine's stay when it
        // has no such row.
        record.Category = -1;
        LoadBasicDSD(category, record);
        if (record.Category == category) name = TrimBlanks(record.Name);
        if (adjust) {
            float value = 0;
            BasicDSDSwathDisp(category, value);
            target.SetAdjustSwathDisp(-1, value);
        }
    }
    target.ArrayToGrid(record.NumDrop, record.Diam, record.Frac);
    target.ShowName(name);
}

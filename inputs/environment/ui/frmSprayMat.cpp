/*
 * Builds and runs the spray material editor: the name, an evaporation switch, the spray volume
 * rate and its unit, the active and nonvolatile fractions, and a tank mix. The fractions are shown
 * as rates per area when UD.FullMode is 0. Calc runs the direction picked by the two input
 * buttons, either fractions to tank mix or tank mix to fractions, then fills the other side's
 * boxes and draws a pie of the mix. Any edit to a calculation input clears those outputs and
 * disables OK until the next successful Calc. ChangeEventsEnabled is switched off while the code
 * fills boxes itself, and the handlers that check it ignore those changes. OK checks the typed
 * numbers, writes UD.SprayMaterial, marks the data changed and the results stale.
 */
#include "inputs/environment/ui/frmSprayMat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "core/text/Errors.h"
#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/equipment/SprayRate.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "inputs/environment/SprayMaterialCalc.h"
#include "inputs/environment/draw/PieChart.h"
#include "inputs/environment/ui/FormParts.h"

using envform::Named;

namespace {

// The form name, passed together with each handler's name to HandleEvent and PassOn.
const QString kForm = QStringLiteral("frmSprayMat");

// A number typed in a single-precision box, as text for the error report.
QString SingleText(float v) { return QString::number(double(v), 'g', 7); }

// Number boxes are right-aligned and at most 90 pixels wide, so the unit columns beside them take
// the spare room.
QLineEdit* NumberEdit(const char* name) {
    auto* box = Named(new QLineEdit, name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(90);
    return box;
}

}  // namespace

// ---------------------------------------------------------------------------
// The pie

PieChart::PieChart(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
    // Keeping its size while hidden lets the dialog hide the pie between calculations without the
    // tank mix layout moving.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

// Values and labels are paired by index; at paint time, any value beyond the end of the label list
// gets an empty label.
void PieChart::SetData(const QList<double>& values, const QStringList& labels) {
    m_values = values;
    m_labels = labels;
    update();
}

QSize PieChart::sizeHint() const { return {320, 130}; }

void PieChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QList<PieSlice> slices;
    for (int i = 0; i < m_values.size(); ++i) slices.append({m_values[i], m_labels.value(i)});
    DrawPieChart(painter, QRectF(rect()), slices);
}

// ---------------------------------------------------------------------------
// Building

frmSprayMat::frmSprayMat(QWidget* parent) : QDialog(parent) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("Spray Material"));
    // The title bar carries only a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraProperties = Named(new QGroupBox(QStringLiteral("Properties")), "fraProperties");
    auto* props = new QGridLayout(fraProperties);
    txtName = Named(new QLineEdit, "txtName");
    chkEvaporation = Named(new QCheckBox(QStringLiteral("Spray Material Evaporates")), "chkEvaporation");
    txtFlowRate = NumberEdit("txtFlowRate");
    cboFlowRateUnits = Named(new QComboBox, "cboFlowRateUnits");
    props->addWidget(new QLabel(QStringLiteral("Name:")), 0, 0);
    props->addWidget(txtName, 0, 1, 1, 2);
    props->addWidget(chkEvaporation, 1, 0, 1, 3);
    props->addWidget(NumberCaption(QStringLiteral("Spray Volume Rate:"), txtFlowRate), 2, 0);
    props->addWidget(txtFlowRate, 2, 1);
    props->addWidget(cboFlowRateUnits, 2, 2);
    props->setColumnStretch(2, 1);

    fraRates = Named(new QGroupBox(QStringLiteral("Fractions")), "fraRates");
    auto* rates = new QGridLayout(fraRates);
    lblActive = Named(new QLabel, "lblActive");
    txtActive = NumberEdit("txtActive");
    lblActiveUnits = Named(new QLabel, "lblActiveUnits");
    lblNonvol = Named(new QLabel, "lblNonvol");
    txtNonvol = NumberEdit("txtNonvol");
    lblNonvolUnits = Named(new QLabel, "lblNonvolUnits");
    WatchTypedNumber(txtActive, lblActive);
    WatchTypedNumber(txtNonvol, lblNonvol);
    rates->addWidget(lblActive, 0, 0);
    rates->addWidget(txtActive, 0, 1);
    rates->addWidget(lblActiveUnits, 0, 2);
    rates->addWidget(lblNonvol, 1, 0);
    rates->addWidget(txtNonvol, 1, 1);
    rates->addWidget(lblNonvolUnits, 1, 2);
    rates->setColumnStretch(2, 1);

    auto* control = Named(new QGroupBox(QStringLiteral("Calculation Control")), "fraCalcControl");
    auto* controlRow = new QHBoxLayout(control);
    optInputSelect[0] = Named(new QRadioButton(QStringLiteral("Fractions")), "optInputSelect_0");
    optInputSelect[1] = Named(new QRadioButton(QStringLiteral("Tank Mix")), "optInputSelect_1");
    cmdCalc = Named(new QPushButton(QStringLiteral("Calc")), "cmdCalc");
    controlRow->addWidget(new QLabel(QStringLiteral("Enter")));
    controlRow->addWidget(optInputSelect[0]);
    controlRow->addWidget(optInputSelect[1]);
    controlRow->addStretch(1);
    controlRow->addWidget(cmdCalc);

    fraTankMix = Named(new QGroupBox(QStringLiteral("Tank Mix")), "fraTankMix");
    auto* mix = new QGridLayout(fraTankMix);
    // Builds one tank mix frame: a percentage row, plus a nonvolatile fraction row only when a box
    // is given (the carrier frame passes none).
    const auto part = [](const QString& caption, const char* name, QLineEdit* percent, const QString& nvCaption,
                         QLineEdit* nv) {
        auto* frame = Named(new QGroupBox(caption), name);
        auto* g = new QGridLayout(frame);
        g->addWidget(new QLabel(QStringLiteral("% of Tank Mix:")), 0, 0);
        g->addWidget(percent, 0, 1);
        WatchTypedNumber(percent, caption + QStringLiteral(", % of Tank Mix"));
        if (nv) {
            QLabel* label = NumberCaption(nvCaption, nv);
            label->setWordWrap(true);
            g->addWidget(label, 1, 0);
            g->addWidget(nv, 1, 1);
        }
        g->setColumnStretch(0, 1);
        return frame;
    };
    txtTankActivePercent = NumberEdit("txtTankActivePercent");
    txtActiveNVFrac = NumberEdit("txtActiveNVFrac");
    txtTankAdditivePercent = NumberEdit("txtTankAdditivePercent");
    txtAdditiveNVFrac = NumberEdit("txtAdditiveNVFrac");
    txtTankWaterPercent = NumberEdit("txtTankWaterPercent");
    txtTotalPercent = NumberEdit("txtTotalPercent");
    mix->addWidget(part(QStringLiteral("Active Solution"), "fraActive", txtTankActivePercent,
                        QStringLiteral("Fraction of Active Solution that is nonvolatile:"), txtActiveNVFrac),
                   0, 0);
    mix->addWidget(part(QStringLiteral("Additive Solution(s)"), "fraAdditive", txtTankAdditivePercent,
                        QStringLiteral("Fraction of Additive Solution(s) that is nonvolatile:"), txtAdditiveNVFrac),
                   0, 1);
    mix->addWidget(part(QStringLiteral("Carrier"), "fraCarrier", txtTankWaterPercent, QString(), nullptr), 1, 0);
    auto* total = Named(new QGroupBox(QStringLiteral("Total")), "fraTotal");
    auto* totalRow = new QHBoxLayout(total);
    totalRow->addWidget(new QLabel(QStringLiteral("% of Tank Mix")));
    totalRow->addWidget(txtTotalPercent);
    mix->addWidget(total, 1, 1);
    chtSummary = Named(new PieChart, "chtSummary");
    mix->addWidget(chtSummary, 2, 0, 1, 2);
    lblMessage = Named(new QLabel, "lblMessage");
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    QPalette red = lblMessage->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMessage->setPalette(red);
    // Room for two lines is reserved, so a message appearing or clearing does not resize the
    // layout.
    lblMessage->setMinimumHeight(lblMessage->fontMetrics().height() * 2 + 4);
    mix->addWidget(lblMessage, 3, 0, 1, 2);
    // Carrier and total are outputs of both directions, so they are always read-only and drawn in
    // the window colour.
    for (QLineEdit* locked : {txtTankWaterPercent, txtTotalPercent}) {
        locked->setReadOnly(true);
        QPalette p = locked->palette();
        p.setColor(QPalette::Base, fraProperties->palette().color(QPalette::Window));
        locked->setPalette(p);
    }

    cmdOK = envform::Button(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = envform::Button(QStringLiteral("&Cancel"), "cmdCancel");
    // Enter calculates; Esc cancels (the dialog's reject).
    cmdCalc->setAutoDefault(false);
    cmdCalc->setDefault(true);

    auto* left = new QVBoxLayout;
    left->addWidget(fraProperties);
    left->addWidget(fraRates);
    left->addWidget(control);
    left->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    left->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addWidget(fraTankMix, 1);

    connect(cmdCalc, &QPushButton::clicked, this, &frmSprayMat::cmdCalc_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmSprayMat::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSprayMat::cmdCancel_Click);
    connect(chkEvaporation, &QCheckBox::toggled, this, &frmSprayMat::chkEvaporation_Click);
    connect(cboFlowRateUnits, &QComboBox::currentIndexChanged, this, &frmSprayMat::cboFlowRateUnits_Click);
    // toggled also fires for the button that turns off; only the one turning on calls the handler,
    // so each switch runs it once.
    for (QRadioButton* o : optInputSelect)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on) optInputSelect_Click();
        });
    const std::pair<QLineEdit*, const char*> calcBoxes[] = {
        {txtActive, "txtActive_Change"},
        {txtActiveNVFrac, "txtActiveNVFrac_Change"},
        {txtAdditiveNVFrac, "txtAdditiveNVFrac_Change"},
        {txtNonvol, "txtNonvol_Change"},
        {txtTankActivePercent, "txtTankActivePercent_Change"},
        {txtTankAdditivePercent, "txtTankAdditivePercent_Change"},
    };
    // Each box reports under its own handler name. The init-capture copies the structured binding,
    // which a lambda cannot capture directly before C++20.
    for (const auto& [box, handler] : calcBoxes)
        connect(box, &QLineEdit::textChanged, this, [this, handler = handler] { CalcBox_Change(handler); });

    // The dialog is at least 760 by 420 pixels. Form_Load runs last, after the connections, so
    // checking an input button there already locks the right boxes.
    resize(sizeHint().expandedTo(QSize(760, 420)));
    Form_Load();
}

// Runs the dialog modally on the stack; the result is true only when OK stored the data.
bool frmSprayMat::Show(QWidget* parent) {
    frmSprayMat form(parent);
    return form.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------
// Presentation helpers

int16_t frmSprayMat::RateKind(int index) const {
    // The unit kind for the rate box: 11 when UD.ApplicationType is non-zero; otherwise 12 for the
    // first list entry, and 13 for the second entry or for no selection (-1).
    if (UD.ApplicationType != 0) return 11;
    return index != 0 ? 13 : 12;
}

float frmSprayMat::RateValue() const { return BoxNumber(txtFlowRate, RateKind(cboFlowRateUnits->currentIndex())); }

// The material rate basis is SGNonvol times the spray volume rate converted by VolumeRatePerArea.
// The unit index passed is the list's index, or 0 when the list holds its single entry. A material
// fraction times this basis gives the rate shown.
double frmSprayMat::RateBasis() const {
    const int16_t units = UD.ApplicationType != 0 ? 0 : static_cast<int16_t>(cboFlowRateUnits->currentIndex());
    return double(UD.SprayMaterial.SGNonvol) * VolumeRatePerArea(RateValue(), units, UD.ApplicationType, UD);
}

// In fraction presentation the box shows the fraction itself. In rate presentation it shows
// fraction × basis in kind-11 user units but keeps the fraction as its number, and the basis used
// is saved in m_shownBasis[box]. For example, 0.2 on a basis of 50 shows 10 before unit
// conversion.
void frmSprayMat::ShowMaterial(int box, float fraction) {
    QLineEdit* edit = box == 0 ? txtActive : txtNonvol;
    if (!RatePresentation()) {
        ShowNumber(edit, fraction);
        return;
    }
    const double basis = RateBasis();
    ShowNumberAs(edit, fraction, FormatValue(ToUserUnits(double(fraction) * basis, 11)));
    m_shownBasis[box] = basis;
}

// Reads a box back as a fraction. Fraction presentation returns the box's number. In rate
// presentation, a typed text in kind 11 is divided by the current basis, and a basis of zero or
// less gives 0.
float frmSprayMat::MaterialFraction(int box) const {
    const QLineEdit* edit = box == 0 ? txtActive : txtNonvol;
    if (!RatePresentation()) return BoxNumber(edit);
    const double basis = RateBasis();
    if (!BoxEdited(edit)) {
        // The rate shown stays; the fraction follows a changed volume rate.
        const float held = BoxNumber(edit);
        if (basis == m_shownBasis[box]) return held;
        // For example, a held fraction of 0.2 shown on a basis of 50, with the basis now 100,
        // gives 0.1, which keeps the rate at 10.
        return basis > 0 ? static_cast<float>(double(held) * m_shownBasis[box] / basis) : 0.0f;
    }
    return basis > 0 ? static_cast<float>(double(TypedValue(edit->text(), 11)) / basis) : 0.0f;
}

void frmSprayMat::ShowPercent(QLineEdit* box, float fraction) {
    ShowNumberAs(box, fraction, FormatValue(double(fraction) * 100));
}

float frmSprayMat::PercentFraction(const QLineEdit* box) {
    // An untouched box returns its kept fraction, so a shown percentage never loses precision
    // through its text; a typed text is divided by 100.
    return BoxEdited(box) ? TypedValue(box->text()) / 100.0f : BoxNumber(box);
}

// ---------------------------------------------------------------------------
// Loading

void frmSprayMat::Form_Load() {
    // Runs once, from the constructor, after all widgets and connections exist.
    HandleEvent(QStringLiteral("Form_Load"), kForm, [this] {
        CenterForm(this);
        const SprayMaterialData& m = UD.SprayMaterial;
        // Rates per area are shown only when UD.FullMode is 0, and this choice holds for the
        // dialog's whole life.
        m_ratePresentation = UD.FullMode == 0;
        if (RatePresentation()) {
            lblActive->setText(QStringLiteral("Active Rate:"));
            lblNonvol->setText(QStringLiteral("Nonvol. Rate:"));
            lblActiveUnits->setText(UnitsLabel(11));
            lblNonvolUnits->setText(UnitsLabel(11));
        } else {
            lblActive->setText(QStringLiteral("Active Fraction:"));
            lblNonvol->setText(QStringLiteral("Nonvol. Fraction:"));
            lblActiveUnits->clear();
            lblNonvolUnits->clear();
        }

        // Switched off while the boxes and the list are filled, so the textChanged handlers do not
        // clear outputs and the unit list handler does not convert.
        ChangeEventsEnabled = false;
        cboFlowRateUnits->clear();
        // The list offers two rate units when UD.ApplicationType is 0, and one otherwise.
        if (UD.ApplicationType == 0)
            cboFlowRateUnits->addItems({UnitsLabel(12), UnitsLabel(13)});
        else
            cboFlowRateUnits->addItem(UnitsLabel(11));

        // Trailing spaces of the stored name are dropped for display; FormToData strips them again
        // before storing.
        QString name = m.Name;
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        txtName->setText(name);
        chkEvaporation->setChecked(m.Evaporates != 0);

        // The rate first: a material rate is shown on it.
        if (UD.ApplicationType != 0) {
            cboFlowRateUnits->setCurrentIndex(0);
        } else {
            // A stored unit outside 0..1 leaves the list with no selection.
            cboFlowRateUnits->setCurrentIndex(m.RateUnits >= 0 && m.RateUnits <= 1 ? m.RateUnits : -1);
        }
        m_rateIndex = cboFlowRateUnits->currentIndex();
        // The box's unit kind follows the stored RateUnits, not the list's index.
        ShowNumber(txtFlowRate, m.SprayVolumeRate, RateKind(m.RateUnits));
        ShowMaterial(0, m.ActiveFrac);
        ShowMaterial(1, m.NonvolFrac);

        ShowPercent(txtTankActivePercent, m.TankActiveFrac);
        ShowNumber(txtActiveNVFrac, m.ActiveNVFrac);
        ShowPercent(txtTankAdditivePercent, m.TankAdditiveFrac);
        ShowNumber(txtAdditiveNVFrac, m.AdditiveNVFrac);
        ChangeEventsEnabled = true;

        // OK stays disabled until Calculate succeeds. If InputSelect is neither 0 nor 1, no button
        // is checked, Calculate does nothing and OK stays off.
        cmdOK->setEnabled(false);
        chtSummary->hide();
        if (m.InputSelect == 0 || m.InputSelect == 1) optInputSelect[m.InputSelect]->setChecked(true);
        Calculate();
    });
}

// ---------------------------------------------------------------------------
// Calculating

void frmSprayMat::Calculate() {
    // A box whose text is not a number stops the calculation. Otherwise the checked input button
    // picks the direction, and with neither button checked nothing runs.
    PassOn(QStringLiteral("Calculate"), kForm, nullptr, [this] {
        if (!TypedNumbersOk(this)) return;
        if (optInputSelect[0]->isChecked())
            CalculateWithRates();
        else if (optInputSelect[1]->isChecked())
            CalculateWithTankMix();
    });
}

void frmSprayMat::ClearOutputControls() {
    // Clears only the boxes that the checked direction fills. For fractions input these are the
    // tank percentages, carrier and total; for tank mix input, the active, nonvolatile, carrier
    // and total boxes.
    PassOn(QStringLiteral("ClearOutputControls"), kForm, nullptr, [this] {
        lblMessage->setText(QStringLiteral("Click Calc or press Enter to calculate"));
        chtSummary->hide();
        {
            // Quiet holds ChangeEventsEnabled for this scope, so the cleared boxes' textChanged
            // handlers do nothing.
            envform::Quiet quiet(ChangeEventsEnabled);
            if (optInputSelect[0]->isChecked())
                for (QLineEdit* b : {txtTankActivePercent, txtTankAdditivePercent, txtTankWaterPercent, txtTotalPercent})
                    b->clear();
            else if (optInputSelect[1]->isChecked())
                for (QLineEdit* b : {txtNonvol, txtActive, txtTankWaterPercent, txtTotalPercent}) b->clear();
        }
        cmdOK->setEnabled(false);
    });
}

void frmSprayMat::CalculateWithTankMix() {
    PassOn(QStringLiteral("CalculateWithTankMix"), kForm, nullptr, [this] {
        // The outputs are cleared first, so a failed calculation leaves only its message, with OK
        // disabled.
        ClearOutputControls();
        // Tank percentages are read as fractions, so a typed 25 gives 0.25.
        const MaterialCalcResult r = ::CalculateWithTankMix(
            PercentFraction(txtTankActivePercent), PercentFraction(txtTankAdditivePercent), BoxNumber(txtActiveNVFrac),
            BoxNumber(txtAdditiveNVFrac));
        if (!r.ok()) {
            lblMessage->setText(r.message);
            return;
        }
        lblMessage->clear();
        {
            envform::Quiet quiet(ChangeEventsEnabled);
            // Filled quietly so the outputs do not trigger the clear handlers; ShowMaterial turns
            // the fractions into rates when rates are shown.
            ShowMaterial(1, r.nonvol);
            ShowMaterial(0, r.active);
            ShowPercent(txtTankWaterPercent, r.carrier);
            ShowPercent(txtTotalPercent, r.total);
        }
        UpdatePieChart(r.slices[0], r.slices[1], r.slices[2], chkEvaporation->isChecked());
        cmdOK->setEnabled(true);
    });
}

void frmSprayMat::CalculateWithRates() {
    PassOn(QStringLiteral("CalculateWithRates"), kForm, nullptr, [this] {
        ClearOutputControls();
        // MaterialFraction turns any rates shown back into fractions before the calculation.
        const MaterialCalcResult r = ::CalculateWithRates(MaterialFraction(0), MaterialFraction(1),
                                                          BoxNumber(txtActiveNVFrac), BoxNumber(txtAdditiveNVFrac));
        if (!r.ok()) {
            lblMessage->setText(r.message);
            return;
        }
        lblMessage->clear();
        {
            envform::Quiet quiet(ChangeEventsEnabled);
            ShowPercent(txtTankActivePercent, r.tankActive);
            ShowPercent(txtTankAdditivePercent, r.tankAdditive);
            ShowPercent(txtTankWaterPercent, r.carrier);
            ShowPercent(txtTotalPercent, r.total);
        }
        UpdatePieChart(r.slices[0], r.slices[1], r.slices[2], chkEvaporation->isChecked());
        cmdOK->setEnabled(true);
    });
}

void frmSprayMat::UpdatePieChart(float TankActNVfrac, float TankAddNVfrac, float TankVolFrac, bool EvaporationFlag) {
    // The parameters are passed to PassOn as text, with seven significant digits for the floats.
    auto args = std::make_shared<ErrorArguments>();
    args->Add(QStringLiteral("TankActNVfrac"), SingleText(TankActNVfrac));
    args->Add(QStringLiteral("TankAddNVfrac"), SingleText(TankAddNVfrac));
    args->Add(QStringLiteral("TankVolFrac"), SingleText(TankVolFrac));
    args->Add(QStringLiteral("EvaporationFlag"), FlagText(EvaporationFlag));
    PassOn(QStringLiteral("UpdatePieChart"), kForm, args, [&] {
        // The third slice is captioned as volatiles when the material evaporates, and as other
        // nonvolatiles otherwise.
        const QString captions[] = {
            QStringLiteral("Nonvolatile Active"),
            QStringLiteral("Nonvolatile Additive(s)"),
            EvaporationFlag ? QStringLiteral("Volatiles") : QStringLiteral("Other Nonvolatiles"),
        };
        const float slices[] = {TankActNVfrac, TankAddNVfrac, TankVolFrac};
        QList<double> values;
        QStringList labels;
        for (int c = 0; c < 3; ++c) {
            // The chart keeps each point as a single-precision percentage.
            const float point = slices[c] * 100.0f;
            // For example, a slice of 0.125 becomes the point 12.5, and its label ends in the
            // formatted 12.5 followed by %.
            values.append(point);
            labels.append(captions[c] + QStringLiteral(" (") + FormatValue(point) + QStringLiteral(" %)"));
        }
        chtSummary->SetData(values, labels);
        chtSummary->show();
    });
}

void frmSprayMat::UpdateInputControls() {
    PassOn(QStringLiteral("UpdateInputControls"), kForm, nullptr, [this] {
        const bool fractions = optInputSelect[0]->isChecked();
        // With neither button checked, every box keeps its current state.
        if (!fractions && !optInputSelect[1]->isChecked()) return;
        const QColor open = txtName->palette().color(QPalette::Base);
        const QColor locked = fraProperties->palette().color(QPalette::Window);
        const auto set = [](QLineEdit* box, bool readOnly, const QColor& background) {
            box->setReadOnly(readOnly);
            QPalette p = box->palette();
            p.setColor(QPalette::Base, background);
            box->setPalette(p);
        };
        // Fractions input opens the active and nonvolatile boxes and locks the tank percentages;
        // tank mix input does the reverse. The two nonvolatile-fraction boxes stay open in both.
        for (QLineEdit* b : {txtActive, txtNonvol}) set(b, !fractions, fractions ? open : locked);
        for (QLineEdit* b : {txtTankActivePercent, txtTankAdditivePercent}) set(b, fractions, fractions ? locked : open);
    });
}

// ---------------------------------------------------------------------------
// Events

void frmSprayMat::cmdCalc_Click() {
    HandleEvent(QStringLiteral("cmdCalc_Click"), kForm, [this] { Calculate(); });
}

void frmSprayMat::chkEvaporation_Click() {
    HandleEvent(QStringLiteral("chkEvaporation_Click"), kForm, [this] {
        // The flag is off during Form_Load's fill. Recalculating redraws the pie, so its third
        // caption follows the switch.
        if (ChangeEventsEnabled) Calculate();
    });
}

void frmSprayMat::optInputSelect_Click() {
    HandleEvent(QStringLiteral("optInputSelect_Click"), kForm, [this] { UpdateInputControls(); });
}

// An edit to any calculation input, reported under its handler name, clears the outputs and
// disables OK.
void frmSprayMat::CalcBox_Change(const char* handler) {
    HandleEvent(QLatin1String(handler), kForm, [this] {
        if (ChangeEventsEnabled) ClearOutputControls();
    });
}

void frmSprayMat::cboFlowRateUnits_Click() {
    HandleEvent(QStringLiteral("cboFlowRateUnits_Click"), kForm, [this] {
        const int index = cboFlowRateUnits->currentIndex();
        // Ignores fills, the single-entry list, no selection, and reselecting the current unit.
        if (!ChangeEventsEnabled || UD.ApplicationType != 0 || index < 0 || index == m_rateIndex) return;
        // A text that is not a number has no value to convert.
        if (!TypedNumbersOk(txtFlowRate)) {
            envform::Quiet quiet(ChangeEventsEnabled);
            // The old unit is put back quietly, so this handler does not run again.
            cboFlowRateUnits->setCurrentIndex(m_rateIndex);
            return;
        }
        // Converting between the two units needs a non-zero product of swath width and typical
        // speed.
        if (SwathWidthMetres(UD) * double(UD.Aircraft.TypSpeed) == 0) {
            // Neither way can be worked out: the box keeps its number
            // and the list its unit.
            MsgBox(QStringLiteral("The Spray Volume Rate cannot be changed between %1 and %2 while the aircraft's "
                                  "typical speed or the swath width is zero.")
                       .arg(UnitsLabel(12), UnitsLabel(13)),
                   MsgButtons::OK, MsgIcon::Exclamation);
            envform::Quiet quiet(ChangeEventsEnabled);
            cboFlowRateUnits->setCurrentIndex(m_rateIndex);
            return;
        }
        // For index 1, the box is read in kind 12, converted with RateToFlow and shown in kind 13.
        // Index 0 converts the other way with FlowToRate.
        if (index == 1)
            ShowNumber(txtFlowRate, static_cast<float>(RateToFlow(BoxNumber(txtFlowRate, 12), UD)), 13);
        else
            ShowNumber(txtFlowRate, static_cast<float>(FlowToRate(BoxNumber(txtFlowRate, 13), UD)), 12);
        // m_rateIndex moves only after a completed conversion; every refusal reverts the list to
        // it.
        m_rateIndex = index;
    });
}

void frmSprayMat::cmdOK_Click() {
    HandleEvent(QStringLiteral("cmdOK_Click"), kForm, [this] {
        // The dialog closes only when every number is valid and the store succeeded.
        if (TypedNumbersOk(this) && FormToData()) accept();
    });
}

void frmSprayMat::cmdCancel_Click() {
    HandleEvent(QStringLiteral("cmdCancel_Click"), kForm, [this] { reject(); });
}

// ---------------------------------------------------------------------------
// Storing

bool frmSprayMat::FormToData() {
    return PassOn(QStringLiteral("FormToData"), kForm, nullptr, [this] {
        // An empty active or nonvolatile box stops the store before anything in UD changes.
        if (txtActive->text().trimmed().isEmpty() || txtNonvol->text().trimmed().isEmpty()) {
            MsgBox(QStringLiteral("Cannot set Nonvolatile Fraction and Active Fraction because ") +
                       QStringLiteral("the entered data is incorrect. Correct the data or click ") +
                       QStringLiteral("Cancel."),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return false;
        }
        SprayMaterialData& m = UD.SprayMaterial;

        QString name = txtName->text();
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        // The name is stored padded to kNameWidth, and NameLength is capped there; for example, a
        // 40-character name with a width of 30 records 30.
        SetFixed(m.Name, name, kNameWidth);
        m.NameLength = static_cast<int16_t>(std::min<qsizetype>(name.size(), kNameWidth));
        // Evaporates is written only when the switch disagrees with it, so an unchanged stored
        // value stays exactly as it was.
        if (chkEvaporation->isChecked() != (m.Evaporates != 0)) m.Evaporates = chkEvaporation->isChecked() ? 1 : 0;
        // With no selection, RateUnits keeps its stored value.
        if (UD.ApplicationType != 0)
            m.RateUnits = 0;
        else if (cboFlowRateUnits->currentIndex() >= 0)
            m.RateUnits = static_cast<int16_t>(cboFlowRateUnits->currentIndex());
        m.SprayVolumeRate = RateValue();
        // In rate presentation, these convert the rates shown back into fractions using the
        // current basis.
        m.NonvolFrac = MaterialFraction(1);
        m.ActiveFrac = MaterialFraction(0);
        m.TankActiveFrac = PercentFraction(txtTankActivePercent);
        m.ActiveNVFrac = BoxNumber(txtActiveNVFrac);
        m.TankAdditiveFrac = PercentFraction(txtTankAdditivePercent);
        m.AdditiveNVFrac = BoxNumber(txtAdditiveNVFrac);
        // With neither button checked, InputSelect keeps its stored value.
        if (optInputSelect[0]->isChecked())
            m.InputSelect = 0;
        else if (optInputSelect[1]->isChecked())
            m.InputSelect = 1;
        SetDataChanged(true);
        // RD.Valid = 0 marks earlier results stale.
        RD.Valid = 0;
        return true;
    });
}

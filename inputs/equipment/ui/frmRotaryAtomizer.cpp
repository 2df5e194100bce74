/*
 * A dialog that takes a rotary atomizer, a spray material, air speed, blade angle, an optional
 * rotation rate, flow rate and the kind of output, checks them on OK and runs the engine's tqrot
 * model, keeping the class and drop size distribution it returns. The caller fills the controls
 * through the property setters and reads the results back through the getters. Each list holds
 * only the current entry until it is opened, then is rebuilt from the entries allowed, and the
 * atomizer chosen limits the materials through Allows. m_cancelled stays true unless OK gets a
 * model result, and a failing indexed property is recorded through Errors() and raised again.
 */
#include "inputs/equipment/ui/frmRotaryAtomizer.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "core/platform/AppState.h"
#include "core/equipment/CalcVoskDSD.h"
#include "core/scenario/EnumTexts.h"
#include "core/text/Errors.h"
#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "inputs/equipment/ui/DropModelParts.h"

namespace {

const QString kForm = QStringLiteral("frmRotaryAtomizer");
constexpr int16_t kSpeedKind = 6;
constexpr int16_t kFlowKind = 13;
// The engine's arrays: room for 501 classes, of which the slot takes 100.
constexpr int kEngineClasses = 501;

// A drop-down list that says when it is about to open, so its entries can
// be built for the moment.
class DropDownList : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called just before the popup opens, so the list holds its full entries by the time they are
    // shown.
    std::function<void()> onDropDown;
    void showPopup() override {
        if (onDropDown) onDropDown();
        QComboBox::showPopup();
    }
};

// The materials each atomizer takes: the AU4000 neither of the two
// additive mixtures.
bool Allows(int16_t atomizer, int16_t material) {
    // Materials 0 to 3 exist; atomizer 0 takes only 0 and 3, so (0, 1) is refused and (1, 2)
    // allowed.
    return material >= 0 && material <= 3 && (atomizer != 0 || material == 0 || material == 3);
}

// A property procedure's failure: recorded with its arguments and passed
// on to the caller.
[[noreturn]] void PropertyFailed(const std::exception& e, const char* property,
                                 std::shared_ptr<ErrorArguments> args) {
    // The form's name and the arguments go into the record before the error is raised again; this
    // never returns, which is why Element needs no return after its catch.
    Errors().Append(e, QString::fromUtf8(property), kForm, QString(), std::move(args));
    Errors().RaiseError();
}

// Element index of an indexed property: read, or set to value. An index
// outside the array is the property's failure, recorded with the index
// (and the value being set).
template <typename Array>
float Element(Array& array, int index, const char* property, std::optional<float> value = std::nullopt) {
    // An index out of range throws standard error 9, which the catch records with the index under
    // the property's name; the getters pass const arrays, so there a value is never written.
    try {
        if (index < 0 || static_cast<size_t>(index) >= array.size())
            throw RuntimeError(9, ProgramName(), StandardErrorText(9));
        if (value) {
            if constexpr (!std::is_const_v<Array>) array[static_cast<size_t>(index)] = *value;
        }
        return array[static_cast<size_t>(index)];
    } catch (const std::exception& e) {
        auto args = std::make_shared<ErrorArguments>();
        args->Add(QStringLiteral("Index"), QString::number(index));
        if (value) args->Add(QStringLiteral("vNewValue"), GeneralNumber(*value));
        PropertyFailed(e, property, args);
    }
}

// A value box: the number it was shown with while unedited, else its
// number when it holds nothing else, else 0.
float BoxValue(const QLineEdit* box, int16_t kind = kNoUnits) {
    // An unedited box keeps the number it was shown with; an edited box gives its typed value in
    // the kind's units, and a blank or non-numeric text gives 0.
    if (!BoxEdited(box)) return BoxNumber(box, kind);
    return IsNumeric(box->text()) ? TypedValue(box->text(), kind) : 0.0f;
}

// A box the user cannot change, shown on the frame's background.
void Lock(QLineEdit* box) {
    // Tab skips the box, and its base takes the window colour so it reads as a shown value, not an
    // entry.
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    box->setPalette(p);
}

}  // namespace

frmRotaryAtomizer::frmRotaryAtomizer(QWidget* parent) : QDialog(parent) {
    setObjectName(kForm);
    setWindowTitle(QStringLiteral("ZR Rotary Atomizer Models"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraAtomizer = new QGroupBox(QStringLiteral("Atomizer"), this);
    fraAtomizer->setObjectName(QStringLiteral("fraAtomizer"));
    auto* atomizerList = new DropDownList(fraAtomizer);
    atomizerList->onDropDown = [this] {
        RunHandler(QStringLiteral("cboAtomizerName_DropDown"), kForm, [this] { cboAtomizerName_DropDown(); });
    };
    cboAtomizerName = atomizerList;
    cboAtomizerName->setObjectName(QStringLiteral("cboAtomizerName"));
    auto* atomizerRow = new QHBoxLayout(fraAtomizer);
    atomizerRow->addWidget(NewLabel(QStringLiteral("Name:"), fraAtomizer));
    atomizerRow->addWidget(cboAtomizerName, 1);

    auto* fraMaterial = new QGroupBox(QStringLiteral("Spray Material"), this);
    fraMaterial->setObjectName(QStringLiteral("fraSprayMaterial"));
    auto* materialList = new DropDownList(fraMaterial);
    materialList->onDropDown = [this] {
        RunHandler(QStringLiteral("cboSprayMaterial_DropDown"), kForm, [this] { cboSprayMaterial_DropDown(); });
    };
    cboSprayMaterial = materialList;
    cboSprayMaterial->setObjectName(QStringLiteral("cboSprayMaterial"));
    cboSprayMaterial->setMinimumContentsLength(28);
    auto* materialRow = new QHBoxLayout(fraMaterial);
    materialRow->addWidget(NewLabel(QStringLiteral("Name:"), fraMaterial));
    materialRow->addWidget(cboSprayMaterial, 1);

    auto* fraValues = new QGroupBox(this);
    fraValues->setObjectName(QStringLiteral("fraValues"));
    auto* values = new QGridLayout(fraValues);
    txtAirSpeed = Named(new QLineEdit(fraValues), "txtAirSpeed");
    Lock(txtAirSpeed);
    lblAirSpeedUnits = NewLabel(QString(), fraValues, "lblAirSpeedUnits");
    txtBladeAngle = Named(new QLineEdit(fraValues), "txtBladeAngle");
    txtBladeRPM = Named(new QLineEdit(fraValues), "txtBladeRPM");
    txtFlowRate = Named(new QLineEdit(fraValues), "txtFlowRate");
    Lock(txtFlowRate);
    lblFlowRateUnits = NewLabel(QString(), fraValues, "lblFlowRateUnits");
    values->addWidget(NewLabel(QStringLiteral("Air Speed:"), fraValues, nullptr, true), 0, 0, Qt::AlignRight);
    values->addWidget(txtAirSpeed, 0, 1);
    values->addWidget(lblAirSpeedUnits, 0, 2);
    values->addWidget(NumberCaption(QStringLiteral("Blade Angle:"), txtBladeAngle, fraValues), 1, 0, Qt::AlignRight);
    values->addWidget(txtBladeAngle, 1, 1);
    values->addWidget(NewLabel(QStringLiteral("deg"), fraValues), 1, 2);
    values->addWidget(NewLabel(QStringLiteral("Rotation Rate: (Optional)"), fraValues), 2, 0, Qt::AlignRight);
    WatchTypedNumber(txtBladeRPM, QStringLiteral("Rotation Rate"));
    values->addWidget(txtBladeRPM, 2, 1);
    values->addWidget(NewLabel(QStringLiteral("rpm"), fraValues), 2, 2);
    values->addWidget(NewLabel(QStringLiteral("(blank for model estimate)"), fraValues), 3, 1, 1, 2);
    values->addWidget(NewLabel(QStringLiteral("Flow Rate:"), fraValues, nullptr, true), 4, 0, Qt::AlignRight);
    values->addWidget(txtFlowRate, 4, 1);
    values->addWidget(lblFlowRateUnits, 4, 2);
    auto* lblNote = NewLabel(QStringLiteral("Air Speed and Flow Rate must be consistent with drift model inputs."),
                             fraValues, "lblNote", true);
    lblNote->setWordWrap(true);
    values->addWidget(lblNote, 5, 0, 1, 3);

    auto* fraOutput = new QGroupBox(QStringLiteral("Output"), this);
    fraOutput->setObjectName(QStringLiteral("fraOutput"));
    auto* outputs = new QVBoxLayout(fraOutput);
    const std::array<const char*, 2> captions = {"Drop Size Classification", "Drop Size Distribution"};
    for (int i = 0; i < 2; ++i) {
        optDropDistributionType[i] = new QRadioButton(QString::fromUtf8(captions[i]), fraOutput);
        optDropDistributionType[i]->setObjectName(QStringLiteral("optDropDistributionType_") + QString::number(i));
        outputs->addWidget(optDropDistributionType[i]);
    }
    // Classification is checked from the start, so DropDistributionType gives 0 unless the caller
    // sets a distribution.
    optDropDistributionType[0]->setChecked(true);

    QHBoxLayout* buttons = DialogButtons(
        this, [this] { RunHandler(QStringLiteral("cmdOK_Click"), kForm, [this] { cmdOK_Click(); }); },
        [this] { RunHandler(QStringLiteral("cmdCancel_Click"), kForm, [this] { cmdCancel_Click(); }); });
    connect(cboAtomizerName, &QComboBox::activated, this, [this] {
        RunHandler(QStringLiteral("cboAtomizerName_Click"), kForm, [this] { cboAtomizerName_Click(); });
    });
    connect(cboSprayMaterial, &QComboBox::activated, this, [this] {
        RunHandler(QStringLiteral("cboSprayMaterial_Click"), kForm, [this] { cboSprayMaterial_Click(); });
    });

    auto* lists = new QVBoxLayout;
    lists->addWidget(fraAtomizer);
    lists->addWidget(fraMaterial);
    lists->addWidget(fraOutput);
    lists->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(lists);
    columns->addWidget(fraValues);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The dialog counts as cancelled until OK gets a result, so closing it any other way leaves
    // this true.
    m_cancelled = true;
    lblAirSpeedUnits->setText(UnitsLabel(kSpeedKind));
    lblFlowRateUnits->setText(UnitsLabel(kFlowKind));
    CenterForm(this);
}

// ---- properties

void frmRotaryAtomizer::SetAtomizerIndex(int16_t value) {
    // The index is kept even when it has no text; the list then holds this one entry, and the
    // click handler may clear a material already shown that this atomizer does not take.
    m_atomizerIndex = value;
    cboAtomizerName->clear();
    // An index without an atomizer (a damaged file) leaves the list empty,
    // so OK asks for one.
    const QString text = AtomizerText(value);
    if (text.isEmpty()) return;
    cboAtomizerName->addItem(text, int(value));
    cboAtomizerName->setCurrentIndex(0);
    cboAtomizerName_Click();
}

void frmRotaryAtomizer::SetSprayMaterialIndex(int16_t value) {
    m_materialIndex = value;
    cboSprayMaterial->clear();
    // A material set after the atomizer is not checked here; EntriesValid refuses an unsuitable
    // pair on OK.
    const QString text = ReferenceMaterialText(value);
    if (text.isEmpty()) return;
    cboSprayMaterial->addItem(text, int(value));
    cboSprayMaterial->setCurrentIndex(0);
    cboSprayMaterial_Click();
}

float frmRotaryAtomizer::AirSpeed() const { return BoxValue(txtAirSpeed, kSpeedKind); }
void frmRotaryAtomizer::SetAirSpeed(float value) { ShowNumber(txtAirSpeed, value, kSpeedKind); }
float frmRotaryAtomizer::BladeAngle() const { return BoxValue(txtBladeAngle); }
void frmRotaryAtomizer::SetBladeAngle(float value) { ShowNumber(txtBladeAngle, value); }
float frmRotaryAtomizer::BladeRPM() const { return BoxValue(txtBladeRPM); }

void frmRotaryAtomizer::SetBladeRPM(float value) {
    // Zero or less leaves the box blank, which asks the model for its estimate.
    if (value > 0)
        ShowNumber(txtBladeRPM, value);
    else
        txtBladeRPM->clear();
}

float frmRotaryAtomizer::Flowrate() const { return BoxValue(txtFlowRate, kFlowKind); }
void frmRotaryAtomizer::SetFlowrate(float value) { ShowNumber(txtFlowRate, value, kFlowKind); }

int16_t frmRotaryAtomizer::DropDistributionType() const {
    for (int16_t i = 0; i < 2; ++i)
        if (optDropDistributionType[i]->isChecked()) return i;
    // -1 only when neither button is checked.
    return -1;
}

void frmRotaryAtomizer::SetDropDistributionType(int16_t value) {
    // Anything but a distribution asks for the classification.
    optDropDistributionType[value == 1 ? 1 : 0]->setChecked(true);
}

void frmRotaryAtomizer::SetDropDistributionNumber(int16_t value) {
    try {
        // A count of 0 or less keeps one zeroed element in each array, with m_count 0; a failing
        // allocation is recorded with the value asked for.
        const size_t size = value > 0 ? static_cast<size_t>(value) : 1;
        m_diameter.assign(size, 0.0f);
        m_fraction.assign(size, 0.0f);
        m_count = value > 0 ? value : 0;
    } catch (const std::exception& e) {
        auto args = std::make_shared<ErrorArguments>();
        args->Add(QStringLiteral("vNewValue"), QString::number(value));
        PropertyFailed(e, "DropDistributionNumber", args);
    }
}

float frmRotaryAtomizer::DropDistributionDiameter(int index) const {
    return Element(m_diameter, index, "DropDistributionDiameter");
}

void frmRotaryAtomizer::SetDropDistributionDiameter(int index, float value) {
    Element(m_diameter, index, "DropDistributionDiameter", value);
}

float frmRotaryAtomizer::DropDistributionMassFraction(int index) const {
    return Element(m_fraction, index, "DropDistributionMassFraction");
}

void frmRotaryAtomizer::SetDropDistributionMassFraction(int index, float value) {
    Element(m_fraction, index, "DropDistributionMassFraction", value);
}

// ---- lists

void frmRotaryAtomizer::cboAtomizerName_DropDown() {
    // With signals blocked, clearing and refilling the list calls no handler; the stored atomizer
    // is found again by its data, and -1 leaves the list without a current entry.
    const QSignalBlocker quiet(cboAtomizerName);
    cboAtomizerName->clear();
    for (int16_t i = 0; i < 2; ++i) cboAtomizerName->addItem(AtomizerText(i), int(i));
    const int current = cboAtomizerName->findData(int(m_atomizerIndex));
    cboAtomizerName->setCurrentIndex(current);
    if (current >= 0) cboAtomizerName_Click();
}

void frmRotaryAtomizer::cboAtomizerName_Click() {
    if (cboAtomizerName->currentIndex() < 0) return;
    // The index comes from the entry's data, not its row, so it stays right however the list was
    // built.
    m_atomizerIndex = static_cast<int16_t>(cboAtomizerName->currentData().toInt());
    // The material shown may not go with this atomizer: it must be picked
    // again.
    if (cboSprayMaterial->currentIndex() >= 0 &&
        !Allows(m_atomizerIndex, static_cast<int16_t>(cboSprayMaterial->currentData().toInt())))
        cboSprayMaterial->clear();
}

void frmRotaryAtomizer::cboSprayMaterial_DropDown() {
    const QSignalBlocker quiet(cboSprayMaterial);
    cboSprayMaterial->clear();
    // Only materials this atomizer takes are listed; a stored material it refuses is not found,
    // the list has no current entry, and OK asks for one.
    for (int16_t i = 0; i < 4; ++i)
        if (Allows(m_atomizerIndex, i)) cboSprayMaterial->addItem(ReferenceMaterialText(i), int(i));
    const int current = cboSprayMaterial->findData(int(m_materialIndex));
    cboSprayMaterial->setCurrentIndex(current);
    if (current >= 0) cboSprayMaterial_Click();
}

void frmRotaryAtomizer::cboSprayMaterial_Click() {
    if (cboSprayMaterial->currentIndex() < 0) return;
    m_materialIndex = static_cast<int16_t>(cboSprayMaterial->currentData().toInt());
}

// ---- OK and Cancel

bool frmRotaryAtomizer::EntriesValid() {
    // The offending control gets the focus before the message, and the lambda's false is what
    // EntriesValid returns.
    auto refuse = [](QWidget* control, const char* text) {
        control->setFocus();
        MsgBox(QString::fromUtf8(text), MsgButtons::OK, MsgIcon::Critical);
        return false;
    };
    if (cboAtomizerName->currentIndex() < 0) return refuse(cboAtomizerName, "Please select an Atomizer");
    if (cboSprayMaterial->currentIndex() < 0) return refuse(cboSprayMaterial, "Please select a Spray Material");
    // Catches a material set through the property after the atomizer, which no list handler
    // checked.
    if (!Allows(m_atomizerIndex, m_materialIndex))
        return refuse(cboSprayMaterial, "Please select a different Spray Material for this Atomizer.");
    if (!TypedNumbersOk(this)) return false;
    if (!IsNumeric(txtBladeAngle->text()))
        return refuse(txtBladeAngle, "Please enter a valid Blade Angle");
    // A blank rate asks the model for its estimate.
    const QString rpm = txtBladeRPM->text();
    // "0" is numeric but not above zero, so it is refused; a box of spaces passes as blank.
    if (!rpm.trimmed().isEmpty() && (!IsNumeric(rpm) || !(BladeRPM() > 0)))
        return refuse(txtBladeRPM, "Please enter a valid Rotation Rate or leave blank to calculate it.");
    return true;
}

bool frmRotaryAtomizer::RunModel() {
    RotaryAtomizerData record;
    record.Reserved = 0;
    record.SprayMaterialIndex = m_materialIndex;
    record.AtomizerIndex = m_atomizerIndex;
    record.AirSpeed = AirSpeed();
    record.BladeAngle = BladeAngle();
    record.BladeRPM = BladeRPM();
    record.Flowrate = Flowrate();
    record.DropDistributionType = DropDistributionType();
    EngineImage image = ToEngineImage(record);
    int32_t units = GetUnitsSystem();
    int32_t continueState = 0;
    CalcMessage message;
    // The engine fills these arrays; only the first count entries are read.
    std::vector<float> diameters(kEngineClasses), fractions(kEngineClasses);
    int16_t level = 0;

    for (int call = 0; call < kMaxModelCalls; ++call) {
        int32_t category = -1, count = 0;
        // Status is reset before each call, so a call that leaves it alone reads -1.
        message.Status = -1;
        {
            WaitCursor wait;
            Engine().tqrot(image.data(), &units, &continueState, &category, &count, diameters.data(),
                           fractions.data(), &message.Status, message.Limits.data(), message.textBuffer(),
                           &message.TextLength);
        }
        // For Again the loop calls the engine again with continueState as the last call left it.
        switch (ModelMessageStep(message, true, level)) {
            case ModelReply::Again:
                continue;
            case ModelReply::Stop:
                return false;
            case ModelReply::Unknown:
                MsgBox(QStringLiteral("Unexpected error level from tqrot."), MsgButtons::OK, MsgIcon::Critical);
                return false;
            case ModelReply::Result:
                break;
        }
        // A drop size slot holds 100 classes: more cannot be used, and the
        // user can change the entries and try again.
        if (count > kMaxDropClasses) {
            MsgBox(QStringLiteral("The rotary atomizer model returned %1 drop size classes; a drop size "
                                  "distribution holds at most %2.")
                       .arg(count)
                       .arg(kMaxDropClasses),
                   MsgButtons::OK, MsgIcon::Critical);
            return false;
        }
        m_class = static_cast<int16_t>(category);
        SetDropDistributionNumber(static_cast<int16_t>(count));
        // The classes go through the setters, which check each index against the arrays just sized
        // to count.
        for (int i = 0; i < m_count; ++i) {
            SetDropDistributionDiameter(i, diameters[static_cast<size_t>(i)]);
            SetDropDistributionMassFraction(i, fractions[static_cast<size_t>(i)]);
        }
        return true;
    }
    // kMaxModelCalls calls without a result also count as failure.
    return false;
}

void frmRotaryAtomizer::cmdOK_Click() {
    // The model runs only on entries that pass the checks, and m_cancelled is cleared only after
    // its result is stored.
    if (!EntriesValid()) return;
    if (!RunModel()) return;
    m_cancelled = false;
    accept();
}

void frmRotaryAtomizer::cmdCancel_Click() {
    m_cancelled = true;
    reject();
}

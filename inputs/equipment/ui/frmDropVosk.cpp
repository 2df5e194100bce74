#include "inputs/equipment/ui/frmDropVosk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>
#include <cmath>

#include "core/equipment/CalcVoskDSD.h"
#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/WaitCursor.h"
#include "inputs/equipment/DropSizeSources.h"
#include "inputs/equipment/ui/DropDistTarget.h"
#include "inputs/equipment/ui/DropModelParts.h"

namespace {

constexpr int16_t kPressureKind = 9;

// What a box holds after the library's prefix: the text that follows it,
// or the whole text when the user took the prefix away.
QString AfterPrefix(const QString& text, const QString& prefix) {
    return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
}
constexpr int16_t kSpeedKind = 6;

// An orifice or a modifier: a list when the nozzle names its values, else
// a box for a typed value between two limits. Only one of them shows.
struct ValueInput {
    QComboBox* list;
    QLineEdit* box;

    bool listShown() const { return !list->isHidden(); }
    bool boxShown() const { return !box->isHidden(); }

    // The text after prefix in whichever shows; empty when neither does.
    QString shownText(const QString& prefix) const {
        if (listShown()) return list->currentText().mid(prefix.size());
        if (boxShown()) return AfterPrefix(box->text(), prefix);
        return {};
    }

    // The entry nearest to value, within half a unit of the third decimal
    // (the precision the lists show, and so the precision of values stored
    // from a list's text); -1 when none is that close.
    int entryOf(double value) const {
        int best = -1;
        double bestDiff = 0;
        for (int i = 0; i < list->count(); ++i) {
            const double d = std::fabs(list->itemData(i).toDouble() - value);
            if (d <= 5e-4 + 1e-6 * std::fabs(value) && (best < 0 || d < bestDiff)) {
                best = i;
                bestDiff = d;
            }
        }
        return best;
    }

    // Shows the list of values, or the box.
    void rebuild(int16_t count, const QVector<float>& values, const QString& prefix, bool threeDecimals) {
        list->clear();
        if (count > 0) {
            box->hide();
            list->show();
            for (int i = 0; i < count && i < values.size(); ++i)
                list->addItem(prefix + (threeDecimals ? Format(values[i], QStringLiteral("0.000"))
                                                      : GeneralNumber(values[i])),
                              double(values[i]));
        } else {
            list->hide();
            box->show();
        }
    }

    // The list's first entry, then the one whose value text names; the box
    // gets the text, within its limits.
    void restore(const QString& prefix, const QString& text, const QVector<float>& values) {
        if (listShown()) {
            list->setCurrentIndex(list->count() > 0 ? 0 : -1);
            if (!text.trimmed().isEmpty()) {
                const int found = entryOf(LeadingNumber(text));
                if (found >= 0) list->setCurrentIndex(found);
            }
        } else {
            box->setText(prefix + text);
            applyLimits(prefix, values);
        }
    }

    // A stored value: the list's entry of that value (its first entry when
    // it has none), or the box showing it.
    void show(const QString& prefix, float value, const QString& text, const QVector<float>& values) {
        if (listShown()) {
            list->setCurrentIndex(list->count() > 0 ? 0 : -1);
            const int found = entryOf(value);
            if (found >= 0) list->setCurrentIndex(found);
        } else {
            ShowNumberAs(box, value, prefix + text);
            applyLimits(prefix, values);
        }
    }

    void applyLimits(const QString& prefix, const QVector<float>& values) {
        if (values.size() < 2) return;
        // A text that is not a number is left for OK to refuse, not bounded.
        const QString typed = AfterPrefix(box->text(), prefix);
        if (!TypedNumberTaken(typed)) return;
        const double x = LeadingNumber(typed);
        if (x < values[0])
            box->setText(prefix + GeneralNumber(values[0]));
        else if (x > values[1])
            box->setText(prefix + GeneralNumber(values[1]));
        box->setCursorPosition(box->text().size());
    }

    // The value shown: the list entry's own value, or the box's number
    // after the prefix (the stored number while the box shows it).
    float value(const QString& prefix) const {
        if (listShown()) return list->currentIndex() >= 0 ? list->currentData().toFloat() : 0.0f;
        if (!BoxEdited(box)) return BoxNumber(box);
        return TypedValue(AfterPrefix(box->text(), prefix));
    }
};

}  // namespace

frmDropVosk::frmDropVosk(DropDistTarget& editor, QWidget* parent) : QDialog(parent), m_editor(editor) {
    setObjectName(QStringLiteral("frmDropVosk"));
    setWindowTitle(QStringLiteral("VELM ARS Nozzle Models"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Nozzle and orifice.
    auto* fraNozzle = Named(new QGroupBox(QStringLiteral("Nozzle"), this), "fraNozzle");
    auto* nozzleGrid = new QGridLayout(fraNozzle);
    cboNozzleName = Named(new QComboBox(fraNozzle), "cboNozzleName");
    cboNozzleName->setMinimumContentsLength(24);
    lblOrifice = NewLabel(QString(), fraNozzle, "lblOrifice");
    cboOrifice = Named(new QComboBox(fraNozzle), "cboOrifice");
    txtOrifice = Named(new QLineEdit(fraNozzle), "txtOrifice");
    lblOrificeUnits = NewLabel(QString(), fraNozzle, "lblOrificeUnits");
    nozzleGrid->addWidget(NewLabel(QStringLiteral("Name:"), fraNozzle), 0, 0, Qt::AlignRight);
    nozzleGrid->addWidget(cboNozzleName, 0, 1, 1, 2);
    nozzleGrid->addWidget(lblOrifice, 1, 0, Qt::AlignRight);
    // The box takes the list's place.
    nozzleGrid->addWidget(cboOrifice, 1, 1);
    nozzleGrid->addWidget(txtOrifice, 1, 1);
    nozzleGrid->addWidget(lblOrificeUnits, 1, 2);

    // The model's fixed spray material.
    auto* fraMaterial = Named(new QGroupBox(QStringLiteral("Spray Material"), this), "fraSprayMaterial");
    auto* materialGrid = new QGridLayout(fraMaterial);
    materialGrid->addWidget(NewLabel(QStringLiteral("Name:"), fraMaterial), 0, 0, Qt::AlignRight);
    materialGrid->addWidget(NewLabel(QStringLiteral("Tap Water with 0.25% v/v Triton X-100"), fraMaterial,
                                     "lblMaterialName"),
                            0, 1);
    materialGrid->addWidget(NewLabel(QStringLiteral("Specific Gravity:"), fraMaterial, nullptr, true), 1, 0,
                            Qt::AlignRight);
    materialGrid->addWidget(NewLabel(QStringLiteral("1.0"), fraMaterial, "lblSpecificGravity"), 1, 1);

    // Air speed, modifier and pressure.
    auto* fraSpray = Named(new QGroupBox(QStringLiteral("Spray Data"), this), "fraSprayData");
    auto* sprayGrid = new QGridLayout(fraSpray);
    lblFlightSpeed = NewLabel(QString(), fraSpray, "lblFlightSpeed");
    lblFlightSpeedUnits = NewLabel(QString(), fraSpray, "lblFlightSpeedUnits");
    lblNozzleAngle = NewLabel(QString(), fraSpray, "lblNozzleAngle");
    cboNozzleAngle = Named(new QComboBox(fraSpray), "cboNozzleAngle");
    txtNozzleAngle = Named(new QLineEdit(fraSpray), "txtNozzleAngle");
    lblNozzleAngleUnits = NewLabel(QString(), fraSpray, "lblNozzleAngleUnits");
    txtPressure = Named(new QLineEdit(fraSpray), "txtPressure");
    lblPressureUnits = NewLabel(QString(), fraSpray, "lblPressureUnits");
    sprayGrid->addWidget(NewLabel(QStringLiteral("Air Speed:"), fraSpray, nullptr, true), 0, 0, Qt::AlignRight);
    sprayGrid->addWidget(lblFlightSpeed, 0, 1);
    sprayGrid->addWidget(lblFlightSpeedUnits, 0, 2);
    sprayGrid->addWidget(lblNozzleAngle, 1, 0, Qt::AlignRight);
    sprayGrid->addWidget(cboNozzleAngle, 1, 1);
    sprayGrid->addWidget(txtNozzleAngle, 1, 1);
    sprayGrid->addWidget(lblNozzleAngleUnits, 1, 2);
    sprayGrid->addWidget(NumberCaption(QStringLiteral("Pressure:"), txtPressure, fraSpray), 2, 0, Qt::AlignRight);
    // A box after a library prefix holds more than its number.
    WatchTypedNumber(txtOrifice, lblOrifice, [this] { return ValueBoxInUse(txtOrifice, m_nozzle.OfcPrefix); });
    WatchTypedNumber(txtNozzleAngle, lblNozzleAngle,
                     [this] { return ValueBoxInUse(txtNozzleAngle, m_nozzle.ModPrefix); });
    sprayGrid->addWidget(txtPressure, 2, 1);
    sprayGrid->addWidget(lblPressureUnits, 2, 2);
    auto* lblNote = NewLabel(QStringLiteral("Specific Gravity and Air Speed must be consistent with drift model inputs."),
                             fraSpray, "lblNote", true);
    lblNote->setWordWrap(true);
    sprayGrid->addWidget(lblNote, 3, 0, 1, 3);

    QGroupBox* fraConvert = ConvertFrame(this, chkConvert);
    QGroupBox* fraOutput = SprayTypeFrame(this, optSprayType, chkSwathDispAdjust);
    for (int i = 0; i < 3; ++i)
        connect(optSprayType[i], &QRadioButton::clicked, this, [this, i] { optSprayType_Click(i); });
    QHBoxLayout* buttons = DialogButtons(this, [this] { cmdOK_Click(); }, [this] { reject(); });

    auto* right = new QVBoxLayout;
    right->addWidget(fraConvert);
    right->addWidget(fraOutput);
    right->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(fraNozzle);
    left->addWidget(fraMaterial);
    left->addWidget(fraSpray);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Neither value control shows until a nozzle is chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{cboOrifice, txtOrifice, cboNozzleAngle, txtNozzleAngle})
        w->hide();
    txtOrifice->installEventFilter(this);
    txtNozzleAngle->installEventFilter(this);
    connect(cboNozzleName, &QComboBox::activated, this, [this] { cboNozzleName_Click(); });

    Tag = QStringLiteral("False");
    for (int16_t i = 0; i < INT16_MAX; ++i) {
        const QString name = ARSNozzleName(i);
        if (name.isEmpty()) break;
        cboNozzleName->addItem(name);
    }
    lblFlightSpeed->setText(FormatValue(ToUserUnits(UD.Aircraft.TypSpeed, kSpeedKind)));
    lblFlightSpeedUnits->setText(UnitsLabel(kSpeedKind));
    lblPressureUnits->setText(UnitsLabel(kPressureKind));
    if (UD.Tier < 3) {
        optSprayType[1]->setEnabled(false);
        optSprayType[2]->setEnabled(false);
    }
    DataToForm();
    CenterForm(this);
}

void frmDropVosk::SelectNozzle(int index) {
    {
        const QSignalBlocker quiet(cboNozzleName);
        cboNozzleName->setCurrentIndex(index >= 0 && index < cboNozzleName->count() ? index : -1);
    }
    cboNozzleName_Click();
}

void frmDropVosk::cboNozzleName_Click() {
    ValueInput orifice{cboOrifice, txtOrifice};
    ValueInput modifier{cboNozzleAngle, txtNozzleAngle};
    const QString v = orifice.shownText(m_nozzle.OfcPrefix);
    const QString m = modifier.shownText(m_nozzle.ModPrefix);

    // No nozzle chosen (an empty library): nothing to show.
    if (cboNozzleName->currentIndex() < 0) return;
    LoadARSNozzle(cboNozzleName->currentIndex(), m_nozzle);

    lblOrifice->setText(m_nozzle.OfcLabel);
    lblOrificeUnits->setText(m_nozzle.OfcUnits != 0 ? QStringLiteral("in") : QString());
    orifice.rebuild(m_nozzle.NumOfc, m_nozzle.OfcVal, m_nozzle.OfcPrefix, true);
    lblNozzleAngle->setText(m_nozzle.ModLabel);
    lblNozzleAngleUnits->setText(m_nozzle.ModUnits != 0 ? QStringLiteral("deg") : QString());
    modifier.rebuild(m_nozzle.NumMod, m_nozzle.ModVal, m_nozzle.ModPrefix, false);

    orifice.restore(m_nozzle.OfcPrefix, v, m_nozzle.OfcVal);
    modifier.restore(m_nozzle.ModPrefix, m, m_nozzle.ModVal);
}

void frmDropVosk::DataToForm() {
    const VoskModelData& model = VoskModelBuffer;
    LoadARSNozzle(model.NozzleIndex, m_nozzle);
    SelectNozzle(model.NozzleIndex);

    ValueInput orifice{cboOrifice, txtOrifice};
    orifice.show(m_nozzle.OfcPrefix, model.Orifice,
                 m_nozzle.OfcUnits != 0 ? Format(model.Orifice, QStringLiteral("0.000")) : GeneralNumber(model.Orifice),
                 m_nozzle.OfcVal);
    ValueInput modifier{cboNozzleAngle, txtNozzleAngle};
    modifier.show(m_nozzle.ModPrefix, model.NozzleAngle, GeneralNumber(model.NozzleAngle), m_nozzle.ModVal);

    ShowNumber(txtPressure, model.Pressure, kPressureKind);
    chkConvert->setChecked(model.ConvertPMS != 0);
    if (model.SprayType >= 0 && model.SprayType <= 2) {
        optSprayType[model.SprayType]->setChecked(true);
        optSprayType_Click(model.SprayType);
    }
}

void frmDropVosk::FormToData() {
    VoskModelData& model = VoskModelBuffer;
    model.NozzleIndex = static_cast<int16_t>(cboNozzleName->currentIndex());
    const QString name = cboNozzleName->currentText();
    SetFixed(model.NozzleName, name, kNameWidth);
    model.NameLength = static_cast<int16_t>(std::min<qsizetype>(TrimBlanks(name).size(), kNameWidth));
    model.Orifice = ValueInput{cboOrifice, txtOrifice}.value(m_nozzle.OfcPrefix);
    model.AirSpeed = UD.Aircraft.TypSpeed;
    model.NozzleAngle = ValueInput{cboNozzleAngle, txtNozzleAngle}.value(m_nozzle.ModPrefix);
    model.Pressure = BoxNumber(txtPressure, kPressureKind);
    model.ConvertPMS = chkConvert->isChecked() ? 1 : 0;
    for (int16_t i = 0; i < 3; ++i)
        if (optSprayType[i]->isChecked()) model.SprayType = i;
}

void frmDropVosk::ApplyOrificeLimits() { ValueInput{cboOrifice, txtOrifice}.applyLimits(m_nozzle.OfcPrefix, m_nozzle.OfcVal); }

void frmDropVosk::ApplyModifierLimits() {
    ValueInput{cboNozzleAngle, txtNozzleAngle}.applyLimits(m_nozzle.ModPrefix, m_nozzle.ModVal);
}

bool frmDropVosk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtOrifice || watched == txtNozzleAngle) {
        const bool enter = event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        if (enter || event->type() == QEvent::FocusOut) {
            if (watched == txtOrifice)
                ApplyOrificeLimits();
            else
                ApplyModifierLimits();
        }
        // Enter only bounds the value: it must not press OK.
        if (enter) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDropVosk::optSprayType_Click(int index) { chkSwathDispAdjust->setEnabled(index == 0); }

bool frmDropVosk::ValueBoxInUse(const QLineEdit* box, const QString& prefix) const {
    // After a prefix the whole text is then no number either (a prefix
    // that ends in a digit aside), and the watcher refuses it.
    return box->isVisibleTo(this) && box->isEnabled() &&
           (prefix.isEmpty() || !TypedNumberTaken(AfterPrefix(box->text(), prefix)));
}

void frmDropVosk::cmdOK_Click() {
    if (!TypedNumbersOk(this)) return;
    int16_t level = 0, category = -1, n = 0;
    std::array<float, kMaxDropClasses> diam{}, frac{};
    bool ran;
    {
        WaitCursor wait;
        FormToData();
        ran = CalcVoskDSD(VoskModelBuffer, true, level, category, n, diam.data(), frac.data());
    }
    if (!ran) return;

    if (category < 0) {
        m_editor.ArrayToGrid(n, diam, frac);
        m_editor.ShowName(NozzleModelSpectrumName(VoskModelBuffer));
    } else {
        m_editor.BasicDistToGrid(category);
        if (chkSwathDispAdjust->isChecked()) {
            float value = 0;
            BasicDSDSwathDisp(category, value);
            m_editor.SetAdjustSwathDisp(-1, value);
        } else {
            m_editor.SetAdjustSwathDisp(0, 0);
        }
    }
    VoskModelBuffer.MessageLevel = level;
    Tag = QStringLiteral("True");
    accept();
}

void frmDropVosk::reject() {
    Tag = QStringLiteral("False");
    QDialog::reject();
}

bool ShowDropVosk(DropDistTarget& editor, QWidget* parent) {
    frmDropVosk dialog(editor, parent);
    dialog.exec();
    return dialog.Tag == QStringLiteral("True");
}

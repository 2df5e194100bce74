#include "mainwin/ui/frmAdvanced.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "mainwin/ui/DialogParts.h"

namespace {

// A box holds a number of the unit kind (0: none) in the display units.
void showValue(QLineEdit* box, float field, int16_t kind) { ShowNumber(box, field, kind); }

// A disabled or empty box leaves its field as it was.
void storeValue(const QLineEdit* box, float& field, int16_t kind) {
    if (!box->isEnabled() || box->text().trimmed().isEmpty()) return;
    field = BoxNumber(box, kind);
}

// A check box shows a non-zero field as checked. It changes the field only
// when its state was changed, so a value other than 0 and 1 read from a
// data file survives an OK without an edit.
void storeSwitch(const QCheckBox* box, int16_t& field) {
    if (!box->isEnabled() || box->isChecked() == (field != 0)) return;
    field = box->isChecked() ? 1 : 0;
}

}  // namespace

frmAdvanced::frmAdvanced(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAdvanced"));
    setWindowTitle(QStringLiteral("Advanced Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* warning = new QLabel(QStringLiteral("Knowledge of these parameters is essential before changing any of them."), this);
    warning->setObjectName(QStringLiteral("lblWarning"));
    warning->setAlignment(Qt::AlignCenter);
    warning->setWordWrap(true);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);

    auto* frame = new QGroupBox(QStringLiteral("Advanced Settings"), this);
    frame->setObjectName(QStringLiteral("fraAdvanced"));
    auto* grid = new QGridLayout(frame);
    int row = 0;
    // One row: caption, control and unit text; the unit label of a row with
    // a unit kind shows that kind's label.
    const auto addRow = [&](const QString& caption, QWidget* control, const QString& name, const QString& unit) {
        auto* label = new QLabel(caption, frame);
        label->setObjectName(QStringLiteral("lbl") + name.mid(3));
        control->setObjectName(name);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        if (auto* box = qobject_cast<QLineEdit*>(control)) WatchTypedNumber(box, label);
        if (!unit.isEmpty()) {
            auto* u = new QLabel(unit, frame);
            u->setObjectName(QStringLiteral("lbl") + name.mid(3) + QStringLiteral("Units"));
            grid->addWidget(u, row, 2);
        }
        ++row;
        return label;
    };
    const auto box = [frame] { return new QLineEdit(frame); };
    txtWindHeight = box();
    QLabel* windLabel = addRow(QStringLiteral("Height for Wind Speed Measurement:"), txtWindHeight,
                               QStringLiteral("txtWindHeight"), UnitsLabel(2));
    txtMaxComputeTime = box();
    addRow(QStringLiteral("Maximum Computational Time:"), txtMaxComputeTime, QStringLiteral("txtMaxComputeTime"),
           QStringLiteral("sec"));
    txtMaxDownwindDist = box();
    addRow(QStringLiteral("Maximum Downwind Distance:"), txtMaxDownwindDist, QStringLiteral("txtMaxDownwindDist"),
           UnitsLabel(2));
    txtVortexDecayOGE = box();
    addRow(QStringLiteral("Vortex Decay Rate OGE:"), txtVortexDecayOGE, QStringLiteral("txtVortexDecayOGE"), UnitsLabel(6));
    txtVortexDecayIGE = box();
    addRow(QStringLiteral("Vortex Decay Rate IGE:"), txtVortexDecayIGE, QStringLiteral("txtVortexDecayIGE"), UnitsLabel(6));
    txtDragCoeff = box();
    addRow(QStringLiteral("Aircraft Drag Coefficient:"), txtDragCoeff, QStringLiteral("txtDragCoeff"), QString());
    txtPropEff = box();
    addRow(QStringLiteral("Propeller Efficiency:"), txtPropEff, QStringLiteral("txtPropEff"), QString());
    txtPressure = box();
    addRow(QStringLiteral("Ambient Pressure:"), txtPressure, QStringLiteral("txtPressure"), UnitsLabel(10));
    txtZref = box();
    addRow(QStringLiteral("Ground Reference:"), txtZref, QStringLiteral("txtZref"), UnitsLabel(2));
    chkSaveTraj = new QCheckBox(frame);
    addRow(QStringLiteral("Save Trajectory Files:"), chkSaveTraj, QStringLiteral("chkSaveTraj"), QString());
    chkHalfBoom = new QCheckBox(frame);
    QLabel* halfBoomLabel = addRow(QStringLiteral("Half Boom Effect:"), chkHalfBoom, QStringLiteral("chkHalfBoom"), QString());
    auto* offsets = new QWidget(frame);
    auto* offsetLayout = new QHBoxLayout(offsets);
    offsetLayout->setContentsMargins(0, 0, 0, 0);
    optSwathOffset[0] = new QRadioButton(QStringLiteral("1/2 Swath"), offsets);
    optSwathOffset[0]->setObjectName(QStringLiteral("optSwathOffset_0"));
    optSwathOffset[1] = new QRadioButton(QStringLiteral("0 Swath"), offsets);
    optSwathOffset[1]->setObjectName(QStringLiteral("optSwathOffset_1"));
    offsetLayout->addWidget(optSwathOffset[0]);
    offsetLayout->addWidget(optSwathOffset[1]);
    addRow(QStringLiteral("Default Swath Offset:"), offsets, QStringLiteral("fraSwathOffset"), QString());
    txtSGtank = box();
    addRow(QStringLiteral("Specific Gravity (Carrier):"), txtSGtank, QStringLiteral("txtSGtank"), QString());
    txtSGnonv = box();
    addRow(QStringLiteral("Specific Gravity (Active and Additive):"), txtSGnonv, QStringLiteral("txtSGnonv"), QString());
    txtEvapRate = box();
    addRow(QStringLiteral("Evaporation Rate:"), txtEvapRate, QStringLiteral("txtEvapRate"),
           QStringLiteral("\u00B5m\u00B2/deg C/sec"));

    QHBoxLayout* buttons = OkCancelRow(this, true, [this] { FormToData(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    setFixedSize(ClientSizeForOuterTwips(5640, 7575).expandedTo(sizeHint()));
    CenterForm(this);

    // With a wind table the measurement height is not used.
    const bool singleHeight = UD.Meteorology.WindType == 0;
    for (QWidget* w : {static_cast<QWidget*>(windLabel), static_cast<QWidget*>(txtWindHeight),
                       frame->findChild<QWidget*>(QStringLiteral("lblWindHeightUnits"))})
        w->setEnabled(singleHeight);
    halfBoomLabel->setEnabled(UD.ApplicationType == 0);
    chkHalfBoom->setEnabled(UD.ApplicationType == 0);

    using U = UserData;
    m_numbers = {
        {txtWindHeight, [](U& u) -> float& { return u.Meteorology.WindHeight; }, 2},
        {txtMaxComputeTime, [](U& u) -> float& { return u.Control.MaxComputeTime; }, 0},
        {txtMaxDownwindDist, [](U& u) -> float& { return u.Control.MaxDownwindDist; }, 2},
        {txtVortexDecayOGE, [](U& u) -> float& { return u.Meteorology.VortexDecayOGE; }, 6},
        {txtVortexDecayIGE, [](U& u) -> float& { return u.Meteorology.VortexDecayIGE; }, 6},
        {txtDragCoeff, [](U& u) -> float& { return u.Aircraft.DragCoeff; }, 0},
        {txtPropEff, [](U& u) -> float& { return u.Aircraft.PropEff; }, 0},
        {txtPressure, [](U& u) -> float& { return u.Meteorology.Pressure; }, 10},
        {txtZref, [](U& u) -> float& { return u.Terrain.GroundRef; }, 2},
        {txtSGtank, [](U& u) -> float& { return u.SprayMaterial.SGCarrier; }, 0},
        {txtSGnonv, [](U& u) -> float& { return u.SprayMaterial.SGNonvol; }, 0},
        {txtEvapRate, [](U& u) -> float& { return u.SprayMaterial.EvapRate; }, 0},
    };
    DataToForm();
}

bool frmAdvanced::Show(QWidget* parent) {
    frmAdvanced form(parent);
    return form.exec() == QDialog::Accepted;
}

void frmAdvanced::DataToForm() {
    UserData& u = UD;
    for (const NumberBox& n : m_numbers) showValue(n.box, n.field(u), n.kind);
    if (u.Meteorology.WindType != 0) txtWindHeight->clear();
    chkSaveTraj->setChecked(u.Control.SaveTraj != 0);
    chkHalfBoom->setChecked(u.Control.HalfBoom != 0);
    // Neither option for a value other than 0 and 1.
    for (QRadioButton* o : optSwathOffset) o->setAutoExclusive(false);
    optSwathOffset[0]->setChecked(u.Control.SwathOffset == 0);
    optSwathOffset[1]->setChecked(u.Control.SwathOffset == 1);
    for (QRadioButton* o : optSwathOffset) o->setAutoExclusive(true);
}

void frmAdvanced::FormToData() {
    UserData& u = UD;
    for (const NumberBox& n : m_numbers) storeValue(n.box, n.field(u), n.kind);
    storeSwitch(chkSaveTraj, u.Control.SaveTraj);
    storeSwitch(chkHalfBoom, u.Control.HalfBoom);
    if (optSwathOffset[0]->isChecked())
        u.Control.SwathOffset = 0;
    else if (optSwathOffset[1]->isChecked())
        u.Control.SwathOffset = 1;
    SetDataChanged(true);
    RD.Valid = 0;
}

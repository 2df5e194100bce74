#include "inputs/environment/ui/frmDryDist.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedCells.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "inputs/equipment/DistributionFile.h"
#include "inputs/equipment/ui/DistributionFrame.h"
#include "inputs/equipment/ui/DistributionGrid.h"

namespace {

constexpr int16_t kLengthKind = 2;
constexpr int16_t kSpeedKind = 6;

}  // namespace

frmDryDist::frmDryDist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDryDist"));
    setWindowTitle(QStringLiteral("Dry Delivery Details"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fraName = Named(new QGroupBox(QStringLiteral("Particle Distribution Name")), "fraName");
    txtName = Named(new QLineEdit, "txtName");
    txtName->setMaxLength(kNameWidth);
    (new QVBoxLayout(fraName))->addWidget(txtName);

    auto* fraMaterial = Named(new QGroupBox(QStringLiteral("Material Property")), "fraMaterial");
    txtSphericity = Named(new QLineEdit, "txtSphericity");
    auto* materialRow = new QHBoxLayout(fraMaterial);
    auto* lblSphericity = NewLabel(QStringLiteral("Particle Sphericity:"), fraMaterial, "lblSphericity");
    WatchTypedNumber(txtSphericity, lblSphericity);
    materialRow->addWidget(lblSphericity);
    materialRow->addWidget(txtSphericity);
    materialRow->addStretch(1);

    // The spreaders, each with its values below its option.
    auto* fraType = Named(new QGroupBox(QStringLiteral("Application Type")), "fraApplicationType");
    auto* typeGrid = new QGridLayout(fraType);
    typeGrid->setColumnMinimumWidth(0, TwipsToPixels(300));
    struct Value {
        int type;
        const char *caption, *label, *box, *unitName;
        QString unit;
        QLineEdit** field;
    };
    const Value values[] = {
        {0, "Exit Width:", "lblWidth", "txtWidth", "lblWidthUnits", UnitsLabel(kLengthKind), &txtWidth},
        {0, "Edge Angle:", "lblAngle", "txtAngle", "lblAngleUnits", QStringLiteral("deg"), &txtAngle},
        {0, "Exit Speed:", "lblVelocity", "txtVelocity", "lblVelocityUnits", UnitsLabel(kSpeedKind), &txtVelocity},
        {1, "Disc Radius:", "lblHub", "txtHub", "lblHubUnits", UnitsLabel(kLengthKind), &txtHub},
        {1, "Rotation Rate:", "lblRPM", "txtRPM", "lblRPMUnits", QStringLiteral("rpm"), &txtRPM},
        {2, "Swing Distance:", "lblLength", "txtLength", "lblLengthUnits", UnitsLabel(kLengthKind), &txtLength},
    };
    const char* const options[3] = {"&Venturi Spreader", "&Radial Spreader", "&Bucket Spreader"};
    int row = 0;
    for (int type = 0; type < 3; ++type) {
        optDryType[type] = new QRadioButton(QString::fromUtf8(options[type]), fraType);
        optDryType[type]->setObjectName(QStringLiteral("optDryType_%1").arg(type));
        connect(optDryType[type], &QRadioButton::toggled, this, [this, type](bool on) {
            if (on) optDryType_Click(type);
        });
        typeGrid->addWidget(optDryType[type], row++, 0, 1, 4);
        for (const Value& v : values) {
            if (v.type != type) continue;
            auto* label = NewLabel(QString::fromUtf8(v.caption), fraType, v.label);
            *v.field = Named(new QLineEdit(fraType), v.box);
            auto* unit = NewLabel(v.unit, fraType, v.unitName);
            // OK keeps every spreader's values, a disabled one's too.
            WatchTypedNumber(*v.field, label, [] { return true; });
            typeGrid->addWidget(label, row, 1, Qt::AlignRight);
            typeGrid->addWidget(*v.field, row, 2);
            typeGrid->addWidget(unit, row, 3);
            m_typeControls[type].insert(m_typeControls[type].end(), {label, *v.field, unit});
            ++row;
        }
    }

    // Where the spreader sits on the aircraft: shown here, set with the aircraft.
    auto* fraLocation = Named(new QGroupBox(QStringLiteral("Spreader Location")), "fraSpreaderLocation");
    auto* locationGrid = new QGridLayout(fraLocation);
    lblBoomVert = ValueLabel("lblBoomVert");
    lblBoomFwd = ValueLabel("lblBoomFwd");
    locationGrid->addWidget(NewLabel(QStringLiteral("Vertical:"), fraLocation), 0, 0, Qt::AlignRight);
    locationGrid->addWidget(lblBoomVert, 0, 1);
    locationGrid->addWidget(NewLabel(UnitsLabel(kLengthKind), fraLocation, "lblBoomVertUnits"), 0, 2);
    locationGrid->addWidget(NewLabel(QStringLiteral("Forward:"), fraLocation), 1, 0, Qt::AlignRight);
    locationGrid->addWidget(lblBoomFwd, 1, 1);
    locationGrid->addWidget(NewLabel(UnitsLabel(kLengthKind), fraLocation, "lblBoomFwdUnits"), 1, 2);
    locationGrid->addWidget(NewLabel(QStringLiteral("Values may be changed via Aircraft"), fraLocation, "lblNote"), 2,
                            0, 1, 3);

    // The distribution.
    auto* cmdImport = NewButton(QStringLiteral("Import"), "cmdImport");
    const DistributionFrame particles =
        MakeDistributionFrame(QStringLiteral("Equivalent Particle Distribution"), this, {cmdImport});
    m_grid = particles.grid;

    auto* cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK");
    auto* cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel");
    lblDSDselection = NewLabel(QStringLiteral("Change the caption of this label to force a DataToForm"), this,
                               "lblDSDselection");
    lblDSDselection->setVisible(false);

    auto* left = new QVBoxLayout;
    left->addWidget(fraName);
    left->addWidget(fraMaterial);
    left->addWidget(fraType);
    left->addWidget(fraLocation);
    left->addStretch(1);
    LayOutEditor(this, left, particles.frame, lblDSDselection, cmdOK, cmdCancel);

    // Particle fractions are percentages as soon as the largest exceeds 1.
    connect(cmdImport, &QPushButton::clicked, this, [this] { m_grid->ImportDistribution(kDryPercentLimit); });
    connect(cmdOK, &QPushButton::clicked, this, &frmDryDist::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    CenterForm(this);
}

void frmDryDist::DataToForm(int k) {
    Slot = static_cast<int16_t>(std::clamp(k, 0, kNozzleTypeSlots - 1));
    lblDSDselection->setText(QString::number(Slot));
    const DropSizeData& dsd = UD.DSD[Slot];
    const DrySpreaderData& dry = UD.DrySpreader;
    m_shownName = dsd.Name.left(std::clamp<int>(dsd.NameLength, 0, kNameWidth));
    txtName->setText(m_shownName);
    ShowNumber(txtSphericity, dry.Sphericity);
    if (dry.SpreaderType >= 0 && dry.SpreaderType <= 2) {
        optDryType[dry.SpreaderType]->setChecked(true);
        optDryType_Click(dry.SpreaderType);
    }
    ShowNumber(txtWidth, dry.ExitWidth, kLengthKind);
    ShowNumber(txtAngle, dry.ExitAngle);
    ShowNumber(txtVelocity, dry.ExitSpeed, kSpeedKind);
    ShowNumber(txtHub, dry.DiscRadius, kLengthKind);
    ShowNumber(txtRPM, dry.DiscRPM);
    ShowNumber(txtLength, dry.SwingDistance, kLengthKind);
    lblBoomVert->setText(FormatValue(ToUserUnits(UD.Aircraft.BoomVert, kLengthKind)));
    lblBoomFwd->setText(FormatValue(ToUserUnits(UD.Aircraft.BoomFwd, kLengthKind)));
    const int16_t n = std::clamp<int16_t>(dsd.NumDrop, 0, kMaxDropClasses);
    ArrayToGrid(n, dsd.Diam, dsd.Frac);
}

void frmDryDist::ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac) {
    m_grid->ArrayToGrid(n, diam, frac);
}

// Only the chosen spreader's values can be edited; the others keep theirs.
void frmDryDist::optDryType_Click(int index) {
    for (int type = 0; type < 3; ++type)
        for (QWidget* w : m_typeControls[type]) w->setEnabled(type == index);
}

void frmDryDist::cmdOK_Click() {
    m_grid->CommitEdit();
    if (!TypedInputsOk(this)) return;
    if (Prefs.SuppressModelFeatureWarnings != -1)
        MsgBox(QStringLiteral("The engineering approach implemented in this feature is based on previous published "
                              "work but has not been validated in this context."),
               MsgButtons::OK, MsgIcon::Information);
    FormToData();
    accept();
}

void frmDryDist::FormToData() {
    m_grid->CommitEdit();
    DropSizeData& dsd = UD.DSD[Slot];
    if (txtName->text() != m_shownName) StoreName(txtName->text(), dsd);
    // Particle classes are the user's table: a reference or library source
    // would show classes that are not its own.
    dsd.Source = 2;
    StoreClasses(*m_grid, dsd);

    DrySpreaderData& dry = UD.DrySpreader;
    dry.Sphericity = BoxNumber(txtSphericity);
    for (int16_t type = 0; type < 3; ++type)
        if (optDryType[type]->isChecked()) dry.SpreaderType = type;
    // Every spreader's values are kept, the other types' too.
    dry.ExitWidth = BoxNumber(txtWidth, kLengthKind);
    dry.ExitAngle = BoxNumber(txtAngle);
    dry.ExitSpeed = BoxNumber(txtVelocity, kSpeedKind);
    dry.DiscRadius = BoxNumber(txtHub, kLengthKind);
    dry.DiscRPM = BoxNumber(txtRPM);
    dry.SwingDistance = BoxNumber(txtLength, kLengthKind);
    SetDataChanged(true);
    RD.Valid = 0;
}

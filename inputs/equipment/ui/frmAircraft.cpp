/*
 * Builds and runs the aircraft dialog around a working copy of UD.Aircraft. The constructor lays
 * out the two source options and a property grid generated from a row table. That table also fills
 * m_values, the shared list of box, AircraftData member and unit kind that DataToForm and
 * FormToData walk in both directions. Two flags, SourceClicksActive and EditsMarkUserDefined, keep
 * the option handler and the edit-makes-user-defined rule quiet while code fills the form. OK
 * validates the typed numbers, asks whether nozzles should follow, writes UD.Aircraft, marks the
 * data changed and invalidates results.
 */
#include "inputs/equipment/ui/frmAircraft.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>
#include <cmath>

#include "core/scenario/FileCommands.h"
#include "core/text/Format.h"
#include "core/library/Library.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"
#include "inputs/equipment/AircraftEdit.h"
#include "libraries/basUserLib.h"
#include "libraries/ui/frmAircraftLib.h"
#include "libraries/ui/frmAircraftLibUser.h"

namespace {

// The combo index is Type minus kWingTypeBase, so Type 3 is index 0 (Fixed-wing) and Type 4 is
// index 1 (Helicopter), following the order of addItems.
constexpr int kFixedWingIndex = 0;  // cboWingType: Type - 3
constexpr int kWingTypeBase = 3;
// ShowWingType stores these as the HelpContextID property of the semispan and RPM boxes, swapping
// them with the wing type.
constexpr int kSemiSpanHelp = 1026, kPropRPMHelp = 1398, kRotorRadiusHelp = 1381, kRotorRPMHelp = 1382;

QLabel* NamedLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Hidden fixed-wing rows still reserve their grid cells, so the fixed-size dialog keeps its layout
// when switched to a helicopter.
void KeepRoomWhenHidden(QWidget* w) {
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

}  // namespace

frmAircraft::frmAircraft(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAircraft"));
    setWindowTitle(QStringLiteral("Aircraft"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The source: typed (with the user library under it) or the library.
    auto* fraType = new QGroupBox(QStringLiteral("Aircraft Type"), this);
    fraType->setObjectName(QStringLiteral("fraType"));
    optType[1] = new QRadioButton(QStringLiteral("&User-defined"), fraType);
    optType[1]->setObjectName(QStringLiteral("optType_1"));
    fraUserLib = new QGroupBox(QStringLiteral("User Library"), fraType);
    fraUserLib->setObjectName(QStringLiteral("fraUserLib"));
    cmdUserLibAdd = new QPushButton(QStringLiteral("Add Current"), fraUserLib);
    cmdUserLibAdd->setObjectName(QStringLiteral("cmdUserLibAdd"));
    cmdUserLibSelect = new QPushButton(QStringLiteral("Select From/Modify"), fraUserLib);
    cmdUserLibSelect->setObjectName(QStringLiteral("cmdUserLibSelect"));
    auto* userLib = new QVBoxLayout(fraUserLib);
    userLib->addWidget(cmdUserLibAdd);
    userLib->addWidget(cmdUserLibSelect);
    optType[2] = new QRadioButton(QStringLiteral("&Library"), fraType);
    optType[2]->setObjectName(QStringLiteral("optType_2"));
    cmdLibrary_2 = new QPushButton(QStringLiteral("Select"), fraType);
    cmdLibrary_2->setObjectName(QStringLiteral("cmdLibrary_2"));
    auto* type = new QVBoxLayout(fraType);
    type->addWidget(optType[1]);
    type->addWidget(fraUserLib);
    type->addSpacing(TwipsToPixels(120));
    type->addWidget(optType[2]);
    type->addWidget(cmdLibrary_2);
    type->addStretch(1);

    // The properties: on the left what every aircraft has, on the right
    // what a helicopter does not show.
    auto* fraProperties = new QGroupBox(QStringLiteral("Properties"), this);
    fraProperties->setObjectName(QStringLiteral("fraProperties"));
    auto* grid = new QGridLayout(fraProperties);
    grid->setColumnMinimumWidth(3, TwipsToPixels(240));
    grid->addWidget(NamedLabel(QStringLiteral("Name:"), QStringLiteral("lblName"), fraProperties), 0, 0);
    txtName = new QLineEdit(fraProperties);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kNameWidth);
    grid->addWidget(txtName, 0, 1, 1, 6);
    grid->addWidget(NamedLabel(QStringLiteral("Type:"), QStringLiteral("lblWingType"), fraProperties), 1, 0);
    cboWingType = new QComboBox(fraProperties);
    cboWingType->setObjectName(QStringLiteral("cboWingType"));
    grid->addWidget(cboWingType, 1, 1, 1, 2);

    // Each entry makes one caption, one box (two for EngHoriz), and a unit label unless kind is
    // kNoUnits. A null member marks the rows read and written by hand.
    struct Row {
        const char* field;  // the box is "txt" + field, the caption "lbl" + field
        const char* caption;
        float AircraftData::*member;
        int16_t kind;
        int column;  // 0 every aircraft, 1 fixed wing only
    };
    // A helicopter's hidden fixed-wing values are kept all the same.
    const auto kStoredWhenHidden = [] { return true; };
    const Row rows[] = {
        {"SemiSpan", "Semispan:", &AircraftData::SemiSpan, 2, 0},
        {"Weight", "Weight:", &AircraftData::Weight, 7, 0},
        {"TypSpeed", "Typ. Speed:", &AircraftData::TypSpeed, 6, 0},
        {"PropRPM", "Propeller RPM:", &AircraftData::PropRPM, kNoUnits, 0},
        {"BoomVert", "Boom Vert.:", &AircraftData::BoomVert, 2, 0},
        {"BoomFwd", "Boom Fwd.:", &AircraftData::BoomFwd, 2, 0},
        {"PropRad", "Prop. Radius:", &AircraftData::PropRad, 2, 1},
        {"BiplSep", "Biplane Sep.:", &AircraftData::BiplSep, 2, 1},
        {"PlanArea", "Planform Area:", &AircraftData::PlanArea, 3, 1},
        {"NumEng", "Engines:", nullptr, kNoUnits, 1},
        {"EngVert", "Engine Vert.:", &AircraftData::EngVert, 2, 1},
        {"EngFwd", "Engine Fwd.:", &AircraftData::EngFwd, 2, 1},
        {"EngHoriz", "Engine Horiz.:", nullptr, 2, 1},
        {"WingVert", "Wing Vert.:", &AircraftData::WingVert, 2, 1},
    };
    // The next free grid row for each column; both start at 2, below the name and type rows. The
    // left column fills rows 2 to 7 and the right rows 2 to 9, so this ends as {8, 10}.
    int next[2] = {2, 2};
    for (const Row& r : rows) {
        const QString field = QLatin1String(r.field);
        const int row = next[r.column]++;
        // Column 0 rows use grid columns 0 to 2 and column 1 rows use 4 to 6; grid column 3 is the
        // gap given a minimum width above.
        const int col = r.column * 4;
        QLabel* caption = NamedLabel(QLatin1String(r.caption), QStringLiteral("lbl") + field, fraProperties);
        grid->addWidget(caption, row, col);
        QList<QWidget*> parts{caption};
        // EngHoriz shows its two array elements side by side in a margin-free sub-widget. Both
        // boxes enter m_values with a null member and are told apart later by comparing against
        // txtEngHoriz[0].
        if (field == QLatin1String("EngHoriz")) {
            auto* pair = new QWidget(fraProperties);
            auto* h = new QHBoxLayout(pair);
            h->setContentsMargins(0, 0, 0, 0);
            for (int i = 0; i < 2; ++i) {
                txtEngHoriz[i] = new QLineEdit(pair);
                txtEngHoriz[i]->setObjectName(QStringLiteral("txtEngHoriz_%1").arg(i));
                txtEngHoriz[i]->setMaximumWidth(TwipsToPixels(600));
                WatchTypedNumber(txtEngHoriz[i], caption, kStoredWhenHidden);
                h->addWidget(txtEngHoriz[i]);
                m_values.append({txtEngHoriz[i], nullptr, r.kind});
                parts << txtEngHoriz[i];
            }
            grid->addWidget(pair, row, col + 1);
        } else {
            auto* box = new QLineEdit(fraProperties);
            box->setObjectName(QStringLiteral("txt") + field);
            box->setMaximumWidth(TwipsToPixels(1200));
            WatchTypedNumber(box, caption, kStoredWhenHidden);
            grid->addWidget(box, row, col + 1);
            parts << box;
            m_values.append({box, r.member, r.kind});
            // SemiSpan and PropRPM are kept by name because ShowWingType relabels them. PropRPM
            // and PropRad both go into m_propeller for ShowMissingPropeller.
            if (field == QLatin1String("SemiSpan")) {
                txtSemiSpan = box;
                lblSemiSpan = caption;
            } else if (field == QLatin1String("PropRPM")) {
                txtPropRPM = box;
                lblPropRPM = caption;
                m_propeller.append({box, r.kind});
            } else if (field == QLatin1String("PropRad")) {
                m_propeller.append({box, r.kind});
            } else if (field == QLatin1String("NumEng")) {
                txtNumEng = box;
                // The engine count is whole; FormToData reads it back with TypedWholeNumber.
                SetNumberType(box, NumberType::Whole16);
            }
        }
        // The unit label starts empty; DataToForm fills it from UnitsLabel with the row's kind.
        if (r.kind != kNoUnits) {
            QLabel* unit = NamedLabel(QString(), QStringLiteral("lbl") + field + QStringLiteral("Units"), fraProperties);
            unit->setMinimumWidth(TwipsToPixels(400));
            grid->addWidget(unit, row, col + 2);
            m_units.append({unit, r.kind});
            parts << unit;
        }
        // Every widget of a right-column row, caption, boxes and units, is collected so
        // ShowWingType can hide the whole row for a helicopter.
        if (r.column == 1)
            for (QWidget* w : parts) {
                KeepRoomWhenHidden(w);
                m_fixedWingOnly << w;
            }
    }
    // The stretch sits below the longer column; with the table above, that is row 10.
    grid->setRowStretch(std::max(next[0], next[1]), 1);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    // With autoDefault off on every other button, Enter presses only OK.
    for (QPushButton* b : {cmdLibrary_2, cmdUserLibAdd, cmdUserLibSelect}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* panes = new QHBoxLayout;
    panes->addWidget(fraType);
    panes->addWidget(fraProperties, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panes);
    layout->addLayout(buttons);

    // Load.
    cboWingType->addItems({QStringLiteral("Fixed-wing"), QStringLiteral("Helicopter")});
    // Clears the selection addItems gave, so a stored Type outside the list shows no entry instead
    // of Fixed-wing.
    cboWingType->setCurrentIndex(-1);
    for (int i : {1, 2})
        connect(optType[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optType_Click(i);
        });
    // A double click on the chosen option acts as a click on it again.
    for (int i : {1, 2}) optType[i]->installEventFilter(this);
    connect(cmdLibrary_2, &QPushButton::clicked, this, [this] { optType_Click(2); });
    connect(cboWingType, &QComboBox::currentIndexChanged, this, &frmAircraft::cboWingType_Click);
    connect(txtName, &QLineEdit::textChanged, this, &frmAircraft::ValueEdited);
    for (const ValueBox& v : m_values) connect(v.box, &QLineEdit::textChanged, this, &frmAircraft::ValueEdited);
    connect(cmdUserLibAdd, &QPushButton::clicked, this, &frmAircraft::cmdUserLibAdd_Click);
    connect(cmdUserLibSelect, &QPushButton::clicked, this, &frmAircraft::cmdUserLibSelect_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAircraft::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmAircraft::cmdCancel_Click);

    SourceClicksActive = true;
    EditsMarkUserDefined = true;
    // Only cmdOK_Click writes UD.Aircraft back; Cancel discards this copy.
    m_aircraft = UD.Aircraft;
    DataToForm();
    // Hidden rows keep their room, so the size fixed here fits both wing types.
    setFixedSize(sizeHint());
    CenterForm(this);
}

// The dialog lives on the stack for the modal run only.
bool frmAircraft::Edit(QWidget* parent) {
    frmAircraft form(parent);
    return form.exec() == QDialog::Accepted;
}

void frmAircraft::SelectSource(int index) {
    // With clicks silenced, setChecked's toggled signal cannot open the library browser.
    QScopedValueRollback quiet(SourceClicksActive, false);
    if (index == 1 || index == 2) {
        optType[index]->setChecked(true);
    } else {
        // Neither option: the source stays what it is until one is chosen.
        for (int i : {1, 2}) optType[i]->setAutoExclusive(false);
        for (int i : {1, 2}) optType[i]->setChecked(false);
        for (int i : {1, 2}) optType[i]->setAutoExclusive(true);
    }
}

// Returns 0 when neither option is checked.
int frmAircraft::SelectedSource() const {
    for (int i : {1, 2})
        if (optType[i]->isChecked()) return i;
    return 0;
}

void frmAircraft::DataToForm() {
    const AircraftData& a = m_aircraft;
    // A stored Source other than 1 or 2 leaves both options unchecked.
    SelectSource(a.Source);
    {
        QScopedValueRollback quiet(SourceClicksActive, false);
        // Records the loaded source as CurrentSource, which a cancelled library pick returns to.
        EnableSource();
    }
    // Filling the boxes emits textChanged. Without this, ValueEdited would mark every loaded
    // aircraft as user-defined.
    QScopedValueRollback quiet(EditsMarkUserDefined, false);
    // Trailing spaces of the fixed-width name are dropped for display. m_shownName keeps the shown
    // text so FormToData can tell whether the user changed it.
    QString name = a.Name;
    while (name.endsWith(QLatin1Char(' '))) name.chop(1);
    txtName->setText(name);
    m_shownName = txtName->text();
    const int index = a.Type - kWingTypeBase;
    // An out-of-range Type shows no entry, and FormToData then leaves a.Type as it was.
    cboWingType->setCurrentIndex(index >= 0 && index < cboWingType->count() ? index : -1);
    for (const ValueBox& v : m_values) {
        // Member-pointer rows read their float directly; the two hand-written cases are found by
        // box identity.
        float value = 0;
        if (v.field)
            value = a.*v.field;
        else if (v.box == txtNumEng)
            value = a.NumEng;
        else
            value = a.EngHoriz[v.box == txtEngHoriz[0] ? 0 : 1];
        ShowNumber(v.box, value, v.kind);
    }
    // Units are filled on each load.
    for (const auto& [label, kind] : m_units) label->setText(UnitsLabel(kind));
    ShowMissingPropeller();
    ShowWingType();
}

// A propeller (rotor) figure of 0 is one no source gave: the box stays empty
// under the word "missing" instead of showing a speed or radius of 0. It
// still reads back as 0.
void frmAircraft::ShowMissingPropeller() {
    // Also called after a library pick, because the browser refills these boxes.
    for (const auto& [box, kind] : std::as_const(m_propeller)) {
        box->setPlaceholderText(QStringLiteral("missing"));
        if (BoxNumber(box, kind) == 0) ShowNumberAs(box, 0, QString(), kind);
    }
}

void frmAircraft::FormToData() {
    AircraftData& a = m_aircraft;
    // With neither option checked (0), the stored source stays.
    if (const int source = SelectedSource()) a.Source = static_cast<int16_t>(source);
    // An unedited name is kept as stored, length included.
    if (txtName->text() != m_shownName) {
        // The text is cut to kNameWidth, then its trailing spaces are dropped, and NameLength is
        // the trimmed length. For example, "Duster  " stores length 6.
        QString name = txtName->text().left(kNameWidth);
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        SetFixed(a.Name, name, kNameWidth);
        a.NameLength = static_cast<int16_t>(name.size());
    }
    // The inverse of DataToForm's mapping: index 1 stores Type 4. No selection (-1) keeps the
    // stored Type.
    if (cboWingType->currentIndex() >= 0) a.Type = static_cast<int16_t>(cboWingType->currentIndex() + kWingTypeBase);
    for (const ValueBox& v : m_values) {
        if (v.field) {
            a.*v.field = BoxNumber(v.box, v.kind);
        } else if (v.box == txtNumEng) {
            // An edited box is parsed as a whole number. An unedited one gives back the number it
            // was filled with, rounded, so a stored 2 returns 2 exactly.
            a.NumEng = BoxEdited(v.box) ? TypedWholeNumber(v.box->text())
                                        : static_cast<int16_t>(std::lround(BoxNumber(v.box)));
        } else {
            a.EngHoriz[v.box == txtEngHoriz[0] ? 0 : 1] = BoxNumber(v.box, v.kind);
        }
    }
}

void frmAircraft::ShowWingType() {
    const int index = cboWingType->currentIndex();
    // With no wing type chosen, labels and visibility stay as they were.
    if (index != 0 && index != 1) return;
    const bool helicopter = index == 1;
    lblSemiSpan->setText(helicopter ? QStringLiteral("Rotor Radius:") : QStringLiteral("Semispan:"));
    txtSemiSpan->setProperty("HelpContextID", helicopter ? kRotorRadiusHelp : kSemiSpanHelp);
    lblPropRPM->setText(helicopter ? QStringLiteral("Rotor RPM:") : QStringLiteral("Propeller RPM:"));
    txtPropRPM->setProperty("HelpContextID", helicopter ? kRotorRPMHelp : kPropRPMHelp);
    for (QWidget* w : m_fixedWingOnly) w->setVisible(!helicopter);
}

void frmAircraft::EnableSource() {
    CurrentSource = SelectedSource();
    // The user-library buttons need both a user library path in the preferences and the
    // user-defined source.
    const bool userLib = !Prefs.UserLib.isEmpty() && CurrentSource == 1;
    fraUserLib->setEnabled(userLib);
    cmdUserLibAdd->setEnabled(userLib);
    cmdUserLibSelect->setEnabled(userLib);
    cmdLibrary_2->setEnabled(CurrentSource == 2);
}

void frmAircraft::optType_Click(int index) {
    // Cleared while code moves the options, so only user choices reach the browser.
    if (!SourceClicksActive) return;
    if (index == 2) {
        // The browser fills this form's boxes through SetTarget, and those text changes must not
        // flip the source back to user-defined.
        bool picked = false;
        {
            QScopedValueRollback quiet(EditsMarkUserDefined, false);
            // The wait cursor covers building the browser and loading the Aircraft table. It is
            // restored before exec so the modal browser shows a normal cursor.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            frmAircraftLib browser(this);
            browser.SetTarget(this);
            browser.SelectTable(QStringLiteral("Aircraft"));
            QApplication::restoreOverrideCursor();
            browser.exec();
            // The browser reports a pick by setting its Tag to "True".
            picked = browser.Tag() == QStringLiteral("True");
            if (picked) ShowMissingPropeller();
        }
        // When nothing is picked, the previously recorded option is rechecked quietly.
        if (!picked) SelectSource(CurrentSource);
    }
    // Records the now-checked option as CurrentSource.
    EnableSource();
    ShowWingType();
}

bool frmAircraft::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i : {1, 2})
            if (watched == optType[i] && optType[i]->isChecked()) {
                // Reruns the handler for the checked option, for example to open the library
                // browser again, and consumes the double click.
                optType_Click(i);
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmAircraft::ValueEdited() {
    // Checking option 1 emits toggled, which runs optType_Click(1) and so refreshes the enabled
    // controls.
    if (EditsMarkUserDefined && !optType[1]->isChecked()) optType[1]->setChecked(true);
}

void frmAircraft::cboWingType_Click() {
    // A wing type change counts as an edit and also relabels the rows.
    ValueEdited();
    ShowWingType();
}

void frmAircraft::cmdUserLibAdd_Click() {
    // The typed numbers must pass before the aircraft is saved. After saving, the user picks from
    // the user library and the form reloads if a pick was made.
    if (!TypedNumbersOk(this)) return;
    FormToData();
    if (SaveUserAircraft(m_aircraft) && SelectUserAircraft(m_aircraft, this)) DataToForm();
}

void frmAircraft::cmdUserLibSelect_Click() {
    {
        // The database is opened only to check that the user library can be opened, and goes out
        // of scope before the picker runs.
        Database db;
        if (!OpenUserLibrary(db)) return;
    }
    if (SelectUserAircraft(m_aircraft, this)) DataToForm();
}

void frmAircraft::cmdOK_Click() {
    if (!TypedNumbersOk(this)) return;
    // The question depends on whether the aircraft is not fixed-wing. No selection (-1) counts as
    // not fixed-wing.
    const MsgResult answer =
        MsgBox(AdjustNozzlesQuestion(cboWingType->currentIndex() != kFixedWingIndex), MsgButtons::YesNoCancel,
               MsgIcon::Question);
    // Cancel or closing the question leaves the dialog open with nothing written.
    if (answer != MsgResult::Yes && answer != MsgResult::No) return;
    FormToData();
    UD.Aircraft = m_aircraft;
    // Nozzles are adjusted only on Yes. If the adjustment fails, the aircraft is still stored and
    // the dialog still accepts.
    if (answer == MsgResult::Yes && !AdjustNozzlesToAircraft(UD.Nozzles, UD.Aircraft))
        MsgBox(QStringLiteral("Nozzles were not adjusted."), MsgButtons::OK, MsgIcon::Critical);
    SetDataChanged(true);
    // Invalidates the results so they are computed again from the changed aircraft.
    RD.Valid = 0;
    accept();
}

// Calls the base reject directly; calling this class's reject would recurse back here.
void frmAircraft::cmdCancel_Click() { QDialog::reject(); }

// Escape and the close button go through the cancel handler like the Cancel button.
void frmAircraft::reject() { cmdCancel_Click(); }

/*
 * Builds and runs the drop size distribution dialog for one of UD.DSD's slots, chosen by the
 * caller through DataToForm. The options pick where the classes in the distribution grid come
 * from: typed, a reference category, a nozzle model, a rotary atomizer model or the main library.
 * The model and parametric windows are optional callbacks held in one static DropSizeModelWindows
 * that SetDropSizeModelWindows replaces; a missing callback disables its controls. HandleEvents,
 * zeroed by FlagScope while code fills controls, keeps the option and name handlers from reacting.
 * CurrentSource, refreshed by UpdateSourceControls, is where a cancelled pick returns, and
 * FormToData writes everything back to UD.
 */
#include "inputs/equipment/ui/frmDropDist.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/scenario/FileCommands.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "core/ui/NamedControls.h"
#include "core/ui/TypedCells.h"
#include "inputs/equipment/DistributionFile.h"
#include "inputs/equipment/ui/DistributionFrame.h"
#include "inputs/equipment/ui/DistributionGrid.h"
#include "inputs/equipment/ui/DropSizeModelWindows.h"
#include "libraries/basUserLib.h"
#include "libraries/ui/frmDropLib.h"
#include "libraries/ui/frmDropLibUser.h"

namespace {

// Built from the standard windows on first use and shared by every dialog.
DropSizeModelWindows& ModelWindows() {
    static DropSizeModelWindows windows = StandardDropSizeModelWindows();
    return windows;
}

// The options top to bottom.
constexpr int kOptionOrder[] = {frmDropDist::UserDefined, frmDropDist::Reference, frmDropDist::NozzleModel,
                                frmDropDist::RotaryAtomizer, frmDropDist::Library};

// Typing stops at the limit; a longer name that code put in the box (a
// library key) may still be shortened or edited in place.
class TypedLengthLimit : public QValidator {
public:
    // Starts at the limit. The textChanged handler below raises it to the current text length when
    // longer text is set.
    TypedLengthLimit(QLineEdit* box, int limit) : QValidator(box), m_limit(limit), m_allowed(limit) {
        // The box's text is already the new one while it is validated:
        // remember the length the last accepted text allows.
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_allowed = std::max<qsizetype>(m_limit, text.size()); });
    }
    // Any text no longer than m_allowed is accepted as it stands; longer text is rejected, and
    // nothing is trimmed.
    State validate(QString& input, int&) const override { return input.size() <= m_allowed ? Acceptable : Invalid; }

private:
    int m_limit;
    qsizetype m_allowed;
};

// Restores a flag when the scope ends.
class FlagScope {
public:
    // The saved value is restored on destruction, so an inner scope inside an outer one returns
    // the flag to 0, not to 1.
    FlagScope(int16_t& flag, int16_t value) : m_flag(flag), m_saved(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    int16_t& m_flag;
    int16_t m_saved;
};

}  // namespace

// Later dialogs use the replaced windows. An open dialog only reflects the change in its enabled
// controls after UpdateSourceControls runs again.
void SetDropSizeModelWindows(const DropSizeModelWindows& windows) { ModelWindows() = windows; }
const DropSizeModelWindows& DropSizeModels() { return ModelWindows(); }

frmDropDist::frmDropDist(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDropDist"));
    setWindowTitle(QStringLiteral("Drop Size Distribution"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // The sources.
    auto* fraDistType = Named(new QGroupBox(QStringLiteral("Drop Distribution Type")), "fraDistType");
    // Indexed by source value. The two empty entries are at indices that kOptionOrder does not
    // list, so no button is made with them.
    const QString captions[7] = {QStringLiteral("&Reference Distributions"), QString(), QStringLiteral("&User-defined"),
                                 QStringLiteral("&Library"), QString(), QStringLiteral("VELM &ARS Nozzle Models"),
                                 QStringLiteral("ZR Rotary &Atomizer Models")};
    for (int i : kOptionOrder) {
        optDistType[i] = new QRadioButton(captions[i]);
        optDistType[i]->setObjectName(QStringLiteral("optDistType_%1").arg(i));
        // clicked, unlike toggled, fires only on user action, so setChecked from code never
        // reaches optDistType_Click.
        optDistType[i]->installEventFilter(this);
        connect(optDistType[i], &QRadioButton::clicked, this, [this, i] { optDistType_Click(i); });
    }
    // The Select buttons call SelectSource directly, so they reopen a picker even when that option
    // is already checked.
    for (int i : {int(Library), int(NozzleModel), int(RotaryAtomizer)}) {
        cmdLibrary[i] = NewButton(QStringLiteral("Select"), "");
        cmdLibrary[i]->setObjectName(QStringLiteral("cmdLibrary_%1").arg(i));
        connect(cmdLibrary[i], &QPushButton::clicked, this, [this, i] { SelectSource(i); });
    }
    cmdInterpolate = NewButton(QStringLiteral("Interpolate"), "cmdInterpolate");
    cmdImport = NewButton(QStringLiteral("Import"), "cmdImport");
    cmdParametric = NewButton(QStringLiteral("Parametric"), "cmdParametric");
    fraUserLib = Named(new QGroupBox(QStringLiteral("User Library")), "fraUserLib");
    cmdUserLibAdd = NewButton(QStringLiteral("Add Current"), "cmdUserLibAdd");
    cmdUserLibSelect = NewButton(QStringLiteral("Select From/Modify"), "cmdUserLibSelect");
    auto* userLibRow = new QHBoxLayout(fraUserLib);
    userLibRow->addWidget(cmdUserLibAdd);
    userLibRow->addWidget(cmdUserLibSelect);
    cboASAEtype = Named(new QComboBox, "cboASAEtype");
    cboASAEtype->setMinimumWidth(TwipsToPixels(3600));
    chkSwathDispAdjust = Named(new QCheckBox(QStringLiteral("Adjust Swath Displacement")), "chkSwathDispAdjust");
    // The swath displacement box is created hidden; the Reference case and
    // chkSwathDispAdjust_Click still read its checked state.
    chkSwathDispAdjust->setVisible(false);

    auto* types = new QGridLayout(fraDistType);
    const int indent = TwipsToPixels(300);
    types->setColumnMinimumWidth(0, indent);
    types->addWidget(optDistType[UserDefined], 0, 0, 1, 3);
    auto* userTools = new QHBoxLayout;
    userTools->addWidget(cmdInterpolate);
    userTools->addWidget(cmdImport);
    userTools->addWidget(cmdParametric);
    types->addLayout(userTools, 1, 1, 1, 2);
    types->addWidget(fraUserLib, 2, 1, 1, 2);
    types->addWidget(optDistType[Reference], 3, 0, 1, 3);
    types->addWidget(cboASAEtype, 4, 1, 1, 2);
    types->addWidget(chkSwathDispAdjust, 5, 1, 1, 2);
    types->addWidget(optDistType[NozzleModel], 6, 0, 1, 2);
    types->addWidget(cmdLibrary[NozzleModel], 6, 2);
    types->addWidget(optDistType[RotaryAtomizer], 7, 0, 1, 2);
    types->addWidget(cmdLibrary[RotaryAtomizer], 7, 2);
    types->addWidget(optDistType[Library], 8, 0, 1, 2);
    types->addWidget(cmdLibrary[Library], 8, 2);
    types->setRowStretch(9, 1);

    // The name.
    auto* fraName = Named(new QGroupBox(QStringLiteral("Drop Distribution Name")), "fraName");
    txtName = Named(new QLineEdit, "txtName");
    txtName->setValidator(new TypedLengthLimit(txtName, kNameWidth));
    (new QVBoxLayout(fraName))->addWidget(txtName);

    // The distribution.
    const DistributionFrame drops = MakeDistributionFrame(QStringLiteral("Drop Distribution"), this);
    grdDrop = drops.grdDrop;
    txtEdit = drops.txtEdit;
    cmdInsert = drops.cmdInsert;
    cmdDelete = drops.cmdDelete;
    cmdClear = drops.cmdClear;
    lblVMD = drops.lblVMD;
    lblRelSpan = drops.lblRelSpan;
    m_grid = drops.grid;

    cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel");
    // DataToForm writes the slot number into this hidden label.
    lblDSDselection = Named(new QLabel(QStringLiteral("Change the caption of this label to force a DataToForm")),
                            "lblDSDselection");
    lblDSDselection->setVisible(false);

    auto* left = new QVBoxLayout;
    left->addWidget(fraDistType, 1);
    left->addWidget(fraName);
    LayOutEditor(this, left, drops.frame, lblDSDselection, cmdOK, cmdCancel);

    connect(cboASAEtype, &QComboBox::currentIndexChanged, this, &frmDropDist::cboASAEtype_Click);
    connect(chkSwathDispAdjust, &QCheckBox::clicked, this, &frmDropDist::chkSwathDispAdjust_Click);
    connect(txtName, &QLineEdit::textChanged, this, &frmDropDist::txtName_Change);
    // Any user edit in the grid turns the source into user-defined.
    connect(m_grid, &DistributionGrid::userEdit, this, &frmDropDist::SwitchToUserDefined);
    connect(cmdImport, &QPushButton::clicked, this, [this] { m_grid->ImportDistribution(kDropPercentLimit); });
    connect(cmdInterpolate, &QPushButton::clicked, this, [this] {
        // GridTaken commits the cell being edited and checks every typed cell before
        // interpolating.
        if (GridTaken()) m_grid->InterpolateDistribution();
    });
    connect(cmdParametric, &QPushButton::clicked, this, [this] {
        // Parametric is optional, and its button is disabled when the callback is missing.
        if (DropSizeModels().Parametric) DropSizeModels().Parametric(*this);
    });
    connect(cmdUserLibAdd, &QPushButton::clicked, this, &frmDropDist::UserLibAdd);
    connect(cmdUserLibSelect, &QPushButton::clicked, this, &frmDropDist::UserLibSelect);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // OK needs valid cells and at least one drop size class; otherwise the dialog stays open.
        if (!GridTaken() || !HasClasses()) return;
        FormToData();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load: the category list, no option selected yet.
    {
        const FlagScope quiet(HandleEvents, 0);
        FillCategoryList();
        // No category is shown until DataToForm loads one.
        cboASAEtype->setCurrentIndex(-1);
    }
    // Nothing is selected yet, so CurrentSource becomes -1 and the source-specific controls start
    // disabled.
    UpdateSourceControls();
    adjustSize();
    CenterForm(this);
}

// ------------------------------------------------------------ filling

void frmDropDist::FillCategoryList() {
    // When the combo's model is not a QStandardItemModel, missing categories stay enabled and only
    // get the tooltip.
    auto* items = qobject_cast<QStandardItemModel*>(cboASAEtype->model());
    const QList<ReferenceCategory> categories = ReferenceCategories(kCategories);
    for (int i = 0; i < kCategories; ++i) {
        cboASAEtype->addItem(categories[i].name);
        if (categories[i].installed) continue;
        // Listed so the list index stays the category, but not offered.
        if (items) items->item(i)->setEnabled(false);
        cboASAEtype->setItemData(i, QStringLiteral("No reference spectrum is installed for this category."),
                                 Qt::ToolTipRole);
    }
}

bool frmDropDist::GridTaken() {
    // Commits an open cell edit first so the check sees the typed text.
    m_grid->CommitEdit();
    return TypedCellsOk(this);
}

bool frmDropDist::HasClasses() {
    m_grid->CommitEdit();
    std::array<float, kMaxDropClasses> diam{}, frac{};
    int16_t n = 0;
    // Classes are read from the grid only to count them; n of 0 triggers the message.
    m_grid->GridToDistribution(n, diam, frac);
    if (n > 0) return true;
    MsgBox(QStringLiteral("The distribution has no drop size classes. Choose a source that gives classes, or enter "
                          "them in the table, before OK."),
           MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

void frmDropDist::DataToForm(int k) {
    // An out-of-range slot is clamped: -1 becomes 0, and kNozzleTypeSlots or more becomes the last
    // slot.
    Slot = static_cast<int16_t>(std::clamp(k, 0, kNozzleTypeSlots - 1));
    lblDSDselection->setText(QString::number(Slot));
    const DropSizeData& dsd = UD.DSD[Slot];
    setWindowTitle(QStringLiteral("Drop Size Distribution "));
    // A category the list does not hold shows no entry; OK keeps it.
    cboASAEtype->setCurrentIndex(dsd.Category >= 0 && dsd.Category < kCategories ? dsd.Category : -1);
    {
        // While quiet, SelectOption checks the stored option without opening a picker or
        // reloading. Setting the name cannot switch the source to user-defined.
        const FlagScope quiet(HandleEvents, 0);
        SelectOption(dsd.Source);
        UpdateSourceControls();
        // A NameLength below 0 shows no name; one above kNameWidth is capped.
        txtName->setText(dsd.Name.left(std::clamp<int>(dsd.NameLength, 0, kNameWidth)));
    }
    // Set after setText because txtName_Change clears it. While it stays true, FormToData leaves
    // the stored name untouched.
    m_nameFromSlot = true;
    // The stored count is clamped to 0 to kMaxDropClasses before the grid reads the arrays.
    const int16_t n = std::clamp<int16_t>(dsd.NumDrop, 0, kMaxDropClasses);
    ArrayToGrid(n, dsd.Diam, dsd.Frac);
    // Working copies of this slot's model data; only FormToData writes them back. The rotary data
    // always uses element 0, whatever the slot.
    VoskModelBuffer = UD.VoskModel[Slot];
    RotaryWorking = UD.RotaryAtomizer[0];
}

void frmDropDist::ShowName(const QString& name) {
    // Code-set names go in quietly so they do not switch the source, though txtName_Change still
    // clears m_nameFromSlot.
    const FlagScope quiet(HandleEvents, 0);
    txtName->setText(name);
}

void frmDropDist::BasicDistToGrid(int16_t iDSD) {
    DropSizeData d;
    // iDSD is the category combo index, passed straight through.
    LoadBasicDSD(iDSD, d);
    ShowName(BasicDSDName(iDSD));
    ArrayToGrid(d.NumDrop, d.Diam, d.Frac);
}

void frmDropDist::ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac) {
    m_grid->ArrayToGrid(n, diam, frac);
}

// ------------------------------------------------------------ sources

int frmDropDist::SelectedSource() const {
    // Returns -1 when no option is checked, including while the ZR library is the source.
    for (int i : kOptionOrder)
        if (optDistType[i]->isChecked()) return i;
    return -1;
}

void frmDropDist::SelectOption(int index) {
    if (index >= 0 && index < int(optDistType.size()) && optDistType[index]) {
        // Rechecking the checked option does nothing, so RestoreSource never re-runs a source.
        if (optDistType[index]->isChecked()) return;
        optDistType[index]->setChecked(true);
        // setChecked emits no clicked signal, so the handler is called by hand; it acts only when
        // HandleEvents is set.
        optDistType_Click(index);
        return;
    }
    // Sources without an option of their own (the drop-size model, the ZR
    // tables) show none selected.
    for (int i : kOptionOrder) {
        // Exclusivity is lifted for each uncheck, since an auto-exclusive button refuses to clear
        // itself.
        optDistType[i]->setAutoExclusive(false);
        optDistType[i]->setChecked(false);
        optDistType[i]->setAutoExclusive(true);
    }
}

void frmDropDist::optDistType_Click(int index) {
    if (HandleEvents) SelectSource(index);
}

void frmDropDist::RestoreSource() {
    // A CurrentSource of -1, or a source without a button, clears every option.
    const FlagScope quiet(HandleEvents, 0);
    SelectOption(CurrentSource);
}

void frmDropDist::SelectSource(int index) {
    // Choosing any source drops a pending swath displacement. The Reference case sets it again if
    // the box is checked.
    AdjustSwathDispFlag = 0;
    AdjustSwathDispValue = 0;
    switch (index) {
    case Reference: {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // With no category chosen, -1 is passed on.
        BasicDistToGrid(static_cast<int16_t>(cboASAEtype->currentIndex()));
        QApplication::restoreOverrideCursor();
        if (chkSwathDispAdjust->isChecked()) chkSwathDispAdjust_Click();
        break;
    }
    case Library:
    case LibraryZR: SelectLibrary(index); break;
    case NozzleModel: SelectNozzleModel(); break;
    case RotaryAtomizer: SelectRotaryAtomizer(); break;
    default: break;
    }
    UpdateSourceControls();
}

void frmDropDist::SelectLibrary(int index) {
    // LibraryZR restricts the picker to ZR entries. An empty key means the pick was cancelled.
    const QString key = frmDropLib::Pick(this, index == LibraryZR ? QStringLiteral("ZR") : QString());
    if (key.isEmpty()) {
        RestoreSource();
        return;
    }
    ShowName(key);
    std::array<float, kMaxDropClasses> diam{}, frac{};
    int16_t n = 0;
    // The grid shows the library entry's classes under its key as the name.
    LoadReferenceDSD(key, n, diam, frac);
    ArrayToGrid(n, diam, frac);
}

void frmDropDist::SelectNozzleModel() {
    // A missing nozzle-model window, or one returning false, puts the previous option back.
    if (!DropSizeModels().NozzleModel || !DropSizeModels().NozzleModel(*this)) RestoreSource();
}

void frmDropDist::SelectRotaryAtomizer() {
    if (!DropSizeModels().RotaryAtomizer) {
        RestoreSource();
        return;
    }
    // The exchange is filled from the working rotary copy and UD. Its properties come back into
    // RotaryWorking only when it is not cancelled.
    RotaryAtomizerExchange exchange = RotaryDialogInputs(RotaryWorking, UD);
    DropSizeModels().RotaryAtomizer(exchange, this);
    if (exchange.Cancelled) {
        RestoreSource();
        return;
    }
    TakeRotaryProperties(exchange, RotaryWorking);
    // A negative classification means the model returned its own classes; otherwise it names a
    // reference category to load.
    if (exchange.DropDistributionClassification < 0) {
        // The slot holds no more classes than this; the model gives fewer.
        const size_t n = std::min({exchange.DropDistributionDiameter.size(),
                                   exchange.DropDistributionMassFraction.size(), size_t(kMaxDropClasses)});
        ArrayToGrid(static_cast<int16_t>(n), exchange.DropDistributionDiameter, exchange.DropDistributionMassFraction);
        // Named by what made it, not by the category chosen before.
        ShowName(RotarySpectrumName(RotaryWorking));
    } else {
        BasicDistToGrid(exchange.DropDistributionClassification);
    }
}

void frmDropDist::UpdateSourceControls() {
    const int source = SelectedSource();
    // This is the value RestoreSource returns to after a cancelled pick.
    CurrentSource = static_cast<int16_t>(source);
    const DropSizeModelWindows& models = DropSizeModels();
    const bool user = source == UserDefined;
    cmdInterpolate->setEnabled(user);
    cmdImport->setEnabled(user);
    // Parametric needs both the user-defined source and its callback.
    cmdParametric->setEnabled(user && bool(models.Parametric));
    // Without a user library file there is nothing to add to or pick from.
    const bool userLib = user && !Prefs.UserLib.isEmpty();
    fraUserLib->setEnabled(userLib);
    cmdUserLibAdd->setEnabled(userLib);
    cmdUserLibSelect->setEnabled(userLib);
    cboASAEtype->setEnabled(source == Reference);
    chkSwathDispAdjust->setEnabled(source == Reference);
    // Model options stay disabled while their callbacks are missing, so they cannot be chosen.
    optDistType[NozzleModel]->setEnabled(bool(models.NozzleModel));
    optDistType[RotaryAtomizer]->setEnabled(bool(models.RotaryAtomizer));
    cmdLibrary[NozzleModel]->setEnabled(source == NozzleModel && bool(models.NozzleModel));
    cmdLibrary[RotaryAtomizer]->setEnabled(source == RotaryAtomizer && bool(models.RotaryAtomizer));
    cmdLibrary[Library]->setEnabled(source == Library);
}

void frmDropDist::cboASAEtype_Click() {
    // A category change reloads the grid only while Reference is chosen.
    if (optDistType[Reference]->isChecked()) BasicDistToGrid(static_cast<int16_t>(cboASAEtype->currentIndex()));
}

void frmDropDist::chkSwathDispAdjust_Click() {
    // Unchecking clears the pending adjustment. Checking sets the flag to -1 and reads the
    // displacement for the current category.
    AdjustSwathDispFlag = 0;
    AdjustSwathDispValue = 0;
    if (!chkSwathDispAdjust->isChecked()) return;
    AdjustSwathDispFlag = -1;
    BasicDSDSwathDisp(cboASAEtype->currentIndex(), AdjustSwathDispValue);
}

// Renaming a nozzle-model distribution keeps its source.
void frmDropDist::txtName_Change() {
    // Cleared before the HandleEvents check, so a name shown by code, such as a library key, is
    // also stored on OK.
    m_nameFromSlot = false;
    // Typing over a reference or library name makes the distribution user-defined; user-defined
    // and nozzle-model sources keep theirs.
    if (!HandleEvents || optDistType[UserDefined]->isChecked() || optDistType[NozzleModel]->isChecked()) return;
    SelectOption(UserDefined);
}

void frmDropDist::SwitchToUserDefined() { SelectOption(UserDefined); }

bool frmDropDist::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i : kOptionOrder) {
            // A double click on an enabled option reruns its source even when it is already
            // checked, for example to pick another library entry. It is ignored while code fills
            // the form.
            if (watched == optDistType[i] && optDistType[i]->isEnabled() && HandleEvents) {
                SelectSource(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------ user library

void frmDropDist::UserLibAdd() {
    // The grid must pass its checks before saving. After saving, the picker may return another
    // entry, which then replaces the name and classes.
    if (!GridTaken()) return;
    std::array<float, kMaxDropClasses> diam{}, frac{};
    int16_t n = 0;
    m_grid->GridToDistribution(n, diam, frac);
    if (!SaveUserDSD(txtName->text(), n, diam, frac)) return;
    QString name = txtName->text();
    if (SelectUserDSD(name, n, diam, frac, this)) {
        txtName->setText(name);
        ArrayToGrid(n, diam, frac);
    }
}

void frmDropDist::UserLibSelect() {
    {
        // The database is opened only to check that the user library opens, and goes out of scope
        // before the picker.
        Database db;
        if (!OpenUserLibrary(db)) return;
    }
    std::array<float, kMaxDropClasses> diam{}, frac{};
    int16_t n = 0;
    // The current name is passed in, and the picker overwrites it only when an entry is chosen.
    QString name = txtName->text();
    if (SelectUserDSD(name, n, diam, frac, this)) {
        txtName->setText(name);
        ArrayToGrid(n, diam, frac);
    }
}

// ------------------------------------------------------------ OK

void frmDropDist::FormToData() {
    // Commits the cell being edited so StoreClasses reads it.
    m_grid->CommitEdit();
    DropSizeData& dsd = UD.DSD[Slot];
    // An unchanged name keeps its stored form.
    if (!m_nameFromSlot) StoreName(txtName->text(), dsd);
    // No category (-1) or no option (-1) leaves the stored value in place.
    if (cboASAEtype->currentIndex() >= 0) dsd.Category = static_cast<int16_t>(cboASAEtype->currentIndex());
    if (SelectedSource() >= 0) dsd.Source = static_cast<int16_t>(SelectedSource());
    StoreClasses(*m_grid, dsd);
    // The swath displacement is changed only when the Reference adjustment was checked and not
    // cleared since.
    if (AdjustSwathDispFlag != 0) {
        UD.Control.SwathDispType = 0;
        UD.Control.SwathDisp = AdjustSwathDispValue;
    }
    // The model working copies replace UD's, and results are invalidated so they are computed
    // again.
    UD.VoskModel[Slot] = VoskModelBuffer;
    UD.RotaryAtomizer[0] = RotaryWorking;
    SetDataChanged(true);
    RD.Valid = 0;
}

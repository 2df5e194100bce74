// The drop size distribution editor: the distribution of one nozzle-type
// slot of the scenario, from a reference category, the user's own table
// (typed, imported, interpolated, or kept in the user library), a measured
// spectrum of the drop size library, the nozzle model or the rotary
// atomizer model, shown in the distribution grid with its Dv0.5 and
// relative span. OK stores it in the slot; Cancel stores nothing.
//
// The opener constructs the window, calls DataToForm with the slot and
// shows it modally.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "core/scenario/UserData.h"
#include "inputs/equipment/DropSizeSources.h"

class DistributionGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class frmDropDist;

// The windows of the drop size models plug in here: the program's own
// (StandardDropSizeModelWindows) unless a test sets others. A window not
// set leaves its option and its button disabled.
struct DropSizeModelWindows {
    // Shows the nozzle-model dialog, which edits VoskModelBuffer; on OK it
    // has put its result into the editor. True when it was confirmed.
    std::function<bool(frmDropDist& editor)> NozzleModel;
    // Shows the rotary atomizer dialog with the exchange's properties and
    // fills in its answer.
    std::function<void(RotaryAtomizerExchange& exchange, QWidget* parent)> RotaryAtomizer;
    // The Parametric command, whole: its dialog and what it puts into the
    // editor.
    std::function<void(frmDropDist& editor)> Parametric;
};
void SetDropSizeModelWindows(const DropSizeModelWindows& windows);
const DropSizeModelWindows& DropSizeModels();

class frmDropDist : public QDialog {
    Q_OBJECT
public:
    // Source codes: the option index of each source.
    enum Source : int16_t {
        Reference = 0,
        DropSizeModel = 1,
        UserDefined = 2,
        Library = 3,
        LibraryZR = 4,
        NozzleModel = 5,
        RotaryAtomizer = 6,
    };
    static constexpr int kCategories = 18;

    explicit frmDropDist(QWidget* parent = nullptr);

    // -1: OK stores AdjustSwathDispValue as the swath displacement.
    int16_t AdjustSwathDispFlag = 0;
    float AdjustSwathDispValue = 0;

    // Shows slot k of UD.DSD and takes the nozzle-model inputs of the slot
    // into VoskModelBuffer and the rotary inputs into the working copy.
    void DataToForm(int k);
    // Writes name, category, source and classes back into the slot, the
    // nozzle-model and rotary inputs back into the scenario, marks the data
    // changed and the results stale.
    void FormToData();

    // Shows reference category iDSD (its name too); an empty grid when the
    // library has no such category. Source and list stay as they are.
    void BasicDistToGrid(int16_t iDSD);
    // Shows n classes; source and name stay as they are.
    void ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac);
    // Puts name in the name box as code does: the source stays, and OK
    // stores it (cut to 40 characters).
    void ShowName(const QString& name);
    // Runs the source of the option: loads a category, opens a browser or
    // a model dialog (restoring the former option when it is cancelled),
    // then updates the source controls.
    void SelectSource(int index);
    // Enables the controls of the selected source only.
    void UpdateSourceControls();
    // Selects option index (-1: none) as code does; with HandleEvents set
    // its Click runs the source.
    void SelectOption(int index);
    // The selected option, -1 when none is.
    int SelectedSource() const;

    DistributionGrid* Grid() const { return m_grid; }
    int16_t HandleEvents = -1;
    int16_t CurrentSource = -1;
    int16_t Slot = 0;
    // The rotary atomizer inputs as the rotary dialog last returned them;
    // OK stores them in UD.RotaryAtomizer[0].
    RotaryAtomizerData RotaryWorking;

private:
    void optDistType_Click(int index);
    void cboASAEtype_Click();
    void txtName_Change();
    void chkSwathDispAdjust_Click();
    void SwitchToUserDefined();
    void SelectLibrary(int index);
    void SelectNozzleModel();
    void SelectRotaryAtomizer();
    void UserLibAdd();
    void UserLibSelect();
    void RestoreSource();
    // The 18 categories, those without a library spectrum listed but disabled.
    void FillCategoryList();
    // Ends a cell's edit; true when every cell holds a number or nothing,
    // otherwise the first other text is refused (TypedCellsOk).
    bool GridTaken();
    // True when the table holds a class; otherwise says so (OK then stops).
    bool HasClasses();
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::array<QRadioButton*, 7> optDistType{};
    std::array<QPushButton*, 7> cmdLibrary{};
    QComboBox* cboASAEtype;
    QCheckBox* chkSwathDispAdjust;
    QPushButton* cmdInterpolate;
    QPushButton* cmdImport;
    QPushButton* cmdParametric;
    QGroupBox* fraUserLib;
    QPushButton* cmdUserLibAdd;
    QPushButton* cmdUserLibSelect;
    QLineEdit* txtName;
    QTableWidget* grdDrop;
    QLineEdit* txtEdit;
    QPushButton* cmdInsert;
    QPushButton* cmdDelete;
    QPushButton* cmdClear;
    QLabel* lblVMD;
    QLabel* lblRelSpan;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QLabel* lblDSDselection;
    DistributionGrid* m_grid;
    // The name box still shows the slot's own name: OK then keeps the
    // stored name and length as they are.
    bool m_nameFromSlot = false;
};

// The main window: the menu bar, and the tab control whose first tab edits
// the scenario's fields in place (each keystroke stored in UD) while the
// other two hold the regression models.
#pragma once

#include <QMainWindow>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class RegressionTabs;
enum class ToolboxTool;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The page of regression tab 1 ("Established Deposition Dataset") or 2
    // ("Custom Deposition Dataset"), empty for its owner to fill; nullptr
    // for any other index.
    QWidget* regressionTab(int index) const;
    // The regression models that fill those two tabs.
    RegressionTabs* regression() const { return m_regression; }
    // The Run menu's "Run Selected Empirical Equation", given by whoever
    // fills the regression tabs; the item stays disabled without one.
    void SetEmpiricalRun(std::function<void()> run);

    // Fills the caption and every control of the model tab from UD; a box
    // holding a text it refuses keeps it (KeepingRefusedTexts), so a run
    // never computes the number the field still holds in its place.
    void DataToForm();
    void ShowMeteorology();
    void ShowAircraftDescription();
    void ShowNozzleDescription();
    void ShowDropSizeDescription();
    void ShowDryDescription();
    void ShowSprayMaterialDescription();
    void ShowStabilityDescription();
    void ShowCanopyDescription();
    void UpdateApplicationMethodControls();
    void UpdateApplicationTypeControls();
    void UpdateSwathControls();

    // Menu visibility by the scenario's tier.
    void UpdateMenus();
    // The View menu's items by the tier, application method and nozzle
    // layout: the viewers, and each plot when it is offered for the scenario.
    void UpdateViewMenu();
    // The drop size submenus; true when any of their plots is offered.
    bool UpdateDropSizeMenu();
    // The Initial submenu's items for the nozzle-type slots in use, made
    // anew each time (each item's data is its plot code as decimal text).
    void BuildInitialDropSizeMenu();
    // The spray block submenu; true when either of its plots is offered.
    bool UpdateSprayBlockMenu();
    // The Toolbox items shown for the scenario's tier, method and input mode.
    void UpdateToolboxMenu();
    void UpdateFileMenu();
    // Enables the commands that may run now: none that would change the
    // scenario or its results while a calculation runs, and no editor
    // button without its editor.
    void UpdateCommandStates();

    // Stores the swath width box again.
    void txtSwathWidth_Change();
    // What the Run command does before a model run: stores the swath width
    // box again only when its text differs from the stored width as the box
    // shows it (an edit, or a width a regression run replaced), so a run
    // never rounds a width the user left alone; marks the data changed.
    void StoreEditedSwathWidth();
    // Whether the model tab's number boxes may be run: false, with a message
    // naming the first, when one holds a text that is not a number.
    bool ModelNumbersOk();

    // The Toolbox menu's commands: each makes its checks (the calculation
    // the tool needs, offered above tier 1; the Gaussian note; the multiple
    // application library) and opens the tool's window when it has one.
    // Spray Block Details and Curve Fit open nothing.
    void ShowDepositionAssessment();
    void ShowSprayBlockStatistics();
    void ShowStreamAssessment();
    void ShowMultipleApplication();
    void ShowTrajectoryDetails();
    void ShowSprayBlockDetails();
    void ShowGaussianExtension();
    void ShowCurveFit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // DataToForm and ShowMeteorology, refused texts replaced too: for a
    // scenario that replaces the one they were typed into.
    void FillModelTab();
    void FillMeteorology();

    // Building.
    void Form_Load();
    void BuildMenus();
    // The viewers, print, preferences and About commands.
    void BuildViewerCommands();
    // The editor buttons of the model tab.
    void BuildEditorLaunchers();
    // The plots of the View menu.
    void BuildPlotCommands();
    QAction* AddPlotItem(QMenu* menu, const char* name, const QString& caption, uint32_t code);
    QMenu* AddSubmenu(QMenu* menu, const char* name, const QString& caption);
    QAction* AddDropSizeItem(std::vector<QAction*>& items, const char* name, const QString& caption, QAction* before);
    void mnuView_Click();
    // Enables the plot items of menu (and its submenus, each enabled while
    // it has an item to offer): all of them, or after a regression run
    // those whose plot its results hold. True when an item is offered.
    bool EnableHeldPlots(QMenu* menu, bool regression);
    QWidget* BuildModelTab();
    QGroupBox* BuildTitleFrame();
    QGroupBox* BuildMethodFrame();
    QGroupBox* BuildTechniqueFrame();
    QGroupBox* BuildSwathFrame();
    QGroupBox* BuildMeteorologyFrame();
    QGroupBox* BuildSprayFrame();
    QGroupBox* BuildStabilityFrame();
    QGroupBox* BuildSurfaceFrame();
    QGroupBox* BuildTransportFrame();
    QGroupBox* BuildAdvancedFrame();
    void ConnectModelTab();

    // Tab 0 change handlers.
    void txtRunTitle_Change();
    void cboApplicationMethod_Click();
    void cboNozzleType_Click();
    void txtBoomPressure_Change();
    void txtReleaseHeight_Change();
    void txtAcFlightLines_Change();
    void optAerialApplicationType_Click(int index);
    void cboWindType_Click();
    void txtMetWindSpeed_Change();
    void txtMetWindDir_Change();
    void txtMetTemperature_Change();
    void txtMetHumidity_Change();
    void txtUpslope_Change();
    void txtSideslope_Change();
    void txtFluxPlane_Change();
    void txtSwathDisp_Change();
    void cboSwathWidthType_Click();
    void cboSwathDispType_Click();
    // Stores the box's number into field (kind kNoUnits: as typed) and marks.
    void StoreNumber(const QLineEdit* box, float& field, int16_t kind);
    // The data changed; results go stale unless only the title changed.
    void Mark(bool invalidateResults = true);

    // Menus.
    void mnuNew_Click();
    void mnuOpen_Click();
    void mnuSave_Click();
    void mnuSaveAs_Click();
    void mnuPrintSetup_Click();
    void mnuEdit_Click();
    void mnuCut_Click();
    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuClear_Click();
    void mnuRun_Click();
    void mnuRunRun_Click();
    void mnuRunRevert_Click();
    void mnuBatch_Click();
    // The scenario was replaced by a read (Open, New, Revert, a batch):
    // shown anew, with the menus for its tier and method.
    void ScenarioReplaced();
    void mnuHelpContents_Click();
    void mnuHelpUsing_Click();
    void mnuTOLMEXHelp_Click();
    void mnuVARNOLTHelp_Click();

    // Toolbox menu (frmMainToolbox.cpp).
    void BuildToolboxMenu();
    // Opening the menu: the items enabled by the calculation state.
    void mnuToolbox_Click();
    // The calculation a tool needs, offered when needed holds above tier 1;
    // false when the tool is not to open.
    bool ToolCalculationGate(bool needed);
    // The tool's window, when it has one.
    void OpenToolWindow(ToolboxTool tool);
    // The closing sequence; false when the user cancelled.
    bool QueryUnload();
    // The text box that has the focus, or nullptr.
    QLineEdit* FocusedTextBox() const;

    QAction* AddItem(QMenu* menu, const char* name, const QString& caption);
    QAction* AddSeparator(QMenu* menu, const char* name);
    // Selects item index of list, or none when the code is not one of its
    // items.
    static void SelectItem(QComboBox* list, int index);

    bool m_eventsEnabled = false;
    // The window whose caption the file commands keep up to date.
    static frmMain* s_captionOwner;

    QTabWidget* SSTab1 = nullptr;
    QWidget* m_regressionTabs[2] = {nullptr, nullptr};
    RegressionTabs* m_regression = nullptr;

    // Tab 0.
    QLineEdit* txtRunTitle = nullptr;
    QComboBox* cboApplicationMethod = nullptr;
    QPushButton* cmdEditAc = nullptr;
    QLabel* lblACDesc = nullptr;
    QLabel* lblNozzleType = nullptr;
    QComboBox* cboNozzleType = nullptr;
    QLabel* lblBoomPressure = nullptr;
    QLineEdit* txtBoomPressure = nullptr;
    QLabel* lblBoomPressureUnits = nullptr;
    QLineEdit* txtReleaseHeight = nullptr;
    QLabel* lblRelHeightUnits = nullptr;
    QLineEdit* txtAcFlightLines = nullptr;
    QPushButton* cmdEditFlightLines = nullptr;
    QButtonGroup* optAerialApplicationType = nullptr;
    QRadioButton* optAerialApplicationType_0 = nullptr;
    QRadioButton* optAerialApplicationType_1 = nullptr;
    QPushButton* cmdEditNozzles = nullptr;
    QLabel* lblNZDesc = nullptr;
    QPushButton* cmdEditDSD = nullptr;
    QLabel* lblDSDDesc = nullptr;
    QPushButton* cmdDryDeliveryDetails = nullptr;
    QLabel* lblDryDesc = nullptr;
    QLabel* lblSwathWidth = nullptr;
    QLineEdit* txtSwathWidth = nullptr;
    QLabel* lblSwathWidthUnits = nullptr;
    QLabel* lblSwathDisp = nullptr;
    QLineEdit* txtSwathDisp = nullptr;
    QLabel* lblSwathDispUnits = nullptr;
    QComboBox* cboSwathWidthType = nullptr;
    QComboBox* cboSwathDispType = nullptr;
    QComboBox* cboWindType = nullptr;
    QPushButton* cmdWindDetails = nullptr;
    QLineEdit* txtMetWindSpeed = nullptr;
    QLabel* lblWindSpeedUnits = nullptr;
    QLineEdit* txtMetWindDir = nullptr;
    QLineEdit* txtMetTemperature = nullptr;
    QLabel* lblTemperatureUnits = nullptr;
    QLineEdit* txtMetHumidity = nullptr;
    QPushButton* cmdEditCarrier = nullptr;
    QLabel* lblSMDesc = nullptr;
    QPushButton* cmdStability = nullptr;
    QLabel* lblStabDesc = nullptr;
    QLineEdit* txtUpslope = nullptr;
    QLineEdit* txtSideslope = nullptr;
    QPushButton* cmdEditCanopy = nullptr;
    QLabel* lblCANDesc = nullptr;
    QPushButton* cmdSurfaceDetails = nullptr;
    QLabel* lblFluxPlane = nullptr;
    QLineEdit* txtFluxPlane = nullptr;
    QLabel* lblFluxPlaneUnits = nullptr;
    QPushButton* cmdEditAdvanced = nullptr;

    // The editor each button opens; a button without one stays disabled
    // until its editor exists.
    std::map<QPushButton*, std::function<void()>> m_launchers;
    // The buttons that the application technique enables (true for liquid).
    std::map<QPushButton*, bool> m_techniqueButtons;
    // The regression run of the Run menu, once its tabs exist.
    std::function<void()> m_empiricalRun;

    // Menus.
    QMenu* mnuFile = nullptr;
    QMenu* mnuEdit = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuRun = nullptr;
    QMenu* mnuToolbox = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuSaveAs = nullptr;
    QAction* mnuSepFile0 = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuPrintPreview = nullptr;
    QAction* mnuPrintSetup = nullptr;
    QAction* mnuPrint = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuCut = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuPaste = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuPrefs = nullptr;
    QAction* nmuViewNotes = nullptr;
    QAction* mnuInputSummary = nullptr;
    QAction* mnuViewNumerics = nullptr;
    QAction* mnuViewCalcLog = nullptr;
    QAction* mnuSepView1 = nullptr;
    QMenu* mnuViewDropDist = nullptr;
    QMenu* mnuViewINDSD = nullptr;
    std::vector<QAction*> mnuDSDinc;
    std::vector<QAction*> mnuDSDcumul;
    QMenu* mnuViewDWDSD = nullptr;
    QMenu* mnuViewFXDSD = nullptr;
    QMenu* mnuViewSBDSD = nullptr;
    QMenu* mnuViewCNDSD = nullptr;
    QMenu* mnuViewPTDSD = nullptr;
    QAction* mnuViewSetVel = nullptr;
    QAction* mnuViewDepos = nullptr;
    QAction* mnuViewNumberDep = nullptr;
    QAction* mnuViewTransport = nullptr;
    QAction* mnuViewConc = nullptr;
    QAction* mnuViewLay = nullptr;
    QAction* mnuViewCOV = nullptr;
    QAction* mnuViewMeanDep = nullptr;
    QAction* mnuViewFAloft = nullptr;
    QMenu* mnuViewSB = nullptr;
    QAction* mnuViewSBDep = nullptr;
    QAction* mnuViewSBArea = nullptr;
    QAction* mnuViewCANDep = nullptr;
    QAction* mnuViewTimeACC = nullptr;
    QAction* mnuViewDistACC = nullptr;
    QAction* mnuViewHgtACC = nullptr;
    QAction* mnuViewTotACC = nullptr;
    QAction* mnuRunRun = nullptr;
    QAction* mnuRunRevert = nullptr;
    QAction* mnuRunEmpirical = nullptr;
    QAction* mnuBatch = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpUsing = nullptr;
    QAction* mnuAbout = nullptr;
    QAction* mnuAboutVarnolt = nullptr;
    QAction* mnuTOLMEXHelp = nullptr;
    QAction* mnuVARNOLTHelp = nullptr;
    QAction* mnuTBDeposAssess = nullptr;
    QAction* mnuTBSBStats = nullptr;
    QAction* mnuTBStream = nullptr;
    QAction* mnuTBMultiApp = nullptr;
    QAction* mnuTBTrajDetails = nullptr;
    QAction* mnuTBSprayBlockDetails = nullptr;
    QAction* mnuTBGaussian = nullptr;
    QAction* mnuTBCurveFit = nullptr;
};

// The multiple application assessment: deposition downwind of many spray
// applications, sampled from a wind climatology. The user chooses the wind
// data (a location of the multiple-application library or a wind file of
// their own), the months, the maximum wind speed, the direction to the
// sensitive area, events per year, years and where temperature and humidity
// come from; Calc runs the engine once per wind speed (tier 3) and once per
// run the sampling lacks (the winds at an angle to the lines), with a
// progress window, and samples the events into the controlled-sample and
// maximum deposition curves.
//
// The window is modeless: the main window stays usable beside it. Close
// hides it with its selections kept; closing it from its title bar unloads
// it. While it calculates, its own commands and selections are disabled.
#pragma once

#include <QDateTime>
#include <QPointer>
#include <cstdint>

#include "toolbox/MultiAppData.h"
#include "toolbox/MultiAppRun.h"
#include "toolbox/ui/ToolboxWindow.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class frmTBMAACalc;

class frmTBMultiApp : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBMultiApp(QWidget* parent = nullptr);
    ~frmTBMultiApp() override;

    // The Toolbox menu's command once the library opened: the window loaded
    // (or the hidden one) shown beside the main window.
    static void ShowForResults(QWidget* opener);

    // The selected library location; empty for user-defined wind data.
    QString GetLocationName() const;
    // The wind rose title's note: with no direction to the sensitive area
    // the engine puts every wind of the library's table in the column that
    // blows towards the area (the safe assumption), so the rose is one
    // spike at 180 deg, and the title says why. Empty otherwise (a user
    // wind file is plotted as read).
    QString WindRoseNote() const;

    // What every activation does: the tier's controls, the speed list, the
    // input check due and the scenario's current temperature and humidity.
    void Form_Activate() override;
    // The EXAMS file (its button is never shown): the gate, then the file.
    void cmdExams_Click();

    // State, for the plots and for tests.
    int16_t InputCheckDue() const { return m_inputCheckDue; }
    int16_t SpeedsRun() const { return m_speedsRun; }
    int32_t LocationMaxSpeed() const { return m_locationMaxSpeed; }
    const WindTableData& WindTable() const { return m_windTable; }
    const MultiAppResults& Results() const { return m_results; }
    bool Calculating() const { return m_running; }
    // The progress window of the run going on, if any.
    frmTBMAACalc* ProgressWindow() const;

    // Fill ToolboxPlotData in display units.
    void SetMultiAppPlotData();
    void SetWindRosePlotData();
    void SetMonthlyPlotData(int entry);

protected:
    void Calculate() override { CalcMultipleApplication(); }
    // The scenario the speeds were run on; when it changes they are run again.
    QString SourceState() const override;
    void ClearComputed() override;
    // The title bar during a run: the run stops, then the window unloads.
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    // Esc acts as Close.
    void reject() override { Close_Click(); }

private:
    void BuildControls();
    void Form_Load();
    void UpdateControlStates();

    // Wind data.
    void LoadWindRoseRecord();
    void ClearWindRoseRecord();
    // Offers "2" up to the data's highest speed, keeping the selection
    // (or, with selectHighest, choosing the highest).
    void FillMaxWindSpeedList(bool selectHighest = false);
    void GenerateWindDistribution();
    void ImportUserWindFile();
    void ShowGeneratedAir(const QString& temperature, const QString& humidity);

    // Handlers.
    void cboLibrary_Click();
    void cboMonth_Click(int index);
    void cboFieldDir_Click();
    void cboMaxWS_Click();
    void optType_Click(int index);
    void optMetSource_Click(int index);
    void AirChanged();
    void RunControlChanged();
    void cmdImport_Click();
    void cmdPlotMedian_Click();
    void cmdPlotWindRose_Click();
    void cmdPlot_Click();
    void cmdExport_Click();
    void cmdCalc_Click();
    void cmdDeposAssess_Click();
    void Close_Click();
    void Timer1_Timer();

    // The calculation.
    void CalcMultipleApplication();
    int MaxSpeed() const;
    // The sampling's inputs as the window shows them.
    SamplingInputs RunInputs() const;
    void RunSpeeds(int n, bool& stopped);
    // The runs the sampling lacks, one engine step each (planned: how many
    // the engine said before the run); false when stopped.
    bool RunSamplingRuns(int planned);
    void DrawRunProgress();
    bool KeepGoing();
    void FinishRun(bool sampled);
    void WriteMultiAppExamsFile();

    QGroupBox* fraWindRose;
    QRadioButton* optType_0;
    QRadioButton* optType_1;
    QComboBox* cboLibrary;
    QComboBox* cboLibPlot;
    QPushButton* cmdPlotMedian;
    QPushButton* cmdImport;
    QPushButton* cmdPlotWindRose;
    QGroupBox* fraDataSel;
    QLabel* lblMaxWS;
    QComboBox* cboMaxWS;
    QLabel* lblMaxWSUnits;
    QLabel* lblMonth_0;
    QLabel* lblMonth_1;
    QComboBox* cboMonth_0;
    QComboBox* cboMonth_1;
    QLabel* lblFieldDir;
    QComboBox* cboFieldDir;
    QLabel* lblFieldDirUnits;
    QGroupBox* fraControl;
    QLabel* lblEvents;
    QLineEdit* txtEvents;
    QLabel* lblYears;
    QLineEdit* txtYears;
    QGroupBox* fraMet;
    QLabel* lblMetHead_0;
    QLabel* lblMetHead_1;
    QLabel* lblMetSource;
    QLabel* lblCurrTemp;
    QLabel* lblCurrRH;
    QRadioButton* optMetSource_1;
    QLabel* lblGenTemp;
    QLabel* lblGenRH;
    QRadioButton* optMetSource_2;
    QLineEdit* txtUserTemp;
    QLineEdit* txtUserRH;
    QLabel* lblMetUnits[6];
    QPushButton* cmdDeposAssess;
    QPushButton* cmdPlot;
    QPushButton* cmdExport;
    QPushButton* cmdCalc;
    QPushButton* cmdOK;
    QPushButton* cmdExams;
    QTimer* Timer1;

    int16_t m_inputCheckDue = 0;
    int16_t m_speedsRun = 0;
    QDateTime StartTime;
    int32_t m_locationMaxSpeed = 0;
    WindRoseRecord m_location;
    bool m_locationLoaded = false;  // m_location holds the selected location
    bool m_userFileRead = false;    // the wind table is a user file's
    WindTableData m_windTable{};
    MultiAppResults m_results;

    bool m_running = false;
    QPointer<frmTBMAACalc> m_calc;
    // The progress of the run going on, in drop classes: every run planned
    // counts as many as the first speed's (1 each without speeds).
    struct RunProgress {
        double done = 0;
        int runs = 0;
        int perRun = 0;
    };
    RunProgress m_progress;
    // What to do once the run going on has ended.
    enum class AfterRun { Nothing, Hide, Unload };
    AfterRun m_afterRun = AfterRun::Nothing;
};

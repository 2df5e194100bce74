// The run dialog: drives the engine through a full model calculation of
// the scenario, or through a batch of data files, with progress, Stop and
// the elapsed time. It answers its opener through Tag(): "ok" after a
// successful run, "fail" otherwise.
#pragma once

#include <QDateTime>
#include <QDialog>
#include <cstdint>

#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class ProgressBox;

class frmCalc : public QDialog {
    Q_OBJECT
public:
    // The mode (batch or single run) is taken from AppState.BatchMode.
    explicit frmCalc(QWidget* parent = nullptr);
    ~frmCalc() override;

    QString Tag() const { return m_tag; }
    bool BatchMode() const { return m_batch; }

    // The model run: 0 complete, 1 halted by input errors, 2 halted by the
    // user, 3 failed in the engine (no results).
    int16_t Calculate();
    // Runs every file of lstNames: read, recompute, write back; then lists
    // what became of each file. A file that is open in the main window
    // with unsaved changes is run only when the user agrees.
    void RunBatch();
    // The open-file dialog for one data file: true with its full path.
    bool GetDataFileName(QString& path);
    void ShowProgress(float done, float total);

    QDateTime StartTime;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

public Q_SLOTS:
    // Esc acts as Close.
    void reject() override;

private:
    void Activate();
    void cmdStartStop_Click();
    void cmdClose_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void Timer1_Timer();
    void placeControls();
    bool AskAboutTheOpenFile(bool* skip);

    // Lines of the run: listed and logged.
    void listAndLog(const QString& line);
    // Yields; false when the run must halt.
    bool stopTest();
    // The ends of a run.
    int16_t haltInputErrors();
    int16_t halt();
    int16_t engineFailed();
    void endRun(const QString& status, const QString& tag);

    QGroupBox* fraFiles;
    QListWidget* lstNames;
    QPushButton* cmdAdd;
    QPushButton* cmdRemove;
    QGroupBox* fraMessage;
    QListWidget* lstCalcStat;
    QGroupBox* fraStatus;
    ProgressBox* picTherm;
    QLabel* lblStatusMessage_0;
    QLabel* lblStatusMessage_1;
    QPushButton* cmdStartStop;
    QPushButton* cmdClose;
    QTimer* Timer1;

    QString m_tag = QStringLiteral("fail");
    bool m_batch = false;
    bool m_activated = false;  // once per showing
    bool m_closed = false;     // Close was pressed during a batch
    QString m_caption;
    // The records the run works on: UD and RD, or a batch file's own.
    UserData* m_scenario = &UD;
    ResultData* m_results = &RD;
};

// Runs one calculation of UD into RD in the run dialog; -1 when it
// completed, else 0. With pauseFirst 0 the dialog calculates at once and
// closes itself. A calculation already in progress refuses with a box.
// Before the dialog opens, the spray material values a regression run
// replaced are put back, silently (they are the values the user has seen
// all along): the Run command, a plot's or a Toolbox tool's question,
// every single run passes here.
int16_t RunCalculation(int16_t pauseFirst);
// Asks whether to calculate now (results are needed and missing): on OK
// the result of RunCalculation with the preference PauseBeforeCalc, on
// Cancel 0 without opening the dialog.
int16_t QueryCalculate();
// The Batch Operations command: the run dialog in batch mode. The open
// scenario, its results, its file name and its changed mark are as they
// were when the dialog closes; BatchMode returns to 0.
void RunBatchCalculations();

#include "mainwin/ui/frmCalc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/platform/FileDialog.h"
#include "core/platform/FileUtil.h"
#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/run/ModelRun.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/ui/CenterForm.h"
#include "core/ui/ListItems.h"
#include "core/ui/ProgressBox.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "core/draw/Fonts.h"

namespace {

const QString kStart = QStringLiteral("&Start");
const QString kStop = QStringLiteral("&Stop");
constexpr int kHelpBatch = 1050;
constexpr int kHelpSingle = 1250;

// Frame and control geometry, twips.
constexpr int kMargin = 120;
constexpr int kFrameWidth = 5895;
constexpr int kFilesHeight = 1815;
constexpr int kMessageHeight = 2775;
constexpr int kStatusHeight = 1575;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

QFont CalcStatFont() {
    return NamedFont(QStringLiteral("Courier New"), 8.25);
}

}  // namespace

frmCalc::frmCalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCalc"));
    m_caption = QStringLiteral("TOLMEX Calculations");
    setWindowTitle(m_caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    m_batch = AppState.BatchMode != 0;

    fraFiles = new QGroupBox(QStringLiteral("Files to Process"), this);
    fraFiles->setObjectName(QStringLiteral("fraFiles"));
    lstNames = new QListWidget(fraFiles);
    lstNames->setObjectName(QStringLiteral("lstNames"));
    lstNames->setGeometry(TwipsRect(120, 240, 5655, 1035));
    cmdAdd = new QPushButton(QStringLiteral("&Add"), fraFiles);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(TwipsRect(1800, 1320, 975, 375));
    cmdRemove = new QPushButton(QStringLiteral("&Remove"), fraFiles);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setGeometry(TwipsRect(2880, 1320, 975, 375));

    fraMessage = new QGroupBox(QStringLiteral("Messages"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    lstCalcStat = new QListWidget(fraMessage);
    lstCalcStat->setObjectName(QStringLiteral("lstCalcStat"));
    lstCalcStat->setGeometry(TwipsRect(120, 240, 5655, 2370));
    lstCalcStat->setFont(CalcStatFont());

    fraStatus = new QGroupBox(QStringLiteral("Status"), this);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    picTherm = new ProgressBox(fraStatus);
    picTherm->setObjectName(QStringLiteral("picTherm"));
    picTherm->setGeometry(TwipsRect(360, 240, 5055, 255));
    lblStatusMessage_0 = new QLabel(fraStatus);
    lblStatusMessage_0->setObjectName(QStringLiteral("lblStatusMessage_0"));
    lblStatusMessage_0->setGeometry(TwipsRect(120, 600, 5655, 255));
    lblStatusMessage_0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatusMessage_1 = new QLabel(fraStatus);
    lblStatusMessage_1->setObjectName(QStringLiteral("lblStatusMessage_1"));
    lblStatusMessage_1->setGeometry(TwipsRect(120, 960, 5655, 495));
    lblStatusMessage_1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatusMessage_1->setWordWrap(true);

    cmdStartStop = new QPushButton(kStart, this);
    cmdStartStop->setObjectName(QStringLiteral("cmdStartStop"));
    cmdStartStop->setAutoDefault(false);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    const int help = m_batch ? kHelpBatch : kHelpSingle;
    for (QWidget* w : {static_cast<QWidget*>(lstCalcStat), static_cast<QWidget*>(cmdStartStop),
                       static_cast<QWidget*>(cmdClose)})
        w->setProperty("HelpContextID", help);

    connect(cmdStartStop, &QPushButton::clicked, this, &frmCalc::cmdStartStop_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCalc::cmdClose_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmCalc::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmCalc::cmdRemove_Click);
    connect(Timer1, &QTimer::timeout, this, &frmCalc::Timer1_Timer);

    placeControls();
    CenterForm(this);
}

frmCalc::~frmCalc() = default;

void frmCalc::placeControls() {
    int top = kMargin;
    fraFiles->setVisible(m_batch);
    if (m_batch) {
        fraFiles->setGeometry(TwipsRect(kMargin, top, kFrameWidth, kFilesHeight));
        top += kFilesHeight;
    }
    fraMessage->setGeometry(TwipsRect(kMargin, top, kFrameWidth, kMessageHeight));
    top += kMessageHeight;
    fraStatus->setGeometry(TwipsRect(kMargin, top, kFrameWidth, kStatusHeight));
    top += kStatusHeight + kMargin;
    const int width = kFrameWidth + 2 * kMargin;
    const int centre = width / 2;
    cmdStartStop->setGeometry(TwipsRect(centre - 60 - kButtonWidth, top, kButtonWidth, kButtonHeight));
    cmdClose->setGeometry(TwipsRect(centre + 60, top, kButtonWidth, kButtonHeight));
    setFixedSize(TwipsToPixels(width), TwipsToPixels(top + kButtonHeight + kMargin));
}

// ---- activation -----------------------------------------------------------

void frmCalc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A showing begins with a show of our own, not with the window system
    // restoring or re-activating the window.
    if (event->spontaneous() || m_activated) return;
    m_activated = true;
    QTimer::singleShot(0, this, [this]() {
        if (isVisible()) Activate();
    });
}

void frmCalc::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) m_activated = false;
}

void frmCalc::Activate() {
    if (AppState.Calculating != 0) return;
    m_closed = false;
    AppState.InputCheckPending = -1;
    lstCalcStat->clear();
    lblStatusMessage_1->clear();
    if (m_batch) {
        lblStatusMessage_0->setText(QStringLiteral("Select files to process and press Start."));
        return;
    }
    InitResults(RD);
    if (AppState.CalcAtOnce != 0) {
        Calculate();
        hide();
        return;
    }
    // Start waits for the check: a run started inside it would begin a
    // second check while the engine still hands out the first one's
    // messages.
    cmdStartStop->setEnabled(false);
    ListBoxLines lines(lstCalcStat);
    CheckInputData(lines, UD, RD);
    cmdStartStop->setEnabled(true);
    lblStatusMessage_0->setText(QStringLiteral("Press Start to begin calculations."));
}

// ---- buttons and closing --------------------------------------------------

void frmCalc::cmdStartStop_Click() {
    if (AppState.Calculating != 0) {
        AppState.CalcContinue = 0;
        return;
    }
    if (m_batch)
        RunBatch();
    else
        Calculate();
}

void frmCalc::cmdClose_Click() {
    AppState.CalcContinue = 0;
    m_closed = true;
    hide();
}

void frmCalc::reject() { cmdClose_Click(); }

void frmCalc::closeEvent(QCloseEvent* event) {
    AppState.CalcContinue = 0;
    m_closed = true;
    QDialog::closeEvent(event);
}

void frmCalc::cmdAdd_Click() {
    QString path;
    if (GetDataFileName(path)) AddListItem(lstNames, path);
}

void frmCalc::cmdRemove_Click() {
    const int row = lstNames->currentRow();
    if (lstNames->count() == 0 || row < 0 || !lstNames->item(row)->isSelected()) return;
    delete lstNames->takeItem(row);
}

bool frmCalc::GetDataFileName(QString& path) {
    const QString chosen = Prompts().fileDialog(FileDialogRequest(FileMode::Open, FileKind::Data));
    if (chosen.isEmpty()) return false;
    path = QFileInfo(chosen).absoluteFilePath();
    return true;
}

// ---- progress and elapsed time --------------------------------------------

void frmCalc::ShowProgress(float done, float total) {
    picTherm->ShowProgress(done, total);
    // Minimised, the window's caption carries the percentage instead.
    if (isMinimized()) {
        setWindowTitle(picTherm->Label() + QLatin1Char(' ') + m_caption);
        DoEvents();
    }
}

void frmCalc::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized()) setWindowTitle(m_caption);
}

void frmCalc::Timer1_Timer() {
    lblStatusMessage_1->setText(QStringLiteral("Elapsed Time: ") +
                                ElapsedClock(StartTime.secsTo(QDateTime::currentDateTime())));
}

// ---- the model run --------------------------------------------------------

void frmCalc::listAndLog(const QString& line) {
    AddListItem(lstCalcStat, line);
    AppendText(m_results->CalcLog, line, -1);
}

bool frmCalc::stopTest() {
    DoEvents();
    return AppState.CalcContinue == -1;
}

void frmCalc::endRun(const QString& status, const QString& tag) {
    picTherm->Clear();
    lblStatusMessage_0->setText(status);
    Timer1->stop();
    m_tag = tag;
    cmdStartStop->setText(kStart);
    if (isMinimized()) setWindowTitle(m_caption);
}

int16_t frmCalc::haltInputErrors() {
    AppState.Calculating = 0;
    listAndLog(CalcTimeStamp() + QStringLiteral(" Calculations halted due to input errors"));
    endRun(QStringLiteral("Calculations halted due to input errors."), QStringLiteral("fail"));
    return 1;
}

int16_t frmCalc::halt() {
    AppState.Calculating = 0;
    listAndLog(CalcTimeStamp() + QStringLiteral(" Calculations halted"));
    endRun(QStringLiteral("Calculations halted."), QStringLiteral("fail"));
    return 2;
}

int16_t frmCalc::engineFailed() {
    AppState.Calculating = 0;
    listAndLog(CalcTimeStamp() + QStringLiteral(" Calculations failed: the engine returned no results"));
    if (AppState.BatchMode == 0)
        MsgBox(QStringLiteral("Error!\r\nThe calculations failed: the engine could not compute every drop size class "
                              "(for example for lack of memory) and returned no results. Nothing of this run was "
                              "kept."),
               MsgButtons::OK, MsgIcon::Critical);
    endRun(QStringLiteral("Calculations failed."), QStringLiteral("fail"));
    return 3;
}

int16_t frmCalc::Calculate() {
    WaitCursor wait;
    UserData& scenario = *m_scenario;
    ResultData& results = *m_results;

    AppState.Calculating = -1;
    cmdStartStop->setText(kStop);
    cmdStartStop->setEnabled(true);
    lblStatusMessage_0->setText(QStringLiteral("Starting calculations..."));
    AppState.CurrentPlot = 0;

    StartTime = QDateTime::currentDateTime();
    Timer1->start(1000);

    results.Valid = 0;
    AppState.CalcContinue = -1;
    StampResults(results, StartTime);
    listAndLog(results.RunDate + QLatin1Char(' ') + results.RunTime + QStringLiteral(" Calculations starting"));

    if (AppState.InputCheckPending != 0) {
        ListBoxLines lines(lstCalcStat);
        if (CheckInputData(lines, scenario, results) != -1) return haltInputErrors();
    }
    if (!stopTest()) return halt();

    const DropClasses classes = FetchDropClasses();
    ShowProgress(0, 1);
    for (int i = 0; i < classes.count; ++i) {
        lblStatusMessage_0->setText(QStringLiteral("Initial Drop Size: ") + FormatValue(classes.diameters[i]) +
                                    QStringLiteral(" µm"));
        if (!stopTest()) return halt();
        int32_t number = i + 1;
        Engine().tqdrop(&number);
        ShowProgress(classes.work[i], classes.work[classes.count - 1]);
    }

    if (!stopTest()) return halt();
    // A batch file's records are not the open scenario: its mark stays.
    if (m_scenario == &UD) SetDataChanged(true);
    lblStatusMessage_0->setText(QStringLiteral("Completing calculations..."));

    CurveBuffers buffers;
    for (const ResultCode& rc : kResultCodes) {
        FetchResultCurve(rc.code, results.*rc.curve, buffers);
        if (!stopTest()) return halt();
    }
    // A run whose drop class failed in the engine answers no curve: its
    // other classes are no result to keep.
    if (classes.count > 0 && results.Deposition.Count == 0) return engineFailed();
    FetchSprayLines(scenario);
    FetchSummaryNumbers(results);
    {
        // What the engine says of the run: spray the time limit found aloft.
        ListBoxLines lines(lstCalcStat);
        ListRunNotes(lines, results);
    }

    if (results.EvapFrac < 0) {
        const QString text = QStringLiteral("Warning!\r\nSwath Displacement could not be calculated.");
        listAndLog(text);
        if (AppState.BatchMode == 0) MsgBox(text, MsgButtons::OK, MsgIcon::Critical);
    }

    results.Valid = -1;
    AppState.Calculating = 0;

    // The log's last line goes in before the run is kept, so Revert brings
    // back the results with their whole log.
    listAndLog(CalcTimeStamp() + QStringLiteral(" Calculations complete"));
    if (AppState.BatchMode == 0) WriteRevertFile(scenario, results, AppState.CurrentFile);
    endRun(QStringLiteral("Calculations complete."), QStringLiteral("ok"));
    cmdStartStop->setEnabled(false);
    return 0;
}

// ---- batch ----------------------------------------------------------------

namespace {

// What became of one file of a batch, for the list at its end.
struct BatchOutcome {
    QString path;
    QString what;
    bool computed = false;  // written back with new results
};

// The lines that end a batch: each file by its name, or by its whole path
// where two files of the list share a name.
QStringList OutcomeLines(const std::vector<BatchOutcome>& outcomes) {
    QStringList lines;
    for (const BatchOutcome& o : outcomes) {
        const QString name = QFileInfo(o.path).fileName();
        const bool shared = std::any_of(outcomes.begin(), outcomes.end(), [&](const BatchOutcome& other) {
            return other.path != o.path && QFileInfo(other.path).fileName() == name;
        });
        lines << (shared ? o.path : name) + QStringLiteral(": ") + o.what;
    }
    return lines;
}

}  // namespace

// The open scenario with unsaved changes is not what its file holds: the
// batch would compute the file and write its results there, and a Save of
// the open scenario would later write over them. False when the user
// cancels the batch; *skip when the file is to be left out.
bool frmCalc::AskAboutTheOpenFile(bool* skip) {
    *skip = false;
    const QString open = AppState.CurrentFile;
    if (AppState.DataChanged == 0 || open.isEmpty()) return true;
    bool listed = false;
    for (int i = 0; i < lstNames->count() && !listed; ++i) listed = SameFile(lstNames->item(i)->text(), open);
    if (!listed) return true;
    switch (MsgBox(QStringLiteral("%1\ris open with unsaved changes. The batch computes the file as it is on disk "
                                  "and writes its results there; the open changes are not part of it.\r"
                                  "Include this file in the batch?")
                       .arg(open),
                   MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgResult::Yes: return true;
    case MsgResult::No: *skip = true; return true;
    default: return false;
    }
}

void frmCalc::RunBatch() {
    bool skipOpen = false;
    if (!AskAboutTheOpenFile(&skipOpen)) return;
    cmdAdd->setEnabled(false);
    cmdRemove->setEnabled(false);
    AddListItem(lstCalcStat, QStringLiteral("Batch calculations starting..."));

    // Each file is read into records of the batch's own, so the scenario
    // open in the main window, its results and its file stay as they are.
    UserData scenario;
    ResultData results;
    struct Restore {
        frmCalc* form;
        QString openFile = AppState.CurrentFile;
        ~Restore() {
            form->m_scenario = &UD;
            form->m_results = &RD;
            AppState.CurrentFile = openFile;
            form->cmdAdd->setEnabled(true);
            form->cmdRemove->setEnabled(true);
        }
    } restore{this};
    m_scenario = &scenario;
    m_results = &results;
    m_closed = false;

    bool halted = false;
    std::vector<BatchOutcome> outcomes;
    const int count = lstNames->count();
    for (int i = 0; i < count && i < lstNames->count(); ++i) {
        const QString path = lstNames->item(i)->text();
        // Closed between two runs: nothing was running that could halt, so
        // the batch ends here rather than go on in a hidden window.
        if (m_closed) halted = true;
        if (halted) {
            outcomes.push_back({path, QStringLiteral("not computed, the batch was halted")});
            continue;
        }
        lstNames->setCurrentRow(i);
        AppState.CurrentFile = path;
        AddListItem(lstCalcStat, QStringLiteral("File: ") + path);
        if (skipOpen && SameFile(path, restore.openFile)) {
            outcomes.push_back({path, QStringLiteral("left out, open with unsaved changes")});
            continue;
        }
        // No box: a file that is not a data file is one line of the list,
        // and the batch goes on.
        QString error;
        if (!ReadDataFile(path, scenario, results, ReadBoxes::None, &error)) {
            AddListItem(lstCalcStat, QStringLiteral("Error reading file."));
            outcomes.push_back({path, QStringLiteral("refused, ") + WithoutPath(error, path)});
            continue;
        }
        AppState.InputCheckPending = -1;
        InitResults(results);
        const int16_t outcome = m_closed ? 2 : Calculate();
        if (outcome == 2) {
            halted = true;
            outcomes.push_back({path, QStringLiteral("not written, the batch was halted")});
            continue;
        }
        // The file keeps the results it had.
        if (outcome == 3) {
            outcomes.push_back({path, QStringLiteral("not written, the engine returned no results")});
            continue;
        }
        if (!WriteDataFile(path, scenario, results, false, &error)) {
            AddListItem(lstCalcStat, QStringLiteral("Error writing file."));
            outcomes.push_back({path, QStringLiteral("not written, ") + WithoutPath(error, path)});
            continue;
        }
        if (outcome == 0)
            outcomes.push_back({path, QStringLiteral("written with new results"), true});
        else
            outcomes.push_back({path, QStringLiteral("written without results, its input has errors")});
    }
    AddListItem(lstCalcStat, halted ? QStringLiteral("Batch calculations halted.")
                                    : QStringLiteral("Batch calculations complete."));
    for (const QString& line : OutcomeLines(outcomes)) AddListItem(lstCalcStat, line);
    const auto computed = std::count_if(outcomes.begin(), outcomes.end(), [](const BatchOutcome& o) { return o.computed; });
    lblStatusMessage_0->setText(QStringLiteral("%1: %2 of %3 written with new results.")
                                    .arg(halted ? QStringLiteral("Batch halted") : QStringLiteral("Batch complete"))
                                    .arg(computed)
                                    .arg(outcomes.size()));
}

// ---- openers --------------------------------------------------------------

namespace {

bool RefuseWhileCalculating() {
    if (AppState.Calculating == 0) return false;
    MsgBox(QStringLiteral("A calculation is already in progress."), MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

// Before any question: the scenario as its window shows it (ScenarioPrecheck).
bool RefuseSingleRun() { return RefuseWhileCalculating() || !ScenarioPrecheck(); }

}  // namespace

int16_t RunCalculation(int16_t pauseFirst) {
    if (RefuseSingleRun()) return 0;
    // Every model run of the scenario comes here, whoever offered it: a
    // regression run's material values must not reach the model. Nothing
    // is said: the user's own values are what every window and file has
    // shown meanwhile, so nothing the user sees changes.
    RestoreMaterialValues(UD.SprayMaterial);
    // Any non-zero preference counts as set, not only -1: a hand-edited 1
    // must still wait for Start.
    AppState.CalcAtOnce = pauseFirst != 0 ? 0 : -1;
    AppState.BatchMode = 0;
    auto dialog = std::make_unique<frmCalc>(QApplication::activeWindow());
    dialog->exec();
    return dialog->Tag() == QStringLiteral("ok") ? -1 : 0;
}

int16_t QueryCalculate() {
    if (RefuseSingleRun()) return 0;
    const MsgResult answer = MsgBox(QStringLiteral("Calculations must be performed before continuing. Perform them now?"),
                                    MsgButtons::OKCancel, MsgIcon::Question);
    if (answer != MsgResult::OK) return 0;
    return RunCalculation(Prefs.PauseBeforeCalc);
}

void RunBatchCalculations() {
    if (RefuseWhileCalculating()) return;
    AppState.BatchMode = -1;
    AppState.CalcAtOnce = 0;
    {
        frmCalc dialog(QApplication::activeWindow());
        dialog.exec();
    }
    AppState.BatchMode = 0;
}

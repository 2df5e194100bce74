// The main window: menu bar, commands and the closing sequence.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>

#include <QFile>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/run/ModelRun.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/ui/PrintText.h"
#include "core/ui/TypedNumbers.h"
#include "mainwin/ui/Documents.h"
#include "mainwin/ui/frmHelp.h"
#include "mainwin/ui/frmCalc.h"
#include "mainwin/ui/frmMain.h"
#include "results/PlotSettings.h"
#include "results/ui/frmExport.h"

QAction* frmMain::AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    return item;
}

QAction* frmMain::AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    return separator;
}

void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    const auto addMenu = [bar](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name) + QStringLiteral("Item"));
        return menu;
    };

    mnuFile = addMenu("mnuFile", tr("&File"));
    mnuNew = AddItem(mnuFile, "mnuNew", tr("&New"));
    mnuOpen = AddItem(mnuFile, "mnuOpen", tr("&Open..."));
    mnuSave = AddItem(mnuFile, "mnuSave", tr("&Save"));
    mnuSaveAs = AddItem(mnuFile, "mnuSaveAs", tr("Save &As..."));
    mnuSepFile0 = AddSeparator(mnuFile, "mnuSepFile0");
    mnuExport = AddItem(mnuFile, "mnuExport", tr("&Export..."));
    AddSeparator(mnuFile, "mnuSepFile2");
    mnuPrintPreview = AddItem(mnuFile, "mnuPrintPreview", tr("Print Pre&view"));
    mnuPrintSetup = AddItem(mnuFile, "mnuPrintSetup", tr("Print Set&up..."));
    mnuPrint = AddItem(mnuFile, "mnuPrint", tr("&Print..."));
    AddSeparator(mnuFile, "mnuSepFile3");
    mnuExit = AddItem(mnuFile, "mnuExit", tr("E&xit"));

    mnuEdit = addMenu("mnuEdit", tr("&Edit"));
    mnuCut = AddItem(mnuEdit, "mnuCut", tr("Cu&t"));
    mnuCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    mnuCopy = AddItem(mnuEdit, "mnuCopy", tr("&Copy"));
    mnuCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mnuPaste = AddItem(mnuEdit, "mnuPaste", tr("&Paste"));
    mnuPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    mnuClear = AddItem(mnuEdit, "mnuClear", tr("Clear"));
    mnuClear->setShortcut(QKeySequence(Qt::Key_Delete));
    AddSeparator(mnuEdit, "mnuSepEdit1");
    mnuPrefs = AddItem(mnuEdit, "mnuPrefs", tr("&Preferences..."));

    // The plots of the View menu arrive with their windows.
    mnuView = addMenu("mnuView", tr("&View"));

    mnuRun = addMenu("mnuRun", tr("&Run"));
    mnuRun->setToolTipsVisible(true);
    mnuRunRun = AddItem(mnuRun, "mnuRunRun", tr("&Run Tolmex 8.26 Calculations"));
    mnuRunRevert = AddItem(mnuRun, "mnuRunRevert", tr("Revert to &Last Tolmex Calculations"));
    mnuRunEmpirical = AddItem(mnuRun, "mnuRunEmpirical", tr("&Run Selected Empirical Equation"));
    AddSeparator(mnuRun, "mnuRunSep1");
    mnuBatch = AddItem(mnuRun, "mnuBatch", tr("&Batch Operations..."));

    mnuToolbox = addMenu("mnuToolbox", tr("&Toolbox"));
    BuildToolboxMenu();

    mnuHelp = addMenu("mnuHelp", tr("&Help"));
    mnuHelpContents = AddItem(mnuHelp, "mnuHelpContents", tr("&Contents"));
    mnuHelpUsing = AddItem(mnuHelp, "mnuHelpUsing", tr("&Using Help"));
    AddSeparator(mnuHelp, "mnuHelpSep1");
    mnuAbout = AddItem(mnuHelp, "mnuAbout", tr("&About TOLMEX"));
    mnuAboutVarnolt = AddItem(mnuHelp, "mnuAboutVarnolt", tr("&About VARNOLT"));
    mnuTOLMEXHelp = AddItem(mnuHelp, "mnuTOLMEXHelp", tr("&TOLMEX Help Manual"));
    mnuVARNOLTHelp = AddItem(mnuHelp, "mnuVARNOLTHelp", tr("&VARNOLT Help Manual"));

    connect(mnuNew, &QAction::triggered, this, &frmMain::mnuNew_Click);
    connect(mnuOpen, &QAction::triggered, this, &frmMain::mnuOpen_Click);
    connect(mnuSave, &QAction::triggered, this, &frmMain::mnuSave_Click);
    connect(mnuSaveAs, &QAction::triggered, this, &frmMain::mnuSaveAs_Click);
    connect(mnuExport, &QAction::triggered, this, [this] { frmExport::Show(this); });
    connect(mnuPrintSetup, &QAction::triggered, this, &frmMain::mnuPrintSetup_Click);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuEdit, &QMenu::aboutToShow, this, &frmMain::mnuEdit_Click);
    connect(mnuCut, &QAction::triggered, this, &frmMain::mnuCut_Click);
    connect(mnuCopy, &QAction::triggered, this, &frmMain::mnuCopy_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmMain::mnuPaste_Click);
    connect(mnuClear, &QAction::triggered, this, &frmMain::mnuClear_Click);
    connect(mnuFile, &QMenu::aboutToShow, this, &frmMain::UpdateCommandStates);
    connect(mnuRun, &QMenu::aboutToShow, this, &frmMain::mnuRun_Click);
    connect(mnuRunRun, &QAction::triggered, this, &frmMain::mnuRunRun_Click);
    connect(mnuRunRevert, &QAction::triggered, this, &frmMain::mnuRunRevert_Click);
    connect(mnuRunEmpirical, &QAction::triggered, this, [this] {
        if (m_empiricalRun && AppState.Calculating == 0) m_empiricalRun();
    });
    connect(mnuBatch, &QAction::triggered, this, &frmMain::mnuBatch_Click);
    connect(mnuHelpContents, &QAction::triggered, this, &frmMain::mnuHelpContents_Click);
    connect(mnuHelpUsing, &QAction::triggered, this, &frmMain::mnuHelpUsing_Click);
    connect(mnuTOLMEXHelp, &QAction::triggered, this, &frmMain::mnuTOLMEXHelp_Click);
    connect(mnuVARNOLTHelp, &QAction::triggered, this, &frmMain::mnuVARNOLTHelp_Click);

}

// ---------------------------------------------------------------------------
// Visibility and enabled states

void frmMain::UpdateMenus() {
    mnuRun->menuAction()->setVisible(UD.Tier != 1);
    UpdateFileMenu();
    UpdateViewMenu();
    UpdateToolboxMenu();
}

void frmMain::UpdateFileMenu() {
    for (QAction* item : {mnuNew, mnuOpen, mnuSave, mnuSaveAs, mnuSepFile0, mnuExport, mnuPrintPreview, mnuPrintSetup,
                          mnuPrint, mnuExit})
        item->setVisible(true);
    if (UD.Tier == 1) {
        mnuSave->setVisible(false);
        mnuSaveAs->setVisible(false);
    }
    // The separator under Save As is never seen.
    mnuSepFile0->setVisible(false);
}

void frmMain::UpdateCommandStates() {
    // Nothing may replace the scenario or its results under a calculation.
    const bool calculating = AppState.Calculating != 0;
    for (QAction* item : {mnuNew, mnuOpen, mnuRunRun, mnuBatch}) item->setEnabled(!calculating);
    mnuRunRevert->setEnabled(!calculating && AppState.RevertAvailable != 0);
    // A grey item cannot be chosen to ask why: its tip says it.
    const QString why = RevertUnavailableReason();
    const QString tip = why.isEmpty() ? QString() : tr("The last run could not be kept: ") + why;
    mnuRunRevert->setToolTip(tip);
    mnuRunRevert->setStatusTip(tip);
    mnuRunEmpirical->setEnabled(!calculating && m_empiricalRun);
    for (QPushButton* b : {cmdEditAc, cmdEditNozzles, cmdEditDSD, cmdDryDeliveryDetails, cmdEditCarrier,
                           cmdEditCanopy, cmdSurfaceDetails, cmdWindDetails, cmdStability, cmdEditFlightLines,
                           cmdEditAdvanced}) {
        bool enabled = !calculating && m_launchers.count(b) != 0;
        const auto t = m_techniqueButtons.find(b);
        if (t != m_techniqueButtons.end()) enabled = enabled && (UD.ApplicationType == (t->second ? 0 : 1));
        b->setEnabled(enabled);
    }
}

void frmMain::changeEvent(QEvent* event) {
    // A modeless tool may have started or ended a calculation meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) UpdateCommandStates();
    QMainWindow::changeEvent(event);
}

void frmMain::SetEmpiricalRun(std::function<void()> run) {
    m_empiricalRun = std::move(run);
    UpdateCommandStates();
}

void frmMain::ScenarioReplaced() {
    // What the old scenario's boxes refused goes with it.
    FillModelTab();
    UpdateMenus();
    UpdateCommandStates();
}

// ---------------------------------------------------------------------------
// File menu

void frmMain::mnuNew_Click() {
    if (FileNew()) ScenarioReplaced();
}

void frmMain::mnuOpen_Click() {
    if (FileOpen()) ScenarioReplaced();
}

// A box holding a text that is not a number is refused (ScenarioPrecheck).
void frmMain::mnuSave_Click() {
    if (FileSave()) setWindowTitle(MainCaption());
}

void frmMain::mnuSaveAs_Click() {
    if (FileSaveAs()) setWindowTitle(MainCaption());
}

// The printer and page chosen here are what the print commands then use;
// without a printer, the page of the PDF file printing writes.
void frmMain::mnuPrintSetup_Click() {
    if (!PrinterAvailable()) return;
    PrintRequest request = CurrentPrinter();
    if (Prompts().printSetupDialog(request)) SetCurrentPrinter(request);
}

// ---------------------------------------------------------------------------
// Edit menu: the clipboard commands act on the focused text box only.

QLineEdit* frmMain::FocusedTextBox() const { return qobject_cast<QLineEdit*>(focusWidget()); }

void frmMain::mnuEdit_Click() {
    for (QAction* item : {mnuCut, mnuCopy, mnuPaste, mnuClear}) item->setEnabled(true);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        for (QAction* item : {mnuCut, mnuCopy, mnuPaste, mnuClear}) item->setEnabled(false);
        return;
    }
    if (clipboard->text().isEmpty()) mnuPaste->setEnabled(false);
    if (FocusedTextBox()) {
        const QMimeData* data = clipboard->mimeData();
        if (!data || !data->hasText()) mnuPaste->setEnabled(false);
    } else {
        for (QAction* item : {mnuCut, mnuCopy, mnuPaste, mnuClear}) item->setEnabled(false);
    }
}

void frmMain::mnuCopy_Click() {
    QLineEdit* box = FocusedTextBox();
    if (!box) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    if (box->hasSelectedText()) clipboard->setText(box->selectedText());
}

void frmMain::mnuClear_Click() {
    QLineEdit* box = FocusedTextBox();
    if (box && box->hasSelectedText()) box->insert(QString());
}

void frmMain::mnuCut_Click() {
    mnuCopy_Click();
    mnuClear_Click();
}

void frmMain::mnuPaste_Click() {
    if (QLineEdit* box = FocusedTextBox()) box->insert(QGuiApplication::clipboard()->text());
}

// ---------------------------------------------------------------------------
// Run menu

void frmMain::mnuRun_Click() { UpdateCommandStates(); }

void frmMain::mnuRunRun_Click() {
    if (!ModelNumbersOk()) return;
    if (RD.Valid != 0 &&
        MsgBox(tr("The calculations have already been performed for these data. Do you want to do them again?"),
               MsgButtons::OKCancel, MsgIcon::Question) != MsgResult::OK)
        return;
    InitResults(RD);
    // A regression run may have replaced the swath width: the model tab's
    // value counts.
    StoreEditedSwathWidth();
    RunCalculation(Prefs.PauseBeforeCalc);
    // The run may adjust the spray lines; the window shows what it holds.
    DataToForm();
    UpdateCommandStates();
}

void frmMain::mnuRunRevert_Click() {
    if (MsgBox(tr("Replace current data and calculation results with those of the last run?"), MsgButtons::OKCancel,
               MsgIcon::Question) != MsgResult::OK)
        return;
    // A missing or damaged file is reported and leaves the records as they
    // were; the restored run differs from what was last saved.
    if (!RevertToLastRun(true)) return;
    SetDataChanged(true);
    RefreshCaption();
    ScenarioReplaced();
}

void frmMain::mnuBatch_Click() {
    // The batch leaves the open scenario alone, but unsaved changes are
    // offered for saving first.
    if (!QuerySaveChanges()) return;
    RunBatchCalculations();
    // The open scenario is the one the boxes were typed into.
    KeepingRefusedTexts(SSTab1->widget(0), [this] { ScenarioReplaced(); });
}

// ---------------------------------------------------------------------------
// Help menu

// A help file or manual installed beside the program opens in the
// desktop's viewer; without one (none ships) the user's guide is shown in
// the help window, and a page that is missing too is named.
void frmMain::mnuHelpContents_Click() {
    if (!OpenLocalDocument(HelpFile())) ShowHelp(this, QLatin1String(kHelpContentsPage), QStringLiteral("Contents"));
}
void frmMain::mnuHelpUsing_Click() { ShowHelp(this, QLatin1String(kHelpUsingPage), QStringLiteral("Using Help")); }
void frmMain::mnuTOLMEXHelp_Click() {
    if (!OpenLocalDocument(ProgramFile(QStringLiteral("TolmexUserManual.pdf"))))
        ShowHelp(this, QLatin1String(kHelpManualPage), QStringLiteral("TOLMEX Help Manual"));
}
void frmMain::mnuVARNOLTHelp_Click() {
    if (!OpenLocalDocument(ProgramFile(QStringLiteral("VarnoltUserManual.pdf"))))
        ShowHelp(this, QLatin1String(kHelpRegressionPage), QStringLiteral("VARNOLT Help Manual"));
}

// ---------------------------------------------------------------------------
// Closing

bool frmMain::QueryUnload() {
    if (CurrentPlotSettings.Changed != 0) {
        const MsgResult answer = MsgBox(QStringLiteral("The Plot Options have changed.\rDo you want to save the changes?"),
                                        MsgButtons::YesNoCancel, MsgIcon::Question);
        if (answer == MsgResult::Cancel) return false;
        // A failed save has been reported; the closing goes on, and should
        // the data question keep the program open the settings still count
        // as changed.
        if (answer == MsgResult::Yes && SavePlotSettings(CurrentPlotSettings)) CurrentPlotSettings.Changed = 0;
    }
    if (AppState.DataChanged != 0 && !QuerySaveChanges()) return false;
    QFile::remove(RevertFile());
    // Every other window goes with the main one.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isWindow() && w->isVisible()) w->close();
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (QueryUnload()) event->accept();
    else event->ignore();
}

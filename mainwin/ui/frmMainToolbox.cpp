// The main window: the Toolbox menu and the launchers of its tools.
#include <QAction>
#include <QMenu>
#include <utility>

#include "core/platform/AppState.h"
#include "core/library/Library.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "mainwin/ui/frmCalc.h"
#include "mainwin/ui/frmMain.h"
#include "toolbox/ui/ToolboxWindows.h"

namespace {

// Whether the tool may be offered for the results held: a model run offers
// every tool, a run of an established regression dataset the deposition and
// stream assessments, one of a custom equation the deposition assessment.
bool EnabledForResults(ToolboxTool tool, int16_t valid) {
    switch (valid) {
    case -1: return true;
    case 2: return tool == ToolboxTool::DepositionAssessment || tool == ToolboxTool::StreamAssessment;
    case 3: return tool == ToolboxTool::DepositionAssessment;
    default: return false;
    }
}

}  // namespace

void frmMain::BuildToolboxMenu() {
    mnuTBDeposAssess = AddItem(mnuToolbox, "mnuTBDeposAssess", tr("&Deposition Assessment"));
    mnuTBSBStats = AddItem(mnuToolbox, "mnuTBSBStats", tr("Spray Block Statistics"));
    mnuTBStream = AddItem(mnuToolbox, "mnuTBStream", tr("S&tream Assessment"));
    mnuTBMultiApp = AddItem(mnuToolbox, "mnuTBMultiApp", tr("&Multiple Application Assessment"));
    mnuTBTrajDetails = AddItem(mnuToolbox, "mnuTBTrajDetails", tr("&Trajectory Details"));
    mnuTBSprayBlockDetails = AddItem(mnuToolbox, "mnuTBSprayBlockDetails", tr("Spray &Block Details"));
    mnuTBGaussian = AddItem(mnuToolbox, "mnuTBGaussian", tr("&Gaussian Far-Field Extension"));
    mnuTBCurveFit = AddItem(mnuToolbox, "mnuTBCurveFit", tr("Curve &Fit"));
    // The curve fit tool exists, but no menu offers it.
    mnuTBCurveFit->setVisible(false);
    mnuTBCurveFit->setEnabled(false);

    connect(mnuToolbox, &QMenu::aboutToShow, this, &frmMain::mnuToolbox_Click);
    connect(mnuTBDeposAssess, &QAction::triggered, this, &frmMain::ShowDepositionAssessment);
    connect(mnuTBSBStats, &QAction::triggered, this, &frmMain::ShowSprayBlockStatistics);
    connect(mnuTBStream, &QAction::triggered, this, &frmMain::ShowStreamAssessment);
    connect(mnuTBMultiApp, &QAction::triggered, this, &frmMain::ShowMultipleApplication);
    connect(mnuTBTrajDetails, &QAction::triggered, this, &frmMain::ShowTrajectoryDetails);
    connect(mnuTBSprayBlockDetails, &QAction::triggered, this, &frmMain::ShowSprayBlockDetails);
    connect(mnuTBGaussian, &QAction::triggered, this, &frmMain::ShowGaussianExtension);
    connect(mnuTBCurveFit, &QAction::triggered, this, &frmMain::ShowCurveFit);
    mnuToolbox_Click();
}

void frmMain::UpdateToolboxMenu() {
    for (QAction* item : {mnuTBDeposAssess, mnuTBSBStats, mnuTBStream, mnuTBMultiApp, mnuTBTrajDetails, mnuTBGaussian})
        item->setVisible(true);
    mnuTBSprayBlockDetails->setVisible(false);
    if (UD.Tier < 3) mnuTBSBStats->setVisible(false);
    if (UD.Tier < 3 || UD.FullMode == 0) mnuTBTrajDetails->setVisible(false);
    if (UD.Tier < 3 || UD.ApplicationMethod != 0) mnuTBGaussian->setVisible(false);
}

// The View menu keeps its own state: its items follow their own checks.
void frmMain::mnuToolbox_Click() {
    // Curve Fit is never touched.
    const std::pair<QAction*, ToolboxTool> items[] = {
        {mnuTBDeposAssess, ToolboxTool::DepositionAssessment},
        {mnuTBSBStats, ToolboxTool::SprayBlockStatistics},
        {mnuTBStream, ToolboxTool::StreamAssessment},
        {mnuTBMultiApp, ToolboxTool::MultipleApplication},
        {mnuTBTrajDetails, ToolboxTool::TrajectoryDetails},
        {mnuTBSprayBlockDetails, ToolboxTool::SprayBlockDetails},
        {mnuTBGaussian, ToolboxTool::GaussianExtension},
    };
    const bool calculating = AppState.Calculating != 0;
    for (const auto& [item, tool] : items) {
        bool enabled = EnabledForResults(tool, RD.Valid) && ToolWindowOpener(tool);
        // Only the tool whose calculation runs stays within reach meanwhile.
        if (calculating && tool != ToolboxTool::MultipleApplication) enabled = false;
        item->setEnabled(enabled);
    }
}

// ---------------------------------------------------------------------------
// Launchers

bool frmMain::ToolCalculationGate(bool needed) {
    if (UD.Tier <= 1 || !needed) return true;
    if (QueryCalculate() == 0) return false;
    // The run may have adjusted the spray lines.
    DataToForm();
    UpdateCommandStates();
    return true;
}

void frmMain::OpenToolWindow(ToolboxTool tool) {
    if (const ToolboxOpener open = ToolWindowOpener(tool)) open(this);
}

void frmMain::ShowDepositionAssessment() {
    if (!ToolCalculationGate(RD.Valid == 0)) return;
    OpenToolWindow(ToolboxTool::DepositionAssessment);
}

void frmMain::ShowGaussianExtension() {
    if (MsgBox(QStringLiteral(
                   "TOLMEX predictions have been validated against field data to 300 m downwind.  The Gaussian model "
                   "can extend the deposition prediction to 20 km downwind.  However, the user should be aware that "
                   "the accuracy of the model is substantially reduced the farther downwind the calculation is "
                   "taken.  Typically, if the deposition in the spray block is of order one, the far downwind "
                   "deposition is four or more orders of magnitude smaller, as the deposition pattern generally "
                   "flattens out downwind.  In addition, TOLMEX relies on meteorology taken at one point.  Continue?"),
               MsgButtons::OKCancel, MsgIcon::Information) != MsgResult::OK)
        return;
    if (!ToolCalculationGate(RD.Valid != -1)) return;
    OpenToolWindow(ToolboxTool::GaussianExtension);
}

void frmMain::ShowSprayBlockStatistics() {
    if (!ToolCalculationGate(RD.Valid != -1 || RD.SwathCOV.Count == 0)) return;
    OpenToolWindow(ToolboxTool::SprayBlockStatistics);
}

void frmMain::ShowStreamAssessment() {
    if (!ToolCalculationGate(RD.Valid == 0 || RD.Deposition.Count == 0)) return;
    OpenToolWindow(ToolboxTool::StreamAssessment);
}

void frmMain::ShowTrajectoryDetails() {
    if (!ToolCalculationGate(RD.Valid != -1 || RD.Deposition.Count == 0)) return;
    OpenToolWindow(ToolboxTool::TrajectoryDetails);
}

// The tool computes what it needs itself: no calculation gate, only its
// library, which must open (its failure has been shown).
void frmMain::ShowMultipleApplication() {
    {
        Database db;
        if (!OpenMAALibrary(db)) return;
    }
    OpenToolWindow(ToolboxTool::MultipleApplication);
}

// Neither is offered by the menu.
void frmMain::ShowSprayBlockDetails() {}
void frmMain::ShowCurveFit() {}

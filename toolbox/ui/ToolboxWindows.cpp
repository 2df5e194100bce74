/*
 * Maps each Toolbox tool to the function that opens its window, and lets a replacement opener
 * stand in for the built-in one. ToolWindowOpener looks first in a process-wide map of
 * replacements and falls back to the built-in switch. SetToolWindowOpener fills or clears that
 * map.
 */
#include "toolbox/ui/ToolboxWindows.h"

#include <map>

#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBMultiApp.h"
#include "toolbox/ui/frmTBGaussian.h"
#include "toolbox/ui/frmTBSBStats.h"
#include "toolbox/ui/frmTBStream.h"
#include "toolbox/ui/frmTBSprayBlockDetails.h"
#include "toolbox/ui/frmTBTrajDetails.h"

namespace {

// Any tool without a case, CurveFit among them, reaches the default and gets an empty opener,
// which callers read as "no window yet".
ToolboxOpener OwnWindow(ToolboxTool tool) {
    switch (tool) {
    case ToolboxTool::DepositionAssessment: return &frmTBDeposAssess::ShowForResults;
    case ToolboxTool::SprayBlockStatistics: return &frmTBSBStats::ShowForResults;
    case ToolboxTool::StreamAssessment: return &frmTBStream::ShowForResults;
    // Spray block details: no menu item calls it.
    case ToolboxTool::SprayBlockDetails: return &frmTBSprayBlockDetails::ShowForScenario;
    case ToolboxTool::MultipleApplication: return &frmTBMultiApp::ShowForResults;
    // Far-field extension and trajectories (the curve fit has no menu command).
    case ToolboxTool::GaussianExtension: return &frmTBGaussian::ShowForResults;
    case ToolboxTool::TrajectoryDetails: return &frmTBTrajDetails::ShowForResults;
    default: return {};
    }
}

// A function-local static is built on first use, so the map exists before any caller of either
// public function touches it.
std::map<ToolboxTool, ToolboxOpener>& Replaced() {
    static std::map<ToolboxTool, ToolboxOpener> replaced;
    return replaced;
}

}  // namespace

ToolboxOpener ToolWindowOpener(ToolboxTool tool) {
    const auto r = Replaced().find(tool);
    // A replacement wins even over a tool's own window; only an empty opener passed to
    // SetToolWindowOpener removes it.
    return r != Replaced().end() ? r->second : OwnWindow(tool);
}

void SetToolWindowOpener(ToolboxTool tool, ToolboxOpener opener) {
    if (opener) Replaced()[tool] = std::move(opener);
    else Replaced().erase(tool);
}

// The windows the Toolbox menu opens. The main window's launchers make
// their checks (the calculation gate, the Gaussian note, the multiple
// application library) and then call the tool's opener; a tool without an
// opener has no window yet, and its menu item stays disabled.
//
// A tool's window joins the menu with one line in ToolboxWindows.cpp:
//
//     case ToolboxTool::GaussianExtension: return &frmTBGaussian::ShowForResults;
//
// where the function loads the window (ToolInstance<Form>::Load), prepares
// it and shows it: modally, or modeless for the multiple application tool.
#pragma once

#include <functional>

class QWidget;

// In the order of the menu.
enum class ToolboxTool {
    DepositionAssessment,
    SprayBlockStatistics,
    StreamAssessment,
    MultipleApplication,
    TrajectoryDetails,
    SprayBlockDetails,
    GaussianExtension,
    CurveFit,
};

using ToolboxOpener = std::function<void(QWidget* opener)>;

// The opener of the tool's window; empty while the tool has none.
ToolboxOpener ToolWindowOpener(ToolboxTool tool);
// Puts another opener in place of the tool's own (tests); an empty one
// gives the tool its own back.
void SetToolWindowOpener(ToolboxTool tool, ToolboxOpener opener);

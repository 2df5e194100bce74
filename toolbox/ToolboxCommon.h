// What the Toolbox tools share that needs no window: the printed report's
// layout and the toolbox plot's use of the five data slots of CurrentPlotSettings.
// The window side (flags, gate, Close, activation) is toolbox/ui/ToolboxWindow.h.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "results/PlotCodes.h"

// The report a tool prints: its title line, an empty line, the tool's own
// lines, an empty line, "RunID:", two blanks and RunID(), an empty line;
// every line ends in CR LF.
QString ToolboxReport(const QString& title, const QStringList& lines);

// The data source that takes series k of ToolboxPlotData: "ToolboxData: k".
QString ToolboxDataSource(int series);

// The toolbox plot once the tool's results are current, in this order:
// keeps the five data sources and titles, empties them all, gives series k
// (k = 0 .. titles.size() - 1) the source "ToolboxData: k" and its legend
// title, lets fillSeries put the series into ToolboxPlotData (when given),
// prepares the plot with SetupPlot and, when that succeeds, calls
// showWindow; then puts the five sources and titles back, also when the
// preparation failed. A step that fails unexpectedly is offered to the
// user with the location where ("cmdPlot,Click"): Retry repeats the step,
// Ignore goes on with the next, Abort ends the program. True when the plot
// was shown.
bool ShowToolboxPlot(PlotCode code, const QStringList& titles, const std::function<void()>& fillSeries,
                     const std::function<void()>& showWindow, const QString& where);

// Whether a deposition unit factor can convert: a factor of 0 (or one that
// is not a finite number) is reported in a message box and gives false, so
// that nothing is divided by it.
bool DepositionFactorUsable(float factor);

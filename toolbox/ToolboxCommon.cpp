#include "toolbox/ToolboxCommon.h"

#include <array>
#include <cmath>

#include "core/text/Errors.h"
#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/text/NumberForm.h"
#include "core/platform/Prompt.h"
#include "core/scenario/RunID.h"
#include "core/text/Units.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"

QString ToolboxReport(const QString& title, const QStringList& lines) {
    QString text;
    AppendText(text, title, 1);
    AppendText(text, QString(), 1);
    for (const QString& line : lines) AppendText(text, line, 1);
    AppendText(text, QString(), 1);
    AppendText(text, QStringLiteral("RunID:"), 1);
    AppendText(text, QStringLiteral("  ") + RunID(), 1);
    AppendText(text, QString(), 1);
    return text;
}

QString ToolboxDataSource(int series) { return QStringLiteral("ToolboxData: ") + QString::number(series); }

bool ShowToolboxPlot(PlotCode code, const QStringList& titles, const std::function<void()>& fillSeries,
                     const std::function<void()>& showWindow, const QString& where) {
    // The user's own sources and titles are only lent to the tool.
    std::array<QString, kPlotSeriesCount> sources, dataTitles;
    RunGuarded(where, [&] {
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            sources[i] = GetDataSource(i);
            dataTitles[i] = GetDataTitle(i);
        }
    });
    RunGuarded(where, [&] {
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            SetDataSource(i, QString());
            SetDataTitle(i, QString());
        }
    });
    RunGuarded(where, [&] {
        for (int k = 0; k < titles.size() && k < kPlotSeriesCount; ++k) {
            SetDataSource(k, ToolboxDataSource(k));
            SetDataTitle(k, titles[k]);
        }
    });
    if (fillSeries) RunGuarded(where, fillSeries);
    bool ready = false, shown = false;
    RunGuarded(where, [&] { ready = SetupPlot(code); });
    if (ready)
        RunGuarded(where, [&] {
            if (showWindow) showWindow();
            shown = true;
        });
    RunGuarded(where, [&] {
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            SetDataSource(i, sources[i]);
            SetDataTitle(i, dataTitles[i]);
        }
    });
    return shown;
}

bool DepositionFactorUsable(float factor) {
    if (std::isfinite(factor) && factor != 0.0f) return true;
    MsgBox(QStringLiteral("The deposition units chosen in the preferences cannot be worked out for this scenario "
                          "(check its swath width and spray volume rate), so nothing was calculated. Deposition "
                          "shown as Fraction of Applied needs no conversion."),
           MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

#include "app/Startup.h"

#include <memory>

#include "core/platform/AppState.h"
#include "core/platform/FileUtil.h"
#include "core/library/Library.h"
#include "core/library/LibraryCheck.h"
#include "core/text/Errors.h"
#include "core/run/ModelRun.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/frmErrorMsgBox.h"
#include "mainwin/ui/frmAboutVarnolt.h"
#include "mainwin/ui/frmCalc.h"
#include "mainwin/ui/frmMain.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"

namespace {
std::unique_ptr<frmMain> g_mainWindow;
}

void PrepareProcess() { IgnoreFileSizeSignal(); }

frmMain* MainWindow() { return g_mainWindow.get(); }

void EndMain() { g_mainWindow.reset(); }

bool Main() {
    CheckSqliteHandles();
    CreateErrors();
    SetErrorPresenter(&frmErrorMsgBox::ShowFor);
    SetCalculateQuery([] { return QueryCalculate() != 0; });
    SetHelpFile(ProgramFile(QStringLiteral("tolmex.hlp")));
    if (!InitAppState(AppState)) return false;
    LoadPreferences(Prefs);
    SetUnitsSystem(Prefs.Units);
    InitUserData(UD);
    InitResults(RD);
    DefaultPlotSettings(CurrentPlotSettings);
    LoadPlotSettings(CurrentPlotSettings);
    SaveDataSources();
    g_mainWindow = std::make_unique<frmMain>();
    g_mainWindow->show();
    if (Prefs.ShowAboutOnStartup != 0) frmAboutVarnolt::Show(g_mainWindow.get());
    return true;
}

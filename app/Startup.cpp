#include "core/ui/Startup.h"

#include <memory>

#include "core/AppState.h"
#include "core/Errors.h"
#include "core/ModelRun.h"
#include "core/Preferences.h"
#include "core/ResultData.h"
#include "core/Units.h"
#include "core/UserData.h"
#include "core/ui/frmErrorMsgBox.h"
#include "mainwin/ui/frmAboutVarnolt.h"
#include "mainwin/ui/frmCalc.h"
#include "mainwin/ui/frmMain.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"

namespace {
std::unique_ptr<frmMain> g_mainWindow;
}

frmMain* MainWindow() { return g_mainWindow.get(); }

void EndMain() { g_mainWindow.reset(); }

bool Main() {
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

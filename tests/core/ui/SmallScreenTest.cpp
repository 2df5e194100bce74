// Every editor and dialog on a laptop screen of 1366 by 768 pixels: it
// shows centred, its frame with the title bar the desktop adds (the
// allowance the windows are designed with) inside the screen.
//
// These tests need that screen: ctest runs them under the offscreen
// platform configured by tests/support/screen-1366x768.json; run alone they
// are skipped unless the platform is started the same way:
//   QT_QPA_PLATFORM=offscreen:configfile=tests/support/screen-1366x768.json
//       build/tolmex_tests --gtest_filter='SmallScreen*'
#include <QApplication>
#include <QScreen>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/LibraryCheck.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/TextFit.h"
#include "core/platform/Twips.h"
#include "core/ui/frmBigMsgBox.h"
#include "core/ui/frmErrorMsgBox.h"
#include "inputs/environment/ui/frmCanopy.h"
#include "inputs/environment/ui/frmDryDist.h"
#include "inputs/environment/ui/frmFlightLines.h"
#include "inputs/environment/ui/frmSprayMat.h"
#include "inputs/environment/ui/frmSurfaceDetails.h"
#include "inputs/environment/ui/frmWindDetails.h"
#include "inputs/equipment/ui/frmAircraft.h"
#include "inputs/equipment/ui/frmDropDist.h"
#include "inputs/equipment/ui/frmDropParam.h"
#include "inputs/equipment/ui/frmDropVosk.h"
#include "inputs/equipment/ui/frmNozzleRD.h"
#include "inputs/equipment/ui/frmNozzles.h"
#include "inputs/equipment/ui/frmRotaryAtomizer.h"
#include "libraries/basUserLib.h"
#include "libraries/ui/frmAircraftLib.h"
#include "libraries/ui/frmAircraftLibUser.h"
#include "libraries/ui/frmDropLib.h"
#include "libraries/ui/frmDropLibUser.h"
#include "libraries/ui/frmQFMatLib.h"
#include "libraries/ui/frmQFNozLib.h"
#include "libraries/ui/frmSprayLib.h"
#include "mainwin/ui/frmAbout.h"
#include "mainwin/ui/frmAboutVarnolt.h"
#include "mainwin/ui/frmAdvanced.h"
#include "mainwin/ui/frmCalc.h"
#include "mainwin/ui/frmCalcLog.h"
#include "mainwin/ui/frmInputSummary.h"
#include "mainwin/ui/frmMain.h"
#include "mainwin/ui/frmNotes.h"
#include "mainwin/ui/frmNumerics.h"
#include "mainwin/ui/frmPrefs.h"
#include "mainwin/ui/frmSaveEquation.h"
#include "mainwin/ui/frmStability.h"
#include "results/PlotCodes.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "results/ui/frmExport.h"
#include "results/ui/frmExportToolbox.h"
#include "results/ui/frmPlot.h"
#include "results/ui/frmPlotEditTitle.h"
#include "results/ui/frmPlotOpt.h"
#include "results/ui/frmPrintPreview.h"
#include "support/ClippedTexts.h"
#include "support/DropDistRecorder.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "toolbox/ui/frmRiparian.h"
#include "toolbox/ui/frmTBCurveFit.h"
#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBGaussian.h"
#include "toolbox/ui/frmTBMAACalc.h"
#include "toolbox/ui/frmTBMultiApp.h"
#include "toolbox/ui/frmTBSBDTables.h"
#include "toolbox/ui/frmTBSBStats.h"
#include "toolbox/ui/frmTBSprayBlockDetails.h"
#include "toolbox/ui/frmTBStream.h"
#include "toolbox/ui/frmTBTrajDetails.h"

namespace {

constexpr QSize kLaptop(1366, 768);

// The records as start-up leaves them, with the shipped libraries; all put
// back afterwards.
class SmallScreen : public ::testing::Test {
protected:
    void SetUp() override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen || screen->geometry().size() != kLaptop)
            GTEST_SKIP() << "needs a screen of 1366 x 768 (see the head of this file)";
        m_ud = UD;
        m_rd = RD;
        m_prefs = Prefs;
        m_state = AppState;
        AppState = ProgramState{};
        ASSERT_TRUE(InitAppState(AppState));
        Prefs = PreferenceData{};
        SetUnitsSystem(Prefs.Units);
        InitUserData(UD);
        InitResults(RD);
        m_plot = CurrentPlotSettings;
        DefaultPlotSettings(CurrentPlotSettings);
        Prefs.UserLib = folder.file(QStringLiteral("userlib.db"));
        ASSERT_TRUE(CreateUserLibrary());
    }
    void TearDown() override {
        if (IsSkipped()) return;
        UD = m_ud;
        RD = m_rd;
        Prefs = m_prefs;
        AppState = m_state;
        CurrentPlotSettings = m_plot;
        SetUnitsSystem(Prefs.Units);
    }

    // Shows the window as its opener does (it is centred as it shows) and
    // checks where it lies; hidden again before it is activated.
    static void ExpectOnScreen(QWidget* w, const char* name, bool centred = true) {
        SCOPED_TRACE(name);
        w->show();
        // Whatever the window lays out again once it shows, not yet its
        // activation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect screen = w->screen()->availableGeometry();
        const QRect frame = w->frameGeometry();
        // The title bar and borders of a real desktop, as the windows'
        // outer sizes allow for them.
        const QSize outer = w->size() + QSize(TwipsToPixels(FrameWidthTwips), TwipsToPixels(FrameHeightTwips));
        EXPECT_LE(outer.width(), screen.width()) << "wide " << w->width();
        EXPECT_LE(outer.height(), screen.height()) << "high " << w->height();
        EXPECT_TRUE(screen.contains(frame)) << "frame at " << frame.x() << "," << frame.y() << " size "
                                            << frame.width() << "x" << frame.height();
        if (centred) {
            const QPoint off = frame.center() - screen.center();
            EXPECT_LE(std::abs(off.x()), 1) << "centred across";
            EXPECT_LE(std::abs(off.y()), 1) << "centred down";
        }
        EXPECT_GE(w->width(), CaptionWidth(w)) << "caption \"" << w->windowTitle().toStdString() << "\"";
        const QStringList clipped = ClippedTexts(w);
        EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
        w->hide();
    }

    TempProgramFolder folder;

private:
    UserData m_ud;
    ResultData m_rd;
    PreferenceData m_prefs;
    ProgramState m_state;
    PlotSettings m_plot;
};

struct Window {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

template <typename T>
Window Plain(const char* name) {
    return {name, [] { return std::make_unique<T>(); }};
}

}  // namespace

TEST_F(SmallScreen, EveryEditorFitsCentred) {
    const std::vector<Window> windows = {
        Plain<frmAircraft>("aircraft"),
        Plain<frmNozzles>("nozzles"),
        Plain<frmNozzleRD>("nozzle rows"),
        Plain<frmDropDist>("drop size distribution"),
        Plain<frmDropParam>("parametric distribution"),
        Plain<frmRotaryAtomizer>("rotary atomizer"),
        Plain<frmDryDist>("dry delivery"),
        Plain<frmSprayMat>("spray material"),
        Plain<frmCanopy>("canopy"),
        Plain<frmSurfaceDetails>("surface details"),
        Plain<frmWindDetails>("wind details"),
        Plain<frmFlightLines>("spray line repetitions"),
        Plain<frmAdvanced>("advanced settings"),
        Plain<frmStability>("stability"),
        Plain<frmPrefs>("preferences"),
    };
    for (const Window& w : windows) ExpectOnScreen(w.make().get(), w.name);

    // The nozzle-model dialog writes into the editor that opens it.
    DropDistRecorder editor;
    frmDropVosk vosk(editor);
    ExpectOnScreen(&vosk, "nozzle models");
}

TEST_F(SmallScreen, EveryDialogAndViewerFitsCentred) {
    const std::vector<Window> windows = {
        Plain<frmMain>("main window"),
        Plain<frmAbout>("about"),
        Plain<frmAboutVarnolt>("about the ground edition"),
        Plain<frmNotes>("notes"),
        Plain<frmCalcLog>("calculation log"),
        Plain<frmInputSummary>("input summary"),
        Plain<frmNumerics>("numerical values"),
        Plain<frmSaveEquation>("save equation"),
        Plain<frmDropLib>("drop size library"),
        Plain<frmAircraftLib>("aircraft library"),
        Plain<frmSprayLib>("spray material library"),
        Plain<frmQFMatLib>("material library"),
        Plain<frmQFNozLib>("nozzle library"),
        Plain<frmDropLibUser>("drop size user library"),
        Plain<frmAircraftLibUser>("aircraft user library"),
        Plain<frmExport>("export"),
        Plain<frmExportToolbox>("toolbox export"),
        Plain<frmPlotEditTitle>("title editor"),
        Plain<frmPlotOpt>("plot options"),
        {"big message", [] {
             auto box = std::make_unique<frmBigMsgBox>();
             box->SetSizeTwips(6800, 6600);
             return box;
         }},
        {"error message with its details", [] {
             auto box = std::make_unique<frmErrorMsgBox>();
             box->cmdDetails_Click();
             return box;
         }},
    };
    for (const Window& w : windows) ExpectOnScreen(w.make().get(), w.name);

    // The run dialog in its largest form, with the batch file list; shown
    // in batch mode it waits for files.
    AppState.BatchMode = -1;
    ExpectOnScreen(std::make_unique<frmCalc>().get(), "batch run");
    AppState.BatchMode = 0;

    // The print preview takes the whole screen from its top left corner.
    auto preview = std::make_unique<frmPrintPreview>(QStringLiteral("A line\r\nanother"));
    ExpectOnScreen(preview.get(), "print preview", false);

    ASSERT_TRUE(SetupPlot(MakePlotCode(0x8011DF01u)));
    ExpectOnScreen(std::make_unique<frmPlot>().get(), "plot window");
}

TEST_F(SmallScreen, EveryToolboxWindowFitsCentred) {
    const std::vector<Window> windows = {
        Plain<frmTBDeposAssess>("deposition assessment"),
        Plain<frmTBGaussian>("gaussian extension"),
        Plain<frmTBStream>("stream assessment"),
        Plain<frmTBSBStats>("spray block statistics"),
        Plain<frmTBTrajDetails>("trajectory details"),
        Plain<frmTBCurveFit>("curve fit"),
        Plain<frmTBMultiApp>("multiple application"),
        Plain<frmTBMAACalc>("multiple application progress"),
        Plain<frmTBSprayBlockDetails>("spray block details"),
        Plain<frmTBSBDBoundary>("spray block boundary"),
        Plain<frmTBSBDReceptors>("spray block receptors"),
        {"riparian barrier", [] { return std::make_unique<frmRiparian>(QStringLiteral("10")); }},
    };
    for (const Window& w : windows) ExpectOnScreen(w.make().get(), w.name);
}

#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/LibraryCheck.h"
#include "core/text/Errors.h"
#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "core/text/Units.h"
#include "app/Startup.h"
#include "mainwin/ui/frmMain.h"
#include "core/run/ModelRun.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "core/library/Library.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"

TEST(FindLibraryTest, EachFaultShowsItsBoxAndEndsStartUp) {
    struct Case { const char* what; const char* first; const char* second; };
    const Case cases[] = {
        {"missing", "The TOLMEX Library file was not found.",
         "continue without the library and will terminate."},
        {"version3", "The TOLMEX Library file is the wrong version.",
         "continue without the correct library and will terminate."},
        {"text", "The TOLMEX Library file is the wrong version.",
         "continue without the correct library and will terminate."},
    };
    for (const Case& c : cases) {
        TempProgramFolder dir{QStringList()};
        const QString lib = dir.file(QStringLiteral("tolmex.db"));
        if (QByteArray(c.what) == "version3") {
            Database db;
            ASSERT_TRUE(db.open(lib, false));
            QSqlQuery q(db.db());
            q.exec(QStringLiteral("CREATE TABLE Info (Version INTEGER)"));
            q.exec(QStringLiteral("INSERT INTO Info VALUES (3)"));
        } else if (QByteArray(c.what) == "text") {
            QFile f(lib);
            f.open(QIODevice::WriteOnly);
            f.write("plain text\n");
        }
        Script().reset();
        Script().answer(MsgResult::OK);
        ProgramState state;
        EXPECT_FALSE(InitAppState(state)) << c.what;
        ASSERT_EQ(Script().prompts().size(), 1) << c.what;
        const RecordedPrompt& p = Script().prompts().at(0);
        EXPECT_EQ(p.text, QString::fromUtf8(c.first) + QStringLiteral("\r\n\r\nTOLMEX cannot ") +
                              QString::fromUtf8(c.second));
        EXPECT_EQ(p.title, QStringLiteral("TOLMEX Library Error"));
        EXPECT_EQ(p.icon, MsgIcon::Critical);
        EXPECT_EQ(p.buttons, MsgButtons::OK);
    }
}

TEST(FindLibraryTest, ShippedLibrarySetsThePaths) {
    TempProgramFolder dir;
    ProgramState state;
    state.DataChanged = -1;
    ASSERT_TRUE(InitAppState(state));
    EXPECT_EQ(state.LibraryPath, dir.file(QStringLiteral("tolmex.db")));
    EXPECT_EQ(state.MAALibraryPath, dir.file(QStringLiteral("tqxmaa.db")));
    EXPECT_EQ(state.VarnoltLibraryPath, dir.file(QStringLiteral("varnolt.db")));
    EXPECT_EQ(state.DataChanged, 0);
    EXPECT_EQ(state.CalcContinue, -1);
    EXPECT_EQ(state.InputCheckPending, -1);
    EXPECT_EQ(state.RevertAvailable, 0);
    EXPECT_EQ(state.CurrentPlot, 0);
    EXPECT_TRUE(state.CurrentFile.isEmpty());
}

TEST(MainTest, LoadsThePreferencesAndSetsTheUnitSystem) {
    TempProgramFolder dir;
    {
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Preferences]\r\nUnits=1\r\nDepUnitsNum=5\r\nShowAboutOnStartup=0\r\n");
    }
    const PreferenceData savedPrefs = Prefs;
    const int16_t savedSystem = GetUnitsSystem();
    SetUnitsSystem(0);
    ASSERT_TRUE(Main());
    EXPECT_EQ(Prefs.Units, 1);
    EXPECT_EQ(Prefs.DepUnitsNum, 5);
    EXPECT_EQ(GetUnitsSystem(), 1);
    EXPECT_EQ(Errors().Count(), 0);
    ASSERT_NE(MainWindow(), nullptr);
    EXPECT_TRUE(MainWindow()->isVisible());
    EXPECT_EQ(Child<QLineEdit>(MainWindow(), QStringLiteral("txtReleaseHeight"))->text(), QStringLiteral("30.48"))
        << "the main window shows the scenario in the preferred units";
    MainWindow()->close();
    EndMain();
    EXPECT_EQ(MainWindow(), nullptr);
    SetErrorPresenter(nullptr);
    Prefs = savedPrefs;
    SetUnitsSystem(savedSystem);
}

// The plot settings start from their defaults with what the settings file
// holds laid over them; a section with one key changes one field. The
// user's data sources are then kept aside for the composite plots.
TEST(MainTest, StartsThePlotSettingsFromTheDefaultsAndTheFile) {
    TempProgramFolder dir;
    {
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Preferences]\r\nShowAboutOnStartup=0\r\n[Plot Settings]\r\nXlog=1\r\n"
                "DataSource(1)=File: /runs/Field A.tq\r\nDataTitle(1)=Field A\r\n");
    }
    const PlotSettings saved = CurrentPlotSettings;
    const PreferenceData savedPrefs = Prefs;
    const int16_t savedSystem = GetUnitsSystem();
    CurrentPlotSettings = PlotSettings{};
    CurrentPlotSettings.Changed = -1;
    ASSERT_TRUE(Main());
    PlotSettings expected;
    DefaultPlotSettings(expected);
    expected.Xlog = 1;
    expected.DataSource[1] = QStringLiteral("File: /runs/Field A.tq");
    expected.DataTitle[1] = QStringLiteral("Field A");
    EXPECT_EQ(CurrentPlotSettings, expected);
    EXPECT_EQ(SavedDataSources, expected.DataSource);
    EXPECT_EQ(SavedDataTitles, expected.DataTitle);
    EXPECT_FALSE(CompositeHoldsDataSources());
    // The core's question to calculate is the run dialog's.
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(AskToCalculate());
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("Calculations must be performed before continuing. Perform them now?")});
    SetCalculateQuery(nullptr);
    MainWindow()->close();
    EndMain();
    SetErrorPresenter(nullptr);
    CurrentPlotSettings = saved;
    Prefs = savedPrefs;
    SetUnitsSystem(savedSystem);
}

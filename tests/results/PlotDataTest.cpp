// Plot preparation: data-source strings, which sources a plot takes, the
// toolbox buffers, and SetupPlot sequences driven with scripted prompts.
#include <QDir>
#include <algorithm>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/run/ModelRun.h"
#include "core/platform/Profile.h"
#include "core/run/UnitsFactors.h"
#include "core/text/Units.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotCurves.h"
#include "results/PlotData.h"
#include "results/PlotSeries.h"
#include "results/draw/GraphLayer.h"
#include "results/draw/PlotRenderer.h"
#include "support/ResultCurves.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedPrompts.h"
#include "support/RecordingSurface.h"

namespace {

PlotCode Code(uint32_t bits) { return static_cast<PlotCode>(bits); }

constexpr uint32_t kIncremental = 0x8011DF01u;
constexpr uint32_t kCumulative = 0x8011DF05u;
constexpr uint32_t kIncrementalComposite = 0x8012DC00u;
constexpr uint32_t kCumulativeComposite = 0x8012DC04u;
constexpr uint32_t kDeposition = 0x8021FF08u;
constexpr uint32_t kTransport = 0x8021DE0Au;
constexpr uint32_t kTimeAccountancy = 0x80229E14u;
constexpr uint32_t kDepositionAssessment = 0x8031FF34u;
constexpr uint32_t kSprayBlockDetails = 0x80319C37u;
constexpr uint32_t kApplicationLayout = 0x80219C1Fu;

const QString kQuestion = QStringLiteral("Calculations must be performed before continuing. Perform them now?");

// The points of one curve, for comparison.
struct Points {
    std::vector<float> x, y;
    bool operator==(const Points&) const = default;
};
Points CurvePoints(int i) { return {PlotCurves[i].X, PlotCurves[i].Y}; }

QStringList Sources() { return {CurrentPlotSettings.DataSource.begin(), CurrentPlotSettings.DataSource.end()}; }
QStringList Titles() { return {CurrentPlotSettings.DataTitle.begin(), CurrentPlotSettings.DataTitle.end()}; }

class PlotDataTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        m_settings = CurrentPlotSettings;
        m_state = AppState;
        DefaultPlotSettings(CurrentPlotSettings);
        ClearAllCurves();
        AppState.CurrentPlot = 0;
        ToolboxPlotData = ToolboxSeriesData{};
        SaveDataSources();
        SetCalculateQuery([] { return QueryCalculate() != 0; });
        Prefs.PauseBeforeCalc = 0;
        Prefs.DepUnitsFraction = -1;
        Prefs.FluxUnitsFraction = -1;
        // A complete run: deposition, transport and three of the four time
        // accountancy curves (no canopy).
        RD.Valid = -1;
        SetCurve(RD.Deposition, {0, 10, 20}, {0.5f, 0.25f, 0.125f});
        SetCurve(RD.TransportAloft, {1, 2}, {0.01f, 0.02f});
        SetCurve(RD.TimeAccountancyAloft, {0, 1}, {1, 0.5f});
        SetCurve(RD.TimeAccountancyVapor, {0, 1}, {0, 0.1f});
        SetCurve(RD.TimeAccountancyGround, {0, 1}, {0, 0.4f});
    }
    void TearDown() override {
        SetCalculateQuery(nullptr);
        SetEngine(nullptr);
        CurrentPlotSettings = m_settings;
        AppState = m_state;
        ClearAllCurves();
        ScenarioTest::TearDown();
    }
    // A data file of its own beside the test: another speed, swath width,
    // rate and active fraction than the open scenario, same technique and
    // rate units, with a deposition and a transport curve.
    QString ComparisonFile() {
        UserData u = UD;
        u.Aircraft.TypSpeed = 40;
        u.Control.SwathWidthType = 0;
        u.Control.SwathWidth = 25;
        u.SprayMaterial.SprayVolumeRate = 30;
        u.SprayMaterial.ActiveFrac = 0.05f;
        u.Control.FluxPlane = 50;
        ResultData r;
        InitResults(r);
        r.Valid = -1;
        SetCurve(r.Deposition, {0, 5, 10, 50}, {0.4f, 0.2f, 0.1f, 0.01f});
        SetCurve(r.TransportAloft, {2, 4, 8}, {0.03f, 0.02f, 0.005f});
        const QString path = m_dir.filePath(QStringLiteral("Field, Trial B.tq"));
        EXPECT_TRUE(WriteDataFile(path, u, r, false));
        return path;
    }

    QTemporaryDir m_dir;

private:
    PlotSettings m_settings;
    ProgramState m_state;
};

}  // namespace

// ---- data-source strings ------------------------------------------------------

TEST(DataSource, ParsedIntoKindAndFields) {
    struct Case {
        const char* text;
        int16_t kind;
        const char *f1, *f2, *f3, *f4;
        const char* key;  // the library key of the fields; nullptr: not a library source
    };
    const Case cases[] = {
        {"Current Data", 0, "", "", "", "", nullptr},
        {"Current Data:", 0, "", "", "", "", nullptr},
        {"   Current Data   ", 0, "", "", "", "", nullptr},
        {"  Current Data  :", 0, "", "", "", "", nullptr},
        {"current data", -1, "", "", "", "", nullptr},
        {"CURRENT DATA:", -1, "", "", "", "", nullptr},
        {"", -1, "", "", "", "", nullptr},
        {"    ", -1, "", "", "", "", nullptr},
        {":", -1, "", "", "", "", nullptr},
        {"Something: x", -1, "x", "", "", "", nullptr},
        {"Lib: 0,Water,XR8002,110,0,2.76,0", 3, "0", "Water", "XR8002", "110,0,2.76,0", "0,Water,XR8002,110,0,2.76,0"},
        {"Lib:  a ,  b ,  , d ", 3, "a", "b", "", "d", "a,b,d"},
        {"Lib: a,b,c,d,e", 3, "a", "b", "c", "d,e", "a,b,c,d,e"},
        {"Lib: a", 3, "a", "", "", "", "a"},
        {"Lib", 3, "", "", "", "", ""},
        {"lib: a,b", -1, "a", "b", "", "", "a,b"},
        {"File: /home/Ann/Runs, 2024/Field A,B.tq ", 1, "/home/Ann/Runs, 2024/Field A,B.tq", "", "", "", nullptr},
        {"File:C:\\Trials\\Plot 3.TQ", 1, "C:\\Trials\\Plot 3.TQ", "", "", "", nullptr},
        {"File", 1, "", "", "", "", nullptr},
        {"ToolboxData: 2", 6, "2", "", "", "", nullptr},
        {"ToolboxData:", 6, "", "", "", "", nullptr},
        {"Tier1Lib: x", 2, "x", "", "", "", nullptr},
        {"TrialPred:", 4, "", "", "", "", nullptr},
        {"TrialMeas", 5, "", "", "", "", nullptr},
    };
    for (const Case& c : cases) {
        QString f1 = "junk", f2 = "junk", f3 = "junk", f4 = "junk";
        EXPECT_EQ(ParseDataSource(QString::fromUtf8(c.text), f1, f2, f3, f4), c.kind) << c.text;
        EXPECT_EQ(f1, QString::fromUtf8(c.f1)) << c.text;
        EXPECT_EQ(f2, QString::fromUtf8(c.f2)) << c.text;
        EXPECT_EQ(f3, QString::fromUtf8(c.f3)) << c.text;
        EXPECT_EQ(f4, QString::fromUtf8(c.f4)) << c.text;
        if (c.key) {
            EXPECT_EQ(LibraryKeyOfFields(f1, f2, f3, f4), QString::fromUtf8(c.key)) << c.text;
        }
    }
}

TEST_F(PlotDataTest, SourcesAllowedByKindCodeAndTier) {
    using Kinds = std::set<int16_t>;
    struct Case {
        int16_t tier;
        bool slot1Used;  // a nozzle of the layout in nozzle-type slot 1
        uint32_t code;
        Kinds allowed;
    };
    const Case cases[] = {
        {3, false, kIncremental, {-1, 0, 1, 3}},
        {3, false, kCumulative, {-1, 0, 1, 3}},
        {2, false, kIncremental, {-1, 0, 1, 3}},
        {1, false, kIncremental, {-1, 0, 1}},
        {1, false, kCumulative, {-1, 0, 1}},
        {3, false, 0x8011DC02u, {}},  // its slot is not in use: not available
        {3, true, 0x8011DC02u, {-1, 0, 1, 3}},
        {3, true, 0x8011DC06u, {-1, 0, 1, 3}},
        {3, false, kDeposition, {-1, 0, 1}},
        {1, false, kDeposition, {-1, 0, 1}},
        {3, false, kIncrementalComposite, {}},
        {3, true, kIncrementalComposite, {-1, 0, 1}},
        {3, false, 0x80119C38u, {-1, 0, 1}},
        {1, false, 0x8021DC0Cu, {}},  // coefficient of variation: tier 3 only
        {3, false, kDepositionAssessment, {6}},
        {1, false, kDepositionAssessment, {6}},
        {3, false, kSprayBlockDetails, {6}},
        {1, false, kSprayBlockDetails, {}},
    };
    for (const Case& c : cases) {
        InitUserData(UD);
        UD.Tier = c.tier;
        UD.FullMode = 1;
        if (c.slot1Used) UD.Nozzles.NozzleType[3] = 1;
        Kinds got;
        for (int16_t kind = -2; kind <= 7; ++kind)
            if (IsSourceAllowed(Code(c.code), kind)) got.insert(kind);
        EXPECT_EQ(got, c.allowed) << std::hex << c.code << std::dec << " tier " << c.tier;
    }
}

// ---- toolbox buffers ------------------------------------------------------------

TEST_F(PlotDataTest, ToolboxSeriesOutOfRangeGiveNothing) {
    PlotSeriesBuffers b;
    ToolboxPlotData.Redim(2, 10, false);
    ToolboxPlotData.NPts = {3, 10};
    ToolboxPlotData.YAt(2, 1) = 7;
    struct Case { int16_t series; int16_t n; };
    for (const Case c : {Case{-1, 0}, Case{2, 0}, Case{0, 3}, Case{1, 10}}) {
        int16_t n = -9;
        GetToolboxSeries(c.series, n, b.X, b.Y);
        EXPECT_EQ(n, c.n) << c.series;
    }
    // More points than the series has room for, or than a plot holds.
    ToolboxPlotData.NPts = {11, 3};
    int16_t n = -9;
    GetToolboxSeries(0, n, b.X, b.Y);
    EXPECT_EQ(n, 0);
    ToolboxPlotData.Redim(1, 6000, true);
    ToolboxPlotData.NPts = {4902};
    GetToolboxSeries(0, n, b.X, b.Y);
    EXPECT_EQ(n, 0);
    ToolboxPlotData.NPts = {4901};
    ToolboxPlotData.YAt(4900, 0) = 5;
    GetToolboxSeries(0, n, b.X, b.Y);
    EXPECT_EQ(n, 4901);
    EXPECT_EQ(b.Y[4900], 5.0f);
    EXPECT_THROW(ToolboxPlotData.YAt(6000, 0), std::out_of_range);
}

TEST_F(PlotDataTest, AToolboxToolGetsItsSeriesInItsPlot) {
    // Shared X: two series over four distances.
    ToolboxPlotData.Redim(2, 4, true);
    ToolboxPlotData.NPts[0] = 4;
    for (int i = 0; i < 4; ++i) {
        ToolboxPlotData.XAt(i) = 10.0f * i;
        ToolboxPlotData.YAt(i, 0) = 1.0f + i;
        ToolboxPlotData.YAt(i, 1) = 100.0f + i;
    }
    SetDataSource(0, QStringLiteral("ToolboxData: 1"));
    SetDataSource(1, QStringLiteral("ToolboxData: 0"));
    SetDataSource(2, QStringLiteral("ToolboxData:"));      // no number: series 0
    SetDataSource(3, QStringLiteral("ToolboxData: 0.5"));  // halves go to the even neighbour
    SetDataSource(4, QStringLiteral("ToolboxData: 7"));    // no such series
    SetDataTitle(0, QStringLiteral("Second"));
    ASSERT_TRUE(SetupPlot(Code(kDepositionAssessment)));
    EXPECT_EQ(AppState.CurrentPlot, Code(kDepositionAssessment));
    EXPECT_EQ(CurvePoints(0), (Points{{0, 10, 20, 30}, {100, 101, 102, 103}}));
    EXPECT_EQ(CurvePoints(1), (Points{{0, 10, 20, 30}, {1, 2, 3, 4}}));
    EXPECT_EQ(CurvePoints(2), CurvePoints(1));
    EXPECT_EQ(CurvePoints(3), CurvePoints(1));
    EXPECT_EQ(PlotCurves[4].NPts, 0);
    EXPECT_EQ(GetDataTitle(0), QStringLiteral("Second"));  // the tool's titles stay

    // Separate X: three series of different lengths.
    ToolboxPlotData.Redim(3, 5, false);
    ToolboxPlotData.NPts = {2, 5, 3};
    for (int s = 0; s < 3; ++s)
        for (int i = 0; i < ToolboxPlotData.NPts[s]; ++i) {
            ToolboxPlotData.XAt(i, s) = 100.0f * s + i;
            ToolboxPlotData.YAt(i, s) = -1.0f - s;
        }
    for (int s = 0; s < 5; ++s) SetDataSource(s, s < 3 ? QStringLiteral("ToolboxData: %1").arg(2 - s) : QString());
    ASSERT_TRUE(SetupPlot(Code(kDepositionAssessment)));
    EXPECT_EQ(CurvePoints(0), (Points{{200, 201, 202}, {-3, -3, -3}}));
    EXPECT_EQ(CurvePoints(1), (Points{{100, 101, 102, 103, 104}, {-2, -2, -2, -2, -2}}));
    EXPECT_EQ(CurvePoints(2), (Points{{0, 1}, {-1, -1}}));
    EXPECT_EQ(PlotCurves[3].NPts, 0);
}

TEST_F(PlotDataTest, SprayBlockDetailsKeepWhatTheToolDrew) {
    AddCurvePoint(2, 1, 2, kPenMove);
    AddCurvePoint(2, 3, 4, kPenDraw);
    SetDataSource(0, QStringLiteral("Current Data"));
    const QStringList sources = Sources();
    ASSERT_TRUE(SetupPlot(Code(kSprayBlockDetails)));
    EXPECT_EQ(CurvePoints(2), (Points{{1, 3}, {2, 4}}));
    EXPECT_EQ(Sources(), sources);
    EXPECT_EQ(CurrentPlotSettings.Caption, QStringLiteral("Spray Block Details"));
}

// ---- SetupPlot ------------------------------------------------------------------

TEST_F(PlotDataTest, UnknownCodeChangesNothing) {
    const PlotSettings before = CurrentPlotSettings;
    EXPECT_FALSE(SetupPlot(Code(0x8011DC04u)));
    EXPECT_EQ(CurrentPlotSettings, before);
    EXPECT_EQ(AppState.CurrentPlot, 0);
}

TEST_F(PlotDataTest, DepositionFromCurrentDataWithTitlesAndAutoScale) {
    SetDataSource(1, QStringLiteral("Current Data:"));
    CurrentPlotSettings.Xauto = 0;
    CurrentPlotSettings.Yauto = 0;
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(AppState.CurrentPlot, Code(kDeposition));
    EXPECT_EQ(CurrentPlotSettings.Caption, QStringLiteral("Deposition"));
    EXPECT_EQ(CurrentPlotSettings.XUnits, QStringLiteral(" (m)"));
    EXPECT_EQ(CurrentPlotSettings.PlotType, kPlotTypeXY);
    EXPECT_EQ(CurrentPlotSettings.Xauto, -1);
    EXPECT_EQ(CurrentPlotSettings.Yauto, -1);
    EXPECT_EQ(Titles().mid(0, 2), (QStringList{"Deposition", "Deposition"}));
    EXPECT_EQ(CurvePoints(0), (Points{{0, 10, 20}, {0.5f, 0.25f, 0.125f}}));
    EXPECT_EQ(CurvePoints(1), CurvePoints(0));

    // A reload of the same plot keeps the user's titles and scales.
    SetDataTitle(0, QStringLiteral("Mine"));
    CurrentPlotSettings.Xauto = 0;
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(GetDataTitle(0), QStringLiteral("Mine"));
    EXPECT_EQ(CurrentPlotSettings.Xauto, 0);

    // The bar chart turns the log scales off.
    CurrentPlotSettings.Xlog = 1;
    CurrentPlotSettings.Ylog = 1;
    ASSERT_TRUE(SetupPlot(Code(0x80259E1Du)));
    EXPECT_EQ(CurrentPlotSettings.PlotType, kPlotTypeBar);
    EXPECT_EQ(CurrentPlotSettings.Xlog, 0);
    EXPECT_EQ(CurrentPlotSettings.Ylog, 0);
    EXPECT_EQ(PlotCurves[0].Label, (std::vector<QString>{"Aloft", "Vapor", "Canopy", "Ground"}));
    EXPECT_EQ(PlotCurves[0].Y, (std::vector<float>{0.5f, 0.1f, 0, 0.4f}));
}

TEST_F(PlotDataTest, DecliningToCalculateLeavesTheCurrentPlotAndItsSeries) {
    SetDataSource(1, QStringLiteral("Current Data"));
    SetDataSource(2, QStringLiteral("Lib: 0,Water,Flat,110,0,2.76,0"));
    ASSERT_TRUE(SetupPlot(Code(kIncremental)));
    const Points slot0 = CurvePoints(0);
    ASSERT_GT(slot0.x.size(), 0u);
    const QStringList sources = Sources();
    const QStringList titles = Titles();

    // An edit: the results are stale. Each current-data slot asks.
    RD.Valid = 0;
    Script().answer(MsgResult::Cancel);
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(Script().texts(), (QStringList{kQuestion, kQuestion}));
    EXPECT_EQ(AppState.CurrentPlot, Code(kIncremental));
    EXPECT_EQ(CurvePoints(0), slot0);
    EXPECT_EQ(CurvePoints(1), slot0);
    EXPECT_EQ(Sources(), sources);  // the library source the deposition plot refuses is kept too
    EXPECT_EQ(Titles(), titles);
    EXPECT_EQ(CurrentPlotSettings.Caption, QStringLiteral("Deposition"));  // the titles are the new plot's

    // A composite that needs the results, declined: the user's sources stay theirs.
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(SetupPlot(Code(kTimeAccountancy)));
    EXPECT_EQ(Sources(), sources);
    EXPECT_FALSE(CompositeHoldsDataSources());
    EXPECT_EQ(CurvePoints(0), slot0);
}

TEST_F(PlotDataTest, ACompositeWithAnEmptyPartMovesTheLaterPartsUp) {
    SetDataSource(3, QStringLiteral("Current Data"));
    ASSERT_TRUE(SetupPlot(Code(kTimeAccountancy)));
    EXPECT_EQ(Titles(), (QStringList{"Aloft", "Vapor", "Ground", "", ""}));
    EXPECT_EQ(Sources(), (QStringList{"Current Data:", "Current Data:", "Current Data:", "", ""}));
    EXPECT_EQ(CurvePoints(2), (Points{{0, 1}, {0, 0.4f}}));
    EXPECT_EQ(PlotCurves[3].NPts, 0);
    EXPECT_TRUE(CompositeHoldsDataSources());
}

TEST_F(PlotDataTest, DropSizeCompositeTakesTheNozzleSlotsInUse) {
    UD.Tier = 3;
    for (int i = 0; i < UD.Nozzles.NumNozzles; i += 2) UD.Nozzles.NozzleType[static_cast<size_t>(i)] = 2;
    UD.DSD[2].NumDrop = 2;
    UD.DSD[2].Diam[0] = 50;
    UD.DSD[2].Diam[1] = 70;
    UD.DSD[2].Frac[0] = 0.25f;
    UD.DSD[2].Frac[1] = 0.75f;
    ASSERT_TRUE(SetupPlot(Code(kIncrementalComposite)));
    EXPECT_EQ(Titles(), (QStringList{"Initial DSD", "Initial DSD 3", "", "", ""}));
    EXPECT_EQ(Sources(), (QStringList{"Current Data:", "Current Data:", "", "", ""}));
    EXPECT_EQ(PlotCurves[0].NPts, UD.DSD[0].NumDrop);
    EXPECT_EQ(CurvePoints(1), (Points{{50, 70}, {0.25f, 0.75f}}));
    ASSERT_TRUE(SetupPlot(Code(kCumulativeComposite)));
    EXPECT_EQ(CurvePoints(1), (Points{{50, 70}, {0.25f, 1.0f}}));
}

TEST_F(PlotDataTest, AFileSourceSurvivesCompositesAndARun) {
    const QString file = ComparisonFile();
    // Start-up kept the settings' sources; the user then adds a file.
    SetDataSource(1, QStringLiteral("File: ") + file);
    SetDataTitle(1, QStringLiteral("Trial B"));
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    ASSERT_EQ(PlotCurves[1].NPts, 4);

    ASSERT_TRUE(SetupPlot(Code(kTimeAccountancy)));
    EXPECT_EQ(GetDataSource(1), QStringLiteral("Current Data:"));

    // A model run in between makes the current plot 0.
    {
        ScriptedEngine engine;
        engine.curves[0] = {{0, 10, 20}, {0.5f, 0.25f, 0.125f}};
        engine.curves[12] = {{0, 1}, {1, 0.5f}};
        ASSERT_EQ(RunCalculation(0), -1);
    }
    EXPECT_EQ(AppState.CurrentPlot, 0);
    ASSERT_TRUE(SetupPlot(Code(0x80229C20u)));  // another composite
    EXPECT_TRUE(CompositeHoldsDataSources());

    // Saving the plot settings now keeps the user's sources.
    ASSERT_TRUE(SavePlotSettings(CurrentPlotSettings));
    {
        ProfileFile f;
        ASSERT_TRUE(f.load(SettingsFile()));
        EXPECT_EQ(f.value(QStringLiteral("Plot Settings"), QStringLiteral("DataSource(1)"), QString()),
                  QStringLiteral("File: ") + file);
        EXPECT_EQ(f.value(QStringLiteral("Plot Settings"), QStringLiteral("DataTitle(1)"), QString()),
                  QStringLiteral("Trial B"));
        EXPECT_EQ(f.value(QStringLiteral("Plot Settings"), QStringLiteral("DataSource(0)"), QString()),
                  QStringLiteral("Current Data"));
    }

    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(GetDataSource(0), QStringLiteral("Current Data"));
    EXPECT_EQ(GetDataSource(1), QStringLiteral("File: ") + file);
    EXPECT_EQ(GetDataTitle(1), QStringLiteral("Trial B"));
    EXPECT_EQ(PlotCurves[1].NPts, 4);
    EXPECT_FALSE(CompositeHoldsDataSources());

    // A run between the single plot and the composite, as well.
    {
        ScriptedEngine engine;
        engine.curves[0] = {{0, 10}, {0.5f, 0.25f}};
        ASSERT_EQ(RunCalculation(0), -1);
    }
    ASSERT_TRUE(SetupPlot(Code(0x80229C20u)));
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(GetDataSource(1), QStringLiteral("File: ") + file);
}

TEST_F(PlotDataTest, ALibrarySourceSurvivesTheDistributionPlotsOnly) {
    QVector<float> diam, frac;
    for (int i = 0; i < 32; ++i) {
        diam << 20.0f + 20.0f * i;
        frac << 1.0f / 32;
    }
    library.addSpectrum(false, QStringLiteral("Water"), QStringLiteral("Flat"), 110, 0, 2.76, 0, frac, 7);
    library.addDiameters(false, 7, diam);
    const QString lib = QStringLiteral("Lib: 0, Water, Flat, 110,0,2.76,0");
    SetDataSource(2, lib);
    SetDataTitle(2, QStringLiteral("Flat fan"));

    ASSERT_TRUE(SetupPlot(Code(kIncremental)));
    ASSERT_EQ(PlotCurves[2].NPts, 32);
    EXPECT_EQ(PlotCurves[2].X[31], 640.0f);
    EXPECT_EQ(PlotCurves[2].Y[31], 1.0f / 32);
    ASSERT_TRUE(SetupPlot(Code(kCumulative)));
    EXPECT_EQ(GetDataSource(2), lib);
    EXPECT_EQ(GetDataTitle(2), QStringLiteral("Flat fan"));
    ASSERT_EQ(PlotCurves[2].NPts, 32);
    float sum = 0;
    for (float f : frac) sum += f;
    EXPECT_EQ(PlotCurves[2].Y[31], sum);
    ASSERT_TRUE(SetupPlot(Code(kIncremental)));
    EXPECT_EQ(GetDataSource(2), lib);

    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    EXPECT_EQ(GetDataSource(2), QString());
    EXPECT_EQ(GetDataTitle(2), QString());
    EXPECT_EQ(PlotCurves[2].NPts, 0);

    // At tier 1 not even the distribution plot takes it.
    SetDataSource(2, lib);
    UD.Tier = 1;
    ASSERT_TRUE(SetupPlot(Code(kIncremental)));
    EXPECT_EQ(GetDataSource(2), QString());
    EXPECT_EQ(PlotCurves[2].NPts, 0);
}

TEST_F(PlotDataTest, AnUnavailablePlotEmptiesEverySlot) {
    UD.Tier = 1;
    SetDataSource(1, QStringLiteral("Current Data"));
    ASSERT_TRUE(SetupPlot(Code(0x8021DC0Cu)));
    EXPECT_EQ(Sources(), (QStringList{"", "", "", "", ""}));
    for (int i = 0; i < kPlotSeriesCount; ++i) EXPECT_EQ(PlotCurves[i].NPts, 0);
}

TEST_F(PlotDataTest, AMissingComparisonFileShowsTheReadersMessageAndTheOtherSlotsLoad) {
    const QString missing = m_dir.filePath(QStringLiteral("gone.tq"));
    SetDataSource(1, QStringLiteral("File: ") + missing);
    SetDataSource(2, QStringLiteral("Current Data"));
    Script().answer(MsgResult::OK);
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error opening file: ") + missing))
        << Script().texts()[0].toStdString();
    EXPECT_EQ(PlotCurves[0].NPts, 3);
    EXPECT_EQ(PlotCurves[1].NPts, 0);
    EXPECT_EQ(PlotCurves[2].NPts, 3);
    EXPECT_EQ(GetDataSource(1), QStringLiteral("File: ") + missing);
}

TEST_F(PlotDataTest, AComparisonFileScalesWithItsOwnScenario) {
    // A flow rate per minute, so that speed and swath width count too; the
    // engine learns the rate units from the scenario handed over last.
    UD.SprayMaterial.RateUnits = 1;
    {
        EngineImage image = ToEngineImage(UD);
        int32_t run = 0;
        Engine().tqinit(image.data(), &run);
    }
    const QString file = ComparisonFile();
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;  // g
    Prefs.DepUnitsDen = 5;  // ha
    Prefs.FluxUnitsFraction = 0;
    Prefs.FluxUnitsNum = 3;  // lbm
    Prefs.FluxUnitsDen = 2;  // ac
    for (int16_t system : {int16_t(1), int16_t(0)}) {
        UseUnits(system);
        for (uint32_t code : {kDeposition, kTransport}) {
            SCOPED_TRACE(testing::Message() << std::hex << code << std::dec << " units " << system);
            SetDataSource(0, QString());
            SetDataSource(1, QStringLiteral("File: ") + file);
            ASSERT_TRUE(SetupPlot(Code(code)));
            const Points compared = CurvePoints(1);
            ASSERT_GT(compared.x.size(), 0u);

            // The same file as the open scenario.
            const UserData ud = UD;
            const ResultData rd = RD;
            ASSERT_TRUE(ReadDataFile(file, UD, RD, false));
            PlotSeriesBuffers b;
            int16_t n = 0;
            ASSERT_TRUE(GetPlotSeries(UD, RD, Code(code), false, n, b));
            EXPECT_EQ(compared, (Points{{b.X.begin(), b.X.begin() + n}, {b.Y.begin(), b.Y.begin() + n}}));
            // ... and not what the other scenario's factors would make of it.
            if (code == kDeposition) {
                EXPECT_NE(DepUnitsFactor(UD), DepUnitsFactor(ud));
                EXPECT_GT(DepUnitsFactor(UD), 0.0f);
            }
            UD = ud;
            RD = rd;
        }
    }
}

// ---- unexpected failures ----------------------------------------------------------

namespace {
int g_failures = 0;
void FailingDun(int32_t*, float*, float*, float*, float*, float*, int32_t*, int32_t*, float* factor) {
    if (g_failures > 0) {
        --g_failures;
        throw std::runtime_error("engine fault");
    }
    *factor = 2;
}
}  // namespace

TEST_F(PlotDataTest, AFailingStepIsRetriedOrIgnored) {
    EngineApi api = LinkedEngine();
    api.tqdun = &FailingDun;
    SetEngine(&api);
    Prefs.DepUnitsFraction = 0;

    g_failures = 1;
    Script().answer(MsgResult::Retry);
    ASSERT_TRUE(SetupPlot(Code(kDeposition)));
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Unexpected TOLMEX Error!")));
    EXPECT_TRUE(Script().texts()[0].endsWith(QStringLiteral("Where: SetupPlot")));
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_EQ(PlotCurves[0].Y[0], 1.0f);

    // Ignored: the plot is not set up and the current code stays.
    Script().reset();
    g_failures = 1;
    Script().answer(MsgResult::Ignore);
    EXPECT_FALSE(SetupPlot(Code(0x80219C1Fu)));
    EXPECT_EQ(AppState.CurrentPlot, Code(kDeposition));
}

// The application layout runs level at each line's repetitions across the
// field. On an automatic scale its top lies inside the frame, below the
// frame's top edge, in the fraction of applied and in every unit pair.
TEST_F(PlotDataTest, ApplicationLayoutsTopLiesInsideTheFrame) {
    struct Shape {
        const char* name;
        std::vector<float> x, y;
    };
    // Lines 18.29 m apart: all flown once, or the last two twice.
    const std::vector<Shape> shapes = {
        {"once", {-365.8f, -365.8f, 0, 0}, {0, 1, 1, 0}},
        {"last two twice", {-365.8f, -365.8f, -36.58f, -36.58f, 0, 0}, {0, 1, 1, 2, 2, 0}},
    };
    struct Units { int16_t fraction, num, den; };
    UD.Tier = 3;
    for (const Shape& shape : shapes)
        for (const Units u : {Units{-1, 0, 0}, {0, 1, 0}, {0, 3, 2}, {0, 5, 5}, {0, 6, 4}, {0, 7, 3}}) {
            Prefs.DepUnitsFraction = u.fraction;
            Prefs.DepUnitsNum = u.num;
            Prefs.DepUnitsDen = u.den;
            SCOPED_TRACE(std::string(shape.name) + " in " + DepUnitsLabel().toStdString());
            SetCurve(RD.ApplicationLayout, shape.x, shape.y);
            ASSERT_TRUE(SetupPlot(Code(kApplicationLayout)));
            RecordingSurface out{1000, 750};
            DrawPlot(out, PlotPageLayout(out, 15000, 11250));
            const float top = *std::max_element(PlotCurves[0].Y.begin(), PlotCurves[0].Y.end());
            ASSERT_GT(top, 0.0f);
            float x = 0, y = 0;
            GraphToDevice(0, top, x, y);
            const GraphStateData& g = GraphState;
            // y grows downwards: the top edge has the smaller y.
            EXPECT_GT(y, g.ViewTop + 0.05f * (g.ViewBottom - g.ViewTop)) << "on the frame's top edge";
            EXPECT_LT(y, g.ViewBottom);
        }
}

#include <QStringList>
#include <gtest/gtest.h>
#include <set>
#include <vector>

#include "results/PlotCodes.h"
#include "results/PlotSettings.h"
#include "support/ScenarioFixture.h"
#include "results/MultiAppLocation.h"

namespace {

// One plot as the catalogue describes it. In y, '^' stands for the title
// separator. A suffix is "", a literal, or a token: "U<kind>" the unit
// label of the kind, "D" the deposition units, "F" the flux units. A
// series title ending in '@' continues with the flux plane distance;
// nullptr means no series title.
struct Row {
    uint32_t code;
    int number;
    const char* tiers;
    const char* methods;
    const char* modes;
    int layout;
    int family;  // 1 drop size, 2 results, 3 toolbox
    const char* title;
    const char* x;
    const char* y;
    int help;
    bool location;
    const char* yUnits;
    const char* xUnits;
    const char* series;
};

const char* const um = " (\u00B5m)";

const Row kRows[] = {
    {0x8012DC00, 0, "3", "01", "01", 2, 1, "Incremental Volume Fraction", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD"},
    {0x8011DF01, 1, "123", "01", "01", 1, 1, "Incremental Volume Fraction", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD"},
    {0x8011DC02, 2, "3", "01", "01", 1, 1, "Incremental Volume Fraction DSD 2", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD 2"},
    {0x8011DC03, 3, "3", "01", "01", 1, 1, "Incremental Volume Fraction DSD 3", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD 3"},
    {0x8012DC04, 4, "3", "01", "01", 2, 1, "Cumulative Volume Fraction", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD"},
    {0x8011DF05, 5, "123", "01", "01", 1, 1, "Cumulative Volume Fraction", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD"},
    {0x8011DC06, 6, "3", "01", "01", 1, 1, "Cumulative Volume Fraction DSD 2", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD 2"},
    {0x8011DC07, 7, "3", "01", "01", 1, 1, "Cumulative Volume Fraction DSD 3", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Initial DSD 3"},
    {0x80129C13, 19, "3", "01", "1", 2, 1, "Settling Velocity", "Drop Size", "Settling^Velocity^", 1467, false, "U6", um, "Settling Velocity"},
    {0x80119C38, 56, "3", "01", "1", 1, 1, "Settling Velocity - Carrier", "Drop Size", "Settling^Velocity^", 1467, false, "U6", um, "Carrier"},
    {0x80119C39, 57, "3", "01", "1", 1, 1, "Settling Velocity - Active/Additive", "Drop Size", "Settling^Velocity^", 1467, false, "U6", um, "Active/Additive"},
    {0x8021FF08, 8, "123", "012", "01", 1, 2, "Deposition", "Distance", "Deposition^", 1075, false, "D", "U2", "Deposition"},
    {0x8021FF09, 9, "123", "012", "01", 1, 2, "Pond-Integrated Deposition", "Distance", "Fraction of^Application^Rate", 1225, false, "", "U2", "Pond-Integrated Deposition"},
    {0x80219C3D, 61, "3", "01", "1", 1, 2, "Number Deposition", "Distance", "Deposition^(drops/cm2)", 1571, false, "", "U2", "Number Deposition"},
    {0x8021DE0A, 10, "23", "01", "01", 1, 2, "Transport Aloft", "Transport", "Vertical^Distance^", 1165, false, "U2", "F", "Transport Aloft at @"},
    {0x8021DE0B, 11, "23", "01", "01", 1, 2, "1 Hour Average Concentration", "Concentration", "Vertical^Distance^", 1074, false, "U2", " (ng/l)", "Concentration at @"},
    {0x80219C1F, 31, "3", "01", "1", 1, 2, "Application Layout", "Distance", "Deposition^", 1463, false, "D", "U2", "Application Layout"},
    {0x8021DC0C, 12, "3", "01", "01", 1, 2, "Coefficient of Variation", "Effective Swath Width", "COV", 1072, false, "", "U2", "COV"},
    {0x8021DC0D, 13, "3", "01", "01", 1, 2, "Fraction Aloft", "Distance", "Fraction^of Active^Aloft", 1445, false, "", "U2", "Fraction Aloft"},
    {0x8021DC0E, 14, "3", "01", "01", 1, 2, "Mean Deposition", "Effective Swath Width", "Deposition^", 1466, false, "D", "U2", "Mean Deposition"},
    {0x8021DC0F, 15, "3", "01", "01", 1, 2, "Downwind Incremental DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Downwind Incremental DSD"},
    {0x8021DC10, 16, "3", "01", "01", 1, 2, "Downwind Cumulative DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Downwind Cumulative DSD"},
    {0x8021DC11, 17, "3", "01", "01", 1, 2, "Transport Aloft Incremental DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Transport Aloft Incremental DSD at @"},
    {0x8021DC12, 18, "3", "01", "01", 1, 2, "Transport Aloft Cumulative DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Transport Aloft Cumulative DSD at @"},
    {0x80219C25, 37, "3", "01", "1", 1, 2, "Spray Block Incremental DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Spray Block Incremental DSD"},
    {0x80219C26, 38, "3", "01", "1", 1, 2, "Spray Block Cumulative DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Spray Block Cumulative DSD"},
    {0x80219C27, 39, "3", "01", "1", 1, 2, "Canopy Incremental DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Canopy Incremental DSD"},
    {0x80219C28, 40, "3", "01", "1", 1, 2, "Canopy Cumulative DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Canopy Cumulative DSD"},
    {0x80219C3B, 59, "3", "01", "1", 1, 2, "Point Incremental DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Point Incremental DSD"},
    {0x80219C3C, 60, "3", "01", "1", 1, 2, "Point Cumulative DSD", "Drop Size", "Volume^Fraction", 1110, false, "", um, "Point Cumulative DSD"},
    {0x80219C29, 41, "3", "01", "1", 1, 2, "Spray Block Deposition", "Distance", "Deposition^", 1468, false, "D", "U2", "Spray Block Deposition"},
    {0x80219C2A, 42, "3", "01", "1", 1, 2, "Spray Block Area Coverage", "Fraction of Application Rate", "Percent^of Area^Covered", 1469, false, "", "", "Area Coverage"},
    {0x80219C2B, 43, "3", "01", "1", 1, 2, "Canopy Deposition", "Volume Fraction Remaining", "Vertical^Distance", 1470, false, "U2", "", "Canopy Deposition"},
    {0x80229E14, 20, "23", "01", "1", 2, 2, "Time Accountancy", "Time", "Fraction of^Tank Mix", 1471, false, "", " (sec)", "Time Accountancy"},
    {0x80219E15, 21, "23", "01", "1", 1, 2, "Time Accountancy - Aloft", "Time", "Fraction of^Tank Mix", 1471, false, "", " (sec)", "Aloft"},
    {0x80219E16, 22, "23", "01", "1", 1, 2, "Time Accountancy - Vapor", "Time", "Fraction of^Tank Mix", 1471, false, "", " (sec)", "Vapor"},
    {0x80219E17, 23, "23", "01", "1", 1, 2, "Time Accountancy - Canopy", "Time", "Fraction of^Tank Mix", 1471, false, "", " (sec)", "Canopy"},
    {0x80219E18, 24, "23", "01", "1", 1, 2, "Time Accountancy - Ground", "Time", "Fraction of^Tank Mix", 1471, false, "", " (sec)", "Ground"},
    {0x80229C20, 32, "3", "01", "1", 2, 2, "Distance Accountancy", "Distance", "Fraction of^Tank Mix", 1473, false, "", "U2", "Distance Accountancy"},
    // The parts are distances in display units like their composite, so
    // they carry its length suffix.
    {0x80219C21, 33, "3", "01", "1", 1, 2, "Distance Accountancy - Aloft", "Distance", "Fraction of^Tank Mix", 1473, false, "", "U2", "Aloft"},
    {0x80219C22, 34, "3", "01", "1", 1, 2, "Distance Accountancy - Vapor", "Distance", "Fraction of^Tank Mix", 1473, false, "", "U2", "Vapor"},
    {0x80219C23, 35, "3", "01", "1", 1, 2, "Distance Accountancy - Canopy", "Distance", "Fraction of^Tank Mix", 1473, false, "", "U2", "Canopy"},
    {0x80219C24, 36, "3", "01", "1", 1, 2, "Distance Accountancy - Ground", "Distance", "Fraction of^Tank Mix", 1473, false, "", "U2", "Ground"},
    {0x80229E19, 25, "23", "01", "1", 2, 2, "Height Accountancy", "Fraction of Tank Mix", "Vertical^Distance^", 1472, false, "U2", "", "Height Accountancy"},
    {0x80219E1A, 26, "23", "01", "1", 1, 2, "Height Accountancy - Aloft", "Fraction of Tank Mix", "Vertical^Distance^", 1472, false, "U2", "", "Aloft"},
    {0x80219E1B, 27, "23", "01", "1", 1, 2, "Height Accountancy - Vapor", "Fraction of Tank Mix", "Vertical^Distance^", 1472, false, "U2", "", "Vapor"},
    {0x80219E1C, 28, "23", "01", "1", 1, 2, "Height Accountancy - Canopy", "Fraction of Tank Mix", "Vertical^Distance^", 1472, false, "U2", "", "Canopy"},
    {0x80259E1D, 29, "23", "01", "1", 5, 2, "Total Accountancy", "", "Fraction of^Tank Mix", 1474, false, "", "", "Total Accountancy"},
    {0x80269E1E, 30, "23", "01", "1", 6, 2, "Total Accountancy", "", "", 1474, false, "", "", "Total Accountancy"},
    {0x80319C37, 55, "3", "01", "1", 1, 3, "Spray Block Details", "X Distance", "Y^Distance", 1502, false, "U2", "U2", "Spray Block Details"},
    {0x80319C3A, 58, "3", "01", "1", 1, 3, "Gaussian Far-Field Extension", "Distance", "Deposition^", 1559, false, "D", "U2", "Gaussian Far-Field Extension"},
    {0x80319C3E, 62, "3", "01", "1", 1, 3, "Curve-Fit", "Distance", "Deposition^", 0, false, "D", "U2", "Curve Fit"},
    {0x8031FF2C, 44, "123", "012", "01", 1, 3, "Stream Assessment", "Distance", "Concentration^", 1448, false, " (ng/l) (ppt)", "U2", "Time="},
    {0x8031FF2D, 45, "123", "012", "01", 1, 3, "Stream Assessment", "Time", "Concentration^", 1448, false, " (ng/l) (ppt)", " (sec)", "Distance="},
    {0x8031FF2E, 46, "123", "012", "01", 1, 3, "Multiple Application Assessment", "Distance", "Deposition^", 1450, true, "D", "U2", "Multiple Application Assessment"},
    {0x8031FF2F, 47, "123", "012", "01", 1, 3, "MAA Library Median Temperature", "Month", "Temperature^", 1464, true, "U8", "", "Temperature"},
    {0x8031FF30, 48, "123", "012", "01", 1, 3, "MAA Library Median Relative Humidity", "Month", "Relative^Humidity^", 1464, true, "U1", "", "Relative Humidity"},
    {0x8031FF31, 49, "123", "012", "01", 1, 3, "MAA Library Median Wind Speed", "Month", "Wind Speed^", 1464, true, "U6", "", "Wind Speed"},
    {0x8031FF32, 50, "123", "012", "01", 1, 3, "MAA Library Median Wind Direction", "Month", "Wind^Direction^", 1464, true, " (deg)", "", "Wind Direction"},
    {0x8031FF33, 51, "123", "012", "01", 1, 3, "MAA Wind Rose", "Wind Direction", "Wind Speed^", 1465, true, "U6", " (deg from)", nullptr},
    {0x8031FF34, 52, "123", "012", "01", 1, 3, "Deposition Assessment", "Distance", "Deposition^", 1512, false, "D", "U2", "Deposition Assessment"},
    {0x8031FF35, 53, "123", "012", "01", 1, 3, "Area Average Deposition", "Distance", "Fraction of^Application^Rate", 1512, false, "", "U2", "Area Average Deposition"},
    {0x8031FF36, 54, "123", "012", "01", 1, 3, "Spray Block Assessment", "Block Width", "Buffer^Distance", 1437, false, "U2", "U2", nullptr},
};

constexpr uint32_t kUnknownCodes[] = {0, 0x8011DC04, 0x8011DC05};

QString hex(uint32_t code) { return QStringLiteral("0x%1").arg(code, 8, 16, QLatin1Char('0')).toUpper(); }

bool has(const char* allowed, int value) { return QByteArray(allowed).contains(static_cast<char>('0' + value)); }

class PlotCodesTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        m_settings = CurrentPlotSettings;
    }
    void TearDown() override {
        CurrentPlotSettings = m_settings;
        SetMultiAppLocationSource({});
        ScenarioTest::TearDown();
    }
    // The nozzles of the layout use these slots, one nozzle each.
    void UseSlots(const std::vector<int16_t>& slots) {
        UD.Nozzles.NumNozzles = static_cast<int16_t>(slots.size());
        int i = 0;
        for (int16_t s : slots) UD.Nozzles.NozzleType[i++] = s;
    }

private:
    PlotSettings m_settings;
};

TEST_F(PlotCodesTest, EveryCodeDecodesToItsCatalogueRow) {
    const auto catalogue = PlotCatalogue();
    ASSERT_EQ(catalogue.size(), std::size(kRows));
    std::set<int> numbers;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        const Row& r = kRows[i];
        const PlotCode code = MakePlotCode(r.code);
        SCOPED_TRACE(hex(r.code).toStdString());
        EXPECT_EQ(catalogue[i].code, code) << "the selector's order";
        ASSERT_EQ(FindPlot(code), &catalogue[i]);
        EXPECT_TRUE(r.code & 0x80000000u);
        EXPECT_EQ(r.code & 0x7FC00000u, 0u) << "bits 22 to 30 are clear";
        EXPECT_EQ(static_cast<int>(r.code & 0xFF), r.number);
        numbers.insert(r.number);
        for (int tier = 1; tier <= 3; ++tier) EXPECT_EQ(bool(r.code >> (7 + tier) & 1), has(r.tiers, tier)) << tier;
        for (int m = 0; m <= 2; ++m) EXPECT_EQ(bool(r.code >> (11 + m) & 1), has(r.methods, m)) << m;
        for (int m = 0; m <= 1; ++m) EXPECT_EQ(bool(r.code >> (14 + m) & 1), has(r.modes, m)) << m;
        EXPECT_EQ(static_cast<int>(r.code >> 16 & 0xF), r.layout);
        EXPECT_EQ(static_cast<int>(FamilyOfPlot(code)), r.family);
        EXPECT_EQ(IsResultsPlot(code), r.family == 2);
        EXPECT_EQ(IsToolboxPlot(code), r.family == 3);
        EXPECT_EQ(IsCompositePlot(code), r.layout == 2);
        EXPECT_EQ(IsBarChartPlot(code), r.layout == 5 || r.layout == 6);
        EXPECT_EQ(CompositeSubCodes(code).empty(), r.layout != 2);
    }
    EXPECT_EQ(numbers.size(), 63u);
    EXPECT_EQ(*numbers.begin(), 0);
    EXPECT_EQ(*numbers.rbegin(), 62);
    for (uint32_t code : kUnknownCodes) {
        EXPECT_EQ(FindPlot(MakePlotCode(code)), nullptr) << hex(code).toStdString();
        EXPECT_FALSE(IsResultsPlot(MakePlotCode(code)));
    }
}

TEST_F(PlotCodesTest, CompositesAreBuiltFromTheirPartsInSlotOrder) {
    const std::pair<uint32_t, std::vector<uint32_t>> cases[] = {
        {0x8012DC00, {0x8011DF01, 0x8011DC02, 0x8011DC03}},
        {0x8012DC04, {0x8011DF05, 0x8011DC06, 0x8011DC07}},
        {0x80129C13, {0x80119C38, 0x80119C39}},
        {0x80229E14, {0x80219E15, 0x80219E16, 0x80219E17, 0x80219E18}},
        {0x80229C20, {0x80219C21, 0x80219C22, 0x80219C23, 0x80219C24}},
        {0x80229E19, {0x80219E1A, 0x80219E1B, 0x80219E1C}},
    };
    for (const auto& [composite, parts] : cases) {
        const auto got = CompositeSubCodes(MakePlotCode(composite));
        std::vector<uint32_t> codes;
        for (PlotCode c : got) {
            codes.push_back(static_cast<uint32_t>(c));
            EXPECT_NE(FindPlot(c), nullptr) << "every part is a plot of its own";
        }
        EXPECT_EQ(codes, parts) << hex(composite).toStdString();
    }
}

TEST_F(PlotCodesTest, InfoGivesTheTitlesInBothFormsAndTheHelpId) {
    for (const bool multiLine : {true, false}) {
        const QString separator = multiLine ? QStringLiteral("\r\n") : QStringLiteral(" ");
        for (const QString& location : {QString(), QStringLiteral("Fresno, CA")}) {
            SetMultiAppLocationSource([location] { return location; });
            for (const Row& r : kRows) {
                SCOPED_TRACE(hex(r.code).toStdString());
                QString title, x, y;
                int32_t help = -7;
                ASSERT_TRUE(GetPlotInfo(MakePlotCode(r.code), multiLine, title, x, y, help));
                QString expected = QString::fromUtf8(r.title);
                if (r.location && !location.isEmpty()) expected += QStringLiteral(" for ") + location;
                EXPECT_EQ(title, expected);
                EXPECT_EQ(x, QString::fromUtf8(r.x));
                EXPECT_EQ(y, QString::fromUtf8(r.y).replace(QLatin1Char('^'), separator));
                EXPECT_EQ(help, r.help);
            }
        }
    }
    // The separator rule where it shows most: trailing separators stay.
    QString title, x, y;
    int32_t help = 0;
    ASSERT_TRUE(GetPlotInfo(MakePlotCode(0x80129C13u), true, title, x, y, help));
    EXPECT_EQ(y, QStringLiteral("Settling\r\nVelocity\r\n"));
    ASSERT_TRUE(GetPlotInfo(MakePlotCode(0x80129C13u), false, title, x, y, help));
    EXPECT_EQ(y, QStringLiteral("Settling Velocity "));
}

TEST_F(PlotCodesTest, UnknownCodesLeaveTheOutputsAndClearTheSuffixes) {
    SetPlotTitles(MakePlotCode(0x8021FF08u), true);
    SetAxisUnits(MakePlotCode(0x8021FF08u));
    for (uint32_t code : kUnknownCodes) {
        SCOPED_TRACE(hex(code).toStdString());
        QString title = QStringLiteral("t"), x = QStringLiteral("x"), y = QStringLiteral("y");
        int32_t help = 42;
        EXPECT_FALSE(GetPlotInfo(MakePlotCode(code), true, title, x, y, help));
        EXPECT_EQ(QStringList({title, x, y}), QStringList({QStringLiteral("t"), QStringLiteral("x"), QStringLiteral("y")}));
        EXPECT_EQ(help, 42);

        const PlotSettings before = CurrentPlotSettings;
        EXPECT_FALSE(SetPlotTitles(MakePlotCode(code), true));
        EXPECT_EQ(CurrentPlotSettings, before);

        QString series = QStringLiteral("s");
        EXPECT_FALSE(GetSeriesTitle(UD, MakePlotCode(code), series));
        EXPECT_EQ(series, QString());

        CurrentPlotSettings.XUnits = QStringLiteral(" (m)");
        CurrentPlotSettings.YUnits = QStringLiteral(" (m)");
        EXPECT_TRUE(SetAxisUnits(MakePlotCode(code)));
        EXPECT_EQ(CurrentPlotSettings.XUnits, QString());
        EXPECT_EQ(CurrentPlotSettings.YUnits, QString());
    }
}

TEST_F(PlotCodesTest, SetPlotTitlesWritesTheCatalogueIntoTheSettings) {
    UD.Title = QStringLiteral("Orchard run 3");
    SetMultiAppLocationSource([] { return QStringLiteral("Yuma"); });
    CurrentPlotSettings.XUnits = QStringLiteral("kept");
    ASSERT_TRUE(SetPlotTitles(MakePlotCode(0x8031FF31u), true));
    EXPECT_EQ(CurrentPlotSettings.Caption, QStringLiteral("MAA Library Median Wind Speed for Yuma"));
    EXPECT_EQ(CurrentPlotSettings.PlotTitle.Text, CurrentPlotSettings.Caption);
    EXPECT_EQ(CurrentPlotSettings.XTitle.Text, QStringLiteral("Month"));
    EXPECT_EQ(CurrentPlotSettings.YTitle.Text, QStringLiteral("Wind Speed\r\n"));
    EXPECT_EQ(CurrentPlotSettings.RunTitle.Text, UD.Title);
    EXPECT_EQ(CurrentPlotSettings.HelpContextID, 1464);
    EXPECT_EQ(CurrentPlotSettings.XUnits, QStringLiteral("kept"));

    ASSERT_TRUE(SetPlotTitles(MakePlotCode(0x8021FF09u), false));
    EXPECT_EQ(CurrentPlotSettings.YTitle.Text, QStringLiteral("Fraction of Application Rate"));
}

// The suffixes of every code in both unit systems, with the deposition and
// flux units once as a fraction and once as a unit pair.
TEST_F(PlotCodesTest, AxisUnitsFollowTheUnitSystemAndTheDepositionUnits) {
    struct System {
        int16_t units;
        const char* u1;
        const char* u2;
        const char* u6;
        const char* u8;
    };
    const System systems[] = {{1, "%", "m", "m/s", "deg C"}, {0, "%", "ft", "mph", "deg F"}};
    struct DepUnits {
        int16_t fraction, num, den;
        const char* label;
    };
    const DepUnits depUnits[] = {{1, 1, 0, "Fraction of Applied"}, {0, 6, 5, "kg/ha"}, {0, 9, 3, "ng/cm\u00B2"}};
    for (const System& s : systems) {
        UseUnits(s.units);
        for (const DepUnits& d : depUnits) {
            Prefs.DepUnitsFraction = d.fraction;
            Prefs.DepUnitsNum = d.num;
            Prefs.DepUnitsDen = d.den;
            Prefs.FluxUnitsFraction = d.fraction;
            Prefs.FluxUnitsNum = d.num;
            Prefs.FluxUnitsDen = d.den;
            const auto expand = [&](const char* token) {
                const QString t = QString::fromUtf8(token);
                const auto paren = [](const char* label) { return QStringLiteral(" (%1)").arg(QString::fromUtf8(label)); };
                if (t == QLatin1String("U1")) return paren(s.u1);
                if (t == QLatin1String("U2")) return paren(s.u2);
                if (t == QLatin1String("U6")) return paren(s.u6);
                if (t == QLatin1String("U8")) return paren(s.u8);
                if (t == QLatin1String("D")) return QStringLiteral("(%1)").arg(QString::fromUtf8(d.label));
                if (t == QLatin1String("F")) return paren(d.label);
                return t;
            };
            for (const Row& r : kRows) {
                SCOPED_TRACE(hex(r.code).toStdString() + " units " + std::to_string(s.units) + " " + d.label);
                CurrentPlotSettings.XUnits = QStringLiteral("old");
                CurrentPlotSettings.YUnits = QStringLiteral("old");
                EXPECT_TRUE(SetAxisUnits(MakePlotCode(r.code)));
                EXPECT_EQ(CurrentPlotSettings.YUnits, expand(r.yUnits));
                EXPECT_EQ(CurrentPlotSettings.XUnits, expand(r.xUnits));
            }
        }
    }
}

// The series titles; those at the flux plane take the distance of the
// scenario passed, not of the current one.
TEST_F(PlotCodesTest, SeriesTitlesTakeTheFluxPlaneOfTheScenarioPassed) {
    UserData fromFile = UD;
    fromFile.Control.FluxPlane = 50;
    UD.Control.FluxPlane = 120;
    struct System {
        int16_t units;
        const char* distance;
    };
    for (const System s : {System{1, "50 m"}, System{0, "164.04 ft"}}) {
        UseUnits(s.units);
        for (const Row& r : kRows) {
            SCOPED_TRACE(hex(r.code).toStdString());
            QString title = QStringLiteral("before");
            const bool found = GetSeriesTitle(fromFile, MakePlotCode(r.code), title);
            EXPECT_EQ(found, r.series != nullptr);
            QString expected = r.series ? QString::fromUtf8(r.series) : QString();
            if (expected.endsWith(QLatin1Char('@'))) expected.replace(QLatin1Char('@'), QString::fromUtf8(s.distance));
            EXPECT_EQ(title, expected);
        }
    }
}

// Whether each plot is offered, over the tiers, methods and full-input
// flags, values outside their ranges included.
TEST_F(PlotCodesTest, AvailabilityFollowsTheTierMethodAndModeBits) {
    UseSlots({0, 1, 2});  // every slot in use: the tier-3 slot rules pass
    for (int16_t tier : {0, 1, 2, 3, 4}) {
        for (int16_t method : {0, 1, 2, 3}) {
            for (int16_t mode : {0, 1}) {
                UD.Tier = tier;
                UD.ApplicationMethod = method;
                UD.FullMode = mode;
                for (const Row& r : kRows) {
                    const bool tierOk = tier < 1 || tier > 3 || has(r.tiers, tier);
                    const bool methodOk = method > 2 || has(r.methods, method);
                    EXPECT_EQ(PlotAvailable(MakePlotCode(r.code)), tierOk && methodOk && has(r.modes, mode))
                        << hex(r.code).toStdString() << " tier " << tier << " method " << method << " mode " << mode;
                }
            }
        }
    }
}

TEST_F(PlotCodesTest, AtTierOneOnlyTheListedPlotsPassTheTierTest) {
    UD.Tier = 1;
    UD.ApplicationMethod = 3;  // passes every method test
    UD.FullMode = 1;
    std::set<int> offered;
    for (const Row& r : kRows)
        if (PlotAvailable(MakePlotCode(r.code))) offered.insert(r.number);
    const std::set<int> expected = {1, 5, 8, 9, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54};
    EXPECT_EQ(offered, expected);
}

// At tier 3 the initial drop size plots need their slot in use and the
// composites two slots; at other tiers the slots are not looked at.
TEST_F(PlotCodesTest, TierThreeDropSizePlotsNeedTheirNozzleSlots) {
    const uint32_t codes[] = {0x8011DF01, 0x8011DF05, 0x8011DC02, 0x8011DC06, 0x8011DC03, 0x8011DC07, 0x8012DC00, 0x8012DC04};
    struct Case {
        int16_t tier;
        std::vector<int16_t> slots;
        // for the codes above: slot 0 twice, slot 1 twice, slot 2 twice, the composites
        std::array<bool, 8> available;
    };
    const Case cases[] = {
        {3, {0, 0, 0}, {true, true, false, false, false, false, false, false}},
        {3, {0, 1, 1}, {true, true, true, true, false, false, true, true}},
        {3, {2, 0}, {true, true, false, false, true, true, true, true}},
        {3, {1, 2, 0}, {true, true, true, true, true, true, true, true}},
        {3, {2}, {false, false, false, false, true, true, false, false}},
        {3, {}, {false, false, false, false, false, false, false, false}},
        {0, {}, {true, true, true, true, true, true, true, true}},
        {4, {1}, {true, true, true, true, true, true, true, true}},
        {2, {1}, {true, true, false, false, false, false, false, false}},  // the tier bits alone
    };
    UD.ApplicationMethod = 0;
    UD.FullMode = 1;
    for (const Case& c : cases) {
        UD.Tier = c.tier;
        UseSlots(c.slots);
        for (size_t i = 0; i < std::size(codes); ++i)
            EXPECT_EQ(PlotAvailable(MakePlotCode(codes[i])), c.available[i])
                << hex(codes[i]).toStdString() << " tier " << c.tier << " slots " << c.slots.size();
    }
}

TEST_F(PlotCodesTest, ResultPlotsAreReadyOnlyAfterAModelRun) {
    UD.Tier = 3;
    UD.ApplicationMethod = 0;
    UD.FullMode = 1;
    UseSlots({0});
    struct Case {
        uint32_t code;
        bool available;
        bool results;
    };
    const Case cases[] = {
        {0x8021FF08, true, true},    // deposition
        {0x80229E14, true, true},    // a results composite
        {0x8011DF01, true, false},   // drop size: no run needed
        {0x8031FF2E, true, false},   // toolbox: no run needed
        {0x8011DC02, false, false},  // its slot is unused
    };
    for (int16_t valid : {-1, 0, 2, 3}) {
        RD.Valid = valid;
        for (const Case& c : cases)
            EXPECT_EQ(PlotReady(MakePlotCode(c.code)), c.available && (!c.results || valid == -1))
                << hex(c.code).toStdString() << " Valid " << valid;
    }
}

}  // namespace

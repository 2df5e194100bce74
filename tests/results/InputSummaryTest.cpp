#include <QStringList>
#include <gtest/gtest.h>

#include "core/scenario/RunID.h"
#include "results/InputSummary.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"

namespace {

// A label line as the report lays it out: the label in 50, a blank, the
// value right-aligned in 28.
QString labelled(const QString& label, const QString& value) {
    return label.leftJustified(50, QLatin1Char(' ')) + QLatin1Char(' ') + value.rightJustified(28, QLatin1Char(' '));
}

// The label of a line: its label column, or for a table head the column
// before the "#".
QString labelOf(const QString& line) {
    if (line.size() > 49 && line.at(49) == QLatin1Char('#')) return line.left(49).trimmed();
    return line.left(50).trimmed();
}

QStringList reportLines() { return BuildInputSummary().split(QStringLiteral("\r\n")); }

// The line whose label column holds label, from the line after "after" on
// (the first line that starts with it when after is empty).
QString lineOf(const QStringList& lines, const QString& label, const QString& after = QString()) {
    qsizetype from = after.isEmpty() ? 0 : lines.indexOf(after);
    if (from < 0) return QStringLiteral("<no section ") + after + QLatin1Char('>');
    for (qsizetype i = from; i < lines.size(); ++i)
        if (labelOf(lines[i]) == label) return lines[i];
    return QStringLiteral("<no line ") + label + QLatin1Char('>');
}

QString section(const QString& title) { return labelled(title, QString(28, QLatin1Char('-'))); }

bool hasLabel(const QStringList& lines, const QString& label) {
    for (const QString& l : lines)
        if (labelOf(l) == label) return true;
    return false;
}

// Every line after the header block is empty or 79 characters long.
void expectColumns(const QStringList& lines, const char* what) {
    const qsizetype body = lines.indexOf(section(QStringLiteral("--APPLICATION METHOD--")));
    ASSERT_GT(body, 0) << what;
    for (qsizetype i = body; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) {
            EXPECT_EQ(lines[i].size(), 79) << what << " line " << i << ": " << lines[i].toStdString();
        }
}

}  // namespace

class InputSummaryTest : public ScenarioTest {};

TEST_F(InputSummaryTest, DefaultScenarioInBothUnitSystems) {
    struct Case {
        int16_t system;
        const char *height, *heightValue, *wind, *windValue, *temperature, *temperatureValue, *swath;
        const char *firstNozzle, *lastNozzle, *nozzleHead;
    };
    // Worked out from the defaults: 30.48 m, 2.235 m/s, 18.333 deg C, a
    // swath of 18.2882 m and 42 nozzles 0.237 m apart from -4.8585 m.
    const Case cases[] = {
        {1, "Release Height (m)", "30.48", "Wind Speed (m/s)", "2.23", "Temperature (deg C)", "18.33", "18.29 m",
         "   -4.86        0        0", "    4.86        0        0", "  Hor(m)   Ver(m)   Fwd(m)"},
        {0, "Release Height (ft)", "100", "Wind Speed (mph)", "5", "Temperature (deg F)", "65", "60 ft",
         "  -15.94        0        0", "   15.94        0        0", " Hor(ft)  Ver(ft)  Fwd(ft)"},
    };
    for (const Case& c : cases) {
        UseUnits(c.system);
        const QString text = BuildInputSummary();
        ASSERT_TRUE(text.endsWith(QStringLiteral("\r\n\r\n"))) << "the report ends with an empty line";
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const QStringList header{QStringLiteral("TOLMEX Input Data Summary"), QString(), QStringLiteral("Title: Untitled"),
                                 QStringLiteral("Notes: "), QString(), QStringLiteral("Calculations Done: No"),
                                 QStringLiteral("Run ID: ") + RunID(), QString(),
                                 section(QStringLiteral("--APPLICATION METHOD--"))};
        EXPECT_EQ(lines.mid(0, header.size()), header) << c.system;
        expectColumns(lines, c.system ? "metric" : "English");

        const auto q = [](const char* t) { return QString::fromUtf8(t); };
        EXPECT_EQ(lineOf(lines, q(c.height)), labelled(q(c.height), q(c.heightValue)));
        EXPECT_EQ(lineOf(lines, q(c.wind)), labelled(q(c.wind), q(c.windValue)));
        EXPECT_EQ(lineOf(lines, q(c.temperature), section(QStringLiteral("--METEOROLOGY--"))),
                  labelled(q(c.temperature), q(c.temperatureValue)));
        EXPECT_EQ(lineOf(lines, QStringLiteral("Swath Width")), labelled(QStringLiteral("Swath Width"), q(c.swath)));
        EXPECT_EQ(lineOf(lines, QStringLiteral("Atmospheric Stability")),
                  labelled(QStringLiteral("Atmospheric Stability"), QStringLiteral("Overcast")));
        EXPECT_EQ(lineOf(lines, QStringLiteral("Nozzle Locations")),
                  QStringLiteral("Nozzle Locations").leftJustified(49, QLatin1Char(' ')) + QStringLiteral("# ") +
                      QStringLiteral("  ") + q(c.nozzleHead));
        EXPECT_EQ(lineOf(lines, QStringLiteral("1"), section(QStringLiteral("--Nozzles--"))),
                  QStringLiteral("1").rightJustified(50, QLatin1Char(' ')) + QStringLiteral("   ") + q(c.firstNozzle));
        EXPECT_EQ(lineOf(lines, QStringLiteral("42"), section(QStringLiteral("--Nozzles--"))),
                  QStringLiteral("42").rightJustified(50, QLatin1Char(' ')) + QStringLiteral("   ") + q(c.lastNozzle));
        EXPECT_FALSE(hasLabel(lines, QStringLiteral("43")));
    }
}

TEST_F(InputSummaryTest, HeaderNotesAndCalculationState) {
    struct Case {
        const char* notes;
        int16_t valid;
        QStringList expected;  // from "Notes: " to "Calculations Done: "
    };
    const Case cases[] = {
        {"", 0, {"Notes: ", "", "Calculations Done: No"}},
        {"first\r\nsecond", 2, {"Notes: ", " first", " second", "", "Calculations Done: Yes"}},
        {"ends\r\n", -1, {"Notes: ", " ends", " ", "", "Calculations Done: Yes"}},
        {"custom", 3, {"Notes: ", " custom", "", "Calculations Done: Yes"}},
    };
    for (const Case& c : cases) {
        UD.Notes = QString::fromUtf8(c.notes);
        RD.Valid = c.valid;
        const QStringList lines = reportLines();
        EXPECT_EQ(lines.mid(3, c.expected.size()), c.expected) << c.notes;
    }
    UD.Title = QStringLiteral("  A title longer than any column of the report, kept whole  ");
    EXPECT_EQ(reportLines().at(2), QStringLiteral("Title: ") + UD.Title);
}

TEST_F(InputSummaryTest, TextsAreTrimmedAndCut) {
    SetFixed(UD.Aircraft.Name, QStringLiteral("An aircraft with a very long name of 40c"), kNameWidth);
    QStringList lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("Name"), section(QStringLiteral("--Aircraft--"))),
              labelled(QStringLiteral("Name"), QStringLiteral("An aircraft with a very l...")));
    SetFixed(UD.Aircraft.Name, QString(), kNameWidth);
    lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("Name"), section(QStringLiteral("--Aircraft--"))),
              labelled(QStringLiteral("Name"), QString()));
}

TEST_F(InputSummaryTest, MethodBlocks) {
    // Helicopter: four values after the wing type, none of the fixed wing.
    UD.Aircraft.Type = 4;
    QStringList lines = reportLines();
    const qsizetype wing = lines.indexOf(lineOf(lines, QStringLiteral("Wing Type")));
    EXPECT_EQ(lines[wing], labelled(QStringLiteral("Wing Type"), QStringLiteral("Helicopter")));
    const QStringList heli{QStringLiteral("Rotor Radius (m)"), QStringLiteral("Weight (kg)"),
                           QStringLiteral("Typical Speed (m/s)"), QStringLiteral("Rotor RPM"),
                           QStringLiteral("--Spray Lines--")};
    for (int i = 0; i < heli.size(); ++i) EXPECT_EQ(lines[wing + 1 + i].left(50).trimmed(), heli[i]);
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("Semispan (m)")));

    // Ground sprayer: no aircraft block.
    UD.ApplicationMethod = 1;
    UD.BoomPressure = 2;
    lines = reportLines();
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("--Aircraft--")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Method")), labelled(QStringLiteral("Method"), QStringLiteral("Ground")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Nozzle Type")), labelled(QStringLiteral("Nozzle Type"), QStringLiteral("Flat Fan")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Boom Pressure (bar)")), labelled(QStringLiteral("Boom Pressure (bar)"), QStringLiteral("2")));

    // Method 2: the section line, then the spray lines block at once.
    UD.ApplicationMethod = 2;
    UD.Control.SprayLines = 20;
    lines = reportLines();
    const qsizetype s = lines.indexOf(section(QStringLiteral("--APPLICATION METHOD--")));
    EXPECT_EQ(lines[s + 1], section(QStringLiteral("--Spray Lines--")));
    const qsizetype head = lines.indexOf(lineOf(lines, QStringLiteral("Spray Line Reps")));
    EXPECT_EQ(lines[head], QStringLiteral("Spray Line Reps").leftJustified(49, QLatin1Char(' ')) + QStringLiteral("#") +
                               QStringLiteral(" ") + QStringLiteral("Reps").rightJustified(28, QLatin1Char(' ')));
    EXPECT_EQ(lines[head + 20], QStringLiteral("20").rightJustified(50, QLatin1Char(' ')) + QLatin1Char(' ') +
                                    QStringLiteral("1").rightJustified(28, QLatin1Char(' ')));
    EXPECT_TRUE(lines[head + 21].isEmpty());
    expectColumns(lines, "method 2");
}

TEST_F(InputSummaryTest, DropSizeTablesAndSlotBlocks) {
    UD.DSD[0].NumDrop = 2;
    UD.DSD[0].Diam[0] = 12.5f;
    UD.DSD[0].Frac[0] = 0.25f;
    UD.DSD[0].Diam[1] = 1234.567f;
    UD.DSD[0].Frac[1] = 0.75f;
    QStringList lines = reportLines();
    EXPECT_EQ(lines.count(section(QStringLiteral("--Drop Size Distribution--"))), 1) << "all nozzles in slot 0";
    const qsizetype head = lines.indexOf(lineOf(lines, QStringLiteral("Drop Categories")));
    ASSERT_GT(head, 0);
    EXPECT_EQ(lines[head].mid(49), QStringLiteral("#    ") + QStringLiteral("   Diam (um)         Frac"));
    EXPECT_EQ(lines[head + 1].mid(50), QStringLiteral("    ") + QStringLiteral("       12.50       0.2500"));
    EXPECT_EQ(lines[head + 2].mid(50), QStringLiteral("    ") + QStringLiteral("     1234.57       0.7500"));
    EXPECT_TRUE(lines[head + 3].isEmpty());

    // Slots 0 and 2 in use, a nozzle-model slot and a rotary atomizer slot.
    UD.Nozzles.NozzleType[3] = 2;
    UD.DSD[0].Source = 5;
    UD.VoskModel[0].NozzleIndex = 1;
    SetFixed(UD.VoskModel[0].NozzleName, QStringLiteral("CP-11TT"), kNameWidth);
    UD.VoskModel[0].Pressure = 3;
    UD.DSD[2].Source = 6;
    UD.RotaryAtomizer[2].Flowrate = 10;
    UD.RotaryAtomizer[2].SprayMaterialIndex = 0;
    lines = reportLines();
    EXPECT_EQ(lines.count(section(QStringLiteral("--Drop Size Distribution--"))), 2);
    EXPECT_EQ(lineOf(lines, QStringLiteral("Type"), section(QStringLiteral("--Drop Size Distribution--"))),
              labelled(QStringLiteral("Type"), QStringLiteral("VELM ARS")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Nozzle Type"), section(QStringLiteral("--APPLICATION TECHNIQUE--"))),
              labelled(QStringLiteral("Nozzle Type"), QStringLiteral("CP-11TT")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Nozzle Name")), labelled(QStringLiteral("Nozzle Name"), QStringLiteral("CP-11TT")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Pressure (bar)")), labelled(QStringLiteral("Pressure (bar)"), QStringLiteral("3")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Flow Rate (L/min)")), labelled(QStringLiteral("Flow Rate (L/min)"), QStringLiteral("10")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Material Type")), labelled(QStringLiteral("Material Type"), QStringLiteral("Water")));
    // Without a kept name the library names the nozzle by its index; where
    // the library has none, the index shows.
    library.addARSNozzle(3, QStringLiteral("Fan 3"), 0, QStringLiteral("Orifice:"), QString(), {4, 6}, 2, 1,
                         QStringLiteral("Nozzle Angle:"), QString(), {0, 90}, 2);
    SetFixed(UD.VoskModel[0].NozzleName, QString(), kNameWidth);
    struct Case {
        int16_t index;
        const char* shown;
    };
    for (const Case c : {Case{3, "Fan 3"}, Case{7, "7"}, Case{0, "0"}}) {
        UD.VoskModel[0].NozzleIndex = c.index;
        EXPECT_EQ(lineOf(reportLines(), QStringLiteral("Nozzle Type"), section(QStringLiteral("--APPLICATION TECHNIQUE--"))),
                  labelled(QStringLiteral("Nozzle Type"), QLatin1String(c.shown)))
            << c.index;
    }
    expectColumns(lines, "slots");
}

TEST_F(InputSummaryTest, DryApplication) {
    UD.ApplicationType = 1;
    UD.Nozzles.NozzleType[0] = 1;  // slots 0 and 1 in use
    UD.DrySpreader.SpreaderType = 1;
    QStringList lines = reportLines();
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("--Nozzles--")));
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("Half Boom")));
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("Evaporation Rate (\u00B5m\u00B2/deg C/sec)")));
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("--Drop Size Distribution--")));
    EXPECT_EQ(lines.count(section(QStringLiteral("--Particle Size Distribution--"))), 2);
    EXPECT_EQ(lines.count(lineOf(lines, QStringLiteral("Disc Radius (m)"))), 2) << "the spreader repeats per slot";
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("Exit Width (m)")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Spray Volume Rate (kg/ha)")),
              labelled(QStringLiteral("Spray Volume Rate (kg/ha)"), QStringLiteral("18.71")));
    expectColumns(lines, "dry");

    // Liquid at tier 2: no half boom line; at tier 3 there is one.
    UD.ApplicationType = 0;
    UD.Tier = 2;
    EXPECT_FALSE(hasLabel(reportLines(), QStringLiteral("Half Boom")));
    UD.Tier = 3;
    EXPECT_EQ(lineOf(reportLines(), QStringLiteral("Half Boom")), labelled(QStringLiteral("Half Boom"), QStringLiteral("No")));
}

TEST_F(InputSummaryTest, SwathWindAndCanopyVariants) {
    UD.Control.SwathWidthType = 3;
    UD.Control.SwathDispType = 3;
    UD.Meteorology.WindType = 1;
    UD.Meteorology.NumWinds = 0;
    QStringList lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("Swath Width")), labelled(QStringLiteral("Swath Width"), QString()));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Swath Displacement")),
              labelled(QStringLiteral("Swath Displacement"), QStringLiteral("Aircraft Centerline")));
    qsizetype head = lines.indexOf(lineOf(lines, QStringLiteral("Wind Speed Table")));
    EXPECT_EQ(lines[head + 1], lineOf(lines, QStringLiteral("Wind Direction (deg)"))) << "a table without rows";
    EXPECT_FALSE(hasLabel(lines, QStringLiteral("Wind Speed (m/s)")));

    UD.Control.SwathWidthType = 2;
    UD.Control.SwathWidth = 1.2f;
    UD.Control.SwathDispType = 1;
    UD.Control.SwathDisp = 0.5f;
    UD.Meteorology.NumWinds = 2;
    UD.Meteorology.TableHeight = {1, 10};
    UD.Meteorology.TableSpeed = {2, 3.25f};
    UD.Canopy.Type = 1;
    UD.Canopy.NumStories = 1;
    UD.Canopy.StoryHeight[0] = 10;
    UD.Canopy.StoryDiam[0] = 2;
    UD.Canopy.StoryProb[0] = 0.5f;
    UseUnits(0);
    lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("Swath Width")), labelled(QStringLiteral("Swath Width"), QStringLiteral("1.2 x Wingspan")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Swath Displacement")),
              labelled(QStringLiteral("Swath Displacement"), QStringLiteral("0.5 x Application Rate")));
    head = lines.indexOf(lineOf(lines, QStringLiteral("Wind Speed Table")));
    EXPECT_EQ(lines[head].mid(50), QStringLiteral("    ") + QStringLiteral("  Height(ft)   Speed(mph)"));
    EXPECT_EQ(lines[head + 2].mid(50), QStringLiteral("    ") + QStringLiteral("       32.81       7.2700"));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Stand Density (stems/ac)")),
              labelled(QStringLiteral("Stand Density (stems/ac)"), QStringLiteral("200")));
    head = lines.indexOf(lineOf(lines, QStringLiteral("Tree Envelope")));
    EXPECT_EQ(lines[head + 1].mid(50), QStringLiteral("   ") + QStringLiteral("   32.81     6.56      0.5"));
    expectColumns(lines, "tables");

    UD.Canopy.Type = 2;
    UD.Canopy.LAISource = 2;
    lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("LAI Canopy Type")), labelled(QStringLiteral("LAI Canopy Type"), QStringLiteral("Library")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("Data Quality")), labelled(QStringLiteral("Data Quality"), QStringLiteral("High")));
    EXPECT_EQ(lineOf(lines, QStringLiteral("LAI")), labelled(QStringLiteral("LAI"), QStringLiteral("2.57")));
    UD.Canopy.Type = 0;
    lines = reportLines();
    EXPECT_EQ(lineOf(lines, QStringLiteral("Surface Roughness (ft)")),
              labelled(QStringLiteral("Surface Roughness (ft)"), QStringLiteral("0.0246")));
    const qsizetype canopy = lines.indexOf(section(QStringLiteral("--Canopy--")));
    EXPECT_EQ(lines[canopy + 1], labelled(QStringLiteral("Type"), QStringLiteral("None")));
    EXPECT_EQ(lines[canopy + 2].left(50).trimmed(), QStringLiteral("Surface Roughness (ft)")) << "no name without a canopy";
}

TEST_F(InputSummaryTest, RatesInTheUnitTheyAreHeldIn) {
    UD.FullMode = 0;
    UD.SprayMaterial.SprayVolumeRate = 20;
    UD.SprayMaterial.ActiveFrac = 0.1f;
    UD.SprayMaterial.NonvolFrac = 0.2f;
    UD.SprayMaterial.SGNonvol = 1.5f;
    struct Case {
        int16_t rateUnits, system;
        const char *volume, *volumeValue, *active, *activeValue;
    };
    const Case cases[] = {
        {0, 1, "Spray Volume Rate (L/ha)", "20", "Active Rate (kg/ha)", "3"},
        {1, 1, "Spray Volume Rate (L/min)", "20", "Active Rate (kg/min)", "3"},
        {1, 0, "Spray Volume Rate (gal/min)", "5.28", "Active Rate (lbs/min)", "6.62"},
    };
    for (const Case& c : cases) {
        UD.SprayMaterial.RateUnits = c.rateUnits;
        UseUnits(c.system);
        const QStringList lines = reportLines();
        EXPECT_EQ(lineOf(lines, QString::fromUtf8(c.volume)), labelled(QString::fromUtf8(c.volume), QString::fromUtf8(c.volumeValue)));
        EXPECT_EQ(lineOf(lines, QString::fromUtf8(c.active)), labelled(QString::fromUtf8(c.active), QString::fromUtf8(c.activeValue)));
        EXPECT_FALSE(hasLabel(lines, QStringLiteral("Active Fraction")));
        expectColumns(lines, c.volume);
    }
}

TEST_F(InputSummaryTest, ReadsTheRecordsOnly) {
    // A regression run's saved material values survive the report.
    SavedMaterialValues = {0.5f, 12.0f, 1.25f};
    UD.SprayMaterial.SprayVolumeRate = 1.0f;
    const UserData before = UD;
    const ResultData results = RD;
    BuildInputSummary();
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.5f, 12.0f, 1.25f}));
    EXPECT_TRUE(UD == before);
    EXPECT_TRUE(RD == results);
}

TEST(ReportFormatterTest, ColumnWidthsAndWideValues) {
    EXPECT_EQ(ReportColumnWidth(1), 26);
    EXPECT_EQ(ReportColumnWidth(2), 12);
    EXPECT_EQ(ReportColumnWidth(3), 8);
    EXPECT_EQ(ReportColumnWidth(4), 6);
    QString text;
    ReportColumnHeader(text, QStringLiteral("Four"),
                       {{0, QStringLiteral("A")}, {0, QStringLiteral("Longer title")}, {0, QStringLiteral("C")}, {0, QStringLiteral("D")}});
    // A title is cut to its column; a number wider than its column is kept.
    EXPECT_EQ(text, QStringLiteral("Four").leftJustified(49, QLatin1Char(' ')) + QStringLiteral("#  ") +
                        QStringLiteral("     A Lon...      C      D\r\n"));
    text.clear();
    ReportRowLine(text, 3, {{0, QStringLiteral("0.0000"), 123456789.0}, {0, QString(), 2.5}});
    EXPECT_EQ(text, QStringLiteral("3").rightJustified(50, QLatin1Char(' ')) + QStringLiteral("  ") +
                        QStringLiteral("123456792.0000          2.5\r\n"));
}

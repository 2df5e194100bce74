/*
 * Tests the drop-size library helpers. They write numbers as the shortest decimal that reads back
 * to the same double. They turn a chosen air speed into a filter range through its shown text in
 * the current unit system. They build queries that bind every chosen value, and they order and
 * format picker lists. They turn a library row into a comma-joined key that loads its spectrum,
 * and they name the source number. UnitSystem sets the process-wide unit system for one scope and
 * restores it, and Row builds an in-memory record for the key tests.
 */
#include <QSqlField>
#include <QSqlRecord>
#include <gtest/gtest.h>

#include "core/scenario/LibraryLoaders.h"
#include "core/text/Units.h"
#include "libraries/DropLibrary.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/TestLibrary.h"

namespace {

// Scoped guard over the global unit system, so a failing case cannot leave later tests in the
// wrong units.
class UnitSystem {
public:
    // The current system is read before it is changed, so the destructor restores the caller's
    // setting and not the one this guard set.
    explicit UnitSystem(int16_t system) : m_saved(GetUnitsSystem()) { SetUnitsSystem(system); }
    ~UnitSystem() { SetUnitsSystem(m_saved); }

private:
    int16_t m_saved;
};

// Each field takes its type from its value, so a QString stays text and a qlonglong stays an
// integer. This lets the key tests feed numbers of mixed kinds, such as WindSpeed given as the
// text "2.50".
QSqlRecord Row(const QList<QPair<QString, QVariant>>& fields) {
    QSqlRecord r;
    for (const auto& [name, value] : fields) {
        QSqlField f(name, value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

}  // namespace

TEST(StoredNumberTest, ShortestDecimalThatReadsBack) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {90, "90"}, {0, "0"}, {-0.0, "0"}, {2.5, "2.5"}, {2.76, "2.76"}, {53.6, "53.6"}, {-12.25, "-12.25"},
        {0.1 + 0.2, "0.30000000000000004"},  // every digit the stored double needs
        {0.00002, "0.00002"}, {1e-7, "1E-07"}, {123456789, "123456789"}, {1e20, "1E+20"},
    };
    // Each case checks the text and also that it parses back to the same double. -0.0 prints "0",
    // which still compares equal, since -0.0 == 0.
    for (const Case& c : cases) {
        EXPECT_EQ(StoredNumber(c.value), QLatin1String(c.text)) << c.value;
        EXPECT_EQ(StoredNumber(c.value).toDouble(), c.value) << c.text;
    }
}

TEST(AirSpeedBoundsTest, BoundsGoThroughTheirDisplayTexts) {
    struct Case {
        int16_t system;
        const char* chosen;
        float w;
        double lower, upper;
    };
    // The expected bounds sit 1% either side of w and are rounded as shown. For example, 2.68
    // gives 2.6532 and 2.7068, expected as 2.65 and 2.71, and 150 gives 148.5 and 151.5 exactly.
    // In system 0 the chosen text is in mph and w is the metre-per-second value.
    const Case cases[] = {
        {1, "2.68", 2.68f, 2.65, 2.71},
        {1, "0.5", 0.5f, 0.495, 0.505},  // below 1 the bounds keep four decimals
        {1, "0", 0, 0, 0},
        {1, "150", 150, 148.5, 151.5},
        {0, "6", 2.68f, 2.65, 2.71},       // 6 mph = 2.68224 m/s, read as its shown 2.68
        {0, "1.12", 0.5007f, 0.4957, 0.5057},
        {0, "0", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Set per case and restored when each loop pass ends.
        UnitSystem units(c.system);
        const AirSpeedBounds b = AirSpeedFilterBounds(QLatin1String(c.chosen));
        EXPECT_EQ(b.w, c.w) << c.chosen;
        EXPECT_DOUBLE_EQ(b.lower, c.lower) << c.chosen;
        EXPECT_DOUBLE_EQ(b.upper, c.upper) << c.chosen;
    }
}

TEST(DropLibQueryTest, EveryChosenValueIsBoundNeverSpliced) {
    UnitSystem units(1);
    const QString odd = QStringLiteral("O'Brien\"; DROP TABLE Dropsize; --");
    const LibraryQuery q = DropLibQuery(QStringLiteral("ZR"), {odd, odd, QStringLiteral("90"), QStringLiteral("2.68")});
    EXPECT_EQ(q.sql, QStringLiteral("SELECT * FROM \"DropsizeZR\" WHERE Substance = ? COLLATE NOCASE AND "
                                    "Nozzle = ? COLLATE NOCASE AND NozzleAngle = ? AND "
                                    "WindSpeed > ? AND WindSpeed < ?"));
    // The hostile text appears only among the bound values, never in the SQL. The angle is bound
    // as the double 90.0, and the speed as its two bounds.
    EXPECT_EQ(q.values, (QVariantList{odd, odd, 90.0, 2.65, 2.71}));

    EXPECT_EQ(DropLibQuery({}, {}).sql, QStringLiteral("SELECT * FROM \"Dropsize\"")) << "all Any: the whole table";
    // A chosen speed of 0 becomes the literal equality WindSpeed = 0 with nothing bound, not a
    // range.
    const LibraryQuery still = DropLibQuery({}, {std::nullopt, std::nullopt, std::nullopt, QStringLiteral("0")});
    EXPECT_EQ(still.sql, QStringLiteral("SELECT * FROM \"Dropsize\" WHERE WindSpeed = 0"));
    EXPECT_TRUE(still.values.isEmpty());
    EXPECT_TRUE(DropLibQuery(QStringLiteral("ZR; --"), {}).sql.isEmpty()) << "a suffix that is no table name reads nothing";
}

TEST(DropLibListsTest, AnglesAndSpeedsInTheirOrderAndForm) {
    // Angles sort numerically, so 135 follows 90, which text order would not give. Names sort
    // without regard to letter case.
    EXPECT_EQ(AngleEntries({90.0, 135.0, 5.0, 45.0, 0.0}),
              (QStringList{"0", "5", "45", "90", "135"}));
    EXPECT_EQ(AlphabeticalEntries({QStringLiteral("water"), QStringLiteral("Oil"), QStringLiteral("Aqueous")}),
              (QStringList{"Aqueous", "Oil", "water"}));

    const QVariantList speeds{150.0, 0.5, 53.6, 2.68, 10.0, 0.0};
    struct Case { int16_t system; QStringList shown; };
    // The same stored speeds are shown as stored in system 1 and converted to mph in system 0. For
    // example, 10 is shown as 22.37.
    const Case cases[] = {
        {1, {"0", "0.5", "2.68", "10", "53.6", "150"}},
        {0, {"0", "1.12", "5.99", "22.37", "119.9", "335.54"}},
    };
    for (const Case& c : cases) {
        UnitSystem units(c.system);
        EXPECT_EQ(AirSpeedEntries(speeds), c.shown) << c.system;
    }
}

TEST(LibraryEntryKeyTest, SevenFieldsJoinedByCommas) {
    struct Case {
        const char* suffix;
        QSqlRecord row;
        const char* key;
    };
    // The key starts with 0 for an empty suffix and 1 for "ZR". Names are trimmed, and numbers are
    // written as StoredNumber gives them, so the text "2.50" becomes 2.5.
    const Case cases[] = {
        {"", Row({{"Substance", QStringLiteral("  Water ")}, {"Nozzle", QStringLiteral("CP-11TT 8008 ")},
                  {"NozzleAngle", 90.0}, {"NozzleRPM", 0.0}, {"Pressure", 2.76}, {"WindSpeed", 53.6}}),
         "0,Water,CP-11TT 8008,90,0,2.76,53.6"},
        {"ZR", Row({{"Substance", QStringLiteral("Oil")}, {"Nozzle", QStringLiteral("AU5000")},
                    {"NozzleAngle", qlonglong(135)}, {"NozzleRPM", 8000.0}, {"Pressure", 0.1 + 0.2},
                    {"WindSpeed", QStringLiteral("2.50")}}),  // a number kept as text
         "1,Oil,AU5000,135,8000,0.30000000000000004,2.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(LibraryEntryKey(QLatin1String(c.suffix), c.row), QLatin1String(c.key));
}

TEST(LibraryEntryKeyTest, KeysOfOddNamesLoadTheirSpectrum) {
    TestLibrary lib;
    QVector<float> frac(32, 0), diam(32, 0);
    for (int i = 0; i < 32; ++i) {
        frac[i] = 0.5f + i;
        diam[i] = 10.0f * (i + 1);
    }
    struct Case { const char* substance; const char* nozzle; double pressure; };
    const Case cases[] = {
        {"Water + O'Brien's adjuvant", "D8-46", 3.5},
        {"Oil, crop", "AU5000, 4 blades", 0.1 + 0.2},  // commas in both names
        {" Padded ", "Nozzle  ", 2},                  // the key holds the names trimmed
    };
    // The flag ties each spectrum to its diameters row, and rises once per case.
    int flag = 1;
    for (const Case& c : cases) {
        lib.addSpectrum(false, QString::fromUtf8(c.substance), QLatin1String(c.nozzle), 90, 0, c.pressure, 2.68, frac,
                        flag);
        lib.addDiameters(false, flag++, diam);
    }
    for (const Case& c : cases) {
        const QSqlRecord row = Row({{"Substance", QString::fromUtf8(c.substance)}, {"Nozzle", QLatin1String(c.nozzle)},
                                    {"NozzleAngle", 90.0}, {"NozzleRPM", 0.0}, {"Pressure", c.pressure},
                                    {"WindSpeed", 2.68}});
        const QString key = LibraryEntryKey({}, row);
        std::array<float, 32> d{}, f{};
        // n starts at -1 so that a load that finds nothing cannot pass as 32 classes.
        int16_t n = -1;
        LoadReferenceDSD(key, n, d, f);
        EXPECT_EQ(n, 32) << key.toStdString();
        EXPECT_EQ(f[0], 0.5f) << key.toStdString();
        EXPECT_EQ(d[31], 320.0f) << key.toStdString();
    }
}

TEST(DropSourceTextTest, OnlyZeroAndOneHaveNames) {
    EXPECT_EQ(DropSourceText(0), QStringLiteral("SDTF"));
    EXPECT_EQ(DropSourceText(1.0), QStringLiteral("ZR"));
    // Any value other than numeric 0 or 1, including text and an invalid QVariant, is named "?".
    for (const QVariant& v : {QVariant(2), QVariant(-1), QVariant(QStringLiteral("x")), QVariant()})
        EXPECT_EQ(DropSourceText(v), QStringLiteral("?"));
}

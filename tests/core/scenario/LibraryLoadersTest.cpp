/*
 * Exercises the library loaders against a throwaway library that TestLibrary builds for each test;
 * TestLibrary adds rows to its tables and can run raw updates on them. Each test first fills its
 * target with RandomUserData values or markers and keeps a copy, so the comparison afterwards
 * shows which fields a load wrote and which it left alone. Prompts go through Script(), whose
 * queued answers and recorded texts show whether a loader reported anything. Tests that change the
 * global UD.FullMode put it back before they end, so other tests see its earlier value.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "core/scenario/LibraryLoaders.h"
#include "support/RandomRecords.h"
#include "support/ScriptedPrompts.h"
#include "support/TestLibrary.h"

namespace {

// Builds n values: first, first+step, first+2*step and so on. For example, Ramp(4, 10, 25) gives
// 10, 35, 60, 85, which lets the fixtures make rows of any length with distinct, predictable
// entries.
QVector<float> Ramp(int n, float first, float step) {
    QVector<float> v;
    for (int i = 0; i < n; ++i) v << first + step * i;
    return v;
}

}  // namespace

TEST(LoadBasicDSDTest, FillsTheSlotFromTheRowOfThatType) {
    TestLibrary lib;
    // The name is padded with spaces on both sides and the row holds three classes, so the checks
    // below can see the trimming and see that only the first three entries are written.
    lib.addBasicDSD(7, QStringLiteral("  Very Coarse "), {100, 200, 300}, {0.2f, 0.3f, 0.5f}, 1.5);
    DropSizeData d = RandomUserData(1).DSD[0];
    const DropSizeData before = d;
    LoadBasicDSD(7, d);
    EXPECT_EQ(d.Source, 0);
    EXPECT_EQ(d.Category, 7);
    // The trimmed name is stored padded to 40 characters, and NameLength records that fixed width
    // rather than the 11 characters of the text.
    EXPECT_EQ(d.Name, FixedText(QStringLiteral("Very Coarse"), 40));
    EXPECT_EQ(d.NameLength, 40);
    EXPECT_EQ(d.NumDrop, 3);
    EXPECT_EQ(d.Diam[0], 100.0f);
    EXPECT_EQ(d.Frac[2], 0.5f);
    EXPECT_EQ(d.Diam[3], before.Diam[3]) << "entries beyond the stored ones keep their values";
    EXPECT_EQ(d.Frac[99], before.Frac[99]);
    EXPECT_EQ(d.Reserved, 0);
    EXPECT_EQ(BasicDSDName(7), QStringLiteral("Very Coarse"));
}

TEST(LoadBasicDSDTest, AnOverlongRowCannotOverrunTheSlot) {
    TestLibrary lib;
    // The row stores 120 classes and a count of 120, more than one slot holds. Ramp(120, 1, 1)
    // makes diameter index i equal i+1, so the last kept entry, index 99, reads 100.
    lib.addBasicDSD(2, QStringLiteral("Long"), Ramp(120, 1, 1), Ramp(120, 0, 0.01f), 0, 120);
    UserData ud;
    LoadBasicDSD(2, ud.DSD[0]);
    EXPECT_EQ(ud.DSD[0].NumDrop, kMaxDropClasses);
    EXPECT_EQ(ud.DSD[0].Diam[99], 100.0f);
    // DSD[1] still equals a default slot, which shows the copy stopped at the end of DSD[0]
    // instead of spilling into the next slot.
    EXPECT_EQ(ud.DSD[1], DropSizeData{}) << "the next slot is untouched";
}

TEST(LoadBasicDSDTest, AMissingRowOrTableChangesNothing) {
    // Runs once with every table present but no row of type 11, and once with no tables at all;
    // both runs must give the same untouched results.
    for (const QStringList& tables : {TestLibrary::AllTables(), QStringList()}) {
        TestLibrary lib(tables);
        if (!tables.isEmpty()) lib.addBasicDSD(3, QStringLiteral("Fine"), {1}, {1});
        DropSizeData d = RandomUserData(2).DSD[1];
        const DropSizeData before = d;
        LoadBasicDSD(11, d);
        EXPECT_EQ(d, before);
        EXPECT_EQ(BasicDSDName(11), QString());
        float swathDisp = 4.25f;
        BasicDSDSwathDisp(11, swathDisp);
        EXPECT_EQ(swathDisp, 4.25f);
    }
    EXPECT_TRUE(Script().prompts().isEmpty()) << "missing rows and tables are not reported";
}

TEST(BasicDSDSwathDispTest, OnlyWithFullInputs) {
    TestLibrary lib;
    lib.addBasicDSD(5, QStringLiteral("Medium"), {1}, {1}, 2.75);
    // UD is global state, so the old FullMode is saved here and restored after the loop.
    const int16_t fullMode = UD.FullMode;
    struct Case { int16_t fullMode; float expected; };
    // With FullMode 1 the row's 2.75 is written; with 0 the -1 set before the call stays.
    for (const Case& c : {Case{1, 2.75f}, Case{0, -1.0f}}) {
        UD.FullMode = c.fullMode;
        float swathDisp = -1.0f;
        BasicDSDSwathDisp(5, swathDisp);
        EXPECT_EQ(swathDisp, c.expected) << "FullMode " << c.fullMode;
    }
    UD.FullMode = fullMode;
}

TEST(LoadLibraryAircraftTest, FindsTheRowWhateverTheCaseAndCopiesEveryColumn) {
    TestLibrary lib;
    TestLibrary::Aircraft row;
    row.name = QStringLiteral("  Test Plane 9 ");
    row.type = 4;
    row.semiSpan = 5.5;
    row.typSpeed = 40;
    row.biplSep = 1.25;
    row.weight = 1800;
    row.planArea = 20;
    row.propRPM = 380;
    row.propRad = 5.5;
    row.engVert = -0.5;
    row.engFwd = 1.75;
    row.numEng = 2;
    row.engHoriz = {1.5f, -1.5f, 99.0f};  // a third element has no room
    row.wingVert = 2.25;
    row.boomVert = -1;
    row.boomFwd = 0.5;
    lib.addAircraft(row);

    AircraftData a = RandomUserData(3).Aircraft;
    const AircraftData before = a;
    // The lookup has the same surrounding spaces as the stored name but a different case, and it
    // matches. In the next test "Known " with an extra space does not match, so the match ignores
    // case but not spacing.
    ASSERT_TRUE(LoadLibraryAircraft(QStringLiteral("  TEST plane 9 "), a));
    EXPECT_EQ(a.Source, 2);
    EXPECT_EQ(a.Name, FixedText(row.name, 40)) << "the row's name as it stands";
    EXPECT_EQ(a.NameLength, 12) << "the length of the trimmed name";
    EXPECT_EQ(a.Type, 4);
    EXPECT_EQ(a.SemiSpan, 5.5f);
    EXPECT_EQ(a.TypSpeed, 40.0f);
    EXPECT_EQ(a.BiplSep, 1.25f);
    EXPECT_EQ(a.Weight, 1800.0f);
    EXPECT_EQ(a.PlanArea, 20.0f);
    EXPECT_EQ(a.PropRPM, 380.0f);
    EXPECT_EQ(a.PropRad, 5.5f);
    EXPECT_EQ(a.EngVert, -0.5f);
    EXPECT_EQ(a.EngFwd, 1.75f);
    EXPECT_EQ(a.NumEng, 2);
    EXPECT_EQ(a.EngHoriz, (std::array<float, 2>{1.5f, -1.5f}));
    EXPECT_EQ(a.WingVert, 2.25f);
    EXPECT_EQ(a.BoomVert, -1.0f);
    EXPECT_EQ(a.BoomFwd, 0.5f);
    // Reserved, PropEff and DragCoeff are not filled from the row, so they must still hold their
    // random values.
    EXPECT_EQ(a.Reserved, before.Reserved);
    EXPECT_EQ(a.PropEff, before.PropEff);
    EXPECT_EQ(a.DragCoeff, before.DragCoeff);
}

TEST(LoadLibraryAircraftTest, AnUnknownNameLoadsNothing) {
    TestLibrary lib;
    TestLibrary::Aircraft row;
    row.name = QStringLiteral("Known");
    lib.addAircraft(row);
    // A name that differs only by a trailing space, and names carrying quote and comment
    // characters, must match no row. Each must return false and leave the record unchanged.
    for (const char* name : {"Unknown", "Known ", "' OR '1'='1", "Known' --"}) {
        AircraftData a = RandomUserData(4).Aircraft;
        const AircraftData before = a;
        EXPECT_FALSE(LoadLibraryAircraft(QString::fromUtf8(name), a)) << name;
        EXPECT_EQ(a, before) << name;
    }
}

// A library value that is not a finite number counts as missing: the field
// keeps what it held.
TEST(LoadLibraryAircraftTest, ValuesThatAreNoFiniteNumbersCountAsMissing) {
    struct Case { const char* column; const char* value; };
    const Case cases[] = {
        {"SemiSpan", "1e999"}, {"SemiSpan", "-1e999"}, {"SemiSpan", "NULL"}, {"SemiSpan", "'wide'"},
        {"Weight", "1e300"},  // beyond single precision
        {"NumEng", "1e999"}, {"NumEng", "NULL"}, {"NumEng", "-1e999"}, {"Type", "'fixed'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.value);
        TestLibrary lib;
        TestLibrary::Aircraft row;
        row.name = QStringLiteral("Odd");
        row.semiSpan = 6.5;
        lib.addAircraft(row);
        // Each case overwrites one column through a raw update. In SQLite, 1e999 and -1e999
        // overflow to infinities, 1e300 is a finite double, and quoted words are stored as text.
        lib.exec(QStringLiteral("UPDATE Aircraft SET %1 = %2").arg(QLatin1String(c.column), QLatin1String(c.value)));
        AircraftData a = RandomUserData(5).Aircraft;
        const AircraftData before = a;
        ASSERT_TRUE(LoadLibraryAircraft(QStringLiteral("Odd"), a));
        // Starts from the loaded record and puts back the earlier value only in the field whose
        // column was spoiled, so every other field must equal what the load wrote.
        AircraftData expected = a;  // every other column loaded
        const QString column = QLatin1String(c.column);
        if (column == QLatin1String("SemiSpan")) expected.SemiSpan = before.SemiSpan;
        if (column == QLatin1String("Weight")) expected.Weight = before.Weight;
        if (column == QLatin1String("NumEng")) expected.NumEng = before.NumEng;
        if (column == QLatin1String("Type")) expected.Type = before.Type;
        EXPECT_EQ(a, expected);
        // The row's SemiSpan of 6.5 still loads when another column is spoiled, so one bad value
        // does not stop the rest of the row.
        if (column != QLatin1String("SemiSpan")) {
            EXPECT_EQ(a.SemiSpan, 6.5f);
        }
    }

    TestLibrary lib;
    lib.addBasicDSD(4, QStringLiteral("Medium"), {100, 200}, {0.5f, 0.5f}, 1.5);
    // The same rule applies to the drop size table. An infinite count and swath value leave
    // NumDrop at the marker 17 and swathDisp at 2.5. FullMode is forced to 1 so the swath read is
    // not skipped for that reason.
    lib.exec(QStringLiteral("UPDATE BasicDSD SET NumDrop = 1e999, SwathDisp = -1e999"));
    DropSizeData d = RandomUserData(6).DSD[0];
    d.NumDrop = 17;
    LoadBasicDSD(4, d);
    EXPECT_EQ(d.NumDrop, 17);
    float swathDisp = 2.5f;
    const int16_t fullMode = UD.FullMode;
    UD.FullMode = 1;
    BasicDSDSwathDisp(4, swathDisp);
    UD.FullMode = fullMode;
    EXPECT_EQ(swathDisp, 2.5f);
}

// A library gone missing shows its box, unless the caller is quiet.
TEST(LoadLibraryAircraftTest, AMissingLibraryIsReportedUnlessQuiet) {
    TestLibrary lib;
    // Deleting the file after setup means the loaders find no library.
    QFile::remove(lib.path());
    for (Boxes boxes : {Boxes::Shown, Boxes::Quiet}) {
        Script().reset();
        // Queues one OK answer for the single box expected in the shown pass.
        if (boxes == Boxes::Shown) Script().answer(MsgResult::OK);
        AircraftData a;
        EXPECT_FALSE(LoadLibraryAircraft(QStringLiteral("Any"), a, boxes));
        DropSizeData d;
        // LoadBasicDSD runs only in the quiet pass. So the one box in the shown pass comes from
        // LoadLibraryAircraft alone, and the count of zero in the quiet pass covers both loaders.
        if (boxes == Boxes::Quiet) LoadBasicDSD(4, d, boxes);
        EXPECT_EQ(Script().texts().size(), boxes == Boxes::Shown ? 1 : 0);
    }
}

TEST(ARSNozzleTest, NamesAndValueLists) {
    TestLibrary lib;
    // Row 0 lists three orifice values with count 3 and four angle values with count 4. Row 1
    // lists two orifice values with count 0 and no angle values.
    lib.addARSNozzle(0, QStringLiteral(" CP "), 1, QStringLiteral(" Orifice "), QStringLiteral("#"),
                     {0.04f, 0.061f, 0.078f}, 3, 1, QStringLiteral("Angle"), QString(), {0, 30, 60, 90}, 4);
    lib.addARSNozzle(1, QStringLiteral("Typed"), 0, QStringLiteral("Number"), QString(), {2, 12}, 0, 0,
                     QStringLiteral("Deflector"), QStringLiteral("D"), {}, 0);
    EXPECT_EQ(ARSNozzleName(0), QStringLiteral("CP"));
    EXPECT_EQ(ARSNozzleName(1), QStringLiteral("Typed"));
    EXPECT_EQ(ARSNozzleName(2), QString()) << "the dialog's list ends at the first empty name";

    ARSNozzleData n;
    ASSERT_TRUE(LoadARSNozzle(0, n));
    EXPECT_EQ(n.OfcUnits, 1);
    EXPECT_EQ(n.OfcLabel, QStringLiteral("Orifice"));
    EXPECT_EQ(n.OfcPrefix, QStringLiteral("#"));
    EXPECT_EQ(n.NumOfc, 3);
    EXPECT_EQ(n.OfcVal, (QVector<float>{0.04f, 0.061f, 0.078f}));
    EXPECT_EQ(n.NumMod, 4);
    EXPECT_EQ(n.ModVal, (QVector<float>{0, 30, 60, 90}));

    ASSERT_TRUE(LoadARSNozzle(1, n));
    EXPECT_EQ(n.NumOfc, 0);
    EXPECT_EQ(n.OfcVal, (QVector<float>{2, 12})) << "a typed orifice keeps its limits";
    EXPECT_EQ(n.ModPrefix, QStringLiteral("D"));
    EXPECT_EQ(n.ModVal, (QVector<float>{0, 0})) << "room for the two limits even when none are stored";

    // Loading an index with no row returns false and must leave the previous contents in place.
    const ARSNozzleData kept = n;
    EXPECT_FALSE(LoadARSNozzle(5, n));
    EXPECT_EQ(n.OfcLabel, kept.OfcLabel);
    EXPECT_EQ(n.ModVal, kept.ModVal);
}

// The fixture holds two spectra with the same key fields, one in each table set chosen by the
// key's first field. It also holds a spectrum whose diameter id 99 has no diameter row, and a
// 40-class spectrum for the capacity test; each spectrum names its diameter row by the id passed
// last.
class ReferenceDSD : public ::testing::Test {
protected:
    void SetUp() override {
        lib.addSpectrum(false, QStringLiteral("Water"), QStringLiteral("CP-11TT 8008"), 90, 0, 2.76, 53.6,
                        Ramp(32, 0.01f, 0.001f), 17);
        lib.addDiameters(false, 17, Ramp(32, 10, 25));
        lib.addSpectrum(true, QStringLiteral("Water"), QStringLiteral("CP-11TT 8008"), 90, 0, 2.76, 53.6,
                        Ramp(32, 0.5f, 0), 3);
        lib.addDiameters(true, 3, Ramp(32, 7, 1));
        lib.addSpectrum(false, QStringLiteral("Oil"), QStringLiteral("Orphan"), 0, 0, 1, 1, Ramp(32, 0.25f, 0), 99);
        lib.addSpectrum(false, QStringLiteral("Long"), QStringLiteral("Rows"), 0, 0, 1, 1, Ramp(40, 1, 1), 18);
        lib.addDiameters(false, 18, Ramp(40, 100, 1));
    }
    TestLibrary lib;
};

TEST_F(ReferenceDSD, BothRowsGiveThirtyTwoClasses) {
    struct Case { const char* key; float diam0; float frac0; };
    const Case cases[] = {
        {"0,Water,CP-11TT 8008,90,0,2.76,53.6", 10, 0.01f},
        {"0,WATER,cp-11tt 8008,90.0,0,2.760,53.60", 10, 0.01f},  // texts ignore case, numbers compare as numbers
        {"1,Water,CP-11TT 8008,90,0,2.76,53.6", 7, 0.5f},        // the agency tables
    };
    for (const Case& c : cases) {
        // The std::array form fills up to 100 entries; only 32 come from the rows, so index 32
        // keeps its zero.
        std::array<float, 100> diam{};
        std::array<float, 100> frac{};
        int16_t n = -1;
        LoadReferenceDSD(QString::fromUtf8(c.key), n, diam, frac);
        EXPECT_EQ(n, 32) << c.key;
        EXPECT_EQ(diam[0], c.diam0) << c.key;
        EXPECT_EQ(frac[0], c.frac0) << c.key;
        EXPECT_EQ(diam[32], 0.0f) << c.key;
    }
}

TEST_F(ReferenceDSD, MissingRowsGiveNoClassesAndBadKeysChangeNothing) {
    struct Case { const char* key; int16_t n; float frac0; };
    const Case cases[] = {
        {"0,Oil,Orphan,0,0,1,1", 0, 0.25f},  // spectrum without diameters: fractions read, count 0
        {"0,Water,CP-11TT 8008,45,0,2.76,53.6", 0, -1},
        {"0,Water,CP-11TT 8008,90,0,2.76,fast", 0, -1},
        {"", -1, -1},
        {"   ", -1, -1},
        {"0,Water,CP-11TT 8008,90,0,2.76", -1, -1},  // fewer than six commas
    };
    for (const Case& c : cases) {
        // Both arrays start at -1 so that any write shows. diam[0] stays -1 in every case, so no
        // case here writes diameters.
        float diam[32];
        float frac[32];
        std::fill(std::begin(diam), std::end(diam), -1.0f);
        std::fill(std::begin(frac), std::end(frac), -1.0f);
        int16_t n = -1;
        // A missing diameter row gives count 0 but still reads the fractions. An unmatched angle
        // or a non-numeric speed gives count 0 and writes nothing. An empty, blank or short key
        // leaves even the count at -1.
        LoadReferenceDSD(QString::fromUtf8(c.key), n, diam, frac, 32);
        EXPECT_EQ(n, c.n) << c.key;
        EXPECT_EQ(frac[0], c.frac0) << c.key;
        EXPECT_EQ(diam[0], -1.0f) << c.key;
    }
}

TEST_F(ReferenceDSD, LongerRowsStopAtTheArraysCapacity) {
    // 34 floats holding a 32-entry window with one guard on each side, all set to -1.
    float buffer[34];
    std::fill(std::begin(buffer), std::end(buffer), -1.0f);
    float frac[32];
    int16_t n = 0;
    // diam is buffer[1..32]; the guards on either side must survive.
    LoadReferenceDSD(QStringLiteral("0,Long,Rows,0,0,1,1"), n, buffer + 1, frac, 32);
    EXPECT_EQ(n, 32);
    EXPECT_EQ(buffer[0], -1.0f);
    EXPECT_EQ(buffer[1], 100.0f);
    // The 40-row ramp starts at 100, so diam index 31, which is buffer[32], reads 131, and nothing
    // past it is written.
    EXPECT_EQ(buffer[32], 131.0f);
    EXPECT_EQ(buffer[33], -1.0f);
}

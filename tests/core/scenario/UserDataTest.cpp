/*
 * Checks how InitUserData builds a new scenario record: which fields take fixed defaults, which
 * come from library rows (the type-4 basic drop-size distribution and the "Air Tractor AT-401"
 * aircraft), how the nozzle layout's boom length follows from the aircraft's semispan, and what
 * happens when rows or the whole library are missing. A fixture fills a TestLibrary with known
 * rows; other tests point AppState.LibraryPath at a temporary folder and restore it afterwards.
 * SetFixed padding, the SavedMaterialValues reset and CalcBoomLength's percent reach are checked
 * as well.
 */
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/Library.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/scenario/UserData.h"
#include "support/RandomRecords.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/TestLibrary.h"

namespace {

// Pads or cuts text to a fixed width, kNameWidth by default, so expected names compare equal to
// the record's padded fields.
QString Padded(const char* text, int width = kNameWidth) { return FixedText(QString::fromUtf8(text), width); }

// A library holding the default rows with values of the test's own.
class DefaultRows : public ::testing::Test {
protected:
    void SetUp() override {
        // The type-3 row shows the defaults take only the type-4 row; that row's blank-padded name
        // shows the library name is trimmed before padding.
        lib.addBasicDSD(3, QStringLiteral("Fine"), {10, 20}, {0.5f, 0.5f});
        lib.addBasicDSD(4, QStringLiteral("  Reference Four  "), {50, 100, 200}, {0.25f, 0.5f, 0.25f});
        TestLibrary::Aircraft a;
        a.name = QStringLiteral("Air Tractor AT-401");
        a.type = 3;
        a.semiSpan = 7.4746;
        a.typSpeed = 53.6;
        a.biplSep = 0;
        a.weight = 2948.4;
        a.planArea = 27.22;
        a.propRPM = 2000;
        a.propRad = 1.37;
        a.engVert = -0.46;
        a.engFwd = 2.9;
        a.numEng = 1;
        a.engHoriz = {0.25f, -0.25f};
        a.wingVert = 0.75;
        a.boomVert = -0.5;
        a.boomFwd = 0.1;
        lib.addAircraft(a);
    }
    TestLibrary lib;
};

}  // namespace

TEST(FixedTextTest, PadsOrCutsToTheWidth) {
    struct Case { const char* value; int width; const char* expected; };
    const Case cases[] = {
        {"Water", 10, "Water     "},
        {"", 4, "    "},
        {"Exactly", 7, "Exactly"},
        {"Much too long", 4, "Much"},
        {"  lead", 8, "  lead  "},  // left alignment keeps leading blanks
    };
    for (const Case& c : cases) {
        QString field = QStringLiteral("old");
        // Starting from "old" shows SetFixed replaces the whole field rather than writing into it.
        SetFixed(field, QString::fromUtf8(c.value), c.width);
        EXPECT_EQ(field, QString::fromUtf8(c.expected)) << c.value;
    }
    EXPECT_EQ(UserData{}.Canopy.Name.size(), kCanopyNameWidth) << "a fresh canopy name is 42 blanks";
    EXPECT_EQ(UserData{}.Aircraft.Name, Padded(""));
}

TEST_F(DefaultRows, EveryDefaultOfAFreshRecord) {
    UserData ud;
    InitUserData(ud);

    EXPECT_EQ(ud.Tier, 3);
    EXPECT_EQ(ud.ApplicationMethod, 0);
    EXPECT_EQ(ud.ApplicationType, 0);
    EXPECT_EQ(ud.FullMode, 1);
    EXPECT_EQ(ud.Title, QStringLiteral("Untitled"));
    EXPECT_TRUE(ud.Notes.isEmpty());
    EXPECT_EQ(ud.EngineSetting1, 3);
    EXPECT_EQ(ud.EngineSetting2, 20);
    EXPECT_EQ(ud.GroundNozzleType, 0);
    EXPECT_EQ(ud.BoomPressure, 4.137f);
    EXPECT_EQ(ud.EngineSetting3, 0);
    EXPECT_EQ(ud.EngineSetting4, 1);
    EXPECT_EQ(ud.EngineSetting5, 20);

    for (const DropSizeData& d : ud.DSD) {
        EXPECT_EQ(d.Source, 0);
        EXPECT_EQ(d.Category, 4);
        EXPECT_EQ(d.Name, Padded("Reference Four")) << "the library's name, trimmed";
        // NameLength is 40 here although the trimmed name has 14 characters, while the aircraft
        // below stores 18, the length of its own name.
        EXPECT_EQ(d.NameLength, 40);
        EXPECT_EQ(d.NumDrop, 3);
        EXPECT_EQ(d.Diam[2], 200.0f);
        EXPECT_EQ(d.Frac[1], 0.5f);
        // Entries past the row's three classes keep what the record held, which is zero in a fresh
        // one.
        EXPECT_EQ(d.Diam[3], 0.0f);
        EXPECT_EQ(d.Reserved, 0);
    }
    for (const RotaryAtomizerData& r : ud.RotaryAtomizer) {
        RotaryAtomizerData expected;
        expected.BladeAngle = 50;
        expected.BladeRPM = 5000;
        EXPECT_EQ(r, expected);
    }
    for (const VoskModelData& v : ud.VoskModel) {
        EXPECT_EQ(v.NozzleName, Padded("CP"));
        EXPECT_EQ(v.NameLength, 2);
        EXPECT_EQ(v.Orifice, 0.061f);
        EXPECT_EQ(v.AirSpeed, 44.7f);
        EXPECT_EQ(v.NozzleAngle, 30.0f);
        EXPECT_EQ(v.Pressure, 4.137f);
        EXPECT_EQ(v.SprayType, 0);
        EXPECT_EQ(v.ConvertPMS, 1);
        EXPECT_EQ(v.MessageLevel, 0);
        EXPECT_EQ(v.NozzleIndex, 0);
    }

    const SprayMaterialData& m = ud.SprayMaterial;
    EXPECT_EQ(m.Evaporates, 1);
    EXPECT_EQ(m.Name, Padded("Water"));
    EXPECT_EQ(m.NameLength, 40);
    EXPECT_EQ(m.InputSelect, 0);
    EXPECT_EQ(m.NonvolFrac, 0.03f);
    EXPECT_EQ(m.ActiveFrac, 0.015f);
    EXPECT_EQ(m.TankActiveFrac, 0.015f);
    EXPECT_EQ(m.TankAdditiveFrac, 0.015f);
    EXPECT_EQ(m.ActiveNVFrac, 1.0f);
    EXPECT_EQ(m.AdditiveNVFrac, 1.0f);
    EXPECT_EQ(m.SprayVolumeRate, 18.71f);
    EXPECT_EQ(m.RateUnits, 0);
    EXPECT_EQ(m.SGCarrier, 1.0f);
    EXPECT_EQ(m.SGNonvol, 1.0f);
    EXPECT_EQ(m.EvapRate, 84.76f);

    const AircraftData& a = ud.Aircraft;
    EXPECT_EQ(a.Source, 2);
    EXPECT_EQ(a.Name, Padded("Air Tractor AT-401"));
    EXPECT_EQ(a.NameLength, 18) << "the length of the trimmed name";
    EXPECT_EQ(a.Type, 3);
    EXPECT_EQ(a.SemiSpan, 7.4746f);
    EXPECT_EQ(a.Weight, 2948.4f);
    EXPECT_EQ(a.EngHoriz[1], -0.25f);
    EXPECT_EQ(a.BoomFwd, 0.1f);
    EXPECT_EQ(a.PropEff, 0.8f);
    EXPECT_EQ(a.DragCoeff, 0.1f);

    const NozzleLayout& n = ud.Nozzles;
    EXPECT_EQ(n.Source, 1);
    EXPECT_EQ(n.Name, Padded("Nozzle Distribution"));
    EXPECT_EQ(n.NameLength, 40);
    ASSERT_EQ(n.NumNozzles, 42);
    for (int i = 0; i < 42; ++i) {
        // 42 nozzles spaced 0.237 apart from -4.8585 end at -4.8585 + 41 × 0.237 = 4.8585, so the
        // layout is symmetric about 0; the tolerance is one millionth of the outermost position.
        const double expected = -4.8585 + 0.237 * i;
        EXPECT_NEAR(n.Hor[i], expected, 1e-6 * 4.8585) << "nozzle " << i;
        EXPECT_EQ(n.NozzleType[i], 0);
    }
    // The middle pair sits at ±0.237 / 2 = ±0.1185, so no nozzle is at 0.
    EXPECT_NEAR(n.Hor[20], -0.1185f, 1e-6);
    EXPECT_NEAR(n.Hor[21], 0.1185f, 1e-6);
    EXPECT_NEAR(n.Hor[41], 4.8585f, 1e-6);
    for (int i = 42; i < kMaxNozzles; ++i) EXPECT_EQ(n.Hor[i], 0.0f);
    EXPECT_NEAR(n.BoomLength, 4.8585 / 7.4746 * 100, 1e-4) << "65 % of the library aircraft's semispan";

    const DrySpreaderData& d = ud.DrySpreader;
    EXPECT_EQ(d.SpreaderType, 0);
    EXPECT_EQ(d.Sphericity, 1.0f);
    EXPECT_EQ(d.ExitWidth, 4.0f);
    EXPECT_EQ(d.ExitAngle, 30.0f);
    EXPECT_EQ(d.ExitSpeed, 10.0f);
    EXPECT_EQ(d.DiscRadius, 0.35f);
    EXPECT_EQ(d.DiscRPM, 500.0f);
    EXPECT_EQ(d.SwingDistance, 6.0f);

    const MeteorologyData& w = ud.Meteorology;
    EXPECT_EQ(w.WindType, 0);
    EXPECT_EQ(w.NumWinds, 0);
    EXPECT_EQ(w.WindSpeed, 2.235f);
    EXPECT_EQ(w.WindDir, -90.0f);
    EXPECT_EQ(w.WindHeight, 2.0f);
    EXPECT_EQ(w.Temperature, 18.333f);
    EXPECT_EQ(w.Humidity, 50.0f);
    EXPECT_EQ(w.Pressure, 1013.0f);
    EXPECT_EQ(w.VortexDecayIGE, 0.56f);
    EXPECT_EQ(w.VortexDecayOGE, 0.15f);
    EXPECT_EQ(w.SurfaceRoughness, 0.0075f);
    EXPECT_EQ(w.Stability, 4);

    const CanopyData& c = ud.Canopy;
    EXPECT_EQ(c.Type, 3);
    EXPECT_EQ(c.Name, QString(42, QLatin1Char(' ')));
    EXPECT_EQ(c.NameLength, 0);
    EXPECT_EQ(c.ElementSize, 0.02f);
    EXPECT_EQ(c.StandDensity, 494.2088f);
    EXPECT_EQ(c.LAISource, 1);
    EXPECT_EQ(c.LAIHeight, 24.32f);
    EXPECT_EQ(c.LAI, 2.57f);
    EXPECT_EQ(c.B, 0.426f);
    EXPECT_EQ(c.C, 1.856f);
    EXPECT_EQ(c.DataQuality, 1);
    EXPECT_EQ(c.Temperature, 18.333f);
    EXPECT_EQ(c.Humidity, 50.0f);
    EXPECT_EQ(c.CanopyRoughness, 0.14f);
    EXPECT_EQ(c.CanopyDisplacement, 0.7f);
    EXPECT_EQ(c.CanopyHeight, 21.336f);

    EXPECT_EQ(ud.Terrain, TerrainData{});

    const ControlData& k = ud.Control;
    EXPECT_EQ(k.ReleaseHeight, 30.48f);
    EXPECT_EQ(k.SprayLines, 20);
    for (int16_t r : k.Reps) EXPECT_EQ(r, 1);
    EXPECT_EQ(k.OptimizeReps, 0);
    EXPECT_EQ(k.SwathWidthType, 0);
    EXPECT_EQ(k.SwathWidth, 18.2882f);
    // 18.2882 and 18.288 are different floats; this line pins which one the default uses.
    EXPECT_NE(k.SwathWidth, 18.288f);
    EXPECT_EQ(k.SwathDispType, 2);
    EXPECT_EQ(k.SwathDisp, 0.0f);
    EXPECT_EQ(k.MaxComputeTime, 600.0f);
    EXPECT_EQ(k.MaxDownwindDist, 795.0f);
    EXPECT_EQ(k.HalfBoom, 0);
    EXPECT_EQ(k.SaveTraj, 0);
    EXPECT_EQ(k.Reserved2, 1);
}

TEST_F(DefaultRows, ASecondInitKeepsWhatItDoesNotSet) {
    // A record filled with seeded random values shows which fields InitUserData leaves untouched.
    UserData ud = RandomUserData(7);
    const UserData before = ud;
    InitUserData(ud);

    UserData fresh;
    InitUserData(fresh);
    EXPECT_EQ(ud.Canopy.NumStories, 0);
    EXPECT_EQ(ud.Canopy.NumLAI, 0);

    // Everything else is what a fresh record gets.
    UserData expected = fresh;
    // Fields InitUserData does not set keep their random values; the canopy's two counts are set
    // to 0 while its story and LAI arrays are left as they were.
    expected.QuarFellModel = before.QuarFellModel;
    expected.Aircraft.Reserved = before.Aircraft.Reserved;
    expected.Canopy.StoryHeight = before.Canopy.StoryHeight;
    expected.Canopy.StoryDiam = before.Canopy.StoryDiam;
    expected.Canopy.StoryProb = before.Canopy.StoryProb;
    expected.Canopy.LAIEnvHeight = before.Canopy.LAIEnvHeight;
    expected.Canopy.LAIEnvCum = before.Canopy.LAIEnvCum;
    // Library classes fill only the entries the row stores; the rest stay.
    for (int k = 0; k < kNozzleTypeSlots; ++k) {
        // The library row stores three drop classes, so from index 3 on each slot's Diam and Frac
        // keep their old values.
        for (int i = 3; i < kMaxDropClasses; ++i) {
            expected.DSD[k].Diam[i] = before.DSD[k].Diam[i];
            expected.DSD[k].Frac[i] = before.DSD[k].Frac[i];
        }
    }
    // Differences lists the fields that differ, so a failure names them.
    EXPECT_EQ(Differences(ud, expected), QStringList());
}

TEST_F(DefaultRows, OnlyInitialisingTheScenarioResetsTheSavedMaterialValues) {
    const SavedMaterial kept{2.5f, 1.0f, 1.0f};
    // SavedMaterialValues is global; it is set to values no default produces, so any reset would
    // show.
    SavedMaterialValues = kept;
    UserData scratch;
    InitUserData(scratch);
    EXPECT_EQ(SavedMaterialValues, kept) << "a scratch record keeps what a regression run saved";

    InitUserData(UD);
    // Initialising UD sets the saved values to the fresh defaults 0.015, 18.71 and 1.0, the spray
    // volume rate among them.
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.015f, 18.71f, 1.0f}));
    EXPECT_EQ(SavedMaterialValues[SavedSprayVolumeRate], UD.SprayMaterial.SprayVolumeRate);
}

TEST(InitUserDataTest, MissingRowsLeaveTheirStepsAsTheyWere) {
    TestLibrary lib;  // tables without rows
    UserData ud;
    InitUserData(ud);
    // Each library step whose row is missing leaves its part of the record default-built, while
    // the fixed defaults are still set.
    for (const DropSizeData& d : ud.DSD) EXPECT_EQ(d, DropSizeData{});
    EXPECT_EQ(ud.Aircraft.Name, Padded(""));
    EXPECT_EQ(ud.Aircraft.Source, 0);
    EXPECT_EQ(ud.Aircraft.SemiSpan, 0.0f);
    EXPECT_EQ(ud.Aircraft.PropEff, 0.8f) << "the values the library does not hold are set anyway";
    EXPECT_EQ(ud.Nozzles.NumNozzles, 42);
    EXPECT_EQ(ud.Nozzles.BoomLength, 0.0f) << "no semispan to measure against";
    EXPECT_EQ(ud.Control.SwathWidth, 18.2882f);
    // Empty tables are not reported: no prompt is raised.
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST(InitUserDataTest, AMissingLibraryIsReportedOnceAndTheRestIsSet) {
    TempProgramFolder dir{QStringList()};
    const QString previous = AppState.LibraryPath;
    AppState.LibraryPath = dir.file(QStringLiteral("tolmex.db"));
    // The queued answer is for the one error prompt the missing library raises.
    Script().answer(MsgResult::OK);
    UserData ud;
    InitUserData(ud);
    // The path is put back before the ASSERT below, which would leave the test early and skip the
    // restore.
    AppState.LibraryPath = previous;
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().titles().at(0), QStringLiteral("TOLMEX Library Error"));
    // The library steps are skipped, but the fixed defaults and the nozzle layout are still set.
    EXPECT_EQ(ud.DSD[0], DropSizeData{});
    EXPECT_EQ(ud.Meteorology.Stability, 4);
    EXPECT_EQ(ud.Nozzles.NumNozzles, 42);
}

TEST(InitUserDataTest, DefaultScenarioFromTheShippedLibrary) {
    TempProgramFolder dir;
    const QString previous = AppState.LibraryPath;
    AppState.LibraryPath = dir.file(QStringLiteral("tolmex.db"));
    // Restores LibraryPath in its destructor, so the ASSERTs below, which return early, cannot
    // leave the path changed.
    struct Restore {
        QString path;
        ~Restore() { AppState.LibraryPath = path; }
    } restore{previous};

    float semiSpan = 0;
    bool haveDSD = false;
    {
        // The library is queried directly in its own block, so the values InitUserData should copy
        // are known independently; db goes out of scope at the block's end.
        Database db;
        ASSERT_TRUE(OpenLibrary(db));
        QSqlQuery q(db.db());
        haveDSD = q.exec(QStringLiteral("SELECT COUNT(*) FROM BasicDSD WHERE Type = 4")) && q.next() &&
                  q.value(0).toInt() > 0;
        // COLLATE NOCASE matches the name in any letter case.
        if (q.exec(QStringLiteral("SELECT SemiSpan FROM Aircraft WHERE Name = 'Air Tractor AT-401' COLLATE NOCASE")) &&
            q.next())
            semiSpan = q.value(0).toFloat();
    }
    // The shipped library must hold what a new scenario is made of.
    ASSERT_TRUE(haveDSD) << "the shipped library holds no reference distribution of type 4";
    ASSERT_GT(semiSpan, 0) << "the shipped library holds no aircraft \"Air Tractor AT-401\" with a semispan";

    InitUserData(UD);
    EXPECT_EQ(UD.DSD[0].Category, 4);
    EXPECT_GT(UD.DSD[0].NumDrop, 0);
    EXPECT_FALSE(UD.DSD[0].Name.trimmed().isEmpty());
    for (const DropSizeData& d : UD.DSD) {
        EXPECT_EQ(d, UD.DSD[0]) << "the three slots hold the same distribution";
        EXPECT_EQ(d.NameLength, 40);
    }
    EXPECT_EQ(UD.Aircraft.Source, 2);
    EXPECT_EQ(UD.Aircraft.SemiSpan, semiSpan);
    EXPECT_EQ(UD.Aircraft.NameLength, 18);
    // The boom length is checked against the shipped library's semispan rather than the fixture's
    // 7.4746.
    EXPECT_NEAR(UD.Nozzles.BoomLength, 4.8585 / semiSpan * 100, 1e-4);
}

TEST(CalcBoomLengthTest, ReachToEitherSideInPercentOfTheSemispan) {
    struct Case { std::vector<float> hor; float semiSpan; float left, right; };
    const Case cases[] = {
        {{-3, -1, 2}, 10, 30, 20},
        {{1, 2, 4}, 8, 0, 50},  // all on one side: the other reaches 0
        {{}, 10, 0, 0},
        {{-2, 2}, 0, 0, 0},  // no semispan: nothing to measure against
    };
    for (const Case& c : cases) {
        NozzleLayout n;
        // If the -100 slots were read, semispan 10 would give a left reach of 1000 percent, so the
        // expected values show only the first NumNozzles positions count.
        n.Hor.fill(-100);  // beyond the count: ignored
        n.NumNozzles = static_cast<int16_t>(c.hor.size());
        std::copy(c.hor.begin(), c.hor.end(), n.Hor.begin());
        float left = -1;
        float right = -1;
        CalcBoomLength(n, c.semiSpan, left, right);
        EXPECT_FLOAT_EQ(left, c.left);
        EXPECT_FLOAT_EQ(right, c.right);
        EXPECT_FLOAT_EQ(n.BoomLength, std::max(c.left, c.right));
    }
}

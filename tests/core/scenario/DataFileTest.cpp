#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

#include "core/scenario/DataFile.h"
#include "support/DefaultLibrary.h"
#include "support/RandomRecords.h"
#include "support/ScriptedPrompts.h"

namespace {

QString Fixture(int version) { return QStringLiteral(TOLMEX_FIXTURES "/v%1.tq").arg(version); }

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    return lines;
}

QStringList ResultDifferences(const ResultData& a, const ResultData& b) {
    QStringList out;
    if (a.Valid != b.Valid) out << QStringLiteral("Valid");
    if (a.ModelVersion != b.ModelVersion) out << QStringLiteral("ModelVersion");
    if (a.RunDate != b.RunDate) out << QStringLiteral("RunDate");
    if (a.RunTime != b.RunTime) out << QStringLiteral("RunTime");
    if (a.MessageLevel != b.MessageLevel) out << QStringLiteral("MessageLevel");
    if (a.CalcLog != b.CalcLog) out << QStringLiteral("CalcLog");
    const auto ca = AllCurves(a);
    const auto cb = AllCurves(b);
    for (int i = 0; i < kResultCurveCount; ++i)
        if (!(*ca[i] == *cb[i])) out << QStringLiteral("curve %1").arg(i);
    const float ResultData::*numbers[] = {&ResultData::Spare1,        &ResultData::Spare2,   &ResultData::RangeFlag,
                                          &ResultData::COV,           &ResultData::MeanDep,  &ResultData::EffSwathWidth,
                                          &ResultData::AirborneDrift, &ResultData::EvapFrac, &ResultData::AppEff,
                                          &ResultData::DownwindDep,   &ResultData::CanDep};
    for (auto n : numbers)
        if (a.*n != b.*n) out << QStringLiteral("summary number");
    return out;
}

// Where two records differ, readable in a failure message.
std::string Diff(const UserData& a, const UserData& b) { return Differences(a, b).join(QStringLiteral(", ")).toStdString(); }
std::string Diff(const ResultData& a, const ResultData& b) {
    return ResultDifferences(a, b).join(QStringLiteral(", ")).toStdString();
}

// Table rows beyond their counts are not stored: zero them in a record to
// compare it with what a file gives back.
void ClearUnstoredRows(UserData& ud) {
    auto clear = [](auto& array, int from) { std::fill(array.begin() + std::clamp(from, 0, int(array.size())), array.end(), 0); };
    for (DropSizeData& d : ud.DSD) {
        clear(d.Diam, d.NumDrop);
        clear(d.Frac, d.NumDrop);
    }
    NozzleLayout& n = ud.Nozzles;
    for (auto* a : {&n.Hor, &n.Ver, &n.Fwd}) clear(*a, n.NumNozzles);
    clear(n.NozzleType, n.NumNozzles);
    clear(ud.Meteorology.TableHeight, ud.Meteorology.NumWinds);
    clear(ud.Meteorology.TableSpeed, ud.Meteorology.NumWinds);
    CanopyData& c = ud.Canopy;
    for (auto* a : {&c.StoryHeight, &c.StoryDiam, &c.StoryProb}) clear(*a, c.NumStories);
    clear(c.LAIEnvHeight, c.NumLAI);
    clear(c.LAIEnvCum, c.NumLAI);
    clear(ud.Control.Reps, ud.Control.SprayLines);
}

// Scenario records on a library of the test's own, and a folder for files.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        InitUserData(defaults);
    }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    DefaultLibrary lib;
    QTemporaryDir dir;
    UserData defaults;
};

// A scenario and results with every field set, the way the file keeps them.
void RandomRecords(uint32_t seed, UserData& ud, ResultData& rd) {
    ud = RandomUserData(seed);
    rd = RandomResultData(seed);
    ud.Title.replace(QStringLiteral("\r\n"), QStringLiteral(" "));  // a one-line text
    ud.Control.Reserved2 = 1;  // not stored: it comes back as its default
    if (rd.Valid == 0) rd.Valid = -1;  // state 0 stores no results
}

}  // namespace

TEST_F(DataFileTest, EveryFieldAndCurveComesBackAndASecondWriteIsTheSame) {
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        UserData written;
        ResultData writtenResults;
        RandomRecords(seed, written, writtenResults);
        const QString first = file("first.tq");
        ASSERT_TRUE(WriteDataFile(first, written, writtenResults, true));

        UserData read = RandomUserData(seed + 100);
        ResultData readResults = RandomResultData(seed + 100);
        ASSERT_TRUE(ReadDataFile(first, read, readResults, true));
        UserData stored = written;
        ClearUnstoredRows(stored);
        UserData readRows = read;
        ClearUnstoredRows(readRows);
        EXPECT_EQ(Diff(stored, readRows), "");
        EXPECT_EQ(Diff(writtenResults, readResults), "");

        const QString second = file("second.tq");
        ASSERT_TRUE(WriteDataFile(second, read, readResults, true));
        EXPECT_EQ(Bytes(first), Bytes(second));
    }
}

TEST_F(DataFileTest, FloatsComeBackToTheSevenDigitsTheFileKeeps) {
    UserData ud = defaults;
    ud.Meteorology.WindSpeed = 1.0f / 3.0f;
    ud.Meteorology.Temperature = 123456789.0f;
    ud.Control.SwathWidth = 18.2882f;
    ud.Canopy.StandDensity = 494.2088f;
    ud.Terrain.Upslope = -1.25e-6f;
    ResultData rd;
    const QString path = file("digits.tq");
    ASSERT_TRUE(WriteDataFile(path, ud, rd, true));
    UserData back = defaults;
    ASSERT_TRUE(ReadDataFile(path, back, rd, true));
    EXPECT_EQ(back.Meteorology.WindSpeed, 0.3333333f);
    EXPECT_EQ(back.Meteorology.Temperature, 1.234568e8f);
    EXPECT_EQ(back.Control.SwathWidth, 18.2882f);
    EXPECT_EQ(back.Canopy.StandDensity, 494.2088f);
    EXPECT_EQ(back.Terrain.Upslope, -1.25e-6f);
}

TEST_F(DataFileTest, TheDefaultScenarioFileBeginsAsTheLayoutSays) {
    const QString path = file("default.tq");
    ResultData rd;
    ASSERT_TRUE(WriteDataFile(path, defaults, rd, true));
    const QByteArray bytes = Bytes(path);
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends with CR LF";
    const QList<QByteArray> lines = Lines(bytes);
    const QList<QByteArray> head = {"TOLMEX_userdata\r", " 8 \r", " 3 \r", " 0 \r", " 0 \r", " 1 \r",
                                    "Untitled\r",        " 1 \r", "\r",    " 3 \r", " 20 \r", " 0 \r",
                                    " 4.137 \r",         " 0 \r", " 1 \r", " 20 \r", " 0 \r", " 4 \r",
                                    "Reference Four                          \r"};
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(lines.mid(0, head.size()), head);
    EXPECT_EQ(lines.constLast(), QByteArray(" 0 \r")) << "results of state 0 end the file";
}

TEST_F(DataFileTest, TablesSitOneRowPerLine) {
    UserData ud = defaults;
    ud.Nozzles.NumNozzles = 2;
    ud.Nozzles.NozzleType = {1, 2};
    ud.Nozzles.Hor[0] = -2.5f;
    ud.Nozzles.Ver[0] = 0.25f;
    ud.Nozzles.Fwd[0] = 1e-5f;
    ud.Nozzles.Hor[1] = 12345678.0f;
    ResultData rd;
    rd.Valid = -1;
    rd.TransportAloft.Redim(1);
    rd.TransportAloft.X[0] = 7;
    rd.TransportAloft.Y[0] = 0.5f;
    const QString path = file("rows.tq");
    ASSERT_TRUE(WriteDataFile(path, ud, rd, true));
    const QByteArray bytes = Bytes(path);
    EXPECT_TRUE(bytes.contains("\r\n 2 \r\n 1 -2.5  0.25  1E-05 \r\n 2  1.234568E+07  0  0 \r\n"));
    // Transport aloft keeps Y before X.
    EXPECT_TRUE(bytes.contains("\r\n 1 \r\n 0.5  7 \r\n"));
}

TEST_F(DataFileTest, CountedTextsKeepTheirLineCount) {
    struct Case { const char* notes; const char* lines; const char* readBack; };
    const Case cases[] = {
        {"", " 1 \r\n\r\n", ""},
        {"one\r\ntwo", " 2 \r\none\r\ntwo\r\n", "one\r\ntwo"},
        {"one\r\n", " 2 \r\none\r\n\r\n", "one\r\n"},
        // An editor's lone line feeds and returns are kept as CR LF.
        {"one\ntwo\rthree", " 3 \r\none\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notes);
        UserData ud = defaults;
        ud.Notes = QString::fromLatin1(c.notes);
        ResultData rd;
        const QString path = file("notes.tq");
        ASSERT_TRUE(WriteDataFile(path, ud, rd, true));
        EXPECT_TRUE(Bytes(path).contains(QByteArray("\r\nUntitled\r\n") + c.lines + " 3 \r\n 20 \r\n"));
        UserData back = defaults;
        ASSERT_TRUE(ReadDataFile(path, back, rd, true));
        EXPECT_EQ(back.Notes, QString::fromLatin1(c.readBack));
    }
}

TEST_F(DataFileTest, ATitleWithALineBreakStaysOnItsLine) {
    UserData ud = defaults;
    ud.Title = QStringLiteral("Field 7\r\nmorning");
    ud.EngineSetting1 = 9;
    ResultData rd;
    const QString path = file("title.tq");
    ASSERT_TRUE(WriteDataFile(path, ud, rd, true));
    UserData back = defaults;
    ASSERT_TRUE(ReadDataFile(path, back, rd, true));
    EXPECT_EQ(back.Title, QStringLiteral("Field 7  morning"));
    EXPECT_EQ(back.EngineSetting1, 9);
}

// ------------------------------------------------------------ old versions

namespace {

void Rows(std::array<float, kMaxDropClasses>& a, std::array<float, kMaxDropClasses>& b,
          std::initializer_list<std::pair<float, float>> rows) {
    int i = 0;
    for (auto [x, y] : rows) {
        a[i] = x;
        b[i] = y;
        ++i;
    }
}

// What the fixture of a version holds (see tests/fixtures/v<N>.txt).
UserData ExpectedScenario(int version, UserData e) {
    e.Tier = 2;
    e.ApplicationMethod = 1;
    e.EngineSetting1 = 5;
    e.EngineSetting3 = -2;
    e.Title = QString::fromUtf8("  North field, 50 \u00b5m drops  ");
    e.Notes = QStringLiteral("First line\r\n\r\nThird, with comma");

    auto dsd = [](DropSizeData& d, int16_t source, int16_t category, const char* name, int16_t length,
                  std::initializer_list<std::pair<float, float>> rows, int16_t reserved) {
        d.Source = source;
        d.Category = category;
        SetFixed(d.Name, QString::fromLatin1(name), kNameWidth);
        d.NameLength = length;
        d.NumDrop = static_cast<int16_t>(rows.size());
        Rows(d.Diam, d.Frac, rows);
        d.Reserved = reserved;
    };
    dsd(e.DSD[0], 3, 7, "Fixture Coarse", 14, {{100, 0.2f}, {250.5f, 0.5f}, {400, 0.3f}}, 0);
    dsd(e.DSD[1], 4, 2, "Slot One", 40, {{50, 0.4f}, {150, 0.6f}}, 0);
    dsd(e.DSD[2], 0, 4, "Slot Two with a name longer than forty c", 40, {{300, 1}}, 7);

    VoskModelData& v = e.VoskModel[0];
    v.NozzleIndex = 3;
    SetFixed(v.NozzleName, QStringLiteral("CP-11TT"), kNameWidth);
    v.NameLength = 7;
    v.Orifice = 0.078f;
    v.AirSpeed = 53.6f;
    v.NozzleAngle = 15;
    v.Pressure = 2.758f;
    v.SprayType = 1;

    QuarFellModelData& q = e.QuarFellModel[0];
    q.NozzleCode1 = 1;
    q.NozzleCode2 = 2;
    SetFixed(q.NozzleName, QStringLiteral("QF nozzle"), kNameWidth);
    q.NozzleNameLength = 9;
    q.NozzleValue1 = 1.5f;
    q.NozzleValue2 = 2.5f;
    q.NozzleValue3 = 3.5f;
    q.NozzleValue4 = 4.5f;
    q.NozzleCode3 = 3;
    SetFixed(q.MaterialName, QStringLiteral("QF material"), kNameWidth);
    q.MaterialNameLength = 11;
    q.MaterialValue1 = 0.1f;
    q.MaterialValue2 = 0.2f;
    q.MaterialValue3 = 0.3f;
    q.MaterialValue4 = 0.4f;
    q.MaterialValue5 = 0.5f;
    q.MaterialValue6 = 0.6f;
    q.MaterialValue7 = 0.7f;
    q.MaterialCode1 = 4;
    q.MaterialValue8 = 8.25f;
    q.MaterialCode2 = 5;
    e.QuarFellModel[1] = QuarFellModelData{};
    e.QuarFellModel[2] = QuarFellModelData{};

    SprayMaterialData& m = e.SprayMaterial;
    m.Evaporates = 0;
    SetFixed(m.Name, QStringLiteral("Oil carrier"), kNameWidth);
    m.NameLength = 11;
    m.NonvolFrac = 0.05f;
    m.ActiveFrac = 0.02f;
    m.SprayVolumeRate = 9.354f;
    m.SGCarrier = 0.85f;
    m.SGNonvol = 1.2f;
    m.EvapRate = 0;

    AircraftData& a = e.Aircraft;
    a.Source = 1;
    a.Reserved = 0;
    SetFixed(a.Name, QStringLiteral("Fixture Biplane"), kNameWidth);
    a.NameLength = 15;
    a.Type = 3;
    a.SemiSpan = 6.5f;
    a.TypSpeed = 45;
    a.BiplSep = 1.6f;
    a.Weight = 2500;
    a.PlanArea = 30.5f;
    a.PropRPM = 2100;
    a.PropRad = 1.4f;
    a.PropEff = 0.75f;
    a.EngVert = -0.5f;
    a.EngFwd = 2.75f;
    a.NumEng = 1;
    a.EngHoriz[0] = 0.3f;
    a.WingVert = 1.25f;
    a.BoomVert = -0.4f;
    a.BoomFwd = 0.15f;
    a.DragCoeff = 0.12f;

    NozzleLayout& n = e.Nozzles;
    SetFixed(n.Name, QStringLiteral("Fixture boom"), kNameWidth);
    n.NameLength = 12;
    n.NumNozzles = 3;
    n.NozzleType[0] = 0, n.Hor[0] = -2.5f, n.Ver[0] = 0.25f, n.Fwd[0] = 0.1f;
    n.NozzleType[1] = 1, n.Hor[1] = 0, n.Ver[1] = -0.5f, n.Fwd[1] = 0;
    n.NozzleType[2] = 2, n.Hor[2] = 2.5f, n.Ver[2] = 0.25f, n.Fwd[2] = 0.1f;
    n.BoomLength = 65;

    e.DrySpreader = {1, 0.9f, 3.5f, 25, 12, 0.4f, 550, 5.5f};

    MeteorologyData& w = e.Meteorology;
    w.WindSpeed = 3.5f;
    w.WindDir = -85;
    w.WindHeight = 2.5f;
    w.Temperature = 25;
    w.Humidity = 60;
    w.Pressure = 1000;
    w.VortexDecayIGE = 0.5f;
    w.SurfaceRoughness = 0.05f;
    w.Stability = 3;

    CanopyData& c = e.Canopy;
    c.Type = 1;
    SetFixed(c.Name, QStringLiteral("Fixture orchard"), kCanopyNameWidth);
    c.NameLength = 15;
    c.ElementSize = 0.03f;
    c.StandDensity = 400;
    c.NumStories = 2;
    c.StoryHeight[0] = 3, c.StoryDiam[0] = 2, c.StoryProb[0] = 0.5f;
    c.StoryHeight[1] = 6, c.StoryDiam[1] = 3, c.StoryProb[1] = 0.25f;
    c.LAISource = 2;
    c.LAIHeight = 20;
    c.LAI = 3;
    c.B = 0.5f;
    c.C = 1.5f;
    c.NumLAI = 2;
    c.LAIEnvHeight[0] = 5, c.LAIEnvCum[0] = 0.2f;
    c.LAIEnvHeight[1] = 10, c.LAIEnvCum[1] = 1;
    c.Temperature = 22;
    c.Humidity = 55;
    c.CanopyRoughness = 0.15f;
    c.CanopyDisplacement = 0.65f;
    c.CanopyHeight = 12.5f;

    e.Terrain = {1.5f, 2, -3};

    ControlData& k = e.Control;
    k.ReleaseHeight = 3.048f;
    k.SprayLines = 3;
    k.SwathWidthType = 1;
    k.SwathWidth = 1.2f;
    k.SwathDispType = 1;
    k.SwathDisp = 0.5f;
    k.FluxPlane = 10;
    k.MaxComputeTime = 300;
    k.MaxDownwindDist = 500;
    k.HalfBoom = 1;

    if (version >= 1) a.EngHoriz[1] = 0.125f;
    if (version >= 2) {
        w.VortexDecayOGE = 0.2f;
        k.Reps[0] = 2, k.Reps[1] = 1, k.Reps[2] = 3;
        k.OptimizeReps = 1;
        k.SaveTraj = 1;
    }
    if (version >= 4) {
        RotaryAtomizerData& r = e.RotaryAtomizer[0];
        r.SprayMaterialIndex = 2;
        r.AirSpeed = 45;
        r.BladeAngle = 35;
        r.Flowrate = 12.5f;
        r.DropDistributionType = 1;
        c.ElementType = 1;
    }
    if (version >= 5) {
        e.GroundNozzleType = 1;
        e.BoomPressure = 2.5f;
        v.ConvertPMS = 0;
        e.RotaryAtomizer[0].AtomizerIndex = 1;
        e.RotaryAtomizer[0].BladeRPM = 7500;
        c.DataQuality = 2;
        k.SwathOffset = 1;
    }
    if (version >= 6) {
        m.InputSelect = 1;
        m.TankActiveFrac = 0.025f;
        m.TankAdditiveFrac = 0.035f;
        m.ActiveNVFrac = 0.8f;
        m.AdditiveNVFrac = 0.9f;
        m.RateUnits = 1;
    }
    if (version >= 7) {
        w.WindType = 1;
        w.NumWinds = 3;
        w.TableHeight[0] = 2, w.TableSpeed[0] = 3.5f;
        w.TableHeight[1] = 5, w.TableSpeed[1] = 4.25f;
        w.TableHeight[2] = 10, w.TableSpeed[2] = 5;
        k.Reserved1 = 0.75f;
    }
    return e;
}

void Curve(ResultCurve& c, std::initializer_list<std::pair<float, float>> points) {
    c.Redim(static_cast<int>(points.size()));
    int i = 0;
    for (auto [x, y] : points) {
        c.X[i] = x;
        c.Y[i] = y;
        ++i;
    }
}

ResultData ExpectedResults() {
    ResultData r;
    r.Valid = -1;
    r.ModelVersion = 8.26f;
    r.RunDate = QStringLiteral("05-17-2023");
    r.RunTime = QStringLiteral("14:03:59");
    r.MessageLevel = 1;
    r.CalcLog = QStringLiteral("05-17-2023 14:03:59  Input check\r\n05-17-2023 14:04:10  Done");
    Curve(r.Deposition, {{1, 0.5f}, {2, 0.25f}, {3, 0.125f}});
    Curve(r.TransportAloft, {{1, 0.9f}, {2, 0.8f}});
    Curve(r.SwathCOV, {{0.3f, 18.5f}});
    r.COV = 0.3f;
    r.MeanDep = 0.85f;
    r.EffSwathWidth = 18.5f;
    r.AirborneDrift = 4.2f;
    r.EvapFrac = 12.5f;
    r.AppEff = 80.1f;
    r.DownwindDep = 3.2f;
    Curve(r.PointDSD, {{150, 0.05f}});
    Curve(r.ApplicationLayout, {{0, 1}, {10, 0.5f}});
    return r;
}

}  // namespace

TEST_F(DataFileTest, EachVersionReadsWithDefaultsForWhatItLacks) {
    for (int version = 0; version <= kDataFileVersion; ++version) {
        SCOPED_TRACE(version);
        UserData ud = defaults;
        ResultData rd = RandomResultData(9);  // results a file before version 8 clears
        ASSERT_TRUE(ReadDataFile(Fixture(version), ud, rd, true));
        EXPECT_EQ(Diff(ud, ExpectedScenario(version, defaults)), "");
        EXPECT_EQ(Diff(rd, version >= 8 ? ExpectedResults() : ResultData{}), "");
    }
}

// A line ends at CR LF, at a lone CR or at a lone LF.
TEST_F(DataFileTest, LineEndsCommasAndTrailingLinesAreAccepted) {
    const QByteArray original = Bytes(Fixture(8));
    QByteArray lf = original;
    lf.replace("\r\n", "\n");
    QByteArray cr = original;
    cr.replace("\r\n", "\r");
    QByteArray mixed = original;
    for (qsizetype at = mixed.indexOf("\r\n"), k = 0; at >= 0; at = mixed.indexOf("\r\n", at + 1), ++k)
        if (k % 3 == 1) mixed.remove(at, 1);       // a lone LF
        else if (k % 3 == 2) mixed.remove(at + 1, 1);  // a lone CR
    QByteArray commas = original;
    commas.replace(" 100  0.2 \r\n", "100,0.2\r\n").replace(" 0 -2.5  0.25  0.1 \r\n", " 0,-2.5, .25,1E-1\r\n");
    ASSERT_NE(commas, original);
    const QByteArray trailing = original + "whatever follows\r\n 12 \r\n";

    for (const QByteArray& bytes : {lf, cr, mixed, commas, trailing}) {
        const QString path = file("variant.tq");
        Put(path, bytes);
        UserData ud = defaults;
        ResultData rd;
        ASSERT_TRUE(ReadDataFile(path, ud, rd, true));
        EXPECT_EQ(Diff(ud, ExpectedScenario(8, defaults)), "");
        EXPECT_EQ(Diff(rd, ExpectedResults()), "");
    }
}

TEST_F(DataFileTest, ResultsOfStateZeroEndTheFile) {
    QByteArray bytes = Bytes(Fixture(8));
    const qsizetype results = bytes.indexOf("-1 \r\n 8.26 \r\n");
    ASSERT_GT(results, 0);
    bytes = bytes.left(results) + " 0 \r\n 8.26 \r\nnot read\r\n";
    const QString path = file("state0.tq");
    Put(path, bytes);
    UserData ud = defaults;
    ResultData rd = RandomResultData(4);
    ASSERT_TRUE(ReadDataFile(path, ud, rd, true));
    EXPECT_EQ(Diff(rd, ResultData{}), "");
}

TEST_F(DataFileTest, ABadFileIsRefusedAndTheRecordsStayAsTheyWere) {
    const QByteArray v8 = Bytes(Fixture(8));
    QByteArray v9 = v8;
    v9.replace("TOLMEX_userdata\r\n 8 \r\n", "TOLMEX_userdata\r\n 9 \r\n");
    QByteArray wrongCase = v8;
    wrongCase.replace("TOLMEX_userdata", "Tolmex_Userdata");
    QByteArray tooManyClasses = v8;
    tooManyClasses.replace("Fixture Coarse                          \r\n 14 \r\n 3 \r\n",
                           "Fixture Coarse                          \r\n 14 \r\n 101 \r\n");
    QByteArray threeEngines = Bytes(Fixture(0));  // version 0: one offset line per engine, two at most
    threeEngines.replace("\r\n 2.75 \r\n 1 \r\n 0.3 \r\n", "\r\n 2.75 \r\n 3 \r\n 0.3 \r\n 0 \r\n 0 \r\n");
    QByteArray notANumber = v8;
    notANumber.replace("Fixture Coarse                          \r\n 14 \r\n",
                       "Fixture Coarse                          \r\n fourteen \r\n");
    QByteArray longTitle = v8;
    longTitle.replace("North field", QByteArray(kMaxDataFileLine, 'x') + "North field");

    const QString readError = QStringLiteral("Error reading file: ");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString text;
        QString title;
        bool alwaysShown;
    };
    const Case cases[] = {
        {"version 9", v9, QStringLiteral("Unknown file format"), QStringLiteral("Read data"), true},
        {"header in other case", wrongCase, QStringLiteral("Not an TOLMEX input file."), QStringLiteral("Read data"),
         true},
        {"empty", QByteArray(), readError, AppTitle(), false},
        {"header only", "TOLMEX_userdata\r\n", readError, AppTitle(), false},
        {"truncated", v8.left(v8.size() / 2), readError, AppTitle(), false},
        {"truncated in the results", v8.left(v8.size() - 12), readError, AppTitle(), false},
        {"101 drop size classes", tooManyClasses, readError, AppTitle(), false},
        {"a text where a number belongs", notANumber, readError, AppTitle(), false},
        {"three engines in version 0", threeEngines, readError, AppTitle(), false},
        {"a line too long", longTitle, readError, AppTitle(), false},
    };
    for (const Case& c : cases) {
        for (const bool showErrors : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (showErrors ? " with boxes" : " without boxes"));
            const QString path = file("bad.tq");
            Put(path, c.bytes);
            const UserData ud0 = RandomUserData(11);
            const ResultData rd0 = RandomResultData(11);
            UserData ud = ud0;
            ResultData rd = rd0;
            QString error;
            Script().reset();
            if (showErrors || c.alwaysShown) Script().answer(MsgResult::OK);
            EXPECT_FALSE(ReadDataFile(path, ud, rd, showErrors, &error));
            EXPECT_TRUE(error.startsWith(c.text)) << error.left(200).toStdString();
            if (showErrors || c.alwaysShown) {
                ASSERT_EQ(Script().texts().size(), 1);
                EXPECT_EQ(Script().texts().at(0), error);
                EXPECT_EQ(Script().titles().at(0), c.title);
            }
            EXPECT_EQ(Diff(ud, ud0), "");
            EXPECT_EQ(Diff(rd, rd0), "");
        }
    }
}

TEST_F(DataFileTest, AReadFailureNamesTheFileAndTheLine) {
    QByteArray bytes = Bytes(Fixture(8));
    bytes.replace(" 250.5  0.5 ", " 250.5  half ");
    const QString path = file("half.tq");
    Put(path, bytes);
    UserData ud = defaults;
    ResultData rd;
    QString error;
    EXPECT_FALSE(ReadDataFile(path, ud, rd, false, &error));
    EXPECT_EQ(error, QStringLiteral("Error reading file: ") + path + QStringLiteral("\rLine 25: \"half\" is not a number"));
}

TEST_F(DataFileTest, AMissingFileOrAFolderCannotBeOpened) {
    for (const QString& path : {file("missing.tq"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        UserData ud = defaults;
        ResultData rd;
        Script().reset();
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(ReadDataFile(path, ud, rd, true));
        ASSERT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error opening file: ") + path + QLatin1Char('\r')))
            << Script().texts().at(0).toStdString();
    }
}

TEST_F(DataFileTest, ReadingIntoTheScenarioResetsTheSavedMaterialValues) {
    const UserData ud0 = UD;
    const ResultData rd0 = RD;
    SavedMaterialValues = {7, 8, 9};
    UserData scratch = defaults;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(Fixture(8), scratch, results, true));
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{7, 8, 9})) << "a scratch record leaves them";
    ASSERT_TRUE(ReadDataFile(Fixture(8), UD, RD, true));
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.015f, 18.71f, 1.0f}));
    UD = ud0;
    RD = rd0;
}

TEST_F(DataFileTest, TheLongestLineAFileMayHoldComesBack) {
    UserData ud = defaults;
    ud.Title = QString(kMaxDataFileLine, QLatin1Char('t'));
    ud.Notes = QStringLiteral("a\r\n") + QString(kMaxDataFileLine, QLatin1Char('n'));
    ResultData rd;
    const QString path = file("long.tq");
    QString error;
    ASSERT_TRUE(WriteDataFile(path, ud, rd, false, &error)) << error.toStdString();
    UserData back = defaults;
    ResultData backResults;
    ASSERT_TRUE(ReadDataFile(path, back, backResults, false, &error)) << error.toStdString();
    EXPECT_EQ(back.Title, ud.Title);
    EXPECT_EQ(back.Notes, ud.Notes);
}

TEST_F(DataFileTest, AFailedWriteLeavesThePreviousFile) {
    const QString path = file("kept.tq");
    Put(path, "previous contents\r\n");
    ResultData rd;

    struct Case { const char* what; std::function<void(UserData&, ResultData&)> spoil; };
    const Case cases[] = {
        {"drop size classes", [](UserData& u, ResultData&) { u.DSD[1].NumDrop = 101; }},
        {"nozzles", [](UserData& u, ResultData&) { u.Nozzles.NumNozzles = 61; }},
        {"wind heights", [](UserData& u, ResultData&) { u.Meteorology.NumWinds = -1; }},
        {"canopy stories", [](UserData& u, ResultData&) { u.Canopy.NumStories = 26; }},
        {"envelope points", [](UserData& u, ResultData&) { u.Canopy.NumLAI = 11; }},
        {"spray lines", [](UserData& u, ResultData&) { u.Control.SprayLines = 51; }},
        // A line the reader would refuse: the file could not be opened again.
        {"a notes line too long", [](UserData& u, ResultData&) { u.Notes = QString(kMaxDataFileLine + 1, QLatin1Char('n')); }},
        {"points in a result curve", [](UserData&, ResultData& r) {
             r.Valid = -1;
             r.AreaCoverage.Count = 3;  // arrays of one entry
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserData ud = defaults;
        ResultData results;
        c.spoil(ud, results);
        Script().reset();
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(WriteDataFile(path, ud, results, true));
        ASSERT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error writing file: ") + path + QLatin1Char('\r')));
        EXPECT_EQ(Bytes(path), QByteArray("previous contents\r\n"));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.tq")})
        << "no file left over";

    // A folder cannot be written as a file.
    QString error;
    EXPECT_FALSE(WriteDataFile(dir.path(), defaults, rd, false, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error opening file: "))) << error.toStdString();
}

// What is not a regular file is neither read nor replaced, with the
// system's reason in the box.
TEST_F(DataFileTest, PipesAndDevicesAreRefused) {
    const QString fifo = file("pipe.tq");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/null")}) {
        SCOPED_TRACE(path.toStdString());
        UserData ud = defaults;
        ResultData rd;
        QString error;
        EXPECT_FALSE(ReadDataFile(path, ud, rd, false, &error));
        EXPECT_EQ(error, QStringLiteral("Error opening file: ") + path + QStringLiteral("\rNot a regular file"));
        EXPECT_FALSE(WriteDataFile(path, defaults, rd, false, &error));
        EXPECT_EQ(error, QStringLiteral("Error opening file: ") + path + QStringLiteral("\rNot a regular file"));
    }
    EXPECT_FALSE(QFileInfo(fifo).isFile()) << "the pipe was not replaced";
}

// A read with its boxes off shows none, not even the main library's when
// the library has gone missing (a batch would show one for every file).
TEST_F(DataFileTest, AQuietReadShowsNoLibraryBox) {
    QFile::remove(lib.path());
    for (bool showErrors : {false, true}) {
        SCOPED_TRACE(showErrors);
        Script().reset();
        Script().answer(MsgResult::OK);
        UserData ud = defaults;
        ResultData rd;
        EXPECT_TRUE(ReadDataFile(Fixture(8), ud, rd, showErrors));
        EXPECT_EQ(Script().texts().size(), showErrors ? 1 : 0);
    }
}

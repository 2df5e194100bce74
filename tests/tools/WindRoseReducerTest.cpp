// The reduction of hourly station weather to wind rose rows: its conventions
// at their edges, the counts of a small hand-made station, the files it
// refuses, and the build's tools writing a row the tool reads back whole.
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

#include <fstream>
#include <numeric>
#include <sstream>

#include "core/library/Library.h"
#include "support/TempProgramFolder.h"
#include "toolbox/MultiAppData.h"
#include "tools/windrose.h"

namespace {

const char* const kFixture = TOLMEX_FIXTURES "/windrose/small-station.csv";

windrose::Location ReduceFixture() {
    std::ifstream in(kFixture);
    windrose::Station station;
    std::vector<windrose::Hour> hours;
    windrose::Location location;
    std::string error;
    EXPECT_TRUE(windrose::read(in, "small-station.csv", station, hours, error)) << error;
    EXPECT_TRUE(windrose::reduce(station, hours, location, error)) << error;
    return location;
}

// The error of reading (or, when it reads, of reducing) a text.
std::string ErrorOf(const std::string& text) {
    std::istringstream in(text);
    windrose::Station station;
    std::vector<windrose::Hour> hours;
    windrose::Location location;
    std::string error;
    if (windrose::read(in, "t.csv", station, hours, error)) windrose::reduce(station, hours, location, error);
    return error;
}

// A valid text: the header and one hour in every month.
std::string Station(const std::string& replaceMonth = {}, int month = 0) {
    std::string s = "station=S\nstate=ZZ\nyear,month,day,hour,temperature,humidity,direction,speed\n";
    for (int m = 1; m <= 12; ++m)
        s += m == month ? replaceMonth : "2001," + std::to_string(m) + ",1,1,10,50,90,3\n";
    return s;
}

}  // namespace

TEST(WindRoseReducer, SectorAndSpeedClassAtTheirEdges) {
    struct Case {
        double value;
        int expected;
    };
    // Sector: 10° wide about its direction, half up; 0 is no direction.
    const Case sectors[] = {{0, -1}, {0.1, 0},  {4.9, 0},   {5, 1},   {14.9, 1},    {15, 2},   {108, 11},
                            {354.9, 35}, {355, 0}, {360, 0}, {360.1, -1}, {999, -1}, {-10, -1}};
    for (const Case& c : sectors) EXPECT_EQ(windrose::sector(c.value), c.expected) << c.value << " deg";
    // Speed class: 1 m/s wide about its speed, half up, none below 0.5; an
    // edge that is a rounded whole number of knots goes by the knots.
    const Case classes[] = {{0, 0},     {0.49, 0},  {0.5, 1},   {1.49, 1},  {1.5, 2},   {2.5, 3},
                            {2.6, 3},   {16.5, 16}, {17.5, 17}, {18.5, 19}, {19.5, 20}, {20.49, 20},
                            {20.5, 21}, {40, 21},   {40.1, -1}, {999, -1},  {-0.1, -1}};
    for (const Case& c : classes) EXPECT_EQ(windrose::speedClass(c.value), c.expected) << c.value << " m/s";
}

TEST(WindRoseReducer, CountsOfASmallStation) {
    const windrose::Location l = ReduceFixture();
    EXPECT_EQ(l.station.name(), "Test Strip (invented test data), ZZ");

    // Every hour is counted or left out once.
    const windrose::Tally& t = l.tally;
    EXPECT_EQ(t.hours, 24);
    EXPECT_EQ(t.counted, 17);
    EXPECT_EQ(t.calm, 3);  // two January hours below 0.5 m/s, March
    EXPECT_EQ(t.above, 1);
    EXPECT_EQ(t.noDirection, 1);
    EXPECT_EQ(t.missingWind, 2);
    EXPECT_EQ(t.missingTemperature, 1);
    EXPECT_EQ(t.missingHumidity, 1);
    EXPECT_EQ(std::accumulate(l.frequency.begin(), l.frequency.end(), 0), 17);

    struct Cell {
        int direction, speed, month, count;  // speed as its row: class - 1
    };
    const Cell cells[] = {
        {0, 0, 0, 3},     // 360° at 0.5 and 0.9 m/s, 355° at 1.49 m/s
        {1, 1, 0, 1},     // 5° at 1.5 m/s
        {11, 2, 0, 1},    // 108° at 2.6 m/s
        {27, 19, 0, 1},   // 270° at 20.49 m/s; 20.5 m/s is above
        {9, 1, 1, 1},     // February: east and west at 2.1 m/s
        {27, 1, 1, 1},
        {4, 3, 3, 1},     // April: 40° at 4.1 m/s
        {12, 11, 11, 1},  // December: 120° at 12.4 m/s
    };
    for (const Cell& c : cells)
        EXPECT_EQ(l.count(c.direction, c.speed, c.month), c.count)
            << "sector " << c.direction << ", row " << c.speed << ", month " << c.month;
    EXPECT_EQ(l.maxSpeed, 20);

    // North is 360; a tie goes to the first clockwise from north; a month
    // of calm has no direction.
    EXPECT_EQ(l.wd[0], 360.0f);
    EXPECT_EQ(l.wd[1], 90.0f);
    EXPECT_EQ(l.wd[2], 0.0f);
    EXPECT_EQ(l.wd[11], 120.0f);

    // January without its missing values: temperatures 0, 2 .. 20,
    // humidities 10, 15, 20, 25, 30, 40 .. 90, speeds with the calm hours.
    EXPECT_FLOAT_EQ(l.temperature[0], 10.0f);
    EXPECT_FLOAT_EQ(l.humidity[0], 44.55f);  // 490 / 11
    const float jan[3][3] = {{5, 10, 15}, {22.5f, 40, 65}, {0.7f, 1.5f, 4.05f}};
    const std::array<float, 36>* quantities[3] = {&l.t255075, &l.rh255075, &l.ws255075};
    for (int q = 0; q < 3; ++q)
        for (int p = 0; p < 3; ++p) EXPECT_FLOAT_EQ((*quantities[q])[static_cast<size_t>(12 * p)], jan[q][p]) << q << p;
    EXPECT_FLOAT_EQ(l.temperature[1], 2.0f);
    EXPECT_FLOAT_EQ(l.t255075[1], 1.5f);
    EXPECT_FLOAT_EQ(l.t255075[1 + 24], 2.5f);
    EXPECT_EQ(l.years[0], std::vector<int>{2001});
    EXPECT_EQ(l.years[1], std::vector<int>{2003});
}

TEST(WindRoseReducer, RefusesWhatItCannotReduce) {
    struct Case {
        std::string text, error;
    };
    const Case cases[] = {
        {"station=S\nstate=ZZ\n", "t.csv: no line \"year,month,day,hour,temperature,humidity,direction,speed\""},
        {"state=ZZ\nyear,month,day,hour,temperature,humidity,direction,speed\n", "t.csv: station= and state= are needed"},
        {"station=S\ncity=X\n", "t.csv:2: unknown key \"city\""},
        {"station=S\nstate=ZZ\nlatitude=north\nyear,month,day,hour,temperature,humidity,direction,speed\n",
         "t.csv: latitude, longitude and elevation must be numbers"},
        {Station("2001,3,1,1,10,50,90\n", 3), "t.csv:6: expected 8 fields, found 7"},
        {Station("2001,13,1,1,10,50,90,3\n", 3), "t.csv:6: month 13 is not 1 to 12"},
        {Station("2001,2,30,1,10,50,90,3\n", 2), "t.csv:5: day 30 is not in Feb"},
        {Station("2001,3,1,0,10,50,90,3\n", 3), "t.csv:6: hour 0 is not 1 to 24"},
        {Station("2001,3,1,1.5,10,50,90,3\n", 3), "t.csv:6: year, month, day and hour must be whole numbers"},
        {Station("2001,3,1,1,10,50,NW,3\n", 3), "t.csv:6: direction \"NW\" is not a number"},
        {Station("2001,2,1,1,10,50,90,3\n", 3), "t.csv:6: this hour was given before"},
        // Every month needs its monthly values.
        {Station("", 3), "Mar has no hours"},
        {Station("2001,4,1,1,99.9,50,90,3\n", 4), "Apr has no hour with a temperature"},
        {Station("2001,5,1,1,10,999,90,3\n", 5), "May has no hour with a humidity"},
        {Station("2001,6,1,1,10,50,90,999\n", 6), "Jun has no hour with a wind speed"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
    EXPECT_EQ(ErrorOf(Station()), "");
}

// The build's reducer and database maker, as the build runs them, write a
// row that the multiple application tool reads back as reduced.
TEST(WindRoseReducer, TheBuildToolsWriteARowTheToolReads) {
    const QString tools = QDir(TempProgramFolder::BuildFolder()).filePath(QStringLiteral("tools"));
    QTemporaryDir dir;
    const QString sql = dir.filePath(QStringLiteral("50-windrose.sql")), db = dir.filePath(QStringLiteral("t.db"));
    auto run = [](const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    run(tools + QStringLiteral("/tolmex_windrosegen"), {sql, QString::fromUtf8(kFixture)});
    run(tools + QStringLiteral("/tolmex_mkdb"),
        {QStringLiteral(TOLMEX_SOURCE_DIR "/data/tqxmaa/00-schema.sql"), sql, db});

    const windrose::Location l = ReduceFixture();
    const QString name = QString::fromStdString(l.station.name());
    Database d;
    ASSERT_TRUE(d.open(db, true));
    QStringList names;
    ASSERT_TRUE(ReadWindRoseNames(d, names));
    EXPECT_EQ(names, QStringList{name});
    WindRoseRecord r;
    QString problem;
    ASSERT_EQ(ReadWindRoseRecord(d, name, r, problem), WindRoseRead::Found) << problem.toStdString();
    EXPECT_EQ(r.WD, l.wd);
    EXPECT_EQ(r.Temperature, l.temperature);
    EXPECT_EQ(r.Humidity, l.humidity);
    EXPECT_EQ(r.MaxSpeed, l.maxSpeed);
    EXPECT_TRUE(std::equal(r.Frequency.begin(), r.Frequency.end(), l.frequency.begin()));
    for (int m = 0; m < 12; ++m)
        for (int p = 0; p < 3; ++p) {
            const size_t i = static_cast<size_t>(m + 12 * p);
            EXPECT_EQ(r.Percentile(m, p, 0), l.t255075[i]);
            EXPECT_EQ(r.Percentile(m, p, 1), l.rh255075[i]);
            EXPECT_EQ(r.Percentile(m, p, 2), l.ws255075[i]);
        }

    QSqlQuery q(d.db());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Name, WMO, Latitude, Months, Hours, Counted, Calm, Above, NoDirection, "
                                      "MissingWind, Source FROM WindRoseSource")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), name);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("999999"));
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 45.5);
    EXPECT_TRUE(q.value(3).toString().startsWith(QStringLiteral("Jan 2001, Feb 2003, Mar 2001")));
    const QList<int> tally = {24, 17, 3, 1, 1, 2};
    for (int i = 0; i < tally.size(); ++i) EXPECT_EQ(q.value(4 + i).toInt(), tally[i]) << i;
    EXPECT_EQ(q.value(10).toString(), QStringLiteral("invented for the tests"));
}

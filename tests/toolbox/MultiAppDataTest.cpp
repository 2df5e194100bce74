// The wind data of the multiple application tool: library locations, the
// maximum wind speed list and user wind files.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/Library.h"
#include "support/DamagedNames.h"
#include "support/FileBytes.h"
#include "support/TestMAALibrary.h"
#include "toolbox/MultiAppData.h"

namespace {

float Row(const WindTableData& t, int speed, int direction) {
    return t[static_cast<size_t>(direction + kWindDirections * (speed - 1))];
}

}  // namespace

TEST(WindRoseLibrary, NamesInTableOrderAndARowReadWhole) {
    TestMAALibrary maa;
    maa.addTwoTestLocations();
    Database db;
    ASSERT_TRUE(OpenMAALibrary(db));
    QStringList names;
    ASSERT_TRUE(ReadWindRoseNames(db, names));
    EXPECT_EQ(names, (QStringList{TestMAALibrary::East().name, TestMAALibrary::West().name}));

    WindRoseRecord r;
    QString problem;
    ASSERT_EQ(ReadWindRoseRecord(db, TestMAALibrary::East().name, r, problem), WindRoseRead::Found);
    const TestMAALibrary::Location east = TestMAALibrary::East();
    EXPECT_EQ(r.MaxSpeed, 25);
    EXPECT_EQ(r.WD, east.wd);
    EXPECT_EQ(r.Temperature, east.temperature);
    EXPECT_EQ(r.Humidity, east.humidity);
    EXPECT_TRUE(std::equal(r.Frequency.begin(), r.Frequency.end(), east.frequency.begin()));
    // Month fastest, then the percentile, then the quantity.
    EXPECT_EQ(r.Percentile(4, 2, 0), east.t255075[4 + 24]);
    EXPECT_EQ(r.Percentile(11, 0, 1), east.rh255075[11]);
    EXPECT_EQ(r.Percentile(0, 1, 2), east.ws255075[12]);

    EXPECT_EQ(ReadWindRoseRecord(db, QStringLiteral("Nowhere"), r, problem), WindRoseRead::Missing);
    // A name is a value, never a piece of the query.
    EXPECT_EQ(ReadWindRoseRecord(db, QStringLiteral("x' OR '1'='1"), r, problem), WindRoseRead::Missing);
}

TEST(WindRoseLibrary, AFieldOfTheWrongSizeIsNeverTaken) {
    struct Case {
        const char* field;
        const char* value;  // SQL
    };
    const Case cases[] = {
        {"Frequency", "zeroblob(17280)"},  // the trailing byte missing
        {"Frequency", "zeroblob(100)"},
        {"WD", "NULL"},
        {"T255075", "zeroblob(1)"},
        {"WS255075", "zeroblob(146)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        TestMAALibrary maa;
        maa.addTwoTestLocations();
        maa.exec(QStringLiteral("UPDATE WindRose SET %1 = %2 WHERE Name = '%3'")
                     .arg(QLatin1String(c.field), QLatin1String(c.value), TestMAALibrary::West().name));
        Database db;
        ASSERT_TRUE(OpenMAALibrary(db));
        WindRoseRecord r;
        r.MaxSpeed = 7;
        QString problem;
        EXPECT_EQ(ReadWindRoseRecord(db, TestMAALibrary::West().name, r, problem), WindRoseRead::Damaged);
        EXPECT_TRUE(problem.contains(QLatin1String(c.field))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(TestMAALibrary::West().name));
        EXPECT_EQ(r.MaxSpeed, 7);  // untouched
    }
}

// A row that cannot be named (its name NULL, a number, binary data, holding
// a NUL or far too long) could never be read by its name: it is left out of
// the list, and the message names the file and the row. The other rows
// serve as ever.
TEST(WindRoseLibrary, ARowThatCannotBeNamedIsLeftOutAndNamed) {
    for (const DamagedName& c : kDamagedNames) {
        SCOPED_TRACE(c.name);
        TestMAALibrary maa;
        maa.addTwoTestLocations();
        maa.dropNameConstraints();
        maa.exec(QStringLiteral("INSERT INTO WindRose SELECT * FROM WindRose WHERE rowid = 1"));
        maa.exec(QStringLiteral("UPDATE WindRose SET Name = %1 WHERE rowid = 3").arg(QLatin1String(c.value)));
        Database db;
        ASSERT_TRUE(OpenMAALibrary(db));
        QStringList names;
        QString problem, damaged;
        EXPECT_TRUE(ReadWindRoseNames(db, names, &problem, &damaged));
        EXPECT_EQ(names, (QStringList{TestMAALibrary::East().name, TestMAALibrary::West().name}));
        EXPECT_TRUE(problem.isEmpty());
        EXPECT_EQ(damaged, QStringLiteral("The TOLMEX MAA Library file %1 is damaged: row 3 of its table WindRose %2 "
                                          "(left out of the list).")
                               .arg(maa.path(), QLatin1String(c.damage)));
    }
}

TEST(WindRoseLibrary, MaximumWindSpeedListByTier) {
    struct Case {
        int32_t location;
        int16_t tier;
        int highest;
    };
    const Case cases[] = {{25, 3, 20}, {25, 2, 12}, {25, 1, 10}, {20, 3, 20}, {8, 3, 8}, {8, 1, 8},
                          {11, 1, 10}, {1, 3, 2},   {0, 2, 2},   {-4, 1, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(MaxWindSpeedLimit(c.location, c.tier), c.highest) << c.location << " tier " << c.tier;
}

class UserWindFileTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& text) {
        const QString path = dir.filePath(QStringLiteral("wind.txt"));
        EXPECT_TRUE(WriteFileBytes(path, text));
        return path;
    }
    // A record of speed index s whose entries are s + j / 100.
    static QByteArray Record(int s, int entries = kWindDirections) {
        QByteArray out = QByteArray::number(s);
        for (int j = 0; j < entries; ++j) out += (j % 10 == 9 ? "\r\n" : ", ") + QByteArray::number(s + j / 100.0);
        return out + "\r\n";
    }
    QTemporaryDir dir;
};

TEST_F(UserWindFileTest, SpeedsOneToEightThenTheEnd) {
    QByteArray text = "18.5 65\r\n";
    for (int s = 1; s <= 8; ++s) text += Record(s);
    UserWindData d;
    d.Table.fill(9.0f);
    QString error;
    ASSERT_EQ(ReadUserWindFile(Write(text), d, error), UserWindRead::Ok) << error.toStdString();
    EXPECT_EQ(d.Temperature, 18.5f);
    EXPECT_EQ(d.Humidity, 65.0f);
    EXPECT_EQ(d.MaxSpeed, 8);
    EXPECT_EQ(Row(d.Table, 1, 0), 1.0f);
    EXPECT_EQ(Row(d.Table, 8, 35), 8.35f);
    EXPECT_EQ(Row(d.Table, 3, 12), 3.12f);
    for (int s = 9; s <= kWindSpeeds; ++s)
        for (int j = 0; j < kWindDirections; ++j) ASSERT_EQ(Row(d.Table, s, j), 0.0f) << s << ' ' << j;
}

TEST_F(UserWindFileTest, FreeFormatAndRecordsInAnyOrder) {
    // Blanks, tabs, commas and line ends all separate; an empty field is 0;
    // the table reaches the highest speed given.
    QByteArray text = "20,\t70\n" + Record(5) + Record(2);
    text.replace("2, 2, 2.01", "2,, 2.01");  // entry 0 of speed 2 left empty
    UserWindData d;
    QString error;
    ASSERT_EQ(ReadUserWindFile(Write(text), d, error), UserWindRead::Ok) << error.toStdString();
    EXPECT_EQ(d.MaxSpeed, 5);
    EXPECT_EQ(Row(d.Table, 2, 0), 0.0f);
    EXPECT_EQ(Row(d.Table, 2, 1), 2.01f);
    EXPECT_EQ(Row(d.Table, 5, 7), 5.07f);

    // Two numbers alone: air without wind.
    ASSERT_EQ(ReadUserWindFile(Write("12 80"), d, error), UserWindRead::Ok);
    EXPECT_EQ(d.MaxSpeed, 0);
    EXPECT_EQ(d.Temperature, 12.0f);
}

TEST_F(UserWindFileTest, ReadingErrorsChangeNothing) {
    struct Case {
        const char* what;
        QByteArray text;
        const char* reason;
    };
    const Case cases[] = {
        {"index 21", "20 50\r\n" + Record(1) + Record(21), "21"},
        {"index 0", "20 50\r\n" + Record(0), "0"},
        {"index 2.5", "20 50\r\n" + Record(1).replace("1,", "2.5,"), "2.5"},
        {"a record cut short", "20 50\r\n" + Record(1) + Record(2, 20), "Input past end of file"},
        {"an index and nothing after it", "20 50\r\n" + Record(1) + "2\r\n", "Input past end of file"},
        {"the end before the first two numbers", "20\r\n", "Input past end of file"},
        {"an empty file", "", "Input past end of file"},
        {"a word", "20 fifty\r\n", "fifty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserWindData d;
        d.Table.fill(3.0f);
        d.MaxSpeed = 4;
        d.Temperature = 7;
        QString error;
        EXPECT_EQ(ReadUserWindFile(Write(c.text), d, error), UserWindRead::ReadFailed);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
        EXPECT_EQ(d.MaxSpeed, 4);
        EXPECT_EQ(d.Temperature, 7.0f);
        EXPECT_EQ(Row(d.Table, 1, 0), 3.0f);
    }

    UserWindData d;
    QString error;
    EXPECT_EQ(ReadUserWindFile(dir.filePath(QStringLiteral("missing.txt")), d, error), UserWindRead::OpenFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadUserWindFile(dir.path(), d, error), UserWindRead::OpenFailed);  // a folder
}

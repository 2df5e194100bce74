#include "support/TestMAALibrary.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/Library.h"
#include "support/TempProgramFolder.h"

namespace {

template <size_t N>
QByteArray Blob(const std::array<float, N>& v) {
    return PutFieldArray(v.data(), static_cast<int>(N));
}

}  // namespace

TestMAALibrary::TestMAALibrary() {
    m_previousPath = AppState.MAALibraryPath;
    // The shipped file, so the tool reads the schema the program ships.
    const QString shipped = QDir(TempProgramFolder::BuildFolder()).filePath(QStringLiteral("tqxmaa.db"));
    EXPECT_TRUE(QFile::copy(shipped, path())) << shipped.toStdString();
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);
    AppState.MAALibraryPath = path();
    // Only the test's rows: the shipped locations are not the test's.
    exec(QStringLiteral("DELETE FROM WindRose"));
    exec(QStringLiteral("DELETE FROM WindRoseSource"));
}

TestMAALibrary::~TestMAALibrary() { AppState.MAALibraryPath = m_previousPath; }

QString TestMAALibrary::path() const { return QDir(m_dir.path()).filePath(QStringLiteral("tqxmaa.db")); }

void TestMAALibrary::exec(const QString& sql) {
    Database db;
    ASSERT_TRUE(db.open(path(), false));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

void TestMAALibrary::dropNameConstraints() {
    for (const char* sql : {"CREATE TABLE Copy (Name, WD, Temperature, Humidity, MaxSpeed, Frequency, T255075, "
                            "RH255075, WS255075)",
                            "INSERT INTO Copy SELECT * FROM WindRose", "DROP TABLE WindRose",
                            "ALTER TABLE Copy RENAME TO WindRose"})
        exec(QLatin1String(sql));
}

void TestMAALibrary::add(const Location& l) {
    Database db;
    ASSERT_TRUE(db.open(path(), false));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO WindRose (Name, WD, Temperature, Humidity, MaxSpeed, Frequency, "
                                         "T255075, RH255075, WS255075) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")));
    q.addBindValue(l.name);
    q.addBindValue(Blob(l.wd));
    q.addBindValue(Blob(l.temperature));
    q.addBindValue(Blob(l.humidity));
    q.addBindValue(l.maxSpeed);
    q.addBindValue(PutFieldArray(l.frequency.data(), static_cast<int>(l.frequency.size())));
    q.addBindValue(Blob(l.t255075));
    q.addBindValue(Blob(l.rh255075));
    q.addBindValue(Blob(l.ws255075));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
}

TestMAALibrary::Location TestMAALibrary::East() {
    Location l;
    l.name = QStringLiteral("Testville East (invented test data)");
    l.maxSpeed = 25;
    for (int m = 0; m < 12; ++m) {
        l.wd[m] = 10.0f * float(m + 1);
        l.temperature[m] = 2.0f * float(m);
        l.humidity[m] = 40.0f + float(m);
        for (int p = 0; p < 3; ++p) {
            l.t255075[m + 12 * p] = l.temperature[m] + 2.0f * float(p - 1);
            l.rh255075[m + 12 * p] = l.humidity[m] + 5.0f * float(p - 1);
            l.ws255075[m + 12 * p] = 3.0f + float(p) + 0.1f * float(m);
        }
        // Mostly from the west, slower winds more often, every speed some.
        for (int s = 0; s < 20; ++s) {
            l.Count(27, s, m) = static_cast<int16_t>(20 - s + m);
            l.Count(9, s, m) = static_cast<int16_t>(1 + (s % 3));
        }
    }
    return l;
}

TestMAALibrary::Location TestMAALibrary::West() {
    Location l;
    l.name = QStringLiteral("Testville West (invented test data)");
    l.maxSpeed = 1;
    for (int m = 0; m < 12; ++m) {
        l.temperature[m] = 15;
        l.humidity[m] = 60;
        l.Count(0, 0, m) = 100;
        for (int p = 0; p < 3; ++p) l.ws255075[m + 12 * p] = 1;
    }
    return l;
}

void TestMAALibrary::addTwoTestLocations() {
    add(East());
    add(West());
}

// A multiple-application library built for one test: the shipped file's
// schema with rows of the test's own. It becomes AppState.MAALibraryPath
// while it lives. Its locations are invented for the tests, and their names
// say so; they describe no real place.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <array>
#include <cstdint>
#include <vector>

class TestMAALibrary {
public:
    TestMAALibrary();
    ~TestMAALibrary();
    QString path() const;

    struct Location {
        QString name;
        std::array<float, 12> wd{}, temperature{}, humidity{};
        int maxSpeed = 20;
        std::vector<int16_t> frequency = std::vector<int16_t>(8640, 0);  // direction, speed, month
        std::array<float, 36> t255075{}, rh255075{}, ws255075{};

        int16_t& Count(int direction, int speed, int month) {
            return frequency[static_cast<size_t>(direction + 36 * speed + 720 * month)];
        }
    };
    void add(const Location& location);
    // Runs a statement of the test's own (odd rows).
    void exec(const QString& sql);
    // Rebuilds WindRose as a hand-made file may have it: its rows and
    // columns, without types, NOT NULL or a key, so that a value stays of
    // the kind it is given.
    void dropNameConstraints();

    // Two invented locations: "Testville East (invented test data)" with
    // winds of every speed up to 20 m/s and a MaxSpeed of 25, and "Testville
    // West (invented test data)" whose every hour blows at 1 m/s from the
    // north, MaxSpeed 1.
    static Location East();
    static Location West();
    void addTwoTestLocations();

private:
    QTemporaryDir m_dir;
    QString m_previousPath;
};

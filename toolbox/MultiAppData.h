// The wind data of the multiple application assessment: a location of the
// multiple-application library (table WindRose) or a user wind file, and the
// wind table the engine makes of a location's hour counts.
//
// Arrays keep the engine's layouts: the wind table is 36 directions (10°
// steps, fastest) by 20 wind speeds (1..20 m/s); the hour counts add the
// 12 months as the slowest index. What the entries mean is the engine's
// (docs/engine.md); the tool only passes them on.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class Database;

constexpr int kWindDirections = 36;
constexpr int kWindSpeeds = 20;
constexpr int kWindMonths = 12;
constexpr int kWindTableSize = kWindDirections * kWindSpeeds;
constexpr int kWindFrequencySize = kWindTableSize * kWindMonths;
// Maximum wind speeds (m/s) the tool offers: 2 up to the location's highest,
// never above 20, and at most 10 in tier 1 and 12 in tier 2.
constexpr int kMinMaxWindSpeed = 2;

using WindTableData = std::array<float, kWindTableSize>;

// One row of WindRose.
struct WindRoseRecord {
    std::array<float, kWindMonths> WD{};           // dominant wind direction per month, deg
    std::array<float, kWindMonths> Temperature{};  // deg C
    std::array<float, kWindMonths> Humidity{};     // %
    int32_t MaxSpeed = 0;                          // m/s
    std::array<int16_t, kWindFrequencySize> Frequency{};
    // The 25th, 50th and 75th percentiles per month of temperature
    // (quantity 0, deg C), relative humidity (1, %) and wind speed (2, m/s):
    // index month + 12 * percentile + 36 * quantity.
    std::array<float, kWindMonths * 3 * 3> Percentiles{};

    float Percentile(int month, int percentile, int quantity) const {
        return Percentiles[static_cast<size_t>(month + kWindMonths * percentile + kWindMonths * 3 * quantity)];
    }
};

// The location names in the order the table gives its rows. False when the
// table cannot be read, with the message that names the file and the table
// in *problem (names then holds what was read before the failure). A row
// whose name is missing or no usable text is left out, and *damaged then
// holds the message that names the file and each such row.
bool ReadWindRoseNames(Database& db, QStringList& names, QString* problem = nullptr, QString* damaged = nullptr);

enum class WindRoseRead { Found, Missing, Damaged };
// The first row named name. A row whose array fields are not of their sizes
// (empty, missing or cut short), or a table that cannot be read (a column
// missing, a damaged page), is Damaged, with the message in problem, and
// record is left as it was: half a location is never used.
WindRoseRead ReadWindRoseRecord(Database& db, const QString& name, WindRoseRecord& record, QString& problem);

// The highest maximum wind speed the list offers.
int MaxWindSpeedLimit(int32_t locationMaxSpeed, int16_t tier);

// A user wind file as read.
struct UserWindData {
    float Temperature = 0;  // deg C
    float Humidity = 0;     // %
    WindTableData Table{};  // the rows of the file; every other row 0
    int32_t MaxSpeed = 0;   // highest speed index read (0 when none)
};

enum class UserWindRead { Ok, OpenFailed, ReadFailed };
// Reads the file whole: the temperature and humidity, then at most 20
// records of a speed index (1..20) and its 36 entries, numbers separated by
// blanks, commas or line ends. The end of the file after a whole record (or
// right after the first two numbers) ends the records; a file that ends
// inside a record or before the first two numbers, an index outside 1..20
// and a word that is not a number are reading errors, explained in error.
UserWindRead ReadUserWindFile(const QString& path, UserWindData& data, QString& error);

// The engine's wind table of the months first..last (1..12) for a location,
// the area's direction (0 "None", else 10..360°) and the maximum wind speed,
// with the months' temperature and humidity.
struct GeneratedAir {
    float Temperature = 0;
    float Humidity = 0;
};
GeneratedAir GenerateWindTable(int32_t direction, const WindRoseRecord& location, int32_t maxSpeed,
                               int32_t firstMonth, int32_t lastMonth, WindTableData& table);

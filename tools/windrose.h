// Reduces hourly weather records of a station to one row of the
// multiple-application library's WindRose table: hours by month, wind
// direction sector and wind speed class, with the monthly temperature and
// humidity and their quartiles. tools/windrosegen.cpp runs it at build time
// on the extracts in data/tqxmaa/weather/.
//
// The conventions follow the engine's reading of the table (tqwdrs and the
// wind rose percentiles, calcengine/src/multiapp.h):
// - direction sector j (0..35) holds the winds from 10·j° ± 5°, half up:
//   355° up to 5° (not included) is sector 0, north; 0° is no direction (the
//   weather files write 0 with calm air), 360° is north;
// - speed class d (1..20, row d - 1) holds d ± 0.5 m/s, half up; a speed
//   on an edge that is a whole number of knots rounded to 0.1 m/s goes by
//   its unrounded value: 1.5 m/s (3 knots, 1.543 m/s) is class 2, 16.5 m/s
//   (32 knots, 16.462 m/s) class 16;
// - an hour below 0.5 m/s (calm), above 20.5 m/s, without a direction or
//   with a missing direction or speed has no cell and is not counted; the
//   engine's table is then the share of the hours with a wind it can sample;
// - a missing value (EnergyPlus weather file rules: at or above the field's
//   missing code, or outside its range) leaves that quantity out of that
//   hour only.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace windrose {

constexpr int kDirections = 36, kSpeeds = 20, kMonths = 12;
constexpr int kCells = kDirections * kSpeeds * kMonths;

// The sector (0..35) of a direction in degrees from north, or -1 for none
// (0, missing, out of range).
int sector(double direction);
// The speed class (1..20) of a speed in m/s; 0 below 0.5 m/s, 21 above
// 20.5 m/s, -1 when missing or out of range.
int speedClass(double speed);

// What an extract's header says of its station.
struct Station {
    std::string station, state, wmo, latitude, longitude, elevation, source;
    std::string name() const { return station + ", " + state; }
};

// One hour as read; a missing value is NaN.
struct Hour {
    int year = 0, month = 0, day = 0, hour = 0;
    double temperature = 0, humidity = 0, direction = 0, speed = 0;
};

// Reads an extract (see data/tqxmaa/weather/README.md): comment lines
// starting with '#', key=value lines, the column line, one line an hour.
// False with "file:line: reason" in error.
bool read(std::istream& in, const std::string& file, Station& station, std::vector<Hour>& hours,
          std::string& error);

// Where the hours went: each hour is counted in a cell or is calm, above
// the classes, without a direction or without a wind (speed or direction
// missing), so the five add up to hours. Temperature and humidity are
// missing apart.
struct Tally {
    int hours = 0, counted = 0, calm = 0, above = 0, noDirection = 0, missingWind = 0;
    int missingTemperature = 0, missingHumidity = 0;
};

struct Location {
    Station station;
    std::array<float, kMonths> wd{}, temperature{}, humidity{};
    int32_t maxSpeed = 0;
    std::vector<int16_t> frequency = std::vector<int16_t>(kCells, 0);  // direction, speed, month
    // 25th, 50th and 75th percentiles: index month + 12 * percentile.
    std::array<float, kMonths * 3> t255075{}, rh255075{}, ws255075{};
    std::array<std::vector<int>, kMonths> years;  // the years each month's hours come from
    Tally tally;

    static size_t cell(int direction, int speed, int month) {
        return static_cast<size_t>(direction + kDirections * (speed + kSpeeds * month));
    }
    int16_t count(int direction, int speed, int month) const { return frequency[cell(direction, speed, month)]; }
};

// The monthly values of the hours (every month needs an hour with each of
// temperature, humidity and wind speed). False with the reason in error.
bool reduce(const Station& station, const std::vector<Hour>& hours, Location& location, std::string& error);

// The 25th, 50th and 75th percentile: linear between the sorted values at
// rank p (n - 1) (the common "type 7" definition).
double percentile(std::vector<double> values, double p);

// The SQL text that inserts the locations into WindRose and WindRoseSource,
// in the order given.
std::string sql(const std::vector<Location>& locations);

}  // namespace windrose

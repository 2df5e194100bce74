#include "windrose.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <set>
#include <tuple>

namespace windrose {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kKnot = 1852.0 / 3600.0;  // m/s
const char* const kColumns = "year,month,day,hour,temperature,humidity,direction,speed";
const char* const kMonthNames[kMonths] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr int kMonthDays[kMonths] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

template <typename T>
bool number(const std::string& text, T& value) {
    const std::string t = trim(text);
    const char* end = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(t.data(), end, value);
    return !t.empty() && ec == std::errc() && ptr == end;
}

// The EnergyPlus weather file's rule: a value at or above the field's
// missing code lies outside the field's range, and anything outside the
// range is treated as missing.
double valid(double v, double lo, double hi, bool openRange = false) {
    const bool inside = openRange ? (v > lo && v < hi) : (v >= lo && v <= hi);
    return inside ? v : kNaN;
}

float round2(double v) {
    const double r = std::round(v * 100.0) / 100.0;
    return static_cast<float>(r == 0 ? 0.0 : r);  // never "-0"
}

std::string text(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    std::string s = buf;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

template <size_t N>
std::string floats(const std::array<float, N>& v, size_t perLine) {
    std::string s;
    for (size_t i = 0; i < N; ++i) {
        if (i > 0) s += (i % perLine == 0) ? "\n  " : " ";
        s += text(v[i]);
    }
    return s;
}

std::string quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string months(const Location& l) {
    std::string s;
    for (int m = 0; m < kMonths; ++m) {
        s += (m ? ", " : "") + std::string(kMonthNames[m]) + " ";
        for (size_t i = 0; i < l.years[m].size(); ++i) s += (i ? "/" : "") + std::to_string(l.years[m][i]);
    }
    return s;
}

}  // namespace

int sector(double direction) {
    if (!(direction > 0 && direction <= 360)) return -1;
    return static_cast<int>(std::floor((direction + 5) / 10)) % kDirections;
}

int speedClass(double speed) {
    if (!(speed >= 0 && speed <= 40)) return -1;
    // A speed on a class edge is most often a whole number of knots rounded
    // to 0.1 m/s: the knots say which side it was on.
    if (std::fmod(speed, 1.0) == 0.5) {
        const double knots = std::round(speed / kKnot) * kKnot;
        if (std::fabs(knots - speed) <= 0.05) speed = knots;
    }
    return std::min(static_cast<int>(std::floor(speed + 0.5)), kSpeeds + 1);
}

bool read(std::istream& in, const std::string& file, Station& station, std::vector<Hour>& hours,
          std::string& error) {
    Station st;
    std::vector<Hour> out;
    std::set<std::tuple<int, int, int>> seen;
    bool data = false;
    int lineNo = 0;
    std::string line;
    auto fail = [&](const std::string& why) {
        error = file + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trim(line).empty() || line[0] == '#') continue;
        if (!data) {
            if (line == kColumns) {
                data = true;
                continue;
            }
            const size_t eq = line.find('=');
            if (eq == std::string::npos) return fail(std::string("expected key=value or the line \"") + kColumns + "\"");
            const std::string key = line.substr(0, eq), value = trim(line.substr(eq + 1));
            std::string* field = key == "station"     ? &st.station
                                 : key == "state"     ? &st.state
                                 : key == "wmo"       ? &st.wmo
                                 : key == "latitude"  ? &st.latitude
                                 : key == "longitude" ? &st.longitude
                                 : key == "elevation" ? &st.elevation
                                 : key == "source"    ? &st.source
                                                      : nullptr;
            if (!field) return fail("unknown key \"" + key + "\"");
            *field = value;
            continue;
        }
        std::vector<std::string> f;
        size_t start = 0;
        for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
            f.push_back(line.substr(start, comma - start));
        f.push_back(line.substr(start));
        if (f.size() != 8) return fail("expected 8 fields, found " + std::to_string(f.size()));
        Hour h;
        if (!number(f[0], h.year) || !number(f[1], h.month) || !number(f[2], h.day) || !number(f[3], h.hour))
            return fail("year, month, day and hour must be whole numbers");
        if (h.month < 1 || h.month > kMonths) return fail("month " + std::to_string(h.month) + " is not 1 to 12");
        if (h.day < 1 || h.day > kMonthDays[h.month - 1])
            return fail("day " + std::to_string(h.day) + " is not in " + kMonthNames[h.month - 1]);
        if (h.hour < 1 || h.hour > 24) return fail("hour " + std::to_string(h.hour) + " is not 1 to 24");
        if (!seen.insert({h.month, h.day, h.hour}).second) return fail("this hour was given before");
        double v[4];
        const char* names[4] = {"temperature", "humidity", "direction", "speed"};
        for (int i = 0; i < 4; ++i)
            if (!number(f[static_cast<size_t>(4 + i)], v[i]))
                return fail(std::string(names[i]) + " \"" + trim(f[static_cast<size_t>(4 + i)]) + "\" is not a number");
        h.temperature = valid(v[0], -70, 70, true);
        h.humidity = valid(v[1], 0, 110);
        h.direction = valid(v[2], 0, 360);
        h.speed = valid(v[3], 0, 40);
        out.push_back(h);
    }
    // What the file as a whole lacks has no line.
    auto lacks = [&](const std::string& why) {
        error = file + ": " + why;
        return false;
    };
    if (!data) return lacks(std::string("no line \"") + kColumns + "\"");
    if (st.station.empty() || st.state.empty()) return lacks("station= and state= are needed");
    for (const std::string* v : {&st.latitude, &st.longitude, &st.elevation}) {
        double d = 0;
        if (!v->empty() && (!number(*v, d) || !std::isfinite(d)))
            return lacks("latitude, longitude and elevation must be numbers");
    }
    station = st;
    hours = std::move(out);
    return true;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return kNaN;
    std::sort(values.begin(), values.end());
    const double rank = p * static_cast<double>(values.size() - 1);
    const size_t below = static_cast<size_t>(std::floor(rank));
    if (below + 1 >= values.size()) return values.back();
    return values[below] + (rank - static_cast<double>(below)) * (values[below + 1] - values[below]);
}

bool reduce(const Station& station, const std::vector<Hour>& hours, Location& location, std::string& error) {
    Location l;
    l.station = station;
    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    std::array<std::vector<double>, kMonths> temps, hums, speeds;
    for (const Hour& h : hours) {
        const int m = h.month - 1;
        Tally& t = l.tally;
        ++t.hours;
        if (std::find(l.years[m].begin(), l.years[m].end(), h.year) == l.years[m].end()) l.years[m].push_back(h.year);
        if (std::isnan(h.temperature)) ++t.missingTemperature;
        else temps[m].push_back(h.temperature);
        if (std::isnan(h.humidity)) ++t.missingHumidity;
        else hums[m].push_back(h.humidity);
        if (!std::isnan(h.speed)) speeds[m].push_back(h.speed);

        const int c = speedClass(h.speed);
        if (c < 0) ++t.missingWind;
        else if (c == 0) ++t.calm;  // calm air needs no direction
        else if (c > kSpeeds) ++t.above;
        else if (std::isnan(h.direction)) ++t.missingWind;
        else if (const int d = sector(h.direction); d < 0) ++t.noDirection;
        else {
            ++t.counted;
            ++l.frequency[Location::cell(d, c - 1, m)];
            l.maxSpeed = std::max(l.maxSpeed, c);
        }
    }

    const double quartiles[3] = {0.25, 0.5, 0.75};
    for (int m = 0; m < kMonths; ++m) {
        const std::string month = kMonthNames[m];
        if (l.years[m].empty()) return fail(month + " has no hours");
        std::sort(l.years[m].begin(), l.years[m].end());
        struct Quantity {
            const std::vector<double>& values;
            const char* name;
            float* mean;
            std::array<float, kMonths * 3>& quartiles;
        };
        const Quantity quantities[] = {{temps[m], "temperature", &l.temperature[m], l.t255075},
                                       {hums[m], "humidity", &l.humidity[m], l.rh255075},
                                       {speeds[m], "wind speed", nullptr, l.ws255075}};
        for (const Quantity& q : quantities) {
            if (q.values.empty()) return fail(month + " has no hour with a " + q.name);
            if (q.mean) {
                double sum = 0;
                for (double v : q.values) sum += v;
                *q.mean = round2(sum / static_cast<double>(q.values.size()));
            }
            for (int p = 0; p < 3; ++p) q.quartiles[static_cast<size_t>(m + kMonths * p)] = round2(percentile(q.values, quartiles[p]));
        }

        // The sector with the most hours; ties go to the first clockwise
        // from 10°, north (360°) last; 0 when the month has no counted wind.
        int best = 0, bestDegrees = 0;
        for (int k = 1; k <= kDirections; ++k) {
            int n = 0;
            for (int s = 0; s < kSpeeds; ++s) n += l.count(k % kDirections, s, m);
            if (n > best) best = n, bestDegrees = 10 * k;
        }
        l.wd[m] = static_cast<float>(bestDegrees);
    }
    location = std::move(l);
    return true;
}

std::string sql(const std::vector<Location>& locations) {
    std::string s;
    for (const Location& l : locations) {
        const Tally& t = l.tally;
        s += "\n-- " + l.station.name() + ": " + std::to_string(t.hours) + " hours, " + std::to_string(t.counted) +
             " in the counts; left out: " + std::to_string(t.calm) + " calm (below 0.5 m/s), " +
             std::to_string(t.above) + " above 20.5 m/s, " + std::to_string(t.noDirection) +
             " without a direction, " + std::to_string(t.missingWind) + " with the wind missing. Missing: " +
             std::to_string(t.missingTemperature) + " temperatures, " + std::to_string(t.missingHumidity) +
             " humidities.\n";
        s += "INSERT INTO WindRose (Name, WD, Temperature, Humidity, MaxSpeed, Frequency, T255075, RH255075, "
             "WS255075) VALUES (\n  " + quoted(l.station.name()) + ",\n";
        s += "  f32blob('" + floats(l.wd, 12) + "'),\n";
        s += "  f32blob('" + floats(l.temperature, 12) + "'),\n";
        s += "  f32blob('" + floats(l.humidity, 12) + "'),\n";
        s += "  " + std::to_string(l.maxSpeed) + ",\n";
        s += "  i16blob('";
        // One line per month and speed class: the 36 sectors from north.
        for (int m = 0; m < kMonths; ++m)
            for (int sp = 0; sp < kSpeeds; ++sp) {
                if (m || sp) s += "\n  ";
                for (int d = 0; d < kDirections; ++d) s += (d ? " " : "") + std::to_string(l.count(d, sp, m));
            }
        s += "'),\n";
        s += "  f32blob('" + floats(l.t255075, 12) + "'),\n";
        s += "  f32blob('" + floats(l.rh255075, 12) + "'),\n";
        s += "  f32blob('" + floats(l.ws255075, 12) + "'));\n";
        s += "INSERT INTO WindRoseSource (Name, Station, State, WMO, Latitude, Longitude, Elevation, Months, Hours, "
             "Counted, Calm, Above, NoDirection, MissingWind, Source) VALUES (\n  " +
             quoted(l.station.name()) + ", " + quoted(l.station.station) + ", " + quoted(l.station.state) + ", " +
             quoted(l.station.wmo) + ",\n  " + (l.station.latitude.empty() ? "NULL" : l.station.latitude) + ", " +
             (l.station.longitude.empty() ? "NULL" : l.station.longitude) + ", " +
             (l.station.elevation.empty() ? "NULL" : l.station.elevation) + ",\n  " + quoted(months(l)) + ",\n  " +
             std::to_string(t.hours) + ", " + std::to_string(t.counted) + ", " + std::to_string(t.calm) + ", " +
             std::to_string(t.above) + ", " + std::to_string(t.noDirection) + ", " + std::to_string(t.missingWind) +
             ",\n  " + quoted(l.station.source) + ");\n";
    }
    return s;
}

}  // namespace windrose

// Runs the engine over the published reference cases and writes a Markdown
// table of engine against reference. With --doc FILE the table replaces the
// part of FILE between the validation markers (the engine's docs), so a rerun
// after a model change shows in the diff what moved.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "scenario.h"
#include "temp_file.h"
#include "slipstream.h"
#include "tests/calcengine/ReferenceCases.h"
#include "tests/calcengine/RunSequence.h"

namespace {

const char* const kBegin = "<!-- engine validation table: begin -->";
const char* const kEnd = "<!-- engine validation table: end -->";

// Two significant figures, trailing zeros kept (0.40, 1.0, 23).
std::string fixed(double v) {
    char buf[32];
    if (!(v > 0) || !std::isfinite(v)) {
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(v))));
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A ratio to three decimals (1.013).
std::string ratio(double x, double y) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", x / y);
    return std::string(buf);
}

double percentAt(const tqtest::RunOutput& r, double metres) { return 100.0 * r.at(0, metres); }

// One row: the engine's figure, the reference and their ratio.
void row(std::ostream& os, const std::string& label, double metres, double reference, double engine) {
    os << "| " << label << " | " << metres << " | " << fixed(reference) << " | " << fixed(engine) << " | "
       << (reference > 0 ? fixed(engine / reference) : std::string("–")) << " |\n";
}

// Up to four significant figures (12.5, 18.29, 365.8).
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// What a scenario image sets up, read back as the engine reads it, so the
// set-up the table states is the one that ran.
struct SetUp {
    std::string roughness, field, boom, release, air, spray;
};
SetUp setUpOf(tqtest::ScenarioBuilder& b) {
    const tq::Scenario s = tq::readScenario(b.data(), 0);
    SetUp u;
    u.roughness = number(s.surfaceRoughness * 100.0) + " cm";
    const double swath = s.swathMetres();
    u.field = number(s.sprayLines * swath) + " m: " + std::to_string(s.sprayLines) + " passes, " + number(swath) +
              " m apart";
    if (s.aerial()) {
        u.boom = std::to_string(s.nozzleCount()) + " nozzles on a " + number(2.0 * s.semiSpan) + " m wing";
        u.release = "the nozzles, " + number(s.releaseHeight) + " m up, in the wing's wake";
        u.spray = "Rosin–Rammler, Dv0.5 250 µm, spread 2.4";
    } else {
        u.boom = std::to_string(s.nozzleCount()) + " nozzles 0.5 m apart, " + number(s.boomPressure) + " bar, " +
                 number(s.sprayVolumeRate) + " L/ha";
        u.release = "the nozzles, " + number(s.releaseHeight) + " m up: a 110° fan at the liquid's speed";
        u.spray = "log-normal, the case's VMD, geometric spread 1.7";
    }
    u.air = std::string(s.stability == 4 ? "neutral" : "stability class " + std::to_string(s.stability)) + ", " +
            number(std::round(s.temperature * 10.0) / 10.0) + " °C, " + number(s.humidity) + " % RH, wind at " +
            number(s.windHeight) + " m";
    return u;
}

// Each reference's set-up beside the engine's: what the reference states,
// and what the engine ran, read back from its scenario.
std::string setUpTable() {
    tqtest::ScenarioBuilder peer = tqtest::peerSetUp(0.5, 200, 3), trial = tqtest::groundTrial(0.5, 200, 3),
                            aerial = tqtest::aerialTrial();
    const SetUp p = setUpOf(peer), t = setUpOf(trial), a = setUpOf(aerial);
    const std::string line = "an infinitely long line";
    std::ostringstream os;
    os << "| | peer model | engine on the peer's set-up | basic drift values | engine, trial set-up | aerial drift "
          "curve | engine, aerial |\n";
    os << "|---|---|---|---|---|---|---|\n";
    os << "| surface roughness | 0.75 cm | " << p.roughness << " | not stated (field crops) | " << t.roughness
       << " | not stated | " << a.roughness << " |\n";
    os << "| field across the lines | 50 m | " << p.field << " | a few swaths | " << t.field << " | not stated | "
       << a.field << " |\n";
    os << "| sprayer | boom | " << p.boom << " | booms, 100–300 L/ha | " << t.boom << " | aircraft | " << a.boom
       << " |\n";
    os << "| release | 0.1 m below the boom | " << p.release << " | not stated | " << t.release
       << " | not stated | " << a.release << " |\n";
    os << "| a pass | diluted sideways at 15° | " << line << " | not stated | " << line << " | not stated | "
       << line << " |\n";
    os << "| spectrum | the case's | " << p.spray << " | not stated | " << t.spray << " | not stated | " << a.spray
       << " |\n";
    os << "| air | the case's wind | " << p.air << " | the trials' (90th percentile of many) | " << t.air
       << " | not stated | " << a.air << " |\n";
    return os.str();
}

std::string propulsionTable();
std::string trendTable();
std::string timeLimitTable();

std::string table() {
    std::ostringstream os;
    os << setUpTable() << "\n";
    os << "| case | distance (m) | reference (%) | engine (%) | engine / reference |\n";
    os << "|---|---|---|---|---|\n";
    for (const tqtest::PeerCase& c : tqtest::peerCases()) {
        tqtest::ScenarioBuilder b = tqtest::peerSetUp(c.boomHeight, c.vmd, c.wind);
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        std::ostringstream label;
        label << "boom " << c.boomHeight << " m, VMD " << c.vmd << " µm, " << c.wind << " m/s; peer model, its set-up";
        for (size_t i = 0; i < c.percent.size(); ++i)
            row(os, label.str(), tqtest::kPeerDistances[i], c.percent[i], percentAt(r, tqtest::kPeerDistances[i]));
    }
    {
        tqtest::ScenarioBuilder b = tqtest::groundTrial(0.5, 200, 3);
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        for (const tqtest::DistanceFigure& f : tqtest::basicDriftValues())
            row(os, "boom 0.5 m, VMD 200 µm, 3 m/s; basic drift values, trial set-up", f.metres, f.percent,
                percentAt(r, f.metres));
    }
    {
        tqtest::ScenarioBuilder b = tqtest::aerialTrial();
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        for (const tqtest::DistanceFigure& f : tqtest::aerialDriftCurve())
            row(os, "fixed wing 3 m, medium spray, 4 m/s; aerial drift curve", f.metres, f.percent,
                percentAt(r, f.metres));
    }
    {
        // The wind response next to the field: the trials and the peer model
        // about double the deposit 1 m from the edge from 2 to 5 m/s, and
        // grow about in proportion to the wind at 5 m.
        const double winds[3] = {2.0, 3.0, 5.0};
        double at1[3];
        for (int i = 0; i < 3; ++i) {
            tqtest::ScenarioBuilder b = tqtest::peerSetUp(0.5, 200, winds[i]);
            at1[i] = percentAt(tqtest::runSequence(b.data()), 1.0);
        }
        os << "\nWind response, boom 0.5 m, VMD 200 µm, 1 m, peer's set-up: " << fixed(at1[0]) << " % at 2 m/s, "
           << fixed(at1[1]) << " % at 3 m/s, " << fixed(at1[2]) << " % at 5 m/s (× " << fixed(at1[2] / at1[0])
           << " from 2 to 5 m/s).\n";
        double at5[2];
        const double trialWinds[2] = {2.5, 5.0};
        for (int i = 0; i < 2; ++i) {
            tqtest::ScenarioBuilder b = tqtest::groundTrial(0.5, 200, trialWinds[i]);
            at5[i] = percentAt(tqtest::runSequence(b.data()), 5.0);
        }
        os << "Wind response, boom 0.5 m, VMD 200 µm, 5 m, trial set-up: " << fixed(at5[0]) << " % at 2.5 m/s, "
           << fixed(at5[1]) << " % at 5 m/s (× " << fixed(at5[1] / at5[0]) << ").\n";
    }
    os << propulsionTable();
    os << trendTable();
    os << timeLimitTable();
    return os.str();
}

// The propellers' and rotors' effect on each shipped aircraft that has the
// figures for it: the deposition with and without it (the figure set to 0,
// as a library aircraft holds a missing one), on the aerial trial's set-up
// and on the scenario of a new file. No shipped helicopter has a rotor
// speed; one is given to the first to show the rotor's effect.
std::string propulsionTable() {
    namespace L = tq::layout;
    const double distances[] = {0, 10, 25, 50, 100, 300};
    std::ostringstream os;
    os << "\nPropeller and rotor: deposition (% of applied) with and without the effect, and the airborne drift"
          " (%).\n\n";
    os << "| aircraft | set-up | effect |";
    for (double d : distances) os << " " << d << " m |";
    os << " airborne |\n|---|---|---|";
    for (size_t i = 0; i < std::size(distances); ++i) os << "---|";
    os << "---|\n";
    auto rows = [&](const std::string& name, const std::string& setUp, tqtest::ScenarioBuilder with,
                    const std::string& label) {
        tqtest::ScenarioBuilder without = with;
        without.f32(L::ud::Aircraft + L::ac::PropRPM, 0.0);
        const tqtest::RunOutput a = tqtest::runSequence(with.data()), b = tqtest::runSequence(without.data());
        os << "| " << name << " | " << setUp << " | " << label << " |";
        for (double d : distances) os << " " << fixed(percentAt(a, d)) << " |";
        os << " " << fixed(a.airborneDrift) << " |\n| | | without |";
        for (double d : distances) os << " " << fixed(percentAt(b, d)) << " |";
        os << " " << fixed(b.airborneDrift) << " |\n| | | with / without |";
        for (double d : distances) os << " " << ratio(percentAt(a, d), percentAt(b, d)) << " |";
        os << " " << ratio(a.airborneDrift, b.airborneDrift) << " |\n";
    };
    std::string off;
    for (const tqtest::ShippedAircraft& craft : tqtest::shippedAircraft()) {
        tqtest::ScenarioBuilder trial = tqtest::aerialTrial(), fresh;
        tqtest::withAircraft(trial, craft);
        tqtest::withAircraft(fresh, craft);
        const tq::Propulsion p = tq::planPropulsion(tq::readScenario(trial.data(), 0));
        if (p.kind == tq::Propulsion::Off) {
            off += std::string(off.empty() ? "" : "; ") + craft.name + " (\"" + p.off + "\")";
            continue;
        }
        const std::string label = p.kind == tq::Propulsion::Propeller ? "propeller" : "rotor";
        rows(craft.name, "3 m, 4 m/s, bare", trial, label);
        tqtest::ScenarioBuilder low = trial;
        low.releaseHeight(1.5);
        rows(craft.name, "1.5 m, 4 m/s, bare", low, label);
        rows(craft.name, "new file: 30 m, forest", fresh, label);
    }
    for (const tqtest::ShippedAircraft& craft : tqtest::shippedAircraft()) {
        if (craft.type != 4) continue;
        for (double rpm : {300.0, 370.0, 450.0}) {
            tqtest::ScenarioBuilder trial = tqtest::aerialTrial();
            tqtest::withAircraft(trial, craft).f32(L::ud::Aircraft + L::ac::PropRPM, rpm);
            rows(std::string(craft.name) + ", " + number(rpm) + " rpm given", "3 m, 4 m/s, bare", trial, "rotor");
        }
        break;
    }
    os << "\nWithout the figures (the effect off, as the log says): " << off << ".\n";
    return os.str();
}

// The aerial trial's response to the wind and to the stability class, by
// distance: deposition (% of applied), the downwind deposition and the
// airborne drift (% of the active).
std::string trendTable() {
    const double distances[] = {10, 25, 50, 100, 200, 300, 500};
    std::ostringstream os;
    auto head = [&](const char* first) {
        os << "| " << first << " |";
        for (double d : distances) os << " " << d << " m |";
        os << " downwind | airborne |\n|---|";
        for (size_t i = 0; i < std::size(distances); ++i) os << "---|";
        os << "---|---|\n";
    };
    auto row = [&](const std::string& label, tqtest::ScenarioBuilder b) {
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        os << "| " << label << " |";
        for (double d : distances) os << " " << fixed(percentAt(r, d)) << " |";
        os << " " << fixed(r.downwindDep) << " | " << fixed(r.airborneDrift) << " |\n";
    };
    os << "\nTrends, fixed wing 3 m, medium spray (the aerial drift curve's set-up), deposition (% of applied) by"
          " the wind at 2 m, neutral:\n\n";
    head("wind");
    for (double u : {1.0, 2.0, 3.0, 4.0, 5.0, 7.0, 10.0}) {
        tqtest::ScenarioBuilder b = tqtest::aerialTrial();
        b.windSpeed(u);
        row(number(u) + " m/s", b);
    }
    os << "\nBy the stability class, 4 m/s:\n\n";
    head("stability class");
    const char* names[] = {"0 strong insolation", "1 moderate", "2 slight", "4 overcast", "6 clear night"};
    const int classes[] = {0, 1, 2, 4, 6};
    for (int i = 0; i < 5; ++i) {
        tqtest::ScenarioBuilder b = tqtest::aerialTrial();
        b.stability(classes[i]);
        row(names[i], b);
    }
    return os.str();
}

// The stored default time limit against a run given 3600 s, on the cases
// whose clouds the limit once stopped short: deposition (% of applied), the
// downwind deposition and the airborne drift (% of the active).
std::string timeLimitTable() {
    namespace L = tq::layout;
    const double distances[] = {100, 300, 500, 795};
    std::ostringstream os;
    os << "\nTime limit: the stored 600 s against 3600 s, deposition (% of applied):\n\n| case | limit |";
    for (double d : distances) os << " " << d << " m |";
    os << " downwind | airborne |\n|---|---|";
    for (size_t i = 0; i < std::size(distances); ++i) os << "---|";
    os << "---|---|\n";
    for (tqtest::TimeLimitCase& c : tqtest::timeLimitCases()) {
        tqtest::ScenarioBuilder longer = c.scenario;
        longer.f32(L::ud::Control + L::ctl::MaxComputeTime, 3600.0);
        const tqtest::RunOutput a = tqtest::runSequence(c.scenario.data()), b = tqtest::runSequence(longer.data());
        os << "| " << c.name << " | 600 s |";
        for (double d : distances) os << " " << fixed(percentAt(a, d)) << " |";
        os << " " << fixed(a.downwindDep) << " | " << fixed(a.airborneDrift) << " |\n| | 3600 s |";
        for (double d : distances) os << " " << fixed(percentAt(b, d)) << " |";
        os << " " << fixed(b.downwindDep) << " | " << fixed(b.airborneDrift) << " |\n| | 600 / 3600 |";
        for (double d : distances) os << " " << ratio(percentAt(a, d), percentAt(b, d)) << " |";
        os << " " << ratio(a.downwindDep, b.downwindDep) << " | " << ratio(a.airborneDrift, b.airborneDrift) << " |\n";
    }
    return os.str();
}

// Replaces the text between the markers, writing a new file beside the old
// one and renaming it over, so an interrupted write leaves the docs intact.
bool updateDoc(const std::string& path, const std::string& body) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot read " << path << "\n";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    const size_t a = text.find(kBegin), b = text.find(kEnd);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::cerr << path << " has no validation table markers\n";
        return false;
    }
    const std::string out = text.substr(0, a + std::strlen(kBegin)) + "\n" + body + text.substr(b);
    std::string tmp;
    const int fd = CreateTemporaryBeside(path, &tmp);
    std::FILE* os = fd < 0 ? nullptr : ::fdopen(fd, "wb");
    bool written = os && std::fwrite(out.data(), 1, out.size(), os) == out.size();
    if (os)
        written = std::fclose(os) == 0 && written;
    else if (fd >= 0)
        ::close(fd);
    if (!written) {
        std::cerr << "Cannot write a new file beside " << path << "\n";
        std::error_code ec;
        if (fd >= 0) std::filesystem::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::cerr << "Cannot replace " << path << ": " << ec.message() << "\n";
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string doc;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--doc" && i + 1 < argc) {
            doc = argv[++i];
        } else {
            std::cerr << "usage: " << argv[0] << " [--doc FILE]\n";
            return 2;
        }
    }
    const std::string t = table();
    if (doc.empty()) {
        std::cout << t;
        return 0;
    }
    return updateDoc(doc, t) ? 0 : 1;
}

// Compares one engine with another on a fixed table of set-ups. --dump runs
// the table through the engine's own run functions (a run, then the
// far-field extension, the stream assessment and, for some, a spray block
// on that run) and writes every summary number and every point of every
// curve at full precision; --compare reads two such dumps and says, number
// by number and curve by curve, how far they part. An engine change that
// should change no result is held to an identical dump.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sql_output.h"
#include "tests/calcengine/BlockSequence.h"
#include "tests/calcengine/ReferenceCases.h"
#include "tests/calcengine/RunSequence.h"
#include "tests/calcengine/StreamCall.h"

namespace {

using tqtest::ScenarioBuilder;
namespace L = tq::layout;

// Beyond this relative difference a comparison is flagged.
constexpr double kFlag = 1e-6;

// A set-up names every line of its dump, so two set-ups with the same name would have their
// quantities merged by the comparison.
struct SetUp {
    std::string name;
    ScenarioBuilder scenario;
    bool block = false;  // a spray block on it too (a few seconds each)
};

// Takes the builder by value, so the builder the caller passes keeps its propeller radius.
ScenarioBuilder withoutPropeller(ScenarioBuilder b) {
    return b.f32(L::ud::Aircraft + L::ac::PropRad, 0.0);
}

// The order here is the order of the dump, but the comparison matches set-ups by name. Only the
// AT-502 with propeller at 3 m and 4 m/s, the helicopter, the new file and the 3 m/s boom get a
// spray block.
std::vector<SetUp> setUps() {
    std::vector<SetUp> v;
    struct Flight {
        double height, wind;
    };
    // Each of these four flights is built twice, with and without the propeller, giving eight
    // AT-502 set-ups.
    const Flight flights[] = {{1.5, 4.0}, {3.0, 4.0}, {5.0, 4.0}, {3.0, 7.0}};
    for (const bool propeller : {true, false})
        for (const Flight& f : flights) {
            ScenarioBuilder b = tqtest::at502(tqtest::aerialTrial());
            b.releaseHeight(f.height).windSpeed(f.wind);
            char name[96];
            // %g drops trailing zeros, so the height 3.0 reads "3 m" and the second pass's name
            // is, for example, "AT-502 without propeller, 1.5 m, 4 m/s".
            std::snprintf(name, sizeof name, "AT-502%s, %g m, %g m/s", propeller ? "" : " without propeller", f.height,
                          f.wind);
            // The exact float test holds because f.height and f.wind are copied unchanged from the
            // literals above.
            v.push_back({name, propeller ? b : withoutPropeller(b), propeller && f.height == 3.0 && f.wind == 4.0});
        }
    {
        ScenarioBuilder b = tqtest::at502(tqtest::aerialTrial());
        b.f32(L::ud::Meteorology + L::met::WindDir, 90.0);
        v.push_back({"AT-502, 3 m, 4 m/s, wind from +90 degrees", b});
    }
    v.push_back({"Bell 47G-3B at 370 rpm, 3 m, 4 m/s", tqtest::bell47(tqtest::aerialTrial(), 370.0), true});
    v.push_back({"new file (forest)", ScenarioBuilder(), true});
    v.push_back({"ground boom 0.5 m, 3 m/s", tqtest::groundTrial(0.5, 200.0, 3.0), true});
    v.push_back({"ground boom 0.5 m, 1 m/s", tqtest::groundTrial(0.5, 200.0, 1.0)});
    {
        ScenarioBuilder b;
        b.heightCanopy(2.0).releaseHeight(5.0).stability(6);
        v.push_back({"2 m crop, 5 m release, stable", b});
    }
    // Others the tests build: the default fixed wing, a fine log-normal
    // spectrum, canopies of other kinds, a boom over a crop, the peer's
    // set-up, a dry product, clouds the time limit once stopped short.
    v.push_back({"aerial trial (default fixed wing), 3 m, 4 m/s", tqtest::aerialTrial()});
    v.push_back({"log-normal fixed wing, 40 classes", tqtest::logNormalFixedWing(true)});
    {
        ScenarioBuilder b = tqtest::aerialTrial();
        b.sprayLines(1).stability(6).evaporates(false);
        v.push_back({"aerial trial, one line, stable, no evaporation", b});
    }
    {
        ScenarioBuilder b;
        b.i16(L::ud::Canopy + L::can::Type, 2).i16(L::ud::Canopy + L::can::LAISource, 2);
        b.f32(L::ud::Canopy + L::can::CanopyHeight, 24.32);
        v.push_back({"leaf area profile canopy", b});
    }
    {
        ScenarioBuilder b;
        b.groundBoom(0.8, 12.0).windSpeed(3.0).sprayLines(6).heightCanopy(0.4);
        v.push_back({"ground boom 0.8 m over a 0.4 m crop", b});
    }
    v.push_back({"peer set-up, boom 1 m, 150 um, 2 m/s", tqtest::peerSetUp(1.0, 150.0, 2.0)});
    {
        ScenarioBuilder b = tqtest::aerialTrial();
        b.i16(L::ud::ApplicationType, 1);
        v.push_back({"dry product from a venturi spreader, 3 m", b});
    }
    // Those of the time limit's table that the set-ups above do not hold.
    for (tqtest::TimeLimitCase& c : tqtest::timeLimitCases())
        if (std::none_of(v.begin(), v.end(), [&](const SetUp& u) { return u.scenario.image() == c.scenario.image(); }))
            v.push_back({std::string("time limit: ") + c.name, c.scenario});
    return v;
}

// ---- the dump ---------------------------------------------------------

const char* const kCurveNames[31] = {
    "deposition",
    "pond",
    "transport by height",
    "concentration by height",
    "COV by swath width",
    "mean deposition by swath width",
    "fraction aloft by distance",
    "stream deposition",
    "single pass",
    "",
    "deposition across the block",
    "canopy penetration",
    "accountancy by time: aloft",
    "accountancy by time: vapour",
    "accountancy by time: canopy",
    "accountancy by time: ground",
    "accountancy by height: aloft",
    "accountancy by height: vapour",
    "accountancy by height: canopy",
    "drop sizes: released",
    "drop sizes: downwind",
    "drop sizes: aloft",
    "accountancy by distance: aloft",
    "accountancy by distance: vapour",
    "accountancy by distance: canopy",
    "accountancy by distance: ground",
    "area coverage",
    "drop sizes: canopy",
    "nominal application layout",
    "number deposition",
    "drop sizes: at a point",
};

// Writes tab-separated lines, one per value. An S line carries the set-up's name. N is set-up,
// label, value. C is set-up, label, index, x, y. T is set-up, label, index, text. Every value is
// printed with nine significant figures.
class Dump {
public:
    explicit Dump(std::FILE* f) : f_(f) {}
    // It has to be called before number, curve or text for that set-up, because they tag their
    // lines with the stored name.
    void setUp(const std::string& name) {
        name_ = name;
        std::fprintf(f_, "S\t%s\n", name.c_str());
    }
    void number(const std::string& label, double v) {
        std::fprintf(f_, "N\t%s\t%s\t%.9g\n", name_.c_str(), label.c_str(), v);
    }
    template <class X, class Y>
    void curve(const std::string& label, const X& x, const Y& y, size_t count) {
        for (size_t i = 0; i < count; ++i)
            std::fprintf(f_, "C\t%s\t%s\t%zu\t%.9g\t%.9g\n", name_.c_str(), label.c_str(), i, double(x[i]),
                         double(y[i]));
        // An empty curve still gets one line, with "-" in place of the index, so the reader
        // records that the quantity exists with no points.
        if (count == 0) std::fprintf(f_, "C\t%s\t%s\t-\n", name_.c_str(), label.c_str());
    }
    void text(const std::string& label, size_t i, const std::string& s) {
        std::fprintf(f_, "T\t%s\t%s\t%zu\t%s\n", name_.c_str(), label.c_str(), i, s.c_str());
    }

private:
    std::FILE* f_;
    std::string name_;
};

// A message as a line: status, slot, value kind, the three values, text.
void messages(Dump& d, const std::string& label, const std::vector<tqtest::Message>& list) {
    for (size_t i = 0; i < list.size(); ++i) {
        const tqtest::Message& m = list[i];
        char head[160];
        // The head buffer only holds the numeric fields; the message text is appended as a string
        // afterwards, so it can be of any length.
        std::snprintf(head, sizeof head, "%d %d %d %.9g %.9g %.9g ", m.status, m.slot, m.valueKind,
                      double(m.limits[0]), double(m.limits[1]), double(m.limits[2]));
        d.text(label, i, head + m.text);
    }
}

// The labels written here must be distinct within one set-up, since read rejects a second N line
// with the same label.
void dumpRun(Dump& d, const tqtest::RunOutput& r, const std::vector<tqtest::Message>& notes) {
    d.number("check passed", r.checkPassed ? 1 : 0);
    messages(d, "input check", r.messages);
    messages(d, "run notes", notes);
    d.number("range flag", r.rangeFlag);
    d.number("application efficiency", r.appEff);
    d.number("downwind deposition", r.downwindDep);
    d.number("airborne drift", r.airborneDrift);
    d.number("evaporated", r.evapFrac);
    d.number("canopy deposition", r.canDep);
    d.number("COV", r.cov);
    d.number("mean deposition", r.meanDep);
    d.number("spray lines", r.sprayLines);
    // The clamp writes nothing for a negative line count and at most 50 repetitions, so reps is
    // never indexed past 49.
    for (int l = 0; l < std::clamp<int>(r.sprayLines, 0, 50); ++l)
        d.number("repetitions of line " + std::to_string(l + 1), r.reps[static_cast<size_t>(l)]);
    d.curve("drop classes (diameter, cumulative work)", r.diameters, r.work, r.diameters.size());
    for (int code = 0; code <= 30; ++code) {
        // Code 9 has an empty name in kCurveNames and is left out of the dump.
        if (code == 9) continue;
        const auto& x = r.x[static_cast<size_t>(code)];
        d.curve(std::to_string(code) + " " + kCurveNames[code], x, r.y[static_cast<size_t>(code)], x.size());
    }
}

// The far-field extension of the run just made, its options automatic.
void dumpExtension(Dump& d, ScenarioBuilder& b) {
    int32_t flags[3] = {0, 0, 0}, none = 0, n = 0;
    float values[3] = {0, 0, 0}, nx = 0, ny = 0;
    std::vector<float> dia(201), work(201);
    // tqgsin reports the count n; tqdrop is then called once for each k from 1 to n, and only
    // after that does tqgsgo fill the curve.
    tqgsin(b.data(), flags, values, &none, &nx, &ny, &n, dia.data(), work.data());
    for (int32_t k = 1; k <= n; ++k) tqdrop(&k);
    int32_t count = 0;
    std::vector<float> x(4901), y(4901);
    tqgsgo(&count, x.data(), y.data());
    // The count is clamped to the 4901-point buffers, so a larger reported count never reads past
    // x or y.
    d.curve("far-field extension", x, y, static_cast<size_t>(std::clamp(count, 0, 4901)));
}

// The stream assessment's four automatic curves on the run's stream
// deposition and single pass.
void dumpStream(Dump& d, ScenarioBuilder& b, const tqtest::RunOutput& r) {
    tqtest::Call c;
    c.scenario = b;
    c.x = r.x[7];
    c.y = r.y[7];
    // aux is kept the same length as the stream curve. If the single pass (curve 8) has 80 points
    // and curve 7 has 100, the last 20 stay zero; if curve 8 is longer, it is cut at 100.
    c.aux.assign(c.x.size(), 0.0f);
    std::copy_n(r.y[8].begin(), std::min(r.y[8].size(), c.aux.size()), c.aux.begin());
    // When the run has no stream deposition curve, none of the stream's labels appear for this
    // set-up.
    if (c.x.empty()) return;
    c.mode = 2;
    d.number("stream: status", c.run());
    for (int i = 0; i < 3; ++i) d.number("stream: single " + std::to_string(i), c.single[i]);
    d.number("stream: curves", c.curveCount);
    // At most four curves are read, whatever curveCount reports.
    for (int i = 0; i < std::clamp(c.curveCount, 0, 4); ++i) {
        d.number("stream: curve value " + std::to_string(i), c.curveValue[i]);
        d.number("stream: discharge " + std::to_string(i), c.discharge[i]);
        const auto points = c.curve(i);
        std::vector<double> x, y;
        // Splits each (x, y) pair into the two arrays that Dump::curve indexes.
        for (const auto& [a, b] : points) {
            x.push_back(a);
            y.push_back(b);
        }
        d.curve("stream: curve " + std::to_string(i), x, y, x.size());
    }
    d.curve("stream: initial (time, distance)", c.initialTime, c.initialDistance,
            static_cast<size_t>(std::clamp(c.initialCount, 0, 50)));
}

// A block 500 m along the lines and three swaths deep, a receptor either
// side of it and one in it, its area coverage.
void dumpBlock(Dump& d, ScenarioBuilder& b) {
    // With a swath of 20 m, w is 60, so the block is 500 m by 60 m. The middle receptor sits at y
    // 30, and the area runs from 100 to 400 m along the lines and from y -50 to 110.
    const float w = 3.0f * L::f32(b.data(), L::ud::Control + L::ctl::SwathWidth);
    tqtest::BlockInput in;
    in.block = {{0, 0}, {500, 0}, {500, w}, {0, w}};
    in.receptors = {{0, 250, -20, 0, 0, 0, 1, 0}, {0, 250, 0.5f * w, 0, 0, 0, 1, 0}, {0, 250, -20, 1, 0, 1, 0, 0}};
    in.area = {{100, -50}, {400, -50}, {400, w + 50}, {100, w + 50}};
    const tqtest::BlockOutput out = tqtest::blockSequence(b.data(), in);
    d.curve("spray block: receptors (index, deposit)", std::vector<double>{0, 1, 2}, out.receptorDeposits,
            out.receptorDeposits.size());
    d.number("spray block: maximum", out.maxDeposition);
    d.number("spray block: coverage area", out.coverageArea);
    d.number("spray block: coverage level", out.coverageLevel);
    for (size_t i = 0; i < out.levels.size(); ++i) d.number("spray block: level " + std::to_string(i), out.levels[i]);
    for (int j = 0; j < out.ny; ++j) {
        // The grid is row after row, nx values each, so row j spans [j·nx, (j+1)·nx).
        std::vector<float> row(out.grid.begin() + static_cast<long>(j) * out.nx,
                               out.grid.begin() + static_cast<long>(j + 1) * out.nx);
        // The row's y is part of the label. A changed grid y therefore shows as a quantity found
        // in one dump only, not as a numeric difference.
        d.curve("spray block: grid row " + std::to_string(j) + " at y " + std::to_string(out.gridY[size_t(j)]),
                out.gridX, row, row.size());
    }
}

// Returns 2 when the output cannot be opened or committed. Progress goes to stderr so it stays out
// of the dump.
int dump(const std::string& path) {
    SqlOutput out(path);  // written beside and renamed over, as the generators write theirs
    if (!out) return 2;
    Dump d(out.file());
    for (SetUp& s : setUps()) {
        std::cerr << s.name << "\n";
        d.setUp(s.name);
        const tqtest::RunOutput r = tqtest::runSequence(s.scenario.data());
        dumpRun(d, r, tqtest::runNotes());
        // A set-up whose input check fails gets only its run section. The extension, stream and
        // block come after the run of the same set-up and are skipped for it.
        if (!r.checkPassed) continue;
        dumpExtension(d, s.scenario);
        dumpStream(d, s.scenario, r);
        if (s.block) dumpBlock(d, s.scenario);
    }
    return out.commit() ? 0 : 2;
}

// ---- the comparison -----------------------------------------------------

// One quantity of one set-up: a number, a curve's points or lines of text.
struct Quantity {
    // kind is the line's letter, N, C or T. A number is kept as y[0].
    char kind = 'N';
    std::vector<double> x, y;
    std::vector<std::string> text;
};
struct DumpFile {
    std::vector<std::string> setUps;
    // Labels are kept as first seen, so the report follows the order in which the dump was
    // written.
    std::map<std::string, std::vector<std::string>> order;  // labels by set-up, as first seen
    std::map<std::pair<std::string, std::string>, Quantity> q;
};

// Every tab splits, and empty fields are kept: "a\t\tb" gives {"a", "", "b"}, a line without a tab
// gives one field, and an empty line gives {""}.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> f;
    size_t a = 0;
    for (size_t b; (b = line.find('\t', a)) != std::string::npos; a = b + 1) f.push_back(line.substr(a, b - a));
    f.push_back(line.substr(a));
    return f;
}

// Only a fully consumed, non-empty string counts: "1.5x" and "" fail. strtod also accepts nan and
// inf.
bool number(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size();
}

// Any malformed line rejects the whole file, blank lines included, because an empty line has one
// field and no S.
bool read(const std::string& path, DumpFile& d) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << "Cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::vector<std::string> f = fields(line);
        auto bad = [&] {
            std::cerr << path << ":" << n << ": not a line of an engine dump\n";
            return false;
        };
        if (f[0] == "S" && f.size() == 2) {
            d.setUps.push_back(f[1]);
            continue;
        }
        // Every line except an S line needs at least set-up, label and a fourth field, and a
        // one-letter kind.
        if (f.size() < 4 || f[0].size() != 1) return bad();
        const auto key = std::make_pair(f[1], f[2]);
        auto [it, fresh] = d.q.try_emplace(key);
        if (fresh) {
            it->second.kind = f[0][0];
            d.order[f[1]].push_back(f[2]);
        } else if (it->second.kind != f[0][0]) {
            return bad();
        }
        Quantity& q = it->second;
        double a = 0, b = 0;
        // A number is taken only on its key's first line, so a repeated N label fails. A C line
        // with "-" leaves the curve empty. Points are appended in file order, and the written
        // index is not checked.
        if (f[0] == "N" && f.size() == 4 && fresh && number(f[3], a)) {
            q.y.push_back(a);
        } else if (f[0] == "C" && f.size() == 4 && f[3] == "-") {
        } else if (f[0] == "C" && f.size() == 6 && number(f[4], a) && number(f[5], b)) {
            q.x.push_back(a);
            q.y.push_back(b);
        } else if (f[0] == "T" && f.size() >= 5) {
            // Text may hold tabs. Fields from the fifth onward are joined back with tabs to
            // restore it.
            std::string t = f[4];
            for (size_t i = 5; i < f.size(); ++i) t += "\t" + f[i];
            q.text.push_back(t);
        } else {
            return bad();
        }
    }
    return true;
}

// |a - b| against scale; NaN on one side only is as far apart as can be.
double apart(double a, double b, double scale) {
    // Equal values, including two infinities of one sign, and two NaNs count as no difference.
    if (a == b || (std::isnan(a) && std::isnan(b))) return 0.0;
    if (std::isnan(a) || std::isnan(b) || !std::isfinite(a - b)) return HUGE_VAL;
    // A zero scale with unequal values counts as infinitely apart. Example: 1.0 against 1.000002
    // with scale 1.000002 gives about 2e-6, which is flagged.
    return scale > 0 ? std::fabs(a - b) / scale : HUGE_VAL;
}

// The largest difference of two quantities, relative to a number's size or
// a curve's peak (and its span in x), and a word on where.
double difference(const Quantity& a, const Quantity& b, std::string& where) {
    char buf[160];
    // For text, the first line that differs or is missing on one side reports infinity and quotes
    // both sides.
    if (a.kind == 'T') {
        for (size_t i = 0; i < std::max(a.text.size(), b.text.size()); ++i)
            if (i >= a.text.size() || i >= b.text.size() || a.text[i] != b.text[i]) {
                where = "line " + std::to_string(i) + ": \"" + (i < a.text.size() ? a.text[i] : "") + "\" against \"" +
                        (i < b.text.size() ? b.text[i] : "") + "\"";
                return HUGE_VAL;
            }
        return 0.0;
    }
    if (a.kind == 'N') {
        // read always stores one value for an N, so the NaN fallback only fills an absent value.
        const double x = a.y.empty() ? NAN : a.y[0], y = b.y.empty() ? NAN : b.y[0];
        std::snprintf(buf, sizeof buf, "%.9g against %.9g", x, y);
        where = buf;
        // The scale is the larger magnitude: 100 against 100.00005 gives 5e-7, under kFlag.
        return apart(x, y, std::max(std::fabs(x), std::fabs(y)));
    }
    double peak = 0, span = 0;
    // Peak and span are taken over both dumps, so one scale serves both. If every y is zero, any
    // changed y becomes infinite.
    for (const Quantity* q : {&a, &b}) {
        for (double v : q->y) peak = std::max(peak, std::fabs(v));
        for (double v : q->x) span = std::max(span, std::fabs(v));
    }
    double worst = 0;
    size_t at = 0;
    const size_t n = std::min(a.y.size(), b.y.size());
    for (size_t i = 0; i < n; ++i) {
        // A point's difference is the larger of its x difference, relative to the span, and its y
        // difference, relative to the peak.
        const double d = std::max(apart(a.x[i], b.x[i], span), apart(a.y[i], b.y[i], peak));
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    // A change in point count outranks any point difference, so the worst point found above is
    // dropped.
    if (a.y.size() != b.y.size()) {
        std::snprintf(buf, sizeof buf, "%zu points against %zu", a.y.size(), b.y.size());
        where = buf;
        return HUGE_VAL;
    }
    if (worst > 0) {
        std::snprintf(buf, sizeof buf, "point %zu: (%.9g, %.9g) against (%.9g, %.9g)", at, a.x[at], a.y[at], b.x[at],
                      b.y[at]);
        where = buf;
    }
    return worst;
}

int compare(const std::string& pathA, const std::string& pathB) {
    DumpFile a, b;
    if (!read(pathA, a) || !read(pathB, b)) return 2;
    // Set-ups of the first dump come first, in their order, followed by any found only in the
    // second.
    std::vector<std::string> names = a.setUps;
    for (const std::string& s : b.setUps)
        if (std::find(names.begin(), names.end(), s) == names.end()) names.push_back(s);
    int compared = 0, differing = 0, flagged = 0;
    for (const std::string& s : names) {
        std::cout << s << "\n";
        // operator[] gives an empty label list for a set-up that one dump lacks.
        std::vector<std::string> labels = a.order[s];
        for (const std::string& l : b.order[s])
            if (std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
        for (const std::string& l : labels) {
            const auto ia = a.q.find({s, l}), ib = b.q.find({s, l});
            ++compared;
            std::string where;
            double d;
            // A quantity present on one side only is infinitely apart. The message names the file
            // that has it.
            if (ia == a.q.end() || ib == b.q.end()) {
                d = HUGE_VAL;
                where = ia == a.q.end() ? "only in " + pathB : "only in " + pathA;
            } else if (ia->second.kind != ib->second.kind) {
                d = HUGE_VAL;
                where = "of another kind";
            } else {
                d = difference(ia->second, ib->second, where);
            }
            // Any nonzero difference counts as differing; only those over kFlag are flagged.
            if (d > 0) ++differing;
            if (d > kFlag) ++flagged;
            char rel[32];
            std::snprintf(rel, sizeof rel, "%.3g", d);
            std::cout << "  " << l << ": " << (d == 0 ? std::string("identical") : std::string(rel) + ", " + where)
                      << (d > kFlag ? "  <-- beyond 1e-6" : "") << "\n";
        }
    }
    std::cout << compared << " quantities over " << names.size() << " set-ups: ";
    if (differing == 0) std::cout << "identical\n";
    else std::cout << differing << " differ, " << flagged << " by more than 1e-6\n";
    // The exit status follows "differing", not "flagged", so a difference below 1e-6 still returns
    // 1.
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    // Any other argument count or mode prints the usage and returns 2.
    if (mode == "--dump" && argc == 3) return dump(argv[2]);
    if (mode == "--compare" && argc == 4) return compare(argv[2], argv[3]);
    std::cerr << "usage: " << argv[0] << " --dump FILE\n"
              << "       " << argv[0] << " --compare BEFORE AFTER\n"
              << "--compare exits 0 when the two dumps are identical, 1 when they differ, 2 when one cannot be read\n";
    return 2;
}

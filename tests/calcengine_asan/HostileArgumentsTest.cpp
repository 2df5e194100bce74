// Arguments no window sends but a caller can: values that are no number or
// infinite (1e39 typed into a box becomes infinity as a float) and counts
// beyond the arrays. Each call must answer with the function's error, and
// the sanitizers see that nothing is read past an array.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "../calcengine/ScenarioBuilder.h"
#include "../calcengine/StreamCall.h"
#include "tolmex32.h"

using tqtest::Call;
using tqtest::ScenarioBuilder;

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();
// As the program reads "1e39" from a box: beyond the float range.
const float Typed1e39 = std::strtof("1e39", nullptr);
const float kHostile[] = {NaN, Inf, -Inf, Typed1e39};

std::string show(float v) { return std::isnan(v) ? "NaN" : std::to_string(v); }

// ---- Stream assessment -------------------------------------------------------

// A stream deposition curve of four points: the engine's copy of it is then
// exactly four long, so a look-up past its end reads outside the allocation.
Call shortCurve() {
    Call c;
    c.x = {0, 265, 530, 795};
    c.y = {0.05f, 0.02f, 0.01f, 0.005f};
    c.aux = {0.01f, 0.004f, 0.002f, 0.001f};
    c.control[0] = 100;
    return c;
}

struct StreamArgument {
    const char* name;     // as the limit message names it
    const char* notANumber;  // the text error for a value that is no number
    float Call::*field;
    int controlIndex;     // or a control value (field null), in mode `mode`
    int mode;
};

TEST(HostileArguments, StreamRefusesEveryValueThatIsNoFiniteNumberFirst) {
    const StreamArgument arguments[] = {
        {"Stream width (m)", "Stream width is not a number", &Call::width, 0, 0},
        {"Stream depth (m)", "Stream depth is not a number", &Call::depth, 0, 0},
        {"Stream flow rate (m3/s)", "Stream flow rate is not a number", &Call::flow, 0, 0},
        {"Distance to stream center (m)", "Stream distance is not a number", &Call::distance, 0, 0},
        {"Spray line length (m)", "Spray line length is not a number", &Call::lineLength, 0, 0},
        {"Turn-around time (s)", "Turn-around time (s) is not a number", &Call::turnTime, 0, 0},
        {"Riparian interception factor", "Interception factor is not a number", &Call::ripFact, 0, 0},
        {"Decay rate (1/day)", "Decay rate (1/day) is not a number", &Call::decay, 0, 0},
        {"Recharge rate (m3/s/km)", "Recharge rate is not a number", &Call::recharge, 0, 0},
        {"Time (s)", "Time (s) is not a number", nullptr, 0, 0},
        {"Downstream distance (m)", "Downstream distance is not a number", nullptr, 1, 1},
        {"Time (s)", "Time (s) is not a number", nullptr, 2, 1},
    };
    for (const StreamArgument& arg : arguments)
        for (float v : kHostile) {
            SCOPED_TRACE(std::string(arg.name) + " = " + show(v));
            Call c = shortCurve();
            c.mode = arg.mode;
            c.given = arg.mode == 0 ? 0 : 1;
            if (arg.mode == 1) c.control[2] = 600;
            if (arg.field) c.*arg.field = v;
            else c.control[arg.controlIndex] = v;
            for (int repeat = 0; repeat < 2; ++repeat) {  // an error is sent again, never passed
                c.once();
                if (std::isnan(v)) {
                    EXPECT_EQ(c.status, 4);
                    EXPECT_EQ(c.message(), arg.notANumber);
                } else {
                    EXPECT_EQ(c.status, 2);
                    // The units in the text are as the engine labels them.
                    EXPECT_EQ(c.message().substr(0, c.message().find(" (")),
                              std::string(arg.name).substr(0, std::string(arg.name).find(" (")));
                    EXPECT_EQ(c.limits[0], v) << "the value as it is held";
                    EXPECT_LT(c.limits[1], c.limits[2]);
                }
                EXPECT_EQ(c.state, 0);
            }
            EXPECT_EQ(c.initialCount, 0) << "no results beside an error";
            EXPECT_EQ(c.single[0], -1.0f);
        }
}

// ---- Counts beyond the arrays --------------------------------------------------

// Swath curves of exactly 4900 points, as the run returns them at most.
struct SwathCurves {
    std::vector<float> cov, width, mean;
    SwathCurves() : cov(4900), width(4900), mean(4900) {
        for (size_t i = 0; i < 4900; ++i) {
            width[i] = 0.5f * static_cast<float>(i + 1);
            cov[i] = 0.01f * static_cast<float>(i) / 49.0f;
            mean[i] = 1.0f / (1.0f + 0.01f * static_cast<float>(i));
        }
    }
    // COV and mean deposition at a width, from count points.
    std::pair<float, float> at(int32_t count, float w) {
        int32_t kind = 1;
        float c = -2, mw = w, m = -2;
        tqcov(&count, cov.data(), width.data(), mean.data(), &kind, &c, &mw, &m);
        return {c, m};
    }
};

TEST(HostileArguments, SwathCurveCountsBeyondTheirCapacityReadOnlyIt) {
    SwathCurves s;
    const auto full = s.at(4900, 2000.0f);
    ASSERT_GE(full.first, 0.0f);
    for (int32_t count : {4901, 10000, INT_MAX}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(s.at(count, 2000.0f), full) << "clamped to 4900";
    }
    EXPECT_EQ(s.at(-5, 2000.0f), std::make_pair(-1.0f, -1.0f)) << "a negative count is no curve";
}

// ---- Every other Toolbox function ---------------------------------------------

// One function's answer to a value in one argument: true when it gave its
// error answer. A value the function takes must not be refused, so each case
// also shows that the error answer is not what it always gives.
struct ScalarCase {
    const char* what;
    float usual;
    std::function<bool(float)> refused;
};

ScenarioBuilder smallScenario() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).nozzles(6, 6.0).sprayLines(2).maxDistance(100.0).allSlots(200.0, 2.4, 5);
    return b;
}

// Sets a run of the scenario up without computing it: the barrier then
// computes the scenario itself, whatever ran before.
void setUpRun(ScenarioBuilder b) {
    int32_t run = 0;
    tqinit(b.data(), &run);
}

// The number of points of a fitted curve.
int32_t curveFitPoints(int32_t type, std::array<float, 3> abc) {
    int32_t n = -1;
    std::vector<float> x(4900), y(4900);
    tqscf(&type, &abc[0], &abc[1], &abc[2], &n, x.data(), y.data());
    return n;
}

// The interception factor of a barrier in the drift of a scenario set up.
float barrierFactor(float height, float porosity, float size, int32_t type) {
    setUpRun(smallScenario());
    float distance = 50, factor = -1;
    tqrbr(&height, &porosity, &size, &type, &distance, &factor);
    return factor;
}

// A spray block of 100 m by 100 m set up and computed, as the details
// window does; its number of drop classes, 0 when it set nothing up.
int32_t sprayBlock(ScenarioBuilder& b, float corner, float direction, int32_t num, int32_t den, int32_t component) {
    float x[4] = {0, corner, 100, 0}, y[4] = {0, 0, 100, 100}, levels[5] = {};
    int32_t n = 4, autoLevels = 1, classes = -1;
    float d[300], w[300];
    tqsbin(b.data(), &n, x, y, &direction, &autoLevels, levels, &num, &den, &component, &classes, d, w);
    for (int32_t k = 1; k <= classes; ++k) tqdrop(&k);
    return classes;
}

float gridMaximum() {
    int32_t nx = 10, ny = 10;
    std::vector<float> gx(10), gy(10), g(100);
    float levels[5] = {}, top = -1;
    tqsend(&nx, &ny, gx.data(), gy.data(), g.data(), levels, &top);
    return top;
}

TEST(HostileArguments, NonFiniteScalarsGetEachFunctionsErrorAnswer) {
    const std::vector<ScalarCase> cases = {
        {"curve fit A", 0.01f, [](float v) { return curveFitPoints(0, {v, 1, 1}) == 0; }},
        {"curve fit B", 1.0f, [](float v) { return curveFitPoints(2, {1, v, 0}) == 0; }},
        {"curve fit C", 1.0f, [](float v) { return curveFitPoints(1, {0, 0, v}) == 0; }},
        {"barrier height", 5.0f, [](float v) { return barrierFactor(v, 0.5f, 0.01f, 1) == 0.0f; }},
        {"barrier porosity", 0.5f, [](float v) { return barrierFactor(5, v, 0.01f, 1) == 0.0f; }},
        {"barrier element size", 0.01f, [](float v) { return barrierFactor(5, 0.5f, v, 1) == 0.0f; }},
        {"swath statistics COV", 0.3f, [](float v) {
             SwathCurves s;
             int32_t n = 4900, kind = 0;
             float width = -2, mean = -2;
             tqcov(&n, s.cov.data(), s.width.data(), s.mean.data(), &kind, &v, &width, &mean);
             return width == -1.0f && mean == -1.0f;
         }},
        {"deposition assessment water depth", 2.0f, [](float v) {
             ScenarioBuilder b;
             float x[3] = {0, 100, 200}, y[3] = {0.1f, 0.01f, 0.001f};
             int32_t n = 3, body = 0, input = 0, outCount = 0;
             float width = 20, strip = 20, distance = 50, dep = -2, conc = -2, ox[3], oy[3];
             tqdapt(b.data(), &n, x, y, &body, &input, &width, &v, &strip, &distance, &dep, &conc, &outCount, ox, oy);
             return dep > 0 && conc == -1.0f;
         }},
        {"Gaussian mixing height", 500.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             int32_t flags[3] = {0, 0, 1}, near = 0, classes = -1, count = -1;
             float values[3] = {0, 0, v}, nx[1], ny[1], d[201], w[201];
             tqgsin(b.data(), flags, values, &near, nx, ny, &classes, d, w);
             std::vector<float> x(4901), y(4901);
             tqgsgo(&count, x.data(), y.data());
             return classes == 0 && count == 0;
         }},
        {"multiple application temperature", 20.0f, [](float v) {
             int32_t tier = 3, events = 1, years = 10, speed = 5, flag = -1, length = -1;
             float humidity = 50, limits[3];
             char text[40];
             std::vector<float> table(720, 0.01f);
             tqsmck(&tier, &v, &humidity, &events, &years, table.data(), &speed, &flag, limits, text, &length);
             const std::string t(text, static_cast<size_t>(length));
             if (std::isnan(v)) return flag == 1 && t == "Temperature is not a number";
             return flag == 2 && limits[0] == v && t == "Temperature (deg C)";
         }},
        {"monthly temperature", 20.0f, [](float v) {
             std::vector<float> t(12, 15.0f), h(12, 60.0f), table(720);
             std::vector<int16_t> frequency(36 * 20 * 12, 1);
             t[6] = v;
             int32_t direction = 0, speed = 5, first = 6, last = 8;
             float temperature = 0, humidity = 0;
             tqwdrs(&direction, t.data(), h.data(), &speed, frequency.data(), &first, &last, &temperature, &humidity,
                    table.data());
             // No number in, none out: never a temperature of 0.
             return std::isnan(v) ? std::isnan(temperature) : temperature == v;
         }},
        {"spray block corner", 100.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             return sprayBlock(b, v, 0, 1, 1, 2) == 0 && gridMaximum() == 0.0f;
         }},
        {"spray block flight direction", 30.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             return sprayBlock(b, 100, v, 1, 1, 2) == 0 && gridMaximum() == 0.0f;
         }},
        {"spray block wind direction", -60.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             const int32_t classes = sprayBlock(b, 100, 0, 1, 1, 2);
             tqswd(&v);
             for (int32_t k = 1; k <= classes; ++k) tqdrop(&k);
             return classes > 0 && gridMaximum() == 0.0f;
         }},
        {"point to terrain", 10.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             if (sprayBlock(b, 100, 30, 1, 1, 2) == 0) return false;
             float x = v, y = 5;
             tqrtrn(&x, &y);
             return (std::isnan(v) ? std::isnan(x) : x == v) && y == 5.0f;
         }},
        {"area coverage corner", 90.0f, [](float v) {
             ScenarioBuilder b = smallScenario();
             if (sprayBlock(b, 100, 0, 1, 1, 2) == 0) return false;
             int32_t nx = 10, ny = 10, corners = 3;
             std::vector<float> gx(10), gy(10), g(100);
             float levels[5] = {}, top = 0, area = -1, level = -1;
             tqsend(&nx, &ny, gx.data(), gy.data(), g.data(), levels, &top);
             float ax[3] = {10, v, 50}, ay[3] = {10, 10, 90};
             tqarea(&nx, &ny, gx.data(), gy.data(), g.data(), &corners, ax, ay, &area, &level);
             return area == 0.0f && level == 0.0f;
         }},
    };
    for (const ScalarCase& c : cases) {
        EXPECT_FALSE(c.refused(c.usual)) << c.what << ": a usual value is taken";
        for (float v : kHostile) EXPECT_TRUE(c.refused(v)) << c.what << " = " << show(v);
    }
}

// Codes and fractions outside their ranges credit no barrier.
TEST(HostileArguments, BarrierValuesOutsideTheirRanges) {
    for (float porosity : {-0.5f, 1.5f}) EXPECT_EQ(barrierFactor(5, porosity, 0.01f, 1), 0.0f) << porosity;
    for (int32_t type : {-1, 3}) EXPECT_EQ(barrierFactor(5, 0.5f, 0.01f, type), 0.0f) << type;
    EXPECT_GT(barrierFactor(5, 0.5f, 0.01f, 2), 0.0f) << "a sphere is known";
}

}  // namespace

// The input check's remarks: which value, which status, which limits, in
// which unit system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

struct Case {
    const char* name;
    std::function<void(ScenarioBuilder&)> change;
    int units;
    int status, valueKind;
    const char* text;  // the message text, up to its length
    float value, min, max;
};

// A valid aerial scenario without canopy to vary.
ScenarioBuilder bare() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0);
    return b;
}

class InputCheck : public ::testing::TestWithParam<Case> {};

TEST_P(InputCheck, ReportsTheValueWithItsLimits) {
    const Case& c = GetParam();
    ScenarioBuilder b = bare();
    c.change(b);
    const std::vector<Message> messages = checkSequence(b.data(), 0, c.units);
    ASSERT_FALSE(messages.empty());
    const Message* found = nullptr;
    for (const Message& m : messages) {
        EXPECT_GE(m.status, 0);
        EXPECT_LE(m.status, 5);
        if (m.text == c.text) found = &m;
    }
    ASSERT_NE(found, nullptr) << "no message \"" << c.text << "\"; last: " << messages.back().text;
    EXPECT_EQ(found->status, c.status);
    EXPECT_EQ(found->valueKind, c.valueKind);
    const float tol = 1e-3f * std::max(1.0f, std::fabs(c.max));
    EXPECT_NEAR(found->limits[0], c.value, tol);
    EXPECT_NEAR(found->limits[1], c.min, tol);
    EXPECT_NEAR(found->limits[2], c.max, tol);
    // An error ends the sequence; warnings let it run to its end.
    if (c.status == 2) {
        EXPECT_EQ(messages.back().status, 2);
    } else {
        EXPECT_EQ(messages.back().status, 3);
    }
}

const float nan = std::numeric_limits<float>::quiet_NaN();
const int met = L::ud::Meteorology, ctl = L::ud::Control;

INSTANTIATE_TEST_SUITE_P(
    Cases, InputCheck,
    ::testing::Values(
        // The two limits the description states.
        Case{"RoughnessWarningMetric", [](ScenarioBuilder& b) { b.roughness(0.1); }, 1, 1, 2,
             "Surface roughness (m)", 0.1f, 0.0001f, 0.0488f},
        Case{"RoughnessWarningEnglish", [](ScenarioBuilder& b) { b.roughness(0.1); }, 0, 1, 2,
             "Surface roughness (ft)", 0.32808f, 0.00032808f, 0.16010f},
        Case{"RoughnessError", [](ScenarioBuilder& b) { b.roughness(1.5); }, 1, 2, 2, "Surface roughness (m)",
             1.5f, 1e-6f, 1.0f},
        Case{"NoSprayLines", [](ScenarioBuilder& b) { b.sprayLines(0); }, 1, 2, 3, "Spray lines", 0, 1, 50},
        Case{"TooManySprayLines", [](ScenarioBuilder& b) { b.i16(ctl + L::ctl::SprayLines, 51); }, 1, 2, 3,
             "Spray lines", 51, 1, 50},
        // Values the model cannot compute with.
        Case{"CalmWindEnglish", [](ScenarioBuilder& b) { b.windSpeed(0.0); }, 0, 2, 2, "Wind speed (mph)", 0,
             0.001f / 0.44704f, 30.0f / 0.44704f},
        Case{"NotANumber", [](ScenarioBuilder& b) { b.windSpeed(nan); }, 1, 2, 1, "Wind speed is not a number",
             0, 0, 0},
        Case{"NegativeRelease", [](ScenarioBuilder& b) { b.releaseHeight(-1.0); }, 1, 2, 2, "Release height (m)",
             -1, 0, 500},
        Case{"HotAirEnglish", [](ScenarioBuilder& b) { b.temperature(50.0); }, 0, 1, 2, "Temperature (deg F)",
             122, 32, 104},
        Case{"FractionsDoNotAddUp",
             [](ScenarioBuilder& b) {
                 for (int i = 0; i < 32; ++i) b.f32(L::ud::DSD + L::dsd::Frac + 4 * i, 0.5 / 32);
             },
             1, 2, 2, "Volume fraction sum, DSD 1", 0.5f, 0.95f, 1.05f},
        Case{"EmptyDistribution", [](ScenarioBuilder& b) { b.i16(L::ud::DSD + L::dsd::NumDrop, 0); }, 1, 2, 3,
             "Drop size classes, DSD 1", 0, 1, 100},
        // Structure.
        Case{"Tier", [](ScenarioBuilder& b) { b.i16(L::ud::Tier, 0); }, 1, 2, 3, "Calculation tier", 0, 1, 3},
        Case{"NozzleCount", [](ScenarioBuilder& b) { b.i16(L::ud::Nozzles + L::noz::NumNozzles, 61); }, 1, 2, 3,
             "Number of nozzles", 61, 1, 60},
        Case{"NozzleSlot", [](ScenarioBuilder& b) { b.i16(L::ud::Nozzles + L::noz::NozzleType + 2 * 4, 3); }, 1,
             2, 3, "Nozzle type of nozzle 5", 3, 0, 2},
        Case{"Stability", [](ScenarioBuilder& b) { b.stability(7); }, 1, 2, 3, "Stability class", 7, 0, 6},
        // Warnings that let the run go on.
        Case{"WindAlongTheLines", [](ScenarioBuilder& b) { b.f32(met + L::met::WindDir, 0.0); }, 1, 1, 2,
             "Wind direction", 0, 30, 150},
        Case{"SprayingInsideTheCanopy", [](ScenarioBuilder& b) { b.heightCanopy(5.0); }, 1, 1, 2,
             "Release height inside the canopy (m)", 3, 5, 500},
        // The propeller's and rotor's figures, when their effect is computed:
        // a rotation rate checked in rpm between the bounds its advance ratio
        // and tip speed set (here 53.6 m/s, a 1.37 m propeller, a 7.5 m rotor).
        Case{"PropellerRadius", [](ScenarioBuilder& b) { b.f32(L::ud::Aircraft + L::ac::PropRad, 2.1); }, 1, 1, 2,
             "Propeller radius (m)", 2.1f, 0.8f, 2.0f},
        Case{"PropellerTooSlow", [](ScenarioBuilder& b) { b.f32(L::ud::Aircraft + L::ac::PropRPM, 100); }, 1, 2, 2,
             "Propeller speed (rpm)", 100, 391.24f, 3136.6f},
        Case{"PropellerTipBeyondSound", [](ScenarioBuilder& b) { b.f32(L::ud::Aircraft + L::ac::PropRPM, 3000); }, 1,
             1, 2, "Propeller speed (rpm)", 3000, 782.48f, 2390.8f},
        Case{"RotorTooSlow",
             [](ScenarioBuilder& b) {
                 b.i16(L::ud::Aircraft + L::ac::Type, 4).f32(L::ud::Aircraft + L::ac::PropRPM, 50);
             },
             1, 2, 2, "Rotor speed (rpm)", 50, 68.25f, 436.70f},
        // A propeller so poor that its torque would turn the air behind it
        // faster than its blades: 2 T V / (Omega² mdot R²), here 0.0146.
        Case{"PropellerTurningTheAirFasterThanItself",
             [](ScenarioBuilder& b) { b.f32(L::ud::Aircraft + L::ac::PropEff, 0.01); }, 1, 2, 2,
             "Propeller efficiency", 0.01f, 0.014624f, 1.0f},
        // A time limit shorter than the wind takes to carry the clouds of
        // the farthest line (19.5 swaths of 18.2882 m inside the edge) past
        // the 795 m limit at its speed at the 3 m release, by the log law
        // over 0.75 cm: 1 m/s × ln(3.0075/0.0075)/ln(2.0075/0.0075).
        Case{"TimeLimitShortOfTheWind", [](ScenarioBuilder& b) { b.windSpeed(1.0); }, 1, 1, 2,
             "Maximum compute time at this wind (s)", 600, 1151.6199f / 1.0723150f, 1800},
        Case{"FourEngines", [](ScenarioBuilder& b) { b.i16(L::ud::Aircraft + L::ac::NumEng, 4); }, 1, 1, 3,
             "Number of engines", 4, 1, 2},
        // A value near the top of the float range is shown as held.
        Case{"HugeRelease", [](ScenarioBuilder& b) { b.releaseHeight(3.2e38); }, 1, 2, 2, "Release height (m)",
             3.2e38f, 0, 500},
        // Two-value remark: the nozzle model's air speed against the aircraft's.
        Case{"ModelAirSpeed",
             [](ScenarioBuilder& b) {
                 b.i16(L::ud::DSD + L::dsd::Size + L::dsd::Source, 5);
                 b.f32(L::ud::VoskModel + L::vosk::Size + L::vosk::AirSpeed, 30.0);
                 b.i16(L::ud::Nozzles + L::noz::NozzleType, 1);
             },
             1, 4, 2, "Air speed differs from DSD 2 model (m/s)", 53.6f, 53.6f, 30.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The time limit is measured against the wind, not a fixed range: short of
// what the wind needs it is named, and only then (a short limit in a
// strong wind over a short distance passes).
TEST(InputCheckProtocol, TheTimeLimitIsMeasuredAgainstTheWind) {
    struct Case {
        double wind, limit, distance;
        int lines;
        bool warned;
    };
    const Case cases[] = {{1.0, 600, 795, 20, true},  {2.0, 600, 795, 20, false}, {4.0, 100, 795, 20, true},
                          {4.0, 600, 795, 20, false}, {10.0, 30, 100, 1, false},  {10.0, 5, 100, 1, true}};
    for (const Case& c : cases) {
        ScenarioBuilder b = bare();
        b.windSpeed(c.wind).sprayLines(c.lines).maxDistance(c.distance);
        b.f32(ctl + L::ctl::MaxComputeTime, c.limit);
        const std::vector<Message> messages = checkSequence(b.data());
        bool warned = false;
        for (const Message& m : messages) {
            EXPECT_NE(m.text, "Maximum compute time");
            if (m.text == "Maximum compute time at this wind (s)") {
                warned = true;
                EXPECT_EQ(m.status, 1);
                EXPECT_EQ(m.limits[0], static_cast<float>(c.limit));
                EXPECT_GT(m.limits[1], c.limit);
            }
        }
        EXPECT_EQ(warned, c.warned) << c.wind << " m/s, " << c.limit << " s";
        EXPECT_EQ(messages.back().status, 3);
    }
}

// A release height both outside its range and inside the canopy gives two
// remarks under two names, each listed once.
TEST(InputCheckProtocol, EachRemarkHasItsOwnName) {
    ScenarioBuilder b = bare();
    b.releaseHeight(0.5).heightCanopy(5.0);
    std::vector<std::string> texts;
    for (const Message& m : checkSequence(b.data(), 0, 0)) texts.push_back(m.text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Release height (ft)"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Release height inside the canopy (ft)"), texts.end());
    std::vector<std::string> sorted = texts;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a text came twice";
}

// A value beyond the float range, as the program holds it (an infinity) or
// as it shows it in feet, goes out as an infinity, not as a capped number;
// NaN is named as such.
TEST(InputCheckProtocol, ValuesBeyondTheFloatRangeAreNotCapped) {
    struct Row { double release; int units; const char* text; float value; };
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {inf, 1, "Release height (m)", inf},
        {-inf, 1, "Release height (m)", -inf},
        {3.0e38, 0, "Release height (ft)", inf},  // 9.8E+38 ft
        {3.0e38, 1, "Release height (m)", 3.0e38f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " " + std::to_string(r.release));
        ScenarioBuilder b = bare();
        b.releaseHeight(r.release);
        const std::vector<Message> messages = checkSequence(b.data(), 0, r.units);
        ASSERT_FALSE(messages.empty());
        const Message& m = messages.front();
        EXPECT_EQ(m.status, 2);
        EXPECT_EQ(m.valueKind, 2);
        EXPECT_EQ(m.text, r.text);
        EXPECT_EQ(m.limits[0], r.value);
    }
    ScenarioBuilder b = bare();
    b.releaseHeight(nan);
    EXPECT_EQ(checkSequence(b.data()).front().text, "Release height is not a number");
}

TEST(InputCheckProtocol, TwoValueRemarkNamesItsSlot) {
    ScenarioBuilder b = bare();
    b.i16(L::ud::DSD + L::dsd::Size + L::dsd::Source, 5);
    b.f32(L::ud::VoskModel + L::vosk::Size + L::vosk::AirSpeed, 30.0);
    b.i16(L::ud::Nozzles + L::noz::NozzleType, 1);
    for (const Message& m : checkSequence(b.data())) {
        EXPECT_EQ(m.slot, m.status == 4 ? 1 : -1) << m.text;
    }
}

TEST(InputCheckProtocol, DefaultScenarioPassesWithInformationLines) {
    ScenarioBuilder b;
    const std::vector<Message> messages = checkSequence(b.data());
    ASSERT_GE(messages.size(), 2u);
    for (size_t i = 0; i + 1 < messages.size(); ++i) EXPECT_EQ(messages[i].status, 0) << messages[i].text;
    EXPECT_EQ(messages.back().status, 3);
    EXPECT_EQ(messages.front().text, "Drop size classes");
    EXPECT_EQ(messages.front().valueKind, 3);
    EXPECT_EQ(messages.front().limits[0], 32.0f);
}

TEST(InputCheckProtocol, TextIsBlankPaddedToForty) {
    ScenarioBuilder b;
    int32_t run = 0, units = 1, status, slot, kind, length;
    float limits[3];
    char text[41];
    std::fill(text, text + 41, '#');
    tqinit(b.data(), &run);
    tqread(&units, &status, &slot, &kind, limits, text, &length);
    ASSERT_GT(length, 0);
    ASSERT_LE(length, 40);
    for (int i = length; i < 40; ++i) EXPECT_EQ(text[i], ' ');
    EXPECT_EQ(text[40], '#');
}

TEST(InputCheckProtocol, AfterAnErrorTheCheckNeverCompletes) {
    ScenarioBuilder b = bare();
    b.sprayLines(0);
    int32_t run = 0, units = 1, status, slot, kind, length;
    float limits[3];
    char text[40];
    tqinit(b.data(), &run);
    int errors = 0;
    for (int i = 0; i < 50; ++i) {
        tqread(&units, &status, &slot, &kind, limits, text, &length);
        EXPECT_NE(status, 3);
        EXPECT_GE(status, 0);
        EXPECT_LE(status, 5);
        errors += status == 2;
    }
    EXPECT_GT(errors, 40);
    // And the run it set up computes nothing.
    int32_t n = -1;
    float d[300], w[300];
    tqlims(&n, d, w);
    EXPECT_EQ(n, 0);
}

TEST(InputCheckProtocol, NothingSetUp) {
    tqinit(nullptr, nullptr);
    int32_t units = 1, status = -1, slot, kind, length;
    float limits[3];
    char text[40];
    tqread(&units, &status, &slot, &kind, limits, text, &length);
    EXPECT_EQ(status, 2);
    int32_t n = -1;
    tqlims(&n, nullptr, nullptr);
    EXPECT_EQ(n, 0);
    float flag = 0, v[7];
    tqnums(&flag, v, v + 1, v + 2, v + 3, v + 4, v + 5, v + 6);
    EXPECT_EQ(flag, -1.0f);
}

}  // namespace

// An aircraft without a figure its propeller (or rotor) effect needs is named
// as having that effect off, in an information line that does not stop the
// run; one that has them is not.
TEST(InputCheckProtocol, AMissingPropellerOrRotorIsNamed) {
    struct Row {
        const char* name;
        int type;
        double rpm, radius, area, drag, engVert;
        int engines;
        const char* expected;  // null: no such line
    };
    const Row rows[] = {
        {"fixed wing with every figure", 3, 2200, 1.35, 27.3, 0.1, 0, 1, nullptr},
        {"fixed wing without speed", 3, 0, 1.35, 27.3, 0.1, 0, 1, "Propeller effect off: no RPM or radius"},
        {"fixed wing without radius", 3, 2200, 0, 27.3, 0.1, 0, 1, "Propeller effect off: no RPM or radius"},
        {"fixed wing with neither", 3, 0, 0, 27.3, 0.1, 0, 1, "Propeller effect off: no RPM or radius"},
        {"fixed wing without wing area", 3, 2200, 1.35, 0, 0.1, 0, 1, "Propeller effect off: no area or drag"},
        {"fixed wing without drag", 3, 2200, 1.35, 27.3, 0, 0, 1, "Propeller effect off: no area or drag"},
        {"fixed wing without engine", 3, 2200, 1.35, 27.3, 0.1, 0, 0, "Propeller effect off: no engine"},
        {"propeller under the ground", 3, 2200, 1.35, 27.3, 0.1, -10, 1, "Propeller effect off: axis too low"},
        {"helicopter with rotor speed", 4, 370, 0, 0, 0.1, 0, 1, nullptr},
        {"helicopter without rotor speed", 4, 0, 0, 0, 0.1, 0, 1, "Rotor effect off: no rotor RPM"},
    };
    const int a = L::ud::Aircraft;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ScenarioBuilder b = bare();
        b.i16(a + L::ac::Type, r.type).f32(a + L::ac::PropRPM, r.rpm).f32(a + L::ac::PropRad, r.radius);
        b.f32(a + L::ac::PlanArea, r.area).f32(a + L::ac::DragCoeff, r.drag).f32(a + L::ac::EngVert, r.engVert);
        b.i16(a + L::ac::NumEng, r.engines);
        const std::vector<Message> messages = checkSequence(b.data());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().status, 3) << messages.back().text;
        int found = 0;
        for (const Message& m : messages)
            if (m.text.rfind("Propeller effect off", 0) == 0 || m.text.rfind("Rotor effect off", 0) == 0) {
                ++found;
                EXPECT_EQ(m.text, r.expected ? r.expected : "");
                EXPECT_LE(m.text.size(), 40u);
                EXPECT_EQ(m.status, 0);
                EXPECT_EQ(m.valueKind, 1);
            }
        EXPECT_EQ(found, r.expected ? 1 : 0);
    }
}

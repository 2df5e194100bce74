// Published drift figures the engine is held to, with the scenarios that
// reproduce their set-ups. Shared by the engine's tests and the validation
// program that tabulates engine against reference for the docs.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ScenarioBuilder.h"

namespace tqtest {

// A field trial's ground boom: a 12 m boom with nozzles every 0.5 m at
// 3 bar, 200 L/ha, a block two swaths deep over short crop (z0 3 cm),
// neutral air at 20 °C and 50 % relative humidity, a water carrier, and a
// log-normal spectrum of geometric spread 1.7. Wind measured at 2 m.
inline ScenarioBuilder groundTrial(double boomHeight, double vmd, double wind) {
    ScenarioBuilder b;
    b.noCanopy().groundBoom(boomHeight, 12.0).sprayLines(2).windSpeed(wind).roughness(0.03);
    b.temperature(20.0).humidity(50.0).stability(4);
    b.f32(tq::layout::ud::BoomPressure, 3.0);
    for (int k = 0; k < 3; ++k) b.logNormal(k, vmd, 1.7, 40, 10.0, 1200.0);
    return b;
}

// The set-up of the peer model's figures, as far as the engine can take it:
// the trial's boom, spray and air over a smoother surface (z0 0.75 cm) and a
// field 50 m deep, four passes of a 12.5 m boom (25 nozzles 0.5 m apart).
// The peer also releases its drops 0.1 m below the boom and dilutes a pass
// sideways at 15°; the engine's passes are infinitely long lines released at
// the nozzles (the validation table says how that differs).
inline ScenarioBuilder peerSetUp(double boomHeight, double vmd, double wind) {
    ScenarioBuilder b = groundTrial(boomHeight, vmd, wind);
    b.groundBoom(boomHeight, 12.5).sprayLines(4).roughness(0.0075);
    return b;
}

// Downwind distances (m) of the ground reference figures.
inline constexpr std::array<double, 3> kPeerDistances{5.0, 10.0, 20.0};

// A mechanistic ground-boom model on its own set-up (peerSetUp), % of
// applied at 5, 10 and 20 m from the edge of the field.
struct PeerCase {
    double boomHeight, vmd, wind;
    std::array<double, 3> percent;
    std::string name() const {
        return std::to_string(static_cast<int>(boomHeight * 10 + 0.5)) + "dm_" +
               std::to_string(static_cast<int>(vmd + 0.5)) + "um_" + std::to_string(static_cast<int>(wind + 0.5)) +
               "ms";
    }
};
inline const std::vector<PeerCase>& peerCases() {
    static const std::vector<PeerCase> cases{
        {0.5, 200, 3, {1.0, 0.62, 0.30}}, {1.0, 200, 2, {4.8, 1.6, 1.0}},  {0.5, 300, 2, {0.11, 0.058, 0.023}},
        {1.0, 300, 3, {2.3, 0.42, 0.18}}, {1.0, 150, 2, {10.0, 3.9, 2.6}},
    };
    return cases;
}

// Basic drift values for field crops, 90th percentile of many trials
// (Rautmann, Streloke and Winkler 2001), % of applied by distance (m); the
// 0.5 m, 200 µm, 3 m/s trial stands for them.
struct DistanceFigure {
    double metres, percent;
};
inline const std::vector<DistanceFigure>& basicDriftValues() {
    static const std::vector<DistanceFigure> v{{1, 2.77}, {3, 0.95}, {5, 0.57}, {10, 0.29}, {20, 0.15}, {50, 0.06}};
    return v;
}

// The European aerial drift curve (FOCUS 2001, Appendix B) against a fixed
// wing spraying a medium spray 3 m over bare ground in a 4 m/s wind.
inline ScenarioBuilder aerialTrial() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).windSpeed(4.0);
    return b;
}
// That fixed wing with a 40-class log-normal spectrum, VMD 250 µm and
// geometric spread 1.7 from 10 to 1200 µm: many of its classes lay narrow
// ridges. With the propeller's slipstream, or without.
inline ScenarioBuilder logNormalFixedWing(bool propeller) {
    ScenarioBuilder b = aerialTrial();
    for (int k = 0; k < 3; ++k) b.logNormal(k, 250.0, 1.7, 40, 10.0, 1200.0);
    if (!propeller) b.f32(tq::layout::ud::Aircraft + tq::layout::ac::PropRad, 0.0);
    return b;
}
inline const std::vector<DistanceFigure>& aerialDriftCurve() {
    static const std::vector<DistanceFigure> v{{10, 21.0}, {50, 5.6}, {100, 2.8}, {300, 0.9}};
    return v;
}

// Scenarios whose clouds the default time limit (600 s) once stopped short
// of the downwind limit, or whose deposits inside it were still landing
// then: the scenario of a new file (30 m over a forest, 2.2 m/s), a 25 m
// release over a 20 m forest at 2.2 m/s, the aerial trial's set-up in a
// 1 m/s wind, and the field trial's 0.5 m boom in a 1 m/s wind, whose
// clouds pass the downwind limit after the limit.
struct TimeLimitCase {
    const char* name;
    ScenarioBuilder scenario;
};
inline std::vector<TimeLimitCase> timeLimitCases() {
    ScenarioBuilder forest, trial = aerialTrial();
    forest.heightCanopy(20.0).releaseHeight(25.0).windSpeed(2.2);
    trial.windSpeed(1.0);
    return {{"new file: 30 m over a forest, 2.2 m/s", ScenarioBuilder()},
            {"25 m over a 20 m forest, 2.2 m/s", forest},
            {"aerial trial's set-up, 1 m/s", trial},
            {"boom 0.5 m, VMD 200 µm, 1 m/s", groundTrial(0.5, 200.0, 1.0)}};
}

// The aircraft the main library ships (data/tolmex/20-aircraft.sql), as the
// library holds them: 0 is a figure no source gave. Type 3 fixed wing, 4
// helicopter (the semispan is then the rotor radius).
struct ShippedAircraft {
    const char* name;
    int type;
    double semiSpan, speed, weight, planArea, rpm, propRadius;
};
inline const std::vector<ShippedAircraft>& shippedAircraft() {
    static const std::vector<ShippedAircraft> v{
        {"Air Tractor AT-401", 3, 7.4835, 61.47, 3565, 25.08, 2200, 0},
        {"Air Tractor AT-400", 3, 7.4835, 61.47, 3538, 25.08, 2200, 0},
        {"Air Tractor AT-502", 3, 7.62, 59.23, 4173, 27.87, 2200, 1.3462},
        {"Air Tractor AT-802A", 3, 8.84, 64.82, 7257, 36.33, 0, 0},
        {"PZL-Mielec M-18A Dromader", 3, 8.842, 63.89, 4200, 40.0, 0, 0},
        {"Bell 47G-3B", 4, 5.658, 20.12, 1338, 0, 0, 0},
        {"Hiller UH-12E", 4, 5.398, 20.12, 1247, 0, 0, 0},
    };
    return v;
}
// The aircraft in a scenario, as a library pick puts it there (engine,
// wing and boom positions 0; the drag coefficient and propeller efficiency
// the scenario's), with the nozzle row the aircraft editor generates for
// it: 0.237 m apart over 65 % of the semispan.
inline ScenarioBuilder& withAircraft(ScenarioBuilder& b, const ShippedAircraft& a) {
    namespace L = tq::layout;
    const int A = L::ud::Aircraft;
    b.i16(A + L::ac::Type, a.type).f32(A + L::ac::SemiSpan, a.semiSpan).f32(A + L::ac::TypSpeed, a.speed);
    b.f32(A + L::ac::Weight, a.weight).f32(A + L::ac::PlanArea, a.planArea).f32(A + L::ac::PropRPM, a.rpm);
    b.f32(A + L::ac::PropRad, a.propRadius).f32(A + L::ac::BoomVert, 0).f32(A + L::ac::BoomFwd, 0);
    const int n = static_cast<int>(2.0 * 0.65 * a.semiSpan / 0.237) + 1;
    return b.nozzles(n, 0.237 * (n - 1));
}
inline const ShippedAircraft& shippedAircraft(const std::string& name) {
    for (const ShippedAircraft& a : shippedAircraft())
        if (name == a.name) return a;
    return shippedAircraft().front();
}

// An even row of nozzles as the nozzle window generates it (in single
// precision): count nozzles over the given share of the semispan, or
// nozzles `spacing` apart over it.
inline void generatedRow(ScenarioBuilder& b, double semiSpan, double share, int count, double spacing = 0) {
    const float a0 = static_cast<float>(share * semiSpan);
    float d = static_cast<float>(spacing);
    int n = count;
    float a = a0;
    if (count > 0) {
        d = static_cast<float>(2.0 * a0 / (count - 1));
    } else {
        n = static_cast<int>(std::nearbyint(2.0 * a0 / d + 1));
        a = static_cast<float>(double(d) * (n - 1) / 2);
    }
    namespace L = tq::layout;
    const int N = L::ud::Nozzles;
    b.i16(N + L::noz::NumNozzles, n);
    for (int i = 0; i < 60; ++i) {
        float hor = i < n ? static_cast<float>(double(a) - double(n - 1 - i) * d) : 0.0f;
        if (std::fabs(hor) < 0.001f) hor = 0;
        b.i16(N + L::noz::NozzleType + 2 * i, 0).f32(N + L::noz::Hor + 4 * i, hor);
        b.f32(N + L::noz::Ver + 4 * i, 0).f32(N + L::noz::Fwd + 4 * i, 0);
    }
}

// The Air Tractor AT-502: the shipped aircraft with a propeller speed and radius.
inline ScenarioBuilder at502(ScenarioBuilder b) { return withAircraft(b, shippedAircraft("Air Tractor AT-502")); }
// The Bell 47G-3B; the library has no rotor speed for it, so the tests give one.
inline ScenarioBuilder bell47(ScenarioBuilder b, double rpm) {
    withAircraft(b, shippedAircraft("Bell 47G-3B"));
    return b.f32(tq::layout::ud::Aircraft + tq::layout::ac::PropRPM, rpm);
}

// Every nozzle moved towards the aircraft's right by `by` metres: a layout
// off its mirror image.
inline ScenarioBuilder movedRight(ScenarioBuilder b, double by) {
    namespace L = tq::layout;
    const int n = L::i16(b.data(), L::ud::Nozzles + L::noz::NumNozzles);
    for (int i = 0; i < n; ++i) {
        const int at = L::ud::Nozzles + L::noz::Hor + 4 * i;
        b.f32(at, L::f32(b.data(), at) + by);
    }
    return b;
}

// The reference category "M class centre (aerial)" as the library holds it:
// Tukey's g-distribution in ln d through Dv0.1, Dv0.5 and Dv0.9 of 133.7,
// 297.9 and 489.0 µm, on 60 classes.
inline void mediumClassCentre(ScenarioBuilder& b) {
    const double z9 = 1.2815515655446004;
    const double m = std::log(297.9), below = m - std::log(133.7), above = std::log(489.0) - m;
    const double g = std::log(above / below) / z9, s = g * above / std::expm1(g * z9);
    auto cdf = [=](double d) {
        const double arg = 1 + g * (std::log(d) - m) / s;
        return arg <= 0 ? 0.0 : 0.5 * std::erfc(-std::log(arg) / g / std::sqrt(2.0));
    };
    for (int k = 0; k < 3; ++k) b.distribution(k, 60, 60.0, 900.0, cdf);
}

// The guide's first aerial run: the AT-502 10 ft up, 20 passes 60 ft apart,
// 43 nozzles 0.7775 ft apart over 65 % of the semispan, a medium spray, a
// 10 mph wind, 75 °F and 60 %, neutral air over a field crop.
inline ScenarioBuilder guideRun() {
    ScenarioBuilder b = at502(ScenarioBuilder());
    generatedRow(b, 7.62, 0.65, 0, 0.7775 * 0.3048);
    mediumClassCentre(b);
    b.noCanopy().releaseHeight(3.048).sprayLines(20).swath(18.288).windSpeed(4.4704);
    b.temperature((75.0 - 32.0) / 1.8).humidity(60).stability(4).roughness(0.0246 * 0.3048);
    return b;
}

}  // namespace tqtest

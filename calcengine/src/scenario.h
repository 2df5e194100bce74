// The scenario as the model reads it: every field of the UserData image that
// the transport model or its input check uses, in metric units, with counts
// kept as read (the check reports those out of range; indexing never trusts
// them). Nothing here is clamped: a value the model cannot use is the input
// check's business.
#pragma once

#include <optional>

#include <array>
#include <cstdint>
#include <vector>

namespace tq {

struct DropSlot {
    int source = 0;
    int numDrop = 0;  // as read
    std::array<double, 100> diam{};   // µm
    std::array<double, 100> frac{};
};

struct Scenario {
    // Top level
    int tier = 3, method = 0, technique = 0, fullMode = 1;
    int groundNozzleType = 0;
    double boomPressure = 4.137;  // bar

    std::array<DropSlot, 3> dsd{};
    std::array<double, 3> voskAirSpeed{}, rotaryAirSpeed{}, quarFellAirSpeed{};

    // Spray material
    int evaporates = 1, rateUnits = 0;
    double nonvolFrac = 0.03, activeFrac = 0.015, sprayVolumeRate = 18.71;
    double sgCarrier = 1, sgNonvol = 1, evapRate = 84.76;

    // Aircraft
    int aircraftType = 3, numEng = 1;
    double semiSpan = 0, typSpeed = 0, weight = 0, planArea = 0, propEff = 0.8, dragCoeff = 0.1;
    double propRPM = 0, propRad = 0;  // a helicopter's rotor speed in propRPM
    double boomVert = 0, boomFwd = 0;
    double engVert = 0, engFwd = 0;
    std::array<double, 2> engHoriz{};

    // Nozzles
    int numNozzles = 0;  // as read
    std::array<int, 60> nozzleType{};
    std::array<double, 60> hor{}, ver{}, fwd{};

    // Dry spreader
    int spreaderType = 0;
    double sphericity = 1, exitWidth = 4, exitAngle = 30, exitSpeed = 10, discRadius = 0.35;
    double discRPM = 500, swingDistance = 6;

    // Meteorology
    int windType = 0, numWinds = 0, stability = 4;
    std::array<double, 10> tableHeight{}, tableSpeed{};
    double windSpeed = 2.235, windDir = -90, windHeight = 2, temperature = 18.333;
    double humidity = 50, pressure = 1013, vortexDecayIGE = 0.56, vortexDecayOGE = 0.15;
    double surfaceRoughness = 0.0075;

    // Canopy
    int canopyType = 0, elementType = 0, numStories = 0, laiSource = 1, numLAI = 0;
    double elementSize = 0.02, standDensity = 0;
    std::array<double, 25> storyHeight{}, storyDiam{}, storyProb{};
    double laiHeight = 0, lai = 0, laiB = 0.426, laiC = 1.856;
    std::array<double, 10> laiEnvHeight{}, laiEnvCum{};
    double canopyTemperature = 18.333, canopyHumidity = 50;
    double canopyRoughness = 0.14, canopyDisplacement = 0.7, canopyHeight = 0;

    // Terrain
    double groundRef = 0, upslope = 0, sideslope = 0;

    // Control
    double releaseHeight = 30.48;
    int sprayLines = 20;
    std::array<int, 50> reps{};
    int optimizeReps = 0, swathWidthType = 0, swathDispType = 2, swathOffset = 0;
    double swathWidth = 18.2882, swathDisp = 0;
    double fluxPlane = 0, maxComputeTime = 600, maxDownwindDist = 795;
    int halfBoom = 0;

    bool aerial() const { return method == 0; }
    bool dry() const { return technique == 1; }
    bool hasCanopy() const { return canopyType >= 1 && canopyType <= 3; }
    // Swath width in metres as the swath width type says (NaN for an unknown type).
    double swathMetres() const;
    // Which of the three slots the nozzles in use name (dry: slot 0 only).
    std::array<bool, 3> slotsInUse() const;
    int nozzleCount() const;  // numNozzles limited to 0..60
    // Spray volume rate in L/ha (kg/ha for dry material).
    double ratePerHectare() const;
    // Density of the tank mix (dry: of the particles), kg/m³.
    double mixDensity() const;
    // Active material applied, kg/m².
    double activePerArea() const;
    // Speed along the spray lines, m/s.
    double travelSpeed() const;
};

// Travel speed of a ground boom (9 km/h): the scenario carries none.
constexpr double kBoomSpeed = 2.5;

// Reads the image (TQ_USERDATA_IMAGE_SIZE bytes). runNumber d >= 1 replaces
// the wind by d m/s at the reference height (a wind table is scaled so that
// its speed at 2 m is d) blowing straight across the lines, and the air by
// that of the last accepted multiple application check.
Scenario readScenario(const uint8_t* image, int runNumber);
// The same with the air of a run d >= 1 given (none: the image's own, the
// wind straight across), and the wind's angle off straight across the lines
// (degrees) that an event of the sampling blows at.
struct RunAir {
    double temperature = 0, humidity = 0;
    double windOff = 0;
    bool operator==(const RunAir&) const = default;
};
Scenario readScenario(const uint8_t* image, int runNumber, const std::optional<RunAir>& air);

}  // namespace tq

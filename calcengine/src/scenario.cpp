#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "layout.h"
#include "multiapp.h"

namespace tq {

using namespace layout;

double Scenario::swathMetres() const {
    switch (swathWidthType) {
    case 0: return swathWidth;
    case 1:
    case 2: return swathWidth * 2.0 * semiSpan;
    default: return std::numeric_limits<double>::quiet_NaN();
    }
}

int Scenario::nozzleCount() const { return std::clamp(numNozzles, 0, 60); }

std::array<bool, 3> Scenario::slotsInUse() const {
    std::array<bool, 3> used{false, false, false};
    if (dry()) {
        used[0] = true;
        return used;
    }
    for (int i = 0; i < nozzleCount(); ++i)
        if (nozzleType[i] >= 0 && nozzleType[i] <= 2) used[nozzleType[i]] = true;
    return used;
}

double Scenario::ratePerHectare() const {
    if (dry() || rateUnits != 1) return sprayVolumeRate;
    // L/min for the whole aircraft = L/ha × speed × swath × 0.006
    const double denom = typSpeed * swathMetres() * 0.006;
    return denom > 0 ? sprayVolumeRate / denom : std::numeric_limits<double>::quiet_NaN();
}

double Scenario::mixDensity() const {
    if (dry()) return sgNonvol * 1000.0;
    const double rhoCarrier = sgCarrier * 1000.0, rhoNonvol = sgNonvol * 1000.0;
    return 1.0 / (nonvolFrac / rhoNonvol + (1.0 - nonvolFrac) / rhoCarrier);
}

double Scenario::activePerArea() const {
    if (dry()) return sprayVolumeRate / 1e4 * activeFrac;
    return ratePerHectare() / 1e4 * (mixDensity() / 1000.0) * activeFrac;
}

double Scenario::travelSpeed() const { return aerial() ? typSpeed : kBoomSpeed; }

Scenario readScenario(const uint8_t* p, int runNumber) {
    std::optional<RunAir> air;
    if (runNumber >= 1)
        if (const auto a = multiapp::speedRunAir()) air = RunAir{a->temperature, a->humidity};
    return readScenario(p, runNumber, air);
}

Scenario readScenario(const uint8_t* p, int runNumber, const std::optional<RunAir>& air) {
    Scenario s;
    s.tier = i16(p, ud::Tier);
    s.method = i16(p, ud::ApplicationMethod);
    s.technique = i16(p, ud::ApplicationType);
    s.fullMode = i16(p, ud::FullMode);
    s.groundNozzleType = i16(p, ud::GroundNozzleType);
    s.boomPressure = f32(p, ud::BoomPressure);

    for (int k = 0; k < 3; ++k) {
        const uint8_t* d = p + ud::DSD + k * dsd::Size;
        DropSlot& slot = s.dsd[k];
        slot.source = i16(d, dsd::Source);
        slot.numDrop = i16(d, dsd::NumDrop);
        for (int i = 0; i < 100; ++i) {
            slot.diam[i] = f32(d, dsd::Diam + 4 * i);
            slot.frac[i] = f32(d, dsd::Frac + 4 * i);
        }
        s.voskAirSpeed[k] = f32(p + ud::VoskModel + k * vosk::Size, vosk::AirSpeed);
        s.rotaryAirSpeed[k] = f32(p + ud::RotaryAtomizer + k * rot::Size, rot::AirSpeed);
        // The drop-size model record: its first nozzle value is the air speed
        // (m/s) at which it computed the slot's distribution.
        s.quarFellAirSpeed[k] = f32(p + ud::QuarFellModel + k * 148, 48);
    }

    const uint8_t* m = p + ud::SprayMaterial;
    s.evaporates = i16(m, mat::Evaporates);
    s.nonvolFrac = f32(m, mat::NonvolFrac);
    s.activeFrac = f32(m, mat::ActiveFrac);
    s.sprayVolumeRate = f32(m, mat::SprayVolumeRate);
    s.rateUnits = i16(m, mat::RateUnits);
    s.sgCarrier = f32(m, mat::SGCarrier);
    s.sgNonvol = f32(m, mat::SGNonvol);
    s.evapRate = f32(m, mat::EvapRate);

    const uint8_t* a = p + ud::Aircraft;
    s.aircraftType = i16(a, ac::Type);
    s.semiSpan = f32(a, ac::SemiSpan);
    s.typSpeed = f32(a, ac::TypSpeed);
    s.weight = f32(a, ac::Weight);
    s.planArea = f32(a, ac::PlanArea);
    s.propEff = f32(a, ac::PropEff);
    s.propRPM = f32(a, ac::PropRPM);
    s.propRad = f32(a, ac::PropRad);
    s.numEng = i16(a, ac::NumEng);
    s.engVert = f32(a, ac::EngVert);
    s.engFwd = f32(a, ac::EngFwd);
    s.engHoriz = {f32(a, ac::EngHoriz), f32(a, ac::EngHoriz + 4)};
    s.boomVert = f32(a, ac::BoomVert);
    s.boomFwd = f32(a, ac::BoomFwd);
    s.dragCoeff = f32(a, ac::DragCoeff);

    const uint8_t* n = p + ud::Nozzles;
    s.numNozzles = i16(n, noz::NumNozzles);
    for (int i = 0; i < 60; ++i) {
        s.nozzleType[i] = i16(n, noz::NozzleType + 2 * i);
        s.hor[i] = f32(n, noz::Hor + 4 * i);
        s.ver[i] = f32(n, noz::Ver + 4 * i);
        s.fwd[i] = f32(n, noz::Fwd + 4 * i);
    }

    const uint8_t* dr = p + ud::DrySpreader;
    s.spreaderType = i16(dr, dry::SpreaderType);
    s.sphericity = f32(dr, dry::Sphericity);
    s.exitWidth = f32(dr, dry::ExitWidth);
    s.exitAngle = f32(dr, dry::ExitAngle);
    s.exitSpeed = f32(dr, dry::ExitSpeed);
    s.discRadius = f32(dr, dry::DiscRadius);
    s.discRPM = f32(dr, dry::DiscRPM);
    s.swingDistance = f32(dr, dry::SwingDistance);

    const uint8_t* me = p + ud::Meteorology;
    s.windType = i16(me, met::WindType);
    s.numWinds = i16(me, met::NumWinds);
    for (int i = 0; i < 10; ++i) {
        s.tableHeight[i] = f32(me, met::TableHeight + 4 * i);
        s.tableSpeed[i] = f32(me, met::TableSpeed + 4 * i);
    }
    s.windSpeed = f32(me, met::WindSpeed);
    s.windDir = f32(me, met::WindDir);
    s.windHeight = f32(me, met::WindHeight);
    s.temperature = f32(me, met::Temperature);
    s.humidity = f32(me, met::Humidity);
    s.pressure = f32(me, met::Pressure);
    s.vortexDecayIGE = f32(me, met::VortexDecayIGE);
    s.vortexDecayOGE = f32(me, met::VortexDecayOGE);
    s.surfaceRoughness = f32(me, met::SurfaceRoughness);
    s.stability = i16(me, met::Stability);

    const uint8_t* c = p + ud::Canopy;
    s.canopyType = i16(c, can::Type);
    s.elementSize = f32(c, can::ElementSize);
    s.elementType = i16(c, can::ElementType);
    s.standDensity = f32(c, can::StandDensity);
    s.numStories = i16(c, can::NumStories);
    for (int i = 0; i < 25; ++i) {
        s.storyHeight[i] = f32(c, can::StoryHeight + 4 * i);
        s.storyDiam[i] = f32(c, can::StoryDiam + 4 * i);
        s.storyProb[i] = f32(c, can::StoryProb + 4 * i);
    }
    s.laiSource = i16(c, can::LAISource);
    s.laiHeight = f32(c, can::LAIHeight);
    s.lai = f32(c, can::LAI);
    s.laiB = f32(c, can::B);
    s.laiC = f32(c, can::C);
    s.numLAI = i16(c, can::NumLAI);
    for (int i = 0; i < 10; ++i) {
        s.laiEnvHeight[i] = f32(c, can::LAIEnvHeight + 4 * i);
        s.laiEnvCum[i] = f32(c, can::LAIEnvCum + 4 * i);
    }
    s.canopyTemperature = f32(c, can::Temperature);
    s.canopyHumidity = f32(c, can::Humidity);
    s.canopyRoughness = f32(c, can::CanopyRoughness);
    s.canopyDisplacement = f32(c, can::CanopyDisplacement);
    s.canopyHeight = f32(c, can::CanopyHeight);

    const uint8_t* t = p + ud::Terrain;
    s.groundRef = f32(t, ter::GroundRef);
    s.upslope = f32(t, ter::Upslope);
    s.sideslope = f32(t, ter::Sideslope);

    const uint8_t* ct = p + ud::Control;
    s.releaseHeight = f32(ct, ctl::ReleaseHeight);
    s.sprayLines = i16(ct, ctl::SprayLines);
    for (int i = 0; i < 50; ++i) s.reps[i] = i16(ct, ctl::Reps + 2 * i);
    s.optimizeReps = i16(ct, ctl::OptimizeReps);
    s.swathWidthType = i16(ct, ctl::SwathWidthType);
    s.swathWidth = f32(ct, ctl::SwathWidth);
    s.swathDispType = i16(ct, ctl::SwathDispType);
    s.swathDisp = f32(ct, ctl::SwathDisp);
    s.swathOffset = i16(ct, ctl::SwathOffset);
    s.fluxPlane = f32(ct, ctl::FluxPlane);
    s.maxComputeTime = f32(ct, ctl::MaxComputeTime);
    s.maxDownwindDist = f32(ct, ctl::MaxDownwindDist);
    s.halfBoom = i16(ct, ctl::HalfBoom);

    if (runNumber >= 1) {
        const double d = runNumber;
        if (s.windType == 1) {
            // Scale the table so that its speed at 2 m (interpolated in ln z,
            // or the nearest level outside the table) becomes d.
            const int nw = std::clamp(s.numWinds, 0, 10);
            double at2 = 0;
            for (int i = 0; i < nw; ++i) {
                if (s.tableHeight[i] >= 2.0 || i == nw - 1) {
                    at2 = s.tableSpeed[i];
                    if (i > 0 && s.tableHeight[i] > 2.0 && s.tableHeight[i - 1] > 0 &&
                        s.tableHeight[i - 1] < 2.0) {
                        const double f = std::log(2.0 / s.tableHeight[i - 1]) /
                                         std::log(s.tableHeight[i] / s.tableHeight[i - 1]);
                        at2 = s.tableSpeed[i - 1] + f * (s.tableSpeed[i] - s.tableSpeed[i - 1]);
                    }
                    break;
                }
            }
            if (at2 > 0)
                for (int i = 0; i < nw; ++i) s.tableSpeed[i] *= d / at2;
        } else {
            s.windSpeed = d;
        }
        // Straight across the lines, or at the angle off it that a sampled
        // event blows at, in the air that the sampling's check accepted.
        s.windDir = -90;
        if (air) {
            s.windDir += air->windOff;
            s.temperature = air->temperature;
            s.humidity = air->humidity;
        }
    }
    return s;
}

}  // namespace tq

#include "inputcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "common.h"
#include "slipstream.h"

namespace tq {

namespace {

// Unit kinds used by the check (the program's numbering).
enum Kind { None = 0, Length = 2, Area = 3, Speed = 6, Mass = 7, Temperature = 8, Pressure = 9,
            AirPressure = 10, MassRate = 11, VolumeRate = 12, FlowRate = 13, StreamFlow = 21,
            StreamRecharge = 22, SmallLength = 23, StemDensity = 25 };

struct Limit {
    const char* name;
    int kind;
    double errMin, errMax;    // outside: the model cannot compute (status 2)
    double warnMin, warnMax;  // outside: beyond the recommended range (status 1)
};

constexpr double Inf = 1e30;

// The ranges of the input check, each with the reason for its numbers. The
// error limits mark where the model's physics or numerics stop holding; the
// warning limits bound the conditions the model's parts were drawn from.
enum LimitId {
    ReleaseHeightAerial, ReleaseHeightGround, SwathAerial, SwathGround, WindSpeedSingle, WindHeight,
    TableSpeed, Temp, Humidity, AmbientPressure, DecayIGE, DecayOGE, Roughness, CanopyHeightLim,
    CanopyRoughnessLim, CanopyDisplacementLim, ElementSizeLim, StandDensityLim, LaiLim,
    LaiShapeLim, StoryProbLim, Slope, SemiSpanLim, TypSpeedLim, WeightLim, PlanAreaLim, PropEffLim,
    DragCoeffLim, BoomVertLim, BoomPressureLim, RateAerial, RateGround, FlowRateLim, DryRateLim,
    SGCarrierLim, SGNonvolLim, EvapRateLim, NonvolLim, DiameterLim, FractionSumLim,
    MaxTimeLim, MaxDistLim, RepsLim, SphericityLim, ExitWidthLim, ExitAngleLim, ExitSpeedLim,
    DiscRadiusLim, DiscRPMLim, SwingLim, DispFractionLim, DispRateFractionLim, PropRadLim, PropAdvanceLim,
    PropTipLim, RotorAdvanceLim, RotorTipLim, LimitCount
};

constexpr Limit kLimits[LimitCount] = {
    // Aircraft above 60 m leave the surface layer that the wind and
    // turbulence laws describe; 500 m is the top of the computed domain.
    {"Release height", Length, 0.0, 500.0, 1.0, 60.0},
    // Ground booms work between 0.1 and 3 m; the same hard bounds.
    {"Release height", Length, 0.0, 500.0, 0.1, 3.0},
    // Aerial swaths of 5 to 100 m; beyond 1 km the grids lose resolution.
    {"Swath width", Length, 1e-3, 1000.0, 5.0, 100.0},
    // Ground boom swaths of 1 to 50 m.
    {"Swath width", Length, 1e-3, 1000.0, 1.0, 50.0},
    // u* needs a positive wind; above 30 m/s spraying and the surface-layer
    // laws both end. Below 0.5 m/s the wind direction is undefined.
    {"Wind speed", Speed, 1e-3, 30.0, 0.5, 10.0},
    // Measurement heights of 1 to 20 m keep the log law's reference in the
    // surface layer; the error bounds are set per scenario (above d + z0).
    {"Wind speed height", Length, 0.0, 200.0, 1.0, 20.0},
    {"Wind table speed", Speed, 1e-3, 30.0, 0.1, 15.0},
    // Air property and wet-bulb fits hold from -40 to 60 °C; spraying
    // conditions lie between 0 and 40 °C.
    {"Temperature", Temperature, -40.0, 60.0, 0.0, 40.0},
    // The wet-bulb closed form is fitted for 5 to 99 % humidity.
    {"Relative humidity", None, 0.0, 100.0, 5.0, 99.0},
    // Ideal gas density; sea level to about 1500 m of altitude is usual.
    {"Ambient pressure", AirPressure, 500.0, 1100.0, 850.0, 1050.0},
    // Published vortex decay speeds lie in these ranges; negative decay would
    // let the wake grow.
    {"Vortex decay rate IGE", Speed, 0.0, 10.0, 0.1, 2.0},
    {"Vortex decay rate OGE", Speed, 0.0, 10.0, 0.05, 1.0},
    // The log law needs z0 > 0; above 0.0488 m the surface is a canopy rather
    // than a roughness, and above 1 m the surface layer loses its meaning.
    {"Surface roughness", Length, 1e-6, 1.0, 1e-4, 0.0488},
    // Forest canopies reach about 40 m; above 100 m the domain ends.
    {"Canopy height", Length, 1e-3, 100.0, 0.05, 40.0},
    // Roughness and displacement fractions of vegetation (Raupach 1994).
    {"Canopy roughness fraction", None, 1e-3, 0.5, 0.05, 0.25},
    {"Canopy displacement fraction", None, 0.0, 0.95, 0.5, 0.85},
    // Leaf and needle sizes of 1 mm to 20 cm; the impaction law needs > 0.
    {"Canopy element size", SmallLength, 1e-5, 1.0, 1e-3, 0.2},
    {"Stand density", StemDensity, 0.0, 1e5, 0.0, 5000.0},
    // Leaf area indices of crops and forests stay below 10.
    {"Leaf area index", None, 0.0, 20.0, 0.1, 10.0},
    {"LAI profile shape", None, 1e-3, 10.0, 0.05, 5.0},
    {"Probability of penetration", None, 0.0, 1.0, 0.0, 1.0},
    // The terrain-following frame holds for gentle slopes; steep ground
    // turns the flow.
    {"Slope angle", None, -45.0, 45.0, -10.0, 10.0},
    {"Semispan", Length, 1e-3, 50.0, 3.0, 15.0},
    {"Typical speed", Speed, 1e-3, 150.0, 20.0, 80.0},
    {"Aircraft weight", Mass, 1e-3, 50000.0, 300.0, 15000.0},
    {"Planform area", Area, 0.0, 1000.0, 0.0, 100.0},
    {"Propeller efficiency", None, 1e-3, 1.0, 0.5, 0.95},
    {"Drag coefficient", None, 0.0, 2.0, 0.02, 0.5},
    // Booms hang within a few metres of the wing.
    {"Boom vertical distance", Length, -20.0, 20.0, -3.0, 3.0},
    // Hydraulic nozzles work between 1 and 8 bar.
    {"Boom pressure", Pressure, 1e-3, 50.0, 1.0, 8.0},
    // Aerial spray volumes of 2 to 200 L/ha; ground 20 to 1000 L/ha.
    {"Spray volume rate", VolumeRate, 1e-6, 1e5, 2.0, 200.0},
    {"Spray volume rate", VolumeRate, 1e-6, 1e5, 20.0, 1000.0},
    {"Spray flow rate", FlowRate, 1e-6, 1e5, 1.0, 1000.0},
    {"Application rate", MassRate, 1e-6, 1e5, 1.0, 1000.0},
    // Carriers from light oils to dense mixes.
    {"Specific gravity of carrier", None, 0.5, 2.5, 0.7, 1.5},
    {"Specific gravity of nonvolatile", None, 0.3, 8.0, 0.5, 2.5},
    // d² law rates of water (about 80) and common carriers.
    {"Evaporation rate", None, 0.0, 1000.0, 10.0, 150.0},
    // A drop without a nonvolatile part would vanish; the model follows
    // its core.
    {"Nonvolatile fraction", None, 1e-4, 1.0, 1e-3, 1.0},
    // The drag law holds to Re of a few thousand; drops above 6 mm break up.
    {"Drop diameter", None, 1e-3, 6000.0, 1.0, 2500.0},
    // Volume fractions must add up to 1; rounding of published tables
    // leaves a few per mil.
    {"Volume fraction sum", None, 0.95, 1.05, 0.99, 1.01},
    // Longer runs exceed the stationarity of one meteorological state. The
    // shortest is the wind's: the time it takes to carry the clouds past
    // the downwind limit (checkTimeLimit, once the run is set up).
    {"Maximum compute time", None, 1e-3, 3600.0, 1e-3, 1800.0},
    // Deposition curves hold 4900 points; beyond 10 km use the far field.
    {"Maximum downwind distance", Length, 1.0, 10000.0, 10.0, 2000.0},
    {"Spray line repetitions", None, 0.0, 100.0, 0.0, 10.0},
    {"Sphericity", None, 0.05, 1.0, 0.5, 1.0},
    {"Venturi exit width", Length, 0.0, 50.0, 0.0, 10.0},
    {"Venturi exit angle", None, 0.0, 90.0, 0.0, 60.0},
    {"Venturi exit speed", Speed, 0.0, 100.0, 0.0, 40.0},
    {"Disc radius", Length, 0.0, 5.0, 0.0, 1.0},
    {"Disc speed (rpm)", None, 0.0, 10000.0, 0.0, 2000.0},
    {"Bucket swing distance", Length, 0.0, 100.0, 0.0, 20.0},
    // Displacement as a fraction of the swath: within one swath either way.
    {"Swath displacement fraction", None, -1.0, 1.0, -0.5, 0.5},
    // The edge deposit as a fraction of the application rate.
    {"Swath displacement rate fraction", None, 1e-3, 0.999, 0.05, 0.95},
    // Propellers of light and agricultural aircraft measure 0.8 to 2 m in
    // radius; outside 0.1 to 5 m the actuator disc describes no propeller.
    {"Propeller radius", Length, 0.1, 5.0, 0.8, 2.0},
    // Advance ratio V/(nD): 0.3 to 1.5 from climb to cruise; outside 0.1 to 3
    // the speed and rotation describe no propeller in flight.
    {"Propeller advance ratio", None, 0.1, 3.0, 0.3, 1.5},
    // Blade tips beyond the speed of sound (343 m/s at 20 °C) are unusual,
    // beyond 450 m/s unheard of.
    {"Propeller tip speed", Speed, 0.0, 450.0, 0.0, 343.0},
    // A rotor's advance ratio V/(Omega R) stays below 0.3 in spraying, and
    // its linear inflow is drawn from such flight; beyond 1 the retreating
    // blade meets the air from behind over most of its length.
    {"Rotor advance ratio", None, 0.0, 1.0, 0.0, 0.3},
    // Rotor tips turn at 150 to 250 m/s; compressible beyond sound.
    {"Rotor tip speed", Speed, 0.0, 343.0, 150.0, 250.0},
};

class Checker {
public:
    std::vector<CheckMessage> out;

    void error(const std::string& name) { push(2, name, 1, 0, 0, 0, 0); }
    void warning(const std::string& name) { push(1, name, 1, 0, 0, 0, 0); }
    void info(const std::string& name, int valueKind, int kind, double v) {
        push(0, name, valueKind, kind, v, v, v);
    }

    // A value against explicit bounds; false when it is an error. An
    // infinite value is out of every range and is shown as it is held.
    bool check(const std::string& name, int kind, double v, double errMin, double errMax,
               double warnMin, double warnMax, int valueKind = 2) {
        if (std::isnan(v)) {
            error(name + " is not a number");
            return false;
        }
        if (v < errMin || v > errMax) {
            push(2, name, valueKind, kind, v, errMin, errMax);
            return false;
        }
        if (v < warnMin || v > warnMax) push(1, name, valueKind, kind, v, warnMin, warnMax);
        return true;
    }
    bool check(LimitId id, double v, const std::string& suffix = "") {
        const Limit& l = kLimits[id];
        return check(std::string(l.name) + suffix, l.kind, v, l.errMin, l.errMax, l.warnMin, l.warnMax);
    }
    // A whole-number code that must lie in [lo, hi].
    bool code(const std::string& name, int v, int lo, int hi) {
        if (v < lo || v > hi) {
            push(2, name, 3, 0, v, lo, hi);
            return false;
        }
        return true;
    }
    void twoValue(int status, int slot, const std::string& name, int kind, double engine, double model) {
        CheckMessage m;
        m.status = status;
        m.slot = slot;
        m.valueKind = 2;
        m.unitKind = kind;
        m.value = engine;
        m.min = engine;
        m.max = model;
        m.name = name;
        out.push_back(m);
    }

private:
    void push(int status, const std::string& name, int valueKind, int kind, double v, double lo, double hi) {
        out.push_back(limitMessage(status, name, valueKind, kind, v, lo, hi));
    }
};

std::string num(int i) { return std::to_string(i); }

void checkDropSizes(Checker& c, const Scenario& s) {
    const auto used = s.slotsInUse();
    for (int k = 0; k < 3; ++k) {
        if (!used[k]) continue;
        const DropSlot& d = s.dsd[k];
        const std::string tag = ", DSD " + num(k + 1);
        if (!c.code("Drop size classes" + tag, d.numDrop, 1, 100)) continue;
        double sum = 0;
        bool ok = true;
        for (int i = 0; i < d.numDrop && ok; ++i) {
            ok = c.check(DiameterLim, d.diam[i], tag);
            if (std::isnan(d.frac[i])) {
                c.error("Volume fraction" + tag + " is not a number");
                ok = false;
            } else if (d.frac[i] < 0 || std::isinf(d.frac[i])) {
                c.check("Volume fraction" + tag, None, d.frac[i], 0.0, 1.0, 0.0, 1.0);
                ok = false;
            }
            sum += d.frac[i];
        }
        if (ok) c.check(FractionSumLim, sum, tag);
    }
}

void checkNozzles(Checker& c, const Scenario& s) {
    if (!c.code("Number of nozzles", s.numNozzles, 1, 60)) return;
    for (int i = 0; i < s.numNozzles; ++i) {
        const std::string tag = " of nozzle " + num(i + 1);
        if (!c.code("Nozzle type" + tag, s.nozzleType[i], 0, 2)) return;
        if (!c.check("Horizontal position" + tag, Length, s.hor[i], -100.0, 100.0, -Inf, Inf)) return;
        if (!c.check("Forward position" + tag, Length, s.fwd[i], -100.0, 100.0, -Inf, Inf)) return;
        if (!c.check("Vertical position" + tag, Length, s.ver[i], -Inf, Inf, -Inf, Inf)) return;
        // A nozzle must start above the deposition plane.
        if (std::isfinite(s.releaseHeight) &&
            !c.check("Height" + tag, Length, s.releaseHeight + s.ver[i], s.groundRef, 500.0, -Inf, Inf))
            return;
    }
    // Nozzles beyond the wing tips sit in the tip vortices.
    if (s.aerial() && s.semiSpan > 0)
        for (int i = 0; i < s.numNozzles; ++i)
            if (std::fabs(s.hor[i]) > s.semiSpan) {
                c.check("Horizontal position of nozzle " + num(i + 1), Length, s.hor[i], -Inf, Inf,
                        -s.semiSpan, s.semiSpan);
                break;
            }
}

void checkWind(Checker& c, const Scenario& s, double d, double z0, double hc) {
    if (!c.code("Wind type", s.windType, 0, 1)) return;
    // Wind heights count from the canopy top; they must lie above the log
    // law's origin d + z0.
    const double lowest = std::max(0.0, d + z0 - hc);
    if (s.windType == 0) {
        c.check(WindSpeedSingle, s.windSpeed);
        const Limit& l = kLimits[WindHeight];
        c.check(l.name, l.kind, s.windHeight, lowest + 1e-3, l.errMax, l.warnMin, l.warnMax);
    } else {
        if (!c.code("Wind table levels", s.numWinds, 1, 10)) return;
        double prev = lowest;
        for (int i = 0; i < s.numWinds; ++i) {
            const std::string tag = ", level " + num(i + 1);
            // Heights rise through the table, above the log law's origin.
            if (!c.check("Wind table height" + tag, Length, s.tableHeight[i], prev + 1e-3, 500.0, -Inf,
                         Inf))
                return;
            prev = s.tableHeight[i];
            if (!c.check(TableSpeed, s.tableSpeed[i], tag)) return;
        }
    }
    if (!std::isfinite(s.windDir) || std::fabs(s.windDir) > 360.0) {
        c.check("Wind direction", None, s.windDir, -360.0, 360.0, -Inf, Inf);
        return;
    }
    // The model follows the cross-wind component; within 60 degrees of the
    // flight line most of the wind blows along the swath.
    double a = std::fmod(s.windDir, 360.0);
    if (a > 180.0) a -= 360.0;
    if (a <= -180.0) a += 360.0;
    const bool negative = a < 0;
    const double lo = negative ? -150.0 : 30.0, hi = negative ? -30.0 : 150.0;
    if (a < lo || a > hi) c.check("Wind direction", None, s.windDir, -360.0, 360.0, lo, hi);
}

void checkCanopy(Checker& c, const Scenario& s) {
    if (!c.code("Canopy type", s.canopyType, 0, 3) || s.canopyType == 0) return;
    c.check(CanopyHeightLim, s.canopyHeight);
    c.check(CanopyRoughnessLim, s.canopyRoughness);
    c.check(CanopyDisplacementLim, s.canopyDisplacement);
    // The log law above the canopy needs its origin below the canopy top.
    if (s.canopyRoughness + s.canopyDisplacement >= 1.0)
        c.check("Canopy displacement fraction", None, s.canopyDisplacement, 0.0,
                1.0 - s.canopyRoughness - 1e-3, 0.0, 1.0);
    c.check(ElementSizeLim, s.elementSize);
    c.code("Canopy element type", s.elementType, 0, 2);
    c.check(kLimits[Temp].name + std::string(" in canopy"), Temperature, s.canopyTemperature,
            kLimits[Temp].errMin, kLimits[Temp].errMax, kLimits[Temp].warnMin, kLimits[Temp].warnMax);
    c.check("Humidity in canopy", None, s.canopyHumidity, kLimits[Humidity].errMin,
            kLimits[Humidity].errMax, kLimits[Humidity].warnMin, kLimits[Humidity].warnMax);
    if (s.canopyType == 1) {
        if (!c.code("Canopy story levels", s.numStories, 1, 25)) return;
        c.check(StandDensityLim, s.standDensity);
        for (int i = 0; i < s.numStories; ++i) {
            const std::string tag = ", level " + num(i + 1);
            if (!c.check("Story height" + tag, Length, s.storyHeight[i], 0.0, 100.0, -Inf, Inf)) return;
            if (!c.check("Story diameter" + tag, Length, s.storyDiam[i], 0.0, 100.0, -Inf, Inf)) return;
            if (!c.check(StoryProbLim, s.storyProb[i], tag)) return;
        }
    } else if (s.canopyType == 2) {
        if (!c.code("LAI canopy source", s.laiSource, 1, 2)) return;
        if (s.laiSource == 1) {
            if (!c.code("LAI envelope levels", s.numLAI, 1, 10)) return;
            for (int i = 0; i < s.numLAI; ++i) {
                const std::string tag = ", level " + num(i + 1);
                if (!c.check("LAI envelope height" + tag, Length, s.laiEnvHeight[i], 0.0, 100.0, -Inf, Inf))
                    return;
                if (!c.check(LaiLim, s.laiEnvCum[i], tag)) return;
            }
        } else {
            c.check(LaiLim, s.lai);
            c.check(LaiShapeLim, s.laiB, " B");
            c.check(LaiShapeLim, s.laiC, " C");
        }
    }
    // Spraying from inside the canopy is outside the model's geometry. Its
    // own name: the release height's range check may have spoken already,
    // with other limits.
    if (std::isfinite(s.releaseHeight) && std::isfinite(s.canopyHeight) && s.releaseHeight <= s.canopyHeight)
        c.check("Release height inside the canopy", Length, s.releaseHeight, -Inf, Inf, s.canopyHeight,
                kLimits[ReleaseHeightAerial].errMax);
}

void checkMaterial(Checker& c, const Scenario& s) {
    if (s.dry()) {
        c.check(DryRateLim, s.sprayVolumeRate);
        c.check(SGNonvolLim, s.sgNonvol);
    } else {
        c.code("Evaporation flag", s.evaporates, 0, 1);
        c.code("Spray rate units", s.rateUnits, 0, 1);
        if (s.rateUnits == 1) c.check(FlowRateLim, s.sprayVolumeRate);
        else c.check(s.aerial() ? RateAerial : RateGround, s.sprayVolumeRate);
        c.check(SGCarrierLim, s.sgCarrier);
        c.check(SGNonvolLim, s.sgNonvol);
        if (s.evaporates == 1) {
            c.check(NonvolLim, s.nonvolFrac);
            c.check(EvapRateLim, s.evapRate);
        } else {
            c.check("Nonvolatile fraction", None, s.nonvolFrac, 0.0, 1.0, 0.0, 1.0);
        }
    }
    // The active ingredient is part of the nonvolatile material.
    const double maxActive = s.dry() ? 1.0 : (std::isfinite(s.nonvolFrac) ? s.nonvolFrac : 1.0);
    c.check("Active fraction", None, s.activeFrac, 0.0, std::max(0.0, maxActive), 0.0, 1.0);
}

void checkDry(Checker& c, const Scenario& s) {
    if (!c.code("Spreader type", s.spreaderType, 0, 2)) return;
    c.check(SphericityLim, s.sphericity);
    switch (s.spreaderType) {
    case 0:
        c.check(ExitWidthLim, s.exitWidth);
        c.check(ExitAngleLim, s.exitAngle);
        c.check(ExitSpeedLim, s.exitSpeed);
        break;
    case 1:
        c.check(DiscRadiusLim, s.discRadius);
        c.check(DiscRPMLim, s.discRPM);
        break;
    default: c.check(SwingLim, s.swingDistance); break;
    }
}

void checkControl(Checker& c, const Scenario& s, double sw) {
    // Stated limits of the spray lines.
    if (c.code("Spray lines", s.sprayLines, 1, 50)) {
        int total = 0;
        for (int i = 0; i < s.sprayLines; ++i) {
            const Limit& l = kLimits[RepsLim];
            if (!c.check(l.name + std::string(", line ") + num(i + 1), None, s.reps[i], l.errMin, l.errMax,
                         l.warnMin, l.warnMax, 3))
                return;
            total += s.reps[i];
        }
        // Something must be sprayed.
        if (total < 1) c.check("Total spray line repetitions", None, total, 1, 5000, 1, 5000, 3);
    }
    c.code("Optimise repetitions", s.optimizeReps, 0, 1);
    c.code("Swath width type", s.swathWidthType, 0, 2);
    c.code("Swath displacement type", s.swathDispType, 0, 3);
    c.code("Swath offset", s.swathOffset, 0, 1);
    c.code("Half boom", s.halfBoom, 0, 1);
    if (std::isfinite(sw) && sw > 0) {
        if (s.swathDispType == 0) c.check(DispFractionLim, s.swathDisp);
        else if (s.swathDispType == 1) c.check(DispRateFractionLim, s.swathDisp);
        else if (s.swathDispType == 2)
            c.check("Swath displacement", Length, s.swathDisp, -10 * sw, 10 * sw, -sw, sw);
    }
    c.check(MaxTimeLim, s.maxComputeTime);
    if (c.check(MaxDistLim, s.maxDownwindDist) && std::isfinite(sw) && sw > 0 && s.sprayLines >= 1 &&
        s.sprayLines <= 50) {
        // Flux plane results are read inside the computed domain.
        const double upwind = -(s.sprayLines + 1) * sw;
        c.check("Flux plane distance", Length, s.fluxPlane, upwind, s.maxDownwindDist, -Inf, Inf);
    }
}

// The propellers' or rotor's figures, when their effect is computed; when a
// figure it needs is missing (a library aircraft without a cited figure
// holds 0) an information line says the effect is off rather than let the
// zero pass in silence. The rotation rate is checked in rpm, between the
// bounds that the advance ratio and the tip speed set for this aircraft.
void checkPropulsion(Checker& c, const Scenario& s) {
    const Propulsion p = planPropulsion(s);
    if (!p.off.empty()) c.info(p.off, 1, None, 0);
    if (p.kind == Propulsion::Off) return;
    auto rpmCheck = [&c, &s](const char* name, double perRev, LimitId advance, LimitId tip, double radius) {
        // rpm = 60 V / (advance ratio * perRev); rpm = 60 tip / (2 pi R).
        const Limit& a = kLimits[advance];
        const Limit& t = kLimits[tip];
        const double V = s.typSpeed, toRpm = 60.0 / (2.0 * 3.14159265358979 * radius);
        const double lo = a.errMax > 0 ? 60.0 * V / (a.errMax * perRev) : 0.0;
        const double hi = std::min(a.errMin > 0 ? 60.0 * V / (a.errMin * perRev) : Inf, t.errMax * toRpm);
        const double wlo = std::max(a.warnMax > 0 ? 60.0 * V / (a.warnMax * perRev) : 0.0, t.warnMin * toRpm);
        const double whi = std::min(a.warnMin > 0 ? 60.0 * V / (a.warnMin * perRev) : Inf, t.warnMax * toRpm);
        c.check(name, None, s.propRPM, lo, hi, wlo, whi);
    };
    if (p.kind == Propulsion::Rotor) {
        // mu = V / (Omega R): one revolution covers 2 pi R.
        rpmCheck("Rotor speed (rpm)", 2.0 * 3.14159265358979 * s.semiSpan, RotorAdvanceLim, RotorTipLim,
                 s.semiSpan);
        return;
    }
    if (!c.check(PropRadLim, s.propRad)) return;
    // J = V / (n D), n in revolutions per second.
    rpmCheck("Propeller speed (rpm)", 2.0 * s.propRad, PropAdvanceLim, PropTipLim, s.propRad);
    // Behind the disc the air turns at most at the blades' rate (momentum
    // theory's a' below 1/2); the torque, and so that turn, grows as 1 / eta.
    const double omega = 2.0 * 3.14159265358979 * s.propRPM / 60.0;
    const double atDisc = p.swirl * p.farRadius * p.farRadius / (s.propRad * s.propRad);
    c.check(kLimits[PropEffLim].name, None, s.propEff, atDisc * s.propEff / omega, 1.0, -Inf, Inf);
    // The record places two engines.
    if (s.numEng > 2) c.check("Number of engines", None, s.numEng, 1, 1000, 1, 2, 3);
}

// Two-value remarks: a slot's distribution computed by a drop size model at
// an air speed other than the aircraft's.
void checkModelSpeeds(Checker& c, const Scenario& s) {
    if (!s.aerial() || s.dry() || !(s.typSpeed > 0)) return;
    const auto used = s.slotsInUse();
    for (int k = 0; k < 3; ++k) {
        if (!used[k]) continue;
        double model = 0;
        switch (s.dsd[k].source) {
        case 1: model = s.quarFellAirSpeed[k]; break;
        case 5: model = s.voskAirSpeed[k]; break;
        case 6: model = s.rotaryAirSpeed[k]; break;
        default: continue;
        }
        if (!std::isfinite(model) || !(model > 0)) continue;
        if (std::fabs(model - s.typSpeed) > 0.1 * s.typSpeed)
            c.twoValue(4, k, "Air speed differs from DSD " + num(k + 1) + " model", Speed, s.typSpeed, model);
    }
}

}  // namespace

std::vector<CheckMessage> checkScenario(const Scenario& s) {
    Checker c;
    const bool tierOk = c.code("Calculation tier", s.tier, 1, 3);
    const bool methodOk = c.code("Application method", s.method, 0, 1);
    const bool techOk = c.code("Application technique", s.technique, 0, 1);
    if (!tierOk || !methodOk || !techOk) return c.out;

    c.check(s.aerial() ? ReleaseHeightAerial : ReleaseHeightGround, s.releaseHeight);
    if (s.dry()) {
        checkDry(c, s);
    } else {
        checkNozzles(c, s);
    }
    checkDropSizes(c, s);
    checkMaterial(c, s);

    if (s.aerial()) {
        if (c.code("Aircraft type", s.aircraftType, 3, 4)) {
            c.check(SemiSpanLim, s.semiSpan);
            c.check(TypSpeedLim, s.typSpeed);
            c.check(WeightLim, s.weight);
            c.check(PlanAreaLim, s.planArea);
            c.check(PropEffLim, s.propEff);
            c.check(DragCoeffLim, s.dragCoeff);
            c.check(BoomVertLim, s.boomVert);
            checkPropulsion(c, s);
        }
        c.check(DecayIGE, s.vortexDecayIGE);
        c.check(DecayOGE, s.vortexDecayOGE);
        // The wake's own descent speed Γ0 / (2π b0), Γ0 = W g / (ρ V b0):
        // aircraft sink their wakes at 0.3 to 3 m/s; beyond 20 m/s the
        // weight, speed and span do not describe an aircraft in flight.
        if (s.semiSpan > 0 && s.typSpeed > 0 && s.weight > 0 && std::isfinite(s.temperature) &&
            std::isfinite(s.pressure) && s.temperature > -273.0 && s.pressure > 0) {
            const double rho = s.pressure * 100.0 / (287.05 * (s.temperature + 273.15));
            const double b0 = 3.14159265358979 / 4.0 * 2.0 * s.semiSpan;
            const double w0 = s.weight * 9.80665 / (rho * s.typSpeed * b0) / (2.0 * 3.14159265358979 * b0);
            c.check("Wake descent speed", Speed, w0, 0.0, 20.0, 0.0, 5.0);
        }
    } else {
        c.code("Ground nozzle type", s.groundNozzleType, 0, 1);
        c.check(BoomPressureLim, s.boomPressure);
        // The flow rate unit converts through the ground speed.
        if (!s.dry() && s.rateUnits == 1) c.check(TypSpeedLim, s.typSpeed);
    }

    checkCanopy(c, s);
    double d = 0, z0 = s.surfaceRoughness, hc = 0;
    if (s.hasCanopy()) {
        hc = s.canopyHeight;
        d = s.canopyDisplacement * s.canopyHeight;
        z0 = s.canopyRoughness * s.canopyHeight;
    } else {
        c.check(Roughness, s.surfaceRoughness);
    }
    if (!std::isfinite(d)) d = 0;
    if (!std::isfinite(z0)) z0 = 0;
    if (!std::isfinite(hc)) hc = 0;
    checkWind(c, s, d, z0, hc);
    c.check(Temp, s.temperature);
    c.check(Humidity, s.humidity);
    c.check(AmbientPressure, s.pressure);
    c.code("Stability class", s.stability, 0, 6);

    c.check(Slope, s.upslope, " (upslope)");
    c.check(Slope, s.sideslope, " (sideslope)");
    if (std::isfinite(s.releaseHeight))
        c.check("Ground reference", Length, s.groundRef, 0.0, std::max(0.0, s.releaseHeight), -Inf, Inf);

    const double sw = s.swathMetres();
    if (s.swathWidthType >= 0 && s.swathWidthType <= 2)
        c.check(s.aerial() ? SwathAerial : SwathGround, sw);
    checkControl(c, s, sw);
    checkModelSpeeds(c, s);
    return c.out;
}

void checkTimeLimit(double limit, double carryTime, std::vector<CheckMessage>& out) {
    const Limit& l = kLimits[MaxTimeLim];
    if (!(limit < carryTime)) return;
    out.push_back(limitMessage(1, std::string(l.name) + " at this wind (s)", 2, None, limit, carryTime,
                               std::max(carryTime, l.warnMax)));
}

CheckMessage limitMessage(int status, const std::string& name, int valueKind, int unitKind, double value,
                          double min, double max) {
    CheckMessage m;
    m.status = status;
    m.valueKind = valueKind;
    m.unitKind = unitKind;
    m.value = value;
    m.min = min;
    m.max = max;
    m.name = name;
    return m;
}

bool hasError(const std::vector<CheckMessage>& messages) {
    return std::any_of(messages.begin(), messages.end(),
                       [](const CheckMessage& m) { return m.status == 2 || m.status == 5; });
}

double toDisplay(double v, int kind, int units) {
    if (units == 1) return kind == SmallLength ? v * 100.0 : v;
    if (units != 0) return v;
    switch (kind) {
    case Length: return v * 3.2808;
    case Area: return v * 10.7636;
    case Speed: return v / 0.44704;
    case Mass: return v * 2.2055;
    case Temperature: return v * 9.0 / 5.0 + 32.0;
    case Pressure: return v * 14.5038;
    case AirPressure: return v * 0.02953;
    case MassRate: return v * 2.2055 / 2.471;
    case VolumeRate: return v * 0.2642 / 2.471;
    case FlowRate: return v * 0.2642;
    case StreamFlow: return v * 264.2;
    case StreamRecharge: return v * 264.2 / 0.6214;
    case SmallLength: return v * 39.37;
    case StemDensity: return v / 2.471;
    default: return v;
    }
}

std::string unitLabel(int kind, int units) {
    if (units != 0 && units != 1) return "";
    const bool m = units == 1;
    switch (kind) {
    case Length: return m ? "m" : "ft";
    case Area: return m ? "m\xB2" : "ft\xB2";
    case Speed: return m ? "m/s" : "mph";
    case Mass: return m ? "kg" : "lbs";
    case Temperature: return m ? "deg C" : "deg F";
    case Pressure: return m ? "bar" : "psig";
    case AirPressure: return m ? "mb" : "in hg";
    case MassRate: return m ? "kg/ha" : "lb/ac";
    case VolumeRate: return m ? "L/ha" : "gal/ac";
    case FlowRate: return m ? "L/min" : "gal/min";
    case StreamFlow: return m ? "m\xB3/s" : "gal/s";
    case StreamRecharge: return m ? "m\xB3/s/km" : "gal/s/mi";
    case SmallLength: return m ? "cm" : "in";
    case StemDensity: return m ? "stems/ha" : "stems/ac";
    default: return "";
    }
}

void deliver(const CheckMessage& m, int units, int* status, int* slot, int* valueKind, float* limits,
             char* text, int* textLength) {
    // The values go out as floats, as the program holds them: beyond the
    // float range as an infinity of the sign, never as a capped number that
    // the user did not type. NaN goes out as 0 (it comes only with a text).
    auto single = [](double v) {
        if (std::isnan(v)) return 0.0f;
        if (std::fabs(v) > std::numeric_limits<float>::max())
            return v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
        return static_cast<float>(v);
    };
    if (status) *status = m.status;
    if (slot) *slot = m.slot;
    if (valueKind) *valueKind = m.valueKind;
    if (limits) {
        limits[0] = single(toDisplay(m.value, m.unitKind, units));
        limits[1] = single(toDisplay(m.min, m.unitKind, units));
        limits[2] = single(toDisplay(m.max, m.unitKind, units));
    }
    std::string t = m.name;
    const std::string label = unitLabel(m.unitKind, units);
    if (!label.empty() && m.valueKind != 1) t += " (" + label + ")";
    putText(text, textLength, t);
}

}  // namespace tq

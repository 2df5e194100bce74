#include "barrier.h"

#include <algorithm>
#include <cmath>

#include "atmosphere.h"
#include "calculation.h"
#include "common.h"
#include "physics.h"

namespace tq::barrier {

// May and Clifford (1967), the impaction of aerosol particles on cylinders,
// spheres, ribbons and discs: measured efficiencies fitted by
// E = (St / (St + a))², St on the element's width or diameter, with
// a = 0.6 for ribbons (flat plates), 0.8 for cylinders, 0.25 for spheres.
double impactionEfficiency(double st, int element) {
    if (!(st > 0)) return 0.0;
    if (std::isinf(st)) return 1.0;
    const double a = element == Sphere ? 0.25 : element == Cylinder ? 0.8 : 0.6;
    const double e = st / (st + a);
    return e * e;
}

Split depositFrom(const Cloud& c, double beyond, double height) {
    Split out;
    if (!(c.wind > 0) || !(c.settling > 0) || !(beyond >= 0) || !std::isfinite(c.height + c.sigma + beyond))
        return out;
    // On its way to the stream each layer of the cloud sinks at the
    // settling speed and spreads with the air's diffusivity (Taylor's
    // 2 K t); the ground takes up what reaches it, as the run's clouds
    // deposit (Ermak's settling cloud, physics.h).
    const double t = beyond / c.wind;
    const double sunk = c.settling * t;
    const double spread = std::max(std::sqrt(std::max(0.0, 2.0 * c.diffusivity * t)), 1e-3);
    const double s = std::max(c.sigma, 1e-3), h = c.height;
    auto layer = [&](double z) {  // the cloud's density at height z, reflected at the ground
        const double a = (z - h) / s, b = (z + h) / s;
        return 0.3989422804014327 * (std::exp(-0.5 * a * a) + std::exp(-0.5 * b * b)) / s;
    };
    auto reach = [&](double z) {  // what of a layer at z lands at the stream, per metre
        return phys::settlingCloud(sunk / spread, z / spread).density / spread;
    };
    // Only layers near the height from which drops sink onto the stream
    // reach it, and only layers within the cloud carry anything.
    const double lo = std::max({0.0, sunk - 8.0 * spread});
    const double hi = std::min(sunk + 8.0 * spread, std::fabs(h) + 8.0 * s);
    if (!(hi > lo)) return out;
    auto simpson = [&](double a, double b) {
        if (!(b > a)) return 0.0;
        const int n = 64;
        const double dz = (b - a) / n;
        double sum = layer(a) * reach(a) + layer(b) * reach(b);
        for (int i = 1; i < n; ++i) sum += (i % 2 ? 4.0 : 2.0) * layer(a + i * dz) * reach(a + i * dz);
        return sum * dz / 3.0;
    };
    const double cut = std::clamp(height, lo, hi);
    out.below = simpson(lo, cut);
    out.whole = out.below + simpson(cut, hi);
    // Per metre downwind, the deposit is the settling flux over the speed.
    const double toGround = c.settling / c.wind;
    out.below *= toGround;
    out.whole *= toGround;
    return out;
}

// A thin porous barrier passes a fraction equal to its porosity of any
// stream of particles that cannot leave the air's path (its optical
// porosity), and those that impact with efficiency E get through a fraction
// porosity^E (Raupach, Woods, Dorr, Leys and Cleugh 2001, The entrapment of
// particles by windbreaks, Atmos. Environ. 35, 3373-3383). The air below the
// top is taken to go through the barrier rather than over it, which makes
// the factor an upper estimate.
double interception(double height, double porosity, double elementSize, int element, double streamDistance,
                    const Drift& d) {
    const double beyond = streamDistance - d.barrier;
    if (!(height > 0) || !(beyond >= 0) || !std::isfinite(beyond)) return 0.0;
    const double open = std::isfinite(porosity) ? std::clamp(porosity, 0.0, 1.0) : 1.0;
    if (open >= 1.0) return 0.0;
    double caught = 0, total = 0;
    for (const Cloud& c : d.clouds) {
        if (!(c.mass > 0) || !(c.diameter > 0)) continue;
        const Split s = depositFrom(c, beyond, height);
        if (!(s.whole > 0)) continue;
        total += c.mass * s.whole;
        const double st = elementSize > 0 && d.viscosity > 0
                              ? c.density * c.diameter * c.diameter * std::max(0.0, c.wind) /
                                    (18.0 * d.viscosity * elementSize)
                              : (c.wind > 0 ? INFINITY : 0.0);
        caught += c.mass * s.below * (1.0 - std::pow(open, impactionEfficiency(st, element)));
    }
    return total > 0 ? std::clamp(caught / total, 0.0, 1.0) : 0.0;
}

namespace {

// Drops of a class as the run carries them: their density follows the
// carrier's evaporation down to the nonvolatile core.
double dropDensity(const RunModel& m, double initial, double now) {
    if (!m.evaporates || !(now > 0)) return m.rhoMix;
    const double core = initial * std::cbrt(m.nonvolFrac * m.rhoMix / m.rhoNonvol);
    const double c3 = core * core * core, d3 = now * now * now;
    return (m.rhoCarrier * std::max(0.0, d3 - c3) + m.rhoNonvol * std::min(c3, d3)) / d3;
}

// The drift of a computed run: each line's clouds of each class where they
// crossed the flux plane, weighted as the run lays the lines.
Drift runDrift(ModelRun& run) {
    Drift d;
    const RunModel& m = run.model();
    const Scenario& s = m.scenario();
    const std::vector<int> reps = run.results().reps;
    d.barrier = m.fluxPlane;
    d.viscosity = m.air.viscosity;
    const Atmosphere& atm = m.atmosphere();
    for (const ClassResult& cr : m.classResults()) {
        if (!cr.done) continue;
        for (size_t l = 0; l < cr.atFlux.size(); ++l) {
            ClassResult::Airborne a;
            for (int g = 0; g < kGroups; ++g) {
                const ClassResult::Airborne& part = cr.atFlux[l][static_cast<size_t>(g)];
                const double w = lineWeight(s, reps, static_cast<int>(l), g);
                if (part.mass > 0 && w > 0)
                    a.add(w * part.mass, part.y, part.height, part.sigma * part.sigma, part.diameter, part.settled);
            }
            a.finish();
            if (!(a.mass > 0) || !(a.diameter > 0)) continue;
            Cloud c;
            c.mass = a.mass;
            c.height = a.height - m.depositionPlane;
            c.sigma = a.sigma;
            c.diameter = a.diameter;
            c.density = dropDensity(m, cr.diameter * 1e-6, a.diameter);
            c.settling = phys::terminalVelocity(c.diameter, c.density, m.air) / m.shapeDrag;
            const Atmosphere::Point p = atm.overCloud(m.depositionPlane, c.height, std::max(c.sigma, 0.1));
            c.wind = p.u * m.crossFactor;
            // Csanady's reduction for drops that settle through the eddies.
            const double slip = p.sigw > 0 ? c.settling / p.sigw : 0.0;
            c.diffusivity = p.K / std::sqrt(1.0 + slip * slip);
            d.clouds.push_back(c);
        }
    }
    return d;
}

// The run that the barrier computes itself for a scenario no model run
// matched, class by class, and the classes it has asked for.
struct OwnRun {
    std::shared_ptr<ModelRun> run;
    int asked = 0;
};
OwnRun& barrierRun() {
    static auto* run = new OwnRun;  // never destroyed, see calculation.cpp
    return *run;
}

// A run of exactly the image with every class computed.
bool whole(const std::shared_ptr<ModelRun>& r, const ScenarioImage& image) {
    return r && r->valid() && r->askedAll() && r->sameImage(image.bytes.data());
}

}  // namespace

RunProgress computeNextClass() {
    const ScenarioImage& image = lastScenario();
    if (!image.valid) return {0, -1};
    if (const std::shared_ptr<ModelRun> last = lastModelRun(); whole(last, image)) {
        const int n = last->model().classes().size();
        return {n, n};
    }
    OwnRun& own = barrierRun();
    if (!own.run || !own.run->valid() || !own.run->sameImage(image.bytes.data())) {
        own = {};
        own.run = std::make_shared<ModelRun>(image.bytes.data(), 0);
    }
    ModelRun& run = *own.run;
    if (!run.valid()) return {0, -2};
    const int n = run.model().classes().size();
    if (own.asked < n) {
        try {
            run.computeClass(++own.asked);
        } catch (...) {
            own = {};  // out of memory: the run starts afresh when asked again
            throw;
        }
        // Whole: what a class needs to be computed goes, as after a run.
        if (own.asked == n) {
            run.results();
            run.releaseWork();
        }
    }
    return {own.asked, n};
}

ScenarioDrift scenarioDrift() {
    ScenarioDrift out;
    RunProgress p;
    do p = computeNextClass();
    while (p.total >= 0 && p.done < p.total);
    if (p.total == -1) return out;
    const ScenarioImage& image = lastScenario();
    std::shared_ptr<ModelRun> run = lastModelRun();
    if (!whole(run, image)) run = barrierRun().run;
    if (p.total < 0 || !whole(run, image)) {
        out.state = DriftState::NotComputed;
        return out;
    }
    out.state = DriftState::Found;
    out.drift = runDrift(*run);
    return out;
}

}  // namespace tq::barrier

extern "C" {

TQAPI void tqrbin(uint8_t* userData) { tq::rememberScenario(userData); }

TQAPI void tqrbcl(int32_t* done, int32_t* total) try {
    const tq::barrier::RunProgress p = tq::barrier::computeNextClass();
    if (done) *done = p.done;
    if (total) *total = p.total;
} catch (...) {
    // Out of memory computing the class: no drift to screen.
    if (done) *done = 0;
    if (total) *total = -2;
}

TQAPI void tqrbr(float* height, float* porosity, float* elementSize, int32_t* elementType, float* streamDistance,
                 float* ripFact) try {
    if (!ripFact) return;
    // A value that is no finite number or outside its range credits no
    // interception: 0, the factor that never lowers the stream's load.
    if (!tq::allFinite({height, porosity, elementSize}) || (porosity && (*porosity < 0 || *porosity > 1)) ||
        (elementSize && *elementSize < 0) || (elementType && (*elementType < 0 || *elementType > 2))) {
        *ripFact = 0.0f;
        return;
    }
    const double h = height ? *height : 0.0f;
    const double p = porosity ? *porosity : 0.0f;
    const double size = elementSize ? *elementSize : 0.0f;
    const int kind = elementType ? *elementType : 0;
    const double stream = streamDistance ? *streamDistance : NAN;
    if (!(h > 0) || !(p < 1) || !std::isfinite(stream)) {
        *ripFact = 0.0f;
        return;
    }
    // A stream on the field's side of the barrier, which stands at the
    // scenario's flux plane, is not screened by it.
    if (tq::lastScenario().valid && !(stream >= tq::readScenario(tq::lastScenario().bytes.data(), 0).fluxPlane)) {
        *ripFact = 0.0f;
        return;
    }
    const tq::barrier::ScenarioDrift d = tq::barrier::scenarioDrift();
    if (d.state != tq::barrier::DriftState::Found) {
        *ripFact = d.state == tq::barrier::DriftState::NoScenario ? -1.0f : -2.0f;
        return;
    }
    const double f = tq::barrier::interception(h, p, size, kind, stream, d.drift);
    *ripFact = static_cast<float>(std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 0.0);
} catch (...) {
    // Out of memory computing the scenario's drift.
    if (ripFact) *ripFact = -2.0f;
}

}  // extern "C"

#include "trajectories.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "common.h"
#include "inputcheck.h"
#include "transport.h"

namespace tq {

namespace {

std::unique_ptr<Trajectories>& current() {
    static auto* t = new std::unique_ptr<Trajectories>;  // never destroyed, see calculation.cpp
    return *t;
}

}  // namespace

Trajectories::Trajectories(const uint8_t* image, double micrometres, int frame) {
    if (!image || !(micrometres > 0) || !std::isfinite(micrometres)) return;
    // The run's scenario, with the chosen drop size in every slot and one
    // pass: a path is the same from any spray line.
    Scenario s = readScenario(image, 0);
    for (DropSlot& slot : s.dsd) {
        slot.numDrop = 1;
        slot.diam.fill(0.0);
        slot.frac.fill(0.0);
        slot.diam[0] = micrometres;
        slot.frac[0] = 1.0;
    }
    s.sprayLines = 1;
    s.reps[0] = 1;
    s.optimizeReps = 0;
    if (hasError(checkScenario(s))) return;
    RunModel m;
    std::string why;
    if (!m.setup(s, 1, why) || m.classes().size() != 1) return;

    // The model turns its frame so that the wind blows towards +y; the paths
    // keep the nozzles' own spanwise sign.
    const double side = -std::sin(s.windDir * phys::Pi / 180.0) >= 0 ? 1.0 : -1.0;
    const double speed = m.travelSpeed();
    const double zg = m.depositionPlane;
    const phys::Air& air = m.air;
    paths_.assign(kNozzles, {});
    times_.assign(kNozzles, {});
    for (int i = 0; i < kNozzles; ++i) {
        // A ground nozzle's sheet is drawn by the middle of its fan.
        const int release = m.nozzleRelease(i);
        if (release < 0) continue;
        const std::vector<PathPoint> p = m.trace(release, 0);
        if (p.empty()) continue;
        const double fwd = (s.aerial() ? s.boomFwd : 0.0) + (s.dry() ? 0.0 : s.fwd[static_cast<size_t>(i)]);
        std::vector<std::array<double, 3>>& out = paths_[static_cast<size_t>(i)];
        double x = fwd, vx = speed;  // terrain frame: released at the travel speed
        auto put = [&](double t, double y, double z) {
            out.push_back({frame == 1 ? x - speed * t : x, side * y, z});
            times_[static_cast<size_t>(i)].push_back(t);
        };
        put(p[0].t, p[0].y, p[0].z);
        if (p[0].z <= zg) continue;
        for (size_t k = 1; k < p.size(); ++k) {
            const PathPoint& a = p[k - 1];
            const PathPoint& b = p[k];
            // Along the line the air is still: the drop's own speed sets the
            // drag, in sub-steps of half its relaxation time.
            const double dt = b.t - a.t;
            double xa = x;
            for (double done = 0; done < dt;) {
                const double re = air.density * std::fabs(vx) * a.d / air.viscosity;
                const double tau = b.density * a.d * a.d / (18.0 * air.viscosity * phys::dragFactor(re));
                const double h = std::min(dt - done, std::max(0.5 * tau, dt / 1000.0));
                const double e = std::exp(-h / tau);
                x += vx * tau * (1.0 - e);
                vx *= e;
                done += h;
                if (!std::isfinite(x + vx)) break;
            }
            if (!std::isfinite(x)) break;
            if (b.z <= zg) {
                // Landed during the step: end where the path meets the plane.
                const double f = a.z > b.z ? (a.z - zg) / (a.z - b.z) : 1.0;
                x = xa + f * (x - xa);
                put(a.t + f * dt, a.y + f * (b.y - a.y), zg);
                break;
            }
            put(b.t, b.y, b.z);
        }
    }
    at_.assign(kNozzles, 0);

    bool any = false;
    std::array<double, 6> box{};
    for (const auto& path : paths_)
        for (const auto& q : path)
            for (size_t c = 0; c < 3; ++c) {
                box[2 * c] = any ? std::min(box[2 * c], q[c]) : q[c];
                box[2 * c + 1] = any ? std::max(box[2 * c + 1], q[c]) : q[c];
                if (c == 2) any = true;
            }
    if (!any) return;
    box[4] = std::min(box[4], zg);
    for (size_t c = 0; c < 3; ++c)
        if (!(box[2 * c + 1] > box[2 * c])) {
            // A view needs some extent: a metre about a flat coordinate.
            box[2 * c] -= 0.5;
            box[2 * c + 1] += 0.5;
        }
    limits_ = box;
}

int Trajectories::step(float* positions, int32_t* active) {
    int moving = 0;
    if (!active) return 0;
    for (int i = 0; i < kNozzles; ++i) {
        if (active[i] <= 0) continue;
        const size_t n = static_cast<size_t>(i);
        if (n >= paths_.size() || at_[n] + 1 >= paths_[n].size()) {
            active[i] = 0;
            continue;
        }
        const auto* path = &paths_[n];
        const size_t k = ++at_[n];
        if (positions)
            for (int c = 0; c < 3; ++c) positions[3 * i + c] = static_cast<float>((*path)[k][static_cast<size_t>(c)]);
        ++moving;
    }
    return moving;
}

}  // namespace tq

extern "C" {

TQAPI void tqtraj(uint8_t* ud, float* diameter, int32_t* frame, float* axisLimits, float* positions, int32_t*) {
    tq::rememberScenario(ud);
    auto& t = tq::current();
    t = std::make_unique<tq::Trajectories>(ud, diameter ? *diameter : 0.0, frame ? *frame : 0);
    if (axisLimits)
        for (int i = 0; i < 6; ++i) axisLimits[i] = static_cast<float>(t->limits()[static_cast<size_t>(i)]);
    if (positions)
        for (int i = 0; i < tq::Trajectories::kNozzles; ++i) {
            const auto& p = t->paths().empty() ? std::vector<std::array<double, 3>>{} : t->paths()[static_cast<size_t>(i)];
            for (int c = 0; c < 3; ++c)
                positions[3 * i + c] = p.empty() ? 0.0f : static_cast<float>(p.front()[static_cast<size_t>(c)]);
        }
}

TQAPI void tqtrgo(int32_t* moving, float* positions, int32_t* active) {
    const auto& t = tq::current();
    const int n = t ? t->step(positions, active) : 0;
    if (!t && active)
        for (int i = 0; i < tq::Trajectories::kNozzles; ++i) active[i] = 0;
    if (moving) *moving = n;
}

}  // extern "C"

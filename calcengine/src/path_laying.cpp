// Laying a traced path out for the releases that follow it: its deposits
// (as the class's band spreads them) on the grids, its losses to vapour,
// canopy and ground in the accounts by time, distance and height, and the
// clouds where they cross the lines' flux planes and downwind limits; for
// a family of releases the shared parts once, shifted to each release.
#include "transport.h"

#include <limits>

namespace tq {

using namespace phys;

namespace {
// A class stands for a band of diameters: each of its deposits is laid over
// the stretch of ground that the band's settling speeds give it, so that the
// ridges of neighbouring classes join end to end; blurred by at least this
// share of that stretch, so that the steps between classes of different
// volume join smoothly too.
constexpr double kBandBlur = 0.3;

// A step's deposit lands evenly along the way its cloud's place at the
// plane moved during the step, blurred by the cloud's spread there, so the
// deposits of consecutive steps join without gaps or overlaps however long
// the steps. Consecutive deposits that land almost on one place, each no
// longer than its spread, are laid as one Gaussian with their combined mean
// and variance.
struct DepositBatch {
    double m = 0, m1 = 0, m2 = 0, mean = 0, spread = 0, from = 0, to = 0;
    int count = 0;
    static bool compact(double from, double to, double s) { return std::fabs(to - from) <= s; }
    template <class Lay>
    void add(double mass, double a, double b, double s, Lay lay) {
        const double mu = 0.5 * (a + b), len = b - a;
        const double eff = std::sqrt(s * s + len * len / 12.0);
        const bool joins = compact(a, b, s) && compact(from, to, spread) &&
                           std::fabs(mu - mean) <= 0.25 * std::min(eff, spread) && s >= 0.8 * spread &&
                           s <= 1.25 * spread;
        if (m > 0 && !joins) flush(lay);
        if (m == 0) {
            spread = s;
            from = a;
            to = b;
        }
        ++count;
        m += mass;
        m1 += mass * mu;
        m2 += mass * (eff * eff + mu * mu);
        mean = m1 / m;
    }
    template <class Lay>
    void flush(Lay lay) {
        if (m > 0) {
            if (count == 1) lay(m, from, to, spread);
            else lay(m, mean, mean, std::sqrt(std::max(m2 / m - mean * mean, 1e-12)));
        }
        m = m1 = m2 = 0;
        count = 0;
    }
};
}  // namespace

void RunModel::layShared(Work& w) const {
    // The deposits of the traced path in three parts: before the jet meets
    // the ground, after it, and what it lands itself; each part batched as
    // a release's own deposits are.
    const Track& tr = w.track;
    const int parts = layLanded ? 6 : 3;
    for (int p = 0; p < parts; ++p) {
        sizeLevels(w.shared[static_cast<size_t>(p)]);
        w.sharedTouched[static_cast<size_t>(p)].assign(static_cast<size_t>(levelCount_), {INT32_MAX, -1});
        w.sharedOutside[static_cast<size_t>(p)] = {0.0, 0.0};
    }
    DepositBatch batch[6];
    auto layer = [&](int p) {
        return [this, p, &w](double m, double a, double b, double sp) {
            splatInto(w.shared[static_cast<size_t>(p)], &w.sharedTouched[static_cast<size_t>(p)],
                      &w.sharedOutside[static_cast<size_t>(p)], m, a, b, sp);
        };
    };
    for (size_t k = 0; k < tr.steps.size(); ++k) {
        const Step& st = tr.steps[k];
        const int part = tr.impactStep >= 0 && static_cast<int>(k) > tr.impactStep ? 1 : 0;
        const bool jet = static_cast<int>(k) == tr.impactStep;
        if (!(st.dep > 0) && !jet) continue;
        if (st.dep > 0) {
            const Laid d = banded(tr, st, st.depFrom, st.depAt, st.depSpread);
            batch[part].add(st.dep, d.from, d.to, d.spread, layer(part));
            if (parts == 6) batch[part + 3].add(st.dep * st.r, d.from, d.to, d.spread, layer(part + 3));
        }
        if (jet) {
            const Laid j = banded(tr, st, st.depAt, st.depAt, st.depSpread);
            batch[2].add(st.M, j.from, j.to, j.spread, layer(2));
            if (parts == 6) batch[5].add(st.M * st.r, j.from, j.to, j.spread, layer(5));
        }
    }
    for (int p = 0; p < parts; ++p) batch[p].flush(layer(p));
}

void RunModel::addShared(Work& wk, int g, double offset, double w, double impact) const {
    // Shifted across the wind by the release's offset, shared linearly
    // between the two bins it falls across at each level.
    const double weights[6] = {w, w * (1.0 - impact), w * impact, w, w * (1.0 - impact), w * impact};
    const int parts = layLanded ? 6 : 3;
    for (int p = 0; p < parts; ++p) {
        if (!(weights[p] > 0)) continue;
        const size_t slot = static_cast<size_t>(p < 3 ? g : g + kGroups);
        const Work::Grids into = wk.layingGrids(slot);
        std::vector<std::vector<double>>& levels = into.levels;
        std::vector<double>& fine = levels[0];
        std::vector<std::array<int, 2>>& touched = into.touched;
        auto touch = [&touched](int k, int a, int b) {
            auto& t = touched[static_cast<size_t>(k)];
            t = {std::min(t[0], a), std::max(t[1], b)};
        };
        auto end = [&fine, &touch](int e, double v) {
            const int i = e == 0 ? 0 : static_cast<int>(fine.size()) - 1;
            fine[static_cast<size_t>(i)] += v;
            touch(0, i, i + 1);
        };
        for (int k = 0; k < levelCount_; ++k) {
            const auto& r = wk.sharedTouched[static_cast<size_t>(p)][static_cast<size_t>(k)];
            if (r[1] <= r[0]) continue;
            const std::vector<double>& src = wk.shared[static_cast<size_t>(p)][static_cast<size_t>(k)];
            std::vector<double>& dst = levels[static_cast<size_t>(k)];
            const int n = static_cast<int>(dst.size());
            const double sh = offset / (footprintBins.h * double(1 << k));
            const double fl = std::floor(sh);
            const int i0 = static_cast<int>(fl);
            const double f = sh - fl;
            auto put = [&](int i, double v) {
                if (i >= 0 && i < n) dst[static_cast<size_t>(i)] += v;
                else end(i < 0 ? 0 : 1, v);
            };
            auto shift = [&](int j) {
                const double v = src[static_cast<size_t>(j)] * weights[p];
                if (v == 0.0) return;
                put(j + i0, (1.0 - f) * v);
                put(j + i0 + 1, f * v);
            };
            // Only the bins near the grid's ends need the checks; a whole
            // bin's shift adds nothing to the next.
            const int in0 = std::clamp(-i0, r[0], r[1]), in1 = std::clamp(n - 1 - i0, in0, r[1]);
            for (int j = r[0]; j < in0; ++j) shift(j);
            const double* sv = src.data();
            double* dv = dst.data();
            const double wp = weights[p];
            if (f == 0.0) {
                for (int j = in0; j < in1; ++j) {
                    const double v = sv[j] * wp;
                    if (v != 0.0) dv[j + i0] += v;
                }
            } else {
                for (int j = in0; j < in1; ++j) {
                    const double v = sv[j] * wp;
                    if (v == 0.0) continue;
                    dv[j + i0] += (1.0 - f) * v;
                    dv[j + i0 + 1] += f * v;
                }
            }
            for (int j = in1; j < r[1]; ++j) shift(j);
            touch(k, std::clamp(r[0] + i0, 0, n), std::clamp(r[1] + i0 + 1, 0, n));
        }
        for (int e = 0; e < 2; ++e) end(e, weights[p] * wk.sharedOutside[static_cast<size_t>(p)][static_cast<size_t>(e)]);
    }
}

void RunModel::clearShared(Work& w) const {
    for (int p = 0; p < (layLanded ? 6 : 3); ++p) {
        w.sharedOutside[static_cast<size_t>(p)] = {0.0, 0.0};
        for (int k = 0; k < levelCount_; ++k) {
            auto& r = w.sharedTouched[static_cast<size_t>(p)][static_cast<size_t>(k)];
            if (r[1] > r[0]) {
                auto& lv = w.shared[static_cast<size_t>(p)][static_cast<size_t>(k)];
                std::fill(lv.begin() + r[0], lv.begin() + r[1], 0.0);
            }
            r = {INT32_MAX, -1};
        }
    }
}

inline RunModel::Laid RunModel::banded(const Track& tr, const Step& st, double from, double to, double spread) const {
    // The band's drops land from nearer to further times the reach beyond
    // the deposit's place.
    const double reach = st.reach;
    const double mid = 0.5 * (from + to), len = std::fabs(to - from);
    const double band = (tr.further - tr.nearer) * std::fabs(reach);
    const double blur2 = spread * spread + len * len / 12.0;
    // Blurred by half the band or more, the band's stretch is as smooth
    // laid as a Gaussian of its variance.
    if (band <= len || blur2 >= 0.25 * band * band) return {from, to, std::sqrt(spread * spread + band * band / 12.0)};
    return {mid + (tr.nearer - 1.0) * reach, mid + (tr.further - 1.0) * reach,
            std::sqrt(std::max(blur2, kBandBlur * kBandBlur * band * band))};
}

std::pair<double, double> RunModel::addCaptures(Work& wk, const Step& st, double ws) const {
    const Track& tr = wk.track;
    double active = 0, mix = 0;
    const size_t layers = canopy_.area.size();
    for (int c = st.captureFrom; c < st.captureTo; ++c) {
        const Capture& cp = tr.captures[static_cast<size_t>(c)];
        // By layer: the curves over height read the layers smoothly.
        wk.canopy[static_cast<size_t>(cp.layer)] += ws * cp.mix;
        wk.canopy[layers + static_cast<size_t>(cp.layer)] += ws * cp.active;
        active += cp.active;
        mix += cp.mix;
    }
    return {mix, active};
}

void RunModel::replay(Work& wk, double offset, double w, int g, double impact, ClassResult& cr) const {
    const Track& tr = wk.track;
    PartialSum &timeOpen = wk.timeOpen, &timeTail = wk.timeTail, &timeFrozen = wk.timeFrozen;
    PartialSum &distance = wk.distance, &height = wk.height;
    const int lines = static_cast<int>(lineY.size());
    const int nt = static_cast<int>(timeNodes.size());
    const double hz = heightBins.h, hzInv = 1.0 / hz;
    auto hbin = [&](double zz) { return binIndex((zz - heightBins.x0) * hzInv, 0, heightBins.n - 1); };
    auto dbin = [&](double yy) { return distBins.index(yy); };
    const int nh = heightBins.n;

    // The packet's mass splits into aloft, vapour, canopy and ground; what
    // the jet takes at its meeting with the ground scales all that follows.
    double scale = 1, vap = 0, can = 0, gnd = 0;
    double Hprev[kAccounts] = {w, 0, 0, 0}, Hnow[kAccounts];
    double y = tr.y0 + offset, z = tr.z0, sz2 = tr.sz20, syz = 0, M = 1, d = tr.d0, sunk = 0, land2 = tr.sz20;
    double t = 0;
    // The state at the start of the step in progress: a cloud crossing a
    // plane within the step is recorded as it was there.
    double yP = y, zP = z, sz2P = sz2, syzP = syz, dP = d, sunkP = sunk, mP = w, land2P = land2, tP = t;
    auto cloudAt = [&](double X, ClassResult::Airborne& into) {
        const double f = y > yP ? std::clamp((X - yP) / (y - yP), 0.0, 1.0) : 1.0;
        auto at = [f](double a, double b) { return a + f * (b - a); };
        into.add(at(mP, w * scale * M), X, at(zP, z), at(sz2P, sz2), at(dP, d), at(sunkP, sunk), at(syzP, syz),
                 at(land2P, land2), at(tP, t));
    };
    int frozen = 0, node = 0;
    auto freeze = [&](const double H[kAccounts], int nodeFrom) {
        if (nodeFrom < nt)
            for (int a = 0; a < kAccounts; ++a) timeFrozen[timeIndex(g, frozen, a, nodeFrom)] += H[a];
        const double X = limitRel_[static_cast<size_t>(frozen)];
        const double f = y > yP ? std::clamp((X - yP) / (y - yP), 0.0, 1.0) : 1.0;
        auto& into = zP + f * (z - zP) > depositionPlane ? cr.atLimit : cr.landingAtLimit;
        cloudAt(X, into[static_cast<size_t>(frozen)][static_cast<size_t>(g)]);
        ++frozen;
    };
    while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(Hprev, 0);
    for (int a = 0; a < kAccounts; ++a) timeOpen[timeIndex(g, frozen, a, 0)] += Hprev[a];
    node = 1;
    int nextFlux = 0;
    while (nextFlux < lines && fluxRel_[static_cast<size_t>(nextFlux)] <= y) ++nextFlux;
    // The next flux plane and limit ahead (beyond all once all are passed).
    const double inf = std::numeric_limits<double>::infinity();
    double fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;

    DepositBatch pending, pendingLanded;
    auto layDeposit = [&](double pm, double a, double b, double sp) { splat(wk, g, pm, a, b, sp); };
    auto layLandedMix = [&](double pm, double a, double b, double sp) { splat(wk, g + kGroups, pm, a, b, sp); };
    for (size_t k = 0; k < tr.steps.size(); ++k) {
        const Step& st = tr.steps[k];
        // Past every line's downwind limit only the deposits count, for
        // their spread reaches back before the limits.
        const bool past = frozen >= lines;
        const double yPrev = y, zPrev = z;
        if (!past) {
            yP = y;
            zP = z;
            sz2P = sz2;
            syzP = syz;
            land2P = land2;
            dP = d;
            sunkP = sunk;
            tP = t;
            mP = w * scale * M;
            y = st.y + offset;
            z = st.z;
            sz2 = st.sz2;
            syz = st.syz;
            land2 = st.depSpread * st.depSpread;
            d = st.d;
            sunk = st.settled;
            t = st.t;
            const double ws = w * scale;
            if (st.dVap > 0) {
                vap += scale * st.dVap;
                distance[distIndex(g, 2, dbin(y))] += ws * st.dVap;
                height[static_cast<size_t>(nh + hbin(z))] += ws * st.dVap;
            }
            if (st.captureTo > st.captureFrom) {
                const auto [mix, active] = addCaptures(wk, st, ws);
                can += scale * st.dCan;
                cr.canopy[static_cast<size_t>(g)] += ws * active;
                distance[distIndex(g, 1, dbin(y))] += ws * mix;
                distance[distIndex(g, 4, dbin(y))] += ws * active;
            }
        }
        const double dep = scale * st.dep;
        double landed = 0;
        if (static_cast<int>(k) == tr.impactStep && impact > 0) {
            // The jet's share of what is still airborne lands here too, where
            // it meets the ground (past the limits as well: a nozzle may
            // start beyond them), and scales all that follows.
            landed = scale * impact * st.M;
            scale *= 1.0 - impact;
        }
        if (dep + landed > 0) {
            const double at = st.depAt + offset;
            if (dep > 0) {
                const Laid d = banded(tr, st, st.depFrom, st.depAt, st.depSpread);
                pending.add(w * dep, d.from + offset, d.to + offset, d.spread, layDeposit);
                if (layLanded) pendingLanded.add(w * dep * st.r, d.from + offset, d.to + offset, d.spread, layLandedMix);
            }
            if (landed > 0) {
                const Laid j = banded(tr, st, st.depAt, st.depAt, st.depSpread);
                pending.add(w * landed, j.from + offset, j.to + offset, j.spread, layDeposit);
                if (layLanded) pendingLanded.add(w * landed * st.r, j.from + offset, j.to + offset, j.spread, layLandedMix);
            }
            distance[distIndex(g, 0, dbin(at))] += w * (dep + landed) * st.r;
            distance[distIndex(g, 3, dbin(at))] += w * (dep + landed);
            if (!past) {
                gnd += (dep + landed) * st.r;
                height[static_cast<size_t>(hbin(z))] += w * (dep + landed) * st.r;
            }
        }
        if (past) continue;
        M = st.M;

        // Flux planes passed during the step: the airborne mass there, spread
        // over height as the cloud above the deposition plane.
        while (y >= fluxAt) {
            const double X = fluxAt;
            const double f = y > yPrev ? std::clamp((X - yPrev) / (y - yPrev), 0.0, 1.0) : 1.0;
            const double zc = zPrev + f * (z - zPrev);
            const double m = w * scale * M;
            if (m > 0) {
                cr.aloftAtFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)] += m;
                cloudAt(X, cr.atFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)]);
                addTransport(wk, g, nextFlux, m, zc, std::sqrt(sz2));
            }
            ++nextFlux;
            fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;
        }

        Hnow[Aloft] = w * scale * M * st.r;
        Hnow[Vapour] = w * vap;
        Hnow[Canopy] = w * can;
        Hnow[Ground] = w * gnd;
        // Downwind limits passed: those lines keep this state from here on.
        const int nodeFrom = node;
        while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(Hnow, nodeFrom);
        if (static_cast<int>(k) == tr.limitStep)
            for (int l = frozen; l < lines; ++l) cr.aloftAtTimeLimit[static_cast<size_t>(l)][static_cast<size_t>(g)] += w * scale * M;
        // Time nodes passed during the step.
        int nodeEnd = node;
        if (!tr.nodeEnd.empty()) nodeEnd = tr.nodeEnd[k];
        else
            while (nodeEnd < nt && timeNodes[static_cast<size_t>(nodeEnd)] <= st.t) ++nodeEnd;
        if (node < nodeEnd) {
            const size_t row = timeIndex(g, frozen, 0, 0);
            double* open = nullptr;
            for (size_t a = 0; a < kAccounts; ++a)
                open = timeOpen.mark(row + a * static_cast<size_t>(nt) + static_cast<size_t>(node),
                                     row + a * static_cast<size_t>(nt) + static_cast<size_t>(nodeEnd)) + row;
            const double d0 = Hnow[0] - Hprev[0], d1 = Hnow[1] - Hprev[1], d2 = Hnow[2] - Hprev[2],
                         d3 = Hnow[3] - Hprev[3];
            for (; node < nodeEnd; ++node) {
                const double f = tr.nodeEnd.empty()
                                     ? (st.dt > 0 ? std::clamp((timeNodes[static_cast<size_t>(node)] - (st.t - st.dt)) / st.dt, 0.0, 1.0) : 1.0)
                                     : tr.nodeF[static_cast<size_t>(node)];
                double* p = open + node;
                p[0] += Hprev[0] + f * d0;
                p[nt] += Hprev[1] + f * d1;
                p[2 * nt] += Hprev[2] + f * d2;
                p[3 * nt] += Hprev[3] + f * d3;
            }
        }
        for (int a = 0; a < kAccounts; ++a) Hprev[a] = Hnow[a];
        if (M * scale <= 0.0) break;
    }
    pending.flush(layDeposit);
    pendingLanded.flush(layLandedMix);
    // Ended by the step limit short of some lines' downwind limits: a
    // far-field model continues it from where it stopped.
    if (M * scale > 0 && frozen < lines && std::isfinite(y + z + sz2 + d))
        for (int l = frozen; l < lines; ++l)
            cr.stopped[static_cast<size_t>(l)][static_cast<size_t>(g)].add(w * M * scale, y, z, sz2, d, sunk, syz, land2,
                                                                         t);
    if (node < nt)
        for (int a = 0; a < kAccounts; ++a) timeTail[timeIndex(g, frozen, a, node)] += Hprev[a];
}

void RunModel::accountShared(Work& wk) const {
    // The time and height accounts of a family's releases differ only by
    // their weights, whether the jet lands its share, and the row of spray
    // lines passed: added once per step for each group of them, with their
    // summed weight, as replay adds them for each release.
    const Track& tr = wk.track;
    const size_t count = wk.memberCount;
    int lastStep = -1;
    for (size_t m = 0; m < count; ++m) lastStep = std::max(lastStep, wk.members[m].last);
    if (lastStep < 0) return;
    const int lines = static_cast<int>(lineY.size()), rows = lines + 1;
    const int nt = static_cast<int>(timeNodes.size()), nh = heightBins.n;
    const double hzInv = 1.0 / heightBins.h;
    auto hbin = [&](double zz) { return binIndex((zz - heightBins.x0) * hzInv, 0, heightBins.n - 1); };
    // Steps at which a release changes row or stops being followed.
    std::vector<uint8_t>& change = wk.memberChange;
    change.assign(static_cast<size_t>(lastStep) + 2, 0);
    change[0] = 1;
    for (size_t m = 0; m < count; ++m) {
        const Work::Member& mb = wk.members[m];
        for (const auto& r : mb.rows) change[static_cast<size_t>(r[0])] = 1;
        change[static_cast<size_t>(mb.last + 1)] = 1;
    }
    std::vector<int>& at = wk.memberAt;
    at.assign(count, 0);
    // Summed weights by group, jet and row (nonzero ones), and by jet.
    struct Sum {
        int g, jet, row;
        double w;
    };
    std::vector<Sum> sums;
    std::vector<double>& cell = wk.memberSums;
    double byJet[2] = {0, 0};
    // Each of the two kinds of release through the steps, per unit weight.
    struct Kind {
        double scale = 1, vap = 0, can = 0, gnd = 0;
        double Hprev[kAccounts] = {1, 0, 0, 0}, Hnow[kAccounts] = {0, 0, 0, 0};
    } kind[2];
    for (int k = 0; k <= lastStep; ++k) {
        const Step& st = tr.steps[static_cast<size_t>(k)];
        if (change[static_cast<size_t>(k)]) {
            cell.assign(static_cast<size_t>(kGroups * 2 * rows), 0.0);
            byJet[0] = byJet[1] = 0;
            for (size_t m = 0; m < count; ++m) {
                const Work::Member& mb = wk.members[m];
                if (mb.last < k) continue;
                int& i = at[m];
                while (i + 1 < static_cast<int>(mb.rows.size()) && mb.rows[static_cast<size_t>(i + 1)][0] <= k) ++i;
                cell[static_cast<size_t>((mb.g * 2 + mb.jet) * rows + mb.rows[static_cast<size_t>(i)][1])] += mb.w;
                byJet[mb.jet] += mb.w;
            }
            sums.clear();
            for (int g = 0; g < kGroups; ++g)
                for (int j = 0; j < 2; ++j)
                    for (int l = 0; l < rows; ++l) {
                        const double w = cell[static_cast<size_t>((g * 2 + j) * rows + l)];
                        if (w != 0.0) sums.push_back({g, j, l, w});
                    }
        }
        const int zb = hbin(st.z);
        for (int j = 0; j < 2; ++j) {
            Kind& q = kind[j];
            const double W = byJet[j];
            const double impact = j ? tr.impactShare : 0.0;
            if (st.dVap > 0) {
                q.vap += q.scale * st.dVap;
                if (W > 0) wk.height[static_cast<size_t>(nh + zb)] += W * q.scale * st.dVap;
            }
            if (st.captureTo > st.captureFrom) q.can += q.scale * st.dCan;
            const double dep = q.scale * st.dep;
            double landed = 0;
            if (k == tr.impactStep && impact > 0) {
                landed = q.scale * impact * st.M;
                q.scale *= 1.0 - impact;
            }
            if (dep + landed > 0) {
                q.gnd += (dep + landed) * st.r;
                if (W > 0) wk.height[static_cast<size_t>(zb)] += W * (dep + landed) * st.r;
            }
            q.Hnow[Aloft] = q.scale * st.M * st.r;
            q.Hnow[Vapour] = q.vap;
            q.Hnow[Canopy] = q.can;
            q.Hnow[Ground] = q.gnd;
        }
        const int from = k == 0 ? 1 : tr.nodeEnd[static_cast<size_t>(k - 1)], to = tr.nodeEnd[static_cast<size_t>(k)];
        if (from < to)
            for (const Sum& s : sums) {
                const Kind& q = kind[s.jet];
                const size_t row = timeIndex(s.g, s.row, 0, 0);
                double* open = nullptr;
                for (size_t a = 0; a < kAccounts; ++a)
                    open = wk.timeOpen.mark(row + a * static_cast<size_t>(nt) + static_cast<size_t>(from),
                                            row + a * static_cast<size_t>(nt) + static_cast<size_t>(to)) + row;
                double hp[kAccounts], dh[kAccounts];
                for (int a = 0; a < kAccounts; ++a) {
                    hp[a] = s.w * q.Hprev[a];
                    dh[a] = s.w * q.Hnow[a] - hp[a];
                }
                for (int node = from; node < to; ++node) {
                    const double f = tr.nodeF[static_cast<size_t>(node)];
                    double* p = open + node;
                    p[0] += hp[0] + f * dh[0];
                    p[nt] += hp[1] + f * dh[1];
                    p[2 * nt] += hp[2] + f * dh[2];
                    p[3 * nt] += hp[3] + f * dh[3];
                }
            }
        for (Kind& q : kind)
            for (int a = 0; a < kAccounts; ++a) q.Hprev[a] = q.Hnow[a];
    }
}

void RunModel::replayMember(Work& wk, double offset, double w, int g, double impact, ClassResult& cr,
                            Work::Member& mb) const {
    // As replay does for a release of a family, its steps gone through
    // once with only what depends on where it starts: the distance
    // accounts, and the records where it crosses the lines' flux planes and
    // limits, those from the path's state at either end of the step.
    const Track& tr = wk.track;
    PartialSum& timeFrozen = wk.timeFrozen;
    const int lines = static_cast<int>(lineY.size());
    const int nt = static_cast<int>(timeNodes.size());
    const int steps = static_cast<int>(tr.steps.size());
    const double inf = std::numeric_limits<double>::infinity();
    auto dbin = [&](double yy) { return distBins.index(yy); };
    // The group's distance accounts, all marked written at once: the
    // release writes to most of them.
    const size_t dn = static_cast<size_t>(distBins.n);
    double* const dist = wk.distance.mark(distIndex(g, 0, 0), distIndex(g, 4, 0) + dn) + distIndex(g, 0, 0);
    mb.g = g;
    mb.jet = impact > 0 ? 1 : 0;
    mb.w = w;
    mb.last = -1;
    mb.rows.clear();

    struct State {
        double y, z, sz2, syz, land2, d, sunk, t;
    };
    // At the end of step k; k = -1 at the release.
    auto stateAt = [&](int k) -> State {
        if (k < 0) return {tr.y0 + offset, tr.z0, tr.sz20, 0.0, tr.sz20, tr.d0, 0.0, 0.0};
        const Step& s = tr.steps[static_cast<size_t>(k)];
        return {s.y + offset, s.z, s.sz2, s.syz, s.depSpread * s.depSpread, s.d, s.settled, s.t};
    };
    double scale = 1, vap = 0, can = 0, gnd = 0, M = 1;
    double y = tr.y0 + offset;
    // A cloud crossing a plane within step k, as it was there: mP its mass
    // at the step's start, m at its end.
    auto cloudAt = [&](int k, double mP, double m, double X, ClassResult::Airborne& into) {
        const State p = stateAt(k - 1), c = k < 0 ? p : stateAt(k);
        const double f = c.y > p.y ? std::clamp((X - p.y) / (c.y - p.y), 0.0, 1.0) : 1.0;
        auto at = [f](double a, double b) { return a + f * (b - a); };
        into.add(at(mP, m), X, at(p.z, c.z), at(p.sz2, c.sz2), at(p.d, c.d), at(p.sunk, c.sunk), at(p.syz, c.syz),
                 at(p.land2, c.land2), at(p.t, c.t));
        return p.z + f * (c.z - p.z);
    };
    int frozen = 0;
    auto freeze = [&](int k, double mP, double m, const double H[kAccounts], int nodeFrom) {
        if (nodeFrom < nt)
            for (int a = 0; a < kAccounts; ++a) timeFrozen[timeIndex(g, frozen, a, nodeFrom)] += H[a];
        const double X = limitRel_[static_cast<size_t>(frozen)];
        const State p = stateAt(k - 1), c = k < 0 ? p : stateAt(k);
        const double f = c.y > p.y ? std::clamp((X - p.y) / (c.y - p.y), 0.0, 1.0) : 1.0;
        auto& into = p.z + f * (c.z - p.z) > depositionPlane ? cr.atLimit : cr.landingAtLimit;
        cloudAt(k, mP, m, X, into[static_cast<size_t>(frozen)][static_cast<size_t>(g)]);
        ++frozen;
    };
    double H[kAccounts] = {w, 0, 0, 0};
    while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)]) freeze(-1, w, w, H, 0);
    for (int a = 0; a < kAccounts; ++a) wk.timeOpen[timeIndex(g, frozen, a, 0)] += H[a];
    int node = 1, nextFlux = 0;
    while (nextFlux < lines && fluxRel_[static_cast<size_t>(nextFlux)] <= y) ++nextFlux;
    double limitAt = frozen < lines ? limitRel_[static_cast<size_t>(frozen)] : inf;
    double fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;

    // Step k's deposit, with the share the jet lands where it meets the
    // ground, into the distance accounts; returns it.
    auto land = [&](int k, const Step& st) {
        const double dep = scale * st.dep;
        double landed = 0;
        if (k == tr.impactStep && impact > 0) {
            landed = scale * impact * st.M;
            scale *= 1.0 - impact;
        }
        if (dep + landed > 0) {
            const double at = st.depAt + offset;
            dist[static_cast<size_t>(dbin(at))] += w * (dep + landed) * st.r;
            dist[3 * dn + static_cast<size_t>(dbin(at))] += w * (dep + landed);
        }
        return dep + landed;
    };

    // Until the release has passed every line's downwind limit.
    int k = 0;
    int lastStep = -1;
    double lastScale = 1;
    bool ended = false;
    for (; frozen < lines && k < steps; ++k) {
        const Step& st = tr.steps[static_cast<size_t>(k)];
        const double scaleP = scale, MP = M;
        y = st.y + offset;
        const double ws = w * scale;
        if (st.dVap > 0) {
            vap += scale * st.dVap;
            dist[2 * dn + static_cast<size_t>(dbin(y))] += ws * st.dVap;
        }
        if (st.captureTo > st.captureFrom) {
            const auto [mix, active] = addCaptures(wk, st, ws);
            can += scale * st.dCan;
            cr.canopy[static_cast<size_t>(g)] += ws * active;
            dist[dn + static_cast<size_t>(dbin(y))] += ws * mix;
            dist[4 * dn + static_cast<size_t>(dbin(y))] += ws * active;
        }
        if (const double laid = land(k, st); laid > 0) gnd += laid * st.r;
        M = st.M;
        while (y >= fluxAt) {
            const double m = w * scale * M;
            if (m > 0) {
                cr.aloftAtFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)] += m;
                const double zc =
                    cloudAt(k, w * scaleP * MP, m, fluxAt, cr.atFlux[static_cast<size_t>(nextFlux)][static_cast<size_t>(g)]);
                addTransport(wk, g, nextFlux, m, zc, std::sqrt(st.sz2));
            }
            ++nextFlux;
            fluxAt = nextFlux < lines ? fluxRel_[static_cast<size_t>(nextFlux)] : inf;
        }
        if (y >= limitAt) {
            const double Hnow[kAccounts] = {w * scale * M * st.r, w * vap, w * can, w * gnd};
            while (frozen < lines && y >= limitRel_[static_cast<size_t>(frozen)])
                freeze(k, w * scaleP * MP, w * scale * M, Hnow, node);
            limitAt = frozen < lines ? limitRel_[static_cast<size_t>(frozen)] : inf;
            if (!mb.rows.empty() && mb.rows.back()[1] != frozen) mb.rows.push_back({k, frozen});
        }
        if (k == tr.limitStep)
            for (int l = frozen; l < lines; ++l) cr.aloftAtTimeLimit[static_cast<size_t>(l)][static_cast<size_t>(g)] += w * scale * M;
        if (mb.rows.empty()) mb.rows.push_back({k, frozen});
        node = std::max(node, tr.nodeEnd[static_cast<size_t>(k)]);
        lastStep = k;
        lastScale = scale;
        if (M * scale <= 0.0) {
            ended = true;
            ++k;
            break;
        }
    }
    mb.last = lastStep;
    if (lastStep >= 0) {
        const Step& st = tr.steps[static_cast<size_t>(lastStep)];
        H[Aloft] = w * lastScale * st.M * st.r;
        H[Vapour] = w * vap;
        H[Canopy] = w * can;
        H[Ground] = w * gnd;
    }
    // Beyond them only the deposits count, for their spread reaches back
    // before the limits.
    if (!ended)
        for (; k < steps; ++k) land(k, tr.steps[static_cast<size_t>(k)]);
    // Ended by the step limit short of some lines' downwind limits.
    if (frozen < lines) {
        const State c = stateAt(lastStep);
        if (M * scale > 0 && std::isfinite(c.y + c.z + c.sz2 + c.d))
            for (int l = frozen; l < lines; ++l)
                cr.stopped[static_cast<size_t>(l)][static_cast<size_t>(g)].add(w * M * scale, c.y, c.z, c.sz2, c.d, c.sunk,
                                                                             c.syz, c.land2, c.t);
    }
    if (node < nt)
        for (int a = 0; a < kAccounts; ++a) wk.timeTail[timeIndex(g, frozen, a, node)] += H[a];
}

// A cloud whose top (five spreads up) passes the fine bins' by less than
// a spread is left in them, its last step taking the few hundred-thousandths
// of it above: wider bins would not show them. Above the fine bins a tail is
// laid on steps that grow by half their distance from the cloud's middle.
constexpr double kAboveSpreads = 1.0, kTailStep = 0.5;

void RunModel::addTransport(Work& w, int g, int line, double m, double zc, double sz) const {
    const double zg = depositionPlane;
    const double hcz = std::max(zc - zg, 0.0);
    // A cloud whose middle lies on the plane is a half Gaussian standing on
    // it, whose profile depends on its spread alone: kept by that, and laid
    // once for all its like (addPlaneClouds).
    if (hcz == 0.0 && planeSpreads.n > 0) {
        w.planeClouds[planeIndex(g, line, planeSpreads.index(sz))] += m;
        return;
    }
    const StretchedBins& tb = transportBins;
    // Locals: the profile's writes cannot then be taken to change the grid.
    const double* edge = tb.edges.data();
    const int n = tb.n, fineBins = tb.uniform;
    const double x0 = tb.x0, hz = tb.h, hzInv = 1.0 / hz;
    auto fineBin = [&](double zz) { return binIndex((zz - x0) * hzInv, 0, fineBins - 1); };
    const bool image = hcz < 6.0 * sz;  // the reflection adds nothing to a cloud well clear of the plane
    auto below = [&](double zz) {
        const double qq = zz - zg;
        return normalCdf((qq - hcz) / sz) - (image ? normalCdf((-qq - hcz) / sz) : 0.0);
    };
    // The cloud lies within five spreads of its middle.
    const double top = zc + 5 * sz;
    const int ground = transportGround;
    const int b0 = std::max(ground, image ? ground : tb.index(zc - 5 * sz));
    double prev = b0 > ground ? below(edge[b0]) : 0.0;
    const size_t row = transportIndex(g, line, 0);
    double* trp = w.transport.mark(row, row + static_cast<size_t>(n)) + row;
    // Step [b, e) gets the mass between its edges, spread evenly over its
    // height (held as differences: summed over height when read).
    auto lay = [&](int b, int e, double c) {
        const double perMetre = m * std::max(0.0, c - prev) / (edge[e] - edge[b]);
        trp[b] += perMetre;
        if (e < n) trp[e] -= perMetre;
        prev = std::max(prev, c);
    };
    // Steps of about half a spread. A cloud within the fine bins ends with
    // the bin that holds its top, as does one that puts next to nothing
    // above them (its last step takes that); the rest go on through the
    // wider bins to the step that passes their top.
    const int stride = binIndex(0.5 * sz / hz, 1, n);
    const double fineTop = edge[fineBins];
    const bool above = n > fineBins && top > fineTop + kAboveSpreads * sz;
    if (!above) {
        const int b1 = std::max(b0, top < fineTop ? fineBin(top) : fineBins - 1);
        for (int b = b0; b <= b1; b += stride) {
            const int e = std::min(b + stride, b1 + 1);
            lay(b, e, e > b1 ? 1.0 : below(x0 + e * hz));
        }
        return;
    }
    for (int b = b0;;) {
        int e = b + stride;
        if (e > fineBins) {
            const double from = edge[b];
            const double step = b < fineBins ? 0.5 * sz : std::max(0.5 * sz, kTailStep * (from - zg - hcz));
            e = b < fineBins && from + step <= fineTop ? b + binIndex(step * hzInv, 1, n)
                : b < fineBins ? fineBins + tb.binsSpanning(from + step - fineTop, fineBins)
                               : b + std::max(1, tb.binsSpanning(step, b));
        }
        const bool last = e >= n || edge[e] > top;
        e = std::min(e, n);
        lay(b, e, last ? 1.0 : below(edge[e]));
        if (last) break;
        b = e;
    }
}

}  // namespace tq

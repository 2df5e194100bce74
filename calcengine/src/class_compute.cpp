// Computing a drop class: its families' paths traced (both ways where the
// propellers, a rotor or a layout off its mirror image tell them apart,
// at several diameters where its band needs them) and laid out, on the
// caller's thread or ahead on the workers, and added to the run in the
// order the classes are asked for, so that the sums come out the same
// whatever the workers.
#include "transport.h"

#include <condition_variable>
#include <mutex>

#include "parallel.h"

namespace tq {

// A class started on a worker: the thread that asks for it takes it over
// if no worker has begun it yet, else waits for it.
struct RunModel::Ahead {
    enum State { Queued, Running, Done, Dropped };
    std::mutex m;
    std::condition_variable finished;
    State state = Queued;
    std::atomic<bool> abandon{false};
    std::unique_ptr<Work> work;
    ClassResult result;
    bool complete = false;
};

RunModel::~RunModel() {
    stopAhead();
    recycleWork();
}

namespace {

// The class's result, empty, sized for the run's lines.
void startResult(ClassResult& cr, double diameter, size_t lines) {
    cr = ClassResult{};
    cr.diameter = diameter;
    cr.aloftAtFlux.assign(lines, {0.0, 0.0});
    cr.atFlux.assign(lines, {});
    cr.atLimit.assign(lines, {});
    cr.landingAtLimit.assign(lines, {});
    cr.stopped.assign(lines, {});
    cr.aloftAtTimeLimit.assign(lines, {0.0, 0.0});
}

// The clouds' sums made their means.
void finishClouds(ClassResult& cr) {
    for (auto* v : {&cr.atFlux, &cr.atLimit, &cr.landingAtLimit, &cr.stopped})
        for (auto& lineGroups : *v)
            for (ClassResult::Airborne& a : lineGroups) a.finish();
}

bool abandoned(const std::atomic<bool>* abandon) { return abandon && abandon->load(std::memory_order_relaxed); }

}  // namespace

// The paths of a class's families traced side by side, to be laid out in
// turn: each family's way out, way back and their mean, the share laid as
// traced, and how finely its band is to be followed.
struct RunModel::TracedAhead {
    std::vector<Track> traced, back, mean;
    std::vector<double> exact;
    std::vector<BandNeed> need;
};

bool RunModel::computeInto(int index, Work& w, ClassResult& cr, const std::atomic<bool>* abandon) const {
    const size_t k = static_cast<size_t>(index);
    startResult(cr, classes_.diam[k], lineY.size());
    const std::vector<size_t> active = activeFamilies(index);
    const Band whole = band(classes_.diam[k], bandEdges_[k], bandEdges_[k + 1]);
    // On the caller's thread, with workers to spare (the last classes of a
    // run, a class asked for alone), the families' paths are traced side by
    // side first: a path depends on nothing but its release. They are laid
    // out in turn below, as they would be one by one.
    TracedAhead ahead;
    if (active.size() > 1 && !parallel::onWorker() && parallel::workers() > 1) traceAhead(active, whole, ahead);
    // The parts of the band at each count the classes' paths ask for.
    std::vector<Band> parts[3];
    for (size_t ai = 0; ai < active.size(); ++ai) {
        if (abandoned(abandon)) return false;
        InHand h = inHand(families_[active[ai]]);
        addReleased(index, h, cr);
        BandNeed need;
        if (ahead.traced.empty()) {
            h.exact = traceFamily(h.f, whole, w.track, w.trackBack, w.trackMean, &need);
        } else {
            h.exact = ahead.exact[ai];
            need = ahead.need[ai];
            std::swap(w.track, ahead.traced[ai]);
            if (waysTraced()) {
                std::swap(w.trackBack, ahead.back[ai]);
                std::swap(w.trackMean, ahead.mean[ai]);
            }
        }
        // Where the class's deposits form ridges narrower than its band
        // stretches them, the band is followed at several diameters: the
        // class's own (traced above) and others across its band, at one
        // count or two blended.
        const SampleCounts counts = sampleCounts(need);
        for (int c = 0; c < counts.n; ++c) {
            const int count = counts.count[static_cast<size_t>(c)];
            std::vector<Band>& p = parts[c];
            if (count <= 1) p.assign(1, whole);
            else if (static_cast<int>(p.size()) != count) p = subBands(index, count);
            // The own path lays its deposits over its own part of the band,
            // on the way back as on the way out.
            for (Track* t : {&w.track, &w.trackBack, &w.trackMean}) {
                t->nearer = p[0].nearer;
                t->further = p[0].further;
                t->logWidth = p[0].logWidth;
            }
            layPaths(w, h, index, p[0], counts.weight[static_cast<size_t>(c)], cr);
        }
        for (int c = 0; c < counts.n; ++c)
            for (size_t bi = 1; bi < parts[c].size(); ++bi) {
                if (abandoned(abandon)) return false;
                h.exact = traceFamily(h.f, parts[c][bi], w.track, w.trackBack, w.trackMean, nullptr);
                layPaths(w, h, index, parts[c][bi], counts.weight[static_cast<size_t>(c)], cr);
            }
    }
    finishClouds(cr);
    handDown(w, cr);
    return true;
}

std::vector<size_t> RunModel::activeFamilies(int index) const {
    const std::array<double, 3>& frac = classes_.frac[static_cast<size_t>(index)];
    std::vector<size_t> active;
    for (size_t fi = 0; fi < families_.size(); ++fi)
        for (size_t m : families_[fi].members) {
            const Release& r = laid_[m];
            if (r.share * frac[static_cast<size_t>(std::clamp(r.slot, 0, 2))] > 0) {
                active.push_back(fi);
                break;
            }
        }
    return active;
}

RunModel::InHand RunModel::inHand(const Family& f) const {
    // The pass with the wind on the aircraft's left is traced first
    // (Work::track), whichever side the scenario gives it; the other
    // (Work::trackBack) where it is needed.
    const Release& q = laid_[f.members.front()];
    const Release qb = waysTraced() ? otherWay(f.members.front()) : q;
    return {f, backFirst_ ? qb : q, backFirst_ ? q : qb};
}

void RunModel::addReleased(int index, const InHand& h, ClassResult& cr) const {
    const bool twoWays = waysTraced();
    const std::array<double, 3>& frac = classes_.frac[static_cast<size_t>(index)];
    for (size_t m : h.f.members) {
        const Release& r = laid_[m];
        const double wt = r.share * frac[static_cast<size_t>(std::clamp(r.slot, 0, 2))];
        if (!(wt > 0)) continue;
        if (twoWays) {
            cr.released[static_cast<size_t>(h.left.group)] += 0.5 * wt;
            cr.released[static_cast<size_t>(h.right.group)] += 0.5 * wt;
        } else {
            cr.released[static_cast<size_t>(r.group)] += wt;
        }
    }
}

double RunModel::traceFamily(const Family& f, const Band& b, Track& left, Track& right, Track& mean,
                             BandNeed* need) const {
    // Where the passes flown out and back differ, each is laid at half its
    // weight: traced both ways, or one path standing for both where they
    // barely part (traceWays), or a family's one path laid for both ways'
    // releases where nothing in the air tells where they start (laid_).
    if (waysTraced()) return traceWays(f.members.front(), f, b, left, right, mean, need);
    tracePath(laid_[f.members.front()], f, b, left);
    if (need) *need = bandNeed(left);
    return 0.0;
}

void RunModel::traceAhead(const std::vector<size_t>& active, const Band& whole, TracedAhead& ahead) const {
    const bool twoWays = waysTraced();
    ahead.traced.resize(active.size());
    ahead.exact.resize(active.size());
    ahead.need.resize(active.size());
    if (twoWays) {
        ahead.back.resize(active.size());
        ahead.mean.resize(active.size());
    }
    parallel::forEach(active.size(), [&](size_t i) {
        Track* back = twoWays ? &ahead.back[i] : &ahead.traced[i];
        Track* mean = twoWays ? &ahead.mean[i] : &ahead.traced[i];
        ahead.exact[i] = traceFamily(families_[active[i]], whole, ahead.traced[i], *back, *mean, &ahead.need[i]);
    });
}

void RunModel::layPaths(Work& w, const InHand& h, int index, const Band& part, double share, ClassResult& cr) const {
    // What is laid, at which weight and as which way.
    struct Laying {
        Track* track;
        double weight;
        int way;  // -1 the two ways' mean, laid once
        const Release* release;
    };
    Laying layings[3];
    int count = 0;
    const double exact = h.exact;
    if (exact < 1) layings[count++] = {exact > 0 ? &w.trackMean : &w.track, 1.0 - exact, -1, &h.left};
    if (exact > 0) {
        layings[count++] = {&w.track, 0.5 * exact, 0, &h.left};
        layings[count++] = {&w.trackBack, 0.5 * exact, 1, &h.right};
    }
    for (int li = 0; li < count; ++li) {
        const Laying& lg = layings[li];
        if (lg.track != &w.track) std::swap(w.track, *lg.track);
        w.laying = lg.way;
        layReleases(w, h.f, *lg.release, index, part, share * lg.weight, cr);
        if (lg.track != &w.track) std::swap(w.track, *lg.track);
    }
    w.laying = -1;
}

void RunModel::layReleases(Work& w, const Family& f, const Release& qw, int index, const Band& part, double weight,
                           ClassResult& cr) const {
    const size_t k = static_cast<size_t>(index);
    const bool twoWays = waysTraced();
    const Track& tr = w.track;
    const bool shared = f.members.size() > 1;
    if (shared) {
        layShared(w);
        if (w.members.size() < f.members.size()) w.members.resize(f.members.size());
        w.memberCount = 0;
    }
    for (size_t m : f.members) {
        // A family of several releases has no columns: its releases' own
        // ways.
        const Release& r = twoWays ? qw : laid_[m];
        const size_t slot = static_cast<size_t>(std::clamp(r.slot, 0, 2));
        const double wt = weight * part.weight[slot] * r.share * classes_.frac[k][slot];
        if (!(wt > 0)) continue;
        if (bothLaid_) w.laying = r.way;
        const double offset = r.y - qw.y;
        double impact = 0;
        if (tr.impactStep >= 0) {
            const double y = tr.steps[static_cast<size_t>(tr.impactStep)].y + offset;
            const size_t way = static_cast<size_t>(r.way + 1);
            if (y >= f.curtainFrom[way] && y <= f.curtainTo[way]) impact = tr.impactShare;
        }
        if (shared) replayMember(w, offset, wt, r.group, impact, cr, w.members[w.memberCount++]);
        else replay(w, offset, wt, r.group, impact, cr);
        if (shared) addShared(w, r.group, offset, wt, impact);
    }
    if (shared) {
        accountShared(w);
        clearShared(w);
    }
}

void RunModel::handDown(Work& w, ClassResult& cr) const {
    for (int g = 0; g < kGroups; ++g) {
        const size_t i = static_cast<size_t>(g);
        for (int landed = 0; landed < (layLanded ? 2 : 1); ++landed) {
            const size_t slot = i + static_cast<size_t>(landed * kGroups);
            if (twoWays_) {
                // Both ways' deposits join the footprint; half their
                // difference is kept apart too.
                auto& [ways0, ways1] = w.wayLevels;
                auto& [touched0, touched1] = w.wayTouched;
                partWays(ways0[slot], touched0[slot], ways1[slot], touched1[slot], w.levels[slot], w.levelsTouched[slot]);
                collapse(ways0[slot], touched0[slot], landed ? cr.landedHalfDifferenceFirst[i] : cr.halfDifferenceFirst[i],
                         landed ? cr.landedHalfDifference[i] : cr.halfDifference[i], true);
            }
            collapse(w.levels[slot], w.levelsTouched[slot], landed ? cr.landedFirst[i] : cr.first[i],
                     landed ? cr.landedFootprint[i] : cr.footprint[i]);
        }
    }
}

void RunModel::addToRun(int index, Work& w, ClassResult&& cr) {
    w.timeOpen.addInto(timeOpen);
    w.timeTail.addInto(timeTail);
    w.timeFrozen.addInto(timeFrozen);
    w.distance.addInto(distance);
    w.height.addInto(height);
    w.transport.addInto(transport);
    w.planeClouds.addInto(planeClouds);
    w.canopy.addInto(canopyCapture);
    ClassResult& into = results_[static_cast<size_t>(index)];
    into = std::move(cr);
    into.done = true;
    ++done_;
}

void RunModel::computeClass(int index) { computeClass(index, {}); }

void RunModel::computeClass(int index, const std::function<void(const Work&, const ClassResult&)>& seen) {
    if (index < 0 || index >= classes_.size()) return;
    if (results_[static_cast<size_t>(index)].done) return;
    std::unique_ptr<Work> w;
    ClassResult cr;
    bool have = false;
    const int workers = parallel::workers();
    if (workers > 1 && !parallel::onWorker()) {
        // Start this class and the next ones: a caller that goes through
        // the classes in turn finds them ready.
        const int last = std::min(classes_.size() - 1, index + workers);
        for (int k = index; k <= last; ++k) {
            if (results_[static_cast<size_t>(k)].done || ahead_.count(k)) continue;
            auto a = std::make_shared<Ahead>();
            a->work = takeWork();
            ahead_[k] = a;
            if (k == index) continue;  // this thread does it, unless a worker gets there first
            parallel::post([this, a, k] {
                {
                    std::lock_guard lock(a->m);
                    if (a->state != Ahead::Queued) return;
                    a->state = Ahead::Running;
                }
                bool complete = false;
                try {
                    complete = computeInto(k, *a->work, a->result, &a->abandon);
                } catch (...) {
                    // Out of memory: the caller computes the class itself.
                }
                std::lock_guard lock(a->m);
                a->complete = complete;
                a->state = Ahead::Done;
                a->finished.notify_all();
            });
        }
        const std::shared_ptr<Ahead> a = ahead_[index];
        ahead_.erase(index);
        bool mine = false;
        {
            std::unique_lock lock(a->m);
            if (a->state == Ahead::Queued) {
                a->state = Ahead::Running;
                mine = true;
            } else {
                a->finished.wait(lock, [&] { return a->state == Ahead::Done; });
            }
        }
        if (mine) {
            a->complete = computeInto(index, *a->work, a->result, nullptr);
            std::lock_guard lock(a->m);
            a->state = Ahead::Done;
        }
        if (a->complete) {
            w = std::move(a->work);
            cr = std::move(a->result);
            have = true;
        }
    }
    if (!have) {
        w = takeWork();
        computeInto(index, *w, cr, nullptr);
    }
    if (seen) seen(*w, cr);
    addToRun(index, *w, std::move(cr));
    spare_.push_back(std::move(w));
}

void RunModel::releaseWork() {
    stopAhead();
    recycleWork();
}

void RunModel::stopAhead() {
    for (auto& [k, a] : ahead_) {
        a->abandon = true;
        std::unique_lock lock(a->m);
        if (a->state == Ahead::Queued) a->state = Ahead::Dropped;
        a->finished.wait(lock, [&] { return a->state != Ahead::Running; });
    }
    ahead_.clear();
}

}  // namespace tq

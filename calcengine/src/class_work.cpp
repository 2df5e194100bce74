// The memory a class is computed in: its partial sums of the run-wide
// accounts and its deposit grids, sized to the run, and the works handed
// from run to run so that a new run finds its memory already in use.
#include "transport.h"

#include <mutex>

#include "parallel.h"

namespace tq {

void PartialSum::resize(size_t n) {
    v_.assign(n, 0.0);
    touched_.assign((n >> kShift) + 1, 0);
}

namespace {
// total += part, part cleared, over count values that do not overlap: a
// whole block's fixed count lets the compiler do two at a time.
template <size_t Fixed>
void addAndClear(double* __restrict total, double* __restrict part, size_t count) {
    const size_t n = Fixed > 0 ? Fixed : count;
    for (size_t i = 0; i < n; ++i) {
        total[i] += part[i];
        part[i] = 0.0;
    }
}
}  // namespace

void PartialSum::addInto(std::vector<double>& total) {
    const size_t n = std::min(total.size(), v_.size());
    constexpr size_t block = size_t{1} << kShift;
    for (size_t b = 0; b < touched_.size(); ++b) {
        if (!touched_[b]) continue;
        touched_[b] = 0;
        const size_t from = b << kShift, to = std::min(n, (b + 1) << kShift);
        if (to <= from) continue;
        if (to - from == block) addAndClear<block>(total.data() + from, v_.data() + from, block);
        else addAndClear<0>(total.data() + from, v_.data() + from, to - from);
    }
}

namespace {
// Works handed back by runs that are over, clean (every sum and grid zero).
struct WorkStore {
    std::mutex m;
    std::vector<std::unique_ptr<RunModel::Work>> works;
};
// Never destroyed, like the pool: runs kept in statics hand theirs back at exit.
WorkStore& workStore() {
    static WorkStore* s = new WorkStore;
    return *s;
}
}  // namespace

void RunModel::sizeWork(Work& w) const {
    const size_t timeSize = timeOpen.size();
    auto fit = [](PartialSum& p, size_t n) {
        if (p.size() != n) p.resize(n);
    };
    fit(w.timeOpen, timeSize);
    fit(w.timeTail, timeSize);
    fit(w.timeFrozen, timeSize);
    fit(w.distance, distance.size());
    fit(w.height, height.size());
    fit(w.transport, transport.size());
    fit(w.planeClouds, planeClouds.size());
    fit(w.canopy, canopyCapture.size());
    for (int g = 0; g < (layLanded ? 2 * kGroups : kGroups); ++g) {
        const size_t i = static_cast<size_t>(g);
        sizeLevels(w.levels[i], w.levelsTouched[i]);
        if (twoWays_)
            for (size_t way = 0; way < 2; ++way) sizeLevels(w.wayLevels[way][i], w.wayTouched[way][i]);
    }
}

void RunModel::sizeLevels(std::vector<std::vector<double>>& lv) const {
    lv.resize(static_cast<size_t>(levelCount_));
    for (int k = 0; k < levelCount_; ++k) {
        auto& v = lv[static_cast<size_t>(k)];
        const size_t n = static_cast<size_t>(((footprintBins.n - 1) >> k) + 1);
        if (v.size() != n) v.assign(n, 0.0);
    }
}

void RunModel::sizeLevels(std::vector<std::vector<double>>& lv, std::vector<std::array<int, 2>>& touched) const {
    const bool fits = lv.size() == static_cast<size_t>(levelCount_) && touched.size() == lv.size() &&
                      !lv.empty() && lv[0].size() == static_cast<size_t>(footprintBins.n);
    sizeLevels(lv);
    if (!fits) {
        // Levels that keep their size are zero already; the others start so.
        touched.assign(static_cast<size_t>(levelCount_), {INT32_MAX, -1});
        for (auto& v : lv) std::fill(v.begin(), v.end(), 0.0);
    }
}

std::unique_ptr<RunModel::Work> RunModel::takeWork() {
    std::unique_ptr<Work> w;
    if (!spare_.empty()) {
        w = std::move(spare_.back());
        spare_.pop_back();
    } else {
        WorkStore& store = workStore();
        std::lock_guard lock(store.m);
        if (!store.works.empty()) {
            w = std::move(store.works.back());
            store.works.pop_back();
        }
    }
    if (!w) w = std::make_unique<Work>();
    sizeWork(*w);
    return w;
}

void RunModel::recycleWork() {
    WorkStore& store = workStore();
    std::lock_guard lock(store.m);
    // As many as the workers keep busy at once, and a few over.
    const size_t keep = static_cast<size_t>(parallel::workers()) + 4;
    while (!spare_.empty() && store.works.size() < keep) {
        store.works.push_back(std::move(spare_.back()));
        spare_.pop_back();
    }
    spare_.clear();
}

}  // namespace tq

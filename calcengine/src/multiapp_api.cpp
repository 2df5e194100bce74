// Multiple application assessment: the C functions over the model in
// multiapp.cpp, and the per-wind-speed runs the sampling reads.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "calculation.h"
#include "common.h"
#include "multiapp.h"
#include "parallel.h"
#include "precision.h"

namespace tq::multiapp {

namespace {

Sampling& lastSampling() {
    static auto* s = new Sampling;  // never destroyed, see calculation.cpp
    return *s;
}

// Whether the image and air something was made for (bytes, made) are
// exactly these.
bool sameInputs(std::span<const uint8_t> bytes, const Air& made, const ScenarioImage& image, const Air& air) {
    return made.temperature == air.temperature && made.humidity == air.humidity &&
           std::equal(image.bytes.begin(), image.bytes.end(), bytes.begin(), bytes.end());
}

// A kept run made for exactly this image and air.
bool madeFor(const SpeedRun& r, const ScenarioImage& image, const Air& air) {
    return sameInputs(r.image, {r.temperature, r.humidity}, image, air);
}

// The deposition of a run computed whole, kept with what it was made for.
SpeedRun keptRun(ModelRun& run, std::span<const uint8_t> image) {
    const RunResults& r = run.results();
    SpeedRun s;
    s.x = r.curves[0].x;
    s.y = r.curves[0].y;
    s.summary = r.summary;
    s.image.assign(image.begin(), image.end());
    s.temperature = run.scenario().temperature;
    s.humidity = run.scenario().humidity;
    return s;
}

Air airOf(const Inputs& in) { return {in.temperature, in.humidity}; }

// The kept run at speed d and angle a (tens of degrees) made for exactly
// this image and air.
const SpeedRun* keptAt(int d, int a, const ScenarioImage& image, const Air& air) {
    auto in = [&](const auto& runs, const auto& key) -> const SpeedRun* {
        const auto it = runs.find(key);
        return it != runs.end() && madeFor(it->second, image, air) ? &it->second : nullptr;
    };
    return a == 0 ? in(speedRuns(), d) : in(obliqueRuns(), std::pair{d, a});
}

// The runs the sampling reads and lacks, speed by speed, straight across
// first.
std::vector<std::pair<int, int>> lacking(const ScenarioImage& image, const Inputs& in) {
    const Air air = airOf(in);
    std::vector<std::pair<int, int>> out;
    for (int d = 1; d <= std::min(in.maxSpeed, kSpeeds); ++d)
        for (int a = 0; a < kAngles; ++a)
            if (samples(in, d, a) && !keptAt(d, a, image, air)) out.emplace_back(d, a);
    return out;
}

// Every class of a valid run in turn and its results; false, part way,
// once `abandon` is raised or the engine shuts down (never without one).
bool computeWhole(ModelRun& run, const std::atomic<bool>* abandon) {
    const int classes = run.model().classes().size();
    for (int c = 1; c <= classes; ++c) {
        if (abandon && (*abandon || parallel::stopping())) return false;
        run.computeClass(c);
    }
    run.results();
    return true;
}

// The scenario's run at speed d with the wind a × 10° off straight across
// in the air, computed whole and let go of but for its deposition (a table
// of every speed at every angle asks for 180 runs: held whole until the last
// ended, they took hundreds of megabytes); nothing when it cannot be
// computed, or when `abandon` is raised or the engine shuts down before its
// last class.
std::optional<SpeedRun> computeRun(std::span<const uint8_t> image, int d, int a, const Air& air,
                                   const std::atomic<bool>* abandon) {
    auto run = std::make_unique<ModelRun>(image.data(), d, RunAir{air.temperature, air.humidity, 10.0 * a});
    if (!run->valid() || !computeWhole(*run, abandon) || !run->valid()) return std::nullopt;
    return keptRun(*run, image);
}

// Work started on a worker ahead of the caller's asking for it: queued until
// a worker begins it, dropped when it is no longer wanted (a worker that has
// begun stops at its next class), its result kept for the caller once done.
template <class Result>
struct Ahead {
    enum State { Queued, Running, Done, Dropped };
    std::mutex m;
    std::condition_variable finished;
    State state = Queued;
    std::atomic<bool> abandon{false};
    Result result{};

    // compute(), unless dropped before a worker began it; one that fails
    // (out of memory) leaves no result, and the caller makes do without.
    template <class F>
    void work(F&& compute) {
        {
            std::lock_guard lock(m);
            if (state != Queued) return;
            state = Running;
        }
        Result r{};
        try {
            r = compute();
        } catch (...) {
            r = Result{};
        }
        std::lock_guard lock(m);
        result = std::move(r);
        state = Done;
        finished.notify_all();
    }
    void drop() {
        abandon = true;
        std::lock_guard lock(m);
        if (state == Queued) state = Dropped;
    }
};

// A run the sampling lacks, started on a worker ahead of the step that keeps
// it. The steps keep the runs in the order they were started, which is the
// order the workers take them in.
struct RunAhead : Ahead<std::optional<SpeedRun>> {
    std::shared_ptr<const std::vector<uint8_t>> image;
    Air air{};
    int speed = 0, angle = 0;

    void work() {
        Ahead::work([this] { return computeRun(*image, speed, angle, air, &abandon); });
    }
    // The run, once a worker has computed it. The workers take the runs in
    // turn, so one not begun is soon begun; only when the engine shuts down
    // (what has not begun is then dropped) is it computed here.
    std::optional<SpeedRun> take() {
        std::unique_lock lock(m);
        while (state != Done) {
            if (state == Queued && parallel::stopping()) {
                state = Dropped;
                lock.unlock();
                return computeRun(*image, speed, angle, air, nullptr);
            }
            finished.wait_for(lock, std::chrono::milliseconds(100));
        }
        if (!result && parallel::stopping()) {
            lock.unlock();
            return computeRun(*image, speed, angle, air, nullptr);
        }
        return std::move(result);
    }
};

// The sampling's runs started ahead, all for one image and air.
struct RunsAhead {
    std::shared_ptr<const std::vector<uint8_t>> image;
    Air air{};
    std::map<std::pair<int, int>, std::shared_ptr<RunAhead>> runs;
};
RunsAhead& runsAhead() {
    static auto* ahead = new RunsAhead;  // never destroyed, see calculation.cpp
    return *ahead;
}

// The deposition at d m/s of the scenario with the checked air for every
// speed up to the maximum, straight across and at each angle the table
// samples: the kept runs when they were made for exactly these, else
// computed here (straight across as tqinit(d) would) and kept, by the
// steps the tool takes itself otherwise; false at the first that cannot be
// computed.
bool speedCurves(const ScenarioImage& image, const Inputs& in, std::vector<AngleCurves>& out) {
    for (;;) {
        const RunStep step = keepNextRun(image, in);
        if (step.remaining < 0) return false;
        if (step.remaining == 0) break;
    }
    const Air air = airOf(in);
    out.assign(static_cast<size_t>(in.maxSpeed), {});
    for (int d = 1; d <= in.maxSpeed; ++d)
        for (int a = 0; a < kAngles; ++a) {
            if (!samples(in, d, a)) continue;
            const SpeedRun* r = keptAt(d, a, image, air);
            if (!r || r->x.empty()) return false;
            SpeedCurve& c = out[static_cast<size_t>(d - 1)][static_cast<size_t>(a)];
            c.x = r->x;
            c.y = r->y;
        }
    return true;
}

// A faster speed's run, started on a worker; when it fails, tqinit sets the
// run up itself.
struct SpeedAhead : Ahead<std::shared_ptr<ModelRun>> {
    std::vector<uint8_t> image;
    int speed = 0;
    RunAir air;

    void work() {
        Ahead::work([this] {
            auto r = std::make_shared<ModelRun>(image.data(), speed, air);
            if (!r->valid()) return r;
            // Stopped between classes when dropped or at the engine's
            // shutdown; a run left part way is not handed over.
            if (!computeWhole(*r, &abandon)) return std::shared_ptr<ModelRun>();
            r->releaseWork();
            r->computedAhead();
            return r;
        });
    }
};

std::map<int, std::shared_ptr<SpeedAhead>>& speedsAhead() {
    static auto* ahead = new std::map<int, std::shared_ptr<SpeedAhead>>;  // never destroyed, see calculation.cpp
    return *ahead;
}

}  // namespace

RunsLacking runsLacking(const ScenarioImage& image, const Inputs& in) {
    RunsLacking n;
    for (const auto& [d, a] : lacking(image, in)) ++(a == 0 ? n.straight : n.angled);
    return n;
}

void dropRunsAhead() {
    RunsAhead& ahead = runsAhead();
    for (auto& [key, r] : ahead.runs) r->drop();
    ahead = {};
}

std::vector<std::pair<int, int>> runsComputedAhead() {
    std::vector<std::pair<int, int>> out;
    for (const auto& [key, r] : runsAhead().runs) out.push_back(key);
    return out;
}

RunStep keepNextRun(const ScenarioImage& image, const Inputs& in) {
    const Air air = airOf(in);
    const std::vector<std::pair<int, int>> missing = lacking(image, in);
    RunsAhead& ahead = runsAhead();
    if (!ahead.image || !sameInputs(*ahead.image, ahead.air, image, air)) {
        dropRunsAhead();
        ahead.image = std::make_shared<const std::vector<uint8_t>>(image.bytes.begin(), image.bytes.end());
        ahead.air = air;
    }
    for (auto it = ahead.runs.begin(); it != ahead.runs.end();) {
        if (std::find(missing.begin(), missing.end(), it->first) != missing.end()) {
            ++it;
        } else {
            it->second->drop();
            it = ahead.runs.erase(it);
        }
    }
    if (missing.empty()) return {};
    // Every run lacking goes to the workers at once, so that none of them
    // waits for the steps; with no workers each step computes its own.
    for (const auto& key : missing) {
        if (ahead.runs.count(key)) continue;
        auto r = std::make_shared<RunAhead>();
        r->image = ahead.image;
        r->air = air;
        r->speed = key.first;
        r->angle = key.second;
        if (!parallel::post([r] { r->work(); })) break;
        ahead.runs[key] = std::move(r);
    }
    const auto [d, a] = missing.front();
    std::optional<SpeedRun> run;
    if (const auto it = ahead.runs.find(missing.front()); it != ahead.runs.end()) {
        const std::shared_ptr<RunAhead> r = it->second;
        ahead.runs.erase(it);
        run = r->take();
    } else {
        run = computeRun(image.bytes, d, a, air, nullptr);
    }
    if (!run) {
        dropRunsAhead();
        return {false, -1};
    }
    if (a == 0) speedRuns()[d] = std::move(*run);
    else obliqueRuns()[{d, a}] = std::move(*run);
    // A run the sampling would not take as made for this scenario and air
    // would be asked for again and again.
    if (!keptAt(d, a, image, air)) {
        dropRunsAhead();
        return {false, -1};
    }
    return {true, static_cast<int>(missing.size()) - 1};
}

void dropSpeedsAhead() {
    for (auto& [d, a] : speedsAhead()) a->drop();
    speedsAhead().clear();
}

std::vector<int> speedsComputedAhead() {
    std::vector<int> d;
    for (const auto& [speed, a] : speedsAhead()) d.push_back(speed);
    return d;
}

std::shared_ptr<ModelRun> setUpRun(const uint8_t* image, int d) {
    dropRunsAhead();
    std::optional<RunAir> air;
    if (d >= 1)
        if (const auto a = speedRunAir()) air = RunAir{a->temperature, a->humidity};
    auto same = [&](const SpeedAhead& a) {
        return air && a.air == *air && std::equal(a.image.begin(), a.image.end(), image);
    };
    std::shared_ptr<ModelRun> run;
    auto& ahead = speedsAhead();
    for (auto it = ahead.begin(); it != ahead.end();) {
        SpeedAhead& a = *it->second;
        if (same(a) && it->first > d) {
            ++it;
            continue;
        }
        if (same(a) && it->first == d) {
            std::unique_lock lock(a.m);
            if (a.state == SpeedAhead::Queued) {
                a.state = SpeedAhead::Dropped;  // not begun: computed here, class by class
            } else {
                a.finished.wait(lock, [&a] { return a.state == SpeedAhead::Done; });
                run = a.result;
            }
        } else {
            a.drop();
        }
        it = ahead.erase(it);
    }
    if (!run) run = std::make_shared<ModelRun>(image, d, air);
    const auto& in = accepted();
    if (air && in && run->valid())
        for (int s = d + 1; s <= in->maxSpeed; ++s) {
            if (ahead.count(s)) continue;
            auto a = std::make_shared<SpeedAhead>();
            a->image.assign(image, image + TQ_USERDATA_IMAGE_SIZE);
            a->speed = s;
            a->air = *air;
            if (!parallel::post([a] { a->work(); })) break;
            ahead[s] = std::move(a);
        }
    return run;
}

void keepSpeedRun(ModelRun& run, const ScenarioImage& image) {
    auto& runs = speedRuns();
    runs.erase(run.runNumber());
    // A speed the caller left part way is not kept: the sampling computes
    // it whole.
    if (!run.valid() || run.runNumber() < 1 || !run.askedAll() || !image.valid || !run.sameImage(image.bytes.data()))
        return;
    runs[run.runNumber()] = keptRun(run, image.bytes);
}

}  // namespace tq::multiapp

namespace ma = tq::multiapp;

extern "C" {

TQAPI void tqwdrs(int32_t* direction, float* monthlyTemperature, float* monthlyHumidity,
                  int32_t* maxWindSpeed, int16_t* monthlyFrequency, int32_t* firstMonth,
                  int32_t* lastMonth, float* temperature, float* humidity, float* windTable) {
    const ma::Generated g = ma::windTable(direction ? *direction : 0, monthlyTemperature, monthlyHumidity,
                                          maxWindSpeed ? *maxWindSpeed : ma::kSpeeds, monthlyFrequency,
                                          firstMonth ? *firstMonth : 1, lastMonth ? *lastMonth : ma::kMonths,
                                          windTable);
    // A month without a finite number passes it on (tqsmck refuses it), never 0.
    auto put = [](float* p, double v) {
        if (p) *p = std::isfinite(v) ? tq::sevenDigits(v) : static_cast<float>(v);
    };
    put(temperature, g.temperature);
    put(humidity, g.humidity);
}

TQAPI void tqsmck(int32_t* tier, float* temperature, float* humidity, int32_t* eventsPerYear,
                  int32_t* years, float* windTable, int32_t* maxWindSpeed, int32_t* errorFlag,
                  float* limits, char* text, int32_t* textLength) {
    // A temperature or humidity that is no number is refused by name before
    // anything is checked against it (its limits would show no value).
    for (const auto& [p, name] : {std::pair{temperature, "Temperature"}, std::pair{humidity, "Relative humidity"}})
        if (p && std::isnan(*p)) {
            ma::accept(std::nullopt);
            if (errorFlag) *errorFlag = 1;
            if (limits) std::fill(limits, limits + 3, 0.0f);
            tq::putText(text, textLength, std::string(name) + " is not a number");
            return;
        }
    ma::Inputs in;
    in.tier = tier ? *tier : 0;
    in.temperature = temperature ? *temperature : 0.0f;
    in.humidity = humidity ? *humidity : 0.0f;
    in.events = eventsPerYear ? *eventsPerYear : 0;
    in.years = years ? *years : 0;
    in.maxSpeed = maxWindSpeed ? *maxWindSpeed : 0;
    if (windTable) std::copy_n(windTable, ma::kTableSize, in.table.begin());
    ma::CheckResult r = ma::check(in);
    if (!windTable && r.flag == 0) {
        r.flag = 1;
        r.text = "No wind table";
    }
    ma::dropRunsAhead();
    ma::accept(r.flag == 0 ? std::optional<ma::Inputs>(in) : std::nullopt);
    if (errorFlag) *errorFlag = r.flag;
    if (limits) {
        // An infinite value (1e39 typed) is shown as it is held.
        limits[0] = std::isinf(r.value) ? static_cast<float>(r.value) : tq::sevenDigits(r.value);
        limits[1] = tq::sevenDigits(r.min);
        limits[2] = tq::sevenDigits(r.max);
    }
    tq::putText(text, textLength, r.text);
}

TQAPI void tqsmin(uint8_t* userData, float* temperature, float* humidity, float* windTable, int32_t* maxWindSpeed,
                  int32_t* speedRuns, int32_t* angleRuns) try {
    for (int32_t* p : {speedRuns, angleRuns})
        if (p) *p = 0;
    if (!userData) return;
    tq::rememberScenario(userData);
    if (!windTable) return;
    ma::Inputs in;
    in.temperature = temperature ? *temperature : 0.0f;
    in.humidity = humidity ? *humidity : 0.0f;
    in.maxSpeed = maxWindSpeed ? std::clamp<int32_t>(*maxWindSpeed, 0, ma::kSpeeds) : 0;
    std::copy_n(windTable, ma::kTableSize, in.table.begin());
    const ma::RunsLacking n = ma::runsLacking(tq::lastScenario(), in);
    if (speedRuns) *speedRuns = n.straight;
    if (angleRuns) *angleRuns = n.angled;
} catch (...) {
    for (int32_t* p : {speedRuns, angleRuns})
        if (p) *p = 0;
}

TQAPI void tqsmrn(int32_t* kept, int32_t* remaining) try {
    if (kept) *kept = 0;
    if (remaining) *remaining = -1;
    const auto& in = ma::accepted();
    const tq::ScenarioImage& image = tq::lastScenario();
    if (!in || !image.valid) {
        ma::dropRunsAhead();
        return;
    }
    const ma::RunStep step = ma::keepNextRun(image, *in);
    if (kept) *kept = step.kept ? 1 : 0;
    if (remaining) *remaining = step.remaining;
} catch (...) {
    // Out of memory: nothing kept, and no sampling.
    ma::dropRunsAhead();
    if (kept) *kept = 0;
    if (remaining) *remaining = -1;
}

TQAPI void tqsmpl(int32_t* sampleCount, float* sampleX, float* sampleY, int32_t* eventCount,
                  int32_t* assessCount, float* assessX, float* assessY, int32_t* spareCount,
                  float* spareX, float* spareY) try {
    for (int32_t* p : {sampleCount, eventCount, assessCount, spareCount})
        if (p) *p = 0;
    ma::Sampling& s = ma::lastSampling();
    s = {};
    const auto& in = ma::accepted();
    const tq::ScenarioImage& image = tq::lastScenario();
    if (!in || !image.valid) return;
    std::vector<ma::AngleCurves> speeds;
    if (!ma::speedCurves(image, *in, speeds)) return;
    s = ma::sample(*in, speeds);

    const int n = std::min<int>(static_cast<int>(s.sampleX.size()), ma::kMaxSamplePoints);
    for (int i = 0; i < n; ++i) {
        if (sampleX) sampleX[i] = tq::sevenDigits(s.sampleX[static_cast<size_t>(i)]);
        if (sampleY) {
            sampleY[i] = tq::sevenDigits(s.controlled[static_cast<size_t>(i)]);
            sampleY[ma::kMaxSamplePoints + i] = tq::sevenDigits(s.maximum[static_cast<size_t>(i)]);
        }
    }
    const int m = std::min<int>(static_cast<int>(s.gridX.size()), TQ_CURVE_CAPACITY);
    for (int i = 0; i < m; ++i) {
        const float x = tq::sevenDigits(s.gridX[static_cast<size_t>(i)]);
        if (assessX) assessX[i] = x;
        if (assessY) assessY[i] = tq::sevenDigits(s.controlledGrid[static_cast<size_t>(i)]);
        if (spareX) spareX[i] = x;
        if (spareY) spareY[i] = tq::sevenDigits(s.meanGrid[static_cast<size_t>(i)]);
    }
    if (sampleCount) *sampleCount = n;
    if (eventCount) *eventCount = static_cast<int32_t>(s.controlledEvents.size());
    if (assessCount) *assessCount = m;
    if (spareCount) *spareCount = m;
} catch (...) {
    ma::dropRunsAhead();
    ma::lastSampling() = {};
    for (int32_t* p : {sampleCount, eventCount, assessCount, spareCount})
        if (p) *p = 0;
}

TQAPI void tqwplt(float* windTable, int32_t* count, float* x, float* y10, float* y30, float* y50,
                  float* y70, float* y90) {
    if (count) *count = 0;
    if (!windTable) return;
    float* ys[] = {y10, y30, y50, y70, y90};
    static constexpr double q[] = {0.1, 0.3, 0.5, 0.7, 0.9};
    for (int i = 0; i <= ma::kDirections; ++i) {
        if (x) x[i] = static_cast<float>(10 * i);
        for (int k = 0; k < 5; ++k)
            if (ys[k]) ys[k][i] = tq::sevenDigits(ma::speedPercentile(windTable, i % ma::kDirections, q[k]));
    }
    if (count) *count = ma::kDirections + 1;
}

TQAPI void tqstop(void) {
    ma::dropSpeedsAhead();
    ma::dropRunsAhead();
}

TQAPI void tqsmex(int32_t* event, int32_t* count, float* y, float* deposition, float* value) {
    if (count) *count = 0;
    if (value) *value = 0;
    const ma::Sampling& s = ma::lastSampling();
    const int k = event ? *event : 0;
    const std::vector<double> dep = ma::eventDeposition(s, k);
    if (dep.empty()) return;
    const int n = std::min<int>(static_cast<int>(dep.size()), TQ_CURVE_CAPACITY);
    for (int i = 0; i < n; ++i) {
        if (y) y[i] = tq::sevenDigits(s.sampleX[static_cast<size_t>(i)]);
        if (deposition) deposition[i] = tq::sevenDigits(dep[static_cast<size_t>(i)]);
    }
    if (value) *value = static_cast<float>(s.controlledEvents[static_cast<size_t>(k - 1)].speed);
    if (count) *count = n;
}

}  // extern "C"

#include "calculation.h"

#include <algorithm>
#include <cmath>

#include "multiapp.h"
#include "parallel.h"
#include "tolmex32.h"

namespace tq {

namespace {
// The engine's state between calls lives until the process ends, never
// destroyed: exit must not free what a worker may still be using (the
// workers are stopped by an exit handler, which may run after these
// would have been destroyed).
std::shared_ptr<Calculation>& current() {
    static auto* c = new std::shared_ptr<Calculation>;
    return *c;
}
std::shared_ptr<ModelRun>& lastRun() {
    static auto* r = new std::shared_ptr<ModelRun>;
    return *r;
}
}  // namespace

void setCurrentCalculation(std::shared_ptr<Calculation> c) {
    if (auto run = std::dynamic_pointer_cast<ModelRun>(c); run && run->runNumber() == 0) lastRun() = run;
    current() = std::move(c);
}
Calculation* currentCalculation() { return current().get(); }
ModelRun* currentModelRun() { return dynamic_cast<ModelRun*>(current().get()); }
std::shared_ptr<ModelRun> lastModelRun() { return lastRun(); }

std::map<int, SpeedRun>& speedRuns() {
    static auto* runs = new std::map<int, SpeedRun>;  // never destroyed, as above
    return *runs;
}
std::map<std::pair<int, int>, SpeedRun>& obliqueRuns() {
    static auto* runs = new std::map<std::pair<int, int>, SpeedRun>;  // never destroyed, as above
    return *runs;
}

ModelRun::ModelRun(const uint8_t* image, int runNumber)
    : ModelRun(image, runNumber, [&]() -> std::optional<RunAir> {
          if (runNumber < 1) return std::nullopt;
          const auto a = multiapp::speedRunAir();
          return a ? std::optional<RunAir>(RunAir{a->temperature, a->humidity}) : std::nullopt;
      }()) {}

ModelRun::ModelRun(const uint8_t* image, int runNumber, const std::optional<RunAir>& air)
    : runNumber_(runNumber), image_(image, image + TQ_USERDATA_IMAGE_SIZE) {
    scenario_ = readScenario(image, runNumber, air);
    messages_ = checkScenario(scenario_);
    if (hasError(messages_)) return;
    std::string why;
    if (!model_.setup(scenario_, classCapacity(), why)) {
        CheckMessage m;
        m.status = 2;
        m.name = why;
        messages_.push_back(m);
        return;
    }
    valid_ = true;
    // Information lines for the log: the classes and the air the run uses.
    auto info = [this](const std::string& name, int valueKind, int kind, double v) {
        CheckMessage m;
        m.status = 0;
        m.valueKind = valueKind;
        m.unitKind = kind;
        m.value = m.min = m.max = v;
        m.name = name;
        messages_.insert(messages_.begin() + static_cast<long>(infoCount_++), m);
    };
    const Atmosphere& a = model_.atmosphere();
    info("Drop size classes", 3, 0, model_.classes().size());
    info("Friction velocity", 2, 6, a.ustar);
    info("Pasquill stability class (A = 1)", 2, 0, a.pasquill);
    if (std::fabs(a.invL) > 1e-6) info("Obukhov length", 2, 2, 1.0 / a.invL);
    else info("Neutral stratification", 1, 0, 0);
    // The detailed transport ends at the time limit: a limit shorter than
    // the wind needs to carry the farthest line's clouds past the downwind
    // limit (at its speed at the release height, the clouds' fastest) ends
    // it short of there. Said of the user's wind, not of each speed the
    // multiple application samples (the deposit does not depend on it).
    if (runNumber_ == 0) {
        const double speed = a.at(std::max(scenario_.releaseHeight, 0.1)).u * model_.crossFactor;
        const double way = model_.maxDist - model_.lineY.back();
        checkTimeLimit(scenario_.maxComputeTime, speed > 0 ? way / speed : HUGE_VAL, messages_);
    }
    // The propellers' or rotor's effect, named only when it is computed.
    if (model_.swirl().active()) {
        const Propulsion& p = model_.propulsion();
        if (p.kind == Propulsion::Propeller) info("Propeller slipstream speed", 2, 6, 2.0 * p.induced);
        else if (p.kind == Propulsion::Rotor) info("Rotor advance ratio", 2, 0, p.advanceRatio);
    }
}

const std::vector<CheckMessage>& ModelRun::notes() {
    notes_.clear();
    if (!valid_ || !askedAll() || !model_.complete()) return notes_;
    const RunResults& r = results();
    // Below a hundred-thousandth of the release (0.001 %) nothing worth a
    // line is left.
    constexpr double kNoted = 1e-5;
    auto note = [this](const std::string& name, int valueKind, double v) {
        notes_.push_back(limitMessage(0, name, valueKind, 0, v, v, v));
    };
    if (r.aloftAtTimeLimit > kNoted) {
        note("Aloft within max. downwind distance (%)", 2, 100.0 * r.aloftAtTimeLimit);
        note("at the time limit; carried on as plumes", 1, 0.0);
    }
    if (r.leftShort > kNoted) note("Left aloft by the step limit (%)", 2, 100.0 * r.leftShort);
    return notes_;
}

bool ModelRun::sameImage(const uint8_t* image) const {
    return image && std::equal(image_.begin(), image_.end(), image);
}

void ModelRun::computeAll() {
    if (!valid_) return;
    for (int c = 1; c <= model_.classes().size(); ++c) computeClass(c);
    results();
}

void ModelRun::computeClass(int classNumber) {
    if (!valid_ || classNumber < 1 || classNumber > model_.classes().size()) return;
    const int index = classNumber - 1;
    isAsked_.resize(static_cast<size_t>(model_.classes().size()), 0);
    if (!isAsked_[static_cast<size_t>(index)]) {
        isAsked_[static_cast<size_t>(index)] = 1;
        asked_.push_back(index);
    }
    try {
        parallel::callerPiece();
        model_.computeClass(index);
    } catch (...) {
        fail();
        throw;
    }
}

void ModelRun::computedAhead() {
    asked_.clear();
    isAsked_.clear();
    ahead_ = true;
}

bool ModelRun::askedAll() const { return static_cast<int>(asked_.size()) == model_.classes().size(); }

const RunResults& ModelRun::results() {
    if (!valid_) return results_;
    if (ahead_) {
        ahead_ = false;
        // Asked for otherwise than all in turn: the run is made again of
        // the classes asked for, in their order (the class sums would
        // otherwise differ with the number of workers).
        bool inTurn = askedAll();
        for (size_t i = 0; inTurn && i < asked_.size(); ++i) inTurn = asked_[i] == static_cast<int>(i);
        std::string why;
        if (!inTurn && model_.setup(scenario_, classCapacity(), why)) {
            assembledAt_ = static_cast<size_t>(-1);
            for (int c : asked_) model_.computeClass(c);
        }
    }
    const size_t done = static_cast<size_t>(model_.classesDone());
    if (assembledAt_ != done) {
        results_ = assembleResults(model_);
        assembledAt_ = done;
    }
    return results_;
}

}  // namespace tq

#include "gaussian_extension.h"

#include <algorithm>
#include <cmath>

#include "common.h"
#include "parallel.h"
#include "precision.h"
#include "results.h"

namespace tq {

namespace {

// Within this of the run's downwind limit a given hand-off is the run's own
// (the window passes a length converted from display units).
constexpr double kSameDistance = 1e-3;

ClassResult::Airborne merged(const std::vector<const ClassResult::Airborne*>& parts,
                             const std::vector<double>& weights) {
    ClassResult::Airborne m;
    double inner = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const ClassResult::Airborne& a = *parts[i];
        if (!(a.mass > 0) || !(weights[i] > 0)) continue;
        m.add(weights[i] * a.mass, a.y, a.height, a.sigma * a.sigma, a.diameter, a.settled, a.tilt,
              a.landing * a.landing, a.age);
        inner += weights[i] * a.mass * a.inner * a.inner;
    }
    m.finish();
    if (m.mass > 0) m.inner = std::sqrt(inner / m.mass);
    return m;
}

}  // namespace

GaussianExtension::GaussianExtension(const uint8_t* image, const int32_t* flags, const float* values) {
    if (!image) return;
    auto option = [&](int i, double& value) {
        if (!flags || flags[i] != 1) return false;
        value = values ? values[i] : 0.0;
        return true;
    };
    Scenario s = readScenario(image, 0);
    if (hasError(checkScenario(s))) return;
    handoff_ = s.maxDownwindDist;
    double given = 0;
    if (option(0, given)) {
        if (!(given >= 0.0 && given < kReach)) return;
        handoff_ = given;
    }

    // The last run's classes serve when it computed this very scenario to
    // this hand-off in no more classes than the caller takes.
    std::shared_ptr<ModelRun> last = lastModelRun();
    if (last && last->valid() && last->sameImage(image) && last->model().classes().size() <= kMaxClasses &&
        std::fabs(handoff_ - s.maxDownwindDist) <= kSameDistance) {
        run_ = last;
        model_ = &last->model();
    } else {
        s.maxDownwindDist = handoff_;
        own_ = std::make_unique<RunModel>();
        std::string why;
        if (!own_->setup(s, kMaxClasses, why)) {
            own_.reset();
            return;
        }
        model_ = own_.get();
    }

    // Repetitions as the run lays them; optimised ones are known once every
    // class has been computed.
    std::vector<int> reps(static_cast<size_t>(model_->lineY.size()));
    for (size_t l = 0; l < reps.size(); ++l) reps[l] = std::max(0, s.reps[l]);
    if (s.optimizeReps == 1) {
        weightsFinal_ = run_ && model_->complete();
        if (weightsFinal_) reps = run_->results().reps;
        else
            for (int& r : reps) r = std::clamp(r, 1, 3);
    }
    setWeights(reps);

    const Atmosphere& atm = model_->atmosphere();
    const double plane = model_->depositionPlane;
    air_.pasquill = atm.pasquill;
    double mix = 0;
    air_.mixingHeight = option(2, mix) && mix > 0 && std::isfinite(mix) ? mix : atm.hBL;
    air_.crossFactor = model_->crossFactor;
    // The air a cloud meets, as the near field reads it.
    const Atmosphere* profile = &atm;
    air_.at = [profile, plane](double h, double sigma) {
        const Atmosphere::Point p = profile->overCloud(plane, h, sigma);
        return farfield::CloudAir{p.u, p.K, p.sigw, p.dudz, p.Ku};
    };
    air_.diffusivity = true;
    // Beyond the hand-off the surface is the run's: over a canopy its leaves
    // go on taking up what the clouds bring down into it.
    if (!model_->canopyLayers().empty()) {
        const RunModel* model = model_;
        air_.capture = [model] {
            auto kept = std::make_shared<RunModel::LayerEfficiency>();
            return [model, kept](double h, double sigma, double d, double rho, double vs) {
                return model->canopyUptake(h, sigma, d, rho, vs, kept.get());
            };
        };
    }
    double length = 0;
    if (option(1, length) && length > 0 && std::isfinite(length)) {
        air_.lineLength = length;
        double sum = 0;
        for (double y : model_->lineY) sum += y;
        air_.lineCentre = sum / static_cast<double>(model_->lineY.size());
    }

    nodes_ = farfield::plumeNodes(handoff_, kReach);
    const size_t n = static_cast<size_t>(classes().size());
    dep_.assign(n, {});
    balance_.assign(n, {});
    done_.assign(n, 0);
    ready_.assign(n, 0);
}

const DropClasses& GaussianExtension::classes() const {
    static const DropClasses& none = *new DropClasses;  // never destroyed: read by workers
    return model_ ? model_->classes() : none;
}

void GaussianExtension::setWeights(const std::vector<int>& reps) {
    const Scenario& s = model_->scenario();
    weights_.assign(model_->lineY.size(), {});
    for (size_t l = 0; l < weights_.size(); ++l)
        for (int g = 0; g < kGroups; ++g)
            weights_[l][static_cast<size_t>(g)] = lineWeight(s, reps, static_cast<int>(l), g);
}

void GaussianExtension::computeClass(int classNumber) {
    if (!valid() || classNumber < 1 || classNumber > classes().size()) return;
    const size_t k = static_cast<size_t>(classNumber - 1);
    if (done_[k]) return;
    if (run_) run_->computeClass(classNumber);
    else own_->computeClass(classNumber - 1);
    if (!ready_[k]) {
        // This class's far field and those of the next classes whose near
        // field is ready, side by side: each writes only its own.
        std::vector<int> batch;
        const size_t most = static_cast<size_t>(parallel::workers());
        for (size_t j = k; j < done_.size() && batch.size() < most; ++j)
            if (!done_[j] && !ready_[j] && model_->classResults()[j].done) batch.push_back(static_cast<int>(j));
        parallel::forEach(batch.size(), [&](size_t i) { farField(batch[i]); });
        for (int j : batch) ready_[static_cast<size_t>(j)] = 1;
    }
    done_[k] = 1;
}

void GaussianExtension::farField(int index) {
    const RunModel& m = *model_;
    const ClassResult& cr = m.classResults()[static_cast<size_t>(index)];
    std::vector<double>& dep = dep_[static_cast<size_t>(index)];
    dep.assign(nodes_.size(), 0.0);
    farfield::Balance& bal = balance_[static_cast<size_t>(index)];
    bal = {};
    if (!cr.done) return;

    // The drop as it left the near field: it keeps shrinking to its core at
    // the rate of the d² law (far-field drops are small: no ventilation).
    const double d0 = cr.diameter * 1e-6;
    farfield::Drop drop;
    drop.core = m.evaporates ? d0 * std::cbrt(m.nonvolFrac * m.rhoMix / m.rhoNonvol) : d0;
    drop.shrinkRate = m.evaporates ? m.evapRate * m.depressionAir : 0.0;
    const double coreCube = drop.core * drop.core * drop.core;
    drop.density = [model = model_, coreCube](double d) {
        if (!model->evaporates || !(d > 0)) return model->rhoMix;
        return (model->rhoCarrier * std::max(0.0, d * d * d - coreCube) + model->rhoNonvol * coreCube) / (d * d * d);
    };
    drop.settling = [model = model_, density = drop.density](double d) {
        return phys::terminalVelocity(d, density(d), model->air) / model->shapeDrag;
    };
    auto plumeOf = [&](const ClassResult::Airborne& a, double x0) {
        farfield::Plume p;
        p.x0 = x0;
        p.mass = a.mass;
        p.height = a.height - m.depositionPlane;
        p.sigma = a.inner;
        p.settled = a.settled;
        p.tilt = a.tilt;
        p.landing = a.landing;
        p.age = a.age;
        p.drop = drop;
        p.drop.diameter = std::max(a.diameter, drop.core);
        return p;
    };
    auto add = [&](const farfield::Plume& p, std::vector<double>& into) {
        const farfield::Balance b = farfield::addPlume(p, air_, nodes_, into);
        bal.atStart += b.atStart;
        bal.atEnd += b.atEnd;
        bal.captured += b.captured;
    };

    // Each line's clouds carry on as plumes of their own (the boom's two
    // halves merged): the lines' clouds arrive at the hand-off from
    // different distances, so at different heights and spreads, and the
    // ground takes up each in its own measure. Those whose middle has sunk
    // to the ground (all but landed, laying their last deposits ahead of
    // them) and those still above it go on as two plumes, each spread in
    // height as its clouds are: one plume of them all would be as high as
    // their mean and as wide as their heights differ, and would keep the
    // landing clouds' drops aloft for hundreds of metres. Each plume adds
    // what its clouds laid beyond the hand-off before they reached it; the
    // line's plumes then join the near field's deposition at the hand-off.
    // What the time limit stopped short of the hand-off continues from
    // where it stopped.
    const std::array<Profile, kGroups> footprint{classFootprint(m, cr, 0), classFootprint(m, cr, 1)};
    std::vector<double> line(nodes_.size());
    for (size_t l = 0; l < cr.atLimit.size(); ++l) {
        const std::array<double, kGroups>& w = weights_[l];
        const std::vector<double> wl(w.begin(), w.end());
        std::fill(line.begin(), line.end(), 0.0);
        double spread = 0;
        bool any = false;
        for (const auto* part : {&cr.atLimit[l], &cr.landingAtLimit[l]}) {
            const ClassResult::Airborne arrived = merged({&(*part)[0], &(*part)[1]}, wl);
            if (!(arrived.mass > 0)) continue;
            const farfield::Plume p = plumeOf(arrived, handoff_);
            if (!any) spread = p.landing;
            any = true;
            add(p, line);
        }
        if (any) {
            double laid = 0;
            for (size_t g = 0; g < static_cast<size_t>(kGroups); ++g)
                laid += w[g] * footprint[g].density(handoff_ - m.lineY[l]);
            bal.atStart += farfield::join(air_, nodes_, line, laid, spread);
        }
        for (size_t i = 0; i < line.size(); ++i) dep[i] += line[i];
        const ClassResult::Airborne s = merged({&cr.stopped[l][0], &cr.stopped[l][1]}, wl);
        if (s.mass > 0) add(plumeOf(s, std::min(handoff_, m.lineY[l] + s.y)), dep);
    }
}

void GaussianExtension::extension(std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    if (!valid()) return;
    if (!weightsFinal_ && model_->complete()) {
        // Optimised repetitions, now that every class is known.
        setWeights(assembleResults(*model_).reps);
        weightsFinal_ = true;
        std::vector<int> again;
        for (size_t k = 0; k < done_.size(); ++k) {
            ready_[k] = done_[k];
            if (done_[k]) again.push_back(static_cast<int>(k));
        }
        parallel::forEach(again.size(), [&](size_t i) { farField(again[i]); });
    }
    std::vector<double> total(nodes_.size(), 0.0);
    for (size_t k = 0; k < dep_.size(); ++k)
        if (done_[k])
            for (size_t i = 0; i < dep_[k].size() && i < total.size(); ++i) total[i] += dep_[k][i];
    // A pass releases the application rate over a swath per metre of line.
    for (double& v : total) v *= model_->swath;

    const double span = kReach - handoff_;
    const int n = std::clamp(static_cast<int>(std::floor(span)) + 1, 2, kMaxPoints);
    size_t j = 0;
    for (int i = 0; i < n; ++i) {
        const double xi = i + 1 == n ? kReach : handoff_ + span * i / (n - 1);
        while (j + 2 < nodes_.size() && nodes_[j + 1] < xi) ++j;
        double v = total.empty() ? 0.0 : total[j];
        if (j + 1 < nodes_.size()) {
            const double a = nodes_[j], b = nodes_[j + 1];
            const double t = b > a ? std::clamp((xi - a) / (b - a), 0.0, 1.0) : 0.0;
            v = total[j] + t * (total[j + 1] - total[j]);
        }
        x.push_back(xi);
        y.push_back(v);
    }
}

double GaussianExtension::sumDone(double farfield::Balance::*part) const {
    double s = 0;
    for (size_t k = 0; k < balance_.size(); ++k)
        if (done_[k]) s += balance_[k].*part;
    return valid() ? s * model_->swath : 0.0;
}

double GaussianExtension::handedOff() const { return sumDone(&farfield::Balance::atStart); }

double GaussianExtension::capturedBeyond() const { return sumDone(&farfield::Balance::captured); }

double GaussianExtension::airborneAtEnd() const { return sumDone(&farfield::Balance::atEnd); }

}  // namespace tq

extern "C" {

TQAPI void tqgsin(uint8_t* ud, int32_t* flags, float* values, int32_t*, float*, float*, int32_t* classCount,
                  float* diameters, float* cumulativeWork) {
    tq::rememberScenario(ud);
    // A value given (flag 1) that is no finite number sets up an empty
    // extension, not this one: no classes, nothing for tqdrop and tqgsgo.
    for (int i = 0; i < 3 && flags && values; ++i)
        if (flags[i] == 1 && !std::isfinite(values[i])) {
            tq::setCurrentCalculation(std::make_shared<tq::GaussianExtension>(nullptr, nullptr, nullptr));
            if (classCount) *classCount = 0;
            return;
        }
    auto g = std::make_shared<tq::GaussianExtension>(ud, flags, values);
    tq::setCurrentCalculation(g);
    if (!classCount) return;
    const tq::DropClasses& c = g->classes();
    const int n = std::min(c.size(), tq::GaussianExtension::kMaxClasses);
    for (int i = 0; i < n; ++i) {
        if (diameters) diameters[i] = tq::sevenDigits(c.diam[static_cast<size_t>(i)]);
        if (cumulativeWork) cumulativeWork[i] = tq::sevenDigits(c.work[static_cast<size_t>(i)]);
    }
    *classCount = n;
}

TQAPI void tqgsgo(int32_t* count, float* distances, float* depositions) try {
    if (!count) return;
    *count = 0;
    auto* g = dynamic_cast<tq::GaussianExtension*>(tq::currentCalculation());
    if (!g) return;
    std::vector<double> x, y;
    g->extension(x, y);
    const int n = static_cast<int>(std::min<size_t>(x.size(), tq::GaussianExtension::kMaxPoints));
    for (int i = 0; i < n; ++i) {
        if (distances) distances[i] = tq::sevenDigits(x[static_cast<size_t>(i)]);
        if (depositions) depositions[i] = tq::sevenDigits(y[static_cast<size_t>(i)]);
    }
    *count = n;
} catch (...) {
    if (count) *count = 0;
}

}  // extern "C"

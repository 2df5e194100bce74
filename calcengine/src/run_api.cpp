// Model run and input check: the C functions over the run model.
#include <algorithm>
#include <cmath>

#include "calculation.h"
#include "common.h"
#include "multiapp.h"
#include "precision.h"

namespace {

void putFloat(float* p, double v) {
    if (p) *p = tq::sevenDigits(v);
}

}  // namespace

extern "C" {

TQAPI void tqinit(uint8_t* userData, int32_t* runNumber) try {
    if (!userData) {
        tq::setCurrentCalculation(nullptr);
        return;
    }
    tq::rememberScenario(userData);
    const int run = runNumber ? std::max(0, *runNumber) : 0;
    tq::setCurrentCalculation(tq::multiapp::setUpRun(userData, run));
} catch (...) {
    tq::setCurrentCalculation(nullptr);  // tqread reports that nothing is set up
}

TQAPI void tqread(int32_t* units, int32_t* status, int32_t* slot, int32_t* valueKind, float* limits,
                  char* text, int32_t* textLength) {
    const int u = units ? *units : 1;
    tq::ModelRun* run = tq::currentModelRun();
    tq::CheckMessage m;
    m.status = 3;
    try {
        if (!run) {
            m.status = 2;
            m.name = "No scenario has been set up";
        } else if (run->errorSent) {
            // After an error the check is over: a caller that asks again gets
            // the error again, never an end-of-check.
            m = run->lastError;
        } else if (run->nextMessage < run->messages().size()) {
            m = run->messages()[run->nextMessage++];
            if (m.status == 2 || m.status == 5) {
                run->errorSent = true;
                run->lastError = m;
                run->lastError.status = 2;
            }
        } else if (const auto& notes = run->notes(); run->nextNote < notes.size()) {
            // After the check, once every class is computed: the run's own
            // information lines.
            m = notes[run->nextNote++];
        }
    } catch (...) {
        m = {};
        m.status = 3;  // out of memory assembling the run: no lines on it
    }
    tq::deliver(m, u, status, slot, valueKind, limits, text, textLength);
}

TQAPI void tqlims(int32_t* count, float* diameters, float* cumulativeWork) {
    if (!count) return;
    *count = 0;
    tq::ModelRun* run = tq::currentModelRun();
    if (!run || !run->valid()) return;
    const tq::DropClasses& c = run->model().classes();
    const int n = std::min(c.size(), run->classCapacity());
    for (int i = 0; i < n; ++i) {
        putFloat(diameters ? diameters + i : nullptr, c.diam[static_cast<size_t>(i)]);
        putFloat(cumulativeWork ? cumulativeWork + i : nullptr, c.work[static_cast<size_t>(i)]);
    }
    *count = n;
}

TQAPI void tqdrop(int32_t* classNumber) {
    tq::Calculation* c = tq::currentCalculation();
    if (!classNumber || !c) return;
    try {
        c->computeClass(*classNumber);
    } catch (...) {
        // Results without this class would pass for whole ones: the
        // calculation answers empty from now on.
        c->fail();
    }
}

TQAPI void tqends(int32_t* code, int32_t* count, float* first, float* second) try {
    tq::ModelRun* run = tq::currentModelRun();
    if (code && *code == 9) {
        // Ends one wind speed of a multiple application run: its deposition
        // is kept for the sampling; the scalar outputs are left alone.
        if (run && run->runNumber() >= 1) tq::multiapp::keepSpeedRun(*run, tq::lastScenario());
        return;
    }
    if (!count) return;
    *count = 0;
    if (!code || *code < 0 || *code > 30 || !run || !run->valid()) return;
    const tq::Curve& c = run->results().curves[static_cast<size_t>(*code)];
    const int n = static_cast<int>(std::min({c.x.size(), c.y.size(), static_cast<size_t>(tq::kMaxCurvePoints)}));
    if (first) std::copy_n(c.x.begin(), n, first);
    if (second) std::copy_n(c.y.begin(), n, second);
    *count = n;
} catch (...) {
    if (count && !(code && *code == 9)) *count = 0;
}

TQAPI void tqreps(int16_t* sprayLines, int16_t* reps) try {
    tq::ModelRun* run = tq::currentModelRun();
    if (!run || !run->valid()) return;
    const tq::RunResults& r = run->results();
    const int n = std::clamp(r.sprayLines, 1, 50);
    if (sprayLines) *sprayLines = static_cast<int16_t>(n);
    if (reps)
        for (int i = 0; i < n && i < static_cast<int>(r.reps.size()); ++i)
            reps[i] = static_cast<int16_t>(std::clamp(r.reps[static_cast<size_t>(i)], 0, 32767));
} catch (...) {
    // The scenario keeps its spray lines and repetitions.
}

TQAPI void tqnums(float* rangeFlag, float* cov, float* meanDep, float* appEff, float* downwindDep,
                  float* airborneDrift, float* evapFrac, float* canDep) {
    tq::Summary s;
    try {
        if (tq::ModelRun* run = tq::currentModelRun(); run && run->valid()) s = run->results().summary;
    } catch (...) {
        s = {};  // out of memory part way: the numbers of no run
    }
    putFloat(rangeFlag, s.rangeFlag);
    putFloat(cov, s.cov);
    putFloat(meanDep, s.meanDep);
    putFloat(appEff, s.appEff);
    putFloat(downwindDep, s.downwindDep);
    putFloat(airborneDrift, s.airborneDrift);
    putFloat(evapFrac, s.evapFrac);
    putFloat(canDep, s.canDep);
}

}  // extern "C"

// Drives the engine through a run as the run dialog does: set-up, the input
// check to its end, every drop class, every result code, the spray lines and
// the summary numbers.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tolmex32.h"

namespace tqtest {

struct Message {
    int status = 0, slot = 0, valueKind = 0;
    float limits[3] = {0, 0, 0};
    std::string text;  // the first TextLength characters
};

struct RunOutput {
    std::vector<Message> messages;
    bool checkPassed = false;  // the check ended with status 3
    std::vector<float> diameters, work;
    std::array<std::vector<float>, 31> x, y;
    float rangeFlag = 0, cov = 0, meanDep = 0, appEff = 0, downwindDep = 0, airborneDrift = 0;
    float evapFrac = 0, canDep = 0;
    int16_t sprayLines = 0;
    std::array<int16_t, 50> reps{};

    // Linear interpolation in curve `code` at x (clamped to its ends).
    double at(int code, double x) const {
        const auto& X = this->x[static_cast<size_t>(code)];
        const auto& Y = this->y[static_cast<size_t>(code)];
        if (X.empty()) return 0.0;
        if (x <= X.front()) return Y.front();
        for (size_t i = 1; i < X.size(); ++i)
            if (X[i] >= x) {
                const double t = X[i] > X[i - 1] ? (x - X[i - 1]) / (X[i] - X[i - 1]) : 1.0;
                return Y[i - 1] + t * (Y[i] - Y[i - 1]);
            }
        return Y.back();
    }
    // Trapezoid integral of curve `code` over [a, b] within its points.
    double integral(int code, double a, double b) const {
        const auto& X = this->x[static_cast<size_t>(code)];
        double s = 0;
        for (size_t i = 1; i < X.size(); ++i) {
            const double lo = std::max<double>(a, X[i - 1]), hi = std::min<double>(b, X[i]);
            if (hi > lo) s += 0.5 * (at(code, lo) + at(code, hi)) * (hi - lo);
        }
        return s;
    }
};

// Messages from tqread until they end (status 3) or report an error.
inline std::vector<Message> readMessages(int units = 1) {
    std::vector<Message> messages;
    int32_t u = units, status = 0, slot = 0, kind = 0, length = 0;
    float limits[3];
    char text[40];
    std::fill(text, text + 40, ' ');
    for (int i = 0; i < 1000; ++i) {
        tqread(&u, &status, &slot, &kind, limits, text, &length);
        Message m;
        m.status = status;
        m.slot = slot;
        m.valueKind = kind;
        std::copy(limits, limits + 3, m.limits);
        m.text.assign(text, static_cast<size_t>(std::clamp<int32_t>(length, 0, 40)));
        messages.push_back(m);
        if (status == 2 || status == 3 || status == 5) break;
    }
    return messages;
}

// The input check alone: tqinit, then tqread until it ends (status 3) or
// reports an error.
inline std::vector<Message> checkSequence(uint8_t* image, int runNumber = 0, int units = 1) {
    int32_t run = runNumber;
    tqinit(image, &run);
    return readMessages(units);
}

// The engine's lines on the run just computed: tqread after the classes,
// until it ends (the end itself left out).
inline std::vector<Message> runNotes() {
    std::vector<Message> notes = readMessages();
    if (!notes.empty() && notes.back().status == 3) notes.pop_back();
    return notes;
}

// One speed of a multiple application assessment as its tool computes it:
// the check for the speed, its drop classes in turn (with halfOfClasses,
// the first half only), then code 9, which ends the speed.
inline void speedSequence(uint8_t* image, int speed, bool halfOfClasses = false) {
    checkSequence(image, speed);
    int32_t n = 0;
    std::vector<float> diam(300), work(300);
    tqlims(&n, diam.data(), work.data());
    for (int32_t c = 1; c <= (halfOfClasses ? n / 2 : n); ++c) tqdrop(&c);
    int32_t nine = 9, count = 0;
    float s1 = 0, s2 = 0;
    tqends(&nine, &count, &s1, &s2);
}

inline RunOutput runSequence(uint8_t* image, int runNumber = 0, int units = 1) {
    RunOutput out;
    out.messages = checkSequence(image, runNumber, units);
    out.checkPassed = !out.messages.empty() && out.messages.back().status == 3;
    int32_t n = 0;
    std::vector<float> d(300), w(300);
    tqlims(&n, d.data(), w.data());
    out.diameters.assign(d.begin(), d.begin() + n);
    out.work.assign(w.begin(), w.begin() + n);
    for (int32_t i = 1; i <= n; ++i) tqdrop(&i);
    std::vector<float> a(TQ_CURVE_CAPACITY), b(TQ_CURVE_CAPACITY);
    for (int32_t code = 0; code <= 30; ++code) {
        if (code == 9) continue;
        int32_t count = 0;
        tqends(&code, &count, a.data(), b.data());
        out.x[static_cast<size_t>(code)].assign(a.begin(), a.begin() + count);
        out.y[static_cast<size_t>(code)].assign(b.begin(), b.begin() + count);
    }
    tqnums(&out.rangeFlag, &out.cov, &out.meanDep, &out.appEff, &out.downwindDep, &out.airborneDrift,
           &out.evapFrac, &out.canDep);
    out.sprayLines = -1;
    tqreps(&out.sprayLines, out.reps.data());
    return out;
}

// A run's summary numbers by name (of the engine's calls or of its
// results, which name them alike), the COV first.
template <class Run>
std::array<std::pair<const char*, double>, 6> summaryNumbers(const Run& r) {
    return {{{"COV", r.cov},
             {"mean deposition", r.meanDep},
             {"application efficiency", r.appEff},
             {"downwind deposition", r.downwindDep},
             {"airborne drift", r.airborneDrift},
             {"evaporated", r.evapFrac}}};
}

}  // namespace tqtest

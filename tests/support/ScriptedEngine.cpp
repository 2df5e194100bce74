#include "support/ScriptedEngine.h"

#include <algorithm>
#include <cstring>

#include "core/platform/Cp1252.h"

namespace {
ScriptedEngine* g_engine = nullptr;
// The class buffers the run hands to tqlims.
constexpr size_t kClassCapacity = 300;
}

struct ScriptedEngineCalls {
    static void tqinit(uint8_t* image, int32_t* run) {
        ScriptedEngine& e = *g_engine;
        ++e.initCalls;
        e.calls << QStringLiteral("tqinit");
        e.initRuns.push_back(*run);
        e.m_next = e.m_nextNote = 0;
        e.m_summed = false;
        if (e.onInit) e.onInit(image);
        e.lastImage = QByteArray(reinterpret_cast<const char*>(image), 5236);
    }

    static void tqread(int32_t* units, int32_t* status, int32_t* slot, int32_t* valueKind, float* limits,
                       char* text, int32_t* textLength) {
        ScriptedEngine& e = *g_engine;
        const int index = e.readCalls++;
        e.calls << QStringLiteral("tqread");
        e.readUnits.push_back(*units);
        if (e.onRead) e.onRead(index);
        const bool notes = e.m_summed;
        if (notes ? e.m_nextNote >= e.runNotes.size() : e.m_next >= e.messages.size()) {
            *status = 3;
            return;
        }
        const ScriptedMessage& m = notes ? e.runNotes[e.m_nextNote++] : e.messages[e.m_next++];
        *status = m.status;
        *slot = m.slot;
        *valueKind = m.valueKind;
        std::copy(m.limits.begin(), m.limits.end(), limits);
        const QByteArray bytes = ToCp1252(ScriptedEngine::Padded(m.text));
        std::memcpy(text, bytes.constData(), kCalcTextSize);
        *textLength = static_cast<int32_t>(std::min<qsizetype>(m.text.size(), kCalcTextSize));
    }

    static void tqlims(int32_t* count, float* diameters, float* work) {
        ScriptedEngine& e = *g_engine;
        ++e.limsCalls;
        e.calls << QStringLiteral("tqlims");
        *count = e.classCount.value_or(static_cast<int32_t>(e.diameters.size()));
        std::copy_n(e.diameters.begin(), std::min(e.diameters.size(), kClassCapacity), diameters);
        std::copy_n(e.work.begin(), std::min(e.work.size(), kClassCapacity), work);
    }

    static void tqdrop(int32_t* number) {
        ScriptedEngine& e = *g_engine;
        e.drops.push_back(*number);
        e.calls << QStringLiteral("tqdrop");
        if (e.onDrop) e.onDrop(*number);
    }

    static void tqends(int32_t* code, int32_t* count, float* first, float* second) {
        ScriptedEngine& e = *g_engine;
        e.endsCodes.push_back(*code);
        e.calls << QStringLiteral("tqends");
        const auto it = e.curves.find(*code);
        if (it == e.curves.end()) {
            *count = 0;
        } else {
            const ScriptedCurve& c = it->second;
            *count = static_cast<int32_t>(c.first.size());
            std::copy_n(c.first.begin(), std::min<size_t>(c.first.size(), TQ_CURVE_CAPACITY), first);
            std::copy_n(c.second.begin(), std::min<size_t>(c.second.size(), TQ_CURVE_CAPACITY), second);
        }
        if (const auto n = e.curveCounts.find(*code); n != e.curveCounts.end()) *count = n->second;
        if (e.onEnds) e.onEnds(*code);
    }

    static void tqreps(int16_t* sprayLines, int16_t* reps) {
        ScriptedEngine& e = *g_engine;
        ++e.repsCalls;
        if (e.sprayLines < 0) return;
        *sprayLines = e.sprayLines;
        std::copy(e.reps.begin(), e.reps.end(), reps);
    }

    static void tqnums(float* rangeFlag, float* cov, float* meanDep, float* appEff, float* downwindDep,
                       float* airborneDrift, float* evapFrac, float* canDep) {
        ScriptedEngine& e = *g_engine;
        ++e.numsCalls;
        e.m_summed = true;
        float* out[] = {rangeFlag, cov, meanDep, appEff, downwindDep, airborneDrift, evapFrac, canDep};
        for (int i = 0; i < 8; ++i) *out[i] = e.nums[i];
    }

    static void tqwdrs(int32_t* direction, float* monthlyTemperature, float* monthlyHumidity, int32_t* maxWindSpeed,
                       int16_t* monthlyFrequency, int32_t* firstMonth, int32_t* lastMonth, float* temperature,
                       float* humidity, float* windTable) {
        g_engine->calls << QStringLiteral("tqwdrs");
        LinkedEngine().tqwdrs(direction, monthlyTemperature, monthlyHumidity, maxWindSpeed, monthlyFrequency,
                              firstMonth, lastMonth, temperature, humidity, windTable);
    }

    static void tqsmck(int32_t* tier, float* temperature, float* humidity, int32_t* eventsPerYear, int32_t* years,
                       float* windTable, int32_t* maxWindSpeed, int32_t* errorFlag, float* limits, char* text,
                       int32_t* textLength) {
        ScriptedEngine& e = *g_engine;
        e.calls << QStringLiteral("tqsmck");
        e.samplingChecks.push_back({*tier, *temperature, *humidity, *eventsPerYear, *years, *maxWindSpeed,
                                    std::vector<float>(windTable, windTable + 720)});
        *errorFlag = e.samplingCheck.flag;
        std::copy(e.samplingCheck.limits.begin(), e.samplingCheck.limits.end(), limits);
        const QByteArray bytes = ToCp1252(ScriptedEngine::Padded(e.samplingCheck.text));
        std::memcpy(text, bytes.constData(), kCalcTextSize);
        *textLength = static_cast<int32_t>(std::min<qsizetype>(e.samplingCheck.text.size(), kCalcTextSize));
    }

    static void tqsmin(uint8_t* image, float* temperature, float* humidity, float* windTable, int32_t* maxWindSpeed,
                       int32_t* speedRuns, int32_t* angleRuns) {
        ScriptedEngine& e = *g_engine;
        e.calls << QStringLiteral("tqsmin");
        e.samplingImages.emplace_back(reinterpret_cast<const char*>(image), 5236);
        e.samplingCounts.push_back({0, *temperature, *humidity, 0, 0, *maxWindSpeed,
                                    std::vector<float>(windTable, windTable + 720)});
        *speedRuns = e.lackingSpeeds;
        *angleRuns = e.lackingAngles;
    }

    static void tqsmrn(int32_t* kept, int32_t* remaining) {
        ScriptedEngine& e = *g_engine;
        e.calls << QStringLiteral("tqsmrn");
        *kept = 0;
        *remaining = 0;
        if (e.samplingRunsKept >= e.samplingRuns) return;
        if (e.samplingRunFails) {
            *remaining = -1;
            return;
        }
        ++e.samplingRunsKept;
        *kept = 1;
        *remaining = e.samplingRuns - e.samplingRunsKept;
        if (e.onSamplingRun) e.onSamplingRun(e.samplingRunsKept);
    }

    static void tqsmpl(int32_t* sampleCount, float* sampleX, float* sampleY, int32_t* eventCount, int32_t* assessCount,
                       float* assessX, float* assessY, int32_t* spareCount, float* spareX, float* spareY) {
        ScriptedEngine& e = *g_engine;
        e.calls << QStringLiteral("tqsmpl");
        if (e.onSample) e.onSample();
        const ScriptedEngine::Sampling& s = e.sampling;
        const size_t n = std::min<size_t>(s.x.size(), 25);
        *sampleCount = static_cast<int32_t>(n);
        for (size_t i = 0; i < n; ++i) {
            sampleX[i] = s.x[i];
            sampleY[i] = i < s.controlled.size() ? s.controlled[i] : 0.0f;
            sampleY[25 + i] = i < s.maximum.size() ? s.maximum[i] : 0.0f;
        }
        *eventCount = s.events;
        const size_t m = std::min<size_t>(s.assessX.size(), TQ_CURVE_CAPACITY);
        *assessCount = static_cast<int32_t>(m);
        *spareCount = static_cast<int32_t>(m);
        for (size_t i = 0; i < m; ++i) {
            assessX[i] = spareX[i] = s.assessX[i];
            assessY[i] = spareY[i] = i < s.assessY.size() ? s.assessY[i] : 0.0f;
        }
    }

    static void tqwplt(float* windTable, int32_t* count, float* x, float* y10, float* y30, float* y50, float* y70,
                       float* y90) {
        g_engine->calls << QStringLiteral("tqwplt");
        LinkedEngine().tqwplt(windTable, count, x, y10, y30, y50, y70, y90);
    }

    static void tqstop() { g_engine->calls << QStringLiteral("tqstop"); }

    static void tqsmex(int32_t* event, int32_t* count, float* y, float* deposition, float* value) {
        ScriptedEngine& e = *g_engine;
        e.calls << QStringLiteral("tqsmex");
        e.examsEvents.push_back(*event);
        const size_t k = static_cast<size_t>(*event - 1);
        const size_t n = std::min<size_t>(e.examsY.size(), TQ_CURVE_CAPACITY);
        *count = static_cast<int32_t>(n);
        *value = k < e.examsValues.size() ? e.examsValues[k] : 0.0f;
        for (size_t i = 0; i < n; ++i) {
            y[i] = e.examsY[i];
            deposition[i] = k < e.examsDeps.size() && i < e.examsDeps[k].size() ? e.examsDeps[k][i] : 0.0f;
        }
    }
};

void ScriptedEngine::ScriptSmallRun() {
    diameters = {100, 200, 300};
    work = {1, 2, 4};
    curves[0] = {{1, 2, 3}, {0.5f, 0.25f, 0.125f}};
    nums = {-1, 0.25f, 0.5f, 60, 10, 30, 5, 2};
}

ScriptedEngine::ScriptedEngine() : m_api(LinkedEngine()) {
    m_api.tqinit = &ScriptedEngineCalls::tqinit;
    m_api.tqread = &ScriptedEngineCalls::tqread;
    m_api.tqlims = &ScriptedEngineCalls::tqlims;
    m_api.tqdrop = &ScriptedEngineCalls::tqdrop;
    m_api.tqends = &ScriptedEngineCalls::tqends;
    m_api.tqreps = &ScriptedEngineCalls::tqreps;
    m_api.tqnums = &ScriptedEngineCalls::tqnums;
    m_api.tqwdrs = &ScriptedEngineCalls::tqwdrs;
    m_api.tqsmck = &ScriptedEngineCalls::tqsmck;
    m_api.tqsmin = &ScriptedEngineCalls::tqsmin;
    m_api.tqsmrn = &ScriptedEngineCalls::tqsmrn;
    m_api.tqsmpl = &ScriptedEngineCalls::tqsmpl;
    m_api.tqwplt = &ScriptedEngineCalls::tqwplt;
    m_api.tqsmex = &ScriptedEngineCalls::tqsmex;
    m_api.tqstop = &ScriptedEngineCalls::tqstop;
    g_engine = this;
    SetEngine(&m_api);
}

ScriptedEngine::~ScriptedEngine() {
    SetEngine(nullptr);
    g_engine = nullptr;
}

QString ScriptedEngine::Padded(const QString& text) {
    return text.left(kCalcTextSize).leftJustified(kCalcTextSize, QLatin1Char(' '));
}

// An engine double for the model run: plays back input-check messages,
// drop classes, curves and summary numbers, and records what the program
// asked for. Constructing it installs it as Engine(); destroying it puts
// the linked engine back. The other engine functions stay the linked ones.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/CalcMessage.h"
#include "engine/EngineApi.h"

struct ScriptedMessage {
    int32_t status = 0;
    int32_t valueKind = 1;
    QString text;  // left-aligned and blank-padded to 40 characters
    LimitValues limits{};
    int32_t slot = -1;
};

struct ScriptedCurve {
    std::vector<float> first;
    std::vector<float> second;
};

class ScriptedEngine {
public:
    ScriptedEngine();
    ~ScriptedEngine();
    ScriptedEngine(const ScriptedEngine&) = delete;
    ScriptedEngine& operator=(const ScriptedEngine&) = delete;

    // A small run that completes: three classes, a deposition curve of
    // three points and the summary numbers.
    void ScriptSmallRun();

    // ---- the script
    // Messages of the check, in order; once they are used up every further
    // call ends the check (status 3). tqinit starts the list again.
    std::vector<ScriptedMessage> messages;
    // The engine's lines on the run, which tqread gives once tqnums has been
    // called, then status 3.
    std::vector<ScriptedMessage> runNotes;
    std::vector<float> diameters;  // tqlims: one class per diameter
    std::vector<float> work;       // cumulative work, as many as diameters
    std::map<int32_t, ScriptedCurve> curves;  // tqends: a missing code gives an empty curve
    // Counts to report in place of the true ones (an engine that
    // miscounts); the arrays still get at most their capacity.
    std::optional<int32_t> classCount;
    std::map<int32_t, int32_t> curveCounts;
    // tqnums in its argument order: range flag, COV, mean deposition,
    // application efficiency, downwind deposition, airborne drift,
    // evaporated fraction, canopy deposition.
    std::array<float, 8> nums{};
    int16_t sprayLines = -1;  // tqreps: -1 leaves the scenario's alone
    std::vector<int16_t> reps;
    // Called from inside the calls (to press buttons mid-run).
    std::function<void(int32_t)> onDrop;   // with the class number
    std::function<void(int32_t)> onEnds;   // with the code
    std::function<void(int)> onRead;       // with the 0-based message index
    std::function<void(uint8_t*)> onInit;  // may change the scenario image

    // ---- multiple application
    // tqsmck's answer: the error flag with its limits and text.
    struct SamplingCheck {
        int32_t flag = 0;
        LimitValues limits{};
        QString text;
    };
    SamplingCheck samplingCheck;
    // tqsmin's answer: the runs the sampling lacks, straight across and at
    // an angle.
    int32_t lackingSpeeds = 0, lackingAngles = 0;
    // tqsmrn: the runs it keeps, one a call, and then none lacking; a
    // failing run ends them with -1.
    int32_t samplingRuns = 0;
    bool samplingRunFails = false;
    std::function<void(int32_t)> onSamplingRun;  // with the 1-based run, as it is kept
    // tqsmpl's answer.
    struct Sampling {
        std::vector<float> x, controlled, maximum;  // at most 25
        int32_t events = 0;
        std::vector<float> assessX, assessY;
    };
    Sampling sampling;
    std::function<void()> onSample;
    // tqsmex: the positions of every event, and each event's value and
    // depositions (event k at index k - 1).
    std::vector<float> examsY;
    std::vector<float> examsValues;
    std::vector<std::vector<float>> examsDeps;
    // tqwdrs and tqwplt are the linked engine's, counted.

    // ---- what happened
    int initCalls = 0;
    std::vector<int32_t> initRuns;
    int readCalls = 0;
    std::vector<int32_t> readUnits;
    int limsCalls = 0;
    std::vector<int32_t> drops;
    std::vector<int32_t> endsCodes;
    int repsCalls = 0;
    int numsCalls = 0;
    QByteArray lastImage;
    // The engine functions called, by name, in order.
    QStringList calls;
    struct SamplingInputs {
        int32_t tier;
        float temperature, humidity;
        int32_t events, years, maxSpeed;
        std::vector<float> table;
    };
    std::vector<SamplingInputs> samplingChecks;
    // What tqsmin was handed: the image and the inputs it counts for.
    std::vector<QByteArray> samplingImages;
    std::vector<SamplingInputs> samplingCounts;
    int32_t samplingRunsKept = 0;
    std::vector<int32_t> examsEvents;

    // The fixed message text: the text padded to 40 characters.
    static QString Padded(const QString& text);

private:
    friend struct ScriptedEngineCalls;
    size_t m_next = 0, m_nextNote = 0;
    bool m_summed = false;  // tqnums called since tqinit
    EngineApi m_api;
};

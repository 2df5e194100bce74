// The engine calls of a multiple application calculation that need no
// window: the check of the sampling inputs, the messages of a per-speed
// run, the sampling, the wind rose curves and the per-event data.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/CalcMessage.h"
#include "toolbox/MultiAppData.h"

class MessageList;
struct UserData;

constexpr int kMaxSamplePoints = 25;
constexpr int kMaxAssessPoints = 4901;
// The drop classes a per-speed run hands back at most.
constexpr int kMaxSpeedRunClasses = 200;

// What a sampling gave: the controlled sample and the maximum deposition
// at up to 25 distances (m, fraction of applied), the events of a year, the
// curve for the deposition assessment and a third curve kept unused.
struct MultiAppResults {
    int32_t SampleCount = 0;
    std::array<float, kMaxSamplePoints> SampleX{};
    // Column 0 (elements 0..24) the controlled sample, column 1 (25..49)
    // the maximum deposition.
    std::array<float, 2 * kMaxSamplePoints> SampleY{};
    int32_t EventCount = 0;
    int32_t AssessCount = 0;
    std::vector<float> AssessX = std::vector<float>(kMaxAssessPoints, 0.0f);
    std::vector<float> AssessY = std::vector<float>(kMaxAssessPoints, 0.0f);
    int32_t SpareCount = 0;
    std::vector<float> SpareX = std::vector<float>(kMaxAssessPoints, 0.0f);
    std::vector<float> SpareY = std::vector<float>(kMaxAssessPoints, 0.0f);

    float Controlled(int i) const { return SampleY[static_cast<size_t>(i)]; }
    float Maximum(int i) const { return SampleY[static_cast<size_t>(kMaxSamplePoints + i)]; }
};

// The inputs the engine checks before a calculation.
struct SamplingInputs {
    int32_t Tier = 0;
    float Temperature = 0;
    float Humidity = 0;
    int32_t Events = 0;
    int32_t Years = 0;
    int32_t MaxSpeed = 0;
};
// tqsmck: the error flag (1 or more refuses the inputs) with its limits
// and text in msg (Status holds the flag).
CalcMessage CheckSampling(const SamplingInputs& in, const WindTableData& table);
// The refusal of a check: its list line into list and its box.
void ReportSamplingError(const CalcMessage& check, MessageList& list);

// The limit warnings one calculation was told to go on after. Each wind
// speed's run sends its own, and its value (the speed itself, say) differs
// from speed to speed: the same quantity with the same limits is asked
// about once per calculation. Another quantity, or other limits, is asked
// about as ever.
class AnsweredWarnings {
public:
    bool Holds(const CalcMessage& msg) const;
    void Add(const CalcMessage& msg);

private:
    struct Key {
        int32_t kind;
        QString quantity;
        float min, max;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const CalcMessage& msg);
    std::vector<Key> m_keys;
};

// One message of a per-speed run, listed and asked about: -1 stop, 1 the
// messages ended, 0 go on. Warnings ask unless the preference suppresses
// them or answered holds a Yes to the same one; errors always end the run.
int16_t HandleMultiAppStatus(const CalcMessage& msg, MessageList& list, AnsweredWarnings& answered);

// tqsmin: hands the engine the scenario the sampling runs and counts the
// runs the sampling would compute for these inputs: at the speeds straight
// across and with the wind at an angle to the lines.
struct SamplingRuns {
    int32_t Speeds = 0;
    int32_t Angles = 0;
};
SamplingRuns HandSamplingScenario(const UserData& scenario, const SamplingInputs& in, const WindTableData& table);

// tqsmrn: one of the runs the sampling lacks, computed and kept. Kept: the
// step kept a run; Remaining: the runs still lacking, -1 when the sampling
// cannot be made (it then gives nothing).
struct SamplingStep {
    bool Kept = false;
    int32_t Remaining = 0;
};
SamplingStep KeepNextSamplingRun();

// tqsmpl. Counts the engine gives are kept within their arrays.
void SampleApplicationEvents(MultiAppResults& results);

// tqwplt: the 10th, 30th, 50th, 70th and 90th percentile wind speeds (m/s)
// against the direction the wind comes from (deg).
struct WindRoseCurves {
    int32_t Count = 0;
    std::array<float, kWindDirections + 1> X{};
    std::array<std::array<float, kWindDirections + 1>, 5> Y{};  // 10th first
};
WindRoseCurves WindRosePercentiles(const WindTableData& table);

// tqsmex for event k (1-based) of the last sampling.
struct ExamsEvent {
    int32_t Count = 0;
    std::vector<float> Y = std::vector<float>(kMaxAssessPoints, 0.0f);
    std::vector<float> Dep = std::vector<float>(kMaxAssessPoints, 0.0f);
    float Value = 0;
};
ExamsEvent FetchExamsEvent(int32_t event);

#include "toolbox/MultiAppRun.h"

#include <algorithm>

#include "core/run/InputCheck.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"

namespace {

const QString kBlankLine = QStringLiteral("\r\n");

}  // namespace

CalcMessage CheckSampling(const SamplingInputs& in, const WindTableData& table) {
    SamplingInputs copy = in;
    WindTableData t = table;
    CalcMessage msg;
    Engine().tqsmck(&copy.Tier, &copy.Temperature, &copy.Humidity, &copy.Events, &copy.Years, t.data(),
                    &copy.MaxSpeed, &msg.Status, msg.Limits.data(), msg.textBuffer(), &msg.TextLength);
    return msg;
}

void ReportSamplingError(const CalcMessage& check, MessageList& list) {
    QString shortLine, longText;
    // The flag says what the limits hold, as a message's value kind does.
    FormatCalcMessage(2, check.Status, check.Limits, check.FullText(), shortLine, longText);
    list.AddLine(shortLine);
    if (!longText.isEmpty()) MsgBox(longText, MsgButtons::OK, MsgIcon::Critical);
}

AnsweredWarnings::Key AnsweredWarnings::KeyOf(const CalcMessage& msg) {
    return {msg.ValueKind, msg.TrimmedText(), msg.Limits[1], msg.Limits[2]};
}

bool AnsweredWarnings::Holds(const CalcMessage& msg) const {
    return std::find(m_keys.begin(), m_keys.end(), KeyOf(msg)) != m_keys.end();
}

void AnsweredWarnings::Add(const CalcMessage& msg) {
    if (!Holds(msg)) m_keys.push_back(KeyOf(msg));
}

int16_t HandleMultiAppStatus(const CalcMessage& msg, MessageList& list, AnsweredWarnings& answered) {
    QString shortLine, longText;
    FormatCalcMessage(msg.Status, msg.ValueKind, msg.Limits, msg.FullText(), shortLine, longText);
    const bool slotSpecific = msg.Slot >= 0 && msg.Slot <= 2;
    switch (msg.Status) {
    case 0:
        if (!shortLine.isEmpty()) list.AddLine(shortLine);
        return 0;
    case 1:
        list.AddLine(shortLine);
        if (longText.isEmpty() || Prefs.SuppressTier3Warn == -1 || answered.Holds(msg)) return 0;
        if (MsgBox(longText + kBlankLine + QStringLiteral("Continue with calculations?"), MsgButtons::YesNo,
                   MsgIcon::Exclamation) == MsgResult::No)
            return -1;
        answered.Add(msg);
        return 0;
    case 2:
        list.AddLine(shortLine);
        if (!longText.isEmpty()) MsgBox(longText, MsgButtons::OK, MsgIcon::Critical);
        return -1;
    case 3:
        return 1;
    case 4:
        if (!slotSpecific || longText.isEmpty()) return 0;
        if (MsgBox(longText + kBlankLine + QStringLiteral("Continue?"), MsgButtons::OKCancel, MsgIcon::Exclamation) !=
            MsgResult::OK)
            return -1;
        list.AddLine(QStringLiteral("Not recomputing QuarFell"));
        return 0;
    case 5:
        if (!slotSpecific || longText.isEmpty()) return 0;
        MsgBox(longText + kBlankLine + QStringLiteral("Cannot continue calculations."), MsgButtons::OK,
               MsgIcon::Exclamation);
        return -1;
    default:
        return 0;
    }
}

SamplingRuns HandSamplingScenario(const UserData& scenario, const SamplingInputs& in, const WindTableData& table) {
    SamplingRuns runs;
    if (!Engine().tqsmin) return runs;
    EngineImage image = ToEngineImage(scenario);
    SamplingInputs copy = in;
    WindTableData t = table;
    Engine().tqsmin(image.data(), &copy.Temperature, &copy.Humidity, t.data(), &copy.MaxSpeed, &runs.Speeds,
                    &runs.Angles);
    runs.Speeds = std::clamp<int32_t>(runs.Speeds, 0, kWindSpeeds);
    runs.Angles = std::clamp<int32_t>(runs.Angles, 0, kWindSpeeds * kWindDirections);
    return runs;
}

SamplingStep KeepNextSamplingRun() {
    SamplingStep step;
    if (!Engine().tqsmrn) return step;  // the sampling computes them itself
    int32_t kept = 0;
    Engine().tqsmrn(&kept, &step.Remaining);
    step.Kept = kept == 1;
    step.Remaining = std::max<int32_t>(step.Remaining, -1);
    return step;
}

void SampleApplicationEvents(MultiAppResults& r) {
    Engine().tqsmpl(&r.SampleCount, r.SampleX.data(), r.SampleY.data(), &r.EventCount, &r.AssessCount,
                    r.AssessX.data(), r.AssessY.data(), &r.SpareCount, r.SpareX.data(), r.SpareY.data());
    r.SampleCount = std::clamp<int32_t>(r.SampleCount, 0, kMaxSamplePoints);
    r.EventCount = std::max<int32_t>(r.EventCount, 0);
    r.AssessCount = std::clamp<int32_t>(r.AssessCount, 0, kMaxAssessPoints);
    r.SpareCount = std::clamp<int32_t>(r.SpareCount, 0, kMaxAssessPoints);
}

WindRoseCurves WindRosePercentiles(const WindTableData& table) {
    WindTableData t = table;
    WindRoseCurves c;
    Engine().tqwplt(t.data(), &c.Count, c.X.data(), c.Y[0].data(), c.Y[1].data(), c.Y[2].data(), c.Y[3].data(),
                    c.Y[4].data());
    c.Count = std::clamp<int32_t>(c.Count, 0, kWindDirections + 1);
    return c;
}

ExamsEvent FetchExamsEvent(int32_t event) {
    ExamsEvent e;
    Engine().tqsmex(&event, &e.Count, e.Y.data(), e.Dep.data(), &e.Value);
    e.Count = std::clamp<int32_t>(e.Count, 0, kMaxAssessPoints);
    return e;
}

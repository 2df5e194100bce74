#include "core/run/ModelRun.h"

#include <QDir>
#include <algorithm>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/platform/Profile.h"
#include "engine/EngineApi.h"

const std::array<ResultCode, kResultCurveCount> kResultCodes{{
    {0, &ResultData::Deposition},
    {29, &ResultData::NumberDeposition},
    {1, &ResultData::PondIntegratedDeposition},
    {2, &ResultData::TransportAloft},
    {3, &ResultData::HourAverageConcentration},
    {4, &ResultData::SwathCOV},
    {5, &ResultData::MeanDeposition},
    {6, &ResultData::FractionAloft},
    {7, &ResultData::StreamDeposition},
    {8, &ResultData::StreamDepositionAux},
    {10, &ResultData::SprayBlockDeposition},
    {11, &ResultData::CanopyDeposition},
    {12, &ResultData::TimeAccountancyAloft},
    {13, &ResultData::TimeAccountancyVapor},
    {14, &ResultData::TimeAccountancyCanopy},
    {15, &ResultData::TimeAccountancyGround},
    {16, &ResultData::HeightAccountancyAloft},
    {17, &ResultData::HeightAccountancyVapor},
    {18, &ResultData::HeightAccountancyCanopy},
    {19, &ResultData::SprayBlockDSD},
    {20, &ResultData::DownwindDSD},
    {21, &ResultData::AloftDSD},
    {22, &ResultData::DistanceAccountancyAloft},
    {23, &ResultData::DistanceAccountancyVapor},
    {24, &ResultData::DistanceAccountancyCanopy},
    {25, &ResultData::DistanceAccountancyGround},
    {27, &ResultData::CanopyDSD},
    {26, &ResultData::AreaCoverage},
    {28, &ResultData::ApplicationLayout},
    {30, &ResultData::PointDSD},
}};

void FetchResultCurve(int32_t code, ResultCurve& curve, CurveBuffers& buffers) {
    int32_t n = 0;
    Engine().tqends(&code, &n, buffers.first.data(), buffers.second.data());
    curve.Redim(n);
    const bool crossed = code == 4;
    const std::vector<float>& toX = crossed ? buffers.second : buffers.first;
    const std::vector<float>& toY = crossed ? buffers.first : buffers.second;
    std::copy_n(toX.begin(), curve.Count, curve.X.begin());
    std::copy_n(toY.begin(), curve.Count, curve.Y.begin());
}

DropClasses FetchDropClasses() {
    DropClasses c;
    Engine().tqlims(&c.count, c.diameters.data(), c.work.data());
    c.count = std::clamp<int32_t>(c.count, 0, kMaxRunClasses);
    return c;
}

void FetchSprayLines(UserData& scenario) {
    ControlData& control = scenario.Control;
    Engine().tqreps(&control.SprayLines, control.Reps.data());
    control.SprayLines = std::clamp<int16_t>(control.SprayLines, 0, kMaxSprayLines);
}

void FetchSummaryNumbers(ResultData& r) {
    Engine().tqnums(&r.RangeFlag, &r.COV, &r.MeanDep, &r.AppEff, &r.DownwindDep, &r.AirborneDrift,
                    &r.EvapFrac, &r.CanDep);
}

QString RevertFile() { return QDir(SettingsFolder()).filePath(ProgramName() + QStringLiteral(".rvt")); }

namespace {

const QString kRunFileKey = QStringLiteral("RunFile:");

}  // namespace

bool WriteRevertFile(const UserData& scenario, const ResultData& results, const QString& runFile) {
    // Percent-encoded UTF-8: the file's single-byte text cannot hold every
    // character a path may have.
    const QString line = kRunFileKey + QString::fromLatin1(runFile.toUtf8().toPercentEncoding());
    const bool written = WriteDataFile(RevertFile(), scenario, results, false, nullptr, QStringList{line}, Links::Trusted);
    AppState.RevertAvailable = written ? -1 : 0;
    return written;
}

bool RevertToLastRun(bool showErrors) {
    QStringList tail;
    if (!ReadDataFile(RevertFile(), UD, RD, showErrors, nullptr, &tail)) return false;
    // Without the line (a file of an older build) the run counts as never
    // saved: Save then asks for a name rather than guess one.
    QString runFile;
    for (const QString& line : tail)
        if (line.startsWith(kRunFileKey)) {
            runFile = QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(kRunFileKey.size()).toLatin1()));
            break;
        }
    AppState.CurrentFile = runFile;
    return true;
}

namespace {
CalculateQuery g_calculateQuery;
}

void SetCalculateQuery(CalculateQuery query) { g_calculateQuery = std::move(query); }

bool AskToCalculate() { return g_calculateQuery ? g_calculateQuery() : false; }

/*
 * Holds the program's results record RD, along with helpers that empty a record, stamp it, list
 * its curves in record order, and recover a regression run's heading from the first line of its
 * log. A counter that InitResults bumps when it empties RD, and ResultsReplaced bumps on request,
 * marks each replacement of RD.
 */
#include "core/scenario/ResultData.h"

#include <algorithm>

ResultData RD;

void ResultCurve::Redim(int n) {
    // Clamping keeps Count within int16 and the fetch buffers. Each array gets n + 1 entries, so
    // index Count exists: Redim(3) gives Count 3 and four zeros in each array.
    n = std::clamp(n, 0, kMaxCurvePoints);
    Count = static_cast<int16_t>(n);
    X = QVector<float>(n + 1, 0.0f);
    Y = QVector<float>(n + 1, 0.0f);
}

// This list has to stay in step with the fields and with kResultCurveCount. A shorter brace list
// would still compile and leave the trailing entries null.
std::array<ResultCurve*, kResultCurveCount> AllCurves(ResultData& r) {
    return {&r.Deposition,
            &r.NumberDeposition,
            &r.PondIntegratedDeposition,
            &r.TransportAloft,
            &r.SwathCOV,
            &r.HourAverageConcentration,
            &r.StreamDeposition,
            &r.FractionAloft,
            &r.MeanDeposition,
            &r.StreamDepositionAux,
            &r.SprayBlockDeposition,
            &r.CanopyDeposition,
            &r.TimeAccountancyAloft,
            &r.TimeAccountancyVapor,
            &r.TimeAccountancyCanopy,
            &r.TimeAccountancyGround,
            &r.DistanceAccountancyAloft,
            &r.DistanceAccountancyVapor,
            &r.DistanceAccountancyCanopy,
            &r.DistanceAccountancyGround,
            &r.HeightAccountancyAloft,
            &r.HeightAccountancyVapor,
            &r.HeightAccountancyCanopy,
            &r.SprayBlockDSD,
            &r.DownwindDSD,
            &r.AloftDSD,
            &r.CanopyDSD,
            &r.PointDSD,
            &r.AreaCoverage,
            &r.ApplicationLayout};
}

std::array<const ResultCurve*, kResultCurveCount> AllCurves(const ResultData& r) {
    // The const_cast only reuses the one list; nothing is written through these pointers.
    const auto curves = AllCurves(const_cast<ResultData&>(r));
    std::array<const ResultCurve*, kResultCurveCount> out{};
    std::copy(curves.begin(), curves.end(), out.begin());
    return out;
}

void InitResults(ResultData& results) {
    // Every field back to its empty value; the curves drop their points.
    results = ResultData{};
    // Only emptying the global RD counts as a replacement; emptying any other record leaves the
    // generation as it is.
    if (&results == &RD) ResultsReplaced();
}

namespace {

uint64_t g_resultsGeneration = 0;
const QString kEquationRun = QStringLiteral(" Empirical equation run: ");

}  // namespace

uint64_t ResultsGeneration() { return g_resultsGeneration; }
void ResultsReplaced() { ++g_resultsGeneration; }

QString EquationRunLog(const QString& date, const QString& time, const QString& heading) {
    return date + QLatin1Char(' ') + time + kEquationRun + heading;
}

QString EquationRunHeading(const ResultData& results) {
    if (!results.HoldsRegression()) return {};
    // Only the log's first line, up to the first CR LF, is searched. The heading is whatever
    // follows the marker, and the result is empty when the marker is absent.
    const QString first = results.CalcLog.section(QStringLiteral("\r\n"), 0, 0);
    const qsizetype at = first.indexOf(kEquationRun);
    return at < 0 ? QString() : first.mid(at + kEquationRun.size());
}

void StampResults(ResultData& results, const QDateTime& at) {
    results.ModelVersion = kModelVersion;
    // In Qt formats, MM is the month and mm would be minutes.
    results.RunDate = at.toString(QStringLiteral("MM-dd-yyyy"));
    results.RunTime = at.toString(QStringLiteral("HH:mm:ss"));
}

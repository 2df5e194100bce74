// The results of the last calculation, RD.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

// Version of the model that the run stamps into ResultData.ModelVersion.
constexpr float kModelVersion = 8.26f;

// Points a curve can hold: the run's fetch buffers hold this many.
constexpr int kMaxCurvePoints = 4900;

// One result curve. X and Y always hold Count + 1 entries (indexes 0 to
// Count); the last one holds no point. An empty curve has Count 0 and one
// entry, 0, in each array.
struct ResultCurve {
    int16_t Count = 0;
    QVector<float> X = QVector<float>(1, 0.0f);
    QVector<float> Y = QVector<float>(1, 0.0f);

    // Re-dimensions both arrays to indexes 0..n, all 0, and sets Count to
    // n, kept within 0..kMaxCurvePoints: callers fill Count points.
    void Redim(int n);

    bool operator==(const ResultCurve&) const = default;
};

struct ResultData {
    int16_t Valid = 0;  // -1 model run complete, 0 nothing / stale, 2 established regression, 3 custom equation
    bool HoldsRegression() const { return Valid == 2 || Valid == 3; }
    float ModelVersion = 0;
    QString RunDate;  // "mm-dd-yyyy"
    QString RunTime;  // "hh:mm:ss"
    int16_t MessageLevel = 0;  // worst input-check level: 0 none, 1 warning, 2 error
    QString CalcLog;  // lines separated by CR LF
    ResultCurve Deposition;
    float Spare1 = 0;
    ResultCurve NumberDeposition;
    ResultCurve PondIntegratedDeposition;
    float Spare2 = 0;
    ResultCurve TransportAloft;
    ResultCurve SwathCOV;  // X coefficients of variation, Y effective swath widths
    ResultCurve HourAverageConcentration;
    float RangeFlag = 0;
    float COV = 0;
    float MeanDep = 0;
    float EffSwathWidth = 0;
    float AirborneDrift = 0;
    float EvapFrac = 0;
    float AppEff = 0;
    float DownwindDep = 0;
    float CanDep = 0;
    ResultCurve StreamDeposition;
    ResultCurve FractionAloft;
    ResultCurve MeanDeposition;
    ResultCurve StreamDepositionAux;
    ResultCurve SprayBlockDeposition;
    ResultCurve CanopyDeposition;
    ResultCurve TimeAccountancyAloft;
    ResultCurve TimeAccountancyVapor;
    ResultCurve TimeAccountancyCanopy;
    ResultCurve TimeAccountancyGround;
    ResultCurve DistanceAccountancyAloft;
    ResultCurve DistanceAccountancyVapor;
    ResultCurve DistanceAccountancyCanopy;
    ResultCurve DistanceAccountancyGround;
    ResultCurve HeightAccountancyAloft;
    ResultCurve HeightAccountancyVapor;
    ResultCurve HeightAccountancyCanopy;
    ResultCurve SprayBlockDSD;
    ResultCurve DownwindDSD;
    ResultCurve AloftDSD;
    ResultCurve CanopyDSD;
    ResultCurve PointDSD;
    ResultCurve AreaCoverage;
    ResultCurve ApplicationLayout;

    bool operator==(const ResultData&) const = default;
};

constexpr int kResultCurveCount = 30;
// The 30 curves of results in record order.
std::array<ResultCurve*, kResultCurveCount> AllCurves(ResultData& results);
std::array<const ResultCurve*, kResultCurveCount> AllCurves(const ResultData& results);

// The results of the program.
extern ResultData RD;

// Empties results: state 0, no stamp, no log, every curve empty, every
// summary number 0. Emptying RD counts as replacing it.
void InitResults(ResultData& results);

// Counts the replacements of RD: a model or regression run, a data file
// read into it, New. A window showing answers computed from RD keeps the
// count they were computed at and knows them for stale when it differs.
uint64_t ResultsGeneration();
void ResultsReplaced();

// Stamps results as made by this model at the given time (RunDate
// "MM-dd-yyyy", RunTime "HH:mm:ss").
void StampResults(ResultData& results, const QDateTime& at);

// A regression run's log, one line: its date and time, then
// " Empirical equation run: " and the heading its plots carry (the
// equation's name and the rate). Kept in the log, the heading travels with
// the results into a data file and back.
QString EquationRunLog(const QString& date, const QString& time, const QString& heading);
// The heading of a regression run's results read back from that log; empty
// for other results.
QString EquationRunHeading(const ResultData& results);

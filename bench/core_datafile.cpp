// Reading and writing data files: the scenario of a new file with the
// results of its run through the linked engine, and a file whose 30 curves
// all hold the 4900 points a curve can hold. Run from the build folder,
// where the main library sits.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/run/InputCheck.h"
#include "core/run/ModelRun.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "QtBenchmarks.h"

namespace {

struct NoList : MessageList {
    void AddLine(const QString&) override {}
};

// The default scenario, calculated as the run dialog calculates it.
void DefaultWithResults(UserData& ud, ResultData& rd) {
    InitUserData(ud);
    InitResults(rd);
    AppState.BatchMode = -1;
    NoList list;
    if (CheckInputData(list, ud, rd) != -1) return;
    const DropClasses classes = FetchDropClasses();
    for (int32_t i = 1; i <= classes.count; ++i) Engine().tqdrop(&i);
    CurveBuffers buffers;
    for (const ResultCode& rc : kResultCodes) FetchResultCurve(rc.code, rd.*rc.curve, buffers);
    FetchSprayLines(ud);
    FetchSummaryNumbers(rd);
    rd.Valid = -1;
}

// Every curve at its capacity, values of every magnitude.
void EveryCurveFull(UserData& ud, ResultData& rd) {
    InitUserData(ud);
    InitResults(rd);
    rd.Valid = -1;
    rd.ModelVersion = kModelVersion;
    int k = 0;
    for (ResultCurve* c : AllCurves(rd)) {
        c->Redim(kMaxCurvePoints);
        for (int i = 0; i < kMaxCurvePoints; ++i) {
            c->X[i] = static_cast<float>(i * 0.163 - 200.0);
            c->Y[i] = static_cast<float>(std::exp(-i / (300.0 + k)) * (1 + 0.37 * std::sin(i * 0.7)));
        }
        ++k;
    }
}

struct Files {
    QTemporaryDir dir;
    QString defaultFile = dir.filePath(QStringLiteral("default.tq"));
    QString fullFile = dir.filePath(QStringLiteral("full.tq"));
    UserData defaultUd, fullUd;
    ResultData defaultRd, fullRd;
    Files() {
        DefaultWithResults(defaultUd, defaultRd);
        EveryCurveFull(fullUd, fullRd);
        WriteDataFile(defaultFile, defaultUd, defaultRd, false);
        WriteDataFile(fullFile, fullUd, fullRd, false);
    }
};

Files& files() {
    static Files f;
    return f;
}

void read(benchmark::State& state, const QString& path) {
    UserData ud;
    ResultData rd;
    for (auto _ : state) benchmark::DoNotOptimize(ReadDataFile(path, ud, rd, false));
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

void write(benchmark::State& state, const QString& path, const UserData& ud, const ResultData& rd) {
    for (auto _ : state) benchmark::DoNotOptimize(WriteDataFile(path, ud, rd, false));
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

void ReadDefaultWithResults(benchmark::State& state) { read(state, files().defaultFile); }
void ReadEveryCurveFull(benchmark::State& state) { read(state, files().fullFile); }
void WriteDefaultWithResults(benchmark::State& state) {
    write(state, files().defaultFile, files().defaultUd, files().defaultRd);
}
void WriteEveryCurveFull(benchmark::State& state) { write(state, files().fullFile, files().fullUd, files().fullRd); }

}  // namespace

BENCHMARK(ReadDefaultWithResults)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadEveryCurveFull)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDefaultWithResults)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteEveryCurveFull)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    AppState.LibraryPath = ProgramFile(QStringLiteral("tolmex.db"));
    if (!QFile::exists(AppState.LibraryPath)) {
        std::fprintf(stderr, "the main library %s is missing: run from the build folder\n",
                     qPrintable(QDir::toNativeSeparators(AppState.LibraryPath)));
        return 1;
    }
    return tqbench::runBenchmarks(argc, argv);
}

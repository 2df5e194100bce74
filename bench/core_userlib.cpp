// The user library with one crafted entry among plain ones: a distribution
// whose Diam holds 200 MB, read (and refused), and a name of 100 MB, listed
// (and left out). Each reports, beside its time, how far the process's peak
// resident size grew (GrewMiB). Each library is built once, in a temporary
// folder, before its first run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <array>

#include "core/library/Library.h"
#include "core/platform/Preferences.h"
#include "libraries/basUserLib.h"
#include "QtBenchmarks.h"

namespace {

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

// The peak resident size in KiB since it was last reset.
qint64 PeakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void ResetPeak() {
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly)) reset.write("5");
}

// A library at name holding three plain distributions and the crafted row
// that assignment makes of a fourth, "Crafted".
QString Library(const QString& name, const QString& assignment) {
    const QString path = Folder().filePath(name);
    if (QFile::exists(path)) return path;
    Prefs.UserLib = path;
    CreateUserLibrary();
    std::array<float, kMaxDropClasses> diam{}, frac{};
    for (int i = 0; i < 3; ++i) {
        diam[size_t(i)] = 10.0f * float(i + 1);
        frac[size_t(i)] = 1.0f / 3.0f;
    }
    for (const char* entry : {"First", "Second", "Crafted", "Last"})
        SaveUserDSD(QLatin1String(entry), 3, diam, frac);
    Database db;
    db.open(path, false);
    QSqlQuery(db.db()).exec(QStringLiteral("UPDATE Dropsize SET %1 WHERE Name = 'Crafted'").arg(assignment));
    return path;
}

void Measure(benchmark::State& state, const std::function<void()>& work) {
    qint64 grew = 0;
    for (auto _ : state) {
        ResetPeak();
        const qint64 before = PeakKiB();
        work();
        grew = std::max(grew, PeakKiB() - before);
    }
    state.counters["GrewMiB"] = double(grew) / 1024.0;
}

void BM_ReadA200MBDiam(benchmark::State& state) {
    Prefs.UserLib = Library(QStringLiteral("diam.db"), QStringLiteral("Diam = zeroblob(200 * 1024 * 1024)"));
    Measure(state, [] {
        QString name = QStringLiteral("Crafted");
        int16_t n = 0;
        std::array<float, kMaxDropClasses> diam{}, frac{};
        benchmark::DoNotOptimize(ReadUserDSD(name, n, diam, frac));
    });
}
BENCHMARK(BM_ReadA200MBDiam)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ListA100MBName(benchmark::State& state) {
    Prefs.UserLib = Library(QStringLiteral("name.db"), QStringLiteral("Name = printf('%.*c', 100 * 1024 * 1024, 'n')"));
    Measure(state, [] {
        QStringList names;
        benchmark::DoNotOptimize(ListUserEntries(kUserDSDTable, names));
    });
}
BENCHMARK(BM_ListA100MBName)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return tqbench::runBenchmarks(argc, argv);
}

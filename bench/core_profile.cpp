// Reading and writing the settings file: the one the program writes (two
// sections of a few dozen keys) and hostile ones: 10 MB of a million short
// keys in hundreds of sections with lines of 64 KiB among them, and files
// just under the 16 MiB read limit of nothing but blank lines (ended by CR
// LF, or by a lone CR), of nothing but "[]" lines, of sections of distinct
// names, or of distinct keys in the preferences' own section; the
// program's own sections sit in the middle of the 10 MB file and at the
// end of the others. Start-up reads the preferences and the
// plot settings; a plot settings save reads the file and writes it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "results/PlotSettings.h"
#include "QtBenchmarks.h"

namespace {

QByteArray HostileSections(int count) {
    QByteArray out;
    const QByteArray wide(64 * 1024, 'q');
    for (int s = 0; s < count; ++s) {
        out += "[Section " + QByteArray::number(s) + "]\n";
        for (int k = 0; k < 2000; ++k) out += 'v' + QByteArray::number(k) + '=' + QByteArray::number(s % 10) + '\n';
        if (s % 20 == 0) out += wide + '\n' + "Wide=" + wide + '\n';
    }
    return out;
}

// line(0), line(1), ... up to 64 KiB short of the read limit, which leaves
// the program's own sections and a save's growth room.
template <typename Line>
QByteArray Filled(const Line& line) {
    constexpr qsizetype kBytes = (qsizetype(16) << 20) - (64 << 10);
    QByteArray out;
    out.reserve(kBytes);
    for (int i = 0;; ++i) {
        const QByteArray next = line(i);
        if (out.size() + next.size() > kBytes) return out;
        out += next;
    }
}

QByteArray Repeated(const QByteArray& line) {
    return Filled([&](int) { return line; });
}

QByteArray Name(int i) { return QByteArray::number(i, 36); }

struct Folder {
    QTemporaryDir dir;
    QByteArray small;
    Folder() {
        SetProgramFolder(dir.path());
        PreferenceData p;
        LoadPreferences(p);
        SavePreferences(p);
        PlotSettings plot;
        DefaultPlotSettings(plot);
        SavePlotSettings(plot);
        small = contents();
    }
    QByteArray contents() const {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void use(const QByteArray& bytes) const {
        QFile f(SettingsFile());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }
    QByteArray hostile() const {
        const qsizetype middle = small.indexOf("[Plot Settings]");
        return HostileSections(250) + small.left(middle) + HostileSections(250) + small.mid(middle);
    }
    QByteArray blankLines() const { return Repeated("\r\n") + small; }
    QByteArray loneCrLines() const { return Repeated("\r") + small; }
    QByteArray emptyHeaders() const { return Repeated("[]\r\n") + small; }
    QByteArray distinctSections() const {
        return Filled([](int i) { return '[' + Name(i) + "]\r\n"; }) + small;
    }
    // Before the preferences' keys, in their own section.
    QByteArray distinctKeys() const {
        const QByteArray head = "[Preferences]\r\n";
        return head + Filled([](int i) { return Name(i) + "=\r\n"; }) + small.mid(head.size());
    }
};

Folder& folder() {
    static Folder f;
    return f;
}

void StartUp(benchmark::State& state, const QByteArray& file) {
    folder().use(file);
    for (auto _ : state) {
        PreferenceData p;
        LoadPreferences(p);
        PlotSettings plot;
        DefaultPlotSettings(plot);
        LoadPlotSettings(plot);
        benchmark::DoNotOptimize(plot.Xmin);
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}

void PlotSettingsSave(benchmark::State& state, const QByteArray& file) {
    folder().use(file);
    PlotSettings plot;
    DefaultPlotSettings(plot);
    for (auto _ : state) {
        plot.Xmin += 1;
        benchmark::DoNotOptimize(SavePlotSettings(plot));
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}

void StartUpOwnFile(benchmark::State& state) { StartUp(state, folder().small); }
void StartUpHostileFile(benchmark::State& state) { StartUp(state, folder().hostile()); }
void StartUpBlankLines(benchmark::State& state) { StartUp(state, folder().blankLines()); }
void StartUpLoneCrLines(benchmark::State& state) { StartUp(state, folder().loneCrLines()); }
void StartUpEmptyHeaders(benchmark::State& state) { StartUp(state, folder().emptyHeaders()); }
void StartUpDistinctSections(benchmark::State& state) { StartUp(state, folder().distinctSections()); }
void StartUpDistinctKeys(benchmark::State& state) { StartUp(state, folder().distinctKeys()); }
void PlotSettingsSaveOwnFile(benchmark::State& state) { PlotSettingsSave(state, folder().small); }
void PlotSettingsSaveHostileFile(benchmark::State& state) { PlotSettingsSave(state, folder().hostile()); }
void PlotSettingsSaveBlankLines(benchmark::State& state) { PlotSettingsSave(state, folder().blankLines()); }
void PlotSettingsSaveLoneCrLines(benchmark::State& state) { PlotSettingsSave(state, folder().loneCrLines()); }
void PlotSettingsSaveEmptyHeaders(benchmark::State& state) { PlotSettingsSave(state, folder().emptyHeaders()); }
void PlotSettingsSaveDistinctSections(benchmark::State& state) {
    PlotSettingsSave(state, folder().distinctSections());
}
void PlotSettingsSaveDistinctKeys(benchmark::State& state) { PlotSettingsSave(state, folder().distinctKeys()); }

}  // namespace

BENCHMARK(StartUpOwnFile)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpHostileFile)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpBlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpLoneCrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpEmptyHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpDistinctSections)->Unit(benchmark::kMillisecond);
BENCHMARK(StartUpDistinctKeys)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveOwnFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveHostileFile)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveBlankLines)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveLoneCrLines)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveEmptyHeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveDistinctSections)->Unit(benchmark::kMillisecond);
BENCHMARK(PlotSettingsSaveDistinctKeys)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return tqbench::runBenchmarks(argc, argv);
}

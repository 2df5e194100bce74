// The Gaussian far-field extension of the scenario of a new file (42 nozzles,
// a 32-class spray, 20 spray lines from 30 m over a forest canopy), driven
// as the extension window drives it: set-up, every class, the extension.
#include <benchmark/benchmark.h>

#include <vector>

#include "Workers.h"
#include "tests/calcengine/RunSequence.h"
#include "tests/calcengine/ScenarioBuilder.h"

namespace {

void extend(benchmark::State& state, int32_t handoffFlag, float handoff) {
    tqbench::useWorkers(state);
    tqtest::ScenarioBuilder b;
    const tqtest::RunOutput run = tqtest::runSequence(b.data());
    std::vector<float> nx(4901), ny(4901), d(201), w(201), x(4901), y(4901);
    int32_t nn = static_cast<int32_t>(run.x[0].size());
    std::copy(run.x[0].begin(), run.x[0].end(), nx.begin());
    std::copy(run.y[0].begin(), run.y[0].end(), ny.begin());
    for (auto _ : state) {
        int32_t flags[3] = {handoffFlag, 0, 0}, classes = 0, count = 0;
        float values[3] = {handoff, 0, 0};
        tqgsin(b.data(), flags, values, &nn, nx.data(), ny.data(), &classes, d.data(), w.data());
        for (int32_t k = 1; k <= classes; ++k) tqdrop(&k);
        tqgsgo(&count, x.data(), y.data());
        benchmark::DoNotOptimize(y[static_cast<size_t>(count / 2)]);
    }
}

// After the run, from its downwind limit: the run's classes carry on.
void ExtensionAfterTheRun(benchmark::State& state) { extend(state, 0, 0.0f); }

// Handed off at 800 m: the extension computes its own near field first.
void ExtensionWithItsOwnNearField(benchmark::State& state) { extend(state, 1, 800.0f); }

}  // namespace

BENCHMARK(ExtensionAfterTheRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtensionWithItsOwnNearField)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);

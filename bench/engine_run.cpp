// Whole model runs through the engine's C functions, as the run dialog
// drives them: set-up and input check, every drop class, every result
// curve, the spray lines and the summary numbers.
#include <benchmark/benchmark.h>

#include "Workers.h"
#include "tests/calcengine/ReferenceCases.h"
#include "tests/calcengine/RunSequence.h"
#include "tests/calcengine/ScenarioBuilder.h"

namespace {

void runWhole(benchmark::State& state, tqtest::ScenarioBuilder b) {
    tqbench::useWorkers(state);
    size_t classes = 0;
    for (auto _ : state) {
        const tqtest::RunOutput r = tqtest::runSequence(b.data());
        classes = r.diameters.size();
        benchmark::DoNotOptimize(r.appEff);
    }
    state.counters["classes"] = static_cast<double>(classes);
}

// The scenario of a new file: 42 nozzles, a 32-class spray, 20 spray lines
// from 30 m over a forest canopy.
void DefaultAerialRun(benchmark::State& state) { runWhole(state, tqtest::ScenarioBuilder()); }

// 60 nozzles, 100 drop classes and 20 spray lines from 30 m over bare ground.
void FullAerialRun(benchmark::State& state) {
    tqtest::ScenarioBuilder b;
    b.noCanopy().nozzles(60, 10.0);
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 250.0, 2.4, 100, 5.0, 1500.0);
    runWhole(state, b);
}

// A 24 m boom of 48 nozzles at 0.5 m, 32 classes, 20 passes.
void GroundRun(benchmark::State& state) {
    tqtest::ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 24.0).windSpeed(3.0);
    runWhole(state, b);
}

// The fixed wing 3 m over bare ground in a 4 m/s wind (42 nozzles, 20
// lines) with the 40-class log-normal spectrum: it shows what following a
// class's band of diameters costs; with the propeller's slipstream and
// without.
void LogNormalAerialRun(benchmark::State& state) { runWhole(state, tqtest::logNormalFixedWing(true)); }
void LogNormalAerialRunNoPropeller(benchmark::State& state) { runWhole(state, tqtest::logNormalFixedWing(false)); }

// The field trial's set-up of the reference figures: a 12 m boom of 24
// nozzles at 0.5 m, 40 classes, a block two swaths deep.
void GroundTrialRun(benchmark::State& state) { runWhole(state, tqtest::groundTrial(0.5, 200, 3)); }

// Layouts off their mirror image, whose passes flown back release from the
// mirror image: the field trial's boom 0.25 m right (one path a family,
// laid for both ways' releases), and the AT-802A (no propeller figures)
// 3 m up in the aerial trial's set-up, its nozzles 0.3 m right (the wake
// tells where a release starts: each traced both ways, or once where they
// barely part).
void GroundTrialRunOffCentre(benchmark::State& state) {
    runWhole(state, tqtest::movedRight(tqtest::groundTrial(0.5, 200, 3), 0.25));
}
void NoPropellerAerialRunOffCentre(benchmark::State& state) {
    tqtest::ScenarioBuilder b = tqtest::aerialTrial();
    tqtest::withAircraft(b, tqtest::shippedAircraft("Air Tractor AT-802A"));
    runWhole(state, tqtest::movedRight(b, 0.3));
}

}  // namespace

BENCHMARK(DefaultAerialRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(FullAerialRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(LogNormalAerialRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(LogNormalAerialRunNoPropeller)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundTrialRun)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundTrialRunOffCentre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(NoPropellerAerialRunOffCentre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);

// Spray block details through the engine's C functions, as the window
// drives them: set-up, wind, receptors, every drop class, the receptor
// deposits, grid and flight lines, the grid and the area coverage.
#include <benchmark/benchmark.h>

#include "Workers.h"
#include "tests/calcengine/BlockSequence.h"
#include "tests/calcengine/ReferenceCases.h"
#include "tests/calcengine/ScenarioBuilder.h"

namespace {

// A square kilometre flown north-east, with ten receptors around it and an
// area coverage polygon over part of it.
tqtest::BlockInput squareKilometre() {
    tqtest::BlockInput in;
    in.block = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    in.flightDirection = 45;
    for (int k = 0; k < 10; ++k) {
        const float x = -100.0f + 120.0f * k;
        in.receptors.push_back({0, x, 500, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, x, -50, 1.5f, 0.5f, -0.5f, 0, 0.002f});
    }
    in.area = {{200, 200}, {800, 300}, {700, 800}, {300, 600}};
    return in;
}

void blockRun(benchmark::State& state, tqtest::ScenarioBuilder b,
              const tqtest::BlockInput& in = squareKilometre()) {
    tqbench::useWorkers(state);
    int lines = 0, classes = 0;
    for (auto _ : state) {
        const tqtest::BlockOutput out = tqtest::blockSequence(b.data(), in);
        benchmark::DoNotOptimize(out.coverageLevel);
        classes = out.classes;
        lines = out.lines;
    }
    state.counters["classes"] = classes;
    state.counters["drawnLines"] = lines;
}

// The scenario of a new file: 42 nozzles, a 32-class spray from 30 m over a
// forest canopy, 18.3 m swaths (55 lines).
void DefaultAerialSquareKilometre(benchmark::State& state) { blockRun(state, tqtest::ScenarioBuilder()); }

// 60 nozzles and 100 drop classes from 3 m over bare ground.
void FullAerialSquareKilometre(benchmark::State& state) {
    tqtest::ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).nozzles(60, 10.0);
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 250.0, 2.4, 100, 5.0, 1500.0);
    blockRun(state, b);
}

// The 40-class log-normal spectrum (VMD 250 µm, geometric spread 1.7) from
// 3 m over bare ground: the classes' narrow ridges followed over their bands.
void LogNormalAerialSquareKilometre(benchmark::State& state) { blockRun(state, tqtest::logNormalFixedWing(true)); }

// A 24 m boom at 0.5 m: 42 lines.
void GroundSquareKilometre(benchmark::State& state) {
    tqtest::ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 24.0).windSpeed(3.0);
    blockRun(state, b);
}

// A block whose corners lie at 3e38 m, flown east: as many lines as their
// cap lets, each its own stretch across the block. A 12 m boom at 0.5 m
// with 8 classes a spectrum.
void GroundHugeBlock(benchmark::State& state) {
    tqtest::ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 12.0);
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 250.0, 2.4, 8);
    tqtest::BlockInput in = squareKilometre();
    in.block = {{0, 0}, {3e38f, 0}, {3e38f, 3e38f}, {0, 3e38f}};
    in.flightDirection = 90;
    blockRun(state, b, in);
}

}  // namespace

BENCHMARK(DefaultAerialSquareKilometre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(FullAerialSquareKilometre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(LogNormalAerialSquareKilometre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundSquareKilometre)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(GroundHugeBlock)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);

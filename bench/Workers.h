// The engine's benchmarks run at 1, 2 and 4 workers and with all the
// machine's cores (argument 0), in wall time, so one run shows the scaling.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "parallel.h"

namespace tqbench {

inline void useWorkers(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    if (n <= 0) n = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    tq::parallel::setWorkers(n);
    state.counters["workers"] = n;
}

inline void workerCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("workers")->Arg(1)->Arg(2)->Arg(4)->Arg(0)->UseRealTime();
}

}  // namespace tqbench

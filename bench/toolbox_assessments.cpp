// The multiple application assessment as its tool drives it (a tier 3 run:
// one engine run per wind speed, the runs at an angle, then the sampling)
// and the stream assessment's curves.
#include <benchmark/benchmark.h>

#include <vector>

#include "Workers.h"
#include "tests/calcengine/RunSequence.h"
#include "tests/calcengine/ScenarioBuilder.h"

namespace {

constexpr int Cells = 36 * 20;

// Wind from every direction at 1..20 m/s, most of it light.
std::vector<float> spreadTable() {
    std::vector<float> t(Cells);
    double sum = 0;
    for (int s = 0; s < 20; ++s)
        for (int j = 0; j < 36; ++j) sum += t[static_cast<size_t>(j + 36 * s)] = 1.0f / ((s + 1) * (s + 1) + j % 5);
    for (float& v : t) v = static_cast<float>(v / sum);
    return t;
}

void check(int events, int years, int maxSpeed, std::vector<float>& table) {
    int32_t tier = 3, e = events, y = years, n = maxSpeed, flag = 0, length = 0;
    float t = 20, h = 50, limits[3];
    char text[40];
    tqsmck(&tier, &t, &h, &e, &y, table.data(), &n, &flag, limits, text, &length);
}

// The runs the sampling lacks, one step each, as the tool drives them.
void samplingRuns() {
    for (int32_t kept = 0, left = 1; left > 0;) tqsmrn(&kept, &left);
}

void sample() {
    int32_t count, events, assess, spare;
    static std::vector<float> sx(25), sy(50), ax(4901), ay(4901), px(4901), py(4901);
    tqsmpl(&count, sx.data(), sy.data(), &events, &assess, ax.data(), ay.data(), &spare, px.data(), py.data());
    benchmark::DoNotOptimize(sy[0]);
}

// The default aerial scenario (42 nozzles, 32 classes, 20 lines, forest
// canopy) run at every speed from 1 to 20 m/s, ended by code 9, run at
// every angle the table samples, and sampled: 12 events a year over 20
// years.
void Tier3RunTo20(benchmark::State& state) {
    tqbench::useWorkers(state);
    tqtest::ScenarioBuilder b;
    std::vector<float> table = spreadTable();
    for (auto _ : state) {
        check(12, 20, 20, table);
        for (int d = 1; d <= 20; ++d) tqtest::speedSequence(b.data(), d);
        samplingRuns();
        sample();
    }
}

// The sampling alone, the per-speed runs kept: 50 events a year over 100
// years, to 20 m/s.
void Sampling50EventsOver100Years(benchmark::State& state) {
    tqbench::useWorkers(state);
    tqtest::ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0);
    std::vector<float> table = spreadTable();
    tqtest::checkSequence(b.data());
    check(50, 100, 20, table);
    sample();  // runs and keeps the speeds
    for (auto _ : state) sample();
}

// The stream's four automatic curves of 1200 points after 20 passes.
void StreamCurves(benchmark::State& state) {
    tqbench::useWorkers(state);
    tqtest::ScenarioBuilder b;
    std::vector<float> x, y, aux;
    for (int i = 0; i <= 795; ++i) {
        x.push_back(static_cast<float>(i));
        y.push_back(0.01f);
        aux.push_back(0.002f);
    }
    int32_t count = static_cast<int32_t>(x.size()), mode = 2, given = 0, zero = 0, units = 1;
    float width = 3, depth = 0.5f, distance = 50, flow = 1.5f, line = 800, turn = 30, rip = 0, decay = 1, recharge = 1;
    float control[6] = {};
    float single[3], value[4], discharge[4], it[50], id[50], ic[50], limits[3];
    int32_t curves, points[4], initial, status, length;
    std::vector<float> px(4800), py(4800);
    char text[40];
    for (auto _ : state) {
        int32_t s = 0;
        tqstrm(b.data(), &count, x.data(), y.data(), aux.data(), &mode, &given, &width, &depth, &zero, &distance,
               &flow, &line, &turn, &rip, &decay, &recharge, control, &units, &s, single, &curves, value, discharge,
               points, px.data(), py.data(), &initial, it, id, ic, &status, limits, text, &length);
        benchmark::DoNotOptimize(py[100]);
    }
}

}  // namespace

BENCHMARK(Tier3RunTo20)->Apply(tqbench::workerCounts)->Unit(benchmark::kSecond)->Iterations(2);
BENCHMARK(Sampling50EventsOver100Years)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamCurves)->Apply(tqbench::workerCounts)->Unit(benchmark::kMillisecond);

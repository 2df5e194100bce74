// The engine's results do not depend on how many workers compute them, nor
// on what ran before in the process: every case is computed with one
// worker and with several, and the bytes it hands back are compared.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BlockSequence.h"
#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "StreamCall.h"
#include "calculation.h"
#include "multiapp.h"
#include "parallel.h"

using namespace tqtest;

namespace {

using Bytes = std::vector<uint8_t>;

template <class T>
void put(Bytes& b, const T* p, size_t n) {
    const auto* c = reinterpret_cast<const uint8_t*>(p);
    b.insert(b.end(), c, c + n * sizeof(T));
}
template <class T>
void put(Bytes& b, const std::vector<T>& v) {
    const uint64_t n = v.size();
    put(b, &n, 1);
    put(b, v.data(), v.size());
}
template <class T>
void put(Bytes& b, const T& v) {
    put(b, &v, 1);
}

Bytes runBytes(ScenarioBuilder& s) {
    const RunOutput r = runSequence(s.data());
    Bytes b;
    put(b, r.diameters);
    for (size_t c = 0; c < r.x.size(); ++c) {
        put(b, r.x[c]);
        put(b, r.y[c]);
    }
    for (float v : {r.rangeFlag, r.cov, r.meanDep, r.appEff, r.downwindDep, r.airborneDrift, r.evapFrac, r.canDep})
        put(b, v);
    put(b, r.sprayLines);
    put(b, r.reps.data(), r.reps.size());
    return b;
}

// Light winds from every direction, up to maxSpeed.
std::vector<float> windTable(int maxSpeed) {
    std::vector<float> t(tq::multiapp::kTableSize, 0.0f);
    double sum = 0;
    for (int s = 0; s < maxSpeed; ++s)
        for (int j = 0; j < 36; ++j) sum += t[static_cast<size_t>(j + 36 * s)] = 1.0f / ((s + 1) * (s + 1) + j % 5);
    for (float& v : t) v = static_cast<float>(v / sum);
    return t;
}

bool checkSampling(std::vector<float>& table, int maxSpeed) {
    int32_t tier = 3, events = 6, years = 15, n = maxSpeed, flag = -1, length = 0;
    float t = 20, h = 50, limits[3];
    char text[40];
    tqsmck(&tier, &t, &h, &events, &years, table.data(), &n, &flag, limits, text, &length);
    return flag == 0;
}

Bytes samplingBytes() {
    int32_t count = 0, events = 0, assess = 0, spare = 0;
    std::vector<float> sx(25), sy(50), ax(TQ_CURVE_CAPACITY), ay(TQ_CURVE_CAPACITY), px(TQ_CURVE_CAPACITY),
        py(TQ_CURVE_CAPACITY);
    tqsmpl(&count, sx.data(), sy.data(), &events, &assess, ax.data(), ay.data(), &spare, px.data(), py.data());
    Bytes b;
    put(b, count);
    put(b, events);
    put(b, assess);
    put(b, sx);
    put(b, sy);
    put(b, ay);
    put(b, py);
    for (int32_t k = 1; k <= events; ++k) {
        int32_t n = 0;
        float value = 0;
        std::vector<float> y(TQ_CURVE_CAPACITY), dep(TQ_CURVE_CAPACITY);
        tqsmex(&k, &n, y.data(), dep.data(), &value);
        put(b, n);
        put(b, value);
        put(b, dep);
    }
    return b;
}

// A tier 3 assessment as its tool drives it: the check, then every speed
// class by class, each closed by code 9, then the sampling. With
// halfOfEach, a caller that asks for the first half of each speed's classes
// only, then ends it.
Bytes multipleApplicationBytes(ScenarioBuilder& s, int maxSpeed, bool halfOfEach = false) {
    tq::speedRuns().clear();
    tq::obliqueRuns().clear();
    std::vector<float> table = windTable(maxSpeed);
    EXPECT_TRUE(checkSampling(table, maxSpeed));
    Bytes b;
    for (int d = 1; d <= maxSpeed; ++d) {
        speedSequence(s.data(), d, halfOfEach);
        int32_t zero = 0, count = 0;
        std::vector<float> x(TQ_CURVE_CAPACITY), y(TQ_CURVE_CAPACITY);
        tqends(&zero, &count, x.data(), y.data());
        x.resize(static_cast<size_t>(count));
        y.resize(static_cast<size_t>(count));
        put(b, x);
        put(b, y);
    }
    const Bytes sampled = samplingBytes();
    b.insert(b.end(), sampled.begin(), sampled.end());
    return b;
}

// The sampling alone, with no speed run kept: it computes them itself.
Bytes samplingAloneBytes(ScenarioBuilder& s, int maxSpeed) {
    tq::speedRuns().clear();
    tq::obliqueRuns().clear();
    std::vector<float> table = windTable(maxSpeed);
    checkSequence(s.data());
    EXPECT_TRUE(checkSampling(table, maxSpeed));
    return samplingBytes();
}

BlockInput squareBlock() {
    BlockInput in;
    in.block = {{0, 0}, {300, 0}, {300, 300}, {0, 300}};
    in.flightDirection = 45;
    for (int k = 0; k < 4; ++k) {
        const float x = -50.0f + 100.0f * k;
        in.receptors.push_back({0, x, 350, 0, 0, 0, 1, 0});
        in.receptors.push_back({0, x, -40, 1.5f, 0.5f, -0.5f, 0, 0.002f});
    }
    in.area = {{50, 50}, {250, 80}, {200, 250}};
    return in;
}

// component 2: the drops as they land, laid as a second footprint.
// classesBefore: that many classes computed, then the wind given (the block
// set up again while the classes after them run ahead).
Bytes blockBytes(ScenarioBuilder& s, int component = 0, int classesBefore = 0) {
    BlockInput in = squareBlock();
    in.component = component;
    if (classesBefore > 0) {
        in.classesBeforeWind = classesBefore;
        in.hasWind = true;
        in.wind = -60;
    }
    const BlockOutput o = blockSequence(s.data(), in);
    Bytes b;
    put(b, o.receptorDeposits);
    put(b, o.lineY);
    put(b, o.lineStartX);
    put(b, o.lineEndX);
    put(b, o.gridX);
    put(b, o.gridY);
    put(b, o.grid);
    put(b, o.levels.data(), o.levels.size());
    for (float v : {o.maxDeposition, o.coverageArea, o.coverageLevel}) put(b, v);
    return b;
}

// The far-field extension, after the run (its classes reused) or handed
// off beyond it (a near field of its own); abandoned part way once first,
// so that far fields worked out ahead of the asking must not count.
Bytes extensionBytes(ScenarioBuilder& s, bool afterRun) {
    if (afterRun) runSequence(s.data());
    std::vector<float> nx(4901), ny(4901), d(201), w(201), x(4901), y(4901);
    int32_t flags[3] = {afterRun ? 0 : 1, 0, 0}, nn = 0, classes = 0, count = 0;
    float values[3] = {afterRun ? 0.0f : 600.0f, 0, 0};
    tqgsin(s.data(), flags, values, &nn, nx.data(), ny.data(), &classes, d.data(), w.data());
    for (int32_t k = 1; k <= classes / 2; ++k) tqdrop(&k);
    tqgsgo(&count, x.data(), y.data());
    Bytes b;
    put(b, std::vector<float>(y.begin(), y.begin() + count));
    tqgsin(s.data(), flags, values, &nn, nx.data(), ny.data(), &classes, d.data(), w.data());
    for (int32_t k = 1; k <= classes; ++k) tqdrop(&k);
    tqgsgo(&count, x.data(), y.data());
    put(b, std::vector<float>(x.begin(), x.begin() + count));
    put(b, std::vector<float>(y.begin(), y.begin() + count));
    return b;
}

// The stream's automatic curves after passes of several lines.
Bytes streamBytes(int mode) {
    Call c;
    c.scenario = oneKiloPerHectare(4, 2);
    c.mode = mode;
    c.decay = 0.5f;
    c.recharge = 0.001f;
    EXPECT_EQ(c.run(), 0) << c.message();
    EXPECT_GT(c.curveCount, 0);
    Bytes b;
    put(b, c.curveCount);
    put(b, c.plotX);
    put(b, c.plotY);
    put(b, c.discharge, 4);
    return b;
}

// The sampling as its tool drives it at tier 1: the runs it lacks (straight
// across and 30° off it, where the table blows) one step each (tqsmrn),
// then the sampling.
Bytes samplingStepsBytes(ScenarioBuilder& s, int maxSpeed) {
    tq::speedRuns().clear();
    tq::obliqueRuns().clear();
    std::vector<float> table(tq::multiapp::kTableSize, 0.0f);
    for (int d = 0; d < maxSpeed; ++d)
        for (int j : {15, 18, 21}) table[static_cast<size_t>(j + 36 * d)] = 1.0f / (3.0f * static_cast<float>(maxSpeed));
    float t = 20, h = 50;
    int32_t n = maxSpeed, speeds = 0, angles = 0, kept = 0, remaining = 0;
    tqsmin(s.data(), &t, &h, table.data(), &n, &speeds, &angles);
    EXPECT_GT(angles, 0);
    EXPECT_TRUE(checkSampling(table, maxSpeed));
    do tqsmrn(&kept, &remaining);
    while (remaining > 0);
    EXPECT_EQ(remaining, 0);
    return samplingBytes();
}

// The riparian barrier's own run of the scenario a class a step (tqrbcl),
// then its factor for streams at a few distances.
Bytes barrierBytes(ScenarioBuilder& s) {
    tqrbin(s.data());
    int32_t done = 0, total = 0;
    do tqrbcl(&done, &total);
    while (done < total);
    EXPECT_GT(total, 0);
    Bytes b;
    for (float stream : {30.0f, 60.0f, 200.0f}) {
        float height = 3, porosity = 0.3f, size = 0.005f, factor = -1;
        int32_t type = 1;
        tqrbr(&height, &porosity, &size, &type, &stream, &factor);
        put(b, factor);
    }
    return b;
}

ScenarioBuilder aerial() {
    ScenarioBuilder b;
    b.sprayLines(6);
    return b;
}
ScenarioBuilder ground() {
    ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0).sprayLines(4);
    return b;
}
// Layouts off their mirror image, laid both ways: a boom a quarter metre
// off its middle (each family's path laid for both ways), one 3 mm off (the
// two ways blended with the mean places) and a fixed wing without
// propeller, its nozzles 0.3 m off (traced both ways in its wake).
ScenarioBuilder boomOffItsMiddle(double by = 0.25) { return movedRight(ground(), by); }
ScenarioBuilder nozzlesOffTheCentreLine() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(3.0).nozzles(12, 10.0).sprayLines(4);
    b.f32(tq::layout::ud::Aircraft + tq::layout::ac::PropRad, 0.0);
    return movedRight(b, 0.3);
}
ScenarioBuilder evaporatingAerial() {
    ScenarioBuilder b;
    b.noCanopy().nozzles(12, 10.0).sprayLines(3).evaporates(true).humidity(30);
    return b;
}

struct Case {
    const char* name;
    std::function<Bytes()> run;
};

std::vector<Case> cases() {
    return {
        {"aerial run over a canopy", [] { auto s = aerial(); return runBytes(s); }},
        {"ground boom run", [] { auto s = ground(); return runBytes(s); }},
        {"evaporating aerial run", [] { auto s = evaporatingAerial(); return runBytes(s); }},
        {"helicopter run with its rotor speed", [] {
             ScenarioBuilder s;
             s.noCanopy().releaseHeight(5.0).sprayLines(4);
             s.i16(tq::layout::ud::Aircraft + tq::layout::ac::Type, 4).f32(tq::layout::ud::Aircraft + tq::layout::ac::PropRPM, 300);
             return runBytes(s);
         }},
        {"multiple application, tier 3 to 4 m/s", [] { auto s = ground(); return multipleApplicationBytes(s, 4); }},
        {"multiple application, each speed ended half way", [] {
             auto s = ground();
             return multipleApplicationBytes(s, 4, true);
         }},
        {"sampling that computes its own speeds", [] { auto s = ground(); return samplingAloneBytes(s, 3); }},
        {"far-field extension after the run", [] { auto s = aerial(); return extensionBytes(s, true); }},
        {"far-field extension with its own near field", [] { auto s = aerial(); return extensionBytes(s, false); }},
        {"stream curves along the stream", [] { return streamBytes(1); }},
        {"stream curves in time", [] { return streamBytes(2); }},
        {"spray block of an aerial run", [] {
             ScenarioBuilder s;
             s.noCanopy().releaseHeight(3.0).nozzles(8, 10.0);
             return blockBytes(s);
         }},
        {"spray block of a ground boom", [] { auto s = ground(); return blockBytes(s); }},
        {"spray block of an evaporating aerial run, drops as they land", [] {
             auto s = evaporatingAerial();
             return blockBytes(s, 2);
         }},
        {"spray block of a ground boom, drops as they land", [] { auto s = ground(); return blockBytes(s, 2); }},
        {"spray block given a new wind while its classes run ahead", [] {
             auto s = evaporatingAerial();
             return blockBytes(s, 2, 3);
         }},
        {"run of a boom a quarter metre off its middle", [] { auto s = boomOffItsMiddle(); return runBytes(s); }},
        {"run of a boom 3 mm off its middle", [] { auto s = boomOffItsMiddle(0.003); return runBytes(s); }},
        {"run of a fixed wing without propeller, nozzles off the centre line", [] {
             auto s = nozzlesOffTheCentreLine();
             return runBytes(s);
         }},
        {"spray block of a boom off its middle", [] { auto s = boomOffItsMiddle(); return blockBytes(s); }},
        {"sampling's runs a step each, nozzles off the centre line", [] {
             auto s = nozzlesOffTheCentreLine();
             return samplingStepsBytes(s, 2);
         }},
        {"barrier's own run a class a step, a boom off its middle", [] {
             auto s = boomOffItsMiddle();
             return barrierBytes(s);
         }},
    };
}

int severalWorkers() { return static_cast<int>(std::max(4u, std::thread::hardware_concurrency())); }

class Workers : public ::testing::Test {
protected:
    void TearDown() override { tq::parallel::setWorkers(0); }
};

TEST_F(Workers, EveryCaseGivesTheSameBytesWithOneWorkerAndWithSeveral) {
    const std::vector<Case> all = cases();
    std::vector<Bytes> single;
    tq::parallel::setWorkers(1);
    for (const Case& c : all) single.push_back(c.run());
    for (int n : {2, 3, severalWorkers()}) {
        tq::parallel::setWorkers(n);
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(std::string(all[i].name) + " with " + std::to_string(n) + " workers");
            EXPECT_FALSE(single[i].empty());
            EXPECT_TRUE(all[i].run() == single[i]);
        }
    }
}

TEST_F(Workers, ACaseGivesTheSameBytesWhateverRanBefore) {
    // In reverse order, each after a different case, and twice over.
    tq::parallel::setWorkers(severalWorkers());
    const std::vector<Case> all = cases();
    std::vector<Bytes> first;
    for (const Case& c : all) first.push_back(c.run());
    for (size_t k = all.size(); k-- > 0;) {
        SCOPED_TRACE(all[k].name);
        EXPECT_TRUE(all[k].run() == first[k]);
    }
}

// The classes asked for out of turn, some twice, and a run abandoned part
// way (a Stop): what is computed ahead never changes what a class adds nor
// leaks into the next run.
TEST_F(Workers, ClassesAskedOutOfTurnOrAbandonedChangeNothing) {
    auto outOfTurn = [] {
        ScenarioBuilder s = aerial();
        checkSequence(s.data());
        int32_t n = 0;
        std::vector<float> d(300), w(300);
        tqlims(&n, d.data(), w.data());
        std::vector<int32_t> order;
        for (int32_t c = n; c >= 1; c -= 3) order.push_back(c);
        for (int32_t c = 1; c <= n; ++c) order.push_back(c);
        for (int32_t c : order) tqdrop(&c);
        int32_t zero = 0, count = 0;
        std::vector<float> x(TQ_CURVE_CAPACITY), y(TQ_CURVE_CAPACITY);
        tqends(&zero, &count, x.data(), y.data());
        y.resize(static_cast<size_t>(count));
        return y;
    };
    auto abandonedThenWhole = [] {
        ScenarioBuilder s = aerial();
        checkSequence(s.data());
        for (int32_t c = 1; c <= 3; ++c) tqdrop(&c);
        return runBytes(s);
    };
    tq::parallel::setWorkers(1);
    const std::vector<float> single = outOfTurn();
    ScenarioBuilder s = aerial();
    const Bytes whole = runBytes(s);
    tq::parallel::setWorkers(severalWorkers());
    EXPECT_TRUE(outOfTurn() == single);
    EXPECT_TRUE(abandonedThenWhole() == whole);
}

// A multiple application run set up again with a different image or air
// must not be handed a faster speed computed ahead for the old ones.
TEST_F(Workers, SpeedsComputedAheadAreForgottenWhenTheScenarioChanges) {
    tq::parallel::setWorkers(severalWorkers());
    ScenarioBuilder first = ground();
    ScenarioBuilder second = ground();
    second.windSpeed(3.0).releaseHeight(0.8);
    const Bytes expected = [&] {
        tq::parallel::setWorkers(1);
        Bytes b = multipleApplicationBytes(second, 3);
        tq::parallel::setWorkers(severalWorkers());
        return b;
    }();
    // Speed 1 of the first image starts speeds 2 and 3 of it on the workers.
    std::vector<float> table = windTable(3);
    ASSERT_TRUE(checkSampling(table, 3));
    checkSequence(first.data(), 1);
    EXPECT_TRUE(multipleApplicationBytes(second, 3) == expected);
}

// The program quits while the faster speeds of a tier 3 assessment stopped
// after its first speed are still computed ahead: the test runs itself
// again as child processes that compute speed 1, stop and exit; each child
// must end cleanly (under ThreadSanitizer: no report). A worker that is in
// a speed's last class when exit begins goes on to fold its swath curves,
// reading what exit may already have freed; with two drop classes a speed
// is mostly its last class and its fold, so nearly every exit finds a
// worker there. Child i exits i/24 of its speed 1's time after it, so the
// exits fall at different points of the speeds ahead however loaded the
// machine is.
TEST(Exit, WhileSpeedsAreComputedAheadEndsCleanly) {
    constexpr const char* kChild = "TOLMEX_TEST_EXIT_CHILD";
    constexpr const char* kExiting = "speeds ahead set up, exiting";
    if (const char* index = std::getenv(kChild)) {
        ScenarioBuilder s;
        s.allSlots(250.0, 2.2, 2);
        std::vector<float> table = windTable(12);
        if (!checkSampling(table, 12)) std::exit(3);
        const auto start = std::chrono::steady_clock::now();
        speedSequence(s.data(), 1);
        const auto took = std::chrono::steady_clock::now() - start;
        std::fprintf(stderr, "%s\n", kExiting);
        std::fflush(stderr);
        std::this_thread::sleep_for(took * std::atoi(index) / 24);
        std::exit(0);
    }
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(len, 0);
    self[len] = '\0';
    const std::string log = ::testing::TempDir() + "exit-child-" + std::to_string(getpid()) + ".log";
    std::string filter = "--gtest_filter=Exit.WhileSpeedsAreComputedAheadEndsCleanly";
    char* argv[] = {self, filter.data(), nullptr};
    // Without the parent's shard: a child given one would run no test.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "TOLMEX_THREADS=", 15) != 0 && std::strncmp(*e, "TEST_PREMATURE_EXIT_FILE=", 25) != 0 &&
            std::strncmp(*e, "GTEST_", 6) != 0)
            env.emplace_back(*e);
    env.push_back("TOLMEX_THREADS=4");
    env.emplace_back();  // the child's index, below
    constexpr int kChildren = 12;
    pid_t children[kChildren] = {};
    for (int i = 0; i < kChildren; ++i) {
        env.back() = std::string(kChild) + "=" + std::to_string(i);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string own = log + std::to_string(i);
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, own.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&io, 1, 2);
        const int spawned = posix_spawn(&children[i], self, &io, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&io);
        ASSERT_EQ(spawned, 0);
    }
    // A child that hangs in its exit is killed at the deadline, so the
    // test fails rather than waits for ever.
    int status[kChildren] = {};
    bool ended[kChildren] = {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    for (int left = kChildren; left > 0 && std::chrono::steady_clock::now() < deadline;) {
        for (int i = 0; i < kChildren; ++i)
            if (!ended[i] && waitpid(children[i], &status[i], WNOHANG) == children[i]) {
                ended[i] = true;
                --left;
            }
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (int i = 0; i < kChildren; ++i) {
        if (!ended[i]) {
            kill(children[i], SIGKILL);
            waitpid(children[i], &status[i], 0);
        }
        std::ifstream in(log + std::to_string(i));
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_TRUE(ended[i]) << "child " << i << " had not ended at the deadline\n" << text.str();
        EXPECT_NE(text.str().find(kExiting), std::string::npos) << "child " << i << " ran no exit\n" << text.str();
        EXPECT_TRUE(!ended[i] || (WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0))
            << "child " << i << " status " << status[i] << "\n"
            << text.str();
        std::remove((log + std::to_string(i)).c_str());
    }
}

// Stop in a tier 3 assessment: the faster speeds started ahead are dropped,
// and the assessment run again afterwards is the same as with one worker.
TEST_F(Workers, StopDropsTheSpeedsComputedAhead) {
    ScenarioBuilder s = ground();
    tq::parallel::setWorkers(1);
    const Bytes expected = multipleApplicationBytes(s, 4);
    tq::parallel::setWorkers(severalWorkers());
    std::vector<float> table = windTable(4);
    ASSERT_TRUE(checkSampling(table, 4));
    checkSequence(s.data(), 1);
    EXPECT_EQ(tq::multiapp::speedsComputedAhead(), (std::vector<int>{2, 3, 4}));
    int32_t one = 1;
    tqdrop(&one);
    tqstop();
    EXPECT_TRUE(tq::multiapp::speedsComputedAhead().empty());
    EXPECT_TRUE(multipleApplicationBytes(s, 4) == expected);
}

// A piece of work that fails on a worker (out of memory) ends neither the
// worker nor the program: the error goes to the caller that waits for it,
// and no exception leaves a C function, which answers with nothing (or a
// text error) instead. A drop class that fails fails its whole run: its
// other classes are no result.
TEST_F(Workers, AFailureOnAWorkerReachesItsCallerAndNoFurther) {
    tq::parallel::setWorkers(4);
    std::promise<std::string> seen;
    ASSERT_TRUE(tq::parallel::post([] { throw std::runtime_error("task failed"); },
                                   [&](std::exception_ptr e) {
                                       try {
                                           std::rethrow_exception(e);
                                       } catch (const std::exception& x) {
                                           seen.set_value(x.what());
                                       }
                                   }));
    EXPECT_EQ(seen.get_future().get(), "task failed");
    EXPECT_TRUE(tq::parallel::post([] { throw 7; }));  // no one waits: the worker goes on
    std::vector<int> hits(100, 0);
    tq::parallel::forEach(hits.size(), [&](size_t i) { hits[i] = 1; });
    EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 100);

    struct Row {
        const char* name;
        std::function<void()> before;  // set up with nothing failing
        std::function<bool()> call;    // true: the empty answer
    };
    auto curve = [] {
        int32_t code = 0, count = -1;
        std::vector<float> x(TQ_CURVE_CAPACITY), y(TQ_CURVE_CAPACITY);
        tqends(&code, &count, x.data(), y.data());
        return count == 0;
    };
    // Every class asked for, as the run dialog does; true when there were
    // classes and none of them counts.
    auto everyClass = [] {
        int32_t n = 0;
        std::vector<float> d(300), w(300);
        tqlims(&n, d.data(), w.data());
        for (int32_t c = 1; c <= n; ++c) tqdrop(&c);
        return n > 0;
    };
    // The run's answers: no curve, the numbers of no run, the scenario's
    // spray lines left alone.
    auto noAnswers = [&] {
        bool empty = curve();
        int32_t code = 6, count = -1;
        std::vector<float> x(TQ_CURVE_CAPACITY), y(TQ_CURVE_CAPACITY);
        tqends(&code, &count, x.data(), y.data());
        empty = empty && count == 0;
        std::array<float, 8> n;
        n.fill(99.0f);
        tqnums(&n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &n[6], &n[7]);
        empty = empty && n == std::array<float, 8>{-1, 0, 0, 0, 0, 0, 0, 0};
        int16_t lines = -7;
        std::array<int16_t, 50> reps;
        reps.fill(-7);
        tqreps(&lines, reps.data());
        return empty && lines == -7 && reps[0] == -7;
    };
    const std::vector<Row> rows = {
        {"a run's curve", [] { ScenarioBuilder s = aerial(); checkSequence(s.data()); int32_t c = 1; tqdrop(&c); }, curve},
        {"a run's classes", [] { ScenarioBuilder s = aerial(); checkSequence(s.data()); },
         [&] { return everyClass() && noAnswers(); }},
        // The fastest speed, so that none is computed ahead on a worker.
        {"a speed's classes",
         [] {
             ScenarioBuilder s = ground();
             tq::speedRuns().clear();
             std::vector<float> table = windTable(2);
             EXPECT_TRUE(checkSampling(table, 2));
             checkSequence(s.data(), 2);
         },
         [&] {
             const bool classes = everyClass();
             int32_t nine = 9, count = 0;
             float s1 = 0, s2 = 0;
             tqends(&nine, &count, &s1, &s2);
             return classes && tq::speedRuns().count(2) == 0;
         }},
        {"the sampling",
         [] {
             ScenarioBuilder s = ground();
             tq::speedRuns().clear();
             std::vector<float> table = windTable(2);
             checkSequence(s.data());
             EXPECT_TRUE(checkSampling(table, 2));
         },
         [] {
             int32_t count = -1, events = -1, assess = -1, spare = -1;
             std::vector<float> sx(25), sy(50), ax(TQ_CURVE_CAPACITY), ay(TQ_CURVE_CAPACITY), px(TQ_CURVE_CAPACITY),
                 py(TQ_CURVE_CAPACITY);
             tqsmpl(&count, sx.data(), sy.data(), &events, &assess, ax.data(), ay.data(), &spare, px.data(), py.data());
             return count == 0 && events == 0 && assess == 0 && spare == 0;
         }},
        {"the stream", [] {},
         [] {
             Call c;
             c.scenario = oneKiloPerHectare(4, 2);
             c.mode = 1;
             return c.run() == 4 && c.message() == "Not enough memory to compute the stream";
         }},
        {"a spray block's grid",
         [] {
             ScenarioBuilder s = ground();
             blockClasses(s.data(), squareBlock());
         },
         [] {
             int32_t nx = 40, ny = 40;
             std::vector<float> gx(40), gy(40), dep(1600), levels(5);
             float top = -1;
             tqsend(&nx, &ny, gx.data(), gy.data(), dep.data(), levels.data(), &top);
             return top == 0;
         }},
    };
    for (int workers : {1, 4})
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + " with " + std::to_string(workers) + " workers");
            tq::parallel::setWorkers(workers);
            r.before();
            tq::parallel::failPiece(1);
            bool empty = false;
            EXPECT_NO_THROW(empty = r.call());
            tq::parallel::failPiece(0);
            EXPECT_TRUE(empty);
        }
}

TEST(WorkerCount, TolmexThreadsSetsTheNumberOfWorkers) {
    const char* before = std::getenv("TOLMEX_THREADS");
    const std::string saved = before ? before : "";
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    struct Row {
        const char* value;
        int workers;
    };
    for (const Row& r : {Row{"1", 1}, Row{"3", 3}, Row{"0", cores}, Row{"-2", cores}, Row{"four", cores},
                         Row{"2x", cores}, Row{"", cores}}) {
        SCOPED_TRACE(r.value);
        setenv("TOLMEX_THREADS", r.value, 1);
        tq::parallel::setWorkers(0);
        EXPECT_EQ(tq::parallel::workers(), r.workers);
    }
    unsetenv("TOLMEX_THREADS");
    tq::parallel::setWorkers(0);
    EXPECT_EQ(tq::parallel::workers(), cores);
    if (before) setenv("TOLMEX_THREADS", saved.c_str(), 1);
    tq::parallel::setWorkers(0);
}

TEST(WorkerCount, ForEachVisitsEveryIndexOnceAndNestsWithoutDeadlock) {
    tq::parallel::setWorkers(4);
    std::vector<int> hits(1000, 0);
    tq::parallel::forEach(hits.size(), [&](size_t i) {
        // Nested inside a worker it runs in turn there.
        std::vector<int> inner(10, 0);
        tq::parallel::forEach(inner.size(), [&](size_t k) { inner[k] = 1; });
        hits[i] += inner[9] + inner[0] - 1;
    });
    for (size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i], 1) << i;
    tq::parallel::setWorkers(0);
}

}  // namespace

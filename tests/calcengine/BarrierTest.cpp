// Riparian barrier: the share of the stream's deposit that crossed below the
// barrier's top, taken out by its elements, from the drift the run carried
// through the barrier's plane and the stream's distance beyond it.
#include <gtest/gtest.h>

#include <cmath>

#include <functional>

#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "barrier.h"
#include "common.h"

using namespace tqtest;
namespace rb = tq::barrier;

namespace {

float factor(float height, float porosity, float size, int32_t type, float stream = 50) {
    float f = -1;
    tqrbr(&height, &porosity, &size, &type, &stream, &f);
    return f;
}

// One class of 100 µm water drops crossing the barrier 20 m from the field
// in a cloud far wider than the barrier is tall, carried on at 2 m/s and
// spread by a diffusivity of 0.5 m²/s; their settling (1e-4 m/s) is too slow
// to matter on the way to the stream.
rb::Drift wideCloud() {
    rb::Cloud c;
    c.mass = 1.0;
    c.height = 0.0;
    c.sigma = 500.0;
    c.diameter = 100e-6;
    c.settling = 1e-4;
    c.wind = 2.0;
    c.diffusivity = 0.5;
    rb::Drift d;
    d.clouds = {c};
    d.barrier = 20.0;
    return d;
}

TEST(Barrier, InterceptionByHand) {
    // A 100 µm water drop at 2 m/s on a 1 cm stem: St = 1000 (1e-4)² 2 /
    // (18 · 1.813e-5 · 0.01) = 6.129; on a cylinder (6.129/6.929)² = 0.7824.
    const double st = 1000.0 * 1e-8 * 2.0 / (18.0 * 1.813e-5 * 0.01);
    EXPECT_NEAR(st, 6.129, 1e-3);
    EXPECT_NEAR(rb::impactionEfficiency(st, rb::Cylinder), 0.7824, 1e-4);
    EXPECT_NEAR(rb::impactionEfficiency(st, rb::Sphere), std::pow(st / (st + 0.25), 2), 1e-12);
    EXPECT_NEAR(rb::impactionEfficiency(st, rb::FlatPlate), std::pow(st / (st + 0.6), 2), 1e-12);
    // A stream 8 m beyond the barrier: the drift takes 4 s to reach it and
    // spreads by √(2 · 0.5 · 4) = 2 m on the way, so what lands there crossed
    // the barrier's plane within a half-Gaussian of 2 m of the ground: below
    // a 2 m top, erf(2 / (2√2)) = 0.6827 of it, of which 1 - 0.4^0.7824 is
    // caught.
    const rb::Drift d = wideCloud();
    const rb::Split s = rb::depositFrom(d.clouds[0], 8.0, 2.0);
    EXPECT_NEAR(s.below / s.whole, std::erf(1.0 / std::sqrt(2.0)), 1e-3);
    EXPECT_NEAR(rb::interception(2.0, 0.4, 0.01, rb::Cylinder, 28.0, d),
                std::erf(1.0 / std::sqrt(2.0)) * (1.0 - std::pow(0.4, 0.7824)), 1e-3);
}

TEST(Barrier, NoBarrierOrAnOpenOneInterceptsNothing) {
    const rb::Drift d = wideCloud();
    EXPECT_EQ(rb::interception(0.0, 0.0, 0.0, rb::FlatPlate, 30.0, d), 0.0);
    EXPECT_EQ(rb::interception(5.0, 1.0, 0.01, rb::Sphere, 30.0, d), 0.0);
    EXPECT_EQ(factor(0, 0, 0, 0), 0.0f);
    EXPECT_EQ(factor(8, 1, 0.02f, 1), 0.0f);
}

// The barrier stands at the run's flux plane; the stream's distance beyond
// it decides how much of the stream's deposit came under its top.
TEST(Barrier, TheStreamsDistanceBeyondTheBarrierCounts) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(10.0).windSpeed(4.0).fluxPlane(20.0);
    ASSERT_TRUE(runSequence(b.data()).checkPassed);
    // Right behind the barrier the deposit comes from the air near the
    // ground; farther on, ever more of it passed over the top.
    const float at[] = {20.0f, 22.0f, 30.0f, 60.0f, 200.0f};
    float previous = 2.0f;
    for (const float stream : at) {
        const float f = factor(3, 0.3f, 0.005f, 1, stream);
        EXPECT_GT(f, 0.0f) << stream;
        EXPECT_LT(f, previous) << stream;
        previous = f;
    }
    EXPECT_GT(factor(3, 0.3f, 0.005f, 1, 22.0f), 2.0f * factor(3, 0.3f, 0.005f, 1, 200.0f));
    // A stream on the field's side of the barrier is not screened by it.
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, 19.0f), 0.0f);
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, NAN), 0.0f);
    // The same stream behind a barrier nearer to it: more is taken out.
    const float far = factor(3, 0.3f, 0.005f, 1, 60.0f);
    b.fluxPlane(50.0);
    ASSERT_TRUE(runSequence(b.data()).checkPassed);
    EXPECT_GT(factor(3, 0.3f, 0.005f, 1, 60.0f), 1.2f * far);
}

TEST(Barrier, MoreForTallerDenserAndFinerBarriers) {
    // After a run: the drift it computed.
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(10.0).windSpeed(4.0).fluxPlane(20.0);
    ASSERT_TRUE(runSequence(b.data()).checkPassed);
    struct Case { float h, p, size; int type; };
    const Case cases[] = {{1, 0.5f, 0.01f, 0}, {5, 0.5f, 0.01f, 0}, {20, 0.5f, 0.01f, 0},
                          {5, 0.8f, 0.01f, 1}, {5, 0.2f, 0.01f, 1}, {5, 0.0f, 0.01f, 1},
                          {5, 0.5f, 0.1f, 2},  {5, 0.5f, 0.001f, 2}, {100, 0.0f, 0.0f, 2},
                          {5, -1.0f, 0.01f, 1}, {5, 3.0f, 0.01f, 1}, {5, 0.5f, 0.01f, 7}};
    for (const Case& c : cases) {
        const float f = factor(c.h, c.p, c.size, c.type);
        EXPECT_GE(f, 0.0f) << c.h << " " << c.p << " " << c.size << " " << c.type;
        EXPECT_LE(f, 1.0f) << c.h << " " << c.p << " " << c.size << " " << c.type;
    }
    EXPECT_GT(factor(1, 0.5f, 0.01f, 1), 0.0f);
    EXPECT_GT(factor(5, 0.5f, 0.01f, 1), factor(1, 0.5f, 0.01f, 1)) << "taller";
    EXPECT_GT(factor(5, 0.2f, 0.01f, 1), factor(5, 0.6f, 0.01f, 1)) << "denser";
    EXPECT_GT(factor(5, 0.5f, 0.002f, 1), factor(5, 0.5f, 0.02f, 1)) << "finer elements";
    // A barrier above all the drift, solid and of fine elements, takes it all.
    EXPECT_NEAR(factor(500, 0.0f, 1e-5f, 2), 1.0f, 1e-3);
}

// The scenario whose drift the barrier screens, and another.
ScenarioBuilder screened() {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(10.0).windSpeed(4.0).fluxPlane(20.0);
    return b;
}
ScenarioBuilder another() {
    ScenarioBuilder b;
    b.noCanopy().groundBoom(0.5, 12.0).windSpeed(3.0).fluxPlane(20.0);
    return b;
}

// The barrier's dialog hands the open scenario, then asks: 3 m of porosity
// 0.3 and 5 mm stems, the stream 20 m beyond it.
float dialogFactor(ScenarioBuilder& open) {
    tqrbin(open.data());
    return factor(3, 0.3f, 0.005f, 1, 40.0f);
}

void runOf(ScenarioBuilder& b) { ASSERT_TRUE(runSequence(b.data()).checkPassed); }

// The factor is that of the open scenario's own drift whatever the engine
// ran before: a run of the scenario is used only while it is of that very
// scenario and whole; otherwise the engine computes the scenario itself.
TEST(Barrier, TheOpenScenariosDriftWhateverRanBefore) {
    ScenarioBuilder open = screened(), other = another();
    runOf(open);
    const float reference = dialogFactor(open);
    ASSERT_GT(reference, 0.0f);
    ASSERT_LT(reference, 1.0f);
    struct History {
        const char* what;
        std::function<void()> before;
    };
    const History histories[] = {
        {"the scenario run last", [&] { runOf(open); }},
        {"another run last", [&] { runOf(open); runOf(other); }},
        {"a file opened after another run", [&] { runOf(other); }},
        {"the scenario's run stopped part way", [&] {
             runOf(other);
             checkSequence(open.data());
             for (int32_t c = 1; c <= 3; ++c) tqdrop(&c);
         }},
        {"a multiple application in between", [&] {
             runOf(open);
             std::vector<float> table(36 * 20, 0.0f);
             table[18 + 36] = 1.0f;
             int32_t tier = 3, events = 1, years = 1, speeds = 2, flag = -1, length = 0;
             float t = 20, h = 50, limits[3];
             char text[40];
             tqsmck(&tier, &t, &h, &events, &years, table.data(), &speeds, &flag, limits, text, &length);
             ASSERT_EQ(flag, 0);
             checkSequence(open.data());  // the tool's input check sets up a run it never computes
             for (int d = 1; d <= 2; ++d) {
                 runSequence(open.data(), d);
                 int32_t nine = 9, count = 0;
                 float s1 = 0, s2 = 0;
                 tqends(&nine, &count, &s1, &s2);
             }
         }},
    };
    for (const History& h : histories) {
        h.before();
        EXPECT_FLOAT_EQ(dialogFactor(open), reference) << h.what;
    }
    // In a new process nothing has run: the test runs again as a child that
    // answers first and only then runs the scenario.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScenarioBuilder fresh = screened();
            const float first = dialogFactor(fresh);
            runOf(fresh);
            std::exit(first > 0 && first == dialogFactor(fresh) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A step of the barrier's run: its classes done and total.
std::pair<int32_t, int32_t> barrierStep() {
    int32_t done = -9, total = -9;
    tqrbcl(&done, &total);
    return {done, total};
}

// The dialog has the engine compute the run whose drift the barrier screens
// a class a step (tqrbcl), so that it can show the progress and stop; the
// factor is then the one tqrbr gives computing the run itself, to the bit,
// also from a run stopped part way and taken up again.
TEST(Barrier, ItsRunComputedAClassAStep) {
    ScenarioBuilder open = screened(), other = another(), third = screened();
    third.releaseHeight(8.0);
    auto forgetOwnRun = [&] {
        tqrbin(third.data());
        ASSERT_EQ(barrierStep().first, 1);
    };
    runOf(other);
    forgetOwnRun();
    const float reference = dialogFactor(open);
    ASSERT_GT(reference, 0.0f);

    forgetOwnRun();
    tqrbin(open.data());
    const int32_t classes = barrierStep().second;
    ASSERT_GT(classes, 3);
    for (int32_t k = 2; k <= classes; ++k) ASSERT_EQ(barrierStep(), std::pair(k, classes));
    EXPECT_EQ(barrierStep(), std::pair(classes, classes)) << "whole: nothing more to compute";
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, 40.0f), reference);

    // Stopped after three classes: another scenario in between, then the
    // rest computed by tqrbr itself, or by the steps once handed again.
    forgetOwnRun();
    tqrbin(open.data());
    for (int32_t k = 1; k <= 3; ++k) ASSERT_EQ(barrierStep(), std::pair(k, classes));
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, 40.0f), reference);
    forgetOwnRun();
    tqrbin(open.data());
    for (int32_t k = 1; k <= 3; ++k) ASSERT_EQ(barrierStep(), std::pair(k, classes));
    tqrbin(open.data());
    EXPECT_EQ(barrierStep(), std::pair(4, classes)) << "taken up at its next class";
    while (barrierStep().first < classes) {
    }
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, 40.0f), reference);

    // The scenario's own model run, whole, serves as it is.
    runOf(open);
    tqrbin(open.data());
    EXPECT_EQ(barrierStep(), std::pair(classes, classes));
    // A scenario that cannot be computed.
    ScenarioBuilder broken = screened();
    broken.windSpeed(-3.0);
    tqrbin(broken.data());
    EXPECT_EQ(barrierStep().second, -2);
}

// Without a scenario, or with one that cannot be computed, there is no
// factor to give, and the caller is told which; a barrier that needs no
// drift still answers.
TEST(Barrier, NoFactorWithoutAComputableScenario) {
    tq::lastScenario().valid = false;
    EXPECT_EQ(factor(3, 0.3f, 0.005f, 1, 40.0f), -1.0f);
    EXPECT_EQ(barrierStep().second, -1);
    EXPECT_EQ(factor(0, 0, 0, 0, 40.0f), 0.0f);
    ScenarioBuilder broken = screened();
    broken.windSpeed(-3.0);
    EXPECT_EQ(dialogFactor(broken), -2.0f);
    EXPECT_EQ(factor(0, 0, 0, 0, 40.0f), 0.0f);
    ScenarioBuilder open = screened();
    EXPECT_GT(dialogFactor(open), 0.0f);
}

}  // namespace

// A spray cut into 40 drop classes gives what the same spray cut into 100
// gives: each class stands for its band of diameters, not for its mean
// diameter alone. Where a single diameter's deposit is a narrow ridge (a
// coarse spray in stable air, some of it carried off by the wake), 40
// classes once left shoulders a third above and a fifth below the curve
// of 100. Such a band is followed at several diameters, three where its
// ridges are not much narrower than its stretch, many where they are: the
// fewer parts give what the finest give.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "CurveRatio.h"
#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "results.h"
#include "scenario.h"
#include "transport.h"

using namespace tqtest;

namespace {

struct Case {
    const char* name;
    // The scenario with its spray cut into the given number of classes.
    std::function<ScenarioBuilder(int)> make;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ClassCount : public ::testing::TestWithParam<Case> {};

// The deposition curve of 40 classes within 5 % of that of 100 wherever
// the latter holds more than a millionth of its peak, and the summary
// numbers within 1 %.
TEST_P(ClassCount, FortyClassesGiveWhatAHundredGive) {
    ScenarioBuilder coarse = GetParam().make(40), fine = GetParam().make(100);
    const RunOutput a = runSequence(coarse.data()), b = runSequence(fine.data());
    ASSERT_TRUE(a.checkPassed);
    ASSERT_TRUE(b.checkPassed);
    ASSERT_LE(a.diameters.size(), 40u);  // the classes the spray leaves empty are none
    ASSERT_GT(b.diameters.size(), 80u);
    const auto& x = b.x[0];
    const auto& y = b.y[0];
    ASSERT_GT(x.size(), 100u);
    double peak = 0;
    for (float v : y) peak = std::max(peak, double(v));
    double worst = 1, worstAt = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!(y[i] > 1e-6 * peak)) continue;
        const double ratio = a.at(0, x[i]) / y[i];
        if (std::fabs(ratio - 1) > std::fabs(worst - 1)) {
            worst = ratio;
            worstAt = x[i];
        }
    }
    EXPECT_NEAR(worst, 1.0, 0.05) << "40 over 100 classes at " << worstAt << " m";
    EXPECT_NEAR(a.appEff / b.appEff, 1.0, 0.01);
    EXPECT_NEAR(a.downwindDep / b.downwindDep, 1.0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(
    Sprays, ClassCount,
    ::testing::Values(
        // A coarse spray 10 m up on a single line in stable air.
        Case{"CoarseStableOneLineFrom10m",
             [](int n) {
                 ScenarioBuilder b;
                 b.noCanopy().releaseHeight(10.0).sprayLines(1).stability(6);
                 for (int k = 0; k < 3; ++k) b.rosinRammler(k, 400.0, 2.4, n, 10.0, 1200.0);
                 return b;
             }},
        // The scenario of a new file (30 m over a forest, 20 lines) with a
        // fine spray.
        Case{"FineAerialDefault",
             [](int n) {
                 ScenarioBuilder b;
                 for (int k = 0; k < 3; ++k) b.rosinRammler(k, 150.0, 2.4, n, 10.0, 1200.0);
                 return b;
             }},
        // The field trial's ground boom.
        Case{"GroundBoom",
             [](int n) {
                 ScenarioBuilder b = groundTrial(0.5, 200, 3.0);
                 for (int k = 0; k < 3; ++k) b.logNormal(k, 200.0, 1.7, n, 10.0, 1200.0);
                 return b;
             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A run's model with every class computed, its bands followed as the
// engine chooses or, with finest, every narrow ridge's band in its finest
// parts.
std::unique_ptr<tq::RunModel> computed(ScenarioBuilder& b, bool finest) {
    auto m = std::make_unique<tq::RunModel>();
    std::string why;
    EXPECT_TRUE(m->setup(tq::readScenario(b.data(), 0), 300, why)) << why;
    m->finestBands = finest;
    for (int k = 0; k < m->classes().size(); ++k) m->computeClass(k);
    return m;
}

struct BandCase {
    const char* name;
    std::function<ScenarioBuilder()> make;
    double tolerance;  // of the deposition curve
};
void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class BandParts : public ::testing::TestWithParam<BandCase> {};

// Following a band in three parts where its ridges are not much narrower
// than its stretch gives the deposition curve of the finest parts within
// the case's tolerance from the edge to the downwind limit, wherever it
// holds more than a thousandth of its peak, and the summary within 0.5 %.
TEST_P(BandParts, FewPartsGiveWhatTheFinestGive) {
    ScenarioBuilder b = GetParam().make();
    const auto chosen = computed(b, false), finest = computed(b, true);
    const tq::RunResults a = tq::assembleResults(*chosen), f = tq::assembleResults(*finest);
    const tq::Curve &ca = a.curves[0], &cf = f.curves[0];
    ASSERT_EQ(ca.x.size(), cf.x.size());
    ASSERT_GT(cf.x.size(), 100u);
    const CurveRatio worst = worstRatio(ca, cf);
    EXPECT_NEAR(worst.worst, 1.0, GetParam().tolerance) << "at " << worst.at << " m";
    EXPECT_NEAR(a.summary.appEff / f.summary.appEff, 1.0, 0.005);
    EXPECT_NEAR(a.summary.downwindDep / f.summary.downwindDep, 1.0, 0.005);
    EXPECT_NEAR(a.summary.airborneDrift / f.summary.airborneDrift, 1.0, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BandParts,
    ::testing::Values(
        // The fixed wing 3 m up in 4 m/s with a 40-class log-normal spray
        // (VMD 250 um, geometric spread 1.7), with and without propeller.
        BandCase{"LogNormalFixedWing", [] { return logNormalFixedWing(true); }, 0.01},
        BandCase{"LogNormalFixedWingNoPropeller", [] { return logNormalFixedWing(false); }, 0.01},
        // The same spray from 30 m.
        BandCase{"LogNormalFrom30m",
                 [] {
                     ScenarioBuilder b;
                     b.noCanopy();
                     for (int k = 0; k < 3; ++k) b.logNormal(k, 250.0, 1.7, 40, 10.0, 1200.0);
                     return b;
                 },
                 0.01},
        // The aerial trial's 32-class Rosin-Rammler spray.
        BandCase{"AerialTrial", [] { return aerialTrial(); }, 0.015},
        // The 48-nozzle ground boom.
        BandCase{"GroundBoom",
                 [] {
                     ScenarioBuilder b;
                     b.noCanopy().groundBoom(0.5, 24.0).windSpeed(3.0);
                     return b;
                 },
                 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

// The spread of a class's single-pass deposit about its middle (m).
double footprintSpread(const tq::RunModel& m, const tq::ClassResult& c) {
    double mass = 0, first = 0, second = 0;
    for (int g = 0; g < tq::kGroups; ++g) {
        const auto& fp = c.footprint[static_cast<size_t>(g)];
        for (size_t i = 0; i < fp.size(); ++i) {
            const double x = m.footprintBins.centre(c.first[static_cast<size_t>(g)] + static_cast<int>(i));
            mass += fp[i];
            first += fp[i] * x;
            second += fp[i] * x * x;
        }
    }
    const double mean = first / mass;
    return std::sqrt(std::max(0.0, second / mass - mean * mean));
}

// Where a band is followed at several diameters, each lays its deposits over
// its own part of the band, the class's own diameter too: a drop that
// settles undisturbed by wake, slipstream or evaporation lands as the band
// stretches it, so three parts spread each class's deposit as the finest
// parts do. The own diameter once laid its share over the whole band's
// stretch, widening the deposit of classes in three parts by up to 6 %.
TEST(BandPart, EachLaysItsOwnStretch) {
    ScenarioBuilder b;
    b.noCanopy().releaseHeight(10.0).nozzles(1, 0.0).sprayLines(1).stability(6).evaporates(false);
    b.f32(tq::layout::ud::Aircraft + tq::layout::ac::Weight, 0.0).f32(tq::layout::ud::Aircraft + tq::layout::ac::PropRPM, 0.0);
    for (int k = 0; k < 3; ++k) b.rosinRammler(k, 400.0, 2.4, 40, 10.0, 1200.0);
    const auto chosen = computed(b, false), finest = computed(b, true);
    double worst = 1, worstAt = 0;
    for (size_t k = 0; k < chosen->classResults().size(); ++k) {
        const double ratio = footprintSpread(*chosen, chosen->classResults()[k]) /
                             footprintSpread(*finest, finest->classResults()[k]);
        if (std::fabs(ratio - 1) > std::fabs(worst - 1)) {
            worst = ratio;
            worstAt = chosen->classResults()[k].diameter;
        }
    }
    EXPECT_NEAR(worst, 1.0, 0.02) << "the class of " << worstAt << " um";
}

}  // namespace

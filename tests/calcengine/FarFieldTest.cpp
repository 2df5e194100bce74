// The Gaussian far-field extension: the plume physics against hand
// computation, then tqgsin / tqdrop / tqgsgo on whole scenarios.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RunSequence.h"
#include "ScenarioBuilder.h"
#include "far_field.h"
#include "gaussian_extension.h"
#include "physics.h"
#include "scenario.h"
#include "transport.h"
#include "tolmex32.h"

using namespace tqtest;
namespace F = tq::farfield;
namespace L = tq::layout;

namespace {

constexpr double Pi = 3.14159265358979323846;

// Briggs's open-country σz, A to F, at 100 m and 1 km, worked by hand:
// 0.20x; 0.12x; 0.08x/√(1+0.0002x); 0.06x/√(1+0.0015x); 0.03x/(1+0.0003x);
// 0.016x/(1+0.0003x).
TEST(FarField, SigmaZOfEachStabilityClass) {
    const double at100[] = {20.0, 12.0, 7.92118, 5.59503, 2.91262, 1.55340};
    const double at1000[] = {200.0, 120.0, 73.0297, 37.9473, 23.0769, 12.3077};
    for (int c = 1; c <= 6; ++c) {
        EXPECT_NEAR(F::briggsSigmaZ(c, 100.0), at100[c - 1], 1e-4) << c;
        EXPECT_NEAR(F::briggsSigmaZ(c, 1000.0), at1000[c - 1], 1e-4) << c;
        EXPECT_EQ(F::sigmaZ(c, 1000.0), F::briggsSigmaZ(c, 1000.0));
    }
    // Between classes: the geometric mean half way.
    EXPECT_NEAR(F::sigmaZ(4.5, 1000.0), std::sqrt(at1000[3] * at1000[4]), 1e-4);
    // The virtual source of a given spread, and none where the stable
    // classes level off (E at 100 m, F at 53.3 m).
    for (const double p : {1.0, 2.5, 4.0, 5.5, 6.0})
        for (const double s : {0.5, 10.0, 40.0}) {
            const double x = F::virtualDistance(p, s);
            ASSERT_TRUE(std::isfinite(x)) << p << " " << s;
            EXPECT_NEAR(F::sigmaZ(p, x), s, 1e-6 * s) << p << " " << s;
        }
    EXPECT_TRUE(std::isinf(F::virtualDistance(6.0, 60.0)));
    EXPECT_TRUE(std::isinf(F::virtualDistance(5.0, 100.0)));
    EXPECT_TRUE(std::isfinite(F::virtualDistance(4.0, 5000.0)));
}

TEST(FarField, GroundDensityWithReflections) {
    // Without a lid: the ground-reflected Gaussian, 2 φ(h/σ)/σ.
    EXPECT_NEAR(F::groundDensity(30.0, 20.0, std::numeric_limits<double>::infinity()),
                2.0 / (std::sqrt(2 * Pi) * 20.0) * std::exp(-0.5 * 1.5 * 1.5), 1e-12);
    // The image sum and its Fourier form meet where the one hands over to
    // the other; a plume far wider than the layer is mixed through it.
    for (const double h : {0.0, 40.0, 95.0, 130.0, -20.0})
        EXPECT_NEAR(F::groundDensity(h, 49.999999, 100.0), F::groundDensity(h, 50.000001, 100.0), 1e-8) << h;
    EXPECT_NEAR(F::groundDensity(70.0, 2000.0, 100.0), 0.01, 1e-9);
    // Reflection at the lid: a plume at the lid reaches the ground as one at
    // the ground reaches the lid.
    EXPECT_NEAR(F::groundDensity(100.0, 30.0, 100.0), F::groundDensity(300.0, 30.0, 100.0), 1e-12);
}

F::Air still(double wind, double pasquill, double mix) {
    F::Air a;
    a.pasquill = pasquill;
    a.mixingHeight = mix;
    a.at = [wind](double, double) { return F::CloudAir{wind, 0, 0}; };
    return a;
}

F::Plume plume(double x0, double mass, double height, double sigma, double settling) {
    F::Plume p;
    p.x0 = x0;
    p.mass = mass;
    p.height = height;
    p.sigma = sigma;
    p.drop.diameter = 1e-5;
    p.drop.settling = [settling](double) { return settling; };
    return p;
}

// Ermak's settling cloud over a ground that takes up what settles onto it,
// by hand: a unit cloud released at b·σ whose drops have sunk a·σ has the
// ground density 2 φ(b - a) (1 - a R(a + b)) / σ and the airborne part
// Φ(b - a) + φ(b - a) (R(a + b) (1 + 2a(a + b)) - 2a), R the Mills ratio.
double ermakPerAirborne(double release, double sunk, double s) {
    const double a = sunk / s, b = release / s, q = b - a;
    auto phi = [](double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * Pi); };
    const double r = 0.5 * std::erfc((a + b) / std::sqrt(2.0)) / phi(a + b);
    const double airborne = 0.5 * std::erfc(-q / std::sqrt(2.0)) + phi(q) * (r * (1 + 2 * a * (a + b)) - 2 * a);
    return 2 * phi(q) * (1 - a * r) / s / airborne;
}

// A class settling at 0.015 m/s in a 10 m/s wind, handed off at 795 m 400 m
// up with the spread class D has there: high enough that the ground takes
// little of it, low enough that the tilt shows. Without an air profile the
// spread follows Briggs's curve.
TEST(FarField, TiltedPlumeOverAGroundThatTakesUpWhatSettles) {
    const double x0 = 795, h0 = 400, vs = 0.015, u = 10;
    const F::Air air = still(u, 4.0, 1e5);
    const std::vector<double> at{x0, 1000.0, 5000.0, 20000.0};
    std::vector<double> dep;
    const F::Balance b = F::addPlume(plume(x0, 1.0, h0, F::briggsSigmaZ(4, x0), vs), air, at, dep);
    ASSERT_EQ(dep.size(), at.size());
    EXPECT_LT(1.0 - b.atEnd / b.atStart, 0.01) << "depletion should be negligible here";
    auto formula = [&](double x) {
        const double sunk = vs / u * (x - x0);
        return vs / u * ermakPerAirborne(h0, sunk, F::briggsSigmaZ(4, x));
    };
    EXPECT_LT(dep[1], 1e-9 * dep[3]) << "nothing reaches the ground 200 m on";
    for (size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(dep[i] / formula(at[i]), 1.0, 0.02) << at[i];
    // The tilt matters: the level plume would give far less at 20 km, and
    // the uptake too: the ground-reflected plume would give more.
    const double s = F::briggsSigmaZ(4, 20000.0), h = h0 - vs / u * (20000.0 - x0);
    EXPECT_LT(F::groundDensity(h0, s, INFINITY) / F::groundDensity(h, s, INFINITY), 0.8);
    EXPECT_GT(vs / u * F::groundDensity(h, s, INFINITY) / dep[3], 1.04);
}

// What is handed off is deposited beyond the hand-off or still airborne at
// 20 km.
TEST(FarField, MassBalanceWithDepletion) {
    struct Case { double height, sigma, settling, wind, pasquill, mix; };
    for (const Case c : {Case{10, 5, 0.3, 3, 4, 1000}, {30, 15, 0.05, 2, 6, 200}, {5, 20, 0.01, 5, 1, 800}}) {
        const std::vector<double> nodes = F::plumeNodes(0.0, 20000.0);
        std::vector<double> dep;
        const F::Balance b = F::addPlume(plume(0.0, 2.0, c.height, c.sigma, c.settling), still(c.wind, c.pasquill, c.mix),
                                         nodes, dep);
        double deposited = 0;
        for (size_t i = 1; i < nodes.size(); ++i) deposited += 0.5 * (dep[i] + dep[i - 1]) * (nodes[i] - nodes[i - 1]);
        EXPECT_NEAR(b.atStart, 2.0, 1e-12);
        EXPECT_NEAR(deposited + b.atEnd, b.atStart, 1e-3 * b.atStart) << c.settling << " m/s";
        EXPECT_GT(deposited, 0.05 * b.atStart) << "depletion should matter here";
    }
}

// Where the grid ends cuts nothing short: a plume followed to 20 km lays
// there, and on the kilometres before, what the same plume followed to
// 30 km lays. Each point's deposit spreads over some three spreads of where
// it lands either side (1.5 to 2 km here at 20 km: the along-wind spread of
// neutral air, the shear's in stable air), so the points beyond the end lay
// theirs back before it; followed only until it landed beyond 20 km, the
// plume left them out and fell to about half at 20 km (from 4 to 2 km
// before it). Where the shear does not weaken as the cloud outgrows the
// wind profile, the spread outgrows a third of the way and the kernels of
// points ever further on reach back: followed to 24 spreads beyond the
// end, the plume lays at 20 km 1 % less than one followed to 30 km.
TEST(FarField, TheEndOfTheGridCutsNothingShort) {
    struct Case {
        const char* name;
        F::CloudAir at;
        double mix;
        bool shearWeakens;
        double within;
    };
    const Case cases[] = {{"neutral", {5.0, 5.0, 0.5, 0.0, 400.0}, 600.0, true, 2e-3},
                          {"stable", {2.0, 0.2, 0.1, 0.02, 1.0}, 50.0, true, 2e-3},
                          {"stable, the shear as strong however tall", {2.0, 0.2, 0.1, 0.02, 1.0}, 50.0, false, 0.02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        F::Air air = still(c.at.u, 4.0, c.mix);
        // The shear of the wind profile, averaged over a cloud grown taller
        // than the profile, weakens as the cloud grows.
        air.at = [c](double, double sigma) {
            F::CloudAir a = c.at;
            if (c.shearWeakens) a.shear *= 30.0 / (30.0 + sigma);
            return a;
        };
        air.diffusivity = true;
        const F::Plume p = plume(795.0, 1.0, 20.0, 5.0, 0.001);
        std::vector<double> to20{795.0}, dep20, dep30;
        for (double x = 8000.0; x <= 20000.0; x += 1000.0) to20.push_back(x);
        std::vector<double> to30 = to20;
        to30.push_back(30000.0);
        F::addPlume(p, air, to20, dep20);
        F::addPlume(p, air, to30, dep30);
        for (size_t i = 1; i < to20.size(); ++i) EXPECT_NEAR(dep20[i] / dep30[i], 1.0, c.within) << to20[i];
    }
}

// The canopy's whole uptake rate of a plume deep against it, as the far
// field asks for it at every sub-step: the sum over the layers of each
// one's share of the reflected cloud (worked out here with erfc) times its
// leaves' rate a (E U + 0.5 vs), for the new file's forest and a 1 m crop,
// drops from 20 to 150 µm, plumes from as deep as the canopy to 50 times
// deeper, centred in it, above it and (all but landed) below the ground.
// The rate from the moments holds it within 1e-9; the layers' shares read
// off the table of the normal distribution, which the near field's steps
// use, hold it within 1e-4.
TEST(FarField, CanopyUptakeOfADeepPlume) {
    for (const double canopy : {21.336, 1.0}) {
        ScenarioBuilder b;
        b.heightCanopy(canopy);
        tq::RunModel m;
        std::string why;
        ASSERT_TRUE(m.setup(tq::readScenario(b.data(), 0), 300, why)) << why;
        const tq::CanopyLayers& layers = m.canopyLayers();
        ASSERT_FALSE(layers.empty());
        const double zg = m.depositionPlane, top = layers.top.back() - zg;
        auto cdf = [](double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); };
        for (const double d : {20e-6, 60e-6, 150e-6}) {
            const double rho = 1000.0, vs = tq::phys::terminalVelocity(d, rho, m.air);
            for (const double deep : {1.0, 1.5, 3.0, 10.0, 50.0})
                for (const double centre : {0.0, 0.5, 1.0, 2.5, -1.5}) {
                    const double s = deep * top, h = centre * s;
                    double exact = 0;
                    auto below = [&](double z) { return cdf((z - zg - h) / s) - cdf((zg - z - h) / s); };
                    for (size_t k = 0; k < layers.area.size(); ++k) {
                        const double u = m.atmosphere().at(0.5 * (layers.bottom[k] + layers.top[k])).u;
                        const double e = tq::phys::impactionEfficiency(d, rho, u, m.scenario().elementSize, m.air);
                        exact += (below(layers.top[k]) - below(layers.bottom[k])) * layers.area[k] * (e * u + 0.5 * vs);
                    }
                    tq::RunModel::LayerEfficiency kept;
                    SCOPED_TRACE(testing::Message() << canopy << " m canopy, " << d * 1e6 << " um, spread " << s
                                                    << " m, centre " << h << " m");
                    EXPECT_NEAR(m.canopyUptake(h, s, d, rho, vs, &kept) / exact, 1.0, 1e-9);
                    EXPECT_NEAR(m.canopyUptake(h, s, d, rho, vs) / exact, 1.0, 1e-4);
                }
        }
    }
}

TEST(FarField, MixingLayerAndShrinkingDrops) {
    // A plume grown well past a 100 m layer is mixed through it: the ground
    // sees mass / layer depth (less a few parts in 10⁴: the ground takes up
    // the drops that have sunk onto it).
    const std::vector<double> at{0.0, 20000.0};
    std::vector<double> dep;
    const F::Balance b = F::addPlume(plume(0.0, 1.0, 50.0, 20.0, 1e-4), still(5.0, 4.0, 100.0), at, dep);
    EXPECT_NEAR(dep[1], 1e-4 / 5.0 * b.atEnd / 100.0, 1e-3 * dep[1]);
    // A drop still evaporating settles ever slower: it deposits less.
    F::Plume fixed = plume(0.0, 1.0, 20.0, 10.0, 0.0);
    fixed.drop.diameter = 60e-6;
    fixed.drop.settling = [](double d) { return 0.1 * (d / 60e-6) * (d / 60e-6); };
    F::Plume shrinking = fixed;
    shrinking.drop.core = 20e-6;
    shrinking.drop.shrinkRate = 1e-10;  // 60 µm to 20 µm in 32 s
    std::vector<double> a, s;
    const F::Air air = still(3.0, 4.0, 1000.0);
    const std::vector<double> nodes = F::plumeNodes(0.0, 20000.0);
    const double keptFixed = F::addPlume(fixed, air, nodes, a).atEnd;
    const double keptShrinking = F::addPlume(shrinking, air, nodes, s).atEnd;
    EXPECT_GT(keptShrinking, keptFixed + 0.1);
}

// ---- tqgsin, tqdrop, tqgsgo ------------------------------------------------

struct Extension {
    int classes = 0;
    std::vector<float> diameters, work, x, y;
    double handedOff = 0, airborneAtEnd = 0, capturedBeyond = 0, mixingHeight = 0;
    bool reused = false;
    double at(double distance) const {
        for (size_t i = 1; i < x.size(); ++i)
            if (x[i] >= distance)
                return y[i - 1] + (distance - x[i - 1]) / (x[i] - x[i - 1]) * (y[i] - y[i - 1]);
        return y.empty() ? NAN : y.back();
    }
    double integral() const {
        double s = 0;
        for (size_t i = 1; i < x.size(); ++i) s += 0.5 * (y[i] + y[i - 1]) * (x[i] - x[i - 1]);
        return s;
    }
};

struct Options {
    int32_t flags[3] = {0, 0, 0};
    float values[3] = {0, 0, 0};
    Options& handoff(float m) { return set(0, m); }
    Options& lineLength(float m) { return set(1, m); }
    Options& mixing(float m) { return set(2, m); }
    Options& set(int i, float v) {
        flags[i] = 1;
        values[i] = v;
        return *this;
    }
};

Extension extend(ScenarioBuilder& b, Options o = {}, const RunOutput* nearField = nullptr, bool drops = true) {
    Extension e;
    std::vector<float> nx(4901), ny(4901);
    int32_t nn = 0;
    if (nearField) {
        nn = static_cast<int32_t>(nearField->x[0].size());
        std::copy(nearField->x[0].begin(), nearField->x[0].end(), nx.begin());
        std::copy(nearField->y[0].begin(), nearField->y[0].end(), ny.begin());
    }
    int32_t n = -1;
    std::vector<float> d(201, -1.0f), w(201, -1.0f);
    tqgsin(b.data(), o.flags, o.values, &nn, nx.data(), ny.data(), &n, d.data(), w.data());
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 200);
    e.classes = n;
    e.diameters.assign(d.begin(), d.begin() + n);
    e.work.assign(w.begin(), w.begin() + n);
    if (drops)
        for (int32_t k = 1; k <= n; ++k) tqdrop(&k);
    auto* g = dynamic_cast<tq::GaussianExtension*>(tq::currentCalculation());
    EXPECT_NE(g, nullptr);
    int32_t count = -1;
    std::vector<float> x(4901 + 8, -9.0f), y(4901 + 8, -9.0f);
    tqgsgo(&count, x.data(), y.data());
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 4901);
    EXPECT_EQ(x[4901], -9.0f);
    e.x.assign(x.begin(), x.begin() + count);
    e.y.assign(y.begin(), y.begin() + count);
    if (g) {
        e.handedOff = g->handedOff();
        e.airborneAtEnd = g->airborneAtEnd();
        e.capturedBeyond = g->capturedBeyond();
        e.mixingHeight = g->mixingHeight();
        e.reused = g->reusesRun();
    }
    return e;
}

// Beyond its peak the extension falls, point by point, and its slope
// changes smoothly. Compared over consecutive 50 m stretches (13 points;
// the single points' seven digits blur the slope between neighbours by a
// few tenths of a per cent), the slope turns from steepening to flattening,
// or back, only where the curve bends the other way for good: the next
// such turn (by more than 0.5 %) lies at least 500 m on. The join once
// made it turn back and forth within 60 to 200 m of each turn near the
// hand-off (by 10 to 27 % in neutral air), and the triangles each point's
// deposit was laid as every 100 m or so at 10 to 12 km in stable air.
void expectSmoothFall(const Extension& e) {
    size_t peak = 0;
    for (size_t i = 1; i < e.y.size(); ++i)
        if (e.y[i] > e.y[peak]) peak = i;
    for (size_t i = peak + 1; i < e.y.size(); ++i) ASSERT_LE(e.y[i], e.y[i - 1] * (1 + 1e-6)) << e.x[i];
    constexpr size_t w = 13;
    auto slope = [&](size_t i) { return (e.y[i + w] - e.y[i]) / (e.x[i + w] - e.x[i]); };
    int bending = 0;
    double turned = -1e9;
    for (size_t i = peak; i + 2 * w < e.y.size(); ++i) {
        const double a = slope(i), b = slope(i + w);
        if (!(a < 0 && b < 0) || std::fabs(b / a - 1) <= 5e-3) continue;
        const int now = b < a ? 1 : -1;  // steepening, flattening
        if (bending != 0 && now != bending) {
            ASSERT_GE(e.x[i + w] - turned, 500.0) << "turns at " << turned << " and " << e.x[i + w] << " m";
            turned = e.x[i + w];
        }
        bending = now;
    }
}

// The scenario of a new file after its run: the extension continues the
// run's classes from its downwind limit.
TEST(GaussianExtension, DefaultAerialScenarioAfterItsRun) {
    for (const bool canopy : {true, false}) {
        SCOPED_TRACE(canopy ? "forest canopy" : "bare ground");
        ScenarioBuilder b;
        if (!canopy) b.noCanopy();
        const RunOutput run = runSequence(b.data());
        ASSERT_TRUE(run.checkPassed);
        const Extension e = extend(b, {}, &run);
        EXPECT_TRUE(e.reused);
        EXPECT_EQ(e.diameters, run.diameters);
        EXPECT_EQ(e.work, run.work);
        ASSERT_EQ(e.x.size(), 4901u);
        EXPECT_EQ(e.x.front(), 795.0f);  // the automatic hand-off: the run's downwind limit
        EXPECT_EQ(e.x.back(), 20000.0f);
        for (size_t i = 1; i < e.x.size(); ++i) ASSERT_NEAR(e.x[i] - e.x[i - 1], 19205.0 / 4900.0, 0.02);
        // It starts where the run's curve ends, over the canopy too.
        EXPECT_NEAR(e.y.front() / run.y[0].back(), 1.0, 0.05);
        // It falls beyond its peak, smoothly, and still holds deposition at
        // 20 km.
        expectSmoothFall(e);
        EXPECT_GT(e.y.back(), 0.0f);
        // Mass handed off = deposited beyond the hand-off + airborne at 20 km
        // + taken up by the canopy on the way (the forest goes on beyond the
        // hand-off as the run has it: nothing there over bare ground).
        EXPECT_GT(e.handedOff, 0.0);
        EXPECT_NEAR(e.integral() + e.airborneAtEnd + e.capturedBeyond, e.handedOff, 1e-3 * e.handedOff);
        if (canopy) EXPECT_GT(e.capturedBeyond, 0.1 * e.handedOff);
        else EXPECT_EQ(e.capturedBeyond, 0.0);
    }
}

// The extension starts where the run's curve ends, at its value, for one
// and many spray lines, with and without evaporation, in neutral and stable
// air (a 3 m release over bare ground, the far field's open country), a
// fine spray from 3 m and a medium one from 10 m in convective air; a
// coarse spray from 10 m on one line in stable air hands over clouds that
// are mostly down, some lying on the ground and laying their last deposits
// ahead of them, some still aloft; over a 1 m crop the canopy goes on
// taking up what comes down into it beyond the hand-off, as the run's
// canopy does, over the new file's forest and over crops too. It goes on as
// the near field would: at 1000, 1500 and 1900 m it holds within 5 % what a
// run to a farther limit gives there, and handed off at 100 m it reads at
// 795 m what the run's own curve reads (within 6 %: from 100 m the run's
// own steps count, which over the crop on one line lay 6 % more at 795 m
// than steps a sixteenth as long). The deposits the clouds laid beyond the
// hand-off before they reached it, laid as an exponential of their mean
// distance, once made the neutral cases 7 to 10 % high at 1000 m, and the
// coarse spray was once 11 % low there, a third off at 795 m from 100 m;
// over the crop, where the far field took nothing into the canopy, the new
// file's scenario read 1.52 times the run at 795 m from 100 m and 12 and
// 15 % high at 1.5 and 1.9 km. Over the canopies the run then laid each
// deposit no longer than its blur about its near end, and gave a step's
// catch to the canopy before the ground took its part: the far field read
// up to 10 % high at 1.5 and 1.9 km and 12 % at 795 m from 100 m. The
// convective case spread too fast from 100 m, missing Taylor's start
// (8 % low at 795 m).
TEST(GaussianExtension, JoinsTheNearField) {
    struct Case {
        const char* name;
        std::function<void(ScenarioBuilder&)> set;
    };
    auto low = [](int lines, bool evaporates, int stability) {
        return [=](ScenarioBuilder& b) {
            b.noCanopy().releaseHeight(3.0).sprayLines(lines).evaporates(evaporates).stability(stability);
        };
    };
    auto coarse = [](bool evaporates) {
        return [=](ScenarioBuilder& b) {
            b.noCanopy().releaseHeight(10.0).sprayLines(1).stability(6).evaporates(evaporates);
            for (int k = 0; k < 3; ++k) b.rosinRammler(k, 400.0, 2.4, 40, 10.0, 1200.0);
        };
    };
    const Case cases[] = {{"one line", low(1, false, 4)},
                          {"twenty lines", low(20, false, 4)},
                          {"one line, evaporating", low(1, true, 4)},
                          {"twenty lines, evaporating", low(20, true, 4)},
                          {"one line, stable", low(1, true, 6)},
                          {"twenty lines, stable", low(20, false, 6)},
                          {"coarse from 10 m, stable", coarse(true)},
                          {"coarse from 10 m, stable, not evaporating", coarse(false)},
                          {"fine from 3 m",
                           [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).allSlots(150.0, 2.4); }},
                          {"medium from 10 m, convective",
                           [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(10.0).stability(0); }},
                          {"new file over a 1 m crop", [](ScenarioBuilder& b) { b.heightCanopy(1.0); }},
                          {"new file over its forest", [](ScenarioBuilder&) {}},
                          {"5 m over a 2 m crop, stable",
                           [](ScenarioBuilder& b) { b.heightCanopy(2.0).releaseHeight(5.0).stability(6); }},
                          {"5 m over a 1 m crop, stability 5",
                           [](ScenarioBuilder& b) { b.heightCanopy(1.0).releaseHeight(5.0).stability(5); }},
                          {"one line from 3 m over a 1 m crop",
                           [](ScenarioBuilder& b) { b.heightCanopy(1.0).releaseHeight(3.0).sprayLines(1); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioBuilder b;
        c.set(b);
        ScenarioBuilder farther = b;
        farther.maxDistance(2000.0).f32(L::ud::Control + L::ctl::MaxComputeTime, 3000.0);
        const RunOutput beyond = runSequence(farther.data());
        const RunOutput run = runSequence(b.data());
        ASSERT_TRUE(run.checkPassed);
        const Extension e = extend(b, {}, &run);
        ASSERT_TRUE(e.reused);
        ASSERT_FALSE(e.x.empty());
        EXPECT_EQ(e.x.front(), run.x[0].back());
        EXPECT_NEAR(e.y.front() / run.y[0].back(), 1.0, 0.002);
        for (const double x : {1000.0, 1500.0, 1900.0}) EXPECT_NEAR(e.at(x) / beyond.at(0, x), 1.0, 0.05) << x << " m";
        expectSmoothFall(e);
        const Extension early = extend(b, Options().handoff(100.0f));
        EXPECT_NEAR(early.at(795.0) / run.at(0, 795.0), 1.0, 0.06) << "handed off at 100 m";
    }
}

// The extension's last kilometres keep the trend of those before: the log
// slope of its last 3 km, and of each 500 m of them, is no steeper than
// that of the 3 km before (14 to 17 km). The plume's physics gives no
// steeper: so far out each class's plume is wide and low, and what it lays
// is its airborne mass, depleted at a rate that falls as the plume spreads
// (or holds once it fills the mixing layer), times its density at the
// ground, which falls ever more slowly as the plume spreads (or holds at
// 1/L); the logarithm of each is convex, and a sum of log-convex curves is
// log-convex. Its slope can only flatten (by a sixth to a quarter here);
// the bound leaves 0.5 % of it for the numerics. The deposits the points
// beyond 20 km lay back before it, once left out, bent the curve down over
// its last 3 to 4 km in neutral and convective air (its last 3 km falling
// 2.8 and 2.5 times as steeply as the 3 km before), and over the last 10 km
// or more where they land 6 to 9 km wide (the last 500 m 4 % steeper in
// stable air, 11 % over the forest).
TEST(GaussianExtension, TheLastKilometresKeepTheTrend) {
    struct Case {
        const char* name;
        std::function<void(ScenarioBuilder&)> set;
    };
    const Case cases[] = {
        {"neutral, 10 mph", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).windSpeed(4.47); }},
        {"stable", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(3.0).sprayLines(1).stability(6); }},
        {"convective", [](ScenarioBuilder& b) { b.noCanopy().releaseHeight(10.0).stability(0); }},
        {"forest canopy", [](ScenarioBuilder&) {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioBuilder b;
        c.set(b);
        const RunOutput run = runSequence(b.data());
        ASSERT_TRUE(run.checkPassed);
        const Extension e = extend(b, {}, &run);
        ASSERT_EQ(e.x.back(), 20000.0f);
        auto slope = [&](double from, double to) { return std::log(e.at(to) / e.at(from)) / (to - from); };
        const double before = slope(14000.0, 17000.0), bound = before * 1.005;
        ASSERT_LT(before, 0.0);
        EXPECT_GE(slope(17000.0, 20000.0), bound);
        for (double x = 17000.0; x < 20000.0; x += 500.0) EXPECT_GE(slope(x, x + 500.0), bound) << x << " m";
        expectSmoothFall(e);
    }
}

// A near field of its own gives what the run's classes give.
TEST(GaussianExtension, OwnNearFieldEqualsTheRunsClasses) {
    ScenarioBuilder b;
    b.noCanopy().sprayLines(4).maxDistance(300.0);
    const RunOutput run = runSequence(b.data());
    const Extension reused = extend(b);
    ASSERT_TRUE(reused.reused);
    ScenarioBuilder other;
    other.noCanopy().sprayLines(1).maxDistance(50.0);
    tqinit(other.data(), nullptr);  // another scenario set up since
    const Extension own = extend(b);
    ASSERT_FALSE(own.reused);
    ASSERT_EQ(own.x.size(), reused.x.size());
    for (size_t i = 0; i < own.x.size(); i += 250) EXPECT_NEAR(own.y[i], reused.y[i], 1e-5 * reused.y[i]) << own.x[i];
    // A specified hand-off within a millimetre of the run's limit is the run's.
    ASSERT_TRUE(runSequence(b.data()).checkPassed);
    EXPECT_TRUE(extend(b, Options().handoff(300.0004f)).reused);
}

TEST(GaussianExtension, Options) {
    ScenarioBuilder b;
    b.noCanopy().sprayLines(3).maxDistance(200.0);
    // A hand-off of its own: the extension starts there.
    const Extension at500 = extend(b, Options().handoff(500.0f));
    ASSERT_FALSE(at500.x.empty());
    EXPECT_EQ(at500.x.front(), 500.0f);
    EXPECT_EQ(at500.x.back(), 20000.0f);
    EXPECT_NEAR(at500.integral() + at500.airborneAtEnd, at500.handedOff, 1e-3 * at500.handedOff);
    // "Specified at" with an empty box: the downwind edge.
    const Extension atEdge = extend(b, Options().handoff(0.0f));
    ASSERT_FALSE(atEdge.x.empty());
    EXPECT_EQ(atEdge.x.front(), 0.0f);
    // Nowhere to hand off: no classes, no extension.
    for (const float bad : {-1.0f, 20000.0f, 1e9f, NAN}) {
        const Extension none = extend(b, Options().handoff(bad));
        EXPECT_EQ(none.classes, 0) << bad;
        EXPECT_TRUE(none.x.empty()) << bad;
    }
    // The mixing height: given, or the boundary layer's when not positive.
    const Extension automatic = extend(b);
    EXPECT_GT(automatic.mixingHeight, 50.0);
    EXPECT_EQ(extend(b, Options().mixing(0.0f)).mixingHeight, automatic.mixingHeight);
    const Extension low = extend(b, Options().mixing(100.0f)), high = extend(b, Options().mixing(1500.0f));
    EXPECT_EQ(low.mixingHeight, 100.0);
    // A low lid keeps the spray near the ground: more lands on the way,
    // less is still airborne at 20 km.
    EXPECT_GT(low.at(10000.0), 1.1 * high.at(10000.0));
    EXPECT_LT(low.airborneAtEnd, 0.9 * high.airborneAtEnd);
    // A spray line of finite length loses what spreads past its ends.
    const Extension shortLine = extend(b, Options().lineLength(100.0f));
    const Extension longLine = extend(b, Options().lineLength(1e7f));
    EXPECT_LT(shortLine.at(5000.0), 0.5 * automatic.at(5000.0));
    EXPECT_NEAR(longLine.at(5000.0), automatic.at(5000.0), 1e-4 * automatic.at(5000.0));
    // No class computed: the extension is still there, with nothing on it.
    const Extension empty = extend(b, {}, nullptr, false);
    ASSERT_EQ(empty.x.size(), 4901u);
    for (float v : empty.y) ASSERT_EQ(v, 0.0f);
}

TEST(GaussianExtension, NeverMoreThan200Classes) {
    ScenarioBuilder b;
    b.noCanopy().sprayLines(2).maxDistance(100.0).nozzles(6, 8.0);
    b.rosinRammler(0, 150.0, 2.0, 100, 10.0, 900.0).rosinRammler(1, 250.0, 2.0, 100, 11.0, 950.0);
    b.rosinRammler(2, 350.0, 2.0, 100, 12.0, 990.0);
    for (int i = 0; i < 6; ++i) b.i16(L::ud::Nozzles + L::noz::NozzleType + 2 * i, i % 3);
    const RunOutput run = runSequence(b.data());
    ASSERT_GT(run.diameters.size(), 200u);
    const Extension e = extend(b);
    EXPECT_FALSE(e.reused);
    EXPECT_EQ(e.classes, 200);
    EXPECT_FALSE(e.x.empty());
    for (size_t i = 1; i < e.work.size(); ++i) EXPECT_GT(e.work[i], e.work[i - 1]);
}

// In a light wind the upwind lines' clouds need more than the run's 600 s
// to reach the hand-off; the run carries them on past its time limit, so
// the far field gets what a run given 3000 s gives it (the two differ only
// in the steps a cloud takes after the limit). When the limit stopped them
// and the far field carried them on from where they stopped, it read 0.8
// to 1.2 % off at 2 to 20 km, and 0.4 % off in the mass handed over.
TEST(GaussianExtension, ALightWindGivesTheFarFieldWhatALongerRunGives) {
    ScenarioBuilder b;
    b.noCanopy().windSpeed(1.0);
    const Extension stored = extend(b);
    b.f32(L::ud::Control + L::ctl::MaxComputeTime, 3000.0);
    const Extension longer = extend(b);
    for (const double x : {2000.0, 5000.0, 20000.0})
        EXPECT_NEAR(stored.at(x) / longer.at(x), 1.0, 0.003) << x;
    EXPECT_NEAR(stored.handedOff / longer.handedOff, 1.0, 0.002);
}


}  // namespace

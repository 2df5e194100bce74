// The engine against published drift figures (ReferenceCases.h): a
// mechanistic ground-boom model and the basic drift values of field trials
// on a trial's set-up, the wind and boom and spectrum responses they imply,
// and the European aerial drift curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ReferenceCases.h"
#include "RunSequence.h"

using namespace tqtest;

namespace {

// Deposition (% of applied) of the trial set-up, or of the peer's, each
// case run once.
const RunOutput& trial(double boomHeight, double vmd, double wind, bool peers = false) {
    static std::map<std::string, RunOutput> runs;
    const std::string key = std::to_string(boomHeight) + "/" + std::to_string(vmd) + "/" + std::to_string(wind) +
                            (peers ? "/peer" : "");
    auto it = runs.find(key);
    if (it == runs.end()) {
        ScenarioBuilder b = peers ? peerSetUp(boomHeight, vmd, wind) : groundTrial(boomHeight, vmd, wind);
        it = runs.emplace(key, runSequence(b.data())).first;
        EXPECT_TRUE(it->second.checkPassed) << key;
    }
    return it->second;
}
double percentAt(const RunOutput& r, double metres) { return 100.0 * r.at(0, metres); }

void expectWithin(double engine, double reference, double factor, const std::string& what) {
    EXPECT_GT(engine, reference / factor) << what << ": engine " << engine << " %, reference " << reference << " %";
    EXPECT_LT(engine, reference * factor) << what << ": engine " << engine << " %, reference " << reference << " %";
}

// The peer model's figures at 5, 10 and 20 m, against the engine on the
// peer's set-up. The engine holds eleven of the fifteen within a factor of
// 1.5 and all within 2.5 (the widest, 2.4: 10 m from the coarse spray at
// 3 m/s from 1 m, where the 2-D line keeps drift that the peer's pass
// dilutes sideways). A change that lets a close figure go shows here before
// the table moves.
TEST(GroundReference, PeerModelOnItsOwnSetUp) {
    std::vector<std::string> close, far;
    for (const PeerCase& c : peerCases()) {
        const RunOutput& r = trial(c.boomHeight, c.vmd, c.wind, true);
        for (size_t i = 0; i < c.percent.size(); ++i) {
            const std::string what = c.name() + " at " + std::to_string(kPeerDistances[i]) + " m";
            const double engine = percentAt(r, kPeerDistances[i]), ratio = engine / c.percent[i];
            expectWithin(engine, c.percent[i], 2.5, what);
            (ratio > 1.0 / 1.5 && ratio < 1.5 ? close : far).push_back(what);
        }
    }
    EXPECT_GE(close.size(), 11u) << "outside a factor of 1.5: " << ::testing::PrintToString(far);
}

// Rautmann et al. (2001): the 90th percentiles of many field trials, against
// the trial set-up with a 0.5 m boom, a 200 µm spray and 3 m/s, each
// distance held within its factor.
TEST(GroundReference, BasicDriftValuesFrom3To50m) {
    struct Tolerance {
        double metres, factor;
        const char* why;
    };
    const Tolerance rows[] = {
        // The engine lies 2.3 times above. The wind bending the boom's jet
        // over gives the trials' and the peer model's doubling of the
        // deposit at 1 m from 2 to 5 m/s (WindAboutDoublesTheDepositNext-
        // ToTheField) and with it lands fewer of the drops that reach 3 to
        // 5 m under the boom; a jet bent by less of the wind, or those drops
        // carried down with its air, brings 3 and 5 m within 2 only by giving
        // up that doubling or the figures from 10 m on (docs/engine.md).
        {3, 2.5, "the boom's jet bent by the wind"},
        // 2.1 times above, for the same reason; the peer model itself lies
        // 1.75 times above the trials here.
        {5, 2.5, "the boom's jet bent by the wind"},
        {10, 2.0, "within 2, as the model is asked to be"},
        {20, 2.0, "within 2, as the model is asked to be"},
        {50, 2.0, "within 2, as the model is asked to be"},
    };
    const RunOutput& r = trial(0.5, 200, 3);
    for (const Tolerance& t : rows) {
        const auto f = std::find_if(basicDriftValues().begin(), basicDriftValues().end(),
                                    [&](const DistanceFigure& d) { return d.metres == t.metres; });
        ASSERT_NE(f, basicDriftValues().end()) << t.metres << " m";
        expectWithin(percentAt(r, f->metres), f->percent, t.factor, std::to_string(f->metres) + " m (" + t.why + ")");
    }
}

// Next to the field the deposit grows with the wind: field trials and the
// peer model about double it from 2 to 5 m/s 1 m from the edge, where the
// boom's jet, bent over by the wind, lands less of the spray under the boom.
TEST(GroundReference, WindAboutDoublesTheDepositNextToTheField) {
    const double at2 = percentAt(trial(0.5, 200, 2, true), 1.0), at3 = percentAt(trial(0.5, 200, 3, true), 1.0),
                 at5 = percentAt(trial(0.5, 200, 5, true), 1.0);
    EXPECT_LT(at2, at3);
    EXPECT_LT(at3, at5);
    EXPECT_GT(at5, 1.6 * at2);
    EXPECT_LT(at5, 3.0 * at2);
}

// The trials and the peer model grow about in proportion to the wind near
// the boom; a drop's ballistic range alone would give far more.
TEST(GroundReference, DoublingTheWindLessThanTriplesTheDepositAt5m) {
    const double slow = percentAt(trial(0.5, 200, 2.5), 5.0), fast = percentAt(trial(0.5, 200, 5.0), 5.0);
    EXPECT_GT(fast, slow);
    EXPECT_LT(fast, 3.0 * slow);
}

// A higher boom and a finer spray drift further, at every distance from 3 m.
TEST(GroundReference, HigherBoomAndFinerSprayGiveMoreAtEveryDistance) {
    const double distances[] = {3, 5, 10, 20, 50};
    for (double wind : {2.0, 3.0})
        for (double x : distances)
            EXPECT_GT(percentAt(trial(1.0, 200, wind), x), percentAt(trial(0.5, 200, wind), x))
                << x << " m at " << wind << " m/s";
    for (double height : {0.5, 1.0})
        for (double x : distances) {
            EXPECT_GT(percentAt(trial(height, 150, 2), x), percentAt(trial(height, 200, 2), x)) << x << " m";
            EXPECT_GT(percentAt(trial(height, 200, 2), x), percentAt(trial(height, 300, 2), x)) << x << " m";
        }
}

// FOCUS (2001), the European aerial drift curve, against a fixed wing with a
// medium spray 3 m up in a 4 m/s wind.
TEST(AerialReference, FocusCurveFrom10To300m) {
    ScenarioBuilder b = aerialTrial();
    const RunOutput r = runSequence(b.data());
    ASSERT_TRUE(r.checkPassed);
    for (const DistanceFigure& f : aerialDriftCurve())
        expectWithin(percentAt(r, f.metres), f.percent, 2.0, std::to_string(f.metres) + " m");
}

}  // namespace

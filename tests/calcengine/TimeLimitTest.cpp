// The maximum compute time ends the detailed transport, not the deposit
// inside the downwind limit: what is still airborne then goes on as a plume
// and lays its deposit where it falls; the run says how much that was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReferenceCases.h"
#include "RunSequence.h"
#include "ScenarioBuilder.h"

using namespace tqtest;
namespace L = tq::layout;

namespace {

ScenarioBuilder withLimit(ScenarioBuilder b, double seconds) {
    return b.f32(L::ud::Control + L::ctl::MaxComputeTime, seconds);
}

const std::string kAloft = "Aloft within max. downwind distance (%)";

// With the stored default of 600 s each case reads within 2 % of a run
// given 3600 s from 100 to 795 m, and so do its downwind deposition and
// airborne drift. The limit once ended the transport there and what was
// still to land was lost: the scenario of a new file read 0.96, 0.91, 0.85
// and 0.75 of the longer run at 100, 300, 500 and 795 m, the 25 m release
// over a forest 0.95 to 0.72, the 1 m/s trial 0.56 at 500 m and 0.02 at
// 795 m (its airborne drift 15 % high). The boom in a 1 m/s wind then read
// 0.968 at 700 m and 0.956 at 795 m: each deposit no longer than its blur
// was laid about its near end, and the longer steps a plume takes past the
// limits after the time limit moved its deposits back further.
TEST(TimeLimit, TheDefaultLimitCutsNoDepositInsideTheDownwindLimit) {
    for (const TimeLimitCase& c : timeLimitCases()) {
        SCOPED_TRACE(c.name);
        const RunOutput stored = runSequence(withLimit(c.scenario, 600.0).data());
        const RunOutput longer = runSequence(withLimit(c.scenario, 3600.0).data());
        ASSERT_TRUE(stored.checkPassed);
        ASSERT_TRUE(longer.checkPassed);
        for (const double x : {100.0, 300.0, 500.0, 700.0, 795.0})
            EXPECT_NEAR(stored.at(0, x) / longer.at(0, x), 1.0, 0.02) << x << " m";
        EXPECT_NEAR(stored.downwindDep / longer.downwindDep, 1.0, 0.02);
        EXPECT_NEAR(stored.airborneDrift / longer.airborneDrift, 1.0, 0.02);
    }
}

// Where the limit ends the detailed transport with clouds still short of
// the downwind limit, the run ends with a line saying how much of the
// active was still aloft there (and that it went on as plumes), after the
// check and the classes, never before; the time accountancy ends at the
// limit. Released 30 m up in still air for 1 s, nothing has come down yet:
// all of it. A limit the user set short changes the deposit only by what
// the wake and the slipstream, built to the limit, no longer do.
TEST(TimeLimit, TheRunSaysWhatWasStillAloftInsideTheDownwindLimit) {
    ScenarioBuilder high;
    high.noCanopy().evaporates(false);
    struct Case {
        const char* name;
        ScenarioBuilder scenario;
        double limit;
        double lowest, highest;  // the line's value, % of the active; none when negative
    };
    ScenarioBuilder trial1 = aerialTrial();
    trial1.windSpeed(1.0);
    const Case cases[] = {
        {"4 m/s, 600 s: every cloud past the limit by then", aerialTrial(), 600.0, -1, -1},
        {"4 m/s, 200 s", aerialTrial(), 200.0, 1.0, 10.0},
        {"4 m/s, 20 s", aerialTrial(), 20.0, 5.0, 15.0},
        {"1 m/s, 600 s", trial1, 600.0, 0.1, 5.0},
        {"30 m up, 1 s", high, 1.0, 99.999, 100.0},
    };
    double at200 = 0, at20 = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenarioBuilder b = withLimit(c.scenario, c.limit);
        const std::vector<Message> check = checkSequence(b.data());
        ASSERT_EQ(check.back().status, 3);
        // Before the classes the check has nothing more to say.
        EXPECT_TRUE(runNotes().empty());
        const RunOutput r = runSequence(b.data());
        ASSERT_TRUE(r.checkPassed);
        EXPECT_LE(r.x[12].back(), c.limit);
        const std::vector<Message> notes = runNotes();
        if (c.lowest < 0) {
            EXPECT_TRUE(notes.empty()) << notes.front().text;
            continue;
        }
        ASSERT_EQ(notes.size(), 2u);
        EXPECT_EQ(notes[0].status, 0);
        EXPECT_EQ(notes[0].valueKind, 2);
        EXPECT_EQ(notes[0].text, kAloft);
        EXPECT_GE(notes[0].limits[0], c.lowest);
        EXPECT_LE(notes[0].limits[0], c.highest);
        EXPECT_EQ(notes[1].valueKind, 1);
        EXPECT_EQ(notes[1].text, "at the time limit; carried on as plumes");
        // Said once.
        EXPECT_TRUE(runNotes().empty());
        if (c.limit == 200.0 && c.lowest > 0) at200 = notes[0].limits[0];
        if (c.limit == 20.0) {
            at20 = notes[0].limits[0];
            const RunOutput stored = runSequence(withLimit(c.scenario, 600.0).data());
            for (const double x : {10.0, 100.0, 300.0, 795.0})
                EXPECT_NEAR(r.at(0, x) / stored.at(0, x), 1.0, 0.02) << x << " m";
        }
    }
    // The shorter the limit, the more is still aloft.
    EXPECT_GT(at20, at200);
}

}  // namespace

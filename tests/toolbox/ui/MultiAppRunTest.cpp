// The multiple application calculation: the engine calls by tier, the
// per-speed runs and their messages, progress, Stop and the flags the rest
// of the program watches.
#include <QMenu>
#include <QTimer>
#include <functional>

#include "MultiAppFixture.h"
#include "core/ui/ProgressBox.h"
#include "core/library/LibraryCheck.h"
#include "engine/EngineImage.h"
#include "mainwin/ui/frmMain.h"
#include "support/MaterialValues.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

// The confirmation text the window shows before runs at tier 3 or when the engine lacks runs; %1
// is the total run count, so tests compare Script().texts() with kQuestion.arg(n), e.g.
// kQuestion.arg(5) for five speeds.
const QString kQuestion = QStringLiteral("To complete the toolbox calculations will require %1 TOLMEX runs. Continue?");

// Builds a QStringList from C strings, so the expected engine call sequences can be written inline
// as brace lists.
QStringList Of(std::initializer_list<const char*> names) {
    QStringList out;
    for (const char* n : names) out << QLatin1String(n);
    return out;
}

// The calls of one speed with two classes.
QStringList SpeedCalls() { return Of({"tqinit", "tqread", "tqlims", "tqdrop", "tqdrop", "tqends"}); }

}  // namespace

// Adds scripted sampling output to the fixture: three sample points and four assessment points,
// each with distinct values, so a test can tell which scripted value reached which result field.
class MultiAppRunTest : public MultiAppTest {
protected:
    // The fixture's SetUp runs first, so the library, units, tier 3 and stale results are in place
    // before the sampling values are added.
    void SetUp() override {
        MultiAppTest::SetUp();
        // At each x the controlled value is a tenth of the one before and always below the
        // maximum; events 3 comes back as MultiAppResults::EventCount.
        engine.sampling.x = {0, 10, 100};
        engine.sampling.controlled = {0.5f, 0.05f, 0.005f};
        engine.sampling.maximum = {0.8f, 0.08f, 0.008f};
        engine.sampling.events = 3;
        engine.sampling.assessX = {0, 5, 10, 100};
        engine.sampling.assessY = {0.4f, 0.1f, 0.04f, 0.004f};
    }
    // Calc with the maximum speed n selected, answering the question.
    void Calc(int n, std::optional<MsgResult> question = MsgResult::OK) {
        // The maximum speed list starts at 2 m/s, so entry i is speed i + 2: Calc(5) selects index
        // 3, the "5" entry, and Calc(2) selects index 0.
        Select("cboMaxWS", n - 2);
        // Tiers 1 and 2 ask nothing before a run, so callers pass std::nullopt there and no answer
        // is queued.
        if (question) Script().answer(*question);
        Button("cmdCalc")->click();
        // Flushes deletions posted during the run, so the progress window is gone before
        // ProgressWindow() or the window pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The calls of the run: without the wind tables the selections make.
    QStringList RunCalls() const {
        // The selections Calc makes after Forget() call the wind table function, and they would
        // otherwise sit in front of the run's own calls.
        QStringList out = Calls();
        out.removeAll(QStringLiteral("tqwdrs"));
        return out;
    }
    // Only valid while a progress window exists, which in these tests means inside an engine
    // callback during a run.
    QString Progress() const {
        return Child<ProgressBox>(w->ProgressWindow(), QStringLiteral("picTherm"))->Label();
    }
    QString Status(int i) const {
        return Child<QLabel>(w->ProgressWindow(), QStringLiteral("lblStatusMessage_%1").arg(i))->text();
    }
    // Reads the progress window's log list in order; each entry carries text before the message,
    // so the tests match entries with endsWith.
    QStringList ProgressLines() const {
        const auto* list = Child<QListWidget>(w->ProgressWindow(), QStringLiteral("lstCalcStat"));
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        return out;
    }
};

// Tier 1 runs no speed: the whole calculation is the sampling's four engine calls, and the check
// receives the location's generated values with the default one event and one year.
TEST_F(MultiAppRunTest, TierOneChecksAndSamplesOnly) {
    UD.Tier = 1;
    Open();
    Forget();
    // Maximum speed 6 selects index 4; no question is queued because tier 1 asks none.
    Calc(6, std::nullopt);  // no question
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqsmck", "tqsmrn", "tqsmpl"}));
    EXPECT_TRUE(Script().prompts().isEmpty());
    ASSERT_EQ(engine.samplingChecks.size(), 1u);
    const auto& in = engine.samplingChecks[0];
    EXPECT_EQ(in.tier, 1);
    EXPECT_EQ(in.maxSpeed, 6);
    EXPECT_EQ(in.events, 1);
    EXPECT_EQ(in.years, 1);
    EXPECT_EQ(in.temperature, 11.0f);  // the generated values
    EXPECT_EQ(in.humidity, 45.5f);
    // The check receives the same 36-column wind table the window shows, compared element by
    // element.
    EXPECT_TRUE(std::equal(in.table.begin(), in.table.end(), w->WindTable().begin()));

    // Fresh results, no speeds counted, the calculating flag cleared and no progress window left
    // behind.
    EXPECT_EQ(w->RecalcNeeded(), 0);
    EXPECT_EQ(w->SpeedsRun(), 0);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_FALSE(w->ProgressWindow());
    // The results mirror the scripted sampling from SetUp: three points, Controlled(1) of 0.05,
    // Maximum(2) of 0.008, three events and four assessment points.
    const MultiAppResults& r = w->Results();
    EXPECT_EQ(r.SampleCount, 3);
    EXPECT_EQ(r.Controlled(1), 0.05f);
    EXPECT_EQ(r.Maximum(2), 0.008f);
    EXPECT_EQ(r.EventCount, 3);
    EXPECT_EQ(r.AssessCount, 4);
    EXPECT_EQ(r.AssessY[1], 0.1f);

    // Fresh results: Calc does nothing.
    Forget();
    // With the results already fresh, the click reaches no engine call at all.
    Button("cmdCalc")->click();
    EXPECT_TRUE(RunCalls().isEmpty());
}

// Picks the user's own weather: the temperature and humidity now come from the text boxes instead
// of the location.
TEST_F(MultiAppRunTest, TierTwoAsksNothingAndLeavesTheSpeedsToTheSampling) {
    UD.Tier = 2;
    Open();
    C<QRadioButton>("optMetSource_2")->click();
    // The spaces around the number are accepted and the value reads as 25.5.
    C<QLineEdit>("txtUserTemp")->setText(QStringLiteral(" 25.5 "));
    C<QLineEdit>("txtUserRH")->setText(QString());  // an empty box reads 0
    // The two counts are rounded half to even: "2.5" gives 2 and "3.5" gives 4, as checked below.
    C<QLineEdit>("txtEvents")->setText(QStringLiteral("2.5"));
    C<QLineEdit>("txtYears")->setText(QStringLiteral("3.5"));
    Forget();
    // Even a maximum of 12 asks nothing at tier 2, and SpeedsRun() stays 0 because the window runs
    // no speed itself.
    Calc(12, std::nullopt);
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqsmck", "tqsmrn", "tqsmpl"}));
    const auto& in = engine.samplingChecks.back();
    EXPECT_EQ(in.temperature, 25.5f);
    EXPECT_EQ(in.humidity, 0.0f);
    EXPECT_EQ(in.events, 2);  // halves to even
    EXPECT_EQ(in.years, 4);
    EXPECT_EQ(w->SpeedsRun(), 0);
}

// With RD.Valid at 0 the scenario's inputs have not been checked, so InputCheckDue() is -1 on
// opening and Calc puts an engine init and read between the sampling init and the check.
TEST_F(MultiAppRunTest, StaleScenarioIsCheckedFirst) {
    UD.Tier = 2;
    RD.Valid = 0;
    Open();
    EXPECT_EQ(w->InputCheckDue(), -1);
    Forget();
    Calc(4, std::nullopt);
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqinit", "tqread", "tqsmck", "tqsmrn", "tqsmpl"}));
    // The input check's init is recorded as 0, unlike the speed runs, which record 1 to n.
    EXPECT_EQ(engine.initRuns.back(), 0);

    // A refused check ends the run before the engine sees the sampling inputs.
    w->Form_Activate();
    // A status 2 message is an error; the OK queued below answers its box.
    engine.messages = {{2, 1, QStringLiteral("Release height below 0")}};
    // Changing the years makes the results due again, so the click reaches the engine.
    C<QLineEdit>("txtYears")->setText(QStringLiteral("2"));
    Forget();
    Script().answer(MsgResult::OK);
    Button("cmdCalc")->click();
    // The calls stop right after the read: the refusal comes before the sampling check, and both
    // the results and the input check stay due.
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqinit", "tqread"}));
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_EQ(w->InputCheckDue(), -1);
}

// The first tier 3 Calc runs every speed up to the maximum: five inits, five tqends each with code
// 9, all between the sampling check and the sampling run.
TEST_F(MultiAppRunTest, TierThreeRunsOnlyTheSpeedsAdded) {
    Open();
    Forget();
    Calc(5);
    EXPECT_EQ(Script().texts(), QStringList{kQuestion.arg(5)});
    EXPECT_EQ(engine.initRuns, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(w->SpeedsRun(), 5);
    EXPECT_EQ(RunCalls().count(QStringLiteral("tqends")), 5);
    EXPECT_EQ(std::count(engine.endsCodes.begin(), engine.endsCodes.end(), 9), 5);
    EXPECT_EQ(RunCalls().mid(0, 2), Of({"tqsmin", "tqsmck"}));
    EXPECT_EQ(RunCalls().last(), QStringLiteral("tqsmpl"));

    // A maximum of 8 adds 3 runs, 6 to 8; the total is 3 x 2 classes.
    Script().reset();
    std::vector<QString> progress;
    // A progress label is taken before each class is dropped: 3 speeds of 2 classes give 6 drops,
    // at 0/6, 1/6 ... 5/6, i.e. 0%, 17%, 33%, 50%, 67% and 83%.
    engine.onDrop = [&](int32_t) { progress.push_back(Progress()); };
    Forget();
    // Speeds 1 to 5 are kept, so a maximum of 8 runs only 6 to 8; initRuns is never cleared and so
    // lists 1 to 8.
    Calc(8);
    EXPECT_EQ(Script().texts(), QStringList{kQuestion.arg(3)});
    EXPECT_EQ(engine.initRuns, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    // The new speeds run between the sampling check and the sampling run, each with its own six
    // calls.
    QStringList expected = Of({"tqsmin", "tqsmck"});
    for (int i = 0; i < 3; ++i) expected << SpeedCalls();
    expected << Of({"tqsmrn", "tqsmpl"});
    EXPECT_EQ(RunCalls(), expected);
    EXPECT_EQ(progress, (std::vector<QString>{QStringLiteral("0%"), QStringLiteral("17%"), QStringLiteral("33%"),
                                              QStringLiteral("50%"), QStringLiteral("67%"), QStringLiteral("83%")}));

    // A lower maximum needs no run; the sampling alone.
    Select("cboMonth_0", 2);
    Forget();
    Calc(6, std::nullopt);
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqsmck", "tqsmrn", "tqsmpl"}));
    EXPECT_EQ(engine.samplingChecks.back().maxSpeed, 6);
}

// The months only choose the wind table: the results go stale but the speeds stay, so the next
// click neither asks nor runs a speed.
TEST_F(MultiAppRunTest, AChangeOfMonthsReusesTheSpeeds) {
    Open();
    Calc(4);
    Select("cboMonth_1", 5);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    Forget();
    Button("cmdCalc")->click();
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqsmck", "tqsmrn", "tqsmpl"}));
    EXPECT_EQ(w->RecalcNeeded(), 0);
    // A new source of temperature and humidity starts the speeds again.
    C<QRadioButton>("optMetSource_2")->click();
    // A new weather source drops every counted speed, so the next Calc would run them all.
    EXPECT_EQ(w->SpeedsRun(), 0);
}

// Cancelling the question leaves the results due and no calculation state behind.
TEST_F(MultiAppRunTest, CancelledQuestionChangesNothing) {
    Open();
    Forget();
    Calc(3, MsgResult::Cancel);
    // The run count the question shows comes from the sampling init, the only call made before the
    // question is asked.
    EXPECT_EQ(RunCalls(), Of({"tqsmin"})) << "the count of the runs only";
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_FALSE(w->ProgressWindow());
}

// Stop is pressed while speed 7 drops its first class; speeds 1 to 6 finished and stay counted,
// speed 7 does not, and speed 8 is never started.
TEST_F(MultiAppRunTest, StopInSpeedSevenKeepsSixCounted) {
    Open();
    engine.onDrop = [&](int32_t c) {
        if (engine.initRuns.back() == 7 && c == 1) Child<QPushButton>(w->ProgressWindow(), QStringLiteral("cmdStop"))->click();
    };
    Forget();
    Calc(8);
    EXPECT_EQ(w->SpeedsRun(), 6);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_FALSE(RunCalls().contains(QStringLiteral("tqsmpl")));
    // The engine is told, so that it drops the speeds it computes ahead.
    EXPECT_EQ(RunCalls().last(), QStringLiteral("tqstop"));
    EXPECT_EQ(RunCalls().count(QStringLiteral("tqstop")), 1);
    EXPECT_EQ(engine.initRuns.back(), 7);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_FALSE(w->ProgressWindow());

    // The next Calc asks about the two speeds left.
    engine.onDrop = nullptr;
    Script().reset();
    Script().answer(MsgResult::Cancel);
    Button("cmdCalc")->click();
    EXPECT_EQ(Script().texts(), QStringList{kQuestion.arg(2)});
}

// Six classes a speed and two speeds give 12 classes; each speed records 6 drop labels and 1 end
// label.
TEST_F(MultiAppRunTest, ProgressWindowDuringARun) {
    Open();
    engine.diameters = {10, 20, 30, 40, 50, 60};
    engine.work = {1, 2, 3, 4, 5, 6};
    std::vector<QString> seen;
    QStringList lines, status;
    engine.onDrop = [&](int32_t c) {
        seen.push_back(Progress());
        // Class numbers start at 1: at class 2 of speed 2, speed 1's six classes and class 1 are
        // done, 7 of 12.
        if (engine.initRuns.back() == 2 && c == 2) {
            // 7 of 12 done once this class is in.
            status << Status(0);
            QTimer* timer = Child<QTimer>(w.data(), QStringLiteral("Timer1"));
            EXPECT_TRUE(timer->isActive());
            EXPECT_EQ(timer->interval(), 1000);
            // Firing the timer's timeout by hand updates the clock now instead of after a second;
            // the run is short enough that the label reads zero.
            QMetaObject::invokeMethod(timer, "timeout");
            status << Status(1);
            lines = ProgressLines();
            EXPECT_EQ(w->ProgressWindow()->windowTitle(),
                      QStringLiteral("Multiple Application Assessment Calculations"));
            EXPECT_FALSE(w->ProgressWindow()->isModal());
        }
    };
    // Each speed's end adds a label, so seen[8] is the second label of speed 2: after 6 drops and
    // 1 end of speed 1 and the first drop of speed 2.
    engine.onEnds = [&](int32_t) { seen.push_back(Progress()); };
    Calc(2);
    ASSERT_GE(seen.size(), 10u);
    EXPECT_EQ(seen[8], QStringLiteral("58%"));  // after class 1 of speed 2: 7 of 12
    EXPECT_EQ(status, (QStringList{QStringLiteral("Initial Drop Size: 20 µm"), QStringLiteral("Elapsed Time: 00:00:00")}));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Calculations starting")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" Wind Speed 1 of 2")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" Wind Speed 2 of 2")));
    // 7/12 is 0.583, shown rounded as 58%.
    EXPECT_EQ(ProgressBox::PercentLabel(7.0 / 12.0), QStringLiteral("58%"));
}

// Each case sends one engine message with the first speed and says whether a box comes and how it
// is answered, whether the calculation reaches the sampling plot, and which line the progress log
// shows.
TEST_F(MultiAppRunTest, EngineMessagesOfASpeedRun) {
    struct Case {
        const char* what;
        ScriptedMessage message;
        int16_t suppress;
        std::optional<MsgResult> answer;  // the box's, if one comes
        bool completes;
        const char* line;  // listed, if anything
    };
    // Value 9, minimum 1, maximum 5: the box text of a warning ends with the maximum line, "Max:
    // 5".
    const LimitValues limits{9, 1, 5};
    const Case cases[] = {
        {"information", {0, 1, QStringLiteral("Pasquill class D")}, 0, std::nullopt, true, "Pasquill class D"},
        {"warning asked, Yes", {1, 2, QStringLiteral("Wind speed"), limits}, 0, MsgResult::Yes, true, "Wind speed"},
        {"warning asked, No", {1, 2, QStringLiteral("Wind speed"), limits}, 0, MsgResult::No, false, "Wind speed"},
        {"warning suppressed", {1, 2, QStringLiteral("Wind speed"), limits}, -1, std::nullopt, true, "Wind speed"},
        {"error, even suppressed", {2, 2, QStringLiteral("Wind speed"), limits}, -1, MsgResult::OK, false,
         "Wind speed"},
        {"two-value warning of a slot, OK", {4, 2, QStringLiteral("Air speed"), limits, 1}, 0, MsgResult::OK, true,
         "Not recomputing QuarFell"},
        {"two-value warning of a slot, Cancel", {4, 2, QStringLiteral("Air speed"), limits, 1}, 0, MsgResult::Cancel,
         false, nullptr},
        {"two-value warning of no slot", {4, 2, QStringLiteral("Air speed"), limits, 7}, 0, std::nullopt, true,
         nullptr},
        {"two-value error of a slot", {5, 2, QStringLiteral("Air speed"), limits, 0}, 0, MsgResult::OK, false, nullptr},
        {"two-value error of no slot", {5, 2, QStringLiteral("Air speed"), limits, -1}, 0, std::nullopt, true,
         nullptr},
        {"unknown status", {9, 1, QStringLiteral("?")}, 0, std::nullopt, true, nullptr},
    };
    // Each case gets a fresh window and scripted prompts, so a box answered in one case cannot be
    // taken by the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        Open();
        // -1 suppresses the box of a status 1 warning but not the box of a status 2 error, as the
        // cases show.
        Prefs.SuppressTier3Warn = c.suppress;
        engine.messages = {c.message};
        // The message comes with the first speed only.
        const int firstInit = engine.initCalls + 1;
        engine.onInit = [&, firstInit](uint8_t*) {
            if (engine.initCalls > firstInit) engine.messages.clear();
        };
        // Index 0 is a maximum of 2 m/s, so two speeds run.
        Select("cboMaxWS", 0);
        QStringList lines;
        engine.onDrop = [&](int32_t) { lines = ProgressLines(); };
        Script().answer(MsgResult::OK);  // the question
        if (c.answer) Script().answer(*c.answer);
        Forget();
        Button("cmdCalc")->click();
        // The question always comes; a second prompt comes only where the case expects a box.
        EXPECT_EQ(Script().prompts().size(), c.answer ? 2 : 1);
        EXPECT_EQ(RunCalls().contains(QStringLiteral("tqsmpl")), c.completes);
        EXPECT_EQ(w->RecalcNeeded(), c.completes ? 0 : -1);
        // The log is read during the last drop, so its lines are checked only when the run got
        // that far.
        if (c.completes && c.line) {
            EXPECT_TRUE(lines.contains(QLatin1String(c.line))) << lines.join('|').toStdString();
        }
        // A status 1 warning box ends with the limits and the continue question.
        if (c.message.status == 1 && c.answer) {
            EXPECT_TRUE(Script().texts()[1].endsWith(QStringLiteral("Max: 5\r\n\r\nContinue with calculations?")));
        }
        // A status 5 error box ends by saying the calculation cannot go on.
        if (c.message.status == 5 && c.answer) {
            EXPECT_TRUE(Script().texts()[1].endsWith(QStringLiteral("\r\nCannot continue calculations.")));
        }
        // onDrop captures the loop's local list, so it is cleared before that list goes out of
        // scope.
        delete w.data();
        engine.onDrop = nullptr;
    }
}

// A library location's highest speeds each send the same limit warning
// with their own value: a Yes holds for the rest of the Calc, so the box
// comes once; another quantity, other limits or an error still come, and
// the next Calc asks afresh.
TEST_F(MultiAppRunTest, AYesToALimitWarningHoldsForTheRestOfTheCalc) {
    // Speeds from 11 up send this warning with their own speed as the value and range[1] and
    // range[2] as its limits.
    const QString speed = QStringLiteral("Wind speed (m/s)");
    const LimitValues range{0, 1, 10};
    // The message speed d sends: (status, quantity, minimum, maximum).
    struct Sent { int d; int32_t status; const char* quantity; float min, max; };
    struct Case {
        const char* what;
        int n;                      // the maximum speed of the Calc
        std::vector<Sent> extra;    // besides the wind speed's warning from 11 up
        std::vector<MsgResult> boxes;  // the warning and error boxes shown, as answered
        bool completes;
    };
    const Case cases[] = {
        {"the same warning at six speeds", 16, {}, {MsgResult::Yes}, true},
        {"other limits at speed 14", 16, {{14, 1, "Wind speed (m/s)", 1, 12}}, {MsgResult::Yes, MsgResult::Yes}, true},
        {"another quantity at speed 13", 16, {{13, 1, "Release height (m)", 0.5f, 5}},
         {MsgResult::Yes, MsgResult::Yes}, true},
        {"an error at speed 15", 16, {{15, 2, "Wind speed (m/s)", 1, 10}}, {MsgResult::Yes, MsgResult::OK}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        Open();
        // Rebuilds the messages on every init, keyed on the speed just started: the case's extra
        // messages for that speed, then the wind speed warning from 11 up.
        engine.onInit = [&](uint8_t*) {
            const int d = engine.initRuns.back();
            engine.messages.clear();
            for (const Sent& e : c.extra)
                if (e.d == d)
                    engine.messages.push_back({e.status, 2, QLatin1String(e.quantity), {float(d), e.min, e.max}});
            if (d >= 11) engine.messages.push_back({1, 2, speed, {float(d), range[1], range[2]}});
        };
        // n - 2 is the entry for a maximum of n; 16 gives speeds 11 to 16 the warning, six in all.
        Select("cboMaxWS", c.n - 2);
        Script().answer(MsgResult::OK);  // the question
        for (MsgResult answer : c.boxes) Script().answer(answer);
        Forget();
        Button("cmdCalc")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // One prompt is the question; the rest are the boxes listed in the case, so a box that
        // should have been skipped by an earlier Yes would make the count too high.
        ASSERT_EQ(Script().prompts().size(), 1 + static_cast<qsizetype>(c.boxes.size()))
            << Script().texts().join('|').toStdString();
        // texts[1] is the first warning box, from speed 11.
        EXPECT_TRUE(Script().texts()[1].contains(QStringLiteral("Although calculations may continue, \r\n\"") + speed));
        EXPECT_TRUE(Script().texts()[1].contains(QStringLiteral("is beyond recommended range.")));
        EXPECT_EQ(RunCalls().contains(QStringLiteral("tqsmpl")), c.completes);
        // In the error case speed 15 fails, so speeds 1 to 14 are counted.
        EXPECT_EQ(w->SpeedsRun(), c.completes ? c.n : 14);
        delete w.data();
        engine.onInit = nullptr;
        engine.messages.clear();
    }

    // A Yes holds for one Calc: the next one asks again.
    Script().reset();
    Open();
    engine.onInit = [&](uint8_t*) {
        const int d = engine.initRuns.back();
        engine.messages.clear();
        // From speed 2 up every speed warns, so each Calc has at least one warning speed: 2 to 4
        // first, then 5 and 6.
        if (d >= 2) engine.messages.push_back({1, 2, speed, {float(d), range[1], range[2]}});
    };
    for (int n : {4, 6}) {
        Script().reset();
        Select("cboMaxWS", n - 2);
        Script().answer(MsgResult::OK);
        Script().answer(MsgResult::Yes);
        Button("cmdCalc")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Each Calc shows its question and one warning box, even though the warning's quantity and
        // limits repeat those of the Calc before.
        EXPECT_EQ(Script().prompts().size(), 2) << n;
        EXPECT_EQ(w->SpeedsRun(), n);
    }
    engine.onInit = nullptr;
}

TEST_F(MultiAppRunTest, ARefusedCheckShowsItsLimits) {
    // Status 2 refuses with limits given as value 120, minimum 0 and maximum 100; the box prints
    // them in the order Min, Val, Max.
    engine.samplingCheck = {2, {120, 0, 100}, QStringLiteral("Relative humidity (%)")};
    UD.Tier = 2;
    Open();
    QStringList lines;
    Script().answer(MsgResult::OK);
    Forget();
    Button("cmdCalc")->click();
    // The refusal ends the calculation at the check: no sampling run and no plot.
    EXPECT_EQ(RunCalls(), Of({"tqsmin", "tqsmck"}));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Script().texts()[0], QStringLiteral("Error!\r\nCalculations cannot continue because\r\n\"Relative humidity (%)\"\r\n"
                                                  "is out of range. The limits are:\r\n\r\nMin: 0\r\nVal: 120\r\nMax: 100\r\n"));
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(w->RecalcNeeded(), -1);

    // A text-only refusal.
    engine.samplingCheck = {1, {}, QStringLiteral("No wind up to the maximum wind speed")};
    Script().reset();
    Script().answer(MsgResult::OK);
    Button("cmdCalc")->click();
    EXPECT_EQ(Script().texts()[0], QStringLiteral("Error!\r\nNo wind up to the maximum wind speed\r\n"));
}

// During a run every input and action control is disabled except Close, and the calculating flag
// reads -1; afterwards the controls are enabled again.
TEST_F(MultiAppRunTest, NothingElseRunsDuringARun) {
    Open();
    std::map<QString, bool> during;
    engine.onDrop = [&](int32_t c) {
        // Records once, at the first class of the first speed.
        if (c != 1 || !during.empty()) return;
        for (const char* name : {"cmdCalc", "cmdPlot", "cmdExport", "cmdDeposAssess", "cmdImport", "cmdPlotWindRose",
                                 "cboLibrary", "cboMaxWS", "cboMonth_0", "cboFieldDir", "txtEvents", "txtYears",
                                 "optType_0", "optMetSource_2"})
            during[QLatin1String(name)] = C<QWidget>(name)->isEnabled();
        during[QStringLiteral("cmdOK")] = Button("cmdOK")->isEnabled();
        during[QStringLiteral("Calculating")] = AppState.Calculating == -1;
    };
    Calc(2);
    for (const auto& [name, enabled] : during)
        EXPECT_EQ(enabled, name == QLatin1String("cmdOK") || name == QLatin1String("Calculating")) << name.toStdString();
    EXPECT_TRUE(Button("cmdCalc")->isEnabled());
    EXPECT_TRUE(Combo("cboMonth_0")->isEnabled());
}

TEST_F(MultiAppRunTest, TheRunMenuIsDisabledDuringARun) {
    // frmMain needs an initialised program state, and the library path is set again after
    // InitAppState so the tool still reads the test library.
    ASSERT_TRUE(InitAppState(AppState));
    AppState.MAALibraryPath = maa.path();
    frmMain main;
    auto* run = main.findChild<QMenu*>(QStringLiteral("mnuRun"));
    auto* runItem = main.findChild<QAction*>(QStringLiteral("mnuRunRun"));
    auto* batch = main.findChild<QAction*>(QStringLiteral("mnuBatch"));
    ASSERT_TRUE(run && runItem && batch);
    Open();
    std::vector<bool> enabled;
    engine.onDrop = [&](int32_t) {
        // The menu updates its items when about to show, so the signal is emitted by hand both
        // during the run and after it.
        Q_EMIT run->aboutToShow();
        enabled = {runItem->isEnabled(), batch->isEnabled()};
    };
    Calc(2);
    EXPECT_EQ(enabled, (std::vector<bool>{false, false}));
    Q_EMIT run->aboutToShow();
    EXPECT_TRUE(runItem->isEnabled());
    EXPECT_TRUE(batch->isEnabled());
}

// Close pressed during speed 2 does not end the loop at once: the window is still visible inside
// the callback and hides only after the loop has stopped.
TEST_F(MultiAppRunTest, ClosingDuringARunStopsItFirst) {
    // Close: the loop ends, then the window hides.
    Open();
    bool visibleWhileStopping = false;
    engine.onDrop = [&](int32_t) {
        if (engine.initRuns.back() != 2) return;
        Button("cmdOK")->click();
        visibleWhileStopping = w->isVisible();
    };
    Calc(4);
    EXPECT_TRUE(visibleWhileStopping);
    EXPECT_FALSE(w->isVisible());
    // No init after speed 2 and no speed counted: Close drops the speeds the run had finished.
    EXPECT_EQ(w->SpeedsRun(), 0);  // Close forgets the speeds
    EXPECT_EQ(engine.initRuns.back(), 2);
    EXPECT_EQ(AppState.Calculating, 0);

    // The title bar: the window is unloaded once the loop has ended.
    w->show();
    bool aliveWhileStopping = false;
    engine.onDrop = [&](int32_t) {
        if (engine.initRuns.back() != 3) return;
        // Closing by the title bar unloads the window, but the deferred delete flushed inside the
        // callback does not remove it while the loop runs; it goes at Calc's own flush.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveWhileStopping = !w.isNull();
    };
    Calc(4);
    EXPECT_TRUE(aliveWhileStopping);
    EXPECT_FALSE(w);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(engine.initRuns.back(), 3);
}

// Closing the progress window during speed 2 leaves it visible until the loop stops; speed 1 is
// counted and the results stay due.
TEST_F(MultiAppRunTest, ClosingTheProgressWindowStopsTheRun) {
    Open();
    bool stillThere = false;
    engine.onDrop = [&](int32_t) {
        if (engine.initRuns.back() != 2) return;
        w->ProgressWindow()->close();
        stillThere = w->ProgressWindow() && w->ProgressWindow()->isVisible();
    };
    Calc(3);
    EXPECT_TRUE(stillThere);
    EXPECT_EQ(w->SpeedsRun(), 1);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_FALSE(w->ProgressWindow());
}

// Close asks for confirmation only above tier 1 and only with fresh results; Cancel keeps the
// window and its results, OK hides it and marks the results due.
TEST_F(MultiAppRunTest, CloseAsksOnlyAboveTierOneWithFreshResults) {
    struct Case {
        int16_t tier;
        bool fresh;
        std::optional<MsgResult> answer;
        bool hidden;
    };
    const Case cases[] = {{1, true, std::nullopt, true},
                          {2, false, std::nullopt, true},
                          {2, true, MsgResult::Cancel, false},
                          {3, true, MsgResult::OK, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << (c.fresh ? " fresh" : " stale"));
        UD.Tier = c.tier;
        Script().reset();
        Open();
        // Only tier 3 asks the run question, so only there an OK is queued.
        if (c.fresh) Calc(2, c.tier == 3 ? std::optional(MsgResult::OK) : std::nullopt);
        ASSERT_EQ(w->RecalcNeeded(), c.fresh ? 0 : -1);
        Script().reset();
        if (c.answer) Script().answer(*c.answer);
        Button("cmdOK")->click();
        EXPECT_EQ(Script().prompts().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(Script().texts()[0], QStringLiteral("None of the information generated in the toolbox calculations "
                                                          "will be saved on exit. Exit the toolbox?"));
        }
        EXPECT_EQ(w->isVisible(), !c.hidden);
        EXPECT_EQ(w->RecalcNeeded(), c.hidden ? -1 : 0);
        delete w.data();
    }
}

// The deposition assessment first brings the results up to date: a refused check opens nothing, a
// passing one runs the sampling and then opens the assessment as a modal window.
TEST_F(MultiAppRunTest, DepositionAssessmentOpensAfterTheRunOnly) {
    UD.Tier = 1;
    Open();
    // A refused check: no window.
    engine.samplingCheck = {1, {}, QStringLiteral("Years")};
    Script().answer(MsgResult::OK);
    Button("cmdDeposAssess")->click();
    EXPECT_FALSE(ToolInstance<frmTBDeposAssess>::Loaded());

    // Clearing the refusal and changing the years makes the results due, so the next click runs
    // the sampling again.
    engine.samplingCheck = {};
    C<QLineEdit>("txtYears")->setText(QStringLiteral("2"));
    Forget();
    QString opened;
    // Rejects the modal assessment as soon as it opens, so the click returns.
    WhenModal([&](QWidget* modal) {
        opened = modal->objectName();
        static_cast<QDialog*>(modal)->reject();
    });
    Button("cmdDeposAssess")->click();
    EXPECT_EQ(opened, QStringLiteral("frmTBDeposAssess"));
    EXPECT_EQ(RunCalls().mid(0, 4), Of({"tqsmin", "tqsmck", "tqsmrn", "tqsmpl"}));
    ToolInstance<frmTBDeposAssess>::Unload();
}

// A regression run since the window opened has put its stand-in material in
// the scenario: the check and the speeds get the user's own material, and
// the regression's values are back in place for its results afterwards.
TEST_F(MultiAppRunTest, TheSpeedsRunOnTheUsersMaterialAfterARegressionRun) {
    Open();
    const Material own = Of(UD.SprayMaterial);
    SaveMaterialValues(UD.SprayMaterial);
    UD.SprayMaterial.ActiveFrac = 1.12f;
    UD.SprayMaterial.SprayVolumeRate = 1.0f;
    UD.SprayMaterial.SGNonvol = 1.0f;
    const Material standIn = Of(UD.SprayMaterial);
    RD.Valid = 3;
    std::vector<Material> seen;
    // Decodes the material from each init's engine image, one entry per speed.
    engine.onInit = [&](uint8_t* image) { seen.push_back(OfImage(image)); };
    Calc(3);
    EXPECT_EQ(engine.initRuns, (std::vector<int32_t>{1, 2, 3}));
    ASSERT_FALSE(seen.empty());
    for (const Material& m : seen) EXPECT_EQ(m, own);
    EXPECT_EQ(Of(UD.SprayMaterial), standIn);
    EXPECT_TRUE(SavedMaterialReplaced);
    EXPECT_EQ(Of(UsersMaterial(UD.SprayMaterial)), own);
}

// The window stays open beside the main window: speeds run on one scenario
// are never sampled for another. A change of the scenario makes the results
// stale and Calc runs every speed again; what is no input of the model, or
// a run of the same scenario, keeps them.
TEST_F(MultiAppRunTest, SpeedsOfAScenarioChangedSinceAreRunAgain) {
    // Each case runs four speeds, makes one change, then clicks Calc: stale cases ask about four
    // runs and rerun speeds 1 to 4, the others make no run.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool stale;
    };
    const Case cases[] = {
        {"the wind speed edited", [] { UD.Meteorology.WindSpeed *= 2; }, true},
        {"another scenario opened", [] { UD.Control.ReleaseHeight += 1; }, true},
        {"the title edited", [] { UD.Title = QStringLiteral("Another title"); }, false},
        {"the results replaced, the scenario as it was", [] { InitResults(RD); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a reset scenario at tier 3, so the previous case's change does
        // not carry over.
        InitUserData(UD);
        UD.Tier = 3;
        Open();
        Calc(4);
        ASSERT_EQ(w->SpeedsRun(), 4);
        ASSERT_EQ(w->RecalcNeeded(), 0);

        c.change();
        // Cleared so only the runs of the second Calc are compared.
        engine.initRuns.clear();
        Script().reset();
        if (c.stale) Script().answer(MsgResult::OK);
        Button("cmdCalc")->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Script().texts(), c.stale ? QStringList{kQuestion.arg(4)} : QStringList{});
        EXPECT_EQ(engine.initRuns, c.stale ? (std::vector<int32_t>{1, 2, 3, 4}) : std::vector<int32_t>{});
        // The results are fresh in every case, whether the second Calc ran the speeds or found
        // nothing to do.
        EXPECT_EQ(w->RecalcNeeded(), 0);
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Script().reset();
    }
}

// ---------------------------------------------------------------------------
// The runs the sampling makes itself: with the wind at an angle to the
// lines, and below tier 3 at the speeds too, one engine step each.

// The engine is handed the scenario it samples, with the user's own
// material, at every tier: below tier 3 nothing else hands it over, and the
// engine would sample whatever scenario reached it last.
TEST_F(MultiAppRunTest, TheEngineIsHandedTheScenarioItSamples) {
    const SprayMaterialData original = UD.SprayMaterial;
    for (int16_t tier : {1, 2, 3}) {
        SCOPED_TRACE(tier);
        UD.Tier = tier;
        UD.SprayMaterial = original;
        Open();
        const Material own = Of(UD.SprayMaterial);
        SaveMaterialValues(UD.SprayMaterial);
        UD.SprayMaterial.ActiveFrac = 1.12f;
        UD.SprayMaterial.SGNonvol = 1.0f;
        Forget();
        Calc(5, tier == 3 ? std::optional(MsgResult::OK) : std::nullopt);
        ASSERT_FALSE(engine.samplingImages.empty());
        ASSERT_EQ(RunCalls().first(), QStringLiteral("tqsmin"));
        const QByteArray& handed = engine.samplingImages.back();
        EXPECT_EQ(handed, ToEngineImage(UsersScenario()).sent);
        EXPECT_EQ(OfImage(reinterpret_cast<const uint8_t*>(handed.constData())), own);
        // Counted for the inputs the check then gets.
        const auto& counted = engine.samplingCounts.back();
        const auto& checked = engine.samplingChecks.back();
        EXPECT_EQ(counted.maxSpeed, 5);
        EXPECT_EQ(counted.temperature, checked.temperature);
        EXPECT_EQ(counted.humidity, checked.humidity);
        EXPECT_EQ(counted.table, checked.table);
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Script().reset();
        SavedMaterialReplaced = false;
    }
}

// The question counts the runs the engine will make: the speeds the window
// runs, the runs at an angle it lacks and any speed it lacks beyond them.
TEST_F(MultiAppRunTest, TheQuestionCountsTheRunsTheSamplingMakes) {
    // The question's number is the speeds the engine lacks plus its missing runs at an angle; the
    // window itself runs only the speeds it has not counted.
    Open();
    struct Step {
        const char* what;
        int32_t speeds, angles;  // what the engine lacks
        int question;            // 0: none asked
        std::vector<int32_t> inits;
    };
    const Step steps[] = {
        {"four speeds and six runs at an angle", 4, 6, 10, {1, 2, 3, 4}},
        {"the speeds run, other angles", 0, 5, 5, {}},
        {"nothing lacking", 0, 0, 0, {}},
        {"two speeds the engine no longer holds", 2, 0, 2, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        engine.lackingSpeeds = s.speeds;
        engine.lackingAngles = s.angles;
        engine.initRuns.clear();
        Script().reset();
        // Another month range: the results are due again, the speeds kept.
        Select("cboMonth_0", Combo("cboMonth_0")->currentIndex() == 0 ? 1 : 0);
        // Step 1 runs speeds 1 to 4 and asks 4 + 6 = 10; step 4's two missing speeds are asked
        // about but run by the sampling, not the window, so no init.
        Calc(4, s.question ? std::optional(MsgResult::OK) : std::nullopt);
        EXPECT_EQ(Script().texts(), s.question ? QStringList{kQuestion.arg(s.question)} : QStringList{});
        EXPECT_EQ(engine.initRuns, s.inits);
        EXPECT_EQ(w->RecalcNeeded(), 0);
    }
}

// The runs the sampling makes count in the progress as the speeds do, each
// as many classes as a speed; the window yields between them, so its clock
// goes on and Stop can act.
TEST_F(MultiAppRunTest, TheProgressMovesThroughTheSamplingRuns) {
    Open();
    // The question is 3 + 4 = 7; the progress total is 3 × 2 + 4 × 2 = 14 classes.
    engine.lackingSpeeds = 3;
    engine.lackingAngles = 4;
    engine.samplingRuns = 4;
    // 3 speeds of 2 classes and 4 runs: 14 classes' worth.
    auto percent = [](int done) { return ProgressBox::PercentLabel(done / 14.0); };
    QStringList seen, status, clock;
    int yieldedBefore = -1;
    // The six drops show 0 to 5 of 14; each sampling run then shows 6, 8, 10 and 12 of 14 as it
    // starts, and the final sampling 100%.
    engine.onDrop = [&](int32_t) { seen << Progress(); };
    engine.onSamplingRun = [&](int32_t k) {
        seen << Progress();
        status << Status(0);
        if (k == 1)  // an event posted in one step comes before the next
            QTimer::singleShot(0, [&] { yieldedBefore = engine.samplingRunsKept + 1; });
        if (k == 3) {
            QTimer* timer = Child<QTimer>(w.data(), QStringLiteral("Timer1"));
            EXPECT_TRUE(timer->isActive());
            QMetaObject::invokeMethod(timer, "timeout");
            clock << Status(1);
            // The log's last line counts the sampling runs.
            EXPECT_TRUE(ProgressLines().last().endsWith(QStringLiteral(" Sampling Runs: 4")));
            SaveScreenshot(w->ProgressWindow(), "multiapp-progress.png");
        }
    };
    engine.onSample = [&] { seen << Progress(); };
    Calc(3);
    EXPECT_EQ(Script().texts(), QStringList{kQuestion.arg(7)});
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0%"), percent(1), percent(2), percent(3), percent(4), percent(5),
                                 percent(6), percent(8), percent(10), percent(12), QStringLiteral("100%")}));
    EXPECT_EQ(status, (QStringList{QStringLiteral("Sampling Run 1 of 4"), QStringLiteral("Sampling Run 2 of 4"),
                                   QStringLiteral("Sampling Run 3 of 4"), QStringLiteral("Sampling Run 4 of 4")}));
    EXPECT_EQ(yieldedBefore, 2);
    EXPECT_EQ(clock, QStringList{QStringLiteral("Elapsed Time: 00:00:00")});
    EXPECT_EQ(RunCalls().count(QStringLiteral("tqsmrn")), 4);
    EXPECT_EQ(RunCalls().last(), QStringLiteral("tqsmpl"));
    EXPECT_EQ(w->RecalcNeeded(), 0);
}

// Stop during the sampling's runs, or closing the progress window or the
// tool then, ends the calculation as a Stop during the speeds does: no
// sampling, the engine told, the runs kept counted (the next Calc asks
// about those left).
TEST_F(MultiAppRunTest, StopDuringTheSamplingRunsEndsTheRun) {
    // Each case stops at the second sampling run; that run still finishes, leaving two kept, and
    // the calculation ends with one tqstop and no plot.
    struct Case {
        const char* what;
        int16_t tier;
        std::function<void(frmTBMultiApp*)> stop;
        bool hidden;
    };
    const Case cases[] = {
        {"Stop", 3,
         [](frmTBMultiApp* w) { Child<QPushButton>(w->ProgressWindow(), QStringLiteral("cmdStop"))->click(); }, false},
        {"Stop, queued", 3,
         [](frmTBMultiApp* w) {
             // A queued click is handled only when the window yields between runs, and still ends
             // the calculation after the same two runs.
             QMetaObject::invokeMethod(Child<QPushButton>(w->ProgressWindow(), QStringLiteral("cmdStop")), "click",
                                       Qt::QueuedConnection);
         },
         false},
        {"the progress window closed", 3, [](frmTBMultiApp* w) { w->ProgressWindow()->close(); }, false},
        {"the tool's Close", 3, [](frmTBMultiApp* w) { Child<QPushButton>(w, QStringLiteral("cmdOK"))->click(); }, true},
        {"Stop at tier 1", 1,
         [](frmTBMultiApp* w) { Child<QPushButton>(w->ProgressWindow(), QStringLiteral("cmdStop"))->click(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UD.Tier = c.tier;
        Open();
        // Below tier 3 the window counts no speeds, so the speeds fall to the sampling too.
        engine.lackingSpeeds = c.tier == 3 ? 3 : 6;
        engine.lackingAngles = 6;
        engine.samplingRuns = c.tier == 3 ? 6 : 9;
        engine.samplingRunsKept = 0;
        engine.onSamplingRun = [&](int32_t k) {
            if (k == 2) c.stop(w.data());
        };
        Forget();
        Calc(3, c.tier == 3 ? std::optional(MsgResult::OK) : std::nullopt);
        EXPECT_EQ(engine.samplingRunsKept, 2);
        EXPECT_FALSE(RunCalls().contains(QStringLiteral("tqsmpl")));
        EXPECT_EQ(RunCalls().last(), QStringLiteral("tqstop"));
        EXPECT_EQ(RunCalls().count(QStringLiteral("tqstop")), 1);
        EXPECT_EQ(w->RecalcNeeded(), -1);
        EXPECT_EQ(AppState.Calculating, 0);
        EXPECT_FALSE(w->ProgressWindow());
        EXPECT_EQ(w->isHidden(), c.hidden);
        // Only at tier 3 with the window still open are the three speeds kept; the next Calc asks
        // about the four runs at an angle the engine still lacks, and is cancelled.
        if (c.tier == 3 && !c.hidden) {
            EXPECT_EQ(w->SpeedsRun(), 3);
            // The engine keeps the runs made: the next Calc asks about the rest.
            engine.lackingSpeeds = 0;
            engine.lackingAngles = 4;
            engine.onSamplingRun = nullptr;
            Script().reset();
            Script().answer(MsgResult::Cancel);
            Button("cmdCalc")->click();
            EXPECT_EQ(Script().texts(), QStringList{kQuestion.arg(4)});
        }
        engine.onSamplingRun = nullptr;
        // Deleted and flushed so the next case opens a new window on a clean prompt script.
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Script().reset();
    }
}

/*
 * Exercises frmCalc against the scripted engine from RunDialogFixture.h. Each test loads the
 * engine with drop diameters, work figures, curves per result code, summary numbers and messages.
 * It then calls Calculate directly or goes through RunCalculation, QueryCalculate or
 * RunBatchCalculations. Hooks such as onDrop, onEnds and onRead act in the middle of a run,
 * clicking Stop, Close or Escape to show how far the run gets. Results are read back from RD, UD
 * and AppState, the dialog's list, status labels and progress box, and Script(); the last tests
 * cover the revert file.
 */
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTest>
#include <QTimer>

#include "RunDialogFixture.h"
#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/platform/Preferences.h"
#include "core/scenario/UserData.h"
#include "support/ScriptedPrompts.h"

// A whole run with every kind of result scripted: codes 0, 4 and 30 have curves, nums fills the
// summary values, and sprayLines and reps fill the scenario's control counts.
TEST_F(RunDialogTest, CompleteRunFillsTheResults) {
    fourClasses();
    engine.curves[0] = {{1, 2, 3}, {0.5f, 0.25f, 0.125f}};
    engine.curves[4] = {{10, 20}, {0.3f, 0.2f}};  // swath widths, then coefficients of variation
    engine.curves[30] = {{150}, {1}};
    // In order these become RangeFlag, COV, MeanDep, AppEff, DownwindDep, AirborneDrift, EvapFrac
    // and CanDep, as checked further down.
    engine.nums = {-1, 0.25f, 0.5f, 60, 10, 30, 5, 2};
    engine.sprayLines = 3;
    engine.reps = {1, 2, 3};
    std::vector<QString> dropStatus;
    std::vector<QString> progressBefore;
    frmCalc dlg;
    // Records the status line and progress label just before each drop class is computed, showing
    // what the dialog displayed while the engine was busy.
    engine.onDrop = [&](int32_t) {
        dropStatus.push_back(status(dlg, 0));
        progressBefore.push_back(therm(dlg)->Label());
    };
    // Set beforehand to show that a completed run resets CurrentPlot and MessageLevel to 0.
    AppState.CurrentPlot = 7;
    RD.MessageLevel = 2;

    // Tag reads "fail" until a run completes and "ok" after one; Calculate returns 0 for a
    // completed run.
    EXPECT_EQ(dlg.Tag(), QStringLiteral("fail"));
    EXPECT_EQ(dlg.Calculate(), 0);

    EXPECT_EQ(dlg.Tag(), QStringLiteral("ok"));
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(AppState.CurrentPlot, 0);
    EXPECT_EQ(RD.ModelVersion, 8.26f);
    EXPECT_EQ(RD.MessageLevel, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$")).match(RD.RunDate).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(RD.RunTime).hasMatch());

    EXPECT_EQ(engine.drops, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(dropStatus, (std::vector<QString>{QStringLiteral("Initial Drop Size: 100 µm"),
                                                QStringLiteral("Initial Drop Size: 200.5 µm"),
                                                QStringLiteral("Initial Drop Size: 300 µm"),
                                                QStringLiteral("Initial Drop Size: 400 µm")}));
    // Progress before a class is the previous class's work over the last class's. With work 1, 2,
    // 4, 8 that gives 0, then 1/8 = 12.5% shown as 13%, then 2/8 = 25% and 4/8 = 50%.
    EXPECT_EQ(progressBefore, (std::vector<QString>{QStringLiteral("0%"), QStringLiteral("13%"),
                                                    QStringLiteral("25%"), QStringLiteral("50%")}));
    // Each result code is fetched once, in the order kResultCodes lists them.
    EXPECT_EQ(engine.endsCodes, AllCodes());

    // Count + 1 elements, the last 0; X from the first array, crossed for code 4.
    EXPECT_EQ(RD.Deposition.Count, 3);
    EXPECT_EQ(RD.Deposition.X, (QVector<float>{1, 2, 3, 0}));
    EXPECT_EQ(RD.Deposition.Y, (QVector<float>{0.5f, 0.25f, 0.125f, 0}));
    // For code 4 the arrays swap places: the swath widths 10 and 20 land in Y, and the
    // coefficients 0.3 and 0.2 land in X.
    EXPECT_EQ(RD.SwathCOV.Count, 2);
    EXPECT_EQ(RD.SwathCOV.Y, (QVector<float>{10, 20, 0}));
    EXPECT_EQ(RD.SwathCOV.X, (QVector<float>{0.3f, 0.2f, 0}));
    EXPECT_EQ(RD.PointDSD.X, (QVector<float>{150, 0}));
    // A code with no scripted curve keeps count 0 and a single 0 element.
    EXPECT_EQ(RD.TransportAloft.Count, 0);
    EXPECT_EQ(RD.TransportAloft.X, QVector<float>{0});

    EXPECT_EQ(RD.RangeFlag, -1);
    EXPECT_EQ(RD.COV, 0.25f);
    EXPECT_EQ(RD.MeanDep, 0.5f);
    EXPECT_EQ(RD.AppEff, 60);
    EXPECT_EQ(RD.DownwindDep, 10);
    EXPECT_EQ(RD.AirborneDrift, 30);
    EXPECT_EQ(RD.EvapFrac, 5);
    EXPECT_EQ(RD.CanDep, 2);
    EXPECT_EQ(UD.Control.SprayLines, 3);
    EXPECT_EQ(UD.Control.Reps[2], 3);

    const QStringList expected{QStringLiteral("@ Calculations starting"), QStringLiteral("@ Checking data"),
                               QStringLiteral("@ Calculations complete")};
    EXPECT_EQ(Lines(calcStat(dlg)), expected);
    EXPECT_EQ(LogLines(RD), expected);
    // The log's first line starts with RunDate and RunTime exactly as stored in RD.
    EXPECT_TRUE(RD.CalcLog.startsWith(RD.RunDate + QLatin1Char(' ') + RD.RunTime + QStringLiteral(" Calculations starting")));
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Calculations complete."));
    EXPECT_EQ(therm(dlg)->Label(), QString());
    EXPECT_EQ(startStop(dlg)->text(), QStringLiteral("&Start"));
    // After a completed run Start is disabled; after a halt it is enabled again.
    EXPECT_FALSE(startStop(dlg)->isEnabled());
    EXPECT_TRUE(Script().prompts().isEmpty());
}

// The engine's lines on the run (what its time limit found still aloft)
// come after the summary numbers and before the run completes, listed and
// logged as the check's information lines are.
TEST_F(RunDialogTest, TheEnginesLinesOnTheRunEndIt) {
    fourClasses();
    // A note with numbers becomes one line, its padded label followed by 12.5. The plain note is
    // listed unchanged.
    engine.messages = {{0, 1, QStringLiteral("Drop size classes")}};
    engine.runNotes = {{0, 2, QStringLiteral("Aloft within max. downwind distance (%)"), {12.5f, 12.5f, 12.5f}},
                       {0, 1, QStringLiteral("at the time limit; carried on as plumes")}};
    frmCalc dlg;
    EXPECT_EQ(dlg.Calculate(), 0);
    const QStringList expected{QStringLiteral("@ Calculations starting"), QStringLiteral("@ Checking data"),
                               QStringLiteral("Drop size classes"),
                               ScriptedEngine::Padded(QStringLiteral("Aloft within max. downwind distance (%)")) +
                                   QStringLiteral(" 12.5"),
                               QStringLiteral("at the time limit; carried on as plumes"),
                               QStringLiteral("@ Calculations complete")};
    EXPECT_EQ(Lines(calcStat(dlg)), expected);
    EXPECT_EQ(LogLines(RD), expected);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_TRUE(Script().prompts().isEmpty());
}

// With no diameters the class loop is skipped. Each result code is still fetched, and reps and the
// summary numbers are read once each.
TEST_F(RunDialogTest, NoDropClassesStillFetchesEveryCurve) {
    engine.curves[0] = {{5}, {0.1f}};
    frmCalc dlg;
    EXPECT_EQ(dlg.Calculate(), 0);
    EXPECT_TRUE(engine.drops.empty());
    EXPECT_EQ(engine.endsCodes, AllCodes());
    EXPECT_EQ(engine.repsCalls, 1);
    EXPECT_EQ(engine.numsCalls, 1);
    EXPECT_EQ(RD.Deposition.X, (QVector<float>{5, 0}));
    EXPECT_EQ(RD.Valid, -1);
}

TEST_F(RunDialogTest, EngineCountsBeyondTheBuffersAreKeptWithinThem) {
    // Class and curve counts beyond the buffers, and one below zero.
    engine.diameters.assign(300, 100.0f);
    engine.work.assign(300, 1.0f);
    engine.classCount = 350;
    engine.curves[0] = {std::vector<float>(4900, 1.0f), std::vector<float>(4900, 2.0f)};
    engine.curveCounts[0] = 5000;
    engine.curveCounts[1] = -3;
    frmCalc dlg;
    ASSERT_EQ(dlg.Calculate(), 0);
    EXPECT_EQ(engine.drops.size(), static_cast<size_t>(kMaxRunClasses));
    EXPECT_EQ(RD.Deposition.Count, kMaxCurvePoints);
    EXPECT_EQ(RD.Deposition.X.size(), kMaxCurvePoints + 1);
    EXPECT_EQ(RD.Deposition.X[kMaxCurvePoints - 1], 1.0f);
    EXPECT_EQ(RD.Deposition.X[kMaxCurvePoints], 0.0f);
    EXPECT_EQ(RD.PondIntegratedDeposition.Count, 0);
    EXPECT_EQ(RD.PondIntegratedDeposition.X.size(), 1);
}

TEST_F(RunDialogTest, StopDuringTheClassLoopHalts) {
    fourClasses();
    engine.curves[0] = {{1}, {1}};
    frmCalc dlg;
    // Stop is clicked from inside the callback for class 2. That class finishes, then the run
    // halts with result 2 before any curve or summary number is fetched.
    engine.onDrop = [&](int32_t k) {
        if (k == 2) startStop(dlg)->click();  // Stop while the run yields
    };
    EXPECT_EQ(dlg.Calculate(), 2);
    EXPECT_EQ(engine.drops, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(engine.endsCodes.empty());
    EXPECT_EQ(engine.numsCalls, 0);
    // A halted run leaves RD.Valid at 0, clears AppState.Calculating and keeps the Tag at "fail",
    // with Start enabled for another try.
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(dlg.Tag(), QStringLiteral("fail"));
    EXPECT_EQ(Lines(calcStat(dlg)).constLast(), QStringLiteral("@ Calculations halted"));
    EXPECT_EQ(LogLines(RD).constLast(), QStringLiteral("@ Calculations halted"));
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Calculations halted."));
    EXPECT_EQ(therm(dlg)->Label(), QString());
    EXPECT_EQ(startStop(dlg)->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(startStop(dlg)->isEnabled());

    // Start runs the calculation again, and the check it completed is not repeated.
    engine.onDrop = nullptr;
    // The second Calculate completes, and initCalls stays at 1 because the finished check is kept.
    EXPECT_EQ(dlg.Calculate(), 0);
    EXPECT_EQ(engine.initCalls, 1);
    EXPECT_EQ(dlg.Tag(), QStringLiteral("ok"));
}

TEST_F(RunDialogTest, StopWhileFetchingCurvesKeepsTheCurvesFetched) {
    engine.curves[0] = {{1, 2}, {3, 4}};
    engine.curves[2] = {{7}, {8}};
    frmCalc dlg;
    // Stop is clicked while code 29 is fetched. Code 29 is still fetched but no later code is
    // asked for, so the code-0 curve is kept while the curve scripted for code 2 is never fetched.
    // The run still ends halted with RD.Valid 0.
    engine.onEnds = [&](int32_t code) {
        if (code == 29) startStop(dlg)->click();
    };
    EXPECT_EQ(dlg.Calculate(), 2);
    EXPECT_EQ(engine.endsCodes, (std::vector<int32_t>{0, 29}));
    EXPECT_EQ(RD.Deposition.Count, 2);
    EXPECT_EQ(RD.TransportAloft.Count, 0);
    EXPECT_EQ(RD.Valid, 0);
}

TEST_F(RunDialogTest, StopDuringTheCheckHaltsOnceTheCheckIsDone) {
    engine.messages = {{0, 1, QStringLiteral("first")}, {0, 1, QStringLiteral("second")}};
    fourClasses();
    frmCalc dlg;
    // A Stop during the check's first read does not cut the check short. All three reads happen
    // for the two messages, the pending flag is cleared, and the run halts before limits are asked
    // for.
    engine.onRead = [&](int index) {
        if (index == 0) startStop(dlg)->click();
    };
    EXPECT_EQ(dlg.Calculate(), 2);
    EXPECT_EQ(engine.readCalls, 3);  // the check ran to its end
    EXPECT_EQ(AppState.InputCheckPending, 0);
    EXPECT_EQ(engine.limsCalls, 0);
    EXPECT_EQ(Lines(calcStat(dlg)),
              (QStringList{QStringLiteral("@ Calculations starting"), QStringLiteral("@ Checking data"),
                           QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("@ Calculations halted")}));
}

TEST_F(RunDialogTest, InputErrorsHaltTheRun) {
    fourClasses();
    frmCalc dlg;
    ASSERT_EQ(dlg.Calculate(), 0);
    ASSERT_EQ(dlg.Tag(), QStringLiteral("ok"));
    // A later run of the same showing fails: the Tag follows it.
    engine.messages = {{2, 1, QStringLiteral("No nozzles")}};
    // Reset so the test can show that the failed check stops the run before limits are asked for.
    engine.limsCalls = 0;
    AppState.InputCheckPending = -1;
    InitResults(RD);
    Script().answer(MsgResult::OK);
    EXPECT_EQ(dlg.Calculate(), 1);
    EXPECT_EQ(engine.limsCalls, 0);
    EXPECT_EQ(dlg.Tag(), QStringLiteral("fail"));
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(RD.Valid, 0);
    // MessageLevel keeps the error's level 2, whereas a completed run resets it to 0.
    EXPECT_EQ(RD.MessageLevel, 2);
    EXPECT_EQ(Lines(calcStat(dlg)).constLast(), QStringLiteral("@ Calculations halted due to input errors"));
    EXPECT_EQ(LogLines(RD).constLast(), QStringLiteral("@ Calculations halted due to input errors"));
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Calculations halted due to input errors."));
    EXPECT_EQ(startStop(dlg)->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(startStop(dlg)->isEnabled());
    EXPECT_EQ(Script().prompts().size(), 1);
}

// The engine answers a run whose drop class failed (out of memory) with no
// curve: nothing of it is kept, the scenario's spray lines neither, and a
// box says why.
TEST_F(RunDialogTest, ARunThatFailsInTheEngineKeepsNothing) {
    fourClasses();
    // Without a curve for code 0 the run counts as failed. Calculate returns 3 after all classes
    // and codes, the spray line count of 7 stays, the summary numbers are not read, and no revert
    // file is written.
    engine.curves.erase(0);
    engine.nums = {0, 0.25f, 0.5f, 60, 10, 30, 5, 2};
    engine.sprayLines = 3;
    UD.Control.SprayLines = 7;
    frmCalc dlg;
    // Answers the critical error box that the failure raises.
    Script().answer(MsgResult::OK);
    EXPECT_EQ(dlg.Calculate(), 3);

    EXPECT_EQ(dlg.Tag(), QStringLiteral("fail"));
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(engine.drops, (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(engine.endsCodes, AllCodes());
    EXPECT_EQ(engine.repsCalls, 0);
    EXPECT_EQ(engine.numsCalls, 0);
    EXPECT_EQ(UD.Control.SprayLines, 7);
    EXPECT_EQ(RD.AppEff, 0);
    EXPECT_FALSE(QFile::exists(RevertFile()));
    EXPECT_EQ(AppState.RevertAvailable, 0);
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error!\r\nThe calculations failed")));
    const QString line = QStringLiteral("@ Calculations failed: the engine returned no results");
    EXPECT_EQ(Lines(calcStat(dlg)).constLast(), line);
    EXPECT_EQ(LogLines(RD).constLast(), line);
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Calculations failed."));
    EXPECT_EQ(startStop(dlg)->text(), QStringLiteral("&Start"));
    EXPECT_TRUE(startStop(dlg)->isEnabled());
}

TEST_F(RunDialogTest, SwathDisplacementWarning) {
    // An evaporated fraction of -1 raises the warning box, but the run still completes with
    // RD.Valid -1.
    engine.nums[6] = -1;  // evaporated fraction
    const QString text = QStringLiteral("Warning!\r\nSwath Displacement could not be calculated.");
    {
        frmCalc dlg;
        Script().answer(MsgResult::OK);
        EXPECT_EQ(dlg.Calculate(), 0);  // the run still completes
        EXPECT_EQ(Script().texts(), QStringList{text});
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Critical);
        EXPECT_TRUE(Lines(calcStat(dlg)).contains(text));
        EXPECT_TRUE(RD.CalcLog.contains(text + QStringLiteral("\r\n")));
        EXPECT_EQ(RD.Valid, -1);
    }
    // No box in batch mode.
    Script().reset();
    AppState.BatchMode = -1;
    AppState.InputCheckPending = -1;
    frmCalc dlg;
    EXPECT_EQ(dlg.Calculate(), 0);
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(RunDialogTest, ElapsedTimeTicksWhileTheRunYields) {
    fourClasses();
    frmCalc dlg;
    bool ticked = false;
    engine.onDrop = [&](int32_t k) {
        if (k != 1) return;
        // Moves StartTime back 3725 seconds (1 h 2 min 5 s) while class 1 is computed. It then
        // waits up to 3 s for the elapsed-time label to begin with 01:02:0, which can only happen
        // if the run lets timers fire.
        dlg.StartTime = dlg.StartTime.addSecs(-3725);
        ticked = WaitFor([&]() { return status(dlg, 1).startsWith(QStringLiteral("Elapsed Time: 01:02:0")); }, 3000);
    };
    EXPECT_EQ(dlg.Calculate(), 0);
    EXPECT_TRUE(ticked) << status(dlg, 1).toStdString();
}

TEST_F(RunDialogTest, ProgressLabelAndBar) {
    struct Case {
        float done, total;
        const char* label;
    };
    // Labels round to the nearest whole percent: 1/200 = 0.5% shows 1%, 1/3 shows 33% and 2/3
    // shows 67%. A total of 0 shows 0%.
    const Case cases[] = {{0, 1, "0%"}, {1, 200, "1%"}, {1, 3, "33%"}, {2, 3, "67%"}, {5, 0, "0%"}, {8, 8, "100%"}};
    frmCalc dlg;
    for (const Case& c : cases) {
        dlg.ShowProgress(c.done, c.total);
        EXPECT_EQ(therm(dlg)->Label(), QString::fromUtf8(c.label)) << c.done << "/" << c.total;
    }

    dlg.ShowProgress(1, 2);
    const QImage& pic = therm(dlg)->Picture();
    // At half progress, the sample at one eighth of the width has the bar colour and the sample at
    // seven eighths is white.
    EXPECT_EQ(pic.pixelColor(pic.width() / 8, 1), ProgressBox::BarColor());
    EXPECT_EQ(pic.pixelColor(pic.width() * 7 / 8, 1), QColor(Qt::white));
    // Under the bar the label shows light: the bar merges with it.
    dlg.ShowProgress(1, 1);
    // At full progress, the middle third must hold pixels with both red and green above 200, which
    // shows the label is drawn light over the bar.
    int light = 0;
    for (int x = pic.width() / 3; x < pic.width() * 2 / 3; ++x)
        for (int y = 0; y < pic.height(); ++y)
            if (qGreen(pic.pixel(x, y)) > 200 && qRed(pic.pixel(x, y)) > 200) ++light;
    EXPECT_GT(light, 0);
}

TEST_F(RunDialogTest, LayoutOfTheTwoModes) {
    // The two dialogs are built with BatchMode set differently, and only the batch one shows
    // fraFiles, so the layout follows the flag at construction.
    AppState.BatchMode = -1;
    frmCalc batch;
    AppState.BatchMode = 0;
    frmCalc single;
    auto frame = [](frmCalc& d, const char* name) { return Child<QWidget>(&d, QString::fromUtf8(name)); };

    EXPECT_EQ(batch.windowTitle(), QStringLiteral("TOLMEX Calculations"));
    EXPECT_FALSE(frame(batch, "fraFiles")->isHidden());
    EXPECT_TRUE(frame(single, "fraFiles")->isHidden());
    EXPECT_EQ(frame(batch, "fraFiles")->pos(), QPoint(8, 8));
    EXPECT_EQ(frame(batch, "fraMessage")->y(), frame(batch, "fraFiles")->geometry().bottom() + 1);
    EXPECT_EQ(frame(single, "fraMessage")->pos(), QPoint(8, 8));
    // The frames stack with no gap from (8, 8). The buttons sit 8 below the status frame, equally
    // far from the dialog's centre, and the dialog ends 8 below them.
    for (frmCalc* d : {&batch, &single}) {
        const QRect status = frame(*d, "fraStatus")->geometry();
        EXPECT_EQ(status.top(), frame(*d, "fraMessage")->geometry().bottom() + 1);
        const QRect start = startStop(*d)->geometry();
        const QRect close = Child<QPushButton>(d, QStringLiteral("cmdClose"))->geometry();
        EXPECT_EQ(start.top(), status.bottom() + 1 + 8);
        EXPECT_EQ(close.top(), start.top());
        EXPECT_EQ(d->width() / 2 - (start.right() + 1), close.left() - d->width() / 2);
        EXPECT_EQ(d->height(), start.bottom() + 1 + 8);
    }
    // Each mode gives the list its own help context id.
    EXPECT_EQ(calcStat(batch)->property("HelpContextID").toInt(), 1050);
    EXPECT_EQ(calcStat(single)->property("HelpContextID").toInt(), 1250);
    EXPECT_EQ(status(single, 0), QString());
}

// ---- showings -------------------------------------------------------------

TEST_F(RunDialogTest, PausedShowingChecksThenWaitsForStart) {
    // Showing the dialog with the pause on runs only the check and stops at the Start prompt. The
    // results are emptied at that point, and the class loop waits for Start.
    engine.messages = {{0, 1, QStringLiteral("Aircraft at tier 3")}};
    fourClasses();
    RD.Valid = -1;
    frmCalc dlg;
    dlg.show();
    ASSERT_TRUE(WaitFor([&]() { return status(dlg, 0) == QStringLiteral("Press Start to begin calculations."); }));
    EXPECT_EQ(RD.Valid, 0);  // the results were emptied for the coming run
    EXPECT_EQ(Lines(calcStat(dlg)), (QStringList{QStringLiteral("@ Checking data"), QStringLiteral("Aircraft at tier 3")}));
    EXPECT_TRUE(startStop(dlg)->isEnabled());
    EXPECT_TRUE(engine.drops.empty());

    startStop(dlg)->click();
    EXPECT_EQ(dlg.Tag(), QStringLiteral("ok"));
    EXPECT_EQ(engine.initCalls, 1);  // the completed check is not repeated
    EXPECT_EQ(RD.Valid, -1);
    const QStringList after = Lines(calcStat(dlg));

    // Switching to another window and back starts nothing again.
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(&dlg, &deactivate);
    QApplication::sendEvent(&dlg, &activate);
    dlg.showMinimized();
    dlg.showNormal();
    WaitFor([]() { return false; }, 50);
    EXPECT_EQ(Lines(calcStat(dlg)), after);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(engine.initCalls, 1);
    dlg.hide();
}

TEST_F(RunDialogTest, RunCalculationWithoutPauseRunsAndCloses) {
    fourClasses();
    // With pause 0, RunCalculation sets CalcAtOnce, runs at once and closes the dialog. It returns
    // -1 for a completed run and 0 for a failed one.
    EXPECT_EQ(RunCalculation(0), -1);
    EXPECT_EQ(AppState.CalcAtOnce, -1);
    EXPECT_EQ(AppState.BatchMode, 0);
    EXPECT_EQ(engine.drops.size(), 4u);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A failing run closes too and answers 0.
    engine.messages = {{2, 1, QStringLiteral("No nozzles")}};
    Script().answer(MsgResult::OK);
    EXPECT_EQ(RunCalculation(0), 0);
    EXPECT_EQ(RD.Valid, 0);
}

TEST_F(RunDialogTest, RunCalculationWithPauseWaitsForStartAndClose) {
    fourClasses();
    AppState.BatchMode = -1;  // left from a batch: a single run clears it
    // With the pause on, the dialog stays open. WhenModal reaches it inside its modal loop, and
    // WhenReady polls until the Start prompt shows before clicking Start and then Close.
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<frmCalc*>(w);
        ASSERT_NE(d, nullptr);
        WhenReady(
            d, [d, this]() { return status(*d, 0) == QStringLiteral("Press Start to begin calculations."); },
            [d, this]() {
                EXPECT_TRUE(d->isVisible());
                startStop(*d)->click();
                Child<QPushButton>(d, QStringLiteral("cmdClose"))->click();
            });
    });
    EXPECT_EQ(RunCalculation(-1), -1);
    EXPECT_EQ(AppState.CalcAtOnce, 0);
    EXPECT_EQ(AppState.BatchMode, 0);
    EXPECT_EQ(RD.Valid, -1);
}

// Any non-zero preference pauses, not only -1 (a settings file edited by
// hand may hold 1).
TEST_F(RunDialogTest, EveryNonZeroPauseWaitsForStart) {
    fourClasses();
    struct Case { int16_t pause; int16_t calcAtOnce; };
    // Only a pause of 0 sets CalcAtOnce and runs without waiting. For -1, 1, 2 and -5 the dialog
    // waits, and closing it unstarted returns 0 with no class computed.
    for (const Case c : {Case{-1, 0}, Case{0, -1}, Case{1, 0}, Case{2, 0}, Case{-5, 0}}) {
        SCOPED_TRACE(c.pause);
        engine.drops.clear();
        bool waited = false;
        if (c.calcAtOnce == 0)
            WhenModal([&](QWidget* w) {
                auto* d = qobject_cast<frmCalc*>(w);
                ASSERT_NE(d, nullptr);
                WhenReady(
                    d, [d, this]() { return status(*d, 0) == QStringLiteral("Press Start to begin calculations."); },
                    [&, d]() {
                        waited = engine.drops.empty();
                        Child<QPushButton>(d, QStringLiteral("cmdClose"))->click();
                    });
            });
        const int16_t result = RunCalculation(c.pause);
        EXPECT_EQ(AppState.CalcAtOnce, c.calcAtOnce);
        if (c.calcAtOnce == 0) {
            EXPECT_TRUE(waited) << "the dialog waited for Start";
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(engine.drops.empty());
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(engine.drops.size(), 4u);
        }
    }
}

TEST_F(RunDialogTest, EscapeAndTheCloseBoxStopTheRunLikeClose) {
    fourClasses();
    // Escape and the window's close box, used during class 2, each end the run after that class
    // with result 2 and hide the dialog.
    for (const char* how : {"Esc", "close box"}) {
        SCOPED_TRACE(how);
        engine.drops.clear();
        frmCalc dlg;
        dlg.show();
        engine.onDrop = [&](int32_t k) {
            if (k != 2) return;
            if (QString::fromUtf8(how) == QStringLiteral("Esc"))
                QTest::keyClick(&dlg, Qt::Key_Escape);
            else
                dlg.close();
        };
        EXPECT_EQ(dlg.Calculate(), 2);
        EXPECT_EQ(engine.drops, (std::vector<int32_t>{1, 2}));
        EXPECT_FALSE(dlg.isVisible());
    }
}

TEST_F(RunDialogTest, MinimisedTheCaptionCarriesTheProgress) {
    frmCalc dlg;
    dlg.showMinimized();
    ASSERT_TRUE(WaitFor([&]() { return dlg.isMinimized(); }));
    // While minimised, the caption starts with the percentage (1 of 4 gives 25%); restoring the
    // window removes it.
    dlg.ShowProgress(1, 4);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("25% TOLMEX Calculations"));
    dlg.showNormal();
    ASSERT_TRUE(WaitFor([&]() { return !dlg.isMinimized(); }));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("TOLMEX Calculations"));
    dlg.hide();
}

TEST_F(RunDialogTest, CloseDuringTheRunHaltsAndEndsTheShowing) {
    fourClasses();
    // The callback finds the dialog as the active modal widget, because RunCalculation shows it
    // modally, and clicks Close during class 2. The run halts, CalcContinue is cleared and
    // RunCalculation returns 0.
    engine.onDrop = [](int32_t k) {
        if (k == 2) Child<QPushButton>(QApplication::activeModalWidget(), QStringLiteral("cmdClose"))->click();
    };
    EXPECT_EQ(RunCalculation(0), 0);
    EXPECT_EQ(engine.drops, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(AppState.CalcContinue, 0);
    EXPECT_EQ(AppState.Calculating, 0);
    EXPECT_EQ(RD.Valid, 0);
}

TEST_F(RunDialogTest, QueryCalculate) {
    // Cancel at the question returns 0 without starting the engine. With PauseBeforeCalc 0, OK
    // runs at once and returns -1.
    Script().answer(MsgResult::Cancel);
    EXPECT_EQ(QueryCalculate(), 0);
    EXPECT_EQ(engine.initCalls, 0);
    ASSERT_EQ(Script().texts(),
              QStringList{QStringLiteral("Calculations must be performed before continuing. Perform them now?")});
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Question);

    Prefs.PauseBeforeCalc = 0;
    Script().answer(MsgResult::OK);
    EXPECT_EQ(QueryCalculate(), -1);
    EXPECT_EQ(engine.initCalls, 1);
}

TEST_F(RunDialogTest, ASecondCalculationIsRefused) {
    // With Calculating already set, RunCalculation, QueryCalculate and RunBatchCalculations each
    // refuse with the same box, before any question. The engine is not started and the flag is
    // left as it was.
    AppState.Calculating = -1;
    Script().answer(MsgResult::OK);
    EXPECT_EQ(RunCalculation(0), 0);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("A calculation is already in progress.")});
    EXPECT_EQ(engine.initCalls, 0);
    EXPECT_EQ(AppState.Calculating, -1);

    // Asked for by a tool, it is refused before the question.
    Script().reset();
    Script().answer(MsgResult::OK);
    EXPECT_EQ(QueryCalculate(), 0);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("A calculation is already in progress.")});
    Script().reset();
    Script().answer(MsgResult::OK);
    RunBatchCalculations();
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("A calculation is already in progress.")});
    EXPECT_EQ(engine.initCalls, 0);
}

// ---- the revert file --------------------------------------------------------

TEST_F(RunDialogTest, SingleRunIsKeptInTheRevertFile) {
    // A completed single run marks the data changed before fetching results and writes UD and RD
    // to ProgramName().rvt in the program folder. RevertToLastRun later restores exactly those
    // values.
    fourClasses();
    engine.curves[0] = {{1, 2.5f}, {0.5f, 0.125f}};
    engine.curves[4] = {{10, 20}, {0.3f, 0.2f}};
    engine.nums = {0, 0.25f, 0.5f, 60, 10, 30, 5, 2};
    int16_t markWhenFetching = 0;
    engine.onEnds = [&](int32_t code) {
        // Sampled during the fetch of code 0, to show the mark is already set by then.
        if (code == 0) markWhenFetching = AppState.DataChanged;
    };
    frmCalc dlg;
    ASSERT_EQ(dlg.Calculate(), 0);
    EXPECT_EQ(markWhenFetching, -1);  // marked once every class was computed
    EXPECT_EQ(AppState.DataChanged, -1);

    EXPECT_EQ(RevertFile(), folder.file(ProgramName() + QStringLiteral(".rvt")));
    EXPECT_EQ(AppState.RevertAvailable, -1);
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(RevertFile(), u, r, false));
    EXPECT_EQ(u, UD);
    EXPECT_EQ(r, RD);
    EXPECT_TRUE(Script().prompts().isEmpty());

    // Revert brings the run back and changes nothing else.
    const UserData runUD = UD;
    const ResultData runRD = RD;
    UD.Title = QStringLiteral("edited since");
    InitResults(RD);
    // Clears the changed mark so the test can show that revert leaves it cleared.
    SetDataChanged(false);
    EXPECT_TRUE(RevertToLastRun());
    EXPECT_EQ(UD, runUD);
    EXPECT_EQ(RD, runRD);
    EXPECT_EQ(AppState.DataChanged, 0);
}

TEST_F(RunDialogTest, AFailedRevertWriteIsSilentAndWithdrawsRevert) {
    AppState.RevertAvailable = -1;  // from an earlier run
    // A folder in the revert file's place makes the write fail. The run still reports ok, shows no
    // box, and withdraws the RevertAvailable left by an earlier run.
    ASSERT_TRUE(QDir().mkdir(RevertFile()));  // a folder in the file's place
    frmCalc dlg;
    ASSERT_EQ(dlg.Calculate(), 0);
    EXPECT_EQ(AppState.RevertAvailable, 0);
    EXPECT_EQ(dlg.Tag(), QStringLiteral("ok"));
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(RunDialogTest, RevertFromADamagedFileChangesNothing) {
    {
        // A revert file cut off after its first lines makes RevertToLastRun return false. UD and
        // RD keep their values, and no box is shown.
        QFile f(RevertFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TOLMEX_userdata\r\n 8 \r\n 3 \r\n");
    }
    UD.Title = QStringLiteral("current");
    RD.Valid = -1;
    const UserData before = UD;
    const ResultData beforeRD = RD;
    EXPECT_FALSE(RevertToLastRun());
    EXPECT_EQ(UD, before);
    EXPECT_EQ(RD, beforeRD);
    EXPECT_TRUE(Script().prompts().isEmpty());
}

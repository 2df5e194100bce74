// The default scenario through the linked engine, start to end.
//
// What it shows depends on the engine's transport model: with a model that
// answers with drop classes and curves, the run computes every class (the
// status line naming each class's diameter, the bar advancing), fills the
// deposition curve out to the scenario's maximum downwind distance, and the
// screenshot catches the dialog in the middle class with the bar about half
// way, "Initial Drop Size: ... µm" and the elapsed time. An engine that
// answers with nothing (no classes, empty curves) still completes the run;
// the screenshot then shows the curve fetch with "0%".
#include <QDir>
#include <QFile>
#include <QImage>

#include "RunDialogFixture.h"
#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "support/ScriptedPrompts.h"

namespace {

// The linked engine, watched: counts the classes and takes the screenshot
// once the run is well under way.
struct Watch {
    frmCalc* dialog = nullptr;
    int32_t classes = 0;
    std::vector<QString> classLines;
    QImage shot;
    QString shotStatus, shotProgress, shotElapsed;
};
Watch* g_watch = nullptr;

QString Label(frmCalc* d, int i) { return Child<QLabel>(d, QStringLiteral("lblStatusMessage_%1").arg(i))->text(); }

void TakeShot() {
    Watch& w = *g_watch;
    if (!w.shot.isNull()) return;
    // The elapsed time shows from the timer's first tick on.
    WaitFor([&]() { return !Label(w.dialog, 1).isEmpty(); }, 3000);
    w.shot = w.dialog->grab().toImage();
    w.shotStatus = Label(w.dialog, 0);
    w.shotProgress = Child<ProgressBox>(w.dialog, QStringLiteral("picTherm"))->Label();
    w.shotElapsed = Label(w.dialog, 1);
}

void WatchedLims(int32_t* count, float* diameters, float* work) {
    LinkedEngine().tqlims(count, diameters, work);
    g_watch->classes = *count;
}

void WatchedDrop(int32_t* number) {
    g_watch->classLines.push_back(Label(g_watch->dialog, 0));
    if (*number == g_watch->classes / 2 + 1) TakeShot();
    LinkedEngine().tqdrop(number);
}

void WatchedEnds(int32_t* code, int32_t* count, float* first, float* second) {
    if (g_watch->classes == 0 && *code == 15) TakeShot();
    LinkedEngine().tqends(code, count, first, second);
}

}  // namespace

TEST(RealEngineRunTest, DefaultScenarioRunsToCompletion) {
    TempProgramFolder folder;
    ResetRunState();
    Prefs.SuppressTier3Warn = -1;  // the default scenario's remarks, if any, need no answer

    Watch watch;
    g_watch = &watch;
    EngineApi api = LinkedEngine();
    api.tqlims = &WatchedLims;
    api.tqdrop = &WatchedDrop;
    api.tqends = &WatchedEnds;
    SetEngine(&api);

    frmCalc dlg;
    watch.dialog = &dlg;
    dlg.show();
    ASSERT_TRUE(WaitFor([&]() { return Label(&dlg, 0) == QStringLiteral("Press Start to begin calculations."); }));
    Child<QPushButton>(&dlg, QStringLiteral("cmdStartStop"))->click();
    SetEngine(nullptr);
    g_watch = nullptr;

    EXPECT_EQ(Label(&dlg, 0), QStringLiteral("Calculations complete."));
    EXPECT_EQ(dlg.Tag(), QStringLiteral("ok"));
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_LT(RD.MessageLevel, 2);
    EXPECT_EQ(Lines(Child<QListWidget>(&dlg, QStringLiteral("lstCalcStat"))).constLast(),
              QStringLiteral("@ Calculations complete"));
    for (const ResultCurve* c : AllCurves(RD)) {
        ASSERT_EQ(c->X.size(), c->Count + 1);
        ASSERT_EQ(c->Y.size(), c->Count + 1);
        EXPECT_EQ(c->X.constLast(), 0.0f);
        EXPECT_EQ(c->Y.constLast(), 0.0f);
    }

    // The revert file holds the run.
    EXPECT_EQ(AppState.RevertAvailable, -1);
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(RevertFile(), u, r, false));
    EXPECT_EQ(u, UD);
    EXPECT_EQ(r, RD);

    // The screenshot of the dialog during the run.
    ASSERT_FALSE(watch.shot.isNull());
    EXPECT_TRUE(watch.shotElapsed.startsWith(QStringLiteral("Elapsed Time: 00:00:"))) << watch.shotElapsed.toStdString();
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        watch.shot.save(QDir(dir).filePath(QStringLiteral("run-dialog.png")));
    }

    EXPECT_EQ(static_cast<int32_t>(watch.classLines.size()), watch.classes);
    if (watch.classes == 0) {
        // An engine without its transport model: nothing more to see.
        EXPECT_EQ(watch.shotStatus, QStringLiteral("Completing calculations..."));
        std::fprintf(stderr, "note: the linked engine reported no drop classes\n");
        return;
    }
    for (const QString& line : watch.classLines) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("Initial Drop Size: ")) && line.endsWith(QStringLiteral(" µm")))
            << line.toStdString();
    }
    EXPECT_TRUE(watch.shotStatus.startsWith(QStringLiteral("Initial Drop Size: ")));
    EXPECT_NE(watch.shotProgress, QStringLiteral("0%"));
    ASSERT_GT(RD.Deposition.Count, 1);
    EXPECT_GE(RD.Deposition.X[RD.Deposition.Count - 1], 0.9f * UD.Control.MaxDownwindDist);
}

// A time limit the user set short of what the wind needs: the check warns
// with the time it needs, and the run ends saying how much of the spray was
// still aloft inside the downwind distance when the limit came (carried on
// as plumes from there, so the deposit is still there).
TEST(RealEngineRunTest, AShortTimeLimitIsNamedAndReportedAtTheEnd) {
    TempProgramFolder folder;
    ResetRunState();
    UD.Control.MaxComputeTime = 20;
    ScriptedPrompts& script = Script();
    script.answer(MsgResult::Yes);  // "Continue with calculations?"

    frmCalc dlg;
    EXPECT_EQ(dlg.Calculate(), 0);
    EXPECT_EQ(RD.Valid, -1);
    ASSERT_EQ(script.prompts().size(), 1);
    EXPECT_TRUE(script.texts().front().contains(QStringLiteral("\"Maximum compute time at this wind (s)\"")))
        << script.texts().front().toStdString();
    EXPECT_EQ(RD.MessageLevel, 1);

    const QStringList lines = Lines(Child<QListWidget>(&dlg, QStringLiteral("lstCalcStat")));
    const qsizetype at =
        lines.indexOf(QRegularExpression(QStringLiteral("^Aloft within max\\. downwind distance \\(%\\) +[0-9.]+$")));
    ASSERT_GE(at, 0) << lines.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(lines.size(), at + 3);
    EXPECT_EQ(lines[at + 1], QStringLiteral("at the time limit; carried on as plumes"));
    EXPECT_EQ(lines[at + 2], QStringLiteral("@ Calculations complete"));
    const double aloft = lines[at].section(QLatin1Char(' '), -1).toDouble();
    EXPECT_GT(aloft, 1.0);
    EXPECT_LT(aloft, 100.0);
    EXPECT_TRUE(RD.CalcLog.contains(lines[at] + QStringLiteral("\r\nat the time limit; carried on as plumes\r\n")));
}

// A batch through the linked engine: two data files computed and written
// back, a file that is not a data file refused without a box, and the end
// of the batch saying so file by file. Its screenshot is the run dialog's
// picture of a batch.
TEST(RealEngineRunTest, ABatchEndsWithWhatBecameOfEachFile) {
    TempProgramFolder folder;
    ResetRunState();
    Prefs.SuppressTier3Warn = -1;
    AppState.BatchMode = -1;
    // Where a user keeps them.
    const QDir documents(folder.file(QStringLiteral("Documents")));
    ASSERT_TRUE(documents.mkpath(QStringLiteral(".")));
    QStringList files;
    for (const char* name : {"first-aerial-run.tq", "forest-canopy.tq"}) {
        files << documents.filePath(QLatin1String(name));
        ASSERT_TRUE(WriteDataFile(files.constLast(), UD, RD, false));
    }
    files.insert(1, documents.filePath(QStringLiteral("field-notes.txt")));
    {
        QFile f(files[1]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Block 7: sprayed 06:40, wind from the west\r\n");
    }
    frmCalc dlg;
    dlg.show();
    ASSERT_TRUE(WaitFor([&]() { return Label(&dlg, 0) == QStringLiteral("Select files to process and press Start."); }));
    for (const QString& path : files) {
        Script().answerFile(path);
        Child<QPushButton>(&dlg, QStringLiteral("cmdAdd"))->click();
    }
    Child<QPushButton>(&dlg, QStringLiteral("cmdStartStop"))->click();

    EXPECT_EQ(Script().texts(), QStringList()) << "no box stops the batch";
    const QStringList lines = Lines(Child<QListWidget>(&dlg, QStringLiteral("lstCalcStat")));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{QStringLiteral("Batch calculations complete."),
                           QStringLiteral("first-aerial-run.tq: written with new results"),
                           QStringLiteral("field-notes.txt: refused, Not an TOLMEX input file."),
                           QStringLiteral("forest-canopy.tq: written with new results")}));
    EXPECT_EQ(Label(&dlg, 0), QStringLiteral("Batch complete: 2 of 3 written with new results."));
    for (const QString& path : {files[0], files[2]}) {
        UserData u;
        ResultData r;
        ASSERT_TRUE(ReadDataFile(path, u, r, false));
        EXPECT_EQ(r.Valid, -1);
    }
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        dlg.grab().save(QDir(dir).filePath(QStringLiteral("batch-run.png")));
    }
}

/*
 * Tests the batch side of the calculation dialog frmCalc. Files are added through scripted file
 * prompts, and Start computes each one in turn with the scripted engine from RunDialogTest. Each
 * file that computes is written back with its new results. No message box stops a batch. A file
 * that cannot be read, fails in the engine, has input errors, cannot be written or is left out
 * gets its own line in a summary at the end of the status text. The first status line counts the
 * files written. Throughout, the scenario open in the main window must come through untouched: its
 * UD, RD, current file and unsaved flag.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <functional>

#include "RunDialogFixture.h"
#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/scenario/UserData.h"
#include "support/ScriptedPrompts.h"

namespace {

// Gives the file's bytes for before-and-after checks; a file that cannot be opened reads as an
// empty array.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BatchRunTest : public RunDialogTest {
protected:
    void SetUp() override {
        RunDialogTest::SetUp();
        fourClasses();
        // Curve 0 is the deposition the scripted engine hands back; the checks below find its x
        // values 1 and 2 in each written file, followed by 0.
        engine.curves[0] = {{1, 2}, {0.5f, 0.25f}};
        // The scenario open in the main window, changed and unsaved.
        UD.Title = QStringLiteral("open scenario");
        RD.Valid = -1;
        RD.CalcLog = QStringLiteral("earlier run\r\n");
        // The open scenario is named after a file in the test folder, so one case can list that
        // same file in the batch.
        AppState.CurrentFile = folder.file(QStringLiteral("open.tq"));
        SetDataChanged(true);
        // Taken after the setup above; expectOpenScenarioUntouched compares the globals against
        // these copies.
        openUD = UD;
        openRD = RD;
        AppState.BatchMode = -1;
    }

    // A data file of the default scenario with the given title, stale results.
    QString dataFile(const char* name, const char* title) {
        // Built from the defaults, with only the title changed, so the files differ only in title.
        UserData u;
        InitUserData(u);
        u.Title = QString::fromUtf8(title);
        ResultData r;
        r.Valid = -1;
        r.CalcLog = QStringLiteral("stale\r\n");
        const QString path = folder.file(QString::fromUtf8(name));
        EXPECT_TRUE(WriteDataFile(path, u, r, false));
        return path;
    }

    // Plain text under a data-file name; the batch must refuse it when it reads the file.
    QString textFile(const char* name) {
        const QString path = folder.file(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some notes\r\n");
        return path;
    }

    // Each Add click takes the next scripted file answer, so the list follows the order given.
    void addFiles(frmCalc& dlg, const QStringList& paths) {
        for (const QString& p : paths) {
            Script().answerFile(p);
            Child<QPushButton>(&dlg, QStringLiteral("cmdAdd"))->click();
        }
    }

    // Passes only if the batch neither loaded a listed file into the globals nor cleared the
    // unsaved flag.
    void expectOpenScenarioUntouched() {
        EXPECT_EQ(UD, openUD);
        EXPECT_EQ(RD, openRD);
        EXPECT_EQ(AppState.CurrentFile, folder.file(QStringLiteral("open.tq")));
        EXPECT_EQ(AppState.DataChanged, -1);
    }

    UserData openUD;
    ResultData openRD;
};

}  // namespace

// A file that is not a data file stops nothing behind a box: it is listed
// as refused, and the end of the batch says what became of each file.
TEST_F(BatchRunTest, RecomputesEachFileAndListsTheOneThatCannotBeRead) {
    const QString one = dataFile("one.tq", "first");
    const QString notes = textFile("notes.tq");
    const QString three = dataFile("three.tq", "third");
    frmCalc dlg;
    addFiles(dlg, {one, notes, three});
    auto* names = Child<QListWidget>(&dlg, QStringLiteral("lstNames"));
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(1)->text(), notes);
    // Reset so the prompts checked after Start are only the ones the batch raised.
    Script().reset();

    startStop(dlg)->click();

    // Each file that is computed adds these three lines to the status text.
    const QStringList run{QStringLiteral("@ Calculations starting"), QStringLiteral("@ Checking data"),
                          QStringLiteral("@ Calculations complete")};
    QStringList expected{QStringLiteral("Batch calculations starting..."), QStringLiteral("File: ") + one};
    expected << run << QStringLiteral("File: ") + notes << QStringLiteral("Error reading file.")
             << QStringLiteral("File: ") + three << run << QStringLiteral("Batch calculations complete.")
             << QStringLiteral("one.tq: written with new results")
             << QStringLiteral("notes.tq: refused, Not an TOLMEX input file.")
             << QStringLiteral("three.tq: written with new results");
    // The summary names each file by its bare name, since none of the names repeat.
    EXPECT_EQ(Lines(calcStat(dlg)), expected);
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Batch complete: 2 of 3 written with new results."));

    for (const auto& [path, title] : {std::pair{one, "first"}, std::pair{three, "third"}}) {
        SCOPED_TRACE(title);
        UserData u;
        ResultData r;
        ASSERT_TRUE(ReadDataFile(path, u, r, false));
        EXPECT_EQ(u.Title, QString::fromUtf8(title));
        EXPECT_EQ(r.Valid, -1);
        EXPECT_EQ(r.Deposition.X, (QVector<float>{1, 2, 0}));
        EXPECT_EQ(LogLines(r), run);  // the stale log went with the stale results
    }
    EXPECT_EQ(Bytes(notes), QByteArray("just some notes\r\n"));
    // A batch run leaves no revert file and no revert on offer.
    EXPECT_FALSE(QFileInfo::exists(RevertFile()));
    EXPECT_EQ(AppState.RevertAvailable, 0);
    expectOpenScenarioUntouched();
    EXPECT_TRUE(Child<QPushButton>(&dlg, QStringLiteral("cmdAdd"))->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(&dlg, QStringLiteral("cmdRemove"))->isEnabled());
    EXPECT_FALSE(startStop(dlg)->isEnabled());  // the last file succeeded
}

TEST_F(BatchRunTest, StopEndsTheBatchWithoutWritingTheFileBack) {
    const QString one = dataFile("one.tq", "first");
    const QString two = dataFile("two.tq", "second");
    const QString three = dataFile("three.tq", "third");
    const QByteArray twoBefore = Bytes(two), threeBefore = Bytes(three);
    frmCalc dlg;
    addFiles(dlg, {one, two, three});
    int runs = 0;
    // onDrop is called for each drop class k, so counting k == 1 counts runs. Clicking Stop at
    // class 3 of the second run halts that run partway.
    engine.onDrop = [&](int32_t k) {
        if (k == 1) ++runs;
        if (runs == 2 && k == 3) startStop(dlg)->click();
    };
    startStop(dlg)->click();

    const QStringList lines = Lines(calcStat(dlg));
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{QStringLiteral("@ Calculations halted"), QStringLiteral("Batch calculations halted."),
                           QStringLiteral("one.tq: written with new results"),
                           QStringLiteral("two.tq: not written, the batch was halted"),
                           QStringLiteral("three.tq: not computed, the batch was halted")}));
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Batch halted: 1 of 3 written with new results."));
    // The third file is never started, so it gets no File line.
    EXPECT_FALSE(lines.contains(QStringLiteral("File: ") + three));
    // compare.tq is a fresh copy of the first file without results, so the difference shows that
    // one.tq was rewritten.
    EXPECT_NE(Bytes(one), dataFile("compare.tq", "first"));  // written back with results
    EXPECT_EQ(Bytes(two), twoBefore);
    EXPECT_EQ(Bytes(three), threeBefore);
    expectOpenScenarioUntouched();
    EXPECT_TRUE(startStop(dlg)->isEnabled());
}

TEST_F(BatchRunTest, InputErrorsWriteTheFileBackWithoutResultsAndShowNoBox) {
    const QString one = dataFile("one.tq", "first");
    // The scripted engine reports two input messages, which halt the run before any results.
    engine.messages = {{1, 1, QStringLiteral("Humidity is high")}, {2, 1, QStringLiteral("No nozzles")}};
    frmCalc dlg;
    addFiles(dlg, {one});
    startStop(dlg)->click();

    EXPECT_TRUE(Script().texts().isEmpty());
    const QStringList lines = Lines(calcStat(dlg));
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{QStringLiteral("@ Calculations halted due to input errors"),
                                                        QStringLiteral("Batch calculations complete."),
                                                        QStringLiteral("one.tq: written without results, its input has errors")}));
    // The batch's end, not the last run's "Calculations halted due to input
    // errors." beside "Batch calculations complete.".
    EXPECT_EQ(status(dlg, 0), QStringLiteral("Batch complete: 0 of 1 written with new results."));
    // Written back without results: the stale ones are gone.
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(one, u, r, false));
    EXPECT_EQ(u.Title, QStringLiteral("first"));
    // An empty ResultData shows that the stale results were dropped rather than kept.
    EXPECT_EQ(r, ResultData{});
    expectOpenScenarioUntouched();
}

// A file whose run fails in the engine (no curve comes back) keeps the
// results it had; no box stops the batch, which goes on.
TEST_F(BatchRunTest, AFileWhoseRunFailsInTheEngineIsNotWrittenBack) {
    const QString one = dataFile("one.tq", "first");
    const QString two = dataFile("two.tq", "second");
    const QByteArray oneBefore = Bytes(one);
    const ScriptedCurve deposition = engine.curves[0];
    int inits = 0;
    // The first run finds no curve 0 and fails; the second run gets the curve back and succeeds.
    engine.onInit = [&](uint8_t*) {
        if (++inits == 1) engine.curves.erase(0);
        else engine.curves[0] = deposition;
    };
    frmCalc dlg;
    addFiles(dlg, {one, two});
    startStop(dlg)->click();

    EXPECT_TRUE(Script().texts().isEmpty());
    const QStringList lines = Lines(calcStat(dlg));
    const qsizetype failed = lines.indexOf(QStringLiteral("@ Calculations failed: the engine returned no results"));
    ASSERT_GT(failed, 0);
    // The failure does not stop the batch, and the next file follows at once.
    EXPECT_EQ(lines[failed + 1], QStringLiteral("File: ") + two);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Batch calculations complete."),
                           QStringLiteral("one.tq: not written, the engine returned no results"),
                           QStringLiteral("two.tq: written with new results")}));
    EXPECT_EQ(Bytes(one), oneBefore);
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(two, u, r, false));
    EXPECT_EQ(r.Valid, -1);
    expectOpenScenarioUntouched();
}

TEST_F(BatchRunTest, AFileThatCannotBeWrittenIsListed) {
    const QString one = dataFile("one.tq", "first");
    const QString two = dataFile("two.tq", "second");
    // While the first file is computed a folder takes its name, so it
    // cannot be written back (whoever runs the test).
    engine.onDrop = [&](int32_t k) {
        // The isDir check makes the swap happen only once, even though onDrop fires for every
        // class.
        if (k == 1 && QFile::exists(one) && !QFileInfo(one).isDir()) {
            QFile::remove(one);
            QDir().mkdir(one);
        }
    };
    frmCalc dlg;
    addFiles(dlg, {one, two});
    startStop(dlg)->click();
    const QStringList lines = Lines(calcStat(dlg));
    const qsizetype error = lines.indexOf(QStringLiteral("Error writing file."));
    ASSERT_GT(error, 0);
    EXPECT_EQ(lines[error - 1], QStringLiteral("@ Calculations complete"));
    EXPECT_EQ(lines[error + 1], QStringLiteral("File: ") + two);  // the batch goes on
    EXPECT_TRUE(lines.contains(QStringLiteral("one.tq: not written, Error opening file: Is a directory")))
        << lines.join(QLatin1Char('\n')).toStdString();
    UserData u;
    ResultData r;
    ASSERT_TRUE(ReadDataFile(two, u, r, false));
    EXPECT_EQ(r.Valid, -1);
    expectOpenScenarioUntouched();
}

TEST_F(BatchRunTest, AddAndRemoveFiles) {
    frmCalc dlg;
    auto* names = Child<QListWidget>(&dlg, QStringLiteral("lstNames"));
    const QString one = dataFile("one.tq", "first");
    // Listing the same file twice is allowed.
    addFiles(dlg, {one, one});  // the same file may be added twice
    ASSERT_EQ(Script().prompts().size(), 2);
    EXPECT_EQ(Script().prompts()[0].file.filter, QStringLiteral("All Files (*.*)|*.*|Data Files (*.tq)|*.tq"));
    EXPECT_EQ(Script().prompts()[0].file.selectedFilter, 1);
    EXPECT_EQ(Script().prompts()[0].file.defaultExt, QStringLiteral("tq")) << "as every data-file dialog";
    EXPECT_FALSE(Script().prompts()[0].file.save);
    EXPECT_EQ(names->count(), 2);

    // An empty path is a cancelled prompt and adds nothing to the list.
    Script().answerFile(QString());  // cancelled
    Child<QPushButton>(&dlg, QStringLiteral("cmdAdd"))->click();
    EXPECT_EQ(names->count(), 2);

    auto* remove = Child<QPushButton>(&dlg, QStringLiteral("cmdRemove"));
    // With no current row, Remove leaves the list alone.
    remove->click();  // nothing selected
    EXPECT_EQ(names->count(), 2);
    names->setCurrentRow(0);
    remove->click();
    EXPECT_EQ(names->count(), 1);
}

TEST_F(BatchRunTest, TheBatchCommandOpensTheDialogAndLeavesBatchModeAfter) {
    const QString one = dataFile("one.tq", "first");
    // The dialog runs as a modal window, so the test drives it from WhenModal once its status line
    // asks for files.
    WhenModal([&](QWidget* w) {
        auto* d = qobject_cast<frmCalc*>(w);
        ASSERT_NE(d, nullptr);
        WhenReady(
            d, [d, this]() { return status(*d, 0) == QStringLiteral("Select files to process and press Start."); },
            [d, one, this]() {
                EXPECT_TRUE(d->BatchMode());
                EXPECT_TRUE(Child<QWidget>(d, QStringLiteral("fraFiles"))->isVisible());
                addFiles(*d, {one});
                startStop(*d)->click();
                Child<QPushButton>(d, QStringLiteral("cmdClose"))->click();
            });
    });
    RunBatchCalculations();
    EXPECT_EQ(AppState.BatchMode, 0);
    EXPECT_EQ(AppState.CalcAtOnce, 0);
    // One file in the batch means exactly one engine start.
    EXPECT_EQ(engine.initCalls, 1);
    expectOpenScenarioUntouched();
}

// Whatever keeps a file from being read, no box stops the batch: the file
// is listed as refused with the reason, and the next one is computed.
TEST_F(BatchRunTest, AFileThatCannotBeReadIsListedAsRefusedWithItsReason) {
    struct Case {
        const char* what;
        std::function<QString()> make;
        const char* reason;
    };
    // Each case makes a file that cannot be read for a different reason.
    const Case cases[] = {
        {"not a data file", [&] { return textFile("notes.tq"); }, "refused, Not an TOLMEX input file."},
        {"of a later version",
         [&] {
             const QString path = folder.file(QStringLiteral("later.tq"));
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             // A file header with a format number the reader does not know.
             f.write("TOLMEX_userdata\r\n9\r\n");
             return path;
         },
         "refused, Unknown file format"},
        {"gone", [&] { return folder.file(QStringLiteral("gone.tq")); },
         "refused, Error opening file: No such file or directory"},
        {"a folder",
         [&] {
             const QString path = folder.file(QStringLiteral("folder.tq"));
             QDir().mkdir(path);
             return path;
         },
         "refused, Error opening file: Is a directory"},
        {"cut short",
         [&] {
             const QString path = dataFile("cut.tq", "cut");
             QFile f(path);
             // Cutting a written data file to 200 bytes makes reading run past its end.
             EXPECT_TRUE(f.resize(200));
             return path;
         },
         "refused, Error reading file: Input past end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        // The bad file comes first and the good one second, so the bad file's summary line is
        // second to last.
        const QString bad = c.make();
        const QString good = dataFile("good.tq", "good");
        const QByteArray badBefore = Bytes(bad);
        frmCalc dlg;
        addFiles(dlg, {bad, good});
        Script().reset();
        startStop(dlg)->click();
        EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        const QStringList lines = Lines(calcStat(dlg));
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("Batch calculations complete."));
        // startsWith, because the reason may be followed by more text.
        EXPECT_TRUE(lines[lines.size() - 2].startsWith(QFileInfo(bad).fileName() + QStringLiteral(": ") +
                                                       QLatin1String(c.reason)))
            << lines[lines.size() - 2].toStdString();
        EXPECT_EQ(lines.constLast(), QStringLiteral("good.tq: written with new results"));
        // A refused file is never written.
        EXPECT_EQ(Bytes(bad), badBefore);
        expectOpenScenarioUntouched();
    }
}

// Two files of one name in two folders are told apart by their paths.
TEST_F(BatchRunTest, FilesOfOneNameAreListedByTheirPaths) {
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("b")));
    const QString one = dataFile("run.tq", "a");
    // Both files are named run.tq but sit in different folders.
    const QString two = dataFile("b/run.tq", "b");
    const QString three = dataFile("three.tq", "c");
    frmCalc dlg;
    addFiles(dlg, {one, two, three});
    startStop(dlg)->click();
    const QStringList lines = Lines(calcStat(dlg));
    // The two run.tq files are shown by full path, while three.tq keeps its bare name.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{one + QStringLiteral(": written with new results"),
                                                        two + QStringLiteral(": written with new results"),
                                                        QStringLiteral("three.tq: written with new results")}));
}

// The scenario open in the main window with unsaved changes is not what its
// file holds: a batch that names the file asks first. Yes computes the file
// as it is on disk, No leaves it out, Cancel starts nothing. Without
// unsaved changes nothing is asked.
TEST_F(BatchRunTest, AFileOpenWithUnsavedChangesIsRunOnlyWhenTheUserSaysSo) {
    struct Case {
        const char* what;
        bool changed;
        bool throughALink;  // listed under another name of the same file
        MsgResult answer;   // OK: no question expected
        const char* outcome;
    };
    const Case cases[] = {
        {"Yes", true, false, MsgResult::Yes, "written with new results"},
        {"No", true, false, MsgResult::No, "left out, open with unsaved changes"},
        {"Cancel", true, false, MsgResult::Cancel, nullptr},
        {"another name of the file, No", true, true, MsgResult::No, "left out, open with unsaved changes"},
        {"no unsaved changes", false, false, MsgResult::OK, "written with new results"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        const QString open = dataFile("open.tq", "open");
        const QString other = dataFile("other.tq", "other");
        QString listed = open;
        // A symbolic link to open.tq must still be recognised as the open file.
        if (c.throughALink) {
            listed = folder.file(QStringLiteral("link.tq"));
            // Removed first because QFile::link fails when the link name already exists.
            QFile::remove(listed);
            ASSERT_TRUE(QFile::link(open, listed));
        }
        const QByteArray openBefore = Bytes(open), otherBefore = Bytes(other);
        SetDataChanged(c.changed);
        frmCalc dlg;
        addFiles(dlg, {listed, other});
        Script().reset();
        // OK here means no question is expected, so no answer is queued.
        if (c.answer != MsgResult::OK) Script().answer(c.answer);
        startStop(dlg)->click();

        if (c.answer == MsgResult::OK) {
            EXPECT_TRUE(Script().prompts().isEmpty());
        } else {
            ASSERT_EQ(Script().texts().size(), 1);
            // The question names the open file by its own path, even when the file was listed
            // through the link.
            EXPECT_TRUE(Script().texts()[0].startsWith(open + QStringLiteral("\ris open with unsaved changes.")))
                << Script().texts()[0].toStdString();
            EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::YesNoCancel);
        }
        const QStringList lines = Lines(calcStat(dlg));
        if (!c.outcome) {
            EXPECT_TRUE(lines.isEmpty()) << "nothing started";
            EXPECT_EQ(Bytes(open), openBefore);
            EXPECT_EQ(Bytes(other), otherBefore);
            EXPECT_TRUE(startStop(dlg)->isEnabled());
            EXPECT_TRUE(Child<QPushButton>(&dlg, QStringLiteral("cmdAdd"))->isEnabled());
        } else {
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines.mid(lines.size() - 2),
                      (QStringList{QFileInfo(listed).fileName() + QStringLiteral(": ") + QLatin1String(c.outcome),
                                   QStringLiteral("other.tq: written with new results")}));
            // The open file's bytes change only when it was computed.
            EXPECT_EQ(Bytes(open) == openBefore, QLatin1String(c.outcome).startsWith(QLatin1String("left out")));
            EXPECT_NE(Bytes(other), otherBefore);
        }
        EXPECT_EQ(AppState.CurrentFile, folder.file(QStringLiteral("open.tq")));
        // Whatever the answer, the batch neither saves the open scenario nor clears its unsaved
        // flag.
        EXPECT_EQ(AppState.DataChanged, c.changed ? -1 : 0);
    }
}

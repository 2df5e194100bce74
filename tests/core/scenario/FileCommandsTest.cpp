/*
 * Tests the file commands New, Open, Save and Save As, and the file dialog helper, against the
 * global records UD and RD and the program state AppState. Dialogs and message boxes are answered
 * from a script, and the script records every prompt it served. A fixture saves these globals
 * before each test and restores them after it, points the library path at a default library, and
 * collects each window caption the commands set. The cases cover the caption and its changed mark,
 * the question before dropping changes, reading and writing data files, and failures that must
 * leave the file name and mark as they were. They also cover each dialog's filters and detecting a
 * file that another writer changed on disk, including one too large to read whole.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "core/platform/FileDialog.h"
#include "support/DefaultLibrary.h"
#include "support/RandomRecords.h"
#include "support/ScriptedPrompts.h"

namespace {

// The texts are compared exactly, so the \r line break inside the question is part of what is
// checked.
const QString kSaveQuestion = QStringLiteral("The current data has changed.\rDo you want to save the changes?");
// Asked when Save As is pointed at a file that already exists.
const QString kReplaceQuestion = QStringLiteral("File exists. Replace?");

// What this process has read from files so far, in bytes.
qint64 BytesReadSoFar() {
    // Reads the Linux per-process I/O counters. The rchar line counts every byte returned by read
    // calls, including those served from cache. The function returns -1 when the file can't be
    // opened or has no such line.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return -1;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    // A missing or unreadable file reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The global records and state, restored after each test; the captions the
// commands show are collected.
class FileCommandsTest : public ::testing::Test {
protected:
    // An ASSERT failure here stops the test before any global is touched.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The globals are copied before anything changes them, so TearDown can restore exactly
        // what other tests expect.
        savedUD = UD;
        savedRD = RD;
        savedState = AppState;
        AppState.LibraryPath = lib.path();
        InitUserData(UD);
        InitResults(RD);
        // The state is set directly rather than through SetDataChanged, and before the handler is
        // installed, so each test starts with no collected captions.
        AppState.CurrentFile.clear();
        AppState.DataChanged = 0;
        // The lambda captures this fixture, so it must be removed before the fixture is destroyed.
        SetCaptionHandler([this](const QString& c) { captions << c; });
    }
    void TearDown() override {
        // Removed first because the handler points into this fixture, which does not outlive the
        // test.
        SetCaptionHandler({});
        UD = savedUD;
        RD = savedRD;
        AppState = savedState;
    }
    QString file(const QString& name) const { return dir.filePath(name); }
    // A data file of the scenario with the given title.
    QString dataFile(const QString& name, const QString& title) {
        // Works on a copy, so writing a file with another title leaves the global UD unchanged.
        UserData ud = UD;
        ud.Title = title;
        const QString path = file(name);
        EXPECT_TRUE(WriteDataFile(path, ud, RD, true));
        return path;
    }
    // The scenario as it stands, edited and marked changed.
    void editScenario(int16_t tier = 3) {
        UD.Tier = tier;
        UD.Title = QStringLiteral("edited");
        RD.Valid = -1;
        SetDataChanged(true);
        // Cleared last, after SetDataChanged has added its own caption, so later checks see only
        // the captions the command under test sets.
        captions.clear();
    }

    DefaultLibrary lib;
    QTemporaryDir dir;
    UserData savedUD;
    ResultData savedRD;
    ProgramState savedState;
    QStringList captions;
};

}  // namespace

TEST_F(FileCommandsTest, TheCaptionShowsNameAndMark) {
    struct Case { const char* file; int16_t changed; const char* caption; };
    const Case cases[] = {
        {"", 0, "VARNOLT"},
        {"", -1, "VARNOLT *"},
        {"/data/runs/name.tq", -1, "VARNOLT *name.tq"},
        {"/data/runs/name.tq", 0, "VARNOLT name.tq"},
    };
    for (const Case& c : cases) {
        AppState.CurrentFile = QString::fromLatin1(c.file);
        AppState.DataChanged = c.changed;
        EXPECT_EQ(MainCaption(), QString::fromLatin1(c.caption));
    }
}

TEST_F(FileCommandsTest, TheMarkRefreshesTheCaptionOnlyWhenItChanges) {
    // The mark is already 0 from SetUp, so this call and the repeated true set no caption. The
    // four calls therefore yield exactly two captions.
    SetDataChanged(false);
    SetDataChanged(true);
    SetDataChanged(true);
    SetDataChanged(false);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("VARNOLT *"), QStringLiteral("VARNOLT")}));
    EXPECT_EQ(AppState.DataChanged, 0);
}

TEST_F(FileCommandsTest, NewAsksAboutChangesAtTheHigherTiers) {
    struct Case {
        const char* what;
        int16_t tier;
        bool changed;
        std::vector<MsgResult> answers;
        bool saveAs;  // Yes is followed by the Save dialog, answered with a file
        bool replaced;
    };
    const Case cases[] = {
        {"tier 1 never asks", 1, true, {}, false, true},
        {"unchanged data", 3, false, {}, false, true},
        {"Cancel", 3, true, {MsgResult::Cancel}, false, false},
        {"No drops the changes", 2, true, {MsgResult::No}, false, true},
        {"Yes, then Cancel in the Save dialog", 3, true, {MsgResult::Yes}, false, false},
        {"Yes saves first", 3, true, {MsgResult::Yes}, true, true},
    };
    // Every case shares one fixture, so UD, the file name and the mark are reset at the start of
    // each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InitUserData(UD);
        AppState.CurrentFile = file(QStringLiteral("current.tq"));
        AppState.DataChanged = 0;
        editScenario(c.tier);
        // editScenario always marks the scenario changed, so the unchanged case turns the mark
        // back off.
        if (!c.changed) SetDataChanged(false);
        const UserData before = UD;
        const ProgramState stateBefore = AppState;
        // Clears the answers and recorded prompts left by the previous case.
        Script().reset();
        for (MsgResult r : c.answers) Script().answer(r);
        const QString saved = file(QStringLiteral("saved.tq"));
        if (c.saveAs) Script().answerFile(saved);
        else if (!c.answers.empty() && c.answers.front() == MsgResult::Yes) Script().answerFile(QString());

        EXPECT_EQ(FileNew(), c.replaced);
        // No answers left over means the command asked at least as many questions as were
        // scripted.
        EXPECT_EQ(Script().pending(), 0);
        if (!c.answers.empty()) {
            ASSERT_FALSE(Script().texts().isEmpty());
            EXPECT_EQ(Script().texts().at(0), kSaveQuestion);
            EXPECT_EQ(Script().prompts().at(0).buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Question);
        }
        if (c.saveAs) {
            UserData back;
            ResultData results;
            ASSERT_TRUE(ReadDataFile(saved, back, results, true));
            EXPECT_EQ(back.Title, QStringLiteral("edited"));
        }
        // A replaced scenario is the default one: Tier is 3 even in cases edited to tier 1 or 2,
        // RD.Valid is back to 0, and there is no current file.
        if (c.replaced) {
            EXPECT_EQ(UD.Title, QStringLiteral("Untitled"));
            EXPECT_EQ(UD.Tier, 3);
            EXPECT_EQ(RD.Valid, 0);
            EXPECT_EQ(AppState.CurrentFile, QString());
            EXPECT_EQ(AppState.DataChanged, 0);
            EXPECT_EQ(captions.constLast(), QStringLiteral("VARNOLT"));
        } else {
            // Differences lists the fields that differ, so an empty list means New left UD exactly
            // as it was.
            EXPECT_EQ(Differences(UD, before), QStringList());
            EXPECT_EQ(AppState.CurrentFile, stateBefore.CurrentFile);
            EXPECT_EQ(AppState.DataChanged, -1);
        }
    }
}

TEST_F(FileCommandsTest, OpenReadsTheChosenFileAndMakesItCurrent) {
    const QString path = dataFile(QStringLiteral("field 7.tq"), QStringLiteral("from the file"));
    // At tier 1 no question about the unsaved edit is asked, so the file dialog is the only
    // prompt, as the size check below requires.
    editScenario(1);
    Script().answerFile(path);
    EXPECT_TRUE(FileOpen());
    ASSERT_EQ(Script().prompts().size(), 1);
    const FileRequest& request = Script().prompts().at(0).file;
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*|Data Files (*.tq)|*.tq"));
    EXPECT_EQ(request.selectedFilter, 1);
    EXPECT_EQ(request.defaultExt, QStringLiteral("tq"));
    EXPECT_EQ(UD.Title, QStringLiteral("from the file"));
    // editScenario set RD.Valid to -1, so 0 here shows RD was replaced along with UD.
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(AppState.CurrentFile, path);
    EXPECT_EQ(AppState.DataChanged, 0);
    // The caption keeps the space in the file's name and drops its folder.
    EXPECT_EQ(captions.constLast(), QStringLiteral("VARNOLT field 7.tq"));
}

TEST_F(FileCommandsTest, AFailedOpenLeavesScenarioNameAndMark) {
    const QString current = file(QStringLiteral("current.tq"));
    const QString notData = file(QStringLiteral("notes.txt"));
    QFile f(notData);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Shopping list\r\n");
    f.close();
    const QString truncated = file(QStringLiteral("truncated.tq"));
    QFile t(truncated);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // A valid data file cut to its first 900 bytes is expected to fail with the read error, not
    // with the not-a-data-file message.
    t.write(Bytes(dataFile(QStringLiteral("whole.tq"), QStringLiteral("whole"))).left(900));
    t.close();

    struct Case { QString path; QString box; };
    const Case cases[] = {
        {notData, QStringLiteral("Not an TOLMEX input file.")},
        {truncated, QStringLiteral("Error reading file: ")},
        {QString(), QString()},  // Cancel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box.toStdString());
        AppState.CurrentFile = current;
        editScenario(1);
        const UserData before = UD;
        Script().reset();
        Script().answerFile(c.path);
        if (!c.box.isEmpty()) Script().answer(MsgResult::OK);
        EXPECT_FALSE(FileOpen());
        if (!c.box.isEmpty()) {
            ASSERT_EQ(Script().texts().size(), 1);
            // Only the start is checked because the message goes on with details that are not
            // fixed here.
            EXPECT_TRUE(Script().texts().at(0).startsWith(c.box));
        }
        EXPECT_EQ(Differences(UD, before), QStringList());
        EXPECT_EQ(RD.Valid, -1);
        EXPECT_EQ(AppState.CurrentFile, current);
        EXPECT_EQ(AppState.DataChanged, -1);
        // captions was emptied by editScenario, so this proves a failed Open sets no caption.
        EXPECT_EQ(captions, QStringList());
    }
}

TEST_F(FileCommandsTest, SaveWritesTheCurrentFileWithoutAsking) {
    const QString path = dataFile(QStringLiteral("current.tq"), QStringLiteral("old"));
    AppState.CurrentFile = path;
    editScenario();
    EXPECT_TRUE(FileSave());  // any prompt would fail the test
    UserData back;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(path, back, results, true));
    EXPECT_EQ(back.Title, QStringLiteral("edited"));
    // Valid of -1 comes from editScenario, which shows RD is saved along with UD.
    EXPECT_EQ(results.Valid, -1);
    EXPECT_EQ(AppState.DataChanged, 0);
    EXPECT_EQ(captions.constLast(), QStringLiteral("VARNOLT current.tq"));
}

TEST_F(FileCommandsTest, SaveOfANewScenarioAsksForANameAndAddsTheExtension) {
    editScenario();
    // The name is typed without an extension, and the saved file gets ".tq" added.
    Script().answerFile(file(QStringLiteral("typed")));
    EXPECT_TRUE(FileSave());
    EXPECT_TRUE(Script().prompts().at(0).file.save);
    EXPECT_EQ(AppState.CurrentFile, file(QStringLiteral("typed.tq")));
    EXPECT_TRUE(QFile::exists(file(QStringLiteral("typed.tq"))));
    EXPECT_EQ(captions.constLast(), QStringLiteral("VARNOLT typed.tq"));
}

TEST_F(FileCommandsTest, SaveAsOverAnExistingFileAsksFirst) {
    const QString current = dataFile(QStringLiteral("current.tq"), QStringLiteral("current"));
    const QString other = dataFile(QStringLiteral("other.tq"), QStringLiteral("other"));
    const QByteArray otherBytes = Bytes(other);
    AppState.CurrentFile = current;
    editScenario();

    // The existing file is chosen and No is answered to the replace question, so Save As must give
    // up.
    Script().answerFile(other);
    Script().answer(MsgResult::No);
    EXPECT_FALSE(FileSaveAs());
    ASSERT_EQ(Script().texts(), QStringList{kReplaceQuestion});
    EXPECT_EQ(Script().prompts().at(1).buttons, MsgButtons::YesNo);
    EXPECT_EQ(Script().prompts().at(1).icon, MsgIcon::Question);
    // The dialog is offered only the current file's name; its folder is passed separately.
    EXPECT_EQ(Script().prompts().at(0).file.initialName, QStringLiteral("current.tq"));
    // The other file keeps its bytes, and the current name and changed mark stay as they were.
    EXPECT_EQ(Bytes(other), otherBytes);
    EXPECT_EQ(AppState.CurrentFile, current);
    EXPECT_EQ(AppState.DataChanged, -1);

    Script().reset();
    Script().answerFile(other);
    Script().answer(MsgResult::Yes);
    EXPECT_TRUE(FileSaveAs());
    // After Yes, the other file is rewritten and becomes the current file.
    EXPECT_NE(Bytes(other), otherBytes);
    EXPECT_EQ(AppState.CurrentFile, other);
    EXPECT_EQ(captions.constLast(), QStringLiteral("VARNOLT other.tq"));
}

// Open remembers the full path in folder a. Choosing a report in folder b moves the dialog's last
// folder. Save must still write to a/run.tq and leave b empty.
TEST_F(FileCommandsTest, SaveWritesWhereTheFileWasOpenedWhateverFolderADialogChoseSince) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("b")));
    const QString opened = dataFile(QStringLiteral("a/run.tq"), QStringLiteral("opened"));
    Script().answerFile(opened);
    ASSERT_TRUE(FileOpen());

    QString report = QStringLiteral("run.txt");
    Script().answerFile(file(QStringLiteral("b/run.txt")));
    // On success, FileDialog puts the full chosen path back into the name it was given.
    ASSERT_TRUE(FileDialog(FileMode::Save, FileKind::Text, report));
    EXPECT_EQ(report, file(QStringLiteral("b/run.txt")));
    EXPECT_EQ(LastDialogFolder(), file(QStringLiteral("b")));

    UD.Title = QStringLiteral("saved again");
    SetDataChanged(true);
    EXPECT_TRUE(FileSave());
    UserData back;
    ResultData results;
    ASSERT_TRUE(ReadDataFile(opened, back, results, true));
    EXPECT_EQ(back.Title, QStringLiteral("saved again"));
    EXPECT_EQ(QDir(file(QStringLiteral("b"))).entryList(QDir::Files), QStringList());
}

TEST_F(FileCommandsTest, AFailedSaveKeepsNameAndMark) {
    // The folder "gone" does not exist, so opening this path for writing fails.
    const QString gone = file(QStringLiteral("gone/run.tq"));
    AppState.CurrentFile = gone;
    editScenario();
    // Save knows the current file and shows no dialog, so the only scripted answer is OK for the
    // error box.
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(FileSave());
    ASSERT_EQ(Script().texts().size(), 1);
    // The message is "Error opening file: ", the path, then \r and further text not checked here.
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error opening file: ") + gone + QLatin1Char('\r')));
    EXPECT_EQ(AppState.CurrentFile, gone);
    EXPECT_EQ(AppState.DataChanged, -1);

    const QString current = dataFile(QStringLiteral("current.tq"), QStringLiteral("current"));
    AppState.CurrentFile = current;
    Script().reset();
    Script().answerFile(gone);
    Script().answer(MsgResult::OK);
    // Save As to the same unwritable path fails too, and the previous current file is kept.
    EXPECT_FALSE(FileSaveAs());
    EXPECT_EQ(AppState.CurrentFile, current);
    EXPECT_EQ(AppState.DataChanged, -1);
    // Neither failure refreshed the caption.
    EXPECT_EQ(captions, QStringList());
}

TEST_F(FileCommandsTest, EachKindOfDialogFiltersItsOwnFiles) {
    struct Case { FileKind kind; FileMode mode; const char* filter; const char* ext; const char* title; };
    const Case cases[] = {
        {FileKind::Data, FileMode::Save, "All Files (*.*)|*.*|Data Files (*.tq)|*.tq", "tq", "Save As"},
        {FileKind::Text, FileMode::Open, "All Files (*.*)|*.*|Text Files (*.txt)|*.txt", "txt", "Open"},
        {FileKind::Library, FileMode::Open, "All Files (*.*)|*.*|Library Files (*.db)|*.db", "db", "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        Script().reset();
        // Each kind's answer carries that kind's extension.
        const QString chosen = file(QStringLiteral("chosen.") + QLatin1String(c.ext));
        Script().answerFile(chosen);
        QString name = file(QStringLiteral("start.x"));
        EXPECT_TRUE(FileDialog(c.mode, c.kind, name));
        EXPECT_EQ(name, chosen);
        const FileRequest& r = Script().prompts().at(0).file;
        EXPECT_EQ(r.filter, QLatin1String(c.filter));
        EXPECT_EQ(r.defaultExt, QLatin1String(c.ext));
        EXPECT_EQ(r.selectedFilter, 1);
        EXPECT_EQ(r.title, QLatin1String(c.title));
        EXPECT_EQ(r.save, c.mode == FileMode::Save);
        // The starting path is split: the dialog gets "start.x" as its name and the temporary
        // folder as its start directory.
        EXPECT_EQ(r.initialName, QStringLiteral("start.x"));
        EXPECT_EQ(r.initialDir, dir.path());
    }

    // Cancel leaves the name alone.
    Script().reset();
    Script().answerFile(QString());
    QString name = QStringLiteral("keep.txt");
    // Cancel returns false and leaves the name untouched.
    EXPECT_FALSE(FileDialog(FileMode::Save, FileKind::Text, name));
    EXPECT_EQ(name, QStringLiteral("keep.txt"));
}

// Save writes over the file it opened or saved last only while the file is
// as it left it: after a batch run wrote its results there, or another
// program wrote it, Save asks first, and No leaves the file as that writer
// left it.
TEST_F(FileCommandsTest, SaveAsksBeforeWritingOverAFileThatChangedOnDisk) {
    // Each value is a different thing that happens to the file between Open and Save. Only a
    // change of content since this program last read or wrote the file is expected to raise the
    // question.
    enum class Since { Nothing, OtherBytes, SameBytes, Touched, Deleted, SavedHereThenOtherBytes };
    struct Case {
        const char* what;
        Since since;
        bool asked;
    };
    const Case cases[] = {
        {"left alone", Since::Nothing, false},
        {"written by another program", Since::OtherBytes, true},
        {"written again with the same bytes", Since::SameBytes, false},
        {"only its time changed", Since::Touched, false},
        {"deleted", Since::Deleted, false},
        {"saved here, then written by another program", Since::SavedHereThenOtherBytes, true},
    };
    for (const Case& c : cases) {
        for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
            // When no question is asked there is nothing to answer No to, so those cases run only
            // once.
            if (!c.asked && answer == MsgResult::No) continue;
            SCOPED_TRACE(std::string(c.what) + (answer == MsgResult::Yes ? ", Yes" : ", No"));
            Script().reset();
            // Clears the previous iteration's edited mark, so the only prompt Open shows is its
            // file dialog.
            SetDataChanged(false);
            const QString path = dataFile(QStringLiteral("b1.tq"), QStringLiteral("on disk"));
            Script().answerFile(path);
            ASSERT_TRUE(FileOpen());
            editScenario();
            UserData other = UD;
            other.Title = QStringLiteral("another writer's");
            switch (c.since) {
            case Since::Nothing: break;
            case Since::OtherBytes: ASSERT_TRUE(WriteDataFile(path, other, RD, false)); break;
            // The file is replaced with identical bytes. Same content counts as unchanged, so no
            // question is expected.
            case Since::SameBytes: {
                const QByteArray bytes = Bytes(path);
                ASSERT_TRUE(QFile::remove(path));
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(bytes);
                break;
            }
            case Since::Touched: {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                // Only the modification time moves an hour ahead, which is not enough to raise the
                // question.
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
                break;
            }
            // A deleted file raises no question, and Save simply writes it anew.
            case Since::Deleted: ASSERT_TRUE(QFile::remove(path)); break;
            case Since::SavedHereThenOtherBytes:
                // Saving first makes the program's own write the new starting point; the other
                // writer's change after it must still be caught.
                ASSERT_TRUE(FileSave());
                SetDataChanged(true);
                ASSERT_TRUE(WriteDataFile(path, other, RD, false));
                break;
            }
            // Taken after the other writer ran, so a No can be shown to leave their bytes in
            // place.
            const QByteArray before = Bytes(path);
            if (c.asked) Script().answer(answer);
            const bool saved = FileSave();
            EXPECT_EQ(Script().pending(), 0);
            if (c.asked) {
                ASSERT_EQ(Script().texts().size(), 1);
                EXPECT_TRUE(Script().texts()[0].contains(path));
                EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("changed on disk")));
                EXPECT_EQ(Script().prompts().constLast().buttons, MsgButtons::YesNo);
            } else {
                EXPECT_TRUE(Script().texts().isEmpty());
            }
            // The file is written when no question was asked or when Yes was answered.
            const bool written = !c.asked || answer == MsgResult::Yes;
            EXPECT_EQ(saved, written);
            UserData back;
            ResultData results;
            if (written) {
                ASSERT_TRUE(ReadDataFile(path, back, results, false));
                EXPECT_EQ(back.Title, QStringLiteral("edited"));
                EXPECT_EQ(AppState.DataChanged, 0);
                // And as this program wrote it, the next Save asks nothing.
                SetDataChanged(true);
                EXPECT_TRUE(FileSave());
            } else {
                EXPECT_EQ(Bytes(path), before) << "the other writer's file stays";
                EXPECT_EQ(AppState.DataChanged, -1);
            }
            // Removed so each iteration begins from a freshly written and opened file.
            QFile::remove(path);
        }
    }
}

// Open and Save look at what a file holds to tell whether another writer
// changed it, but a file beyond what a data file may hold is not one: it is
// refused, or found changed, without being read, however large it is.
TEST_F(FileCommandsTest, AFileBeyondADataFilesSizeIsNeverReadWhole) {
    constexpr qint64 kHuge = qint64(1) << 30;  // sparse: it takes no room
    // resize extends the file with a hole and writes no data, so the huge file costs no disk
    // space.
    const auto grow = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadWrite) && f.resize(kHuge);
    };
    // Makes sure the test file really lies beyond what a data file may hold.
    ASSERT_LT(kMaxDataFileBytes, kHuge);
    // Where the I/O counters can't be read, the read-byte check below would mean nothing, so the
    // test stops here.
    ASSERT_GE(BytesReadSoFar(), 0) << "the bytes read can be told";
    struct Case {
        const char* what;
        bool openedFirst;  // else the huge file is opened
    };
    // One case opens the huge file directly. The other opens a normal file, edits it, grows it and
    // then saves over it.
    for (const Case& c : {Case{"opened", false}, Case{"saved over, grown since it was opened", true}}) {
        SCOPED_TRACE(c.what);
        Script().reset();
        SetDataChanged(false);
        const QString path = dataFile(QStringLiteral("grown.tq"), QStringLiteral("on disk"));
        if (c.openedFirst) {
            Script().answerFile(path);
            ASSERT_TRUE(FileOpen());
            editScenario();
        }
        ASSERT_TRUE(grow(path));
        // Cleared after the Open, so the texts hold only the prompts of the command being
        // measured.
        Script().reset();
        const qint64 before = BytesReadSoFar();
        if (c.openedFirst) {
            Script().answer(MsgResult::No);  // replace it?
            EXPECT_FALSE(FileSave());
            ASSERT_EQ(Script().texts().size(), 1);
            EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("changed on disk")));
        } else {
            Script().answerFile(path);
            Script().answer(MsgResult::OK);
            EXPECT_FALSE(FileOpen());
            ASSERT_EQ(Script().texts().size(), 1);
            // Open refuses the file, and its message ends with "File too large".
            EXPECT_TRUE(Script().texts()[0].endsWith(QStringLiteral("File too large"))) << Script().texts()[0].toStdString();
        }
        // Reading the whole file would add about 1073741824 bytes to the counter, so a growth
        // below the limit proves it was not read whole.
        EXPECT_LT(BytesReadSoFar() - before, kMaxDataFileBytes);
        // The file is still exactly the grown size, so neither command wrote over or truncated it.
        EXPECT_EQ(QFileInfo(path).size(), kHuge) << "left as it was";
        QFile::remove(path);
    }
}

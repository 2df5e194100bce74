// The files the program makes under names of its own in the program folder,
// a folder others may be able to write: a link put in the place of one
// must not have the program truncate or replace a file of whoever runs it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "core/run/ModelRun.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "results/PlotSettings.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"

namespace {

QStringList Entries(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

const QByteArray kPrecious = "a file of the user's own\n";

bool SaveDefaultPreferences() { return SavePreferences(PreferenceData{}); }

bool SaveDefaultPlotSettings() {
    PlotSettings plot;
    DefaultPlotSettings(plot);
    return SavePlotSettings(plot);
}

bool WriteDefaultRevertFile() {
    const UserData u{};
    ResultData r;
    InitResults(r);
    return WriteRevertFile(u, r, QString());
}

}  // namespace

TEST(FixedNameLinksTest, ALinkInTheProgramFolderKeepsItsTargetWhole) {
    struct Place {
        const char* what;
        QString name;
        // Whether the link must be another user's: one of the user's own
        // is theirs to follow.
        bool foreign;
        bool message;  // the refusal is said in a box
        std::function<bool()> act;
        bool succeeds;
    };
    const QString ini = ProgramName() + QStringLiteral(".ini");
    const Place places[] = {
        {"the writable-folder probe", QStringLiteral(".tolmex-write-test"), false, false,
         [] { return !SettingsFolder().isEmpty(); }, true},
        {"the settings file, saving the preferences", ini, true, true, SaveDefaultPreferences, false},
        {"the settings file, saving the plot settings", ini, true, true, SaveDefaultPlotSettings, false},
        {"the revert file", ProgramName() + QStringLiteral(".rvt"), true, false, WriteDefaultRevertFile, false},
    };
    const bool root = ::geteuid() == 0;
    QStringList skipped;
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        if (p.foreign && !root) {
            skipped << QLatin1String(p.what);  // only the superuser can give a link to someone else
            continue;
        }
        TempProgramFolder folder{QStringList()};
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("precious.txt"));
        ASSERT_TRUE(WriteFileBytes(target, kPrecious));
        const QString link = folder.file(p.name);
        QStringList entries = Entries(folder.path()) << p.name;
        entries.sort();
        ASSERT_TRUE(QFile::link(target, link));
        if (p.foreign) {
            ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
        }
        Script().reset();
        if (p.message) Script().answer(MsgResult::OK);

        EXPECT_EQ(p.act(), p.succeeds);
        EXPECT_EQ(ReadFileBytes(target), kPrecious);
        EXPECT_EQ(Entries(elsewhere.path()), QStringList{QStringLiteral("precious.txt")});
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(Entries(folder.path()), entries) << "nothing else left behind";
        if (p.message) {
            const QStringList texts = Script().texts();
            EXPECT_EQ(texts.size(), 1);
            EXPECT_TRUE(texts.value(0).contains(QStringLiteral("symbolic link of another user")))
                << texts.value(0).toStdString();
        }
    }
    // The probe still finds the folder writable.
    TempProgramFolder folder{QStringList()};
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("nowhere")), folder.file(QStringLiteral(".tolmex-write-test"))));
    EXPECT_EQ(SettingsFolder(), folder.path());
    // And without a link in their way the saves are made.
    EXPECT_TRUE(SaveDefaultPreferences());
    EXPECT_TRUE(SaveDefaultPlotSettings());
    EXPECT_TRUE(WriteDefaultRevertFile());
    if (!skipped.isEmpty()) GTEST_SKIP() << "another user's link needs the superuser: " << skipped.join(", ").toStdString();
}

// A settings file the user keeps elsewhere through a link of their own is
// still read and written there.
TEST(FixedNameLinksTest, TheUsersOwnLinkIsFollowed) {
    TempProgramFolder folder{QStringList()};
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("mine.ini"));
    ASSERT_TRUE(WriteFileBytes(target, "[Preferences]\r\nUnits=1\r\n"));
    ASSERT_TRUE(QFile::link(target, SettingsFile()));
    PreferenceData p;
    LoadPreferences(p);
    EXPECT_EQ(p.Units, 1);
    p.DepUnitsNum = 3;
    ASSERT_TRUE(SavePreferences(p));
    EXPECT_TRUE(QFileInfo(SettingsFile()).isSymLink());
    EXPECT_TRUE(ReadFileBytes(target).contains("DepUnitsNum=3\r\n"));
    EXPECT_EQ(Entries(elsewhere.path()), QStringList{QStringLiteral("mine.ini")});
}

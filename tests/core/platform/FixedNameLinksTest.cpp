// The files the program makes under names of its own in the program folder,
// a folder others may be able to write: a link put in the place of one
// must not have the program truncate or replace a file of whoever runs it.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "core/run/ModelRun.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "results/PlotSettings.h"
#include "support/ChildProcess.h"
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

namespace {

mode_t NewFileModeOfTheUser() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t OwnerOf(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// Preferences and plot settings that differ from the defaults, with a user
// library in a folder of whoever wrote them.
const QByteArray kTheirSettings =
    "[Preferences]\r\nUnits=1\r\nUserLib=/home/other/theirs.db\r\n[Plot Settings]\r\nXlog=1\r\n";

}  // namespace

// Another user who can write the program folder must not choose the user's
// settings (a user library in that user's folder, where the user's entries
// would go): a settings file of anyone else's, or reached through anyone
// else's link, is not read. Start-up says so once and goes on with the
// defaults; a save then makes the file the user's own, with the mode a new
// file of the user's gets, never the other user's.
TEST(FixedNameLinksTest, OnlyTheUsersOwnSettingsFileIsRead) {
    enum class Owner { User, Other, OthersLink, OthersDanglingLink };
    const struct Case {
        const char* what;
        Owner owner;
        const char* said;  // part of the one message; nullptr: read, nothing said
        bool saved;
    } cases[] = {
        {"the user's own file", Owner::User, nullptr, true},
        {"another user's file", Owner::Other, "belongs to another user", true},
        {"another user's link to a file of the user's", Owner::OthersLink, "symbolic link of another user", false},
        {"another user's link to nothing", Owner::OthersDanglingLink, "symbolic link of another user", false},
    };
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to someone else";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempProgramFolder folder{QStringList()};
        QTemporaryDir elsewhere;
        const QString ini = SettingsFile();
        const QString target = elsewhere.filePath(QStringLiteral("settings.ini"));
        switch (c.owner) {
            case Owner::User:
            case Owner::Other: ASSERT_TRUE(WriteFileBytes(ini, kTheirSettings)); break;
            case Owner::OthersLink: ASSERT_TRUE(WriteFileBytes(target, kTheirSettings)); [[fallthrough]];
            case Owner::OthersDanglingLink: ASSERT_TRUE(QFile::link(target, ini)); break;
        }
        // Modes that a new file of the user's does not get.
        if (c.owner == Owner::User) {
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0600), 0);
        }
        if (c.owner == Owner::Other) {
            ASSERT_EQ(::chown(QFile::encodeName(ini).constData(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0666), 0);
        }
        if (c.owner == Owner::OthersLink || c.owner == Owner::OthersDanglingLink) {
            ASSERT_EQ(::lchown(QFile::encodeName(ini).constData(), 65534, 65534), 0);
        }
        Script().reset();
        if (c.said) Script().answer(MsgResult::OK);

        // The two reads of start-up.
        PreferenceData prefs;
        LoadPreferences(prefs);
        PlotSettings plot;
        DefaultPlotSettings(plot);
        LoadPlotSettings(plot);
        EXPECT_EQ(prefs.Units, c.said ? 0 : 1);
        EXPECT_EQ(prefs.UserLib, c.said ? DefaultUserLib() : QStringLiteral("/home/other/theirs.db"));
        EXPECT_EQ(plot.Xlog, c.said ? 0 : 1);
        const QStringList texts = Script().texts();
        ASSERT_EQ(texts.size(), c.said ? 1 : 0) << texts.join(QLatin1Char('|')).toStdString();
        if (c.said) {
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error opening file: ") + ini + QLatin1Char('\r')))
                << texts[0].toStdString();
            EXPECT_TRUE(texts[0].contains(QLatin1String(c.said))) << texts[0].toStdString();
        }

        Script().reset();
        if (!c.saved) Script().answer(MsgResult::OK);
        prefs.DepUnitsNum = 3;
        EXPECT_EQ(SavePreferences(prefs), c.saved);
        if (c.saved) {
            EXPECT_FALSE(QFileInfo(ini).isSymLink());
            EXPECT_EQ(OwnerOf(ini), ::geteuid());
            EXPECT_EQ(ModeOf(ini), c.owner == Owner::User ? mode_t(0600) : NewFileModeOfTheUser());
            const QByteArray saved = ReadFileBytes(ini);
            EXPECT_TRUE(saved.contains("DepUnitsNum=3\r\n"));
            EXPECT_EQ(saved.contains("theirs.db"), c.owner == Owner::User) << "nothing of another user's kept";
            PreferenceData back;
            Script().reset();
            LoadPreferences(back);
            EXPECT_EQ(back.DepUnitsNum, 3);
            EXPECT_EQ(Script().texts(), QStringList()) << "the user's own file now";
        } else {
            EXPECT_TRUE(QFileInfo(ini).isSymLink());
            EXPECT_EQ(Entries(elsewhere.path()),
                      c.owner == Owner::OthersLink ? QStringList{QStringLiteral("settings.ini")} : QStringList());
            if (c.owner == Owner::OthersLink) {
                EXPECT_EQ(ReadFileBytes(target), kTheirSettings);
            }
        }
    }
}

// A settings file of the system's (the superuser's, one the administrator
// put there) is read by every user.
TEST(FixedNameLinksTest, TheSystemsSettingsFileIsRead) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can make a file of the system's";
    TempProgramFolder folder{QStringList()};
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), kTheirSettings));
    ASSERT_EQ(::chmod(QFile::encodeName(SettingsFile()).constData(), 0644), 0);
    const ChildResult r = RunInChild(
        [](QString& report) {
            Script().reset();
            PreferenceData prefs;
            LoadPreferences(prefs);
            report = QStringLiteral("%1 %2 %3").arg(prefs.Units).arg(prefs.UserLib).arg(Script().texts().join('|'));
            return prefs.Units == 1 && Script().texts().isEmpty();
        },
        true);
    EXPECT_TRUE(r.exited && r.code == 0) << r.report.toStdString();
}

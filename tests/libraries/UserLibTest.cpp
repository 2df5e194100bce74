#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <dirent.h>
#include <functional>
#include <limits>
#include <tuple>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/Startup.h"
#include "core/platform/AppState.h"
#include "support/ChildProcess.h"
#include "support/DamagedNames.h"
#include "support/FileBytes.h"
#include "support/QtPrinters.h"
#include "support/UserLibFixture.h"

namespace {

const QString kCreate = QStringLiteral("User Library does not exist. Create?");
const QString kNotLib = QStringLiteral("Selected file is not an TOLMEX User Library. Check Preferences");
const QString kWrongVersion = QStringLiteral("The TOLMEX User Library file is the wrong version.");

void WriteFile(const QString& path, const QByteArray& bytes) { ASSERT_TRUE(WriteFileBytes(path, bytes)); }

// A database holding only an Info table of these columns and, when given,
// this row.
auto Info(const char* columns, const char* row = nullptr) {
    return [=](UserLibTest* t) {
        QStringList sql{QStringLiteral("CREATE TABLE Info (%1)").arg(QLatin1String(columns))};
        if (row) sql << QStringLiteral("INSERT INTO Info VALUES (%1)").arg(QLatin1String(row));
        UserLibTest::ExecOn(t->LibPath(), sql);
    };
}

QByteArray Blob(const std::vector<float>& values) { return PutFieldArray(values.data(), int(values.size())); }

// The names a picker lists, read the way it reads them.
QStringList PickerNames(const QString& table) {
    QStringList names;
    ListUserEntries(table, names);
    return names;
}

}  // namespace

// ---- Opening and checking

struct OpenCase {
    const char* name;
    std::function<void(UserLibTest*)> make;  // builds the file at LibPath(), if any
    std::vector<MsgResult> answers;
    QString text;  // the one box shown (the first, when several)
    MsgIcon icon;
    bool opened;
    bool fileAfter;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenUserLibraryTest : public UserLibTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenUserLibraryTest, ShowsItsMessageAndHandsBackNothingOnFailure) {
    const OpenCase& c = GetParam();
    if (c.make) c.make(this);
    const QByteArray before = QFileInfo::exists(LibPath()) ? ReadFileBytes(LibPath()) : QByteArray();
    for (MsgResult r : c.answers) Script().answer(r);

    Database db;
    EXPECT_EQ(OpenUserLibrary(db), c.opened ? -1 : 0);
    EXPECT_EQ(db.isOpen(), c.opened);
    ASSERT_FALSE(Script().prompts().isEmpty());
    EXPECT_EQ(Script().prompts().first().text, c.text);
    EXPECT_EQ(Script().prompts().first().icon, c.icon);
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(QFileInfo::exists(LibPath()), c.fileAfter);
    if (!c.opened && c.fileAfter) {
        EXPECT_EQ(ReadFileBytes(LibPath()), before) << "a refused file is left as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUserLibraryTest,
    ::testing::Values(
        OpenCase{"NoFileCreate", nullptr, {MsgResult::OK}, kCreate, MsgIcon::Question, true, true},
        OpenCase{"NoFileCancel", nullptr, {MsgResult::Cancel}, kCreate, MsgIcon::Question, false, false},
        OpenCase{"PlainText",
                 [](UserLibTest* t) { WriteFile(t->LibPath(), "DBName=TOLMEX User Library\r\nVersion=1\r\n"); },
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"EmptyFile", [](UserLibTest* t) { WriteFile(t->LibPath(), QByteArray()); }, {MsgResult::OK}, kNotLib,
                 MsgIcon::Exclamation, false, true},
        OpenCase{"NoInfo",
                 [](UserLibTest* t) { UserLibTest::ExecOn(t->LibPath(), {"CREATE TABLE Aircraft (Name TEXT)"}); },
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"InfoWithoutVersion",
                 Info("DBName TEXT", "'TOLMEX User Library'"),
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"InfoWithoutDBName",
                 Info("Version SMALLINT", "1"),
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"InfoWithoutRow",
                 Info("DBName TEXT, Version SMALLINT"),
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"DBNameInOtherCase",
                 Info("DBName TEXT, Version SMALLINT", "'tolmex user library', 1"),
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"MainLibrary",
                 [](UserLibTest* t) {
                     QFile::copy(QDir(TempProgramFolder::BuildFolder()).filePath(QStringLiteral("tolmex.db")),
                                 t->LibPath());
                 },
                 {MsgResult::OK}, kNotLib, MsgIcon::Exclamation, false, true},
        OpenCase{"Version2",
                 Info("DBName TEXT, Version SMALLINT", "'TOLMEX User Library', 2"),
                 {MsgResult::OK}, kWrongVersion, MsgIcon::None, false, true},
        OpenCase{"DamagedDatabase",
                 [](UserLibTest* t) {
                     t->MakeLibrary();
                     // Keep the header, wreck the schema page behind it.
                     QByteArray bytes = ReadFileBytes(t->LibPath());
                     for (qsizetype i = 100; i < std::min<qsizetype>(bytes.size(), 4096); ++i) bytes[i] = char(0xA5);
                     WriteFile(t->LibPath(), bytes);
                 },
                 {MsgResult::OK}, QStringLiteral("Error 11, database disk image is malformed"), MsgIcon::None, false,
                 true}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

TEST_F(UserLibTest, ANewLibraryHoldsOnlyItsInfoRow) {
    Script().answer(MsgResult::OK);
    {
        Database db;
        ASSERT_TRUE(OpenUserLibrary(db));
    }
    EXPECT_EQ(Tables(), QStringList{QStringLiteral("Info")});
    EXPECT_EQ(Columns(QStringLiteral("Info")), (QStringList{QStringLiteral("DBName"), QStringLiteral("Version")}));
    const auto rows = Rows(QStringLiteral("SELECT DBName, Version FROM Info"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("TOLMEX User Library"));
    EXPECT_EQ(rows[0][1].toInt(), 1);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("userlib.db")})
        << "nothing but the library is left in the folder";
}

TEST_F(UserLibTest, ReadOnlyUnlessAskedForWriting) {
    MakeLibrary();
    {
        Database db;
        ASSERT_TRUE(OpenUserLibrary(db));
        EXPECT_FALSE(QSqlQuery(db.db()).exec(QStringLiteral("CREATE TABLE t (x)")));
    }
    Database db;
    ASSERT_TRUE(OpenUserLibrary(db, true));
    EXPECT_TRUE(QSqlQuery(db.db()).exec(QStringLiteral("CREATE TABLE t (x)")));
}

TEST_F(UserLibTest, ACreationThatFailsLeavesNothingBehind) {
    const QString gone = folder.file(QStringLiteral("gone"));
    Prefs.UserLib = QDir(gone).filePath(QStringLiteral("userlib.db"));
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Database db;
    EXPECT_FALSE(OpenUserLibrary(db));
    EXPECT_EQ(Script().texts(), (QStringList{kCreate, QStringLiteral("The User Library %1 cannot be created. Its folder %2 "
                                                                     "does not take a new file: No such file or "
                                                                     "directory.")
                                                          .arg(Prefs.UserLib, gone)}));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// Any legal name is created: the temporary name it is built under is short,
// so the temporary file and SQLite's journal beside it stay within the file
// system's 255 bytes. A name that leaves no room for the library's own
// journal is read, and a write says in words why it cannot be made.
TEST_F(UserLibTest, NamesUpToTheFileSystemsLimitAreCreated) {
    struct Case {
        int bytes;
        bool writable;
    };
    for (const Case c : {Case{100, true}, Case{240, true}, Case{247, true}, Case{248, false}, Case{255, false}}) {
        SCOPED_TRACE(c.bytes);
        Script().reset();
        const QString name = QString(c.bytes - 3, QLatin1Char('u')) + QStringLiteral(".db");
        Prefs.UserLib = folder.file(name);
        Script().answer(MsgResult::OK);
        {
            Database db;
            EXPECT_TRUE(OpenUserLibrary(db)) << Script().texts().join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        if (c.writable) {
            EXPECT_TRUE(SaveUserAircraft(SampleAircraft()));
            EXPECT_EQ(Script().texts(), QStringList{kCreate});
        } else {
            Script().answer(MsgResult::OK);
            EXPECT_FALSE(SaveUserAircraft(SampleAircraft()));
            ASSERT_EQ(Script().texts().size(), 2);
            EXPECT_EQ(Script().texts()[1],
                      QStringLiteral("The User Library cannot be changed: its file name is %1 bytes long, and the "
                                     "journal the database keeps beside it while writing would be %2, beyond the 255 "
                                     "the file system allows. Choose a name of at most 247 bytes in the Preferences.")
                          .arg(c.bytes)
                          .arg(c.bytes + 8));
        }
        AircraftData read;
        EXPECT_EQ(ReadUserAircraft(FixedText(QStringLiteral("Air Tractor AT-401"), kNameWidth), read) != 0, c.writable);
        QFile::remove(Prefs.UserLib);
    }
}

// A named pipe or a device under the library's name, or in the place of the
// journal SQLite keeps beside it, is refused at once: the database would
// wait on the pipe for a writer, or on the kernel's message device for the
// next message, for ever. So is a file of the kernel's own file systems,
// which looks regular but may block just the same (the kernel's message
// file), also behind a link. Each case runs in a child that an alarm ends
// should it wait.
TEST_F(UserLibTest, ALibraryThatIsNoRegularFileIsRefusedAtOnce) {
    struct Case {
        const char* name;
        QString path;     // Prefs.UserLib
        QString special;  // made a named pipe first, if given
        QString text;
    };
    const QString notRegular = QStringLiteral("Error 1, Not a regular file");
    const QString kernelFile = notRegular + QStringLiteral(": a file of the kernel's %1 file system");
    MakeLibrary();
    const QString link = folder.file(QStringLiteral("messages.db"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/kmsg"), link));
    const Case cases[] = {
        {"KernelMessageFile", QStringLiteral("/proc/kmsg"), QString(), kernelFile.arg(QStringLiteral("proc"))},
        {"LinkToKernelMessageFile", link, QString(), kernelFile.arg(QStringLiteral("proc"))},
        {"ProcFile", QStringLiteral("/proc/self/status"), QString(), kernelFile.arg(QStringLiteral("proc"))},
        {"SysFile", QStringLiteral("/sys/kernel/address_bits"), QString(), kernelFile.arg(QStringLiteral("sysfs"))},
        {"Pipe", folder.file(QStringLiteral("pipe.db")), folder.file(QStringLiteral("pipe.db")), notRegular},
        {"Zeros", QStringLiteral("/dev/zero"), QString(), notRegular},
        {"KernelMessages", QStringLiteral("/dev/kmsg"), QString(), notRegular},
        {"PipeAsJournal", LibPath(), LibPath() + QStringLiteral("-journal"),
         notRegular + QStringLiteral(": userlib.db-journal")},
        {"PipeAsWriteAheadLog", LibPath(), LibPath() + QStringLiteral("-wal"),
         notRegular + QStringLiteral(": userlib.db-wal")},
    };
    for (const Case& c : cases) {
        for (const bool writing : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (writing ? " for writing" : ""));
            if (!QFileInfo::exists(c.path) && c.special.isEmpty()) continue;  // no such file here
            if (!c.special.isEmpty() && !QFileInfo::exists(c.special)) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(c.special).constData(), 0600), 0);
            }
            Prefs.UserLib = c.path;
            const ChildResult r = RunInChild([writing](QString& report) {
                ::alarm(10);
                Script().answer(MsgResult::OK);
                Database db;
                const bool opened = OpenUserLibrary(db, writing);
                report = Script().texts().join('\n');
                return !opened;
            });
            EXPECT_TRUE(r.exited) << "waited until the alarm";
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.report, c.text);
            if (!c.special.isEmpty() && c.special != c.path && writing) QFile::remove(c.special);
        }
    }
}

namespace {

QStringList EntriesOf(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

}  // namespace

// The library's name may be taken by a symbolic link, as in a program
// folder others can write. One of another user's is never followed, so
// nobody can have the library made or written where the link points, in a
// file of whoever runs the program; the user's own link is followed, also
// to make the library where it points.
TEST_F(UserLibTest, ALinkInTheLibrarysPlaceIsFollowedOnlyWhenItIsTheUsersOwn) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    struct Case {
        const char* name;
        bool dangling;  // else it names a user library of the user's, holding "Mine"
        bool foreign;
    };
    const Case cases[] = {
        {"AnotherUsersDanglingLink", true, true},
        {"AnotherUsersLinkToTheUsersLibrary", false, true},
        {"TheUsersDanglingLink", true, false},
        {"TheUsersLinkToTheirLibrary", false, false},
    };
    const QString refused = QStringLiteral("The User Library %1 cannot be used. The file is a symbolic link of another "
                                           "user, which is not followed.")
                                .arg(LibPath());
    const QString mine = FixedText(QStringLiteral("Mine"), kNameWidth);
    const QString added = FixedText(QStringLiteral("New"), kNameWidth);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("mine.db"));
        if (!c.dangling) {
            Prefs.UserLib = target;
            MakeLibrary();
            ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Mine"))));
            Prefs.UserLib = LibPath();
        }
        const QByteArray before = ReadFileBytes(target);
        const QStringList elsewhereBefore = EntriesOf(elsewhere.path());
        QFile::remove(LibPath());
        ASSERT_TRUE(QFile::link(target, LibPath()));
        if (c.foreign) {
            ASSERT_EQ(::lchown(QFile::encodeName(LibPath()).constData(), 65534, 65534), 0);
        }
        Script().reset();
        // Two refusals, or the offer to create the library, or nothing.
        for (int i = c.foreign ? 2 : int(c.dangling); i > 0; --i) Script().answer(MsgResult::OK);

        const QStringList listed = PickerNames(kUserAircraftTable);
        const bool saved = SaveUserAircraft(SampleAircraft(QStringLiteral("New")));

        EXPECT_TRUE(QFileInfo(LibPath()).isSymLink());
        EXPECT_EQ(EntriesOf(folder.path()), QStringList{QStringLiteral("userlib.db")}) << "nothing else left behind";
        if (c.foreign) {
            EXPECT_EQ(Script().texts(), (QStringList{refused, refused}));
            EXPECT_TRUE(listed.isEmpty());
            EXPECT_FALSE(saved);
            EXPECT_EQ(QFileInfo::exists(target), !c.dangling);
            EXPECT_EQ(ReadFileBytes(target), before);
            EXPECT_EQ(EntriesOf(elsewhere.path()), elsewhereBefore);
            continue;
        }
        EXPECT_EQ(Script().texts(), c.dangling ? QStringList{kCreate} : QStringList());
        EXPECT_EQ(listed, c.dangling ? QStringList() : QStringList{mine});
        EXPECT_TRUE(saved);
        EXPECT_EQ(StoredNames(kUserAircraftTable), c.dangling ? QStringList{added} : (QStringList{mine, added}))
            << "kept where the link points";
        EXPECT_EQ(EntriesOf(elsewhere.path()), QStringList{QStringLiteral("mine.db")});
    }
}

// SQLite never opens its journal through a link, so a link planted in the
// journal's place leaves the library unusable: the box says so, and where.
TEST_F(UserLibTest, ALinkWhereTheJournalGoesIsNamed) {
    MakeLibrary();
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
    const QString journal = LibPath() + QStringLiteral("-journal");
    const QString text = QStringLiteral("Error 1, A symbolic link stands where the database keeps its journal, and the "
                                        "database does not follow it: ") +
                         journal;
    QTemporaryDir elsewhere;
    const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("precious.txt"));
    for (const bool dangling : {true, false}) {
        SCOPED_TRACE(dangling ? "dangling" : "to a file of the user's");
        if (!dangling) {
            ASSERT_TRUE(WriteFileBytes(target, "a file of the user's own\n"));
        }
        ASSERT_TRUE(QFile::link(target, journal));
        const QByteArray before = ReadAll();
        Script().reset();
        for (int i = 0; i < 2; ++i) Script().answer(MsgResult::OK);
        EXPECT_TRUE(PickerNames(kUserAircraftTable).isEmpty());
        EXPECT_FALSE(SaveUserAircraft(SampleAircraft(QStringLiteral("New"))));
        EXPECT_EQ(Script().texts(), (QStringList{text, text})) << Script().texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(ReadAll(), before);
        EXPECT_EQ(ReadFileBytes(target), dangling ? QByteArray() : QByteArray("a file of the user's own\n"));
        EXPECT_EQ(QFileInfo::exists(target), !dangling);
        QFile::remove(journal);
    }
    Script().reset();
    EXPECT_EQ(PickerNames(kUserAircraftTable), QStringList{FixedText(QStringLiteral("Kept"), kNameWidth)});
}

namespace {

// What a folder holds, file by file: its bytes, or where its link points,
// and its mode.
QMap<QString, QString> Snapshot(const QString& folder) {
    QMap<QString, QString> out;
    for (const QString& name : EntriesOf(folder)) {
        const QString path = QDir(folder).filePath(name);
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        const QString what = S_ISLNK(st.st_mode) ? QStringLiteral("link to ") + QFile::symLinkTarget(path)
                                                 : QString::fromLatin1(ReadFileBytes(path).toHex());
        out.insert(name, QStringLiteral("%1 %2").arg(st.st_mode & 07777, 0, 8).arg(what));
    }
    return out;
}

// Runs the hook once, for the first open with FileLinks::Refused of a name
// that matches.
class OpenHook {
public:
    OpenHook(std::function<bool(const QString&)> matches, std::function<void(const QString&)> act) {
        SetBeforeNoLinkOpen([matches, act, this](const QString& path) {
            if (m_ran || !matches(path)) return;
            m_ran = true;
            m_path = path;
            act(path);
        });
    }
    ~OpenHook() { SetBeforeNoLinkOpen(nullptr); }
    bool ran() const { return m_ran; }
    QString path() const { return m_path; }

private:
    bool m_ran = false;
    QString m_path;
};

}  // namespace

// Another user who may write the program folder can give the name the
// library was checked under to a link at any moment: the library's own
// name, or the temporary name a new library is made under. Here the name is
// swapped just before the database opens it, after every check of the
// program's own: the database refuses the link, the box says so, and
// nothing the link points at is made, written or has its mode changed (a
// private file stays 0600, another database of the user's gains no table,
// another library no entry, a dangling link's target is not created).
TEST_F(UserLibTest, ANameGivenToALinkJustBeforeTheOpenIsNotFollowed) {
    enum class Victim { Library, Database, PrivateFile, Nothing };
    struct Case {
        const char* name;
        bool creating;  // the library is made (its temporary name is swapped), else saved to
        Victim victim;
    };
    const Case cases[] = {
        {"SavingIntoAnotherLibrary", false, Victim::Library},
        {"SavingThroughADanglingLink", false, Victim::Nothing},
        {"CreatingInAnotherDatabase", true, Victim::Database},
        {"CreatingInAPrivateFile", true, Victim::PrivateFile},
        {"CreatingThroughADanglingLink", true, Victim::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir elsewhere, aside;
        const QString victim = QDir(elsewhere.path()).filePath(QStringLiteral("victim.db"));
        switch (c.victim) {
        case Victim::Library:
            Prefs.UserLib = victim;
            MakeLibrary();
            ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Other"))));
            break;
        case Victim::Database: ExecOn(victim, {QStringLiteral("CREATE TABLE Notes (Text)")}); break;
        case Victim::PrivateFile: ASSERT_TRUE(WriteFileBytes(victim, QByteArray())); break;
        case Victim::Nothing: break;
        }
        if (c.victim != Victim::Nothing) {
            ASSERT_EQ(::chmod(QFile::encodeName(victim).constData(), 0600), 0);
        }
        Prefs.UserLib = LibPath();
        QFile::remove(LibPath());
        if (!c.creating) {
            MakeLibrary();
            ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Mine"))));
        }
        const QMap<QString, QString> before = Snapshot(elsewhere.path());
        OpenHook hook(
            [&](const QString& path) {
                return c.creating ? QFileInfo(path).fileName().startsWith(QStringLiteral(".tolmex-")) : path == LibPath();
            },
            [&](const QString& path) {
                ASSERT_TRUE(QFile::rename(path, QDir(aside.path()).filePath(QStringLiteral("moved"))));
                ASSERT_TRUE(QFile::link(victim, path));
            });
        Script().reset();
        if (c.creating) Script().answer(MsgResult::OK);  // "Create?"
        Script().answer(MsgResult::OK);

        EXPECT_FALSE(SaveUserAircraft(SampleAircraft(QStringLiteral("New"))));

        EXPECT_TRUE(hook.ran());
        const QString text =
            c.creating ? QStringLiteral("The User Library %1 cannot be created. Its temporary file %2 was replaced by a "
                                        "symbolic link while the library was being made, which is not followed.")
                             .arg(LibPath(), hook.path())
                       : QStringLiteral("The User Library %1 cannot be used. The file was replaced by a symbolic link "
                                        "while it was being opened, which is not followed.")
                             .arg(LibPath());
        EXPECT_EQ(Script().texts(), c.creating ? (QStringList{kCreate, text}) : QStringList{text});
        EXPECT_EQ(Snapshot(elsewhere.path()), before) << "nothing where the link points changed";
        EXPECT_EQ(EntriesOf(folder.path()), c.creating ? QStringList() : QStringList{QStringLiteral("userlib.db")})
            << "no temporary file left behind";
    }
}

// A link put in the journal's place (or, for a write-ahead log, its shared
// memory's) after the library was checked and opened: the write that would
// open it through the link fails, and the box names the file the database
// does not follow in the words the open uses.
TEST_F(UserLibTest, ALinkPutWhereTheJournalGoesAfterTheOpenIsNamed) {
    struct Case {
        const char* name;
        bool wal;
        const char* suffix;
        const char* what;
    };
    const Case cases[] = {
        {"a rollback journal", false, "-journal", "its journal"},
        {"a write-ahead log's shared memory", true, "-shm", "the shared memory of its journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeLibrary();
        if (c.wal) Exec({QStringLiteral("PRAGMA journal_mode = WAL")});
        ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
        const QString side = LibPath() + QLatin1String(c.suffix);
        QTemporaryDir elsewhere;
        const QString target = QDir(elsewhere.path()).filePath(QStringLiteral("precious.txt"));
        OpenHook hook([this](const QString& path) { return path == LibPath(); },
                      [&](const QString&) { ASSERT_TRUE(QFile::link(target, side)); });
        const QByteArray before = ReadAll();
        Script().reset();
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(SaveUserAircraft(SampleAircraft(QStringLiteral("New"))));
        EXPECT_TRUE(hook.ran());
        EXPECT_EQ(Script().texts().join(QLatin1Char('\n')).toStdString(),
                  QStringLiteral("Error 14, unable to open database file: A symbolic link stands where the database "
                                 "keeps %1, and the database does not follow it: %2")
                      .arg(QLatin1String(c.what), side)
                      .toStdString());
        EXPECT_EQ(ReadAll(), before);
        EXPECT_FALSE(QFileInfo::exists(target)) << "nothing made where the link points";
        QFile::remove(side);
        QFile::remove(LibPath());
    }
}

// Every refusal of a library the database cannot open says which file and
// what is wrong with it, at once: nothing is offered for creation that could
// not be made, and no bare "unable to open database file" is left to
// puzzle over. The file, and everything beside it, is left as it was.
TEST_F(UserLibTest, ARefusalNamesTheFileAndWhatIsWrong) {
    QTemporaryDir elsewhere;
    const QString privateFile = QDir(elsewhere.path()).filePath(QStringLiteral("private.txt"));
    ASSERT_TRUE(WriteFileBytes(privateFile, "the user's own\n"));
    const QString most = QString::number(LongestDatabasePath());
    // A path of the given bytes in folders below the test's own, named
    // "userlib.db" or as given; the folders made or not.
    ASSERT_EQ(NameInResolvedFolder(LibPath()), LibPath()) << "the test's folder is reached through no link";
    const auto longPath = [this](qsizetype bytes, bool makeFolders, const QString& name = QStringLiteral("userlib.db")) {
        QString dir = folder.path();
        qsizetype remaining = bytes - (dir.size() + 1 + name.size());
        while (remaining > 0) {
            qsizetype length = std::min<qsizetype>(200, remaining - 1);
            if (remaining - 1 - length == 1) --length;  // no room left for a bare slash
            dir += QLatin1Char('/') + QString(length, QLatin1Char('d'));
            remaining -= length + 1;
        }
        if (makeFolders) QDir().mkpath(dir);
        return dir + QLatin1Char('/') + name;
    };
    const auto plainLibrary = [this](const QString& to) {
        Prefs.UserLib = folder.file(QStringLiteral("plain.db"));
        MakeLibrary();
        QFile::rename(Prefs.UserLib, to);
    };
    const QString schema = QStringLiteral("The User Library %1 holds what no user library holds: %2. Its entries have no "
                                          "row numbers to tell them apart, so the file is not used. Check Preferences");
    struct Case {
        const char* name;
        std::function<QString()> make;                   // gives the library's path
        std::function<QString(const QString&)> text;     // the box, for that path
    };
    const Case cases[] = {
        {"ALinkAsTheSharedMemoryOfItsJournal",
         [&] {
             MakeLibrary();
             Exec({QStringLiteral("PRAGMA journal_mode = WAL")});
             QFile::link(privateFile, LibPath() + QStringLiteral("-shm"));
             return LibPath();
         },
         [](const QString& path) {
             return QStringLiteral("Error 1, A symbolic link stands where the database keeps the shared memory of its "
                                   "journal, and the database does not follow it: %1-shm")
                 .arg(path);
         }},
        {"APathBeyondTheDatabasesLimit",
         [&] {
             const QString path = longPath(LongestDatabasePath() + 1, true);
             plainLibrary(path);
             return path;
         },
         [&](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. Its path is %2 bytes long, beyond the %3 the "
                                   "database opens. Choose a shorter path in the Preferences.")
                 .arg(path)
                 .arg(LongestDatabasePath() + 1)
                 .arg(most);
         }},
        {"AMissingFileBeyondTheDatabasesLimit", [&] { return longPath(600, true); },
         [&](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. Its path is 600 bytes long, beyond the %2 the "
                                   "database opens. Choose a shorter path in the Preferences.")
                 .arg(path, most);
         }},
        {"APathBeyondTheSystemsLimit", [&] { return longPath(4200, false); },
         [&](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. Its path is 4200 bytes long, beyond the %2 the "
                                   "database opens. Choose a shorter path in the Preferences.")
                 .arg(path, most);
         }},
        {"NoRoomForTheTemporaryName", [&] { return longPath(LongestDatabasePath() - 2, true, QStringLiteral("a.db")); },
         [&](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. Its path is %2 bytes long, and the library is "
                                   "made under a temporary name beside it, a path of %3 bytes, beyond the %4 the "
                                   "database opens. Choose a shorter path in the Preferences.")
                 .arg(path)
                 .arg(LongestDatabasePath() - 2)
                 .arg(LongestDatabasePath() + 8)
                 .arg(most);
         }},
        {"ANameBeyondTheFileSystemsLimit", [&] { return folder.file(QString(256, QLatin1Char('u'))); },
         [](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. Its file name is 256 bytes long, beyond the "
                                   "255 the file system allows. Choose a shorter name in the Preferences.")
                 .arg(path);
         }},
        {"AFolderInItsPlace",
         [&] {
             QDir().mkpath(LibPath());
             return LibPath();
         },
         [](const QString& path) {
             return QStringLiteral("The User Library %1 cannot be used. It is a folder, not a file.").arg(path);
         }},
        {"AWithoutRowidTable",
         [&] {
             MakeLibrary();
             Exec({QStringLiteral("CREATE TABLE Aircraft (Name TEXT PRIMARY KEY, Type, SemiSpan, TypSpeed, BiplSep, "
                                  "Weight, PlanArea, PropRPM, PropRad, EngVert, EngFwd, NumEng, EngHoriz, WingVert, "
                                  "BoomVert, BoomFwd) WITHOUT ROWID")});
             return LibPath();
         },
         [&](const QString& path) { return schema.arg(path, QStringLiteral("WITHOUT ROWID table \"Aircraft\"")); }},
        {"AWithoutRowidInfo",
         [&] {
             Exec({QStringLiteral("CREATE TABLE Info (DBName TEXT PRIMARY KEY, Version SMALLINT) WITHOUT ROWID"),
                   QStringLiteral("INSERT INTO Info VALUES ('TOLMEX User Library', 1)")});
             return LibPath();
         },
         [&](const QString& path) { return schema.arg(path, QStringLiteral("WITHOUT ROWID table \"Info\"")); }},
        {"AColumnNamedRowid",
         [&] {
             MakeLibrary();
             Exec({QStringLiteral("CREATE TABLE Dropsize (rowid TEXT, Name, NumDrop, Diam, MassFrac)")});
             return LibPath();
         },
         [&](const QString& path) { return schema.arg(path, QStringLiteral("column \"rowid\" of table \"Dropsize\"")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        QDir().mkpath(folder.path());
        const QString path = c.make();
        Prefs.UserLib = path;
        const QMap<QString, QString> before = Snapshot(folder.path()), beforeElsewhere = Snapshot(elsewhere.path());
        const QByteArray bytes = ReadFileBytes(path);
        Script().reset();
        Script().answer(MsgResult::OK);
        Script().answer(MsgResult::OK);

        EXPECT_TRUE(PickerNames(kUserAircraftTable).isEmpty());
        EXPECT_FALSE(SaveUserAircraft(SampleAircraft()));

        EXPECT_EQ(Script().texts(), QStringList(2, c.text(path)));
        EXPECT_EQ(Snapshot(folder.path()), before);
        EXPECT_EQ(ReadFileBytes(path), bytes);
        EXPECT_EQ(Snapshot(elsewhere.path()), beforeElsewhere);
    }
}

namespace {

// Another user, in a child process, doing one thing to the program folder
// over and over until it is ended.
class Attacker {
public:
    explicit Attacker(const std::function<void()>& step) {
        m_pid = ::fork();
        if (m_pid != 0) return;
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        // Now and then a pause, so that some operations run unhindered.
        std::srand(unsigned(::getpid()));
        for (;;) {
            step();
            if (std::rand() % 4 == 0) ::usleep(useconds_t(std::rand() % 2000));
        }
    }
    ~Attacker() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

}  // namespace

// Not run by default: a measurement of races, not a fixed case. Another
// user swaps the names in a program folder both may write for links to
// files of the user, in a loop, while the program makes the library (its
// temporary name swapped), saves to it (its name swapped for a link to
// another library of the user's) and makes it where the name comes and
// goes as a dangling link. Each operation either goes through or is
// refused; none may change a file of the user's but the library. The
// counts are printed. Run as the superuser, so that the links are truly
// another user's:
//   tolmex_tests --gtest_also_run_disabled_tests --gtest_filter='*LinksSwappedInALoop*'
TEST_F(UserLibTest, DISABLED_LinksSwappedInALoopChangeNothingButTheLibrary) {
    if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can act as another user";
    constexpr int creations = 450, saves = 500, dangling = 800;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    QTemporaryDir elsewhere;
    const QString privateFile = QDir(elsewhere.path()).filePath(QStringLiteral("private.txt"));
    const QString otherDatabase = QDir(elsewhere.path()).filePath(QStringLiteral("other.db"));
    const QString otherLibrary = QDir(elsewhere.path()).filePath(QStringLiteral("library.db"));
    const QString nothing = QDir(elsewhere.path()).filePath(QStringLiteral("none.db"));
    const auto makeVictims = [&] {
        for (const QString& f : EntriesOf(elsewhere.path())) QFile::remove(QDir(elsewhere.path()).filePath(f));
        ASSERT_TRUE(WriteFileBytes(privateFile, "the user's own\n"));
        ExecOn(otherDatabase, {QStringLiteral("CREATE TABLE Notes (Text)")});
        Prefs.UserLib = otherLibrary;
        ASSERT_TRUE(CreateUserLibrary());
        ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Other"))));
        Prefs.UserLib = LibPath();
        for (const QString& f : {privateFile, otherDatabase, otherLibrary})
            ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0600), 0);
    };
    makeVictims();
    const QMap<QString, QString> victims = Snapshot(elsewhere.path());
    const QByteArray dir = QFile::encodeName(folder.path());
    const auto at = [&dir](const char* name) { return dir + '/' + name; };
    const QByteArray targets[] = {QFile::encodeName(privateFile), QFile::encodeName(otherDatabase),
                                  QFile::encodeName(nothing)};
    struct Tally {
        int done = 0, refused = 0, changed = 0;
    };
    // Each run of an operation: whether it went through; afterwards, a
    // change to any file of elsewhere is counted and undone. The boxes shown,
    // every one answered OK, are printed with their counts, the temporary
    // names made alike.
    const auto run = [&](int times, const std::function<bool(int)>& operation) {
        Tally t;
        QMap<QString, int> boxes;
        for (int i = 0; i < times; ++i) {
            Script().reset();
            Script().answerEveryBox(MsgResult::OK);
            (operation(i) ? t.done : t.refused)++;
            for (const QString& text : Script().texts())
                ++boxes[QString(text)
                            .replace(QRegularExpression(QStringLiteral("\\.tolmex-\\w{6}")), QStringLiteral(".tolmex-XXXXXX"))
                            .replace(folder.path(), QStringLiteral("<folder>"))];
            if (Snapshot(elsewhere.path()) != victims) {
                ++t.changed;
                makeVictims();
            }
        }
        Script().reset();
        for (auto b = boxes.cbegin(); b != boxes.cend(); ++b) std::printf("%6d x %s\n", b.value(), qPrintable(b.key()));
        return t;
    };
    const auto removeLibrary = [this] {
        for (const QString& f : EntriesOf(folder.path())) ::unlink(QFile::encodeName(folder.file(f)).constData());
    };

    Tally made;
    {
        int turn = 0;
        Attacker swapper([&] {
            DIR* d = ::opendir(dir.constData());
            if (!d) return;
            while (const dirent* e = ::readdir(d)) {
                if (std::strncmp(e->d_name, ".tolmex-", 8) != 0) continue;
                const QByteArray link = at(".swap");
                ::unlink(link.constData());
                if (::symlink(targets[turn++ % 3].constData(), link.constData()) == 0)
                    ::rename(link.constData(), (dir + '/' + e->d_name).constData());
            }
            ::closedir(d);
        });
        ASSERT_TRUE(swapper.running());
        made = run(creations, [&](int) {
            removeLibrary();
            return CreateUserLibrary() != 0;
        });
    }
    removeLibrary();
    MakeLibrary();
    Tally saved;
    {
        Attacker swapper([&] {
            const QByteArray link = at(".swap");
            ::unlink(link.constData());
            if (::symlink(QFile::encodeName(otherLibrary).constData(), link.constData()) != 0) return;
            if (::rename(at("userlib.db").constData(), at(".real").constData()) != 0) return;
            ::rename(link.constData(), at("userlib.db").constData());
            ::rename(at(".real").constData(), at("userlib.db").constData());
        });
        ASSERT_TRUE(swapper.running());
        saved = run(saves, [&](int i) { return SaveUserAircraft(SampleAircraft(QStringLiteral("E%1").arg(i))) != 0; });
    }
    removeLibrary();
    Tally through;
    {
        Attacker swapper([&] {
            const QByteArray link = at(".swap");
            ::unlink(link.constData());
            if (::symlink(QFile::encodeName(nothing).constData(), link.constData()) != 0) return;
            ::rename(link.constData(), at("userlib.db").constData());
            ::unlink(at("userlib.db").constData());
        });
        ASSERT_TRUE(swapper.running());
        through = run(dangling, [&](int) {
            Database db;
            return OpenUserLibrary(db, true) != 0;
        });
    }
    for (const auto& [what, t, times] : {std::tuple{"creations", made, creations}, {"saves", saved, saves},
                                         {"creations through a dangling link", through, dangling}}) {
        std::printf("%d %s: %d went through, %d refused, %d changed a file of the user's\n", times, what, t.done,
                    t.refused, t.changed);
        RecordProperty(std::string(what) + " changed", std::to_string(t.changed));
        EXPECT_EQ(t.changed, 0) << what;
    }
}

TEST_F(UserLibTest, TheLibraryFollowsThePreferenceAtEveryOperation) {
    MakeLibrary();
    Prefs.UserLib = folder.file(QStringLiteral("other.db"));
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(SaveUserAircraft(SampleAircraft()));
    EXPECT_EQ(Script().texts(), QStringList{kCreate});
    Prefs.UserLib = LibPath();
    EXPECT_TRUE(SaveUserAircraft(SampleAircraft()));
}

// The database opens the library by a URI: no character of a folder or a
// file name may read as part of one, or be encoded twice, whatever the
// locale's idea of a letter. A Latin-1 locale (made for the test where the
// system has none) calls the bytes of a name's UTF-8 letters too.
TEST_F(UserLibTest, ALibraryWorksOnAPathOfAnyCharacters) {
    QTemporaryDir locales;
    const QByteArray latin1 = "en_US.ISO-8859-1";
    const bool made = QProcess::execute(QStringLiteral("localedef"),
                                        {QStringLiteral("-i"), QStringLiteral("en_US"), QStringLiteral("-f"),
                                         QStringLiteral("ISO-8859-1"),
                                         QDir(locales.path()).filePath(QString::fromLatin1(latin1))}) == 0;
    const QByteArray savedLocPath = qgetenv("LOCPATH");
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    const auto restore = qScopeGuard([&] {
        savedLocPath.isNull() ? qunsetenv("LOCPATH") : qputenv("LOCPATH", savedLocPath);
        std::setlocale(LC_ALL, savedLocale.c_str());
    });
    const char* names[] = {"with space", "caf\xc3\xa9 \xe2\x82\xac", "q?mode=ro", "h#ash", "pc%41nt", "pc%",
                           "amp&vfs=unix", "semi;colon+plus", "quote'\"", "back\\slash"};
    for (const bool inLatin1 : {false, true}) {
        if (inLatin1) {
            if (!made) {
                ADD_FAILURE() << "no Latin-1 locale could be made";
                break;
            }
            qputenv("LOCPATH", QFile::encodeName(locales.path()));
            ASSERT_TRUE(std::setlocale(LC_ALL, latin1.constData()));
        }
        for (const char* n : names) {
            const QString name = QString::fromUtf8(n);
            SCOPED_TRACE((inLatin1 ? "Latin-1 locale: " : "") + name.toStdString());
            const QString dir = folder.file((inLatin1 ? QStringLiteral("L ") : QString()) + name);
            ASSERT_TRUE(QDir().mkpath(dir));
            Prefs.UserLib = QDir(dir).filePath(name + QStringLiteral(".db"));
            Script().reset();
            MakeLibrary();
            ASSERT_TRUE(SaveUserAircraft(SampleAircraft()));
            QStringList listed;
            ListUserEntries(QStringLiteral("Aircraft"), listed);
            ASSERT_EQ(listed.size(), 1);
            AircraftData read;
            EXPECT_TRUE(ReadUserAircraft(listed[0], read));
            EXPECT_EQ(read.SemiSpan, SampleAircraft().SemiSpan);
            EXPECT_TRUE(DeleteUserAircraft(listed[0]));
            EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{name + QStringLiteral(".db")})
                << "the library, and nothing beside it";
        }
    }
}

// ---- Saving and reading

TEST_F(UserLibTest, AnAircraftIsStoredAndReadBackFieldForField) {
    MakeLibrary();
    const AircraftData saved = SampleAircraft();
    ASSERT_TRUE(SaveUserAircraft(saved));
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_EQ(Tables(), (QStringList{QStringLiteral("Info"), QStringLiteral("Aircraft")}))
        << "the distribution table waits for the first distribution";
    EXPECT_EQ(Columns(QStringLiteral("Aircraft")).join(QLatin1Char(' ')),
              QStringLiteral("Name Type SemiSpan TypSpeed BiplSep Weight PlanArea PropRPM PropRad EngVert EngFwd "
                             "NumEng EngHoriz WingVert BoomVert BoomFwd"));
    const auto rows = Rows(QStringLiteral("SELECT Name, length(EngHoriz) FROM Aircraft"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Air Tractor AT-401") + QString(22, QLatin1Char(' ')));
    EXPECT_EQ(rows[0][1].toInt(), 9);

    AircraftData read;
    read.Source = 2;
    read.Reserved = 77;
    read.PropEff = 0.81f;
    read.DragCoeff = 0.1234f;
    ASSERT_TRUE(ReadUserAircraft(rows[0][0].toString(), read));
    AircraftData expected = saved;
    expected.Source = 1;
    expected.NameLength = 18;
    expected.Reserved = 77;
    expected.PropEff = 0.81f;
    expected.DragCoeff = 0.1234f;
    EXPECT_EQ(read, expected);
    EXPECT_EQ(read.EngHoriz[0], -1.234567e-7f);
    EXPECT_EQ(read.WingVert, 1.0f / 3.0f);
}

TEST_F(UserLibTest, ReadingFindsTheNameInAnyLetterCaseButNotTrimmed) {
    MakeLibrary();
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft()));
    AircraftData read;
    EXPECT_TRUE(ReadUserAircraft(FixedText(QStringLiteral("AIR TRACTOR at-401"), kNameWidth), read));
    EXPECT_EQ(read.Name.trimmed(), QStringLiteral("Air Tractor AT-401"));
    const AircraftData before = read;
    EXPECT_FALSE(ReadUserAircraft(QStringLiteral("Air Tractor AT-401"), read)) << "aircraft names are padded";
    EXPECT_FALSE(ReadUserAircraft(FixedText(QStringLiteral("Cessna"), kNameWidth), read));
    EXPECT_EQ(read, before);
    EXPECT_TRUE(Script().prompts().isEmpty()) << "a read that finds nothing says nothing";
}

TEST_F(UserLibTest, DistributionsKeepTheirClassesAndName) {
    MakeLibrary();
    const Dsd saved = SampleDsd(32);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral(" Coarse, mine "), saved.n, saved.diam, saved.frac));
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Empty"), 0, saved.diam, saved.frac));
    EXPECT_EQ(Columns(QStringLiteral("Dropsize")).join(QLatin1Char(' ')), QStringLiteral("Name NumDrop Diam MassFrac"));
    const auto rows = Rows(QStringLiteral("SELECT Name, NumDrop, length(Diam), length(MassFrac) FROM Dropsize"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (QVariantList{QStringLiteral(" Coarse, mine "), 32, 129, 129}));
    EXPECT_EQ(rows[1], (QVariantList{QStringLiteral("Empty"), 0, 1, 1}));

    QString name = QStringLiteral(" COARSE, MINE ");
    Dsd read = SampleDsd(5);
    read.diam.fill(-1);
    ASSERT_TRUE(ReadUserDSD(name, read.n, read.diam, read.frac));
    EXPECT_EQ(name, QStringLiteral(" Coarse, mine ")) << "the stored name comes back";
    EXPECT_EQ(read.n, 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(read.diam[i], saved.diam[i]) << i;
        EXPECT_EQ(read.frac[i], saved.frac[i]) << i;
    }
    EXPECT_EQ(read.diam[32], -1.0f) << "elements beyond the stored ones keep theirs";

    name = QStringLiteral("empty");
    const Dsd before = read;
    ASSERT_TRUE(ReadUserDSD(name, read.n, read.diam, read.frac));
    EXPECT_EQ(read.n, 0);
    EXPECT_EQ(read.diam, before.diam);
    EXPECT_EQ(read.frac, before.frac);

    name = QStringLiteral("Coarse, mine");  // distribution names are not trimmed
    EXPECT_FALSE(ReadUserDSD(name, read.n, read.diam, read.frac));
    EXPECT_EQ(name, QStringLiteral("Coarse, mine"));
}

TEST_F(UserLibTest, ReadingWithoutTheTableFindsNothing) {
    MakeLibrary();
    AircraftData a = SampleAircraft();
    const AircraftData before = a;
    EXPECT_FALSE(ReadUserAircraft(a.Name, a));
    EXPECT_EQ(a, before);
    QString name = QStringLiteral("x");
    Dsd d = SampleDsd(3);
    EXPECT_FALSE(ReadUserDSD(name, d.n, d.diam, d.frac));
    EXPECT_EQ(d.n, 3);
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(UserLibTest, ASameNameInOtherLetterCaseIsReplacedOnlyAfterOK) {
    MakeLibrary();
    const QString aircraftQuestion = QStringLiteral("An Aircraft with the same name already exists. Replace?");
    const QString dsdQuestion = QStringLiteral("A Drop Size Distribution with the same name already exists. Replace?");
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("First"))));
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Mine"))));
    const Dsd three = SampleDsd(3);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Mine"), three.n, three.diam, three.frac));

    AircraftData heavier = SampleAircraft(QStringLiteral("MINE"));
    heavier.Weight = 5000;
    const Dsd four = SampleDsd(4);

    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(SaveUserAircraft(heavier));
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(SaveUserDSD(QStringLiteral("mINE"), four.n, four.diam, four.frac));
    EXPECT_EQ(Script().texts(), (QStringList{aircraftQuestion, dsdQuestion}));
    for (const RecordedPrompt& p : Script().prompts()) {
        EXPECT_EQ(p.buttons, MsgButtons::OKCancel);
        EXPECT_EQ(p.icon, MsgIcon::Question);
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT Weight FROM Aircraft WHERE rowid = 2"))[0][0].toFloat(), 2721.554f);
    EXPECT_EQ(Rows(QStringLiteral("SELECT NumDrop FROM Dropsize"))[0][0].toInt(), 3);

    Script().answer(MsgResult::OK);
    EXPECT_TRUE(SaveUserAircraft(heavier));
    Script().answer(MsgResult::OK);
    EXPECT_TRUE(SaveUserDSD(QStringLiteral("mINE"), four.n, four.diam, four.frac));
    EXPECT_EQ(StoredNames(QStringLiteral("Aircraft")),
              (QStringList{FixedText(QStringLiteral("First"), 40), FixedText(QStringLiteral("MINE"), 40)}))
        << "replaced in place, under the new spelling";
    EXPECT_EQ(Rows(QStringLiteral("SELECT Weight FROM Aircraft WHERE rowid = 2"))[0][0].toFloat(), 5000.0f);
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, NumDrop, length(Diam) FROM Dropsize")),
              (QList<QVariantList>{{QStringLiteral("mINE"), 4, 17}}));
}

TEST_F(UserLibTest, QuotesInANameAreJustCharacters) {
    MakeLibrary();
    const QString name = QStringLiteral("O'Neil's \"50%\" mix_'; DROP TABLE Dropsize; --");
    const QString dsdName = name.left(40);
    const Dsd d = SampleDsd(2);
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(name)));
    ASSERT_TRUE(SaveUserDSD(dsdName, d.n, d.diam, d.frac));
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("O"), d.n, d.diam, d.frac));
    EXPECT_EQ(Tables().size(), 3);

    Script().answer(MsgResult::OK);
    EXPECT_TRUE(SaveUserAircraft(SampleAircraft(name))) << "found again";
    EXPECT_EQ(Script().texts().size(), 1);

    AircraftData a;
    EXPECT_TRUE(ReadUserAircraft(FixedText(name, 40), a));
    QString n = dsdName;
    Dsd r;
    EXPECT_TRUE(ReadUserDSD(n, r.n, r.diam, r.frac));
    EXPECT_EQ(r.n, 2);

    EXPECT_TRUE(DeleteUserAircraft(FixedText(name, 40)));
    EXPECT_TRUE(DeleteUserDSD(dsdName));
    EXPECT_TRUE(StoredNames(QStringLiteral("Aircraft")).isEmpty());
    EXPECT_EQ(StoredNames(QStringLiteral("Dropsize")), QStringList{QStringLiteral("O")});
}

TEST_F(UserLibTest, AnOverlongDistributionNameIsRefused) {
    MakeLibrary();
    const Dsd d = SampleDsd(2);
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SaveUserDSD(QString(41, QLatin1Char('x')), d.n, d.diam, d.frac));
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(SaveUserDSD(QString(40, QLatin1Char('x')), d.n, d.diam, d.frac));
    EXPECT_FALSE(SaveUserDSD(QStringLiteral("too many"), 101, d.diam, d.frac)) << "more classes than a grid holds";
    EXPECT_EQ(StoredNames(QStringLiteral("Dropsize")), QStringList{QString(40, QLatin1Char('x'))});
}

TEST_F(UserLibTest, AWriteTheDatabaseRefusesIsReportedAndLeavesNoRow) {
    MakeLibrary();
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
    AircraftData light = SampleAircraft(QStringLiteral("Light"));
    light.Weight = 1;
    ASSERT_TRUE(SaveUserAircraft(light));
    // A key made by another tool: no two aircraft of one weight.
    Exec({QStringLiteral("CREATE UNIQUE INDEX one_weight ON Aircraft (Weight)")});
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SaveUserAircraft(SampleAircraft(QStringLiteral("New"))));
    Script().answer(MsgResult::OK);  // Replace?
    Script().answer(MsgResult::OK);
    AircraftData changed = SampleAircraft(QStringLiteral("Kept"));
    changed.Weight = 1;
    EXPECT_FALSE(SaveUserAircraft(changed));
    EXPECT_EQ(Script().texts().size(), 3);
    // The database's own number: the extended code of a failed key.
    EXPECT_EQ(Script().texts().value(0), QStringLiteral("Error 2067, UNIQUE constraint failed: Aircraft.Weight"));
    EXPECT_EQ(Script().texts().value(2), QStringLiteral("Error 2067, UNIQUE constraint failed: Aircraft.Weight"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT Name, Weight FROM Aircraft")),
              (QList<QVariantList>{{FixedText(QStringLiteral("Kept"), 40), double(2721.554f)},
                                   {FixedText(QStringLiteral("Light"), 40), 1.0}}));
}

// ---- Interrupted saves, read-only files, a file size limit

// A save killed while it writes the library's pages (by a signal, a power
// cut) leaves the file half-changed and the journal that undoes it. The
// next use rolls the journal back: the pickers list every entry, the
// editors read, save and delete, and nobody is told anything.
TEST_F(UserLibTest, ASaveKilledWhileWritingLosesNothingAndLocksNothing) {
    MakeLibrary();
    const QStringList aircraft{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
    for (const QString& name : aircraft) ASSERT_TRUE(SaveUserAircraft(SampleAircraft(name)));
    const Dsd d = SampleDsd(7);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Fine"), d.n, d.diam, d.frac));
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Coarse"), d.n, d.diam, d.frac));
    const auto storedBefore = Rows(QStringLiteral("SELECT * FROM Aircraft UNION ALL SELECT *, 0, 0, 0, 0, 0, 0, 0, 0, "
                                                  "0, 0, 0, 0 FROM Dropsize"));

    KillASaveMidWrite();
    if (HasFatalFailure()) return;

    QStringList padded;
    for (const QString& name : aircraft) padded << FixedText(name, kNameWidth);
    EXPECT_EQ(PickerNames(kUserAircraftTable), padded);
    EXPECT_EQ(PickerNames(kUserDSDTable), (QStringList{QStringLiteral("Fine"), QStringLiteral("Coarse")}));
    EXPECT_FALSE(QFileInfo::exists(LibPath() + QStringLiteral("-journal"))) << "rolled back and gone";
    AircraftData read;
    ASSERT_TRUE(ReadUserAircraft(padded[1], read));
    EXPECT_EQ(read.Weight, SampleAircraft().Weight);
    EXPECT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Fourth"))));
    EXPECT_TRUE(DeleteUserDSD(QStringLiteral("Fine")));
    EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Aircraft WHERE rowid <= 3 UNION ALL SELECT *, 0, 0, 0, 0, 0, 0, 0, 0, "
                                  "0, 0, 0, 0 FROM Dropsize")),
              storedBefore.mid(0, 3) + storedBefore.mid(4));
    EXPECT_EQ(PickerNames(kUserAircraftTable).size(), 4);
}

// A library that cannot be written is read as far as it can be, and a save
// or delete says in words why it cannot be made; so does a read that finds
// an interrupted save it cannot undo. The superuser writes whatever the
// permissions say, so each case runs as an ordinary user in a child.
TEST_F(UserLibTest, AReadOnlyLibrarySaysWhyItCannotBeChanged) {
    struct Case {
        const char* name;
        bool interrupted;     // a killed save left its journal
        mode_t fileMode;      // of the library
        mode_t folderMode;    // of its folder
        bool listed;          // the picker lists the entries
        QString saveMessage;  // what a save says ("" when it is made)
    };
    const QString lib = LibPath();
    const QString folderPath = folder.path();
    const QString interrupted =
        QStringLiteral("The User Library %1 cannot be read: a save to it was interrupted, and undoing what it left "
                       "half done means writing to the file, which is read-only: Permission denied.")
            .arg(lib);
    const Case cases[] = {
        {"Writable", false, 0666, 0777, true, QString()},
        {"FileReadOnly", false, 0444, 0777, true,
         QStringLiteral("The User Library %1 is read-only: Permission denied.").arg(lib)},
        {"FolderReadOnly", false, 0666, 0555, true,
         QStringLiteral("The User Library %1 is read-only: its folder %2 cannot be written, and the database keeps "
                        "its journal there while it writes (Permission denied).")
             .arg(lib, folderPath)},
        {"InterruptedAndReadOnly", true, 0444, 0777, false, interrupted},
        {"InterruptedAndWritable", true, 0666, 0777, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::chmod(QFile::encodeName(folderPath).constData(), 0777);
        QFile::remove(lib);
        QFile::remove(lib + QStringLiteral("-journal"));
        MakeLibrary();
        ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
        if (c.interrupted) KillASaveMidWrite();
        if (HasFatalFailure()) return;
        ::chmod(QFile::encodeName(lib).constData(), c.fileMode);
        if (QFileInfo::exists(lib + QStringLiteral("-journal")))
            ::chmod(QFile::encodeName(lib + QStringLiteral("-journal")).constData(), 0666);
        ::chmod(QFile::encodeName(folderPath).constData(), c.folderMode);
        const ChildResult r = RunInChild(
            [&c](QString& report) {
                for (int i = 0; i < 4; ++i) Script().answer(MsgResult::OK);
                const QStringList names = PickerNames(kUserAircraftTable);
                const bool saved = SaveUserAircraft(SampleAircraft(QStringLiteral("New")));
                report = QStringLiteral("%1\n%2\n%3").arg(names.size()).arg(saved).arg(Script().texts().join('\n'));
                return true;
            },
            true);
        ::chmod(QFile::encodeName(folderPath).constData(), 0777);
        ::chmod(QFile::encodeName(lib).constData(), 0666);
        ASSERT_TRUE(r.exited && r.code == 0) << r.report.toStdString();
        const QStringList lines = r.report.split('\n');
        QStringList expectedTexts;
        if (!c.listed) expectedTexts << c.saveMessage;  // the list is refused with it too
        if (!c.saveMessage.isEmpty()) expectedTexts << c.saveMessage;
        EXPECT_EQ(lines.value(0), c.listed ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(lines.value(1), c.saveMessage.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(lines.mid(2).join('\n'), expectedTexts.join('\n'));
    }
}

// Past the process's file size limit a save fails with EFBIG: the program
// goes on, the box gives the database's number and words and the system's
// reason, and the library keeps what it had. The limit stops the save in
// the statement that creates a table, or only when the transaction that
// adds a row commits.
TEST_F(UserLibTest, AFileSizeLimitIsReportedNotFatal) {
    struct Case {
        const char* name;
        qint64 belowSize;  // the limit: the file's size less this
        bool distribution;
    };
    const Case cases[] = {{"CreatingATable", 0, true}, {"CommittingARow", 4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LibPath());
        MakeLibrary();
        ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
        const QByteArray before = ReadAll();
        const qint64 limit = QFileInfo(LibPath()).size() - c.belowSize;
        const ChildResult r = RunInChild([&c, limit](QString& report) {
            ::signal(SIGXFSZ, SIG_DFL);  // as a new process has it
            PrepareProcess();
            struct rlimit rl {};
            ::getrlimit(RLIMIT_FSIZE, &rl);
            rl.rlim_cur = rlim_t(limit);
            if (::setrlimit(RLIMIT_FSIZE, &rl) != 0) return false;
            Script().answer(MsgResult::OK);
            const Dsd d = SampleDsd(100);
            const bool saved = c.distribution ? SaveUserDSD(QStringLiteral("Big"), d.n, d.diam, d.frac)
                                              : SaveUserAircraft(SampleAircraft(QStringLiteral("New")));
            report = Script().texts().join('\n');
            return !saved;
        });
        ASSERT_TRUE(r.exited) << "ended by signal " << r.code;
        EXPECT_EQ(r.code, 0) << r.report.toStdString();
        // SQLite's own number for an I/O error (10 in its low byte), its words
        // and the system's reason.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Error (\\d+), disk I/O error: File too large$")).match(r.report);
        ASSERT_TRUE(m.hasMatch()) << r.report.toStdString();
        EXPECT_EQ(m.captured(1).toInt() & 0xFF, 10) << r.report.toStdString();
        EXPECT_EQ(ReadAll(), before);
        EXPECT_FALSE(QFileInfo::exists(LibPath() + QStringLiteral("-journal")));
    }
}

// ---- Objects a user library does not have

namespace {

struct SchemaCase {
    const char* name;
    QStringList statements;  // run on a library holding "Kept" and "Other"
    QString refused;         // the objects the box names; "" for a library that serves
    bool computed = false;   // only what runs code in the program's own tables
};

// The fields of table Aircraft, in order.
const QString kAircraftColumns = QStringLiteral("Name, Type, SemiSpan, TypSpeed, BiplSep, Weight, PlanArea, PropRPM, "
                                                "PropRad, EngVert, EngFwd, NumEng, EngHoriz, WingVert, BoomVert, BoomFwd");

// Statements that give table Aircraft these columns after its own, keeping
// its rows.
QStringList AircraftWithMoreColumns(const QString& more) {
    return {QStringLiteral("CREATE TABLE Wider (%1, %2)").arg(kAircraftColumns, more),
            QStringLiteral("INSERT INTO Wider (%1) SELECT %1 FROM Aircraft").arg(kAircraftColumns),
            QStringLiteral("DROP TABLE Aircraft"), QStringLiteral("ALTER TABLE Wider RENAME TO Aircraft")};
}

void PrintTo(const SchemaCase& c, std::ostream* os) { *os << c.name; }

}  // namespace

class UserLibSchemaTest : public UserLibTest, public ::testing::WithParamInterface<SchemaCase> {};

// A trigger stored in the file would run on every save (a crafted library
// deleting entries unseen), a view or another table means the file is no
// user library the program wrote: such a file is refused with the objects
// named, and nothing in it changes. What a user library may hold still
// serves: the program's own tables, and indexes on them, keys counted in
// sqlite_sequence and statistics from ANALYZE.
TEST_P(UserLibSchemaTest, ForeignObjectsAreRefusedAndNamed) {
    const SchemaCase& c = GetParam();
    MakeLibrary();
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Kept"))));
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Other"))));
    Exec(c.statements);
    const QByteArray before = ReadAll();
    if (!c.refused.isEmpty())
        for (int i = 0; i < 3; ++i) Script().answer(MsgResult::OK);  // the list, the save, the delete

    const QStringList listed = PickerNames(kUserAircraftTable);
    const bool saved = SaveUserAircraft(SampleAircraft(QStringLiteral("New")));
    const bool deleted = DeleteUserAircraft(FixedText(QStringLiteral("Other"), 40));
    if (c.refused.isEmpty()) {
        EXPECT_EQ(listed.size(), 2);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(deleted);
        EXPECT_EQ(StoredNames(QStringLiteral("Aircraft")),
                  (QStringList{FixedText(QStringLiteral("Kept"), 40), FixedText(QStringLiteral("New"), 40)}));
        EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
        return;
    }
    const QString text = QStringLiteral("The User Library %1 holds what no user library holds: %2. %3, so the file is "
                                        "not used. Check Preferences")
                             .arg(LibPath(), c.refused,
                                  c.computed ? QStringLiteral("It would run code of its own whenever entries are "
                                                              "listed, read or saved")
                                             : QStringLiteral("It could change or delete entries unseen"));
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_FALSE(saved);
    EXPECT_FALSE(deleted);
    EXPECT_EQ(Script().texts(), (QStringList{text, text, text}));
    EXPECT_EQ(Script().prompts().value(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(ReadAll(), before) << "the file is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserLibSchemaTest,
    ::testing::Values(
        SchemaCase{"DeletingTrigger",
                   {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Aircraft BEGIN DELETE FROM Aircraft; END")},
                   QStringLiteral("trigger \"wipe\"")},
        SchemaCase{"TriggerOnInfo",
                   {QStringLiteral("CREATE TRIGGER t BEFORE UPDATE ON Info BEGIN SELECT 1; END")},
                   QStringLiteral("trigger \"t\"")},
        SchemaCase{"ViewAndTable",
                   {QStringLiteral("CREATE TABLE Notes (x)"), QStringLiteral("CREATE VIEW Names AS SELECT Name FROM Aircraft")},
                   QStringLiteral("table \"Notes\", view \"Names\"")},
        SchemaCase{"IndexOnAnotherTable",
                   {QStringLiteral("CREATE TABLE Notes (x)"), QStringLiteral("CREATE INDEX NotesX ON Notes (x)")},
                   QStringLiteral("table \"Notes\", index \"NotesX\"")},
        // What an object is comes from SQLite, not from its stored text.
        SchemaCase{"VirtualTableWithACommentInItsText",
                   {QStringLiteral("DROP TABLE Aircraft"), QStringLiteral("PRAGMA writable_schema = ON"),
                    QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'Aircraft', 'Aircraft', 0, "
                                   "'CREATE /*x*/ VIRTUAL TABLE Aircraft USING elsewhere(Name)')")},
                   QStringLiteral("virtual table \"Aircraft\"")},
        SchemaCase{"VirtualTableOverALineEnd",
                   {QStringLiteral("PRAGMA writable_schema = ON"),
                    QStringLiteral("INSERT INTO sqlite_master VALUES ('table', 'Dropsize', 'Dropsize', 0, "
                                   "'CREATE\nVIRTUAL TABLE Dropsize USING elsewhere(Name)')")},
                   QStringLiteral("virtual table \"Dropsize\"")},
        SchemaCase{"TriggerUnderSQLitesOwnName",
                   {QStringLiteral("PRAGMA writable_schema = ON"),
                    QStringLiteral("INSERT INTO sqlite_master VALUES ('trigger', 'sqlite_wipe', 'Aircraft', 0, "
                                   "'CREATE TRIGGER sqlite_wipe AFTER INSERT ON Aircraft BEGIN DELETE FROM Aircraft; "
                                   "END')")},
                   QStringLiteral("trigger \"sqlite_wipe\"")},
        // Code of the file's author in the program's own tables: what it
        // computes is never what was stored, and it may cost any memory.
        SchemaCase{"GeneratedColumn",
                   {QStringLiteral("ALTER TABLE Aircraft ADD COLUMN Heavier AS (Weight * 2)")},
                   QStringLiteral("generated column \"Heavier\" of table \"Aircraft\""), true},
        SchemaCase{"StoredGeneratedArray",
                   {QStringLiteral("CREATE TABLE Dropsize (Name TEXT, NumDrop SMALLINT, "
                                   "Diam BLOB AS (zeroblob(9)) STORED, MassFrac BLOB)")},
                   QStringLiteral("generated column \"Diam\" of table \"Dropsize\""), true},
        SchemaCase{"GeneratedLibraryName",
                   {QStringLiteral("DROP TABLE Info"),
                    QStringLiteral("CREATE TABLE Info (DBName TEXT AS ('TOLMEX User Library'), Version SMALLINT)"),
                    QStringLiteral("INSERT INTO Info (Version) VALUES (1)")},
                   QStringLiteral("generated column \"DBName\" of table \"Info\""), true},
        SchemaCase{"CheckConstraints",
                   {QStringLiteral("CREATE TABLE Dropsize (Name TEXT, NumDrop SMALLINT CHECK (NumDrop >= 0), Diam BLOB, "
                                   "MassFrac BLOB, CONSTRAINT named CHECK (Name <> ''))")},
                   QStringLiteral("CHECK constraint \"NumDrop >= 0\" of table \"Dropsize\", CHECK constraint "
                                  "\"named\" of table \"Dropsize\""),
                   true},
        SchemaCase{"ExpressionAndPartialIndexes",
                   {QStringLiteral("CREATE INDEX lower_name ON Aircraft (lower(Name))"),
                    QStringLiteral("CREATE INDEX heavy ON Aircraft (Weight) WHERE Weight > 1000")},
                   QStringLiteral("partial index \"heavy\", index \"lower_name\" on an expression"), true},
        SchemaCase{"ComputedDefault",
                   {QStringLiteral("CREATE TABLE Dropsize (Name TEXT, NumDrop SMALLINT, Diam BLOB, MassFrac BLOB, "
                                   "Extra BLOB DEFAULT (zeroblob(16)))")},
                   QStringLiteral("computed default of column \"Extra\" of table \"Dropsize\""), true},
        SchemaCase{"ATriggerAndACheck",
                   {QStringLiteral("CREATE TABLE Dropsize (Name TEXT, NumDrop SMALLINT, Diam BLOB, MassFrac BLOB, "
                                   "CHECK (NumDrop < 10))"),
                    QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON Aircraft BEGIN DELETE FROM Aircraft; END")},
                   QStringLiteral("trigger \"wipe\", CHECK constraint \"NumDrop < 10\" of table \"Dropsize\"")},
        SchemaCase{"ProgramsOwn", {}, QString()},
        // Defaults of a value, or of a function of nothing (the time, a
        // random number), make small values, as another tool may add them.
        SchemaCase{"PlainDefaults",
                   AircraftWithMoreColumns(QStringLiteral("Added TEXT DEFAULT CURRENT_TIMESTAMP, Note TEXT DEFAULT 'x', "
                                                          "Count INTEGER NOT NULL DEFAULT (-1), Seen DEFAULT (random())")),
                   QString()},
        SchemaCase{"IndexesKeysAndStatistics",
                   {QStringLiteral("CREATE INDEX AircraftName ON Aircraft (Name)"),
                    QStringLiteral("CREATE TABLE dropsize (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT UNIQUE, "
                                   "NumDrop SMALLINT, Diam BLOB, MassFrac BLOB)"),
                    QStringLiteral("INSERT INTO dropsize (Name, NumDrop) VALUES ('x', 0)"), QStringLiteral("ANALYZE")},
                   QString()}),
    [](const ::testing::TestParamInfo<SchemaCase>& info) { return std::string(info.param.name); });

// ---- Deleting

TEST_F(UserLibTest, DeleteSaysWhyNothingWasDeleted) {
    struct Case {
        const char* what;
        std::function<int16_t(const QString&)> remove;
        const char* none;
        const char* notFound;
        std::function<void()> addOne;
    };
    const Case cases[] = {
        {"aircraft", DeleteUserAircraft, "There are no Aircraft in the User Library to delete.",
         "Specified Aircraft not found.", [] { ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("A")))); }},
        {"distribution", DeleteUserDSD, "There are no Drop Size Distribution in the User Library to delete.",
         "Specified Drop Size Distribution not found.",
         [] {
             const Dsd d = SampleDsd(1);
             ASSERT_TRUE(SaveUserDSD(QStringLiteral("A"), d.n, d.diam, d.frac));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(LibPath());
        MakeLibrary();
        Script().reset();
        for (int i = 0; i < 3; ++i) Script().answer(MsgResult::OK);

        EXPECT_FALSE(c.remove(QStringLiteral("A")));  // no table
        c.addOne();
        const QString table = Tables().last();
        Exec({QStringLiteral("DELETE FROM \"%1\"").arg(table)});
        EXPECT_FALSE(c.remove(QStringLiteral("A")));  // an empty table
        c.addOne();
        EXPECT_FALSE(c.remove(QStringLiteral("B")));  // not there
        EXPECT_EQ(Script().texts(), (QStringList{QLatin1String(c.none), QLatin1String(c.none), QLatin1String(c.notFound)}));
        EXPECT_EQ(StoredNames(table).size(), 1);
    }
}

TEST_F(UserLibTest, DeleteRemovesTheFirstRowOfTheName) {
    MakeLibrary();
    const Dsd d = SampleDsd(1);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("A"), d.n, d.diam, d.frac));
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("B"), d.n, d.diam, d.frac));
    // A second row of one name can only come from elsewhere.
    Exec({QStringLiteral("INSERT INTO Dropsize (Name, NumDrop) VALUES ('a', 0)")});
    EXPECT_TRUE(DeleteUserDSD(QStringLiteral("a")));
    EXPECT_EQ(StoredNames(QStringLiteral("Dropsize")), (QStringList{QStringLiteral("B"), QStringLiteral("a")}));
    EXPECT_TRUE(Script().prompts().isEmpty()) << "the picker asks; the library does not";
}

// ---- Files the program did not write

TEST_F(UserLibTest, AHandMadeLibraryIsReadWithoutHarm) {
    MakeLibrary();
    std::vector<float> many(250);
    for (size_t i = 0; i < many.size(); ++i) many[i] = float(i + 1);
    Exec({QStringLiteral("CREATE TABLE Dropsize (Name TEXT, NumDrop INTEGER, Diam BLOB, MassFrac BLOB)"),
          QStringLiteral("CREATE TABLE Aircraft (Name TEXT, Type INTEGER, EngHoriz BLOB, WingVert REAL, NumEng INTEGER)")});
    Exec({QStringLiteral("INSERT INTO Dropsize VALUES ('Too many', 150, ?, ?)")}, {Blob(many), Blob(many)});
    Exec({QStringLiteral("INSERT INTO Dropsize VALUES ('Long blobs', 3, ?, ?)")}, {Blob(many), Blob(many)});
    Exec({QStringLiteral("INSERT INTO Dropsize VALUES ('Negative', -2, NULL, NULL)")});
    Exec({QStringLiteral("INSERT INTO Aircraft VALUES ('Long', 3, ?, 9.5, 70000)")}, {Blob(many)});

    // Guard elements behind the 100 the reader may fill.
    std::array<float, 110> diam{}, frac{};
    diam.fill(-7);
    frac.fill(-7);
    int16_t n = 9;
    for (const char* refused : {"Too many", "Negative"}) {
        SCOPED_TRACE(refused);
        Script().reset();
        Script().answer(MsgResult::OK);
        QString name = QLatin1String(refused);
        EXPECT_FALSE(ReadUserDSD(name, n, std::span<float>(diam.data(), 100), std::span<float>(frac.data(), 100)));
        EXPECT_EQ(n, 9);
        EXPECT_EQ(diam[0], -7.0f);
        ASSERT_EQ(Script().prompts().size(), 1);
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
        EXPECT_TRUE(Script().texts()[0].contains(name)) << Script().texts()[0].toStdString();
    }

    QString name = QStringLiteral("Long blobs");
    ASSERT_TRUE(ReadUserDSD(name, n, std::span<float>(diam.data(), 100), std::span<float>(frac.data(), 100)));
    EXPECT_EQ(n, 3);
    EXPECT_EQ(diam[99], 100.0f);
    EXPECT_EQ(diam[100], -7.0f) << "no more than the destination holds";
    EXPECT_EQ(frac[100], -7.0f);

    // A smaller destination than the class count is refused too.
    Script().answer(MsgResult::OK);
    std::array<float, 2> small{};
    EXPECT_FALSE(ReadUserDSD(name, n, small, small));

    AircraftData a;
    a.BoomFwd = 4;
    ASSERT_TRUE(ReadUserAircraft(QStringLiteral("Long"), a));
    EXPECT_EQ(a.EngHoriz, (std::array<float, 2>{1, 2}));
    EXPECT_EQ(a.WingVert, 9.5f);
    EXPECT_EQ(a.NumEng, INT16_MAX);
    EXPECT_EQ(a.BoomFwd, 0.0f) << "a missing column reads as nothing";
    EXPECT_EQ(a.Name, FixedText(QStringLiteral("Long"), 40));
    EXPECT_EQ(a.NameLength, 4);
}

// ---- Damaged entries

namespace {

// A library of tables without column types, as another tool may make them,
// so that every value stays of the kind it was given: "Good" in both
// tables, then the row of the case.
void MakeUntypedLibrary(UserLibTest* t) {
    t->MakeLibrary();
    const UserLibTest::Dsd good = UserLibTest::SampleDsd(3);
    t->Exec({QStringLiteral("CREATE TABLE Dropsize (Name, NumDrop, Diam, MassFrac)"),
             QStringLiteral("CREATE TABLE Aircraft (%1)").arg(kAircraftColumns)});
    t->Exec({QStringLiteral("INSERT INTO Dropsize VALUES ('Good', 3, ?, ?)")},
            {Blob({good.diam[0], good.diam[1], good.diam[2]}), Blob({good.frac[0], good.frac[1], good.frac[2]})});
    t->Exec({QStringLiteral("INSERT INTO Aircraft (Name, Type, Weight, EngHoriz) VALUES ('Good', 3, 1000, ?)")},
            {Blob({1, 2})});
}

}  // namespace

// A row whose name is no usable text cannot be shown or asked for by its
// name: the list leaves it out and says which row of which table it is.
TEST_F(UserLibTest, AnEntryWithADamagedNameIsNamedByItsRow) {
    for (const DamagedName& c : kDamagedNames) {
        SCOPED_TRACE(c.name);
        QFile::remove(LibPath());
        MakeUntypedLibrary(this);
        for (const QString& table : {kUserDSDTable, kUserAircraftTable})
            Exec({QStringLiteral("INSERT INTO %1 (Name) VALUES (%2)").arg(table, QLatin1String(c.value))});
        for (const QString& table : {kUserDSDTable, kUserAircraftTable}) {
            SCOPED_TRACE(table.toStdString());
            Script().reset();
            Script().answer(MsgResult::OK);
            EXPECT_EQ(PickerNames(table), QStringList{QStringLiteral("Good")});
            EXPECT_EQ(Script().prompts().size(), 1);
            if (Script().prompts().size() != 1) continue;
            EXPECT_EQ(Script().texts()[0], QStringLiteral("The User Library %1 holds damaged entries, left out of the "
                                                          "list: row 2 of table %2 %3.")
                                               .arg(LibPath(), table, QLatin1String(c.damage)));
            EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
        }
        // The good entry is read, saved over and deleted as ever.
        Script().reset();
        QString name = QStringLiteral("good");
        Dsd d;
        EXPECT_TRUE(ReadUserDSD(name, d.n, d.diam, d.frac));
        EXPECT_EQ(d.n, 3);
        AircraftData a;
        EXPECT_TRUE(ReadUserAircraft(QStringLiteral("Good"), a));
        EXPECT_EQ(a.Weight, 1000.0f);
        EXPECT_TRUE(DeleteUserDSD(QStringLiteral("Good")));
        EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// A value of the wrong kind, or one far beyond any an entry holds, is never
// taken as the entry's: the read says which entry and which field, and
// fetches nothing of a value too large. The targets keep what they held. A
// number kept as a text is still a number.
TEST_F(UserLibTest, AnEntryWithADamagedValueIsRefusedWithItsNameAndField) {
    struct Case {
        const char* name;
        const char* table;
        const char* assignments;  // SQL, on the row "Bad"
        const char* why;
    };
    const Case cases[] = {
        {"NullCount", "Dropsize", "NumDrop = NULL", "its class count is missing"},
        {"TextCount", "Dropsize", "NumDrop = 'three'", "its field NumDrop holds a text, not a number"},
        {"NumericTextCount", "Dropsize", "NumDrop = ' 3 '", ""},  // another tool's way of keeping a number
        {"BlobCount", "Dropsize", "NumDrop = x'03'", "its field NumDrop holds binary data, not a number"},
        {"TextArray", "Dropsize", "Diam = 'abcdefghijklm'", "its field Diam holds a text, not an array of values"},
        {"NumberArray", "Dropsize", "MassFrac = 7", "its field MassFrac holds a number, not an array of values"},
        {"HugeArray", "Dropsize", "Diam = zeroblob(1048576)",
         "its field Diam holds 1048576 bytes, far more than an entry holds"},
        {"TextWeight", "Aircraft", "Weight = 'heavy'", "its field Weight holds a text, not a number"},
        {"HugeTextWeight", "Aircraft", "Weight = printf('%.*c', 100000, '9')",
         "its field Weight holds 100000 bytes, far more than an entry holds"},
        {"HugeEngines", "Aircraft", "EngHoriz = zeroblob(1048576)",
         "its field EngHoriz holds 1048576 bytes, far more than an entry holds"},
        // Numbers that are not finite, as SQLite keeps them or as Qt reads
        // a text, and values a 32-bit float cannot hold.
        {"InfiniteWeight", "Aircraft", "Weight = 1e999", "its field Weight holds inf, not a finite number"},
        {"NegativeInfiniteSpan", "Aircraft", "SemiSpan = -1e999", "its field SemiSpan holds -inf, not a finite number"},
        {"NanText", "Aircraft", "Weight = 'nan'", "its field Weight holds the text \"nan\", not a finite number"},
        {"InfiniteTextType", "Aircraft", "Type = ' inf '", "its field Type holds the text \"inf\", not a finite number"},
        {"BeyondAFloat", "Aircraft", "PlanArea = 1e39", "its field PlanArea holds 1e+39, too large for the field"},
        {"InfiniteEngine", "Aircraft", "EngHoriz = x'0000803F0000807F00'",
         "its field EngHoriz holds inf at index 1, not a finite number"},
        {"InfiniteCountText", "Dropsize", "NumDrop = 'inf'", "its field NumDrop holds the text \"inf\", not a finite number"},
        // Arrays of 10, x, 30 and of 0.5, x, 0.5.
        {"NanDiameter", "Dropsize", "Diam = x'000020410000C07F0000F04100'",
         "its field Diam holds nan at index 1, not a finite number"},
        {"NegativeDiameter", "Dropsize", "Diam = x'000020410000A0C00000F04100'",
         "its field Diam holds -5 at index 1, a negative value"},
        {"InfiniteFraction", "Dropsize", "MassFrac = x'0000003F0000807F0000003F00'",
         "its field MassFrac holds inf at index 1, not a finite number"},
        {"NegativeFraction", "Dropsize", "MassFrac = x'0000003F000000BF0000003F00'",
         "its field MassFrac holds -0.5 at index 1, a negative value"},
        // Fewer values than classes: the classes lacking one would keep the
        // caller's old values.
        {"OneByteForAHundredDiameters", "Dropsize", "NumDrop = 100, Diam = x'00'",
         "its field Diam holds values for 0 of its 100 classes"},
        {"NoFractions", "Dropsize", "MassFrac = NULL", "its field MassFrac holds values for 0 of its 3 classes"},
        {"TwoOfThreeFractions", "Dropsize", "MassFrac = x'0000003F0000003F00'",
         "its field MassFrac holds values for 2 of its 3 classes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LibPath());
        MakeUntypedLibrary(this);
        Exec({QStringLiteral("INSERT INTO %1 SELECT * FROM %1").arg(QLatin1String(c.table)),
              QStringLiteral("UPDATE %1 SET Name = 'Bad', %2 WHERE rowid = 2")
                  .arg(QLatin1String(c.table), QLatin1String(c.assignments))});
        Script().reset();
        const bool aircraft = QLatin1String(c.table) == kUserAircraftTable;
        if (!*c.why) {
            QString name = QStringLiteral("Bad");
            Dsd d;
            EXPECT_TRUE(ReadUserDSD(name, d.n, d.diam, d.frac));
            EXPECT_EQ(d.n, 3);
            EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
            continue;
        }
        Script().answer(MsgResult::OK);
        if (aircraft) {
            AircraftData a = SampleAircraft(QStringLiteral("Before"));
            const AircraftData before = a;
            EXPECT_FALSE(ReadUserAircraft(QStringLiteral("BAD"), a));
            EXPECT_EQ(a, before);
        } else {
            QString name = QStringLiteral("BAD");
            Dsd d = SampleDsd(5);
            const Dsd before = d;
            EXPECT_FALSE(ReadUserDSD(name, d.n, d.diam, d.frac));
            EXPECT_EQ(name, QStringLiteral("BAD"));
            EXPECT_EQ(d.n, before.n);
            EXPECT_EQ(d.diam, before.diam);
            EXPECT_EQ(d.frac, before.frac);
        }
        EXPECT_EQ(Script().prompts().size(), 1);
        if (Script().prompts().size() != 1) continue;
        EXPECT_EQ(Script().texts()[0], QStringLiteral("The %1 \"Bad\" in the User Library cannot be read: %2.")
                                           .arg(aircraft ? QStringLiteral("Aircraft")
                                                         : QStringLiteral("Drop Size Distribution"),
                                                QLatin1String(c.why)));
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
        // Listed, and the entry beside it read, without a word.
        Script().reset();
        EXPECT_EQ(PickerNames(QLatin1String(c.table)), (QStringList{QStringLiteral("Good"), QStringLiteral("Bad")}));
        AircraftData a;
        QString name = QStringLiteral("Good");
        Dsd d;
        EXPECT_TRUE(aircraft ? ReadUserAircraft(QStringLiteral("Good"), a) : ReadUserDSD(name, d.n, d.diam, d.frac));
        EXPECT_TRUE(Script().prompts().isEmpty()) << Script().texts().join(QStringLiteral(" | ")).toStdString();
    }
}

// Names are matched without regard to letter case, so where two entries'
// names differ only so, picking either would read the first: the read is
// refused with both names. Two rows of one same name read the first, as
// ever.
TEST_F(UserLibTest, NamesThatDifferOnlyInLetterCaseAreNotReadForEachOther) {
    struct Case {
        const char* what;
        QString first, second;
        bool refused;
    };
    const Case cases[] = {
        {"LettersBeyondLatin", QStringLiteral("\u00C4rzte \u00D6l \u03A3"), QStringLiteral("\u00E4rzte \u00F6l \u03C3"),
         true},
        {"LatinLetters", QStringLiteral("Mix"), QStringLiteral("MIX"), true},
        {"OneName", QStringLiteral("Same"), QStringLiteral("Same"), false},
    };
    const QString text = QStringLiteral("The %1 \"%2\" in the User Library cannot be read: its name differs only in "
                                        "letter case from another entry's, \"%3\", so which of them is meant cannot be "
                                        "told.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(LibPath());
        MakeUntypedLibrary(this);
        // The first of each table has 2 classes or weighs 1, the second 3 and 2.
        Exec({QStringLiteral("INSERT INTO Dropsize VALUES (?, 2, x'000020410000A04100', x'0000003F0000003F00')")},
             {c.first});
        Exec({QStringLiteral("INSERT INTO Dropsize VALUES (?, 3, x'00002041000020410000204100', "
                             "x'0000803E0000803E0000003F00')")},
             {c.second});
        Exec({QStringLiteral("INSERT INTO Aircraft (Name, Weight) VALUES (?, 1)")}, {FixedText(c.first, kNameWidth)});
        Exec({QStringLiteral("INSERT INTO Aircraft (Name, Weight) VALUES (?, 2)")}, {FixedText(c.second, kNameWidth)});
        for (const QString& asked : {c.first, c.second}) {
            SCOPED_TRACE(asked.toStdString());
            const QString other = asked == c.first ? c.second : c.first;
            Script().reset();
            if (c.refused) {
                Script().answer(MsgResult::OK);
                Script().answer(MsgResult::OK);
            }
            QString name = asked;
            Dsd d = SampleDsd(5);
            const bool dsdRead = ReadUserDSD(name, d.n, d.diam, d.frac);
            AircraftData a = SampleAircraft();
            const bool aircraftRead = ReadUserAircraft(FixedText(asked, kNameWidth), a);
            if (c.refused) {
                EXPECT_FALSE(dsdRead);
                EXPECT_FALSE(aircraftRead);
                EXPECT_EQ(d.n, 5);
                EXPECT_EQ(a.Weight, SampleAircraft().Weight);
                EXPECT_EQ(Script().texts(),
                          (QStringList{text.arg(QStringLiteral("Drop Size Distribution"), asked, other),
                                       text.arg(QStringLiteral("Aircraft"), asked, other)}))
                    << Script().texts().join(QStringLiteral(" | ")).toStdString();
                continue;
            }
            EXPECT_TRUE(dsdRead);
            EXPECT_TRUE(aircraftRead);
            EXPECT_EQ(d.n, 2) << "the first of the name";
            EXPECT_EQ(a.Weight, 1.0f);
            EXPECT_TRUE(Script().prompts().isEmpty());
        }
    }
}

// A distribution the library would refuse to read back is not saved; what
// lies beyond the class count is not stored, and not looked at.
TEST_F(UserLibTest, ADistributionThatCouldNotBeReadBackIsNotSaved) {
    MakeLibrary();
    struct Case {
        const char* name;
        bool fractions;  // else diameters
        int at;
        float value;
        const char* why;
    };
    const Case cases[] = {
        {"NegativeDiameter", false, 1, -5.0f, "its field Diam would hold -5 at index 1, a negative value"},
        {"NanDiameter", false, 0, std::numeric_limits<float>::quiet_NaN(),
         "its field Diam would hold nan at index 0, not a finite number"},
        {"InfiniteFraction", true, 2, std::numeric_limits<float>::infinity(),
         "its field MassFrac would hold inf at index 2, not a finite number"},
        {"NegativeFraction", true, 0, -0.25f, "its field MassFrac would hold -0.25 at index 0, a negative value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dsd d = SampleDsd(3);
        (c.fractions ? d.frac : d.diam)[c.at] = c.value;
        Script().reset();
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(SaveUserDSD(QStringLiteral("Odd"), d.n, d.diam, d.frac));
        EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("The Drop Size Distribution \"Odd\" cannot be saved: %1.")
                                                    .arg(QLatin1String(c.why))})
            << Script().texts().join(QStringLiteral(" | ")).toStdString();
    }
    EXPECT_EQ(Tables(), QStringList{QStringLiteral("Info")}) << "nothing written";
    Dsd d = SampleDsd(3);
    d.diam[3] = -1;
    Script().reset();
    EXPECT_TRUE(SaveUserDSD(QStringLiteral("Fine"), d.n, d.diam, d.frac));
    EXPECT_TRUE(Script().prompts().isEmpty());
}

namespace {

// Runs work in a child process and gives how far the child's peak resident
// size grew meanwhile, in kilobytes; -1 when work failed or the peak could
// not be told. work's words come back in *words.
qint64 PeakGrowthInChild(const std::function<bool(QString&)>& work, QString* words = nullptr) {
    const ChildResult r = RunInChild([&work](QString& report) {
        // The peak resident size, in kB, since it was last reset.
        const auto peak = [] {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly)) return qint64(-1);
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
            return qint64(-1);
        };
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1) return false;
        reset.close();
        const qint64 start = peak();
        QString said;
        const bool ok = work(said);
        report = QString::number(peak() - start) + QLatin1Char('\n') + said;
        return ok && start > 0;
    });
    if (words) *words = r.report.section(QLatin1Char('\n'), 1);
    return r.exited && r.code == 0 ? r.report.section(QLatin1Char('\n'), 0, 0).toLongLong() : -1;
}

}  // namespace

// One entry holding a huge value costs the others nothing: listing, reading
// and saving fetch only the fields they need, so the process grows by far
// less than the value. Measured in a child, from its peak resident size.
TEST_F(UserLibTest, AHugeValueIsNeverFetchedForTheOtherEntries) {
    MakeLibrary();
    const Dsd d = SampleDsd(3);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Small"), d.n, d.diam, d.frac));
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Huge"), d.n, d.diam, d.frac));
    constexpr qint64 kHuge = 96 << 20;
    Exec({QStringLiteral("UPDATE Dropsize SET Diam = zeroblob(%1), MassFrac = zeroblob(%1) WHERE Name = 'Huge'")
              .arg(kHuge)});
    QString words;
    const qint64 grew = PeakGrowthInChild(
        [](QString& said) {
            QStringList names;
            Dsd read;
            QString name = QStringLiteral("Small");
            const bool ok = ListUserEntries(kUserDSDTable, names) && ReadUserDSD(name, read.n, read.diam, read.frac) &&
                            SaveUserDSD(QStringLiteral("Another"), read.n, read.diam, read.frac) &&
                            DeleteUserDSD(QStringLiteral("Another"));
            said = Script().texts().join(QLatin1Char('\n'));
            return ok && names.size() == 2 && read.n == 3;
        },
        &words);
    ASSERT_GE(grew, 0) << words.toStdString();
    RecordProperty("GrewByKiB", std::to_string(grew));
    EXPECT_LT(grew, kHuge / 1024 / 4) << "kB the process grew by";
}

// A field far beyond what an entry holds is measured, never fetched, also
// where it is what was asked for: the entry, or the row of the list, is
// refused, and the process grows by far less than the value. Measured in a
// child, from its peak resident size.
TEST_F(UserLibTest, AHugeValueIsRefusedUnread) {
    constexpr qint64 kHuge = 96 << 20;
    struct Case {
        const char* name;
        QString assignment;  // on the row "Huge" of its table
        bool aircraft;
        std::function<bool()> work;  // true when it refused as it should
        QString said;
    };
    const QString huge = QString::number(kHuge);
    const Case cases[] = {
        {"ReadingADiameterArray", QStringLiteral("Diam = zeroblob(%1)").arg(kHuge), false,
         [] {
             QString name = QStringLiteral("Huge");
             Dsd d;
             return !ReadUserDSD(name, d.n, d.diam, d.frac);
         },
         QStringLiteral("The Drop Size Distribution \"Huge\" in the User Library cannot be read: its field Diam holds "
                        "%1 bytes, far more than an entry holds.")
             .arg(huge)},
        {"ReadingATextForANumber", QStringLiteral("Weight = printf('%.*c', %1, 'w')").arg(kHuge), true,
         [] {
             AircraftData a;
             return !ReadUserAircraft(FixedText(QStringLiteral("Huge"), kNameWidth), a);
         },
         QStringLiteral("The Aircraft \"Huge\" in the User Library cannot be read: its field Weight holds %1 bytes, "
                        "far more than an entry holds.")
             .arg(huge)},
        {"ListingAName", QStringLiteral("Name = printf('%.*c', %1, 'n')").arg(kHuge), false,
         [] {
             QStringList names;
             return ListUserEntries(kUserDSDTable, names) && names == QStringList{QStringLiteral("Small")};
         },
         QStringLiteral("The User Library %1 holds damaged entries, left out of the list: row 2 of table Dropsize has a "
                        "name of %2 bytes, far too long for a name.")
             .arg(LibPath(), huge)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LibPath());
        MakeLibrary();
        const Dsd d = SampleDsd(3);
        for (const char* name : {"Small", "Huge"}) {
            ASSERT_TRUE(SaveUserDSD(QLatin1String(name), d.n, d.diam, d.frac));
            ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QLatin1String(name))));
        }
        Exec({QStringLiteral("UPDATE %1 SET %2 WHERE trim(Name) = 'Huge'")
                  .arg(c.aircraft ? kUserAircraftTable : kUserDSDTable, c.assignment)});
        QString words;
        const qint64 grew = PeakGrowthInChild(
            [&c](QString& said) {
                Script().answer(MsgResult::OK);
                const bool refused = c.work();
                said = Script().texts().join(QLatin1Char('\n'));
                return refused;
            },
            &words);
        EXPECT_EQ(words.toStdString(), c.said.toStdString());
        ASSERT_GE(grew, 0) << words.toStdString();
        RecordProperty(std::string(c.name) + "GrewByKiB", std::to_string(grew));
        EXPECT_LT(grew, kHuge / 1024 / 8) << "kB the process grew by";
    }
}

// A crafted library whose own tables would compute a huge value on a list
// or a save (a generated name, a CHECK, an index on an expression or with
// a WHERE clause, a computed default: 100 MB each where it runs) is refused
// before any of it runs, so the process grows no more than with a plain
// library. Measured in a child, from its peak resident size.
TEST_F(UserLibTest, ACraftedLibraryCostsNoMoreMemoryThanAPlainOne) {
    const QString big = QStringLiteral("printf('%.*c', 100000000, 'x')");
    const QString columns = QStringLiteral("Name TEXT, NumDrop SMALLINT, Diam BLOB, MassFrac BLOB");
    const QString table = QStringLiteral("CREATE TABLE Dropsize (%1)");
    struct Case {
        const char* name;
        QStringList statements;
    };
    const Case cases[] = {
        {"Plain", {table.arg(columns)}},
        {"GeneratedName",
         {table.arg(QStringLiteral("Name TEXT AS (%1), NumDrop SMALLINT, Diam BLOB, MassFrac BLOB").arg(big)),
          QStringLiteral("INSERT INTO Dropsize (NumDrop) VALUES (0)")}},
        {"Check", {table.arg(columns + QStringLiteral(", CHECK (length(%1) > 0)").arg(big))}},
        {"ExpressionIndex",
         {table.arg(columns), QStringLiteral("CREATE INDEX big ON Dropsize (printf('%.*c', 100000000, Name))")}},
        {"PartialIndex",
         {table.arg(columns), QStringLiteral("CREATE INDEX big ON Dropsize (Name) WHERE length(%1) > 0").arg(big)}},
        {"ComputedDefault", {table.arg(columns + QStringLiteral(", Extra TEXT DEFAULT (%1)").arg(big))}},
    };
    qint64 plain = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(LibPath());
        MakeLibrary();
        Exec(c.statements);
        QString words;
        const qint64 grew = PeakGrowthInChild(
            [](QString& said) {
                Script().answer(MsgResult::OK);
                Script().answer(MsgResult::OK);
                QStringList names;
                ListUserEntries(kUserDSDTable, names);
                const Dsd d = SampleDsd(3);
                SaveUserDSD(QStringLiteral("Another"), d.n, d.diam, d.frac);
                said = Script().texts().join(QLatin1Char('\n'));
                return true;
            },
            &words);
        ASSERT_GE(grew, 0);
        RecordProperty(std::string(c.name) + "GrewByKiB", std::to_string(grew));
        if (plain < 0) {
            plain = grew;
            EXPECT_TRUE(words.isEmpty()) << words.toStdString();
            continue;
        }
        EXPECT_TRUE(words.startsWith(QStringLiteral("The User Library %1 holds what no user library holds: ").arg(LibPath())))
            << words.toStdString();
        EXPECT_LT(grew, plain + 16 * 1024) << "kB the process grew by; " << plain << " kB with a plain library";
    }
}

// ---- The default path

TEST(UserLibDefaultTest, DefaultPathIsBesideTheSettingsFile) {
    {
        TempProgramFolder dir{QStringList()};
        EXPECT_EQ(DefaultUserLib(), dir.file(QStringLiteral("userlib.db")));
    }
    // A program folder that cannot take files sends it to the configuration folder.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("file"));
    WriteFile(notAFolder, "x");
    SetProgramFolder(notAFolder);
    const QString expected = QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                                 .filePath(QStringLiteral("userlib.db"));
    const QString got = DefaultUserLib();
    SetProgramFolder(QString());
    QStandardPaths::setTestModeEnabled(false);
    EXPECT_EQ(got, expected);
}

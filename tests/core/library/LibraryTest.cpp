#include <QFile>
#include <QFileInfo>
#include <functional>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>
#include <unistd.h>

#include "core/platform/AppState.h"
#include "core/library/LibraryCheck.h"
#include "core/library/Library.h"
#include "support/ChildProcess.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"

namespace {

// A SQLite file whose Info table holds the given version.
void MakeLibrary(const QString& path, int version) {
    Database db;
    ASSERT_TRUE(db.open(path, false));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE Info (Version INTEGER)")));
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Info VALUES (%1)").arg(version)));
}

// A file carrying code: table t, whose trigger "tell" writes each new x
// into table log, and view v.
void MakeFileWithStoredCode(const QString& path) {
    Database db;
    ASSERT_TRUE(db.open(path, false));
    QSqlQuery q(db.db());
    for (const char* sql : {"CREATE TABLE t (x)", "CREATE TABLE log (x)",
                            "CREATE TRIGGER tell AFTER INSERT ON t BEGIN INSERT INTO log VALUES (new.x); END",
                            "CREATE VIEW v AS SELECT x FROM t"})
        ASSERT_TRUE(q.exec(QLatin1String(sql))) << sql;
}

}  // namespace

TEST(FieldArray, HundredFloatsGive401BytesEndingInZero) {
    float values[100];
    for (int i = 0; i < 100; ++i) values[i] = 0.5f * i - 7.25f;
    const QByteArray blob = PutFieldArray(values, 100);
    ASSERT_EQ(blob.size(), 401);
    EXPECT_EQ(blob.back(), '\0');
    float back[100] = {};
    EXPECT_EQ(GetFieldArray(QVariant(blob), back, 100), 100);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(back[i], values[i]);
}

TEST(FieldArray, ShortFieldsCopyNothing) {
    for (const QByteArray& field : {QByteArray(), QByteArray(1, '\0')}) {
        float dest[2] = {3.0f, 4.0f};
        EXPECT_EQ(GetFieldArray(QVariant(field), dest, 2), 0);
        EXPECT_EQ(dest[0], 3.0f);
        EXPECT_EQ(dest[1], 4.0f);
    }
}

TEST(FieldArray, NeverWritesBeyondTheDestination) {
    float src[10];
    for (int i = 0; i < 10; ++i) src[i] = float(i + 1);
    float dest[4] = {};
    float guard = -1.0f;  // lies right after dest on most stacks; checked anyway
    EXPECT_EQ(GetFieldArray(QVariant(PutFieldArray(src, 10)), dest, 3), 3);
    EXPECT_EQ(dest[2], 3.0f);
    EXPECT_EQ(dest[3], 0.0f);
    EXPECT_EQ(guard, -1.0f);
}

TEST(FieldArray, SixteenBitElementsKeepTheirBytes) {
    const int16_t src[5] = {1, -2, 300, 0, 32767};
    const QByteArray blob = PutFieldArray(src, 5);
    ASSERT_EQ(blob.size(), 11);
    int16_t back[5] = {};
    EXPECT_EQ(GetFieldArray(QVariant(blob), back, 5), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i], src[i]);
}

TEST(FieldArray, LargeCountsDoNotOverflow) {
    std::vector<float> big(20000, 1.5f);  // 80000 bytes: beyond a 16-bit count
    EXPECT_EQ(PutFieldArray(big.data(), int(big.size())).size(), 80001);
}

TEST(LibraryVersion, AcceptsOnlyVersionFour) {
    TempProgramFolder dir{QStringList()};
    struct Case { const char* name; int version; int16_t expected; };
    for (const Case& c : {Case{"v4.db", 4, -1}, Case{"v3.db", 3, 0}, Case{"v5.db", 5, 0}}) {
        MakeLibrary(dir.file(c.name), c.version);
        EXPECT_EQ(LibraryVersionOK(dir.file(c.name)), c.expected) << c.name;
    }
    QFile text(dir.file(QStringLiteral("text.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("This is not a database.\r\n");
    text.close();
    EXPECT_EQ(LibraryVersionOK(text.fileName()), 0);
    EXPECT_EQ(LibraryVersionOK(dir.file(QStringLiteral("missing.db"))), 0);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("missing.db")))) << "a check must not create the file";
}

TEST(LibraryVersion, ShippedLibraryIsVersionFour) {
    TempProgramFolder dir;
    EXPECT_EQ(LibraryVersionOK(dir.file(QStringLiteral("tolmex.db"))), -1);
}

TEST(OpenTableTest, TablesAndQueriesOpenMissingOnesFail) {
    TempProgramFolder dir;
    Database db;
    ASSERT_TRUE(db.open(dir.file(QStringLiteral("tolmex.db")), true));
    QSqlQuery rs;
    EXPECT_TRUE(OpenTable(db, QStringLiteral("Info"), rs));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.value(0).toInt(), 4);
    EXPECT_TRUE(OpenTable(db, QStringLiteral("SELECT Version FROM Info WHERE Version = 4"), rs));
    EXPECT_FALSE(OpenTable(db, QStringLiteral("NoSuchTable"), rs));
}

TEST(OpenLibraryTest, ReadOnlyAndMissingFileIsReportedNotFatal) {
    TempProgramFolder dir;
    AppState.LibraryPath = dir.file(QStringLiteral("tolmex.db"));
    {
        Database db;
        ASSERT_TRUE(OpenLibrary(db));
        QSqlQuery q(db.db());
        EXPECT_FALSE(q.exec(QStringLiteral("INSERT INTO Info VALUES (5)"))) << "the main library is read-only";
    }
    AppState.LibraryPath = dir.file(QStringLiteral("gone.db"));
    Script().answer(MsgResult::OK);
    Database db;
    EXPECT_FALSE(OpenLibrary(db));
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("The TOLMEX Library file was not found.\r\n\r\n")));
    EXPECT_EQ(Script().titles().at(0), QStringLiteral("TOLMEX Library Error"));
}

// Each way the multiple-application library can fail has its own message,
// naming the file and, where one table is at fault, the table. A file cut
// short (a copy that stopped part way) is no "wrong version".
TEST(OpenMAALibraryTest, EachFaultHasItsOwnMessage) {
    TempProgramFolder dir;
    const QString tail = QStringLiteral("\r\n\r\nTOLMEX cannot open this toolbox without the correct library.");
    const QString shipped = dir.file(QStringLiteral("tqxmaa.db"));
    const qint64 size = QFileInfo(shipped).size();
    ASSERT_GT(size, 8192);
    const auto copy = [&](const QString& path) {
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(shipped, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    };
    const auto cut = [&](qint64 bytes) {
        return [&, bytes](const QString& path) {
            copy(path);
            ASSERT_TRUE(QFile::resize(path, bytes));
        };
    };
    const auto run = [](const QStringList& statements) {
        return [statements](const QString& path) {
            Database db;
            ASSERT_TRUE(db.open(path, false));
            for (const QString& sql : statements) ASSERT_TRUE(QSqlQuery(db.db()).exec(sql)) << sql.toStdString();
        };
    };
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;  // nullptr: no file
        QString text;                              // "%1" stands for the path; "" opens
    };
    const QString damaged = QStringLiteral("The TOLMEX MAA Library file %1 is damaged: ");
    const Case cases[] = {
        {"Shipped", copy, QString()},
        {"Missing", nullptr, QStringLiteral("The TOLMEX MAA Library file was not found.")},
        {"Empty", cut(0), damaged + QStringLiteral("it is empty.")},
        {"HeaderCut", cut(60), damaged + QStringLiteral("it is cut short, holding 60 bytes, less than the header of a database.")},
        {"FirstPageOnly", cut(4096),
         damaged + QStringLiteral("it is cut short, holding 4096 of the %2 bytes its header gives.").arg(size)},
        {"Half", cut(size / 2 / 4096 * 4096),
         damaged + QStringLiteral("it is cut short, holding %1 of the %2 bytes its header gives.")
                       .arg(size / 2 / 4096 * 4096)
                       .arg(size)},
        {"NotADatabase",
         [](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(5000, 'x'));
         },
         damaged + QStringLiteral("file is not a database.")},
        {"WrongVersion", [&](const QString& path) { copy(path); run({QStringLiteral("UPDATE Info SET Version = 3")})(path); },
         QStringLiteral("The TOLMEX MAA Library file is the wrong version.")},
        {"NoInfo", [&](const QString& path) { copy(path); run({QStringLiteral("DROP TABLE Info")})(path); },
         QStringLiteral("The TOLMEX MAA Library file is the wrong version.")},
        {"NoWindRose", [&](const QString& path) { copy(path); run({QStringLiteral("DROP TABLE WindRose")})(path); },
         damaged + QStringLiteral("its table WindRose is missing.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().reset();
        const QString path = dir.file(QStringLiteral("maa-%1.db").arg(QLatin1String(c.name)));
        if (c.make) c.make(path);
        AppState.MAALibraryPath = path;
        if (!c.text.isEmpty()) Script().answer(MsgResult::OK);
        Database db;
        EXPECT_EQ(OpenMAALibrary(db), c.text.isEmpty());
        EXPECT_EQ(db.isOpen(), c.text.isEmpty());
        if (c.text.isEmpty()) {
            EXPECT_TRUE(Script().prompts().isEmpty());
            continue;
        }
        ASSERT_EQ(Script().prompts().size(), 1);
        const QString expected = (c.text.contains(QStringLiteral("%1")) ? c.text.arg(path) : c.text) + tail;
        EXPECT_EQ(Script().texts()[0], expected) << Script().texts()[0].toStdString();
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(Script().titles()[0], QStringLiteral("TOLMEX Library Error"));
    }
}

// The superuser opens a file whatever its permissions, so the open runs as
// an ordinary user in a child.
TEST(OpenMAALibraryTest, AFileThatCannotBeOpenedSaysWhy) {
    TempProgramFolder dir;
    const QString path = dir.file(QStringLiteral("locked.db"));
    MakeLibrary(path, 4);
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
    AppState.MAALibraryPath = path;
    const ChildResult r = RunInChild(
        [](QString& report) {
            Script().answer(MsgResult::OK);
            Database db;
            const bool opened = OpenMAALibrary(db);
            report = Script().texts().join(QLatin1Char('\n'));
            return !opened && !db.isOpen();
        },
        true);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(r.exited) << "ended by signal " << r.code;
    EXPECT_EQ(r.code, 0) << r.report.toStdString();
    const QString text = r.report;
    EXPECT_TRUE(text.startsWith(QStringLiteral("The TOLMEX MAA Library file could not be opened: "))) << text.toStdString();
    // A reason follows the colon before the closing sentence.
    EXPECT_FALSE(text.section(QStringLiteral(": "), 1).section(QStringLiteral("\r\n"), 0, 0).trimmed().isEmpty());
}

// A hardened connection runs none of the code a file may carry: its
// triggers do not fire, its views are not read, its schema is not
// rewritten through SQL.
TEST(DatabaseTest, AHardenedConnectionRunsNoStoredCode) {
    TempProgramFolder dir{QStringList()};
    const QString path = dir.file(QStringLiteral("crafted.db"));
    MakeFileWithStoredCode(path);
    Database db;
    ASSERT_TRUE(db.open(path, false));
    ASSERT_TRUE(db.harden());
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM log")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "the trigger did not fire";
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT * FROM v")));
    q.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    EXPECT_FALSE(q.exec(QStringLiteral("UPDATE sqlite_master SET sql = '' WHERE name = 't'")));
}

// ---- Qt's SQLite and the program's

TEST(SqliteHandlesTest, SharedOnlyWhenBothSidesRunOneLibrary) {
    const SqliteIdentity ours{QStringLiteral("3.40.1"),
                              QStringLiteral("2022-12-28 14:03:47 0123456789abcdef")};
    struct Case {
        const char* name;
        SqliteIdentity driver;
        bool shared;
    };
    const Case cases[] = {
        {"Same", ours, true},
        {"OtherVersion", {QStringLiteral("3.45.1"), ours.sourceId}, false},
        {"SameVersionOtherBuild", {ours.version, ours.sourceId.left(20) + QStringLiteral("0000")}, false},
        {"DriverCouldNotBeAsked", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString why;
        EXPECT_EQ(SqliteHandlesMatch(ours, c.driver, &why), c.shared);
        EXPECT_EQ(why.isEmpty(), c.shared);
        if (!c.shared) {
            EXPECT_TRUE(why.contains(ours.version)) << why.toStdString();
        }
    }
    EXPECT_FALSE(SqliteHandlesMatch({}, {})) << "two unknowns are not one library";
    // This build's two sides are one library.
    EXPECT_TRUE(SqliteHandlesMatch(LinkedSqlite(), DriverSqlite()));
}

namespace {

QStringList g_logged;
void Record(QtMsgType, const QMessageLogContext&, const QString& text) { g_logged << text; }

}  // namespace

// Where Qt's driver runs another SQLite, the program's calls never reach
// its connections: the check logs a line, the handle is not handed out, and
// a connection goes on unhardened (its trigger still fires) but works.
TEST(SqliteHandlesTest, AForeignDriverIsNeverCalledInto) {
    TempProgramFolder dir{QStringList()};
    const QString path = dir.file(QStringLiteral("crafted.db"));
    MakeFileWithStoredCode(path);
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(Record);
    CheckSqliteHandles(LinkedSqlite(), {QStringLiteral("3.0.0"), QStringLiteral("another build")});
    qInstallMessageHandler(previous);
    ASSERT_EQ(g_logged.size(), 1);
    EXPECT_TRUE(g_logged[0].contains(QStringLiteral("SQLite 3.0.0 (another build)"))) << g_logged[0].toStdString();
    {
        Database db;
        ASSERT_TRUE(db.open(path, false));
        EXPECT_FALSE(SqliteHandlesShared());
        EXPECT_EQ(db.handle(), nullptr);
        EXPECT_FALSE(db.harden());
        EXPECT_EQ(db.systemErrno(), 0);
        QSqlQuery q(db.db());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM log")) && q.next());
        EXPECT_EQ(q.value(0).toInt(), 1) << "not hardened: nothing was called on the connection";
    }
    g_logged.clear();
    qInstallMessageHandler(Record);
    CheckSqliteHandles();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_logged.isEmpty());
    Database db;
    ASSERT_TRUE(db.open(path, false));
    EXPECT_TRUE(SqliteHandlesShared());
    EXPECT_NE(db.handle(), nullptr);
}

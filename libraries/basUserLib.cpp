#include "libraries/basUserLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/platform/FileUtil.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"

namespace {

constexpr int kNameSize = 40;  // the Name field of both entry tables

// The primary result code (the low byte of the extended one the driver
// reports).
int PrimaryCode(const QSqlError& error) { return error.nativeErrorCode().toInt() & 0xFF; }

const QString kNotUserLibrary = QStringLiteral("Selected file is not an TOLMEX User Library. Check Preferences");
const QString kWrongVersion = QStringLiteral("The TOLMEX User Library file is the wrong version.");

// The database's own number and words for a failure, as the user sees them.
// Where the file system refused the write or the open, its reason follows
// ("disk I/O error: File too large"). A failure of the database's file at
// file is named: one moved or removed while it was open (another user may
// do so in a folder both can write), a link in the place of a journal.
void ShowDbError(const QSqlError& error, int systemErrno = 0, const QString& file = QString()) {
    QString number = error.nativeErrorCode();
    if (number.isEmpty()) number = QString::number(static_cast<int>(error.type()));
    QString description = error.databaseText();
    if (description.isEmpty()) description = error.driverText();
    const int code = PrimaryCode(error);
    const bool moved = number.toInt() == SQLITE_READONLY_DBMOVED || (code == SQLITE_IOERR && systemErrno == ENOENT);
    // A link beside the file where the database keeps its journal: SQLite
    // does not always leave the system's ELOOP to read (a write-ahead log's
    // shared memory fails with another errno left behind), so look.
    QString side, what;
    if (!file.isEmpty() && code == SQLITE_CANTOPEN)
        for (const auto& [suffix, words] : kDatabaseSideFiles) {
            struct stat st {};
            const QString name = file + QLatin1String(suffix);
            if (::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
                side = name;
                what = QLatin1String(words);
            }
        }
    if (!file.isEmpty() && moved) {
        description += QStringLiteral(": %1 was moved or removed while it was open").arg(file);
    } else if (!side.isEmpty() || (!file.isEmpty() && code == SQLITE_CANTOPEN && systemErrno == ELOOP)) {
        if (side.isEmpty()) {
            side = file + QStringLiteral("-journal");
            what = QStringLiteral("its journal");
        }
        description += QStringLiteral(": ") + JournalLinkRefused(what, side);
    } else if (systemErrno != 0 && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN)) {
        description += QStringLiteral(": ") + SystemError(systemErrno);
    }
    MsgBox(QStringLiteral("Error ") + number + QStringLiteral(", ") + description);
}

// "The User Library <path> cannot be used. The file is a symbolic link of
// another user, which is not followed."
QString Unusable(const QString& path, const QString& why) {
    return QStringLiteral("The User Library %1 cannot be used. %2").arg(path, why);
}

const QString kLinkPutInPlace =
    QStringLiteral("The file was replaced by a symbolic link while it was being opened, which is not followed.");

// The library is made under this name beside it, X's replaced.
const QString kTemporaryName = QStringLiteral(".tolmex-XXXXXX");

enum class Check { OK, Missing, NotUserLibrary, WrongVersion, NameTooLongToWrite, Refused, Failed };

// SQLite writes through a journal beside the file, named after it with this
// added; where that name would pass the file system's limit on a name, the
// file can be read but not written.
constexpr qsizetype kJournalSuffixBytes = 8;  // "-journal"

qsizetype NameBytes(const QString& path) { return QFile::encodeName(QFileInfo(path).fileName()).size(); }

// The longest file name the folder of path takes (255 where it cannot tell).
qsizetype NameMax(const QString& path) {
    const long max = ::pathconf(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), _PC_NAME_MAX);
    return max > 0 ? max : 255;
}

// Why the database cannot open a library at file, or make one there under
// its temporary name, as a sentence; "" when it can. SQLite opens no path
// longer than its limit (less the room it keeps for the journal's name),
// and a file system takes no longer name: either would fail with "unable
// to open database file" or the system's bare reason.
QString PathProblem(const QString& file, bool creating) {
    const qsizetype name = NameBytes(file), nameMax = NameMax(file);
    if (name > nameMax)
        return QStringLiteral("Its file name is %1 bytes long, beyond the %2 the file system allows. Choose a shorter "
                              "name in the Preferences.")
            .arg(name)
            .arg(nameMax);
    const qsizetype path = QFile::encodeName(NameInResolvedFolder(file)).size(), most = LongestDatabasePath();
    const qsizetype temporary = path - name + kTemporaryName.size();
    if (path > most)
        return QStringLiteral("Its path is %1 bytes long, beyond the %2 the database opens. Choose a shorter path in "
                              "the Preferences.")
            .arg(path)
            .arg(most);
    if (creating && temporary > most)
        return QStringLiteral("Its path is %1 bytes long, and the library is made under a temporary name beside it, "
                              "a path of %2 bytes, beyond the %3 the database opens. Choose a shorter path in the "
                              "Preferences.")
            .arg(path)
            .arg(temporary)
            .arg(most);
    return {};
}

Check Classify(const QSqlError& error) {
    return PrimaryCode(error) == SQLITE_NOTADB ? Check::NotUserLibrary : Check::Failed;
}

// Why the library cannot be written, in words, or "" when it can: the file
// itself, and its folder, where the database keeps its journal while it
// writes. *gone says whether the file is missing.
QString ReadOnlyReason(const QString& path, bool* gone) {
    *gone = false;
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        *gone = errno == ENOENT;
        return SystemError(errno);
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("its folder %1 cannot be written, and the database keeps its journal there while it "
                              "writes (%2)")
            .arg(folder, SystemError(errno));
    return {};
}

enum class TableState { Exists, Missing, Failed };

// Asking the schema first tells a missing table from a file that cannot be
// read, which a failed SELECT does not.
TableState FindTable(Database& db, const QString& table, QSqlError& error) {
    QSqlQuery q(db.db());
    bool ok = q.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    if (ok) {
        q.addBindValue(table);
        ok = q.exec();
    }
    if (!ok) {
        error = q.lastError();
        return TableState::Failed;
    }
    if (q.next()) return TableState::Exists;
    if (q.lastError().isValid()) {
        error = q.lastError();
        return TableState::Failed;
    }
    return TableState::Missing;
}

// The hidden flag of table_xinfo: 2 for a generated column computed when
// it is read, 3 for one computed when the row is written.
bool IsGenerated(int hidden) { return hidden == 2 || hidden == 3; }

// A value far beyond any an entry holds (a name of 40 characters, arrays
// of 401 bytes) is not fetched: one field of a damaged or crafted file can
// hold hundreds of megabytes.
constexpr qint64 kMaxValueBytes = 64 * 1024;
// The columns of a table, in lower case, or false on a failure in error;
// generated ones too (which table_info leaves out), and those also in
// *generated.
bool TableColumns(Database& db, const QString& table, QStringList& columns, QSqlError& error,
                  QStringList* generated = nullptr) {
    QSqlQuery q(db.db());
    // An SQLite without table_xinfo has no generated columns either.
    bool ok = q.prepare(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?)")) ||
              q.prepare(QStringLiteral("SELECT name, 0 FROM pragma_table_info(?)"));
    if (ok) {
        q.addBindValue(table);
        ok = q.exec();
    }
    while (ok && q.next()) {
        columns << q.value(0).toString().toLower();
        if (generated && IsGenerated(q.value(1).toInt())) *generated << columns.last();
    }
    if (!ok || q.lastError().isValid()) {
        error = q.lastError();
        return false;
    }
    return true;
}

// Compiles statement with EXPLAIN, which never runs it, and hands each
// step's opcode, first operand and text operand to visit. False when it
// does not compile.
bool ExplainSteps(Database& db, const QString& statement,
                  const std::function<void(const QString& opcode, qint64 p1, const QString& p4)>& visit) {
    QSqlQuery q(db.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("EXPLAIN ") + statement)) return false;
    while (q.next()) visit(q.value(1).toString(), q.value(2).toLongLong(), q.value(5).toString());
    return !q.lastError().isValid();
}

// What hides the row numbers of table, which tell its rows apart (a
// reading, a save and a delete name the row by it), as words: a WITHOUT
// ROWID table has none, and a column of the name "rowid" stands in their
// place. "" when rowid is the row's number. SQLite says which, compiling a
// read of it.
QString RowidProblem(Database& db, const QString& table) {
    bool number = false;
    const bool compiled = ExplainSteps(db, QStringLiteral("SELECT rowid FROM ") + SqlIdentifier(table),
                                       [&number](const QString& opcode, qint64, const QString&) {
                                           if (opcode == QStringLiteral("Rowid") || opcode == QStringLiteral("IdxRowid"))
                                               number = true;
                                       });
    if (!compiled) return QStringLiteral("WITHOUT ROWID table \"%1\"").arg(table);
    return number ? QString() : QStringLiteral("column \"rowid\" of table \"%1\"").arg(table);
}

// One stored value: its typeof() (left empty for one too large to fetch
// when the size came from its row's header), its size in bytes (0 for NULL
// and a number) and the value itself, fetched only when the size is within
// the limit asked for (NULL otherwise).
struct StoredValue {
    QString type;
    qint64 bytes = 0;
    QVariant value;
};
struct StoredRow {
    qint64 rowid = 0;
    std::vector<StoredValue> values;
};

// The rows of table that tail picks ("ORDER BY rowid", "WHERE rowid = 5"),
// each value of columns fetched only when it holds at most its limit: one
// of hundreds of megabytes in a damaged or crafted file is measured, never
// read. The sizes come from the rows' headers (StoredSizes) where the
// driver runs the program's SQLite, else from SQL that fetches a text to
// measure it.
bool ReadGuarded(Database& db, const QString& table, const std::vector<std::pair<QString, qint64>>& columns,
                 const QString& tail, std::vector<StoredRow>& rows, QSqlError& error) {
    const bool headers = db.handle() != nullptr;
    const QString from = QStringLiteral(" FROM %1 %2").arg(SqlIdentifier(table), tail);
    QStringList measured{QStringLiteral("rowid")};
    if (!headers)
        for (const auto& [column, limit] : columns)
            measured << QStringLiteral("typeof(%1)").arg(SqlIdentifier(column)) << StoredBytesSql(column);
    QSqlQuery q(db.db());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ") + measured.join(QStringLiteral(", ")) + from)) {
        error = q.lastError();
        return false;
    }
    while (q.next()) {
        StoredRow r;
        r.rowid = q.value(0).toLongLong();
        r.values.resize(columns.size());
        for (size_t i = 0; !headers && i < columns.size(); ++i)
            r.values[i] = {q.value(int(1 + 2 * i)).toString(), q.value(int(2 + 2 * i)).toLongLong(), QVariant()};
        rows.push_back(r);
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return false;
    }
    std::vector<QStringList> oversized(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        StoredSizes sizes(db, table, columns[i].first);
        for (StoredRow& r : rows) {
            if (headers) r.values[i].bytes = std::max<qint64>(sizes.of(r.rowid), 0);
            if (r.values[i].bytes > columns[i].second) oversized[i] << QString::number(r.rowid);
        }
    }
    // What is too large is neither fetched nor asked its type, which for a
    // column of REAL affinity would fetch it as well.
    QStringList fetched{QStringLiteral("rowid")};
    for (size_t i = 0; i < columns.size(); ++i) {
        const QString c = SqlIdentifier(columns[i].first);
        const QString unless = oversized[i].isEmpty()
                                   ? QStringLiteral("%1")
                                   : QStringLiteral("CASE WHEN rowid IN (%1) THEN NULL ELSE %2 END")
                                         .arg(oversized[i].join(QStringLiteral(", ")), QStringLiteral("%1"));
        fetched << unless.arg(QStringLiteral("typeof(%1)").arg(c)) << unless.arg(c);
    }
    QHash<qint64, size_t> at;
    for (size_t k = 0; k < rows.size(); ++k) at.insert(rows[k].rowid, k);
    if (!q.exec(QStringLiteral("SELECT ") + fetched.join(QStringLiteral(", ")) + from)) {
        error = q.lastError();
        return false;
    }
    while (q.next()) {
        const auto k = at.constFind(q.value(0).toLongLong());
        if (k == at.constEnd()) continue;  // a row added since
        for (size_t i = 0; i < columns.size(); ++i) {
            StoredValue& v = rows[*k].values[i];
            if (v.bytes > columns[i].second) continue;
            v.type = q.value(int(1 + 2 * i)).toString();
            v.value = q.value(int(2 + 2 * i));
        }
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return false;
    }
    return true;
}

// The checks of an open library: Info, its two fields and its first row.
Check CheckInfo(Database& db, QSqlError& error) {
    switch (FindTable(db, QStringLiteral("Info"), error)) {
    case TableState::Missing: return Check::NotUserLibrary;
    case TableState::Failed: return Classify(error);
    case TableState::Exists: break;
    }
    QStringList columns, generated;
    if (!TableColumns(db, QStringLiteral("Info"), columns, error, &generated)) return Classify(error);
    if (!columns.contains(QStringLiteral("dbname")) || !columns.contains(QStringLiteral("version")))
        return Check::NotUserLibrary;
    // Reading them would run what the file's author wrote, and without row
    // numbers there is no first row; the schema check refuses them unread.
    if (!generated.isEmpty() || !RowidProblem(db, QStringLiteral("Info")).isEmpty()) return Check::OK;
    std::vector<StoredRow> rows;
    if (!ReadGuarded(db, QStringLiteral("Info"),
                     {{QStringLiteral("DBName"), kMaxStoredNameBytes}, {QStringLiteral("Version"), 64}},
                     QStringLiteral("ORDER BY rowid LIMIT 1"), rows, error))
        return Classify(error);
    if (rows.empty()) return Check::NotUserLibrary;  // no row identifies the file
    const QVariant name = rows[0].values[0].value;
    if (name.isNull() || name.toString() != kUserLibDBName) return Check::NotUserLibrary;
    const QVariant version = rows[0].values[1].value;
    bool number = false;
    const double v = version.toDouble(&number);
    if (version.isNull() || !number || v != kUserLibVersion) return Check::WrongVersion;
    return Check::OK;
}

// A text from the file, cut to a length a box can show.
QString Cut(const QString& text) {
    constexpr qsizetype kShown = 40;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

// What in one of the program's own tables runs code the file's author
// wrote, whenever entries are listed, read or saved: a generated column,
// a CHECK constraint, an index on an expression or with a WHERE clause,
// and a default computed by a function of arguments (a function of none,
// such as the time of day, makes a small value). Each could cost any
// memory or time. Appends each, named, to found. What each is comes from
// SQLite: the column and index lists, and the steps it compiles for an
// insert.
void ComputedForms(Database& db, const QString& table, QStringList& found) {
    const qsizetype before = found.size();
    QStringList plain, defaulted;
    QSqlQuery q(db.db());
    if (q.prepare(QStringLiteral("SELECT name, hidden, dflt_value IS NOT NULL FROM pragma_table_xinfo(?)"))) {
        q.addBindValue(table);
        if (q.exec()) {
            while (q.next()) {
                const QString column = q.value(0).toString();
                if (IsGenerated(q.value(1).toInt()))
                    found << QStringLiteral("generated column \"%1\" of table \"%2\"").arg(column, table);
                else if (q.value(1).toInt() == 0)
                    plain << column;
                if (q.value(1).toInt() == 0 && q.value(2).toBool()) defaulted << column;
            }
        }
    }
    if (q.prepare(QStringLiteral("SELECT name, partial, (SELECT count(*) FROM pragma_index_xinfo(l.name) WHERE cid = -2) "
                                 "FROM pragma_index_list(?) AS l"))) {
        q.addBindValue(table);
        if (q.exec()) {
            while (q.next()) {
                const bool partial = q.value(1).toBool(), expression = q.value(2).toLongLong() > 0;
                if (partial || expression)
                    found << QStringLiteral("%1index \"%2\"%3")
                                 .arg(partial ? QStringLiteral("partial ") : QString(), q.value(0).toString(),
                                      expression ? QStringLiteral(" on an expression") : QString());
            }
        }
    }
    const QString into = QStringLiteral("INSERT INTO ") + SqlIdentifier(table);
    // An insert that does not compile finds nothing here; the program's own
    // write then fails with the database's words.
    ExplainSteps(db, into + QStringLiteral(" DEFAULT VALUES"), [&](const QString& opcode, qint64 p1, const QString& p4) {
        if (opcode == QStringLiteral("Halt") && p1 == SQLITE_CONSTRAINT_CHECK)
            found << QStringLiteral("CHECK constraint \"%1\" of table \"%2\"").arg(Cut(p4), table);
    });
    // The code of what was found would show in the defaults' steps too.
    if (found.size() > before) return;
    for (const QString& column : defaulted) {
        QStringList others;
        for (const QString& other : plain)
            if (other != column) others << SqlIdentifier(other);
        const QString insert = others.isEmpty()
                                   ? into + QStringLiteral(" DEFAULT VALUES")
                                   : QStringLiteral("%1 (%2) VALUES (%3)")
                                         .arg(into, others.join(QStringLiteral(", ")),
                                              QStringList(others.size(), QStringLiteral("NULL")).join(QStringLiteral(", ")));
        bool computed = false;
        ExplainSteps(db, insert, [&computed](const QString& opcode, qint64, const QString& p4) {
            if ((opcode == QStringLiteral("Function") || opcode == QStringLiteral("PureFunc")) &&
                !p4.endsWith(QStringLiteral("(0)")))
                computed = true;
        });
        if (computed) found << QStringLiteral("computed default of column \"%1\" of table \"%2\"").arg(column, table);
    }
}

// The objects a user library may hold: its three tables, indexes on them
// and SQLite's own tables. Anything else (a trigger, a view, a virtual
// table, a table of another name) the program does not know: a trigger
// would run on every save, a virtual table runs a module's code on every
// read, so a library holding one is refused, with the objects named. What
// an object is comes from SQLite, never from the text stored with it,
// which can be written to read like anything.
// What runs code of the file's author in the program's own tables goes to
// computed (see ComputedForms), what hides their row numbers to rowless
// (see RowidProblem).
Check CheckSchema(Database& db, QStringList& unknown, QStringList& computed, QStringList& rowless, QSqlError& error) {
    static const QStringList known{QStringLiteral("Info"), kUserAircraftTable, kUserDSDTable};
    QHash<QString, QString> kinds;  // lower-case name: "table", "view", "virtual" or "shadow"
    QSqlQuery list(db.db());
    if (!list.exec(QStringLiteral("PRAGMA main.table_list"))) {
        error = list.lastError();
        return Classify(error);
    }
    while (list.next()) kinds.insert(list.value(1).toString().toLower(), list.value(2).toString());
    const auto kindOf = [&kinds](const QString& name, qint64 rootPage) {
        // An SQLite without table_list tells a virtual table by its having
        // no pages of its own.
        if (kinds.isEmpty()) return rootPage > 0 ? QStringLiteral("table") : QStringLiteral("virtual");
        return kinds.value(name.toLower());
    };
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, rootpage FROM main.sqlite_master ORDER BY rowid"))) {
        error = q.lastError();
        return Classify(error);
    }
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const QString table = q.value(2).toString();
        const QString kind = type == QStringLiteral("table") ? kindOf(name, q.value(3).toLongLong()) : type;
        const bool ownTable = known.contains(table, Qt::CaseInsensitive) &&
                              kindOf(table, type == QStringLiteral("table") ? q.value(3).toLongLong() : 1) ==
                                  QStringLiteral("table");
        const bool sqliteTable = kind == QStringLiteral("table") && name.startsWith(QStringLiteral("sqlite_"),
                                                                                   Qt::CaseInsensitive);
        if (ownTable && type == QStringLiteral("table") && kind == QStringLiteral("table")) {
            ComputedForms(db, name, computed);
            if (const QString hidden = RowidProblem(db, name); !hidden.isEmpty()) rowless << hidden;
        }
        if (sqliteTable || (ownTable && (kind == QStringLiteral("table") || kind == QStringLiteral("index"))))
            continue;
        const QString what = kind == QStringLiteral("virtual") || kind == QStringLiteral("shadow")
                                 ? kind + QStringLiteral(" table")
                                 : type;
        unknown << QStringLiteral("%1 \"%2\"").arg(what, name);
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return Classify(error);
    }
    return unknown.isEmpty() && computed.isEmpty() && rowless.isEmpty() ? Check::OK : Check::Refused;
}

// Opens the library and checks it. It is opened for writing whenever the
// file and its folder can be written, also for a read: a save that was
// killed part way leaves a journal that only a writable connection rolls
// back, and the first read does so. A read then goes on read-only.
Check OpenChecked(Database& db, const QString& path, bool forWriting, QSqlError& error, QString& words) {
    const auto refuse = [&](const QString& why) {
        words = Unusable(path, why);
        return Check::Refused;
    };
    // Any use may write (a read rolls back an interrupted save), so a link
    // is followed as for a save: only where it is the user's own.
    QString file;
    if (!TrustedTarget(path, file, &words)) return refuse(words);
    struct stat st {};
    const bool there = ::lstat(QFile::encodeName(file).constData(), &st) == 0;
    const int lookedUp = errno;
    if (const QString problem = PathProblem(file, !there); !problem.isEmpty()) return refuse(problem);
    if (!there) return lookedUp == ENOENT ? Check::Missing : refuse(SystemError(lookedUp) + QLatin1Char('.'));
    if (S_ISDIR(st.st_mode)) return refuse(QStringLiteral("It is a folder, not a file."));
    if (S_ISLNK(st.st_mode)) return refuse(kLinkPutInPlace);
    bool gone = false;
    const QString readOnly = ReadOnlyReason(file, &gone);
    if (gone) return Check::Missing;  // since it was looked at
    // Opened where the checks looked: a link put at the name since is not
    // followed, however late.
    if (!db.open(file, !readOnly.isEmpty(), FileLinks::Refused)) {
        error = db.openError();
        if (db.openErrno() == ENOENT) return Check::Missing;  // gone since
        if (db.openErrno() == ELOOP) return refuse(kLinkPutInPlace);
        return Classify(error);
    }
    // An older SQLite lacks some of the settings; the schema check below
    // refuses stored code all the same.
    db.harden();
    Check c = CheckInfo(db, error);
    if (c == Check::Failed && !readOnly.isEmpty() && PrimaryCode(error) == SQLITE_READONLY) {
        words = QStringLiteral("The User Library %1 cannot be read: a save to it was interrupted, and undoing what "
                               "it left half done means writing to the file, which is read-only: %2.")
                    .arg(path, readOnly);
        return Check::Refused;
    }
    if (c != Check::OK) return c;
    QStringList unknown, computed, rowless;
    c = CheckSchema(db, unknown, computed, rowless, error);
    if (c == Check::Refused)
        words = QStringLiteral("The User Library %1 holds what no user library holds: %2. %3, so the file is not "
                               "used. Check Preferences")
                    .arg(path, (unknown + computed + rowless).join(QStringLiteral(", ")),
                         !unknown.isEmpty()    ? QStringLiteral("It could change or delete entries unseen")
                         : !computed.isEmpty() ? QStringLiteral("It would run code of its own whenever entries are "
                                                                "listed, read or saved")
                                               : QStringLiteral("Its entries have no row numbers to tell them apart"));
    if (c != Check::OK) return c;
    if (!forWriting) {
        QSqlQuery(db.db()).exec(QStringLiteral("PRAGMA query_only = ON"));
        return Check::OK;
    }
    if (!readOnly.isEmpty()) {
        words = QStringLiteral("The User Library %1 is read-only: %2.").arg(path, readOnly);
        return Check::Refused;
    }
    if (NameBytes(path) + kJournalSuffixBytes > NameMax(path)) return Check::NameTooLongToWrite;
    return Check::OK;
}

// One field of an entry table, in table order.
struct FieldDef {
    const char* name;
    const char* sqlType;       // for CREATE TABLE
    bool nonNegative = false;  // an array of sizes or fractions
};

enum class FieldKind { Name, Number, Array };

FieldKind KindOf(const FieldDef& f) {
    if (std::strcmp(f.name, "Name") == 0) return FieldKind::Name;
    return std::strcmp(f.sqlType, "BLOB") == 0 ? FieldKind::Array : FieldKind::Number;
}

// One entry table: its name, its fields and the words of its messages.
struct EntryKind {
    const QString& table;
    const char* noun;  // "Aircraft", "Drop Size Distribution"
    std::vector<FieldDef> fields;
    const char* replaceQuestion;
    const char* noneToDelete;
    const char* notFound;
};

const EntryKind kAircraftKind{
    kUserAircraftTable,
    "Aircraft",
    {{"Name", "VARCHAR(40) COLLATE NOCASE"},
     {"Type", "SMALLINT"},
     {"SemiSpan", "REAL"},
     {"TypSpeed", "REAL"},
     {"BiplSep", "REAL"},
     {"Weight", "REAL"},
     {"PlanArea", "REAL"},
     {"PropRPM", "REAL"},
     {"PropRad", "REAL"},
     {"EngVert", "REAL"},
     {"EngFwd", "REAL"},
     {"NumEng", "SMALLINT"},
     {"EngHoriz", "BLOB"},
     {"WingVert", "REAL"},
     {"BoomVert", "REAL"},
     {"BoomFwd", "REAL"}},
    "An Aircraft with the same name already exists. Replace?",
    "There are no Aircraft in the User Library to delete.",
    "Specified Aircraft not found.",
};

const EntryKind kDSDKind{
    kUserDSDTable,
    "Drop Size Distribution",
    {{"Name", "VARCHAR(40) COLLATE NOCASE"}, {"NumDrop", "SMALLINT"}, {"Diam", "BLOB", true}, {"MassFrac", "BLOB", true}},
    "A Drop Size Distribution with the same name already exists. Replace?",
    "There are no Drop Size Distribution in the User Library to delete.",
    "Specified Drop Size Distribution not found.",
};

const EntryKind* KindOfTable(const QString& table) {
    if (table.compare(kUserAircraftTable, Qt::CaseInsensitive) == 0) return &kAircraftKind;
    if (table.compare(kUserDSDTable, Qt::CaseInsensitive) == 0) return &kDSDKind;
    return nullptr;
}

// One row of an entry table as a search by name sees it.
struct NameRow {
    qint64 rowid = 0;
    QString name;
    QString damage;  // why the name cannot be used ("has no name"), "" when it can
};

// The rowid and name of every row of the table, in stored order; nothing
// else of a row is fetched. Missing without a message when the table does
// not exist; Failed after the error box on any other failure.
TableState ScanNames(Database& db, const EntryKind& kind, std::vector<NameRow>& rows) {
    QSqlError error;
    TableState s = FindTable(db, kind.table, error);
    if (s == TableState::Exists) {
        std::vector<StoredRow> stored;
        if (ReadGuarded(db, kind.table, {{QStringLiteral("Name"), kMaxStoredNameBytes}}, QStringLiteral("ORDER BY rowid"),
                        stored, error)) {
            for (const StoredRow& row : stored) {
                const StoredValue& v = row.values[0];
                NameRow r;
                r.rowid = row.rowid;
                r.damage = StoredNameDamage(v.type, v.bytes, v.value);
                if (r.damage.isEmpty()) r.name = v.value.toString();
                rows.push_back(r);
            }
            return s;
        }
        s = TableState::Failed;
    }
    if (s == TableState::Failed) ShowDbError(error, db.systemErrno(), db.path());
    return s;
}

// The rowid of the first usable row whose Name equals key, letter case
// aside. The key is compared as a value, so any name is found literally.
std::optional<qint64> FindName(const std::vector<NameRow>& rows, const QString& key) {
    for (const NameRow& r : rows)
        if (r.damage.isEmpty() && QString::compare(r.name, key, Qt::CaseInsensitive) == 0) return r.rowid;
    return std::nullopt;
}

int16_t CreateEntryTable(const EntryKind& kind) {
    Database db;
    if (!OpenUserLibrary(db, true)) return 0;
    QStringList columns;
    for (const FieldDef& f : kind.fields) columns << QStringLiteral("%1 %2").arg(QLatin1String(f.name), QLatin1String(f.sqlType));
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(kind.table, columns.join(QStringLiteral(", "))))) {
        ShowDbError(q.lastError(), db.systemErrno(), db.path());
        return 0;
    }
    return -1;
}

struct Column {
    const char* name;
    QVariant value;
};

// Runs one changing statement in a transaction of its own: on failure the
// error box is shown and the file is left as it was. The transaction is
// begun and committed by statements of its own: QSqlDatabase::commit keeps
// the database's words for a failed commit but drops its number, and with
// it the system's reason (a file size limit, a full disk).
bool ExecWrite(Database& db, const QString& sql, const QVariantList& values) {
    QSqlError error;
    const auto run = [&db, &error](const QString& statement, const QVariantList& bound) {
        QSqlQuery q(db.db());
        bool ok = q.prepare(statement);
        if (ok) {
            for (const QVariant& v : bound) q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) error = q.lastError();
        return ok;
    };
    if (!run(QStringLiteral("BEGIN"), {})) {
        ShowDbError(error, db.systemErrno(), db.path());
        return false;
    }
    if (run(sql, values) && run(QStringLiteral("COMMIT"), {})) return true;
    const int systemErrno = db.systemErrno();
    const QSqlError failure = error;
    run(QStringLiteral("ROLLBACK"), {});  // SQLite may have rolled back already
    ShowDbError(failure, systemErrno, db.path());
    return false;
}

// Inserts a row, or rewrites every field of the row at rowid.
bool WriteRow(Database& db, const QString& table, const std::vector<Column>& columns, std::optional<qint64> rowid) {
    QStringList names;
    QVariantList values;
    for (const Column& c : columns) {
        names << QLatin1String(c.name);
        values << c.value;
    }
    if (rowid) {
        values << *rowid;
        return ExecWrite(db,
                         QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE rowid = ?")
                             .arg(table, names.join(QStringLiteral(" = ?, "))),
                         values);
    }
    const QString marks = QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    return ExecWrite(db,
                     QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                         .arg(table, names.join(QStringLiteral(", ")), marks),
                     values);
}

// Open the library for writing, find the row of key (creating the table
// when it is missing), ask before replacing, write. True when written.
int16_t SaveEntry(const EntryKind& kind, const QString& key, const std::vector<Column>& columns) {
    Database db;
    if (!OpenUserLibrary(db, true)) return 0;
    std::vector<NameRow> rows;
    TableState s = ScanNames(db, kind, rows);
    if (s == TableState::Missing) {
        if (!CreateEntryTable(kind)) return 0;
        s = ScanNames(db, kind, rows);
    }
    if (s != TableState::Exists) return 0;
    const std::optional<qint64> rowid = FindName(rows, key);
    if (rowid && MsgBox(QLatin1String(kind.replaceQuestion), MsgButtons::OKCancel, MsgIcon::Question) != MsgResult::OK)
        return 0;
    return WriteRow(db, kind.table, columns, rowid) ? -1 : 0;
}

int16_t DeleteEntry(const EntryKind& kind, const QString& name) {
    Database db;
    if (!OpenUserLibrary(db, true)) return 0;
    std::vector<NameRow> rows;
    if (ScanNames(db, kind, rows) != TableState::Exists || rows.empty()) {
        MsgBox(QLatin1String(kind.noneToDelete));
        return 0;
    }
    const std::optional<qint64> rowid = FindName(rows, name);
    if (!rowid) {
        MsgBox(QLatin1String(kind.notFound));
        return 0;
    }
    return ExecWrite(db, QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(kind.table), {*rowid}) ? -1 : 0;
}

// "The Aircraft "name" in the User Library cannot be read: why."
void ShowUnreadable(const EntryKind& kind, const QString& name, const QString& why) {
    MsgBox(QStringLiteral("The %1 \"%2\" in the User Library cannot be read: %3.")
               .arg(QLatin1String(kind.noun), name.trimmed(), why),
           MsgButtons::OK, MsgIcon::Exclamation);
}

QString TypeWords(const QString& type) {
    if (type == QStringLiteral("text")) return QStringLiteral("a text");
    if (type == QStringLiteral("blob")) return QStringLiteral("binary data");
    return QStringLiteral("a number");
}

// A number, or a text that reads as one whole (another tool may keep
// numbers as texts); NULL reads as nothing.
bool IsNumber(const QString& type, const QVariant& value) {
    if (type == QStringLiteral("blob")) return false;
    if (type != QStringLiteral("text")) return true;
    bool number = false;
    value.toString().trimmed().toDouble(&number);
    return number;
}

// Why values of an array field cannot be taken ("-5 at index 2, a
// negative value"), or "" when they can.
QString ArrayProblem(std::span<const float> values, bool nonNegative) {
    for (size_t k = 0; k < values.size(); ++k) {
        const float v = values[k];
        if (!std::isfinite(v)) return QStringLiteral("%1 at index %2, not a finite number").arg(v).arg(k);
        if (nonNegative && v < 0) return QStringLiteral("%1 at index %2, a negative value").arg(v).arg(k);
    }
    return {};
}

// Why a value of the file cannot be taken as the field's ("holds inf, not
// a finite number"), or "" when it can. A text is read as Qt reads it,
// which takes "nan" and "inf"; a value beyond a 32-bit float would read as
// infinite. type is its typeof().
QString ValueProblem(const FieldDef& f, const QString& type, const QVariant& value) {
    if (value.isNull()) return {};
    if (KindOf(f) == FieldKind::Array) {
        const QByteArray bytes = value.toByteArray();
        std::vector<float> values(bytes.size() > 1 ? size_t(bytes.size() - 1) / sizeof(float) : 0);
        GetFieldArray(value, values.data(), int(values.size()));
        const QString problem = ArrayProblem(values, f.nonNegative);
        return problem.isEmpty() ? problem : QStringLiteral("holds ") + problem;
    }
    const bool text = type == QStringLiteral("text");
    const double v = text ? value.toString().trimmed().toDouble() : value.toDouble();
    const QString shown = text ? QStringLiteral("the text \"%1\"").arg(Cut(value.toString().trimmed()))
                               : QString::number(v);
    if (!std::isfinite(v)) return QStringLiteral("holds %1, not a finite number").arg(shown);
    if (std::strcmp(f.sqlType, "REAL") == 0 && std::isinf(static_cast<float>(v)))
        return QStringLiteral("holds %1, too large for the field").arg(shown);
    return {};
}

// The fields of an entry, by name; a field a hand-made table lacks, or that
// holds NULL, reads as nothing (but see ReadUserDSD's class count).
using Fields = QHash<QString, QVariant>;

// Opens the library read-only, finds the row of name and reads its fields,
// each checked for its size before it is fetched and for its kind after:
// a number field holds a number, an array field binary data. False,
// silently, when the table or the row is missing; false after a box naming
// the entry and the field when the row is damaged or cannot be read.
bool ReadEntry(const EntryKind& kind, const QString& name, QString& stored, Fields& fields) {
    Database db;
    if (!OpenUserLibrary(db, false)) return false;
    std::optional<qint64> rowid;
    {
        std::vector<NameRow> rows;
        if (ScanNames(db, kind, rows) != TableState::Exists) return false;
        rowid = FindName(rows, name);
        if (!rowid) return false;
        for (const NameRow& r : rows)
            if (r.rowid == *rowid) stored = r.name;
        // Names are matched without regard to letter case, so of two that
        // differ only so the first would be read for either.
        for (const NameRow& r : rows) {
            if (r.damage.isEmpty() && r.name != stored && QString::compare(r.name, name, Qt::CaseInsensitive) == 0) {
                ShowUnreadable(kind, name,
                               QStringLiteral("its name differs only in letter case from another entry's, \"%1\", "
                                              "so which of them is meant cannot be told")
                                   .arg(r.name == name ? stored.trimmed() : r.name.trimmed()));
                return false;
            }
        }
    }
    QSqlError error;
    QStringList present;
    if (!TableColumns(db, kind.table, present, error)) {
        ShowDbError(error, db.systemErrno(), db.path());
        return false;
    }
    std::vector<const FieldDef*> read;
    std::vector<std::pair<QString, qint64>> columns;
    for (const FieldDef& f : kind.fields) {
        const QString column = QLatin1String(f.name);
        if (KindOf(f) == FieldKind::Name || !present.contains(column.toLower())) continue;
        read.push_back(&f);
        columns.emplace_back(column, kMaxValueBytes);
    }
    if (read.empty()) return true;
    std::vector<StoredRow> rows;
    if (!ReadGuarded(db, kind.table, columns, QStringLiteral("WHERE rowid = %1").arg(*rowid), rows, error)) {
        ShowDbError(error, db.systemErrno(), db.path());
        return false;
    }
    if (rows.empty()) {
        ShowUnreadable(kind, stored, QStringLiteral("it was deleted while it was being read"));
        return false;
    }
    for (size_t i = 0; i < read.size(); ++i) {
        const StoredValue& v = rows[0].values[i];
        const QString column = QLatin1String(read[i]->name);
        QString why;
        if (v.bytes > kMaxValueBytes)
            why = QStringLiteral("its field %1 holds %2 bytes, far more than an entry holds").arg(column).arg(v.bytes);
        else if (KindOf(*read[i]) == FieldKind::Number && !IsNumber(v.type, v.value))
            why = QStringLiteral("its field %1 holds %2, not a number").arg(column, TypeWords(v.type));
        else if (KindOf(*read[i]) == FieldKind::Array &&
                 (v.type == QStringLiteral("text") || v.type == QStringLiteral("integer") ||
                  v.type == QStringLiteral("real")))
            why = QStringLiteral("its field %1 holds %2, not an array of values").arg(column, TypeWords(v.type));
        else if (const QString problem = ValueProblem(*read[i], v.type, v.value); !problem.isEmpty())
            why = QStringLiteral("its field %1 %2").arg(column, problem);
        if (!why.isEmpty()) {
            ShowUnreadable(kind, stored, why);
            return false;
        }
        fields.insert(column, v.value);
    }
    return true;
}

float Single(const Fields& fields, const char* column) {
    return static_cast<float>(fields.value(QLatin1String(column)).toDouble());
}

// A stored integer as the 16-bit field holds it; a value out of range is
// pinned to the range.
int Integer(const Fields& fields, const char* column) {
    const double v = fields.value(QLatin1String(column)).toDouble();
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), double(INT16_MIN), double(INT16_MAX)));
}

QVariant Real(float v) { return QVariant(static_cast<double>(v)); }  // bound as a number, exactly

}  // namespace

int16_t CreateInfoTable(Database& db) {
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("CREATE TABLE Info (DBName TEXT, Version SMALLINT)"))) {
        ShowDbError(q.lastError(), db.systemErrno(), db.path());
        return 0;
    }
    return -1;
}

int16_t WriteInfoRecord(Database& db) {
    QSqlQuery q(db.db());
    if (!q.prepare(QStringLiteral("INSERT INTO Info (DBName, Version) VALUES (?, ?)"))) {
        ShowDbError(q.lastError(), db.systemErrno(), db.path());
        return 0;
    }
    q.addBindValue(kUserLibDBName);
    q.addBindValue(static_cast<int>(kUserLibVersion));
    if (!q.exec()) {
        ShowDbError(q.lastError(), db.systemErrno(), db.path());
        return 0;
    }
    return -1;
}

int16_t CreateUserLibrary() {
    const QString path = Prefs.UserLib;
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("No User Library file is named in the Preferences."), MsgButtons::OK,
               MsgIcon::Exclamation);
        return 0;
    }
    const auto refuse = [](const QString& text) {
        MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation);
        return int16_t(0);
    };
    const auto cannot = [&path, &refuse](const QString& why) {
        return refuse(QStringLiteral("The User Library %1 cannot be created. %2").arg(path, why));
    };
    QString target, why;
    if (!TrustedTarget(path, target, &why)) return refuse(Unusable(path, why));
    if (const QString problem = PathProblem(target, true); !problem.isEmpty()) return refuse(Unusable(path, problem));
    // Built under a temporary name beside the file and then renamed, so a
    // failure part way leaves no half-made library to be refused later. The
    // name is short, not the target's own with more added: with SQLite's
    // "-journal" beside it, that would pass the file system's 255-byte limit
    // for a legal name near it. It is made new (no link followed, nothing
    // there taken over), its mode set through the descriptor, and the
    // database opens it refusing a link put in its place since: in a folder
    // others may write, none of it reaches another file of the user's.
    const QString folder = QFileInfo(target).absolutePath();
    QByteArray temporary = QFile::encodeName(QDir(folder).filePath(kTemporaryName));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return cannot(QStringLiteral("Its folder %1 does not take a new file: %2.").arg(folder, SystemError(errno)));
    const QString temp = QFile::decodeName(temporary);
    bool made = false;
    const auto cleanUp = qScopeGuard([&] {
        ::close(fd);
        if (!made) ::unlink(temporary.constData());
    });
    if (::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH) != 0)
        return cannot(QStringLiteral("The permissions of its temporary file %1 cannot be set: %2.")
                          .arg(temp, SystemError(errno)));
    {
        Database db;
        if (!db.open(temp, false, FileLinks::Refused)) {
            if (db.openErrno() != ELOOP) {
                ShowDbError(db.openError());
                return 0;
            }
            return cannot(QStringLiteral("Its temporary file %1 was replaced by a symbolic link while the library was "
                                         "being made, which is not followed.")
                              .arg(temp));
        }
        if (!CreateInfoTable(db) || !WriteInfoRecord(db)) return 0;
    }
    // Never onto a name that is taken: a link put there since is neither
    // followed nor replaced.
    if (const int code = RenameToFreeName(temp, target)) {
        if (code == EEXIST)
            return cannot(QStringLiteral("Its name was taken while the library was being made; what stands there is "
                                         "left as it was (%1).")
                              .arg(SystemError(code)));
        return cannot(QStringLiteral("Its temporary file %1 cannot take its name: %2.").arg(temp, SystemError(code)));
    }
    made = true;
    return -1;
}

int16_t OpenUserLibrary(Database& db, bool forWriting) {
    for (;;) {
        QSqlError error;
        QString words;
        const Check c = OpenChecked(db, Prefs.UserLib, forWriting, error, words);
        if (c == Check::OK) return -1;
        const int systemErrno = db.systemErrno();
        db.close();
        switch (c) {
        case Check::Missing:
            if (MsgBox(QStringLiteral("User Library does not exist. Create?"), MsgButtons::OKCancel,
                       MsgIcon::Question) != MsgResult::OK)
                return 0;
            if (!CreateUserLibrary()) return 0;
            continue;  // check the new file, and reopen it for writing when asked
        case Check::NotUserLibrary: MsgBox(kNotUserLibrary, MsgButtons::OK, MsgIcon::Exclamation); return 0;
        case Check::WrongVersion: MsgBox(kWrongVersion); return 0;
        case Check::Refused: MsgBox(words, MsgButtons::OK, MsgIcon::Exclamation); return 0;
        case Check::NameTooLongToWrite: {
            const qsizetype most = NameMax(Prefs.UserLib) - kJournalSuffixBytes;
            MsgBox(QStringLiteral("The User Library cannot be changed: its file name is %1 bytes long, and the journal "
                                  "the database keeps beside it while writing would be %2, beyond the %3 the file "
                                  "system allows. Choose a name of at most %4 bytes in the Preferences.")
                       .arg(NameBytes(Prefs.UserLib))
                       .arg(NameBytes(Prefs.UserLib) + kJournalSuffixBytes)
                       .arg(most + kJournalSuffixBytes)
                       .arg(most),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return 0;
        }
        default: ShowDbError(error, systemErrno, Prefs.UserLib); return 0;
        }
    }
}

int16_t OpenUserTable(Database& db, const QString& table, QSqlQuery& rs) {
    QSqlError error;
    const TableState s = FindTable(db, table, error);
    if (s == TableState::Exists) {
        rs = QSqlQuery(db.db());
        rs.setForwardOnly(false);
        if (rs.exec(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(SqlIdentifier(table)))) return -1;
        error = rs.lastError();
        rs = QSqlQuery();
    }
    if (s != TableState::Missing) ShowDbError(error, db.systemErrno(), db.path());
    return 0;
}

int16_t ListUserEntries(const QString& table, QStringList& names) {
    const EntryKind* kind = KindOfTable(table);
    Database db;
    if (!kind || !OpenUserLibrary(db)) return 0;
    std::vector<NameRow> rows;
    const TableState s = ScanNames(db, *kind, rows);
    if (s == TableState::Failed) return 0;
    QStringList damaged;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].damage.isEmpty())
            names << rows[i].name;
        else
            damaged << QStringLiteral("row %1 of table %2 %3").arg(i + 1).arg(kind->table, rows[i].damage);
    }
    if (!damaged.isEmpty())
        MsgBox(QStringLiteral("The User Library %1 holds damaged entries, left out of the list: %2.")
                   .arg(Prefs.UserLib, damaged.join(QStringLiteral("; "))),
               MsgButtons::OK, MsgIcon::Exclamation);
    return -1;
}

int16_t CreateUserAircraftTable() { return CreateEntryTable(kAircraftKind); }
int16_t CreateUserDSDTable() { return CreateEntryTable(kDSDKind); }

int16_t SaveUserAircraft(const AircraftData& a) {
    const QString key = FixedText(a.Name, kNameWidth);
    return SaveEntry(kAircraftKind, key,
                     {
                         {"Name", key},
                         {"Type", static_cast<int>(a.Type)},
                         {"SemiSpan", Real(a.SemiSpan)},
                         {"TypSpeed", Real(a.TypSpeed)},
                         {"BiplSep", Real(a.BiplSep)},
                         {"Weight", Real(a.Weight)},
                         {"PlanArea", Real(a.PlanArea)},
                         {"PropRPM", Real(a.PropRPM)},
                         {"PropRad", Real(a.PropRad)},
                         {"EngVert", Real(a.EngVert)},
                         {"EngFwd", Real(a.EngFwd)},
                         {"NumEng", static_cast<int>(a.NumEng)},
                         {"EngHoriz", PutFieldArray(a.EngHoriz.data(), static_cast<int>(a.EngHoriz.size()))},
                         {"WingVert", Real(a.WingVert)},
                         {"BoomVert", Real(a.BoomVert)},
                         {"BoomFwd", Real(a.BoomFwd)},
                     });
}

int16_t DeleteUserAircraft(const QString& name) { return DeleteEntry(kAircraftKind, name); }

int16_t ReadUserAircraft(const QString& name, AircraftData& a) {
    QString stored;
    Fields f;
    if (!ReadEntry(kAircraftKind, name, stored, f)) return 0;
    a.Source = 1;
    SetFixed(a.Name, stored, kNameWidth);
    a.NameLength = static_cast<int16_t>(a.Name.trimmed().size());
    a.Type = static_cast<int16_t>(Integer(f, "Type"));
    a.SemiSpan = Single(f, "SemiSpan");
    a.TypSpeed = Single(f, "TypSpeed");
    a.BiplSep = Single(f, "BiplSep");
    a.Weight = Single(f, "Weight");
    a.PlanArea = Single(f, "PlanArea");
    a.PropRPM = Single(f, "PropRPM");
    a.PropRad = Single(f, "PropRad");
    a.EngVert = Single(f, "EngVert");
    a.EngFwd = Single(f, "EngFwd");
    a.NumEng = static_cast<int16_t>(Integer(f, "NumEng"));
    GetFieldArray(f.value(QStringLiteral("EngHoriz")), a.EngHoriz.data(), static_cast<int>(a.EngHoriz.size()));
    a.WingVert = Single(f, "WingVert");
    a.BoomVert = Single(f, "BoomVert");
    a.BoomFwd = Single(f, "BoomFwd");
    return -1;
}

int16_t SaveUserDSD(const QString& name, int16_t numDrop, std::span<const float> diam,
                    std::span<const float> frac) {
    if (numDrop < 0 || numDrop > kMaxDropClasses || size_t(numDrop) > diam.size() || size_t(numDrop) > frac.size())
        return 0;
    if (name.size() > kNameSize) {
        MsgBox(QStringLiteral("The name of a Drop Size Distribution may hold at most 40 characters."),
               MsgButtons::OK, MsgIcon::Exclamation);
        return 0;
    }
    // What a read would refuse is never written.
    for (const auto& [field, values] : {std::pair{"Diam", diam.first(size_t(numDrop))}, {"MassFrac", frac.first(size_t(numDrop))}}) {
        if (const QString problem = ArrayProblem(values, true); !problem.isEmpty()) {
            MsgBox(QStringLiteral("The Drop Size Distribution \"%1\" cannot be saved: its field %2 would hold %3.")
                       .arg(name, QLatin1String(field), problem),
                   MsgButtons::OK, MsgIcon::Exclamation);
            return 0;
        }
    }
    return SaveEntry(kDSDKind, name,
                     {
                         {"Name", name},
                         {"NumDrop", static_cast<int>(numDrop)},
                         {"Diam", PutFieldArray(diam.data(), numDrop)},
                         {"MassFrac", PutFieldArray(frac.data(), numDrop)},
                     });
}

int16_t DeleteUserDSD(const QString& name) { return DeleteEntry(kDSDKind, name); }

int16_t ReadUserDSD(QString& name, int16_t& numDrop, std::span<float> diam, std::span<float> frac) {
    QString stored;
    Fields f;
    if (!ReadEntry(kDSDKind, name, stored, f)) return 0;
    const QVariant storedCount = f.value(QStringLiteral("NumDrop"));
    const double count = storedCount.toDouble();
    const size_t room = std::min(diam.size(), frac.size());
    // A count that is not there would read as no classes at all.
    if (storedCount.isNull()) {
        ShowUnreadable(kDSDKind, stored, QStringLiteral("its class count is missing"));
        return 0;
    }
    if (!(count >= 0 && count <= kMaxDropClasses && count == std::floor(count) && size_t(count) <= room)) {
        ShowUnreadable(kDSDKind, stored,
                       QStringLiteral("its class count, %1, does not lie between 0 and %2")
                           .arg(storedCount.toString())
                           .arg(std::min<size_t>(room, kMaxDropClasses)));
        return 0;
    }
    // Fewer values than classes would leave the caller's old ones in the
    // classes the entry lacks.
    for (const char* field : {"Diam", "MassFrac"}) {
        const qsizetype bytes = f.value(QLatin1String(field)).toByteArray().size();
        const qsizetype values = bytes > 1 ? (bytes - 1) / qsizetype(sizeof(float)) : 0;
        if (values < qsizetype(count)) {
            ShowUnreadable(kDSDKind, stored, QStringLiteral("its field %1 holds values for %2 of its %3 classes")
                                                 .arg(QLatin1String(field))
                                                 .arg(values)
                                                 .arg(qint64(count)));
            return 0;
        }
    }
    GetFieldArray(f.value(QStringLiteral("Diam")), diam.data(), static_cast<int>(diam.size()));
    GetFieldArray(f.value(QStringLiteral("MassFrac")), frac.data(), static_cast<int>(frac.size()));
    name = stored;
    numDrop = static_cast<int16_t>(count);
    return -1;
}

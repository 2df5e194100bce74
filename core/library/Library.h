// Access to the program's SQLite databases: one connection per operation,
// the main library read-only, and the float arrays kept in binary fields.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <cstdint>
#include <functional>

#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"

class QSqlQuery;
class QVariant;
struct sqlite3;
struct sqlite3_blob;

// Whether an open goes through a symbolic link that stands at the file's
// own name.
enum class FileLinks { Followed, Refused };

// One database connection for the length of one operation. Declare it
// before the queries that use it, so they are gone when it closes.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the SQLite file at path; a read-only open never creates it. The
    // file, and a journal beside it, must be regular files: the database
    // would wait for ever on a named pipe or a device.
    //
    // With FileLinks::Refused, for a file in a folder that others may write,
    // the database opens the file only where no link stands at its name,
    // however late one is put there: SQLite's own no-follow open, which it
    // keeps for its journals too. Links in the folders above are resolved
    // first. The file must be there: it is never created, so nothing is made
    // where it went missing since it was looked at. Where Qt's driver runs
    // another SQLite than the program links (SqliteHandlesShared), the open
    // follows links as ever.
    bool open(const QString& path, bool readOnly, FileLinks links = FileLinks::Followed);
    // Why the last open failed (the connection itself is gone by then), and
    // the system's error number behind it where known: ENOENT for a file
    // gone since it was looked at, ELOOP for a link refused at its name.
    QSqlError openError() const { return m_openError; }
    int openErrno() const { return m_openErrno; }
    void close();
    bool isOpen() const { return m_db.isOpen(); }
    QSqlDatabase& db() { return m_db; }
    QString path() const { return m_path; }

    // The SQLite connection under Qt's, or nullptr when none is open or
    // when Qt's driver runs another SQLite than the program links (see
    // SqliteHandlesShared): the program's calls must never reach a
    // connection of a library they were not built for.
    sqlite3* handle();
    // The system's error number behind the connection's last failure
    // (EFBIG, ENOSPC, EACCES, ...), or 0.
    int systemErrno();
    // For a file from outside the program, right after the open: triggers
    // and views stored in it never run, its schema may call only harmless
    // functions, and it cannot be rewritten behind the database's back.
    bool harden();

private:
    QSqlDatabase m_db;
    QString m_connection;
    QString m_path;
    QSqlError m_openError;
    int m_openErrno = 0;
};

// For tests: runs with the name the database is given, after every check
// and just before SQLite opens it, on each open with FileLinks::Refused.
// nullptr removes it.
void SetBeforeNoLinkOpen(std::function<void(const QString& path)> hook);

// The name a database at path is opened by with FileLinks::Refused: the
// file's own name in its folder, the folder's links resolved.
QString NameInResolvedFolder(const QString& path);

// The files SQLite keeps beside a database (its name and the suffix), and
// the words that say what each holds.
struct DatabaseSideFile {
    const char* suffix;
    const char* what;
};
inline constexpr DatabaseSideFile kDatabaseSideFiles[] = {
    {"-journal", "its journal"}, {"-wal", "its journal"}, {"-shm", "the shared memory of its journal"}};

// Why the database refuses a symbolic link at side, the file beside it
// where it keeps what ("its journal"): it opens none of them through one.
QString JournalLinkRefused(const QString& what, const QString& side);

// The longest path, in bytes, that the database opens: SQLite's limit less
// the room it keeps for the name of the journal beside the file.
qsizetype LongestDatabasePath();

// Which SQLite a side runs.
struct SqliteIdentity {
    QString version;   // "3.40.1"
    QString sourceId;  // the check-in and its date
    bool operator==(const SqliteIdentity&) const = default;
};
// The SQLite the program links (sqlite3_libversion, sqlite3_sourceid).
SqliteIdentity LinkedSqlite();
// The SQLite under Qt's driver, asked through a connection of its own
// (sqlite_version(), sqlite_source_id()); empty when it cannot be asked.
SqliteIdentity DriverSqlite();
// Whether the program may call the SQLite it links on the driver's
// connections: only when both are one library, known on both sides. When
// not, *why says so for the log.
bool SqliteHandlesMatch(const SqliteIdentity& linked, const SqliteIdentity& driver, QString* why = nullptr);
// Decides, once at start-up, whether Database::handle() hands out the
// driver's connections, and logs a line when it does not (the connections
// are then not hardened and a failed write does not say the system's
// reason). Called with the two identities, it decides for those.
void CheckSqliteHandles();
void CheckSqliteHandles(const SqliteIdentity& linked, const SqliteIdentity& driver);
// The decision; made on first use when start-up has not made it.
bool SqliteHandlesShared();

// Opens the main library (AppState.LibraryPath) read-only. When the file
// has gone missing since start-up the library error box is shown (unless
// the caller is quiet) and the caller abandons its operation; any other
// failure returns false silently.
bool OpenLibrary(Database& db, Boxes boxes = Boxes::Shown);

// Opens the multiple-application library (AppState.MAALibraryPath) and
// checks that its Info table holds Version 4 and that its table WindRose is
// there; shows the library box and returns false otherwise. A file that is
// empty, cut short, not a database or without WindRose is called damaged,
// with the table or the reason.
bool OpenMAALibrary(Database& db);
// "The TOLMEX MAA Library file <path> is damaged: <detail>."
QString MAALibraryDamaged(const QString& detail);
// The library box with text and the closing sentence of OpenMAALibrary.
void ShowMAALibraryError(const QString& text);

// Runs a table's rows (source is a table name) or a query text (anything
// else) on an open database and leaves rs before its first row. Table names
// come only from the program's own constants. False on any failure, silently.
bool OpenTable(Database& db, const QString& source, QSqlQuery& rs);

// A table's or column's name as SQL takes it: quoted, quotes in it doubled.
QString SqlIdentifier(const QString& name);
// A stored value's size in bytes as SQLite keeps it (of a text or a blob;
// NULL for NULL), as SQL on column: not stopped by a NUL in a text as
// length() is. Binary data is measured from its row's header, unfetched,
// unless the column has REAL affinity; a text is fetched to be measured
// (see StoredSizes).
QString StoredBytesSql(const QString& column);
// The sizes in bytes of the text or binary values of one column, row by
// row, as SQLite keeps them: read from each row's header, so a value itself
// is never fetched, and one of hundreds of megabytes costs nothing (where
// SQL's typeof() and length() fetch any value of a column of REAL affinity,
// and length() any text). Only where the driver runs the program's SQLite
// (Database::handle()); the caller falls back on StoredBytesSql otherwise.
// Keep it no longer than the reading it serves: it holds a read open.
class StoredSizes {
public:
    StoredSizes(Database& db, const QString& table, const QString& column);
    ~StoredSizes();
    StoredSizes(const StoredSizes&) = delete;
    StoredSizes& operator=(const StoredSizes&) = delete;
    // -1 for NULL, a number, or no such row.
    qint64 of(qint64 rowid);

private:
    sqlite3* m_handle;
    QByteArray m_table, m_column;
    sqlite3_blob* m_blob = nullptr;
};

// The column's value when it holds at most limit bytes, else NULL, as SQL:
// a field of hundreds of megabytes in a damaged file is never fetched.
QString GuardedSql(const QString& column, qint64 limit);
// A name longer than this many bytes is no name but damage.
constexpr qint64 kMaxStoredNameBytes = 1024;
// Why a stored name cannot serve as one ("has no name", "has the number 5
// for a name", binary data, a NUL character, far too long), or "" when it
// can. type is its typeof(), bytes its StoredBytesSql and value its
// GuardedSql with kMaxStoredNameBytes.
QString StoredNameDamage(const QString& type, qint64 bytes, const QVariant& value);

// FieldArray: the elements little-endian, then one byte that readers skip.
// Copies at most capacity elements of the field into values and returns how
// many it copied; a field of fewer than two bytes copies nothing and gives 0.
int32_t GetFieldArray(const QVariant& field, float* values, int capacity);
// The same for fields that keep 16-bit integers (the wind-rose table).
int32_t GetFieldArray(const QVariant& field, int16_t* values, int capacity);
// The encoding of count elements: 4 x count bytes and a trailing 0.
QByteArray PutFieldArray(const float* values, int count);
QByteArray PutFieldArray(const int16_t* values, int count);

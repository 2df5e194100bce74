// Access to the program's SQLite databases: one connection per operation,
// the main library read-only, and the float arrays kept in binary fields.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <cstdint>

#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"

class QSqlQuery;
class QVariant;
struct sqlite3;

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
    bool open(const QString& path, bool readOnly);
    // Why the last open failed (the connection itself is gone by then).
    QSqlError openError() const { return m_openError; }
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
};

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
// NULL for NULL), as SQL on column: known before the value is fetched, and
// not stopped by a NUL in a text as length() is.
QString StoredBytesSql(const QString& column);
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

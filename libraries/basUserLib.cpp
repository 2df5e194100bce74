#include "libraries/basUserLib.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>
#include <sqlite3.h>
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
// ("disk I/O error: File too large").
void ShowDbError(const QSqlError& error, int systemErrno = 0) {
    QString number = error.nativeErrorCode();
    if (number.isEmpty()) number = QString::number(static_cast<int>(error.type()));
    QString description = error.databaseText();
    if (description.isEmpty()) description = error.driverText();
    const int code = PrimaryCode(error);
    if (systemErrno != 0 && (code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN))
        description += QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(systemErrno));
    MsgBox(QStringLiteral("Error ") + number + QStringLiteral(", ") + description);
}

// The same box for a failure of the file itself.
void ShowFileError(const QFileDevice& file) {
    MsgBox(QStringLiteral("Error %1, %2").arg(static_cast<int>(file.error())).arg(file.errorString()));
}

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

Check Classify(const QSqlError& error) {
    return PrimaryCode(error) == SQLITE_NOTADB ? Check::NotUserLibrary : Check::Failed;
}

// Why the library cannot be written, in words, or "" when it can: the file
// itself, and its folder, where the database keeps its journal while it
// writes.
QString ReadOnlyReason(const QString& path) {
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) return QString::fromLocal8Bit(std::strerror(errno));
    const QString folder = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("its folder %1 cannot be written, and the database keeps its journal there while it "
                              "writes (%2)")
            .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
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

// The checks of an open library: Info, its two fields and its first row.
Check CheckInfo(Database& db, QSqlError& error) {
    switch (FindTable(db, QStringLiteral("Info"), error)) {
    case TableState::Missing: return Check::NotUserLibrary;
    case TableState::Failed: return Classify(error);
    case TableState::Exists: break;
    }
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("SELECT * FROM Info ORDER BY rowid LIMIT 1"))) {
        error = q.lastError();
        return Classify(error);
    }
    const QSqlRecord fields = q.record();
    if (fields.indexOf(QStringLiteral("DBName")) < 0 || fields.indexOf(QStringLiteral("Version")) < 0)
        return Check::NotUserLibrary;
    if (!q.next()) {
        if (q.lastError().isValid()) {
            error = q.lastError();
            return Classify(error);
        }
        return Check::NotUserLibrary;  // no row identifies the file
    }
    const QVariant name = q.value(QStringLiteral("DBName"));
    if (name.isNull() || name.toString() != kUserLibDBName) return Check::NotUserLibrary;
    const QVariant version = q.value(QStringLiteral("Version"));
    bool number = false;
    const double v = version.toDouble(&number);
    if (version.isNull() || !number || v != kUserLibVersion) return Check::WrongVersion;
    return Check::OK;
}

// The objects a user library may hold: its three tables, indexes on them
// and SQLite's own tables. Anything else (a trigger, a view, a table of
// another name) the program does not know: a trigger would run on every
// save, so a library holding one is refused, with the objects named.
Check CheckSchema(Database& db, QStringList& unknown, QSqlError& error) {
    static const QStringList known{QStringLiteral("Info"), kUserAircraftTable, kUserDSDTable};
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"))) {
        error = q.lastError();
        return Classify(error);
    }
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        const bool ownTable = known.contains(q.value(2).toString(), Qt::CaseInsensitive) &&
                              !q.value(3).toString().trimmed().startsWith(QStringLiteral("CREATE VIRTUAL"),
                                                                           Qt::CaseInsensitive);
        const bool internal = name.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive);
        if (internal || (ownTable && (type == QStringLiteral("table") || type == QStringLiteral("index")))) continue;
        unknown << QStringLiteral("%1 \"%2\"").arg(type, name);
    }
    if (q.lastError().isValid()) {
        error = q.lastError();
        return Classify(error);
    }
    return unknown.isEmpty() ? Check::OK : Check::Refused;
}

// Opens the library and checks it. It is opened for writing whenever the
// file and its folder can be written, also for a read: a save that was
// killed part way leaves a journal that only a writable connection rolls
// back, and the first read does so. A read then goes on read-only.
Check OpenChecked(Database& db, const QString& path, bool forWriting, QSqlError& error, QString& words) {
    if (!FileExists(path)) return Check::Missing;
    const QString readOnly = ReadOnlyReason(path);
    if (!db.open(path, !readOnly.isEmpty())) {
        error = db.openError();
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
    QStringList unknown;
    c = CheckSchema(db, unknown, error);
    if (c == Check::Refused)
        words = QStringLiteral("The User Library %1 holds what no user library holds: %2. It could change or delete "
                               "entries unseen, so the file is not used. Check Preferences")
                    .arg(path, unknown.join(QStringLiteral(", ")));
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

// One entry table: its name, its column list and the words of its messages.
struct EntryKind {
    const QString& table;
    const char* columns;  // in table order, for CREATE TABLE
    const char* replaceQuestion;
    const char* noneToDelete;
    const char* notFound;
};

const EntryKind kAircraftKind{
    kUserAircraftTable,
    "Name VARCHAR(40) COLLATE NOCASE, Type SMALLINT, SemiSpan REAL, TypSpeed REAL, BiplSep REAL, "
    "Weight REAL, PlanArea REAL, PropRPM REAL, PropRad REAL, EngVert REAL, EngFwd REAL, NumEng SMALLINT, "
    "EngHoriz BLOB, WingVert REAL, BoomVert REAL, BoomFwd REAL",
    "An Aircraft with the same name already exists. Replace?",
    "There are no Aircraft in the User Library to delete.",
    "Specified Aircraft not found.",
};

const EntryKind kDSDKind{
    kUserDSDTable,
    "Name VARCHAR(40) COLLATE NOCASE, NumDrop SMALLINT, Diam BLOB, MassFrac BLOB",
    "A Drop Size Distribution with the same name already exists. Replace?",
    "There are no Drop Size Distribution in the User Library to delete.",
    "Specified Drop Size Distribution not found.",
};

TableState OpenTableRows(Database& db, const QString& table, QSqlQuery& rs) {
    QSqlError error;
    const TableState s = FindTable(db, table, error);
    if (s == TableState::Exists) {
        rs = QSqlQuery(db.db());
        rs.setForwardOnly(false);
        if (rs.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(table))) return s;
        error = rs.lastError();
        rs = QSqlQuery();
    }
    if (s != TableState::Missing) ShowDbError(error);
    return s == TableState::Missing ? s : TableState::Failed;
}

// The rowid of the first row whose Name equals key, letter case aside. The
// key is compared as a value, so any name is found literally.
std::optional<qint64> FindName(QSqlQuery& rs, const QString& key) {
    rs.seek(QSql::BeforeFirstRow);
    while (rs.next())
        if (QString::compare(rs.value(QStringLiteral("Name")).toString(), key, Qt::CaseInsensitive) == 0)
            return rs.value(QStringLiteral("rowid")).toLongLong();
    return std::nullopt;
}

int16_t CreateEntryTable(const EntryKind& kind) {
    Database db;
    if (!OpenUserLibrary(db, true)) return 0;
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(kind.table, QLatin1String(kind.columns)))) {
        ShowDbError(q.lastError(), db.systemErrno());
        return 0;
    }
    return -1;
}

struct Column {
    const char* name;
    QVariant value;
};

// Runs one changing statement in a transaction of its own: on failure the
// error box is shown and the file is left as it was.
bool ExecWrite(Database& db, const QString& sql, const QVariantList& values) {
    QSqlDatabase& d = db.db();
    if (!d.transaction()) {
        ShowDbError(d.lastError(), db.systemErrno());
        return false;
    }
    QSqlError error;
    {
        QSqlQuery q(d);
        bool ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values) q.addBindValue(v);
            ok = q.exec();
        }
        if (!ok) error = q.lastError();
    }
    if (!error.isValid() && d.commit()) return true;
    if (!error.isValid()) error = d.lastError();
    const int systemErrno = db.systemErrno();
    d.rollback();
    ShowDbError(error, systemErrno);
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
    std::optional<qint64> rowid;
    {
        QSqlQuery rs;
        TableState s = OpenTableRows(db, kind.table, rs);
        if (s == TableState::Missing) {
            if (!CreateEntryTable(kind)) return 0;
            s = OpenTableRows(db, kind.table, rs);
        }
        if (s != TableState::Exists) return 0;
        rowid = FindName(rs, key);
    }
    if (rowid && MsgBox(QLatin1String(kind.replaceQuestion), MsgButtons::OKCancel, MsgIcon::Question) != MsgResult::OK)
        return 0;
    return WriteRow(db, kind.table, columns, rowid) ? -1 : 0;
}

int16_t DeleteEntry(const EntryKind& kind, const QString& name) {
    Database db;
    if (!OpenUserLibrary(db, true)) return 0;
    std::optional<qint64> rowid;
    {
        QSqlQuery rs;
        if (OpenTableRows(db, kind.table, rs) != TableState::Exists || !rs.next()) {
            MsgBox(QLatin1String(kind.noneToDelete));
            return 0;
        }
        rowid = FindName(rs, name);
    }
    if (!rowid) {
        MsgBox(QLatin1String(kind.notFound));
        return 0;
    }
    return ExecWrite(db, QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(kind.table), {*rowid}) ? -1 : 0;
}

// Opens the library read-only and leaves rs on the row of name. False,
// silently, when the table or the row is missing.
bool FindEntry(Database& db, const EntryKind& kind, const QString& name, QSqlQuery& rs) {
    if (!OpenUserLibrary(db, false)) return false;
    if (OpenTableRows(db, kind.table, rs) != TableState::Exists) return false;
    const std::optional<qint64> rowid = FindName(rs, name);
    return rowid.has_value();  // FindName stops on the row it found
}

// A column a hand-made table lacks reads as nothing.
QVariant Field(const QSqlQuery& rs, const char* column) {
    const int i = rs.record().indexOf(QLatin1String(column));
    return i < 0 ? QVariant() : rs.value(i);
}

float Single(const QSqlQuery& rs, const char* column) { return static_cast<float>(Field(rs, column).toDouble()); }

// A stored integer as the 16-bit field holds it; a value out of range is
// pinned to the range.
int Integer(const QSqlQuery& rs, const char* column) {
    const double v = Field(rs, column).toDouble();
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(std::round(v), double(INT16_MIN), double(INT16_MAX)));
}

QVariant Real(float v) { return QVariant(static_cast<double>(v)); }  // bound as a number, exactly

}  // namespace

int16_t CreateInfoTable(Database& db) {
    QSqlQuery q(db.db());
    if (!q.exec(QStringLiteral("CREATE TABLE Info (DBName TEXT, Version SMALLINT)"))) {
        ShowDbError(q.lastError(), db.systemErrno());
        return 0;
    }
    return -1;
}

int16_t WriteInfoRecord(Database& db) {
    QSqlQuery q(db.db());
    if (!q.prepare(QStringLiteral("INSERT INTO Info (DBName, Version) VALUES (?, ?)"))) {
        ShowDbError(q.lastError(), db.systemErrno());
        return 0;
    }
    q.addBindValue(kUserLibDBName);
    q.addBindValue(static_cast<int>(kUserLibVersion));
    if (!q.exec()) {
        ShowDbError(q.lastError(), db.systemErrno());
        return 0;
    }
    return -1;
}

int16_t CreateUserLibrary() {
    const QString path = Prefs.UserLib;
    const QFileInfo target(path);
    // Built under a temporary name beside the target and then renamed, so a
    // failure part way leaves no half-made library to be refused later. The
    // name is short, not the target's own with more added: with SQLite's
    // "-journal" beside it, that would pass the file system's 255-byte limit
    // for a legal name near it.
    QTemporaryFile temp(target.dir().filePath(QStringLiteral(".tolmex-XXXXXX")));
    if (path.isEmpty()) {
        MsgBox(QStringLiteral("No User Library file is named in the Preferences."), MsgButtons::OK,
               MsgIcon::Exclamation);
        return 0;
    }
    if (!temp.open()) {
        ShowFileError(temp);
        return 0;
    }
    temp.close();
    {
        Database db;
        if (!db.open(temp.fileName(), false)) {
            ShowDbError(db.openError());
            return 0;
        }
        if (!CreateInfoTable(db) || !WriteInfoRecord(db)) return 0;
    }
    QFile::setPermissions(temp.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename never replaces an existing file.
    QFile made(temp.fileName());
    if (!made.rename(path)) {
        ShowFileError(made);
        return 0;
    }
    temp.setAutoRemove(false);
    return -1;
}

int16_t OpenUserLibrary(Database& db, bool forWriting) {
    for (;;) {
        QSqlError error;
        QString words;
        const Check c = OpenChecked(db, Prefs.UserLib, forWriting, error, words);
        if (c == Check::OK) return -1;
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
        default: ShowDbError(error); return 0;
        }
    }
}

int16_t OpenUserTable(Database& db, const QString& table, QSqlQuery& rs) {
    return OpenTableRows(db, table, rs) == TableState::Exists ? -1 : 0;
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
    Database db;
    QSqlQuery rs;
    if (!FindEntry(db, kAircraftKind, name, rs)) return 0;
    a.Source = 1;
    SetFixed(a.Name, rs.value(QStringLiteral("Name")).toString(), kNameWidth);
    a.NameLength = static_cast<int16_t>(a.Name.trimmed().size());
    a.Type = static_cast<int16_t>(Integer(rs, "Type"));
    a.SemiSpan = Single(rs, "SemiSpan");
    a.TypSpeed = Single(rs, "TypSpeed");
    a.BiplSep = Single(rs, "BiplSep");
    a.Weight = Single(rs, "Weight");
    a.PlanArea = Single(rs, "PlanArea");
    a.PropRPM = Single(rs, "PropRPM");
    a.PropRad = Single(rs, "PropRad");
    a.EngVert = Single(rs, "EngVert");
    a.EngFwd = Single(rs, "EngFwd");
    a.NumEng = static_cast<int16_t>(Integer(rs, "NumEng"));
    GetFieldArray(Field(rs, "EngHoriz"), a.EngHoriz.data(), static_cast<int>(a.EngHoriz.size()));
    a.WingVert = Single(rs, "WingVert");
    a.BoomVert = Single(rs, "BoomVert");
    a.BoomFwd = Single(rs, "BoomFwd");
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
    Database db;
    QSqlQuery rs;
    if (!FindEntry(db, kDSDKind, name, rs)) return 0;
    const QString stored = rs.value(QStringLiteral("Name")).toString();
    const QVariant storedCount = Field(rs, "NumDrop");
    const double count = storedCount.toDouble();
    const size_t room = std::min(diam.size(), frac.size());
    if (!(count >= 0 && count <= kMaxDropClasses && count == std::floor(count) && size_t(count) <= room)) {
        MsgBox(QStringLiteral("The Drop Size Distribution \"%1\" in the User Library cannot be read: "
                              "its class count, %2, does not lie between 0 and %3.")
                   .arg(stored.trimmed(), storedCount.toString())
                   .arg(std::min<size_t>(room, kMaxDropClasses)),
               MsgButtons::OK, MsgIcon::Exclamation);
        return 0;
    }
    GetFieldArray(Field(rs, "Diam"), diam.data(), static_cast<int>(diam.size()));
    GetFieldArray(Field(rs, "MassFrac"), frac.data(), static_cast<int>(frac.size()));
    name = stored;
    numDrop = static_cast<int16_t>(count);
    return -1;
}

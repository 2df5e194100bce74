#include "core/library/Library.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>
#include <sys/stat.h>

#include "core/platform/AppState.h"
#include "core/library/LibraryCheck.h"
#include "core/platform/Prompt.h"

namespace {

QAtomicInt g_connectionSerial;

const QString kLibraryTitle = QStringLiteral("TOLMEX Library Error");

template <typename T>
int32_t getArray(const QVariant& field, T* values, int capacity) {
    const QByteArray bytes = field.toByteArray();
    const qsizetype s = bytes.size();
    if (s - 1 <= 0 || !values || capacity <= 0) return 0;
    const qsizetype available = s - 1;
    const qsizetype copyBytes = std::min<qsizetype>(available, qsizetype(capacity) * qsizetype(sizeof(T)));
    std::memcpy(values, bytes.constData(), static_cast<size_t>(copyBytes));
    return static_cast<int32_t>(copyBytes / qsizetype(sizeof(T)));
}

template <typename T>
QByteArray putArray(const T* values, int count) {
    const qsizetype b = values && count > 0 ? qsizetype(count) * qsizetype(sizeof(T)) : 0;
    QByteArray out(b + 1, '\0');
    if (b > 0) std::memcpy(out.data(), values, static_cast<size_t>(b));
    return out;
}

}  // namespace

Database::~Database() { close(); }

namespace {

std::function<void(const QString&)> g_beforeNoLinkOpen;

// SQLite's default file system layer with one change: a database name that
// passes through a symbolic link is refused (SQLITE_OPEN_NOFOLLOW, which
// Qt's driver passes only from Qt 6.7 on). SQLite itself then opens the file
// with O_NOFOLLOW, so a link put at the name after this check is refused as
// well; its journals it opens that way in any case.
constexpr char kNoFollowVfs[] = "tolmex-nofollow";
sqlite3_vfs* g_baseVfs = nullptr;

// Why the database's own file could not be opened, as the system said.
thread_local int t_openErrno = 0;

int NoFollowFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    const int rc = g_baseVfs->xFullPathname(g_baseVfs, name, size, out);
    if (rc == SQLITE_OK) return rc;
    // A link, or one that was gone or no link any more when SQLite went to
    // read it.
    t_openErrno = rc == SQLITE_OK_SYMLINK || errno == EINVAL || errno == ENOENT ? ELOOP : errno;
    return rc == SQLITE_OK_SYMLINK ? SQLITE_CANTOPEN_SYMLINK : rc;
}

// SQLite opens a database it cannot open for writing read-only instead,
// without a word; here, where the caller looked and found it writable, a
// file that went missing or was given to a link for that moment is a
// failure, with the system's reason.
int NoFollowOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    int opened = 0;
    const int rc = g_baseVfs->xOpen(g_baseVfs, name, file, flags, &opened);
    const int why = errno;
    if (outFlags) *outFlags = opened;
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return rc;
    if (rc != SQLITE_OK) {
        t_openErrno = why;
        return rc;
    }
    if ((flags & SQLITE_OPEN_READWRITE) && (opened & SQLITE_OPEN_READONLY)) {
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
        t_openErrno = why;
        return SQLITE_CANTOPEN;
    }
    return rc;
}

bool NoFollowVfsRegistered() {
    static const bool registered = [] {
        g_baseVfs = sqlite3_vfs_find(nullptr);
        if (!g_baseVfs) return false;
        static sqlite3_vfs vfs;
        vfs = *g_baseVfs;
        vfs.zName = kNoFollowVfs;
        vfs.pNext = nullptr;
        vfs.xFullPathname = NoFollowFullPathname;
        vfs.xOpen = NoFollowOpen;
        if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) return false;
        // The driver must find it in the library it runs, which is one with
        // the program's only when it is loaded once.
        const QString connection = QStringLiteral("tolmex-nofollow-check");
        bool found = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(QStringLiteral("file::memory:?vfs=") + QLatin1String(kNoFollowVfs));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            found = db.open();
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return found;
    }();
    return registered;
}

// A file name as an SQLite URI that opens it through the no-follow layer,
// never creating it; every byte but the plainest is escaped, so no name
// reads as a parameter. Plain means ASCII whatever the locale: the driver
// hands the URI on as UTF-8, and a byte of a name's UTF-8 that a Latin-1
// locale calls a letter would be encoded a second time.
QString NoFollowUri(const QByteArray& name, bool readOnly) {
    QByteArray uri("file:");
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
                           (u != 0 && std::strchr("/-._~", c));
        if (plain)
            uri += c;
        else
            uri += '%' + QByteArray::number(u, 16).rightJustified(2, '0');
    }
    return QString::fromLatin1(uri + "?vfs=" + kNoFollowVfs + (readOnly ? "" : "&mode=rw"));
}

bool IsLink(const QByteArray& name) {
    struct stat st {};
    return ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

void SetBeforeNoLinkOpen(std::function<void(const QString& path)> hook) { g_beforeNoLinkOpen = std::move(hook); }

QString JournalLinkRefused(const QString& what, const QString& side) {
    return QStringLiteral("A symbolic link stands where the database keeps %1, and the database does not follow it: ")
               .arg(what) +
           side;
}

qsizetype LongestDatabasePath() {
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return (vfs ? vfs->mxPathname : 512) - qsizetype(sizeof("-journal") - 1);
}

QString NameInResolvedFolder(const QString& path) {
    QByteArray name = QFile::encodeName(path);
    if (!name.startsWith('/')) name = QFile::encodeName(QDir::currentPath()) + '/' + name;
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : name.left(slash);
    char* resolved = ::realpath(folder.constData(), nullptr);
    if (!resolved) return QFile::decodeName(name);
    QByteArray out(resolved);
    std::free(resolved);
    if (!out.endsWith('/')) out += '/';
    return QFile::decodeName(out + name.mid(slash + 1));
}

bool Database::open(const QString& path, bool readOnly, FileLinks links) {
    close();
    m_path = path;
    m_openError = QSqlError();
    m_openErrno = 0;
    const auto fail = [this](int code, const QString& text) {
        m_openErrno = code;
        m_openError = QSqlError(QString(), text, QSqlError::ConnectionError);
        return false;
    };
    const bool noLinks = links == FileLinks::Refused && SqliteHandlesShared() && NoFollowVfsRegistered();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    const bool exists = noLinks ? ::lstat(encoded.constData(), &st) == 0 : QFileInfo::exists(path);
    if ((readOnly || noLinks) && !exists) return fail(ENOENT, SystemError(ENOENT));
    if (noLinks && S_ISLNK(st.st_mode)) return fail(ELOOP, SystemError(ELOOP));
    // SQLite would open a named pipe and wait for a writer for ever: only a
    // regular file (or none yet, to be created) is a database, and only a
    // regular file beside it is its journal.
    QString why;
    if (exists && !IsRegularFile(path, &why, !noLinks)) {
        // Gone, or given to a link, since it was looked at.
        for (const int code : {ENOENT, ELOOP})
            if (noLinks && why == SystemError(code)) return fail(code, why);
        m_openError = QSqlError(QString(), why, QSqlError::ConnectionError);
        return false;
    }
    // The journals only when they are something else: one that exists and
    // cannot be read is SQLite's to judge. A write-ahead log's shared
    // memory SQLite opens for a read too.
    for (const auto& [suffix, what] : kDatabaseSideFiles) {
        const QString side = path + QLatin1String(suffix);
        // SQLite never opens a journal through a link: every write, and a
        // read that finds the journal there, would fail with "Too many
        // levels of symbolic links" and no name.
        const bool link = IsLink(QFile::encodeName(side));
        const bool there = ::stat(QFile::encodeName(side).constData(), &st) == 0;
        if (link && (!readOnly || there || std::strcmp(suffix, "-shm") == 0)) {
            m_openError = QSqlError(QString(), JournalLinkRefused(QLatin1String(what), side),
                                    QSqlError::ConnectionError);
            return false;
        }
        if (there && !S_ISREG(st.st_mode)) {
            m_openError = QSqlError(QString(), QStringLiteral("Not a regular file: ") + QFileInfo(side).fileName(),
                                    QSqlError::ConnectionError);
            return false;
        }
    }
    m_connection = QStringLiteral("tolmex-db-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(noLinks ? NoFollowUri(QFile::encodeName(NameInResolvedFolder(path)), readOnly) : path);
    QStringList options;
    if (readOnly) options << QStringLiteral("QSQLITE_OPEN_READONLY");
    if (noLinks) options << QStringLiteral("QSQLITE_OPEN_URI");
    m_db.setConnectOptions(options.join(QLatin1Char(';')));
    if (links == FileLinks::Refused && g_beforeNoLinkOpen) g_beforeNoLinkOpen(path);
    t_openErrno = 0;
    if (!m_db.open()) {
        m_openError = m_db.lastError();
        if (noLinks) m_openErrno = t_openErrno;
        close();
        return false;
    }
    return true;
}

sqlite3* Database::handle() {
    if (!m_db.isOpen() || !m_db.driver() || !SqliteHandlesShared()) return nullptr;
    const QVariant h = m_db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

int Database::systemErrno() {
    sqlite3* h = handle();
    return h ? sqlite3_system_errno(h) : 0;
}

bool Database::harden() {
    sqlite3* h = handle();
    if (!h) return false;
    bool ok = true;
    for (const auto& [option, value] : {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
                                        {SQLITE_DBCONFIG_ENABLE_VIEW, 0}, {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0}}) {
        int now = -1;
        ok = sqlite3_db_config(h, option, value, &now) == SQLITE_OK && now == value && ok;
    }
    return ok;
}

void Database::close() {
    if (m_connection.isEmpty()) return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
}

namespace {

enum class HandleUse { Undecided, Shared, Foreign };
std::atomic<HandleUse> g_handleUse{HandleUse::Undecided};

QString Described(const SqliteIdentity& id) {
    return id.version.isEmpty() ? QStringLiteral("an SQLite that does not say which")
                                : QStringLiteral("SQLite %1 (%2)").arg(id.version, id.sourceId);
}

}  // namespace

SqliteIdentity LinkedSqlite() {
    return {QString::fromLatin1(sqlite3_libversion()), QString::fromLatin1(sqlite3_sourceid())};
}

SqliteIdentity DriverSqlite() {
    SqliteIdentity id;
    Database db;
    if (!db.open(QStringLiteral(":memory:"), false)) return id;
    QSqlQuery q(db.db());
    if (q.exec(QStringLiteral("SELECT sqlite_version(), sqlite_source_id()")) && q.next())
        id = {q.value(0).toString(), q.value(1).toString()};
    return id;
}

bool SqliteHandlesMatch(const SqliteIdentity& linked, const SqliteIdentity& driver, QString* why) {
    const bool match = !linked.version.isEmpty() && !linked.sourceId.isEmpty() && linked == driver;
    if (!match && why)
        *why = QStringLiteral("Qt's SQLite driver runs %1, the program links %2: the program does not call into the "
                              "driver's connections, so databases from outside are opened without its defensive "
                              "settings, a user library follows a symbolic link put in its place as it is opened, "
                              "and a failed write does not give the system's reason.")
                   .arg(Described(driver), Described(linked));
    return match;
}

void CheckSqliteHandles(const SqliteIdentity& linked, const SqliteIdentity& driver) {
    QString why;
    const bool match = SqliteHandlesMatch(linked, driver, &why);
    g_handleUse = match ? HandleUse::Shared : HandleUse::Foreign;
    if (!match) qWarning("%s", qPrintable(why));
}

void CheckSqliteHandles() {
    // Foreign until known, so that asking the driver calls nothing of ours.
    g_handleUse = HandleUse::Foreign;
    CheckSqliteHandles(LinkedSqlite(), DriverSqlite());
}

bool SqliteHandlesShared() {
    if (g_handleUse == HandleUse::Undecided) CheckSqliteHandles();
    return g_handleUse == HandleUse::Shared;
}

bool OpenLibrary(Database& db, Boxes boxes) {
    if (!FileExists(AppState.LibraryPath)) {
        if (boxes == Boxes::Shown)
            MsgBox(QStringLiteral("The TOLMEX Library file was not found.\r\n\r\n"
                                  "TOLMEX cannot complete this operation without this library."),
                   MsgButtons::OK, MsgIcon::Exclamation, kLibraryTitle);
        return false;
    }
    return db.open(AppState.LibraryPath, true);
}

namespace {

const QString kMAATail = QStringLiteral("\r\n\r\nTOLMEX cannot open this toolbox without the correct library.");

// "it is cut short ..." when the file holds fewer bytes than its header
// gives, else nothing: what a copy or a download that stopped part way
// leaves.
QString CutShort(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray h = f.read(100);
    const qint64 size = f.size();
    if (!h.startsWith(QByteArrayView("SQLite format 3\0", 16))) return {};
    if (h.size() < 100)
        return QStringLiteral("it is cut short, holding %1 bytes, less than the header of a database").arg(size);
    const auto u8 = [&h](int i) { return quint32(quint8(h[i])); };
    const quint32 pageSize = (u8(16) << 8 | u8(17)) == 1 ? 65536 : (u8(16) << 8 | u8(17));
    const quint32 pages = u8(28) << 24 | u8(29) << 16 | u8(30) << 8 | u8(31);
    // The page count is kept only while these two counters agree.
    if (h.mid(24, 4) != h.mid(92, 4) || pages == 0) return {};
    const qint64 expected = qint64(pageSize) * pages;
    if (size >= expected) return {};
    return QStringLiteral("it is cut short, holding %1 of the %2 bytes its header gives").arg(size).arg(expected);
}

enum class MAACheck { OK, WrongVersion, Damaged };

MAACheck CheckMAALibrary(Database& db, const QString& path, QString& detail) {
    QSqlQuery q(db.db());
    QStringList tables;
    if (q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        while (q.next()) tables << q.value(0).toString();
    }
    if (q.lastError().isValid()) {
        detail = CutShort(path);
        if (detail.isEmpty()) detail = q.lastError().databaseText();
        return MAACheck::Damaged;
    }
    const auto has = [&tables](const QString& table) { return tables.contains(table, Qt::CaseInsensitive); };
    if (tables.isEmpty()) {
        detail = QStringLiteral("it holds no tables");
        return MAACheck::Damaged;
    }
    if (!has(QStringLiteral("Info"))) return MAACheck::WrongVersion;
    if (!q.exec(QStringLiteral("SELECT * FROM Info"))) {
        detail = QStringLiteral("its table Info cannot be read (%1)").arg(q.lastError().databaseText());
        return MAACheck::Damaged;
    }
    q.finish();
    if (!LibraryVersionOK(db)) return MAACheck::WrongVersion;
    // The one table the tool reads; without it the file serves nothing.
    if (!has(QStringLiteral("WindRose"))) {
        detail = QStringLiteral("its table WindRose is missing");
        return MAACheck::Damaged;
    }
    return MAACheck::OK;
}

}  // namespace

QString MAALibraryDamaged(const QString& detail) {
    return QStringLiteral("The TOLMEX MAA Library file %1 is damaged: %2.")
        .arg(QDir::toNativeSeparators(AppState.MAALibraryPath), detail);
}

void ShowMAALibraryError(const QString& text) {
    MsgBox(text + kMAATail, MsgButtons::OK, MsgIcon::Exclamation, kLibraryTitle);
}

bool OpenMAALibrary(Database& db) {
    const QString path = AppState.MAALibraryPath;
    QString text;
    QString detail;
    if (!FileExists(path)) {
        text = QStringLiteral("The TOLMEX MAA Library file was not found.");
    } else if (QFileInfo(path).size() == 0) {
        // SQLite would take it for a new, empty database.
        text = MAALibraryDamaged(QStringLiteral("it is empty"));
    } else if (!db.open(path, true)) {
        // The file is there but the database engine refused it: say why.
        const QString reason = db.openError().text().trimmed();
        text = QStringLiteral("The TOLMEX MAA Library file could not be opened: ") +
               (reason.isEmpty() ? QStringLiteral("no reason was given.") : reason);
    } else {
        switch (CheckMAALibrary(db, path, detail)) {
        case MAACheck::OK: return true;
        case MAACheck::WrongVersion: text = QStringLiteral("The TOLMEX MAA Library file is the wrong version."); break;
        case MAACheck::Damaged: text = MAALibraryDamaged(detail); break;
        }
        db.close();
    }
    ShowMAALibraryError(text);
    return false;
}

bool OpenTable(Database& db, const QString& source, QSqlQuery& rs) {
    if (!db.isOpen()) return false;
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString sql = identifier.match(source).hasMatch()
                            ? QStringLiteral("SELECT * FROM \"%1\"").arg(source)
                            : source;
    rs = QSqlQuery(db.db());
    rs.setForwardOnly(false);
    if (!rs.exec(sql)) {
        rs = QSqlQuery();
        return false;
    }
    return true;
}

QString SqlIdentifier(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString StoredBytesSql(const QString& column) {
    // length() of a column holding binary data reads its size from the
    // row's header; a cast would fetch the value first.
    const QString c = SqlIdentifier(column);
    return QStringLiteral("CASE typeof(%1) WHEN 'blob' THEN length(%1) ELSE length(CAST(%1 AS BLOB)) END").arg(c);
}

StoredSizes::StoredSizes(Database& db, const QString& table, const QString& column)
    : m_handle(db.handle()), m_table(table.toUtf8()), m_column(column.toUtf8()) {}

StoredSizes::~StoredSizes() { sqlite3_blob_close(m_blob); }

qint64 StoredSizes::of(qint64 rowid) {
    // Moving an open handle to the next row is cheap; one that fails (a
    // NULL or a number there) is spent and made anew.
    if (m_blob && sqlite3_blob_reopen(m_blob, rowid) == SQLITE_OK) return sqlite3_blob_bytes(m_blob);
    sqlite3_blob_close(m_blob);
    m_blob = nullptr;
    if (!m_handle || sqlite3_blob_open(m_handle, "main", m_table.constData(), m_column.constData(), rowid, 0,
                                       &m_blob) != SQLITE_OK) {
        sqlite3_blob_close(m_blob);
        m_blob = nullptr;
        return -1;
    }
    return sqlite3_blob_bytes(m_blob);
}

QString GuardedSql(const QString& column, qint64 limit) {
    return QStringLiteral("CASE WHEN %1 <= %2 THEN %3 END").arg(StoredBytesSql(column)).arg(limit).arg(SqlIdentifier(column));
}

QString StoredNameDamage(const QString& type, qint64 bytes, const QVariant& value) {
    if (type == QStringLiteral("null")) return QStringLiteral("has no name");
    if (type == QStringLiteral("integer") || type == QStringLiteral("real"))
        return QStringLiteral("has the number %1 for a name").arg(value.toString());
    if (type == QStringLiteral("blob")) return QStringLiteral("has binary data for a name");
    if (bytes > kMaxStoredNameBytes || value.isNull())
        return QStringLiteral("has a name of %1 bytes, far too long for a name").arg(bytes);
    if (value.toString().contains(QChar(0))) return QStringLiteral("has a name holding a NUL character");
    return {};
}

int32_t GetFieldArray(const QVariant& field, float* values, int capacity) {
    return getArray(field, values, capacity);
}

int32_t GetFieldArray(const QVariant& field, int16_t* values, int capacity) {
    return getArray(field, values, capacity);
}

QByteArray PutFieldArray(const float* values, int count) { return putArray(values, count); }

QByteArray PutFieldArray(const int16_t* values, int count) { return putArray(values, count); }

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
#include <cmath>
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

bool Database::open(const QString& path, bool readOnly) {
    close();
    m_path = path;
    m_openError = QSqlError();
    if (readOnly && !FileExists(path)) return false;
    // SQLite would open a named pipe and wait for a writer for ever: only a
    // regular file (or none yet, to be created) is a database, and only a
    // regular file beside it is its journal.
    QString why;
    if (QFileInfo::exists(path) && !IsRegularFile(path, &why)) {
        m_openError = QSqlError(QString(), why, QSqlError::ConnectionError);
        return false;
    }
    // The journals only when they are something else: one that exists and
    // cannot be read is SQLite's to judge.
    for (const char* suffix : {"-journal", "-wal"}) {
        const QString side = path + QLatin1String(suffix);
        struct stat st {};
        // SQLite never opens a journal through a link: every write, and a
        // read that finds the journal there, would fail with "Too many
        // levels of symbolic links" and no name.
        const bool link = ::lstat(QFile::encodeName(side).constData(), &st) == 0 && S_ISLNK(st.st_mode);
        const bool there = ::stat(QFile::encodeName(side).constData(), &st) == 0;
        if (link && (!readOnly || there)) {
            m_openError = QSqlError(QString(),
                                    QStringLiteral("A symbolic link stands where the database keeps its journal, and "
                                                   "the database does not follow it: ") + side,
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
    m_db.setDatabaseName(path);
    if (readOnly) m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open()) {
        m_openError = m_db.lastError();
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
                              "settings, and a failed write does not give the system's reason.")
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
    return QStringLiteral("length(CAST(%1 AS BLOB))").arg(SqlIdentifier(column));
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

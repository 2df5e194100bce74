#include "core/library/Library.h"

#include <QAtomicInt>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstring>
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
    // regular file (or none yet, to be created) is a database.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        m_openError = QSqlError(QString(), QStringLiteral("Not a regular file"), QSqlError::ConnectionError);
        return false;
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

void Database::close() {
    if (m_connection.isEmpty()) return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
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

bool OpenMAALibrary(Database& db) {
    const QString path = AppState.MAALibraryPath;
    QString text;
    if (!FileExists(path)) {
        text = QStringLiteral("The TOLMEX MAA Library file was not found.");
    } else if (!db.open(path, true)) {
        // The file is there but the database engine refused it: say why.
        const QString reason = db.openError().text().trimmed();
        text = QStringLiteral("The TOLMEX MAA Library file could not be opened: ") +
               (reason.isEmpty() ? QStringLiteral("no reason was given.") : reason);
    } else if (!LibraryVersionOK(db)) {
        db.close();
        text = QStringLiteral("The TOLMEX MAA Library file is the wrong version.");
    } else {
        return true;
    }
    text += QStringLiteral("\r\n\r\nTOLMEX cannot open this toolbox without the correct library.");
    MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation, kLibraryTitle);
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

int32_t GetFieldArray(const QVariant& field, float* values, int capacity) {
    return getArray(field, values, capacity);
}

int32_t GetFieldArray(const QVariant& field, int16_t* values, int capacity) {
    return getArray(field, values, capacity);
}

QByteArray PutFieldArray(const float* values, int count) { return putArray(values, count); }

QByteArray PutFieldArray(const int16_t* values, int count) { return putArray(values, count); }

#include "libraries/LibraryBrowse.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <charconv>
#include <cmath>

#include "core/platform/AppState.h"
#include "core/platform/FileUtil.h"
#include "core/library/Library.h"

QString StoredNumber(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0) return QStringLiteral("0");  // no "-0"
    const double a = std::fabs(value);
    const bool plain = a >= 1e-5 && a < 1e15;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value,
                                 plain ? std::chars_format::fixed : std::chars_format::scientific);
    return QString::fromLatin1(buf, r.ptr - buf).toUpper();
}

namespace {

bool IsNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool IsIntegerType(const QVariant& v) { return IsNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float; }

}  // namespace

bool FieldIsNumber(const QVariant& value) {
    if (value.isNull()) return false;
    if (IsNumberType(value)) return true;
    bool ok = false;
    value.toString().trimmed().toDouble(&ok);
    return ok;
}

QString FieldText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    if (IsIntegerType(value)) return QString::number(value.toLongLong());
    if (IsNumberType(value)) return StoredNumber(value.toDouble());
    return value.toString();
}

QString SelectAllFrom(const QString& table) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!identifier.match(table).hasMatch()) return {};
    return QStringLiteral("SELECT * FROM \"%1\"").arg(table);
}

LibraryRead ReadLibraryRows(const LibraryQuery& query, QVector<QSqlRecord>& rows) {
    rows.clear();
    Database db;
    if (!OpenLibrary(db)) return FileExists(AppState.LibraryPath) ? LibraryRead::Failed : LibraryRead::Missing;
    if (query.sql.isEmpty()) return LibraryRead::Failed;
    QSqlQuery rs(db.db());
    rs.setForwardOnly(true);
    if (!rs.prepare(query.sql)) return LibraryRead::Failed;
    for (int i = 0; i < query.values.size(); ++i) rs.bindValue(i, query.values[i]);
    if (!rs.exec()) return LibraryRead::Failed;
    while (rs.next()) rows.push_back(rs.record());
    return LibraryRead::Ok;
}

LibraryRead ReadFirstFields(const QString& table, QVariantList& values) {
    values.clear();
    QVector<QSqlRecord> rows;
    const LibraryRead r = ReadLibraryRows({SelectAllFrom(table), {}}, rows);
    for (const QSqlRecord& row : rows)
        if (row.count() > 0 && !row.value(0).isNull()) values << row.value(0);
    return r;
}

void BrowserSet::assign(QVector<QSqlRecord> rows) {
    m_rows = std::move(rows);
    m_pos = m_rows.isEmpty() ? 0 : 1;
}

QVariant BrowserSet::value(const QString& field) const {
    const QSqlRecord* row = current();
    return row ? row->value(field) : QVariant();
}

bool BrowserSet::moveFirst() {
    if (!hasRow() || m_pos == 1) return false;
    m_pos = 1;
    return true;
}

bool BrowserSet::moveLast() {
    if (!hasRow() || m_pos == count()) return false;
    m_pos = count();
    return true;
}

bool BrowserSet::moveNext() {
    if (!hasRow() || m_pos == count()) return false;
    ++m_pos;
    return true;
}

bool BrowserSet::movePrev() {
    if (!hasRow() || m_pos == 1) return false;
    --m_pos;
    return true;
}

QString PositionText(const BrowserSet& set, bool matches) {
    QString text = QString::number(set.position()) + QStringLiteral(" of ") + QString::number(set.count());
    if (matches) text += QStringLiteral(" matches");
    return text;
}

double FieldNumber(const QSqlRecord& row, const QString& field) {
    const QVariant v = row.value(field);
    if (v.isNull()) return 0;
    if (IsNumberType(v)) return v.toDouble();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

QVector<float> FieldFloats(const QSqlRecord& row, const QString& field, int n) {
    QVector<float> values(n, 0.0f);
    GetFieldArray(row.value(field), values.data(), n);
    return values;
}

#include "libraries/MaterialLibraries.h"

#include <algorithm>
#include <cmath>

#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"

namespace {

QString Trimmed(const QSqlRecord& row, const char* field) { return FieldText(row.value(QLatin1String(field))).trimmed(); }
QString Shown(const QSqlRecord& row, const char* field) {
    return FormatValue(FieldNumber(row, QLatin1String(field)));
}

LibraryQuery WhereEquals(const QString& table, const char* field, const std::optional<QString>& value) {
    LibraryQuery q{SelectAllFrom(table), {}};
    if (value && !q.sql.isEmpty()) {
        q.sql += QStringLiteral(" WHERE %1 = ? COLLATE NOCASE").arg(QLatin1String(field));
        q.values << *value;
    }
    return q;
}

constexpr int16_t kRateKind = 11;        // kg/ha or lb/ac
constexpr int16_t kVolumeRateKind = 12;  // L/ha or gal/ac
constexpr int16_t kNozzleDiameterKind = 24;

}  // namespace

LibraryQuery SprayLibQuery(const std::optional<QString>& substance) {
    return WhereEquals(QStringLiteral("Evaporation"), "Substance", substance);
}

void CopyToSprayMaterialForm(const QSqlRecord& row, CopyTarget& editor) {
    editor.setText(QStringLiteral("txtName"), Trimmed(row, "Substance"));
    const QString gravity = FormatValue(1);
    editor.setText(QStringLiteral("txtSGnonv"), gravity);
    editor.setText(QStringLiteral("txtEvapRate"), Shown(row, "EvaporationRate"));
    const double nonvol = FieldNumber(row, QStringLiteral("NonvolFraction"));
    QString fraction;
    if (UD.FullMode != 0) {
        fraction = FormatValue(nonvol);
    } else {
        const double r = FromUserUnits(LeadingNumber(editor.text(QStringLiteral("txtFlowRate")).value_or(QString())),
                                       kVolumeRateKind);
        const double g = LeadingNumber(editor.text(QStringLiteral("txtSGnonv")).value_or(gravity));
        fraction = FormatValue(ToUserUnits(g * r * nonvol, kRateKind));
    }
    editor.setText(QStringLiteral("txtNonvol"), fraction);
    editor.setText(QStringLiteral("txtActive"), fraction);
}

QStringList ComponentSlots(const QString& text) {
    QStringList names;
    for (qsizetype at = 0; at < text.size(); at += kComponentSlot) names << text.mid(at, kComponentSlot).trimmed();
    return names;
}

bool HoldsComponent(const QString& text, const QString& component) {
    // A name longer than a slot was cut to it when stored.
    const QString wanted = component.left(kComponentSlot).leftJustified(kComponentSlot, QLatin1Char(' '));
    for (qsizetype at = 0; at < text.size(); at += kComponentSlot) {
        if (QString::compare(text.mid(at, kComponentSlot).leftJustified(kComponentSlot, QLatin1Char(' ')), wanted,
                             Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

LibraryQuery MaterialLibQuery(const MaterialFilter& f) {
    LibraryQuery q = WhereEquals(QStringLiteral("Materials"), "Substance", f.substance);
    if (!f.componentSubstances || q.sql.isEmpty()) return q;
    q.sql += f.substance ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ");
    if (f.componentSubstances->isEmpty()) {
        q.sql += QStringLiteral("0");
        return q;
    }
    QStringList marks;
    for (const QString& s : *f.componentSubstances) {
        marks << QStringLiteral("?");
        q.values << s;
    }
    q.sql += QStringLiteral("Substance COLLATE NOCASE IN (%1)").arg(marks.join(QLatin1Char(',')));
    return q;
}

std::optional<QStringList> SubstancesWithComponent(const QString& component, LibraryRead& read) {
    QVector<QSqlRecord> rows;
    read = ReadLibraryRows({SelectAllFrom(QStringLiteral("Components")), {}}, rows);
    if (read != LibraryRead::Ok) return std::nullopt;
    QStringList substances;
    for (const QSqlRecord& row : rows)
        if (HoldsComponent(FieldText(row.value(QStringLiteral("Component"))), component))
            substances << FieldText(row.value(QStringLiteral("Substance")));
    return substances;
}

QStringList ComponentEntries(const QString& substance, LibraryRead& read) {
    QVector<QSqlRecord> rows;
    read = ReadLibraryRows(
        {SelectAllFrom(QStringLiteral("Components")) + QStringLiteral(" WHERE Substance = ? COLLATE NOCASE LIMIT 1"),
         {substance}},
        rows);
    if (rows.isEmpty()) return {};
    const QSqlRecord& row = rows.front();
    const QStringList names = ComponentSlots(FieldText(row.value(QStringLiteral("Component"))));
    const int n = std::clamp(static_cast<int>(LeadingNumber(FieldText(row.value(QStringLiteral("NumComponents"))))), 0,
                             kMaxComponents);
    const QVector<float> percent = FieldFloats(row, QStringLiteral("Percent"), kMaxComponents);
    QStringList entries;
    for (int i = 0; i < n; ++i)
        entries << names.value(i) + QStringLiteral(" (") + GeneralNumber(percent[i]) + QStringLiteral("%)");
    return entries;
}

QString MaterialListText(const QVariant& value) {
    const QString text = FieldText(value);
    const bool integer = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
                         value.typeId() == QMetaType::Short;
    return integer ? text.rightJustified(3, QLatin1Char(' ')) : text;
}

void CopyToMaterialForm(const QSqlRecord& row, CopyTarget& form) {
    form.setText(QStringLiteral("lblLibMaterial"), Trimmed(row, "Substance"));
    for (const char* f : {"DynSurfTens", "ShearVisc", "Density", "ElongVisc"})
        form.setText(QStringLiteral("txt") + QLatin1String(f), Shown(row, f));
}

LibraryQuery NozzleLibQuery(const std::optional<QString>& nozzle) {
    return WhereEquals(QStringLiteral("Nozzles"), "Nozzle", nozzle);
}

LibraryQuery NozzleTypMfgQuery(const QString& nozzle) {
    return WhereEquals(QStringLiteral("NozzlesTypMfg"), "Nozzle", nozzle);
}

QString NozzleDiameterText(const QSqlRecord& row) {
    return FormatValue(ToUserUnits(FieldNumber(row, QStringLiteral("Diameter")), kNozzleDiameterKind));
}

void CopyToNozzleForm(const QSqlRecord& row, CopyTarget& form) {
    form.setText(QStringLiteral("lblLibNozzle"), Trimmed(row, "Nozzle"));
    form.setText(QStringLiteral("txtVMD"), Shown(row, "VMD"));
    form.setText(QStringLiteral("txtRelSpan"), Shown(row, "RelSpan"));
    form.setText(QStringLiteral("txtDiam"), NozzleDiameterText(row));
    form.setText(QStringLiteral("txtSprayAngle"), Shown(row, "SprayAngle"));
}

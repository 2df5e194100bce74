#include "libraries/DropLibrary.h"

#include <algorithm>
#include <utility>

#include "core/text/Format.h"
#include "core/text/Units.h"

namespace {

constexpr int16_t kSpeedKind = 6;

// The value through its display text, as a figure the user reads.
double ShownValue(double v) { return LeadingNumber(FormatValue(v)); }

// Entries ordered by a sort text, keeping the order of equal ones.
QStringList OrderedBy(QVector<std::pair<QString, QString>> entries) {  // (sort text, shown text)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList shown;
    for (const auto& e : entries) shown << e.second;
    return shown;
}

}  // namespace

QString DropTable(const QString& base, const QString& suffix) { return base + suffix; }

AirSpeedBounds AirSpeedFilterBounds(const QString& displayText) {
    AirSpeedBounds b;
    b.w = static_cast<float>(ShownValue(FromUserUnits(LeadingNumber(displayText), kSpeedKind)));
    if (b.w != 0) {
        b.lower = ShownValue(static_cast<float>(0.99 * b.w));
        b.upper = ShownValue(static_cast<float>(1.01 * b.w));
    }
    return b;
}

LibraryQuery DropLibQuery(const QString& suffix, const DropLibFilter& f) {
    LibraryQuery q;
    q.sql = SelectAllFrom(DropTable(QStringLiteral("Dropsize"), suffix));
    if (q.sql.isEmpty()) return q;
    QStringList conditions;
    // Text keys compare as the library's engine compares them, letter case aside.
    if (f.substance) {
        conditions << QStringLiteral("Substance = ? COLLATE NOCASE");
        q.values << *f.substance;
    }
    if (f.nozzle) {
        conditions << QStringLiteral("Nozzle = ? COLLATE NOCASE");
        q.values << *f.nozzle;
    }
    if (f.angle) {
        conditions << QStringLiteral("NozzleAngle = ?");
        q.values << LeadingNumber(*f.angle);
    }
    if (f.airSpeed) {
        const AirSpeedBounds b = AirSpeedFilterBounds(*f.airSpeed);
        if (b.w == 0) {
            conditions << QStringLiteral("WindSpeed = 0");
        } else {
            conditions << QStringLiteral("WindSpeed > ? AND WindSpeed < ?");
            q.values << b.lower << b.upper;
        }
    }
    if (!conditions.isEmpty()) q.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return q;
}

QString LibraryEntryKey(const QString& suffix, const QSqlRecord& row) {
    QStringList fields{suffix.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")};
    for (const char* f : {"Substance", "Nozzle"}) fields << FieldText(row.value(QLatin1String(f))).trimmed();
    for (const char* f : {"NozzleAngle", "NozzleRPM", "Pressure", "WindSpeed"}) {
        const QVariant v = row.value(QLatin1String(f));
        // A number kept as text still goes in its shortest form.
        fields << (FieldIsNumber(v) ? FieldText(QVariant(v.toDouble())) : FieldText(v).trimmed());
    }
    return fields.join(QLatin1Char(','));
}

QString DropSourceText(const QVariant& source) {
    if (FieldIsNumber(source)) {
        const double v = source.toDouble();
        if (v == 0) return QStringLiteral("SDTF");
        if (v == 1) return QStringLiteral("ZR");
    }
    return QStringLiteral("?");
}

QStringList AlphabeticalEntries(const QVariantList& values) {
    QStringList texts;
    for (const QVariant& v : values) texts << FieldText(v);
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return texts;
}

QStringList AngleEntries(const QVariantList& values) {
    QVector<std::pair<QString, QString>> entries;
    for (const QVariant& v : values) {
        const QString text = FieldText(v).trimmed();
        entries.push_back({text.rightJustified(3, QLatin1Char(' ')), text});
    }
    return OrderedBy(std::move(entries));
}

QStringList AirSpeedEntries(const QVariantList& values) {
    QVector<std::pair<QString, QString>> entries;
    for (const QVariant& v : values) {
        const float shown = ToUserUnits(v.toDouble(), kSpeedKind);
        entries.push_back({Format(shown, QStringLiteral("0000.0000")), FormatValue(shown)});
    }
    return OrderedBy(std::move(entries));
}

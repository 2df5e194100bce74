#include "libraries/AircraftLibrary.h"

#include <cmath>

#include "core/text/Format.h"
#include "core/text/Units.h"

QStringList AircraftFixedChoices() {
    return {QStringLiteral("(Any)"), QStringLiteral("(Any Fixed Wing)"), QStringLiteral("(Any Helicopter)")};
}

LibraryQuery AircraftLibQuery(const QString& table, AircraftChoice choice, const QString& name) {
    LibraryQuery q{SelectAllFrom(table), {}};
    if (q.sql.isEmpty()) return q;
    switch (choice) {
    case AircraftChoice::Any: break;
    case AircraftChoice::FixedWing: q.sql += QStringLiteral(" WHERE Type = %1").arg(kFixedWing); break;
    case AircraftChoice::Helicopter: q.sql += QStringLiteral(" WHERE Type = %1").arg(kHelicopter); break;
    case AircraftChoice::Name:
        q.sql += QStringLiteral(" WHERE Name = ? COLLATE NOCASE");
        q.values << name;
        break;
    }
    return q;
}

const QVector<AircraftValue>& AircraftValues() {
    static const QVector<AircraftValue> values = {
        {"SemiSpan", "SemiSpan", 2, false},  {"TypSpeed", "TypSpeed", 6, false},
        {"BiplSep", "BiplSep", 2, true},     {"Weight", "Weight", 7, false},
        {"PlanArea", "PlanArea", 3, true},   {"PropRPM", "PropRPM", -1, false},
        {"PropRad", "PropRad", 2, true},     {"EngVert", "EngVert", 2, true},
        {"EngFwd", "EngFwd", 2, true},       {"NumEng", "NumEng", -1, true},
        {"EngHoriz", "EngHoriz_0", 2, true, 0}, {"EngHoriz", "EngHoriz_1", 2, true, 1},
        {"WingVert", "WingVert", 2, true},   {"BoomVert", "BoomVert", 2, false},
        {"BoomFwd", "BoomFwd", 2, false},
    };
    return values;
}

std::optional<float> AircraftValueNumber(const QSqlRecord& row, const AircraftValue& v) {
    const QString field = QLatin1String(v.field);
    // An absent or null field shows nothing rather than a made-up 0.
    if (v.element < 0 && row.value(field).isNull()) return std::nullopt;
    if (v.element >= 0) return FieldFloats(row, field, 2)[v.element];
    return static_cast<float>(FieldNumber(row, field));
}

QString AircraftValueText(const QSqlRecord& row, const AircraftValue& v) {
    const std::optional<float> value = AircraftValueNumber(row, v);
    if (!value) return {};
    return FormatValue(v.kind >= 0 ? double(ToUserUnits(*value, v.kind)) : double(*value));
}

QString AircraftTypeText(int type) {
    if (type == kFixedWing) return QStringLiteral("Fixed-wing");
    if (type == kHelicopter) return QStringLiteral("Helicopter");
    return {};
}

int AircraftType(const QSqlRecord& row) {
    return static_cast<int>(std::lround(FieldNumber(row, QStringLiteral("Type"))));
}

void CopyToAircraftForm(const QSqlRecord& row, CopyTarget& editor) {
    editor.setText(QStringLiteral("txtName"), FieldText(row.value(QStringLiteral("Name"))).trimmed());
    const int type = AircraftType(row);
    if (type == kFixedWing || type == kHelicopter) editor.selectEntry(QStringLiteral("cboWingType"), type - kFixedWing);
    for (const AircraftValue& v : AircraftValues()) {
        const QString box = QStringLiteral("txt") + QLatin1String(v.box);
        if (const std::optional<float> value = AircraftValueNumber(row, v))
            editor.setNumber(box, *value, v.kind, AircraftValueText(row, v));
        else
            editor.setText(box, QString());
    }
}

#include "core/scenario/LibraryLoaders.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/library/Library.h"

namespace {

// Runs a query of the program's own text with the given values bound in
// order and leaves rs on its first row. False when the query fails (a
// missing table or column) or finds nothing.
bool FirstRow(Database& db, const QString& sql, std::initializer_list<QVariant> values, QSqlQuery& rs) {
    if (!db.isOpen()) return false;
    rs = QSqlQuery(db.db());
    if (!rs.prepare(sql)) return false;
    int i = 0;
    for (const QVariant& v : values) rs.bindValue(i++, v);
    return rs.exec() && rs.next();
}

QString Text(const QSqlQuery& rs, const char* column) { return rs.value(QLatin1String(column)).toString(); }

// A library number fills its field only when it is one: NULL, a text and
// a value that is not a finite single-precision number count as missing,
// and the field keeps what it held.
void Take(const QSqlQuery& rs, const char* column, float& field) {
    const QVariant v = rs.value(QLatin1String(column));
    bool ok = false;
    const auto f = static_cast<float>(v.toDouble(&ok));
    if (!v.isNull() && ok && std::isfinite(f)) field = f;
}
// Whole numbers are rounded and kept within 16 bits.
void Take(const QSqlQuery& rs, const char* column, int16_t& field) {
    const QVariant v = rs.value(QLatin1String(column));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!v.isNull() && ok && std::isfinite(d)) field = static_cast<int16_t>(std::clamp(std::round(d), -32768.0, 32767.0));
}

// The field's elements into a vector that holds them all, and at least
// minSize entries.
QVector<float> FieldVector(const QVariant& field, int minSize) {
    const qsizetype stored = std::max<qsizetype>(0, (field.toByteArray().size() - 1) / 4);
    QVector<float> values(std::max<qsizetype>(stored, minSize), 0.0f);
    GetFieldArray(field, values.data(), static_cast<int>(stored));
    return values;
}

// A number of a library key; NaN (equal to nothing) when it is none.
double KeyNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : std::nan("");
}

const QString kBasicDSDByType = QStringLiteral("SELECT * FROM BasicDSD WHERE Type = ? LIMIT 1");

}  // namespace

void LoadBasicDSD(int type, DropSizeData& dsd, Boxes boxes) {
    Database db;
    if (!OpenLibrary(db, boxes)) return;
    QSqlQuery rs;
    if (!FirstRow(db, kBasicDSDByType, {type}, rs)) return;
    dsd.Source = 0;
    dsd.Category = static_cast<int16_t>(type);
    SetFixed(dsd.Name, Text(rs, "Name").trimmed(), kNameWidth);
    dsd.NameLength = kNameWidth;
    Take(rs, "NumDrop", dsd.NumDrop);
    dsd.NumDrop = std::clamp<int16_t>(dsd.NumDrop, 0, kMaxDropClasses);
    GetFieldArray(rs.value(QStringLiteral("Diam")), dsd.Diam.data(), kMaxDropClasses);
    GetFieldArray(rs.value(QStringLiteral("Frac")), dsd.Frac.data(), kMaxDropClasses);
    dsd.Reserved = 0;
}

void BasicDSDSwathDisp(int type, float& swathDisp) {
    if (UD.FullMode != 1) return;
    Database db;
    if (!OpenLibrary(db)) return;
    QSqlQuery rs;
    if (!FirstRow(db, kBasicDSDByType, {type}, rs)) return;
    Take(rs, "SwathDisp", swathDisp);
}

QString BasicDSDName(int type) {
    Database db;
    if (!OpenLibrary(db)) return {};
    QSqlQuery rs;
    if (!FirstRow(db, kBasicDSDByType, {type}, rs)) return {};
    return Text(rs, "Name").trimmed();
}

QList<ReferenceCategory> ReferenceCategories(int count) {
    static const char* const boundaries[] = {"VF/F", "F/M", "M/C", "C/VC", "VC/XC", "XC/UC"};
    static const char* const classAbove[] = {"F", "M", "C", "VC", "XC", "UC"};
    QList<ReferenceCategory> out;
    for (int type = 0; type < count; ++type) {
        const int k = type / 3;
        QString name;
        if (k < 6) {
            switch (type % 3) {
            case 0: name = QStringLiteral("%1 boundary (ground reference)").arg(QLatin1String(boundaries[k])); break;
            case 1: name = QStringLiteral("%1 boundary (aerial reference)").arg(QLatin1String(boundaries[k])); break;
            default: name = QStringLiteral("%1 class centre (aerial)").arg(QLatin1String(classAbove[k])); break;
            }
        }
        out.append({name, false});
    }
    Database db;
    if (!OpenLibrary(db, Boxes::Quiet)) return out;
    QSqlQuery rs(db.db());
    if (!rs.exec(QStringLiteral("SELECT Type, Name, NumDrop FROM BasicDSD ORDER BY Type, rowid"))) return out;
    while (rs.next()) {
        bool ok = false;
        const int type = rs.value(0).toInt(&ok);
        if (!ok || type < 0 || type >= count) continue;
        // The first row of a type is the one the loaders use.
        ReferenceCategory& c = out[type];
        if (c.installed) continue;
        const QString name = rs.value(1).toString().trimmed();
        if (!name.isEmpty()) c.name = name;
        c.installed = rs.value(2).toInt() > 0;
    }
    return out;
}

bool LoadLibraryAircraft(const QString& name, AircraftData& aircraft, Boxes boxes) {
    Database db;
    if (!OpenLibrary(db, boxes)) return false;
    QSqlQuery rs;
    if (!FirstRow(db, QStringLiteral("SELECT * FROM Aircraft WHERE Name = ? COLLATE NOCASE LIMIT 1"), {name}, rs))
        return false;
    const QString rowName = Text(rs, "Name");
    aircraft.Source = 2;
    SetFixed(aircraft.Name, rowName, kNameWidth);
    aircraft.NameLength = static_cast<int16_t>(std::min<qsizetype>(rowName.trimmed().size(), kNameWidth));
    Take(rs, "Type", aircraft.Type);
    Take(rs, "SemiSpan", aircraft.SemiSpan);
    Take(rs, "TypSpeed", aircraft.TypSpeed);
    Take(rs, "BiplSep", aircraft.BiplSep);
    Take(rs, "Weight", aircraft.Weight);
    Take(rs, "PlanArea", aircraft.PlanArea);
    Take(rs, "PropRPM", aircraft.PropRPM);
    Take(rs, "PropRad", aircraft.PropRad);
    Take(rs, "EngVert", aircraft.EngVert);
    Take(rs, "EngFwd", aircraft.EngFwd);
    Take(rs, "NumEng", aircraft.NumEng);
    GetFieldArray(rs.value(QStringLiteral("EngHoriz")), aircraft.EngHoriz.data(),
                  static_cast<int>(aircraft.EngHoriz.size()));
    Take(rs, "WingVert", aircraft.WingVert);
    Take(rs, "BoomVert", aircraft.BoomVert);
    Take(rs, "BoomFwd", aircraft.BoomFwd);
    return true;
}

namespace {
const QString kARSNozzleByIndex = QStringLiteral("SELECT * FROM ARSNozzle WHERE \"Index\" = ? LIMIT 1");
}

QString ARSNozzleName(int index) {
    Database db;
    if (!OpenLibrary(db)) return {};
    QSqlQuery rs;
    if (!FirstRow(db, kARSNozzleByIndex, {index}, rs)) return {};
    return Text(rs, "Name").trimmed();
}

bool LoadARSNozzle(int index, ARSNozzleData& nozzle) {
    Database db;
    if (!OpenLibrary(db)) return false;
    QSqlQuery rs;
    if (!FirstRow(db, kARSNozzleByIndex, {index}, rs)) return false;
    ARSNozzleData n;
    Take(rs, "OfcUnits", n.OfcUnits);
    n.OfcLabel = Text(rs, "OfcLabel").trimmed();
    n.OfcPrefix = Text(rs, "OfcPrefix").trimmed();
    Take(rs, "NumOfc", n.NumOfc);
    // A typed value keeps its lower and upper limit in the first two entries.
    n.OfcVal = FieldVector(rs.value(QStringLiteral("OfcVal")), std::max<int>(n.NumOfc, 2));
    Take(rs, "ModUnits", n.ModUnits);
    n.ModLabel = Text(rs, "ModLabel").trimmed();
    n.ModPrefix = Text(rs, "ModPrefix").trimmed();
    Take(rs, "NumMod", n.NumMod);
    n.ModVal = FieldVector(rs.value(QStringLiteral("ModVal")), std::max<int>(n.NumMod, 2));
    nozzle = n;
    return true;
}

void LoadReferenceDSD(const QString& key, int16_t& numDrop, float* diam, float* frac, int capacity) {
    if (key.trimmed().isEmpty()) return;
    // The set digit leads and the four numbers close the key; what lies
    // between is the substance, a comma and the nozzle, so a name that
    // holds a comma still finds its entry.
    QStringList parts = key.split(QLatin1Char(','));
    if (parts.size() < 7) return;
    const QString names = parts.mid(1, parts.size() - 5).join(QLatin1Char(','));
    parts = QStringList{parts.front(), names} + parts.mid(parts.size() - 4);

    Database db;
    if (!OpenLibrary(db)) return;
    const bool base = parts[0] == QLatin1String("0");
    const QString spectra = base ? QStringLiteral("Dropsize") : QStringLiteral("DropsizeZR");
    const QString diameters = base ? QStringLiteral("Dropdiam") : QStringLiteral("DropdiamZR");

    // The key holds the names trimmed. Its numbers are the values as the
    // library holds them; a relative 1e-6 allows for their having been
    // written with single precision.
    QString sql = QStringLiteral("SELECT MassFrac, DSLflag FROM %1 WHERE "
                                 "(TRIM(Substance) || ',' || TRIM(Nozzle)) = ? COLLATE NOCASE").arg(spectra);
    const char* numberColumns[] = {"NozzleAngle", "NozzleRPM", "Pressure", "WindSpeed"};
    QVariantList numbers;
    for (int i = 0; i < 4; ++i) {
        const double v = KeyNumber(parts[2 + i]);
        if (std::isnan(v)) {
            numDrop = 0;
            return;
        }
        sql += QStringLiteral(" AND ABS(%1 - ?) <= ?").arg(QLatin1String(numberColumns[i]));
        numbers << v << 1e-6 * std::max(1.0, std::fabs(v));
    }
    sql += QStringLiteral(" LIMIT 1");

    QSqlQuery rs(db.db());
    if (!rs.prepare(sql)) return;
    rs.addBindValue(parts[1]);
    for (const QVariant& v : numbers) rs.addBindValue(v);
    if (!rs.exec()) return;
    if (!rs.next()) {
        numDrop = 0;
        return;
    }
    GetFieldArray(rs.value(0), frac, capacity);
    const QVariant flag = rs.value(1);
    rs.finish();

    QSqlQuery dr;
    if (!FirstRow(db, QStringLiteral("SELECT Diameter FROM %1 WHERE DSLflag = ? LIMIT 1").arg(diameters), {flag},
                  dr)) {
        numDrop = 0;
        return;
    }
    GetFieldArray(dr.value(0), diam, capacity);
    numDrop = static_cast<int16_t>(std::min(32, capacity));
}

// The aircraft library browser without its window: its filters, the
// display of an aircraft and the copy into the aircraft editor's boxes.
#pragma once

#include <QSqlRecord>
#include <QString>
#include <QVector>
#include <optional>

#include "libraries/LibraryBrowse.h"

// The filter list's first three entries; any later entry is a name.
enum class AircraftChoice { Any = 0, FixedWing = 1, Helicopter = 2, Name = 3 };
QStringList AircraftFixedChoices();  // "(Any)", "(Any Fixed Wing)", "(Any Helicopter)"

LibraryQuery AircraftLibQuery(const QString& table, AircraftChoice choice, const QString& name = {});

constexpr int kFixedWing = 3;
constexpr int kHelicopter = 4;

// One value of an aircraft: its field, its box in the browser and in the
// editor (without the "lbl"/"txt" prefix), its unit kind (-1 none), and
// whether a helicopter's display hides it. EngHoriz comes twice, as
// elements 0 and 1 of its FieldArray.
struct AircraftValue {
    const char* field;
    const char* box;
    int16_t kind;
    bool fixedWingOnly;
    int element = -1;
};
// In the editor's copy order (after the name and the wing type).
const QVector<AircraftValue>& AircraftValues();

// The value as the aircraft record holds it (metric, a 32-bit float);
// nothing for an absent or null field. An EngHoriz array short of values
// gives 0 for the ones it lacks.
std::optional<float> AircraftValueNumber(const QSqlRecord& row, const AircraftValue& v);
// The value's display text: FormatValue of it in the display units.
QString AircraftValueText(const QSqlRecord& row, const AircraftValue& v);
// "Fixed-wing" for 3, "Helicopter" for 4, nothing for other types.
QString AircraftTypeText(int type);
int AircraftType(const QSqlRecord& row);

// Writes the aircraft into the editor: txtName, cboWingType (entry Type -
// 3; a type without an entry leaves the list), then every value's txt box,
// each holding the value it shows, so an unedited box stores the library's
// value exactly.
void CopyToAircraftForm(const QSqlRecord& row, CopyTarget& editor);

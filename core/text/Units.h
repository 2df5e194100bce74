// Unit systems and unit kinds. Every physical value is held in metric
// units; the user sees it in the display unit system (0 English, 1 metric)
// through these conversions and labels.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

void SetUnitsSystem(int16_t system);
int16_t GetUnitsSystem();

// The display value of a held value of the unit kind. The value is taken
// as a 32-bit float (kind 8, temperature, at double precision), converted
// in double precision and returned as a 32-bit float. An undefined kind or
// system returns the value unchanged.
float ToUserUnitsIn(double value, int16_t kind, int16_t system);
float ToUserUnits(double value, int16_t kind);
// The held value of a display value: the exact inverse.
float FromUserUnitsIn(double value, int16_t kind, int16_t system);
float FromUserUnits(double value, int16_t kind);

// The unit's label ("m", "ft", "m²", ...); empty for kind 0, an undefined
// kind or an undefined system.
QString UnitsLabelIn(int16_t kind, int16_t system);
QString UnitsLabel(int16_t kind);

// The deposition and flux unit parts, by index; empty outside the lists.
QString NumUnitText(int index);
QString DenUnitText(int index);
// "Fraction of Applied", or numerator "/" denominator of the preferences.
QString DepUnitsLabel();
QString FluxUnitsLabel();
// Every label DepUnitsLabel (and FluxUnitsLabel) can give: room for the
// unit whatever the preferences say.
QStringList AllDepUnitsLabels();

// Numbers that code shows keep their value. The display text of a number
// (FormatValue) keeps at most four decimals, so reading a box or a cell back
// through its text would cut every stored value that an editor merely
// showed. A box or cell filled here remembers the number it was given and
// gives that number back until its text changes; after an edit the text is
// read by the leading-number rule as usual.
//
// Held values are in the record's (metric) units; kind is the unit kind of
// the display (kNoUnits: shown as held). A value is given back only when it
// is read with the kind it was shown with, and a box's only in the unit
// system it was shown in.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "core/text/Format.h"

class QLineEdit;
class QTableWidgetItem;

// Shows FormatValue of held in the user's units of kind.
void ShowNumber(QLineEdit* box, float held, int16_t kind = kNoUnits);
// Shows text for held: for boxes shown in a format of their own.
void ShowNumberAs(QLineEdit* box, float held, const QString& text, int16_t kind = kNoUnits);
// The held number while the text is the one shown with it; otherwise the
// typed text's value (TypedValue).
float BoxNumber(const QLineEdit* box, int16_t kind = kNoUnits);
// True when no number was shown in the box or its text has changed since.
bool BoxEdited(const QLineEdit* box);
// A switch of the unit system: box, last shown in the system shownIn, shows
// the same quantity in the current one, and holds it: the number it held
// while its text is the one shown with it, else the number typed, read in
// shownIn. A blank text, and a text the box refuses (TypedNumbers), stay
// as they are, to be read in the current system.
void ShowInCurrentUnits(QLineEdit* box, int16_t kind, int16_t shownIn);

// The same for a table cell: the item's text becomes text, and held is
// kept beside it.
void SetCellNumber(QTableWidgetItem* item, float held, const QString& text, int16_t kind = kNoUnits);
// The held number while the item's text is the one shown with it and kind
// is the kind it was shown with; nothing otherwise.
std::optional<float> HeldCellNumber(const QTableWidgetItem* item, int16_t kind = kNoUnits);
// The cell's value: the held number, or the value of its text (TypedValue).
float CellNumber(const QTableWidgetItem* item, int16_t kind = kNoUnits);
// True when no number was put into the cell with SetCellNumber or its text
// has changed since.
bool CellEdited(const QTableWidgetItem* item);

// Work on a nozzle layout: how far it reaches along the wing, regular rows
// of nozzles, and which nozzle-type slots it uses.
#pragma once

#include <QString>

#include "core/scenario/UserData.h"

// How far the first NumNozzles nozzles reach to either side, in percent of
// semiSpan (m); stores the larger in layout.BoomLength. An empty layout
// gives 0, and so does a semispan of 0 (nothing to measure against).
void CalcBoomLength(NozzleLayout& layout, float semiSpan, float& left, float& right);

// Replaces the positions of layout with an even row about the centre line
// from two of the user's three entries: the nozzle count, the extent (per
// cent of semiSpan on each side) and the spacing (in the display unit
// system). An entry is present when not blank; its value is its leading
// number. Corrections of the count are announced and the row is made;
// a refusal is announced and leaves the layout as it was (false).
bool MakeRegularNozzles(NozzleLayout& layout, float semiSpan, const QString& nozzlesText, const QString& extentText,
                        const QString& spacingText);

// True when one of the scenario's nozzles uses the nozzle-type slot.
bool NozzleTypeUsed(const UserData& scenario, int16_t slot);
// How many of the slots 0, 1 and 2 the scenario's nozzles use.
int16_t CountNozzleTypesUsed(const UserData& scenario);

// The aircraft editor's logic without its window: the offer to fit the
// nozzles to a new aircraft.
#pragma once

#include <QString>

#include "core/scenario/UserData.h"

// The nozzles offered with a new aircraft span this share of it, per cent
// of the semispan (rotor radius) to either side, at this spacing (m).
constexpr float kAdjustExtentPercent = 65;
constexpr float kAdjustSpacing = 0.237f;

// The texts handed to the generator: the extent in per cent and the
// spacing in the display unit of length, as the question shows them.
QString AdjustExtentText();
QString AdjustSpacingText();

// "You are about to change aircraft. ... Make this change?" for a fixed
// wing (wingspan) or a helicopter (rotor diameter).
QString AdjustNozzlesQuestion(bool helicopter);

// Replaces the layout by the regular row the question offered, for the
// aircraft's semispan: false (the generator has said why) when it could
// not make one, the layout then as it was.
bool AdjustNozzlesToAircraft(NozzleLayout& layout, const AircraftData& aircraft);

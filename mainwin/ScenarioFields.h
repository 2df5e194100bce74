// What the model tab of the main window stores and shows, without a
// window: how a typed text becomes a field's value, the spray lines rule,
// and the summary texts beside the editor buttons.
#pragma once

#include <QString>
#include <cstdint>

#include "core/text/Format.h"
#include "core/scenario/UserData.h"


// Sets the spray line count to n; when it grows, every line beyond the old
// count (and every line when the old count was below 0) starts with one
// repetition. Lowering the count keeps every repetition.
void SetSprayLines(ControlData& control, int16_t n);

// The unit kind of the swath width box for its type (length for a fixed
// width, none for a factor), and of the displacement box for its type
// (length for a fixed distance, none for a fraction).
int16_t SwathWidthKind(int16_t widthType);
int16_t SwathDispKind(int16_t dispType);

// "3 levels", "1 level", "0 levels".
QString LevelsText(int16_t count);

// The summary texts of the model tab.
QString AircraftDescription(const AircraftData& aircraft);
QString NozzleDescription(const NozzleLayout& nozzles);
QString DropSizeDescription(const DropSizeData& dsd);
QString DryDescription(const DrySpreaderData& spreader);
QString SprayMaterialDescription(const SprayMaterialData& material);
QString StabilityDescription(const MeteorologyData& met);
// The canopy summary; false (text untouched) for a canopy type it does not
// know, whose label then keeps what it showed.
bool CanopyDescription(const CanopyData& canopy, QString& text);

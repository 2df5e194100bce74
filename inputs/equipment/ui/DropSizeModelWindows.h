// The drop size model windows as the drop size editor uses them: the
// nozzle-model dialog, the rotary atomizer dialog and the Parametric
// command, each answering into the editor.
#pragma once

#include "inputs/equipment/DropSizeSources.h"
#include "inputs/equipment/ui/frmDropDist.h"

DropSizeModelWindows StandardDropSizeModelWindows();

// The rotary atomizer dialog shown with the exchange's properties (set in
// the order the dialog needs: atomizer, material, then the values); after
// OK the exchange holds the properties as the user left them and the result.
void ShowRotaryAtomizer(RotaryAtomizerExchange& exchange, QWidget* parent);

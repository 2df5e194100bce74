// What the drop size editor hands the drop size model dialogs and takes
// back from them, without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "core/scenario/UserData.h"

// The flow through one nozzle in L/min: the spray volume rate as a flow
// for the whole aircraft (rate units 0, L/ha) or as given (rate units 1,
// L/min), shared by the nozzles of the layout. 0 without nozzles or for
// other rate units: the rotary model's own limit check reports it.
double FlowPerNozzle(const UserData& ud);

// The rotary atomizer dialog's exchange: the properties it is shown with
// and returns, and the distribution it computed.
struct RotaryAtomizerExchange {
    // In: the inputs from the editor's working copy, with the aircraft's
    // typical speed as the air speed and the flow per nozzle as the flow.
    // Out after OK: the inputs as the user left them.
    RotaryAtomizerData Properties;
    bool Cancelled = true;
    // Out: a reference category (0 or above) or, when negative, the classes.
    int16_t DropDistributionClassification = -1;
    std::vector<float> DropDistributionDiameter;      // µm
    std::vector<float> DropDistributionMassFraction;  // incremental
};

// The exchange for the working copy of the rotary inputs and the scenario.
RotaryAtomizerExchange RotaryDialogInputs(const RotaryAtomizerData& working, const UserData& ud);
// After OK: the properties that go back into the working copy (every
// field the dialog returns; Reserved stays the working copy's).
void TakeRotaryProperties(const RotaryAtomizerExchange& answer, RotaryAtomizerData& working);

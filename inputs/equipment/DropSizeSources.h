// What the drop size editor hands the drop size model dialogs and takes
// back from them, without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "core/scenario/UserData.h"

// The flow through one nozzle in L/min: the spray volume rate as a flow
// for the whole aircraft or boom at its travel speed (rate units 0, L/ha;
// TravelSpeed) or as given (rate units 1, L/min), shared by the nozzles
// of the layout. 0 without nozzles or for
// other rate units: the rotary model's own limit check reports it.
double FlowPerNozzle(const UserData& ud);

// The rotary atomizer dialog's exchange: the properties it is shown with
// and returns, and the distribution it computed.
struct RotaryAtomizerExchange {
    // In: the inputs from the editor's working copy, with the travel speed
    // (TravelSpeed) as the air speed and the flow per nozzle as the flow.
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

// The name a spectrum computed by a model takes: what made it, within the
// name field's width (kNameWidth). Each is the first of a few forms, from
// the fullest to the shortest, that fits; the shortest is cut to the width
// when even it does not. A reference or library spectrum keeps its own
// name, so these serve only the distributions the models return.
//   rotary atomizer: "Rotary atomizer: Micronair AU4000, Water", else
//     "Rotary AU5000, Foray 76B neat", else without the material's "w/w";
//   nozzle model: "Nozzle model: <nozzle>" with the pressure and the air
//     speed, in the display units, as far as they fit;
//   parametric: "Parametric: Dv0.5 250 µm, span 1.2".
QString RotarySpectrumName(const RotaryAtomizerData& inputs);
QString NozzleModelSpectrumName(const VoskModelData& inputs);
QString ParametricSpectrumName(float dv05, float relativeSpan);
// The first of forms (fullest first) within kNameWidth; else the last, cut
// to the width without trailing blanks.
QString FittedName(const QStringList& forms);

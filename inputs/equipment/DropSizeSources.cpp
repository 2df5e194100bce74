#include "inputs/equipment/DropSizeSources.h"

#include "core/equipment/SprayRate.h"

double FlowPerNozzle(const UserData& ud) {
    const int nozzles = ud.Nozzles.NumNozzles;
    if (nozzles <= 0) return 0;
    const double q = ud.SprayMaterial.SprayVolumeRate;
    switch (ud.SprayMaterial.RateUnits) {
    case 0: return RateToFlow(q, ud) / nozzles;
    case 1: return q / nozzles;
    default: return 0;
    }
}

RotaryAtomizerExchange RotaryDialogInputs(const RotaryAtomizerData& working, const UserData& ud) {
    RotaryAtomizerExchange x;
    x.Properties = working;
    x.Properties.AirSpeed = ud.Aircraft.TypSpeed;
    x.Properties.Flowrate = static_cast<float>(FlowPerNozzle(ud));
    return x;
}

void TakeRotaryProperties(const RotaryAtomizerExchange& answer, RotaryAtomizerData& working) {
    const int16_t reserved = working.Reserved;
    working = answer.Properties;
    working.Reserved = reserved;
}

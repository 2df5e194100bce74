// The spray material's two calculations, without a window: from the
// material's active and nonvolatile fractions to the tank mix, and from the
// tank mix to the fractions. Both check their inputs in a fixed order and
// report the first that fails in the editor's own words.
#pragma once

#include <QString>
#include <array>

#include "core/scenario/UserData.h"

struct MaterialCalcResult {
    // Empty when the inputs passed; otherwise the message of the first
    // failed check, and nothing else is set.
    QString message;
    // Fractions of the material (tank mix direction).
    float nonvol = 0;
    float active = 0;
    // Fractions of the tank mix (fractions direction).
    float tankActive = 0;
    float tankAdditive = 0;
    // Carrier and the sum of the three parts, fractions of the tank mix.
    float carrier = 0;
    float total = 0;
    // Active nonvolatile, additive nonvolatile and volatile parts of the
    // material, fractions.
    std::array<float, 3> slices{};

    bool ok() const { return message.isEmpty(); }
};

// a and d: the active and additive solutions' fractions of the tank mix;
// fa and fd: the nonvolatile fraction of each solution.
MaterialCalcResult CalculateWithTankMix(float a, float d, float fa, float fd);
// active and nonvol: the material's fractions; fa and fd as above.
MaterialCalcResult CalculateWithRates(float active, float nonvol, float fa, float fd);

// The volume rate per area behind a spray volume rate as the record holds
// it: L/ha (kg/ha for dry material) as stored, or a flow in L/min turned
// into L/ha with the scenario's speed and swath width (0 when either is 0).
double VolumeRatePerArea(double rate, int16_t rateUnits, int16_t applicationType, const UserData& ud);

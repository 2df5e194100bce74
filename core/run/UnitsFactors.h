// The deposition and flux unit factors, which the engine works out: they
// sit above the engine, the conversions and labels (core/text/Units.h)
// below it.
#pragma once

#include "core/scenario/UserData.h"

// The factor that turns a deposition (flux) held as a fraction of the
// applied amount into the user's deposition (flux) units: 1 for "Fraction of
// Applied", else what the engine works out from the speed, swath width, rate
// and fractions of the scenario the values belong to (a comparison data
// file scales with its own). Asked anew at every call.
float DepUnitsFactor(const UserData& scenario = UD);
float FluxUnitsFactor(const UserData& scenario = UD);

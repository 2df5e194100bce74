// The swath width in metres and the spray volume rate as a flow, shared by
// the drop size editor and the spray material editor.
#pragma once

#include "core/scenario/UserData.h"

// ControlData.SwathWidth for a width in metres (type 0); for a factor of
// the wingspan (types 1 and 2) that factor x 2 x the semispan.
double SwathWidthMetres(const UserData& ud);

// Litres per minute for the whole aircraft of a rate in litres per
// hectare: rate x typical speed (m/s) x swath width (m) x 0.006. And back,
// 0 when speed or width is 0.
double RateToFlow(double litresPerHectare, const UserData& ud);
double FlowToRate(double litresPerMinute, const UserData& ud);

// The speed along the spray lines that the model runs take, m/s: the
// aircraft's typical speed, or for a ground sprayer, whose scenario holds
// no speed of its own, the engine's travel speed of a boom.
constexpr double kGroundTravelSpeed = 2.5;
double TravelSpeed(const UserData& ud);
// Litres per minute of a rate in litres per hectare at that speed.
double RateToTravelFlow(double litresPerHectare, const UserData& ud);

// The nozzle layout editor's operations on a layout, without its window.
// Each works on the first NumNozzles entries and keeps the rest.
#pragma once

#include <QVector>
#include <cstdint>

#include "core/scenario/UserData.h"

// The reference half width of a layout, m: the semispan (rotor radius) of
// an aerial application, half the swath width in metres of a ground one
// (a swath given as a factor of the wingspan counts so), 0 for any other
// method.
float LayoutHalfSpan(const UserData& scenario);

// Extents of the layout in per cent of halfSpan (0 when halfSpan is 0 or
// less); the larger becomes BoomLength.
void LayoutExtents(NozzleLayout& layout, float halfSpan, float& left, float& right);

// Appends a nozzle at the boom reference in slot 0; false when the layout
// is full.
bool AppendNozzle(NozzleLayout& layout);

// Removes the nozzles of the indices (in any order; out-of-range indices
// and repeats ignored), keeping the others in their order. False, with the
// layout untouched, when that would remove none or every nozzle.
bool RemoveNozzles(NozzleLayout& layout, const QVector<int16_t>& indices);

// Puts the nozzles in ascending order of Hor, each with its slot, Ver and
// Fwd; nozzles of equal Hor keep their order.
void SortNozzlesByHor(NozzleLayout& layout);

// The editor's OK: copies the layout's own fields and its first NumNozzles
// nozzles into target; target's nozzles beyond them keep their values.
void StoreLayout(const NozzleLayout& layout, NozzleLayout& target);

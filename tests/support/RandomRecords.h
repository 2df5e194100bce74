// Records with every field set to a random value, for round-trip tests of
// the engine image and the data file. The same seed gives the same record.
//
// Numbers are chosen so that a text file keeps them exactly: floats are
// multiples of 1/4 below 25000 in magnitude (at most 7 significant digits),
// 16-bit integers span the full range except where a field is a count or a
// name length, which stay within their capacity. Fixed names are Windows-1252
// texts (letters, digits, blanks and a few accented signs such as "µ") of a
// random length, padded with blanks; half of them fill the whole width.
// Title and Notes are variable texts of the same characters; Notes holds
// CR LF line breaks.
#pragma once

#include <QStringList>
#include <cstdint>

#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

UserData RandomUserData(uint32_t seed);
ResultData RandomResultData(uint32_t seed);

// Where two scenarios differ: field paths such as "DSD[2].Diam[7]", empty
// when they are equal. Lets a failing round trip say which field broke.
QStringList Differences(const UserData& a, const UserData& b);

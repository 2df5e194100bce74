// Numbers in the program's text files (data file, revert file).
//
// Written: a blank in place of the sign of a non-negative number (a minus
// sign otherwise), the digits, one blank after. Floats carry at most 7
// significant digits with "." as the separator whatever the locale, no
// trailing zeros and no point for whole values; very large and very small
// magnitudes take the exponent form 1.234568E+07, 1E-05.
//
// Read: free-format, any decimal or exponent form ("5", "-.5", "+5.", "5E-1",
// "5d-1"); tokens are found by the file reader, these parse one token.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// " 30.48 ", "-2 ", " 1.234568E+07 ". A float that some decimal of at most
// 7 significant digits reads back to exactly is written as the shortest
// such decimal, so writing what was read gives the same text again; any
// other float is rounded to 7 significant digits. NaN is written as 0 and
// an infinity as the largest float of its sign, so the file stays readable.
QString FileNumber(float value);
QString FileNumber(int value);
// The general text form of a float: FileNumber without its blanks ("0.5",
// "-2", "1.234568E+07", "1E-05"). The settings file, the exports and the
// scale boxes of the plot options write numbers so.
QString GeneralNumber(float value);
// The same as ASCII into out, which must hold kMaxFileNumberText bytes;
// returns the length. For writers of large files.
constexpr int kMaxFileNumberText = 32;
int FileNumberText(float value, char* out);
int FileNumberText(int value, char* out);

enum class NumberRead { Ok, NotANumber, OutOfRange };
// An empty token reads as 0, as an empty field of free-format input does.
// A float too small for the type reads as 0; one too large is OutOfRange.
NumberRead ParseFileFloat(QStringView token, float& value);
// Integers are rounded to the nearest whole number, halves to even, and
// must fit 16 bits.
NumberRead ParseFileInteger(QStringView token, int16_t& value);

// ---- Numbers in print-zone form ----------------------------------------
// The FileNumber form without the 0 before the point of a magnitude below
// 1 (" .25 ", "-.5 "). The spray block grid, boundary and receptor files
// are written so.
QString PrintNumber(float value);
QString PrintNumber(int value);
// Blanks up to the start of the next print zone (zones start every 14
// characters); a line that ends on a zone start is left as it is.
constexpr int kPrintZoneWidth = 14;
void PadToPrintZone(QString& line);

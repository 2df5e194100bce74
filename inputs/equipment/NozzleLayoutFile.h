// The nozzle layout file: nozzle positions in metres, read into a layout.
//
// Leading lines that are blank or begin with "#" are skipped; then come 1
// to 60 records of three numbers, Hor, Ver and Fwd, with "." as the decimal
// point. The numbers are free-format: separated by commas, blanks, tabs or
// line ends, so a record may take one line or several; an empty field
// between two commas reads as 0. Blank lines after the last record end the
// file. Anything else where a number belongs (a "#" line after the first
// record too) is an error.
#pragma once

#include <QString>

#include "core/scenario/UserData.h"

// Reads the file at path into layout: its first NumNozzles entries get the
// file's positions and slot 0, NumNozzles the number of records; every
// other field is kept. On failure layout is untouched and error says why.
bool ReadNozzleLayoutFile(const QString& path, NozzleLayout& layout, QString& error);

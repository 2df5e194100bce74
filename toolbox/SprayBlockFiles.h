// The text files of the spray block details tool. All three end their lines
// in CR LF and write their numbers in the print-zone form of PrintNumber (no 0 before
// the point of a magnitude below 1).
//
//  - Boundary file: one corner per record, X then Y, metres in terrain
//    coordinates.
//  - Receptor file: one receptor per record: type, X, Y, Z (m), the three
//    components of the surface normal, size (m).
//  - Deposition grid file: "NX NY", then one line per grid point, the rows
//    one after the other: x and y (terrain coordinates, m), then the
//    deposition at the next print zone.
//
// The record files are read free-format (core/text/FreeFormat.h): blank and "#"
// lines before the first record are skipped, a record may be split by
// blanks, commas or line ends, and blank lines after the last one are
// accepted. Every file is written whole to a temporary file and then put
// in place of the target, so a failed export leaves the old file intact.
#pragma once

#include <QByteArray>
#include <QString>
#include <span>
#include <vector>

constexpr int kSprayBlockMaxRecords = 100;
constexpr int kBoundaryFields = 2;
constexpr int kReceptorFields = 8;

// Records of `fields` numbers each, field-major: columns[f][r]. False with
// the reason in error (the columns untouched) when the file cannot be read,
// holds no record, a value is not a number, the last record is incomplete
// or more than 100 records follow.
bool ReadSprayBlockRecords(const QString& path, int fields, std::vector<std::vector<float>>& columns, QString& error);

// The file text of the records held in columns (all of one length).
QByteArray SprayBlockRecordsText(const std::vector<std::vector<float>>& columns);

// The deposition grid file: nx columns and ny rows; pointX and pointY hold
// every point's terrain coordinates and deposition its value, X fastest.
QByteArray DepositionGridText(int nx, int ny, std::span<const float> pointX, std::span<const float> pointY,
                              std::span<const float> deposition);

// Writes text to path through a temporary file; false with the system's
// reason in error.
bool WriteSprayBlockFile(const QString& path, const QByteArray& text, QString& error);

// The import of a drop (or particle) size distribution from a text file.
//
// The file: leading blank lines and lines starting with "#" are skipped.
// When the first data line, trimmed of blanks, holds no blank, comma or
// tab, it is a single number: the lower edge of the first class, and the
// diameters that follow are the classes' upper edges. Then up to 100 pairs
// of a diameter (µm) and its fraction, free-format (core/text/FreeFormat.h).
// Fractions may be incremental fractions, percentages or cumulative
// values: percentages when the largest exceeds the percent limit,
// cumulative when their sum (as fractions) is 1.1 or more.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "core/scenario/UserData.h"

// The drop size editor takes fractions up to 1.1 as fractions, the dry
// material editor up to 1.
constexpr float kDropPercentLimit = 1.1f;
constexpr float kDryPercentLimit = 1.0f;

struct ImportedDistribution {
    int16_t NumDrop = 0;
    std::array<float, kMaxDropClasses> Diam{};  // µm: class averages
    std::array<float, kMaxDropClasses> Frac{};  // incremental volume fractions
};

// Reads the file at path into out: percentages divided by 100, cumulative
// values differenced and class edges turned into class averages by the
// engine. False with the reason in error when the file cannot be read,
// holds no data, a value is not a number, the last pair lacks its fraction
// or more than 100 pairs follow; out is then unchanged.
bool ReadDistributionFile(const QString& path, float percentLimit, ImportedDistribution& out, QString& error);

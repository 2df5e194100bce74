// Loaders that copy rows of the main library into the scenario's records.
// Each opens the library for its own operation. A missing table or row
// changes nothing and reports nothing; a library file that has gone missing
// shows the library message of OpenLibrary, unless the caller is quiet.
// Text keys are compared without regard to letter case. A library value
// that is not a finite number counts as missing: its field keeps what it
// held.
#pragma once

#include <QList>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

#include "core/platform/Prompt.h"
#include "core/scenario/UserData.h"

// Fills dsd from the BasicDSD row of that Type: source 0, category type,
// the row's trimmed name with length 40, its classes (entries beyond the
// stored ones keep their values) and Reserved 0.
void LoadBasicDSD(int type, DropSizeData& dsd, Boxes boxes = Boxes::Shown);

// When UD.FullMode is 1, sets swathDisp to the SwathDisp of the BasicDSD
// row of that type; otherwise leaves it as it is.
void BasicDSDSwathDisp(int type, float& swathDisp);

// The trimmed Name of the BasicDSD row of that type, or "".
QString BasicDSDName(int type);

// One entry of the reference category list: the name to show and whether
// the library holds a spectrum (a row with classes) for it.
struct ReferenceCategory {
    QString name;
    bool installed = false;
};
// The categories 0..count-1 in one pass over the library. A category with
// no row, or a row without a name, is named by the category scheme (a
// boundary's ground and aerial reference spectra, then the centre of the
// class above it), so an entry the library lacks can still be told apart.
QList<ReferenceCategory> ReferenceCategories(int count);

// Fills aircraft from the Aircraft row of that name: source 2, the row's
// name with the length of its trimmed form, and every library column.
// Reserved, PropEff and DragCoeff are not touched. True when a row was
// loaded.
bool LoadLibraryAircraft(const QString& name, AircraftData& aircraft, Boxes boxes = Boxes::Shown);

// The trimmed Name of the ARSNozzle row with that Index, or "".
QString ARSNozzleName(int index);

// A nozzle of the nozzle model, as the nozzle-model dialog holds it.
// OfcVal holds the NumOfc listed orifice values or, when NumOfc is 0, the
// lower and upper limit of a typed one; ModVal likewise for the modifier.
struct ARSNozzleData {
    int16_t OfcUnits = 0;  // 0 the orifice is a number, otherwise inches
    QString OfcLabel;
    QString OfcPrefix;
    int16_t NumOfc = 0;
    QVector<float> OfcVal;
    int16_t ModUnits = 0;  // 0 no unit, otherwise degrees
    QString ModLabel;
    QString ModPrefix;
    int16_t NumMod = 0;
    QVector<float> ModVal;
};

// Fills nozzle from the ARSNozzle row with that Index (labels and prefixes
// trimmed, the value arrays as stored). False, with nozzle unchanged, when
// there is no such row.
bool LoadARSNozzle(int index, ARSNozzleData& nozzle);

// The measured spectrum that the drop size library browser's key names:
// "flag,substance,nozzle,angle,rpm,pressure,windspeed" (flag "0" the base
// tables, anything else the ZR ones; the numbers are the last four fields,
// so a substance or nozzle may hold a comma). Both rows found: numDrop 32, frac
// from the spectrum, diam from its diameters. A row missing: numDrop 0 (frac
// may already hold the spectrum). A blank key, or one with fewer than six
// commas, changes nothing. At most capacity elements are written to each
// array.
void LoadReferenceDSD(const QString& key, int16_t& numDrop, float* diam, float* frac, int capacity);

template <std::size_t N>
void LoadReferenceDSD(const QString& key, int16_t& numDrop, std::array<float, N>& diam,
                      std::array<float, N>& frac) {
    LoadReferenceDSD(key, numDrop, diam.data(), frac.data(), static_cast<int>(N));
}

// Input files for the outside aquatic exposure model EXAMS: a header of
// label-and-value lines describing the scenario, then the tool's tables.
// Lines end with CR LF; the writer encodes the text as Windows-1252.
#pragma once

#include <QString>
#include <cstdint>

#include "core/scenario/UserData.h"

// A header line: the label left-aligned in 42 characters, a blank and the
// value right-aligned in 37; a longer label or value is written whole.
QString ExamsHeaderLine(const QString& label, const QString& value);

// The scenario lines both EXAMS files carry, with their empty lines.
QString ExamsSwathWidthText(const ControlData& control);
QString ExamsSwathDisplacementText(const ControlData& control);

// The multiple application tool's selections as the file states them.
struct MultiAppExamsInputs {
    int FirstMonth = 1;  // 1..12
    int LastMonth = 12;
    int MaxSpeed = 2;    // m/s
    QString Events;      // the texts as typed
    QString Years;
};
// The multiple application file's header, ending with its empty line.
QString MultiAppExamsHeader(const UserData& scenario, const QString& runId, const MultiAppExamsInputs& in);
// "Y Values (m):" and the lateral positions, five a line with one decimal.
QString ExamsPositions(int32_t count, const float* y);
// One event's block: an empty line, the event number with its value, then
// its depositions, five a line, in the form 0.000000E+00.
QString ExamsEventBlock(int32_t event, float value, int32_t count, const float* deposition);

// One message of the engine's message protocol: the input check (tqread)
// and the status loops of the drop size models (tqvosk, tqrot, tqstrm).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "core/text/Format.h"  // TrimBlanks, for the callers

constexpr int kCalcTextSize = 40;

// Value, minimum, maximum. For the input check's two-value statuses (4 and
// 5) the second and third hold the engine's value and the drop size
// model's value.
using LimitValues = std::array<float, 3>;

struct CalcMessage {
    int32_t Status = 0;
    LimitValues Limits{};
    // The engine's single-byte text buffer: blanks before the first call,
    // never reset between the calls of one loop.
    QByteArray Text = QByteArray(kCalcTextSize, ' ');
    int32_t TextLength = 0;
    int32_t Slot = 0;       // input check only
    int32_t ValueKind = 0;  // input check only: 1 text, 2 text and float, 3 text and whole value

    char* textBuffer() { return Text.data(); }
    // All 40 characters, blanks included.
    QString FullText() const;
    // The text without leading and trailing blanks.
    QString TrimmedText() const;
    // The first TextLength characters (TextLength kept within 0..40).
    QString ValidText() const;
};

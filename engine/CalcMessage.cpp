#include "engine/CalcMessage.h"

#include <algorithm>

#include "core/platform/Cp1252.h"
#include "core/text/Format.h"

QString CalcMessage::FullText() const { return FromCp1252(Text.left(kCalcTextSize)); }

QString CalcMessage::TrimmedText() const { return TrimBlanks(FullText()); }

QString CalcMessage::ValidText() const {
    return FromCp1252(Text.left(std::clamp<int32_t>(TextLength, 0, kCalcTextSize)));
}

// Multi-line texts (notes, calculation log) split at their CR LF pairs.
// Only the pair CR LF separates lines here; a lone CR or LF is an ordinary
// character.
#pragma once

#include <QString>

// The text from position (counted from 1) up to, not including, the next
// CR LF; position then moves just past that CR LF. When no CR LF follows,
// the rest of the text is returned and position becomes 0; when position
// lies beyond the end (or is below 1), the result is empty and position
// becomes 0. Callers start at 1 and stop after the call that set 0.
QString NextLine(const QString& text, int& position);

// The number of lines NextLine yields: CR LF pairs plus one, so an empty
// text has one line and a text ending in CR LF ends with an empty line.
int CountLines(const QString& text);

// text with every line break (CR LF, a lone CR, a lone LF) made CR LF, as
// the notes and the calculation log are kept whatever an editor produced.
QString WithCrLf(const QString& text);

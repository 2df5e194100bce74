// Boxes the user types one number into. The leading-number rule would read
// "1,5" as 1 and "12abc" as 12, a number other than the one on the screen,
// so such a box takes a text only when it is one number, blanks and tabs
// around it aside ("12", "-.5", "+2", "1e3"), or nothing at all (an empty
// box is left to the window, as before). Anything else is marked in the box
// when the user leaves it (a red frame and a tooltip saying why) and
// refused by TypedNumbersOk, which the window's Calc, Run or OK asks first.
#pragma once

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// Watches box. label names it in the refusal: its text when the refusal is
// shown (a mnemonic "&" and a closing ":" dropped), so a relabelled box is
// named as it reads then. A box counts while it is enabled, not read-only
// and not hidden (another mode's box); inUse, when given, decides instead:
// a box that sometimes shows a result ("out of range!") counts only while
// it holds the typed input, and a disabled box whose text the window still
// stores counts all the time.
void WatchTypedNumber(QLineEdit* box, QLabel* label, std::function<bool()> inUse = {});
// The same for a box without a caption of its own beside it.
void WatchTypedNumber(QLineEdit* box, const QString& name, std::function<bool()> inUse = {});
// A new caption for box, watched with it.
QLabel* NumberCaption(const QString& text, QLineEdit* box, QWidget* parent = nullptr);

// True when every watched box in use within scope (scope itself included;
// hidden means hidden within it) holds a number or nothing. Otherwise every
// offending box is marked, the first is named with its text in a message
// box and takes the focus, and false is returned.
bool TypedNumbersOk(QWidget* scope);

// True when text is a number a typed box takes, or blank.
bool TypedNumberTaken(const QString& text);
// True while box carries the mark.
bool MarkedNotANumber(const QLineEdit* box);
// The refusal's text for a box named name holding text.
QString NotANumberMessage(const QString& name, const QString& text);

// Boxes the user types one number into. The leading-number rule would read
// "1,5" as 1 and "12abc" as 12, a number other than the one on the screen,
// so such a box takes a text only when it is one number, blanks and tabs
// around it aside ("12", "-.5", "+2", "1e3"), that the field behind the box
// can hold ("1e999" is no single-precision number, "40000" no 16-bit whole
// number), or nothing at all (an empty box is left to the window, as
// before). Anything else is marked in the box when the user leaves it (a
// red frame and a tooltip saying why) and refused by TypedNumbersOk, which
// the window's Calc, Run or OK asks first.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QWidget;

// What the field behind a box holds, and so which numbers the box takes.
enum class NumberType : int8_t {
    Single,   // a single-precision number: every box not declared otherwise
    Double,   // a double-precision number
    Whole16,  // a 16-bit whole number (a typed number rounded half to even)
    Whole32,  // a 32-bit whole number (the same)
};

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
// Declares the type of the field behind box (Single until then).
void SetNumberType(QLineEdit* box, NumberType type);
NumberType NumberTypeOf(const QLineEdit* box);

// True when every watched box in use within scope (scope itself included;
// hidden means hidden within it) holds a number its type holds, or
// nothing. Otherwise every offending box is marked, the first is named
// with its text and why in a message box and takes the focus, and false is
// returned.
bool TypedNumbersOk(QWidget* scope);

// Runs redisplay, which fills the boxes within scope from their record
// anew (the unit system switched, another field changed), and puts back,
// as typed and marked as they were, the texts the boxes refused that it
// replaced: such a text is the user's, never to become the number the
// record still holds.
void KeepingRefusedTexts(QWidget* scope, const std::function<void()>& redisplay);

// True when text is one number, blanks and tabs around it aside, or blank.
bool TypedNumberTaken(const QString& text);
// False when text is one number that a field of type cannot hold; true
// otherwise (blank, or not one number, is for TypedNumberTaken to say).
bool TypedNumberFits(const QString& text, NumberType type = NumberType::Single);
// True when text is one number that a field of type holds, or blank: both
// of the above.
bool TypedNumberTakenAs(const QString& text, NumberType type);
// Why a box (or cell) named name refuses text: NotANumberMessage or
// BeyondRangeMessage; empty when it takes the text.
QString TypedNumberRefusal(const QString& name, const QString& text, NumberType type = NumberType::Single);
// True when box holds a text it takes: one number its type holds, or blank,
// or the number the program showed in it (NumberBox), unedited.
bool BoxTakesText(const QLineEdit* box);
// True while box carries the mark.
bool MarkedNotANumber(const QLineEdit* box);
// The refusal's text for a box named name holding text that is not a number.
QString NotANumberMessage(const QString& name, const QString& text);
// The refusal's text for a box named name holding a number that a field of
// type cannot hold, saying what it can.
QString BeyondRangeMessage(const QString& name, const QString& text, NumberType type);
// The tooltip of a box (or cell) refusing text: why, and what to type.
QString RefusalTip(const QString& text, NumberType type);

// True when w, or a widget between it and scope, was hidden by the window
// (another mode's box or table), not merely not shown yet.
bool HiddenWithin(const QWidget* w, const QWidget* scope);

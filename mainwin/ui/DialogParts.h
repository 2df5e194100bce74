// Pieces the small dialogs share.
#pragma once

#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QWidget;

// "&OK" (cmdOK) and "&Cancel" (cmdCancel, which rejects; Esc does too) at
// the right of a row. OK refuses a number box holding a text that is not a
// number (TypedNumbersOk); else it runs onOk, then accepts. okDefault makes
// OK the button Enter presses.
QHBoxLayout* OkCancelRow(QDialog* dialog, bool okDefault, const std::function<void()>& onOk);

// The logo of an About box (picLogo): the program's icon (Image1) beside
// the name (lblLogo) in large type.
QWidget* AboutLogo(QWidget* parent, const QString& name);

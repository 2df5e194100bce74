#include "core/ui/Cp1252Input.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "core/platform/Cp1252.h"

namespace {

// False, with a beep, when text holds what the code page cannot.
bool Accepted(const QString& text) {
    if (FitsCp1252(text)) return true;
    QApplication::beep();
    return false;
}

}  // namespace

QValidator::State Cp1252Validator::validate(QString& input, int&) const {
    return Accepted(input) ? Acceptable : Invalid;
}

void Cp1252PlainTextEdit::keyPressEvent(QKeyEvent* event) {
    if (!Accepted(event->text())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void Cp1252PlainTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!Accepted(event->commitString())) {
        event->accept();
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

bool Cp1252PlainTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText() && QPlainTextEdit::canInsertFromMimeData(source);
}

void Cp1252PlainTextEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText() || !Accepted(source->text())) return;
    // Only the text: a rich copy carries nothing more that the notes keep.
    QMimeData plain;
    plain.setText(source->text());
    QPlainTextEdit::insertFromMimeData(&plain);
}

// A form's controls by name, driven as the user drives them.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>

#include "support/Widgets.h"

inline QLineEdit* Box(QWidget* form, const char* name) { return Child<QLineEdit>(form, QLatin1String(name)); }

// Replaces the box's text in one change, as typing over a selection does.
inline void Type(QWidget* form, const char* name, const QString& text) {
    QLineEdit* box = Box(form, name);
    box->selectAll();
    box->insert(text);
}

inline void Click(QWidget* form, const char* name) { Child<QAbstractButton>(form, QLatin1String(name))->click(); }

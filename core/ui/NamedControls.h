// Controls made in code under their names, for the forms built in code.
#pragma once

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QString>

template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

// A label; bold for the captions a form stresses. name may be nullptr for
// a caption no code reads.
inline QLabel* NewLabel(const QString& text, QWidget* parent, const char* name = nullptr, bool bold = false) {
    auto* label = new QLabel(text, parent);
    if (name) label->setObjectName(QString::fromUtf8(name));
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

// A button that Enter does not press unless it is made the default.
inline QPushButton* NewButton(const QString& caption, const char* name, QWidget* parent = nullptr) {
    auto* b = Named(new QPushButton(caption, parent), name);
    b->setAutoDefault(false);
    return b;
}

// A browser's copy target that is a window: its boxes are found by object
// name (a text box or a caption, a list for an entry to select). Boxes the
// window does not have are skipped.
#pragma once

#include <QPointer>
#include <QWidget>

#include "libraries/LibraryBrowse.h"

class FormCopyTarget final : public CopyTarget {
public:
    explicit FormCopyTarget(QWidget* form) : m_form(form) {}
    bool setText(const QString& box, const QString& text) override;
    // A text box keeps held (core/ui/NumberBox.h); a caption shows text.
    bool setNumber(const QString& box, float held, int16_t kind, const QString& text) override;
    bool selectEntry(const QString& list, int index) override;
    std::optional<QString> text(const QString& box) const override;

private:
    QPointer<QWidget> m_form;
};

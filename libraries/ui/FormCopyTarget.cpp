#include "libraries/ui/FormCopyTarget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/ui/NumberBox.h"

bool FormCopyTarget::setText(const QString& box, const QString& text) {
    if (!m_form) return false;
    if (auto* edit = m_form->findChild<QLineEdit*>(box)) {
        edit->setText(text);
        return true;
    }
    if (auto* label = m_form->findChild<QLabel*>(box)) {
        label->setText(text);
        return true;
    }
    return false;
}

bool FormCopyTarget::setNumber(const QString& box, float held, int16_t kind, const QString& text) {
    if (!m_form) return false;
    if (auto* edit = m_form->findChild<QLineEdit*>(box)) {
        ShowNumberAs(edit, held, text, kind);
        return true;
    }
    return setText(box, text);
}

bool FormCopyTarget::selectEntry(const QString& list, int index) {
    auto* combo = m_form ? m_form->findChild<QComboBox*>(list) : nullptr;
    if (!combo || index < 0 || index >= combo->count()) return false;
    combo->setCurrentIndex(index);
    return true;
}

std::optional<QString> FormCopyTarget::text(const QString& box) const {
    if (!m_form) return std::nullopt;
    if (const auto* edit = m_form->findChild<QLineEdit*>(box)) return edit->text();
    if (const auto* label = m_form->findChild<QLabel*>(box)) return label->text();
    return std::nullopt;
}

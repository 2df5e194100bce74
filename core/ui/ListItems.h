// Adding lines to list boxes.
#pragma once

#include <QString>

#include "core/run/InputCheck.h"

class QListWidget;

// Appends line as the list's last item and moves the list to it, the list
// holding the focus meanwhile, then yields to the event loop; afterwards no
// item is selected and the focus is back where it was.
void AddListItem(QListWidget* list, const QString& line);

// A list box as the input check's message list.
class ListBoxLines final : public MessageList {
public:
    explicit ListBoxLines(QListWidget* list) : m_list(list) {}
    void AddLine(const QString& line) override { AddListItem(m_list, line); }

private:
    QListWidget* m_list;
};

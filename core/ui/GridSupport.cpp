#include "core/ui/GridSupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

int TypedKeyAscii(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return kKeyEnter;
    if (e->key() == Qt::Key_Escape) return kKeyEscape;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString t = e->text();
    if (t.isEmpty()) return 0;
    const QChar c = t.at(0);
    if (c == QLatin1Char('\b') || c.isPrint()) return c.unicode();
    return 0;
}

void TypeInto(QLineEdit* editor, int keyAscii) {
    const QString typed(QChar(static_cast<char16_t>(keyAscii)));
    const int key = keyAscii == 8 ? Qt::Key_Backspace : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QCoreApplication::sendEvent(editor, &press);
}

GridBlock SelectedBlock(const QTableWidget* grid) {
    const int r = std::max(grid->currentRow(), 0) + 1, c = std::max(grid->currentColumn(), 0) + 1;
    for (const QTableWidgetSelectionRange& s : grid->selectedRanges()) {
        if (r - 1 >= s.topRow() && r - 1 <= s.bottomRow() && c - 1 >= s.leftColumn() && c - 1 <= s.rightColumn())
            return {s.topRow() + 1, s.leftColumn() + 1, s.bottomRow() + 1, s.rightColumn() + 1};
    }
    return {r, c, r, c};
}

void SelectBlock(QTableWidget* grid, int row, int col, int rowSel, int colSel) {
    grid->setCurrentCell(row - 1, col - 1, QItemSelectionModel::NoUpdate);
    grid->clearSelection();
    grid->setRangeSelected(QTableWidgetSelectionRange(std::min(row, rowSel) - 1, std::min(col, colSel) - 1,
                                                      std::max(row, rowSel) - 1, std::max(col, colSel) - 1),
                           true);
}

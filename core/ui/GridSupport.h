// Pieces the editable tables share: the character a key types, and the
// selected block as a flex grid gives it (rows and columns counted from 1,
// the header row and the row-number column being 0).
#pragma once

class QKeyEvent;
class QLineEdit;
class QTableWidget;

constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// The character a key press types, as a key-press event reports it: 13 for
// Enter, 27 for Esc, 8 for Backspace, the printable character; 0 for keys
// that type nothing (arrows, shortcuts with Ctrl or Alt).
int TypedKeyAscii(const QKeyEvent* e);

// Types the character keyAscii (Backspace too) into a cell editor.
void TypeInto(QLineEdit* editor, int keyAscii);

struct GridBlock {
    int top, left, bottom, right;
};
// The selected block that holds the current cell, ordered; the current
// cell alone when no selection holds it.
GridBlock SelectedBlock(const QTableWidget* grid);
// Makes (row, col) current and selects the block from it to (rowSel, colSel).
void SelectBlock(QTableWidget* grid, int row, int col, int rowSel, int colSel);

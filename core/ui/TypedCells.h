// Tables the user types numbers into. A cell takes what a number box takes
// (core/ui/TypedNumbers.h): one number, blanks around it aside, that the
// field behind its column can hold ("1e999" is no single-precision number,
// "40000" no 16-bit whole number), or nothing. Any other text stays in the
// cell as typed and is marked there once its edit ends (a red background
// and the boxes' tooltip), and TypedCellsOk, which the window's OK and its
// other commands that read the table ask first, refuses it naming the
// table, the row and the column, in the boxes' words. Numbers put into
// cells by code, from records, files and imports, are taken as they are
// while the cell shows them.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "core/ui/TypedNumbers.h"

class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Watches the cells of grid; table names it in the refusal ("Wind Speed
// table, row 2, Wind Height (ft)": the row as the grid numbers it, the
// column by its heading as it reads then). The grid counts while it is
// enabled and not hidden within the scope asked about; inUse, when given,
// decides instead. A second call replaces the first.
void WatchTypedCells(QTableWidget* grid, const QString& table, std::function<bool()> inUse = {});
// Declares the type of the field behind column col of grid (counted from
// 0, as the grid's own columns are); Single until then.
void SetColumnNumberType(QTableWidget* grid, int col, NumberType type);
NumberType ColumnNumberType(const QTableWidget* grid, int col);

// True when every cell of every watched grid in use within scope (scope
// itself included) holds a text it takes. Otherwise every offending cell
// is marked, the first is named with its text and why in a message box and
// becomes its grid's current cell, the grid takes the focus, and false is
// returned.
bool TypedCellsOk(QWidget* scope);
// The boxes (TypedNumbersOk), then the cells: one refusal at most.
bool TypedInputsOk(QWidget* scope);

// True when item holds a text its column takes (no item holds nothing).
bool CellTakesText(const QTableWidgetItem* item);
// True when every cell of grid holds a text it takes; nothing is shown.
bool TypedCellsTaken(const QTableWidget* grid);
// True while item carries the mark.
bool MarkedCellNotANumber(const QTableWidgetItem* item);

// The texts the cells of a grid refuse, where they stand: the user's, to be
// put back as typed, and marked, after the window fills the cells anew for
// another reason than a new table.
struct RefusedCell {
    int row, col;
    QString text;
};
std::vector<RefusedCell> RefusedCells(const QTableWidget* grid);
void PutBackRefusedCells(QTableWidget* grid, const std::vector<RefusedCell>& cells);

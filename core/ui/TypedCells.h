// Tables the user types numbers into. A cell takes what a number box takes
// (TypedNumberTaken: one number, blanks around it aside, or nothing); any
// other text stays in the cell as typed and is marked there once its edit
// ends (a red background and the boxes' tooltip), and TypedCellsOk, which
// the window's OK and its other commands that read the table ask first,
// refuses it naming the table, the row and the column. Numbers put into
// cells by code, from files and imports, are numbers already.
#pragma once

#include <QString>
#include <functional>

class QTableWidget;
class QTableWidgetItem;
class QWidget;

// Watches the cells of grid; table names it in the refusal ("Wind Speed
// table, row 2, Wind Height (ft)": the row as the grid numbers it, the
// column by its heading as it reads then). The grid counts while it is
// enabled and not hidden within the scope asked about; inUse, when given,
// decides instead. A second call replaces the first.
void WatchTypedCells(QTableWidget* grid, const QString& table, std::function<bool()> inUse = {});

// True when every cell of every watched grid in use within scope (scope
// itself included) holds a number or nothing. Otherwise every offending
// cell is marked, the first is named with its text in a message box and
// becomes its grid's current cell, the grid takes the focus, and false is
// returned.
bool TypedCellsOk(QWidget* scope);
// The boxes (TypedNumbersOk), then the cells: one refusal at most.
bool TypedInputsOk(QWidget* scope);

// True when every cell of grid holds a number or nothing; nothing is shown.
bool TypedCellsTaken(const QTableWidget* grid);
// True while item carries the mark.
bool MarkedCellNotANumber(const QTableWidgetItem* item);

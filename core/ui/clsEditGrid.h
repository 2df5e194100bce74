// An editable table of numbers on a grid: one header row, one column of row
// numbers and data columns edited in place in a borderless text box laid
// over the current cell. Columns are filled from arrays and read back into
// them with unit conversion.
//
// Rows and columns count the header too: row 0 is the header row and
// column 0 the row numbers, so data rows run 1 .. Rows() - 1 and data
// columns 1 .. Cols() - 1, and a data row's index is the number shown
// beside it. The grid keeps its number of rows for life.
//
// Setup installs event filters on the grid and the text box, so the owning
// window need not forward their events; the event operations below stay
// public for windows and tests that drive them directly.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <span>

class QLineEdit;
class QTableWidget;

class clsEditGrid : public QObject {
    Q_OBJECT
public:
    explicit clsEditGrid(QObject* parent = nullptr);

    // inMaxRows data rows (one when 0 or less). The three flags are kept
    // and not used: rows are always numbered and never sorted.
    void Setup(QTableWidget* inGrid, QLineEdit* inText, int16_t inMaxRows = 0, bool inNumberedRows = true,
               bool inSortedRows = true, bool inAscendingSort = true);
    void AddColumn(const QString& Header, bool inEditable = true);
    // Spreads the grid's width over the data columns.
    void Resize();

    void GridDblClick();
    // Key codes as numbers (33 Page Up, 34 Page Down, 38 Up, 40 Down), passed
    // by reference so that a handler cancels a key by setting it to 0.
    void GridKeyDown(int& KeyCode, int Shift);
    void GridKeyPress(int KeyAscii);
    void GridScroll();
    void TextKeyDown(int& KeyCode, int Shift);
    void TextKeyPress(int& KeyAscii);
    // Ends the edit: the text box's text becomes the edited cell's text.
    void TextLostFocus();
    void NextCell();

    // Rows 1 .. nval of column Col get FormatValue of gval[0 .. nval-1]
    // (converted to display units when Units is given); the rows below are
    // blanked. Each cell keeps its value (core/ui/NumberBox.h): read back
    // unedited it gives that value, not the value of its rounded text.
    void ArrayToGrid(int16_t Col, int16_t nval, std::span<const float> gval, std::optional<int16_t> Units = {});
    // Reads column Col of every row that has text in an editable column:
    // the value a cell was filled with while its text is unchanged, else
    // its text by the leading-number rule, converted from display units
    // when unitsi is given. nval is the number of values written (at most
    // gval.size()).
    void GridToArray(int16_t Col, int16_t& nval, std::span<float> gval, std::optional<int16_t> unitsi = {}) const;
    void ClearAll();
    void ClearSelected();
    void DeleteRow();
    // Opens the text box on the current cell; a character key, when given,
    // replaces the cell's text as if typed.
    void EditCell(int KeyAscii = 0);
    // Inserts a blank row at the current row when the last row is blank.
    void InsertRow();

    // The grid's cells, the header row and the row-number column included.
    int Rows() const;
    int Cols() const;
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    int Row() const;
    int Col() const;
    // Makes (row, col) the current cell, the selection that cell alone.
    void SetCurrentCell(int row, int col);
    // Selects the block from the current cell (row, col) to (rowSel, colSel).
    void Select(int row, int col, int rowSel, int colSel);
    int ColWidthTwips(int col) const;
    bool Editing() const { return m_editing; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Block { int top, left, bottom, right; };
    Block selection() const;
    bool rowBlank(int row, bool editableOnly) const;
    void renumber();
    void position();
    bool currentVisible() const;
    void focusGrid();

    QTableWidget* m_grid = nullptr;
    QLineEdit* m_text = nullptr;
    int m_editRow = 0, m_editCol = 0;
    bool m_firstColumn = true;
    int16_t m_maxRows = 0;
    bool m_numberedRows = true, m_sortedRows = true, m_ascendingSort = true;
    QList<bool> m_editable;
    QList<int> m_widthTwips;
    bool m_editing = false;
};

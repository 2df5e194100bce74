// The table of a drop (or particle) size distribution: 100 classes of
// average diameter, incremental and cumulative volume fraction, edited in
// place, with the distribution's Dv0.5 and relative span beside it, and
// its tools: Insert, Delete, Clear, Import and Interpolate. The drop size
// editor and the dry material editor each own one.
//
// Rows and columns are numbered as on a flex grid: row 0 the headings,
// column 0 the row numbers, classes in rows 1 to 100, columns 1 diameter,
// 2 incremental and 3 cumulative fraction. Numbers that code writes keep
// their value until the user edits the cell (core/ui/NumberBox.h); typed
// text stays as typed. A text the cell cannot take (not one number, or
// beyond a single-precision number) is refused by the editors
// (core/ui/TypedCells.h) and kept when the other column is worked out
// anew; until then that column reads it by its leading number and the
// statistics are blank.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <span>

class QLabel;
class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

class DistributionGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kClassRows = 100;
    // Interpolate reads and receives one class more than the grid holds.
    static constexpr int kInterpolateCapacity = kClassRows + 1;

    // Takes over the grid and its cell editor (placed on the same parent
    // widget) and the two statistics labels, and sets the grid up: rows,
    // headings, widths and row numbers.
    DistributionGrid(QTableWidget* grid, QLineEdit* editor, QLabel* vmd, QLabel* relSpan, QObject* parent);

    // The classes of the rows whose diameter is not blank, in row order:
    // an empty fraction counts 0, a fraction without a diameter nothing.
    // At most diam.size() classes.
    void GridToDistribution(int16_t& n, std::span<float> diam, std::span<float> frac) const;
    // Shows n classes, blanks the other rows, refreshes the cumulative
    // column and shows the statistics of the arrays given.
    void ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac);
    void UpdateCumulativeColumn();
    // Column 2 from a cumulative column the user edited; column 3 keeps
    // its text.
    void UpdateIncrementalColumn();
    void RefreshDistStats();
    void ShowDistStats(int16_t n, const float* diam, const float* frac);
    void NumberGridRows();
    // Spreads the width over the three data columns.
    void Resize();

    // Opens the cell editor on the current cell with the cell's text, the
    // caret at its end; a typed key (not Enter) is added to it.
    void BeginCellEdit(int keyAscii = 0);
    void PlaceCellEditor();
    // Ends an open edit: the text goes into its cell and the columns and
    // statistics follow. Nothing when no edit is open.
    void CommitEdit();
    bool Editing() const { return m_editing; }
    int EditRow() const { return m_editRow; }
    int EditCol() const { return m_editCol; }

    // An empty row at the current row, when row 100 has no diameter and
    // no fraction; otherwise nothing.
    void InsertGridRow();
    void DeleteSelectedRows();
    void ClearSelectedCells();

    // Asks for a text file and shows the distribution it holds; a failure
    // is reported and leaves the grid as it was. True when imported.
    bool ImportDistribution(float percentLimit);
    // Puts the classes onto the engine's standard classes: an error is
    // reported and leaves the grid; a warning is reported before the
    // result is shown.
    void InterpolateDistribution();

    // The grid as a flex grid shows it.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    int Row() const;
    int Col() const;
    void SetCurrentCell(int row, int col);
    // Selects the block from the current cell (row, col) to (rowSel, colSel).
    void Select(int row, int col, int rowSel, int colSel);
    int ColWidthTwips(int col) const;

Q_SIGNALS:
    // After the user changed the table (opened the cell editor, Insert,
    // Delete, Clear): the drop size editor then makes its source
    // User-defined.
    void userEdit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidgetItem* cell(int row, int col) const;
    // The number of a cell: the value code wrote, or its leading number.
    float value(int row, int col) const;
    void setNumber(int row, int col, float v);
    bool empty(int row, int col) const;
    void focusGrid();
    void keepPosition(int row, int col);

    QTableWidget* m_grid;
    QLineEdit* m_editor;
    QLabel* m_vmd;
    QLabel* m_relSpan;
    int m_editRow = 1, m_editCol = 1;
    bool m_editing = false;
    int m_dataWidthTwips = 0;
};

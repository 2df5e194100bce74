// The spray line repetitions dialog: how many times each spray line is
// flown, as a table of one row a line and a bar chart, and whether the
// calculation optimises the repetitions for uniform deposition (the table
// is then read-only and shows the repetitions of the last model run). OK
// stores the repetitions and the switch; Cancel stores nothing.
#pragma once

#include <QDialog>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "core/ui/TypedCells.h"

class DialogTable;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The chart (picDrawArea): white, with the bars when the dialog draws them.
class RepsChartBox : public QWidget {
    Q_OBJECT
public:
    RepsChartBox(const std::vector<int16_t>& reps, QWidget* parent);
    void SetDrawn(bool drawn);
    bool Drawn() const { return m_drawn; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const std::vector<int16_t>& m_reps;
    bool m_drawn = false;
};

class frmFlightLines : public QDialog {
    Q_OBJECT
public:
    explicit frmFlightLines(QWidget* parent = nullptr);
    // Shows the dialog modally; true when it stored the repetitions.
    static bool Show(QWidget* parent);

    // The repetitions as the dialog holds them, lines 1 .. N.
    const std::vector<int16_t>& Reps() const { return m_reps; }
    bool Editable() const { return m_editable; }

private:
    void RepsToGrid();
    void GridToReps();
    void DrawRepsChart();
    void cmdOK_Click();
    void cmdReset_Click();

    std::vector<int16_t> m_reps;
    bool m_editable = true;
    // The texts the table refused when the repetitions were set to be
    // optimised.
    std::vector<RefusedCell> m_refused;

    QTableWidget* grdTable;
    QLineEdit* txtEditGrid;
    DialogTable* m_table;
    QCheckBox* chkOptimize;
    RepsChartBox* picDrawArea;
    QPushButton* cmdReset;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};

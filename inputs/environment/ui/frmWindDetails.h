// The wind table dialog: up to ten pairs of wind height and speed. The
// opener adds the stored pairs before showing it and, when Cancelled is
// false afterwards, reads them back: sorted by ascending height, blank
// rows dropped.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

#include "core/scenario/UserData.h"

class DialogTable;
class QLineEdit;
class QPushButton;
class QTableWidget;

class frmWindDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmWindDetails(QWidget* parent = nullptr);

    // Adds a pair (m, m/s) as the next row; a pair beyond the table's ten
    // is ignored.
    void AddWind(float WHeight, float WSpeed);
    // Pair Index (0 .. 9) into the two values; an index outside the table
    // leaves them as they are.
    void GetWind(int16_t Index, float& WHeight, float& WSpeed) const;
    bool Cancelled() const { return m_cancelled; }
    void SetCancelled(bool v) { m_cancelled = v; }
    int16_t NumWinds() const { return m_count; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WindsToGrid();
    void GridToWinds();
    void cmdOK_Click();

    std::array<float, kMaxWinds> m_height{};
    std::array<float, kMaxWinds> m_speed{};
    int16_t m_count = 0;
    bool m_cancelled = true;
    bool m_filled = false;

    QTableWidget* grdTable;
    QLineEdit* txtCellEdit;
    DialogTable* m_table;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

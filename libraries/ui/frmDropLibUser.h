// The drop size distribution picker over the user library: the stored
// distributions by name, the selected one as a grid of classes with its
// Dv0.5 and relative span, Delete Entry, and the chosen name on OK.
#pragma once

#include <array>
#include <span>

#include "core/scenario/UserData.h"
#include "libraries/ui/UserLibPicker.h"

class QLabel;
class QTableWidget;

class frmDropLibUser : public UserLibPicker {
    Q_OBJECT
public:
    // Loading: sets the grid up, fills the list from the user library and
    // shows its first entry.
    explicit frmDropLibUser(QWidget* parent = nullptr);

    // The list text at OK, as stored.
    QString DSDName;

    // The grid: a header row, one row per class numbered from 0 with its
    // diameter, fraction and running sum; one empty row when there is none.
    void ShowEntry() override;
    // Dv0.5 and relative span from the engine; blank when it has none, or
    // when there are no classes to ask about.
    void ShowDistStats();

    int16_t NumDrop() const { return m_numDrop; }

protected:
    bool ReadEntry(const QString& name) override;
    void ShowNoEntry() override;
    bool DeleteEntry(const QString& name) override;
    void SetChosenName(const QString& name) override { DSDName = name; }

private:
    QTableWidget* grdDrop;
    QLabel* lblVMD;
    QLabel* lblRelSpan;
    int16_t m_numDrop = 0;
    std::array<float, kMaxDropClasses> m_diam{};
    std::array<float, kMaxDropClasses> m_frac{};
};

// Shows the picker modally, preselected on name; on OK reads the chosen
// distribution into numDrop and the arrays and sets name to it. -1 only
// then; otherwise nothing is changed.
int16_t SelectUserDSD(QString& name, int16_t& numDrop, std::span<float> diam, std::span<float> frac,
                      QWidget* parent = nullptr);

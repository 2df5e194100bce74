// The dry material delivery editor: the spreader (venturi, radial or
// bucket) with its parameters, the particle sphericity, and the equivalent
// particle size distribution of slot k, which is the drop size slot the
// liquid techniques use. The distribution is always the user's own table,
// typed or imported. OK stores it all (and makes the slot user-defined);
// Cancel stores nothing.
//
// The opener constructs the window, calls DataToForm with the slot and
// shows it modally.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

class DistributionGrid;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableWidget;
class QWidget;

class frmDryDist : public QDialog {
    Q_OBJECT
public:
    explicit frmDryDist(QWidget* parent = nullptr);

    // Shows slot k of UD.DSD with the spreader and the aircraft's spreader
    // location.
    void DataToForm(int k);
    // Stores name, classes and spreader, marks the data changed and the
    // results stale.
    void FormToData();
    // Shows n classes in the grid.
    void ArrayToGrid(int16_t n, std::span<const float> diam, std::span<const float> frac);

    DistributionGrid* Grid() const { return m_grid; }
    int16_t Slot = 0;

private:
    void optDryType_Click(int index);
    void cmdOK_Click();

    QLineEdit* txtName;
    QLineEdit* txtSphericity;
    std::array<QRadioButton*, 3> optDryType{};
    QLineEdit* txtWidth;
    QLineEdit* txtAngle;
    QLineEdit* txtVelocity;
    QLineEdit* txtHub;
    QLineEdit* txtRPM;
    QLineEdit* txtLength;
    QLabel* lblBoomVert;
    QLabel* lblBoomFwd;
    QLabel* lblDSDselection;
    // The label, box and unit label of each spreader type's values.
    std::array<std::vector<QWidget*>, 3> m_typeControls;
    DistributionGrid* m_grid;
    // The name box shows the slot's own name: OK keeps it as stored.
    QString m_shownName;
};

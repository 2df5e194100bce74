// A small dialog asking for the three values of a regular nozzle row (the
// nozzle layout editor has the same boxes in its window). The caller shows
// it modally and, unless Cancelled, hands the three texts to
// MakeRegularNozzles.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class frmNozzleRD : public QDialog {
    Q_OBJECT
public:
    explicit frmNozzleRD(QWidget* parent = nullptr);

    // True until OK closes the dialog.
    bool Cancelled = true;

    QLineEdit* txtNozzles;
    QLineEdit* txtExtent;
    QLineEdit* txtSpacing;

    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override { cmdCancel_Click(); }

private:
    QLabel* lblSpacingUnits;
};

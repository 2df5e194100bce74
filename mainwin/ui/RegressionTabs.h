// The two regression tabs of the main window: "Established Deposition
// Dataset" (one fitted line of a field dataset, picked through a cascade of
// lists) and "Custom Deposition Dataset" (equations the user fits, saves and
// picks), with the empirical run that both start.
//
// Each tab is a widget that fills the tab page it is given; RegressionTabs
// builds both and ties them together (the three dataset options form one
// group, and the run reads both tabs). The main window embeds it with
//     new RegressionTabs(regressionTab(1), regressionTab(2), this)
// and calls RunEmpirical() from its Run menu.
#pragma once

#include <QObject>
#include <QWidget>
#include <optional>

#include "core/library/Varnolt.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class EstablishedDatasetTab : public QWidget {
    Q_OBJECT
public:
    // Builds the tab's controls inside page, filling it.
    explicit EstablishedDatasetTab(QWidget* page);

    QRadioButton* optPell = nullptr;
    QRadioButton* optSdtf = nullptr;
    QComboBox* cmbSdtfYear = nullptr;
    QComboBox* cmbNozzle = nullptr;
    QComboBox* cmbBoom = nullptr;
    QComboBox* cmbSprayer = nullptr;
    QComboBox* cmbWind = nullptr;
    QLineEdit* txtDiameter = nullptr;
    QLineEdit* txtSprayQuality = nullptr;
    QLineEdit* txtSelectedEquation = nullptr;
    QLabel* lblMetadataSelEq = nullptr;
    QLineEdit* txtAppRate = nullptr;
    QPushButton* cmdRunfromTab = nullptr;
    QGroupBox* fraSprayArea = nullptr;
    QLineEdit* txtNumSwaths = nullptr;
    QLineEdit* txtSwathWidthReg = nullptr;
    QLineEdit* txtEffSwathWidth = nullptr;
    QLineEdit* coeffA = nullptr;
    QLineEdit* coeffB = nullptr;
    // Says which established equation sets the regression library lacks;
    // hidden while both are installed.
    QLabel* lblNoDataset = nullptr;

    // Looks up which equation sets hold equations and shows or hides the
    // note. Run when the tab is built; the library does not change while
    // the program runs.
    void ShowInstalledDatasets();

    // The dataset of the selected option, none when neither is selected.
    std::optional<Dataset> SelectedDataset() const;
    // The chosen line named by its dataset and the cascade's picks, for
    // the heading of its results.
    QString EquationName() const;

    // A dataset option was clicked: empty the cascade and list its years.
    void DatasetChosen(Dataset d);
    // The steps of the cascade, each started by picking an item of its list.
    void cmbSdtfYear_Click();
    void cmbNozzle_Click();
    void cmbBoom_Click();
    void cmbSprayer_Click();
    void cmbWind_Click();

private:
    // The dataset, or "First choose AAFC or SDTF" and none.
    std::optional<Dataset> DatasetOrComplain() const;
    QList<DatasetCondition> Conditions(int depth) const;
    void ClearCoefficients();
    void ClearEquation();
    void FillWindList(Dataset d, const QList<DatasetCondition>& conditions);
};

class CustomDatasetTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomDatasetTab(QWidget* page);

    QComboBox* cboEquations = nullptr;
    QPlainTextEdit* txtEqDescrip = nullptr;
    QLineEdit* paramA = nullptr;
    QLineEdit* paramB = nullptr;
    QLineEdit* paramC = nullptr;
    QLineEdit* paramA2 = nullptr;
    QLineEdit* paramB2 = nullptr;
    QLabel* lblC = nullptr;
    QLabel* lblA2 = nullptr;
    QLabel* lblB2 = nullptr;
    QLineEdit* txtEquation = nullptr;
    QPushButton* cmdSaveEq = nullptr;
    QRadioButton* optCustom = nullptr;
    QTreeWidget* lstSaved = nullptr;
    QLabel* lblMetadata = nullptr;
    QLineEdit* txtAppRate2 = nullptr;
    QPushButton* cmdRunfromTab2 = nullptr;

    // Lists every equation form in cboEquations.
    void LoadEquationForms();
    // Lists every saved equation in lstSaved.
    void LoadSavedEquations();
    void cboEquations_Click();
    void cmdSaveEq_Click();
    void lstSaved_Click();
    // The key of the saved equation selected in the list, if any.
    std::optional<int> SelectedSavedEquation() const;
};

class RegressionTabs : public QObject {
    Q_OBJECT
public:
    RegressionTabs(QWidget* establishedPage, QWidget* customPage, QObject* parent = nullptr);

    EstablishedDatasetTab* established() const { return m_established; }
    CustomDatasetTab* custom() const { return m_custom; }

    // The empirical run of the Run menu and of both Run buttons. Only the
    // established tab's button stores its total sprayed width as the swath
    // width. True when results were written.
    bool RunEmpirical(bool fromEstablishedButton = false);

Q_SIGNALS:
    // A run wrote new results and changed the scenario.
    void runCompleted();

private:
    void SetToolboxItemEnabled(const char* name, bool enabled);

    EstablishedDatasetTab* m_established;
    CustomDatasetTab* m_custom;
    QButtonGroup* m_options;
};

// The plot options: the five series (title, data source, colour, style),
// both axis scales with their fonts, and the legend. The dialog edits a
// copy of CurrentPlotSettings and assigns it back only on OK or Save; its
// Tag then says what the plot window must do: "regen" (load the series
// again, then redraw) or "replot" (redraw); empty after Cancel.
#pragma once

#include <QDialog>
#include <array>

#include "results/PlotSettings.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmPlotOpt : public QDialog {
    Q_OBJECT
public:
    explicit frmPlotOpt(QWidget* parent = nullptr);

    QString Tag() const { return m_tag; }
    const PlotSettings& WorkSettings() const { return m_work; }
    bool RegenNeeded() const { return m_regenNeeded; }

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One axis' controls; X and Y have the same set.
    struct Axis {
        QGroupBox* frame = nullptr;
        QRadioButton* autoScale = nullptr;
        QRadioButton* fixedScale = nullptr;
        QLineEdit* min = nullptr;
        QLineEdit* max = nullptr;
        QLineEdit* inc = nullptr;
        QLineEdit* minorTics = nullptr;
        std::array<QLabel*, 4> labels{};
        QCheckBox* grid = nullptr;
        QCheckBox* log = nullptr;
        QPushButton* font = nullptr;
    };
    QGroupBox* BuildAxis(Axis& axis, QChar name, const QString& caption);

    void InitOptions();
    void SettingsToControls();
    void ControlsToSettings();
    bool ValidateScales();
    void FillDataSourceList(QComboBox* list);
    void cboDataSource_Click(int row);
    // Shows the entry of the row's source kind (and column) without acting.
    void SelectSource(int row);
    void picColor_Click(int row);
    void optAutoSc_Click(Axis& axis);
    void EnableFixedScale(Axis& axis, bool fixed);
    void cmdClear_Click();
    void cmdDefaults_Click();
    void cmdOK_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    // Ends the dialog accepted, OK (Changed -1) or Save (Changed 0, the
    // settings file written).
    void Accept(bool save);

    bool PickDataFile(QString& path);
    bool PickLibraryEntry(QString& key);
    bool PickFont(PlotFont& font);

    std::array<QLineEdit*, kPlotSeriesCount> txtDataTitle{};
    std::array<QComboBox*, kPlotSeriesCount> cboDataSource{};
    std::array<QLabel*, kPlotSeriesCount> picColor{};
    std::array<QComboBox*, kPlotSeriesCount> cboStyle{};
    QPushButton* cmdClear = nullptr;
    Axis m_x, m_y;
    QCheckBox* cbxShowLegend = nullptr;
    QPushButton* cmdLegendFont = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    PlotSettings m_work;
    bool m_handleEvents = false;
    bool m_regenNeeded = false;
    QString m_tag;
};

// Shows the plot options modally and passes their outcome ("regen" or
// "replot") to the open plot window; Cancel passes nothing.
void ShowPlotOptions(QWidget* parent = nullptr);

// Deposition assessment: a deposition curve read for a water body ("Aquatic
// Area"), a point on land ("Terrestrial Point") or a strip of land
// ("Terrestrial Area") beside the sprayed field. Of the distance to the
// area, its initial average deposition and (for water) its initial average
// concentration the user types one; the engine gives the other two and the
// curve of the area's average deposition against the distance.
//
// The curve comes through LoadDeposition: from the Toolbox menu (the run's
// deposition) or handed over by another tool. The window is loaded once and
// Close only hides it; typed values and the body type stay, a later
// LoadDeposition replaces only the curve.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "toolbox/ui/ToolboxWindow.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QRadioButton;

class frmTBDeposAssess : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBDeposAssess(QWidget* parent = nullptr);

    // Keeps a copy of the curve: numd points (at most 4901 are taken; none
    // for a count below 1), distances in metres, depositions as fractions of
    // applied. Calculates nothing: the next activation does.
    void LoadDeposition(int32_t numd, const float* depd, const float* depv);
    // The Toolbox menu's command once its checks passed: the window loaded,
    // handed the run's deposition curve and shown modally.
    static void ShowForResults(QWidget* opener);

    void CalcDepositionAssessment();
    void MarkCalcInput();
    void SetDepositionUnitLabels();
    QString BuildDepositionReport() const;
    void Form_Activate() override;

    // 0 Aquatic Area, 1 Terrestrial Point, 2 Terrestrial Area.
    int16_t BodyType() const { return bodyType; }
    // The typed box: -1 none, 0 distance, 1 deposition, 2 concentration.
    int16_t CalcInput() const { return calcInput; }
    // The legend title of the plotted series.
    QString SeriesTitle() const;

protected:
    void Calculate() override { CalcDepositionAssessment(); }
    // The curve handed over, beside the results.
    QString SourceState() const override;
    QString InputState() const override;

private:
    void optBodyType_Click(int index);
    void txtCalc_Change(int index);
    void AreaBox_Change(int bodyTypeOfBox);
    void SelectBodyType(int index);
    void cmdPlot_Click();
    void cmdExport_Click();
    void cmdPrint_Click();
    // The averaged curve of the last calculation, in display units, into
    // ToolboxPlotData.
    void FillPlotData() const;
    // "  " + label + " " + box text + " " + unit caption.
    static QString ReportLine(const QLabel* label, const QLineEdit* box, const QLabel* units);

    int16_t bodyType = 0;
    int16_t calcInput = -1;
    // The curve LoadDeposition kept (metres, fractions of applied); a new
    // one makes the answers stale.
    std::vector<float> m_depd, m_depv;
    int m_curveGeneration = 0;
    // The last calculation's plot series (display units).
    std::vector<float> m_plotX, m_plotY;

    QButtonGroup* m_bodyGroup = nullptr;
    std::array<QRadioButton*, 3> optBodyType{};
    QLabel* lblAquaticWidth = nullptr;
    QLineEdit* txtAquaticWidth = nullptr;
    QLabel* lblAquaticWidthUnits = nullptr;
    QLabel* lblAquaticDepth = nullptr;
    QLineEdit* txtAquaticDepth = nullptr;
    QLabel* lblAquaticDepthUnits = nullptr;
    QLabel* lblTerrestrialWidth = nullptr;
    QLineEdit* txtTerrestrialWidth = nullptr;
    QLabel* lblTerrestrialWidthUnits = nullptr;
    QLabel* lblResults1 = nullptr;
    QLabel* lblResults2 = nullptr;
    QLabel* lblResults3 = nullptr;
    std::array<QLineEdit*, 3> txtCalc{};
    QLabel* lblCalcDistUnits = nullptr;
    QLabel* lblCalcDeposUnits = nullptr;
    QLabel* lblCalcConcUnits = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdOK = nullptr;
};

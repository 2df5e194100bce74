// Stream assessment: the concentration of spray material in a stream that
// runs past the field, from the run's two stream deposition curves. The
// user describes the spray lines and the stream and asks for one point (a
// time or a downstream distance given; the other and the peak concentration
// come back), for curves along the stream at up to four times, or for
// curves over time at up to four downstream distances.
//
// Loaded once; Close only hides it, so inputs, mode and the last results
// survive until the program ends. A hidden button writes the result as an
// input file for the EXAMS aquatic exposure model.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "toolbox/ui/ToolboxWindow.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
struct CalcMessage;

class frmTBStream : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBStream(QWidget* parent = nullptr);

    // The Toolbox menu's command once its checks passed: loaded and shown
    // modally.
    static void ShowForResults(QWidget* opener);

    void Form_Activate() override;

    void CalcStreamAssessment();
    // Empties what the last calculation filled in: the single point's
    // computed box and peak concentration, and the times or distances the
    // engine chose where they are set automatically.
    void ClearStreamResults();
    void ShowStreamFlowSpeed();
    // One engine status: 0 done, 1 call again, 2 stop.
    static int16_t HandleStreamStatus(const CalcMessage& message);
    // Asks for a file name and writes the last result there as an EXAMS
    // input file; true when the file was written.
    bool WriteStreamExamsFile();
    // The EXAMS file's text for the last result (CR LF line ends); false
    // with *error set when a table count exceeds what is held.
    bool StreamExamsText(QString& text, QString* error) const;

    // 0 single point, 1 given times, 2 given distances.
    int Mode() const;
    // The typed single-point box: 0 time, 1 distance, -1 none.
    int16_t CalcInput() const { return calcInput; }
    // The legend titles of the plotted curves, in the curves' order.
    QStringList SeriesTitles() const;

    // The engine's results as the EXAMS writer reads them (tests put their
    // own there).
    struct Results {
        int32_t curveCount = 0;
        std::array<float, 4> curveValue{};
        std::array<float, 4> curveDischarge{};
        int32_t initialCount = 0;
        std::array<float, 50> initialTime{};
        std::array<float, 50> initialDistance{};
        std::array<float, 50> initialConc{};
    };
    void SetResults(const Results& r) { m_results = r; }

protected:
    void Calculate() override { CalcStreamAssessment(); }
    void ClearComputed() override { ClearStreamResults(); }

private:
    void optCalcType_Click(int index);
    void cbxAuto_Click();
    void InputBox_Change(bool flow);
    void ModeBox_Change(int mode, bool window);
    void txtSingle_Change(int index);
    void cmdPlot_Click();
    void cmdExport_Click();
    void cmdCompute_Click();
    void cmdExams_Click();
    void SetUnitLabels();
    void SelectMode(int mode);
    void ShowPanel(int mode);

    int16_t calcInput = -1;
    // The last successful calculation's curve values and initial table.
    Results m_results;

    QLineEdit* txtSprayLine = nullptr;
    QLineEdit* txtTurnTime = nullptr;
    QLineEdit* txtStreamWidth = nullptr;
    QLineEdit* txtStreamDepth = nullptr;
    QLineEdit* txtStreamRate = nullptr;
    QLineEdit* txtStreamDist = nullptr;
    QLineEdit* txtRiparian = nullptr;
    QLineEdit* txtDecayFactor = nullptr;
    QLineEdit* txtRechargeRate = nullptr;
    QLabel* lblSprayLineUnits = nullptr;
    QLabel* lblStreamWidthUnits = nullptr;
    QLabel* lblStreamDepthUnits = nullptr;
    QLabel* lblStreamRateUnits = nullptr;
    QLabel* lblStreamDistUnits = nullptr;
    QLabel* lblDecayFactorUnits = nullptr;
    QLabel* lblRechargeRateUnits = nullptr;
    QLabel* lblStreamSpeed = nullptr;
    QLabel* lblStreamSpeedUnits = nullptr;

    QButtonGroup* m_modeGroup = nullptr;
    std::array<QRadioButton*, 3> optCalcType{};
    std::array<QWidget*, 3> picCalcType{};
    std::array<QLineEdit*, 2> txtSingle{};
    QLabel* lblSingleConc = nullptr;
    QLabel* lblSingleDistUnits = nullptr;
    std::array<QLineEdit*, 2> txtTimeDist{};
    std::array<QLabel*, 2> lblTimeDistUnits{};
    std::array<QLineEdit*, 4> txtTimeTime{};
    std::array<QLineEdit*, 2> txtDistTime{};
    std::array<QLineEdit*, 4> txtDistDist{};
    QLabel* lblDistDistUnits = nullptr;
    std::array<QCheckBox*, 3> cbxAuto{};  // elements 1 and 2

    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdExams = nullptr;
    QPushButton* cmdCompute = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdOK = nullptr;
};

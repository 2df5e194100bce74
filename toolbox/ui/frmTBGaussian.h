// Gaussian far-field extension: the deposition curve of the last aerial run
// carried on to 20 km by the engine's Gaussian plume, computed class by
// class with a progress bar and Stop; plotted beside the near-field curve,
// exported or handed to the deposition assessment. Loaded once; Close asks
// before dropping current results, then hides.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "toolbox/ui/ToolboxWindow.h"

class QGroupBox;
class QLabel;
class QRadioButton;
class ProgressBox;

class frmTBGaussian : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBGaussian(QWidget* parent = nullptr);

    // The Toolbox menu's command once its checks passed: loaded and shown
    // modally.
    static void ShowForResults(QWidget* opener);

    void CalcGaussianExtension();
    // The progress display for done p of total q.
    void DrawGaussianProgress(double p, double q);

    void Form_Activate() override;

    int16_t CalcContinue() const { return calcContinue; }

    // A curve the window keeps, in metres and fractions of applied.
    struct Curve {
        std::vector<float> x, y;
        int32_t Count() const { return static_cast<int32_t>(x.size()); }
    };
    const Curve& NearField() const { return m_near; }
    const Curve& Extension() const { return m_extension; }
    const Curve& LeadingSegment() const { return m_leading; }
    // The leading segment and then the extension: what Export and the
    // hand-off carry.
    Curve ExportCurve() const;

protected:
    void Calculate() override { CalcGaussianExtension(); }
    void ClearComputed() override;

private:
    void optPair_Click(int pair, int option);
    void Edited();
    void FillPlotData() const;
    void FillExportData() const;
    static void Yield();

    int16_t calcContinue = 0;

    Curve m_near, m_extension, m_leading, m_handedOff;

    std::array<QGroupBox*, 3> fraOptions{};
    std::array<std::array<QRadioButton*, 2>, 3> optPair{};
    std::array<QLineEdit*, 3> txtValue{};
    std::array<QLabel*, 3> lblUnits{};
    QPushButton* cmdDeposAssess = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdOK = nullptr;
    QLabel* lblProgress = nullptr;
    ProgressBox* picProgress = nullptr;
};

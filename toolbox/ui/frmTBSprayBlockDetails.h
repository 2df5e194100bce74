// Spray block details: what one application of the current scenario
// deposits on and around a spray block of any polygonal shape flown in a
// given direction: the deposition on a grid over the block (with its
// maximum and contour levels), on up to 100 discrete receptors, and the
// area and mean level of an optional area coverage polygon. The window runs
// its own sequence of engine calls (set-up, wind, receptors, every drop
// class, receptor deposits, grid and flight lines, grid, area coverage) and
// reads nothing of the run's results.
//
// In place of recalcNeeded it keeps three result flags: GridValid (grid,
// flight lines, maximum, receptor deposits), AreaCoverageValid and
// PlotGeometryValid (the map's curves). Calc recomputes only what is
// stale. The map is drawn into the plot curves directly and shown in the
// plot window; Export writes the grid file.
//
// No menu item opens the window. The flight direction, contour levels,
// area coverage corners and receptors outlive the window (loading does not
// reset them); the block boundary returns to the 100 m square.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "toolbox/ui/ToolboxWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class ProgressBox;
class FlightDirectionPicture;

constexpr int kSBMaxCorners = 100;
constexpr int kSBMaxReceptors = 100;
constexpr int kSBMaxClasses = 300;
constexpr int kSBMaxLines = 200;
constexpr int kSBLevels = 5;

// The inputs that loading the window leaves as they were.
struct SprayBlockKeptInputs {
    float FlightDirection = 0;
    std::array<float, kSBLevels> ContourLevel{};
    int32_t NumAreaCorners = 0;
    std::array<float, kSBMaxCorners> AreaX{}, AreaY{};
    int32_t NumReceptors = 0;
    std::array<float, kSBMaxReceptors> ReceptorType{}, ReceptorX{}, ReceptorY{}, ReceptorZ{};
    std::array<float, kSBMaxReceptors> ReceptorNormalX{}, ReceptorNormalY{}, ReceptorNormalZ{}, ReceptorSize{};
};

class frmTBSprayBlockDetails : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBSprayBlockDetails(QWidget* parent = nullptr);
    ~frmTBSprayBlockDetails() override;

    // Loads the window and shows it modally.
    static void ShowForScenario(QWidget* opener);
    // What every loading of the window finds (tests start from a clean one).
    static SprayBlockKeptInputs& Kept();

    void CalcSprayBlock();
    void ShowCalcProgress(float done, float total);
    void InvalidateSprayBlockGrid();
    void InvalidateAreaCoverage();
    void UpdateDepositionUnitsLabel();
    void BuildPlotGeometry();
    void ExportDepositionGrid();

    // Event handlers the tests drive as the user would.
    void txtFlightDir_LostFocus();
    void cmdSBBound_Click();
    void cmdACBound_Click();
    void cmdReceptors_Click();
    void cmdPlot_Click();
    void cmdCloseClick();

    // ---- state, for tests and the map
    bool GridValid() const { return gridValid; }
    bool AreaCoverageValid() const { return areaCoverageValid; }
    bool PlotGeometryValid() const { return plotGeometryValid; }
    bool Calculating() const { return m_calculating; }
    float FlightDirection() const { return Kept().FlightDirection; }
    int32_t UnitsNum() const { return unitsNum; }
    int32_t UnitsDen() const { return unitsDen; }
    int32_t DepositionComponent() const { return depositionComponent; }
    int32_t AutoContours() const { return autoContours; }
    int32_t NumLevels() const { return numLevels; }
    const std::array<float, kSBLevels>& ContourLevels() const { return Kept().ContourLevel; }
    int32_t NumBlockCorners() const { return numBlockCorners; }
    const std::array<float, kSBMaxCorners>& BlockX() const { return blockX; }
    const std::array<float, kSBMaxCorners>& BlockY() const { return blockY; }
    int32_t NumFlightLines() const { return numFlightLines; }
    int32_t GridNX() const { return gridNX; }
    int32_t GridNY() const { return gridNY; }
    const std::vector<float>& GridX() const { return gridX; }
    const std::vector<float>& GridY() const { return gridY; }
    const std::vector<float>& GridDeposition() const { return gridDeposition; }
    float MaxDeposition() const { return maxDeposition; }
    const std::array<float, kSBMaxReceptors>& ReceptorDeposition() const { return receptorDeposition; }
    float CoverageArea() const { return coverageArea; }
    float CoverageLevel() const { return coverageLevel; }
    std::array<bool, 5> PlotIncludes() const { return plotIncludes; }

protected:
    // Calc is CalcSprayBlock; recalcNeeded is not used.
    void Calculate() override { CalcSprayBlock(); }
    bool HasResults() const override { return gridValid || areaCoverageValid; }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public Q_SLOTS:
    void reject() override;

private:
    void BuildControls();
    void FormLoad();
    // Steps 3 to 6 of the calculation: false after a failed check or a stop.
    bool RunCalculation();
    bool CheckPolygon(int32_t count, const std::array<float, kSBMaxCorners>& x,
                      const std::array<float, kSBMaxCorners>& y, const QString& name);
    // Yields to pending events; false when the calculation is to stop.
    bool YieldAndTest();
    void SetBusy(bool busy);
    void DrawFlightDirection();
    void hscFlightDir_Change();
    void cboUnitsNum_Click(int index);
    void cboUnitsDen_Click(int index);
    void cboDepComp_Click(int index);
    void cbxAuto_Click(bool ticked);
    void txtContourLevel_Change();
    void cbxPlotIncludes_Click(int index, bool ticked);
    // A boundary table opened on corners; true when OK read them back.
    bool EditBoundary(const QString& caption, int helpContext, int32_t& count, std::array<float, kSBMaxCorners>& x,
                      std::array<float, kSBMaxCorners>& y);
    // A point of the block frame in terrain coordinates (on a copy).
    void ToTerrain(float& x, float& y) const;
    // Goes once nothing of the window runs any more.
    void UnloadWhenIdle();


    int16_t calcContinue = 0;
    bool gridValid = false;
    bool areaCoverageValid = false;
    bool plotGeometryValid = false;
    std::array<bool, 5> plotIncludes{true, true, false, true, false};
    int32_t unitsNum = 1;
    int32_t unitsDen = 1;
    int32_t autoContours = 1;
    int32_t numLevels = 0;
    int32_t depositionComponent = 2;
    int32_t numBlockCorners = 4;
    std::array<float, kSBMaxCorners> blockX{}, blockY{};
    std::array<float, kSBMaxReceptors> receptorDeposition{};
    int32_t numFlightLines = 0;
    std::array<float, kSBMaxLines> lineStartX{}, lineEndX{}, lineStartY{}, lineEndY{};
    int32_t gridNX = 0, gridNY = 0;
    std::vector<float> gridX, gridY, gridDeposition;
    float maxDeposition = 0;
    float coverageArea = 0;
    float coverageLevel = 0;

    bool m_calculating = false;
    int m_busy = 0;  // calculations and map building under way
    bool m_unloadPending = false;
    // Counts of the invalidations, to tell an edit made during a run.
    int m_gridEdits = 0;
    int m_areaEdits = 0;

    // Controls.
    QPushButton* cmdSBBound = nullptr;
    QPushButton* cmdReceptors = nullptr;
    QPushButton* cmdACBound = nullptr;
    QLineEdit* txtFlightDir = nullptr;
    QScrollBar* hscFlightDir = nullptr;
    FlightDirectionPicture* picFlightDir = nullptr;
    QCheckBox* cbxAuto = nullptr;
    std::array<QLineEdit*, kSBLevels> txtContourLevel{};
    QComboBox* cboUnitsNum = nullptr;
    QComboBox* cboUnitsDen = nullptr;
    QComboBox* cboDepComp = nullptr;
    QLabel* lblDepMax = nullptr;
    std::array<QCheckBox*, 5> cbxPlotIncludes{};
    QLabel* lblACArea = nullptr;
    QLabel* lblACAreaUnits = nullptr;
    QLabel* lblACAmount = nullptr;
    QLabel* lblACDepUnits = nullptr;
    QLabel* lblProgress = nullptr;
    ProgressBox* picProgress = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdOK = nullptr;
    QString m_caption;
};

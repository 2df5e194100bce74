// Spray block statistics: the coefficient of variation (COV) of the
// deposition across the swath, the effective swath width and the mean
// deposition of the last model run, traded against each other. The user
// types one; the engine reads the other two off the run's swath curves.
// Loaded once; Close hides it, and every showing recomputes from the
// current results.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "toolbox/ui/ToolboxWindow.h"

class QLabel;

class frmTBSBStats : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBSBStats(QWidget* parent = nullptr);

    // The Toolbox menu's command once its checks passed: loaded and shown
    // modally.
    static void ShowForResults(QWidget* opener);

    void CalcSprayBlockStatistics();
    void MarkStatisticsInput();
    QString StatisticsReportText() const;
    void Form_Activate() override;

    // The typed box: -1 none, 0 COV, 1 effective swath width, 2 mean deposition.
    int16_t CalcInput() const { return calcInput; }

protected:
    void Calculate() override { CalcSprayBlockStatistics(); }
    void ClearComputed() override { MarkStatisticsInput(); }
    QString InputState() const override;

private:
    void txtCalc_Change(int index);
    void cmdPrint_Click();
    // The line under the boxes: where else the COV is at or below the typed
    // one, or why no width answers it.
    QString CovNote(float cov, float width) const;
    void ShowCovNote(const QString& text);

    int16_t calcInput = -1;

    std::array<QLabel*, 3> lblCalc{};
    std::array<QLineEdit*, 3> txtCalc{};
    QLabel* lblESWUnits = nullptr;
    QLabel* lblEMDUnits = nullptr;
    QLabel* lblCovNote = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdOK = nullptr;
};

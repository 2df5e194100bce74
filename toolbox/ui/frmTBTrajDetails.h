// Trajectory details: the mean paths of drops of one size from every
// nozzle, drawn step by step as the engine advances them, in a rear, top or
// right view and in terrain or aircraft coordinates. The drawing can be
// aborted and copied. Close unloads the window.
#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

#include "toolbox/ui/ToolboxWindow.h"

class QComboBox;
class QGroupBox;
class QRadioButton;

// A picture box with a persistent image: drawings go into the image, and
// the widget shows it. Growing keeps what is drawn; the new room is white.
class TrajectoryPicture : public QWidget {
    Q_OBJECT
public:
    explicit TrajectoryPicture(QWidget* parent);
    QImage& Image() { return m_image; }
    const QImage& Image() const { return m_image; }
    void Clear();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
};

class frmTBTrajDetails : public ToolboxWindow {
    Q_OBJECT
public:
    explicit frmTBTrajDetails(QWidget* parent = nullptr);

    static void ShowForResults(QWidget* opener);

    void cmdPlot_Click();
    void cmdCopy_Click();

    int16_t PlotContinue() const { return plotContinue; }
    const QImage& Picture() const { return picDrawArea->Image(); }
    // The steps and segments of the last drawing (for its callers' checks).
    int Steps() const { return m_steps; }
    int Segments() const { return m_segments; }
    // The horizontal and the vertical axis' titles of the last drawing.
    const QStringList& AxisTitles() const { return m_axisTitles; }

protected:
    void Calculate() override {}
    void ClearComputed() override { ClearPicture(); }
    void resizeEvent(QResizeEvent* event) override;

private:
    void ClearPicture();
    void PlaceControls();

    int16_t plotContinue = 0;
    int m_steps = 0;
    int m_segments = 0;
    QStringList m_axisTitles;

    QLineEdit* txtDiam = nullptr;
    QComboBox* cboView = nullptr;
    std::array<QRadioButton*, 2> optTransform{};
    QGroupBox* fraControl = nullptr;
    QGroupBox* fraTrajectories = nullptr;
    TrajectoryPicture* picDrawArea = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdPlot = nullptr;
    QPushButton* cmdAbort = nullptr;
    QPushButton* cmdOK = nullptr;
};

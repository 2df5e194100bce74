// The surface roughness dialog: the roughness of the ground without a
// canopy, or the roughness and displacement height of the canopy (shown as
// lengths, kept as fractions of the canopy height). It works on its own
// properties only: the opener sets them, shows the dialog and reads them
// back when Cancelled is false. Each property set refreshes the display.
#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class frmSurfaceDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmSurfaceDetails(QWidget* parent = nullptr);

    bool Cancelled() const { return m_cancelled; }
    void SetCancelled(bool v) { m_cancelled = v; }
    float SurfaceRoughness() const { return m_surfaceRoughness; }  // m
    void SetSurfaceRoughness(float v);
    float CanopyRoughness() const { return m_canopyRoughness; }  // fraction of the canopy height
    void SetCanopyRoughness(float v);
    float CanopyDisplacement() const { return m_canopyDisplacement; }  // fraction of the canopy height
    void SetCanopyDisplacement(float v);
    float CanopyHeight() const { return m_canopyHeight; }  // m
    void SetCanopyHeight(float v);
    int16_t CanopyType() const { return m_canopyType; }  // 0: no canopy
    void SetCanopyType(int16_t v);

private:
    void UpdateSurfaceDisplay();
    void cmdOK_Click();
    void cmdCoverTypes_Click();
    // False, with the warning shown and the focus in the box, when the box
    // does not hold a number.
    bool HoldsNumber(QLineEdit* box, const QLabel* caption);
    // The box's length as a fraction of the canopy height; the fraction it
    // was shown with while its text is unchanged.
    float Ratio(const QLineEdit* box) const;

    bool m_cancelled = true;
    float m_surfaceRoughness = 0;
    float m_canopyRoughness = 0;
    float m_canopyDisplacement = 0;
    float m_canopyHeight = 0;
    int16_t m_canopyType = 0;

    QLabel* lblCanopyHeight;
    QLineEdit* txtCanopyHeight;
    QLabel* lblCanopyHeightUnits;
    QLabel* lblNDRuff;
    QLineEdit* txtNDRuff;
    QLabel* lblNDRuffUnits;
    QLabel* lblNDDisp;
    QLineEdit* txtNDDisp;
    QLabel* lblNDDispUnits;
    QPushButton* cmdCoverTypes;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

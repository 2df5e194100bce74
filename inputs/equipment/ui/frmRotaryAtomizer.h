// The rotary atomizer dialog: an atomizer, a reference spray material it
// allows, the blade angle and (optionally) the rotation rate, run through
// the engine's rotary atomizer model. The air speed and the flow rate come
// from the caller and are shown locked. Everything passes through the
// properties: the caller sets them (atomizer first, then material, then
// the values), shows the dialog, and reads them and the result back when
// it was not cancelled. The dialog never touches the scenario.
#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;
class QLabel;
class QRadioButton;

class frmRotaryAtomizer : public QDialog {
    Q_OBJECT
public:
    explicit frmRotaryAtomizer(QWidget* parent = nullptr);

    // True unless the last OK produced a result.
    bool Cancelled() const { return m_cancelled; }
    void SetCancelled(bool value) { m_cancelled = value; }
    // Setting shows that one atomizer (material) in its list, selected; the
    // user may pick another.
    int16_t AtomizerIndex() const { return m_atomizerIndex; }
    void SetAtomizerIndex(int16_t value);
    int16_t SprayMaterialIndex() const { return m_materialIndex; }
    void SetSprayMaterialIndex(int16_t value);
    // The values are given back as they were set while their boxes are not
    // edited; an edited box gives its number, or 0 when it holds none.
    float AirSpeed() const;  // m/s
    void SetAirSpeed(float value);
    float BladeAngle() const;  // degrees
    void SetBladeAngle(float value);
    // 0 or below shows a blank box: the model is to estimate the rate.
    float BladeRPM() const;
    void SetBladeRPM(float value);
    float Flowrate() const;  // L/min
    void SetFlowrate(float value);
    // 0 classification, 1 distribution; -1 when neither option is selected.
    int16_t DropDistributionType() const;
    void SetDropDistributionType(int16_t value);

    // The result of the last successful OK: a reference category (0 or
    // above) or, below 0, the classes.
    int16_t DropDistributionClassification() const { return m_class; }
    int16_t DropDistributionNumber() const { return m_count; }
    // Class index, 0-based; an index outside the classes is a failure that
    // is recorded and passed on to the caller.
    float DropDistributionDiameter(int index) const;
    float DropDistributionMassFraction(int index) const;
    void SetDropDistributionMassFraction(int index, float value);

private:
    void cboAtomizerName_Click();
    void cboAtomizerName_DropDown();
    void cboSprayMaterial_Click();
    void cboSprayMaterial_DropDown();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The entry checks of OK, each refusing with its message; true when
    // all pass.
    bool EntriesValid();
    // The model run with its status loop; true when it gave a result that
    // is now held.
    bool RunModel();
    void SetDropDistributionNumber(int16_t value);
    void SetDropDistributionDiameter(int index, float value);

    bool m_cancelled = true;
    int16_t m_atomizerIndex = 0;
    int16_t m_materialIndex = 0;
    int16_t m_class = -1;
    int16_t m_count = 0;
    std::vector<float> m_diameter = std::vector<float>(1);
    std::vector<float> m_fraction = std::vector<float>(1);

    QComboBox* cboAtomizerName;
    QComboBox* cboSprayMaterial;
    QLineEdit* txtAirSpeed;
    QLabel* lblAirSpeedUnits;
    QLineEdit* txtBladeAngle;
    QLineEdit* txtBladeRPM;
    QLineEdit* txtFlowRate;
    QLabel* lblFlowRateUnits;
    QRadioButton* optDropDistributionType[2];
};

// The aircraft editor: the scenario's aircraft typed by the user or picked
// from the main library, saved to and picked from the user library. OK
// writes it back and offers nozzles that follow the new span.
//
// It works on a copy of UD.Aircraft; the boxes keep the numbers they were
// filled with (by the window or by the library browser) until the user
// edits them, so an aircraft passes through unedited exactly as it was.
#pragma once

#include <QDialog>
#include <QList>
#include <array>
#include <cstdint>

#include "core/scenario/UserData.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAircraft : public QDialog {
    Q_OBJECT
public:
    // Loads the window from UD.Aircraft.
    explicit frmAircraft(QWidget* parent = nullptr);
    // Shows the editor modally; true when it was closed with OK.
    static bool Edit(QWidget* parent = nullptr);

    void DataToForm();
    // Reads the boxes into the working copy; no checks, no messages.
    void FormToData();
    const AircraftData& WorkingCopy() const { return m_aircraft; }

    // The source options (1 user-defined, 2 library) and "Select" (2).
    void optType_Click(int index);
    void cboWingType_Click();
    void cmdUserLibAdd_Click();
    void cmdUserLibSelect_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ValueBox {
        QLineEdit* box;
        float AircraftData::*field;  // nullptr for NumEng and EngHoriz
        int16_t kind;                // unit kind, kNoUnits shown as stored
    };
    void ShowWingType();
    void ShowMissingPropeller();
    void EnableSource();
    // Any edit of a value makes the aircraft user-defined.
    void ValueEdited();
    // Selects the option of index (none for another value) without
    // running the source change.
    void SelectSource(int index);
    int SelectedSource() const;

    AircraftData m_aircraft;
    bool SourceClicksActive = true;
    bool EditsMarkUserDefined = true;
    int CurrentSource = 0;
    QString m_shownName;  // the name as DataToForm showed it

    std::array<QRadioButton*, 3> optType{};  // elements 1 and 2
    QPushButton* cmdLibrary_2;
    QGroupBox* fraUserLib;
    QPushButton* cmdUserLibAdd;
    QPushButton* cmdUserLibSelect;
    QLineEdit* txtName;
    QComboBox* cboWingType;
    QLabel* lblSemiSpan;
    QLabel* lblPropRPM;
    QLineEdit* txtSemiSpan;
    QLineEdit* txtPropRPM;
    QLineEdit* txtNumEng;
    std::array<QLineEdit*, 2> txtEngHoriz{};
    QList<ValueBox> m_values;
    QList<QPair<QLabel*, int16_t>> m_units;
    QList<QPair<QLineEdit*, int16_t>> m_propeller;  // propeller (rotor) speed and radius
    QList<QWidget*> m_fixedWingOnly;  // the rows a helicopter does not show
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

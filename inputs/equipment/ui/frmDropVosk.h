// The nozzle-model dialog: a nozzle of the main library's ARSNozzle table
// with its orifice, nozzle angle (or other modifier) and pressure, run
// through the engine's nozzle model for the drop size editor. It edits
// VoskModelBuffer; OK runs the model and, when it gives a result, puts
// that into the editor and closes with Tag "True". A failed run keeps the
// dialog open and the editor untouched.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "core/scenario/LibraryLoaders.h"

class DropDistTarget;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class frmDropVosk : public QDialog {
    Q_OBJECT
public:
    frmDropVosk(DropDistTarget& editor, QWidget* parent = nullptr);

    // "False" from the start and after Cancel, "True" after a run that
    // gave its result.
    QString Tag;

    // VoskModelBuffer into the controls, and back.
    void DataToForm();
    void FormToData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cboNozzleName_Click();
    void optSprayType_Click(int index);
    void cmdOK_Click();
    void reject() override;
    // The nozzle list at index, with the nozzle change it brings.
    void SelectNozzle(int index);
    // A typed orifice or modifier brought within its limits.
    void ApplyOrificeLimits();
    void ApplyModifierLimits();
    // Whether the watcher checks a value box: shown in the list's place,
    // and, after a library prefix, while the text after the prefix is not
    // one number.
    bool ValueBoxInUse(const QLineEdit* box, const QString& prefix) const;

    DropDistTarget& m_editor;
    ARSNozzleData m_nozzle;

    QComboBox* cboNozzleName;
    QLabel* lblOrifice;
    QComboBox* cboOrifice;
    QLineEdit* txtOrifice;
    QLabel* lblOrificeUnits;
    QLabel* lblFlightSpeed;
    QLabel* lblFlightSpeedUnits;
    QLabel* lblNozzleAngle;
    QComboBox* cboNozzleAngle;
    QLineEdit* txtNozzleAngle;
    QLabel* lblNozzleAngleUnits;
    QLineEdit* txtPressure;
    QLabel* lblPressureUnits;
    QCheckBox* chkConvert;
    std::array<QRadioButton*, 3> optSprayType{};
    QCheckBox* chkSwathDispAdjust;
};

// Shows the nozzle-model dialog for the editor; true when it closed with
// a result in the editor.
bool ShowDropVosk(DropDistTarget& editor, QWidget* parent);

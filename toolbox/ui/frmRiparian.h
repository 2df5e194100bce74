// The riparian barrier: the share of the drift that a hedge or tree line
// between the field and the stream takes out, from its height, porosity
// and elements. The stream assessment opens it for one answer and reads
// Cancelled and RipFact afterwards; each opening starts afresh. When the
// engine must first compute the scenario's drift, OK shows its progress
// and Stop in OK's place.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ProgressBox;

class frmRiparian : public QDialog {
    Q_OBJECT
public:
    // streamDistText: the stream window's distance to the stream's centre,
    // as typed there.
    explicit frmRiparian(const QString& streamDistText, QWidget* parent = nullptr);

    // -1 until OK computed the factor; Cancel and the title bar set it again.
    int16_t Cancelled = -1;
    // The interception factor OK computed.
    float RipFact = 0;

    void cmdOK_Click();
    void cmdCancel_Click();
    // Computing the scenario's drift: Stop ends it (the engine keeps the
    // classes done for the next OK).
    void cmdStop_Click();
    bool Computing() const { return m_computing; }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitRiparianInputs(const QString& streamDistText);
    // The run whose drift the barrier screens, a drop class a step, with its
    // progress shown: false when Stop (or Cancel) ended it part way.
    bool ComputeDrift();
    void ShowComputing(bool on);

    QLineEdit* txtRipDist = nullptr;
    QLineEdit* txtStreamDist = nullptr;
    QLineEdit* txtHeight = nullptr;
    QLineEdit* txtPorosity = nullptr;
    QLineEdit* txtElementSize = nullptr;
    QComboBox* cboElementType = nullptr;
    QLabel* lblRipDistUnits = nullptr;
    QLabel* lblStreamDistUnits = nullptr;
    QLabel* lblHeightUnits = nullptr;
    QLabel* lblElementSizeUnits = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdStop = nullptr;
    QLabel* lblProgress = nullptr;
    ProgressBox* picProgress = nullptr;

    bool m_computing = false;
    bool m_stop = false;
    bool m_cancelAfter = false;
};

// The progress and message window of a multiple application calculation:
// modeless, alive for one run only. Stop, or closing it from its title bar,
// asks the run to stop; the window itself goes when the run has ended.
#pragma once

#include <QDialog>

#include "core/run/InputCheck.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class ProgressBox;

class frmTBMAACalc : public QDialog {
    Q_OBJECT
public:
    explicit frmTBMAACalc(QWidget* parent = nullptr);

    // The message list, for the input check and the run's own lines.
    MessageList& Messages() { return m_lines; }
    // Adds the line as the list's last item, scrolled to and selected; the
    // focus goes back where it was.
    void AddCalcStatusLine(const QString& text);
    // Status line 0, or the elapsed-time line 1.
    void SetStatus(int line, const QString& text);
    void DrawProgress(double done, double total);
    // The run has ended: the window may close now.
    void Unload();

protected:
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    // Esc leaves the window alone: only Stop ends a run.
    void reject() override {}

private:
    class Lines final : public MessageList {
    public:
        explicit Lines(frmTBMAACalc* form) : m_form(form) {}
        void AddLine(const QString& line) override { m_form->AddCalcStatusLine(line); }

    private:
        frmTBMAACalc* m_form;
    };

    void cmdStop_Click();

    QGroupBox* fraMessage;
    QListWidget* lstCalcStat;
    QGroupBox* fraStatus;
    ProgressBox* picTherm;
    QLabel* lblStatusMessage_0;
    QLabel* lblStatusMessage_1;
    QPushButton* cmdStop;

    Lines m_lines{this};
    bool m_unloading = false;
};

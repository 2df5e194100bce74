// The base of every Toolbox tool window: what the tools share on screen.
//
//  - Three flags, each -1 (true) or 0 (false): eventsEnabled (0 while code
//    fills controls: the change handlers then do nothing), recalcNeeded (the
//    results are missing or stale) and unitsShown (the unit system the
//    window last showed, -1 before its first activation).
//  - Calc runs the tool's Calculate() only when recalcNeeded is -1; the gate
//    in front of Plot, Export and the hand-off does the same and lets the
//    command go on only when the results are then current. Every
//    calculation first refuses a number box holding a text that is not a
//    number (TypedNumbersOk), naming it.
//  - The toolbox plot and export of ToolboxPlotData, the hand-off of a
//    deposition curve to the deposition assessment, the printed report.
//  - Close by the tool's rule; the title bar's close, and Esc, as below.
//  - Activation: the tool's Form_Activate runs whenever the window becomes
//    active; RecalculateOnActivation() recalculates only when the window was
//    just shown or when what the results depend on changed, so a message box
//    closing over the window (which activates it again) brings no second
//    calculation and no second message.
//  - Stale answers, forgotten in one place (ForgetAnswers): what the
//    answers were computed from besides the window's own inputs
//    (SourceState(): the results RD by default) is noted with every
//    calculation. When it has changed (a new run, a file opened), or the
//    answers were declared outdated (OutdateAnswers: by the Close rule that
//    clears them, and at each showing of a window that computes afresh
//    when shown), the window forgets the answers before it shows,
//    activates, calculates or passes the gate: recalcNeeded := -1 and
//    ClearComputed().
//
// A tool window is loaded once (LoadToolWindow) and Close usually only
// hides it, so its inputs survive until the program ends.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "results/PlotCodes.h"

class QLineEdit;
class QPushButton;
class QTimer;

class ToolboxWindow : public QDialog {
    Q_OBJECT
public:
    // What Close (cmdOK, "Clos&e") does; the question is "None of the
    // information generated in the toolbox calculations will be saved on
    // exit. Exit the toolbox?" (OK and Cancel; Cancel keeps the window).
    enum class CloseRule {
        Hide,                  // hide; flags as they are
        StaleHide,             // recalcNeeded := -1, hide
        StaleClearHide,        // recalcNeeded := -1, ClearComputed(), hide
        AskWhenCurrentHide,    // the question when the tier is above 1 and recalcNeeded is 0; then recalcNeeded := -1, hide
        AskWhenResultsUnload,  // the question when HasResults(); then unload
        Unload,                // unload
    };

    int16_t EventsEnabled() const { return eventsEnabled; }
    int16_t RecalcNeeded() const { return recalcNeeded; }
    int16_t UnitsShown() const { return unitsShown; }

    // Calc: the tool's calculation while recalcNeeded is -1.
    void cmdCalc_Click();
    // Close by the tool's rule.
    void cmdOK_Click();
    // Everything the tool does when its window becomes active; the window
    // calls it itself (tests may call it directly).
    virtual void Form_Activate() {}

    // The question asked by the Close rules that ask; true for OK.
    static bool QueryExitToolbox();

protected:
    ToolboxWindow(const QString& name, const QString& caption, CloseRule rule, QWidget* parent);

    // The tool's calculation; it sets recalcNeeded to 0 when it succeeded.
    virtual void Calculate() = 0;
    // Empties the boxes the calculation fills (the StaleClearHide rule, and
    // answers gone stale); the typed inputs stay.
    virtual void ClearComputed() {}
    // What the answers come from besides the window's own inputs, as one
    // text; by default the results RD (ResultsGeneration).
    virtual QString SourceState() const;
    // Forgets the answers when SourceState() has changed since they were
    // computed.
    void ForgetStaleAnswers();
    // The answers held are stale whatever their source: forgotten now.
    void OutdateAnswers();
    // Whether the AskWhenResultsUnload rule asks.
    virtual bool HasResults() const { return recalcNeeded == 0; }
    // Everything besides the unit system and the deposition units that the
    // tool's results depend on (typed inputs, selections, its curve), as
    // one text: a change of it makes the next activation recalculate.
    virtual QString InputState() const { return QString(); }

    // The calculate-on-demand gate: the calculation when recalcNeeded is -1;
    // true when the results are current afterwards.
    bool Gate();
    // Every calculation goes through here (Calc, the gate, activation), so
    // that the next activation knows what it was made for.
    void Recalculate();
    // For the Form_Activate of a tool whose every showing computes afresh:
    // a showing outdates the answers of the last; Calculate() when the
    // answers were forgotten or InputState(), the unit system or the
    // deposition units changed since the last time.
    void RecalculateOnActivation();

    // cmdPlot: the gate, then the toolbox plot of code with one series per
    // legend title; fillSeries (when given) puts the tool's series into
    // ToolboxPlotData first. Unexpected failures are reported at
    // "<button>,Click".
    void ToolboxPlot(PlotCode code, const QStringList& seriesTitles, const std::function<void()>& fillSeries = {},
                     const QString& button = QStringLiteral("cmdPlot"));
    // The same plot without the gate, for data that need no calculation.
    void ShowPlot(PlotCode code, const QStringList& seriesTitles, const std::function<void()>& fillSeries,
                  const QString& button);
    // cmdExport: the gate, fillSeries (when given), then the toolbox export
    // window for the code.
    void ToolboxExport(PlotCode code, const std::function<void()>& fillSeries = {});
    // A deposition curve the tool keeps: count points, distances in metres,
    // depositions as fractions of applied.
    struct CurveView {
        int32_t count = 0;
        const float* x = nullptr;
        const float* y = nullptr;
    };
    // cmdDeposAssess ("Deposition Assessment"): the gate, then the
    // deposition assessment window loaded, handed the curve (asked for once
    // the gate has run) and shown modally.
    void HandOffDeposition(const std::function<CurveView()>& curve);
    // The Print command: printer check, print dialog, then the text that
    // buildReport gives printed once per copy.
    void PrintReport(const std::function<QString()>& buildReport);

    // For an activation: true when the unit system differs from unitsShown.
    bool UnitSystemChanged() const;
    // Rewrites a unit-bearing box shown or typed in the system unitsShown
    // in the current one (ShowInCurrentUnits: the number it holds, never
    // its rounded digits; nothing before the first activation, for an
    // empty box or for a text the box refuses). eventsEnabled is left as it
    // is, so the rewrite is an edit.
    void ConvertUnitBox(QLineEdit* box, int16_t kind) const;
    // Marks which box holds the typed input: that one keeps its text and is
    // drawn red, every other is emptied and drawn black (all emptied for
    // -1); with eventsEnabled held at 0 meanwhile.
    void MarkInputBox(std::span<QLineEdit* const> boxes, int input);
    static bool IsMarkedInput(const QLineEdit* box);

    // A calculation that yields to the event loop: while it runs, Close,
    // Esc and the title bar call stop and leave the window in place; once
    // EndBusy says the loop has ended, the close asked for is carried out.
    void BeginBusy(std::function<void()> stop);
    void EndBusy();
    bool Busy() const { return static_cast<bool>(m_stop); }

    // eventsEnabled held at 0 for as long as it lives, then put back.
    class EventsOff {
    public:
        explicit EventsOff(ToolboxWindow* w) : m_w(w), m_saved(w->eventsEnabled) { w->eventsEnabled = 0; }
        ~EventsOff() { m_w->eventsEnabled = m_saved; }
        EventsOff(const EventsOff&) = delete;
        EventsOff& operator=(const EventsOff&) = delete;

    private:
        ToolboxWindow* m_w;
        int16_t m_saved;
    };

    // A button of the tool's button row: named, captioned, not auto-default.
    QPushButton* AddButton(const char* name, const QString& caption);

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The title bar: unloads without the question.
    void closeEvent(QCloseEvent* event) override;

public Q_SLOTS:
    // Esc acts as Close, the window's cancel button.
    void reject() override;

protected:
    int16_t eventsEnabled = -1;
    int16_t recalcNeeded = -1;
    int16_t unitsShown = -1;

private:
    // Form_Activate, unless the window is activated again from inside it.
    void Activated();
    void Unload();
    // What the results were last computed (or refused) for.
    QString ActivationState() const;
    // The answers gone, as of source.
    void ForgetAnswers(const QString& source);

    CloseRule m_rule;
    std::function<void()> m_stop;
    enum class PendingClose { None, Close, TitleBar } m_pendingClose = PendingClose::None;
    QTimer* m_showTimer = nullptr;
    bool m_justShown = false;
    bool m_activating = false;
    bool m_calculating = false;
    bool m_stateKnown = false;
    QString m_lastState;
    std::optional<QString> m_answersSource;  // SourceState() of the answers held
    bool m_answersForgotten = false;  // since the last calculation
};

// The topmost window of the opener's chain (the main window), which owns the
// tool windows so they outlive the tools that open one another.
QWidget* ToolOwner(QWidget* opener);

// The one loaded window of a tool: made on first use and kept, hidden, until
// the program ends or its title bar unloads it.
template <class Form>
class ToolInstance {
public:
    static Form* Load(QWidget* opener) {
        if (!s_form) s_form = new Form(ToolOwner(opener));
        return s_form;
    }
    // The loaded window, or nullptr.
    static Form* Loaded() { return s_form; }
    static void Unload() { delete s_form.data(); }

private:
    static inline QPointer<Form> s_form;
};

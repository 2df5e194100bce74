#include "toolbox/ui/ToolboxWindow.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NumberBox.h"
#include "core/ui/PrintText.h"
#include "core/ui/TypedNumbers.h"
#include "results/ui/frmExportToolbox.h"
#include "results/ui/frmPlot.h"
#include "toolbox/ToolboxCommon.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

const QColor kInputColour(255, 0, 0);

void SetTextColour(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}

}  // namespace

QWidget* ToolOwner(QWidget* opener) {
    QWidget* w = opener ? opener->window() : nullptr;
    while (w && w->parentWidget()) w = w->parentWidget()->window();
    return w;
}

ToolboxWindow::ToolboxWindow(const QString& name, const QString& caption, CloseRule rule, QWidget* parent)
    : QDialog(parent), m_rule(rule) {
    setObjectName(name);
    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(0);
    connect(m_showTimer, &QTimer::timeout, this, [this] {
        if (isVisible() && m_justShown) Activated();
    });
    setWindowTitle(caption);
    // A fixed-size dialog: no maximise button, no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

QPushButton* ToolboxWindow::AddButton(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// ---------------------------------------------------------------------------
// Calc and the gate

void ToolboxWindow::cmdCalc_Click() {
    ForgetStaleAnswers();
    if (recalcNeeded == -1) Recalculate();
}

bool ToolboxWindow::Gate() {
    ForgetStaleAnswers();
    if (recalcNeeded == -1) Recalculate();
    return recalcNeeded == 0;
}

QString ToolboxWindow::SourceState() const { return QString::number(ResultsGeneration()); }

void ToolboxWindow::ForgetStaleAnswers() {
    // A calculation may change its own source (the engine writes to the
    // scenario): meanwhile only answers outdated by the window go.
    if (m_calculating) return;
    const QString source = SourceState();
    // Nothing computed yet: nothing to forget.
    if (!m_answersSource) m_answersSource = source;
    if (*m_answersSource != source) ForgetAnswers(source);
}

void ToolboxWindow::OutdateAnswers() { ForgetAnswers(SourceState()); }

void ToolboxWindow::ForgetAnswers(const QString& source) {
    m_answersSource = source;
    m_answersForgotten = true;
    recalcNeeded = -1;
    ClearComputed();
}

void ToolboxWindow::Recalculate() {
    if (m_calculating) return;
    ForgetStaleAnswers();
    m_calculating = true;
    m_justShown = false;
    m_answersForgotten = false;
    // Taken before as well: the calculation's own message box closing
    // activates the window again meanwhile, which must find nothing new.
    m_lastState = ActivationState();
    m_stateKnown = true;
    // A box holding a text that is not a number is named, never read as
    // the number it begins with; the answers stay to be computed.
    if (TypedNumbersOk(this))
        Calculate();
    else
        recalcNeeded = -1;
    // The calculation rewrites the boxes in its own format; the engine may
    // have written to the scenario.
    m_lastState = ActivationState();
    m_answersSource = SourceState();
    m_calculating = false;
}

// ---------------------------------------------------------------------------
// Activation

QString ToolboxWindow::ActivationState() const {
    return QStringLiteral("%1|%2|%3|%4|").arg(Prefs.Units).arg(Prefs.DepUnitsFraction).arg(Prefs.DepUnitsNum)
               .arg(Prefs.DepUnitsDen) + InputState();
}

void ToolboxWindow::RecalculateOnActivation() {
    // Each showing computes afresh: the answers of the last are stale.
    if (m_justShown && m_stateKnown) OutdateAnswers();
    else ForgetStaleAnswers();
    if (!m_answersForgotten && m_stateKnown && ActivationState() == m_lastState) return;
    Recalculate();
}

void ToolboxWindow::showEvent(QShowEvent* event) {
    // Before the window is seen: no answer of an earlier run shows.
    if (!event->spontaneous()) ForgetStaleAnswers();
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    m_justShown = true;
    // Not every platform activates a window it shows (nor one that stayed
    // active while hidden): the activation comes at the latest once the
    // window is up. A timer, not a posted call, so that it also comes while
    // posted events wait for the code that showed the window.
    m_showTimer->start();
}

void ToolboxWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Activated();
}

void ToolboxWindow::Activated() {
    if (m_activating || m_calculating) return;
    ForgetStaleAnswers();
    m_activating = true;
    Form_Activate();
    m_activating = false;
}

// ---------------------------------------------------------------------------
// Units and input boxes

bool ToolboxWindow::UnitSystemChanged() const { return Prefs.Units != unitsShown; }

void ToolboxWindow::ConvertUnitBox(QLineEdit* box, int16_t kind) const {
    if (unitsShown != -1) ShowInCurrentUnits(box, kind, unitsShown);
}

void ToolboxWindow::MarkInputBox(std::span<QLineEdit* const> boxes, int input) {
    EventsOff off(this);
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        if (i == input) {
            SetTextColour(boxes[i], kInputColour);
        } else {
            boxes[i]->clear();
            SetTextColour(boxes[i], Qt::black);
        }
    }
}

bool ToolboxWindow::IsMarkedInput(const QLineEdit* box) {
    return box->palette().color(QPalette::Text) == kInputColour;
}

// ---------------------------------------------------------------------------
// Plot, export, hand-off, report

void ToolboxWindow::ToolboxPlot(PlotCode code, const QStringList& seriesTitles, const std::function<void()>& fillSeries,
                                const QString& button) {
    if (Gate()) ShowPlot(code, seriesTitles, fillSeries, button);
}

void ToolboxWindow::ShowPlot(PlotCode code, const QStringList& seriesTitles, const std::function<void()>& fillSeries,
                             const QString& button) {
    ShowToolboxPlot(
        code, seriesTitles, fillSeries,
        [this] {
            frmPlot form(this);
            form.exec();
        },
        button + QStringLiteral(",Click"));
}

void ToolboxWindow::ToolboxExport(PlotCode code, const std::function<void()>& fillSeries) {
    if (!Gate()) return;
    if (fillSeries) fillSeries();
    frmExportToolbox::ShowForPlot(code, this);
}

void ToolboxWindow::HandOffDeposition(const std::function<CurveView()>& curve) {
    if (!Gate()) return;
    const CurveView c = curve();
    frmTBDeposAssess* form = ToolInstance<frmTBDeposAssess>::Load(this);
    form->LoadDeposition(c.count, c.x, c.y);
    form->exec();
}

void ToolboxWindow::PrintReport(const std::function<QString()>& buildReport) { PrintTextCommand(buildReport); }

// ---------------------------------------------------------------------------
// Closing

bool ToolboxWindow::QueryExitToolbox() {
    return MsgBox(QStringLiteral("None of the information generated in the toolbox calculations will be saved on "
                                 "exit. Exit the toolbox?"),
                  MsgButtons::OKCancel, MsgIcon::Exclamation) == MsgResult::OK;
}

void ToolboxWindow::BeginBusy(std::function<void()> stop) {
    m_stop = std::move(stop);
    m_pendingClose = PendingClose::None;
}

void ToolboxWindow::EndBusy() {
    m_stop = nullptr;
    const PendingClose pending = m_pendingClose;
    m_pendingClose = PendingClose::None;
    if (pending == PendingClose::Close) cmdOK_Click();
    else if (pending == PendingClose::TitleBar) close();
}

void ToolboxWindow::cmdOK_Click() {
    if (m_stop) {
        m_pendingClose = PendingClose::Close;
        m_stop();
        return;
    }
    switch (m_rule) {
    case CloseRule::Hide:
        hide();
        break;
    case CloseRule::StaleHide:
        recalcNeeded = -1;
        hide();
        break;
    case CloseRule::StaleClearHide:
        OutdateAnswers();
        hide();
        break;
    case CloseRule::AskWhenCurrentHide:
        if (UD.Tier > 1 && recalcNeeded == 0 && !QueryExitToolbox()) return;
        recalcNeeded = -1;
        hide();
        break;
    case CloseRule::AskWhenResultsUnload:
        if (HasResults() && !QueryExitToolbox()) return;
        Unload();
        break;
    case CloseRule::Unload:
        Unload();
        break;
    }
}

void ToolboxWindow::reject() { cmdOK_Click(); }

void ToolboxWindow::closeEvent(QCloseEvent* event) {
    if (m_stop) {
        // The loop under the event loop still uses the window.
        event->ignore();
        m_pendingClose = PendingClose::TitleBar;
        m_stop();
        return;
    }
    event->accept();
    Unload();
}

void ToolboxWindow::Unload() {
    // Hiding ends a modal showing; the window goes once its caller is back.
    QDialog::done(QDialog::Rejected);
    deleteLater();
}

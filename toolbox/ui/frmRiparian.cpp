/*
 * Runs a dialog that asks for a riparian barrier's height, porosity, element size and element
 * type, and has the engine turn them into an interception factor for the open scenario. The
 * constructor builds and fills the form. OK sends the scenario image to the engine, lets
 * ComputeDrift advance the drift calculation one class at a time under a progress bar, then calls
 * tqrbr for the factor and stores it in RipFact with Cancelled set to 0. Stop, Cancel, Escape and
 * the title bar arrive through processEvents while that loop runs, so they only set m_stop and
 * m_cancelAfter, which the loop and cmdOK_Click act on once it ends.
 */
#include "toolbox/ui/frmRiparian.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Preferences.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/run/InputCheck.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/NamedControls.h"
#include "core/ui/ProgressBox.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/WaitCursor.h"
#include "core/platform/Twips.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"

namespace {

// Every input box gets the same fixed width, so the input column lines up whatever the row's
// label.
QLineEdit* NamedBox(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(TwipsToPixels(1000));
    return b;
}

}  // namespace

frmRiparian::frmRiparian(const QString& streamDistText, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmRiparian"));
    setWindowTitle(QStringLiteral("Riparian Barrier"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraRiparian"));
    txtRipDist = NamedBox(frame, "txtRipDist");
    // The two distances are shown but never edited here: the first comes from the scenario's flux
    // plane, the second from the stream window.
    txtRipDist->setEnabled(false);
    txtStreamDist = NamedBox(frame, "txtStreamDist");
    txtStreamDist->setEnabled(false);
    txtHeight = NamedBox(frame, "txtHeight");
    txtPorosity = NamedBox(frame, "txtPorosity");
    txtElementSize = NamedBox(frame, "txtElementSize");
    cboElementType = new QComboBox(frame);
    cboElementType->setObjectName(QStringLiteral("cboElementType"));
    lblRipDistUnits = NewLabel(QString(), frame, "lblRipDistUnits");
    lblStreamDistUnits = NewLabel(QString(), frame, "lblStreamDistUnits");
    lblHeightUnits = NewLabel(QString(), frame, "lblHeightUnits");
    lblElementSizeUnits = NewLabel(QString(), frame, "lblElementSizeUnits");

    // One grid row per input: the caption, the input widget and an optional units label. Porosity
    // and element type pass nullptr, so column 2 stays empty on their rows.
    struct Row {
        const char* label;
        QWidget* input;
        QLabel* units;
    };
    const Row rows[] = {
        {"Distance From Edge of Application Area to Riparian Barrier:", txtRipDist, lblRipDistUnits},
        {"Distance From Edge of Application Area to Center of Stream:", txtStreamDist, lblStreamDistUnits},
        {"Height:", txtHeight, lblHeightUnits},
        {"Porosity:", txtPorosity, nullptr},
        {"Element Size:", txtElementSize, lblElementSizeUnits},
        {"Element Type:", cboElementType, nullptr},
    };
    auto* grid = new QGridLayout(frame);
    int r = 0;
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromLatin1(row.label), frame);
        // Only line edits get the typed-number watch, labelled by their row's caption; for the
        // combo box qobject_cast returns null and the watch is skipped.
        if (auto* box = qobject_cast<QLineEdit*>(row.input)) WatchTypedNumber(box, label);
        grid->addWidget(label, r, 0, Qt::AlignRight);
        grid->addWidget(row.input, r, 1);
        if (row.units) grid->addWidget(row.units, r, 2);
        ++r;
    }
    grid->setColumnMinimumWidth(2, TwipsToPixels(500));

    lblProgress = NewLabel(QString(), this, "lblProgress");
    lblProgress->setAlignment(Qt::AlignCenter);
    picProgress = new ProgressBox(this);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    picProgress->setFixedHeight(TwipsToPixels(255));
    // Shown only while the drift is computed: the dialog grows by them then.
    lblProgress->setVisible(false);
    picProgress->setVisible(false);

    cmdOK = NewButton(QStringLiteral("&OK"), "cmdOK", this);
    cmdOK->setDefault(true);
    cmdStop = NewButton(QStringLiteral("&Stop"), "cmdStop", this);
    cmdStop->setVisible(false);
    cmdCancel = NewButton(QStringLiteral("&Cancel"), "cmdCancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Stop shows in OK's place.
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdStop);
    buttons->addWidget(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmRiparian::cmdOK_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmRiparian::cmdStop_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRiparian::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(picProgress);
    layout->addWidget(lblProgress);
    layout->addLayout(buttons);
    // With SetFixedSize the dialog follows its layout's size, so showing the progress widgets
    // grows it and hiding them shrinks it again.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Load.
    Cancelled = -1;
    // The unit codes used for these labels, 2 for the three lengths and 23 for the element size,
    // are the same ones cmdOK_Click passes to FromUserUnits, so each label matches the conversion
    // applied to its box.
    for (QLabel* l : {lblRipDistUnits, lblStreamDistUnits, lblHeightUnits}) l->setText(UnitsLabel(2));
    lblElementSizeUnits->setText(UnitsLabel(23));
    cboElementType->clear();
    cboElementType->addItems({QStringLiteral("Flat Plate"), QStringLiteral("Cylinder"), QStringLiteral("Sphere")});
    InitRiparianInputs(streamDistText);
    layout->activate();
    CenterForm(this);
}

void frmRiparian::InitRiparianInputs(const QString& streamDistText) {
    // The flux plane distance is shown in display units with code 2, matching lblRipDistUnits.
    txtRipDist->setText(GeneralNumber(ToUserUnits(UD.Control.FluxPlane, 2)));
    txtStreamDist->setText(streamDistText);
    txtHeight->setText(QStringLiteral("0"));
    txtPorosity->setText(QStringLiteral("0"));
    txtElementSize->setText(QStringLiteral("0"));
    cboElementType->setCurrentIndex(0);
}

bool frmRiparian::ComputeDrift() {
    // When the engine offers no stepwise call there is nothing to wait for, so the loop is skipped
    // and OK goes straight on.
    if (!Engine().tqrbcl) return true;  // tqrbr computes it itself
    // Reset on each run, so a Stop or Cancel from an earlier computation cannot end this one at
    // its first step.
    m_stop = m_cancelAfter = false;
    m_computing = true;
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    for (;;) {
        int32_t done = 0, total = 0;
        // Each call advances the drift and reports classes done and total. With done 3 and total
        // 10 the loop goes on; with done 10 and total 10, or total -1, it breaks and tqrbr gets
        // the last word.
        Engine().tqrbcl(&done, &total);
        // The drift is there, or tqrbr says why there is none.
        if (total < 0 || done >= total) break;
        // The progress widgets appear only once a report shows work left, so a drift that is
        // already complete never flashes them.
        if (!shown) ShowComputing(shown = true);
        picProgress->ShowProgress(done, total);
        lblProgress->setText(QStringLiteral("Computing the scenario's drift: class %1 of %2, Elapsed Time: ")
                                 .arg(done)
                                 .arg(total) +
                             ElapsedClock(clock.elapsed() / 1000));
        // Lets clicks on Stop, Cancel and the title bar reach their handlers, which only set
        // flags; m_stop is read right after.
        QCoreApplication::processEvents();
        if (m_stop) break;
    }
    m_computing = false;
    ShowComputing(false);
    // False only when Stop or Cancel ended the loop; finishing, or total below zero, returns true.
    return !m_stop;
}

void frmRiparian::ShowComputing(bool on) {
    lblProgress->setVisible(on);
    picProgress->setVisible(on);
    if (!on) picProgress->Clear();
    cmdOK->setVisible(!on);
    cmdStop->setVisible(on);
    // Both distance boxes stay disabled in either state; the other boxes are enabled only while
    // nothing is being computed.
    for (QWidget* w : findChildren<QLineEdit*>()) w->setEnabled(!on && w != txtRipDist && w != txtStreamDist);
    cboElementType->setEnabled(!on);
}

void frmRiparian::cmdStop_Click() { m_stop = true; }

void frmRiparian::cmdOK_Click() {
    // m_computing keeps a second OK, reached through processEvents during ComputeDrift, from
    // starting another run; nothing is computed unless TypedNumbersOk passes for the dialog.
    if (m_computing || !TypedNumbersOk(this)) return;
    // Height and element size go back from display units with codes 2 and 23; porosity is passed
    // as typed, without conversion.
    float height = FromUserUnits(LeadingNumber(txtHeight->text()), 2);
    float porosity = static_cast<float>(LeadingNumber(txtPorosity->text()));
    float size = FromUserUnits(LeadingNumber(txtElementSize->text()), 23);
    // The combo's index is the element type sent to the engine: 0 for flat plate, 1 for cylinder,
    // 2 for sphere, in the order they were added.
    int32_t type = cboElementType->currentIndex();
    float streamDist = FromUserUnits(LeadingNumber(txtStreamDist->text()), 2);
    float factor = 0;
    {
        // The factor is that of the open scenario's drift, whatever the
        // engine ran last; it may compute the scenario for it.
        WaitCursor wait;
        EngineImage image = ToEngineImage(UD);
        // The scenario image goes to tqrbin before ComputeDrift, so the drift computed is that of
        // the current user data.
        if (Engine().tqrbin) Engine().tqrbin(image.data());
        if (!ComputeDrift()) {
            // Stopped: no factor; Cancel or the title bar during it cancels.
            if (m_cancelAfter) cmdCancel_Click();
            return;
        }
        // All inputs go by pointer and tqrbr writes the factor; a negative factor is read below as
        // "no drift to screen".
        Engine().tqrbr(&height, &porosity, &size, &type, &streamDist, &factor);
    }
    if (factor < 0) {
        // No drift to screen: the stream window keeps its factor.
        MsgBox(QStringLiteral("The barrier's factor comes from this scenario's drift, which cannot be computed: "
                              "correct the scenario's inputs and try again."),
               MsgButtons::OK, MsgIcon::Exclamation);
        cmdCancel_Click();
        return;
    }
    RipFact = factor;
    // The note is skipped only when the preference is -1.
    if (Prefs.SuppressModelFeatureWarnings != -1)
        MsgBox(QStringLiteral("The engineering approach implemented in this ") +
                   QStringLiteral("feature is based on previous published work ") +
                   QStringLiteral("but has not been validated in this context."),
               MsgButtons::OK, MsgIcon::Information);
    // Cancelled becomes 0 before done(Accepted), so a caller reading it after exec returns sees
    // success and can take RipFact.
    Cancelled = 0;
    hide();
    QDialog::done(QDialog::Accepted);
}

void frmRiparian::cmdCancel_Click() {
    if (m_computing) {
        // The computation ends at its next class; the dialog goes then.
        m_stop = m_cancelAfter = true;
        return;
    }
    Cancelled = -1;
    QDialog::done(QDialog::Rejected);
}

// Escape arrives here; routing it through cmdCancel_Click applies the same rule as Cancel while
// the drift is being computed.
void frmRiparian::reject() { cmdCancel_Click(); }

void frmRiparian::closeEvent(QCloseEvent* event) {
    if (m_computing) {
        m_stop = m_cancelAfter = true;
        // Ignoring the event keeps the dialog open until the loop ends; cmdOK_Click then closes it
        // through cmdCancel_Click.
        event->ignore();
        return;
    }
    Cancelled = -1;
    QDialog::closeEvent(event);
}

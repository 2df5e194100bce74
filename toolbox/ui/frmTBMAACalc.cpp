#include "toolbox/ui/frmTBMAACalc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "core/platform/AppState.h"
#include "core/draw/Fonts.h"
#include "core/ui/ProgressBox.h"
#include "core/platform/Twips.h"

namespace {

// Geometry, twips.
constexpr int kMargin = 120;
constexpr int kFrameWidth = 5895;
constexpr int kMessageHeight = 2775;
constexpr int kStatusHeight = 1575;
constexpr int kButtonWidth = 855;
constexpr int kButtonHeight = 375;

}  // namespace

frmTBMAACalc::frmTBMAACalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTBMAACalc"));
    setWindowTitle(QStringLiteral("Multiple Application Assessment Calculations"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    fraMessage = new QGroupBox(QStringLiteral("Messages"), this);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    fraMessage->setGeometry(TwipsRect(kMargin, kMargin, kFrameWidth, kMessageHeight));
    lstCalcStat = new QListWidget(fraMessage);
    lstCalcStat->setObjectName(QStringLiteral("lstCalcStat"));
    lstCalcStat->setGeometry(TwipsRect(120, 240, 5655, 2370));
    lstCalcStat->setFont(NamedFont(QStringLiteral("Courier New"), 8.25));

    fraStatus = new QGroupBox(QStringLiteral("Status"), this);
    fraStatus->setObjectName(QStringLiteral("fraStatus"));
    fraStatus->setGeometry(TwipsRect(kMargin, kMargin + kMessageHeight, kFrameWidth, kStatusHeight));
    picTherm = new ProgressBox(fraStatus);
    picTherm->setObjectName(QStringLiteral("picTherm"));
    picTherm->setGeometry(TwipsRect(360, 240, 5055, 255));
    lblStatusMessage_0 = new QLabel(QStringLiteral("Status message 1"), fraStatus);
    lblStatusMessage_0->setObjectName(QStringLiteral("lblStatusMessage_0"));
    lblStatusMessage_0->setGeometry(TwipsRect(120, 600, 5655, 255));
    lblStatusMessage_0->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatusMessage_1 = new QLabel(QStringLiteral("Status message 2"), fraStatus);
    lblStatusMessage_1->setObjectName(QStringLiteral("lblStatusMessage_1"));
    lblStatusMessage_1->setGeometry(TwipsRect(120, 960, 5655, 495));
    lblStatusMessage_1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblStatusMessage_1->setWordWrap(true);

    const int top = kMargin + kMessageHeight + kStatusHeight + kMargin;
    const int width = kFrameWidth + 2 * kMargin;
    cmdStop = new QPushButton(QStringLiteral("&Stop"), this);
    cmdStop->setObjectName(QStringLiteral("cmdStop"));
    cmdStop->setAutoDefault(false);
    cmdStop->setGeometry(TwipsRect((width - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight));
    setFixedSize(TwipsToPixels(width), TwipsToPixels(top + kButtonHeight + kMargin));

    connect(cmdStop, &QPushButton::clicked, this, &frmTBMAACalc::cmdStop_Click);
}

void frmTBMAACalc::AddCalcStatusLine(const QString& text) {
    QPointer<QWidget> previous = QApplication::focusWidget();
    lstCalcStat->addItem(text);
    lstCalcStat->repaint();
    lstCalcStat->scrollToBottom();
    lstCalcStat->setCurrentRow(lstCalcStat->count() - 1);
    if (previous && previous->window() == this) previous->setFocus();
}

void frmTBMAACalc::SetStatus(int line, const QString& text) {
    (line == 0 ? lblStatusMessage_0 : lblStatusMessage_1)->setText(text);
}

void frmTBMAACalc::DrawProgress(double done, double total) { picTherm->ShowProgress(done, total); }

void frmTBMAACalc::cmdStop_Click() { AppState.CalcContinue = 0; }

void frmTBMAACalc::closeEvent(QCloseEvent* event) {
    AppState.CalcContinue = 0;
    if (m_unloading) {
        event->accept();
        return;
    }
    // The run ends at its next check and then unloads the window.
    event->ignore();
}

void frmTBMAACalc::Unload() {
    m_unloading = true;
    close();
}

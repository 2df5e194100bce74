#include "core/ui/frmBigMsgBox.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "core/platform/Twips.h"

frmBigMsgBox::frmBigMsgBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmBigMsgBox"));
    setWindowTitle(QStringLiteral("TOLMEX"));
    setSizeGripEnabled(true);

    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setReadOnly(true);
    txtMsg->setFrameShape(QFrame::NoFrame);
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette pal = txtMsg->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    txtMsg->setPalette(pal);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->resize(TwipsToPixels(1095), TwipsToPixels(375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    SetSizeTwips(4740, 4845);
}

QString frmBigMsgBox::Prompt() const { return txtMsg->toPlainText(); }

void frmBigMsgBox::SetPrompt(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtMsg->setPlainText(t);
}

void frmBigMsgBox::SetSizeTwips(int width, int height) {
    resize(ClientSizeForOuterTwips(width, height));
    layoutControls();
}

void frmBigMsgBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

void frmBigMsgBox::layoutControls() {
    const int w = width(), h = height();
    const int gap = TwipsToPixels(120);
    cmdOK->move((w - cmdOK->width()) / 2, h - cmdOK->height() - gap);
    const int top = gap;
    const int textHeight = (top + gap >= cmdOK->y()) ? 1 : cmdOK->y() - top - gap;
    const int textWidth = (w > cmdOK->width()) ? w - 2 * gap : cmdOK->width();
    txtMsg->setGeometry(gap, top, textWidth, textHeight);
}

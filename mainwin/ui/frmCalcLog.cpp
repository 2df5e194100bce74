#include "mainwin/ui/frmCalcLog.h"

#include <QListWidget>
#include <QPushButton>

#include "core/scenario/ResultData.h"
#include "core/text/TextLines.h"

frmCalcLog::frmCalcLog(QWidget* parent)
    : TextViewer(parent, QStringLiteral("frmCalcLog"), QStringLiteral("Calculation Log"), {6975, 4920, 1000, 2000, 100}) {
    lstSummary = new QListWidget(this);
    lstSummary->setObjectName(QStringLiteral("lstSummary"));
    lstSummary->setFont(ListingFont());
    QPushButton* save = AddSaveButton();
    QPushButton* print = AddPrintButton();
    QPushButton* ok = AddCloseButton();
    SetControls(lstSummary, {ok, print, save});
    FillList();
}

void frmCalcLog::Show(QWidget* parent) {
    frmCalcLog form(parent);
    form.exec();
}

void frmCalcLog::FillList() {
    lstSummary->clear();
    int position = 1;
    do {
        lstSummary->addItem(NextLine(RD.CalcLog, position));
    } while (position != 0);
}

QString frmCalcLog::LogText() const {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("TOLMEX Calculation Log") + crlf + crlf + RD.CalcLog + crlf;
}

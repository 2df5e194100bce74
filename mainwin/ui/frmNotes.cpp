#include "mainwin/ui/frmNotes.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "core/scenario/FileCommands.h"
#include "core/text/TextLines.h"
#include "core/scenario/UserData.h"
#include "core/ui/Cp1252Input.h"

frmNotes::frmNotes(QWidget* parent)
    : TextViewer(parent, QStringLiteral("frmNotes"), QStringLiteral("Notes"), {4905, 5040, 2120, 2000, 120}) {
    txtNotes = new Cp1252PlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPushButton* save = AddSaveButton();
    QPushButton* print = AddPrintButton();
    QPushButton* ok = AddButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 855);
    QPushButton* cancel = AddButton(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), 855);
    connect(ok, &QPushButton::clicked, this, [this] {
        FormToData();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetControls(txtNotes, {cancel, ok, print, save});
    DataToForm();
    txtNotes->setFocus();
}

bool frmNotes::Show(QWidget* parent) {
    frmNotes form(parent);
    return form.exec() == QDialog::Accepted;
}

QString frmNotes::Contents() const { return WithCrLf(txtNotes->toPlainText()); }

void frmNotes::DataToForm() {
    QString shown = UD.Notes;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtNotes->setPlainText(shown);
}

void frmNotes::FormToData() {
    UD.Notes = Contents();
    SetDataChanged(true);
}

QString frmNotes::NotesText() const {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("TOLMEX Notes") + crlf + crlf + Contents() + crlf;
}

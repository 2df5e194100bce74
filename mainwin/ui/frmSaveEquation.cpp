#include "mainwin/ui/frmSaveEquation.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/Prompt.h"
#include "core/library/Varnolt.h"
#include "core/platform/Twips.h"

namespace {

QLineEdit* Hidden(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

}  // namespace

frmSaveEquation::frmSaveEquation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSaveEquation"));
    setWindowTitle(QStringLiteral("Save New Empirical Equation"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblEquationPreview = new QLabel(this);
    lblEquationPreview->setObjectName(QStringLiteral("lblEquationPreview"));
    QFont bold = lblEquationPreview->font();
    bold.setBold(true);
    lblEquationPreview->setFont(bold);
    lblEquationPreview->setWordWrap(true);
    lblEquationPreview->setTextFormat(Qt::PlainText);
    layout->addWidget(lblEquationPreview);

    lblEquationName = new QLabel(QStringLiteral("Enter a Name for the New Equation:"), this);
    lblEquationName->setObjectName(QStringLiteral("lblEquationName"));
    layout->addWidget(lblEquationName);
    txtEquationName = new QLineEdit(QStringLiteral("New Equation Name"), this);
    txtEquationName->setObjectName(QStringLiteral("txtEquationName"));
    lblEquationName->setBuddy(txtEquationName);
    layout->addWidget(txtEquationName);

    txtMetadata = new QPlainTextEdit(this);
    txtMetadata->setObjectName(QStringLiteral("txtMetadata"));
    txtMetadata->setPlainText(QStringLiteral("Enter Equation Metadata here"));
    txtMetadata->setTabChangesFocus(true);
    txtMetadata->setMinimumHeight(TwipsToPixels(1200));
    layout->addWidget(txtMetadata, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setDefault(true);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdSave);
    layout->addLayout(buttons);

    eqID = Hidden(this, "eqID");
    param_a = Hidden(this, "param_a");
    param_b = Hidden(this, "param_b");
    param_c = Hidden(this, "param_c");
    param_a2 = Hidden(this, "param_a2");
    param_b2 = Hidden(this, "param_b2");

    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdSave, &QPushButton::clicked, this, &frmSaveEquation::cmdSave_Click);
    resize(TwipsToPixels(6600), TwipsToPixels(3600));
}

void frmSaveEquation::cmdSave_Click() {
    NewEquation eq;
    eq.eqId = eqID->text();
    eq.name = txtEquationName->text();
    eq.preview = lblEquationPreview->text();
    eq.params = {param_a->text(), param_b->text(), param_c->text(), param_a2->text(), param_b2->text()};
    eq.metadata = txtMetadata->toPlainText();
    QString error;
    if (!SaveUserEquation(eq, &error)) {
        MsgBox(error, MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    accept();
}

#include "mainwin/ui/frmAboutVarnolt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/platform/Preferences.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "mainwin/ui/DialogParts.h"

frmAboutVarnolt::frmAboutVarnolt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAboutVarnolt"));
    setWindowTitle(QStringLiteral("About VARNOLT"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    QWidget* picLogo = AboutLogo(this, QStringLiteral("VARNOLT"));

    auto* label1 = new QLabel(QStringLiteral("Ground Spray Drift Prediction Tool"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setAlignment(Qt::AlignCenter);
    QFont f = label1->font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    label1->setFont(f);
    auto* label3 = new QLabel(QStringLiteral("Version 1.00, released with TOLMEX 8.26"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    label3->setAlignment(Qt::AlignCenter);

    const auto paragraph = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromUtf8(name));
        l->setWordWrap(true);
        return l;
    };
    QLabel* about1 = paragraph(
        "lblAbout_1",
        QStringLiteral("This version of VARNOLT includes all the functionality of TOLMEX 8.26. The Toolbox "
                       "functionality options are limited with this version of VARNOLT. When using an established "
                       "deposition dataset, the Deposition Assessment and the Stream Assessment Toolbox "
                       "functionality are available. When using a user-defined deposition equation, only the "
                       "Deposition Assessment Tool is available."));
    QLabel* about0 = paragraph(
        "lblAbout_0",
        QStringLiteral("VARNOLT predicts the deposition of spray drift from ground sprayers with regression "
                       "equations built on published field data: studies of 2001, 2004 and 2011, and the data of "
                       "the Spray Drift Task Force of 1992 and 1993. Users can also enter equations fitted to data "
                       "sets of their own."));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdAboutVarnoltOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    cbxShowAtStartup = new QCheckBox(QStringLiteral("&Display this form at Startup"), this);
    cbxShowAtStartup->setObjectName(QStringLiteral("cbxShowAtStartup"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbxShowAtStartup);
    bottom->addStretch();
    bottom->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picLogo);
    layout->addWidget(label1);
    layout->addWidget(label3);
    layout->addSpacing(TwipsToPixels(240));
    layout->addWidget(about1);
    layout->addWidget(about0);
    layout->addStretch();
    layout->addLayout(bottom);

    setFixedSize(ClientSizeForOuterTwips(7980, 5040).expandedTo(sizeHint()));
    CenterForm(this);
    cbxShowAtStartup->setChecked(Prefs.ShowAboutOnStartup != 0);
}

void frmAboutVarnolt::Show(QWidget* parent) {
    frmAboutVarnolt form(parent);
    form.exec();
}

void frmAboutVarnolt::done(int result) {
    if (!m_closed) {
        m_closed = true;
        const bool checked = cbxShowAtStartup->isChecked();
        if (checked != (Prefs.ShowAboutOnStartup != 0)) {
            Prefs.ShowAboutOnStartup = checked ? -1 : 0;
            SavePreferences(Prefs);
        }
    }
    QDialog::done(result);
}

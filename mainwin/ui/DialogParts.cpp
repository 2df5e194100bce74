#include "mainwin/ui/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "core/draw/ProgramIcon.h"
#include "core/platform/Twips.h"
#include "core/draw/Fonts.h"
#include "core/ui/TypedNumbers.h"

QHBoxLayout* OkCancelRow(QDialog* dialog, bool okDefault, const std::function<void()>& onOk) {
    auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    ok->setDefault(okDefault);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dialog, [dialog, onOk] {
        if (!TypedNumbersOk(dialog)) return;
        if (onOk) onOk();
        dialog->accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

QWidget* AboutLogo(QWidget* parent, const QString& name) {
    auto* logo = new QWidget(parent);
    logo->setObjectName(QStringLiteral("picLogo"));
    auto* row = new QHBoxLayout(logo);
    auto* image = new QLabel(logo);
    image->setObjectName(QStringLiteral("Image1"));
    const QSize size(TwipsToPixels(555), TwipsToPixels(525));
    image->setPixmap(ProgramIconPixmap(size.height()).scaled(size));
    auto* label = new QLabel(name, logo);
    label->setObjectName(QStringLiteral("lblLogo"));
    label->setFont(NamedFont(QStringLiteral("Times New Roman"), 24, true));
    row->addStretch();
    row->addWidget(image);
    row->addWidget(label);
    row->addStretch();
    return logo;
}

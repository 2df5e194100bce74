#include "mainwin/ui/frmStability.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/scenario/EnumTexts.h"
#include "core/scenario/FileCommands.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "mainwin/ui/DialogParts.h"

frmStability::frmStability(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmStability"));
    setWindowTitle(QStringLiteral("Atmospheric Stability"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraStability"));
    auto* grid = new QGridLayout(frame);
    struct Half {
        const char* option;
        const char* label;
        int16_t first, last;  // the classes of its list
        int selected;         // the item selected when the list is filled
    };
    const Half halves[2] = {{"Day (1 hr after sunrise to sunset)", "Solar Insolation:", 0, 3, 3},
                            {"Night (sunset to 1 hr after sunrise)", "Cloud Cover:", 4, 6, 0}};
    for (int i = 0; i < 2; ++i) {
        const QString suffix = QStringLiteral("_") + QString::number(i);
        optDayNight[i] = new QRadioButton(QString::fromUtf8(halves[i].option), frame);
        optDayNight[i]->setObjectName(QStringLiteral("optDayNight") + suffix);
        lblInsolation[i] = new QLabel(QString::fromUtf8(halves[i].label), frame);
        lblInsolation[i]->setObjectName(QStringLiteral("lblInsolation") + suffix);
        cboInsolation[i] = new QComboBox(frame);
        cboInsolation[i]->setObjectName(QStringLiteral("cboInsolation") + suffix);
        for (int16_t c = halves[i].first; c <= halves[i].last; ++c) cboInsolation[i]->addItem(StabilityText(c), c);
        cboInsolation[i]->setCurrentIndex(halves[i].selected);
        grid->addWidget(optDayNight[i], 2 * i, 0, 1, 2);
        grid->addWidget(lblInsolation[i], 2 * i + 1, 0);
        grid->addWidget(cboInsolation[i], 2 * i + 1, 1);
        connect(optDayNight[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optDayNight_Click(i);
        });
    }

    // OK is not the default button: Enter does not store a class by accident.
    QHBoxLayout* buttons = OkCancelRow(this, false, [this] { FormToData(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedSize(ClientSizeForOuterTwips(5130, 2970).expandedTo(sizeHint()));
    CenterForm(this);
    DataToForm();
}

bool frmStability::Show(QWidget* parent) {
    frmStability form(parent);
    return form.exec() == QDialog::Accepted;
}

void frmStability::DataToForm() {
    const int16_t stability = UD.Meteorology.Stability;
    for (QComboBox* list : cboInsolation) {
        list->setCurrentIndex(0);
        const int found = list->findData(stability);
        if (found >= 0) list->setCurrentIndex(found);
    }
    // Neither option for a class outside 0 to 6: both halves stay editable
    // until the user picks one.
    for (QRadioButton* o : optDayNight) o->setAutoExclusive(false);
    optDayNight[0]->setChecked(stability >= 0 && stability <= 3);
    optDayNight[1]->setChecked(stability >= 4 && stability <= 6);
    for (QRadioButton* o : optDayNight) o->setAutoExclusive(true);
}

void frmStability::optDayNight_Click(int index) {
    for (int j = 0; j < 2; ++j) {
        lblInsolation[j]->setEnabled(j == index);
        cboInsolation[j]->setEnabled(j == index);
    }
}

void frmStability::FormToData() {
    for (int i = 0; i < 2; ++i) {
        if (!optDayNight[i]->isChecked()) continue;
        if (cboInsolation[i]->currentIndex() >= 0)
            UD.Meteorology.Stability = static_cast<int16_t>(cboInsolation[i]->currentData().toInt());
        break;
    }
    SetDataChanged(true);
    RD.Valid = 0;
}

#include "libraries/ui/UserLibPicker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVariant>
#include <algorithm>

#include "core/platform/Prompt.h"
#include "core/ui/TextFit.h"
#include "core/platform/Twips.h"
#include "libraries/basUserLib.h"

namespace {

constexpr int kMargin = 60;
constexpr int kNameFrameHeight = 660;
constexpr int kButtonWidth = 1095;
constexpr int kButtonHeight = 375;
constexpr int kButtonGap = 105;

}  // namespace

UserLibPicker::UserLibPicker(QWidget* parent, int width, int height, int buttonTop) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    fraName = new QGroupBox(QStringLiteral("Name"), this);
    fraName->setObjectName(QStringLiteral("fraName"));
    fraName->setGeometry(TwipsRect(kMargin, kMargin, width - 2 * kMargin, kNameFrameHeight));
    cboName = new QComboBox(fraName);
    cboName->setObjectName(QStringLiteral("cboName"));
    cboName->setEditable(false);
    cboName->setGeometry(TwipsRect(120, 270, width - 2 * kMargin - 240, 315));

    const auto button = [this](const char* name, const char* caption, int left, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect(left, top, kButtonWidth, kButtonHeight));
        return b;
    };
    const int right = width - kMargin - kButtonWidth;
    cmdDelete = button("cmdDelete", "Delete Entry", kMargin, buttonTop);
    cmdOK = button("cmdOK", "&OK", right - kButtonWidth - kButtonGap, buttonTop);
    cmdCancel = button("cmdCancel", "&Cancel", right, buttonTop);
    cmdOK->setDefault(true);

    connect(cboName, &QComboBox::currentIndexChanged, this, [this] { cboName_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
}

void UserLibPicker::FitWidth() {
    cmdDelete->resize(std::max(cmdDelete->width(), cmdDelete->sizeHint().width()), cmdDelete->height());
    const int margin = TwipsToPixels(kMargin), gap = TwipsToPixels(kButtonGap);
    const int buttons = 2 * margin + cmdDelete->width() + cmdOK->width() + cmdCancel->width() + 2 * gap;
    const int extra = std::max({0, CaptionWidth(this) - width(), buttons - width()});
    if (extra == 0) return;
    const int shift = extra / 2;
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->move(child->x() + shift, child->y());
    fraName->setGeometry(fraName->x() - shift, fraName->y(), fraName->width() + extra, fraName->height());
    cboName->resize(cboName->width() + extra, cboName->height());
    cmdDelete->move(cmdDelete->x() - shift, cmdDelete->y());
    for (QPushButton* b : {cmdOK, cmdCancel}) b->move(b->x() + extra - shift, b->y());
    setFixedSize(width() + extra, height());
}

QLabel* UserLibPicker::NewLabel(QWidget* parent, const QString& name, const QString& text, int left, int top,
                                int width, int height, bool boxed) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(TwipsRect(left, top, width, height));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (boxed) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return l;
}

void UserLibPicker::FillList(const QString& table) {
    {
        const QSignalBlocker quiet(cboName);
        cboName->clear();
        QStringList names;
        if (ListUserEntries(table, names)) cboName->addItems(names);
        cboName->setCurrentIndex(cboName->count() > 0 ? 0 : -1);
    }
    if (cboName->count() > 0) cboName_Click();
}

void UserLibPicker::SelectEntry(const QString& EntryName) {
    const QString wanted = EntryName.trimmed();
    for (int i = 0; i < cboName->count(); ++i) {
        if (cboName->itemText(i).trimmed() == wanted) {
            cboName->setCurrentIndex(i);  // already current: already shown
            return;
        }
    }
}

void UserLibPicker::cboName_Click() {
    const QString name = cboName->currentText();
    if (!name.trimmed().isEmpty() && ReadEntry(name))
        ShowEntry();
    else
        ShowNoEntry();  // never the previous entry under this name
}

void UserLibPicker::cmdDelete_Click() {
    const QString name = cboName->currentText();
    if (name.trimmed().isEmpty()) return;
    if (MsgBox(QStringLiteral("Delete %1 from the User Library?").arg(name.trimmed()), MsgButtons::OKCancel,
               MsgIcon::Question) != MsgResult::OK)
        return;
    if (!DeleteEntry(name)) return;
    const int removed = cboName->currentIndex();
    {
        const QSignalBlocker quiet(cboName);
        cboName->removeItem(removed);
        // The entry that followed, else the new last one.
        cboName->setCurrentIndex(std::min(removed, cboName->count() - 1));
    }
    if (cboName->count() > 0)
        cboName_Click();
    else
        ShowNoEntry();
}

void UserLibPicker::cmdOK_Click() {
    OK = -1;
    SetChosenName(cboName->currentText());
    accept();
}

void UserLibPicker::cmdCancel_Click() { reject(); }

void UserLibPicker::reject() {
    OK = 0;
    QDialog::reject();
}

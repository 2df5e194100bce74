#include "results/ui/ExportOptionsFrames.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/platform/Prompt.h"
#include "core/text/TextLines.h"
#include "core/ui/Cp1252Input.h"
#include "core/ui/TypedNumbers.h"
#include "core/platform/Twips.h"

namespace {

// The character code a key press carries, or -1 for none. Control
// combinations count as their control code whatever text the platform
// attaches to them.
int KeyCode(const QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Backspace) return 8;
    if ((e->modifiers() & Qt::ControlModifier) && key >= Qt::Key_At && key <= Qt::Key_Underscore) return key - 64;
    const QString text = e->text();
    return text.size() == 1 ? text[0].unicode() : -1;
}

// Keys that keep their dialog meaning in the character box: moving the
// focus, the default button and the cancel button.
bool DialogKey(int key) {
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Escape;
}

}  // namespace

ExportOptionsFrames::ExportOptionsFrames(QDialog* dialog) : QObject(dialog) {
    Frame1 = new QGroupBox(QStringLiteral("Notes"), dialog);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The notes go into a Windows-1252 file: what it cannot hold is refused
    // as it is typed, as in the scenario's notes.
    txtNotes = new Cp1252PlainTextEdit(Frame1);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtNotes->setTabChangesFocus(true);
    txtNotes->setMinimumHeight(TwipsToPixels(1100));
    (new QVBoxLayout(Frame1))->addWidget(txtNotes);

    fraOpt = new QGroupBox(QStringLiteral("Options"), dialog);
    fraOpt->setObjectName(QStringLiteral("fraOpt"));
    cbxIncludeHeaders = new QCheckBox(QStringLiteral("Include &Headers"), fraOpt);
    cbxIncludeHeaders->setObjectName(QStringLiteral("cbxIncludeHeaders"));
    (new QVBoxLayout(fraOpt))->addWidget(cbxIncludeHeaders);

    fraDelim = new QGroupBox(QStringLiteral("Delimiter"), dialog);
    fraDelim->setObjectName(QStringLiteral("fraDelim"));
    optDelim = new QButtonGroup(this);
    auto* grid = new QGridLayout(fraDelim);
    const QString captions[] = {QStringLiteral("&Tab"), QStringLiteral("&Space"), QStringLiteral("Co&mma"),
                                QStringLiteral("&Other"), QStringLiteral("&Fixed Width")};
    for (int i = 0; i < 5; ++i) {
        auto* option = new QRadioButton(captions[i], fraDelim);
        option->setObjectName(QStringLiteral("optDelim_%1").arg(i));
        optDelim->addButton(option, i);
        grid->addWidget(option, i, 0);
    }
    optDelim->button(0)->setChecked(true);
    const auto addBox = [this, grid](int row, const QString& label, const QString& name) {
        auto* caption = new QLabel(label, fraDelim);
        auto* box = new QLineEdit(fraDelim);
        box->setObjectName(name);
        box->setFixedWidth(TwipsToPixels(600));
        caption->setBuddy(box);
        grid->addWidget(caption, row, 1);
        grid->addWidget(box, row, 2);
        return box;
    };
    txtDelim = addBox(3, QStringLiteral("Character:"), QStringLiteral("txtDelim"));
    txtColumns = addBox(4, QStringLiteral("Columns:"), QStringLiteral("txtColumns"));
    WatchTypedNumber(txtColumns, QStringLiteral("Fixed Width, Columns"), [this] {
        return optDelim->checkedId() == static_cast<int>(ExportDelimiter::FixedWidth);
    });
    grid->setColumnStretch(3, 1);
    txtDelim->installEventFilter(this);
}

QHBoxLayout* ExportOptionsFrames::ButtonRow(const std::function<bool()>& onOk) {
    auto* dialog = static_cast<QDialog*>(parent());
    auto* cmdOk = new QPushButton(QStringLiteral("&OK"), dialog);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, dialog, [dialog, onOk] {
        if (onOk()) dialog->accept();
    });
    connect(cmdCancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOk);
    row->addWidget(cmdCancel);
    return row;
}

void ExportOptionsFrames::Init() {
    txtNotes->clear();
    txtColumns->setText(QStringLiteral("10"));
}

bool ExportOptionsFrames::Read(ExportOptions& options) const {
    options.delimiter = static_cast<ExportDelimiter>(std::max(optDelim->checkedId(), 0));
    options.other = OtherSeparator(txtDelim->text());
    if (!TypedNumbersOk(fraDelim)) return false;
    if (options.delimiter == ExportDelimiter::FixedWidth && !ParseColumnWidth(txtColumns->text(), options.width)) {
        MsgBox(QStringLiteral("Bad column width. Give a whole number of characters from 1 to %1.").arg(kMaxColumnWidth),
               MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    options.headers = cbxIncludeHeaders->isChecked();
    options.notes = WithCrLf(txtNotes->toPlainText());
    return true;
}

bool ExportOptionsFrames::eventFilter(QObject* watched, QEvent* event) {
    if (watched != txtDelim) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        optDelim->button(static_cast<int>(ExportDelimiter::Other))->setChecked(true);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (DialogKey(key->key())) return false;
    const QString text = DelimiterKeyText(KeyCode(key));
    if (text.isNull()) return false;
    txtDelim->setText(text);
    return true;
}

#include "results/ui/frmPlotEditTitle.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "core/platform/Prompt.h"
#include "core/draw/Fonts.h"
#include "core/ui/CenterForm.h"
#include "core/platform/Twips.h"
#include "results/draw/GraphLayer.h"

namespace {

// Lines the text field grows to before it scrolls.
constexpr int kMaxShownLines = 4;

QString ToCrLf(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString ToLines(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void CopyLabel(const QLabel* from, QLabel* to) {
    to->setText(from->text());
    to->setFont(from->font());
    QPalette p = to->palette();
    p.setColor(QPalette::WindowText, from->palette().color(QPalette::WindowText));
    to->setPalette(p);
}

}  // namespace

frmPlotEditTitle::frmPlotEditTitle(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlotEditTitle"));
    setWindowTitle(QStringLiteral("Title"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    txtTitle = new QPlainTextEdit(this);
    txtTitle->setObjectName(QStringLiteral("txtTitle"));
    txtTitle->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtTitle->setTabChangesFocus(true);
    txtTitle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTitle->installEventFilter(this);

    lblPreview = new QLabel(QStringLiteral("Preview:"), this);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));

    lblData = new QLabel(this);
    lblData->setObjectName(QStringLiteral("lblData"));
    lblData->setFrameShape(QFrame::Box);
    lblData->setAlignment(Qt::AlignCenter);
    lblData->setTextFormat(Qt::PlainText);

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdFont = button("cmdFont", QStringLiteral("&Font..."));
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"));
    cmdOK = button("cmdOK", QStringLiteral("&OK"));
    cmdFont->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    cmdOK->setDefault(true);

    lblSave = new QLabel(this);
    lblSave->setObjectName(QStringLiteral("lblSave"));
    lblSave->setTextFormat(Qt::PlainText);
    lblSave->hide();

    connect(txtTitle, &QPlainTextEdit::textChanged, this, &frmPlotEditTitle::txtTitle_Change);
    connect(cmdOK, &QPushButton::clicked, this, &frmPlotEditTitle::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPlotEditTitle::cmdCancel_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmPlotEditTitle::cmdFont_Click);

    FitText();
    CenterForm(this);
}

QString frmPlotEditTitle::Caption() const { return ToCrLf(lblData->text()); }

void frmPlotEditTitle::SetCaption(const QString& text) {
    lblData->setText(ToLines(text));
    // The text field mirrors the preview.
    if (!m_mirroring && txtTitle->toPlainText() != lblData->text()) {
        m_mirroring = true;
        txtTitle->setPlainText(lblData->text());
        m_mirroring = false;
    }
    FitText();
}

QFont frmPlotEditTitle::PreviewFont() const { return lblData->font(); }

void frmPlotEditTitle::SetPreviewFont(const QFont& font) {
    lblData->setFont(font);
    FitText();
}

QColor frmPlotEditTitle::PreviewColor() const { return lblData->palette().color(QPalette::WindowText); }

void frmPlotEditTitle::SetPreviewColor(const QColor& color) {
    QPalette p = lblData->palette();
    p.setColor(QPalette::WindowText, color);
    lblData->setPalette(p);
}

void frmPlotEditTitle::txtTitle_Change() {
    if (m_mirroring) return;
    m_mirroring = true;
    SetCaption(txtTitle->toPlainText());
    m_mirroring = false;
}

// The text field shows every line of the title (up to a few), the preview
// every line in its font; what lies under them moves down.
void frmPlotEditTitle::FitText() {
    const int lines = std::clamp(txtTitle->document()->blockCount(), 1, kMaxShownLines);
    const int lineHeight = txtTitle->fontMetrics().lineSpacing();
    const int frame = 2 * (txtTitle->frameWidth() + static_cast<int>(txtTitle->document()->documentMargin()));
    const int textHeight = std::max(TwipsToPixels(375), lines * lineHeight + frame);
    txtTitle->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(6255), textHeight);

    const int row = txtTitle->geometry().bottom() + 1 + TwipsToPixels(105);
    const int previewHeight = std::max(TwipsToPixels(375), lblData->sizeHint().height());
    lblPreview->setGeometry(TwipsToPixels(120), row, TwipsToPixels(855), TwipsToPixels(255));
    lblData->setGeometry(TwipsToPixels(960), row, TwipsToPixels(2415), previewHeight);
    cmdFont->setGeometry(TwipsToPixels(3720), row, TwipsToPixels(735), TwipsToPixels(375));
    cmdCancel->setGeometry(TwipsToPixels(4680), row, TwipsToPixels(735), TwipsToPixels(375));
    cmdOK->setGeometry(TwipsToPixels(5640), row, TwipsToPixels(735), TwipsToPixels(375));
    lblSave->move(TwipsToPixels(120), row + TwipsToPixels(240));
    const int bottom = std::max(lblData->geometry().bottom(), cmdOK->geometry().bottom()) + 1;
    setFixedSize(cmdOK->geometry().right() + 1 + TwipsToPixels(120), bottom + TwipsToPixels(120));
}

void frmPlotEditTitle::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (LabelSaved == 0) {
        SaveLabel();
        LabelSaved = -1;
    }
    // Typing replaces the whole title.
    txtTitle->selectAll();
    txtTitle->setFocus();
}

bool frmPlotEditTitle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtTitle && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ShiftModifier)
                txtTitle->insertPlainText(QStringLiteral("\n"));
            else
                cmdOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPlotEditTitle::SaveLabel() { CopyLabel(lblData, lblSave); }

void frmPlotEditTitle::RestoreLabel() {
    CopyLabel(lblSave, lblData);
    SetCaption(lblSave->text());
}

void frmPlotEditTitle::cmdOK_Click() {
    m_tag = QStringLiteral("True");
    accept();
}

void frmPlotEditTitle::cmdCancel_Click() {
    RestoreLabel();
    m_tag = QStringLiteral("False");
    QDialog::reject();
}

// Esc and the close box cancel as the Cancel button does.
void frmPlotEditTitle::reject() { cmdCancel_Click(); }

void frmPlotEditTitle::cmdFont_Click() {
    FontChoice choice = FontChoiceOf(lblData->font());
    choice.color = static_cast<uint32_t>(RgbOfColor(PreviewColor()));
    if (!Prompts().fontDialog(choice)) return;

    if (choice.family.trimmed().isEmpty())
        MsgBox(QStringLiteral("Could not set display font to \"") + choice.family +
                   QStringLiteral("\".\rTry selecting a TrueType font instead."),
               MsgButtons::OK, MsgIcon::Exclamation);
    QFont font = lblData->font();
    ApplyFontChoice(choice, font);
    SetPreviewFont(font);
    SetPreviewColor(ColorFromRgb(static_cast<int32_t>(choice.color & 0xFFFFFFu)));
}

#include "core/ui/frmErrorMsgBox.h"

#include <QFontMetrics>
#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "core/platform/Twips.h"

namespace {

// The caption and borders of a fixed dialog, which the form's height and
// width include and its client area does not.
constexpr int kFrameWidthTwips = 90;
constexpr int kFrameHeightTwips = 435;
constexpr int kDesignWidthTwips = 6120;

const QString kViewDetails = QStringLiteral("View Details >>>");
const QString kHideDetails = QStringLiteral("<<< Hide Details");

// Text added run by run at the end of a rich text box, each run with the
// attributes set before it, as a rich text box's selection attributes work.
// The label style is bold, the trace-line style italic and the argument
// names are underlined.
class Runs {
public:
    explicit Runs(QTextEdit* box) : m_cursor(box->document()) { m_cursor.movePosition(QTextCursor::End); }
    void color(QRgb rgb) { m_format.setForeground(QColor(rgb)); }
    void label(bool on) { m_format.setFontWeight(on ? QFont::Bold : QFont::Normal); }
    void trace(bool on) { m_format.setFontItalic(on); }
    void argName(bool on) { m_format.setFontUnderline(on); }
    // The indent of the paragraph the caret is in, and of those that follow.
    void indent(int twips) {
        QTextBlockFormat b = m_cursor.blockFormat();
        b.setLeftMargin(TwipsToPixels(twips));
        m_cursor.setBlockFormat(b);
    }
    void text(const QString& s) {
        const QStringList parts = s.split(QStringLiteral("\r\n"));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) m_cursor.insertBlock();
            if (!parts[i].isEmpty()) m_cursor.insertText(parts[i], m_format);
        }
    }

private:
    QTextCursor m_cursor;
    QTextCharFormat m_format;
};

constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kBlack = 0x000000;

}  // namespace

frmErrorMsgBox::frmErrorMsgBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmErrorMsgBox"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    setFont(f);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(240, 480, 480, 480));

    Label1 = new QLabel(QStringLiteral("Error:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(TwipsToPixels(960), TwipsToPixels(240));
    Label1->adjustSize();

    rtbErrorSummary = new QTextEdit(this);
    rtbErrorSummary->setObjectName(QStringLiteral("rtbErrorSummary"));
    rtbErrorSummary->setReadOnly(true);
    rtbErrorSummary->setGeometry(TwipsRect(975, 465, 4935, 2055));

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(TwipsRect(2520, 2640, 1215, 375));
    OKButton->setDefault(true);

    cmdDetails = new QPushButton(kViewDetails, this);
    cmdDetails->setObjectName(QStringLiteral("cmdDetails"));
    cmdDetails->setGeometry(TwipsRect(4440, 2640, 1455, 375));
    cmdDetails->setAutoDefault(false);
    // Where the dialog font is wider than the one it was designed with, the
    // button grows to the left so that both of its captions fit.
    {
        const QFontMetrics fm(cmdDetails->font());
        const int needed = std::max(fm.horizontalAdvance(kViewDetails), fm.horizontalAdvance(kHideDetails)) +
                           fm.horizontalAdvance(QStringLiteral("MM"));
        if (needed > cmdDetails->width()) {
            const int right = cmdDetails->geometry().right();
            cmdDetails->setGeometry(right - needed + 1, cmdDetails->y(), needed, cmdDetails->height());
        }
    }

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    Line1->setGeometry(TwipsToPixels(975), TwipsToPixels(3210), TwipsToPixels(5895 - 975), 1);
    Line2 = new QFrame(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->setAutoFillBackground(true);
    Line2->setBackgroundRole(QPalette::Light);
    Line2->setGeometry(TwipsToPixels(960), TwipsToPixels(3240), TwipsToPixels(5880 - 960), 2);

    rtbErrorDetails = new QTextEdit(this);
    rtbErrorDetails->setObjectName(QStringLiteral("rtbErrorDetails"));
    rtbErrorDetails->setReadOnly(true);
    rtbErrorDetails->setGeometry(TwipsRect(975, 3360, 4920, 3390));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(TwipsRect(165, 2625, 360, 495));
    Picture1->setVisible(false);

    connect(OKButton, &QPushButton::clicked, this, &frmErrorMsgBox::OKButton_Click);
    connect(cmdDetails, &QPushButton::clicked, this, &frmErrorMsgBox::cmdDetails_Click);

    // Load: the dialog opens collapsed.
    setHeightTwips(6945);
    cmdDetails->setText(kHideDetails);
    cmdDetails_Click();
}

void frmErrorMsgBox::setHeightTwips(int twips) {
    m_heightTwips = twips;
    setFixedSize(TwipsToPixels(kDesignWidthTwips - kFrameWidthTwips), TwipsToPixels(twips - kFrameHeightTwips));
}

void frmErrorMsgBox::cmdDetails_Click() {
    if (cmdDetails->text() == kViewDetails) {
        cmdDetails->setText(kHideDetails);
        setHeightTwips(7500);
    } else {
        cmdDetails->setText(kViewDetails);
        setHeightTwips(3660);
    }
    update();
}

void frmErrorMsgBox::OKButton_Click() { accept(); }

void frmErrorMsgBox::Fill(const clsErrors& errors) {
    setWindowTitle(ProgramName() + QLatin1Char(' ') + QString::number(ProgramVersionMajor) + QLatin1Char('.') +
                   QString::number(ProgramVersionMinor));
    rtbErrorSummary->clear();
    rtbErrorDetails->clear();
    if (errors.Count() == 0) return;
    const clsError& first = errors.Item(1);

    Runs summary(rtbErrorSummary);
    if (!errors.SummaryErrorMsg().isEmpty()) {
        summary.color(kBlack);
        summary.label(false);
        summary.indent(0);
        summary.text(errors.SummaryErrorMsg());
    } else {
        summary.color(kBlue);
        summary.label(true);
        summary.text(QStringLiteral("Description: "));
        summary.color(kBlack);
        summary.label(false);
        summary.indent(300);
        summary.text(first.Description() + QStringLiteral("\r\n"));
    }

    Runs d(rtbErrorDetails);
    auto heading = [&d](const QString& label) {
        d.color(kBlue);
        d.label(true);
        d.text(label);
        d.color(kBlack);
        d.label(false);
    };
    heading(QStringLiteral("Description: "));
    d.indent(300);
    d.text(first.Description() + QStringLiteral("\r\n"));
    heading(QStringLiteral("Source of Error: "));
    d.text(first.Source() + QStringLiteral("\r\n"));
    heading(QStringLiteral("Error Number: "));
    d.text(first.Number() + QStringLiteral("\r\n\r\n"));
    heading(QStringLiteral("Stack Trace:\r\n"));
    for (const auto& rec : errors) {
        d.trace(true);
        d.text(rec->InFile() + QLatin1Char(':') + rec->InFunction() + QStringLiteral("\r\n"));
        d.trace(false);
        if (!rec->Location().trimmed().isEmpty()) {
            d.label(true);
            d.text(QStringLiteral("    Location: "));
            d.color(kBlack);
            d.label(false);
            d.indent(500);
            d.text(QStringLiteral("    ") + rec->Location() + QStringLiteral("\r\n"));
        }
        if (const auto args = rec->Arguments()) {
            d.label(true);
            d.text(QStringLiteral("    Arguments:\r\n"));
            d.label(false);
            for (const auto& [key, item] : args->Entries()) {
                d.text(QStringLiteral("        "));
                d.label(true);
                d.argName(true);
                d.text(key);
                d.label(false);
                d.argName(false);
                d.indent(800);
                d.text(QStringLiteral(" = ") + item + QStringLiteral("\r\n"));
            }
        }
    }
    QTextCursor start(rtbErrorDetails->document());
    rtbErrorDetails->setTextCursor(start);
}

void frmErrorMsgBox::ShowFor(const clsErrors& errors) {
    frmErrorMsgBox box;
    box.Fill(errors);
    box.exec();
}

#include "core/ui/TextFit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/platform/Twips.h"

namespace {

// The box keeps this much room on each side of its text, and one pixel for
// the caret after it.
constexpr int kBoxTextMargin = 2;
constexpr int kCaret = 1;

// The widest line of texts, laid out as a label lays out its text (whole
// pixels, rounded up, glyphs that reach beyond the advance included).
int widest(const QFontMetrics& fm, const QStringList& texts) {
    int w = 0;
    const QRect room(0, 0, 1 << 20, 1 << 16);
    for (const QString& t : texts)
        for (const QString& line : t.split(QLatin1Char('\n')))
            w = std::max({w, fm.horizontalAdvance(line), fm.boundingRect(room, Qt::TextSingleLine, line).width()});
    return w;
}

}  // namespace

int TextLineWidth(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->contentsRect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly()) opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    const QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box).marginsRemoved(
        box->textMargins());
    return r.width() - 2 * kBoxTextMargin;
}

bool ShowsWhole(const QLineEdit* box, const QString& text) {
    return box->fontMetrics().horizontalAdvance(text) + kCaret <= TextLineWidth(box);
}

int BoxWidthFor(const QLineEdit* box, const QStringList& texts) {
    // What the frame, the margins and the style take is the same at any width.
    const int around = box->width() - TextLineWidth(box);
    return widest(box->fontMetrics(), texts) + kCaret + around;
}

void WidenToShow(QLineEdit* box, const QStringList& texts) {
    const int needed = BoxWidthFor(box, texts);
    if (box->minimumWidth() == box->maximumWidth()) {
        if (box->width() < needed) box->setFixedWidth(needed);
    } else {
        box->setMinimumWidth(std::max(box->minimumWidth(), needed));
    }
}

int LabelWidthFor(const QLabel* label, const QStringList& texts) {
    // The frame and the contents margins, the same at any width.
    const int around = label->width() - label->contentsRect().width();
    const int indent = std::max(label->indent(), 0);
    return widest(label->fontMetrics(), texts) + 2 * label->margin() + indent + around;
}

int CaptionWidth(const QWidget* window) {
    QFont bold = window->font();
    bold.setBold(true);
    // An icon and a close button, each about as wide as the bar is high,
    // with the padding round them and the caption.
    const int bar = TwipsToPixels(FrameHeightTwips);
    return QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 3 * bar;
}

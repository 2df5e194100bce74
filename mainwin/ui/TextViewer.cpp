#include "mainwin/ui/TextViewer.h"

#include <QFont>
#include <QPushButton>
#include <QResizeEvent>

#include "core/text/TextReport.h"
#include "core/ui/CenterForm.h"
#include "core/ui/PrintText.h"
#include "core/platform/Twips.h"
#include "core/draw/Fonts.h"

namespace {
constexpr int kButtonHeightTwips = 375;
}

QFont ListingFont() {
    QFont f = NamedFont(QStringLiteral("Courier New"), 8.25);
    return f;
}

TextViewer::TextViewer(QWidget* parent, const QString& name, const QString& caption, Geometry geometry)
    : QDialog(parent), m_geometry(geometry) {
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinimizeButtonHint);
    setSizeGripEnabled(true);
}

QPushButton* TextViewer::AddButton(const QString& name, const QString& caption, int widthTwips) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->resize(TwipsToPixels(widthTwips), TwipsToPixels(kButtonHeightTwips));
    return b;
}

QPushButton* TextViewer::AddSaveButton() {
    QPushButton* b = AddButton(QStringLiteral("cmdSave"), QStringLiteral("&Save"), 735);
    connect(b, &QPushButton::clicked, this, [this] { SaveTextReportCommand([this] { return ReportText(); }); });
    return b;
}

QPushButton* TextViewer::AddPrintButton() {
    QPushButton* b = AddButton(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), 735);
    connect(b, &QPushButton::clicked, this, [this] { PrintTextCommand([this] { return ReportText(); }); });
    return b;
}

QPushButton* TextViewer::AddCloseButton() {
    QPushButton* b = AddButton(QStringLiteral("cmdOK"), QStringLiteral("&OK"), 855);
    b->setDefault(true);
    connect(b, &QPushButton::clicked, this, &QDialog::accept);
    return b;
}

void TextViewer::SetControls(QWidget* text, const QList<QPushButton*>& buttonsFromRight) {
    m_text = text;
    m_buttons = buttonsFromRight;
    setMinimumSize(ClientSizeForOuterTwips(m_geometry.minWidth, m_geometry.minHeight));
    resize(ClientSizeForOuterTwips(m_geometry.width, m_geometry.height));
    ResizeControls();
    CenterForm(this);
}

QSize TextViewer::OuterSizeTwips() const {
    return {PixelsToTwips(width()) + FrameWidthTwips, PixelsToTwips(height()) + FrameHeightTwips};
}

void TextViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ResizeControls();
}

void TextViewer::ResizeControls() {
    if (!m_text || m_buttons.isEmpty()) return;
    // The minimum size is the window's own (setMinimumSize), so the inside
    // is never smaller than the rule's minimum.
    const int gap = TwipsToPixels(m_geometry.gap);
    const int w = width(), h = height();
    QPushButton* right = m_buttons.first();
    const int top = h - right->height() - gap;
    int left = w - gap;
    for (QPushButton* b : m_buttons) {
        left -= b->width();
        b->move(left, top);
        left -= gap;
    }
    m_text->setGeometry(gap, gap, std::max(0, w - 2 * gap), std::max(0, top - gap - gap));
}

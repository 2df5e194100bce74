#include "results/ui/frmPrintPreview.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <functional>

#include "core/ui/PrintText.h"
#include "core/platform/Twips.h"
#include "results/InputSummary.h"

// One page surface: the page drawn at the preview's zoom over the whole
// box, on the background of a window's inside (white paper). A click toggles
// the zoom.
class PreviewPageBox : public QWidget {
public:
    PreviewPageBox(const PreviewPages& pages, int page, QWidget* parent)
        : QWidget(parent), m_pages(pages), m_page(page) {
        setObjectName(QStringLiteral("picPage_") + QString::number(page));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
    }
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        m_pages.Render(painter, m_page, QRectF(rect()));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && clicked) clicked();
    }

private:
    const PreviewPages& m_pages;
    int m_page;
};

namespace {

constexpr int kBarHeight = 735;
constexpr int kButtonTop = 120, kButtonWidth = 840, kButtonHeight = 390;
constexpr int kScrollBarThickness = 255;
constexpr int kSmallChange = 360, kLargeChange = 1440;

// The printer's paper in whole twips.
QSizeF printerPageTwips() {
    PreviewPages probe;
    int16_t count = 0;
    PrintText(QString(), -1, &count, 1.0f, &probe);
    const QSizeF s = probe.SurfaceSizeTwips();
    return {std::round(s.width()), std::round(s.height())};
}

}  // namespace

frmPrintPreview::frmPrintPreview(const QString& tag, QWidget* parent) : QDialog(parent), m_tag(tag) {
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    picCmd = new QWidget(this);
    picCmd->setObjectName(QStringLiteral("picCmd"));
    const auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromUtf8(caption), picCmd);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect(left, kButtonTop, kButtonWidth, kButtonHeight));
        return b;
    };
    cmdClose = button("cmdClose", "&Close", 120);
    cmdPrev = button("cmdPrev", "&Prev", 1080);
    cmdNext = button("cmdNext", "&Next", 2040);
    cmdZoom = button("cmdZoom", "&Zoom", 3000);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrev, &QPushButton::clicked, this, &frmPrintPreview::PrevPage);
    connect(cmdNext, &QPushButton::clicked, this, &frmPrintPreview::NextPage);
    connect(cmdZoom, &QPushButton::clicked, this, &frmPrintPreview::ToggleZoom);

    picView = new QWidget(this);
    picView->setObjectName(QStringLiteral("picView"));
    vscPic = new QScrollBar(Qt::Vertical, this);
    vscPic->setObjectName(QStringLiteral("vscPic"));
    hscPic = new QScrollBar(Qt::Horizontal, this);
    hscPic->setObjectName(QStringLiteral("hscPic"));
    // The scroll bars count twips, as the page boxes are measured.
    for (QScrollBar* s : {vscPic, hscPic}) {
        s->setRange(0, 0);
        s->setSingleStep(kSmallChange);
        s->setPageStep(kLargeChange);
        connect(s, &QScrollBar::valueChanged, this, [this] { PositionPages(); });
    }
    vscPic->resize(TwipsToPixels(kScrollBarThickness), vscPic->height());
    hscPic->resize(hscPic->width(), TwipsToPixels(kScrollBarThickness));

    picPage.append(NewPageBox(1));
    InitPreview();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::Show(QWidget* parent, const QString& text) {
    frmPrintPreview form(text, parent);
    form.exec();
}

void frmPrintPreview::PreviewInputSummary(QWidget* parent) {
    if (!PrinterAvailable()) return;
    if (parent) parent->setCursor(Qt::WaitCursor);
    {
        frmPrintPreview form(BuildInputSummary(), parent);
        form.exec();
    }
    if (parent) parent->unsetCursor();
}

PreviewPageBox* frmPrintPreview::NewPageBox(int page) {
    auto* box = new PreviewPageBox(m_pages, page, picView);
    box->clicked = [this] { ToggleZoom(); };
    box->hide();
    return box;
}

QWidget* frmPrintPreview::PageBox(int page) const {
    return page >= 1 && page <= picPage.size() ? picPage.at(page - 1) : nullptr;
}

QWidget* frmPrintPreview::CurrentPageBox() const { return m_currentBox; }

void frmPrintPreview::InitPreview() {
    m_currentBox = picPage.first();
    m_pageCount = 1;
    m_currentPage = 1;
    m_zoom = 1.0f;
    m_fullSize = false;
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    move(s.topLeft());
    resize(s.width() - TwipsToPixels(FrameWidthTwips), s.height() - TwipsToPixels(FrameHeightTwips));
    LayoutPreview();
}

void frmPrintPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The first activation fits page 1 into the view.
    if (!m_rendered) {
        FitZoom();
        RenderPages();
    }
}

void frmPrintPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayoutPreview();
}

void frmPrintPreview::LayoutPreview() {
    // A window smaller than the bar and the scroll bars leaves the view
    // empty rather than of negative size.
    const int W = width(), H = height();
    const int bar = TwipsToPixels(kBarHeight);
    picCmd->setGeometry(0, 0, W, bar);
    const int viewHeight = std::max(0, H - bar - hscPic->height());
    const int viewWidth = std::max(0, W - vscPic->width());
    vscPic->setGeometry(W - vscPic->width(), bar, vscPic->width(), viewHeight);
    hscPic->setGeometry(0, H - hscPic->height(), viewWidth, hscPic->height());
    picView->setGeometry(0, bar, viewWidth, viewHeight);
    SetScrollRanges();
    PositionPages();
}

void frmPrintPreview::FitZoom() {
    const QSizeF page = printerPageTwips();
    if (page.width() <= 0 || page.height() <= 0) return;
    const double viewHeight = PixelsToTwips(picView->height());
    const double viewWidth = PixelsToTwips(picView->width());
    const auto fitted = static_cast<float>(std::min(viewHeight / page.height(), viewWidth / page.width()));
    // A view of no size (a minimised window) keeps the last scale.
    if (fitted > 0) m_zoom = fitted;
}

void frmPrintPreview::ClearPages() {
    // A box may be the one whose click asked for this rendering, so it goes
    // once its event is over.
    while (picPage.size() > 1) {
        PreviewPageBox* box = picPage.takeLast();
        box->hide();
        box->clicked = nullptr;
        box->deleteLater();
    }
    m_pages.Clear();
    picPage.first()->update();
    m_currentBox = picPage.first();
}

void frmPrintPreview::RenderPages() {
    ClearPages();
    int16_t count = 1;
    PrintText(m_tag, -1, &count, m_zoom, &m_pages);
    m_pageCount = std::max<int16_t>(count, 1);
    const QSizeF surface = m_pages.SurfaceSizeTwips();
    const QSize box(TwipsToPixels(surface.width()), TwipsToPixels(surface.height()));
    picPage.first()->resize(box);
    for (int page = 2; page <= m_pageCount; ++page) {
        PreviewPageBox* b = NewPageBox(page);
        b->resize(box);
        picPage.append(b);
    }
    m_currentPage = std::min(m_currentPage, m_pageCount);
    m_rendered = true;
    ShowCurrentPage();
    SetScrollRanges();
    PositionPages();
}

void frmPrintPreview::ShowCurrentPage() {
    m_currentBox->hide();
    m_currentBox = picPage.at(m_currentPage - 1);
    m_currentBox->show();
}

void frmPrintPreview::SetScrollRanges() {
    const int boxWidth = PixelsToTwips(m_currentBox->width()), boxHeight = PixelsToTwips(m_currentBox->height());
    const int viewWidth = PixelsToTwips(picView->width()), viewHeight = PixelsToTwips(picView->height());
    hscPic->setMaximum(std::max(0, boxWidth - viewWidth));
    vscPic->setMaximum(std::max(0, boxHeight - viewHeight));
    vscPic->setEnabled(viewHeight < boxHeight);
    hscPic->setEnabled(viewWidth < boxWidth);
}

void frmPrintPreview::PositionPages() {
    for (PreviewPageBox* box : picPage) {
        const int left = hscPic->isEnabled() ? -TwipsToPixels(hscPic->value()) : hscPic->width() / 2 - box->width() / 2;
        const int top = vscPic->isEnabled() ? -TwipsToPixels(vscPic->value()) : vscPic->height() / 2 - box->height() / 2;
        box->move(left, top);
    }
}

void frmPrintPreview::ToggleZoom() {
    if (m_fullSize) {
        FitZoom();
        RenderPages();
        m_fullSize = false;
    } else {
        m_zoom = 1.0f;
        RenderPages();
        m_fullSize = true;
    }
}

void frmPrintPreview::NextPage() {
    if (m_currentPage >= m_pageCount) return;
    ++m_currentPage;
    ShowCurrentPage();
}

void frmPrintPreview::PrevPage() {
    if (m_currentPage <= 1) return;
    --m_currentPage;
    ShowCurrentPage();
}

#include "toolbox/ui/frmTBTrajDetails.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/ui/CenterForm.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/TextFit.h"
#include "core/platform/Twips.h"
#include "core/ui/WaitCursor.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "results/draw/GraphLayer.h"

namespace {

// The views: which coordinate (0 x, 1 y, 2 z) runs across and which up.
constexpr int kAcross[3] = {1, 1, 0};
constexpr int kUp[3] = {2, 0, 2};
constexpr int kMinWidth = 9600;  // twips, the whole window
constexpr int kMinHeight = 7200;
constexpr int kMargin = 500;  // twips round the drawing's frame
// Left of the frame: the gap between a label and its tick, and some air.
constexpr double kLabelRoom = 200;
// Between the scale labels and an axis title, and round the titles.
constexpr double kTitleGap = 75;
constexpr double kTitleInset = 100;

// The title of a coordinate's axis (0 x along the flight line, 1 y across
// it, the way the wind carries the drops, 2 z up) with the length unit.
QString AxisTitle(int coordinate) {
    static const char* const names[3] = {"Distance along the flight line", "Downwind distance", "Height"};
    return QLatin1String(names[std::clamp(coordinate, 0, 2)]) + QStringLiteral(" (") + UnitsLabel(2) +
           QLatin1Char(')');
}

QImage WhiteImage(QSize size) {
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // 96 dpi: 15 twips to the pixel, as the controls are placed.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    return image;
}

}  // namespace

// ---------------------------------------------------------------------------
// The picture box

TrajectoryPicture::TrajectoryPicture(QWidget* parent) : QWidget(parent), m_image(WhiteImage(QSize(1, 1))) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrajectoryPicture::Clear() {
    // Sized afresh: a drawing's scales follow the box as it is now.
    m_image = WhiteImage(size());
    update();
}

void TrajectoryPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.drawImage(0, 0, m_image);
}

void TrajectoryPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = m_image.size().expandedTo(this->size());
    if (size == m_image.size()) return;
    QImage grown = WhiteImage(size);
    QPainter(&grown).drawImage(0, 0, m_image);
    m_image = std::move(grown);
}

// ---------------------------------------------------------------------------
// The window

frmTBTrajDetails::frmTBTrajDetails(QWidget* parent)
    : ToolboxWindow(QStringLiteral("frmTBTrajDetails"), QStringLiteral("Trajectory Details"), CloseRule::Unload,
                    parent) {
    // Sizable, unlike the other tools.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);

    fraTrajectories = new QGroupBox(QStringLiteral("Trajectories"), this);
    fraTrajectories->setObjectName(QStringLiteral("fraTrajectories"));
    picDrawArea = new TrajectoryPicture(fraTrajectories);
    picDrawArea->setObjectName(QStringLiteral("picDrawArea"));

    fraControl = new QGroupBox(QStringLiteral("Control"), this);
    fraControl->setObjectName(QStringLiteral("fraControl"));
    auto* lblDiam = new QLabel(QStringLiteral("Drop Size:"), fraControl);
    lblDiam->setObjectName(QStringLiteral("lblDiam"));
    txtDiam = new QLineEdit(QStringLiteral("0"), fraControl);
    txtDiam->setObjectName(QStringLiteral("txtDiam"));
    WatchTypedNumber(txtDiam, lblDiam);
    auto* lblDiamUnits = new QLabel(QStringLiteral("µm"), fraControl);
    lblDiamUnits->setObjectName(QStringLiteral("lblDiamUnits"));
    auto* lblView = new QLabel(QStringLiteral("View:"), fraControl);
    lblView->setObjectName(QStringLiteral("lblView"));
    cboView = new QComboBox(fraControl);
    cboView->setObjectName(QStringLiteral("cboView"));
    cboView->addItems({QStringLiteral("Rear"), QStringLiteral("Top"), QStringLiteral("Right")});
    {
        // The first row left to right at the designed gaps, each caption as
        // wide as its text needs (at least as designed).
        const auto caption = [](const QLabel* l, int designed) {
            return std::max(designed, PixelsToTwips(LabelWidthFor(l, {l->text()})));
        };
        int x = 120;
        const auto place = [&x](QWidget* w, int top, int width, int height, int gapAfter) {
            w->setGeometry(TwipsRect(x, top, width, height));
            x += width + gapAfter;
        };
        place(lblDiam, 300, caption(lblDiam, 900), 300, 30);
        place(txtDiam, 270, 800, 330, 70);
        place(lblDiamUnits, 300, caption(lblDiamUnits, 400), 300, 280);
        place(lblView, 300, caption(lblView, 600), 300, 50);
        place(cboView, 255, 1500, 360, 450);
        fraControl->setGeometry(TwipsRect(100, 0, std::max(5200, x), 1150));
    }
    optTransform[0] = new QRadioButton(QStringLiteral("Terrain Coordinates"), fraControl);
    optTransform[1] = new QRadioButton(QStringLiteral("Aircraft Coordinates"), fraControl);
    for (int i = 0; i < 2; ++i) {
        optTransform[i]->setObjectName(QStringLiteral("optTransform_%1").arg(i));
        optTransform[i]->setGeometry(TwipsRect(120 + 2500 * i, 700, 2450, 300));
        connect(optTransform[i], &QRadioButton::clicked, this, [this] { ClearPicture(); });
    }
    optTransform[1]->setChecked(true);
    connect(cboView, &QComboBox::activated, this, [this] { ClearPicture(); });
    connect(txtDiam, &QLineEdit::textChanged, this, [this] { ClearPicture(); });

    cmdCopy = AddButton("cmdCopy", QStringLiteral("Cop&y"));
    cmdPlot = AddButton("cmdPlot", QStringLiteral("&Plot"));
    cmdPlot->setDefault(true);
    cmdAbort = AddButton("cmdAbort", QStringLiteral("&Abort"));
    cmdAbort->setVisible(false);
    cmdOK = AddButton("cmdOK", QStringLiteral("Clos&e"));
    for (QPushButton* b : {cmdCopy, cmdPlot, cmdAbort, cmdOK}) b->resize(TwipsToPixels(1100), TwipsToPixels(375));
    connect(cmdCopy, &QPushButton::clicked, this, &frmTBTrajDetails::cmdCopy_Click);
    connect(cmdPlot, &QPushButton::clicked, this, &frmTBTrajDetails::cmdPlot_Click);
    connect(cmdAbort, &QPushButton::clicked, this, [this] { plotContinue = 0; });
    connect(cmdOK, &QPushButton::clicked, this, &ToolboxWindow::cmdOK_Click);

    setMinimumSize(ClientSizeForOuterTwips(kMinWidth, kMinHeight));
    resize(ClientSizeForOuterTwips(11400, 8400));
    PlaceControls();
    CenterForm(this);
}

void frmTBTrajDetails::ShowForResults(QWidget* opener) { ToolInstance<frmTBTrajDetails>::Load(opener)->exec(); }

void frmTBTrajDetails::resizeEvent(QResizeEvent* event) {
    ToolboxWindow::resizeEvent(event);
    PlaceControls();
}

void frmTBTrajDetails::PlaceControls() {
    const int width = PixelsToTwips(this->width());
    const int height = PixelsToTwips(this->height());
    auto twips = [](int pixels) { return PixelsToTwips(pixels); };
    const int bw = twips(cmdOK->width()), bh = twips(cmdOK->height());
    const int closeTop = height - bh - 100, closeLeft = width - bw - 100;
    cmdOK->move(TwipsToPixels(closeLeft), TwipsToPixels(closeTop));
    const int plotLeft = closeLeft - twips(cmdPlot->width()) - 100;
    cmdPlot->move(TwipsToPixels(plotLeft), TwipsToPixels(closeTop));
    cmdAbort->move(cmdPlot->pos());
    cmdCopy->move(TwipsToPixels(plotLeft - twips(cmdAbort->width()) - 100), TwipsToPixels(closeTop));

    const int controlTop = height - twips(fraControl->height()) - 100;
    fraControl->move(fraControl->x(), TwipsToPixels(controlTop));
    const int frameTop = 100, frameLeft = 100;
    const int frameHeight = std::max(controlTop - frameTop, 600);
    const int frameWidth = std::max(width - frameLeft - 100, 600);
    fraTrajectories->setGeometry(TwipsRect(frameLeft, frameTop, frameWidth, frameHeight));
    picDrawArea->setGeometry(TwipsRect(100, 200, frameWidth - 200, frameHeight - 300));
}

void frmTBTrajDetails::ClearPicture() { picDrawArea->Clear(); }

// ---------------------------------------------------------------------------
// Drawing

void frmTBTrajDetails::cmdPlot_Click() {
    if (Busy() || !TypedNumbersOk(this)) return;
    // Drops of no size have no path: an empty frame would say nothing.
    const double typed = LeadingNumber(txtDiam->text());
    if (!(typed > 0)) {
        MsgBox(FormatValue(typed) + QStringLiteral(" \u00B5m is no drop size: type the diameter of the drops to "
                                                    "follow, in \u00B5m."),
               MsgButtons::OK, MsgIcon::Exclamation);
        txtDiam->setFocus();
        return;
    }
    // Closing meanwhile stops the drawing; the window goes once it has.
    BeginBusy([this] { plotContinue = 0; });
    m_steps = 0;
    m_segments = 0;
    std::array<float, 3 * kMaxNozzles> position{}, previous{};
    std::array<int32_t, kMaxNozzles> active{};
    std::array<float, 6> limits{};
    ClearPicture();
    {
        WaitCursor wait;
        plotContinue = -1;
        cmdPlot->setVisible(false);
        cmdAbort->setVisible(true);

        float diameter = static_cast<float>(typed);
        const int view = std::clamp(cboView->currentIndex(), 0, 2);
        int32_t frame = optTransform[1]->isChecked() ? 1 : 0;
        const int nozzles = std::clamp<int>(UD.Nozzles.NumNozzles, 0, kMaxNozzles);
        for (int i = 0; i < nozzles; ++i) active[i] = 1;
        {
            EngineImage image = ToEngineImage(UD);
            Engine().tqtraj(image.data(), &diameter, &frame, limits.data(), position.data(), active.data());
            FromEngineImage(image, UD);
        }

        std::array<float, 3> increment{};
        for (int c = 0; c < 3; ++c) {
            limits[2 * c] = ToUserUnits(limits[2 * c], 2);
            limits[2 * c + 1] = ToUserUnits(limits[2 * c + 1], 2);
            GraphAutoScale(0, limits[2 * c], limits[2 * c + 1], increment[c]);
        }
        const int h = kAcross[view], v = kUp[view];
        GraphStateData drawing;
        {
            QPainter painter(&picDrawArea->Image());
            painter.setRenderHint(QPainter::TextAntialiasing);
            GraphSurface out(painter);
            out.SetFont(font());
            GraphInit(out);
            const QSizeF size = out.SizeTwips();
            // The left margin holds the vertical axis's widest label whole.
            double widest = 0;
            for (const QString& label : GraphLinearLabelTexts(limits[2 * v], limits[2 * v + 1], increment[v]))
                widest = std::max(widest, out.TextWidth(label));
            const float left = static_cast<float>(std::max<double>(kMargin, widest + kLabelRoom));
            // Below the frame the scale labels and the horizontal title;
            // the vertical title stands above the frame.
            const double textHeight = out.TextHeight();
            const float bottom = static_cast<float>(
                std::max<double>(kMargin, kGraphLabelGap + 2 * textHeight + kTitleGap + kTitleInset));
            GraphWindow(left, static_cast<float>(size.width()) - kMargin, static_cast<float>(size.height()) - bottom,
                        kMargin, limits[2 * h], limits[2 * h + 1], limits[2 * v], limits[2 * v + 1]);
            GraphAxis(0, 0, 0, increment[h], 1);
            GraphAxis(1, 0, 0, increment[v], 1);
            m_axisTitles = {AxisTitle(h), AxisTitle(v)};
            GraphText(m_axisTitles[0], 0, (GraphState.ViewLeft + GraphState.ViewRight) / 2,
                      static_cast<float>(GraphState.ViewBottom + kGraphLabelGap + textHeight + kTitleGap), 1, 2);
            GraphText(m_axisTitles[1], 0, static_cast<float>(kTitleInset),
                      static_cast<float>(GraphState.ViewTop - kTitleGap), 0, 0);
            drawing = GraphState;
            GraphState.OutputObject = nullptr;
        }
        picDrawArea->update();

        int32_t count = nozzles;
        while (plotContinue == -1 && count > 0) {
            QApplication::processEvents();
            if (plotContinue != -1) break;
            previous = position;
            Engine().tqtrgo(&count, position.data(), active.data());
            ++m_steps;
            // Every step draws with the drawing's own scales: other charts
            // may have used the graphics layer meanwhile.
            QPainter painter(&picDrawArea->Image());
            GraphSurface out(painter);
            GraphState = drawing;
            GraphState.OutputObject = &out;
            for (int i = 0; i < nozzles; ++i) {
                if (active[i] <= 0) continue;
                GraphMoveTo(1, ToUserUnits(previous[3 * i + h], 2), ToUserUnits(previous[3 * i + v], 2));
                GraphLineTo(1, ToUserUnits(position[3 * i + h], 2), ToUserUnits(position[3 * i + v], 2));
                ++m_segments;
            }
            GraphState.OutputObject = nullptr;
            picDrawArea->update();
        }
        cmdPlot->setVisible(true);
        cmdAbort->setVisible(false);
    }
    EndBusy();
}

void frmTBTrajDetails::cmdCopy_Click() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(picDrawArea->Image());
}

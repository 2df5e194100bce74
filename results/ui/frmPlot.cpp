#include "results/ui/frmPlot.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRubberBand>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <cmath>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "core/platform/Prompt.h"
#include "core/draw/Fonts.h"
#include "core/ui/CenterForm.h"
#include "core/ui/PrintText.h"
#include "core/platform/Twips.h"
#include "results/PlotData.h"
#include "results/draw/GraphLayer.h"
#include "results/draw/PlotRenderer.h"
#include "results/ui/frmPlotEditTitle.h"
#include "results/ui/frmPlotOpt.h"

// The plot area: shows its persistent image, so repainting the window
// never draws the plot again.
class PlotAreaBox : public QWidget {
public:
    explicit PlotAreaBox(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("picArea"));
        setAutoFillBackground(true);
    }
    const QImage& image() const { return m_image; }
    void setImage(QImage image) {
        m_image = std::move(image);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};

namespace {

constexpr int kBarHeight = 600;     // twips
constexpr int kDesignWidth = 7365, kDesignHeight = 5760;  // twips, outside
constexpr int kChoicesLeft = 3960, kChoicesWidth = 3090;   // twips, the selector at design size
constexpr int kMinimumOuter = 5000;  // twips, each way
// The frame's margins in the plot area, twips.
constexpr int kFrameLeft = 1500, kFrameTop = 750, kFrameRight = 500, kFrameBottom = 1000;

// The legend box: the part of the plot area's image where the legend was
// painted, so it can be grabbed and dragged.
class LegendView : public QWidget {
public:
    LegendView(const PlotAreaBox* area, QWidget* parent) : QWidget(parent), m_area(area) {
        setObjectName(QStringLiteral("picLegend"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_area->image(), geometry());
    }

private:
    const PlotAreaBox* m_area;
};

// The plots the selector offers, in its order, each when available for the
// scenario. Parts of composites, the bar layout of the total accountancy
// and the pond-integrated deposition are not offered.
constexpr uint32_t kPlotChoices[] = {
    0x8012DC00, 0x8011DF01, 0x8011DC02, 0x8011DC03, 0x8012DC04, 0x8011DF05, 0x8011DC06, 0x8011DC07, 0x8021DC0F,
    0x8021DC10, 0x8021DC11, 0x8021DC12, 0x80219C25, 0x80219C26, 0x80219C27, 0x80219C28, 0x80219C3B, 0x80219C3C,
    0x80129C13, 0x8021FF08, 0x80219C3D, 0x8021DE0A, 0x8021DE0B, 0x80219C1F, 0x8021DC0C, 0x8021DC0E, 0x8021DC0D,
    0x80219C29, 0x80219C2A, 0x80219C2B, 0x80229E14, 0x80229C20, 0x80229E19, 0x80259E1D,
};

const char* const kTitleNames[] = {"lblRunTitle", "lblPlotTitle", "lblXaxis", "lblYaxis"};
const char* const kEditorCaptions[] = {"Run Title", "Plot Title", "X axis title", "Y axis title"};

// Stored positions may come from a hand-edited settings file: whatever they
// hold, a control is placed within reach of the integer pixel range.
int Px(double twips) {
    if (!std::isfinite(twips)) return 0;
    return TwipsToPixels(std::clamp(twips, -1.0e6, 1.0e6));
}

double Tw(int pixels) { return PixelsToTwips(pixels); }

QString DisplayLines(QString caption) { return caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

}  // namespace

frmPlot::frmPlot(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPlot"));
    setWindowTitle(QStringLiteral("Plot"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    picControlBar = new QWidget(this);
    picControlBar->setObjectName(QStringLiteral("picControlBar"));
    const auto button = [this](const char* name, const QString& caption, int left, int width) {
        auto* b = new QPushButton(caption, picControlBar);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setGeometry(TwipsRect(left, 120, width, 375));
        return b;
    };
    cmdClose = button("cmdClose", QStringLiteral("&Close"), 120, 735);
    cmdOptions = button("cmdOptions", QStringLiteral("&Options"), 960, 855);
    cmdPrint = button("cmdPrint", QStringLiteral("&Print"), 1920, 855);
    cmdCopy = button("cmdCopy", QStringLiteral("Cop&y"), 2880, 855);
    cboPlotVar = new QComboBox(picControlBar);
    cboPlotVar->setObjectName(QStringLiteral("cboPlotVar"));
    cboPlotVar->setGeometry(TwipsRect(kChoicesLeft, 150, kChoicesWidth, 315));
    cboPlotVar->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    picArea = new PlotAreaBox(this);
    picPlot = new QWidget(picArea);
    picPlot->setObjectName(QStringLiteral("picPlot"));
    picPlot->hide();
    picLegend = new LegendView(picArea, picArea);
    picLegend->hide();
    for (size_t i = 0; i < m_titles.size(); ++i) {
        auto* label = new QLabel(picArea);
        label->setObjectName(QLatin1String(kTitleNames[i]));
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Window);
        label->installEventFilter(this);
        m_titles[i] = label;
    }
    picLegend->installEventFilter(this);
    picArea->installEventFilter(this);
    m_outline = new QRubberBand(QRubberBand::Rectangle, picArea);
    m_outline->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblRemoteControl = new QLabel(QStringLiteral("This label is used to control this form remotely"), this);
    lblRemoteControl->setObjectName(QStringLiteral("lblRemoteControl"));
    lblRemoteControl->move(TwipsToPixels(840), TwipsToPixels(5520));
    lblRemoteControl->hide();

    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOptions, &QPushButton::clicked, this, [this] { ShowPlotOptions(this); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmPlot::cmdPrint_Click);
    connect(cmdCopy, &QPushButton::clicked, this, &frmPlot::cmdCopy_Click);
    connect(cboPlotVar, &QComboBox::activated, this, &frmPlot::cboPlotVar_Click);
    SetPlotCommandReceiver(this, [this](const QString& command) { lblRemoteControl_Change(command); });

    const QSize minimum = ClientSizeForOuterTwips(kMinimumOuter, kMinimumOuter);
    setMinimumSize(minimum);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    resize(screen ? PlotWindowClientSize(screen->availableGeometry())
                  : ClientSizeForOuterTwips(kDesignWidth, kDesignHeight));
    // Laid out now so that the window draws its plot before it is shown.
    Form_Resize();
    Form_Load();
}

frmPlot::~frmPlot() { RemovePlotCommandReceiver(this); }

QImage frmPlot::Image() const { return picArea->image(); }

double frmPlot::AreaWidthTwips() const { return Tw(picArea->width()); }
double frmPlot::AreaHeightTwips() const { return Tw(picArea->height()); }

// ---------------------------------------------------------------------------
// Loading, layout and bringing the settings in

void frmPlot::Form_Load() {
    const QString where = QStringLiteral("Plot,Form,Load");
    RunGuarded(where, [this] { CenterForm(this); });
    RunGuarded(where, [this] {
        FillPlotChoices();
        ClickEnabled = -1;
    });
    RunGuarded(where, [this] { DataToForm(); });
}

void frmPlot::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void frmPlot::Form_Resize() {
    const QSize minimum = ClientSizeForOuterTwips(kMinimumOuter, kMinimumOuter);
    if (width() < minimum.width()) {
        resize(minimum.width(), height());
        return;
    }
    if (height() < minimum.height()) {
        resize(width(), minimum.height());
        return;
    }
    const QString where = QStringLiteral("Plot,Form,Resize");
    const int bar = TwipsToPixels(kBarHeight);
    RunGuarded(where, [&] { picControlBar->setGeometry(0, 0, width(), bar); });
    RunGuarded(where, [&] { SizePlotChoices(); });
    RunGuarded(where, [&] { picLegend->hide(); });
    RunGuarded(where, [&] { picArea->setGeometry(0, bar, width(), std::max(0, height() - bar)); });
    RunGuarded(where, [&] {
        const double w = std::round(AreaWidthTwips() - kFrameLeft - kFrameRight);
        const double h = std::round(AreaHeightTwips() - kFrameTop - kFrameBottom);
        picPlot->setGeometry(TwipsRect(kFrameLeft, kFrameTop, w, h));
    });
    RunGuarded(where, [&] { TakeFrame(); });
    RunGuarded(where, [&] { PlaceLabels(); });
    RunGuarded(where, [&] { RedrawPlot(); });
}

// The plot frame is the hidden picPlot's rectangle.
void frmPlot::TakeFrame() {
    PlotSettings& s = CurrentPlotSettings;
    s.FrameLeft = static_cast<float>(Tw(picPlot->x()));
    s.FrameRight = static_cast<float>(Tw(picPlot->x() + picPlot->width()));
    s.FrameBottom = static_cast<float>(Tw(picPlot->y() + picPlot->height()));
    s.FrameTop = static_cast<float>(Tw(picPlot->y()));
}

void frmPlot::FillPlotChoices() {
    cboPlotVar->clear();
    if ((static_cast<uint32_t>(AppState.CurrentPlot) & 0x80300000u) == 0x80300000u) {
        cboPlotVar->addItem(QStringLiteral("Toolbox"), -1);
        cboPlotVar->setCurrentIndex(0);
        LastPlotIndex = 0;
        return;
    }
    for (uint32_t code : kPlotChoices) AddPlotChoice(MakePlotCode(code));
    // Nothing is selected until the plot shown is found among the entries.
    cboPlotVar->setCurrentIndex(-1);
    LastPlotIndex = -1;
    SizePlotChoices();
}

void frmPlot::AddPlotChoice(PlotCode code) {
    if (!PlotAvailable(code)) return;
    const QString text = PlotChoiceText(code);
    if (!text.isEmpty()) cboPlotVar->addItem(text, code);
}

void frmPlot::SizePlotChoices() {
    const QFontMetrics fm(cboPlotVar->view()->font());
    int widest = 0;
    for (int i = 0; i < cboPlotVar->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(cboPlotVar->itemText(i)));
    // The list adds its frame, the entries' margins and a scroll bar.
    const int extra = 2 * cboPlotVar->view()->frameWidth() + 4 * fm.averageCharWidth() +
                      cboPlotVar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, cboPlotVar);
    cboPlotVar->view()->setMinimumWidth(widest + extra);
    // The box as wide as the style needs for that entry, as far as the strip has room.
    QStyleOptionComboBox option;
    option.initFrom(cboPlotVar);
    const int wanted = cboPlotVar->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(widest, fm.height()), cboPlotVar)
                           .width();
    const int left = TwipsToPixels(kChoicesLeft);
    const int room = picControlBar->width() - left - TwipsToPixels(120);
    const int width = std::max(TwipsToPixels(kChoicesWidth), std::min(wanted, room));
    cboPlotVar->resize(width, cboPlotVar->height());
}

void frmPlot::DataToForm() {
    const QString where = QStringLiteral("Plot,DataToForm");
    const PlotSettings& s = CurrentPlotSettings;
    const int16_t clickEnabled = ClickEnabled;
    ClickEnabled = 0;
    RunGuarded(where, [&] {
        const int found = cboPlotVar->findData(AppState.CurrentPlot);
        if (found >= 0) {
            cboPlotVar->setCurrentIndex(found);
            LastPlotIndex = static_cast<int16_t>(found);
        }
    });
    RunGuarded(where, [&] {
        setWindowTitle(s.Caption);
        m_helpContextID = s.HelpContextID;
    });
    const PlotLabel* labels[] = {&s.RunTitle, &s.PlotTitle, &s.XTitle, &s.YTitle};
    for (size_t i = 0; i < m_titles.size(); ++i) {
        RunGuarded(where, [&] {
            QLabel* label = m_titles[i];
            QFont font = label->font();
            QColor color = label->palette().color(QPalette::WindowText);
            PlotSetFont(labels[i]->Font, font, color);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, color);
            label->setPalette(palette);
        });
    }
    RunGuarded(where, [&] {
        m_captions = {s.RunTitle.Text, s.PlotTitle.Text, s.XTitle.Text + s.XUnits, s.YTitle.Text + s.YUnits};
        for (size_t i = 0; i < m_titles.size(); ++i) {
            m_titles[i]->setText(DisplayLines(m_captions[i]));
            m_titles[i]->adjustSize();
        }
    });
    RunGuarded(where, [&] { PlaceLabels(); });
    RunGuarded(where, [&] { TakeFrame(); });
    RunGuarded(where, [&] { RedrawPlot(); });
    ClickEnabled = clickEnabled;
}

// Titles stand where their stored positions put them, each by its own
// anchor, so that resizing the window keeps them in place relative to it.
void frmPlot::PlaceLabels() {
    const PlotSettings& s = CurrentPlotSettings;
    const double SW = AreaWidthTwips(), SH = AreaHeightTwips();
    const auto width = [this](Title t) { return Tw(m_titles[t]->width()); };
    const auto height = [this](Title t) { return Tw(m_titles[t]->height()); };
    const auto place = [this](Title t, double left, double top) { m_titles[t]->move(Px(left), Px(top)); };
    place(RunTitle, s.RunTitle.PosX * SW - width(RunTitle) / 2, s.RunTitle.PosY);
    place(PlotTitle, s.PlotTitle.PosX * SW - width(PlotTitle) / 2, s.PlotTitle.PosY);
    place(XTitle, s.XTitle.PosX * SW - width(XTitle) / 2, SH - s.XTitle.PosY);
    place(YTitle, s.YTitle.PosX, s.YTitle.PosY * SH - height(YTitle) / 2);
}

void frmPlot::SaveLabelPositions(const QWidget* moved) {
    PlotSettings& s = CurrentPlotSettings;
    const double SW = AreaWidthTwips(), SH = AreaHeightTwips();
    const auto left = [this](Title t) { return Tw(m_titles[t]->x()); };
    const auto top = [this](Title t) { return Tw(m_titles[t]->y()); };
    const auto centreX = [&](Title t) { return (left(t) + Tw(m_titles[t]->width()) / 2) / SW; };
    s.RunTitle.PosX = static_cast<float>(centreX(RunTitle));
    s.RunTitle.PosY = static_cast<float>(top(RunTitle));
    s.PlotTitle.PosX = static_cast<float>(centreX(PlotTitle));
    s.PlotTitle.PosY = static_cast<float>(top(PlotTitle));
    s.XTitle.PosX = static_cast<float>(centreX(XTitle));
    s.XTitle.PosY = static_cast<float>(SH - top(XTitle));
    s.YTitle.PosX = static_cast<float>(left(YTitle));
    s.YTitle.PosY = static_cast<float>((top(YTitle) + Tw(m_titles[YTitle]->height()) / 2) / SH);
    // The legend by its right margin; its width is the box as drawn. A
    // legend not shown has no place to keep: its stored one stays; nor has
    // one the renderer put in a free corner, until the user moves it.
    if (m_legendBox.isEmpty() || (m_legendAutomatic && moved != picLegend)) return;
    const double legendLeft = Tw(picLegend->x());
    s.Legend.PosX = static_cast<float>(SW - legendLeft - m_legendBox.width());
    s.Legend.PosY = static_cast<float>(Tw(picLegend->y()));
}

PlotPage frmPlot::Page() const {
    PlotPage page;
    page.AreaWidth = static_cast<float>(AreaWidthTwips());
    page.AreaHeight = static_cast<float>(AreaHeightTwips());
    PlotTitleBox* boxes[] = {&page.RunTitle, &page.PlotTitle, &page.XTitle, &page.YTitle};
    for (size_t i = 0; i < m_titles.size(); ++i) {
        const QLabel* label = m_titles[i];
        PlotTitleBox& box = *boxes[i];
        box.Caption = m_captions[i];
        box.Font = PlotFontOf(label->font(), label->palette().color(QPalette::WindowText));
        box.Left = static_cast<float>(Tw(label->x()));
        box.Top = static_cast<float>(Tw(label->y()));
        box.Width = static_cast<float>(Tw(label->width()));
        box.Height = static_cast<float>(Tw(label->height()));
    }
    page.LegendBackground = palette().color(QPalette::Window);
    return page;
}

void frmPlot::RedrawPlot() {
    QImage image(picArea->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    // 96 dpi: 15 twips to the pixel, as the window's controls are placed.
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    LegendBox legend;
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        GraphSurface out(painter, GraphSurface::Kind::Picture, palette().color(QPalette::Window));
        legend = DrawPlot(out, Page());
    }
    picArea->setImage(std::move(image));
    m_legendAutomatic = legend.Shown && legend.Automatic;
    if (legend.Shown) {
        m_legendBox = legend.Box;
        // One pixel more each way takes in the outline's right and bottom.
        const QRectF r = legend.Box;
        picLegend->setGeometry(Px(r.left()), Px(r.top()), Px(r.width()) + 1, Px(r.height()) + 1);
        picLegend->show();
        picLegend->update();
    } else {
        m_legendBox = QRectF();
        picLegend->hide();
    }
}

// ---------------------------------------------------------------------------
// Commands

void frmPlot::cboPlotVar_Click(int index) {
    if (ClickEnabled == 0 || index < 0) return;
    const PlotCode code = cboPlotVar->itemData(index).toInt();
    // What was shown, whole, in case the chosen plot cannot be set up.
    const PlotSettings shownSettings = CurrentPlotSettings;
    const PlotCode shownPlot = AppState.CurrentPlot;
    bool ready = false;
    try {
        ready = SetupPlot(code);
    } catch (const std::exception&) {
        ready = false;
    }
    if (ready) {
        LastPlotIndex = static_cast<int16_t>(index);
        lblRemoteControl_Change(QStringLiteral("replot"));
        return;
    }
    ClickEnabled = 0;
    CurrentPlotSettings = shownSettings;
    AppState.CurrentPlot = shownPlot;
    cboPlotVar->setCurrentIndex(LastPlotIndex);
    lblRemoteControl_Change(QStringLiteral("replot"));
    ClickEnabled = -1;
}

void frmPlot::lblRemoteControl_Change(const QString& command) {
    lblRemoteControl->setText(command);
    RunGuarded(QStringLiteral("Plot,RemoteControl"), [&] {
        if (command == QLatin1String("regen")) {
            LoadPlotData(AppState.CurrentPlot);
            DataToForm();
        } else if (command == QLatin1String("replot")) {
            DataToForm();
        } else if (command == QLatin1String("printdialog")) {
            PrintPlot();
        }
    });
    lblRemoteControl->setText(QString());
}

void frmPlot::cmdCopy_Click() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(Image());
}

void frmPlot::cmdPrint_Click() {
    if (PrinterAvailable()) RequestPrintDialog();
}

void frmPlot::PrintPlot() {
    int16_t from = 0, to = 0, copies = 0;
    if (!ShowPrintDialog(from, to, copies)) return;
    const PrintRequest request = CurrentPrinter();
    // A PDF file holds one copy; a printer gets one document per copy.
    const int documents = request.outputFile.isEmpty() ? std::max<int>(copies, 1) : 1;
    for (int i = 0; i < documents; ++i) {
        const std::unique_ptr<PrintTarget> target = NewPrintTarget(request);
        if (!PrintPlotOn(*target)) break;
    }
}

bool frmPlot::PrintPlotOn(PrintTarget& target) {
    PlotPage page = Page();
    // The legend is printed where the user sees it.
    if (!m_legendBox.isEmpty()) page.LegendTopLeft = m_legendBox.topLeft();
    return PrintPageOn(target, [&](QPainter& painter, const QRectF& printable) {
        const QPaintDevice* device = painter.device();
        const double width = printable.width() * 1440.0 / std::max(1, device->logicalDpiX());
        const double height = printable.height() * 1440.0 / std::max(1, device->logicalDpiY());
        const double scale = std::min({1.0, width / page.AreaWidth, height / page.AreaHeight});
        if (scale < 1.0) painter.scale(scale, scale);
        GraphSurface out(painter, GraphSurface::Kind::Printer);
        DrawPlot(out, page);
    });
}

// ---------------------------------------------------------------------------
// Titles: editing and reading back

void frmPlot::Title_DblClick(Title title) {
    PlotSettings& s = CurrentPlotSettings;
    PlotLabel* labels[] = {&s.RunTitle, &s.PlotTitle, &s.XTitle, &s.YTitle};
    if (EditLabel(*labels[title], QLatin1String(kEditorCaptions[title]))) DataToForm();
}

bool frmPlot::EditLabel(PlotLabel& label, const QString& caption) {
    frmPlotEditTitle editor(this);
    editor.setWindowTitle(caption);
    editor.SetCaption(label.Text);

    const PlotFont& in = label.Font;
    QFont font = editor.PreviewFont();
    bool handedIn = true;
    if (in.Name.trimmed().isEmpty())
        handedIn = false;
    else
        SetFontFamily(font, in.Name);
    if (in.Size > 0 && std::isfinite(in.Size))
        font.setPointSizeF(in.Size);
    else
        handedIn = false;
    font.setBold(in.Bold != 0);
    font.setItalic(in.Italic != 0);
    font.setUnderline(in.Underline != 0);
    font.setStrikeOut(in.Strikethru != 0);
    editor.SetPreviewFont(font);
    if (in.Color >= 0 && in.Color <= 0xFFFFFF)
        editor.SetPreviewColor(ColorFromRgb(in.Color));
    else
        handedIn = false;
    if (!handedIn)
        MsgBox(QStringLiteral("Could not set label font to \"") + in.Name +
                   QStringLiteral("\".\rTry selecting a TrueType font instead."),
               MsgButtons::OK, MsgIcon::Exclamation);

    editor.exec();
    if (editor.Tag() != QLatin1String("True")) return false;
    label.Text = editor.Caption();
    const int16_t transparent = label.Font.Transparent;
    label.Font = PlotFontOf(editor.PreviewFont(), editor.PreviewColor());
    label.Font.Transparent = transparent;
    CurrentPlotSettings.Changed = -1;
    return true;
}

void frmPlot::FormToData() {
    PlotSettings& s = CurrentPlotSettings;
    PlotLabel* labels[] = {&s.RunTitle, &s.PlotTitle, &s.XTitle, &s.YTitle};
    for (size_t i = 0; i < m_titles.size(); ++i) {
        const QLabel* label = m_titles[i];
        labels[i]->Text = m_captions[i];
        const int16_t transparent = labels[i]->Font.Transparent;
        labels[i]->Font = PlotFontOf(label->font(), label->palette().color(QPalette::WindowText));
        labels[i]->Font.Transparent = transparent;
    }
    SaveLabelPositions();
}

// ---------------------------------------------------------------------------
// The mouse: double-clicks and dragging

bool frmPlot::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    const auto title = std::find(m_titles.begin(), m_titles.end(), widget);
    const bool isTitle = title != m_titles.end();
    const bool movable = isTitle || widget == picLegend;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (isTitle) {
            Title_DblClick(static_cast<Title>(title - m_titles.begin()));
            return true;
        }
        if (widget == picArea) {
            ShowPlotOptions(this);
            return true;
        }
        break;
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!(mouse->buttons() & Qt::LeftButton)) break;
        if (m_dragged) {
            MoveOutline(mouse->globalPosition().toPoint());
            return true;
        }
        if (movable) {
            StartDrag(widget, mouse->position().toPoint());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_dragged && mouse->button() == Qt::LeftButton) {
            Drop(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmPlot::StartDrag(QWidget* object, const QPoint& within) {
    CurrentPlotSettings.Changed = -1;
    DragOffsetX = static_cast<float>(Tw(within.x()));
    DragOffsetY = static_cast<float>(Tw(within.y()));
    m_dragged = object;
    m_outline->setGeometry(object->geometry());
    m_outline->show();
    m_outline->raise();
}

void frmPlot::MoveOutline(const QPoint& globalPos) {
    const QPoint at = picArea->mapFromGlobal(globalPos);
    m_outline->move(at.x() - Px(DragOffsetX), at.y() - Px(DragOffsetY));
}

void frmPlot::Drop(const QPoint& globalPos) {
    QWidget* object = m_dragged;
    m_dragged = nullptr;
    m_outline->hide();
    const float offsetX = DragOffsetX, offsetY = DragOffsetY;
    DragOffsetX = 0;
    DragOffsetY = 0;
    // The plot area, a title or the legend takes the drop; anything else
    // (the command strip, another window) ends the drag where it began.
    QWidget* target = QApplication::widgetAt(globalPos);
    if (!target || (target != picArea && !picArea->isAncestorOf(target))) return;
    const QPoint at = picArea->mapFromGlobal(globalPos);
    object->move(Px(Tw(at.x()) - offsetX), Px(Tw(at.y()) - offsetY));
    SaveLabelPositions(object);
    RedrawPlot();
}

// ---------------------------------------------------------------------------

QSize PlotWindowClientSize(const QRect& available) {
    const QSize design = ClientSizeForOuterTwips(kDesignWidth, kDesignHeight);
    if (available.width() <= 0 || available.height() <= 0) return design;
    int height = available.height() * 3 / 4;
    int width = std::min(available.width() * 3 / 5, height * 8 / 5);
    width = std::max(width, design.width());
    height = std::max(height, design.height());
    // The window's frame comes on top of its inside.
    width = std::min(width, available.width() - TwipsToPixels(FrameWidthTwips));
    height = std::min(height, available.height() - TwipsToPixels(FrameHeightTwips));
    return {width, height};
}

QString PlotChoiceText(PlotCode code) {
    QString title, xTitle, yTitle;
    int32_t helpId = 0;
    if (!GetPlotInfo(code, false, title, xTitle, yTitle, helpId)) return {};
    switch (static_cast<uint32_t>(code)) {
    case 0x8012DC00u:
    case 0x8012DC04u: return title + QStringLiteral(" - All DSDs");
    case 0x8011DF01u:
        if (PlotAvailable(MakePlotCode(0x8012DC00u))) return title + QStringLiteral(" DSD 1");
        break;
    case 0x8011DF05u:
        if (PlotAvailable(MakePlotCode(0x8012DC04u))) return title + QStringLiteral(" DSD 1");
        break;
    default: break;
    }
    return title;
}

void ShowPlot(PlotCode code) {
    const QString where = QStringLiteral("ShowPlot");
    bool ready = false;
    RunGuarded(where, [&] { ready = SetupPlot(code); });
    if (!ready) return;
    RunGuarded(where, [] {
        frmPlot form;
        form.exec();
    });
}

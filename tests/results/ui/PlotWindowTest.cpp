// The plot window after a real run: the selector, switching plots and the
// fall-back of a refused pick, the anchors of titles and legend across
// window sizes, dragging, the title editor, the command channel, Copy,
// printing, and ShowPlot for the View menu, toolbox plots and a caller that
// fills the curves itself.
#include <QAbstractItemView>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include "core/platform/Twips.h"
#include "results/PlotCodes.h"
#include "results/draw/PlotRenderer.h"
#include "results/ui/PlotRunFixture.h"
#include "results/ui/frmPlot.h"
#include "results/ui/frmPlotEditTitle.h"
#include "support/RecordingSurface.h"

namespace {

// The selector's plots in their order.
const std::vector<uint32_t> kAllChoices = {
    0x8012DC00, 0x8011DF01, 0x8011DC02, 0x8011DC03, 0x8012DC04, 0x8011DF05, 0x8011DC06, 0x8011DC07, 0x8021DC0F,
    0x8021DC10, 0x8021DC11, 0x8021DC12, 0x80219C25, 0x80219C26, 0x80219C27, 0x80219C28, 0x80219C3B, 0x80219C3C,
    0x80129C13, 0x8021FF08, 0x80219C3D, 0x8021DE0A, 0x8021DE0B, 0x80219C1F, 0x8021DC0C, 0x8021DC0E, 0x8021DC0D,
    0x80219C29, 0x80219C2A, 0x80219C2B, 0x80229E14, 0x80229C20, 0x80229E19, 0x80259E1D,
};

std::vector<uint32_t> AllBut(std::initializer_list<uint32_t> left) {
    std::vector<uint32_t> codes;
    for (uint32_t c : kAllChoices)
        if (std::find(left.begin(), left.end(), c) == left.end()) codes.push_back(c);
    return codes;
}

constexpr uint32_t kDeposition = 0x8021FF08;
constexpr uint32_t kTimeAccountancy = 0x80229E14;
constexpr uint32_t kInitialDSD1 = 0x8011DF01;
constexpr uint32_t kHeightAloft = 0x80219E1A;  // a part of a composite: not in the selector
constexpr uint32_t kSprayBlockDetails = 0x80319C37;
constexpr uint32_t kDepositionAssessment = 0x8031FF34;

// A mouse event sent straight to a widget, at a point in its coordinates.
void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(at), QPointF(w->mapTo(w->window(), at)), QPointF(w->mapToGlobal(at)), button,
                  buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Presses the left button at from, starts dragging there, moves to to and
// releases there, all in the coordinates of the object pressed.
void Drag(QWidget* object, QPoint from, QPoint to) {
    Mouse(object, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    Mouse(object, QEvent::MouseMove, from, Qt::NoButton, Qt::LeftButton);
    Mouse(object, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Mouse(object, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Mouse(object, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

void DoubleClick(QWidget* w) {
    const QPoint at(w->width() / 2, w->height() / 2);
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QString CatalogueTitle(uint32_t code, bool multiLine) {
    QString title, x, y;
    int32_t help = 0;
    GetPlotInfo(MakePlotCode(code), multiLine, title, x, y, help);
    return title;
}

// A print document drawn into an image of a page size (inches) at 300 dpi.
constexpr double kPrintDpi = 300;
constexpr double kPixelsPerTwip = kPrintDpi / 1440;

class ImageTarget final : public PrintTarget {
public:
    ImageTarget(double widthInches, double heightInches, int* documents = nullptr, bool failAtEnd = false)
        : m_image(static_cast<int>(widthInches * kPrintDpi), static_cast<int>(heightInches * kPrintDpi),
                  QImage::Format_RGB32),
          m_documents(documents),
          m_failAtEnd(failAtEnd) {
        m_image.setDotsPerMeterX(static_cast<int>(std::lround(kPrintDpi / 0.0254)));
        m_image.setDotsPerMeterY(static_cast<int>(std::lround(kPrintDpi / 0.0254)));
        m_image.fill(Qt::white);
    }
    TextPageGeometry Geometry() const override { return {}; }
    QPainter* Begin() override {
        m_painter.begin(&m_image);
        return &m_painter;
    }
    QRectF PrintableArea() const override { return QRectF(m_image.rect()); }
    bool NewPage() override { return false; }
    bool End() override {
        if (m_documents) ++*m_documents;
        m_painter.end();
        return !m_failAtEnd;
    }
    void Abort() override {
        if (m_painter.isActive()) m_painter.end();
    }
    int ErrorNumber() const override { return 482; }
    QString ErrorDescription() const override { return QStringLiteral("Printer error"); }
    const QImage& image() const { return m_image; }

private:
    QImage m_image;
    QPainter m_painter;
    int* m_documents;
    bool m_failAtEnd;
};

// The dark pixels of column x of an image.
int DarkInColumn(const QImage& image, int x) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

// The right-most and bottom-most dark pixels of an image.
QPoint DarkExtent(const QImage& image) {
    QPoint extent(-1, -1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                extent.setX(std::max(extent.x(), x));
                extent.setY(std::max(extent.y(), y));
            }
    return extent;
}

class PlotWindowTest : public PlotRunTest {
protected:
    std::unique_ptr<frmPlot> Open(uint32_t code) {
        EXPECT_TRUE(SetupPlot(MakePlotCode(code))) << std::hex << code;
        auto w = std::make_unique<frmPlot>();
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }
    static QComboBox* Selector(frmPlot* w) { return Child<QComboBox>(w, QStringLiteral("cboPlotVar")); }
    static QLabel* Title(frmPlot* w, const char* name) { return Child<QLabel>(w, QLatin1String(name)); }
    static QWidget* Area(frmPlot* w) { return Child<QWidget>(w, QStringLiteral("picArea")); }
    static QWidget* Legend(frmPlot* w) { return Child<QWidget>(w, QStringLiteral("picLegend")); }
};

}  // namespace

TEST_F(PlotWindowTest, SelectorListsThePlotsOfferedInTheirOrder) {
    struct Case {
        const char* name;
        int16_t tier;
        std::vector<int16_t> slots;
        std::vector<uint32_t> expected;
    };
    const Case cases[] = {
        {"tier 1", 1, {0}, {0x8011DF01, 0x8011DF05, 0x8021FF08}},
        {"tier 1, three slots", 1, {0, 1, 2}, {0x8011DF01, 0x8011DF05, 0x8021FF08}},
        {"tier 2",
         2,
         {0},
         {0x8011DF01, 0x8011DF05, 0x8021FF08, 0x8021DE0A, 0x8021DE0B, 0x80229E14, 0x80229E19, 0x80259E1D}},
        {"tier 2, two slots",
         2,
         {1, 0},
         {0x8011DF01, 0x8011DF05, 0x8021FF08, 0x8021DE0A, 0x8021DE0B, 0x80229E14, 0x80229E19, 0x80259E1D}},
        {"tier 3, slot 1", 3, {0, 0}, AllBut({0x8012DC00, 0x8011DC02, 0x8011DC03, 0x8012DC04, 0x8011DC06, 0x8011DC07})},
        {"tier 3, slot 2", 3, {1}, AllBut({0x8012DC00, 0x8011DF01, 0x8011DC03, 0x8012DC04, 0x8011DF05, 0x8011DC07})},
        {"tier 3, slots 1 and 3", 3, {0, 2, 0}, AllBut({0x8011DC02, 0x8011DC06})},
        {"tier 3, all slots", 3, {2, 1, 0}, kAllChoices},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UD.Tier = c.tier;
        UD.Nozzles.NumNozzles = 0;
        for (int16_t s : c.slots) UD.Nozzles.NozzleType[UD.Nozzles.NumNozzles++] = s;
        AppState.CurrentPlot = 0;
        auto w = Open(kDeposition);
        QComboBox* list = Selector(w.get());
        EXPECT_EQ(Entries(list), c.expected);
        // Each entry reads as its plot's title, and no two read alike.
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->itemText(i);
            EXPECT_TRUE(texts.last().startsWith(CatalogueTitle(c.expected[static_cast<size_t>(i)], false)))
                << texts.last().toStdString();
        }
        EXPECT_EQ(texts.removeDuplicates(), 0) << texts.join(QStringLiteral(", ")).toStdString();
        // The plot shown is selected.
        ASSERT_GE(list->currentIndex(), 0);
        EXPECT_EQ(list->currentData().toUInt(), kDeposition);
    }
}

TEST_F(PlotWindowTest, SelectorNamesTheInitialDistributionsApartAndShowsEveryEntryWhole) {
    struct Case {
        const char* name;
        std::vector<int16_t> slots;
        std::vector<std::pair<uint32_t, const char*>> texts;
    };
    const Case cases[] = {
        {"one slot", {0}, {{0x8011DF01, "Incremental Volume Fraction"}, {0x8011DF05, "Cumulative Volume Fraction"}}},
        {"slots 1 and 3",
         {0, 2},
         {{0x8012DC00, "Incremental Volume Fraction - All DSDs"},
          {0x8011DF01, "Incremental Volume Fraction DSD 1"},
          {0x8011DC03, "Incremental Volume Fraction DSD 3"},
          {0x8012DC04, "Cumulative Volume Fraction - All DSDs"},
          {0x8011DF05, "Cumulative Volume Fraction DSD 1"}}},
    };
    UD.Tier = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UD.Nozzles.NumNozzles = 0;
        for (int16_t slot : c.slots) UD.Nozzles.NozzleType[UD.Nozzles.NumNozzles++] = slot;
        auto w = Open(kDeposition);
        QComboBox* list = Selector(w.get());
        for (const auto& [code, text] : c.texts) {
            const int i = list->findData(static_cast<int>(code));
            ASSERT_GE(i, 0) << std::hex << code;
            EXPECT_EQ(list->itemText(i), QString::fromUtf8(text));
        }
        // The window's own title stays the catalogue's.
        Choose(list, list->findData(static_cast<int>(0x8011DF01)));
        EXPECT_EQ(CurrentPlotSettings.PlotTitle.Text, QStringLiteral("Incremental Volume Fraction"));

        // The open list is wide enough for its longest entry, whatever the box's width.
        list->showPopup();
        const QFontMetrics fm(list->view()->font());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_GE(list->view()->viewport()->width(), fm.horizontalAdvance(list->itemText(i)) + 8)
                << list->itemText(i).toStdString();
        list->hidePopup();
    }
}

TEST_F(PlotWindowTest, SwitchingKeepsTheStylingAndRenewsTheTitles) {
    auto w = Open(kDeposition);
    PlotSettings& s = CurrentPlotSettings;
    s.PlotTitle.Text = QStringLiteral("Edited in the window");
    s.PlotTitle.Font.Size = 14;
    s.PlotTitle.Font.Italic = -1;
    s.PlotTitle.PosX = 0.4f;
    s.PlotTitle.PosY = 650;
    s.YTitle.PosX = 300;
    s.DataColor[0] = 0x00FF00;
    s.DataStyle[0] = 2;
    s.Legend.PosX = 900;
    s.Legend.Font.Name = QStringLiteral("Arial");
    s.XScaleFont.Size = 12;
    const PlotSettings before = s;

    QComboBox* list = Selector(w.get());
    const int index = list->findData(MakePlotCode(kTimeAccountancy));
    ASSERT_GE(index, 0);
    Choose(list, index);

    EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), kTimeAccountancy);
    EXPECT_EQ(list->currentIndex(), index);
    // Titles come anew from the catalogue.
    EXPECT_EQ(s.PlotTitle.Text, CatalogueTitle(kTimeAccountancy, true));
    EXPECT_EQ(w->windowTitle(), s.Caption);
    EXPECT_EQ(Title(w.get(), "lblPlotTitle")->text(), s.PlotTitle.Text);
    EXPECT_TRUE(Title(w.get(), "lblYaxis")->text().contains(QLatin1Char('\n'))) << "the Y title's lines";
    // Fonts, places, colours, styles and the legend stay.
    EXPECT_EQ(s.PlotTitle.Font, before.PlotTitle.Font);
    EXPECT_EQ(s.PlotTitle.PosX, before.PlotTitle.PosX);
    EXPECT_EQ(s.PlotTitle.PosY, before.PlotTitle.PosY);
    EXPECT_EQ(s.YTitle.PosX, before.YTitle.PosX);
    EXPECT_EQ(s.DataColor, before.DataColor);
    EXPECT_EQ(s.DataStyle, before.DataStyle);
    EXPECT_EQ(s.Legend, before.Legend);
    EXPECT_EQ(s.XScaleFont, before.XScaleFont);
    EXPECT_TRUE(Title(w.get(), "lblPlotTitle")->font().italic());
    // The four parts of the composite are drawn: the first in green.
    EXPECT_GT(CountColor(w->Image(), QColor(0, 255, 0), 60), 20);
}

TEST_F(PlotWindowTest, ARefusedPickLeavesThePlotShownBefore) {
    struct Case {
        const char* name;
        uint32_t shown;
        bool hasEntry;
    };
    const Case cases[] = {{"a plot of the selector", kInitialDSD1, true},
                          {"a plot without an entry", kHeightAloft, false}};
    int asked = 0;
    SetCalculateQuery([&] {
        ++asked;
        return false;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RD = *s_rd;
        auto w = Open(c.shown);
        QComboBox* list = Selector(w.get());
        const int shownIndex = list->currentIndex();
        EXPECT_EQ(shownIndex >= 0, c.hasEntry);
        const PlotSettings before = CurrentPlotSettings;
        const QString caption = w->windowTitle();
        const std::vector<float> curve = PlotCurves[0].Y;

        // The results are gone; the user declines to calculate.
        InitResults(RD);
        asked = 0;
        Choose(list, list->findData(MakePlotCode(kDeposition)));
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(list->currentIndex(), shownIndex);
        EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), c.shown);
        EXPECT_EQ(CurrentPlotSettings, before);
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(Title(w.get(), "lblPlotTitle")->text(), before.PlotTitle.Text);
        EXPECT_EQ(PlotCurves[0].Y, curve);
    }
}

TEST_F(PlotWindowTest, TitlesAndLegendKeepTheirAnchorsAcrossWindowSizes) {
    PlotSettings& s = CurrentPlotSettings;
    s.RunTitle.PosX = 0.3f;
    s.RunTitle.PosY = 150;
    s.PlotTitle.PosY = 500;
    s.XTitle.PosX = 0.6f;
    s.XTitle.PosY = 700;
    s.YTitle.PosX = 300;
    s.YTitle.PosY = 0.6f;
    s.Legend.PosX = 1000;
    s.Legend.PosY = 1200;
    auto w = Open(kDeposition);
    const PlotSettings stored = s;

    // Window sizes, outer, in twips.
    const QSize sizes[] = {{7365, 5760}, {12000, 9000}, {5000, 5000}, {15000, 5200}, {5200, 11000}};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        const QSize client = ClientSizeForOuterTwips(size.width(), size.height());
        w->resize(client);
        ASSERT_TRUE(WaitFor([&] { return w->size() == client; }));
        const double SW = PixelsToTwips(Area(w.get())->width());
        const double SH = PixelsToTwips(Area(w.get())->height());
        const auto geometry = [&](const char* name) {
            const QRect r = Title(w.get(), name)->geometry();
            return QRectF(PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height()));
        };
        const double tolerance = 15;  // one pixel
        const QRectF run = geometry("lblRunTitle"), plot = geometry("lblPlotTitle");
        const QRectF x = geometry("lblXaxis"), y = geometry("lblYaxis");
        EXPECT_NEAR(run.center().x(), stored.RunTitle.PosX * SW, tolerance);
        EXPECT_NEAR(run.top(), stored.RunTitle.PosY, tolerance);
        EXPECT_NEAR(plot.center().x(), stored.PlotTitle.PosX * SW, tolerance);
        EXPECT_NEAR(plot.top(), stored.PlotTitle.PosY, tolerance);
        EXPECT_NEAR(x.center().x(), stored.XTitle.PosX * SW, tolerance);
        EXPECT_NEAR(SH - x.top(), stored.XTitle.PosY, tolerance);
        EXPECT_NEAR(y.left(), stored.YTitle.PosX, tolerance);
        EXPECT_NEAR(y.center().y(), stored.YTitle.PosY * SH, tolerance);
        QWidget* legend = Legend(w.get());
        ASSERT_FALSE(legend->isHidden());
        EXPECT_NEAR(SW - PixelsToTwips(legend->x() + legend->width() - 1), stored.Legend.PosX, 2 * tolerance);
        EXPECT_NEAR(PixelsToTwips(legend->y()), stored.Legend.PosY, tolerance);
        // The frame keeps its margins, to the pixel.
        EXPECT_EQ(s.FrameLeft, 1500);
        EXPECT_EQ(s.FrameTop, 750);
        EXPECT_NEAR(s.FrameRight, SW - 500, tolerance);
        EXPECT_NEAR(s.FrameBottom, SH - 1000, tolerance);
        // Resizing stores nothing.
        EXPECT_EQ(s.RunTitle, stored.RunTitle);
        EXPECT_EQ(s.Legend, stored.Legend);
        EXPECT_EQ(s.Changed, 0);
    }
}

TEST_F(PlotWindowTest, TheWindowOpensAtAComfortableShareOfTheScreen) {
    struct Case {
        QRect available;
        QSize inside;
    };
    const Case cases[] = {
        {{0, 0, 1366, 728}, {819, 546}},     // a laptop screen under a panel
        {{0, 0, 1920, 1040}, {1152, 780}},
        {{0, 0, 3440, 1400}, {1680, 1050}},  // a wide screen: no wider than 1.6 times the height
        {{0, 0, 800, 600}, {483, 450}},      // never below the design size
        {{0, 0, 400, 300}, {392, 269}},      // nor beyond the screen
        {{}, {483, 353}},                    // no screen known: the design size
    };
    for (const Case& c : cases) EXPECT_EQ(PlotWindowClientSize(c.available), c.inside) << c.available.width();

    auto w = Open(kDeposition);
    EXPECT_EQ(w->size(), PlotWindowClientSize(w->screen()->availableGeometry()));
}

TEST_F(PlotWindowTest, TheWindowNeverGoesBelowFiveThousandTwips) {
    auto w = Open(kDeposition);
    const QSize minimum = ClientSizeForOuterTwips(5000, 5000);
    const QSize asked[] = {{3000, 9000}, {9000, 2000}, {1000, 1000}};
    for (const QSize& a : asked) {
        w->resize(ClientSizeForOuterTwips(a.width(), a.height()));
        QApplication::processEvents();
        EXPECT_GE(w->width(), minimum.width()) << a.width();
        EXPECT_GE(w->height(), minimum.height()) << a.height();
    }
}

TEST_F(PlotWindowTest, DraggingStoresThePositionsAndMarksTheSettingsChanged) {
    auto w = Open(kDeposition);
    PlotSettings& s = CurrentPlotSettings;
    const double SW = PixelsToTwips(Area(w.get())->width());
    const double SH = PixelsToTwips(Area(w.get())->height());

    struct Case {
        const char* object;
        QPoint move;  // pixels
    };
    const Case cases[] = {{"lblRunTitle", {40, 10}},
                          {"lblPlotTitle", {-30, 25}},
                          {"lblXaxis", {20, -35}},
                          {"lblYaxis", {15, -40}},
                          {"picLegend", {-60, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        s.Changed = 0;
        QWidget* object = Child<QWidget>(w.get(), QLatin1String(c.object));
        const QRect before = object->geometry();
        const QPoint grip(4, 3);
        // Dropped on itself or beside it, the object moves with the mouse.
        Drag(object, grip, grip + c.move);
        EXPECT_EQ(s.Changed, -1);
        const QRect after = object->geometry();
        EXPECT_EQ(after.topLeft(), before.topLeft() + c.move);
        const double left = PixelsToTwips(after.x()), top = PixelsToTwips(after.y());
        const double width = PixelsToTwips(after.width()), height = PixelsToTwips(after.height());
        const QString name = QLatin1String(c.object);
        if (name == QLatin1String("lblRunTitle")) {
            EXPECT_FLOAT_EQ(s.RunTitle.PosX, static_cast<float>((left + width / 2) / SW));
            EXPECT_FLOAT_EQ(s.RunTitle.PosY, static_cast<float>(top));
        } else if (name == QLatin1String("lblPlotTitle")) {
            EXPECT_FLOAT_EQ(s.PlotTitle.PosX, static_cast<float>((left + width / 2) / SW));
            EXPECT_FLOAT_EQ(s.PlotTitle.PosY, static_cast<float>(top));
        } else if (name == QLatin1String("lblXaxis")) {
            EXPECT_FLOAT_EQ(s.XTitle.PosX, static_cast<float>((left + width / 2) / SW));
            EXPECT_FLOAT_EQ(s.XTitle.PosY, static_cast<float>(SH - top));
        } else if (name == QLatin1String("lblYaxis")) {
            EXPECT_FLOAT_EQ(s.YTitle.PosX, static_cast<float>(left));
            EXPECT_FLOAT_EQ(s.YTitle.PosY, static_cast<float>((top + height / 2) / SH));
            EXPECT_TRUE(LegendAtDefaultPlace(s.Legend)) << "a legend the renderer placed stays its choice";
        } else {
            // The box's right margin and top; the redraw put it there again.
            EXPECT_NEAR(s.Legend.PosX, SW - left - PixelsToTwips(after.width() - 1), 15.0);
            EXPECT_FLOAT_EQ(s.Legend.PosY, static_cast<float>(top));
        }
    }
    // The positions survive a resize.
    const PlotSettings stored = s;
    w->resize(w->size() + QSize(60, 40));
    ASSERT_TRUE(WaitFor([&] { return PixelsToTwips(Area(w.get())->width()) == SW + 900; }));
    EXPECT_EQ(s.PlotTitle, stored.PlotTitle);
    EXPECT_EQ(s.Legend, stored.Legend);
}

TEST_F(PlotWindowTest, ADragEndingOffThePlotAreaMovesNothingYetMarksTheSettingsChanged) {
    auto w = Open(kDeposition);
    QLabel* title = Title(w.get(), "lblPlotTitle");
    const QRect before = title->geometry();
    const PlotLabel stored = CurrentPlotSettings.PlotTitle;
    // Up onto the command strip.
    const QPoint onStrip = title->mapFrom(w.get(), QPoint(w->width() - 10, 10));
    Drag(title, QPoint(3, 3), onStrip);
    EXPECT_EQ(title->geometry(), before);
    EXPECT_EQ(CurrentPlotSettings.PlotTitle, stored);
    EXPECT_EQ(CurrentPlotSettings.Changed, -1);

    // A slight move dropped where the drag began changes no position, yet
    // marks the settings changed; the object follows the mouse from there.
    CurrentPlotSettings.Changed = 0;
    Mouse(title, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    Mouse(title, QEvent::MouseMove, {4, 3}, Qt::NoButton, Qt::LeftButton);
    Mouse(title, QEvent::MouseButtonRelease, {4, 3}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(CurrentPlotSettings.Changed, -1);
    EXPECT_EQ(title->geometry(), before);
    Mouse(title, QEvent::MouseButtonPress, {3, 3}, Qt::LeftButton, Qt::LeftButton);
    Mouse(title, QEvent::MouseMove, {4, 3}, Qt::NoButton, Qt::LeftButton);
    Mouse(title, QEvent::MouseButtonRelease, {2, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(title->geometry(), before.translated(-2, 2));
}

TEST_F(PlotWindowTest, TheTitleEditorAcceptsOrLeavesEverythingAsItWas) {
    auto w = Open(kDeposition);
    PlotSettings& s = CurrentPlotSettings;
    s.RunTitle.Font.Transparent = 1;
    s.RunTitle.Font.Bold = 1;  // any non-zero flag is set

    // Ways to leave without accepting: nothing changes.
    const std::function<void(QWidget*)> leaves[] = {
        [](QWidget* d) {
            QTest::keyClicks(Child<QPlainTextEdit>(d, QStringLiteral("txtTitle")), QStringLiteral("Lost"));
            Child<QPushButton>(d, QStringLiteral("cmdCancel"))->click();
        },
        [](QWidget* d) {
            QTest::keyClicks(Child<QPlainTextEdit>(d, QStringLiteral("txtTitle")), QStringLiteral("Lost"));
            QTest::keyClick(Child<QPlainTextEdit>(d, QStringLiteral("txtTitle")), Qt::Key_Escape);
        },
        [](QWidget* d) {
            QTest::keyClicks(Child<QPlainTextEdit>(d, QStringLiteral("txtTitle")), QStringLiteral("Lost"));
            d->close();
        },
    };
    for (const auto& leave : leaves) {
        const PlotSettings before = s;
        const QImage image = w->Image();
        QString caption;
        WhenModal([&](QWidget* d) {
            caption = d->windowTitle();
            leave(d);
        });
        DoubleClick(Title(w.get(), "lblRunTitle"));
        EXPECT_EQ(caption, QStringLiteral("Run Title"));
        EXPECT_EQ(s, before);
        EXPECT_EQ(w->Image(), image);
    }

    // OK: the text typed over the old one, a line break, a font and colour.
    FontChoice font;
    font.family = QStringLiteral("Arial");
    font.pointSize = 12;
    font.italic = true;
    font.color = 255;
    Script().answerFont(true, font);
    WhenModal([&](QWidget* d) {
        auto* text = Child<QPlainTextEdit>(d, QStringLiteral("txtTitle"));
        QTest::keyClicks(text, QStringLiteral("First line"));
        QTest::keyClick(text, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(text, QStringLiteral("second"));
        Child<QPushButton>(d, QStringLiteral("cmdFont"))->click();
        EXPECT_EQ(Child<QLabel>(d, QStringLiteral("lblData"))->text(), QStringLiteral("First line\nsecond"));
        QTest::keyClick(text, Qt::Key_Return);
    });
    const PlotLabel before = s.RunTitle;
    DoubleClick(Title(w.get(), "lblRunTitle"));
    ASSERT_EQ(Script().prompts().size(), 1);
    const FontChoice& preset = Script().prompts()[0].font;
    EXPECT_EQ(preset.family, QStringLiteral("Times New Roman"));
    EXPECT_TRUE(preset.bold) << "a flag of 1 shows as set";
    EXPECT_EQ(s.RunTitle.Text, QStringLiteral("First line\r\nsecond"));
    EXPECT_EQ(s.RunTitle.Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(s.RunTitle.Font.Size, 12.0f);
    EXPECT_EQ(s.RunTitle.Font.Bold, 0);
    EXPECT_EQ(s.RunTitle.Font.Italic, -1);
    EXPECT_EQ(s.RunTitle.Font.Color, 255);
    EXPECT_EQ(s.RunTitle.Font.Transparent, 1);
    EXPECT_EQ(s.RunTitle.PosX, before.PosX);
    EXPECT_EQ(s.RunTitle.PosY, before.PosY);
    EXPECT_EQ(s.Changed, -1);
    EXPECT_EQ(Title(w.get(), "lblRunTitle")->text(), QStringLiteral("First line\nsecond"));
    // The new title is drawn in red.
    EXPECT_GT(CountColor(w->Image(), Qt::red, 60), 20);
}

TEST_F(PlotWindowTest, OkWithoutAChangeStillMarksAndAnEmptyTitleDrawsNothing) {
    auto w = Open(kDeposition);
    PlotSettings& s = CurrentPlotSettings;
    const PlotLabel before = s.XTitle;
    WhenModal([](QWidget* d) { Child<QPushButton>(d, QStringLiteral("cmdOK"))->click(); });
    DoubleClick(Title(w.get(), "lblXaxis"));
    EXPECT_EQ(s.Changed, -1);
    EXPECT_EQ(s.XTitle, before);

    const QImage withTitle = w->Image();
    WhenModal([](QWidget* d) {
        auto* text = Child<QPlainTextEdit>(d, QStringLiteral("txtTitle"));
        QTest::keyClick(text, Qt::Key_Delete);  // the selected text goes
        QTest::keyClick(text, Qt::Key_Return);
    });
    DoubleClick(Title(w.get(), "lblPlotTitle"));
    EXPECT_TRUE(s.PlotTitle.Text.isEmpty());
    EXPECT_TRUE(Title(w.get(), "lblPlotTitle")->text().isEmpty());
    EXPECT_NE(w->Image(), withTitle);
}

TEST_F(PlotWindowTest, FormToDataReadsTheLabelsBack) {
    auto w = Open(kDeposition);
    PlotSettings& s = CurrentPlotSettings;
    const PlotSettings shown = s;
    s.RunTitle.Font.Transparent = 1;
    s.PlotTitle.PosY = 12345;  // not where the label stands
    w->FormToData();
    // The axis captions carry the unit suffixes they show.
    EXPECT_EQ(s.XTitle.Text, shown.XTitle.Text + shown.XUnits);
    EXPECT_EQ(s.RunTitle.Text, shown.RunTitle.Text);
    EXPECT_EQ(s.RunTitle.Font.Name, shown.RunTitle.Font.Name);
    EXPECT_EQ(s.RunTitle.Font.Size, shown.RunTitle.Font.Size);
    EXPECT_EQ(s.RunTitle.Font.Transparent, 1);
    EXPECT_NEAR(s.PlotTitle.PosY, shown.PlotTitle.PosY, 15) << "where the label stands, to the pixel";
}

TEST_F(PlotWindowTest, TheCommandChannel) {
    auto w = Open(kDeposition);
    auto* channel = Child<QLabel>(w.get(), QStringLiteral("lblRemoteControl"));
    ASSERT_EQ(PlotCurves[1].NPts, 0);

    // "replot" redraws from the settings.
    CurrentPlotSettings.PlotTitle.Text = QStringLiteral("Redrawn");
    EXPECT_TRUE(SendPlotCommand(QStringLiteral("replot")));
    EXPECT_EQ(Title(w.get(), "lblPlotTitle")->text(), QStringLiteral("Redrawn"));
    EXPECT_TRUE(channel->text().isEmpty());

    // "regen" loads the series of the sources again.
    SetDataSource(1, QStringLiteral("Current Data:"));
    SetDataTitle(1, QStringLiteral("Again"));
    EXPECT_TRUE(SendPlotCommand(QStringLiteral("regen")));
    EXPECT_EQ(PlotCurves[1].NPts, PlotCurves[0].NPts);
    EXPECT_TRUE(channel->text().isEmpty());

    // Anything else only clears the label.
    const QImage image = w->Image();
    EXPECT_TRUE(SendPlotCommand(QStringLiteral("bogus")));
    EXPECT_EQ(w->Image(), image);
    EXPECT_TRUE(channel->text().isEmpty());

    // "printdialog" shows the print dialog; cancelled, nothing more.
    Script().answerPrint(false);
    EXPECT_TRUE(SendPlotCommand(QStringLiteral("printdialog")));
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].kind, QStringLiteral("print"));

    // Once the window is gone, nobody listens.
    w.reset();
    EXPECT_FALSE(SendPlotCommand(QStringLiteral("replot")));
}

TEST_F(PlotWindowTest, CopyPutsTheWholePlotOnTheClipboard) {
    auto w = Open(kDeposition);
    Child<QPushButton>(w.get(), QStringLiteral("cmdCopy"))->click();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), Area(w.get())->size());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), w->Image().convertToFormat(QImage::Format_RGB32));
    // The legend box is part of it: its sample line in the series colour.
    const QRect legend = Legend(w.get())->geometry();
    EXPECT_GT(CountColor(copied.copy(legend), Qt::black, 60), 10);
    SaveScreenshot(copied, "plot-window-clipboard.png");

    // After a drag the clipboard gets the plot as it is now.
    Drag(Title(w.get(), "lblPlotTitle"), {3, 3}, {3, 60});
    Child<QPushButton>(w.get(), QStringLiteral("cmdCopy"))->click();
    EXPECT_NE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              copied.convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlotWindowTest, PrintingIsOneDocumentPerCopyAndCancelIsSilent) {
    auto w = Open(kDeposition);
    SetPrintTargetsProbe([] { return PrintTargets{true, true}; });
    int documents = 0;
    bool fail = false;
    SetPrintTargetFactory([&](const PrintRequest&) { return std::make_unique<ImageTarget>(8.5, 11, &documents, fail); });

    Script().answerPrint(true, PrintRequest{3, QStringLiteral("Office"), QString()});
    Child<QPushButton>(w.get(), QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(documents, 3);
    EXPECT_TRUE(Script().texts().isEmpty());

    // Cancelled: no document and no message.
    documents = 0;
    Script().answerPrint(false);
    Child<QPushButton>(w.get(), QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(documents, 0);
    EXPECT_TRUE(Script().texts().isEmpty());

    // A failing document is reported and ends the printing.
    fail = true;
    Script().answerPrint(true, PrintRequest{3, QStringLiteral("Office"), QString()});
    Script().answer(MsgResult::OK);
    Child<QPushButton>(w.get(), QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(documents, 1);
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Error 482 during printing: Printer error")});
}

TEST_F(PlotWindowTest, WithoutAPrinterOnlyTheMessage) {
    auto w = Open(kDeposition);
    SetPrintTargetsProbe([] { return PrintTargets{false, false}; });
    Script().answer(MsgResult::OK);
    Child<QPushButton>(w.get(), QStringLiteral("cmdPrint"))->click();
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("There is no printer configured.")});
    EXPECT_EQ(Script().prompts().size(), 1) << "no print dialog";
}

TEST_F(PlotWindowTest, APrintLargerThanThePageIsScaledDownToFitIt) {
    auto w = Open(kDeposition);
    w->resize(ClientSizeForOuterTwips(12000, 9000));
    ASSERT_TRUE(WaitFor([&] { return w->size() == ClientSizeForOuterTwips(12000, 9000); }));
    const double AW = PixelsToTwips(Area(w.get())->width());
    const double AH = PixelsToTwips(Area(w.get())->height());

    // A page larger than the layout: the screen's size, from the corner.
    ImageTarget large(12, 10);
    ASSERT_TRUE(w->PrintPlotOn(large));
    // The frame's right edge, a dark column as high as the frame.
    const auto frameEdge = [&](const QImage& image, double scale) {
        const int x = static_cast<int>(std::lround(scale * (AW - 500) * kPixelsPerTwip));
        int run = 0;
        for (int dx = -3; dx <= 3; ++dx) run = std::max(run, DarkInColumn(image, x + dx));
        return run >= 0.9 * scale * (AH - 1750) * kPixelsPerTwip;
    };
    EXPECT_TRUE(frameEdge(large.image(), 1));
    const QPoint big = DarkExtent(large.image());
    EXPECT_LT(big.x(), AW * kPixelsPerTwip);
    EXPECT_NEAR(big.y(), (AH - 50) * kPixelsPerTwip, 30) << "the run stamp's foot";

    // A page of 4 x 3 inches: the whole plot shrunk into it.
    ImageTarget small(4, 3);
    ASSERT_TRUE(w->PrintPlotOn(small));
    const double scale = std::min(4 * 1440 / AW, 3 * 1440 / AH);
    ASSERT_LT(scale, 1);
    EXPECT_TRUE(frameEdge(small.image(), scale));
    const QPoint fitted = DarkExtent(small.image());
    EXPECT_LT(fitted.x(), small.image().width());
    EXPECT_NEAR(fitted.y(), scale * (AH - 50) * kPixelsPerTwip, 30);
    // The legend's sample line is on the page too.
    EXPECT_GT(CountColor(small.image(), Qt::black, 60), 100);
}

TEST_F(PlotWindowTest, APdfFileHoldsOneCopyOfTheWholePlot) {
    auto w = Open(kDeposition);
    w->resize(ClientSizeForOuterTwips(16000, 13000));
    ASSERT_TRUE(WaitFor([&] { return w->size() == ClientSizeForOuterTwips(16000, 13000); }));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("plot.pdf"));
    Script().answerPrint(true, PrintRequest{2, QString(), pdf});
    Child<QPushButton>(w.get(), QStringLiteral("cmdPrint"))->click();
    EXPECT_TRUE(Script().texts().isEmpty());
    ASSERT_TRUE(QFile::exists(pdf));

    // One page, drawn whole within it.
    const QList<QImage> pages = RenderPdfPages(pdf, 48);
    ASSERT_EQ(pages.size(), 1);
    const QImage& page = pages.first();
    ASSERT_FALSE(page.isNull());
    const QPoint extent = DarkExtent(page);
    EXPECT_LT(extent.x(), page.width() - 5);
    EXPECT_LT(extent.y(), page.height() - 5);
    // The curve and the legend's black are there.
    EXPECT_GT(CountColor(page, Qt::black, 80), 200);
    const QString copy = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (!copy.isEmpty()) QFile::copy(pdf, QDir(copy).filePath(QStringLiteral("plot-window-printed.pdf")));
}

TEST_F(PlotWindowTest, ShowPlotOpensTheWindowOnlyForAPlotSetUp) {
    // A code outside the catalogue: no window.
    ShowPlot(MakePlotCode(0x80FF0000u));
    EXPECT_TRUE(Script().prompts().isEmpty());

    QString caption;
    QStringList entries;
    WhenModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmPlot"));
        Child<QPushButton>(modal, QStringLiteral("cmdClose"))->click();
    });
    ShowPlot(MakePlotCode(kDeposition));
    EXPECT_EQ(caption, CurrentPlotSettings.Caption);
    EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), kDeposition);

    // A results plot declined: no window.
    InitResults(RD);
    SetCalculateQuery([] { return false; });
    AppState.CurrentPlot = 0;
    ShowPlot(MakePlotCode(kTimeAccountancy));
    EXPECT_EQ(AppState.CurrentPlot, 0);
}

TEST_F(PlotWindowTest, AToolboxPlotShowsOnlyToolboxAndRedrawsWhenChosen) {
    // A tool's series, set up as the tools do.
    ToolboxPlotData.Redim(2, 3, false);
    for (int i = 0; i < 3; ++i) {
        ToolboxPlotData.XAt(i, 0) = ToolboxPlotData.XAt(i, 1) = static_cast<float>(10 * (i + 1));
        ToolboxPlotData.YAt(i, 0) = static_cast<float>(i + 1);
        ToolboxPlotData.YAt(i, 1) = static_cast<float>(3 - i);
    }
    ToolboxPlotData.NPts = {3, 3};
    SetDataSource(0, QStringLiteral("ToolboxData: 0"));
    SetDataTitle(0, QStringLiteral("Rising"));
    SetDataSource(1, QStringLiteral("ToolboxData: 1"));
    SetDataTitle(1, QStringLiteral("Falling"));
    auto w = Open(kDepositionAssessment);
    QComboBox* list = Selector(w.get());
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Toolbox"));
    EXPECT_EQ(list->itemData(0).toInt(), -1);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(PlotCurves[1].NPts, 3);
    EXPECT_GT(CountColor(w->Image(), Qt::red, 60), 20) << "the second series in red";

    const PlotSettings before = CurrentPlotSettings;
    const qint64 drawn = w->Image().cacheKey();
    Choose(list, 0);
    EXPECT_EQ(static_cast<uint32_t>(AppState.CurrentPlot), kDepositionAssessment);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(CurrentPlotSettings, before);
    EXPECT_NE(w->Image().cacheKey(), drawn) << "drawn again";
    EXPECT_EQ(PlotCurves[0].NPts, 3);
}

TEST_F(PlotWindowTest, TheLogScaleWarningShowsOncePerWindow) {
    // A tool's curve with a zero, on a log Y axis.
    ToolboxPlotData.Redim(1, 3, true);
    for (int i = 0; i < 3; ++i) {
        ToolboxPlotData.XAt(i, 0) = static_cast<float>(10 * (i + 1));
        ToolboxPlotData.YAt(i, 0) = static_cast<float>(i);
    }
    ToolboxPlotData.NPts = {3};
    SetDataSource(0, QStringLiteral("ToolboxData: 0"));
    for (int window = 0; window < 2; ++window) {
        SCOPED_TRACE(window);
        Script().reset();
        Script().answer(MsgResult::OK);
        ASSERT_TRUE(SetupPlot(MakePlotCode(kDepositionAssessment)));
        CurrentPlotSettings.Ylog = 1;
        auto w = std::make_unique<frmPlot>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        // Redrawn, its data loaded again, resized: no second warning.
        for (const char* command : {"regen", "replot", "regen"}) EXPECT_TRUE(SendPlotCommand(QLatin1String(command)));
        w->resize(w->width() + 40, w->height() + 30);
        QApplication::processEvents();
        EXPECT_EQ(CurrentPlotSettings.Ylog, 1);
        EXPECT_EQ(PlotCurves[0].NPts, 2) << "the zero is still left out";
        EXPECT_EQ(Script().texts(),
                  QStringList{QStringLiteral("Zero or negative data will be removed for log scales.")});
    }
}

TEST_F(PlotWindowTest, ACallerThatFillsTheCurvesItselfShowsThemThroughShowPlot) {
    // The spray block details tool: its own curves, log axes, then ShowPlot.
    ClearAllCurves();
    const float xs[] = {10, 100, 1000};
    const float ys[] = {1, 10, 100};
    AddCurvePoints(0, 3, xs, ys);
    AddCurvePoint(2, 20, 50, 1);
    AddCurvePoint(2, 800, 2, 0);
    SetDataTitle(0, QStringLiteral("Block"));
    SetDataTitle(2, QStringLiteral("Receptor"));
    SetXLog(-1);
    SetYLog(-1);

    QImage image;
    QStringList entries;
    WhenModal([&](QWidget* modal) {
        auto* w = static_cast<frmPlot*>(modal);
        image = w->Image();
        QComboBox* list = Selector(w);
        for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
        w->close();
    });
    ShowPlot(MakePlotCode(kSprayBlockDetails));
    EXPECT_EQ(entries, QStringList{QStringLiteral("Toolbox")});
    EXPECT_EQ(PlotCurves[0].NPts, 3);
    EXPECT_EQ(PlotCurves[2].NPts, 2);
    ASSERT_FALSE(image.isNull());
    // Curve 2 in the orange of series 2.
    EXPECT_GT(CountColor(image, QColor(255, 128, 0), 60), 20);
    EXPECT_EQ(CurrentPlotSettings.Xlog, 1);
}

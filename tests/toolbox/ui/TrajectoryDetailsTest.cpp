// The trajectory details window on an engine double whose paths are known,
// so the drawing can be probed pixel by pixel, stopped and copied.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "core/ui/TypedNumbers.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "core/platform/Twips.h"
#include "results/draw/GraphLayer.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBTrajDetails.h"

namespace {

// Nozzle 0 follows path (one x, y, z triple per point); the others end at
// once. With endless set, nozzle 0 never ends: it walks back and forth.
struct FakeTrajectories {
    std::vector<std::array<float, 3>> path;
    bool endless = false;
    std::array<float, 6> limits{0, 10, 0, 10, 0, 10};
    float diameter = -1;
    int32_t frame = -1;
    std::vector<int32_t> activeSent;
    int steps = 0;
    size_t next = 1;
    std::function<void(int)> onStep;
};
FakeTrajectories* g_fake = nullptr;

void FakeTraj(uint8_t*, float* diameter, int32_t* frame, float* limits, float* positions, int32_t* active) {
    FakeTrajectories& f = *g_fake;
    f.diameter = *diameter;
    f.frame = *frame;
    f.activeSent.assign(active, active + 60);
    std::copy(f.limits.begin(), f.limits.end(), limits);
    std::copy(f.path[0].begin(), f.path[0].end(), positions);
    f.next = 1;
}
void FakeTrgo(int32_t* moving, float* positions, int32_t* active) {
    FakeTrajectories& f = *g_fake;
    ++f.steps;
    if (f.onStep) f.onStep(f.steps);
    for (int i = 1; i < 60; ++i) active[i] = 0;
    if (f.endless && f.next >= f.path.size()) f.next = 0;
    if (f.next < f.path.size()) {
        std::copy(f.path[f.next].begin(), f.path[f.next].end(), positions);
        ++f.next;
    } else {
        active[0] = 0;
    }
    *moving = active[0] > 0 ? 1 : 0;
}

class TrajectoryDetailsTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        g_fake = &fake;
        // A diagonal across the rear view (y across, z up).
        fake.path = {{1, 2, 8}, {4, 5, 5}, {7, 8, 2}};
        m_api = LinkedEngine();
        m_api.tqtraj = &FakeTraj;
        m_api.tqtrgo = &FakeTrgo;
        SetEngine(&m_api);
        w = new frmTBTrajDetails;
        // The double ignores the size; any drawing needs one.
        Child<QLineEdit>(w.data(), QStringLiteral("txtDiam"))->setText(QStringLiteral("100"));
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        delete w.data();
        g_fake = nullptr;
        ToolboxTest::TearDown();
    }
    QPushButton* Button(const char* name) const { return Child<QPushButton>(w.data(), QLatin1String(name)); }
    // The picture's pixel at a world point of the last drawing.
    QRgb Pixel(float x, float y) const {
        float X = 0, Y = 0;
        GraphToDevice(x, y, X, Y);
        return w->Picture().pixel(static_cast<int>(X / TwipsPerPixel), static_cast<int>(Y / TwipsPerPixel));
    }
    static bool Dark(QRgb c) { return qGray(c) < 128; }
    int DarkPixels() const {
        int n = 0;
        const QImage& img = w->Picture();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += Dark(img.pixel(x, y)) ? 1 : 0;
        return n;
    }

    FakeTrajectories fake;
    EngineApi m_api;
    QPointer<frmTBTrajDetails> w;
};

}  // namespace

TEST_F(TrajectoryDetailsTest, PlotSendsTheControlsAndDrawsOneSegmentPerMovingDropPerStep) {
    UD.Nozzles.NumNozzles = 3;
    Child<QLineEdit>(w.data(), QStringLiteral("txtDiam"))->setText(QStringLiteral("200"));
    Button("cmdPlot")->click();
    EXPECT_FLOAT_EQ(fake.diameter, 200.0f);
    EXPECT_EQ(fake.frame, 1) << "aircraft coordinates at first";
    EXPECT_EQ(fake.activeSent[0], 1);
    EXPECT_EQ(fake.activeSent[2], 1);
    EXPECT_EQ(fake.activeSent[3], 0);
    EXPECT_EQ(fake.steps, 3) << "two moves, then the path ends";
    EXPECT_EQ(w->Segments(), 2);
    // The diagonal is drawn, and nothing beside it.
    EXPECT_TRUE(Dark(Pixel(3.5f, 6.5f)));
    EXPECT_TRUE(Dark(Pixel(6.5f, 3.5f)));
    EXPECT_FALSE(Dark(Pixel(3.5f, 3.5f)));
    EXPECT_FALSE(Dark(Pixel(6.5f, 6.5f)));
    EXPECT_TRUE(Button("cmdPlot")->isVisible());
    EXPECT_FALSE(Button("cmdAbort")->isVisible());

    // Terrain coordinates, top view (y across, x up): the other diagonal.
    Child<QRadioButton>(w.data(), QStringLiteral("optTransform_0"))->click();
    QComboBox* view = Child<QComboBox>(w.data(), QStringLiteral("cboView"));
    view->setCurrentIndex(1);
    Button("cmdPlot")->click();
    EXPECT_EQ(fake.frame, 0);
    EXPECT_FALSE(Dark(Pixel(3.5f, 6.5f)));
    EXPECT_TRUE(Dark(Pixel(3.5f, 2.5f)));
}

TEST_F(TrajectoryDetailsTest, AbortKeepsTheSegmentsAndCopyPutsThemOnTheClipboard) {
    UD.Nozzles.NumNozzles = 1;
    fake.endless = true;
    fake.onStep = [&](int step) {
        EXPECT_TRUE(Button("cmdAbort")->isVisible());
        if (step == 4) Button("cmdAbort")->click();
    };
    Button("cmdPlot")->click();
    EXPECT_EQ(fake.steps, 4);
    EXPECT_EQ(w->Segments(), 4);
    EXPECT_TRUE(Dark(Pixel(3.5f, 6.5f)));
    EXPECT_FALSE(Button("cmdAbort")->isVisible());
    QApplication::clipboard()->clear();
    Button("cmdCopy")->click();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), w->Picture().convertToFormat(QImage::Format_RGB32));
}

TEST_F(TrajectoryDetailsTest, ChangingTheViewTheFrameOrTheSizeClearsThePicture) {
    UD.Nozzles.NumNozzles = 1;
    const std::vector<std::function<void()>> changes = {
        [&] { Child<QComboBox>(w.data(), QStringLiteral("cboView"))->activated(2); },
        [&] { Child<QRadioButton>(w.data(), QStringLiteral("optTransform_0"))->click(); },
        [&] { Child<QLineEdit>(w.data(), QStringLiteral("txtDiam"))->setText(QStringLiteral("150")); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        Button("cmdPlot")->click();
        ASSERT_GT(DarkPixels(), 0);
        changes[i]();
        EXPECT_EQ(DarkPixels(), 0) << "change " << i;
    }
}

TEST_F(TrajectoryDetailsTest, NoNozzlesDrawsTheFrameAndAxesOnly) {
    UD.Nozzles.NumNozzles = 0;
    Button("cmdPlot")->click();
    EXPECT_EQ(fake.steps, 0);
    EXPECT_GT(DarkPixels(), 0) << "the frame and the axes";
    EXPECT_FALSE(Dark(Pixel(5.0f, 5.0f)));
}

TEST_F(TrajectoryDetailsTest, TheWindowSnapsBackToItsMinimumSize) {
    const QSize minimum = ClientSizeForOuterTwips(9600, 7200);
    w->resize(100, 100);
    EXPECT_EQ(w->size(), minimum);
    w->resize(minimum.width() + 200, minimum.height() + 100);
    QApplication::processEvents();
    // Close keeps to the bottom right corner, the drawing takes the rest.
    const QWidget* close = Button("cmdOK");
    EXPECT_EQ(close->geometry().right() + 1 + TwipsToPixels(100), w->width());
    EXPECT_GT(Child<QWidget>(w.data(), QStringLiteral("picDrawArea"))->width(), minimum.width() / 2 + 200);
}

TEST_F(TrajectoryDetailsTest, CloseWhileDrawingStopsItAndThenUnloads) {
    UD.Nozzles.NumNozzles = 1;
    fake.endless = true;
    fake.onStep = [&](int step) {
        if (step == 3) Button("cmdOK")->click();
        if (step == 3) {
            EXPECT_FALSE(w.isNull());
        }
    };
    Button("cmdPlot")->click();
    EXPECT_EQ(fake.steps, 3);
    ASSERT_FALSE(w.isNull());
    EXPECT_FALSE(w->isVisible());
    // Unloaded: the deletion a click outside any event loop leaves posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(TrajectoryDetailsTest, NoDropSizeIsRefusedWithoutCallingTheEngine) {
    UD.Nozzles.NumNozzles = 1;
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A text that is not a number is named as such, before any size.
    for (const Case c : {Case{"0", "0"}, Case{"", "0"}, Case{"abc", nullptr}, Case{"-20", "-20"}}) {
        SCOPED_TRACE(c.typed);
        Script().reset();
        Child<QLineEdit>(w.data(), QStringLiteral("txtDiam"))->setText(QLatin1String(c.typed));
        Script().answer(MsgResult::OK);
        Button("cmdPlot")->click();
        EXPECT_EQ(Script().texts(),
                  QStringList{c.shown ? QLatin1String(c.shown) +
                                            QStringLiteral(" \u00B5m is no drop size: type the diameter of the "
                                                           "drops to follow, in \u00B5m.")
                                      : NotANumberMessage(QStringLiteral("Drop Size"), QLatin1String(c.typed))});
        EXPECT_EQ(fake.diameter, -1.0f) << "the engine was not asked";
        EXPECT_EQ(DarkPixels(), 0) << "no empty frame is drawn";
        EXPECT_TRUE(Button("cmdPlot")->isVisible());
    }
}

// The vertical axis's labels stand whole left of the frame, however wide:
// the top view of a path from 1000 m upwind shows "-1000" with its sign.
TEST_F(TrajectoryDetailsTest, TheWidestLabelStandsWholeLeftOfTheFrame) {
    UD.Nozzles.NumNozzles = 1;
    // -1100 scales to -1200, so "-1000" stands clear of the X axis's labels.
    fake.limits = {-1100, 200, -10, 10, 0, 10};
    fake.path = {{-900, 0, 5}, {100, 5, 5}};
    Child<QComboBox>(w.data(), QStringLiteral("cboView"))->setCurrentIndex(1);
    Button("cmdPlot")->click();
    ASSERT_EQ(w->Segments(), 1);

    // The ink of the label "-1000", in the band of its tick left of the frame.
    float frameLeft = 0, labelY = 0;
    GraphToDevice(-10, -1000, frameLeft, labelY);
    const QImage& img = w->Picture();
    const QFontMetrics fm(w->font());
    const int band = fm.height() / 2;
    const int yc = static_cast<int>(labelY / TwipsPerPixel);
    const int right = static_cast<int>(frameLeft / TwipsPerPixel) - 1;  // short of the frame (ticks point in)
    int first = -1, last = -1;
    for (int x = 0; x < right; ++x)
        for (int y = std::max(0, yc - band); y <= std::min(img.height() - 1, yc + band); ++y)
            if (qGray(img.pixel(x, y)) < 224) {  // any ink, the smoothed edges of a thin minus too
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0) << "the label is drawn";
    EXPECT_GT(first, 0) << "nothing runs off the picture's left edge";
    EXPECT_GE(last - first + 1, fm.tightBoundingRect(QStringLiteral("-1000")).width() - 1)
        << "the ink is as wide as the whole label, sign included";
}

// Each view names its axes with the display length unit: the horizontal
// title centred under the scale, the vertical one above the frame's left
// end, both drawn whole inside the picture.
TEST_F(TrajectoryDetailsTest, EveryViewTitlesItsAxesWithTheirUnit) {
    UD.Nozzles.NumNozzles = 1;
    struct Case {
        int view;
        int16_t units;
        const char* across;
        const char* up;
    };
    const Case cases[] = {
        {0, 0, "Downwind distance (ft)", "Height (ft)"},
        {1, 0, "Downwind distance (ft)", "Distance along the flight line (ft)"},
        {2, 0, "Distance along the flight line (ft)", "Height (ft)"},
        {0, 1, "Downwind distance (m)", "Height (m)"},
        {1, 1, "Downwind distance (m)", "Distance along the flight line (m)"},
        {2, 1, "Distance along the flight line (m)", "Height (m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "view " << c.view << ", units " << c.units);
        UseUnits(c.units);
        Child<QComboBox>(w.data(), QStringLiteral("cboView"))->setCurrentIndex(c.view);
        Button("cmdPlot")->click();
        EXPECT_EQ(w->AxisTitles(), (QStringList{QLatin1String(c.across), QLatin1String(c.up)}));

        // Ink below the X scale's labels, across the middle of the frame,
        // and above the frame's top-left corner.
        const QImage& img = w->Picture();
        const QFontMetrics fm(w->font());
        float left = 0, bottom = 0, right = 0, top = 0;
        GraphToDevice(GraphState.Xmin, GraphState.Ymin, left, bottom);
        GraphToDevice(GraphState.Xmax, GraphState.Ymax, right, top);
        const int l = static_cast<int>(left / TwipsPerPixel), r = static_cast<int>(right / TwipsPerPixel);
        const int b = static_cast<int>(bottom / TwipsPerPixel), t = static_cast<int>(top / TwipsPerPixel);
        const auto inkIn = [&img](int x0, int x1, int y0, int y1) {
            int n = 0;
            for (int y = std::max(0, y0); y <= std::min(img.height() - 1, y1); ++y)
                for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1); ++x) n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const int labels = fm.height() + 10;  // the scale labels' band below the frame
        EXPECT_GT(inkIn(l, r, b + labels, b + labels + fm.height() + 5), 20) << "the horizontal title";
        EXPECT_EQ(inkIn(l, r, b + labels + fm.height() + 6, img.height() - 1), 0) << "nothing cut at the bottom";
        EXPECT_GT(inkIn(0, l + fm.horizontalAdvance(QLatin1String(c.up)), 0, t - 2), 20) << "the vertical title";
    }
}

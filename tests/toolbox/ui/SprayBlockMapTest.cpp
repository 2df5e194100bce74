// The spray block details window on the linked engine and the default
// scenario: the map it draws in metric and English units, and the
// screenshots of the window, its two tables and the map.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>
#include <cmath>

#include "core/text/Units.h"
#include "results/PlotCurves.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBSBDTables.h"
#include "toolbox/ui/frmTBSprayBlockDetails.h"

namespace {

class SprayBlockMapTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        SprayBlockKeptInputs& k = frmTBSprayBlockDetails::Kept();
        k = SprayBlockKeptInputs{};
        k.FlightDirection = 30;
        // An area coverage polygon over part of the block and two receptors.
        const float ax[] = {20, 80, 80, 20}, ay[] = {20, 20, 60, 60};
        k.NumAreaCorners = 4;
        std::copy(ax, ax + 4, k.AreaX.begin());
        std::copy(ay, ay + 4, k.AreaY.begin());
        k.NumReceptors = 2;
        k.ReceptorX[0] = 50;
        k.ReceptorY[0] = 50;
        k.ReceptorNormalZ[0] = 1;
        k.ReceptorX[1] = 150;
        k.ReceptorY[1] = 50;
        k.ReceptorZ[1] = 2;
        k.ReceptorNormalX[1] = 1;
        k.ReceptorSize[1] = 0.02f;
    }
    void TearDown() override {
        delete w.data();
        frmTBSprayBlockDetails::Kept() = SprayBlockKeptInputs{};
        ToolboxTest::TearDown();
    }
    void OpenAndRun() {
        w = new frmTBSprayBlockDetails();
        w->show();
        QApplication::processEvents();
        Child<QPushButton>(w.data(), QStringLiteral("cmdCalc"))->click();
        ASSERT_TRUE(w->GridValid());
    }
    // Plots everything (the grid when asked); the plot window's picture
    // into shot.
    void PlotAll(QImage* shot = nullptr, bool grid = true) {
        for (int i = 0; i < 5; ++i)
            Child<QCheckBox>(w.data(), QStringLiteral("cbxPlotIncludes_%1").arg(i))->setChecked(i != 2 || grid);
        WhenModal([shot](QWidget* plot) {
            if (shot) {
                plot->resize(760, 560);
                WaitFor([] { return false; }, 300);
                *shot = plot->grab().toImage();
            }
            Child<QPushButton>(plot, QStringLiteral("cmdClose"))->click();
        });
        Child<QPushButton>(w.data(), QStringLiteral("cmdPlot"))->click();
    }

    QPointer<frmTBSprayBlockDetails> w;
};

}  // namespace

TEST_F(SprayBlockMapTest, MapInMetricAndEnglishUnits) {
    struct Case {
        int16_t units;
        float scale;  // display units per metre
    };
    for (const Case c : {Case{1, 1.0f}, Case{0, 3.28084f}}) {
        UseUnits(c.units);
        OpenAndRun();
        EXPECT_GT(w->MaxDeposition(), 0);
        EXPECT_GT(w->NumFlightLines(), 0);
        EXPECT_GT(w->NumLevels(), 0) << "the engine chose levels";
        PlotAll();
        // The block boundary comes first, in display units.
        const PlotCurve& c0 = PlotCurves[0];
        ASSERT_GE(c0.NPts, 5);
        const float corners[5][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_NEAR(c0.X[i], corners[i][0] * c.scale, 0.01) << i;
            EXPECT_NEAR(c0.Y[i], corners[i][1] * c.scale, 0.01) << i;
            EXPECT_EQ(c0.Pen[i], i == 0 ? kPenMove : kPenDraw);
        }
        // Every contour point lies on the grid: inside the turned grid's
        // rectangle, in display units.
        const float x0 = w->GridX().front(), x1 = w->GridX().back();
        const float y0 = w->GridY().front(), y1 = w->GridY().back();
        const double t = (90.0 - 30.0) * M_PI / 180.0;  // block frame to terrain
        int contourPoints = 0;
        for (int k = 1; k < 5; ++k) {
            const PlotCurve& ck = PlotCurves[k];
            for (int i = 0; i < ck.NPts; ++i) {
                const double x = ck.X[i] / c.scale, y = ck.Y[i] / c.scale;
                // Back into the block frame.
                const double bx = x * std::cos(t) + y * std::sin(t), by = -x * std::sin(t) + y * std::cos(t);
                EXPECT_GE(bx, x0 - 0.01);
                EXPECT_LE(bx, x1 + 0.01);
                EXPECT_GE(by, y0 - 0.01);
                EXPECT_LE(by, y1 + 0.01);
                ++contourPoints;
            }
        }
        EXPECT_GT(contourPoints, 0);
        // The area coverage boundary closes the first curve.
        EXPECT_NEAR(c0.X[c0.NPts - 1], 20 * c.scale, 0.01);
        EXPECT_NEAR(c0.Y[c0.NPts - 1], 20 * c.scale, 0.01);
        EXPECT_NE(w->CoverageLevel(), 0);
        delete w.data();
    }
}

TEST_F(SprayBlockMapTest, Screenshots) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "TOLMEX_SCREENSHOTS names no folder";
    OpenAndRun();
    EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("toolbox-spray-block-details.png"))));
    for (const char* opener : {"cmdSBBound", "cmdReceptors"}) {
        const QString file = QStringLiteral("toolbox-spray-block-%1.png")
                                 .arg(QLatin1String(opener) == QLatin1String("cmdSBBound") ? "boundary" : "receptors");
        WhenModal([&](QWidget* table) {
            EXPECT_TRUE(table->grab().save(QDir(dir).filePath(file)));
            Child<QPushButton>(table, QStringLiteral("cmdCancel"))->click();
        });
        Child<QPushButton>(w.data(), QLatin1String(opener))->click();
    }
    QImage map;
    PlotAll(&map, false);
    EXPECT_TRUE(map.save(QDir(dir).filePath(QStringLiteral("toolbox-spray-block-map.png"))));
}

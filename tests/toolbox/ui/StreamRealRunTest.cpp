// The stream assessment window on a run of the default scenario through the
// linked engine, in each of its modes; its screenshots and the barrier
// dialog's.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/LaptopPlotWindow.h"
#include "support/RunState.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"
#include "ToolboxRunFixture.h"
#include "toolbox/ui/frmRiparian.h"
#include "toolbox/ui/frmTBStream.h"

namespace {

// Each test gets a freshly built and shown stream window, laid on the run that the base fixture
// prepares.
class StreamOnARun : public ToolboxRunTest {
protected:
    void SetUp() override {
        ToolboxRunTest::SetUp();
        // If the base setup failed fatally there is no run to work from, so no window is built.
        if (HasFatalFailure()) return;
        // The run must have left more than ten stream deposition points before any mode is tried.
        ASSERT_GT(s_rd->StreamDeposition.Count, 10);
        w = std::make_unique<frmTBStream>();
        w->show();
        // Lets the queued show and layout events run before any field is read or typed into.
        QApplication::processEvents();
    }
    void TearDown() override {
        // The window goes first, while everything the base fixture set up is still in place.
        w.reset();
        ToolboxRunTest::TearDown();
    }
    QString Text(const QString& name) const { return Child<QLineEdit>(w.get(), name)->text(); }
    // Overwrites whatever the field holds: insert replaces the current selection, so selecting all
    // first leaves only the new text.
    void Type(const QString& name, const QString& text) const {
        QLineEdit* b = Child<QLineEdit>(w.get(), name);
        b->selectAll();
        b->insert(text);
    }
    void Click(const QString& name) const { Child<QAbstractButton>(w.get(), name)->click(); }
    // Pending events are processed first so the grab shows the latest state; a PNG that cannot be
    // written is a non-fatal expectation failure.
    void Save(const QString& dir, QWidget* form, const char* name) const {
        QApplication::processEvents();
        EXPECT_TRUE(form->grab().save(QDir(dir).filePath(QLatin1String(name))));
    }

    std::unique_ptr<frmTBStream> w;
};

}  // namespace

TEST_F(StreamOnARun, EachModeGivesResults) {
    // A single point: the default time 0 gives where the peak is and its size.
    Type(QStringLiteral("txtSingle_0"), QStringLiteral("120"));
    Click(QStringLiteral("cmdCalc"));
    // Zero from RecalcNeeded means the calculation went through; otherwise the message joins the
    // text of every scripted prompt with '|' to show what the window asked.
    ASSERT_EQ(w->RecalcNeeded(), 0) << Script().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(LeadingNumber(Text(QStringLiteral("txtSingle_1"))), 0.0);
    const double peak = LeadingNumber(Child<QLabel>(w.get(), QStringLiteral("lblSingleConc"))->text());
    EXPECT_GT(peak, 0.0);

    // Times chosen by the engine: ascending, each with its curve.
    Click(QStringLiteral("optCalcType_1"));
    // Per the comment above, the checked auto box for this mode leaves the choice of times to the
    // engine.
    Child<QCheckBox>(w.get(), QStringLiteral("cbxAuto_1"))->setChecked(true);
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(w->RecalcNeeded(), 0);
    ASSERT_GE(ToolboxPlotData.NSeries, 1);
    double last = -1;
    // Each series has its time in txtTimeTime_i, and the times must rise strictly; starting last
    // at -1 lets a first time of 0 pass. Each series holds between 2 and 1200 points.
    for (int i = 0; i < ToolboxPlotData.NSeries; ++i) {
        const double t = LeadingNumber(Text(QStringLiteral("txtTimeTime_%1").arg(i)));
        EXPECT_GT(t, last);
        last = t;
        EXPECT_GT(ToolboxPlotData.NPts[i], 1);
        EXPECT_LE(ToolboxPlotData.NPts[i], 1200);
    }
    // There is one title for each series plotted.
    EXPECT_EQ(w->SeriesTitles().size(), ToolboxPlotData.NSeries);

    // A given distance: its curve over time.
    Click(QStringLiteral("optCalcType_2"));
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("500"));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(w->RecalcNeeded(), 0);
    ASSERT_EQ(ToolboxPlotData.NSeries, 1);
    ASSERT_GT(ToolboxPlotData.NPts[0], 1);
    float highest = 0;
    // highest starts at 0, so a curve that never rises above zero fails the check below; YAt(k, 0)
    // is point k of series 0.
    for (int k = 0; k < ToolboxPlotData.NPts[0]; ++k) highest = std::max(highest, ToolboxPlotData.YAt(k, 0));
    EXPECT_GT(highest, 0.0f);
}

TEST_F(StreamOnARun, BarrierOfNothingInterceptsNothing) {
    Prefs.SuppressModelFeatureWarnings = -1;
    // Built at distance 50 with no height, porosity or element size filled in; OK must still
    // accept it (Cancelled 0) and give a factor of exactly zero.
    frmRiparian dialog(QStringLiteral("50"));
    dialog.cmdOK_Click();
    EXPECT_EQ(dialog.Cancelled, 0);
    EXPECT_EQ(dialog.RipFact, 0.0f);
}

// The barrier answers for the open scenario, not for what the engine ran
// last: here the same scenario at twice the wind, run after it.
TEST_F(StreamOnARun, BarrierAnswersForTheOpenScenarioWhateverRanLast) {
    Prefs.SuppressModelFeatureWarnings = -1;
    // Each call builds a fresh dialog at distance 60 with the same barrier values, so the two
    // calls differ only in what the engine ran between them.
    auto barrier = [] {
        frmRiparian dialog(QStringLiteral("60"));
        Child<QLineEdit>(&dialog, QStringLiteral("txtHeight"))->setText(QStringLiteral("5"));
        Child<QLineEdit>(&dialog, QStringLiteral("txtPorosity"))->setText(QStringLiteral("0.5"));
        Child<QLineEdit>(&dialog, QStringLiteral("txtElementSize"))->setText(QStringLiteral("5"));
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.Cancelled, 0);
        return dialog.RipFact;
    };
    const float open = barrier();
    EXPECT_GT(open, 0.0f);
    // A copy of the open scenario UD with the wind doubled; UD itself stays as it was.
    UserData windier = UD;
    windier.Meteorology.WindSpeed *= 2;
    EngineImage image = ToEngineImage(windier);
    int32_t run = 0, classes = 0;
    // Runs the windier scenario through the engine: tqinit takes its image, tqlims fills the class
    // count and 300-slot buffers, and tqdrop is called for each class from 1 to classes.
    Engine().tqinit(image.data(), &run);
    std::vector<float> diameters(300), work(300);
    Engine().tqlims(&classes, diameters.data(), work.data());
    ASSERT_GT(classes, 0);
    for (int32_t c = 1; c <= classes; ++c) Engine().tqdrop(&c);
    // The factor must match the first one exactly, even though the engine last ran another
    // scenario.
    EXPECT_FLOAT_EQ(barrier(), open);
}

TEST_F(StreamOnARun, Screenshots) {
    // Screenshots are taken only when the variable names a folder; mkpath creates it along with
    // any missing parents.
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "TOLMEX_SCREENSHOTS names no folder";
    QDir().mkpath(dir);
    Type(QStringLiteral("txtSingle_0"), QStringLiteral("120"));
    Click(QStringLiteral("cmdCalc"));
    Save(dir, w.get(), "toolbox-stream-single-point.png");

    Click(QStringLiteral("optCalcType_1"));
    // Mode 1 with distance 2000 and engine-chosen times.
    Type(QStringLiteral("txtTimeDist_1"), QStringLiteral("2000"));
    Child<QCheckBox>(w.get(), QStringLiteral("cbxAuto_1"))->setChecked(true);
    Click(QStringLiteral("cmdCalc"));
    Save(dir, w.get(), "toolbox-stream-given-times.png");

    Click(QStringLiteral("optCalcType_2"));
    // Mode 2 at time 3600 over three distances, 100, 500 and 1000.
    Type(QStringLiteral("txtDistTime_1"), QStringLiteral("3600"));
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("100"));
    Type(QStringLiteral("txtDistDist_1"), QStringLiteral("500"));
    Type(QStringLiteral("txtDistDist_2"), QStringLiteral("1000"));
    Click(QStringLiteral("cmdCalc"));
    Save(dir, w.get(), "toolbox-stream-given-distances.png");
    // The handler must be registered before the click, since the plot window is modal and blocks
    // it; rejecting it after the save closes it so the click can return.
    WhenModal([&](QWidget* plot) {
        EXPECT_TRUE(ResizeToLaptop(plot));
        Save(dir, plot, "toolbox-stream-plot.png");
        static_cast<QDialog*>(plot)->reject();
    });
    Click(QStringLiteral("cmdPlot"));

    // Built from the window's stream distance and parented to it, then shown without pressing OK,
    // so the screenshot holds the filled-in fields.
    frmRiparian dialog(Text(QStringLiteral("txtStreamDist")), w.get());
    Child<QLineEdit>(&dialog, QStringLiteral("txtHeight"))->setText(QStringLiteral("5"));
    Child<QLineEdit>(&dialog, QStringLiteral("txtPorosity"))->setText(QStringLiteral("0.5"));
    Child<QLineEdit>(&dialog, QStringLiteral("txtElementSize"))->setText(QStringLiteral("1"));
    dialog.show();
    Save(dir, &dialog, "toolbox-riparian-barrier.png");
}

// The Toolbox windows on a run of the default scenario through the linked
// engine; their screenshots.
#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "mainwin/ui/frmCalc.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/LaptopPlotWindow.h"
#include "support/RunState.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"
#include "ToolboxRunFixture.h"
#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBSBStats.h"
#include "core/text/NumberForm.h"
#include "toolbox/ui/frmTBCurveFit.h"
#include "toolbox/ui/frmTBGaussian.h"
#include "toolbox/ui/frmTBTrajDetails.h"

namespace {

class ToolboxOnARun : public ToolboxRunTest {
protected:
    void SetUp() override {
        ToolboxRunTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_GT(s_rd->Deposition.Count, 10);
    }
    template <class Form>
    std::unique_ptr<Form> Shown() {
        auto form = std::make_unique<Form>();
        if constexpr (std::is_same_v<Form, frmTBDeposAssess>)
            form->LoadDeposition(RD.Deposition.Count, RD.Deposition.X.constData(), RD.Deposition.Y.constData());
        form->show();
        const Form* f = form.get();
        EXPECT_TRUE(WaitFor([f] { return f->RecalcNeeded() == 0; }));
        QApplication::processEvents();
        return form;
    }
    static QString Text(const QWidget* w, int i) { return Child<QLineEdit>(w, QStringLiteral("txtCalc_%1").arg(i))->text(); }

};

// The value of a curve at x, linear between its points.
double At(const ResultCurve& c, double x) {
    for (int i = 1; i < c.Count; ++i)
        if (c.X[i] >= x) return c.Y[i - 1] + (c.Y[i] - c.Y[i - 1]) * (x - c.X[i - 1]) / (c.X[i] - c.X[i - 1]);
    return c.Y[c.Count - 1];
}

}  // namespace

TEST_F(ToolboxOnARun, TheDefaultPondFollowsTheRunsPondCurve) {
    Prefs.DepUnitsFraction = 1;
    ASSERT_GT(RD.PondIntegratedDeposition.Count, 10);
    auto w = Shown<frmTBDeposAssess>();
    const double pond0 = RD.PondIntegratedDeposition.Y[0];
    EXPECT_NEAR(LeadingNumber(Text(w.get(), 1)), pond0, 0.01 * pond0);
    // The averaged curve against the run's, where both have points.
    const ToolboxSeriesData& d = ToolboxPlotData;
    ASSERT_GT(d.NPts[0], 10);
    const double end = RD.PondIntegratedDeposition.X[RD.PondIntegratedDeposition.Count - 1];
    for (int i = 0; i < d.NPts[0] && d.X[i] <= end; i += std::max(1, d.NPts[0] / 25)) {
        const double pond = At(RD.PondIntegratedDeposition, d.X[i]);
        EXPECT_NEAR(d.Y[i], pond, 0.01 * pond + 1e-9) << "at " << d.X[i] << " m";
    }
}

TEST_F(ToolboxOnARun, SprayBlockStatisticsOfTheRun) {
    Prefs.DepUnitsFraction = 1;
    auto w = Shown<frmTBSBStats>();
    auto calc = [&](int box, const QString& value) {
        QLineEdit* b = Child<QLineEdit>(w.get(), QStringLiteral("txtCalc_%1").arg(box));
        b->selectAll();
        b->insert(value);
        Child<QPushButton>(w.get(), QStringLiteral("cmdCalc"))->click();
    };
    // A COV the default run's curve reaches (it rises to 0.27 at three
    // swaths): a width and a mean deposit.
    calc(0, QStringLiteral("0.2"));
    const double width = LeadingNumber(Text(w.get(), 1));
    const double mean = LeadingNumber(Text(w.get(), 2));
    EXPECT_GT(width, 0.0);
    EXPECT_GT(mean, 0.0);
    // The width found, typed back, gives 0.2 again.
    calc(1, Text(w.get(), 1));
    EXPECT_NEAR(LeadingNumber(Text(w.get(), 0)), 0.2, 0.01);
}

TEST_F(ToolboxOnARun, Screenshots) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "TOLMEX_SCREENSHOTS names no folder";
    QDir().mkpath(dir);
    // English units, deposition in lbm/ac.
    Prefs.Units = 0;
    SetUnitsSystem(0);
    Prefs.DepUnitsNum = 3;
    Prefs.DepUnitsDen = 2;
    auto deposition = Shown<frmTBDeposAssess>();
    EXPECT_TRUE(deposition->grab().save(QDir(dir).filePath(QStringLiteral("toolbox-deposition-assessment.png"))));
    bool plotted = false;
    WhenModal([&](QWidget* plot) {
        plotted = plot->objectName() == QStringLiteral("frmPlot");
        EXPECT_TRUE(ResizeToLaptop(plot));
        EXPECT_TRUE(plot->grab().save(QDir(dir).filePath(QStringLiteral("toolbox-deposition-assessment-plot.png"))));
        static_cast<QDialog*>(plot)->reject();
    });
    Child<QPushButton>(deposition.get(), QStringLiteral("cmdPlot"))->click();
    EXPECT_TRUE(plotted);
    auto stats = Shown<frmTBSBStats>();
    EXPECT_TRUE(stats->grab().save(QDir(dir).filePath(QStringLiteral("toolbox-spray-block-statistics.png"))));
    std::fprintf(stderr, "%s%s", qPrintable(deposition->BuildDepositionReport()), qPrintable(stats->StatisticsReportText()));
}


// ---------------------------------------------------------------------------
// The far-field extension, trajectories and curve fit on the same run.

TEST_F(ToolboxOnARun, TheExtensionContinuesTheRunsCurveTo20Km) {
    Prefs.DepUnitsFraction = 1;
    frmTBGaussian w;
    w.show();
    Child<QPushButton>(&w, QStringLiteral("cmdCalc"))->click();
    ASSERT_EQ(w.RecalcNeeded(), 0);
    const frmTBGaussian::Curve& ext = w.Extension();
    ASSERT_GT(ext.Count(), 100);
    const int last = RD.Deposition.Count - 1;
    EXPECT_NEAR(ext.x.front(), RD.Deposition.X[last], 1e-3) << "handed off where the run's curve ends";
    EXPECT_FLOAT_EQ(ext.x.back(), 20000.0f);
    // The two models meet within the factor the engine documents.
    const double ratio = ext.y.front() / RD.Deposition.Y[last];
    EXPECT_GT(ratio, 1 / 1.5);
    EXPECT_LT(ratio, 1.5);
    EXPECT_EQ(Child<QLineEdit>(&w, QStringLiteral("txtHandoff"))->text(), GeneralNumber(RD.Deposition.X[last]));
    // The export carries the whole curve from the run's first distance.
    const frmTBGaussian::Curve all = w.ExportCurve();
    EXPECT_FLOAT_EQ(all.x.front(), RD.Deposition.X[0]);
    EXPECT_FLOAT_EQ(all.x.back(), 20000.0f);
}

TEST_F(ToolboxOnARun, TrajectoriesOfTheRunEnd) {
    frmTBTrajDetails w;
    w.show();
    Child<QLineEdit>(&w, QStringLiteral("txtDiam"))->setText(QStringLiteral("200"));
    Child<QPushButton>(&w, QStringLiteral("cmdPlot"))->click();
    EXPECT_GT(w.Segments(), UD.Nozzles.NumNozzles) << "every nozzle's drop moved";
    EXPECT_LT(w.Steps(), 20001);
}

TEST_F(ToolboxOnARun, ScreenshotsOfTheExtensionTrajectoriesAndCurveFit) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "TOLMEX_SCREENSHOTS names no folder";
    QDir().mkpath(dir);
    Prefs.DepUnitsFraction = 1;
    const PlotSettings settings = CurrentPlotSettings;
    DefaultPlotSettings(CurrentPlotSettings);
    frmTBGaussian gaussian;
    gaussian.show();
    Child<QPushButton>(&gaussian, QStringLiteral("cmdCalc"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(gaussian.grab().save(QDir(dir).filePath(QStringLiteral("toolbox-gaussian-extension.png"))));
    WhenModal([&](QWidget* modal) {
        modal->resize(900, 650);
        WaitFor([] { return false; }, 300);
        EXPECT_TRUE(modal->grab().save(QDir(dir).filePath(QStringLiteral("toolbox-gaussian-extension-plot.png"))));
        static_cast<QDialog*>(modal)->reject();
    });
    Child<QPushButton>(&gaussian, QStringLiteral("cmdPlot"))->click();
    CurrentPlotSettings = settings;

    frmTBTrajDetails trajectories;
    trajectories.show();
    Child<QLineEdit>(&trajectories, QStringLiteral("txtDiam"))->setText(QStringLiteral("200"));
    Child<QPushButton>(&trajectories, QStringLiteral("cmdPlot"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(trajectories.grab().save(QDir(dir).filePath(QStringLiteral("toolbox-trajectory-details.png"))));

    frmTBCurveFit fit;
    fit.show();
    QApplication::processEvents();
    EXPECT_TRUE(fit.grab().save(QDir(dir).filePath(QStringLiteral("toolbox-curve-fit.png"))));
}

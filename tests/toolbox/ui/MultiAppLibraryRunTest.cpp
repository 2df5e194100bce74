// The multiple application tool on the shipped library and a run of the
// default scenario through the linked engine: it opens on the first
// location and a calculation from it goes through to the plot.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <numeric>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/library/Library.h"
#include "core/ui/ProgressBox.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "ToolboxRunFixture.h"
#include "toolbox/MultiAppData.h"
#include "toolbox/ui/frmTBMAACalc.h"
#include "toolbox/ui/frmTBMultiApp.h"

namespace {

class MultiAppOnTheLibrary : public ToolboxRunTest {
protected:
    void TearDown() override {
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ToolboxRunTest::TearDown();
    }
    template <typename T>
    T* C(const char* name) const {
        return Child<T>(w.data(), QLatin1String(name));
    }
    QPointer<frmTBMultiApp> w;
};

}  // namespace

TEST_F(MultiAppOnTheLibrary, OpensOnTheFirstLocationAndRunsFromIt) {
    Prefs.Units = 0;  // the window stays metric whatever the units
    SetUnitsSystem(0);
    Database db;
    ASSERT_TRUE(OpenMAALibrary(db));
    QStringList names;
    ASSERT_TRUE(ReadWindRoseNames(db, names));
    ASSERT_FALSE(names.isEmpty());
    WindRoseRecord first;
    QString problem;
    ASSERT_EQ(ReadWindRoseRecord(db, names[0], first, problem), WindRoseRead::Found);
    db.close();

    w = new frmTBMultiApp;
    w->show();
    ASSERT_TRUE(WaitFor([this] { return !C<QLabel>("lblCurrTemp")->text().isEmpty(); }));
    EXPECT_TRUE(C<QRadioButton>("optType_1")->isChecked());
    EXPECT_EQ(C<QComboBox>("cboLibrary")->count(), names.size());
    EXPECT_EQ(C<QComboBox>("cboLibrary")->currentText(), names[0]);
    EXPECT_EQ(w->GetLocationName(), names[0]);
    QComboBox* speeds = C<QComboBox>("cboMaxWS");
    EXPECT_EQ(speeds->count(), MaxWindSpeedLimit(first.MaxSpeed, UD.Tier) - 1);
    const WindTableData& table = w->WindTable();
    EXPECT_NEAR(std::accumulate(table.begin(), table.end(), 0.0), 1.0, 1e-5);
    const float year = std::accumulate(first.Temperature.begin(), first.Temperature.end(), 0.0f) / 12;
    EXPECT_EQ(C<QLabel>("lblGenTemp")->text(), FormatValue(year));

    // The summer months, the area to the north-east, up to 3 m/s: three
    // speed runs of the scenario, the runs at the angles at which the
    // months' winds blow towards the area, then the sampling.
    C<QComboBox>("cboMonth_0")->setCurrentIndex(5);
    C<QComboBox>("cboMonth_1")->setCurrentIndex(7);
    C<QComboBox>("cboFieldDir")->setCurrentIndex(C<QComboBox>("cboFieldDir")->findText(QStringLiteral("40")));
    speeds->setCurrentIndex(1);
    ASSERT_EQ(speeds->currentText(), QStringLiteral("3"));
    SaveScreenshot(w, "multiapp-tool.png");
    int angles = 0;
    for (int d = 0; d < 3; ++d)
        for (int a = 1; a <= 8; ++a)
            angles += table[static_cast<size_t>(36 * d + 18 - a)] > 0 || table[static_cast<size_t>(36 * d + 18 + a)] > 0;
    ASSERT_GT(angles, 2);
    // The progress window at every yield during the runs at an angle.
    QStringList status, progress;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        frmTBMAACalc* calc = w ? w->ProgressWindow() : nullptr;
        if (!calc) return;
        const QString line = Child<QLabel>(calc, QStringLiteral("lblStatusMessage_0"))->text();
        if (!line.startsWith(QStringLiteral("Sampling Run ")) || (!status.isEmpty() && status.last() == line)) return;
        status << line;
        progress << Child<ProgressBox>(calc, QStringLiteral("picTherm"))->Label();
    });
    watch.start();
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdCalc")->click();
    ASSERT_TRUE(WaitFor([this] { return w->RecalcNeeded() == 0; }, 120000));
    watch.stop();
    EXPECT_EQ(w->SpeedsRun(), 3);
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("To complete the toolbox calculations will require %1 TOLMEX runs. Continue?")
                              .arg(3 + angles)});
    // One step a run, the progress rising through them from where the
    // speeds left it.
    ASSERT_EQ(status.size(), angles);
    for (int k = 0; k < angles; ++k) {
        EXPECT_EQ(status[k], QStringLiteral("Sampling Run %1 of %2").arg(k + 1).arg(angles));
        EXPECT_EQ(progress[k], ProgressBox::PercentLabel((3.0 + k) / (3 + angles))) << k;
    }

    // A deposition curve falling away from the field's edge, never above
    // the years' maximum.
    const MultiAppResults& r = w->Results();
    ASSERT_GT(r.SampleCount, 5);
    EXPECT_GT(r.Controlled(0), 0.0f);
    EXPECT_LT(r.Controlled(r.SampleCount - 1), r.Controlled(0));
    for (int i = 0; i < r.SampleCount; ++i) EXPECT_LE(r.Controlled(i), r.Maximum(i) * (1 + 1e-6f)) << i;
    EXPECT_GT(r.AssessCount, 10);

    bool plotted = false;
    WhenModal([&](QWidget* plot) {
        plotted = plot->objectName() == QStringLiteral("frmPlot");
        static_cast<QDialog*>(plot)->reject();
    });
    C<QPushButton>("cmdPlot")->click();
    EXPECT_TRUE(plotted);
}

// The first location at the highest speed it offers: the speeds beyond the
// model's recommended wind speed each warn with the same limits, and one
// Yes lets the whole Calc through.
TEST_F(MultiAppOnTheLibrary, TheSpeedsBeyondTheRecommendedRangeAskOnce) {
    w = new frmTBMultiApp;
    w->show();
    ASSERT_TRUE(WaitFor([this] { return !C<QLabel>("lblCurrTemp")->text().isEmpty(); }));
    QComboBox* speeds = C<QComboBox>("cboMaxWS");
    const int highest = speeds->currentText().toInt();
    ASSERT_GT(highest, 11) << "the location's default maximum reaches beyond 10 m/s";
    Script().answer(MsgResult::OK);   // "... will require N TOLMEX runs. Continue?"
    Script().answer(MsgResult::Yes);  // the wind speed's warning
    C<QPushButton>("cmdCalc")->click();  // the run ends before the click returns
    EXPECT_EQ(w->RecalcNeeded(), 0);
    ASSERT_EQ(Script().texts().size(), 2) << Script().texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Script().texts()[1].contains(QStringLiteral("is beyond recommended range.")));
    EXPECT_EQ(w->SpeedsRun(), highest);
}

// Below tier 3 the window runs no speed itself: it hands the engine the
// scenario to sample, so that an edit since the last model run counts (the
// engine sampled the scenario of that run before), and the same scenario
// again samples the same.
TEST_F(MultiAppOnTheLibrary, BelowTierThreeTheOpenScenarioIsSampled) {
    UD.Tier = 1;
    w = new frmTBMultiApp;
    w->show();
    ASSERT_TRUE(WaitFor([this] { return !C<QLabel>("lblCurrTemp")->text().isEmpty(); }));
    C<QComboBox>("cboMaxWS")->setCurrentIndex(1);  // up to 3 m/s
    auto controlled = [this] {
        C<QPushButton>("cmdCalc")->click();
        EXPECT_EQ(w->RecalcNeeded(), 0);
        const MultiAppResults& r = w->Results();
        return std::vector<float>(r.SampleY.begin(), r.SampleY.begin() + r.SampleCount);
    };
    const std::vector<float> run = controlled();
    ASSERT_FALSE(run.empty());
    UD.Control.ReleaseHeight += 1;
    const std::vector<float> higher = controlled();
    ASSERT_EQ(higher.size(), run.size());
    EXPECT_NE(higher, run) << "the edited scenario's deposition";
    UD.Control.ReleaseHeight -= 1;
    EXPECT_EQ(controlled(), run);
}

// The riparian barrier's dialog on a scenario the engine has not run: OK
// has the engine compute the scenario's drift a drop class a step, showing
// the progress with Stop in OK's place.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/ProgressBox.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "ToolboxRunFixture.h"
#include "toolbox/ui/frmRiparian.h"

namespace {

class BarrierProgress : public ToolboxRunTest {
protected:
    void SetUp() override {
        ToolboxRunTest::SetUp();
        if (HasFatalFailure()) return;
        Prefs.SuppressModelFeatureWarnings = -1;
    }
    // A barrier 5 m high of porosity 0.5 and 5 cm plates, the stream 60 m out.
    static void Fill(frmRiparian& dialog) {
        Child<QLineEdit>(&dialog, QStringLiteral("txtHeight"))->setText(QStringLiteral("5"));
        Child<QLineEdit>(&dialog, QStringLiteral("txtPorosity"))->setText(QStringLiteral("0.5"));
        Child<QLineEdit>(&dialog, QStringLiteral("txtElementSize"))->setText(QStringLiteral("5"));
    }
    // The same barrier's factor from the scenario's own model run.
    static float FromTheScenariosRun() {
        EngineImage image = ToEngineImage(UD);
        int32_t run = 0, classes = 0;
        Engine().tqinit(image.data(), &run);
        std::vector<float> diameters(300), work(300);
        Engine().tqlims(&classes, diameters.data(), work.data());
        for (int32_t c = 1; c <= classes; ++c) Engine().tqdrop(&c);
        Engine().tqrbin(image.data());
        float height = 5, porosity = 0.5f, size = FromUserUnits(5, 23), stream = FromUserUnits(60, 2), factor = -1;
        int32_t type = 0;
        Engine().tqrbr(&height, &porosity, &size, &type, &stream, &factor);
        return factor;
    }

    // What the dialog shows at each yield while it computes; act(n) runs
    // after the n-th look.
    struct Look {
        QString progress, label;
        bool stop, ok, boxes;
    };
    std::vector<Look> Watch(frmRiparian& dialog, const std::function<void(size_t)>& act) {
        std::vector<Look> seen;
        auto* watch = new QTimer(&dialog);
        watch->setInterval(0);
        QObject::connect(watch, &QTimer::timeout, &dialog, [&] {
            if (!dialog.Computing()) return;
            seen.push_back({Child<ProgressBox>(&dialog, QStringLiteral("picProgress"))->Label(),
                            Child<QLabel>(&dialog, QStringLiteral("lblProgress"))->text(),
                            Child<QPushButton>(&dialog, QStringLiteral("cmdStop"))->isVisible(),
                            Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->isVisible(),
                            Child<QLineEdit>(&dialog, QStringLiteral("txtHeight"))->isEnabled()});
            if (act) act(seen.size());
        });
        watch->start();
        dialog.cmdOK_Click();
        delete watch;
        return seen;
    }
};

// The class of a look's label: "…: class K of N, …".
int ClassOf(const QString& label) {
    const int at = label.indexOf(QStringLiteral("class "));
    return at < 0 ? -1 : label.mid(at + 6).section(QLatin1Char(' '), 0, 0).toInt();
}

}  // namespace

TEST_F(BarrierProgress, StopLeavesTheDialogAndOkTakesTheRunUpAgain) {
    UD.Meteorology.WindSpeed *= 1.5f;  // a scenario the engine has not run
    frmRiparian dialog(QStringLiteral("60"));
    Fill(dialog);
    dialog.show();
    QApplication::processEvents();
    std::vector<Look> seen = Watch(dialog, [&](size_t n) {
        if (n == 2) SaveScreenshot(&dialog, "toolbox-riparian-barrier-progress.png");
        if (n == 3) Child<QPushButton>(&dialog, QStringLiteral("cmdStop"))->click();
    });
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(ClassOf(seen[i].label), static_cast<int>(i) + 1) << seen[i].label.toStdString();
        EXPECT_TRUE(seen[i].label.startsWith(QStringLiteral("Computing the scenario's drift: class ")));
        EXPECT_TRUE(seen[i].label.contains(QStringLiteral(", Elapsed Time: 00:00:")));
        EXPECT_TRUE(seen[i].stop);
        EXPECT_FALSE(seen[i].ok);
        EXPECT_FALSE(seen[i].boxes);
        if (i > 0) EXPECT_GT(seen[i].progress.chopped(1).toInt(), seen[i - 1].progress.chopped(1).toInt());
    }
    // Stopped: the dialog as before OK, without a factor or a word.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Cancelled, -1);
    EXPECT_EQ(dialog.RipFact, 0.0f);
    EXPECT_TRUE(Script().texts().isEmpty());
    EXPECT_TRUE(Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->isVisible());
    EXPECT_FALSE(Child<QPushButton>(&dialog, QStringLiteral("cmdStop"))->isVisible());
    EXPECT_FALSE(Child<ProgressBox>(&dialog, QStringLiteral("picProgress"))->isVisible());
    EXPECT_TRUE(Child<QLineEdit>(&dialog, QStringLiteral("txtHeight"))->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(&dialog, QStringLiteral("txtRipDist"))->isEnabled());

    // OK again goes on from the next class to the end.
    seen = Watch(dialog, {});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(ClassOf(seen.front().label), 4);
    EXPECT_EQ(dialog.Cancelled, 0);
    const float factor = dialog.RipFact;
    EXPECT_GT(factor, 0.0f);
    EXPECT_EQ(factor, FromTheScenariosRun()) << "the factor of the scenario's own run, to the bit";

    // Now that the engine has the drift, OK shows no progress.
    frmRiparian again(QStringLiteral("60"));
    Fill(again);
    again.show();
    EXPECT_TRUE(Watch(again, {}).empty());
    EXPECT_EQ(again.RipFact, factor);
}

// Cancel, Esc or the title bar while the drift is computed stop it and
// cancel the dialog.
TEST_F(BarrierProgress, CancelDuringTheComputationCancels) {
    const std::pair<const char*, std::function<void(frmRiparian&)>> ways[] = {
        {"Cancel", [](frmRiparian& d) { Child<QPushButton>(&d, QStringLiteral("cmdCancel"))->click(); }},
        {"Esc", [](frmRiparian& d) { d.reject(); }},
        {"the title bar", [](frmRiparian& d) { d.close(); }},
    };
    float wind = UD.Meteorology.WindSpeed;
    for (const auto& [what, cancel] : ways) {
        SCOPED_TRACE(what);
        UD.Meteorology.WindSpeed = wind *= 1.25f;  // each time a scenario not run
        frmRiparian dialog(QStringLiteral("60"));
        Fill(dialog);
        dialog.show();
        const std::vector<Look> seen = Watch(dialog, [&](size_t n) {
            if (n == 2) cancel(dialog);
        });
        EXPECT_EQ(seen.size(), 2u);
        EXPECT_EQ(dialog.Cancelled, -1);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.Computing());
    }
}

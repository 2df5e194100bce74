// No Toolbox window shows an answer of inputs or results it no longer has:
// after a new run (the window closed and opened again, as its launcher
// does) and after an edit of an input its answers depend on, every box the
// calculation fills is empty or holds what a new window computes for the
// same state. Windows × events on runs of the default scenario through the
// linked engine.
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "core/run/ModelRun.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "mainwin/ui/frmCalc.h"
#include "support/FormDriving.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "ToolboxRunFixture.h"
#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBGaussian.h"
#include "toolbox/ui/frmTBSBStats.h"
#include "toolbox/ui/frmTBStream.h"
#include "toolbox/ui/frmTBTrajDetails.h"

namespace {

QString BoxText(const QWidget* w, const QString& name) {
    if (auto* box = w->findChild<QLineEdit*>(name)) return box->text();
    return Child<QLabel>(w, name)->text();
}
// The events a shown window waits for, and the windows unloaded meanwhile.
void Settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One tool: how its launcher opens it, what the user sets up and presses to
// get answers, an input edit the answers depend on, and the answers shown.
struct Tool {
    const char* name;
    // The window as the Toolbox menu opens it (the one loaded instance),
    // or a new one.
    std::function<ToolboxWindow*(bool loaded)> open;
    std::function<void(ToolboxWindow*)> setUp;
    std::function<void(ToolboxWindow*)> compute;
    std::function<void(ToolboxWindow*)> edit;
    std::function<QStringList(const ToolboxWindow*)> answers;
    std::function<void()> unload;
    bool computesWhenShown;
};

template <class Form>
Tool ToolOf(const char* name, std::function<void(ToolboxWindow*)> setUp, std::function<void(ToolboxWindow*)> compute,
            std::function<void(ToolboxWindow*)> edit, std::function<QStringList(const ToolboxWindow*)> answers) {
    auto open = [](bool loaded) -> ToolboxWindow* {
        Form* form = loaded ? ToolInstance<Form>::Load(nullptr) : new Form;
        if constexpr (std::is_same_v<Form, frmTBDeposAssess>)
            form->LoadDeposition(RD.Deposition.Count, RD.Deposition.X.constData(), RD.Deposition.Y.constData());
        form->show();
        Settle();
        return form;
    };
    constexpr bool computesWhenShown = std::is_same_v<Form, frmTBDeposAssess> || std::is_same_v<Form, frmTBSBStats>;
    return Tool{name,
                open,
                std::move(setUp),
                std::move(compute),
                std::move(edit),
                std::move(answers),
                [] { ToolInstance<Form>::Unload(); },
                computesWhenShown};
}

std::function<QStringList(const ToolboxWindow*)> Boxes(QStringList names) {
    return [names](const ToolboxWindow* w) {
        QStringList texts;
        for (const QString& n : names) texts << BoxText(w, n);
        return texts;
    };
}

void Calc(ToolboxWindow* w) {
    Click(w, "cmdCalc");
    Settle();
}
void Nothing(ToolboxWindow*) {}

// The drawing, as a digest; empty for a blank one.
QStringList Drawing(const ToolboxWindow* w) {
    const QImage& image = static_cast<const frmTBTrajDetails*>(w)->Picture();
    bool blank = true;
    for (int y = 0; y < image.height() && blank; ++y)
        for (int x = 0; x < image.width() && blank; ++x) blank = image.pixel(x, y) == qRgb(255, 255, 255);
    if (blank) return {QString()};
    const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return {QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex())};
}

std::vector<Tool> Tools() {
    return {
        ToolOf<frmTBDeposAssess>("deposition assessment", Nothing, Calc,
                                 [](ToolboxWindow* w) { Type(w, "txtAquaticWidth", QStringLiteral("20")); },
                                 Boxes({QStringLiteral("txtCalc_1"), QStringLiteral("txtCalc_2")})),
        // A COV the run's curve rises past (0.27 at three swaths), so a new
        // run or level gives another width.
        ToolOf<frmTBSBStats>("spray block statistics",
                             [](ToolboxWindow* w) { Type(w, "txtCalc_0", QStringLiteral("0.2")); }, Calc,
                             [](ToolboxWindow* w) { Type(w, "txtCalc_0", QStringLiteral("0.25")); },
                             Boxes({QStringLiteral("txtCalc_1"), QStringLiteral("txtCalc_2")})),
        ToolOf<frmTBStream>("stream assessment, a single point",
                            [](ToolboxWindow* w) { Type(w, "txtSingle_0", QStringLiteral("600")); }, Calc,
                            [](ToolboxWindow* w) { Type(w, "txtStreamDist", QStringLiteral("80")); },
                            Boxes({QStringLiteral("txtSingle_1"), QStringLiteral("lblSingleConc")})),
        ToolOf<frmTBStream>(
            "stream assessment, times set automatically along a stretch",
            [](ToolboxWindow* w) {
                Click(w, "optCalcType_1");
                Child<QCheckBox>(w, QStringLiteral("cbxAuto_1"))->setChecked(true);
                Type(w, "txtTimeDist_0", QStringLiteral("0"));
                Type(w, "txtTimeDist_1", QStringLiteral("500"));
            },
            Calc, [](ToolboxWindow* w) { Type(w, "txtTurnTime", QStringLiteral("120")); },
            Boxes({QStringLiteral("txtTimeTime_0"), QStringLiteral("txtTimeTime_1"), QStringLiteral("txtTimeTime_2"),
                   QStringLiteral("txtTimeTime_3")})),
        ToolOf<frmTBGaussian>(
            "Gaussian extension, hand-off found automatically", Nothing, Calc,
            nullptr,  // the hand-off found depends on the run alone
            Boxes({QStringLiteral("txtHandoff")})),
        ToolOf<frmTBTrajDetails>(
            "trajectories", [](ToolboxWindow* w) { Type(w, "txtDiam", QStringLiteral("200")); },
            [](ToolboxWindow* w) {
                Click(w, "cmdPlot");
                Settle();
            },
            [](ToolboxWindow* w) { Type(w, "txtDiam", QStringLiteral("300")); }, Drawing),
    };
}

class ToolboxStaleAnswers : public ToolboxRunTest {
protected:
    // A run of the scenario with a stronger wind, through the run dialog.
    static void NewRun() {
        Prefs.SuppressTier3Warn = -1;
        UD.Meteorology.WindSpeed *= 3;
        UD.Control.MaxDownwindDist *= 0.8f;
        ASSERT_EQ(RunCalculation(0), -1) << Script().texts().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(RD.Valid, -1);
    }
};

}  // namespace

TEST_F(ToolboxStaleAnswers, NoWindowShowsAnAnswerOfAReplacedRunOrAnEditedInput) {
    enum class Event { NewRun, EditedInput };
    for (const Tool& tool : Tools()) {
        for (Event event : {Event::NewRun, Event::EditedInput}) {
            if (event == Event::EditedInput && !tool.edit) continue;
            SCOPED_TRACE(std::string(tool.name) + (event == Event::NewRun ? ", a new run" : ", an edited input"));
            UD = *s_ud;
            RD = *s_rd;
            ResultsReplaced();  // as the suite's own run left them
            for (int i = 0; i < 3; ++i) Script().answer(MsgResult::OK);  // a question on Close

            ToolboxWindow* w = tool.open(true);
            tool.setUp(w);
            tool.compute(w);
            const QStringList before = tool.answers(w);
            ASSERT_FALSE(before.contains(QString())) << before.join(QLatin1Char('|')).toStdString();

            if (event == Event::NewRun) {
                w->cmdOK_Click();
                Settle();
                NewRun();
                if (HasFatalFailure()) return;
                w = tool.open(true);
            } else {
                tool.edit(w);
                Settle();
            }
            const QStringList after = tool.answers(w);

            // What a new window computes for the same state.
            std::unique_ptr<ToolboxWindow> fresh(tool.open(false));
            tool.setUp(fresh.get());
            if (event == Event::EditedInput) tool.edit(fresh.get());
            tool.compute(fresh.get());
            const QStringList current = tool.answers(fresh.get());
            ASSERT_EQ(after.size(), current.size());
            // A window that computes when shown shows the new run's answers;
            // the others show none until asked (the old and the new may
            // agree, so only empty boxes prove the old ones gone).
            const bool showsNew = event == Event::NewRun && tool.computesWhenShown;
            if (showsNew || event == Event::EditedInput) {
                ASSERT_NE(current, before) << "the event changes the answers: " << current.join(QLatin1Char('|')).toStdString();
            }
            for (int i = 0; i < after.size(); ++i) {
                const bool fine = showsNew                   ? after[i] == current[i]
                                  : event == Event::NewRun ? after[i].isEmpty()
                                                           : after[i].isEmpty() || after[i] == current[i];
                EXPECT_TRUE(fine) << "box " << i << " shows " << after[i].toStdString() << ", before "
                                  << before[i].toStdString() << ", now " << current[i].toStdString();
            }

            fresh.reset();
            tool.unload();
            Settle();
            Script().reset();
        }
    }
}

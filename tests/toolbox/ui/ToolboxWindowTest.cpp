// The rules every tool window inherits, on a small tool of the test's own:
// the gate, the Close rules, the hand-off to the deposition assessment and
// the recalculation on activation.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <vector>

#include "core/platform/Preferences.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/ResultData.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/ToolboxWindow.h"
#include "toolbox/ui/frmTBDeposAssess.h"

namespace {

// A tool with one typed length; its calculation refuses a negative one.
class TestTool : public ToolboxWindow {
public:
    explicit TestTool(CloseRule rule) : ToolboxWindow(QStringLiteral("frmTest"), QStringLiteral("Test"), rule, nullptr) {
        txtLength = new QLineEdit(this);
        txtLength->setObjectName(QStringLiteral("txtLength"));
        connect(txtLength, &QLineEdit::textChanged, this, [this] {
            if (eventsEnabled == -1) recalcNeeded = -1;
        });
        curveX = {0, 10, 20};
        curveY = {0.5f, 0.25f, 0.125f};
    }
    void Calculate() override {
        ++calculations;
        if (txtLength->text().startsWith(QLatin1Char('-'))) return;
        recalcNeeded = 0;
    }
    void ClearComputed() override { ++cleared; }
    QString InputState() const override { return txtLength->text(); }
    void Form_Activate() override {
        if (UnitSystemChanged()) {
            ConvertUnitBox(txtLength, 2);
            unitsShown = Prefs.Units;
        }
        if (computesWhenShown) RecalculateOnActivation();
    }
    void HandOff() {
        HandOffDeposition([this] { return CurveView{static_cast<int32_t>(curveX.size()), curveX.data(), curveY.data()}; });
    }
    void Export() { ToolboxExport(MakePlotCode(0x8031FF34u), [this] { ++fills; }); }

    QLineEdit* txtLength;
    std::vector<float> curveX, curveY;
    int calculations = 0, cleared = 0, fills = 0;
    bool computesWhenShown = true;
};

class ToolboxWindowTest : public ToolboxTest {
protected:
    void TearDown() override {
        ToolInstance<frmTBDeposAssess>::Unload();
        ToolboxTest::TearDown();
    }
};

}  // namespace

TEST_F(ToolboxWindowTest, CommandsCalculateFirstAndStopWhenTheCalculationRefuses) {
    TestTool t(ToolboxWindow::CloseRule::Hide);
    EXPECT_EQ(t.RecalcNeeded(), -1);
    t.cmdCalc_Click();
    EXPECT_EQ(t.calculations, 1);
    t.cmdCalc_Click();
    EXPECT_EQ(t.calculations, 1) << "Calc does nothing while the results are current";

    // An edit: the export calculates first. A refused calculation stops it.
    t.txtLength->setText(QStringLiteral("-5"));
    t.Export();
    EXPECT_EQ(t.calculations, 2);
    EXPECT_EQ(t.fills, 0);
    t.HandOff();
    EXPECT_EQ(t.calculations, 3);
    EXPECT_EQ(ToolInstance<frmTBDeposAssess>::Loaded(), nullptr) << "no hand-off after a refused calculation";

    t.txtLength->setText(QStringLiteral("5"));
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    t.Export();
    EXPECT_EQ(t.calculations, 4);
    EXPECT_EQ(t.fills, 1);
}

TEST_F(ToolboxWindowTest, CloseFollowsTheToolsRule) {
    using R = ToolboxWindow::CloseRule;
    const QString question = QStringLiteral(
        "None of the information generated in the toolbox calculations will be saved on exit. Exit the toolbox?");
    struct Case {
        R rule;
        int16_t tier;
        bool current;      // results current when Close is pressed
        bool asks;
        bool staleAfter;   // recalcNeeded -1 afterwards
        bool clears;
        bool unloads;
    };
    const Case cases[] = {
        {R::Hide, 3, true, false, false, false, false},
        {R::StaleHide, 3, true, false, true, false, false},
        {R::StaleClearHide, 3, true, false, true, true, false},
        {R::AskWhenCurrentHide, 3, true, true, true, false, false},
        {R::AskWhenCurrentHide, 1, true, false, true, false, false},
        {R::AskWhenCurrentHide, 3, false, false, true, false, false},
        {R::AskWhenResultsUnload, 3, true, true, false, false, true},
        {R::AskWhenResultsUnload, 3, false, false, false, false, true},
        {R::Unload, 3, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        const int i = static_cast<int>(&c - cases);
        UD.Tier = c.tier;
        QPointer<TestTool> t = new TestTool(c.rule);
        t->show();
        ASSERT_TRUE(WaitFor([&] { return t->calculations > 0; }));
        if (!c.current) t->txtLength->setText(QStringLiteral("1"));
        Script().reset();
        if (c.asks) {
            // Cancel keeps the window as it was.
            Script().answer(MsgResult::Cancel);
            t->cmdOK_Click();
            EXPECT_EQ(Script().texts(), QStringList{question}) << i;
            EXPECT_EQ(Script().prompts().value(0).icon, MsgIcon::Exclamation);
            EXPECT_TRUE(t->isVisible()) << i;
            EXPECT_EQ(t->RecalcNeeded(), 0) << i;
            Script().answer(MsgResult::OK);
        }
        t->cmdOK_Click();
        EXPECT_EQ(Script().texts().size(), c.asks ? 2 : 0) << i;
        EXPECT_FALSE(t->isVisible()) << i;
        EXPECT_EQ(t->cleared, c.clears ? 1 : 0) << i;
        if (c.staleAfter) {
            EXPECT_EQ(t->RecalcNeeded(), -1) << i;
        } else if (c.current) {
            EXPECT_EQ(t->RecalcNeeded(), 0) << i;
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(t.isNull(), c.unloads) << i;
        delete t.data();
    }

    // The title bar unloads without asking, whatever the rule.
    UD.Tier = 3;
    QPointer<TestTool> t = new TestTool(R::AskWhenCurrentHide);
    t->show();
    ASSERT_TRUE(WaitFor([&] { return t->RecalcNeeded() == 0; }));
    Script().reset();
    t->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(t.isNull());
    EXPECT_TRUE(Script().texts().isEmpty());
}

TEST_F(ToolboxWindowTest, TheHandOffOpensTheDepositionAssessmentOnTheToolsCurve) {
    TestTool t(ToolboxWindow::CloseRule::Hide);
    QString shown;
    WhenModal([&](QWidget* modal) {
        ASSERT_EQ(modal->objectName(), QStringLiteral("frmTBDeposAssess"));
        WaitFor([modal] { return !Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text().isEmpty(); });
        // The pond at 0 m on the tool's curve, 63.61 m wide: past its end.
        shown = Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text();
        Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
    });
    t.HandOff();
    EXPECT_EQ(t.calculations, 1);
    EXPECT_EQ(shown, QStringLiteral("out of range!"));

    // A second hand-off reuses the window with the new curve and the typed
    // values of the first.
    frmTBDeposAssess* form = ToolInstance<frmTBDeposAssess>::Loaded();
    ASSERT_NE(form, nullptr);
    t.curveX = {0, 1000};
    t.curveY = {0.3f, 0.3f};
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal, form);
        WaitFor([modal] { return Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text() == QStringLiteral("0.3"); });
        shown = Child<QLineEdit>(modal, QStringLiteral("txtCalc_1"))->text();
        Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
    });
    t.HandOff();
    EXPECT_EQ(shown, QStringLiteral("0.3"));
}

TEST_F(ToolboxWindowTest, ActivationConvertsTypedLengthsAndRecalculatesOnlyOnAChange) {
    TestTool t(ToolboxWindow::CloseRule::Hide);
    t.txtLength->setText(QStringLiteral("10"));
    t.Form_Activate();
    EXPECT_EQ(t.txtLength->text(), QStringLiteral("10")) << "the first activation converts nothing";
    EXPECT_EQ(t.calculations, 1);
    t.Form_Activate();
    EXPECT_EQ(t.calculations, 1);

    UseUnits(0);
    t.Form_Activate();
    EXPECT_EQ(t.txtLength->text(), QStringLiteral("32.81"));
    EXPECT_EQ(t.UnitsShown(), 0);
    EXPECT_EQ(t.calculations, 2);

    // The deposition units count too.
    Prefs.DepUnitsFraction = 0;
    t.Form_Activate();
    EXPECT_EQ(t.calculations, 3);
    t.Form_Activate();
    EXPECT_EQ(t.calculations, 3);

    // A refused calculation is not repeated by activations alone.
    t.txtLength->setText(QStringLiteral("-1"));
    t.Form_Activate();
    t.Form_Activate();
    EXPECT_EQ(t.calculations, 4);
    EXPECT_EQ(t.RecalcNeeded(), -1);
}

// Answers computed from results that have since been replaced are
// forgotten (their boxes emptied, the next command calculating afresh)
// before the window shows again and before a command uses them; a record of
// the caller's own, read or emptied, replaces nothing.
TEST_F(ToolboxWindowTest, AnswersOfReplacedResultsAreForgotten) {
    TempProgramFolder folder;
    const QString path = folder.file(QStringLiteral("other-run.tq"));
    ASSERT_TRUE(WriteDataFile(path, UD, RD, false));
    struct Case {
        const char* what;
        std::function<void()> event;
        bool replaced;
    };
    const Case cases[] = {
        {"the results emptied (New, a run starting)", [] { InitResults(RD); }, true},
        {"a data file read into them (Open, Revert)", [&path] { ASSERT_TRUE(ReadDataFile(path, UD, RD, false)); },
         true},
        {"a record of the caller's own emptied",
         [] {
             ResultData own;
             InitResults(own);
         },
         false},
        {"a data file read into records of the caller's own",
         [&path] {
             UserData u;
             ResultData r;
             ASSERT_TRUE(ReadDataFile(path, u, r, false));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool byShowing : {true, false}) {
            TestTool t(ToolboxWindow::CloseRule::Hide);
            // Its answers kept between showings, as the stream assessment
            // keeps them: a tool that computes afresh at every showing
            // forgets them at every showing.
            t.computesWhenShown = false;
            t.cmdCalc_Click();
            ASSERT_EQ(t.RecalcNeeded(), 0);
            c.event();
            if (byShowing) {
                // The window opened again: forgotten before it is seen.
                t.show();
                EXPECT_EQ(t.cleared, c.replaced ? 1 : 0);
                QApplication::processEvents();
                t.hide();
            } else {
                // Calc in a window left open: it calculates afresh.
                t.cmdCalc_Click();
                EXPECT_EQ(t.cleared, c.replaced ? 1 : 0);
                EXPECT_EQ(t.calculations, c.replaced ? 2 : 1);
            }
            // Once only: the next command finds the answers current.
            t.cmdCalc_Click();
            EXPECT_EQ(t.cleared, c.replaced ? 1 : 0);
        }
    }
}

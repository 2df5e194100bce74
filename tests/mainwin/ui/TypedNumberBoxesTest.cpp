// A text typed into a number box that is not one number ("abc", "1,5",
// "12abc", "1O" for 10) is marked in the box as soon as the box is left,
// and the window's Run, OK or Calc refuses it with a message naming the box
// and the text: nothing is computed from, or stored as, the number it
// begins with. One number, with blanks around it, is taken as before.
// The windows are driven as a user drives them: keys into the box, Tab
// out of it, a click on the command.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/TypedNumbers.h"
#include "inputs/environment/ui/frmCanopy.h"
#include "inputs/environment/ui/frmDryDist.h"
#include "inputs/environment/ui/frmSprayMat.h"
#include "inputs/environment/ui/frmSurfaceDetails.h"
#include "inputs/equipment/ui/frmDropParam.h"
#include "inputs/equipment/ui/frmNozzleRD.h"
#include "inputs/equipment/ui/frmAircraft.h"
#include "mainwin/ui/MainWindowFixture.h"
#include "mainwin/ui/frmAdvanced.h"
#include "mainwin/ui/frmCalc.h"
#include "support/ScenarioFixture.h"
#include "support/ResultCurves.h"
#include "support/ScriptedEngine.h"
#include "toolbox/ui/frmRiparian.h"
#include "toolbox/ui/frmTBCurveFit.h"
#include "toolbox/ui/frmTBDeposAssess.h"
#include "toolbox/ui/frmTBSBStats.h"
#include "toolbox/ui/frmTBStream.h"

namespace {

// One window's number box and the command that uses it.
struct Surface {
    const char* what;
    const char* box;
    const char* caption;  // as the refusal names the box
    // Makes the window, shown; nullptr for the main window itself.
    std::function<QWidget*()> open;
    // Presses the command that reads the box (answering what it asks).
    std::function<void(QWidget*, bool accepted)> commit;
    // The field the box's number ends up in, and the unit kind it is typed
    // in; nullptr for a box the command only computes from.
    std::function<float()> stored;
    int16_t kind;
    // Whether the command is what stores the box (a dialog's OK); the main
    // window stores each keystroke that leaves a number in the box.
    bool storesOnCommit;
    // Whether the command computed something.
    std::function<bool(QWidget*)> computed;
};

class TypedNumberBoxesTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Prefs.PauseBeforeCalc = 0;  // the run dialog calculates at once and closes
        engine.ScriptSmallRun();
        for (int i = 0; i <= 100; ++i) {
            curveX.push_back(5.0f * i);
            curveY.push_back(0.3f / (1 + i));
        }
    }
    void TearDown() override {
        window.reset();
        MainWindowTest::TearDown();
    }

    // The surfaces of the table: the main window's model tab, Advanced
    // Settings, two editor dialogs and two Toolbox forms.
    std::vector<Surface> Surfaces() {
        const auto click = [](QWidget* w, const char* name) { Child<QPushButton>(w, QLatin1String(name))->click(); };
        return {
            {"main window", "txtReleaseHeight", "Release Height", nullptr,
             [this](QWidget*, bool) { Child<QAction>(w.get(), QStringLiteral("mnuRunRun"))->trigger(); },
             [] { return UD.Control.ReleaseHeight; }, 2, false, [this](QWidget*) { return engine.initCalls > 0; }},
            {"advanced settings", "txtMaxDownwindDist", "Maximum Downwind Distance",
             [] { return new frmAdvanced; }, [click](QWidget* d, bool) { click(d, "cmdOK"); },
             [] { return UD.Control.MaxDownwindDist; }, 2, true, nullptr},
            {"spray material", "txtFlowRate", "Spray Volume Rate", [] { return new frmSprayMat; },
             [click](QWidget* d, bool) { click(d, "cmdOK"); }, [] { return UD.SprayMaterial.SprayVolumeRate; },
             12, true, nullptr},
            {"aircraft", "txtSemiSpan", "Semispan", [] { return new frmAircraft; },
             [click](QWidget* d, bool accepted) {
                 // The nozzles question comes once the values are taken.
                 if (accepted) Script().answer(MsgResult::No);
                 click(d, "cmdOK");
             },
             [] { return UD.Aircraft.SemiSpan; }, 2, true, nullptr},
            {"deposition assessment", "txtCalc_0",
             "Distance To Water Body, Point, or Area Average From Edge of Application Area",
             [this] {
                 auto* form = new frmTBDeposAssess;
                 form->LoadDeposition(static_cast<int32_t>(curveX.size()), curveX.data(), curveY.data());
                 return form;
             },
             [click](QWidget* d, bool) { click(d, "cmdCalc"); }, nullptr, 2, true,
             [](QWidget* d) { return static_cast<frmTBDeposAssess*>(d)->RecalcNeeded() == 0; }},
            {"spray block statistics", "txtCalc_0", "COV",
             [] {
                 // The run's COV against swath width and the mean deposition.
                 SetCurve(RD.SwathCOV, {0.1f, 0.2f, 0.4f, 0.6f}, {10, 20, 30, 40});
                 SetCurve(RD.MeanDeposition, {10, 20, 30, 40}, {1.0f, 0.8f, 0.6f, 0.5f});
                 return new frmTBSBStats;
             },
             [click](QWidget* d, bool) { click(d, "cmdCalc"); }, nullptr, kNoUnits, true,
             [](QWidget* d) { return static_cast<frmTBSBStats*>(d)->RecalcNeeded() == 0; }},
        };
    }

    // The surface's window, shown and active.
    QWidget* Open(const Surface& s) {
        window.reset();
        QWidget* form = w.get();
        if (s.open) {
            window.reset(s.open());
            form = window.get();
        } else {
            Child<QTabWidget>(w.get(), QStringLiteral("SSTab1"))->setCurrentIndex(0);
        }
        form->show();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        QApplication::processEvents();
        return form;
    }

    // Types text over the box's own, key by key.
    static void TypeKeys(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        box->del();
        QTest::keyClicks(box, text);
        ASSERT_EQ(box->text(), text);
    }
    // Leaves the box with Tab.
    static void Leave(QLineEdit* box) {
        QTest::keyClick(box, Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), box) << "the box was left";
    }
    static void TypeAndLeave(QWidget* form, const char* name, const QString& text) {
        QLineEdit* box = Child<QLineEdit>(form, QLatin1String(name));
        TypeKeys(box, text);
        Leave(box);
    }

    // Shows form and makes it the active window.
    static void Show(QWidget* form) {
        form->show();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        QApplication::processEvents();
    }
    // Switches the unit system through the preferences (and activates the
    // Toolbox form tool again, when given).
    void SwitchUnits(int16_t units, QWidget* tool = nullptr);

    ScriptedEngine engine;
    std::vector<float> curveX, curveY;
    std::unique_ptr<QWidget> window;
};

bool Marked(const QLineEdit* box) {
    return box->property("notANumber").toBool() && box->styleSheet().contains(QLatin1String("border")) &&
           (box->toolTip().contains(QLatin1String("not a number"), Qt::CaseInsensitive) ||
            box->toolTip().contains(QLatin1String("beyond what the box can hold"), Qt::CaseInsensitive));
}

}  // namespace

TEST_F(TypedNumberBoxesTest, ATextThatIsNotOneNumberIsMarkedAndRefusedByName) {
    for (const Surface& s : Surfaces()) {
        for (const char* typed : {"abc", "1,5", "12abc", "1O"}) {
            SCOPED_TRACE(std::string(s.what) + ": " + typed);
            Script().reset();
            engine.initCalls = 0;
            QWidget* form = Open(s);
            const UserData before = UD;
            QLineEdit* box = Child<QLineEdit>(form, QLatin1String(s.box));
            TypeKeys(box, QLatin1String(typed));
            EXPECT_FALSE(Marked(box)) << "no mark while the text is typed";
            Leave(box);
            EXPECT_TRUE(Marked(box)) << "marked as soon as it is left";

            Script().answer(MsgResult::OK);
            s.commit(form, false);
            ASSERT_EQ(Script().prompts().size(), 1);
            const QString message = Script().prompts()[0].text;
            EXPECT_TRUE(message.contains(QLatin1String(s.caption))) << message.toStdString();
            EXPECT_TRUE(message.contains(QLatin1Char('"') + QLatin1String(typed) + QLatin1Char('"')))
                << message.toStdString();
            EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(QApplication::focusWidget(), box) << "the box named takes the focus";
            EXPECT_EQ(box->text(), QLatin1String(typed)) << "the text stays as typed";
            EXPECT_TRUE(form->isVisible()) << "the window stays";
            if (s.storesOnCommit) {
                EXPECT_TRUE(UD == before) << "nothing stored";
            }
            if (s.computed) {
                EXPECT_FALSE(s.computed(form)) << "nothing computed";
            }
        }
    }
}

TEST_F(TypedNumberBoxesTest, OneNumberWithBlanksAroundIsTaken) {
    for (const Surface& s : Surfaces()) {
        // (Leading blanks typed alone would empty the assessment's box, as a
        // blank input does there; blanks before a number are taken too.)
        for (const char* typed : {"1e3", ".5", "-5", "+2", "7  "}) {
            SCOPED_TRACE(std::string(s.what) + ": " + typed);
            Script().reset();
            engine.initCalls = 0;
            QWidget* form = Open(s);
            QLineEdit* box = Child<QLineEdit>(form, QLatin1String(s.box));
            TypeAndLeave(form, s.box, QLatin1String(typed));
            EXPECT_FALSE(Marked(box));
            s.commit(form, true);
            for (const QString& text : Script().texts())
                EXPECT_FALSE(text.contains(QLatin1String("not a number"))) << text.toStdString();
            if (s.stored) {
                EXPECT_EQ(s.stored(), TypedValue(QLatin1String(typed), s.kind));
            }
            if (s.computed) {
                EXPECT_TRUE(s.computed(form));
            }
        }
    }
}

// A run asked for while another tab shows (a plot's or a tool's question)
// is refused all the same, and the tab with the box named comes forward.
TEST_F(TypedNumberBoxesTest, ARefusalFromAnotherTabShowsTheBox) {
    auto* tabs = Child<QTabWidget>(w.get(), QStringLiteral("SSTab1"));
    Open(Surfaces().front());
    TypeAndLeave(w.get(), "txtAcFlightLines", QStringLiteral("2O"));
    tabs->setCurrentIndex(1);
    Script().answer(MsgResult::OK);
    EXPECT_EQ(QueryCalculate(), 0);
    ASSERT_EQ(Script().texts().size(), 1) << "refused before the question";
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("Spray Lines: \"2O\"")));
    EXPECT_EQ(engine.initCalls, 0);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

// Save and Save As would write the last number the box held, not the one on
// the screen: refused by name, before any file dialog.
TEST_F(TypedNumberBoxesTest, SaveRefusesATextThatIsNotANumber) {
    for (const char* command : {"mnuSave", "mnuSaveAs"}) {
        SCOPED_TRACE(command);
        Script().reset();
        Open(Surfaces().front());
        TypeAndLeave(w.get(), "txtReleaseHeight", QStringLiteral("1,67"));
        Script().answer(MsgResult::OK);
        Child<QAction>(w.get(), QLatin1String(command))->trigger();
        ASSERT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("Release Height: \"1,67\"")));
        EXPECT_EQ(Script().pending(), 0) << "no file dialog was asked";
    }
}

// The question to save the changes, before New, Open, a batch or the end
// of the program, leads to the same save: refused there too, and the
// command waits with everything as it was.
TEST_F(TypedNumberBoxesTest, TheQuestionToSaveChangesRefusesTheSame) {
    struct Case {
        const char* what;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"New", [this] { Child<QAction>(w.get(), QStringLiteral("mnuNew"))->trigger(); }},
        {"Open", [this] { Child<QAction>(w.get(), QStringLiteral("mnuOpen"))->trigger(); }},
        {"a batch", [this] { Child<QAction>(w.get(), QStringLiteral("mnuBatch"))->trigger(); }},
        {"closing the program", [this] { w->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Start(0);
        Open(Surfaces().front());
        TypeAndLeave(w.get(), "txtReleaseHeight", QStringLiteral("1,67"));
        const float held = UD.Control.ReleaseHeight;
        ASSERT_EQ(UD.Tier, 3) << "a scenario the question is asked of";
        Script().reset();
        Script().answer(MsgResult::Yes);  // save the changes?
        Script().answer(MsgResult::OK);
        c.command();
        ASSERT_EQ(Script().texts().size(), 2) << Script().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Script().texts()[0], kSaveChanges);
        EXPECT_TRUE(Script().texts()[1].contains(QStringLiteral("Release Height: \"1,67\" is not a number")));
        EXPECT_EQ(Script().pending(), 0) << "no file dialog was asked";
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(Child<QLineEdit>(w.get(), QStringLiteral("txtReleaseHeight"))->text(), QStringLiteral("1,67"));
        EXPECT_EQ(UD.Control.ReleaseHeight, held);
        EXPECT_NE(AppState.DataChanged, 0);
        EXPECT_EQ(AppState.CurrentFile, QString());
    }
}

// The mark is a prompt to mend the text: it goes as soon as the box holds a
// number, or nothing (an empty box does what it always did).
TEST_F(TypedNumberBoxesTest, TheMarkGoesOnceTheTextIsMended) {
    QWidget* form = Open(Surfaces().front());
    QLineEdit* box = Child<QLineEdit>(form, QStringLiteral("txtReleaseHeight"));
    TypeAndLeave(form, "txtReleaseHeight", QStringLiteral("1,67"));
    ASSERT_TRUE(Marked(box));
    SaveScreenshot(Child<QWidget>(form, QStringLiteral("fraAircraft")), "typed-number-marked.png");
    box->setFocus();
    box->end(false);
    box->backspace();
    EXPECT_TRUE(Marked(box)) << "\"1,6\" is still no number";
    box->setText(QStringLiteral("1.67"));
    EXPECT_FALSE(Marked(box));
    EXPECT_TRUE(box->styleSheet().isEmpty());
    EXPECT_TRUE(box->toolTip().isEmpty()) << "the box's own tooltip back";
    EXPECT_EQ(UD.Control.ReleaseHeight, TypedValue(QStringLiteral("1.67"), 2));
    TypeAndLeave(form, "txtReleaseHeight", QStringLiteral("x"));
    ASSERT_TRUE(Marked(box));
    box->clear();
    EXPECT_FALSE(Marked(box));

    // A text put in whole (pasted) that is no number leaves the field with
    // the last number the box held.
    box->setText(QStringLiteral("2.5"));
    const float held = UD.Control.ReleaseHeight;
    box->selectAll();
    box->insert(QStringLiteral("25,4"));
    EXPECT_EQ(UD.Control.ReleaseHeight, held);
}

// The other windows' commands that read a number box refuse in the same
// words and stay open.
TEST_F(TypedNumberBoxesTest, EveryOtherCommandRefusesTheSame) {
    struct Case {
        const char* what;
        std::function<QWidget*()> open;
        const char* box;
        const char* caption;
        const char* command;
    };
    const Case cases[] = {
        {"dry delivery", [] { return new frmDryDist; }, "txtSphericity", "Particle Sphericity", "cmdOK"},
        {"surface details", [] { return new frmSurfaceDetails; }, "txtCanopyHeight", "Surface Roughness", "cmdOK"},
        {"canopy of a height",
         [] {
             auto* form = new frmCanopy;
             Child<QRadioButton>(form, QStringLiteral("optCanType_3"))->click();
             return form;
         },
         "txtBasicHeight", "Canopy Height", "cmdOK"},
        {"parametric drop sizes", [] { return new frmDropParam; }, "txtVMD", "DV0.5", "cmdOK"},
        {"regular nozzle rows", [] { return new frmNozzleRD; }, "txtSpacing", "Spacing", "cmdOK"},
        {"riparian barrier", [] { return new frmRiparian(QStringLiteral("50")); }, "txtPorosity", "Porosity", "cmdOK"},
        {"stream assessment", [] { return new frmTBStream; }, "txtStreamWidth", "Width", "cmdCalc"},
        {"curve fit", [] { return new frmTBCurveFit; }, "txtCoefB", "Coefficient B", "cmdCalc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        std::unique_ptr<QWidget> form(c.open());
        form->show();
        QApplication::processEvents();
        Script().reset();  // what a first showing said
        Child<QLineEdit>(form.get(), QLatin1String(c.box))->setText(QStringLiteral("12abc"));
        Script().answer(MsgResult::OK);
        Child<QPushButton>(form.get(), QLatin1String(c.command))->click();
        ASSERT_FALSE(Script().texts().isEmpty());
        EXPECT_TRUE(Script().texts()[0].startsWith(QLatin1String(c.caption) + QStringLiteral(": \"12abc\" is not a number")))
            << Script().texts()[0].toStdString();
        EXPECT_TRUE(form->isVisible());
    }
}

// Switches the unit system as the user does: Edit, Preferences..., the
// system, OK; then a Toolbox form open meanwhile is activated again.
void TypedNumberBoxesTest::SwitchUnits(int16_t units, QWidget* tool) {
    WhenModal([units](QWidget* prefs) {
        Child<QRadioButton>(prefs, QStringLiteral("optUnits_%1").arg(units))->click();
        Child<QPushButton>(prefs, QStringLiteral("cmdOK"))->click();
    });
    Child<QAction>(w.get(), QStringLiteral("mnuPrefs"))->trigger();
    ASSERT_EQ(Prefs.Units, units);
    if (auto* form = qobject_cast<ToolboxWindow*>(tool)) form->Form_Activate();
}

// A text the box refuses is the user's: a switch of the unit system, either
// way, leaves it as typed and marked, never the number the field still
// holds shown in its place. The unit beside it is the one it will be read
// in once mended: the system's now, like every other box's. The command
// still refuses it by name, and nothing was stored meanwhile.
TEST_F(TypedNumberBoxesTest, ARefusedTextStaysAsTypedAcrossAUnitSwitch) {
    struct Case {
        const char* box;
        const char* typed;
        const char* units;  // the caption of its unit; nullptr for none
        int16_t kind;
        const char* caption;
        bool stream;  // the stream assessment, else the main window
    };
    const Case cases[] = {
        {"txtMetWindSpeed", "12,5", "lblWindSpeedUnits", 6, "Wind Speed", false},
        {"txtReleaseHeight", "2,5", "lblRelHeightUnits", 2, "Release Height", false},
        {"txtFluxPlane", "1,67", "lblFluxPlaneUnits", 2, "Distance", false},
        {"txtAcFlightLines", "abc", nullptr, kNoUnits, "Spray Lines", false},
        {"txtMetTemperature", "1e999", "lblTemperatureUnits", 8, "Temperature", false},
        {"txtStreamDepth", "0,5", "lblStreamDepthUnits", 2, "Depth", true},
        {"txtSprayLine", "3.5e38", "lblSprayLineUnits", 2, "Spray Line Length", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        Start(0);
        Script().reset();
        engine.initCalls = 0;
        std::unique_ptr<frmTBStream> stream;
        QWidget* form = Open(Surfaces().front());
        if (c.stream) {
            stream = std::make_unique<frmTBStream>();
            form = stream.get();
            Show(form);
        }
        QLineEdit* box = Child<QLineEdit>(form, QLatin1String(c.box));
        TypeKeys(box, QLatin1String(c.typed));
        Leave(box);
        ASSERT_TRUE(Marked(box));
        const UserData typed = UD;
        for (int16_t units : {int16_t(1), int16_t(0)}) {
            SCOPED_TRACE(units == 1 ? "to metric" : "back to English");
            SwitchUnits(units, stream.get());
            EXPECT_EQ(box->text(), QLatin1String(c.typed));
            EXPECT_TRUE(Marked(box));
            if (c.units) {
                EXPECT_EQ(Child<QLabel>(form, QLatin1String(c.units))->text(), UnitsLabel(c.kind));
            }
            EXPECT_TRUE(UD == typed) << "the switch stored nothing";
        }
        Script().reset();
        Script().answer(MsgResult::OK);
        if (stream)
            Child<QPushButton>(form, QStringLiteral("cmdCalc"))->click();
        else
            Child<QAction>(w.get(), QStringLiteral("mnuRunRun"))->trigger();
        ASSERT_FALSE(Script().texts().isEmpty());
        EXPECT_EQ(Script().texts()[0], TypedNumberRefusal(QLatin1String(c.caption), QLatin1String(c.typed)));
        EXPECT_EQ(engine.initCalls, 0) << "nothing was run";
        if (stream) {
            EXPECT_NE(stream->RecalcNeeded(), 0) << "nothing was computed";
        }
    }
}

// A number that the field behind the box cannot hold is refused as a text
// that is not a number is: marked once the box is left, and named by the
// command with what the box can hold. Nothing is computed from, or stored
// as, the largest number the field holds in its place.
TEST_F(TypedNumberBoxesTest, ANumberBeyondTheBoxIsRefusedByName) {
    struct Case {
        const char* what;
        std::function<QWidget*()> open;  // nullptr: the main window
        const char* box;
        const char* typed;
        const char* caption;
        NumberType type;
        const char* command;  // a button; nullptr: the main window's Run
        // The main window's field and the last text on the way that it took.
        std::function<float()> field;
        const char* lastTaken;
        int16_t kind;
    };
    const auto none = [] { return 0.0f; };
    const Case cases[] = {
        {"main window", nullptr, "txtMetWindSpeed", "1e999", "Wind Speed", NumberType::Single, nullptr,
         [] { return UD.Meteorology.WindSpeed; }, "1e9", 6},
        {"main window", nullptr, "txtReleaseHeight", "3.5e38", "Release Height", NumberType::Single, nullptr,
         [] { return UD.Control.ReleaseHeight; }, "3.5e3", 2},
        {"main window", nullptr, "txtUpslope", "-1e39", "Upslope Angle", NumberType::Single, nullptr,
         [] { return UD.Terrain.Upslope; }, "-1e3", kNoUnits},
        {"main window", nullptr, "txtAcFlightLines", "40000", "Spray Lines", NumberType::Whole16, nullptr,
         [] { return float(UD.Control.SprayLines); }, "4000", kNoUnits},
        {"curve fit", [] { return new frmTBCurveFit; }, "txtCoefA", "1e999", "Coefficient A", NumberType::Single,
         "cmdCalc", none, "0", kNoUnits},
        {"curve fit", [] { return new frmTBCurveFit; }, "txtCoefB", "3.5e38", "Coefficient B", NumberType::Single,
         "cmdCalc", none, "0", kNoUnits},
        {"stream assessment", [] { return new frmTBStream; }, "txtStreamDepth", "3.5e38", "Depth",
         NumberType::Single, "cmdCalc", none, "0", kNoUnits},
        {"aircraft", [] { return new frmAircraft; }, "txtNumEng", "40000", "Engines", NumberType::Whole16, "cmdOK",
         none, "0", kNoUnits},
        {"advanced settings", [] { return new frmAdvanced; }, "txtMaxDownwindDist", "1e999",
         "Maximum Downwind Distance", NumberType::Single, "cmdOK", none, "0", kNoUnits},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.typed);
        Start(0);
        Script().reset();
        engine.initCalls = 0;
        QWidget* form = Open(Surfaces().front());
        if (c.open) {
            window.reset(c.open());
            form = window.get();
            Show(form);
            Script().reset();  // what a first showing said
        }
        const UserData before = UD;
        QLineEdit* box = Child<QLineEdit>(form, QLatin1String(c.box));
        TypeKeys(box, QLatin1String(c.typed));
        Leave(box);
        EXPECT_TRUE(Marked(box));
        EXPECT_TRUE(box->toolTip().contains(QLatin1String("Beyond what the box can hold")))
            << box->toolTip().toStdString();

        Script().answer(MsgResult::OK);
        if (c.command)
            Child<QPushButton>(form, QLatin1String(c.command))->click();
        else
            Child<QAction>(w.get(), QStringLiteral("mnuRunRun"))->trigger();
        ASSERT_FALSE(Script().texts().isEmpty());
        EXPECT_EQ(Script().texts()[0], BeyondRangeMessage(QLatin1String(c.caption), QLatin1String(c.typed), c.type));
        EXPECT_EQ(QApplication::focusWidget(), box) << "the box named takes the focus";
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(engine.initCalls, 0);
        if (auto* tool = qobject_cast<ToolboxWindow*>(form)) {
            EXPECT_EQ(tool->RecalcNeeded(), -1) << "nothing computed";
        }
        if (c.open) {
            EXPECT_TRUE(UD == before) << "nothing stored";
        } else {
            // Never the largest number the field can hold.
            EXPECT_EQ(c.field(), TypedValue(QLatin1String(c.lastTaken), c.kind));
        }
    }
}

// A box the user only passes through keeps the number it shows: its
// rounded digits are never read back, neither when it is left nor when the
// unit system is switched afterwards, either way (0.5 m shows as 1.64 ft,
// and 1.64 ft is 0.4999 m).
TEST_F(TypedNumberBoxesTest, ABoxLeftUneditedKeepsItsValue) {
    struct Case {
        const char* box;
        std::function<void()> set;   // puts the value into the scenario (main window)
        std::function<float()> held;  // the field; nullptr for a Toolbox form
        const char* english;
        const char* metric;
    };
    const Case cases[] = {
        {"txtMetWindSpeed", [] { UD.Meteorology.WindSpeed = 5.5f; }, [] { return UD.Meteorology.WindSpeed; },
         "12.3", "5.5"},
        {"txtReleaseHeight", [] { UD.Control.ReleaseHeight = 3.0f; }, [] { return UD.Control.ReleaseHeight; },
         "9.84", "3"},
        {"txtMetTemperature", [] { UD.Meteorology.Temperature = 21.3f; }, [] { return UD.Meteorology.Temperature; },
         "70.34", "21.3"},
        {"txtFluxPlane", [] { UD.Control.FluxPlane = 0.123456f; }, [] { return UD.Control.FluxPlane; }, "0.405",
         "0.1235"},
        {"txtMetWindDir", [] { UD.Meteorology.WindDir = -89.987f; }, [] { return UD.Meteorology.WindDir; }, "-89.99",
         "-89.99"},
        {"txtStreamDepth", nullptr, nullptr, "1.64", "0.5"},
        {"txtStreamWidth", nullptr, nullptr, "9.84", "3"},
        {"txtStreamRate", nullptr, nullptr, "396.3", "1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        Start(0);
        std::unique_ptr<frmTBStream> stream;
        QWidget* form = Open(Surfaces().front());
        if (c.set) {
            c.set();
            w->DataToForm();
        } else {
            stream = std::make_unique<frmTBStream>();
            form = stream.get();
            Show(form);
        }
        const float held = c.held ? c.held() : 0.0f;
        QLineEdit* box = Child<QLineEdit>(form, QLatin1String(c.box));
        ASSERT_EQ(box->text(), QLatin1String(c.english));
        box->setFocus();
        Leave(box);
        for (int16_t units : {int16_t(1), int16_t(0), int16_t(1), int16_t(0)}) {
            SwitchUnits(units, stream.get());
            EXPECT_EQ(box->text(), QLatin1String(units == 1 ? c.metric : c.english)) << "units " << units;
            if (c.held) {
                EXPECT_EQ(c.held(), held) << "units " << units;
            }
            box->setFocus();
            Leave(box);
        }
    }
}

// The same when the tab is shown again for another reason: a change of
// wind type redraws the weather, and the temperature typed with a comma
// stays as typed rather than the last number it held.
TEST_F(TypedNumberBoxesTest, ARefusedTextStaysWhenTheTabIsShownAgain) {
    Open(Surfaces().front());
    QLineEdit* box = Child<QLineEdit>(w.get(), QStringLiteral("txtMetTemperature"));
    TypeKeys(box, QStringLiteral("7,5"));
    Leave(box);
    const UserData typed = UD;
    auto* windType = Child<QComboBox>(w.get(), QStringLiteral("cboWindType"));
    windType->setCurrentIndex(1);
    windType->setCurrentIndex(0);
    EXPECT_EQ(box->text(), QStringLiteral("7,5"));
    EXPECT_TRUE(Marked(box));
    EXPECT_EQ(UD.Meteorology.Temperature, typed.Meteorology.Temperature);
    w->DataToForm();
    EXPECT_EQ(box->text(), QStringLiteral("7,5"));
    EXPECT_TRUE(Marked(box));

    // A scenario that replaces this one replaces the text too.
    Script().answer(MsgResult::No);  // save the changes?
    Child<QAction>(w.get(), QStringLiteral("mnuNew"))->trigger();
    EXPECT_EQ(box->text(), FormatValue(ToUserUnits(UD.Meteorology.Temperature, 8)));
    EXPECT_FALSE(Marked(box));
}

// A number the program put in a box (from a file, say) is never refused as
// typed, though its text in the user's units reads as no number: 3e38 m is
// beyond a single-precision number in feet.
TEST_F(TypedNumberBoxesTest, ANumberShownByTheProgramIsNotRefusedAsTyped) {
    Start(0);
    Open(Surfaces().front());
    UD.Control.ReleaseHeight = 3e38f;
    w->DataToForm();
    QLineEdit* box = Child<QLineEdit>(w.get(), QStringLiteral("txtReleaseHeight"));
    ASSERT_FALSE(TypedNumberTaken(box->text())) << box->text().toStdString();
    box->setFocus();
    Leave(box);
    EXPECT_FALSE(Marked(box));
    // What Run asks first of the boxes (the run itself then meets the
    // input check, which is another matter).
    Script().reset();
    EXPECT_TRUE(TypedNumbersOk(w.get()));
    EXPECT_EQ(Script().texts(), QStringList());
    EXPECT_EQ(UD.Control.ReleaseHeight, 3e38f);
}

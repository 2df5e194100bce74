/*
 * Tests the Parametric drop size dialog and the command that runs it. The tests cover the dialog's
 * starting state in each tier, the order of OK's checks on Dv0.5 and relative span, that cancel or
 * close leaves the editor untouched, and what reaches the engine and the editor. DropParamTest
 * runs ParametricCommand through WhenModal, which fills the dialog once it opens, and a
 * DropDistRecorder records the editor calls. One test puts ScriptedParm in the engine's tqparm
 * slot. ScriptedParm records its inputs in g_parm and answers from g_parmCategory, g_parmDiam and
 * g_parmFrac, so those globals must be set before the command runs.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/ui/TextFit.h"
#include "core/ui/TypedNumbers.h"
#include "engine/EngineApi.h"
#include "inputs/equipment/ui/frmDropParam.h"
#include "support/DropDistRecorder.h"
#include "support/QtPrinters.h"
#include "core/scenario/LibraryLoaders.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

// Option(w, i) finds the radio button named optSprayType_ followed by i, so Option(w, 2) is
// optSprayType_2.
QLineEdit* Box(QWidget* w, const char* name) { return Child<QLineEdit>(w, QLatin1String(name)); }
QRadioButton* Option(QWidget* w, int i) {
    return Child<QRadioButton>(w, QStringLiteral("optSprayType_") + QString::number(i));
}

// What the Parametric command handed the engine, and what it answers.
struct ParmCall {
    // Copies of the values the command pointed to, taken at the moment of the call.
    int32_t sprayType, convert;
    float dv05, span;
};
// Holds one entry per tqparm call; a test clears it before it runs the command.
std::vector<ParmCall> g_parm;
// Handed back as the category; -1 here, so the answer comes as classes.
int32_t g_parmCategory = -1;
// The classes handed back; n is taken from g_parmDiam alone, so both vectors should have the same
// length.
std::vector<float> g_parmDiam, g_parmFrac;

// Takes the tqparm slot in HandsTheEngineTheEntries and records the four inputs. It writes the
// category, sets n to the number of diameters and copies both vectors into the caller's arrays,
// which must be large enough to hold them.
void ScriptedParm(int32_t* sprayType, int32_t* category, int32_t* convert, float* dv05, float* span, int32_t* n,
                  float* diam, float* frac) {
    g_parm.push_back({*sprayType, *convert, *dv05, *span});
    *category = g_parmCategory;
    *n = static_cast<int32_t>(g_parmDiam.size());
    std::copy(g_parmDiam.begin(), g_parmDiam.end(), diam);
    std::copy(g_parmFrac.begin(), g_parmFrac.end(), frac);
}

}  // namespace

// Each test drives the real ParametricCommand and only scripts the modal dialog and the engine.
class DropParamTest : public ScenarioTest {
protected:
    // Runs the Parametric command with the dialog filled and confirmed (or
    // cancelled) by fill.
    void Command(const std::function<void(QWidget*)>& fill) {
        // Registered before the command, because the command opens the dialog and fill must
        // already be waiting when it does.
        WhenModal(fill);
        ParametricCommand(nullptr, target);
    }
    // Keeps its calls across Command runs, so a test that loops resets it between cases.
    DropDistRecorder target;
};

// Each tier gets a fresh dialog, so every starting value is read before any input.
TEST_F(DropParamTest, StartsAfreshAndOffersTheDistributionOnlyInTier3) {
    for (int16_t tier : {1, 2, 3}) {
        // Set before the dialog is built, since the enabled state of option 2 is checked straight
        // after construction.
        UD.Tier = tier;
        frmDropParam dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Parametric Drop Size Distribution"));
        EXPECT_GE(dialog.width(), CaptionWidth(&dialog)) << "room for the caption in the title bar";
        EXPECT_TRUE(Box(&dialog, "txtVMD")->text().isEmpty());
        EXPECT_TRUE(Box(&dialog, "txtRelSpan")->text().isEmpty());
        QCheckBox* convert = Child<QCheckBox>(&dialog, QStringLiteral("chkConvert"));
        EXPECT_TRUE(convert->isChecked());
        EXPECT_FALSE(convert->isEnabled()) << "no conversion installed";
        EXPECT_FALSE(convert->toolTip().isEmpty());
        EXPECT_TRUE(Option(&dialog, 0)->isChecked());
        EXPECT_TRUE(Option(&dialog, 0)->isEnabled());
        EXPECT_EQ(Option(&dialog, 2)->isEnabled(), tier == 3) << tier;
        EXPECT_TRUE(Option(&dialog, 1)->isHidden());
        EXPECT_TRUE(Child<QCheckBox>(&dialog, QStringLiteral("chkSwathDispAdjust"))->isHidden());
        // Canceled starts true, so a dialog shut without OK reads as cancelled.
        EXPECT_TRUE(dialog.Canceled);
        // The screenshot is taken only once, in tier 3, with sample entries so the boxes are not
        // blank.
        if (tier == 3) {
            Box(&dialog, "txtVMD")->setText(QStringLiteral("250"));
            Box(&dialog, "txtRelSpan")->setText(QStringLiteral("1.2"));
            SaveScreenshot(&dialog, "drop-param.png");
        }
    }
}

// Dv0.5 is checked first; the dialog stays until both are above 0.
TEST_F(DropParamTest, OkChecksDv05ThenTheSpan) {
    struct Case {
        const char *vmd, *span;
        // An empty message means the entries are accepted and no prompt appears.
        QString message;  // empty: accepted
    };
    // A text that is not a number is named with its box before any range.
    const Case cases[] = {
        {"0", "-1", QStringLiteral("Invalid Dv0.5")},
        {"", "1", QStringLiteral("Invalid Dv0.5")},
        {"abc", "1", NotANumberMessage(QStringLiteral("DV0.5"), QStringLiteral("abc"))},
        {"-250", "1", QStringLiteral("Invalid Dv0.5")},
        {"250", "-1", QStringLiteral("Invalid Relative Span")},
        {"250", "", QStringLiteral("Invalid Relative Span")},
        {"250", "x", NotANumberMessage(QStringLiteral("Relative Span"), QStringLiteral("x"))},
        {"250", "0", QStringLiteral("Invalid Relative Span")},
        {"250 um", "1.2", NotANumberMessage(QStringLiteral("DV0.5"), QStringLiteral("250 um"))},
        {" 250 ", "1.2", QString()},
    };
    // The cases run in the order of the checks. For "0" with "-1", only the Dv0.5 message appears,
    // because the check stops at the first bad box.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vmd) + " / " + c.span);
        // Clears the prompts and answers left by the previous case.
        Script().reset();
        frmDropParam dialog;
        Box(&dialog, "txtVMD")->setText(QString::fromUtf8(c.vmd));
        Box(&dialog, "txtRelSpan")->setText(QString::fromUtf8(c.span));
        // An answer is queued only where a prompt is expected, so a prompt that should not appear
        // finds no scripted answer.
        if (!c.message.isEmpty()) Script().answer(MsgResult::OK);
        Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();
        if (!c.message.isEmpty()) {
            // Exactly one prompt, which shows that a refused entry ends the check. The last case
            // shows the rule on blanks: " 250 " is accepted while "250 um" is reported as not a
            // number.
            ASSERT_EQ(Script().prompts().size(), 1);
            EXPECT_EQ(Script().prompts()[0].text, c.message);
            EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
            EXPECT_TRUE(dialog.Canceled);
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
        } else {
            EXPECT_TRUE(Script().prompts().isEmpty());
            EXPECT_FALSE(dialog.Canceled);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        }
    }
}

// Runs once with the Cancel button and once with the window closed.
TEST_F(DropParamTest, CancelAndClosingLeaveTheEditorAlone) {
    for (bool close : {false, true}) {
        Command([close](QWidget* w) {
            Box(w, "txtVMD")->setText(QStringLiteral("250"));
            Box(w, "txtRelSpan")->setText(QStringLiteral("1.2"));
            if (close)
                w->close();
            else
                Child<QPushButton>(w, QStringLiteral("cmdCancel"))->click();
        });
        // Neither way reaches the editor, even with valid numbers in both boxes.
        EXPECT_TRUE(target.calls.isEmpty()) << close;
    }
}

// The entries reach the engine as typed and chosen.
TEST_F(DropParamTest, HandsTheEngineTheEntries) {
    // Starts from the linked engine and replaces only tqparm, so every other entry stays real.
    EngineApi fake = LinkedEngine();
    fake.tqparm = &ScriptedParm;
    SetEngine(&fake);
    // Resets the shared globals, so earlier tests cannot leak calls or answers into this one.
    g_parm.clear();
    g_parmCategory = -1;
    g_parmDiam = {100, 200, 300};
    g_parmFrac = {0.25f, 0.5f, 0.25f};
    // Tier 3, so option 2 is enabled and the click on it takes effect.
    UD.Tier = 3;
    Command([](QWidget* w) {
        Box(w, "txtVMD")->setText(QStringLiteral("312.5"));
        Box(w, "txtRelSpan")->setText(QStringLiteral("0.85"));
        Child<QCheckBox>(w, QStringLiteral("chkConvert"))->setChecked(false);
        Option(w, 2)->click();
        Child<QPushButton>(w, QStringLiteral("cmdOK"))->click();
    });
    // Restored before any ASSERT, so an early return cannot leave the local fake installed.
    SetEngine(nullptr);
    ASSERT_EQ(g_parm.size(), 1u);
    EXPECT_EQ(g_parm[0].sprayType, 2);
    // The unchecked box reaches the engine as 0.
    EXPECT_EQ(g_parm[0].convert, 0);
    EXPECT_FLOAT_EQ(g_parm[0].dv05, 312.5f);
    EXPECT_FLOAT_EQ(g_parm[0].span, 0.85f);
    // The calls come in this order: the swath flag first, then the classes, then the name.
    EXPECT_EQ(target.calls, (QStringList{"SetAdjustSwathDisp", "ArrayToGrid", "ShowName"}));
    // The name is built from the typed values: 312.5 appears with the micro sign and 0.85 appears
    // as typed.
    EXPECT_EQ(target.name, QStringLiteral("Parametric: Dv0.5 312.5 \u00B5m, span 0.85"));
    EXPECT_EQ(target.adjustFlag, 0);
    EXPECT_EQ(target.count, 3);
    EXPECT_EQ(target.diam, g_parmDiam);
    EXPECT_EQ(target.frac, g_parmFrac);
}

// A category the library has brings the library's classes with the
// category's name; one it lacks keeps the engine's fitted classes, named
// by the parameters.
TEST_F(DropParamTest, ClassificationShowsTheCategoryClasses) {
    // Type 4, the Fine/Medium boundary spectrum (Dv0.1 110.3, Dv0.5 248.1,
    // Dv0.9 409.4 µm), is in the test library with classes of its own;
    // type 16, Extremely/Ultra Coarse, is not.
    struct Case {
        // The two texts are typed into the boxes as they stand.
        const char *vmd, *span;
        bool fromLibrary;
    };
    // The first case gives category 4, which the test library holds; the second gives a category
    // the library lacks.
    const Case cases[] = {{"248.1", "1.2056", true}, {"658.6", "1.2749", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vmd);
        // A fresh recorder for each case, so the calls and classes of the first case do not
        // remain.
        target = DropDistRecorder{};
        Command([&c](QWidget* w) {
            Box(w, "txtVMD")->setText(QString::fromUtf8(c.vmd));
            Box(w, "txtRelSpan")->setText(QString::fromUtf8(c.span));
            Child<QPushButton>(w, QStringLiteral("cmdOK"))->click();
        });
        // Classes and a name arrive; the source is the editor's to keep.
        EXPECT_FALSE(target.calls.contains(QStringLiteral("BasicDistToGrid")));
        ASSERT_TRUE(target.calls.contains(QStringLiteral("ArrayToGrid")));
        if (c.fromLibrary) {
            // The classes stored in the test library for category 4.
            EXPECT_EQ(target.diam, (std::vector<float>{60, 120, 240, 480}));
            EXPECT_EQ(target.frac, (std::vector<float>{0.1f, 0.4f, 0.4f, 0.1f}));
            EXPECT_EQ(target.name, BasicDSDName(4));
            EXPECT_FALSE(target.name.isEmpty());
        } else {
            // The span 1.2749 appears as 1.27 in the name.
            EXPECT_EQ(target.name, QStringLiteral("Parametric: Dv0.5 658.6 \u00B5m, span 1.27"));
            // The engine's own fit of the same parameters.
            int32_t type = 2, category = 0, convert = 1, n = 0;
            float dv05 = 658.6f, span = 1.2749f;
            // Room for 100 classes.
            std::array<float, 100> d{}, f{};
            Engine().tqparm(&type, &category, &convert, &dv05, &span, &n, d.data(), f.data());
            // More than one class, so the comparison below checks more than a single value.
            ASSERT_GT(n, 1);
            EXPECT_EQ(target.count, n);
            // Only the first n entries count; the rest of the array is zero-filled.
            EXPECT_EQ(target.diam, std::vector<float>(d.begin(), d.begin() + n));
        }
    }
}

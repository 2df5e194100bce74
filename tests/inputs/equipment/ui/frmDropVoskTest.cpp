/*
 * Tests the nozzle model dialog frmDropVosk. The tests cover how it shows the stored
 * VoskModelBuffer inputs, finds listed values, keeps typed values within their limits, carries
 * numbers across a nozzle change and refuses text that is not a number, and what OK stores, runs
 * and puts into the editor. The fixture adds three nozzles to the test library and saves and
 * restores VoskModelBuffer around each test, because the dialog reads the buffer when it is built
 * and OK writes to it. UseScriptedModel installs ScriptedVosk as tqvosk. ScriptedVosk answers from
 * g_replies in order, repeats the last reply and counts its calls in g_calls. The helpers send the
 * signals and events that the user's actions would send.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstring>

#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/TypedNumbers.h"
#include "engine/EngineApi.h"
#include "inputs/equipment/ui/frmDropVosk.h"
#include "inputs/equipment/DropSizeSources.h"
#include "support/DropDistRecorder.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

QComboBox* List(QWidget* w, const char* name) { return Child<QComboBox>(w, QLatin1String(name)); }
QLineEdit* Box(QWidget* w, const char* name) { return Child<QLineEdit>(w, QLatin1String(name)); }
QString Label(QWidget* w, const char* name) { return Child<QLabel>(w, QLatin1String(name))->text(); }

// setCurrentIndex does not emit activated, so the signal is emitted by hand to run the dialog's
// handler for a user's pick.
void PickNozzle(QWidget* w, int index) {
    QComboBox* list = List(w, "cboNozzleName");
    list->setCurrentIndex(index);
    Q_EMIT list->activated(index);
}

// Sends a focus-out event straight to the box, so its leave handling runs without any widget
// taking focus.
void LeaveBox(QLineEdit* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// A Return key press, handled as if the user pressed Enter in the box.
void PressEnter(QLineEdit* box) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &press);
}

// One answer of the scripted nozzle model.
struct VoskReply {
    // The status handed back; the tests treat 0 as a result, 1 as a warning and 4 as an error.
    int32_t status;
    const char* text = "";
    // A category of -1 means none, so the result comes as count classes.
    int32_t category = -1;
    int32_t count = 0;
};
// The answers in call order; the last one repeats once the list runs out.
std::vector<VoskReply> g_replies;
// Counts the model runs; a test that expects a refusal checks that it stays at 0.
int g_calls = 0;

// Takes the tqvosk slot and ignores the record and the units.
void ScriptedVosk(uint8_t*, int32_t*, int32_t* state, int32_t* category, int32_t* count, float* diameters,
                  float* fractions, int32_t* status, float* limits, char* text, int32_t* textLength) {
    // The reply index is min(g_calls, size - 1). With two replies, the first call gets reply 0 and
    // every later call gets reply 1. g_replies must hold at least one reply.
    const VoskReply& r = g_replies[std::min<size_t>(g_calls++, g_replies.size() - 1)];
    *status = r.status;
    // Zeroes all three limits.
    std::fill(limits, limits + 3, 0.0f);
    // The text is padded with blanks to 40 characters and its length is returned separately, so a
    // reply text must fit in 40 characters.
    std::memset(text, ' ', 40);
    std::memcpy(text, r.text, std::strlen(r.text));
    *textLength = static_cast<int32_t>(std::strlen(r.text));
    *category = r.category;
    *count = r.count;
    // Diameters 50, 100, 150 and so on, in equal fractions. Thirty classes end at 1500, the value
    // OkPutsTheResultIntoTheEditor checks.
    for (int k = 0; k < r.count; ++k) {
        diameters[k] = 50.0f * (k + 1);
        fractions[k] = 1.0f / r.count;
    }
    // Steps the state on, as a repeated call would find it.
    ++*state;
}

}  // namespace

// Three nozzles: one whose orifice and angle are listed (orifices in
// inches), one whose orifice and modifier are typed within limits and
// carry prefixes, and one with listed orifice numbers.
class DropVoskTest : public ScenarioTest {
protected:
    // Nozzle 0 lists both of its values, nozzle 1 takes typed values with the prefixes D and CR
    // between limits, and nozzle 2 lists orifice numbers.
    void SetUp() override {
        ScenarioTest::SetUp();
        library.addARSNozzle(0, QStringLiteral("Listed Nozzle"), 1, QStringLiteral("Orifice:"), QString(),
                             {0.031f, 0.5f, 0.0625f}, 3, 1, QStringLiteral("Nozzle Angle:"), QString(), {0, 45, 90}, 3);
        // The trailing blanks are kept here so the tests can check that the list and the stored
        // name are trimmed.
        library.addARSNozzle(1, QStringLiteral("Typed Nozzle  "), 0, QStringLiteral("Orifice Number:"),
                             QStringLiteral("D"), {2, 12}, 0, 0, QStringLiteral("Core:"), QStringLiteral("CR"),
                             {20, 46}, 0);
        library.addARSNozzle(2, QStringLiteral("Numbered Nozzle"), 0, QStringLiteral("Orifice:"), QString(), {4, 8}, 2,
                             1, QStringLiteral("Nozzle Angle:"), QString(), {0, 45}, 2);
        // Saves the buffer and starts each test from a fresh one, because the dialog both reads
        // and writes this shared record.
        m_buffer = VoskModelBuffer;
        VoskModelBuffer = VoskModelData{};
        VoskModelBuffer.Pressure = 2.75862f;
    }
    // The engine is reset first, so no test leaves the scripted model in place.
    void TearDown() override {
        SetEngine(nullptr);
        VoskModelBuffer = m_buffer;
        ScenarioTest::TearDown();
    }
    // m_fake is a member, so the installed table outlives this call. g_calls restarts at 0 for
    // each script.
    void UseScriptedModel(std::vector<VoskReply> replies) {
        m_fake = LinkedEngine();
        m_fake.tqvosk = &ScriptedVosk;
        SetEngine(&m_fake);
        g_replies = std::move(replies);
        g_calls = 0;
    }

    // The editor the dialog fills; tests replace it between cases.
    DropDistRecorder editor;

private:
    VoskModelData m_buffer;
    EngineApi m_fake{};
};

TEST_F(DropVoskTest, ShowsTheStoredInputs) {
    // Unit system 0; in this system the speed 67.056 appears as 150.
    UseUnits(0);
    UD.Aircraft.TypSpeed = 67.056f;
    VoskModelBuffer.NozzleIndex = 0;
    VoskModelBuffer.Orifice = 0.5f;
    VoskModelBuffer.NozzleAngle = 45;
    VoskModelBuffer.ConvertPMS = 0;
    VoskModelBuffer.SprayType = 2;
    UD.Tier = 3;
    frmDropVosk dialog(editor);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("VELM ARS Nozzle Models"));
    // Tag stays "False" until OK succeeds.
    EXPECT_EQ(dialog.Tag, QStringLiteral("False"));
    QComboBox* names = List(&dialog, "cboNozzleName");
    ASSERT_EQ(names->count(), 3);
    // The trailing blanks of the stored name are trimmed for the list.
    EXPECT_EQ(names->itemText(1), QStringLiteral("Typed Nozzle"));
    EXPECT_EQ(names->currentIndex(), 0);
    EXPECT_FALSE(List(&dialog, "cboOrifice")->isHidden());
    EXPECT_TRUE(Box(&dialog, "txtOrifice")->isHidden());
    // The listed orifices appear with three decimals.
    EXPECT_EQ(List(&dialog, "cboOrifice")->currentText(), QStringLiteral("0.500"));
    EXPECT_EQ(List(&dialog, "cboNozzleAngle")->currentText(), QStringLiteral("45"));
    EXPECT_EQ(Label(&dialog, "lblOrifice"), QStringLiteral("Orifice:"));
    EXPECT_EQ(Label(&dialog, "lblOrificeUnits"), QStringLiteral("in"));
    EXPECT_EQ(Label(&dialog, "lblNozzleAngleUnits"), QStringLiteral("deg"));
    EXPECT_EQ(Label(&dialog, "lblFlightSpeed"), QStringLiteral("150"));
    EXPECT_EQ(Label(&dialog, "lblFlightSpeedUnits"), UnitsLabel(6));
    // The pressure is converted with unit kind 9 and formatted, as its box shows it.
    EXPECT_EQ(Box(&dialog, "txtPressure")->text(), FormatValue(ToUserUnits(2.75862f, 9)));
    EXPECT_EQ(Label(&dialog, "lblPressureUnits"), UnitsLabel(9));
    QCheckBox* convert = Child<QCheckBox>(&dialog, QStringLiteral("chkConvert"));
    EXPECT_FALSE(convert->isChecked());
    EXPECT_FALSE(convert->isEnabled());
    EXPECT_TRUE(convert->toolTip().contains(QStringLiteral("No published PMS-to-Malvern correlation")));
    EXPECT_TRUE(Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_2"))->isChecked());
    // Option 1 is hidden while options 0 and 2 are offered.
    EXPECT_TRUE(Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_1"))->isHidden());
}

// A stored orifice is found in the list by its value, also when it was
// stored from a list's three-decimal text; one not listed gives the first
// entry.
TEST_F(DropVoskTest, FindsAStoredOrificeByValue) {
    struct Case {
        float stored;
        const char* shown;
    };
    // 0.0625 is listed as "0.063", and a stored 0.063, as read back from that text, still finds
    // it. 0.25 is not listed, so the first entry, 0.031, is shown.
    const Case cases[] = {{0.5f, "0.500"}, {0.0625f, "0.063"}, {0.063f, "0.063"}, {0.031f, "0.031"}, {0.25f, "0.031"}};
    for (const Case& c : cases) {
        VoskModelBuffer.Orifice = c.stored;
        frmDropVosk dialog(editor);
        EXPECT_EQ(List(&dialog, "cboOrifice")->currentText(), QLatin1String(c.shown)) << c.stored;
    }
}

TEST_F(DropVoskTest, TypedValuesKeepWithinTheirLimits) {
    VoskModelBuffer.NozzleIndex = 1;
    // Stored below the lower limit, so the dialog raises it to 2 and shows it with the prefix D.
    VoskModelBuffer.Orifice = 1;  // below the lower limit 2
    VoskModelBuffer.NozzleAngle = 30;
    frmDropVosk dialog(editor);
    QLineEdit* orifice = Box(&dialog, "txtOrifice");
    QLineEdit* modifier = Box(&dialog, "txtNozzleAngle");
    EXPECT_FALSE(orifice->isHidden());
    EXPECT_TRUE(List(&dialog, "cboOrifice")->isHidden());
    EXPECT_EQ(orifice->text(), QStringLiteral("D2"));
    EXPECT_EQ(modifier->text(), QStringLiteral("CR30"));
    EXPECT_EQ(Label(&dialog, "lblOrifice"), QStringLiteral("Orifice Number:"));
    EXPECT_EQ(Label(&dialog, "lblOrificeUnits"), QString());
    EXPECT_EQ(Label(&dialog, "lblNozzleAngle"), QStringLiteral("Core:"));

    struct Case {
        const char *typed, *left;
        bool enter;
    };
    // Leaving or pressing Enter both bound the number: 1 becomes 2 and 99 becomes 12, while 7.5
    // lies within 2 to 12 and is kept.
    const Case cases[] = {{"D1", "D2", false}, {"D99", "D12", false}, {"D7.5", "D7.5", false},
                          {"D0", "D2", true},  {"D13", "D12", true}};
    for (const Case& c : cases) {
        orifice->setText(QString::fromUtf8(c.typed));
        if (c.enter)
            PressEnter(orifice);
        else
            LeaveBox(orifice);
        EXPECT_EQ(orifice->text(), QLatin1String(c.left)) << c.typed;
        // After the box is rewritten, the cursor sits at the end of the text.
        EXPECT_EQ(orifice->cursorPosition(), orifice->text().size());
    }
    // Enter only bounds the value; the dialog stays.
    EXPECT_EQ(dialog.Tag, QStringLiteral("False"));
    EXPECT_EQ(dialog.result(), 0);
    // The modifier's limits are 20 to 46, so 50 becomes 46.
    modifier->setText(QStringLiteral("CR50"));
    LeaveBox(modifier);
    EXPECT_EQ(modifier->text(), QStringLiteral("CR46"));
}

// Another nozzle keeps the numbers shown when its list has them or it
// takes them typed; otherwise its first entry.
TEST_F(DropVoskTest, AnotherNozzleKeepsTheNumbersItCan) {
    // Nozzle 2 lists orifices 4 and 8, so the stored 8 is found.
    VoskModelBuffer.NozzleIndex = 2;
    VoskModelBuffer.Orifice = 8;
    VoskModelBuffer.NozzleAngle = 45;
    frmDropVosk dialog(editor);
    EXPECT_EQ(List(&dialog, "cboOrifice")->currentText(), QStringLiteral("8.000"));

    // Nozzle 0 lists 0.031, 0.5 and 0.0625 but no 8, so its first orifice is taken; its angle list
    // does hold 45.
    PickNozzle(&dialog, 0);  // lists no 8: its first orifice; lists 45
    EXPECT_EQ(List(&dialog, "cboOrifice")->currentText(), QStringLiteral("0.031"));
    EXPECT_EQ(List(&dialog, "cboNozzleAngle")->currentText(), QStringLiteral("45"));

    // Back on nozzle 2, 0.031 is not listed, so the orifice becomes 4. Nozzle 1 then takes the 4
    // typed, as "D4.000", because 4 lies within 2 to 12, and takes 45 within 20 to 46.
    PickNozzle(&dialog, 2);
    PickNozzle(&dialog, 1);  // typed: the numbers within the limits
    EXPECT_EQ(Box(&dialog, "txtOrifice")->text(), QStringLiteral("D4.000"));
    EXPECT_EQ(Box(&dialog, "txtNozzleAngle")->text(), QStringLiteral("CR45"));
    // A typed 8 carries over to nozzle 2 because its list holds 8.
    Box(&dialog, "txtOrifice")->setText(QStringLiteral("D8"));
    PickNozzle(&dialog, 2);
    EXPECT_EQ(List(&dialog, "cboOrifice")->currentText(), QStringLiteral("8.000"));
    EXPECT_EQ(List(&dialog, "cboNozzleAngle")->currentText(), QStringLiteral("45"));
}

// A box after a library prefix takes the prefix followed by one number
// (or the number alone, the prefix taken away): anything else is marked
// once the box is left and refused by OK, naming the box, before the model
// runs; a number is bounded by the limits and stored.
TEST_F(DropVoskTest, ABoxAfterAPrefixRefusesATextThatIsNotANumber) {
    // caption names the box in the refusal message; stored is the value expected in the buffer
    // after OK.
    struct Case {
        const char* box;
        const char* typed;
        const char* caption;  // nullptr: taken
        float stored;         // the value OK stores when taken
    };
    // Commas, a letter O for a zero and the wrong prefix are not numbers. Blanks, an exponent, a
    // plus sign and a missing prefix are accepted; for example "CR.4e2" gives 40, which lies
    // within 20 to 46.
    const Case cases[] = {
        {"txtOrifice", "D-19,5", "Orifice Number", 0},
        {"txtOrifice", "D1O", "Orifice Number", 0},
        {"txtOrifice", "D0,0583", "Orifice Number", 0},
        {"txtOrifice", "Dabc", "Orifice Number", 0},
        {"txtOrifice", "X5", "Orifice Number", 0},
        {"txtNozzleAngle", "CR4O", "Core", 0},
        {"txtOrifice", "D 5 ", nullptr, 5},
        {"txtOrifice", "D1e1", nullptr, 10},
        {"txtOrifice", "D+2", nullptr, 2},
        {"txtOrifice", "D7.5", nullptr, 7.5f},
        {"txtOrifice", "6", nullptr, 6},
        {"txtNozzleAngle", "CR.4e2", nullptr, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Script().reset();
        // A category reply, so an accepted case finishes the run with no prompt.
        UseScriptedModel({{0, "", 7}});
        // A fresh start for each case, because an accepted case writes the buffer.
        VoskModelBuffer.NozzleIndex = 1;
        VoskModelBuffer.Orifice = 4;
        VoskModelBuffer.NozzleAngle = 30;
        editor = DropDistRecorder{};
        frmDropVosk dialog(editor);
        QLineEdit* box = Box(&dialog, c.box);
        box->setText(QString::fromUtf8(c.typed));
        LeaveBox(box);
        // The box is marked on leaving, before OK is pressed.
        EXPECT_EQ(box->property("notANumber").toBool(), c.caption != nullptr);
        // Only a refusal is expected to prompt, so only a refusal gets an answer.
        if (c.caption) Script().answer(MsgResult::OK);
        Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();
        if (c.caption) {
            EXPECT_EQ(Script().texts(),
                      QStringList{NotANumberMessage(QLatin1String(c.caption), QString::fromUtf8(c.typed))});
            EXPECT_EQ(dialog.Tag, QStringLiteral("False"));
            // The refusal comes before the model, so the scripted call count stays at 0.
            EXPECT_EQ(g_calls, 0) << "the model did not run";
            EXPECT_TRUE(editor.calls.isEmpty());
            // A refused text is left as typed, not bounded or cleared.
            EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
            continue;
        }
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join('|').toStdString();
        EXPECT_EQ(dialog.Tag, QStringLiteral("True"));
        const VoskModelData& m = VoskModelBuffer;
        // The case's box decides which field of the buffer receives the value.
        EXPECT_EQ(QLatin1String(c.box) == QLatin1String("txtOrifice") ? m.Orifice : m.NozzleAngle, c.stored);
    }
}

// Option 0 is enabled in every tier, while option 2 is enabled only in tier 3.
TEST_F(DropVoskTest, OnlyTheClassificationBelowTier3) {
    for (int16_t tier : {1, 2, 3}) {
        UD.Tier = tier;
        frmDropVosk dialog(editor);
        EXPECT_TRUE(Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_0"))->isEnabled());
        EXPECT_EQ(Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_2"))->isEnabled(), tier == 3) << tier;
    }
}

// OK stores the entries, runs the model and puts a category (with its
// name) or the classes (with the model's name for them) into the editor.
TEST_F(DropVoskTest, OkPutsTheResultIntoTheEditor) {
    // Tier 3, so option 2 can be clicked.
    UD.Tier = 3;
    UD.Aircraft.TypSpeed = 61.5f;
    struct Case {
        int option;
        VoskReply result;
        QStringList calls;
    };
    // A category reply goes to BasicDistToGrid and the swath flag. Thirty classes with no category
    // go to ArrayToGrid and a name.
    const Case cases[] = {
        {0, {0, "", 7}, {"BasicDistToGrid", "SetAdjustSwathDisp"}},
        {2, {0, "", -1, 30}, {"ArrayToGrid", "ShowName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // A fresh buffer whose air speed of 10 must be replaced by the aircraft's 61.5 on OK.
        VoskModelBuffer = VoskModelData{};
        VoskModelBuffer.NozzleIndex = 2;
        VoskModelBuffer.AirSpeed = 10;
        VoskModelBuffer.Pressure = 2.75862f;
        editor = DropDistRecorder{};
        // The first reply is a status 1 warning, answered Yes, after which the model runs again
        // and gets the case's result.
        UseScriptedModel({{1, "Orifice"}, c.result});
        Script().answer(MsgResult::Yes);
        frmDropVosk dialog(editor);
        // Nozzle 1, whose orifice is typed, so the text D5.5 stores 5.5.
        PickNozzle(&dialog, 1);
        Box(&dialog, "txtOrifice")->setText(QStringLiteral("D5.5"));
        Child<QCheckBox>(&dialog, QStringLiteral("chkConvert"))->setChecked(true);
        Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_") + QString::number(c.option))->click();
        Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();

        EXPECT_EQ(dialog.Tag, QStringLiteral("True"));
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(editor.calls, c.calls);
        if (c.result.category >= 0) {
            EXPECT_EQ(editor.category, 7);
            EXPECT_EQ(editor.adjustFlag, 0);
        } else {
            EXPECT_EQ(editor.count, 30);
            EXPECT_FLOAT_EQ(editor.diam[29], 1500.0f);
            EXPECT_EQ(editor.name, NozzleModelSpectrumName(VoskModelBuffer)) << "named by the model";
        }
        const VoskModelData& m = VoskModelBuffer;
        EXPECT_EQ(m.NozzleIndex, 1);
        EXPECT_EQ(m.NozzleName, FixedText(QStringLiteral("Typed Nozzle"), 40));
        EXPECT_EQ(m.NameLength, 12);
        EXPECT_FLOAT_EQ(m.Orifice, 5.5f);
        // The modifier box was not edited, so the stored angle is the limit the dialog applied.
        EXPECT_EQ(m.NozzleAngle, 20.0f);  // the modifier's lower limit
        EXPECT_EQ(m.AirSpeed, 61.5f);
        // Shown but not edited, so the value is not converted back and forth.
        EXPECT_EQ(m.Pressure, 2.75862f);  // shown and not edited: kept to the bit
        EXPECT_EQ(m.ConvertPMS, 1);
        EXPECT_EQ(m.SprayType, c.option);
        // A warning answered Yes shows up in MessageLevel as 1.
        EXPECT_EQ(m.MessageLevel, 1);  // the warning answered Yes
    }
}

// Status 4 is reported as "Error! " followed by the model's text, and the dialog stays open with
// the editor untouched.
TEST_F(DropVoskTest, AFailedRunKeepsTheDialogAndTheEditor) {
    UseScriptedModel({{4, "No spectrum for these inputs"}});
    Script().answer(MsgResult::OK);
    frmDropVosk dialog(editor);
    Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(Script().texts(), QStringList{"Error! No spectrum for these inputs"});
    EXPECT_EQ(dialog.Tag, QStringLiteral("False"));
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(editor.calls.isEmpty());

    // Cancel still closes the dialog after a failed run, with Tag unchanged.
    Child<QPushButton>(&dialog, QStringLiteral("cmdCancel"))->click();
    EXPECT_EQ(dialog.Tag, QStringLiteral("False"));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The shipped engine's nozzle 0 at the centre of its design ranges.
TEST_F(DropVoskTest, TheEngineModelGivesACategoryOrClasses) {
    // Replaces the test nozzles with a single nozzle that the linked engine models.
    library.exec(QStringLiteral("DELETE FROM ARSNozzle"));
    library.addARSNozzle(0, QStringLiteral("CP-11TT 40° Flat Fan"), 0, QStringLiteral("Orifice:"), QString(),
                         {4, 6, 8, 10, 12, 15, 20, 25, 30}, 9, 1, QStringLiteral("Nozzle Angle:"), QString(),
                         {0, 15, 30, 45, 60, 75, 90}, 7);
    UD.Tier = 3;
    UD.Aircraft.TypSpeed = 67.056f;  // 150 mph
    for (int option : {0, 2}) {
        SCOPED_TRACE(option);
        VoskModelBuffer = VoskModelData{};
        // Kept across the run, as the check below shows.
        VoskModelBuffer.ConvertPMS = 1;  // as a new scenario has it
        VoskModelBuffer.Orifice = 15;
        VoskModelBuffer.NozzleAngle = 45;
        VoskModelBuffer.Pressure = 4.13685f;  // 60 psi
        editor = DropDistRecorder{};
        frmDropVosk dialog(editor);
        Child<QRadioButton>(&dialog, QStringLiteral("optSprayType_") + QString::number(option))->click();
        Child<QPushButton>(&dialog, QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(dialog.Tag, QStringLiteral("True"));
        // The PMS conversion is asked for and kept; with no correlation
        // installed that is no occasion for a box.
        EXPECT_EQ(VoskModelBuffer.ConvertPMS, 1);
        // No prompt for either option, including the conversion that cannot be applied.
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join('|').toStdString();
        if (option == 0) {
            EXPECT_EQ(editor.calls.first(), QStringLiteral("BasicDistToGrid"));
            // A category between 1 and 16.
            EXPECT_GE(editor.category, 1);
            EXPECT_LE(editor.category, 16);
        } else {
            EXPECT_EQ(editor.calls, (QStringList{"ArrayToGrid", "ShowName"}));
            // More than 10 classes and no more than the 100 that a distribution holds.
            EXPECT_GT(editor.count, 10);
            EXPECT_LE(editor.count, 100);
        }
    }
}

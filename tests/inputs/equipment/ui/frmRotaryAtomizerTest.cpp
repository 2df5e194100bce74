/*
 * Tests the rotary atomizer dialog frmRotaryAtomizer. The tests cover its setters and getters in
 * both unit systems, the ordered checks OK makes before the model runs, how the atomizer choice
 * limits the material list, the loop over the model's status replies, what each repeated call
 * hands the engine, the bounds of the result arrays, cancel and close, and runs against the linked
 * engine. UseScriptedModel installs ScriptedRot as tqrot. ScriptedRot decodes each record it
 * receives into g_seen and answers from g_replies by call count, repeating the last reply.
 * SetUpDialog applies the values a caller sets before the dialog is shown.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstring>

#include "core/scenario/EnumTexts.h"
#include "core/text/Errors.h"
#include "core/text/Format.h"
#include "core/text/Units.h"
#include "core/ui/TypedNumbers.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "inputs/equipment/ui/frmRotaryAtomizer.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

QComboBox* List(QWidget* w, const char* name) { return Child<QComboBox>(w, QLatin1String(name)); }
QLineEdit* Box(QWidget* w, const char* name) { return Child<QLineEdit>(w, QLatin1String(name)); }
void ClickOK(QWidget* w) { Child<QPushButton>(w, QStringLiteral("cmdOK"))->click(); }

QStringList Entries(QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// The user opens a list and picks the entry with that text.
void Pick(QComboBox* list, const QString& text) {
    list->showPopup();
    list->hidePopup();
    const int i = list->findText(text);
    // Fails the test rather than picking index -1 when the text is not offered.
    ASSERT_GE(i, 0) << text.toStdString();
    list->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand.
    Q_EMIT list->activated(i);
}

// One answer of the scripted rotary model.
struct RotReply {
    // Status as the model reports it; the status loop test shows how the dialog treats each value.
    int32_t status;
    const char* text = "";
    int32_t category = -1;
    int32_t count = 0;
};
// The record decoded from the engine image, with the units and the continuation state it came
// with.
struct RotSeen {
    RotaryAtomizerData record;
    int32_t units, continueState;
};
// Indexed by call count; the last reply answers every call past the end.
std::vector<RotReply> g_replies;
// One entry per model call; the tests use its size as the call count.
std::vector<RotSeen> g_seen;

// Takes the tqrot slot. It copies kRotaryAtomizerImageSize bytes of the image and decodes them
// into a record, so the tests can check the exact values the engine received.
void ScriptedRot(uint8_t* image, int32_t* units, int32_t* state, int32_t* category, int32_t* count, float* diameters,
                 float* fractions, int32_t* status, float* limits, char* text, int32_t* textLength) {
    RotSeen seen;
    EngineImage copy;
    copy.bytes = QByteArray(reinterpret_cast<const char*>(image), kRotaryAtomizerImageSize);
    FromEngineImage(copy, seen.record);
    seen.units = *units;
    seen.continueState = *state;
    g_seen.push_back(seen);
    // With one reply and three calls, the index is min(3, 1) - 1 = 0. g_replies must not be empty.
    const RotReply& r = g_replies[std::min(g_seen.size(), g_replies.size()) - 1];
    *status = r.status;
    // These limits appear in the warning text as "Min: 0", "Val: 50" and "Max: 45", so index 1 is
    // the minimum, index 0 the value and index 2 the maximum.
    limits[0] = 50;
    limits[1] = 0;
    limits[2] = 45;
    // Padded with blanks to 40 characters, with the real length given in textLength; reply texts
    // must fit.
    std::memset(text, ' ', 40);
    std::memcpy(text, r.text, std::strlen(r.text));
    *textLength = static_cast<int32_t>(std::strlen(r.text));
    *category = r.category;
    *count = r.count;
    // Fills at most 501 entries. A count of 150 fills all 150, so the dialog's own limit of 100 is
    // what refuses it.
    for (int k = 0; k < std::min(r.count, 501); ++k) {
        diameters[k] = 20.0f * (k + 1);
        fractions[k] = 0.001f * (k + 1);
    }
    *state = static_cast<int32_t>(g_seen.size());
}

}  // namespace

class RotaryAtomizerTest : public ScenarioTest {
protected:
    // The engine is reset so that no test leaves the scripted model in place.
    void TearDown() override {
        SetEngine(nullptr);
        ScenarioTest::TearDown();
    }
    // m_fake is a member, so the installed table outlives this call; the record of calls restarts
    // with each script.
    void UseScriptedModel(std::vector<RotReply> replies) {
        m_fake = LinkedEngine();
        m_fake.tqrot = &ScriptedRot;
        SetEngine(&m_fake);
        g_replies = std::move(replies);
        g_seen.clear();
    }
    // The dialog as the drop size editor sets it up.
    void SetUpDialog(frmRotaryAtomizer& d, int16_t atomizer = 1, int16_t material = 0) {
        d.SetAtomizerIndex(atomizer);
        d.SetSprayMaterialIndex(material);
        d.SetAirSpeed(53.6448f);
        d.SetBladeAngle(35);
        d.SetBladeRPM(0);
        d.SetFlowrate(9.46353f);
        d.SetDropDistributionType(0);
    }

private:
    EngineApi m_fake{};
};

// What was set comes back as it was, in either unit system, unless the user
// edited it.
TEST_F(RotaryAtomizerTest, PropertiesGiveBackWhatWasSet) {
    // Each setter's value must come back unchanged in both unit systems.
    for (int16_t system : {0, 1}) {
        UseUnits(system);
        frmRotaryAtomizer d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("ZR Rotary Atomizer Models"));
        EXPECT_TRUE(d.Cancelled());
        d.SetAtomizerIndex(1);
        d.SetSprayMaterialIndex(2);
        d.SetAirSpeed(55.123456f);
        d.SetBladeAngle(12.34567f);
        d.SetBladeRPM(7123.457f);
        d.SetFlowrate(3.217654f);
        d.SetDropDistributionType(1);
        // Before the list is opened, it holds only the atomizer that was set.
        EXPECT_EQ(Entries(List(&d, "cboAtomizerName")), QStringList{"Micronair AU5000"});
        EXPECT_EQ(Entries(List(&d, "cboSprayMaterial")), QStringList{QStringLiteral("Water with 0.25% w/w Hasten®")});
        EXPECT_EQ(Box(&d, "txtAirSpeed")->text(), FormatValue(ToUserUnits(55.123456f, 6)));
        EXPECT_EQ(Box(&d, "txtFlowRate")->text(), FormatValue(ToUserUnits(3.217654f, 13)));
        EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("lblAirSpeedUnits"))->text(), UnitsLabel(6));
        EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("lblFlowRateUnits"))->text(), UnitsLabel(13));
        // Air speed and flow rate are shown for reference but cannot be edited.
        EXPECT_TRUE(Box(&d, "txtAirSpeed")->isReadOnly());
        EXPECT_TRUE(Box(&d, "txtFlowRate")->isReadOnly());
        EXPECT_EQ(d.AtomizerIndex(), 1);
        EXPECT_EQ(d.SprayMaterialIndex(), 2);
        // Exact equality: the stored value comes back, not one read from the converted text in the
        // box.
        EXPECT_EQ(d.AirSpeed(), 55.123456f);
        EXPECT_EQ(d.BladeAngle(), 12.34567f);
        EXPECT_EQ(d.BladeRPM(), 7123.457f);
        EXPECT_EQ(d.Flowrate(), 3.217654f);
        EXPECT_EQ(d.DropDistributionType(), 1);

        // Edited boxes give their numbers, or 0 for anything else.
        Box(&d, "txtBladeAngle")->setText(QStringLiteral("15"));
        EXPECT_EQ(d.BladeAngle(), 15.0f);
        // Text that is not a plain number reads as 0 through the getter.
        Box(&d, "txtBladeAngle")->setText(QStringLiteral("15 deg"));
        EXPECT_EQ(d.BladeAngle(), 0.0f);
        // A rate of 0 or below asks for the model's estimate: a blank box.
        for (float rate : {0.0f, -5.0f}) {
            d.SetBladeRPM(rate);
            EXPECT_TRUE(Box(&d, "txtBladeRPM")->text().isEmpty());
            EXPECT_EQ(d.BladeRPM(), 0.0f);
        }
    }
}

// The checks of OK, in order, each keeping the dialog open.
TEST_F(RotaryAtomizerTest, OkChecksTheEntries) {
    // A category reply, so a case that passes every check ends after one model call.
    UseScriptedModel({{0, "", 4}});
    struct Case {
        const char* name;
        int16_t atomizer, material;
        const char *angle, *rpm;
        const char* message;  // nullptr: the model runs
        const char* focus;
        // When true, message holds the box's caption and the prompt is built by NotANumberMessage.
        bool named = false;   // the refusal of a text that is not a number, naming box and text
    };
    // The cases follow the order of the checks. A blank or negative angle is refused only as a
    // blank; the model gets -10. A rate of 0 or below is refused while a blank rate, including one
    // of blanks, passes as 0.
    const Case cases[] = {
        {"no atomizer", 7, 0, "35", "", "Please select an Atomizer", "cboAtomizerName"},
        {"no material", 1, 9, "35", "", "Please select a Spray Material", "cboSprayMaterial"},
        {"AU4000 with Sta-Put", 0, 1, "35", "", "Please select a different Spray Material for this Atomizer.",
         "cboSprayMaterial"},
        {"AU4000 with Hasten", 0, 2, "35", "", "Please select a different Spray Material for this Atomizer.",
         "cboSprayMaterial"},
        {"blank blade angle", 1, 0, "", "", "Please enter a valid Blade Angle", "txtBladeAngle"},
        {"letters for the angle", 1, 0, "abc", "", "Blade Angle", "txtBladeAngle", true},
        {"rate 0", 1, 0, "35", "0", "Please enter a valid Rotation Rate or leave blank to calculate it.",
         "txtBladeRPM"},
        {"rate -5", 1, 0, "35", "-5", "Please enter a valid Rotation Rate or leave blank to calculate it.",
         "txtBladeRPM"},
        {"letters for the rate", 1, 0, "35", "fast", "Rotation Rate", "txtBladeRPM", true},
        {"blank rate", 1, 0, "35", "", nullptr, nullptr},
        {"rate of blanks", 0, 3, "35", "   ", nullptr, nullptr},
        {"negative angle", 1, 0, "-10", "", nullptr, nullptr},
        {"zero angle, a rate", 1, 0, "0", "9000", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().reset();
        g_seen.clear();
        frmRotaryAtomizer d;
        SetUpDialog(d, c.atomizer, c.material);
        // Shown, so that focus and visibility can be checked after OK.
        d.show();
        Box(&d, "txtBladeAngle")->setText(QString::fromUtf8(c.angle));
        Box(&d, "txtBladeRPM")->setText(QString::fromUtf8(c.rpm));
        if (c.message) Script().answer(MsgResult::OK);
        ClickOK(&d);
        if (c.message) {
            ASSERT_EQ(Script().prompts().size(), 1);
            // The typed text is taken from whichever box the case expects to get the focus.
            const QString typed = QString::fromUtf8(std::strcmp(c.focus, "txtBladeAngle") == 0 ? c.angle : c.rpm);
            EXPECT_EQ(Script().prompts()[0].text,
                      c.named ? NotANumberMessage(QString::fromUtf8(c.message), typed) : QString::fromUtf8(c.message));
            // A not-a-number refusal shows Exclamation; the other refusals show Critical.
            EXPECT_EQ(Script().prompts()[0].icon, c.named ? MsgIcon::Exclamation : MsgIcon::Critical);
            EXPECT_EQ(Script().prompts()[0].title, AppTitle());
            ASSERT_TRUE(d.focusWidget());
            // Focus moves to the widget that was refused.
            EXPECT_EQ(d.focusWidget()->objectName(), QString::fromUtf8(c.focus));
            EXPECT_TRUE(g_seen.empty());
            EXPECT_TRUE(d.Cancelled());
            EXPECT_TRUE(d.isVisible());
        } else {
            EXPECT_TRUE(Script().prompts().isEmpty());
            ASSERT_EQ(g_seen.size(), 1u);
            // A blank rate reaches the engine as 0; any other rate reaches it as the value of the
            // text.
            EXPECT_EQ(g_seen[0].record.BladeRPM, QString::fromUtf8(c.rpm).trimmed().isEmpty()
                                                      ? 0.0f
                                                      : TypedValue(QString::fromUtf8(c.rpm)));
            EXPECT_EQ(g_seen[0].record.BladeAngle, TypedValue(QString::fromUtf8(c.angle)));
            EXPECT_FALSE(d.Cancelled());
            EXPECT_FALSE(d.isVisible());
        }
    }
}

// Picking the AU4000 over a material it does not take empties the
// material list; its drop-down then offers what the AU4000 takes.
TEST_F(RotaryAtomizerTest, TheAU4000TakesWaterAndForayOnly) {
    frmRotaryAtomizer d;
    // Starts on atomizer 1 with material 2, which atomizer 0 does not take.
    SetUpDialog(d, 1, 2);
    QComboBox* atomizers = List(&d, "cboAtomizerName");
    QComboBox* materials = List(&d, "cboSprayMaterial");
    // Switching to atomizer 0 empties the material list rather than keeping a material that
    // atomizer does not take.
    Pick(atomizers, QStringLiteral("Micronair AU4000"));
    EXPECT_EQ(Entries(atomizers), (QStringList{"Micronair AU4000", "Micronair AU5000"}));
    EXPECT_EQ(d.AtomizerIndex(), 0);
    EXPECT_EQ(materials->count(), 0);

    // With no material chosen, OK stops at the material check.
    Script().answer(MsgResult::OK);
    ClickOK(&d);
    EXPECT_EQ(Script().texts(), QStringList{"Please select a Spray Material"});

    materials->showPopup();
    materials->hidePopup();
    // Opening the list offers two materials and selects none.
    EXPECT_EQ(Entries(materials), (QStringList{"Water", "Foray 76B neat"}));
    EXPECT_EQ(materials->currentIndex(), -1);
    Pick(materials, QStringLiteral("Foray 76B neat"));
    // The second list entry is material index 3, so the index is not the position in the list.
    EXPECT_EQ(d.SprayMaterialIndex(), 3);

    // Back to the AU5000: all four, the current one selected.
    Pick(atomizers, QStringLiteral("Micronair AU5000"));
    materials->showPopup();
    materials->hidePopup();
    EXPECT_EQ(materials->count(), 4);
    EXPECT_EQ(materials->currentText(), QStringLiteral("Foray 76B neat"));
}

// The status loop against a scripted engine.
TEST_F(RotaryAtomizerTest, StatusLoop) {
    // Built from ScriptedRot's fixed limits, with \r as the line break.
    const QString warning =
        "Warning!\rAlthough calculations may continue,\r\"Blade angle (deg)\"\ris beyond recommended limits. "
        "The limits are:\r\rMin: 0\rVal: 50\rMax: 45\r\rContinue with calculations?";
    struct Case {
        const char* name;
        std::vector<RotReply> replies;
        std::vector<MsgResult> answers;
        QStringList boxes;
        bool result;
        // The number of model calls the case expects.
        size_t calls;
    };
    // An information reply or a warning answered Yes leads to another call. A warning answered No,
    // an error, an unknown status or a result of more than 100 classes ends the run without a
    // result.
    const Case cases[] = {
        {"information, then a category", {{5, "Rotation rate estimated at 8500 rpm"}, {0, "", 7}}, {MsgResult::OK},
         {"Rotation rate estimated at 8500 rpm"}, true, 2},
        {"limit warning answered No", {{1, "Blade angle (deg)"}, {0, "", 7}}, {MsgResult::No}, {warning}, false, 1},
        {"limit warning answered Yes", {{1, "Blade angle (deg)"}, {0, "", 7}}, {MsgResult::Yes}, {warning}, true, 2},
        {"limit error",
         {{2, "Air speed (mph)"}},
         {MsgResult::OK},
         {"Error!\rCalculations cannot continue because\r\"Air speed (mph)\"\ris out of range. The limits "
          "are:\r\rMin: 0\rVal: 50\rMax: 45"},
         false,
         1},
        {"text error", {{4, "No AU5000 model for water"}}, {MsgResult::OK}, {"Error! No AU5000 model for water"}, false, 1},
        {"unknown status", {{9, "Strange"}}, {MsgResult::OK}, {"Unexpected error level from tqrot."}, false, 1},
        {"more classes than a slot holds",
         {{0, "", -1, 150}},
         {MsgResult::OK},
         {"The rotary atomizer model returned 150 drop size classes; a drop size distribution holds at most 100."},
         false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().reset();
        UseScriptedModel(c.replies);
        // The answers are queued before OK, in the order the prompts come.
        for (MsgResult a : c.answers) Script().answer(a);
        frmRotaryAtomizer d;
        SetUpDialog(d);
        d.show();
        ClickOK(&d);
        EXPECT_EQ(Script().texts(), c.boxes);
        EXPECT_EQ(g_seen.size(), c.calls);
        EXPECT_EQ(d.Cancelled(), !c.result);
        EXPECT_EQ(d.isVisible(), !c.result);
        if (c.result) {
            EXPECT_EQ(d.DropDistributionClassification(), 7);
        }
        // A warning shows Exclamation. Otherwise the first box shows Information when the run
        // succeeded and Critical when it failed.
        const MsgIcon icon = c.boxes[0].startsWith(QLatin1String("Warning")) ? MsgIcon::Exclamation
                             : c.result                                       ? MsgIcon::Information
                                                                              : MsgIcon::Critical;
        EXPECT_EQ(Script().prompts()[0].icon, icon);
    }
}

// Every repeat hands the engine the same record, the units and the state
// it left.
TEST_F(RotaryAtomizerTest, RepeatsCarryTheRecordUnitsAndState) {
    UseUnits(0);
    // Information, then a status 3 warning answered Yes, then three classes: three calls in all.
    UseScriptedModel({{5, "Rotation rate estimated"}, {3, "Coarser than the coarsest"}, {0, "", -1, 3}});
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::Yes);
    frmRotaryAtomizer d;
    SetUpDialog(d, 1, 3);
    d.SetDropDistributionType(1);
    ClickOK(&d);
    ASSERT_EQ(g_seen.size(), 3u);
    for (size_t i = 0; i < g_seen.size(); ++i) {
        EXPECT_EQ(g_seen[i].units, 0);
        // Call i gets the state that call i - 1 left, starting from 0.
        EXPECT_EQ(g_seen[i].continueState, static_cast<int32_t>(i));
        const RotaryAtomizerData& r = g_seen[i].record;
        EXPECT_EQ(r.AtomizerIndex, 1);
        EXPECT_EQ(r.SprayMaterialIndex, 3);
        EXPECT_EQ(r.AirSpeed, 53.6448f);
        EXPECT_EQ(r.BladeAngle, 35.0f);
        EXPECT_EQ(r.BladeRPM, 0.0f);
        EXPECT_EQ(r.Flowrate, 9.46353f);
        EXPECT_EQ(r.DropDistributionType, 1);
        // The reserved field is handed over as 0 on every call.
        EXPECT_EQ(r.Reserved, 0);
    }
    // A status 3 warning quotes the model's text and asks whether to continue.
    EXPECT_EQ(Script().texts()[1], QStringLiteral("Warning! Coarser than the coarsest\rContinue with calculations?"));
    EXPECT_FALSE(d.Cancelled());
    // The run returned classes, so there is no classification.
    EXPECT_EQ(d.DropDistributionClassification(), -1);
    ASSERT_EQ(d.DropDistributionNumber(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(d.DropDistributionDiameter(i), 20.0f * (i + 1));
        EXPECT_EQ(d.DropDistributionMassFraction(i), 0.001f * (i + 1));
    }
}

// A result of no classes still leaves one element to read; an index
// beyond the classes is a failure recorded and passed to the caller.
TEST_F(RotaryAtomizerTest, ResultArraysAndTheirBounds) {
    UseScriptedModel({{0, "", -1, 0}});
    frmRotaryAtomizer d;
    SetUpDialog(d);
    ClickOK(&d);
    EXPECT_FALSE(d.Cancelled());
    EXPECT_EQ(d.DropDistributionNumber(), 0);
    // With no classes, index 0 can still be read and gives 0.
    EXPECT_EQ(d.DropDistributionDiameter(0), 0.0f);
    EXPECT_EQ(d.DropDistributionMassFraction(0), 0.0f);

    Errors().Clear();
    // Index 1 is past the classes: the getter throws error number 9 and records one entry with its
    // function, file and index.
    try {
        d.DropDistributionDiameter(1);
        ADD_FAILURE() << "an index beyond the classes was read";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 9);
    }
    ASSERT_EQ(Errors().Count(), 1);
    EXPECT_EQ(Errors().Item(1).InFunction(), QStringLiteral("DropDistributionDiameter"));
    EXPECT_EQ(Errors().Item(1).InFile(), QStringLiteral("frmRotaryAtomizer"));
    ASSERT_TRUE(Errors().Item(1).Arguments());
    EXPECT_EQ(Errors().Item(1).Arguments()->Entries(),
              (QList<QPair<QString, QString>>{{QStringLiteral("Index"), QStringLiteral("1")}}));
    Errors().Clear();

    // The setter records its index and its new value as arguments.
    EXPECT_THROW(d.SetDropDistributionMassFraction(-1, 0.5f), RuntimeError);
    ASSERT_EQ(Errors().Count(), 1);
    EXPECT_EQ(Errors().Item(1).Arguments()->Entries(),
              (QList<QPair<QString, QString>>{{QStringLiteral("Index"), QStringLiteral("-1")},
                                             {QStringLiteral("vNewValue"), QStringLiteral("0.5")}}));
    Errors().Clear();
}

TEST_F(RotaryAtomizerTest, CancelAndClosingReturnCancelled) {
    UseScriptedModel({{0, "", 4}});
    for (bool close : {false, true}) {
        frmRotaryAtomizer d;
        SetUpDialog(d);
        d.show();
        if (close)
            d.close();
        else
            Child<QPushButton>(&d, QStringLiteral("cmdCancel"))->click();
        EXPECT_TRUE(d.Cancelled());
        EXPECT_FALSE(d.isVisible());
        // Neither way runs the model.
        EXPECT_TRUE(g_seen.empty());
    }
}

// The linked engine answers every offered pair with a result after its
// estimate warning, which is answered Yes.
TEST_F(RotaryAtomizerTest, TheEngineAnswersEveryOfferedPair) {
    // The pairs the dialog offers: atomizer 0 with materials 0 and 3, and atomizer 1 with all
    // four.
    const std::pair<int16_t, int16_t> pairs[] = {{0, 0}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    for (auto [atomizer, material] : pairs) {
        SCOPED_TRACE(AtomizerText(atomizer).toStdString() + " " + ReferenceMaterialText(material).toStdString());
        Script().reset();
        // More Yes answers than the run is expected to ask for, so every warning is answered Yes.
        for (int i = 0; i < 10; ++i) Script().answer(MsgResult::Yes);
        frmRotaryAtomizer d;
        SetUpDialog(d, atomizer, material);
        d.SetBladeRPM(8000);
        d.show();
        ClickOK(&d);
        ASSERT_FALSE(d.Cancelled()) << Script().texts().join('|').toStdString();
        EXPECT_FALSE(d.isVisible());
        // SetUpDialog asks for type 0, which returns a classification of at least 1.
        EXPECT_GE(d.DropDistributionClassification(), 1);  // a classification was asked for
        EXPECT_LE(d.DropDistributionNumber(), 100);
        EXPECT_TRUE(Script().texts().contains(
            QStringLiteral("Warning! Physics-based estimate, not calibrated.\rContinue with calculations?")));
        Script().reset();
    }
}

TEST_F(RotaryAtomizerTest, Screenshot) {
    UseUnits(0);
    frmRotaryAtomizer d;
    SetUpDialog(d, 1, 1);
    SaveScreenshot(&d, "rotary-atomizer.png");
    // The BladeRPM of 0 set by SetUpDialog appears as a blank box.
    EXPECT_TRUE(Box(&d, "txtBladeRPM")->text().isEmpty());
}

/*
 * Drives frmAircraft through its named child widgets and checks what it writes to the shared UD,
 * RD, AppState and Prefs. Each test sets the unit system and scenario data, builds the form, types
 * or clicks, then presses OK or Cancel. Prompts are answered from a script filled before the
 * click, and a modal picker is handled by a WhenModal callback armed before the action that opens
 * it. The cases cover display units, the OK question's three answers, metric storage, source
 * tracking, the helicopter layout and both libraries.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/Library.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "inputs/equipment/AircraftEdit.h"
#include "inputs/equipment/ui/frmAircraft.h"
#include "libraries/basUserLib.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/FormDriving.h"
#include "support/Widgets.h"

namespace {

QLineEdit* Box(QWidget* form, const QString& name) { return Child<QLineEdit>(form, name); }
// optType_1 is the user-defined option and optType_2 the library option, as the source tests show.
QRadioButton* Option(QWidget* form, int i) { return Child<QRadioButton>(form, QStringLiteral("optType_%1").arg(i)); }
QComboBox* WingType(QWidget* form) { return Child<QComboBox>(form, QStringLiteral("cboWingType")); }
// isVisibleTo reports whether the widget would show once the form is shown, so the check holds for
// forms that are never shown.
bool Shows(QWidget* form, const QString& name) { return Child<QWidget>(form, name)->isVisibleTo(form); }
bool Enabled(QWidget* form, const char* name) { return Child<QWidget>(form, QLatin1String(name))->isEnabled(); }

// The value boxes, and the rows a helicopter hides (each caption, box and unit label).
const QStringList kValueBoxes = {"txtSemiSpan", "txtWeight",   "txtTypSpeed",   "txtPropRPM",    "txtPropRad",
                                 "txtBiplSep",  "txtPlanArea", "txtNumEng",     "txtEngVert",    "txtEngFwd",
                                 "txtEngHoriz_0", "txtEngHoriz_1", "txtWingVert", "txtBoomVert", "txtBoomFwd"};
// Eight rows in 24 widgets: the engine count row has no unit label, and the engine position row
// has two boxes.
const QStringList kFixedWingRows = {
    "lblPropRad",   "txtPropRad",    "lblPropRadUnits", "lblBiplSep",    "txtBiplSep",    "lblBiplSepUnits",
    "lblPlanArea",  "txtPlanArea",   "lblPlanAreaUnits", "lblNumEng",    "txtNumEng",     "lblEngVert",
    "txtEngVert",   "lblEngVertUnits", "lblEngFwd",     "txtEngFwd",     "lblEngFwdUnits", "lblEngHoriz",
    "txtEngHoriz_0", "txtEngHoriz_1", "lblEngHorizUnits", "lblWingVert", "txtWingVert",   "lblWingVertUnits"};
// Rows that stay visible for either wing type.
const QStringList kEveryAircraftRows = {"txtName",     "cboWingType",  "lblSemiSpan", "txtSemiSpan", "lblWeight",
                                        "txtWeight",   "lblTypSpeed",  "txtTypSpeed", "lblPropRPM",  "txtPropRPM",
                                        "lblBoomVert", "txtBoomVert",  "lblBoomFwd",  "txtBoomFwd"};

// A user-defined aircraft whose values a display text would not keep.
AircraftData OddAircraft() {
    // Starts from the defaults and marks the aircraft user-defined. The values carry more digits
    // than the boxes show, so storing them exactly proves an unedited box is not read back from
    // its text. PropEff, DragCoeff and Reserved have no box.
    AircraftData a = UD.Aircraft;
    a.Source = 1;
    SetFixed(a.Name, QStringLiteral("Odd Values"), kNameWidth);
    // 10 is the length of "Odd Values".
    a.NameLength = 10;
    a.SemiSpan = 7.123456f;
    a.TypSpeed = 53.64482f;
    a.BiplSep = 1.0f / 3.0f;
    a.Weight = 2721.5543f;
    a.PlanArea = 27.31f;
    a.PropRPM = 2000.25f;
    a.PropRad = 1.37161f;
    a.EngVert = -0.304801f;
    a.EngFwd = 3.20041f;
    a.NumEng = 2;
    a.EngHoriz = {-1.234567e-7f, 2.5f};
    a.WingVert = 0.333333f;
    a.BoomVert = -0.60961f;
    a.BoomFwd = 0.30481f;
    a.PropEff = 0.81f;
    a.DragCoeff = 0.11f;
    a.Reserved = 3;
    return a;
}

}  // namespace

class AircraftEditorTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        // OK sets RD.Valid to 0, so starting at −1 lets each test tell whether OK got that far.
        RD.Valid = -1;
    }
    // OK on the form, answering the question.
    void Ok(frmAircraft& form, MsgResult answer) {
        // The answer is queued before the click because the question is asked during it.
        Script().answer(answer);
        Click(&form, "cmdOK");
    }
};

TEST_F(AircraftEditorTest, ShowsTheAircraftInTheDisplayUnits) {
    struct Case {
        int16_t system;
        QStringList values;  // txtName, then kValueBoxes
        QStringList units;   // semispan, weight, speed, area
    };
    // The default library's Air Tractor AT-401.
    const Case cases[] = {
        {1, {"Air Tractor AT-401", "7.62", "2948.4", "53.6", "2000", "1.37", "0", "27.22", "1", "-0.46", "2.9", "0",
             "0", "0.75", "-0.5", "0.1"},
         {"m", "kg", "m/s", "m²"}},
        {0, {"Air Tractor AT-401", "25", "6502.7", "119.9", "2000", "4.49", "0", "292.99", "1", "-1.51", "9.51", "0",
             "0", "2.46", "-1.64", "0.3281"},
         {"ft", "lbs", "mph", "ft²"}},
    };
    // Worked conversions: a 7.62 m semispan shows as 25 ft, and 53.6 m/s as 119.9 mph.
    for (const Case& c : cases) {
        UseUnits(c.system);
        // InitUserData resets UD to the defaults, whose aircraft is the AT-401 shown.
        InitUserData(UD);
        frmAircraft form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Aircraft"));
        EXPECT_EQ(Box(&form, "txtName")->text(), c.values[0]);
        for (int i = 0; i < kValueBoxes.size(); ++i)
            EXPECT_EQ(Box(&form, kValueBoxes[i])->text(), c.values[i + 1]) << kValueBoxes[i].toStdString();
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblSemiSpanUnits"))->text(), c.units[0]);
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblWeightUnits"))->text(), c.units[1]);
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblTypSpeedUnits"))->text(), c.units[2]);
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblPlanAreaUnits"))->text(), c.units[3]);
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblEngHorizUnits"))->text(), c.units[0]);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblPropRPMUnits")), nullptr) << "RPM has no unit label";
        EXPECT_EQ(WingType(&form)->currentText(), QStringLiteral("Fixed-wing"));
        EXPECT_TRUE(Option(&form, 2)->isChecked());
        EXPECT_FALSE(Option(&form, 1)->isChecked());
        if (c.system == 1) SaveScreenshot(&form, "aircraft-editor.png");
    }
}

TEST_F(AircraftEditorTest, TheQuestionOnOk) {
    struct Case {
        const char* what;
        int16_t system;
        int wingType;
        const char* text;
    };
    // The spacing is 0.237 m, shown as 0.7775 ft in English units. For a helicopter (wing type
    // index 1) the boom length is named after the rotor diameter.
    const Case cases[] = {
        {"metric", 1, 0,
         "You are about to change aircraft. TOLMEX can automatically adjust the nozzle locations to be consistent "
         "with a boom length of 65% of the wingspan and a spacing of 0.237 m. (Further adjustment is available under "
         "\"Nozzles\".) Make this change?"},
        {"English", 0, 0,
         "You are about to change aircraft. TOLMEX can automatically adjust the nozzle locations to be consistent "
         "with a boom length of 65% of the wingspan and a spacing of 0.7775 ft. (Further adjustment is available "
         "under \"Nozzles\".) Make this change?"},
        {"helicopter", 1, 1,
         "You are about to change aircraft. TOLMEX can automatically adjust the nozzle locations to be consistent "
         "with a boom length of 65% of the rotor diameter and a spacing of 0.237 m. (Further adjustment is available "
         "under \"Nozzles\".) Make this change?"},
    };
    for (const Case& c : cases) {
        Script().reset();
        UseUnits(c.system);
        const UserData before = UD;
        frmAircraft form;
        form.show();
        WingType(&form)->setCurrentIndex(c.wingType);
        Box(&form, "txtWeight")->setText(QStringLiteral("1234"));
        Ok(form, MsgResult::Cancel);
        ASSERT_EQ(Script().prompts().size(), 1) << c.what;
        const RecordedPrompt& p = Script().prompts().first();
        EXPECT_EQ(p.text, QLatin1String(c.text)) << c.what;
        EXPECT_EQ(p.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(p.icon, MsgIcon::Question);
        EXPECT_TRUE(p.title.isEmpty() || p.title == AppTitle()) << "no title of its own";
        // Cancel: nothing written, the window stays with its edits.
        EXPECT_TRUE(form.isVisible()) << c.what;
        EXPECT_EQ(Box(&form, "txtWeight")->text(), QStringLiteral("1234"));
        EXPECT_EQ(WingType(&form)->currentIndex(), c.wingType);
        EXPECT_EQ(UD.Aircraft, before.Aircraft) << c.what;
        EXPECT_EQ(AppState.DataChanged, 0);
        EXPECT_EQ(RD.Valid, -1);
    }
}

TEST_F(AircraftEditorTest, YesFitsTheNozzlesToTheNewSpan) {
    struct Case {
        const char* what;
        int16_t system;
        const char* semiSpan;  // typed, display units
        int n;
        float first;  // m
        QStringList messages;
    };
    // Worked counts: a 7.62 m semispan gives a 9.906 m boom, 65% of 15.24 m, and 43 nozzles 0.237
    // m apart put the first at −21 × 0.237 = −4.977. At 12 m the boom would need more than 60
    // nozzles, so the count stops at 60, an even number, with the ends at ±29.5 spacings and no
    // middle nozzle.
    const Case cases[] = {
        {"metric", 1, "7.62", 43, -4.977f, {}},
        {"English: 0.7775 ft taken back to metres", 0, "24", 41, -20 * float(0.7775 / 3.2808), {}},
        {"more than 60 nozzles", 1, "12",  60, -29.5f * 0.237f,
         {QStringLiteral("This distribution requires more than 60 nozzles. The Extent will be reduced to match this "
                         "limit.")}},
    };
    for (const Case& c : cases) {
        Script().reset();
        UseUnits(c.system);
        InitUserData(UD);
        // Ver, Fwd and the slots start non-zero and Source starts at 0, so the test can see the
        // fit zero Ver and Fwd, keep the slots and set Source to 1.
        UD.Nozzles.Source = 0;
        UD.Nozzles.Ver.fill(0.5f);
        UD.Nozzles.Fwd.fill(0.25f);
        UD.Nozzles.NozzleType.fill(1);
        AppState.DataChanged = 0;
        RD.Valid = -1;
        frmAircraft form;
        Box(&form, "txtSemiSpan")->setText(QLatin1String(c.semiSpan));
        Script().answer(MsgResult::Yes);
        // One OK is queued for each expected message, after the Yes that answers the question.
        for (int i = 0; i < c.messages.size(); ++i) Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.what;
        // mid(1) drops the question, leaving only the messages the fit raised.
        EXPECT_EQ(Script().texts().mid(1), c.messages) << c.what;
        const NozzleLayout& n = UD.Nozzles;
        ASSERT_EQ(n.NumNozzles, c.n) << c.what;
        EXPECT_NEAR(n.Hor[0], c.first, 1e-4) << c.what;
        EXPECT_NEAR(n.Hor[c.n - 1], -c.first, 1e-4) << c.what;
        // Only an odd count has a middle nozzle, and it must sit exactly on zero.
        if (c.n % 2) { EXPECT_EQ(n.Hor[c.n / 2], 0.0f) << c.what << ": the middle nozzle exactly on the centre line"; }
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(n.Ver[i], 0) << c.what;
            EXPECT_EQ(n.Fwd[i], 0) << c.what;
            EXPECT_EQ(n.NozzleType[i], 1) << c.what << ": slots stay";
        }
        EXPECT_EQ(n.Source, 1);
        // The typed semispan, taken back to metres, is what gets stored.
        EXPECT_NEAR(UD.Aircraft.SemiSpan, FromUserUnits(QString::fromLatin1(c.semiSpan).toDouble(), 2), 1e-6);
        EXPECT_EQ(AppState.DataChanged, -1) << c.what;
        EXPECT_EQ(RD.Valid, 0) << c.what;
    }
}

TEST_F(AircraftEditorTest, AFailedAdjustmentStillWritesTheAircraft) {
    const NozzleLayout nozzles = UD.Nozzles;
    frmAircraft form;
    // A zero semispan makes the fit fail. Both messages are answered, the aircraft and the change
    // flags are still written, and the nozzles stay as they were.
    Box(&form, "txtSemiSpan")->setText(QStringLiteral("0"));
    Script().answer(MsgResult::Yes);
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOK");
    EXPECT_EQ(Script().texts().mid(1),
              (QStringList{"Enter positive Extent and Spacing.", "Nozzles were not adjusted."}));
    EXPECT_EQ(Script().prompts().last().icon, MsgIcon::Critical);
    EXPECT_EQ(UD.Aircraft.SemiSpan, 0);
    EXPECT_EQ(UD.Nozzles, nozzles);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(AircraftEditorTest, NoStoresTheAircraftAsItWasAndLeavesTheNozzles) {
    struct Case {
        const char* what;
        AircraftData aircraft;
    };
    AircraftData neither = OddAircraft();
    neither.Source = 0;
    neither.Type = 7;
    AircraftData padded = OddAircraft();
    // 40 is more than the ten characters of the name.
    padded.NameLength = 40;  // as some files hold it
    const Case cases[] = {
        {"the library's aircraft", UD.Aircraft},
        {"a user-defined aircraft of odd values", OddAircraft()},
        {"a source and type the window has no entry for", neither},
        {"a name length the name does not have", padded},
    };
    for (const Case& c : cases) {
        Script().reset();
        // After No, the whole AircraftData must come back equal. The form may not round values
        // through its text, correct the name length, or replace a source or type it has no entry
        // for.
        UD.Aircraft = c.aircraft;
        const NozzleLayout nozzles = UD.Nozzles;
        AppState.DataChanged = 0;
        RD.Valid = -1;
        frmAircraft form;
        Ok(form, MsgResult::No);
        EXPECT_EQ(UD.Aircraft, c.aircraft) << c.what;
        EXPECT_EQ(UD.Nozzles, nozzles) << c.what;
        EXPECT_EQ(AppState.DataChanged, -1) << c.what;
        EXPECT_EQ(RD.Valid, 0) << c.what;
        EXPECT_EQ(form.result(), QDialog::Accepted) << c.what;
    }
}

TEST_F(AircraftEditorTest, TypedValuesAreStoredMetric) {
    UseUnits(0);
    frmAircraft form;
    // Worked English-unit conversions: 32.808 ft is 10 m, 2205.5 lbs is 1000 kg, 100 mph is 44.704
    // m/s, 10.7639 ft² is 1 m², −3.2808 ft is −1 m, and −2 ft is −0.6096 m.
    const QList<QPair<QString, QString>> typed = {
        {"txtName", "   My Plane   "}, {"txtSemiSpan", "32.808"}, {"txtWeight", "2205.5"}, {"txtTypSpeed", "100"},
        {"txtPropRPM", "2100.5"}, {"txtPlanArea", "10.7639"}, {"txtNumEng", "2.5"}, {"txtEngHoriz_0", "-3.2808"},
        {"txtEngHoriz_1", ""}, {"txtBoomVert", " -2 "}};
    for (const auto& [box, text] : typed) Box(&form, box)->setText(text);
    Ok(form, MsgResult::No);
    const AircraftData& a = UD.Aircraft;
    // "   My Plane" keeps its three leading blanks and is padded to kNameWidth; NameLength counts
    // 3 + 8 = 11.
    EXPECT_EQ(a.Name, QStringLiteral("   My Plane").leftJustified(kNameWidth));
    EXPECT_EQ(a.NameLength, 11) << "leading blanks count, trailing ones do not";
    EXPECT_NEAR(a.SemiSpan, 10, 1e-4);
    EXPECT_NEAR(a.Weight, 1000, 1e-2);
    EXPECT_NEAR(a.TypSpeed, 44.704, 1e-3);
    EXPECT_FLOAT_EQ(a.PropRPM, 2100.5f);
    EXPECT_NEAR(a.PlanArea, 1, 1e-4);
    // 2.5 rounds to 2, its even neighbour.
    EXPECT_EQ(a.NumEng, 2) << "halves to even";
    EXPECT_NEAR(a.EngHoriz[0], -1, 1e-5);
    EXPECT_EQ(a.EngHoriz[1], 0) << "an empty box reads 0";
    EXPECT_NEAR(a.BoomVert, -0.6096, 1e-5) << "blanks around a number";
    EXPECT_EQ(a.Source, 1);
}

TEST_F(AircraftEditorTest, TheNameIsCutToFortyCharacters) {
    frmAircraft form;
    Box(&form, "txtName")->setText(QString(45, QLatin1Char('x')));
    Ok(form, MsgResult::No);
    // The 45 characters are cut to 40.
    EXPECT_EQ(UD.Aircraft.Name, QString(40, QLatin1Char('x')));
    EXPECT_EQ(UD.Aircraft.NameLength, 40);
}

TEST_F(AircraftEditorTest, EveryEditMakesTheAircraftUserDefined) {
    // Each box gets one character appended; every box must switch the form to user-defined and
    // disable the library's select button. InitUserData restores the defaults before the next box.
    for (const QString& box : QStringList{"txtName"} + kValueBoxes) {
        frmAircraft form;
        ASSERT_TRUE(Option(&form, 2)->isChecked());
        Box(&form, box)->setText(Box(&form, box)->text() + QStringLiteral("1"));
        EXPECT_TRUE(Option(&form, 1)->isChecked()) << box.toStdString();
        EXPECT_FALSE(Enabled(&form, "cmdLibrary_2")) << box.toStdString();
        Script().reset();
        Ok(form, MsgResult::No);
        EXPECT_EQ(UD.Aircraft.Source, 1) << box.toStdString();
        InitUserData(UD);
    }
    frmAircraft form;
    WingType(&form)->setCurrentIndex(1);
    EXPECT_TRUE(Option(&form, 1)->isChecked()) << "the wing type";
}

TEST_F(AircraftEditorTest, TheHelicopterViewHidesEightRowsThatStillCount) {
    Prefs.UserLib = QStringLiteral("userlib.db");
    frmAircraft form;
    form.show();
    for (const QString& n : kFixedWingRows + kEveryAircraftRows) EXPECT_TRUE(Shows(&form, n)) << n.toStdString();
    // Values typed into rows about to be hidden are still stored, and an untouched hidden box
    // keeps its value (WingVert 0.75).
    Box(&form, "txtPropRad")->setText(QStringLiteral("0.9"));
    Box(&form, "txtEngHoriz_1")->setText(QStringLiteral("-1.25"));
    // Index 1 is the helicopter, stored as Type 4; the captions and help context IDs switch with
    // it.
    WingType(&form)->setCurrentIndex(1);
    for (const QString& n : kFixedWingRows) EXPECT_FALSE(Shows(&form, n)) << n.toStdString();
    for (const QString& n : kEveryAircraftRows) EXPECT_TRUE(Shows(&form, n)) << n.toStdString();
    EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblSemiSpan"))->text(), QStringLiteral("Rotor Radius:"));
    EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblPropRPM"))->text(), QStringLiteral("Rotor RPM:"));
    EXPECT_EQ(Box(&form, "txtSemiSpan")->property("HelpContextID").toInt(), 1381);
    EXPECT_EQ(Box(&form, "txtPropRPM")->property("HelpContextID").toInt(), 1382);
    SaveScreenshot(&form, "aircraft-editor-helicopter.png");
    Ok(form, MsgResult::No);
    EXPECT_EQ(UD.Aircraft.Type, 4);
    EXPECT_FLOAT_EQ(UD.Aircraft.PropRad, 0.9f);
    EXPECT_FLOAT_EQ(UD.Aircraft.EngHoriz[1], -1.25f);
    EXPECT_FLOAT_EQ(UD.Aircraft.WingVert, 0.75f);

    // Opening on a helicopter hides the fixed-wing rows from the start; index 0 brings back those
    // rows and the fixed-wing captions and help IDs.
    UD.Aircraft.Type = 4;
    frmAircraft back;
    back.show();
    EXPECT_FALSE(Shows(&back, QStringLiteral("txtWingVert")));
    WingType(&back)->setCurrentIndex(0);
    for (const QString& n : kFixedWingRows) EXPECT_TRUE(Shows(&back, n)) << n.toStdString();
    EXPECT_EQ(Child<QLabel>(&back, QStringLiteral("lblSemiSpan"))->text(), QStringLiteral("Semispan:"));
    EXPECT_EQ(Box(&back, "txtSemiSpan")->property("HelpContextID").toInt(), 1026);
    EXPECT_EQ(Box(&back, "txtPropRPM")->property("HelpContextID").toInt(), 1398);
}

TEST_F(AircraftEditorTest, SourceEnabling) {
    struct Case {
        const char* what;
        QString userLib;
        int16_t source;
        bool userLibFrame, select;
    };
    // The user library frame is enabled only for a user-defined aircraft with a user library set,
    // and the library select button only for a library aircraft; source 0 checks neither option.
    const Case cases[] = {
        {"user-defined without a user library", QString(), 1, false, false},
        {"user-defined with a user library", QStringLiteral("userlib.db"), 1, true, false},
        {"library", QStringLiteral("userlib.db"), 2, false, true},
        {"neither source", QStringLiteral("userlib.db"), 0, false, false},
    };
    for (const Case& c : cases) {
        Prefs.UserLib = c.userLib;
        UD.Aircraft.Source = c.source;
        frmAircraft form;
        EXPECT_EQ(Option(&form, 1)->isChecked(), c.source == 1) << c.what;
        EXPECT_EQ(Option(&form, 2)->isChecked(), c.source == 2) << c.what;
        for (const char* b : {"fraUserLib", "cmdUserLibAdd", "cmdUserLibSelect"})
            EXPECT_EQ(Enabled(&form, b), c.userLibFrame) << c.what << ": " << b;
        EXPECT_EQ(Enabled(&form, "cmdLibrary_2"), c.select) << c.what;
    }
}

TEST_F(AircraftEditorTest, ALibraryPickKeepsTheLibrarysValues) {
    TestLibrary::Aircraft h;
    h.name = QStringLiteral("Heli Exact");
    h.type = 4;
    h.semiSpan = 5.4321987;
    h.typSpeed = 20.116812;
    h.weight = 1338.4567;
    h.propRPM = 370.25;
    h.propRad = 0.30123;
    h.numEng = 1;
    h.engHoriz = {1.23456f, -1.5f};
    h.wingVert = 0.20007;
    h.boomVert = -1.23456;
    h.boomFwd = 0.41234;
    // The library values carry more digits than the English display shows (5.4321987 m shows as
    // 17.82 ft).
    library.addAircraft(h);
    UseUnits(0);
    UD.Aircraft = OddAircraft();
    frmAircraft form;
    form.show();
    ASSERT_TRUE(Option(&form, 1)->isChecked());
    // The handler runs when the option click opens the picker; it chooses the aircraft by name and
    // confirms.
    WhenModal([](QWidget* w) {
        auto* filter = Child<QComboBox>(w, QStringLiteral("cboFilter_0"));
        filter->setCurrentIndex(filter->findText(QStringLiteral("Heli Exact")));
        Child<QAbstractButton>(w, QStringLiteral("cmdOK"))->click();
    });
    Option(&form, 2)->click();
    EXPECT_TRUE(Option(&form, 2)->isChecked());
    EXPECT_TRUE(Enabled(&form, "cmdLibrary_2"));
    EXPECT_FALSE(Shows(&form, QStringLiteral("txtPropRad"))) << "the picked helicopter's view";
    EXPECT_EQ(Box(&form, "txtName")->text(), QStringLiteral("Heli Exact"));
    EXPECT_EQ(Box(&form, "txtSemiSpan")->text(), QStringLiteral("17.82"));
    Ok(form, MsgResult::No);
    const AircraftData& a = UD.Aircraft;
    EXPECT_EQ(a.Source, 2);
    EXPECT_EQ(a.Name, QStringLiteral("Heli Exact").leftJustified(kNameWidth));
    EXPECT_EQ(a.NameLength, 10);
    EXPECT_EQ(a.Type, 4);
    // Each field must equal the library value cast to float, not a value read back from the
    // rounded text.
    EXPECT_EQ(a.SemiSpan, float(5.4321987));
    EXPECT_EQ(a.TypSpeed, float(20.116812));
    EXPECT_EQ(a.Weight, float(1338.4567));
    EXPECT_EQ(a.PropRPM, 370.25f);
    EXPECT_EQ(a.PropRad, float(0.30123));
    EXPECT_EQ(a.EngHoriz[0], 1.23456f);
    EXPECT_EQ(a.WingVert, float(0.20007));
    EXPECT_EQ(a.BoomVert, float(-1.23456));
    EXPECT_EQ(a.BoomFwd, float(0.41234));
    EXPECT_EQ(a.PropEff, 0.81f) << "fields without a box pass through";
    EXPECT_EQ(a.DragCoeff, 0.11f);
    EXPECT_EQ(a.Reserved, 3);
}

// A propeller (rotor) speed or radius of 0 is one no source gave: the box
// shows "missing" instead of a 0, from the scenario and from a library pick
// alike, and still stores 0; a value that was given shows as usual.
TEST_F(AircraftEditorTest, APropellerNoSourceGaveShowsAsMissing) {
    const auto missing = [](QWidget* form, const char* name) {
        QLineEdit* box = Box(form, QLatin1String(name));
        return box->text().isEmpty() && box->placeholderText() == QStringLiteral("missing");
    };
    UseUnits(1);
    UD.Aircraft = OddAircraft();
    // The rotor speed is given and the radius is not.
    UD.Aircraft.PropRPM = 2200;
    UD.Aircraft.PropRad = 0;
    {
        frmAircraft form;
        EXPECT_EQ(Box(&form, "txtPropRPM")->text(), QStringLiteral("2200"));
        EXPECT_TRUE(missing(&form, "txtPropRad"));
        Ok(form, MsgResult::No);
        EXPECT_EQ(UD.Aircraft.PropRPM, 2200.0f);
        EXPECT_EQ(UD.Aircraft.PropRad, 0.0f);
        EXPECT_EQ(UD.Aircraft.Source, 1) << "showing a value as missing is not an edit";
    }
    TestLibrary::Aircraft h;
    h.name = QStringLiteral("Heli Unknown Rotor");
    h.type = 4;
    h.semiSpan = 5.4;
    h.typSpeed = 20;
    h.weight = 1300;
    library.addAircraft(h);
    frmAircraft form;
    form.show();
    WhenModal([](QWidget* w) {
        auto* filter = Child<QComboBox>(w, QStringLiteral("cboFilter_0"));
        filter->setCurrentIndex(filter->findText(QStringLiteral("Heli Unknown Rotor")));
        Child<QAbstractButton>(w, QStringLiteral("cmdOK"))->click();
    });
    // The picked helicopter has no rotor speed, so its RPM box shows as missing under the rotor
    // caption and stores 0.
    Option(&form, 2)->click();
    EXPECT_TRUE(Option(&form, 2)->isChecked()) << "the pick stays a library aircraft";
    EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblPropRPM"))->text(), QStringLiteral("Rotor RPM:"));
    EXPECT_TRUE(missing(&form, "txtPropRPM"));
    Ok(form, MsgResult::No);
    EXPECT_EQ(UD.Aircraft.Source, 2);
    EXPECT_EQ(UD.Aircraft.PropRPM, 0.0f);
}

TEST_F(AircraftEditorTest, AnAbandonedPickKeepsTheSourceAndTheBoxes) {
    // The picker is abandoned in two ways: with its Cancel button, or by closing the window.
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* w) { Child<QAbstractButton>(w, QStringLiteral("cmdCancel"))->click(); },
        [](QWidget* w) { w->close(); },
    };
    for (const auto& way : ways) {
        UD.Aircraft = OddAircraft();
        frmAircraft form;
        form.show();
        Box(&form, "txtWeight")->setText(QStringLiteral("999"));
        WhenModal(way);
        // With the source user-defined, an abandoned pick returns to option 1 and leaves the typed
        // weight and the name alone.
        Option(&form, 2)->click();
        EXPECT_TRUE(Option(&form, 1)->isChecked()) << "back to user-defined";
        EXPECT_FALSE(Option(&form, 2)->isChecked());
        EXPECT_FALSE(Enabled(&form, "cmdLibrary_2"));
        EXPECT_EQ(Box(&form, "txtWeight")->text(), QStringLiteral("999"));
        EXPECT_EQ(Box(&form, "txtName")->text(), QStringLiteral("Odd Values"));
    }
    // "Select", or a double click on the option, with the library chosen
    // and no pick keeps the library.
    InitUserData(UD);
    frmAircraft form;
    form.show();
    // Counts how often the picker opens, so both the Select button and the double click are shown
    // to open it.
    int shown = 0;
    const auto cancel = [&shown](QWidget* w) {
        ++shown;
        Child<QAbstractButton>(w, QStringLiteral("cmdCancel"))->click();
    };
    WhenModal(cancel);
    Click(&form, "cmdLibrary_2");
    WhenModal(cancel);
    QTest::mouseDClick(Option(&form, 2), Qt::LeftButton);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(Option(&form, 2)->isChecked());
    EXPECT_TRUE(Enabled(&form, "cmdLibrary_2"));
    EXPECT_EQ(Box(&form, "txtName")->text(), QStringLiteral("Air Tractor AT-401"));
}

TEST_F(AircraftEditorTest, NeitherSourceIsKeptUntilOneIsChosen) {
    // 5 matches neither option, so neither is checked and OK with No keeps 5; any edit checks the
    // user-defined option and stores 1.
    UD.Aircraft.Source = 5;
    frmAircraft form;
    EXPECT_FALSE(Option(&form, 1)->isChecked());
    EXPECT_FALSE(Option(&form, 2)->isChecked());
    Ok(form, MsgResult::No);
    EXPECT_EQ(UD.Aircraft.Source, 5);

    frmAircraft edited;
    Box(&edited, "txtWeight")->setText(QStringLiteral("1000"));
    EXPECT_TRUE(Option(&edited, 1)->isChecked());
    Script().reset();
    Ok(edited, MsgResult::No);
    EXPECT_EQ(UD.Aircraft.Source, 1);
}

TEST_F(AircraftEditorTest, CancelChangesNothing) {
    // Cancel closes with Rejected, asks nothing and writes nothing.
    const UserData before = UD;
    frmAircraft form;
    Box(&form, "txtSemiSpan")->setText(QStringLiteral("3"));
    Click(&form, "cmdCancel");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_EQ(UD.Aircraft, before.Aircraft);
    EXPECT_EQ(UD.Nozzles, before.Nozzles);
    EXPECT_EQ(AppState.DataChanged, 0);
    EXPECT_EQ(RD.Valid, -1);
}

TEST_F(AircraftEditorTest, TheUserLibrary) {
    // The user library lives in a temporary folder and must be created before its buttons are
    // used.
    TempProgramFolder folder{QStringList()};
    Prefs.UserLib = folder.file(QStringLiteral("userlib.db"));
    ASSERT_TRUE(CreateUserLibrary());
    UD.Aircraft = OddAircraft();
    frmAircraft form;
    form.show();
    ASSERT_TRUE(Enabled(&form, "cmdUserLibAdd"));

    // Add Current stores what the boxes show, then offers the picker on it.
    Box(&form, "txtName")->setText(QStringLiteral("Stored One"));
    Box(&form, "txtSemiSpan")->setText(QStringLiteral("6.5"));
    QString preselected;
    // The picker opened by Add Current must preselect the name just stored.
    WhenModal([&preselected](QWidget* w) {
        preselected = Child<QComboBox>(w, QStringLiteral("cboName"))->currentText().trimmed();
        Child<QAbstractButton>(w, QStringLiteral("cmdOK"))->click();
    });
    Click(&form, "cmdUserLibAdd");
    EXPECT_EQ(preselected, QStringLiteral("Stored One"));
    // WorkingCopy seeds the record, and ReadUserAircraft then fills it from the stored entry,
    // looked up by the name padded to kNameWidth.
    AircraftData stored = form.WorkingCopy();
    ASSERT_TRUE(ReadUserAircraft(QStringLiteral("Stored One").leftJustified(kNameWidth), stored));
    EXPECT_FLOAT_EQ(stored.SemiSpan, 6.5f);
    EXPECT_EQ(stored.Weight, OddAircraft().Weight) << "an unedited box stores its value exactly";
    EXPECT_EQ(Box(&form, "txtName")->text(), QStringLiteral("Stored One"));
    EXPECT_EQ(Box(&form, "txtSemiSpan")->text(), QStringLiteral("6.5"));

    // Select From/Modify reads the chosen aircraft into the window.
    AircraftData other = OddAircraft();
    SetFixed(other.Name, QStringLiteral("Stored Two"), kNameWidth);
    // Stored Two is a helicopter, so reading it sets wing type index 1. The form stays
    // user-defined, and the stored weight replaces the 12 typed just before.
    other.Type = 4;
    other.SemiSpan = 5.25f;
    ASSERT_TRUE(SaveUserAircraft(other));
    Box(&form, "txtWeight")->setText(QStringLiteral("12"));
    WhenModal([](QWidget* w) {
        auto* names = Child<QComboBox>(w, QStringLiteral("cboName"));
        names->setCurrentIndex(names->findText(QStringLiteral("Stored Two"), Qt::MatchStartsWith));
        Child<QAbstractButton>(w, QStringLiteral("cmdOK"))->click();
    });
    Click(&form, "cmdUserLibSelect");
    EXPECT_EQ(Box(&form, "txtName")->text(), QStringLiteral("Stored Two"));
    EXPECT_EQ(Box(&form, "txtSemiSpan")->text(), QStringLiteral("5.25"));
    EXPECT_EQ(WingType(&form)->currentIndex(), 1);
    EXPECT_TRUE(Option(&form, 1)->isChecked());
    Script().reset();
    Ok(form, MsgResult::No);
    EXPECT_EQ(UD.Aircraft.Weight, other.Weight);
    EXPECT_EQ(UD.Aircraft.Source, 1);

    // A cancelled picker changes nothing.
    frmAircraft again;
    again.show();
    Box(&again, "txtWeight")->setText(QStringLiteral("77"));
    // Cancelling Select From/Modify leaves the typed 77 in place.
    WhenModal([](QWidget* w) { Child<QAbstractButton>(w, QStringLiteral("cmdCancel"))->click(); });
    Click(&again, "cmdUserLibSelect");
    EXPECT_EQ(Box(&again, "txtWeight")->text(), QStringLiteral("77"));
}

/*
 * Tests the spray material dialog, which works in one of two directions chosen by the
 * optInputSelect radio buttons. One goes from the active and nonvolatile fractions to the tank-mix
 * percentages, the other goes back. Typing in an input box clears the computed side, hides the pie
 * chart and disables OK until Calc succeeds; a failed Calc shows a message and keeps OK off.
 * Further tests cover the rate-unit combo, which converts a volume per area to a flow through
 * aircraft speed and swath width, and how OK writes UD.SprayMaterial. They also cover rate
 * presentation in FullMode 0 and an exception raised inside the chart update. TearDown removes the
 * procedure probe and the error presenter so one test's hooks cannot reach the next.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "core/text/Errors.h"
#include "core/ui/frmErrorMsgBox.h"
#include "inputs/environment/ui/frmSprayMat.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/FormDriving.h"
#include "support/Widgets.h"

namespace {

// Tries a line edit of that name first and falls back to a label, so one helper reads both typed
// boxes and captions.
QString Text(QWidget* form, const char* name) {
    if (auto* box = form->findChild<QLineEdit*>(QLatin1String(name))) return box->text();
    return Child<QLabel>(form, QLatin1String(name))->text();
}
bool Enabled(QWidget* form, const char* name) { return Child<QWidget>(form, QLatin1String(name))->isEnabled(); }
PieChart* Chart(QWidget* form) { return Child<PieChart>(form, QStringLiteral("chtSummary")); }
QComboBox* Units(QWidget* form) { return Child<QComboBox>(form, QStringLiteral("cboFlowRateUnits")); }

}  // namespace

class SprayMatTest : public ScenarioTest {
protected:
    // The hooks are cleared before the base teardown, whatever the test installed.
    void TearDown() override {
        SetProcedureProbe(nullptr);
        SetErrorPresenter(nullptr);
        ScenarioTest::TearDown();
    }
};

TEST_F(SprayMatTest, DefaultMaterialOpensCalculated) {
    frmSprayMat form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Spray Material"));
    EXPECT_TRUE(Child<QRadioButton>(&form, QStringLiteral("optInputSelect_0"))->isChecked());
    EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("0.015"));
    EXPECT_EQ(Text(&form, "txtNonvol"), QStringLiteral("0.03"));
    EXPECT_EQ(Text(&form, "lblActive"), QStringLiteral("Active Fraction:"));
    EXPECT_EQ(Text(&form, "lblActiveUnits"), QString());
    // The expected figures fit active 0.015 → 1.5 %, additive 0.03 − 0.015 → 1.5 %, and water 100
    // − 3 = 97 %.
    EXPECT_EQ(Text(&form, "txtTankActivePercent"), QStringLiteral("1.5"));
    EXPECT_EQ(Text(&form, "txtTankAdditivePercent"), QStringLiteral("1.5"));
    EXPECT_EQ(Text(&form, "txtTankWaterPercent"), QStringLiteral("97"));
    EXPECT_EQ(Text(&form, "txtTotalPercent"), QStringLiteral("100"));
    EXPECT_EQ(Text(&form, "txtFlowRate"), QStringLiteral("18.71"));
    EXPECT_EQ(Units(&form)->currentText(), QStringLiteral("L/ha"));
    EXPECT_EQ(Text(&form, "lblMessage"), QString());
    EXPECT_TRUE(Enabled(&form, "cmdOK"));
    EXPECT_FALSE(Chart(&form)->isHidden());
    EXPECT_EQ(Chart(&form)->Labels(), (QStringList{QStringLiteral("Nonvolatile Active (1.5 %)"),
                                                   QStringLiteral("Nonvolatile Additive(s) (1.5 %)"),
                                                   QStringLiteral("Volatiles (97 %)")}));
    // The fraction boxes are typed, the percentages locked.
    EXPECT_FALSE(Box(&form, "txtActive")->isReadOnly());
    EXPECT_TRUE(Box(&form, "txtTankActivePercent")->isReadOnly());
    EXPECT_TRUE(Box(&form, "txtTankWaterPercent")->isReadOnly());
    form.show();
    SaveScreenshot(&form, "spray-material.png");
}

TEST_F(SprayMatTest, TypingClearsAndCalcRecalculates) {
    frmSprayMat form;
    // Typing a fraction empties the percentage results and the total, but not the other typed box.
    Type(&form, "txtNonvol", QStringLiteral("0.05"));
    EXPECT_FALSE(Enabled(&form, "cmdOK"));
    EXPECT_TRUE(Chart(&form)->isHidden());
    EXPECT_EQ(Text(&form, "lblMessage"), QStringLiteral("Click Calc or press Enter to calculate"));
    EXPECT_EQ(Text(&form, "txtTankActivePercent"), QString());
    EXPECT_EQ(Text(&form, "txtTotalPercent"), QString());
    // The typed side keeps its text.
    EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("0.015"));

    Click(&form, "cmdCalc");
    // 0.05 − 0.015 = 0.035 gives 3.5 % additive, and water is 100 − 1.5 − 3.5 = 95 %.
    EXPECT_EQ(Text(&form, "txtTankAdditivePercent"), QStringLiteral("3.5"));
    EXPECT_EQ(Text(&form, "txtTankWaterPercent"), QStringLiteral("95"));
    EXPECT_TRUE(Enabled(&form, "cmdOK"));

    // Another direction keeps the results and OK; typing there clears.
    Click(&form, "optInputSelect_1");
    EXPECT_TRUE(Enabled(&form, "cmdOK"));
    EXPECT_TRUE(Box(&form, "txtActive")->isReadOnly());
    EXPECT_FALSE(Box(&form, "txtTankActivePercent")->isReadOnly());
    EXPECT_EQ(Text(&form, "txtTankWaterPercent"), QStringLiteral("95"));
    Type(&form, "txtTankActivePercent", QStringLiteral("60"));
    EXPECT_FALSE(Enabled(&form, "cmdOK"));
    EXPECT_EQ(Text(&form, "txtActive"), QString());
    EXPECT_EQ(Text(&form, "txtNonvol"), QString());
    EXPECT_EQ(Text(&form, "txtTankAdditivePercent"), QStringLiteral("3.5"));

    // 60 % and 50 % are too much; 75 % and 25 % leave no carrier.
    Type(&form, "txtTankAdditivePercent", QStringLiteral("50"));
    Click(&form, "cmdCalc");
    EXPECT_EQ(Text(&form, "lblMessage"), QStringLiteral("Sum of % Tank Mixes cannot exceed 100"));
    EXPECT_FALSE(Enabled(&form, "cmdOK"));
    EXPECT_EQ(Text(&form, "txtNonvol"), QString());
    Type(&form, "txtTankActivePercent", QStringLiteral("75"));
    Type(&form, "txtTankAdditivePercent", QStringLiteral("25"));
    Click(&form, "cmdCalc");
    EXPECT_EQ(Text(&form, "lblMessage"), QString());
    EXPECT_EQ(Text(&form, "txtTankWaterPercent"), QStringLiteral("0"));
    EXPECT_EQ(Text(&form, "txtTotalPercent"), QStringLiteral("100"));
    EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("0.75"));
    EXPECT_EQ(Text(&form, "txtNonvol"), QStringLiteral("1"));
    EXPECT_TRUE(Enabled(&form, "cmdOK"));
}

TEST_F(SprayMatTest, FractionMessagesAndTheEvaporationFlag) {
    frmSprayMat form;
    Type(&form, "txtActive", QStringLiteral("0.01"));
    Type(&form, "txtNonvol", QStringLiteral("0.9"));
    Type(&form, "txtActiveNVFrac", QStringLiteral("0.5"));
    Type(&form, "txtAdditiveNVFrac", QStringLiteral("0.5"));
    Click(&form, "cmdCalc");
    // Only the start of the message is compared. The half nonvolatile fractions make this mix
    // fail, and no percentages are filled.
    EXPECT_TRUE(Text(&form, "lblMessage").startsWith(QStringLiteral("Either Fraction of Active Solution that is nonvolatile or ")));
    EXPECT_EQ(Text(&form, "txtTankActivePercent"), QString());
    EXPECT_FALSE(Enabled(&form, "cmdOK"));

    // Active 0.5 above nonvolatile 0.4 is refused with its own message.
    Type(&form, "txtActive", QStringLiteral("0.5"));
    Type(&form, "txtNonvol", QStringLiteral("0.4"));
    Click(&form, "cmdCalc");
    EXPECT_EQ(Text(&form, "lblMessage"), QStringLiteral("Active Fraction cannot be greater than the Nonvolatile Fraction."));

    // The flag recalculates at once and names the third slice anew.
    Type(&form, "txtActive", QStringLiteral("0.1"));
    Child<QCheckBox>(&form, QStringLiteral("chkEvaporation"))->click();
    EXPECT_TRUE(Enabled(&form, "cmdOK"));
    EXPECT_EQ(Chart(&form)->Labels().value(2), QStringLiteral("Other Nonvolatiles (60 %)"));
    EXPECT_EQ(Text(&form, "txtTankActivePercent"), QStringLiteral("20"));
    EXPECT_EQ(Text(&form, "txtTankAdditivePercent"), QStringLiteral("60"));
}

TEST_F(SprayMatTest, RateUnitSwitchConvertsThroughSpeedAndSwath) {
    struct Case {
        const char* what;
        int16_t widthType;
        float width, semiSpan;
        const char* flow;
    };
    // At 50 m/s a minute covers 50×60×swath m². A 20 m swath sweeps 60000 m² = 6 ha, so 10 L/ha ×
    // 6 = 60 L/min. In the second case the swath is 1.2 × (2 × 7.5) = 18 m: 5.4 ha, so 54 L/min.
    // The fixed-swath case ignores SemiSpan.
    const Case cases[] = {
        {"fixed 20 m", 0, 20, 9, "60"},
        {"1.2 x wingspan of 15 m", 1, 1.2f, 7.5f, "54"},
    };
    for (const Case& c : cases) {
        UD.SprayMaterial.SprayVolumeRate = 10;
        UD.Aircraft.TypSpeed = 50;
        UD.Aircraft.SemiSpan = c.semiSpan;
        UD.Control.SwathWidthType = c.widthType;
        UD.Control.SwathWidth = c.width;
        frmSprayMat form;
        ASSERT_EQ(Units(&form)->count(), 2);
        Units(&form)->setCurrentIndex(1);
        EXPECT_EQ(Text(&form, "txtFlowRate"), QLatin1String(c.flow)) << c.what;
        EXPECT_TRUE(Enabled(&form, "cmdOK")) << c.what;
        // Switching back must give exactly 10 again, with no rounding drift.
        Units(&form)->setCurrentIndex(0);
        EXPECT_EQ(Text(&form, "txtFlowRate"), QStringLiteral("10")) << c.what;
    }

    // Stored as a flow.
    UD.Control.SwathWidthType = 0;
    UD.Control.SwathWidth = 20;
    {
        frmSprayMat form;
        Units(&form)->setCurrentIndex(1);
        Click(&form, "cmdOK");
        EXPECT_EQ(UD.SprayMaterial.RateUnits, 1);
        EXPECT_FLOAT_EQ(UD.SprayMaterial.SprayVolumeRate, 60);
    }

    // English units: gal/ac and gal/min.
    UseUnits(0);
    frmSprayMat form;
    EXPECT_EQ(Units(&form)->itemText(0), QStringLiteral("gal/ac"));
    EXPECT_EQ(Units(&form)->itemText(1), QStringLiteral("gal/min"));
    EXPECT_EQ(Units(&form)->currentIndex(), 1);
}

TEST_F(SprayMatTest, RateUnitSwitchWithoutSpeedIsRefused) {
    UD.SprayMaterial.SprayVolumeRate = 10;
    UD.Aircraft.TypSpeed = 0;
    frmSprayMat form;
    // The answer is queued before the switch so the warning it raises is answered.
    Script().answer(MsgResult::OK);
    Units(&form)->setCurrentIndex(1);
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).contains(QStringLiteral("L/ha and L/min")));
    EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);
    // A refused switch puts the combo back on index 0 and leaves the rate unconverted; OK then
    // stores units 0.
    EXPECT_EQ(Units(&form)->currentIndex(), 0);
    EXPECT_EQ(Text(&form, "txtFlowRate"), QStringLiteral("10"));
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.SprayMaterial.RateUnits, 0);
    EXPECT_FLOAT_EQ(UD.SprayMaterial.SprayVolumeRate, 10);
}

// A dry material (ApplicationType 1) has one kg/ha entry. The stored RateUnits 1 value of 25 shows
// as it is, and OK writes RateUnits 0.
TEST_F(SprayMatTest, DryMaterialHasOneMassRate) {
    UD.ApplicationType = 1;
    UD.SprayMaterial.RateUnits = 1;
    UD.SprayMaterial.SprayVolumeRate = 25;
    frmSprayMat form;
    ASSERT_EQ(Units(&form)->count(), 1);
    EXPECT_EQ(Units(&form)->itemText(0), QStringLiteral("kg/ha"));
    EXPECT_EQ(Text(&form, "txtFlowRate"), QStringLiteral("25"));
    Type(&form, "txtFlowRate", QStringLiteral("30"));
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.SprayMaterial.RateUnits, 0);
    EXPECT_FLOAT_EQ(UD.SprayMaterial.SprayVolumeRate, 30);
}

TEST_F(SprayMatTest, OkStoresTheBoxesAndTheName) {
    struct Case {
        QString typed;
        QString stored;
        int16_t length;
    };
    // Trailing spaces are trimmed, giving length 19; 45 characters are cut to 40.
    const Case cases[] = {
        {QStringLiteral("Water with adjuvant   "), QStringLiteral("Water with adjuvant"), 19},
        {QString(45, QLatin1Char('x')), QString(40, QLatin1Char('x')), 40},
    };
    for (const Case& c : cases) {
        // UD is reset each case so the second case does not start from the first case's stored
        // values.
        InitUserData(UD);
        RD.Valid = -1;
        AppState.DataChanged = 0;
        frmSprayMat form;
        Type(&form, "txtName", c.typed);
        Click(&form, "optInputSelect_1");
        Type(&form, "txtTankActivePercent", QStringLiteral("2"));
        Child<QCheckBox>(&form, QStringLiteral("chkEvaporation"))->setChecked(false);
        Click(&form, "cmdCalc");
        Click(&form, "cmdOK");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const SprayMaterialData& m = UD.SprayMaterial;
        EXPECT_EQ(m.Name, FixedText(c.stored, kNameWidth));
        EXPECT_EQ(m.NameLength, c.length);
        // With evaporation off, ActiveFrac equals the typed 2 %. NonvolFrac 0.035 fits 0.02 plus
        // the default additive 1.5 % still in its box.
        EXPECT_EQ(m.Evaporates, 0);
        EXPECT_EQ(m.InputSelect, 1);
        EXPECT_FLOAT_EQ(m.TankActiveFrac, 0.02f);
        EXPECT_FLOAT_EQ(m.ActiveFrac, 0.02f);
        EXPECT_FLOAT_EQ(m.NonvolFrac, 0.035f);
        EXPECT_EQ(RD.Valid, 0);
        EXPECT_NE(AppState.DataChanged, 0);
    }
}

TEST_F(SprayMatTest, ValuesKeepTheirPrecision) {
    SprayMaterialData& m = UD.SprayMaterial;
    m.InputSelect = 1;
    m.TankActiveFrac = 0.0123457f;
    m.TankAdditiveFrac = 0.0234568f;
    m.ActiveNVFrac = 0.345679f;
    m.AdditiveNVFrac = 0.456789f;
    m.SprayVolumeRate = 12.34567f;
    const SprayMaterialData before = m;
    frmSprayMat form;
    Click(&form, "cmdOK");
    ASSERT_EQ(form.result(), QDialog::Accepted);
    // The boxes show four decimals; the record keeps every digit, and the
    // computed fractions are those of the calculation, not of their text.
    EXPECT_EQ(m.TankActiveFrac, before.TankActiveFrac);
    EXPECT_EQ(m.TankAdditiveFrac, before.TankAdditiveFrac);
    EXPECT_EQ(m.ActiveNVFrac, before.ActiveNVFrac);
    EXPECT_EQ(m.AdditiveNVFrac, before.AdditiveNVFrac);
    EXPECT_EQ(m.SprayVolumeRate, before.SprayVolumeRate);
    // Exact equality: OK stores the float products of the stored fractions, not values re-parsed
    // from the four-decimal boxes.
    EXPECT_EQ(m.ActiveFrac, 0.345679f * 0.0123457f);
    EXPECT_EQ(m.NonvolFrac, 0.0234568f * 0.456789f + 0.345679f * 0.0123457f);
}

// Calc accepts the blank box, but OK refuses it with a warning. The dialog stays open and UD is
// unchanged both then and after Cancel.
TEST_F(SprayMatTest, BlankMaterialBoxPassesCalcButNotOk) {
    const SprayMaterialData before = UD.SprayMaterial;
    frmSprayMat form;
    form.show();
    Type(&form, "txtActive", QString());
    Click(&form, "cmdCalc");
    ASSERT_TRUE(Enabled(&form, "cmdOK"));
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOK");
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Script().texts().at(0),
              QStringLiteral("Cannot set Nonvolatile Fraction and Active Fraction because the entered data is "
                             "incorrect. Correct the data or click Cancel."));
    EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(UD.SprayMaterial, before);
    Click(&form, "cmdCancel");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(UD.SprayMaterial, before);
}

TEST_F(SprayMatTest, RatePresentationRoundTrip) {
    UD.FullMode = 0;
    SprayMaterialData& m = UD.SprayMaterial;
    m.SprayVolumeRate = 20;
    m.SGNonvol = 1.25f;  // 25 kg of nonvolatile per hectare at most
    m.ActiveFrac = 0.0123457f;
    m.NonvolFrac = 0.0345679f;
    const SprayMaterialData before = m;
    {
        frmSprayMat form;
        EXPECT_EQ(Text(&form, "lblActive"), QStringLiteral("Active Rate:"));
        EXPECT_EQ(Text(&form, "lblNonvolUnits"), QStringLiteral("kg/ha"));
        EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("0.3086"));
        EXPECT_EQ(Text(&form, "txtNonvol"), QStringLiteral("0.8642"));
        Click(&form, "cmdOK");
        ASSERT_EQ(form.result(), QDialog::Accepted);
        // Accepting without edits keeps the exact stored fractions, not ones derived from the
        // rounded rate text.
        EXPECT_EQ(m.ActiveFrac, before.ActiveFrac);
        EXPECT_EQ(m.NonvolFrac, before.NonvolFrac);
    }
    {
        // Calc works on the fractions the rates make: 0.25 and 0.5 kg/ha of
        // 25 kg/ha are 1 % and 2 %.
        frmSprayMat form;
        Type(&form, "txtActive", QStringLiteral("0.25"));
        Type(&form, "txtNonvol", QStringLiteral("0.5"));
        Click(&form, "cmdCalc");
        EXPECT_EQ(Text(&form, "txtTankActivePercent"), QStringLiteral("1"));
        EXPECT_EQ(Text(&form, "txtTankAdditivePercent"), QStringLiteral("1"));
        EXPECT_EQ(Chart(&form)->Labels().value(2), QStringLiteral("Volatiles (98 %)"));
        // The tank mix direction shows its results as rates.
        Click(&form, "optInputSelect_1");
        Type(&form, "txtTankActivePercent", QStringLiteral("4"));
        Click(&form, "cmdCalc");
        EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("1"));
        EXPECT_EQ(Text(&form, "txtNonvol"), QStringLiteral("1.25"));
        // A rate kept over a changed volume rate is a new fraction.
        Type(&form, "txtFlowRate", QStringLiteral("40"));
        Click(&form, "cmdOK");
        EXPECT_FLOAT_EQ(m.SprayVolumeRate, 40);
        EXPECT_FLOAT_EQ(m.ActiveFrac, 0.02f);
        EXPECT_FLOAT_EQ(m.NonvolFrac, 0.025f);
    }
    {
        // A flow is first turned into a volume per area: 240 L/min at 50 m/s
        // over 20 m is 40 L/ha.
        m.InputSelect = 0;
        m.RateUnits = 1;
        m.SprayVolumeRate = 240;
        UD.Aircraft.TypSpeed = 50;
        UD.Control.SwathWidthType = 0;
        UD.Control.SwathWidth = 20;
        frmSprayMat form;
        EXPECT_EQ(Text(&form, "txtActive"), QStringLiteral("1"));
        Type(&form, "txtNonvol", QStringLiteral("2.5"));
        Click(&form, "cmdCalc");
        Click(&form, "cmdOK");
        EXPECT_FLOAT_EQ(m.NonvolFrac, 0.05f);
    }
}

TEST_F(SprayMatTest, FailureShowsTheErrorDialogInnermostFirst) {
    frmSprayMat form;
    SetErrorPresenter(&frmErrorMsgBox::ShowFor);
    // The probe throws only when frmSprayMat reaches UpdatePieChart, so the exception starts deep
    // inside Calc.
    SetProcedureProbe([](const QString& form, const QString& procedure) {
        if (form == QStringLiteral("frmSprayMat") && procedure == QStringLiteral("UpdatePieChart"))
            throw RuntimeError(11, QStringLiteral("tolmex"), QStringLiteral("Division by zero"));
    });
    QString details;
    // The modal handler reads the details text and closes the error box with OK, so the Calc click
    // below returns.
    WhenModal([&](QWidget* w) {
        details = Child<QTextEdit>(w, QStringLiteral("rtbErrorDetails"))->toPlainText();
        Child<QPushButton>(w, QStringLiteral("OKButton"))->click();
    });
    Click(&form, "cmdCalc");
    // Only the text from "Stack Trace:" on is compared, leaving out whatever comes before it.
    const QString trace = details.mid(details.indexOf(QStringLiteral("Stack Trace:")));
    EXPECT_EQ(trace, QStringLiteral("Stack Trace:\n"
                                    "frmSprayMat:UpdatePieChart\n"
                                    "    Arguments:\n"
                                    "        TankActNVfrac = 0.015\n"
                                    "        TankAddNVfrac = 0.015\n"
                                    "        TankVolFrac = 0.97\n"
                                    "        EvaporationFlag =  True\n"
                                    "frmSprayMat:CalculateWithRates\n"
                                    "frmSprayMat:Calculate\n"
                                    "frmSprayMat:cmdCalc_Click\n"));
    // After the dialog is dismissed, the error list is expected to be empty.
    EXPECT_EQ(Errors().Count(), 0);
}

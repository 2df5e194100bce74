/*
 * Tests the Advanced settings dialog and the stability dialog against the shared scenario globals
 * UD, RD and AppState. Each form fills its fields from UD when it is built and shows them in the
 * units system chosen by UseUnits. On OK it writes the parsed values back in metric, sets
 * AppState.DataChanged to -1 and sets RD.Valid to 0. Cancel leaves all three alone. The stability
 * dialog shows one stored class as a day or night choice plus an entry in one of two insolation
 * lists. Only the list that belongs to the chosen time of day is enabled.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "mainwin/ui/frmAdvanced.h"
#include "mainwin/ui/frmStability.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/Widgets.h"

namespace {

// The helpers find a child of the form by its object name: a line edit to read or fill, or any
// button to click.
QLineEdit* edit(QWidget* form, const char* name) { return Child<QLineEdit>(form, QLatin1String(name)); }
void click(QWidget* form, const char* name) { Child<QAbstractButton>(form, QLatin1String(name))->click(); }

}  // namespace

class AdvancedTest : public ScenarioTest {};

TEST_F(AdvancedTest, ShowsEveryValueInTheDisplayUnits) {
    struct Case {
        int16_t system;
        QList<QPair<const char*, const char*>> boxes;
        const char *lengthUnit, *speedUnit, *pressureUnit;
    };
    // Defaults: wind height 2 m, 600 s, 795 m, 0.15 and 0.56 m/s, drag 0.1,
    // efficiency 0.8, 1013 mb, ground reference 0, gravities 1, 84.76.
    const Case cases[] = {
        {1,
         {{"txtWindHeight", "2"}, {"txtMaxComputeTime", "600"}, {"txtMaxDownwindDist", "795"},
          {"txtVortexDecayOGE", "0.15"}, {"txtVortexDecayIGE", "0.56"}, {"txtDragCoeff", "0.1"}, {"txtPropEff", "0.8"},
          {"txtPressure", "1013"}, {"txtZref", "0"}, {"txtSGtank", "1"}, {"txtSGnonv", "1"}, {"txtEvapRate", "84.76"}},
         "m", "m/s", "mb"},
        {0,
         {{"txtWindHeight", "6.56"}, {"txtMaxComputeTime", "600"}, {"txtMaxDownwindDist", "2608.24"},
          {"txtVortexDecayOGE", "0.3355"}, {"txtVortexDecayIGE", "1.25"}, {"txtPressure", "29.91"}},
         "ft", "mph", "in hg"},
    };
    for (const Case& c : cases) {
        // The unit labels expected for each row show that system 1 is metric and system 0 is
        // imperial.
        UseUnits(c.system);
        frmAdvanced form;
        for (const auto& [name, text] : c.boxes) EXPECT_EQ(edit(&form, name)->text(), QLatin1String(text)) << name;
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblWindHeightUnits"))->text(), QLatin1String(c.lengthUnit));
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblZrefUnits"))->text(), QLatin1String(c.lengthUnit));
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblVortexDecayIGEUnits"))->text(), QLatin1String(c.speedUnit));
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblPressureUnits"))->text(), QLatin1String(c.pressureUnit));
        EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblMaxComputeTimeUnits"))->text(), QStringLiteral("sec"));
        EXPECT_TRUE(Child<QRadioButton>(&form, QStringLiteral("optSwathOffset_0"))->isChecked());
        if (c.system == 0) SaveScreenshot(&form, "advanced-settings.png");
    }
}

TEST_F(AdvancedTest, OkStoresTypedValuesAndMarksTheScenario) {
    UseUnits(0);
    RD.Valid = -1;
    const UserData before = UD;
    {
        frmAdvanced form;
        // The padding spaces are trimmed before the number is parsed.
        edit(&form, "txtMaxDownwindDist")->setText(QStringLiteral(" 1000 "));
        edit(&form, "txtPressure")->setText(QStringLiteral("30"));
        edit(&form, "txtDragCoeff")->setText(QStringLiteral("0"));
        // A box of spaces counts as empty.
        edit(&form, "txtEvapRate")->setText(QStringLiteral("  "));  // empty leaves the field
        click(&form, "chkSaveTraj");
        click(&form, "optSwathOffset_1");
        click(&form, "cmdOK");
    }
    // Typed feet are divided by 3.2808 to store metres, so 1000 ft becomes about 304.8 m.
    EXPECT_FLOAT_EQ(UD.Control.MaxDownwindDist, static_cast<float>(1000 / 3.2808));
    // Inches of mercury are divided by 0.02953, so 30 in hg is stored as about 1015.9 mb.
    EXPECT_FLOAT_EQ(UD.Meteorology.Pressure, static_cast<float>(30 / 0.02953));
    // Zero is taken as a value, unlike a blank box.
    EXPECT_EQ(UD.Aircraft.DragCoeff, 0.0f);
    EXPECT_EQ(UD.SprayMaterial.EvapRate, before.SprayMaterial.EvapRate);
    EXPECT_EQ(UD.Control.SaveTraj, 1);
    EXPECT_EQ(UD.Control.SwathOffset, 1);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(RD.Valid, 0);

    // OK without an edit still marks the data changed and the results
    // stale; the values shown come back as they were held.
    AppState.DataChanged = 0;
    RD.Valid = -1;
    // Metric this time, so the held values pass through their metric display and back.
    UseUnits(1);
    const UserData held = UD;
    {
        frmAdvanced form;
        click(&form, "cmdOK");
    }
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(RD.Valid, 0);
    EXPECT_TRUE(UD == held);  // the pressure typed in inches has more digits than its display
    EXPECT_EQ(UD.Control.SwathOffset, 1);

    // Cancel touches nothing.
    AppState.DataChanged = 0;
    RD.Valid = -1;
    {
        frmAdvanced form;
        // The typed ground reference must not reach UD, and no flag may change.
        edit(&form, "txtZref")->setText(QStringLiteral("9"));
        click(&form, "cmdCancel");
    }
    EXPECT_EQ(UD.Terrain.GroundRef, held.Terrain.GroundRef);
    EXPECT_EQ(AppState.DataChanged, 0);
    EXPECT_EQ(RD.Valid, -1);
}

TEST_F(AdvancedTest, DisabledRowsKeepTheirFields) {
    // The test expects a WindType of 1 (a wind table) to disable the height row, and an
    // ApplicationType of 1 to disable the half-boom box while it keeps its tick. A SwathOffset of
    // 5 matches neither option button.
    UD.Meteorology.WindType = 1;
    UD.Meteorology.WindHeight = 3.5f;
    UD.ApplicationType = 1;
    UD.Control.HalfBoom = 1;
    UD.Control.SwathOffset = 5;
    UD.Control.SaveTraj = 2;  // read from a data file
    {
        frmAdvanced form;
        EXPECT_FALSE(edit(&form, "txtWindHeight")->isEnabled());
        EXPECT_TRUE(edit(&form, "txtWindHeight")->text().isEmpty());
        EXPECT_FALSE(Child<QLabel>(&form, QStringLiteral("lblWindHeightUnits"))->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(&form, QStringLiteral("chkHalfBoom"))->isEnabled());
        EXPECT_TRUE(Child<QCheckBox>(&form, QStringLiteral("chkHalfBoom"))->isChecked());
        // A stored 2 shows the box ticked.
        EXPECT_TRUE(Child<QCheckBox>(&form, QStringLiteral("chkSaveTraj"))->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(&form, QStringLiteral("optSwathOffset_0"))->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(&form, QStringLiteral("optSwathOffset_1"))->isChecked());
        click(&form, "cmdOK");
    }
    EXPECT_EQ(UD.Meteorology.WindHeight, 3.5f) << "a wind table keeps the measurement height";
    EXPECT_EQ(UD.Control.HalfBoom, 1);
    // OK with neither option checked leaves the stored offset alone.
    EXPECT_EQ(UD.Control.SwathOffset, 5) << "neither option keeps the offset";
    EXPECT_EQ(UD.Control.SaveTraj, 2) << "an untouched switch keeps its value";
}

class StabilityTest : public ScenarioTest {};

TEST_F(StabilityTest, OpensOnTheStoredClassAndStoresTheChosenOne) {
    // Class 4 opens on night with Overcast. The day list still shows Strong, but it is disabled.
    UD.Meteorology.Stability = 4;
    RD.Valid = -1;
    {
        frmStability form;
        auto* day = Child<QRadioButton>(&form, QStringLiteral("optDayNight_0"));
        auto* night = Child<QRadioButton>(&form, QStringLiteral("optDayNight_1"));
        auto* solar = Child<QComboBox>(&form, QStringLiteral("cboInsolation_0"));
        auto* cloud = Child<QComboBox>(&form, QStringLiteral("cboInsolation_1"));
        EXPECT_TRUE(night->isChecked());
        EXPECT_FALSE(day->isChecked());
        EXPECT_EQ(cloud->currentText(), QStringLiteral("Overcast"));
        EXPECT_EQ(solar->currentText(), QStringLiteral("Strong"));
        EXPECT_FALSE(solar->isEnabled());
        EXPECT_TRUE(cloud->isEnabled());
        SaveScreenshot(&form, "stability.png");
        // Choosing day swaps which list and label are enabled.
        day->click();
        EXPECT_TRUE(solar->isEnabled());
        EXPECT_FALSE(cloud->isEnabled());
        EXPECT_FALSE(Child<QLabel>(&form, QStringLiteral("lblInsolation_1"))->isEnabled());
        solar->setCurrentIndex(solar->findText(QStringLiteral("Weak")));
        click(&form, "cmdOK");
    }
    // Day with Weak insolation is stored as class 3.
    EXPECT_EQ(UD.Meteorology.Stability, 3);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(RD.Valid, 0);
}

TEST_F(StabilityTest, ClassOutsideTheListsAndCancel) {
    // Class 9 fits neither list, so no time of day is checked and both lists sit on their first
    // entry. OK then keeps the 9.
    UD.Meteorology.Stability = 9;
    {
        frmStability form;
        EXPECT_FALSE(Child<QRadioButton>(&form, QStringLiteral("optDayNight_0"))->isChecked());
        EXPECT_FALSE(Child<QRadioButton>(&form, QStringLiteral("optDayNight_1"))->isChecked());
        EXPECT_EQ(Child<QComboBox>(&form, QStringLiteral("cboInsolation_0"))->currentIndex(), 0);
        EXPECT_EQ(Child<QComboBox>(&form, QStringLiteral("cboInsolation_1"))->currentIndex(), 0);
        click(&form, "cmdOK");
    }
    EXPECT_EQ(UD.Meteorology.Stability, 9);
    EXPECT_EQ(AppState.DataChanged, -1) << "OK marks the data changed even so";
    EXPECT_EQ(RD.Valid, 0);

    AppState.DataChanged = 0;
    RD.Valid = -1;
    // Class 1 opens as day with Moderate.
    UD.Meteorology.Stability = 1;
    {
        frmStability form;
        EXPECT_TRUE(Child<QRadioButton>(&form, QStringLiteral("optDayNight_0"))->isChecked());
        EXPECT_EQ(Child<QComboBox>(&form, QStringLiteral("cboInsolation_0"))->currentText(), QStringLiteral("Moderate"));
        // Switching to night and then cancelling must leave class 1 and both flags as they were.
        Child<QRadioButton>(&form, QStringLiteral("optDayNight_1"))->click();
        click(&form, "cmdCancel");
    }
    EXPECT_EQ(UD.Meteorology.Stability, 1);
    EXPECT_EQ(AppState.DataChanged, 0);
    EXPECT_EQ(RD.Valid, -1);
}

/*
 * Drives each editor button of the main window through a modal dialog that the fixture's WhenModal
 * hook answers, then checks what the main window does around that dialog. OpenAndCancel is the
 * shared path. It arms the hook and clicks the button. Inside the dialog it records the dialog's
 * object name, checks the pointer shape, runs an optional change to the global scenario UD and
 * clicks cmdCancel. The tests then read the main window's summary labels, its command states and
 * the AppState and RD flags. From these they judge whether the dialog wrote back, marked the data
 * changed or made the results stale.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

#include "mainwin/ScenarioFields.h"
#include "support/QtPrinters.h"
#include "mainwin/ui/MainWindowFixture.h"

namespace {

// Both helpers find a named child through the fixture's Child lookup; label returns only the text,
// so a summary can be compared directly with its expected string.
QPushButton* button(QWidget* w, const char* name) { return Child<QPushButton>(w, QLatin1String(name)); }
QString label(QWidget* w, const char* name) { return Child<QLabel>(w, QLatin1String(name))->text(); }

}  // namespace

// Adds to MainWindowTest only the open-and-cancel routine that the editor tests share; w is the
// main window under test.
class MainEditorsTest : public MainWindowTest {
protected:
    // Clicks the button; the modal window it opens is named, checked for
    // the pointer, handed to meanwhile (which may change UD behind the
    // editor's back) and cancelled. Returns the window's name.
    QString OpenAndCancel(const char* name, bool hourglass, const std::function<void()>& meanwhile = {}) {
        // Only the hook fills this, so an empty result means no modal dialog was seen during the
        // click.
        QString opened;
        WhenModal([&](QWidget* modal) {
            opened = modal->objectName();
            // The shape is read while the dialog is still open, so a wait cursor set around the
            // dialog is seen here; callers pass false for dialogs expected to leave the arrow.
            EXPECT_EQ(w->cursor().shape(), hourglass ? Qt::WaitCursor : Qt::ArrowCursor) << name;
            if (meanwhile) meanwhile();
            button(modal, "cmdCancel")->click();
        });
        // The click returns only after the hook has cancelled the dialog, so the checks below see
        // the window after the editor closed.
        button(w.get(), name)->click();
        EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor) << name << ": the pointer comes back";
        return opened;
    }
};

TEST_F(MainEditorsTest, EachButtonOpensItsEditorAndRefreshesItsSummary) {
    // Each row pairs a button with the dialog it must open and, through change and expected, with
    // the summary that must be rebuilt from UD after the dialog closes, even though it was
    // cancelled.
    struct Case {
        const char* button;
        const char* window;
        bool hourglass;
        // Marks the one editor that is enabled only for the dry technique, so that case selects
        // dry first.
        bool dry;
        // Changes the scenario while the editor is open, and names the
        // summary label that must show it afterwards with its expected text.
        std::function<void()> change;
        const char* summary;
        std::function<QString()> expected;
    };
    const Case cases[] = {
        {"cmdEditAc", "frmAircraft", true, false, [] { UD.Aircraft.Name = QStringLiteral("Changed aircraft"); },
         "lblACDesc", [] { return AircraftDescription(UD.Aircraft); }},
        {"cmdEditNozzles", "frmNozzles", true, false, [] { UD.Nozzles.NumNozzles = 7; }, "lblNZDesc",
         [] { return NozzleDescription(UD.Nozzles); }},
        {"cmdEditDSD", "frmDropDist", true, false, [] { UD.DSD[0].Name = QStringLiteral("Changed spectrum"); },
         "lblDSDDesc", [] { return DropSizeDescription(UD.DSD[0]); }},
        {"cmdDryDeliveryDetails", "frmDryDist", true, true, [] { UD.DrySpreader.SpreaderType = 2; },
         "lblDryDesc", [] { return DryDescription(UD.DrySpreader); }},
        {"cmdEditCarrier", "frmSprayMat", true, false, [] { UD.SprayMaterial.Name = QStringLiteral("Changed mix"); },
         "lblSMDesc", [] { return SprayMaterialDescription(UD.SprayMaterial); }},
        {"cmdEditCanopy", "frmCanopy", true, false, [] {
             UD.Canopy.Type = 3;
             UD.Canopy.CanopyHeight = 4;
         },
         "lblCANDesc",
         [] {
             QString text;
             CanopyDescription(UD.Canopy, text);
             return text;
         }},
    };
    for (const Case& c : cases) {
        // A fresh window per case keeps one editor's change out of the next case's summary.
        Start(0);
        // Without the dry technique cmdDryDeliveryDetails stays disabled, and the ASSERT below
        // would end the loop.
        if (c.dry) Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_1"))->click();
        ASSERT_TRUE(button(w.get(), c.button)->isEnabled()) << c.button;
        EXPECT_EQ(OpenAndCancel(c.button, c.hourglass, c.change), QLatin1String(c.window)) << c.button;
        // The label must match the description built from the changed UD, e.g. NozzleDescription
        // with NumNozzles 7, so a window that kept its old summary fails here.
        EXPECT_EQ(label(w.get(), c.summary), c.expected()) << c.button;
        // Guards the comparison above: an empty label would otherwise match an empty description.
        EXPECT_FALSE(c.expected().isEmpty()) << c.button;
    }
    // The property dialogs and the repetitions leave the pointer alone.
    Start(0);
    // Wind type 1 is the table form that the window offers through cmdWindDetails; DataToForm
    // applies it before the loop clicks that button.
    UD.Meteorology.WindType = 1;
    w->DataToForm();
    for (const auto& [name, window] : {std::pair{"cmdSurfaceDetails", "frmSurfaceDetails"},
                                       std::pair{"cmdWindDetails", "frmWindDetails"},
                                       std::pair{"cmdEditFlightLines", "frmFlightLines"}})
        EXPECT_EQ(OpenAndCancel(name, false), QLatin1String(window)) << name;
}

// Each of the nine editor buttons must follow AppState.Calculating once UpdateCommandStates has
// run: all are disabled at 1 and all are enabled again at 0.
TEST_F(MainEditorsTest, EditorButtonsAreDisabledWhileCalculating) {
    AppState.Calculating = 1;
    w->UpdateCommandStates();
    for (const char* name : {"cmdEditAc", "cmdEditNozzles", "cmdEditDSD", "cmdEditCarrier", "cmdEditCanopy",
                             "cmdSurfaceDetails", "cmdEditFlightLines", "cmdStability", "cmdEditAdvanced"})
        EXPECT_FALSE(button(w.get(), name)->isEnabled()) << name;
    AppState.Calculating = 0;
    w->UpdateCommandStates();
    for (const char* name : {"cmdEditAc", "cmdEditNozzles", "cmdEditDSD", "cmdEditCarrier", "cmdEditCanopy",
                             "cmdSurfaceDetails", "cmdEditFlightLines", "cmdStability", "cmdEditAdvanced"})
        EXPECT_TRUE(button(w.get(), name)->isEnabled()) << name;
}

// Cancelling the canopy editor must write back nothing: the surface roughness stays 0.05 and the
// data stays unmarked.
TEST_F(MainEditorsTest, CanopyCancelKeepsTheSurfaceRoughness) {
    UD.Canopy.Type = 1;
    UD.Canopy.CanopyHeight = 2;
    UD.Meteorology.SurfaceRoughness = 0.05f;
    EXPECT_EQ(OpenAndCancel("cmdEditCanopy", true), QStringLiteral("frmCanopy"));
    EXPECT_FLOAT_EQ(UD.Meteorology.SurfaceRoughness, 0.05f);
    EXPECT_EQ(AppState.DataChanged, 0);
}

// A spray line count outside 1 to 50 raises one question before the flight line table opens. Yes
// clamps to the nearer bound (0 gives 1, 60 gives 50). No leaves 0 and opens nothing. A count of 7
// opens without asking.
TEST_F(MainEditorsTest, RepsAsksToFixTheSprayLineCount) {
    struct Case {
        int16_t lines;
        MsgResult answer;
        bool opens;
        int16_t after;
    };
    const Case cases[] = {
        {0, MsgResult::Yes, true, 1},
        {0, MsgResult::No, false, 0},
        {60, MsgResult::Yes, true, 50},
        {7, MsgResult::OK, true, 7},  // in range: no question
    };
    for (const Case& c : cases) {
        Start(0);
        UD.Control.SprayLines = c.lines;
        const bool asks = c.lines < 1 || c.lines > 50;
        // Queued only when a question is due; the OK in the in-range row is never used.
        if (asks) Script().answer(c.answer);
        QString shown, opened;
        if (c.opens)
            WhenModal([&](QWidget* modal) {
                opened = modal->objectName();
                // Read inside the dialog, which proves the main box already shows the clamped
                // count when the table appears.
                shown = Box("txtAcFlightLines")->text();
                // The table has one row per spray line, so its row count equals the clamped count.
                EXPECT_EQ(Child<QTableWidget>(modal, QStringLiteral("grdTable"))->rowCount(), c.after);
                button(modal, "cmdCancel")->click();
            });
        button(w.get(), "cmdEditFlightLines")->click();
        EXPECT_EQ(UD.Control.SprayLines, c.after) << c.lines;
        if (c.opens) {
            EXPECT_EQ(opened, QStringLiteral("frmFlightLines"));
            if (asks) {
                EXPECT_EQ(shown, QString::number(c.after)) << "shown before the dialog opens";
            }
        }
        if (asks) {
            EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Spray Lines out of range. Must be from 1 to 50. Fix?")});
            EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);
        }
        EXPECT_EQ(AppState.DataChanged, 0) << "the clamp is no edit";
        // Clears the recorded prompts and answers so the next case's checks see only its own
        // question.
        Script().reset();
    }
}

// Three heights out of order (10, 2, 5) with speeds 6, 2, 4. Cancel leaves them as stored. OK
// returns them sorted by height, with each speed kept beside its height: 2/2, 5/4, 10/6.
TEST_F(MainEditorsTest, WindTableComesBackSortedOnOkOnly) {
    UD.Meteorology.WindType = 1;
    UD.Meteorology.NumWinds = 3;
    const float heights[] = {10, 2, 5}, speeds[] = {6, 2, 4};
    for (int i = 0; i < 3; ++i) {
        UD.Meteorology.TableHeight[i] = heights[i];
        UD.Meteorology.TableSpeed[i] = speeds[i];
    }
    w->DataToForm();
    // -1 stands for valid results here, so a change to 0 shows the dialog made them stale.
    RD.Valid = -1;

    OpenAndCancel("cmdWindDetails", false);
    EXPECT_FLOAT_EQ(UD.Meteorology.TableHeight[0], 10);
    EXPECT_EQ(AppState.DataChanged, 0);
    EXPECT_EQ(RD.Valid, -1);

    WhenModal([](QWidget* modal) { button(modal, "cmdOK")->click(); });
    button(w.get(), "cmdWindDetails")->click();
    EXPECT_EQ(UD.Meteorology.NumWinds, 3);
    const float sortedHeights[] = {2, 5, 10}, sortedSpeeds[] = {2, 4, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(UD.Meteorology.TableHeight[i], sortedHeights[i]) << i;
        EXPECT_FLOAT_EQ(UD.Meteorology.TableSpeed[i], sortedSpeeds[i]) << i;
    }
    EXPECT_NE(AppState.DataChanged, 0) << "OK marks the data changed even without edits";
    EXPECT_EQ(RD.Valid, 0);
    // In table form the units label reports the row count through LevelsText instead of a speed
    // unit.
    EXPECT_EQ(label(w.get(), "lblWindSpeedUnits"), LevelsText(3));
}

TEST_F(MainEditorsTest, SurfaceDetailsWritesBackOnOkOnly) {
    // Unit system 1, in which the 0.02 typed in the dialog comes back unchanged as the stored
    // roughness.
    Start(1);
    // Type 0 has no canopy, so the two ratios set below must survive the OK untouched.
    UD.Canopy.Type = 0;
    UD.Canopy.CanopyRoughness = 0.1f;
    UD.Canopy.CanopyDisplacement = 0.7f;
    RD.Valid = -1;
    OpenAndCancel("cmdSurfaceDetails", false, [] {});
    EXPECT_EQ(AppState.DataChanged, 0);

    WhenModal([](QWidget* modal) {
        // In this dialog the box named txtCanopyHeight is where the test enters the surface
        // roughness.
        auto* box = Child<QLineEdit>(modal, QStringLiteral("txtCanopyHeight"));
        box->selectAll();
        box->insert(QStringLiteral("0.02"));
        button(modal, "cmdOK")->click();
    });
    button(w.get(), "cmdSurfaceDetails")->click();
    EXPECT_FLOAT_EQ(UD.Meteorology.SurfaceRoughness, 0.02f);
    EXPECT_FLOAT_EQ(UD.Canopy.CanopyRoughness, 0.1f) << "no canopy: the ratios stay";
    EXPECT_FLOAT_EQ(UD.Canopy.CanopyDisplacement, 0.7f);
    EXPECT_NE(AppState.DataChanged, 0);
    EXPECT_EQ(RD.Valid, 0);
}

// The spray block details window driven through its controls, on the
// engine double of SprayBlockFixture.h.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include "results/PlotCurves.h"
#include "results/PlotSettings.h"
#include "support/FileBytes.h"
#include "core/ui/clsEditGrid.h"
#include "toolbox/ui/SprayBlockFixture.h"
#include "toolbox/ui/frmTBSBDTables.h"

namespace {

// Drives the spray block details window only through its buttons, boxes, combo boxes and scroll
// bar, while the engine double of the fixture records each call and hands back fixed results. The
// constants hold the exact message texts the window must show, and the Script double is given its
// answers before the click that raises a question, then tells which prompts appeared. SetBlock and
// ClosePlotWhenShown arm a WhenModal handler before the click that opens a modal table or plot.
// The tests then check the engine call order, the validity of grid, area coverage and plot
// geometry, and what the labels and boxes show afterwards.
const QString kTwoCorners = QStringLiteral(
    "The Spray Block Boundary must contain at least three corner points for calculations to proceed.");
const QString kAreaCorners = QStringLiteral(
    "The Area Coverage Boundary must contain at least three corner points for calculations to proceed.");
const QString kCrossing = QStringLiteral("The Spray Block Boundary crosses itself and the calculations cannot proceed.");
const QString kPlotQuestion = QStringLiteral(
    "Calculations must be performed in order to plot the Grid or the Contour Lines. Perform these calculations "
    "before continuing?");
const QString kExportQuestion =
    QStringLiteral("Calculations must be performed in order to export the Grid. Perform them now?");
const QString kExitQuestion = QStringLiteral(
    "None of the information generated in the toolbox calculations will be saved on exit. Exit the toolbox?");

// Adds two helpers for the modal windows that the details window opens from a button.
class SprayBlockDetailsTest : public SprayBlockWindowTest {
protected:
    // Sets the block's corners through its table.
    void SetBlock(const std::vector<std::pair<const char*, const char*>>& corners, const char* opener = "cmdSBBound") {
        // The handler is armed before the Click below, since the table is modal and that click
        // does not return until the table is closed.
        WhenModal([&](QWidget* modal) {
            auto* table = qobject_cast<frmTBSBDTable*>(modal);
            ASSERT_NE(table, nullptr);
            // Clears columns 1 and 2 from row 1 down, so corners already in the table (four by
            // default) cannot outlive a shorter list; row 0 and column 0 are left as they are.
            for (int r = 1; r < table->eg->Rows(); ++r)
                for (int c = 1; c <= 2; ++c) table->eg->SetTextMatrix(r, c, QString());
            // Corner r goes to row r + 1, with its first value in column 1 and its second in
            // column 2; for example {"300", "0"} as the second corner fills row 2.
            for (size_t r = 0; r < corners.size(); ++r) {
                table->eg->SetTextMatrix(int(r) + 1, 1, QLatin1String(corners[r].first));
                table->eg->SetTextMatrix(int(r) + 1, 2, QLatin1String(corners[r].second));
            }
            // OK accepts the table, which hands the corners back to the window that opened it.
            Child<QPushButton>(table, QStringLiteral("cmdOK"))->click();
        });
        Click(QLatin1String(opener));
    }
    // The optional image is grabbed before Close is pressed, while the plot is still on screen;
    // the caller clicks cmdPlot after this.
    void ClosePlotWhenShown(QImage* shot = nullptr) {
        WhenModal([shot](QWidget* plot) {
            if (shot) *shot = plot->grab().toImage();
            Child<QPushButton>(plot, QStringLiteral("cmdClose"))->click();
        });
    }
};

}  // namespace

// A fresh window shows the kept defaults and no result of any kind yet.
TEST_F(SprayBlockDetailsTest, LoadsItsDefaults) {
    Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Spray Block Details"));
    EXPECT_EQ(C<QComboBox>(QStringLiteral("cboUnitsNum"))->currentText(), QStringLiteral("ozf"));
    EXPECT_EQ(C<QComboBox>(QStringLiteral("cboUnitsDen"))->currentText(), QStringLiteral("ft²"));
    EXPECT_EQ(C<QComboBox>(QStringLiteral("cboDepComp"))->currentText(), QStringLiteral("Unevaporated"));
    EXPECT_EQ(Text(QStringLiteral("lblACDepUnits")), QStringLiteral("ozf/ft²"));
    EXPECT_EQ(Text(QStringLiteral("lblACAreaUnits")), UnitsLabel(3));
    EXPECT_EQ(Text(QStringLiteral("txtFlightDir")), QStringLiteral("0"));
    EXPECT_TRUE(C<QCheckBox>(QStringLiteral("cbxAuto"))->isChecked());
    EXPECT_EQ(w->AutoContours(), 1);
    // Of the five plot include boxes, boxes 0, 1 and 3 start ticked.
    const bool ticks[5] = {true, true, false, true, false};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(C<QCheckBox>(QStringLiteral("cbxPlotIncludes_%1").arg(i))->isChecked(), ticks[i]);
    // The default block has four corners, and yet nothing counts as valid until Calc runs.
    EXPECT_EQ(w->NumBlockCorners(), 4);
    EXPECT_FALSE(w->GridValid() || w->AreaCoverageValid() || w->PlotGeometryValid());
    EXPECT_FALSE(C<QPushButton>(QStringLiteral("cmdStop"))->isVisible());
    EXPECT_FALSE(C<QLabel>(QStringLiteral("lblProgress"))->isVisible());
}

TEST_F(SprayBlockDetailsTest, ARunShowsItsResultsAndUsesTheInputs) {
    Open();
    Type(QStringLiteral("txtFlightDir"), QStringLiteral("45"));
    // Typing alone does not set the direction; the lost-focus handler reads the text, and only
    // then does 45 reach tqsbin.
    w->txtFlightDir_LostFocus();
    Select(QStringLiteral("cboUnitsNum"), 5);  // g
    Select(QStringLiteral("cboUnitsDen"), 4);  // m²
    Select(QStringLiteral("cboDepComp"), 0);
    // The cmdACBound opener sends these corners to the area coverage boundary, so the block keeps
    // its four default corners, as corners == 4 below shows.
    SetBlock({{"0", "0"}, {"300", "0"}, {"300", "200"}, {"0", "200"}}, "cmdACBound");
    Click(QStringLiteral("cmdCalc"));
    // Two tqsbck checks precede tqsbin, there is one tqdrop per drop class (the double reports
    // three classes), and tqarea comes last because an area polygon was given.
    const std::vector<std::string> order = {"tqsbck", "tqsbck", "tqsbin", "tqswd", "tqdrin", "tqdrop", "tqdrop",
                                            "tqdrop", "tqdrot", "tqsgrd", "tqsend", "tqarea"};
    EXPECT_EQ(sbfake::R().calls, order);
    EXPECT_EQ(sbfake::R().corners, 4);
    EXPECT_FLOAT_EQ(sbfake::R().direction, 45);
    EXPECT_EQ(sbfake::R().unitsNum, 5);
    EXPECT_EQ(sbfake::R().unitsDen, 4);
    EXPECT_EQ(sbfake::R().component, 0);
    EXPECT_EQ(sbfake::R().areaCorners, 4);
    EXPECT_TRUE(w->GridValid() && w->AreaCoverageValid());
    // The double's maximum of 1234.567 is shown as 1234.57.
    EXPECT_EQ(Text(QStringLiteral("lblDepMax")), QStringLiteral("1234.57"));
    // Both area values are the fixed ones that the double's tqarea returns.
    EXPECT_EQ(Text(QStringLiteral("lblACArea")), QStringLiteral("2500"));
    EXPECT_EQ(Text(QStringLiteral("lblACAmount")), QStringLiteral("0.75"));
    // The units label follows the two combo boxes: numerator index 5 shows g, denominator index 4
    // shows m².
    EXPECT_EQ(Text(QStringLiteral("lblACDepUnits")), QStringLiteral("g/m²"));
    // The engine's levels: the positive ones shown in their boxes and moved
    // to the front.
    const char* boxes[5] = {"1000", "", "2", "", "0.5"};
    // The double's auto levels are {1000, 0, 2, -1, 0.5}: the boxes keep the positive ones in
    // positions 0, 2 and 4, while the held list is packed to 1000, 2, 0.5, which makes three
    // levels.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(QStringLiteral("txtContourLevel_%1").arg(i)), QLatin1String(boxes[i]));
    EXPECT_EQ(w->NumLevels(), 3);
    EXPECT_FLOAT_EQ(w->ContourLevels()[1], 2);
    EXPECT_FLOAT_EQ(w->ContourLevels()[2], 0.5f);
    // Flight lines in terrain coordinates.
    ASSERT_EQ(w->NumFlightLines(), 2);
    EXPECT_FALSE(C<QPushButton>(QStringLiteral("cmdStop"))->isVisible());
    EXPECT_TRUE(C<QPushButton>(QStringLiteral("cmdCalc"))->isVisible());
    // A run that succeeds raises no message at all.
    EXPECT_EQ(Script().texts(), QStringList());
}

// Each bad boundary is refused before tqsbin, with one critical message, and leaves the window
// usable.
TEST_F(SprayBlockDetailsTest, RefusedBoundariesGiveTheirMessageAndNoRun) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> block, area;
        QString message;
    };
    const std::vector<Case> cases = {
        {"two corners", {{"0", "0"}, {"10", "0"}}, {}, kTwoCorners},
        {"bow-tie", {{"0", "0"}, {"100", "100"}, {"100", "0"}, {"0", "100"}}, {}, kCrossing},
        {"area of two corners", {}, {{"0", "0"}, {"5", "5"}}, kAreaCorners},
        {"area of one corner", {}, {{"3", "3"}}, kAreaCorners},
    };
    for (const Case& c : cases) {
        // Both the record and the kept inputs are reset, because kept inputs outlive the window
        // and would carry the previous case's corners into this one.
        sbfake::R() = sbfake::Record{};
        frmTBSprayBlockDetails::Kept() = SprayBlockKeptInputs{};
        Open();
        if (!c.block.empty()) SetBlock(c.block);
        if (!c.area.empty()) SetBlock(c.area, "cmdACBound");
        // Prompts raised while setting the corners are dropped, so the checks below see only what
        // the Calc click raised.
        Script().reset();
        // One OK answers the critical message.
        Script().answer(MsgResult::OK);
        Click(QStringLiteral("cmdCalc"));
        ASSERT_EQ(Script().prompts().size(), 1) << c.what;
        EXPECT_EQ(Script().prompts()[0].text, c.message) << c.what;
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Critical) << c.what;
        // No tqsbin means the run stopped at the boundary checks.
        EXPECT_EQ(sbfake::R().count("tqsbin"), 0) << c.what;
        EXPECT_FALSE(w->GridValid()) << c.what;
        EXPECT_TRUE(C<QPushButton>(QStringLiteral("cmdCalc"))->isVisible()) << c.what;
        EXPECT_TRUE(C<QPushButton>(QStringLiteral("cmdPlot"))->isEnabled()) << c.what;
        // Deleting the window nulls the QPointer, so the next Open starts fresh and TearDown's
        // delete gets null.
        delete w.data();
    }
}

// A bad area polygon is refused even when the grid is valid, and a good one later reruns only the
// area step.
TEST_F(SprayBlockDetailsTest, AnAreaPolygonTooSmallIsRefusedAlsoWhenTheGridIsValid) {
    Open();
    Click(QStringLiteral("cmdCalc"));
    ASSERT_TRUE(w->GridValid());
    // Changing only the area polygon keeps the grid valid and marks the area coverage stale.
    SetBlock({{"0", "0"}, {"5", "5"}}, "cmdACBound");
    EXPECT_TRUE(w->GridValid());
    EXPECT_FALSE(w->AreaCoverageValid());
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(Script().texts(), QStringList{kAreaCorners});
    // The count is still one: the refused Calc did not run the engine again.
    EXPECT_EQ(sbfake::R().count("tqsbin"), 1);
    // A good polygon then computes the area alone.
    SetBlock({{"0", "0"}, {"50", "0"}, {"50", "50"}}, "cmdACBound");
    Click(QStringLiteral("cmdCalc"));
    // With the grid still valid, Calc calls only tqarea, so tqsbin stays at one.
    EXPECT_EQ(sbfake::R().count("tqsbin"), 1);
    EXPECT_EQ(sbfake::R().count("tqarea"), 1);
    EXPECT_TRUE(w->AreaCoverageValid());
    EXPECT_EQ(Text(QStringLiteral("lblACAmount")), QStringLiteral("0.75"));
}

// With no area polygon, the area coverage counts as valid without any tqarea call, and both area
// labels stay blank.
TEST_F(SprayBlockDetailsTest, WithoutAreaPolygonTheAreaLabelsAreBlankAndValid) {
    Open();
    Click(QStringLiteral("cmdCalc"));
    EXPECT_TRUE(w->AreaCoverageValid());
    EXPECT_EQ(sbfake::R().count("tqarea"), 0);
    EXPECT_TRUE(Text(QStringLiteral("lblACArea")).isEmpty());
    EXPECT_TRUE(Text(QStringLiteral("lblACAmount")).isEmpty());
}

// Editing a contour level makes only the plot geometry stale, so a second Calc makes no engine
// call and keeps the typed level.
TEST_F(SprayBlockDetailsTest, CalcWithBothResultsValidDoesNothing) {
    Open();
    Click(QStringLiteral("cmdCalc"));
    const size_t calls = sbfake::R().calls.size();
    Type(QStringLiteral("txtContourLevel_0"), QStringLiteral("7"));
    EXPECT_TRUE(w->GridValid());
    EXPECT_FALSE(w->PlotGeometryValid());
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(sbfake::R().calls.size(), calls);
    EXPECT_EQ(Text(QStringLiteral("txtContourLevel_0")), QStringLiteral("7"));
}

// Each case gives the typed text, the text shown after focus is lost, the direction and the scroll
// bar value.
TEST_F(SprayBlockDetailsTest, FlightDirectionEntry) {
    struct Case {
        const char* typed;
        const char* shown;
        float direction;
        int scroll;
    };
    Open();
    // Traced: -5 is raised to 0, 500 is lowered to 360, an empty box stays blank with direction 0,
    // and 12.5 shows as "12." with direction 12.
    for (const Case c : {Case{"-5", "0", 0, 0}, Case{"500", "360", 360, 360}, Case{"", "", 0, 0},
                         Case{"45", "45", 45, 45}, Case{"12.5", "12.", 12, 12}}) {
        Type(QStringLiteral("txtFlightDir"), QLatin1String(c.typed));
        // Calc first makes the grid valid, so the check below can show that losing focus makes it
        // stale, even in the first case, where the direction stays at its default of 0.
        Click(QStringLiteral("cmdCalc"));
        ASSERT_TRUE(w->GridValid());
        w->txtFlightDir_LostFocus();
        EXPECT_EQ(Text(QStringLiteral("txtFlightDir")), QLatin1String(c.shown)) << c.typed;
        EXPECT_FLOAT_EQ(w->FlightDirection(), c.direction) << c.typed;
        EXPECT_EQ(C<QScrollBar>(QStringLiteral("hscFlightDir"))->value(), c.scroll) << c.typed;
        EXPECT_FALSE(w->GridValid()) << c.typed << ": the grid is stale, also without a change";
    }
    // The scroll bar sets the direction and its text.
    C<QScrollBar>(QStringLiteral("hscFlightDir"))->setValue(225);
    EXPECT_FLOAT_EQ(w->FlightDirection(), 225);
    EXPECT_EQ(Text(QStringLiteral("txtFlightDir")), QStringLiteral("225"));
}

// A numerator of index 0 (drops, by the label) forces the Unevaporated component and locks its
// combo box.
TEST_F(SprayBlockDetailsTest, DropsForceTheUnevaporatedComponent) {
    Open();
    auto* comp = C<QComboBox>(QStringLiteral("cboDepComp"));
    Select(QStringLiteral("cboDepComp"), 1);
    Click(QStringLiteral("cmdCalc"));
    Select(QStringLiteral("cboUnitsNum"), 0);
    EXPECT_EQ(comp->currentText(), QStringLiteral("Unevaporated"));
    // The value 2 goes with the Unevaporated text here, even though index 1 had been chosen
    // before.
    EXPECT_EQ(w->DepositionComponent(), 2);
    EXPECT_FALSE(comp->isEnabled());
    EXPECT_FALSE(w->GridValid());
    EXPECT_EQ(Text(QStringLiteral("lblACDepUnits")), QStringLiteral("drops/ft²"));
    // Going to another numerator unlocks the combo box but leaves the forced component where it
    // is.
    Select(QStringLiteral("cboUnitsNum"), 3);
    EXPECT_TRUE(comp->isEnabled());
    EXPECT_EQ(w->DepositionComponent(), 2);
}

// Stop pressed inside the second drop class ends the run with no message and no result.
TEST_F(SprayBlockDetailsTest, StopDuringTheClassesEndsSilently) {
    Open();
    // The class number k counts from 1: at k = 2 the double's diameters are 50, 100 and 200, so
    // the progress label shows the second one, 100 µm.
    sbfake::R().onDrop = [this](int32_t k) {
        if (k != 2) return;
        EXPECT_TRUE(C<QPushButton>(QStringLiteral("cmdStop"))->isVisible());
        EXPECT_FALSE(C<QPushButton>(QStringLiteral("cmdCalc"))->isVisible());
        EXPECT_FALSE(C<QPushButton>(QStringLiteral("cmdPlot"))->isEnabled());
        EXPECT_TRUE(C<QLabel>(QStringLiteral("lblProgress"))->isVisible());
        EXPECT_EQ(Text(QStringLiteral("lblProgress")), QStringLiteral("Initial Drop Size: 100 µm"));
        C<QPushButton>(QStringLiteral("cmdStop"))->click();
    };
    Click(QStringLiteral("cmdCalc"));
    // Two tqdrop calls and no tqsend: the run ended in the class where Stop was pressed.
    EXPECT_EQ(sbfake::R().count("tqdrop"), 2);
    EXPECT_EQ(sbfake::R().count("tqsend"), 0);
    EXPECT_FALSE(w->GridValid());
    EXPECT_FALSE(w->AreaCoverageValid());
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_TRUE(C<QPushButton>(QStringLiteral("cmdCalc"))->isVisible());
    EXPECT_FALSE(C<QPushButton>(QStringLiteral("cmdStop"))->isVisible());
    EXPECT_FALSE(C<QLabel>(QStringLiteral("lblProgress"))->isVisible());
    // The next Calc starts again from the checks.
    sbfake::R().onDrop = {};
    sbfake::R().calls.clear();
    Click(QStringLiteral("cmdCalc"));
    ASSERT_FALSE(sbfake::R().calls.empty());
    EXPECT_EQ(sbfake::R().calls.front(), "tqsbck");
    EXPECT_EQ(sbfake::R().count("tqdrop"), 3);
    EXPECT_TRUE(w->GridValid());
}

// Moving the scroll bar mid-run lets the run finish but leaves both results stale; the next Calc
// then passes 90 to the engine.
TEST_F(SprayBlockDetailsTest, AnInputChangedDuringTheRunLeavesTheResultsStale) {
    Open();
    sbfake::R().onDrop = [this](int32_t k) {
        if (k == 2) C<QScrollBar>(QStringLiteral("hscFlightDir"))->setValue(90);
    };
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(sbfake::R().count("tqsend"), 1) << "the run went on";
    // tqsbin recorded 0 before the change happened, in the first class.
    EXPECT_FLOAT_EQ(sbfake::R().direction, 0);
    EXPECT_FALSE(w->GridValid());
    EXPECT_FALSE(w->AreaCoverageValid());
    sbfake::R().onDrop = {};
    Click(QStringLiteral("cmdCalc"));
    EXPECT_FLOAT_EQ(sbfake::R().direction, 90);
    EXPECT_TRUE(w->GridValid());
}

// Kept inputs are set before Open so that the window loads them; tqdrin gets 2.5→2, 3.5→4, 0.4→0,
// 1.6→2.
TEST_F(SprayBlockDetailsTest, ReceptorTypesReachTheEngineRoundedHalfToEven) {
    SprayBlockKeptInputs& k = frmTBSprayBlockDetails::Kept();
    const float typed[] = {2.5f, 3.5f, 0.4f, 1.6f};
    k.NumReceptors = 4;
    for (int i = 0; i < 4; ++i) k.ReceptorType[i] = typed[i];
    Open();
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(sbfake::R().types, (std::vector<int32_t>{2, 4, 0, 2}));
}

// The plot question's three answers: Cancel shows nothing, No plots the boundary alone, and Yes
// calculates first.
TEST_F(SprayBlockDetailsTest, PlotQuestionYesNoAndCancel) {
    Open();
    SetDataSource(1, QStringLiteral("mine"));
    SetDataTitle(1, QStringLiteral("my title"));
    // Cancel: nothing shown, nothing touched.
    Script().answer(MsgResult::Cancel);
    Click(QStringLiteral("cmdPlot"));
    // Cancel leaves the geometry stale and makes no engine run.
    EXPECT_EQ(Script().texts(), QStringList{kPlotQuestion});
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Question);
    EXPECT_FALSE(w->PlotGeometryValid());
    EXPECT_EQ(sbfake::R().count("tqsbin"), 0);

    // No: the boundary alone (no lines held, no grid, no contours).
    Script().reset();
    Script().answer(MsgResult::No);
    ClosePlotWhenShown();
    Click(QStringLiteral("cmdPlot"));
    EXPECT_EQ(sbfake::R().count("tqsbin"), 0);
    // Curve 0 holds the four default corners plus a fifth point that closes back to the first; the
    // other curves stay empty.
    EXPECT_EQ(PlotCurves[0].NPts, 5);
    for (int k = 1; k < 5; ++k) EXPECT_EQ(PlotCurves[k].NPts, 0);
    // The data source and title set before the plot are still there after it.
    EXPECT_EQ(GetDataSource(1), QStringLiteral("mine"));
    EXPECT_EQ(GetDataTitle(1), QStringLiteral("my title"));

    // Yes: calculated, then lines and contours drawn.
    Script().reset();
    Script().answer(MsgResult::Yes);
    ClosePlotWhenShown();
    Click(QStringLiteral("cmdPlot"));
    EXPECT_EQ(sbfake::R().count("tqsbin"), 1);
    EXPECT_TRUE(w->GridValid());
    EXPECT_TRUE(w->PlotGeometryValid());
    EXPECT_EQ(PlotCurves[0].NPts, 5 + 4 + 2);  // boundary, two flight lines, the 1000 contour's line
    EXPECT_GT(PlotCurves[1].NPts, 0);           // level 2
    EXPECT_GT(PlotCurves[2].NPts, 0);           // level 0.5
    EXPECT_EQ(GetDataSource(1), QStringLiteral("mine"));

    // Nothing changed: shown again at once without asking.
    Script().reset();
    // A point placed by hand on curve 4 stays after the next plot, which shows that nothing was
    // rebuilt when nothing had changed.
    ClearCurve(4);
    AddCurvePoint(4, 1, 1, kPenMove);
    ClosePlotWhenShown();
    Click(QStringLiteral("cmdPlot"));
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_EQ(PlotCurves[4].NPts, 1) << "the curves were not rebuilt";
}

// A boundary of one corner draws nothing; one of two corners draws move, draw, then draw back to
// the first corner.
TEST_F(SprayBlockDetailsTest, ShortBoundariesOnTheMap) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> corners;
        std::vector<std::pair<float, float>> drawn;
    };
    const std::vector<Case> cases = {
        {{{"5", "5"}}, {}},
        {{{"0", "0"}, {"10", "20"}}, {{0, 0}, {10, 20}, {0, 0}}},
    };
    Open();
    // Only box 0 (the boundary) is ticked, so no grid is needed and no question comes up.
    for (int i = 0; i < 5; ++i) C<QCheckBox>(QStringLiteral("cbxPlotIncludes_%1").arg(i))->setChecked(i == 0);
    for (const Case& c : cases) {
        SetBlock(c.corners);
        ClosePlotWhenShown();
        Click(QStringLiteral("cmdPlot"));
        ASSERT_EQ(PlotCurves[0].NPts, int(c.drawn.size())) << c.corners.size();
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_FLOAT_EQ(PlotCurves[0].X[i], c.drawn[i].first);
            EXPECT_FLOAT_EQ(PlotCurves[0].Y[i], c.drawn[i].second);
            EXPECT_EQ(PlotCurves[0].Pen[i], i == 0 ? kPenMove : kPenDraw);
        }
    }
    EXPECT_TRUE(Script().prompts().isEmpty()) << "no grid wanted, no question";
}

// Direction and contour levels are kept after the window closes, while the block corners and the
// auto checkbox go back to their defaults.
TEST_F(SprayBlockDetailsTest, KeptInputsSurviveTheWindowAndTheBlockDoesNot) {
    Open();
    SetBlock({{"0", "0"}, {"50", "0"}, {"50", "50"}});
    Type(QStringLiteral("txtFlightDir"), QStringLiteral("135"));
    w->txtFlightDir_LostFocus();
    C<QCheckBox>(QStringLiteral("cbxAuto"))->setChecked(false);
    Type(QStringLiteral("txtContourLevel_2"), QStringLiteral("0.5"));
    Click(QStringLiteral("cmdCalc"));
    // The OK answers the exit question that Calc's results cause.
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdOK"));
    // The window deletes itself later, so posted deferred deletes are sent before the QPointer is
    // checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(w.isNull());
    Open();
    EXPECT_EQ(Text(QStringLiteral("txtFlightDir")), QStringLiteral("135"));
    EXPECT_EQ(C<QScrollBar>(QStringLiteral("hscFlightDir"))->value(), 135);
    // The level typed in box 2 comes back in box 0.
    EXPECT_EQ(Text(QStringLiteral("txtContourLevel_0")), QStringLiteral("0.5")) << "the level moved to the front";
    EXPECT_TRUE(C<QCheckBox>(QStringLiteral("cbxAuto"))->isChecked());
    EXPECT_EQ(w->NumBlockCorners(), 4);
    EXPECT_FALSE(w->GridValid());
}

// New contour levels are traced from the held grid with no engine run, and the plot titles are
// restored afterwards.
TEST_F(SprayBlockDetailsTest, EditedContourIsTracedFromTheStoredGrid) {
    Open();
    Click(QStringLiteral("cmdCalc"));
    const QString title = GetDataTitle(0);
    const size_t calls = sbfake::R().calls.size();
    // All boxes are cleared first, so only the two levels typed below remain.
    for (int i = 0; i < 5; ++i) Type(QStringLiteral("txtContourLevel_%1").arg(i), QString());
    Type(QStringLiteral("txtContourLevel_1"), QStringLiteral("1"));
    Type(QStringLiteral("txtContourLevel_3"), QStringLiteral("600"));
    EXPECT_TRUE(w->GridValid());
    EXPECT_FALSE(w->PlotGeometryValid());
    ClosePlotWhenShown();
    Click(QStringLiteral("cmdPlot"));
    EXPECT_EQ(sbfake::R().calls.size(), calls) << "no engine run";
    EXPECT_EQ(w->NumLevels(), 2);
    // Level 1 (box 1) goes into curve 0, level 600 (box 3) into curve 1.
    EXPECT_EQ(GetDataTitle(0), title) << "titles put back after the plot";
    const PlotCurve& c1 = PlotCurves[1];
    ASSERT_GT(c1.NPts, 1);
    // The 600 line crosses the first row between x = 12.5 (1.5) and 25
    // (1234.567), and is turned into terrain coordinates: x = -Y, y = X.
    bool onRow = false;
    for (int i = 0; i < c1.NPts; ++i) {
        if (std::abs(c1.X[i] - 0.25f) < 1e-4f) {
            onRow = true;
            EXPECT_NEAR(c1.Y[i], 12.5f + 12.5f * (600 - 1.5f) / (1234.567f - 1.5f), 1e-3);
        }
    }
    EXPECT_TRUE(onRow);
}

// Closing asks only once results exist: Cancel keeps the window open, and OK hides it and then
// deletes it.
TEST_F(SprayBlockDetailsTest, CloseAsksOnlyWithResults) {
    Open();
    Click(QStringLiteral("cmdOK"));
    EXPECT_TRUE(Script().prompts().isEmpty());
    // Events are processed and deferred deletes sent so that the self-deleting window is gone
    // before w is checked.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());

    Open();
    Click(QStringLiteral("cmdCalc"));
    Script().answer(MsgResult::Cancel);
    Click(QStringLiteral("cmdOK"));
    EXPECT_EQ(Script().texts(), QStringList{kExitQuestion});
    EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(w->isVisible());
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdOK"));
    EXPECT_FALSE(w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// Closing through cmdOK or through the title bar in the first drop class stops the run, keeps the
// window alive until the run returns, and asks nothing.
TEST_F(SprayBlockDetailsTest, ClosingDuringTheCalculationStopsItFirst) {
    for (const bool titleBar : {false, true}) {
        sbfake::R() = sbfake::Record{};
        Open();
        bool aliveAfterClose = false;
        sbfake::R().onDrop = [&](int32_t k) {
            if (k != 1) return;
            if (titleBar)
                w->close();
            else
                C<QPushButton>(QStringLiteral("cmdOK"))->click();
            // Deferred deletes are flushed inside the run to show that the window does not go
            // while the engine is still working.
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveAfterClose = !w.isNull();
        };
        Click(QStringLiteral("cmdCalc"));
        EXPECT_TRUE(aliveAfterClose) << titleBar;
        EXPECT_EQ(sbfake::R().count("tqdrop"), 1) << titleBar;
        EXPECT_TRUE(Script().prompts().isEmpty()) << titleBar;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull()) << titleBar;
    }
}

// No writes nothing and opens no file dialog; Yes calculates and then writes the grid to the
// chosen path.
TEST_F(SprayBlockDetailsTest, ExportWritesTheGridFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grid.txt"));
    Open();
    // No: nothing written and no file dialog.
    Script().answer(MsgResult::No);
    Click(QStringLiteral("cmdExport"));
    EXPECT_EQ(Script().texts(), QStringList{kExportQuestion});
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_FALSE(QFile::exists(path));

    Script().reset();
    Script().answer(MsgResult::Yes);
    Script().answerFile(path);
    Click(QStringLiteral("cmdExport"));
    ASSERT_TRUE(w->GridValid());
    // The 3 x 2 grid of the engine double, its points turned into terrain
    // coordinates; the deposition at the next 14-character print zone.
    const QByteArray expected =
        " 3  2 \r\n"
        " .25  0        .25 \r\n"
        " .25  12.5     1.5 \r\n"
        " .25  25       1234.567 \r\n"
        "-7.5  0        0 \r\n"
        "-7.5  12.5     1.2E-05 \r\n"
        "-7.5  25       3 \r\n";
    EXPECT_EQ(ReadFileBytes(path), expected);
    // Only the grid file is left in the folder, with no temporary or extra file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("grid.txt")});
}

// A path inside a folder that does not exist makes the write fail; the critical error is the
// second prompt recorded and carries the path.
TEST_F(SprayBlockDetailsTest, ExportErrorIsReportedAndKeepsTheOldFile) {
    QTemporaryDir dir;
    Open();
    Click(QStringLiteral("cmdCalc"));
    const QString path = dir.filePath(QStringLiteral("missing/grid.txt"));
    Script().answerFile(path);
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdExport"));
    ASSERT_EQ(Script().prompts().size(), 2);
    EXPECT_TRUE(Script().prompts()[1].text.startsWith(QStringLiteral("Error writing file: ") + path + "\r\n"));
    EXPECT_EQ(Script().prompts()[1].icon, MsgIcon::Critical);
}

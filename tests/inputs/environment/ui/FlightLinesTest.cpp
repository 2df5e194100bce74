/*
 * Tests the flight-line repetitions dialog against the scenario fixture's shared UD, RD and
 * AppState. They check, for each mix of the optimise flag and RD.Valid, which repetitions the
 * table shows, whether it can be edited and whether the chart is drawn. The helpers in the
 * anonymous namespace find the grid, a first-column cell by one-based line, the cell editor and
 * the chart by object name. SetUp seeds three lines plus a fourth Reps entry that OK is expected
 * to leave alone. Tests that send keys open the form through Open, which waits for it to become
 * active first.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "inputs/environment/ui/frmFlightLines.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/FormDriving.h"
#include "support/Widgets.h"

namespace {

QTableWidget* Grid(QWidget* form) { return Child<QTableWidget>(form, QStringLiteral("grdTable")); }
// Takes a one-based line number and reads column 0 of row line−1, so Cell(form, 2) reads row 1. A
// null item yields an empty string, which the tests treat as "nothing shown".
QString Cell(QWidget* form, int row) {
    const QTableWidgetItem* item = Grid(form)->item(row - 1, 0);
    return item ? item->text() : QString();
}
QLineEdit* Editor(QWidget* form) { return Child<QLineEdit>(form, QStringLiteral("txtEditGrid")); }
bool ChartDrawn(QWidget* form) { return Child<RepsChartBox>(form, QStringLiteral("picDrawArea"))->Drawn(); }

}  // namespace

class FlightLinesTest : public ScenarioTest {
protected:
    // Reps is cleared first, so every entry past the seeded ones is zero. Index 3 lies beyond
    // SprayLines = 3, which lets later tests check that OK writes only the first three.
    void SetUp() override {
        ScenarioTest::SetUp();
        UD.Control.SprayLines = 3;
        UD.Control.Reps = {};
        UD.Control.Reps[0] = 2, UD.Control.Reps[1] = 3, UD.Control.Reps[2] = 1;
        UD.Control.Reps[3] = 9;  // beyond the lines: kept
    }

    // Keyboard and mouse events are sent only after the window is active. EXPECT rather than
    // ASSERT lets the calling test go on if the wait times out.
    std::unique_ptr<frmFlightLines> Open() {
        auto form = std::make_unique<frmFlightLines>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(FlightLinesTest, TableByOptimisationAndResults) {
    struct Case {
        int16_t optimize, valid;
        bool shown, editable, drawn;
    };
    // With optimisation off the seeded 2 and 3 show and can be edited whatever RD.Valid holds.
    // With it on, only Valid −1 fills the table, and it is read-only then.
    const Case cases[] = {
        {0, 0, true, true, true},
        {0, -1, true, true, true},
        {1, 0, false, false, false},  // no run yet: nothing to show
        {1, -1, true, false, true},   // the engine's repetitions
        {1, 2, false, false, true},   // a regression run: the stored ones drawn
    };
    for (const Case& c : cases) {
        UD.Control.OptimizeReps = c.optimize;
        RD.Valid = c.valid;
        // A fresh form per case, built after UD and RD are set, so each case sees only its own
        // flags.
        frmFlightLines form;
        const QString what = QStringLiteral("optimize %1, valid %2").arg(c.optimize).arg(c.valid);
        // The row count follows SprayLines in every case, even when the cells are left empty.
        EXPECT_EQ(Grid(&form)->rowCount(), 3) << what.toStdString();
        EXPECT_EQ(Cell(&form, 1), c.shown ? QStringLiteral("2") : QString()) << what.toStdString();
        EXPECT_EQ(Cell(&form, 2), c.shown ? QStringLiteral("3") : QString()) << what.toStdString();
        EXPECT_EQ(form.Editable(), c.editable) << what.toStdString();
        EXPECT_EQ(ChartDrawn(&form), c.drawn) << what.toStdString();
        EXPECT_EQ(Child<QCheckBox>(&form, QStringLiteral("chkOptimize"))->isChecked(), c.optimize != 0);
    }
}

// Opens optimised with no run, so the table starts empty. Unticking the box shows and unlocks the
// user's values; ticking it again empties them.
TEST_F(FlightLinesTest, SwitchingOptimisationAndReset) {
    UD.Control.OptimizeReps = 1;
    RD.Valid = 0;
    frmFlightLines form;
    Child<QCheckBox>(&form, QStringLiteral("chkOptimize"))->click();
    EXPECT_TRUE(form.Editable());
    EXPECT_EQ(Cell(&form, 2), QStringLiteral("3"));
    EXPECT_TRUE(ChartDrawn(&form));
    Child<QCheckBox>(&form, QStringLiteral("chkOptimize"))->click();
    EXPECT_FALSE(form.Editable());
    EXPECT_EQ(Cell(&form, 2), QString());

    // Reset works under optimisation too, and OK stores the ones.
    Click(&form, "cmdReset");
    // One entry per line: three here, all reset to 1.
    EXPECT_EQ(form.Reps(), (std::vector<int16_t>{1, 1, 1}));
    Click(&form, "cmdOK");
    EXPECT_EQ(UD.Control.Reps[0], 1);
    EXPECT_EQ(UD.Control.Reps[1], 1);
    // Index 3 is past SprayLines, so OK keeps its 9, and the optimise flag stays as last ticked.
    EXPECT_EQ(UD.Control.Reps[3], 9);
    EXPECT_EQ(UD.Control.OptimizeReps, 1);
}

// The first block shows that OK marks the run invalid (−1 becomes 0) and sets DataChanged even
// with UD.Control unchanged. The second shows that a reset and a toggle, then Escape, change
// nothing at all.
TEST_F(FlightLinesTest, OkMarksEvenWithoutAChangeAndCancelKeepsAll) {
    const ControlData before = UD.Control;
    {
        RD.Valid = -1;
        frmFlightLines form;
        Click(&form, "cmdOK");
        EXPECT_EQ(UD.Control, before);
        EXPECT_EQ(RD.Valid, 0);
        EXPECT_NE(AppState.DataChanged, 0);
    }
    // DataChanged is cleared so the second half can prove that cancelling leaves it at zero.
    AppState.DataChanged = 0;
    RD.Valid = -1;
    auto form = Open();
    Click(form.get(), "cmdReset");
    Child<QCheckBox>(form.get(), QStringLiteral("chkOptimize"))->click();
    // Escape is sent to the grid, not the form; the form is still expected to hide as on cancel.
    QTest::keyClick(Grid(form.get()), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(UD.Control, before);
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(AppState.DataChanged, 0);
}

TEST_F(FlightLinesTest, TypingOnEveryRowDigitsOnly) {
    auto form = Open();
    QTableWidget* grid = Grid(form.get());
    grid->setFocus();
    grid->setCurrentCell(0, 0);
    // The first line's row takes typing like the others.
    QTest::keyClicks(grid, QStringLiteral("4"));
    ASSERT_TRUE(Editor(form.get())->isVisible());
    QTest::keyClicks(Editor(form.get()), QStringLiteral("x-2.5"));
    EXPECT_EQ(Editor(form.get())->text(), QStringLiteral("425"));
    QTest::keyClick(Editor(form.get()), Qt::Key_Return);
    EXPECT_EQ(form->Reps().at(0), 425);
    EXPECT_TRUE(form->isVisible());  // Enter has no meaning of its own

    // Five digits at most; what is beyond a 16-bit count is refused
    // (TypedCellsTest): the line keeps its repetitions.
    const int16_t second = form->Reps().at(1);
    grid->setCurrentCell(1, 0);
    QTest::keyClicks(grid, QStringLiteral("9"));
    // "9" plus six more nines is capped at five digits, 99999. That exceeds the int16 maximum of
    // 32767, so Reps[1] keeps its value while the cell still shows the text.
    QTest::keyClicks(Editor(form.get()), QStringLiteral("999999"));
    EXPECT_EQ(Editor(form.get())->text(), QStringLiteral("99999"));
    QTest::keyClick(Editor(form.get()), Qt::Key_Return);
    EXPECT_EQ(form->Reps().at(1), second);
    EXPECT_EQ(Cell(form.get(), 2), QStringLiteral("99999"));

    // Under optimisation nothing starts an edit.
    Child<QCheckBox>(form.get(), QStringLiteral("chkOptimize"))->click();
    grid->setFocus();
    QTest::keyClicks(grid, QStringLiteral("7"));
    EXPECT_FALSE(Editor(form.get())->isVisible());
    const QRect cell = grid->visualItemRect(grid->item(2, 0));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_FALSE(Editor(form.get())->isVisible());

    // The optimised table shows no refused text: OK stores what the user's
    // table last gave.
    Click(form.get(), "cmdOK");
    EXPECT_EQ(UD.Control.Reps[0], 425);
    EXPECT_EQ(UD.Control.Reps[1], second);
}

TEST_F(FlightLinesTest, OneLineIsOneBarInTheMiddleOfTheChart) {
    UD.Control.SprayLines = 1;
    UD.Control.Reps[0] = 3;
    auto form = Open();
    SaveScreenshot(form.get(), "spray-line-reps-one.png");
    QWidget* chart = Child<QWidget>(form.get(), QStringLiteral("picDrawArea"));
    const QImage image = chart->grab().toImage();
    // The frame runs 500 twips (33 pixels) inside every edge; the bar fills
    // its middle third up to the top of the axis (3).
    const int left = 33, right = image.width() - 33, y = image.height() / 2;
    // For a 300-pixel-wide chart: left 33, right 267, third 78. The bar probe lands at 33+78+39 =
    // 150, and the side probes at 72 and 228.
    const int third = (right - left) / 3;
    // qGray 0 is black, inside the bar; 255 is white, in the empty outer thirds.
    EXPECT_EQ(qGray(image.pixel(left + third + third / 2, y)), 0);
    EXPECT_EQ(qGray(image.pixel(left + third / 2, y)), 255);
    EXPECT_EQ(qGray(image.pixel(right - third / 2, y)), 255);
}

TEST_F(FlightLinesTest, Screenshot) {
    UD.Control.SprayLines = 10;
    for (int i = 0; i < 10; ++i) UD.Control.Reps[i] = static_cast<int16_t>(1 + (i % 4 == 0 ? 2 : i % 2));
    auto form = Open();
    EXPECT_EQ(Cell(form.get(), 1), QStringLiteral("3"));
    SaveScreenshot(form.get(), "spray-line-reps.png");
}

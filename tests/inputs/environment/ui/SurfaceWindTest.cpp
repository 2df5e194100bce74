/*
 * Tests two small input dialogs. The surface dialog takes a canopy type, a height and three
 * roughness values through setters. With a canopy it shows canopy roughness and displacement as
 * lengths (fraction × height) and stores typed lengths back as fractions; without one only the
 * surface box is enabled. OK checks each box, and Cancelled stays true unless the values were
 * accepted. The wind dialog takes height/speed pairs through AddWind, edits them in a grid and
 * gives them back through NumWinds and GetWind after OK.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

#include "core/ui/TypedNumbers.h"
#include "inputs/environment/ui/frmSurfaceDetails.h"
#include "inputs/environment/ui/frmWindDetails.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/FormDriving.h"
#include "support/Widgets.h"

namespace {


// The dialog as the main window prepares it.
void Prepare(frmSurfaceDetails& d, int16_t type, float height, float surface, float roughness, float displacement) {
    d.SetCanopyType(type);
    d.SetCanopyHeight(height);
    d.SetSurfaceRoughness(surface);
    d.SetCanopyRoughness(roughness);
    d.SetCanopyDisplacement(displacement);
}

}  // namespace

class SurfaceDetailsTest : public ScenarioTest {};

// Canopy type 1 with height 2: roughness 0.1 × 2 = 0.2 m and displacement 0.7 × 2 = 1.4 m on
// screen. The typed 0.3 comes back as 0.3 / 2 = 0.15.
TEST_F(SurfaceDetailsTest, CanopyValuesAreLengthsOnScreenAndFractionsBehind) {
    frmSurfaceDetails d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Surface Details"));
    // True before any OK, so callers see a cancel unless values were accepted.
    EXPECT_TRUE(d.Cancelled());
    Prepare(d, 1, 2, 0.0075f, 0.1f, 0.7f);
    EXPECT_EQ(Box(&d, "txtNDRuff")->text(), QStringLiteral("0.2"));
    EXPECT_EQ(Box(&d, "txtNDDisp")->text(), QStringLiteral("1.4"));
    // txtCanopyHeight, which the captions below tie to Surface Roughness, is blank and disabled
    // when a canopy is set.
    EXPECT_EQ(Box(&d, "txtCanopyHeight")->text(), QString());
    EXPECT_FALSE(Box(&d, "txtCanopyHeight")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&d, QStringLiteral("cmdCoverTypes"))->isEnabled());
    EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("lblNDRuffUnits"))->text(), QStringLiteral("m"));
    SaveScreenshot(&d, "surface-details-canopy.png");
    Type(&d, "txtNDRuff", QStringLiteral("0.3"));
    Click(&d, "cmdOK");
    EXPECT_FALSE(d.Cancelled());
    EXPECT_FLOAT_EQ(d.CanopyRoughness(), 0.15f);
    // Untouched: the very fraction it was given.
    EXPECT_EQ(d.CanopyDisplacement(), 0.7f);
    EXPECT_EQ(d.SurfaceRoughness(), 0.0075f);
}

TEST_F(SurfaceDetailsTest, WithoutACanopyOnlyTheSurfaceIsStored) {
    UseUnits(0);
    frmSurfaceDetails d;
    Prepare(d, 0, 0, 0.0075f, 0.14f, 0.7f);
    // In feet: 0.0075 m × 3.2808 = 0.0246 ft.
    EXPECT_EQ(Box(&d, "txtCanopyHeight")->text(), QStringLiteral("0.0246"));
    EXPECT_EQ(Child<QLabel>(&d, QStringLiteral("lblCanopyHeightUnits"))->text(), QStringLiteral("ft"));
    EXPECT_FALSE(Box(&d, "txtNDRuff")->isEnabled());
    EXPECT_EQ(Box(&d, "txtNDRuff")->text(), QString());
    d.show();
    SaveScreenshot(&d, "surface-details.png");
    // OK without typing returns the exact floats that were given.
    Click(&d, "cmdOK");
    EXPECT_FALSE(d.Cancelled());
    EXPECT_EQ(d.SurfaceRoughness(), 0.0075f);
    EXPECT_EQ(d.CanopyRoughness(), 0.14f);
    EXPECT_EQ(d.CanopyDisplacement(), 0.7f);

    frmSurfaceDetails typed;
    Prepare(typed, 0, 0, 0.0075f, 0.14f, 0.7f);
    // Surrounding spaces are accepted, and the feet value is turned back into metres.
    Type(&typed, "txtCanopyHeight", QStringLiteral(" 0.1 "));
    Click(&typed, "cmdOK");
    EXPECT_FLOAT_EQ(typed.SurfaceRoughness(), 0.1f / 3.2808f);
}

TEST_F(SurfaceDetailsTest, BoxesThatDoNotHoldANumberAreRefused) {
    struct Case {
        int16_t type;
        const char* box;
        const char* text;
        const char* message;
    };
    // An empty box has its own message; any other text that is not one
    // number is named with the box, even when it begins with a number.
    const Case cases[] = {
        {0, "txtCanopyHeight", "", "Please enter a number for Surface Roughness:"},
        {2, "txtNDRuff", " ", "Please enter a number for Canopy Roughness:"},
        {0, "txtCanopyHeight", "abc", nullptr},
        {0, "txtCanopyHeight", "m 0.02", nullptr},
        {0, "txtCanopyHeight", ".", nullptr},
        {0, "txtCanopyHeight", "0.02 m", nullptr},
        {0, "txtCanopyHeight", "1E-3 ice", nullptr},
        {2, "txtNDRuff", "0.3 m", nullptr},
        {2, "txtNDDisp", "x1", nullptr},
    };
    const std::map<QString, QString> captions = {{QStringLiteral("txtCanopyHeight"), QStringLiteral("Surface Roughness")},
                                                 {QStringLiteral("txtNDRuff"), QStringLiteral("Canopy Roughness")},
                                                 {QStringLiteral("txtNDDisp"), QStringLiteral("Canopy Displacement")}};
    // Each case uses a fresh, active dialog so focus can be checked. The warning's answer is
    // queued before OK. The expected text is either the literal message for a blank box or
    // NotANumberMessage with the box's caption.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        frmSurfaceDetails d;
        Prepare(d, c.type, 2, 0.0075f, 0.1f, 0.7f);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        Type(&d, c.box, QLatin1String(c.text));
        Script().answer(MsgResult::OK);
        Click(&d, "cmdOK");
        const QString message = c.message ? QLatin1String(c.message)
                                          : NotANumberMessage(captions.at(QLatin1String(c.box)), QLatin1String(c.text));
        ASSERT_EQ(Script().texts(), QStringList{message});
        EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);
        EXPECT_TRUE(d.Cancelled());
        EXPECT_TRUE(d.isVisible());
        // Focus returns to the box that failed, and all three values stay as given.
        EXPECT_EQ(QApplication::focusWidget(), Box(&d, c.box)) << c.box;
        EXPECT_EQ(d.SurfaceRoughness(), 0.0075f);
        EXPECT_EQ(d.CanopyRoughness(), 0.1f);
        EXPECT_EQ(d.CanopyDisplacement(), 0.7f);
        // Cleared so the next case sees only its own prompt.
        Script().reset();
    }
}

TEST_F(SurfaceDetailsTest, CanopyWithoutHeightIsRefused) {
    frmSurfaceDetails d;
    Prepare(d, 3, 0, 0.0075f, 0.1f, 0.7f);
    // Type 3 with height 0: the roughness shows as 0.1 × 0 = 0.
    EXPECT_EQ(Box(&d, "txtNDRuff")->text(), QStringLiteral("0"));
    Type(&d, "txtNDRuff", QStringLiteral("0.5"));
    Script().answer(MsgResult::OK);
    Click(&d, "cmdOK");
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).contains(QStringLiteral("no height")));
    EXPECT_TRUE(d.Cancelled());
    EXPECT_EQ(d.CanopyRoughness(), 0.1f);
}

// The Cover Types box is modal, so its handler reads and closes it before the click returns.
// Cancel then discards the typed 0.5.
TEST_F(SurfaceDetailsTest, CancelAndCoverTypes) {
    frmSurfaceDetails d;
    Prepare(d, 0, 0, 0.0075f, 0.14f, 0.7f);
    Type(&d, "txtCanopyHeight", QStringLiteral("0.5"));
    QString prompt, title;
    WhenModal([&](QWidget* box) {
        title = box->windowTitle();
        prompt = Child<QPlainTextEdit>(box, QStringLiteral("txtMsg"))->toPlainText();
        Child<QPushButton>(box, QStringLiteral("cmdOK"))->click();
    });
    Click(&d, "cmdCoverTypes");
    EXPECT_EQ(title, QStringLiteral("Cover Types"));
    const QStringList lines = prompt.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines.at(4), QStringLiteral("0.0001 m - smooth ice"));
    EXPECT_EQ(lines.at(21), QStringLiteral("Any surface roughness above 1.0 m (3.28 ft) will generate an ERROR message"));
    Click(&d, "cmdCancel");
    EXPECT_TRUE(d.Cancelled());
    EXPECT_EQ(d.SurfaceRoughness(), 0.0075f);
}

class WindDetailsTest : public ScenarioTest {};

namespace {

// The pairs the dialog gives back.
QList<std::pair<float, float>> Pairs(const frmWindDetails& d) {
    QList<std::pair<float, float>> out;
    for (int16_t i = 0; i < d.NumWinds(); ++i) {
        float h = 0, s = 0;
        d.GetWind(i, h, s);
        out.append({h, s});
    }
    return out;
}

}  // namespace

TEST_F(WindDetailsTest, PairsComeBackSortedWithBlankRowsDropped) {
    frmWindDetails d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Wind Details"));
    d.AddWind(10, 5);
    d.AddWind(2, 3);
    d.AddWind(5.123456f, 4);
    d.show();
    auto* grid = Child<QTableWidget>(&d, QStringLiteral("grdTable"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Wind Height (m)"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Wind Speed (m/s)"));
    // The grid shows two decimals, but the pair comes back with its full 5.123456.
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("5.12"));
    SaveScreenshot(&d, "wind-details.png");
    // A row with a speed alone, after a blank row; a negative height.
    grid->setItem(4, 1, new QTableWidgetItem(QStringLiteral("1")));
    grid->setItem(5, 0, new QTableWidgetItem(QStringLiteral("-1")));
    grid->setCurrentCell(0, 0);
    Click(&d, "cmdInsert");  // reads the table back; the rows move down one
    Click(&d, "cmdOK");
    EXPECT_FALSE(d.Cancelled());
    // Sorted by height; the blank row is dropped, the speed-only row comes back with height 0 and
    // the negative height is kept.
    const QList<std::pair<float, float>> expected = {{-1, 0}, {0, 1}, {2, 3}, {5.123456f, 4}, {10, 5}};
    EXPECT_EQ(Pairs(d), expected);
}

TEST_F(WindDetailsTest, AllBlankGivesNoLevelsAndAnEleventhPairIsIgnored) {
    frmWindDetails d;
    // Eleven pairs go in, but only ten are kept.
    for (int i = 0; i < 11; ++i) d.AddWind(float(i + 1), float(i));
    EXPECT_EQ(d.NumWinds(), 10);
    float h = -7, s = -7;
    // Index 10 is out of range, so h keeps the sentinel −7.
    d.GetWind(10, h, s);
    EXPECT_EQ(h, -7);
    d.show();
    auto* grid = Child<QTableWidget>(&d, QStringLiteral("grdTable"));
    EXPECT_EQ(grid->item(9, 0)->text(), QStringLiteral("10"));
    grid->clearSelection();
    // The current cell is set without touching the selection, then all ten rows of both columns
    // are selected before Clear.
    grid->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    grid->setRangeSelected(QTableWidgetSelectionRange(0, 0, 9, 1), true);
    Click(&d, "cmdClear");
    EXPECT_EQ(d.NumWinds(), 0);
    Click(&d, "cmdOK");
    EXPECT_EQ(d.NumWinds(), 0);
}

TEST_F(WindDetailsTest, EnterEditsInACellAndPressesOkOnTheGrid) {
    frmWindDetails d;
    d.AddWind(2, 3);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto* grid = Child<QTableWidget>(&d, QStringLiteral("grdTable"));
    auto* editor = Box(&d, "txtCellEdit");
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    QTest::keyClicks(grid, QStringLiteral("1"));
    ASSERT_TRUE(editor->isVisible());
    // Enter commits the edit as a second pair instead of closing the dialog.
    QTest::keyClick(editor, Qt::Key_Return);  // commits, stays open
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.NumWinds(), 2);
    // Escape on the grid closes the dialog as a cancel.
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.Cancelled());
}

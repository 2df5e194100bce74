#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "core/text/Units.h"
#include "core/platform/Twips.h"
#include "core/ui/clsEditGrid.h"

namespace {

// A window with a grid of two editable columns and one read-only column.
class EditGridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_system = GetUnitsSystem();
        m_window.resize(400, 600);
        m_grid = new QTableWidget(&m_window);
        m_grid->setGeometry(10, 10, 380, 560);
        m_text = new QLineEdit(&m_window);
        m_eg.Setup(m_grid, m_text, 25);
        m_eg.AddColumn(QStringLiteral("Height"));
        m_eg.AddColumn(QStringLiteral("Speed"));
        m_eg.AddColumn(QStringLiteral("Note"), false);
        m_eg.Resize();
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_grid->setFocus();
    }
    void TearDown() override { SetUnitsSystem(m_system); }

    void fillColumn(int col, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) m_eg.SetTextMatrix(i + 1, col, texts[i]);
    }
    QStringList column(int col, int rows) const {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << m_eg.TextMatrix(r, col);
        return out;
    }

    QWidget m_window;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_text = nullptr;
    clsEditGrid m_eg;
    int16_t m_system = 0;
};

}  // namespace

TEST(EditGridSetupTest, RowsColumnsAndWidths) {
    struct Case { int maxRows; int rows; };
    const Case cases[] = {{25, 26}, {0, 2}, {-3, 2}, {1, 2}};
    for (const Case& c : cases) {
        QWidget w;
        auto* grid = new QTableWidget(&w);
        auto* text = new QLineEdit(&w);
        clsEditGrid eg;
        eg.Setup(grid, text, int16_t(c.maxRows));
        EXPECT_EQ(eg.Rows(), c.rows) << c.maxRows;
        EXPECT_EQ(eg.Cols(), 2);
        EXPECT_EQ(eg.TextMatrix(c.rows - 1, 0), QString::number(c.rows - 1));
        EXPECT_EQ(eg.Row(), 1);
        EXPECT_EQ(eg.Col(), 1);
        EXPECT_FALSE(text->isVisible());
        eg.AddColumn(QStringLiteral("A"));
        EXPECT_EQ(eg.Cols(), 2);  // the first column is the one Setup made
        eg.AddColumn(QStringLiteral("B"));
        EXPECT_EQ(eg.Cols(), 3);
        EXPECT_EQ(eg.TextMatrix(0, 1), QStringLiteral("A"));
        EXPECT_EQ(eg.TextMatrix(0, 2), QStringLiteral("B"));
        grid->resize(3135 / TwipsPerPixel, 200);
        eg.Resize();
        EXPECT_EQ(eg.ColWidthTwips(1), 1178);  // (3135 - 280 - 500) / 2
        EXPECT_EQ(eg.ColWidthTwips(2), 1178);
    }
}

TEST_F(EditGridFixture, TypingEscEnterAndArrows) {
    m_eg.SetTextMatrix(1, 1, QStringLiteral("1.25"));
    m_eg.SetCurrentCell(1, 1);

    // A typed character opens the editor holding just that character.
    QTest::keyClick(m_grid, Qt::Key_5, Qt::NoModifier);
    ASSERT_TRUE(m_text->isVisible());
    EXPECT_EQ(m_text->text(), QStringLiteral("5"));
    EXPECT_EQ(m_text->cursorPosition(), 1);
    EXPECT_TRUE(m_text->geometry().intersects(QRect(m_grid->viewport()->mapTo(&m_window, QPoint(0, 0)),
                                                    m_grid->viewport()->size())));
    // Esc keeps the old text.
    QTest::keyClick(m_text, Qt::Key_Escape);
    EXPECT_FALSE(m_text->isVisible());
    EXPECT_EQ(m_eg.TextMatrix(1, 1), QStringLiteral("1.25"));
    EXPECT_EQ(m_eg.Row(), 1);
    EXPECT_EQ(m_eg.Col(), 1);

    // Enter writes the text and moves right.
    QTest::keyClicks(m_grid, QStringLiteral("5"));
    QTest::keyClick(m_text, Qt::Key_Return);
    EXPECT_EQ(m_eg.TextMatrix(1, 1), QStringLiteral("5"));
    EXPECT_EQ(m_eg.Col(), 2);

    // From the last column Enter goes to column 1 of the next row.
    m_eg.SetCurrentCell(1, 3);
    QTest::keyClick(m_grid, Qt::Key_Return);
    EXPECT_EQ(m_eg.Row(), 2);
    EXPECT_EQ(m_eg.Col(), 1);

    // Down in the editor commits and moves one row down.
    // The first key goes to the grid, the rest to the editor that now has the focus.
    QTest::keyClick(m_grid, Qt::Key_Minus, Qt::NoModifier);
    ASSERT_EQ(QApplication::focusWidget(), m_text);
    QTest::keyClicks(m_text, QStringLiteral("7.5"));
    EXPECT_EQ(m_text->text(), QStringLiteral("-7.5"));
    QTest::keyClick(m_text, Qt::Key_Down);
    EXPECT_FALSE(m_text->isVisible());
    EXPECT_EQ(m_eg.TextMatrix(2, 1), QStringLiteral("-7.5"));
    EXPECT_EQ(m_eg.Row(), 3);
    // Up likewise, one row up.
    QTest::keyClicks(m_grid, QStringLiteral("9"));
    QTest::keyClick(m_text, Qt::Key_Up);
    EXPECT_EQ(m_eg.TextMatrix(3, 1), QStringLiteral("9"));
    EXPECT_EQ(m_eg.Row(), 2);

    // The edit ends on the cell it began on, wherever the current cell is now.
    m_eg.SetCurrentCell(4, 2);
    m_eg.EditCell();
    m_text->setText(QStringLiteral("abc"));
    m_eg.SetCurrentCell(6, 1);
    m_eg.TextLostFocus();
    EXPECT_EQ(m_eg.TextMatrix(4, 2), QStringLiteral("abc"));
    EXPECT_TRUE(m_eg.TextMatrix(6, 1).isEmpty());
}

TEST_F(EditGridFixture, ReadOnlyColumnsPagingAndTheLastCell) {
    m_eg.SetCurrentCell(1, 3);
    QTest::keyClick(m_grid, Qt::Key_7);
    EXPECT_FALSE(m_text->isVisible());
    EXPECT_TRUE(m_eg.TextMatrix(1, 3).isEmpty());

    m_eg.SetCurrentCell(3, 1);
    QTest::keyClick(m_grid, Qt::Key_PageDown);
    EXPECT_EQ(m_eg.Row(), 3);
    QTest::keyClick(m_grid, Qt::Key_PageUp);
    EXPECT_EQ(m_eg.Row(), 3);
    QTest::keyClick(m_grid, Qt::Key_Down);  // ordinary arrows still move
    EXPECT_EQ(m_eg.Row(), 4);

    m_eg.SetCurrentCell(25, 3);
    m_eg.NextCell();
    EXPECT_EQ(m_eg.Row(), 25);
    EXPECT_EQ(m_eg.Col(), 3);

    // Double-click opens the editor on the cell with its text selected.
    m_eg.SetTextMatrix(2, 2, QStringLiteral("4.5"));
    m_eg.SetCurrentCell(2, 2);
    const QRect cell = m_grid->visualRect(m_grid->model()->index(1, 1));
    QTest::mouseDClick(m_grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(m_text->isVisible());
    EXPECT_EQ(m_text->selectedText(), QStringLiteral("4.5"));
}

TEST_F(EditGridFixture, ArraysRoundTripWithUnits) {
    const float heights[] = {0.5f, 2.0f, 10.0f};
    m_eg.SetTextMatrix(7, 1, QStringLiteral("old"));
    m_eg.ArrayToGrid(1, 3, heights);
    EXPECT_EQ(column(1, 3), (QStringList{"0.5", "2", "10"}));
    for (int r = 4; r < m_eg.Rows(); ++r) EXPECT_TRUE(m_eg.TextMatrix(r, 1).isEmpty()) << r;

    SetUnitsSystem(0);
    m_eg.ArrayToGrid(1, 3, heights, int16_t(2));
    EXPECT_EQ(column(1, 3), (QStringList{"1.64", "6.56", "32.81"}));
    const float speeds[] = {1.0f, 4.4704f, 0.0f};
    m_eg.ArrayToGrid(2, 3, speeds, int16_t(6));
    EXPECT_EQ(column(2, 3), (QStringList{"2.24", "10", "0"}));

    // Unedited cells give back the very numbers they were filled with,
    // not the values of their rounded texts.
    float back[25] = {};
    int16_t n = -1;
    m_eg.GridToArray(1, n, back, int16_t(2));
    ASSERT_EQ(n, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], heights[i]) << i;
    m_eg.GridToArray(2, n, back, int16_t(6));
    EXPECT_EQ(back[1], 4.4704f);

    // An edited cell is read from its text; so is a cell read with another
    // unit kind than it was shown with.
    m_eg.SetCurrentCell(3, 1);
    QTest::keyClick(m_grid, Qt::Key_3);
    QTest::keyClicks(m_text, QStringLiteral("3"));
    QTest::keyClick(m_text, Qt::Key_Return);
    ASSERT_EQ(m_eg.TextMatrix(3, 1), QStringLiteral("33"));
    m_eg.GridToArray(1, n, back, int16_t(2));
    EXPECT_EQ(back[0], heights[0]);
    EXPECT_FLOAT_EQ(back[2], float(33 / 3.2808));
    m_eg.GridToArray(2, n, back, int16_t(2));
    EXPECT_FLOAT_EQ(back[1], float(10 / 3.2808));

    // Opening the editor and leaving it unchanged keeps the number.
    m_eg.SetCurrentCell(2, 1);
    m_eg.GridDblClick();
    QTest::keyClick(m_text, Qt::Key_Return);
    m_eg.GridToArray(1, n, back, int16_t(2));
    EXPECT_EQ(back[1], heights[1]);

    SetUnitsSystem(1);
    const float fine[] = {0.123456f, 2.0f};
    m_eg.ArrayToGrid(1, 2, fine, int16_t(23));
    EXPECT_EQ(column(1, 2), (QStringList{"12.35", "200"}));
    m_eg.GridToArray(1, n, back, int16_t(23));
    EXPECT_EQ(back[0], 0.123456f);
    m_eg.ArrayToGrid(1, 2, fine);
    EXPECT_EQ(m_eg.TextMatrix(1, 1), QStringLiteral("0.1235"));
    m_eg.GridToArray(1, n, back);
    EXPECT_EQ(back[0], 0.123456f);
}

TEST_F(EditGridFixture, GridToArraySkipsBlankRows) {
    SetUnitsSystem(0);
    fillColumn(1, {"1", "", "3", "  ", "", "abc"});
    fillColumn(2, {"", "", "", "", "8", ""});
    fillColumn(3, {"", "note", "", "", "", ""});  // read-only: does not count
    float v[25] = {};
    int16_t n = 0;
    m_eg.GridToArray(1, n, v);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(v[0], 1.0f);
    EXPECT_EQ(v[1], 3.0f);
    EXPECT_EQ(v[2], 0.0f);  // row 5: blank here, text in another editable column
    EXPECT_EQ(v[3], 0.0f);  // row 6: no leading number
    m_eg.SetTextMatrix(1, 1, QStringLiteral("10 ft"));
    m_eg.GridToArray(1, n, v, int16_t(2));
    EXPECT_FLOAT_EQ(v[0], float(10 / 3.2808));
    // No more values than the array holds.
    float two[2] = {};
    m_eg.GridToArray(1, n, two);
    EXPECT_EQ(n, 2);
}

TEST_F(EditGridFixture, DeleteInsertAndClear) {
    const QStringList start{"1", "2", "3", "4", "5", "6", "7"};
    struct Case { int row, rowSel; };
    for (const Case c : {Case{3, 5}, Case{5, 3}}) {
        m_eg.ClearAll();
        fillColumn(1, start);
        m_eg.Select(c.row, 1, c.rowSel, 1);
        m_eg.DeleteRow();
        EXPECT_EQ(column(1, 7), (QStringList{"1", "2", "6", "7", "", "", ""})) << c.row;
        EXPECT_EQ(m_eg.Rows(), 26);
        EXPECT_EQ(m_eg.Row(), 3);
        EXPECT_EQ(m_eg.TextMatrix(25, 0), QStringLiteral("25"));
    }

    // Insert at the current row when the last row is blank.
    m_eg.SetCurrentCell(2, 1);
    m_eg.InsertRow();
    EXPECT_EQ(column(1, 5), (QStringList{"1", "", "2", "6", "7"}));
    EXPECT_EQ(m_eg.Row(), 2);
    EXPECT_EQ(m_eg.Rows(), 26);
    // Nothing changes when the last row holds text (a read-only column too).
    m_eg.SetTextMatrix(25, 3, QStringLiteral("x"));
    m_eg.InsertRow();
    EXPECT_EQ(column(1, 5), (QStringList{"1", "", "2", "6", "7"}));

    // Clearing a block blanks it and leaves its top-left cell current.
    fillColumn(2, {"a", "b", "c"});
    m_eg.Select(3, 2, 1, 1);
    m_eg.ClearSelected();
    EXPECT_EQ(column(1, 4), (QStringList{"", "", "", "6"}));
    EXPECT_EQ(column(2, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(m_eg.Row(), 1);
    EXPECT_EQ(m_eg.Col(), 1);

    m_eg.ClearAll();
    EXPECT_TRUE(m_eg.TextMatrix(1, 0).isEmpty());
    EXPECT_TRUE(m_eg.TextMatrix(25, 3).isEmpty());
    m_eg.DeleteRow();
    EXPECT_EQ(m_eg.TextMatrix(1, 0), QStringLiteral("1"));
}

TEST(EditGridSingleRowTest, KeepsItsOneRow) {
    QWidget w;
    auto* grid = new QTableWidget(&w);
    auto* text = new QLineEdit(&w);
    clsEditGrid eg;
    eg.Setup(grid, text, 1);
    eg.AddColumn(QStringLiteral("Lines"));
    eg.SetTextMatrix(1, 1, QStringLiteral("3"));
    eg.InsertRow();  // the row holds text: nothing happens
    EXPECT_EQ(eg.TextMatrix(1, 1), QStringLiteral("3"));
    eg.DeleteRow();
    EXPECT_EQ(eg.Rows(), 2);
    EXPECT_TRUE(eg.TextMatrix(1, 1).isEmpty());
    eg.InsertRow();
    EXPECT_EQ(eg.Rows(), 2);
    EXPECT_EQ(eg.TextMatrix(1, 0), QStringLiteral("1"));
}

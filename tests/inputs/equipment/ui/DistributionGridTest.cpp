#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <gtest/gtest.h>

#include "core/text/Format.h"
#include "core/platform/Twips.h"
#include "inputs/equipment/ui/DistributionGrid.h"
#include "inputs/equipment/ui/DropDistFixture.h"

namespace {

// The grid alone in a window, as the dry material editor will hold it.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_window.resize(500, 500);
        m_table = new QTableWidget(&m_window);
        m_table->setGeometry(10, 10, TwipsToPixels(6000), 400);
        m_editor = new QLineEdit(&m_window);
        m_vmd = new QLabel(&m_window);
        m_span = new QLabel(&m_window);
        m_grid = new DistributionGrid(m_table, m_editor, m_vmd, m_span, &m_window);
        m_window.show();
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_table->setFocus();
    }

    void Fill(int col, const QStringList& texts) {
        for (int i = 0; i < texts.size(); ++i) m_grid->SetTextMatrix(i + 1, col, texts[i]);
    }
    QStringList Column(int col, int rows) const {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << m_grid->TextMatrix(r, col);
        return out;
    }
    // Types text into cell (row, col) as a user does and presses Enter.
    // A typed key adds to the cell's text, so the old text is selected first.
    void TypeCell(int row, int col, const QString& text) {
        m_grid->SetCurrentCell(row, col);
        QTest::keyClick(m_table, Qt::Key_Return);
        m_editor->selectAll();
        QTest::keyClicks(m_editor, text);
        QTest::keyClick(m_editor, Qt::Key_Return);
    }

    QWidget m_window;
    QTableWidget* m_table = nullptr;
    QLineEdit* m_editor = nullptr;
    QLabel* m_vmd = nullptr;
    QLabel* m_span = nullptr;
    DistributionGrid* m_grid = nullptr;
};

}  // namespace

TEST_F(GridTest, LayoutHeadingsAndRowNumbers) {
    EXPECT_EQ(m_table->rowCount(), 100);
    EXPECT_EQ(m_grid->TextMatrix(0, 1), QStringLiteral("Average Diameter (\u00B5m)"));
    EXPECT_EQ(m_grid->TextMatrix(0, 3), QStringLiteral("Cumulative Volume Fraction"));
    EXPECT_EQ(m_grid->TextMatrix(1, 0), QStringLiteral("1"));
    EXPECT_EQ(m_grid->TextMatrix(100, 0), QStringLiteral("100"));
    EXPECT_EQ(m_grid->ColWidthTwips(0), 360);
    EXPECT_EQ(m_grid->ColWidthTwips(2), (6000 - 360 - 280) / 3);
    EXPECT_FALSE(m_editor->isVisible());
}

TEST_F(GridTest, ColumnsFollowEachOther) {
    // An empty fraction between filled ones: no cumulative value there, the
    // running sum carries on below it; text that is no number counts 0 and
    // stays as typed.
    Fill(1, {"10", "20", "30", "40"});
    Fill(2, {"0.1", "", "0.3", "abc"});
    m_grid->UpdateCumulativeColumn();
    EXPECT_EQ(Column(3, 5), (QStringList{"0.1", "", "0.4", "0.4", ""}));
    EXPECT_EQ(m_grid->TextMatrix(4, 2), QStringLiteral("abc"));

    // Typing a fraction updates the cumulative column; the statistics wait
    // while a cell holds a text that is not a number, and follow once none
    // does.
    TypeCell(2, 2, QStringLiteral("0.2"));
    EXPECT_EQ(Column(3, 4), (QStringList{"0.1", "0.3", "0.6", "0.6"}));
    EXPECT_TRUE(m_vmd->text().isEmpty());
    TypeCell(4, 2, QStringLiteral("0.4"));
    EXPECT_EQ(Column(3, 4), (QStringList{"0.1", "0.3", "0.6", "1"}));
    EXPECT_FALSE(m_vmd->text().isEmpty());

    // Typing a cumulative value updates the incremental column; the typed
    // cumulative text stays as typed until the next cumulative update.
    TypeCell(3, 3, QStringLiteral("0.70"));
    EXPECT_EQ(Column(2, 4), (QStringList{"0.1", "0.2", "0.4", "0.3"}));
    EXPECT_EQ(m_grid->TextMatrix(3, 3), QStringLiteral("0.70"));

    // Reading: empty diameters are closed up, a diameter without a fraction
    // gives 0, a fraction without a diameter nothing.
    Fill(1, {"10", "", "30", "40", "50"});
    Fill(2, {"0.1", "0.2", "0.3", "0.4", ""});
    std::array<float, 100> d{}, f{};
    int16_t n = -1;
    m_grid->GridToDistribution(n, d, f);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(d[1], 30.0f);
    EXPECT_FLOAT_EQ(f[1], 0.3f);
    EXPECT_EQ(d[3], 50.0f);
    EXPECT_EQ(f[3], 0.0f);
}

TEST_F(GridTest, CellEditorAppendsCommitsAndMoves) {
    m_grid->SetTextMatrix(2, 1, QStringLiteral("12"));
    m_grid->SetCurrentCell(2, 1);
    // A typed key is added to the text already there.
    QTest::keyClick(m_table, Qt::Key_5);
    ASSERT_TRUE(m_editor->isVisible());
    EXPECT_EQ(m_editor->text(), QStringLiteral("125"));
    EXPECT_EQ(m_grid->EditRow(), 2);
    EXPECT_EQ(m_grid->EditCol(), 1);
    // Enter commits and stays on the cell.
    QTest::keyClick(m_editor, Qt::Key_Return);
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(m_grid->TextMatrix(2, 1), QStringLiteral("125"));
    EXPECT_EQ(m_grid->Row(), 2);
    EXPECT_EQ(m_grid->Col(), 1);
    // Down commits and moves one row down; Up one row up.
    QTest::keyClick(m_table, Qt::Key_Backspace);
    EXPECT_EQ(m_editor->text(), QStringLiteral("12"));
    QTest::keyClick(m_editor, Qt::Key_Down);
    EXPECT_EQ(m_grid->TextMatrix(2, 1), QStringLiteral("12"));
    EXPECT_EQ(m_grid->Row(), 3);
    QTest::keyClick(m_table, Qt::Key_7);
    QTest::keyClick(m_editor, Qt::Key_Up);
    EXPECT_EQ(m_grid->TextMatrix(3, 1), QStringLiteral("7"));
    EXPECT_EQ(m_grid->Row(), 2);
    // A double click opens the cell's text with the caret at its end.
    const QRect cell = m_table->visualRect(m_table->model()->index(1, 0));
    QTest::mouseDClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(m_editor->isVisible());
    EXPECT_EQ(m_editor->text(), QStringLiteral("12"));
    EXPECT_EQ(m_editor->cursorPosition(), 2);
    EXPECT_TRUE(m_editor->selectedText().isEmpty());
    // Leaving the editor by focus commits too.
    m_editor->setText(QStringLiteral("99"));
    m_table->setFocus();
    EXPECT_FALSE(m_editor->isVisible());
    EXPECT_EQ(m_grid->TextMatrix(2, 1), QStringLiteral("99"));
    // Paging is swallowed.
    m_grid->SetCurrentCell(5, 1);
    QTest::keyClick(m_table, Qt::Key_PageDown);
    EXPECT_EQ(m_grid->Row(), 5);
}

TEST_F(GridTest, InsertDeleteAndClear) {
    const QStringList d{"1", "2", "3", "4", "5", "6"};
    Fill(1, d);
    Fill(2, {"0.1", "0.1", "0.1", "0.1", "0.1", "0.1"});
    m_grid->UpdateCumulativeColumn();

    m_grid->SetCurrentCell(2, 1);
    m_grid->InsertGridRow();
    EXPECT_EQ(Column(1, 7), (QStringList{"1", "", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(m_grid->Row(), 2);
    EXPECT_EQ(m_table->rowCount(), 100);
    EXPECT_EQ(m_grid->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(m_grid->TextMatrix(100, 0), QStringLiteral("100"));
    // A filled last row: nothing is inserted, nothing said.
    m_grid->SetTextMatrix(100, 2, QStringLiteral("0.5"));
    m_grid->InsertGridRow();
    EXPECT_EQ(Column(1, 3), (QStringList{"1", "", "2"}));
    m_grid->SetTextMatrix(100, 2, QString());

    // Delete a block selected from below: its rows go, empty rows come at
    // the end, and the columns and statistics follow.
    m_grid->Select(5, 2, 3, 1);
    m_grid->DeleteSelectedRows();
    EXPECT_EQ(Column(1, 5), (QStringList{"1", "", "5", "6", ""}));
    EXPECT_EQ(Column(3, 5), (QStringList{"0.1", "", "0.2", "0.3", ""}));
    EXPECT_EQ(m_grid->Row(), 3);
    EXPECT_EQ(m_table->rowCount(), 100);
    EXPECT_EQ(m_grid->TextMatrix(99, 0), QStringLiteral("99"));

    // Clear empties only the selected cells.
    m_grid->SetCurrentCell(3, 2);
    m_grid->ClearSelectedCells();
    EXPECT_EQ(Column(1, 4), (QStringList{"1", "", "5", "6"}));
    EXPECT_EQ(Column(2, 4), (QStringList{"0.1", "", "", "0.1"}));
    EXPECT_EQ(Column(3, 4), (QStringList{"0.1", "", "", "0.2"}));
    m_grid->Select(4, 2, 1, 1);
    m_grid->ClearSelectedCells();
    EXPECT_EQ(Column(1, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Column(2, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(m_grid->Row(), 1);
    EXPECT_EQ(m_grid->Col(), 1);
    EXPECT_TRUE(m_vmd->text().isEmpty());
    EXPECT_TRUE(m_span->text().isEmpty());
}

TEST_F(GridTest, EveryUserEditIsSignalled) {
    int edits = 0;
    QObject::connect(m_grid, &DistributionGrid::userEdit, [&] { ++edits; });
    const float diam[] = {100, 200}, frac[] = {0.5f, 0.5f};
    m_grid->ArrayToGrid(2, diam, frac);
    m_grid->UpdateCumulativeColumn();
    EXPECT_EQ(edits, 0) << "code that fills the grid is no edit";
    m_grid->BeginCellEdit();
    m_grid->CommitEdit();
    m_grid->InsertGridRow();
    m_grid->DeleteSelectedRows();
    m_grid->ClearSelectedCells();
    EXPECT_EQ(edits, 4);
}

// ------------------------------------------------------------ import and interpolation in the editor

namespace {

QString Fixture(const char* name) { return QStringLiteral(TOLMEX_FIXTURES "/dsd/") + QLatin1String(name); }

}  // namespace

TEST_F(DropDistTest, ImportShowsTheFileOrLeavesTheGrid) {
    auto form = Open();
    Script().answerFile(Fixture("cumulative-percent.txt"));
    Button(form.get(), "cmdImport")->click();
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].kind, QStringLiteral("file"));
    EXPECT_EQ(Column(form.get(), 1, 4), (QStringList{"100", "200", "400", ""}));
    EXPECT_EQ(Column(form.get(), 2, 3), (QStringList{"0.1", "0.5", "0.4"}));
    EXPECT_EQ(Column(form.get(), 3, 3), (QStringList{"0.1", "0.6", "1"}));
    EXPECT_EQ(Text(form.get(), "txtName"), QStringLiteral("Mine"));
    const QString vmd = Text(form.get(), "lblVMD");
    EXPECT_FALSE(vmd.isEmpty());
    SaveScreenshot(form.get(), "drop-size-editor-import.png");

    // A failed import: the message, and grid, name and statistics as they were.
    struct Case {
        const char* file;
        const char* reason;
    };
    for (const Case c : {Case{"pairs-101.txt", "More than 100 pairs of diameter and fraction"},
                         Case{"word.txt", "Line 2: \"half\" is not a number"}}) {
        Script().reset();
        Script().answerFile(Fixture(c.file));
        Script().answer(MsgResult::OK);
        Button(form.get(), "cmdImport")->click();
        ASSERT_EQ(Script().prompts().size(), 2);
        EXPECT_EQ(Script().prompts()[1].text, QStringLiteral("Error importing file: ") + QLatin1String(c.file) +
                                                  QLatin1Char('\r') + QLatin1String(c.reason));
        EXPECT_EQ(Script().prompts()[1].icon, MsgIcon::Critical);
        EXPECT_EQ(Column(form.get(), 1, 4), (QStringList{"100", "200", "400", ""}));
        EXPECT_EQ(Text(form.get(), "lblVMD"), vmd);
    }
    // A lone number empties the grid; a cancelled dialog does nothing.
    Script().reset();
    Script().answerFile(QString());
    Button(form.get(), "cmdImport")->click();
    EXPECT_EQ(Column(form.get(), 1, 1), QStringList{"100"});
    Script().answerFile(Fixture("single-number.txt"));
    Button(form.get(), "cmdImport")->click();
    EXPECT_EQ(Column(form.get(), 1, 1), QStringList{""});
    EXPECT_EQ(Text(form.get(), "lblVMD"), QString());
}

TEST_F(DropDistTest, InterpolatePutsTheClassesOnTheStandardOnes) {
    // Ten classes of a log-normal distribution: Dv0.5 200 µm.
    std::array<float, 10> d{}, f{};
    const double sigma = 0.5, median = 200;
    double prev = 0;
    for (int i = 0; i < 10; ++i) {
        const double lo = median * std::exp(sigma * (-2.5 + 0.5 * i)), hi = lo * std::exp(0.5 * sigma);
        d[i] = static_cast<float>(std::sqrt(lo * hi));
        const double c = 0.5 * std::erfc(-std::log(hi / median) / (sigma * std::sqrt(2.0)));
        f[i] = static_cast<float>(c - prev);
        prev = c;
    }
    // The first class took the lower tail; the last takes the upper one.
    f[9] += static_cast<float>(1 - prev);
    UD.DSD[0].NumDrop = 10;
    std::copy(d.begin(), d.end(), UD.DSD[0].Diam.begin());
    std::copy(f.begin(), f.end(), UD.DSD[0].Frac.begin());
    auto form = Open();
    const double before = LeadingNumber(Text(form.get(), "lblVMD"));
    Button(form.get(), "cmdInterpolate")->click();
    EXPECT_TRUE(Script().prompts().isEmpty()) << "the classes sum to one: no warning";
    std::array<float, 100> dd{}, ff{};
    int16_t n = 0;
    form->Grid()->GridToDistribution(n, dd, ff);
    EXPECT_GT(n, 10);
    double sum = 0;
    for (int i = 0; i < n; ++i) sum += ff[i];
    EXPECT_NEAR(sum, 1, 1e-5);
    EXPECT_NEAR(LeadingNumber(Text(form.get(), "lblVMD")), before, 0.02 * before);
    EXPECT_TRUE(Option(form.get(), 2)->isChecked());

    // Fractions summing to 0.8: the warning, then the result scaled to 1.
    for (int i = 0; i < 10; ++i) f[i] *= 0.8f;
    form->ArrayToGrid(10, d, f);
    Script().answer(MsgResult::OK);
    Button(form.get(), "cmdInterpolate")->click();
    ASSERT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].text, QStringLiteral("Warning! Fractions summed to 0.8; scaled to 1"));
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Information);
    form->Grid()->GridToDistribution(n, dd, ff);
    sum = 0;
    for (int i = 0; i < n; ++i) sum += ff[i];
    EXPECT_NEAR(sum, 1, 1e-5);

    // One class: the error, and the grid as it was.
    const float one[] = {250}, all[] = {1};
    form->ArrayToGrid(1, one, all);
    Script().answer(MsgResult::OK);
    Button(form.get(), "cmdInterpolate")->click();
    ASSERT_EQ(Script().prompts().size(), 2);
    EXPECT_EQ(Script().prompts()[1].text, QStringLiteral("Error! At least two classes are needed"));
    EXPECT_EQ(Script().prompts()[1].icon, MsgIcon::Critical);
    EXPECT_EQ(Column(form.get(), 1, 2), (QStringList{"250", ""}));
}

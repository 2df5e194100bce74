// The boundary and receptor tables of the spray block details window and
// their files, driven through the window's three openers.
#include <QKeyEvent>
#include <QTableWidget>
#include <QTemporaryDir>

#include "core/ui/clsEditGrid.h"
#include "support/FileBytes.h"
#include "toolbox/SprayBlockFiles.h"
#include "toolbox/ui/SprayBlockFixture.h"
#include "toolbox/ui/frmTBSBDTables.h"

namespace {

class SprayBlockTablesTest : public SprayBlockWindowTest {
protected:
    void SetUp() override {
        SprayBlockWindowTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString File(const QString& name, const QByteArray& bytes = {}) const {
        const QString path = m_dir.filePath(name);
        if (!bytes.isNull()) {
            EXPECT_TRUE(WriteFileBytes(path, bytes));
        }
        return path;
    }
    // Runs action on the table the opener shows, then presses finish
    // ("cmdOK", "cmdCancel", or "" to leave it to the action).
    void WithTable(const char* opener, const std::function<void(frmTBSBDTable*)>& action, const char* finish = "cmdOK") {
        bool seen = false;
        WhenModal([&](QWidget* modal) {
            auto* table = qobject_cast<frmTBSBDTable*>(modal);
            ASSERT_NE(table, nullptr);
            seen = true;
            action(table);
            if (*finish) Child<QPushButton>(table, QLatin1String(finish))->click();
        });
        Click(QLatin1String(opener));
        EXPECT_TRUE(seen);
    }
    static QString Cell(frmTBSBDTable* t, int row, int col) { return t->eg->TextMatrix(row, col); }
    static void Press(frmTBSBDTable* t, const char* button) { Child<QPushButton>(t, QLatin1String(button))->click(); }

    QTemporaryDir m_dir;
};

const QByteArray kDefaultBoundary = " 0  0 \r\n 100  0 \r\n 100  100 \r\n 0  100 \r\n";

}  // namespace

TEST_F(SprayBlockTablesTest, BoundaryTableShowsTheBlockAndExportsIt) {
    Open();
    const QString path = File(QStringLiteral("block.txt"));
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Spray Block Boundary"));
        EXPECT_EQ(t->grdTable->property("HelpContextID").toInt(), 1495);
        EXPECT_EQ(t->eg->Rows(), 101);
        EXPECT_EQ(Cell(t, 0, 1), QStringLiteral("Corner X (m)"));
        EXPECT_EQ(Cell(t, 0, 2), QStringLiteral("Corner Y (m)"));
        EXPECT_EQ(Cell(t, 3, 1), QStringLiteral("100"));
        EXPECT_EQ(Cell(t, 5, 1), QString());
        Script().answerFile(path);
        Press(t, "cmdExport");
    });
    EXPECT_EQ(ReadFileBytes(path), kDefaultBoundary);
    EXPECT_EQ(Script().prompts().size(), 1) << "no message";
}

TEST_F(SprayBlockTablesTest, EnglishUnitsShowFeetAndExportTheMetresBehind) {
    UseUnits(0);
    Open();
    const QString in = File(QStringLiteral("in.txt"), "# corners in metres\r\n\r\n10 0\r\n10.5, 20\r\n7\r\n-3\r\n\r\n\r\n");
    const QString out = File(QStringLiteral("out.txt"));
    WithTable("cmdACBound", [&](frmTBSBDTable* t) {
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Area Coverage Boundary"));
        EXPECT_EQ(t->grdTable->property("HelpContextID").toInt(), 1497);
        EXPECT_EQ(Cell(t, 0, 1), QStringLiteral("Corner X (ft)"));
        Script().answerFile(in);
        Press(t, "cmdImport");
        EXPECT_EQ(Cell(t, 1, 1), QStringLiteral("32.81"));
        EXPECT_EQ(Cell(t, 1, 2), QStringLiteral("0"));
        EXPECT_EQ(Cell(t, 3, 1), QStringLiteral("22.97"));
        EXPECT_EQ(Cell(t, 3, 2), QStringLiteral("-9.84"));
        EXPECT_EQ(Cell(t, 4, 1), QString());
        Script().answerFile(out);
        Press(t, "cmdExport");
    });
    // The numbers behind the table, not their rounded feet.
    EXPECT_EQ(ReadFileBytes(out), QByteArray(" 10  0 \r\n 10.5  20 \r\n 7 -3 \r\n"));
    const SprayBlockKeptInputs& k = frmTBSprayBlockDetails::Kept();
    ASSERT_EQ(k.NumAreaCorners, 3);
    EXPECT_FLOAT_EQ(k.AreaX[0], 10);
    EXPECT_FLOAT_EQ(k.AreaY[2], -3);
}

TEST_F(SprayBlockTablesTest, RecordFilesReadFreeFormat) {
    struct Case {
        const char* what;
        QByteArray text;
        bool ok;
        std::vector<float> x, y;
    };
    QByteArray hundred, hundredOne;
    for (int i = 0; i < 100; ++i) hundred += QByteArray::number(i) + " " + QByteArray::number(2 * i) + "\r\n";
    hundredOne = hundred + "1 1\r\n";
    std::vector<float> hx, hy;
    for (int i = 0; i < 100; ++i) {
        hx.push_back(float(i));
        hy.push_back(float(2 * i));
    }
    const std::vector<Case> cases = {
        {"100 records", hundred, true, hx, hy},
        {"101 records", hundredOne, false, {}, {}},
        {"commas", "1,2\r\n3 , 4\r\n", true, {1, 3}, {2, 4}},
        {"over lines", "1\r\n2 3\r\n4\r\n", true, {1, 3}, {2, 4}},
        {"comment and blank first", "# a block\r\n\r\n#\r\n.5 -6\r\n", true, {0.5f}, {-6}},
        {"blank lines after", "1 2\r\n\r\n   \r\n\r\n", true, {1}, {2}},
        {"no final line end", "1 2", true, {1}, {2}},
        {"LF only", "1 2\n3 4\n", true, {1, 3}, {2, 4}},
        {"incomplete record", "1 2\r\n3\r\n", false, {}, {}},
        {"comment after a record", "1 2\r\n# no\r\n", false, {}, {}},
        {"not a number", "1 x\r\n", false, {}, {}},
        {"nothing but comments", "# a\r\n\r\n", false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<float>> columns = {{99}};
        QString error;
        const bool ok = ReadSprayBlockRecords(File(QStringLiteral("r.txt"), c.text), 2, columns, error);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << error.toStdString();
        if (ok) {
            ASSERT_EQ(columns.size(), 2u) << c.what;
            EXPECT_EQ(columns[0], c.x) << c.what;
            EXPECT_EQ(columns[1], c.y) << c.what;
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.what;
            EXPECT_EQ(columns, (std::vector<std::vector<float>>{{99}})) << c.what << ": untouched";
        }
    }
    QString error;
    std::vector<std::vector<float>> columns;
    EXPECT_FALSE(ReadSprayBlockRecords(File(QStringLiteral("none.txt")) + "x", 2, columns, error));
}

TEST_F(SprayBlockTablesTest, AFailedImportReportsAndLeavesTheTable) {
    QByteArray text;
    for (int i = 0; i <= 100; ++i) text += QByteArray::number(i) + " 1\r\n";
    const QString path = File(QStringLiteral("big.txt"), text);
    Open();
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        Script().answerFile(path);
        Script().answer(MsgResult::OK);
        Press(t, "cmdImport");
        ASSERT_EQ(Script().prompts().size(), 2);
        EXPECT_TRUE(Script().prompts()[1].text.startsWith(QStringLiteral("Error importing file: ") + path + "\r\n"))
            << Script().prompts()[1].text.toStdString();
        EXPECT_EQ(Script().prompts()[1].icon, MsgIcon::Critical);
        EXPECT_EQ(Cell(t, 2, 1), QStringLiteral("100"));
        EXPECT_EQ(Cell(t, 5, 1), QString());
    });
    EXPECT_EQ(w->NumBlockCorners(), 4);
}

TEST_F(SprayBlockTablesTest, OkReadsTheRowsBackAndMakesTheGridStale) {
    Open();
    Click(QStringLiteral("cmdCalc"));
    ASSERT_TRUE(w->GridValid());
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        // Delete the second corner, then leave only an X in the fourth row.
        t->eg->SetCurrentCell(2, 1);
        Press(t, "cmdDelete");
        t->eg->SetTextMatrix(4, 1, QStringLiteral("50"));
    });
    EXPECT_FALSE(w->GridValid());
    ASSERT_EQ(w->NumBlockCorners(), 4);
    EXPECT_FLOAT_EQ(w->BlockX()[1], 100);
    EXPECT_FLOAT_EQ(w->BlockY()[1], 100);
    EXPECT_FLOAT_EQ(w->BlockX()[3], 50);
    EXPECT_FLOAT_EQ(w->BlockY()[3], 0);
}

TEST_F(SprayBlockTablesTest, CancelCloseBoxAndEscDiscardTheEdits) {
    const QString path = File(QStringLiteral("c.txt"), "1 1\r\n2 2\r\n3 1\r\n");
    Open();
    // Cancel after an import.
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        Script().answerFile(path);
        Press(t, "cmdImport");
        EXPECT_EQ(Cell(t, 1, 1), QStringLiteral("1"));
    }, "cmdCancel");
    // The close box, after an earlier OK.
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) { t->eg->SetTextMatrix(1, 1, QStringLiteral("5")); });
    EXPECT_FLOAT_EQ(w->BlockX()[0], 5);
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        t->eg->SetTextMatrix(1, 1, QStringLiteral("7"));
        t->close();
    }, "");
    EXPECT_FLOAT_EQ(w->BlockX()[0], 5);
    // Esc on the grid cancels; Esc in the cell editor restores the cell
    // and keeps the window.
    WithTable("cmdSBBound", [&](frmTBSBDTable* t) {
        t->eg->SetCurrentCell(1, 1);
        t->eg->EditCell();
        t->txtEditGrid->setText(QStringLiteral("9"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(t->txtEditGrid, &esc);
        EXPECT_TRUE(t->isVisible());
        EXPECT_EQ(Cell(t, 1, 1), QStringLiteral("5"));
        t->eg->SetTextMatrix(2, 1, QStringLiteral("8"));
        QKeyEvent esc2(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
        QApplication::sendEvent(t->grdTable, &esc2);
        EXPECT_FALSE(t->isVisible());
        EXPECT_TRUE(t->Cancelled);
    }, "");
    EXPECT_FLOAT_EQ(w->BlockX()[0], 5);
    EXPECT_FLOAT_EQ(w->BlockX()[1], 100);
}

TEST_F(SprayBlockTablesTest, ReceptorTableAndItsFile) {
    Open();
    const QString in = File(QStringLiteral("receptors.txt"),
                            "# type x y z nx ny nz size\r\n"
                            "0, 50, 50, 0, 0, 0, 1, 0\r\n"
                            "2.5 -20 10.25 1.5\r\n1 0 0 .02\r\n\r\n");
    const QString out = File(QStringLiteral("out.txt"));
    WithTable("cmdReceptors", [&](frmTBSBDTable* t) {
        EXPECT_EQ(t->windowTitle(), QStringLiteral("Discrete Receptors"));
        const char* headers[9] = {"Type",     "X Location (m)", "Y Location (m)", "Z Location (m)",      "X Normal",
                                  "Y Normal", "Z Normal",       "Size (cm)",      "Deposition (ozf/ft²)"};
        for (int c = 1; c <= 9; ++c) EXPECT_EQ(Cell(t, 0, c), QString::fromUtf8(headers[c - 1])) << c;
        Script().answerFile(in);
        Press(t, "cmdImport");
        EXPECT_EQ(Cell(t, 2, 1), QStringLiteral("2.5"));
        EXPECT_EQ(Cell(t, 2, 8), QStringLiteral("2"));  // 0.02 m in cm
        EXPECT_EQ(Cell(t, 2, 9), QString()) << "no deposits before a run";
        Script().answerFile(out);
        Press(t, "cmdExport");
    });
    EXPECT_EQ(ReadFileBytes(out), QByteArray(" 0  50  50  0  0  0  1  0 \r\n"
                                             " 2.5 -20  10.25  1.5  1  0  0  .02 \r\n"));
    const SprayBlockKeptInputs& k = frmTBSprayBlockDetails::Kept();
    ASSERT_EQ(k.NumReceptors, 2);
    EXPECT_FLOAT_EQ(k.ReceptorSize[1], 0.02f);
    EXPECT_FLOAT_EQ(k.ReceptorNormalX[1], 1);

    // After a run the table shows the deposits; an edit makes them stale.
    Click(QStringLiteral("cmdCalc"));
    ASSERT_TRUE(w->GridValid());
    WithTable("cmdReceptors", [&](frmTBSBDTable* t) {
        EXPECT_EQ(Cell(t, 1, 9), QStringLiteral("0.5"));
        EXPECT_EQ(Cell(t, 2, 9), QStringLiteral("1"));
        EXPECT_EQ(Cell(t, 3, 9), QString());
        t->eg->SetTextMatrix(2, 4, QStringLiteral("3"));
    });
    EXPECT_FALSE(w->GridValid());
    EXPECT_FLOAT_EQ(k.ReceptorZ[1], 3);
    WithTable("cmdReceptors", [&](frmTBSBDTable* t) { EXPECT_EQ(Cell(t, 1, 9), QString()); }, "cmdCancel");
}

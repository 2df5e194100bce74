// A text typed into a cell of a table of numbers that is not one number
// ("-19,5", "1O", "0,0583", "abc"), or a number the field behind its
// column cannot hold ("1e999", "40000" in a 16-bit column), stays in the
// cell as typed, is marked there once the edit ends, and OK refuses it
// naming the table, the row and the column: nothing is stored as the
// number the text begins with, nor as the largest number of the field.
// One number, with blanks around it, or nothing, is taken as before. Every
// table the user types numbers into is driven as a user drives it: a key
// on the cell opens its editor, the text is typed, Enter ends the edit,
// OK is clicked.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "core/text/Format.h"
#include "core/ui/TypedNumbers.h"
#include "core/ui/clsEditGrid.h"
#include "inputs/environment/ui/frmCanopy.h"
#include "inputs/environment/ui/frmDryDist.h"
#include "inputs/environment/ui/frmFlightLines.h"
#include "inputs/environment/ui/frmWindDetails.h"
#include "inputs/equipment/NozzleTestData.h"
#include "inputs/equipment/ui/DropSizeModelWindows.h"
#include "inputs/equipment/ui/frmDropDist.h"
#include "inputs/equipment/ui/frmNozzles.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"
#include "toolbox/ui/frmTBSBDTables.h"
#include "toolbox/ui/frmTBSprayBlockDetails.h"

namespace {

// One table of a window, the cell typed into, and what OK makes of it.
struct Table {
    const char* what;
    const char* grid;    // the table's name
    const char* named;   // the table as the refusal names it
    int row, col;        // the cell, counted from 0
    const char* column;  // its column as the refusal names it
    // The window, loaded from the records.
    std::function<QDialog*()> open;
    // Whether OK closed the window.
    std::function<bool(QDialog*)> closed;
    // The number OK stored from the cell (record units) and the unit kind
    // it is typed in.
    std::function<float(QDialog*)> stored;
    int16_t kind;
    // The cell's editor takes digits alone (the spray line repetitions).
    bool digitsOnly = false;
};

bool Accepted(QDialog* d) { return d->result() == QDialog::Accepted; }

// The boundary and receptor windows as the spray block details window
// sets them up: a grid of columns filled from its arrays.
QDialog* SprayBlockTable(frmTBSBDTable* form, const QString& title, const QStringList& headings) {
    form->setWindowTitle(title);
    clsEditGrid& eg = *form->eg;
    eg.Setup(form->grdTable, form->txtEditGrid, kSBMaxCorners);
    for (const QString& h : headings) eg.AddColumn(h);
    eg.Resize();
    const float column[] = {0, 100, 100, 0};
    for (int c = 1; c <= int(headings.size()); ++c) eg.ArrayToGrid(static_cast<int16_t>(c), 4, column, 2);
    return form;
}

float SprayBlockCell(QDialog* d, int col) {
    std::vector<float> values(kSBMaxCorners);
    int16_t n = 0;
    static_cast<frmTBSBDTable*>(d)->eg->GridToArray(static_cast<int16_t>(col), n, values, 2);
    return values[1];
}

class TypedCellsTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        Prefs.SuppressModelFeatureWarnings = -1;
        Prefs.UserLib = folder.file(QStringLiteral("userlib.db"));
        SetDropSizeModelWindows({});
        UD.Aircraft.SemiSpan = 7.5f;
        SetNozzles(UD.Nozzles, {{-3, 0, 0, 0}, {3.75f, 0.5f, 0.25f, 1}});
        for (DropSizeData* d : {&UD.DSD[0], &UD.DSD[1]}) {
            d->Source = 2;
            d->NumDrop = 3;
            d->Diam = {};
            d->Frac = {};
            d->Diam[0] = 100, d->Diam[1] = 200, d->Diam[2] = 400;
            d->Frac[0] = 0.25f, d->Frac[1] = 0.5f, d->Frac[2] = 0.25f;
        }
        UD.Control.SprayLines = 3;
        UD.Control.Reps = {};
        UD.Control.Reps[0] = UD.Control.Reps[1] = UD.Control.Reps[2] = 1;
        CanopyData& c = UD.Canopy;
        c.NumStories = 2;
        c.StoryHeight[0] = 5, c.StoryHeight[1] = 3;
        c.StoryDiam[0] = 2, c.StoryDiam[1] = 1;
        c.StoryProb[0] = 0.5f, c.StoryProb[1] = 0.25f;
        c.NumLAI = 2;
        c.LAIEnvHeight[0] = 1, c.LAIEnvHeight[1] = 2;
        c.LAIEnvCum[0] = 3, c.LAIEnvCum[1] = 1;
        c.LAISource = 1;
    }
    void TearDown() override {
        window.reset();
        SetDropSizeModelWindows(StandardDropSizeModelWindows());
        ScenarioTest::TearDown();
    }

    static std::vector<Table> Tables() {
        const auto canopy = [](int16_t type) {
            return [type]() -> QDialog* {
                UD.Canopy.Type = type;
                return new frmCanopy;
            };
        };
        return {
            {"nozzle layout", "grdNozzle", "Nozzles", 1, 0, "Hor (m)", [] { return new frmNozzles; }, Accepted,
             [](QDialog*) { return UD.Nozzles.Hor[1]; }, 2},
            {"drop size distribution", "grdDrop", "Drop Distribution", 1, 1, "Incremental Volume Fraction",
             [] {
                 auto* form = new frmDropDist;
                 form->DataToForm(0);
                 return form;
             },
             Accepted, [](QDialog*) { return UD.DSD[0].Frac[1]; }, kNoUnits},
            {"dry particle distribution", "grdDrop", "Equivalent Particle Distribution", 1, 1,
             "Incremental Volume Fraction",
             [] {
                 auto* form = new frmDryDist;
                 form->DataToForm(1);
                 return form;
             },
             Accepted, [](QDialog*) { return UD.DSD[1].Frac[1]; }, kNoUnits},
            {"wind table", "grdTable", "Wind Speed", 1, 1, "Wind Speed (m/s)",
             [] {
                 auto* form = new frmWindDetails;
                 form->AddWind(2, 3);
                 form->AddWind(5, 4);
                 return form;
             },
             Accepted,
             [](QDialog* d) {
                 float h = 0, s = 0;
                 static_cast<frmWindDetails*>(d)->GetWind(1, h, s);
                 return s;
             },
             6},
            {"spray line repetitions", "grdTable", "Spray Line Reps", 1, 0, "Reps", [] { return new frmFlightLines; },
             Accepted, [](QDialog*) { return float(UD.Control.Reps[1]); }, kNoUnits, true},
            {"story canopy", "grdStory", "Tree Envelope", 1, 0, "Tree Height (m)", canopy(1), Accepted,
             [](QDialog*) { return UD.Canopy.StoryHeight[1]; }, 2},
            {"LAI canopy", "grdLAI", "Leaf Area Index Envelope", 1, 1, "Cumulative LAI", canopy(2), Accepted,
             [](QDialog*) { return UD.Canopy.LAIEnvCum[1]; }, kNoUnits},
            {"spray block boundary", "grdTable", "Spray Block Boundary", 1, 1, "Corner Y (m)",
             [] {
                 return SprayBlockTable(new frmTBSBDBoundary, QStringLiteral("Spray Block Boundary"),
                                        {QStringLiteral("Corner X (m)"), QStringLiteral("Corner Y (m)")});
             },
             [](QDialog* d) { return !static_cast<frmTBSBDTable*>(d)->Cancelled; },
             [](QDialog* d) { return SprayBlockCell(d, 2); }, 2},
            {"discrete receptors", "grdTable", "Discrete Receptors", 1, 2, "Y Location (m)",
             [] {
                 return SprayBlockTable(new frmTBSBDReceptors, QStringLiteral("Discrete Receptors"),
                                        {QStringLiteral("Type"), QStringLiteral("X Location (m)"),
                                         QStringLiteral("Y Location (m)")});
             },
             [](QDialog* d) { return !static_cast<frmTBSBDTable*>(d)->Cancelled; },
             [](QDialog* d) { return SprayBlockCell(d, 3); }, 2},
        };
    }

    // The table's window, shown and active, so that focus moves as it
    // does for a user.
    QDialog* Open(const Table& t) {
        window.reset(t.open());
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window.get();
    }

    // Types text into the cell: a digit on the table opens its editor, the
    // editor's text is selected and erased, text is typed, Enter ends the
    // edit.
    static void TypeIntoCell(QTableWidget* grid, int row, int col, const QString& text) {
        grid->setFocus();
        grid->setCurrentCell(row, col);
        QTest::keyClicks(grid, QStringLiteral("0"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "the cell's editor is open";
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_FALSE(editor->isVisible()) << "the edit ended";
    }

    static void ClickOK(QDialog* d) { Child<QPushButton>(d, QStringLiteral("cmdOK"))->click(); }

    // Types typed into the table's cell and clicks OK: the text stays as
    // typed, marked with the boxes' tooltip; OK refuses it naming the
    // table, the row and the column, not a number or beyond the column's
    // type; the window stays with the cell current and nothing is stored.
    void ExpectRefused(const Table& t, const char* typed, bool beyond) {
        const NumberType type = t.digitsOnly ? NumberType::Whole16 : NumberType::Single;
        const QString text = QLatin1String(typed);
        Script().reset();
        QDialog* form = Open(t);
        auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
        const UserData before = UD;
        TypeIntoCell(grid, t.row, t.col, text);
        QTableWidgetItem* item = grid->item(t.row, t.col);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), text) << "the text stays as typed";
        EXPECT_TRUE(item->data(Qt::BackgroundRole).isValid()) << "marked once the edit ends";
        EXPECT_EQ(item->toolTip(), RefusalTip(text, type));

        Script().answer(MsgResult::OK);
        ClickOK(form);
        const QString name = QStringLiteral("%1 table, row %2, %3")
                                 .arg(QLatin1String(t.named))
                                 .arg(t.row + 1)
                                 .arg(QString::fromUtf8(t.column));
        EXPECT_EQ(Script().texts(),
                  QStringList{beyond ? BeyondRangeMessage(name, text, type) : NotANumberMessage(name, text)});
        if (!Script().prompts().isEmpty()) {
            EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
        }
        EXPECT_FALSE(t.closed(form)) << "the window stays";
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(grid->currentRow(), t.row) << "the cell named is current";
        EXPECT_EQ(grid->currentColumn(), t.col);
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(item->text(), text);
        EXPECT_TRUE(UD == before) << "nothing stored";
    }

    TempProgramFolder folder{QStringList{}};
    std::unique_ptr<QDialog> window;
};

bool Marked(const QTableWidgetItem* item) {
    return item && item->data(Qt::BackgroundRole).isValid() &&
           item->toolTip().contains(QLatin1String("not a number"), Qt::CaseInsensitive);
}

QString DigitsOf(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits += c;
    return digits;
}

}  // namespace

TEST_F(TypedCellsTest, ATextThatIsNotOneNumberIsMarkedAndRefusedByTableRowAndColumn) {
    for (const Table& t : Tables()) {
        for (const char* typed : {"-19,5", "1O", "0,0583", "abc"}) {
            SCOPED_TRACE(std::string(t.what) + ": " + typed);
            if (!t.digitsOnly) {
                ExpectRefused(t, typed, false);
                continue;
            }
            // Its editor never takes anything else: the cell holds the
            // number it shows, and OK stores that.
            Script().reset();
            QDialog* form = Open(t);
            auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
            TypeIntoCell(grid, t.row, t.col, QLatin1String(typed));
            QTableWidgetItem* item = grid->item(t.row, t.col);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->text(), DigitsOf(QLatin1String(typed)));
            EXPECT_FALSE(Marked(item));
            ClickOK(form);
            EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(t.stored(form), TypedWholeNumber(item->text()));
        }
    }
}

TEST_F(TypedCellsTest, OneNumberWithBlanksAroundOrNothingIsTaken) {
    for (const Table& t : Tables()) {
        for (const char* typed : {" 5 ", "1e3", ".5", "+2", "-0", ""}) {
            SCOPED_TRACE(std::string(t.what) + ": \"" + typed + "\"");
            Script().reset();
            QDialog* form = Open(t);
            auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
            TypeIntoCell(grid, t.row, t.col, QLatin1String(typed));
            const QString shown = grid->item(t.row, t.col) ? grid->item(t.row, t.col)->text() : QString();
            EXPECT_FALSE(Marked(grid->item(t.row, t.col)));
            ClickOK(form);
            EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(t.closed(form));
            const float expected = t.digitsOnly ? float(TypedWholeNumber(shown)) : TypedValue(shown, t.kind);
            EXPECT_EQ(t.stored(form), expected);
        }
    }
}

// The mark goes once the text is taken again, and OK then takes it.
TEST_F(TypedCellsTest, TheMarkGoesOnceTheCellIsMended) {
    for (const Table& t : Tables()) {
        if (t.digitsOnly) continue;
        SCOPED_TRACE(t.what);
        Script().reset();
        QDialog* form = Open(t);
        auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
        TypeIntoCell(grid, t.row, t.col, QStringLiteral("1O"));
        ASSERT_TRUE(Marked(grid->item(t.row, t.col)));
        if (QLatin1String(t.what) == QLatin1String("wind table")) SaveScreenshot(form, "typed-cell-marked.png");
        // From one refused text to another the tooltip says why.
        TypeIntoCell(grid, t.row, t.col, QStringLiteral("1e999"));
        EXPECT_EQ(grid->item(t.row, t.col)->toolTip(), RefusalTip(QStringLiteral("1e999"), NumberType::Single));
        TypeIntoCell(grid, t.row, t.col, QStringLiteral("10"));
        EXPECT_FALSE(Marked(grid->item(t.row, t.col)));
        EXPECT_EQ(grid->item(t.row, t.col)->toolTip(), QString());
        ClickOK(form);
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.closed(form));
        EXPECT_EQ(t.stored(form), TypedValue(QStringLiteral("10"), t.kind));
    }
}

// A table the window hides (another canopy type's) is not asked about on
// OK, and gives the canopy nothing from a text that is not a number: the
// canopy keeps the numbers the table last held.
TEST_F(TypedCellsTest, AHiddenTableKeepsTheNumbersItLastHeld) {
    const Table story = Tables()[5];
    ASSERT_EQ(QLatin1String(story.grid), QLatin1String("grdStory"));
    for (const char* typed : {"1O", "1e999"}) {
        SCOPED_TRACE(typed);
        Script().reset();
        UD.Canopy.Type = 1;
        UD.Canopy.CanopyHeight = 4;
        QDialog* form = Open(story);
        TypeIntoCell(Child<QTableWidget>(form, QStringLiteral("grdStory")), 1, 0, QLatin1String(typed));
        Child<QAbstractButton>(form, QStringLiteral("optCanType_3"))->click();
        ClickOK(form);
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(Accepted(form));
        EXPECT_EQ(UD.Canopy.Type, 3);
        EXPECT_EQ(UD.Canopy.NumStories, 2);
        EXPECT_EQ(UD.Canopy.StoryHeight[1], 3.0f) << "not the number the text begins with";
    }
}

// The other commands that read a table refuse the same, before anything
// else: Interpolate and Add Current of the drop size editor, Sort and
// Delete of the nozzle table, Export of a spray block table (before its
// file dialog).
TEST_F(TypedCellsTest, EveryOtherCommandThatReadsATableRefusesTheSame) {
    struct Case {
        size_t table;  // of Tables()
        const char* command;
    };
    const Case cases[] = {{1, "cmdInterpolate"}, {1, "cmdUserLibAdd"}, {0, "cmdSort"}, {0, "cmdDeleteTable"},
                          {7, "cmdExport"}};
    for (const Case& c : cases)
        for (const char* typed : {"0,0583", "1e999"}) {
            const Table t = Tables()[c.table];
            SCOPED_TRACE(std::string(t.what) + ", " + c.command + ": " + typed);
            Script().reset();
            QDialog* form = Open(t);
            auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
            TypeIntoCell(grid, t.row, t.col, QLatin1String(typed));
            const auto texts = [grid] {
                QStringList all;
                for (int r = 0; r < grid->rowCount(); ++r)
                    for (int col = 0; col < grid->columnCount(); ++col)
                        all << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
                return all;
            };
            const QStringList before = texts();
            Script().answer(MsgResult::OK);
            Child<QPushButton>(form, QLatin1String(c.command))->click();
            EXPECT_EQ(Script().texts().size(), 1) << Script().texts().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(
                Script().texts().value(0).startsWith(QLatin1String(t.named) + QStringLiteral(" table, row 2, ")))
                << Script().texts().value(0).toStdString();
            EXPECT_EQ(texts(), before) << "the table as it was";
            EXPECT_TRUE(form->isVisible());
        }
}

// Dv0.5 and the relative span of a distribution whose table holds a text
// it refuses would be another distribution's: they are blank
// until the cell is mended.
TEST_F(TypedCellsTest, TheDistributionStatisticsWaitForTheCell) {
    for (size_t i : {size_t(1), size_t(2)})
        for (const char* typed : {"0,5", "1e999"}) {
            const Table t = Tables()[i];
            SCOPED_TRACE(std::string(t.what) + ": " + typed);
            QDialog* form = Open(t);
            auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
            const QString vmd = Child<QLabel>(form, QStringLiteral("lblVMD"))->text();
            ASSERT_FALSE(vmd.isEmpty());
            TypeIntoCell(grid, t.row, t.col, QLatin1String(typed));
            EXPECT_EQ(Child<QLabel>(form, QStringLiteral("lblVMD"))->text(), QString());
            EXPECT_EQ(Child<QLabel>(form, QStringLiteral("lblRelSpan"))->text(), QString());
            TypeIntoCell(grid, t.row, t.col, QStringLiteral("0.5"));
            EXPECT_EQ(Child<QLabel>(form, QStringLiteral("lblVMD"))->text(), vmd) << "the distribution as it was";
            EXPECT_FALSE(Child<QLabel>(form, QStringLiteral("lblRelSpan"))->text().isEmpty());
        }
}

// A number the field behind a cell's column cannot hold ("1e999" and
// "3.5e38" in a single-precision column, "40000" in the 16-bit
// repetitions) is refused as a text that is not a number is, in the boxes'
// words: marked once the edit ends, refused by OK naming the table, the
// row, the column and what it can hold; nothing is stored as the largest
// number of the field.
TEST_F(TypedCellsTest, ANumberBeyondItsColumnsFieldIsRefused) {
    for (const Table& t : Tables()) {
        const std::vector<const char*> beyond = t.digitsOnly ? std::vector<const char*>{"40000", "99999"}
                                                             : std::vector<const char*>{"1e999", "3.5e38", "-1e39"};
        for (const char* typed : beyond) {
            SCOPED_TRACE(std::string(t.what) + ": " + typed);
            ExpectRefused(t, typed, true);
        }
    }
}

// The largest numbers the fields hold are taken as typed.
TEST_F(TypedCellsTest, TheLargestNumberOfTheFieldIsTaken) {
    for (const Table& t : Tables()) {
        const char* typed = t.digitsOnly ? "32767" : "3.40282e38";
        SCOPED_TRACE(std::string(t.what) + ": " + typed);
        Script().reset();
        QDialog* form = Open(t);
        auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
        TypeIntoCell(grid, t.row, t.col, QLatin1String(typed));
        EXPECT_FALSE(grid->item(t.row, t.col)->data(Qt::BackgroundRole).isValid());
        ClickOK(form);
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.closed(form));
        EXPECT_EQ(t.stored(form), TypedValue(QLatin1String(typed), t.kind));
    }
}

// A number a record holds is the record's, though its text in the user's
// units reads beyond the field (3e38 m is about 9.8e38 ft, shown "Inf"
// where the conversion is single-precision): the table shows it unmarked
// and OK keeps it.
TEST_F(TypedCellsTest, ARecordsNumberShownBeyondTheFieldIsKept) {
    UseUnits(0);
    const float far = 3e38f;
    UD.Nozzles.Hor[1] = far;
    UD.Canopy.StoryHeight[1] = far;
    for (size_t i : {size_t(0), size_t(5)}) {
        const Table t = Tables()[i];
        SCOPED_TRACE(t.what);
        Script().reset();
        QDialog* form = Open(t);
        auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
        QTableWidgetItem* item = grid->item(t.row, t.col);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(TypedNumberTakenAs(item->text(), NumberType::Single)) << item->text().toStdString();
        EXPECT_FALSE(item->data(Qt::BackgroundRole).isValid());
        ClickOK(form);
        EXPECT_TRUE(Script().texts().isEmpty()) << Script().texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(t.closed(form));
        EXPECT_EQ(t.stored(form), far);
    }
}

// A refused text stays as typed and marked when the window fills the table
// again for another reason: the nozzle table after Add, a distribution's
// column worked out anew from the other one, the repetitions after their
// optimisation is switched on and off. OK then refuses it.
TEST_F(TypedCellsTest, ARefusedTextSurvivesTheTableFilledAgain) {
    struct Case {
        const char* what;
        size_t table;  // of Tables()
        int row, col;
        const char* typed;
        std::function<void(QDialog*, QTableWidget*)> refill;
    };
    // A number typed into the other fraction column of the next row.
    const auto otherColumn = [](int col) {
        return [col](QDialog*, QTableWidget* grid) { TypeIntoCell(grid, 2, col, QStringLiteral("0.9")); };
    };
    const auto optimiseAndBack = [](QDialog* form, QTableWidget*) {
        auto* optimise = Child<QAbstractButton>(form, QStringLiteral("chkOptimize"));
        optimise->click();
        ASSERT_TRUE(optimise->isChecked());
        optimise->click();
    };
    const Case cases[] = {
        {"nozzles, Add", 0, 1, 1, "1e999",
         [](QDialog* form, QTableWidget*) { Child<QPushButton>(form, QStringLiteral("cmdAddTable"))->click(); }},
        {"drop sizes, incremental", 1, 1, 1, "1e999", otherColumn(2)},
        {"drop sizes, cumulative", 1, 1, 2, "0,5", otherColumn(1)},
        {"drop sizes, cumulative beyond", 1, 1, 2, "3.5e38", otherColumn(1)},
        {"dry particles, incremental", 2, 1, 1, "-1e39", otherColumn(2)},
        {"dry particles, cumulative", 2, 1, 2, "1O", otherColumn(1)},
        {"repetitions, optimised", 4, 1, 0, "99999", optimiseAndBack},
    };
    for (const Case& c : cases) {
        const Table t = Tables()[c.table];
        SCOPED_TRACE(c.what);
        Script().reset();
        QDialog* form = Open(t);
        auto* grid = Child<QTableWidget>(form, QLatin1String(t.grid));
        const UserData before = UD;
        TypeIntoCell(grid, c.row, c.col, QLatin1String(c.typed));
        c.refill(form, grid);
        QTableWidgetItem* item = grid->item(c.row, c.col);
        if (!item) {
            ADD_FAILURE() << "the cell is empty";
            continue;
        }
        EXPECT_EQ(item->text(), QLatin1String(c.typed));
        EXPECT_TRUE(item->data(Qt::BackgroundRole).isValid()) << "still marked";
        Script().answer(MsgResult::OK);
        ClickOK(form);
        EXPECT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts().value(0).contains(QStringLiteral("\"%1\"").arg(QLatin1String(c.typed))))
            << Script().texts().value(0).toStdString();
        EXPECT_FALSE(t.closed(form));
        EXPECT_TRUE(UD == before) << "nothing stored";
    }
}

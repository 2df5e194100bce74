#include <QLineEdit>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

#include "core/text/Units.h"
#include "core/ui/NumberBox.h"

namespace {

class NumberBoxTest : public ::testing::Test {
protected:
    void SetUp() override { m_system = GetUnitsSystem(); }
    void TearDown() override { SetUnitsSystem(m_system); }
    int16_t m_system = 0;
};

}  // namespace

TEST_F(NumberBoxTest, AShownNumberComesBackUntilTheTextChanges) {
    struct Case {
        const char* label;
        int16_t system;
        float held;
        int16_t kind;
        const char* shown;
    };
    const Case cases[] = {
        {"more decimals than shown", 1, 0.123456f, kNoUnits, "0.1235"},
        {"large", 1, 1234567.0f, kNoUnits, "1.23E+06"},
        {"metres as feet", 0, 7.62f, 2, "25"},
        {"speed in mph", 0, 53.6448f, 6, "120"},
        {"metric length", 1, 3.14159f, 2, "3.14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetUnitsSystem(c.system);
        QLineEdit box;
        EXPECT_TRUE(BoxEdited(&box));
        ShowNumber(&box, c.held, c.kind);
        EXPECT_EQ(box.text(), QString::fromLatin1(c.shown));
        EXPECT_FALSE(BoxEdited(&box));
        EXPECT_EQ(BoxNumber(&box, c.kind), c.held);
        // Typing the same text again is no edit.
        box.setText(QString::fromLatin1(c.shown));
        EXPECT_EQ(BoxNumber(&box, c.kind), c.held);
        // A changed text is read as typed, in the user's units.
        box.setText(QStringLiteral("2 units"));
        EXPECT_TRUE(BoxEdited(&box));
        EXPECT_EQ(BoxNumber(&box, c.kind), TypedValue(QStringLiteral("2"), c.kind));
    }
}

TEST_F(NumberBoxTest, ReadWithAnotherKindTheTextCounts) {
    SetUnitsSystem(0);
    QLineEdit box;
    ShowNumberAs(&box, 0.3048f, QStringLiteral("1.0"), 2);
    EXPECT_EQ(box.text(), QStringLiteral("1.0"));
    EXPECT_EQ(BoxNumber(&box, 2), 0.3048f);
    EXPECT_EQ(BoxNumber(&box, kNoUnits), 1.0f);
    // An empty box that no number was shown in reads 0.
    QLineEdit empty;
    EXPECT_EQ(BoxNumber(&empty), 0.0f);
}

TEST_F(NumberBoxTest, CellsKeepTheirNumberLikeBoxes) {
    SetUnitsSystem(1);
    QTableWidgetItem item;
    EXPECT_FALSE(HeldCellNumber(&item).has_value());
    EXPECT_FALSE(HeldCellNumber(nullptr).has_value());
    EXPECT_EQ(CellNumber(nullptr), 0.0f);
    SetCellNumber(&item, 0.0123456f, QStringLiteral("0.0123"));
    EXPECT_EQ(CellNumber(&item), 0.0123456f);
    EXPECT_FALSE(HeldCellNumber(&item, 2).has_value());
    item.setText(QStringLiteral("0.5x"));
    EXPECT_FALSE(HeldCellNumber(&item).has_value());
    EXPECT_EQ(CellNumber(&item), 0.5f);
}

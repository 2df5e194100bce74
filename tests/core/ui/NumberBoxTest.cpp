#include <QLineEdit>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

#include "core/text/Units.h"
#include "core/ui/NumberBox.h"
#include "core/ui/TypedNumbers.h"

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

// A switch of the unit system carries the quantity over: a number shown
// keeps its value (0.5 m shown as 1.64 ft is 0.5 m again, never 0.4999 m
// read back from its digits), a typed number is read in the system it was
// typed in, and what the box refuses, or nothing, stays as it is.
TEST_F(NumberBoxTest, AUnitSwitchCarriesTheQuantityOver) {
    struct Case {
        const char* text;
        int16_t kind;
        int16_t typedIn;
        const char* shown;  // in the other system
    };
    const Case cases[] = {
        {"10", 2, 1, "32.81"},        // 10 m in feet
        {"32.81", 2, 0, "10"},        // and back
        {" 63.613 ", 2, 1, "208.7"},  // blanks around a number
        {"5", 6, 1, "11.18"},         // 5 m/s in mph
        {"1.64", 2, 0, "0.4999"},     // typed feet are what they are
        // A text the box refuses is no quantity: it stays to be refused.
        {" 63.613 m", 2, 1, " 63.613 m"},
        {"1,5", 2, 1, "1,5"},
        {"abc", 2, 1, "abc"},
        {"1e999", 2, 1, "1e999"},
        {"3.5e38", 2, 0, "3.5e38"},
        {"", 2, 1, ""},  // nothing typed stays so
        {"   ", 2, 1, "   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetUnitsSystem(c.typedIn);
        QLineEdit box;
        box.setText(QString::fromUtf8(c.text));
        const float typed = TypedValue(box.text(), c.kind);
        SetUnitsSystem(1 - c.typedIn);
        ShowInCurrentUnits(&box, c.kind, c.typedIn);
        EXPECT_EQ(box.text(), QString::fromUtf8(c.shown));
        if (!BoxTakesText(&box) || box.text().trimmed().isEmpty()) continue;
        EXPECT_EQ(BoxNumber(&box, c.kind), typed) << "the number typed, not its digits in the other system";
        // And back: the text as typed, the same number.
        SetUnitsSystem(c.typedIn);
        ShowInCurrentUnits(&box, c.kind, 1 - c.typedIn);
        EXPECT_EQ(BoxNumber(&box, c.kind), typed);
        EXPECT_EQ(box.text(), FormatValue(LeadingNumber(QString::fromUtf8(c.text))));
    }

    // A number shown, switched back and forth.
    SetUnitsSystem(0);
    QLineEdit depth;
    ShowNumber(&depth, 0.5f, 2);
    ASSERT_EQ(depth.text(), QStringLiteral("1.64"));
    SetUnitsSystem(1);
    ShowInCurrentUnits(&depth, 2, 0);
    EXPECT_EQ(depth.text(), QStringLiteral("0.5"));
    SetUnitsSystem(0);
    ShowInCurrentUnits(&depth, 2, 1);
    EXPECT_EQ(depth.text(), QStringLiteral("1.64"));
    EXPECT_EQ(BoxNumber(&depth, 2), 0.5f);
    // Held in one system, read in another without a switch: the text counts.
    SetUnitsSystem(1);
    EXPECT_EQ(BoxNumber(&depth, 2), 1.64f);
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

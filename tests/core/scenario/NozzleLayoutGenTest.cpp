/*
 * Tests the regular nozzle row generator and the nozzle type usage counts. The generator takes
 * count, extent and spacing as texts, of which any two are needed, and writes evenly spaced
 * horizontal positions centred on zero into a NozzleLayout. Refusals and corrections show up as
 * boxes that Script() records. The fixture switches the global units system to 1, where the texts
 * read as metres, and restores the previous system afterwards.
 */
#include <gtest/gtest.h>

#include "core/scenario/NozzleLayoutGen.h"
#include "core/text/Units.h"
#include "support/ScriptedPrompts.h"

namespace {

constexpr float kSemiSpan = 7.4746f;

// A layout whose every entry is marked, to see what a call changes.
NozzleLayout marked() {
    // Source 2, type 2 in every slot, and 99, 98, 97 in the position arrays act as markers. A
    // generated layout must show Source 1 and zero Ver and Fwd, while untouched entries keep their
    // markers.
    NozzleLayout n;
    n.Source = 2;
    n.NumNozzles = 3;
    n.NozzleType.fill(2);
    n.Hor.fill(99);
    n.Ver.fill(98);
    n.Fwd.fill(97);
    return n;
}

class NozzleGenFixture : public ::testing::Test {
protected:
    void SetUp() override { m_system = GetUnitsSystem(); SetUnitsSystem(1); }
    void TearDown() override { SetUnitsSystem(m_system); }
    int16_t m_system = 0;
};

}  // namespace

TEST_F(NozzleGenFixture, RowsFromTwoValues) {
    struct Case {
        const char* what;
        const char* count;
        const char* extent;
        const char* spacing;
        int n;
        float first, last;  // m
        QStringList messages;
    };
    // Extent is a percent of twice the semispan. With extent 65 the width is 9.717 m, which is 41
    // spacings of 0.237 m, so 42 nozzles run to ±4.8585. Count 5 with extent 50 ends at ±3.7373;
    // count 4 with spacing 1 ends at ±1.5.
    const Case cases[] = {
        {"extent and spacing: the default layout", "", "65", "0.237", 42, -4.8585f, 4.8585f, {}},
        {"extent and count", "5", "50", "", 5, -3.7373f, 3.7373f, {}},
        {"count and spacing", "4", " ", "1", 4, -1.5f, 1.5f, {}},
        {"count 1 with an extent sits on the centre line", "1", "65", "", 1, 0, 0, {}},
        {"count 1 with a spacing sits on the centre line", "1", "", "0.5", 1, 0, 0, {}},
        {"count 0 becomes 1", "0", "", "0.5", 1, 0, 0, {QStringLiteral("Nozzles must be at least 1")}},
        {"no leading number is 0", "abc", "", "0.5", 1, 0, 0, {QStringLiteral("Nozzles must be at least 1")}},
        {"count above 60", "75", "", "0.1", 60, -2.95f, 2.95f,
         {QStringLiteral("Nozzles may not be greater than 60")}},
        {"negative texts count by magnitude", "-3", "-20", "", 3, -1.49492f, 1.49492f, {}},
        {"count rounds halves to even", "2.5", "", "1", 2, -0.5f, 0.5f, {}},
        {"too many for the spacing: extent shrinks to 29.5 spacings", "", "65", "0.01", 60, -0.295f, 0.295f,
         {QStringLiteral("This distribution requires more than 60 nozzles. The Extent will be reduced to match "
                         "this limit.")}},
    };
    for (const Case& c : cases) {
        Script().reset();
        // Queues one OK answer per expected box; the recorded texts are then compared with the
        // list exactly, order included.
        for (int i = 0; i < c.messages.size(); ++i) Script().answer(MsgResult::OK);
        NozzleLayout n = marked();
        ASSERT_TRUE(MakeRegularNozzles(n, kSemiSpan, QString::fromUtf8(c.count), QString::fromUtf8(c.extent),
                                       QString::fromUtf8(c.spacing)))
            << c.what;
        EXPECT_EQ(Script().texts(), c.messages) << c.what;
        for (const RecordedPrompt& p : Script().prompts()) {
            EXPECT_EQ(p.icon, MsgIcon::Information) << c.what;
            EXPECT_EQ(p.title, AppTitle());
        }
        ASSERT_EQ(n.NumNozzles, c.n) << c.what;
        EXPECT_EQ(n.Source, 1);
        EXPECT_NEAR(n.Hor[0], c.first, 2e-4) << c.what;
        EXPECT_NEAR(n.Hor[c.n - 1], c.last, 2e-4) << c.what;
        for (int i = 0; i < c.n; ++i) {
            EXPECT_EQ(n.Ver[i], 0.0f);
            EXPECT_EQ(n.Fwd[i], 0.0f);
            EXPECT_EQ(n.NozzleType[i], 2);  // slots stay as they were
            if (i > 0) {
                EXPECT_GT(n.Hor[i], n.Hor[i - 1]) << c.what;
            }
        }
        // Entries beyond the new count keep their old values.
        if (c.n < 60) {
            EXPECT_EQ(n.Hor[c.n], 99.0f) << c.what;
        }
    }
}

TEST_F(NozzleGenFixture, CentreNozzleIsExactlyZero) {
    NozzleLayout n = marked();
    // Three nozzles 0.3 apart put the middle one at -0.3 + 0.3, which must come out as exactly 0.
    ASSERT_TRUE(MakeRegularNozzles(n, kSemiSpan, QStringLiteral("3"), QString(), QStringLiteral("0.3")));
    EXPECT_EQ(n.Hor[1], 0.0f);
    // A centre that misses 0 by less than 1 mm is put on it.
    n = marked();
    // Semispan 10 with extent 10.00001 gives a width just over 2 m, so the spacing is just over 1
    // and the centre is a hair off zero; the snap moves it to 0.
    ASSERT_TRUE(MakeRegularNozzles(n, 10, QStringLiteral("3"), QStringLiteral("10.00001"), QString()));
    EXPECT_EQ(n.Hor[1], 0.0f);
    EXPECT_NEAR(n.Hor[2], 1.0f, 1e-5);
}

TEST_F(NozzleGenFixture, SpacingIsInTheDisplayUnits) {
    // With units system 0 the spacing text is in feet. 3.2808 ft is about 1 m, so two nozzles sit
    // at ±0.5 m.
    SetUnitsSystem(0);
    NozzleLayout n = marked();
    ASSERT_TRUE(MakeRegularNozzles(n, kSemiSpan, QStringLiteral("2"), QString(), QStringLiteral("3.2808 ft")));
    EXPECT_NEAR(n.Hor[0], -0.5f, 1e-6);
    EXPECT_NEAR(n.Hor[1], 0.5f, 1e-6);
}

TEST_F(NozzleGenFixture, RefusalsLeaveTheLayoutAlone) {
    struct Case { const char* count; const char* extent; const char* spacing; const char* message; };
    // Covers all three values given, fewer than two given, and a zero or unreadable extent or
    // spacing. Each must show one critical box and leave the layout equal to the saved copy.
    const Case cases[] = {
        {"5", "65", "0.2", "Only two values should be specified to generate a regular distribution."},
        {"5", "", "", "Two values are needed to generate a regular distribution."},
        {"", "", "", "Two values are needed to generate a regular distribution."},
        {"", "65", "0", "Enter positive Extent and Spacing."},
        {"", "0", "0.3", "Enter positive Extent and Spacing."},
        {"", "abc", "0.3", "Enter positive Extent and Spacing."},
    };
    for (const Case& c : cases) {
        Script().reset();
        Script().answer(MsgResult::OK);
        NozzleLayout n = marked();
        const NozzleLayout before = n;
        EXPECT_FALSE(MakeRegularNozzles(n, kSemiSpan, QString::fromUtf8(c.count), QString::fromUtf8(c.extent),
                                        QString::fromUtf8(c.spacing)));
        EXPECT_EQ(Script().texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Critical);
        EXPECT_TRUE(n == before) << c.message;
    }
    // A semispan of 0 makes any extent 0.
    Script().reset();
    Script().answer(MsgResult::OK);
    NozzleLayout n = marked();
    EXPECT_FALSE(MakeRegularNozzles(n, 0, QString(), QStringLiteral("65"), QStringLiteral("0.3")));
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Enter positive Extent and Spacing.")});
}

TEST(NozzleTypesUsedTest, SlotsOfTheUsedNozzles) {
    struct Case { std::vector<int16_t> types; int count; bool used[3]; };
    // Counts the distinct types among the first NumNozzles slots. For example, types 2, 1, 0, 1
    // give 3, and no nozzles give 0.
    const Case cases[] = {
        {{0, 0, 0}, 1, {true, false, false}},
        {{0, 2, 0}, 2, {true, false, true}},
        {{2, 1, 0, 1}, 3, {true, true, true}},
        {{}, 0, {false, false, false}},
    };
    for (const Case& c : cases) {
        UserData ud;
        ud.Nozzles.NozzleType.fill(1);  // beyond the count: not used
        ud.Nozzles.NumNozzles = static_cast<int16_t>(c.types.size());
        std::copy(c.types.begin(), c.types.end(), ud.Nozzles.NozzleType.begin());
        EXPECT_EQ(CountNozzleTypesUsed(ud), c.count);
        for (int16_t s = 0; s < 3; ++s) EXPECT_EQ(NozzleTypeUsed(ud, s), c.used[s]) << s;
    }
}

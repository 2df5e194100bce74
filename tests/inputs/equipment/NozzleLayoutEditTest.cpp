#include <gtest/gtest.h>

#include "core/scenario/UserData.h"
#include "inputs/equipment/NozzleLayoutEdit.h"
#include "inputs/equipment/NozzleTestData.h"

namespace {

// A layout of the nozzles, its other entries marked.
NozzleLayout Layout(std::initializer_list<TestNozzle> nozzles) {
    NozzleLayout l;
    l.Hor.fill(77);
    l.Ver.fill(78);
    l.Fwd.fill(79);
    l.NozzleType.fill(2);
    SetNozzles(l, nozzles);
    return l;
}

}  // namespace

TEST(NozzleLayoutEditTest, HalfSpanByApplicationMethod) {
    struct Case {
        const char* what;
        int16_t method, swathType;
        float swath, semiSpan, halfSpan;
    };
    const Case cases[] = {
        {"aerial: the semispan", 0, 0, 20, 7.62f, 7.62f},
        {"ground, swath in metres", 1, 0, 18.2882f, 7.62f, 9.1441f},
        {"ground, swath as 1.2 wingspans", 1, 1, 1.2f, 5, 6},
        {"ground, swath as a factor of the wingspan", 1, 2, 1.5f, 4, 6},
        {"another method has none", 2, 0, 20, 7.62f, 0},
    };
    for (const Case& c : cases) {
        UserData u;
        u.ApplicationMethod = c.method;
        u.Control.SwathWidthType = c.swathType;
        u.Control.SwathWidth = c.swath;
        u.Aircraft.SemiSpan = c.semiSpan;
        EXPECT_FLOAT_EQ(LayoutHalfSpan(u), c.halfSpan) << c.what;
    }
}

TEST(NozzleLayoutEditTest, ExtentsAndBoomLength) {
    struct Case {
        const char* what;
        NozzleLayout layout;
        float halfSpan, left, right;
    };
    const Case cases[] = {
        {"both sides", Layout({{-3, 0, 0, 0}, {0, 0, 0, 0}, {4.5f, 0, 0, 0}}), 7.5f, 40, 60},
        {"right side only: the left reads 0", Layout({{1.5f, 0, 0, 0}, {3, 0, 0, 0}}), 7.5f, 0, 40},
        {"beyond the span", Layout({{-9, 0, 0, 0}}), 7.5f, 120, 0},
        {"no half span measures nothing", Layout({{-3, 0, 0, 0}, {4.5f, 0, 0, 0}}), 0, 0, 0},
        {"a negative half span neither", Layout({{-3, 0, 0, 0}, {4.5f, 0, 0, 0}}), -2, 0, 0},
    };
    for (Case c : cases) {
        float left = -1, right = -1;
        c.layout.BoomLength = 55;
        LayoutExtents(c.layout, c.halfSpan, left, right);
        EXPECT_FLOAT_EQ(left, c.left) << c.what;
        EXPECT_FLOAT_EQ(right, c.right) << c.what;
        EXPECT_FLOAT_EQ(c.layout.BoomLength, std::max(c.left, c.right)) << c.what;
    }
}

TEST(NozzleLayoutEditTest, SortIsStableAndMovesWholeNozzles) {
    struct Case {
        const char* what;
        NozzleLayout layout;
        std::vector<TestNozzle> sorted;
    };
    const Case cases[] = {
        {"each nozzle keeps its Ver, Fwd and slot",
         Layout({{-1, 0.1f, 0.4f, 0}, {3, 0.2f, 0.5f, 1}, {2, 0.3f, 0.6f, 2}}),
         {{-1, 0.1f, 0.4f, 0}, {2, 0.3f, 0.6f, 2}, {3, 0.2f, 0.5f, 1}}},
        {"equal Hor keep their order",
         Layout({{2, 1, 0, 0}, {1, 2, 0, 1}, {2, 3, 0, 2}, {1, 4, 0, 0}, {2, 5, 0, 1}}),
         {{1, 2, 0, 1}, {1, 4, 0, 0}, {2, 1, 0, 0}, {2, 3, 0, 2}, {2, 5, 0, 1}}},
        {"one nozzle", Layout({{5, 1, 1, 1}}), {{5, 1, 1, 1}}},
    };
    for (Case c : cases) {
        const NozzleLayout before = c.layout;
        SortNozzlesByHor(c.layout);
        EXPECT_EQ(NozzlesOf(c.layout), c.sorted) << c.what;
        EXPECT_EQ(c.layout.Hor[c.layout.NumNozzles], 77) << c.what << ": entries beyond the count stay";
        EXPECT_EQ(c.layout.Source, before.Source) << c.what;
    }
}

TEST(NozzleLayoutEditTest, AppendStopsAtSixty) {
    NozzleLayout l = Layout({});
    l.NumNozzles = 59;
    ASSERT_TRUE(AppendNozzle(l));
    EXPECT_EQ(l.NumNozzles, 60);
    EXPECT_EQ(NozzlesOf(l).back(), (TestNozzle{0, 0, 0, 0})) << "a new nozzle sits at the boom reference in slot 0";
    const NozzleLayout full = l;
    EXPECT_FALSE(AppendNozzle(l));
    EXPECT_EQ(l, full);
}

TEST(NozzleLayoutEditTest, RemoveKeepsTheOthersInOrder) {
    const NozzleLayout five = Layout({{1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 0, 0, 0}, {5, 0, 0, 1}});
    struct Case {
        const char* what;
        QVector<int16_t> indices;
        bool removed;
        std::vector<float> hor;
    };
    const Case cases[] = {
        {"none selected", {}, false, {1, 2, 3, 4, 5}},
        {"every one", {4, 0, 3, 1, 2}, false, {1, 2, 3, 4, 5}},
        {"every one, with repeats and strays", {0, 1, 2, 3, 4, 4, 7, -1}, false, {1, 2, 3, 4, 5}},
        {"not contiguous, out of order", {3, 0, 1}, true, {3, 5}},
        {"the last", {4}, true, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        NozzleLayout l = five;
        EXPECT_EQ(RemoveNozzles(l, c.indices), c.removed) << c.what;
        std::vector<float> hor;
        for (const TestNozzle& n : NozzlesOf(l)) hor.push_back(n.hor);
        EXPECT_EQ(hor, c.hor) << c.what;
        if (!c.removed) { EXPECT_EQ(l, five) << c.what; }
    }
    NozzleLayout l = five;
    RemoveNozzles(l, {1, 3});
    EXPECT_EQ(NozzlesOf(l), (std::vector<TestNozzle>{{1, 0, 0, 0}, {3, 0, 0, 2}, {5, 0, 0, 1}})) << "slots go with their nozzles";
}

TEST(NozzleLayoutEditTest, StoreCopiesTheUsedNozzlesAndTheLayoutFields) {
    NozzleLayout edited = Layout({{1, 2, 3, 1}, {4, 5, 6, 2}});
    edited.Source = 1;
    edited.Reserved1 = 7;
    SetFixed(edited.Name, QStringLiteral("Edited"), kNameWidth);
    edited.NameLength = 6;
    edited.Reserved2 = 8.5f;
    edited.BoomLength = 61;
    NozzleLayout target = Layout({{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {-8, -8, -8, 1}});
    StoreLayout(edited, target);
    EXPECT_EQ(target.Source, 1);
    EXPECT_EQ(target.Reserved1, 7);
    EXPECT_EQ(target.Name, edited.Name);
    EXPECT_EQ(target.NameLength, 6);
    EXPECT_EQ(target.Reserved2, 8.5f);
    EXPECT_EQ(target.BoomLength, 61);
    EXPECT_EQ(NozzlesOf(target), (std::vector<TestNozzle>{{1, 2, 3, 1}, {4, 5, 6, 2}}));
    EXPECT_EQ(target.Hor[2], 9) << "entries beyond the count keep what the scenario had";
    EXPECT_EQ(target.Fwd[3], -8);
}

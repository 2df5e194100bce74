#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

#include "inputs/environment/draw/RepsChart.h"
#include "support/RecordingSurface.h"

namespace {

// The filled boxes drawn, left to right.
QList<RecordedBox> Bars(const RecordingSurface& s) {
    QList<RecordedBox> bars;
    for (const RecordedBox& b : s.boxes)
        if (b.filled) bars.append(b);
    std::sort(bars.begin(), bars.end(), [](const RecordedBox& a, const RecordedBox& b) { return a.x1 < b.x1; });
    return bars;
}

bool HasText(const RecordingSurface& s, const QString& text) {
    for (const RecordedText& t : s.texts)
        if (t.text == text) return true;
    return false;
}

}  // namespace

// One line: the axis runs from 1 at the left to 0 at the right and the bar
// stands in the middle third, as high as the axis' top.
TEST(RepsChartTest, OneLineIsOneBarInTheMiddleThird) {
    RecordingSurface s(400, 300);  // 6000 x 4500 twips: frame 500 .. 5500, 4000 .. 500
    const std::vector<int16_t> reps = {1};
    DrawRepsChart(s, reps);
    EXPECT_FLOAT_EQ(GraphState.Xmin, 1);
    EXPECT_FLOAT_EQ(GraphState.Xmax, 0);
    EXPECT_TRUE(HasText(s, QStringLiteral("1")));
    EXPECT_TRUE(HasText(s, QStringLiteral("0")));
    const QList<RecordedBox> bars = Bars(s);
    ASSERT_EQ(bars.size(), 1);
    const double third = 5000.0 / 3;
    EXPECT_NEAR(std::min(bars[0].x1, bars[0].x2), 500 + third, 1);
    EXPECT_NEAR(std::max(bars[0].x1, bars[0].x2), 500 + 2 * third, 1);
    EXPECT_NEAR(std::min(bars[0].y1, bars[0].y2), 500, 1);
    EXPECT_NEAR(std::max(bars[0].y1, bars[0].y2), 4000, 1);
    // In the picture: black in the middle, white in the side thirds.
    EXPECT_EQ(qGray(s.Image().pixel(200, 150)), 0);
    EXPECT_EQ(qGray(s.Image().pixel(80, 150)), 255);
    EXPECT_EQ(qGray(s.Image().pixel(320, 150)), 255);
}

// Line 1 nearest the right edge, the last line nearest the left; heights
// on the rounded vertical axis.
TEST(RepsChartTest, BarsStandInTheirSlots) {
    RecordingSurface s(400, 300);
    const std::vector<int16_t> reps = {4, 1, 2};
    DrawRepsChart(s, reps);
    EXPECT_FLOAT_EQ(GraphState.Xmin, 3);
    EXPECT_FLOAT_EQ(GraphState.Xmax, 1);
    EXPECT_FLOAT_EQ(GraphState.Ymin, 0);
    EXPECT_FLOAT_EQ(GraphState.Ymax, 4);
    // Lines 1, 2, 3 hold 4, 1, 2 repetitions.
    const QList<RecordedBox> bars = Bars(s);
    ASSERT_EQ(bars.size(), 3);
    // Seven slots of 5000 / 7 twips; the bars in slots 2, 4 and 6 from the
    // left hold lines 3, 2 and 1.
    const double slot = 5000.0 / 7;
    const double heights[] = {2, 1, 4};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(std::min(bars[k].x1, bars[k].x2), 500 + (2 * k + 1) * slot, 1) << k;
        EXPECT_NEAR(std::min(bars[k].y1, bars[k].y2), 4000 - heights[k] / 4 * 3500, 1) << k;
    }
}

TEST(RepsChartTest, NoRepetitionsGiveAnAxisFromZeroToOne) {
    RecordingSurface s(400, 300);
    const std::vector<int16_t> reps = {0, 0};
    DrawRepsChart(s, reps);
    EXPECT_FLOAT_EQ(GraphState.Ymin, 0);
    EXPECT_FLOAT_EQ(GraphState.Ymax, 1);
    EXPECT_TRUE(HasText(s, QStringLiteral("1")));
}

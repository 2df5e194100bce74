#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "core/scenario/UserData.h"
#include "inputs/environment/draw/CanopyPreview.h"

namespace {

QImage Draw(const CanopyData& c, bool* drawn = nullptr, QSize size = QSize(200, 200)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const bool d = DrawCanopyPreview(painter, size, c);
    if (drawn) *drawn = d;
    return image;
}

int Gray(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

// The darkest column of row y, or -1 when the row is all white.
int DarkestColumn(const QImage& image, int y) {
    int best = -1, darkest = 255;
    for (int x = 0; x < image.width(); ++x)
        if (Gray(image, x, y) < darkest) darkest = Gray(image, x, y), best = x;
    return best;
}

CanopyData Stories() {
    CanopyData c;
    c.Type = 1;
    c.NumStories = 2;
    c.StoryHeight[0] = 10, c.StoryDiam[0] = 4, c.StoryProb[0] = 0;
    c.StoryHeight[1] = 20, c.StoryDiam[1] = 2, c.StoryProb[1] = 0.5f;
    return c;
}

}  // namespace

// A square area and a tall envelope: the height fills 1/1.1 of the area,
// the boxes stand centred, the lower one from the ground to 10, the upper
// one from 10 to 20, shaded by their probability (0.5 x 255 to 128).
TEST(CanopyPreviewTest, StoriesStandAsShadedBoxes) {
    bool drawn = false;
    const QImage image = Draw(Stories(), &drawn);
    ASSERT_TRUE(drawn);
    // World 22 high and wide over 200 pixels: x = (w + 11) / 22 * 200,
    // y = (22 - h) / 22 * 200.
    EXPECT_EQ(Gray(image, 100, 160), 0);     // lower box
    EXPECT_EQ(Gray(image, 85, 190), 0);      // inside -2..2 (82..118)
    EXPECT_EQ(Gray(image, 78, 160), 255);    // outside it
    EXPECT_EQ(Gray(image, 100, 60), 128);    // upper box, 91..109 wide
    EXPECT_EQ(Gray(image, 88, 60), 255);
    EXPECT_EQ(Gray(image, 100, 12), 255);    // above 20 (y 18)
}

// A wide envelope is scaled by its diameter, and rows drawn in their order
// span from the previous row's height.
TEST(CanopyPreviewTest, WideEnvelopeAndRowsOutOfOrder) {
    CanopyData c = Stories();
    c.StoryDiam[0] = 40;  // 44 wide, 44 high over the square
    c.StoryHeight[1] = 5;  // drawn from 10 down to 5
    const QImage image = Draw(c);
    // y = (44 - h) / 44 * 200: 0 at 200, 5 at 177, 10 at 155.
    EXPECT_EQ(Gray(image, 10, 190), 0);
    EXPECT_EQ(Gray(image, 100, 165), 128);
    EXPECT_EQ(Gray(image, 100, 150), 255);
}

TEST(CanopyPreviewTest, LibraryProfileRunsFromTopLeftToBottomRight) {
    CanopyData c;
    c.Type = 2;
    c.LAISource = 2;
    c.B = 10;
    c.C = 1;
    bool drawn = false;
    const QImage image = Draw(c, &drawn, QSize(202, 201));
    ASSERT_TRUE(drawn);
    // Nearly straight: at half height (y 100) x = 0.5125 of the total, so
    // 0.5125 / 1.01 x 202 = 102.5 pixels.
    EXPECT_NEAR(DarkestColumn(image, 100), 102, 1);
    EXPECT_LE(DarkestColumn(image, 1), 2);
    EXPECT_NEAR(DarkestColumn(image, 199), 199, 2);
}

TEST(CanopyPreviewTest, UserEnvelopeAndTheCasesThatDrawNothing) {
    CanopyData c;
    c.Type = 2;
    c.LAISource = 1;
    c.NumLAI = 2;
    c.LAIEnvHeight[0] = 10, c.LAIEnvCum[0] = 0;
    c.LAIEnvHeight[1] = 0, c.LAIEnvCum[1] = 4;
    bool drawn = false;
    const QImage image = Draw(c, &drawn);
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(DarkestColumn(image, 100), 100, 1);

    struct Case {
        const char* what;
        void (*change)(CanopyData&);
    };
    const Case nothing[] = {
        {"one envelope row", [](CanopyData& d) { d.NumLAI = 1; }},
        {"no cumulative LAI", [](CanopyData& d) { d.LAIEnvCum[1] = 0; }},
        {"every height 0", [](CanopyData& d) { d.LAIEnvHeight[0] = 0; }},
        {"library profile with B 0", [](CanopyData& d) { d.LAISource = 2, d.B = 0, d.C = 1; }},
        {"height canopy", [](CanopyData& d) { d.Type = 3; }},
        {"no canopy", [](CanopyData& d) { d.Type = 0; }},
        {"story canopy without diameters", [](CanopyData& d) { d = Stories(), d.StoryDiam = {}; }},
        {"story canopy without rows", [](CanopyData& d) { d = Stories(), d.NumStories = 0; }},
    };
    for (const Case& n : nothing) {
        CanopyData d = c;
        n.change(d);
        const QImage blank = Draw(d, &drawn);
        EXPECT_FALSE(drawn) << n.what;
        EXPECT_EQ(DarkestColumn(blank, 100), -1) << n.what;
    }
}

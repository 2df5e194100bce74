// The stretches of a swath COV curve at or below a level, which Spray Block
// Statistics names under its answer: over the curve shapes runs give, and
// always ending where the engine's answer ends.
#include <gtest/gtest.h>

#include <cmath>

#include "calcengine/CovCurveShapes.h"
#include "tolmex32.h"
#include "toolbox/CovStretches.h"

namespace {

float EngineWidest(std::vector<float> width, std::vector<float> cov, std::vector<float> mean, float level) {
    int32_t n = static_cast<int32_t>(width.size()), kind = 0;
    float c = level, w = -7, m = -7;
    tqcov(&n, cov.data(), width.data(), mean.data(), &kind, &c, &w, &m);
    return w;
}

TEST(CovStretches, OverCurveShapesEndWhereTheEngineAnswers) {
    for (const CovCurveShape& c : CovCurveShapes()) {
        SCOPED_TRACE(c.shape);
        const std::vector<float> mean(c.width.size(), 0.5f);
        const auto s = CovStretches(static_cast<int>(c.width.size()), c.cov.data(), c.width.data(), mean.data(),
                                    c.level);
        ASSERT_EQ(s.size(), c.stretches.size());
        for (size_t i = 0; i < s.size(); ++i) {
            EXPECT_NEAR(s[i].from, c.stretches[i].from, 1e-4) << i;
            EXPECT_NEAR(s[i].to, c.stretches[i].to, 1e-4) << i;
            EXPECT_EQ(s[i].toEnd, i + 1 == s.size() && s[i].to == c.width.back()) << i;
        }
        const float widest = EngineWidest(c.width, c.cov, mean, c.level);
        if (c.widest >= 0) EXPECT_EQ(s.back().to, widest);
        else EXPECT_LT(widest, 0.0f);
    }
}

// Points the engine leaves out (a value that is not a finite number) and
// widths out of order are taken as the engine takes them.
TEST(CovStretches, TakeTheCurvesAsTheEngineDoes) {
    const float nan = std::nanf("");
    const std::vector<float> width{30, 10, 20, 25, 40, 50};
    const std::vector<float> cov{0.4f, 0.1f, 0.2f, nan, 0.25f, 0.6f};
    const std::vector<float> mean{0.66f, 2.0f, 1.0f, 0.8f, nan, 0.33f};
    const auto s = CovStretches(6, cov.data(), width.data(), mean.data(), 0.3f);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].from, 10.0f);
    EXPECT_NEAR(s[0].to, 25.0f, 1e-5);
    EXPECT_EQ(s[0].to, EngineWidest(width, cov, mean, 0.3f));
    EXPECT_TRUE(CovStretches(6, cov.data(), width.data(), mean.data(), nan).empty());
    EXPECT_TRUE(CovStretches(0, cov.data(), width.data(), mean.data(), 0.3f).empty());
}

}  // namespace

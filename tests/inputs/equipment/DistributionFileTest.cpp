#include <gtest/gtest.h>

#include <vector>

#include "inputs/equipment/DistributionFile.h"

namespace {

QString Fixture(const char* name) { return QStringLiteral(TOLMEX_FIXTURES "/dsd/") + QLatin1String(name); }

}  // namespace

TEST(DistributionFileTest, ReadsEveryKindOfTable) {
    struct Case {
        const char* file;
        std::vector<float> diam, frac;
    };
    const Case cases[] = {
        {"fractions.txt", {100, 200, 400}, {0.2f, 0.5f, 0.3f}},
        {"percentages.txt", {100, 200, 400}, {0.2f, 0.5f, 0.3f}},
        // Cumulative percentages: divided by 100, then differenced.
        {"cumulative-percent.txt", {100, 200, 400}, {0.1f, 0.5f, 0.4f}},
        // 1.1 is not above the limit: fractions, whose sum makes them cumulative.
        {"largest-1.1.txt", {50, 100}, {0.5f, 0.6f}},
        // A lone first number is the lower edge; the classes get the
        // geometric means of their edges.
        {"edges.txt", {14.1421f, 28.2843f, 56.5685f}, {0.2f, 0.5f, 0.3f}},
        {"single-number.txt", {}, {}},
        {"several-per-line.txt", {100, 200, 400}, {0.2f, 0.5f, 0.3f}},
        {"comments.txt", {100, 200, 400}, {0.2f, 0.5f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportedDistribution d;
        d.NumDrop = 77;
        QString error;
        ASSERT_TRUE(ReadDistributionFile(Fixture(c.file), kDropPercentLimit, d, error)) << error.toStdString();
        ASSERT_EQ(d.NumDrop, static_cast<int16_t>(c.diam.size()));
        for (size_t i = 0; i < c.diam.size(); ++i) {
            EXPECT_NEAR(d.Diam[i], c.diam[i], 1e-3) << i;
            EXPECT_NEAR(d.Frac[i], c.frac[i], 1e-6) << i;
        }
    }
}

TEST(DistributionFileTest, OneHundredPairsAtMost) {
    ImportedDistribution d;
    QString error;
    ASSERT_TRUE(ReadDistributionFile(Fixture("pairs-100.txt"), kDropPercentLimit, d, error));
    EXPECT_EQ(d.NumDrop, 100);
    EXPECT_EQ(d.Diam[99], 1000.0f);
    EXPECT_EQ(d.Frac[99], 0.01f);
}

TEST(DistributionFileTest, FailuresSayWhyAndLeaveTheResultAlone) {
    struct Case {
        const char* file;
        const char* reason;
    };
    const Case cases[] = {
        {"pairs-101.txt", "More than 100 pairs of diameter and fraction"},
        {"word.txt", "Line 2: \"half\" is not a number"},
        {"incomplete.txt", "The last diameter has no fraction"},
        {"only-comments.txt", "Input past end of file"},
        {"no-such-file.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ImportedDistribution d;
        d.NumDrop = 3;
        d.Diam[0] = 42;
        QString error;
        EXPECT_FALSE(ReadDistributionFile(Fixture(c.file), kDropPercentLimit, d, error));
        if (*c.reason) {
            EXPECT_EQ(error, QLatin1String(c.reason));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(d.NumDrop, 3);
        EXPECT_EQ(d.Diam[0], 42.0f);
    }
}

TEST(DistributionFileTest, TheDryLimitTakesFractionsAboveOneAsPercentages) {
    // The largest value 1.1: a fraction for drops, a percentage for particles.
    ImportedDistribution d;
    QString error;
    ASSERT_TRUE(ReadDistributionFile(Fixture("largest-1.1.txt"), kDryPercentLimit, d, error));
    ASSERT_EQ(d.NumDrop, 2);
    EXPECT_FLOAT_EQ(d.Frac[0], 0.005f);
    EXPECT_FLOAT_EQ(d.Frac[1], 0.011f);
}

#include <gtest/gtest.h>

#include "core/platform/Preferences.h"
#include "core/text/Format.h"
#include "core/text/Units.h"

namespace {

// Restores the unit system and the preferences a test changes.
class UnitsFixture : public ::testing::Test {
protected:
    void SetUp() override { m_prefs = Prefs; m_system = GetUnitsSystem(); }
    void TearDown() override { Prefs = m_prefs; SetUnitsSystem(m_system); }
    PreferenceData m_prefs;
    int16_t m_system = 0;
};

struct KindCase {
    int16_t kind;
    double english;  // display value of 1 held unit (20 for kind 8)
    const char* metricLabel;
    const char* englishLabel;
};

const KindCase kKinds[] = {
    {0, 1, "", ""},
    {1, 1, "%", "%"},
    {2, 3.2808, "m", "ft"},
    {3, 10.7636, "m\u00B2", "ft\u00B2"},
    {4, 2.471, "ha", "ac"},
    {5, 0.2642, "L", "gal"},
    {6, 1 / 0.44704, "m/s", "mph"},
    {7, 2.2055, "kg", "lbs"},
    {8, 68, "deg C", "deg F"},
    {9, 14.5038, "bar", "psig"},
    {10, 0.02953, "mb", "in hg"},
    {11, 2.2055 / 2.471, "kg/ha", "lb/ac"},
    {12, 0.2642 / 2.471, "L/ha", "gal/ac"},
    {13, 0.2642, "L/min", "gal/min"},
    {21, 264.2, "m\u00B3/s", "gal/s"},
    {22, 264.2 / 0.6214, "m\u00B3/s/km", "gal/s/mi"},
    {23, 39.37, "cm", "in"},
    {24, 0.3937, "cm", "in"},
    {25, 1 / 2.471, "stems/ha", "stems/ac"},
};

}  // namespace

TEST_F(UnitsFixture, EveryKindConvertsAndLabelsInBothSystems) {
    for (const KindCase& c : kKinds) {
        const double held = c.kind == 8 ? 20 : 1;
        EXPECT_FLOAT_EQ(ToUserUnitsIn(held, c.kind, 0), float(c.english)) << c.kind;
        EXPECT_FLOAT_EQ(ToUserUnitsIn(held, c.kind, 1), c.kind == 23 ? 100.0f : float(held)) << c.kind;
        EXPECT_FLOAT_EQ(FromUserUnitsIn(c.english, c.kind, 0), float(held)) << c.kind;
        EXPECT_EQ(UnitsLabelIn(c.kind, 1), QString::fromUtf8(c.metricLabel)) << c.kind;
        EXPECT_EQ(UnitsLabelIn(c.kind, 0), QString::fromUtf8(c.englishLabel)) << c.kind;
        // The round trip comes back to the held value up to float rounding.
        for (int16_t s : {0, 1})
            EXPECT_NEAR(FromUserUnitsIn(ToUserUnitsIn(123.456, c.kind, s), c.kind, s), 123.456, 123.456 * 1e-6)
                << c.kind << " " << s;
    }
}

TEST_F(UnitsFixture, ShownValuesOfTheDescribedExamples) {
    struct Case { double value; int16_t kind; int16_t system; const char* shown; const char* label; };
    const Case cases[] = {
        {10, 2, 0, "32.81", "ft"}, {10, 2, 1, "10", "m"}, {1.5, 23, 1, "150", "cm"},
        {1.5, 23, 0, "59.06", "in"}, {20, 8, 0, "68", "deg F"}, {1, 6, 0, "2.24", "mph"},
        {2.5, 24, 0, "0.9843", "in"}, {2.5, 24, 1, "2.5", "cm"},
    };
    for (const Case& c : cases) {
        SetUnitsSystem(c.system);
        EXPECT_EQ(FormatValue(ToUserUnits(c.value, c.kind)), QString::fromUtf8(c.shown)) << c.value << " " << c.kind;
        EXPECT_EQ(UnitsLabel(c.kind), QString::fromUtf8(c.label));
    }
    EXPECT_FLOAT_EQ(ToUserUnitsIn(10, 2, 0), 32.808f);
    EXPECT_FLOAT_EQ(ToUserUnitsIn(1.5, 23, 0), 59.055f);
    EXPECT_FLOAT_EQ(FromUserUnitsIn(68, 8, 0), 20.0f);
    EXPECT_NEAR(ToUserUnitsIn(1, 6, 0), 2.23694, 1e-5);
}

TEST_F(UnitsFixture, ArithmeticIsDoubleBetweenFloatRoundings) {
    // The input is first rounded to a float: 0.1 becomes 0.100000001490116...
    EXPECT_EQ(ToUserUnitsIn(0.1, 2, 0), float(double(0.1f) * 3.2808));
    EXPECT_EQ(FromUserUnitsIn(10, 2, 0), float(10.0 / 3.2808));
    // Temperature keeps its double input.
    EXPECT_EQ(ToUserUnitsIn(20.000000001, 8, 0), float(20.000000001 * 1.8 + 32));
    EXPECT_EQ(FromUserUnitsIn(68.1, 8, 0), float((68.1 - 32) * (5.0 / 9.0)));
    // An unchanged value also comes back as a float.
    EXPECT_EQ(ToUserUnitsIn(0.1, 2, 1), 0.1f);
}

TEST_F(UnitsFixture, UndefinedKindsAndSystemsPassValuesThrough) {
    for (int16_t kind : {14, 17, 20, -1, 26, 100}) {
        for (int16_t s : {0, 1}) {
            EXPECT_EQ(ToUserUnitsIn(7.5, kind, s), 7.5f) << kind;
            EXPECT_EQ(FromUserUnitsIn(7.5, kind, s), 7.5f) << kind;
            EXPECT_TRUE(UnitsLabelIn(kind, s).isEmpty()) << kind;
        }
    }
    for (const KindCase& c : kKinds) {
        EXPECT_EQ(ToUserUnitsIn(7.5, c.kind, 2), 7.5f);
        EXPECT_EQ(FromUserUnitsIn(7.5, c.kind, -1), 7.5f);
        EXPECT_TRUE(UnitsLabelIn(c.kind, 2).isEmpty());
    }
}

TEST_F(UnitsFixture, DepositionAndFluxLabels) {
    struct Case { int16_t fraction, num, den; const char* label; };
    const Case cases[] = {
        {0, 1, 0, "ozf/in\u00B2"}, {0, 5, 5, "g/ha"}, {0, 5, 7, "g/"}, {0, 8, 4, "\u00B5g/m\u00B2"},
        {0, 10, 0, "/in\u00B2"}, {0, 0, 3, "drops/cm\u00B2"}, {1, 5, 5, "Fraction of Applied"},
    };
    Prefs = PreferenceData{};
    EXPECT_EQ(DepUnitsLabel(), QStringLiteral("ozf/in\u00B2"));
    EXPECT_EQ(FluxUnitsLabel(), QStringLiteral("ozf/in\u00B2"));
    for (const Case& c : cases) {
        Prefs.DepUnitsFraction = c.fraction;
        Prefs.DepUnitsNum = c.num;
        Prefs.DepUnitsDen = c.den;
        Prefs.FluxUnitsFraction = 0;
        Prefs.FluxUnitsNum = 2;
        Prefs.FluxUnitsDen = 2;
        EXPECT_EQ(DepUnitsLabel(), QString::fromUtf8(c.label));
        EXPECT_EQ(FluxUnitsLabel(), QStringLiteral("gal/ac"));
        Prefs.FluxUnitsFraction = c.fraction;
        Prefs.FluxUnitsNum = c.num;
        Prefs.FluxUnitsDen = c.den;
        EXPECT_EQ(FluxUnitsLabel(), QString::fromUtf8(c.label));
    }
}

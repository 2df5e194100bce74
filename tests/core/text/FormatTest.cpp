#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

#include "core/text/Format.h"

TEST(FormatValueTest, AcrossItsThresholds) {
    struct Case { double value; const char* text; };
    const Case cases[] = {
        {5, "5"}, {0, "0"}, {-12, "-12"}, {0.5, "0.5"}, {3.14159, "3.14"}, {0.123456, "0.1235"},
        {-2.5, "-2.5"}, {1234567, "1.23E+06"}, {0.00005, "5.00E-05"}, {0.00002, "2.00E-05"},
        {999999.9999, "1000000"},      // the upper bound itself is not scientific
        {1000000, "1.00E+06"}, {0.0001, "0.0001"}, {-0.00005, "-5.00E-05"},
        {0.99999, "1"},                // rounds up to a whole number: no trailing point
        {1.005, "1.01"},               // half away from zero on the decimal digits
        {-0.00001234, "-1.23E-05"}, {2.5e-300, "2.50E-300"},
        {32.808f, "32.81"}, {0.1f, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatValue(c.value), QString::fromUtf8(c.text)) << c.value;
}

// The deposition box's six decimals at every magnitude: the text reads
// back to the value's first three digits, and never to 0.
TEST(FormatFixedOrValueTest, ThreeDigitsAtEveryMagnitude) {
    for (int e = -10; e <= 4; ++e) {
        for (double mantissa : {1.23456, -4.56789, 9.87654}) {
            const double v = mantissa * std::pow(10.0, e);
            const QString text = FormatFixedOrValue(v, QStringLiteral("#####0.######"));
            EXPECT_NEAR(LeadingNumber(text), v, std::fabs(v) * 0.005) << v << " " << text.toStdString();
        }
    }
}

TEST(FormatFixedOrValueTest, KeepsThePatternWhereItShowsTheValue) {
    struct Case { double value; const char* pattern; const char* text; };
    const Case cases[] = {
        {0.00585f, "#####0.######", "0.00585"}, {0.000123456, "#####0.######", "0.000123"},
        {0.0000123456, "#####0.######", "1.23E-05"}, {5e-9f, "#####0.######", "5.00E-09"},
        {-2.5e-7, "#####0.######", "-2.50E-07"},
        {0.000001f, "#####0.######", "0.000001"},  // reads back to the float
        {12, "#####0.######", "12"}, {0, "#####0.######", "0"}, {1234567.5, "#####0.######", "1234567.5"},
        {1.0012, "0.##", "1"},                     // 1.00: three digits, the zeros dropped
        {0.0123, "0.00", "0.0123"},                // as FormatValue shows it
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixedOrValue(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " '" << c.pattern << "'";
}

TEST(FormatTest, PatternFamilies) {
    struct Case { double value; const char* pattern; const char* text; };
    const Case cases[] = {
        {8.26, "#0.00", "8.26"}, {0.5, "#0.00", "0.50"}, {-3, "#0.00", "-3.00"},
        {1.005, "0.00", "1.01"}, {2.675, "0.00", "2.68"}, {12.3, "0.0000", "12.3000"},
        {0.5, "#.00", ".50"}, {3, "#.00", "3.00"}, {0, "##.##", "."},
        {5, "#####0.##", "5."}, {0.12345, "#####0.####", "0.1235"},
        {3.14159, "0000.0000", "0003.1416"}, {1.5, "0.000", "1.500"},
        {1234567, "#,##0.00", "1,234,567.00"}, {0.256, "0%", "26%"},
        {-0.001, "0.00", "0.00"},  // no minus on a zero
        {0.000123, "0.000E+00", "1.230E-04"}, {9.9996, "0.000E+00", "1.000E+01"},
        {0, "0.000E+00", "0.000E+00"}, {123456, "0.000000E+00", "1.234560E+05"},
        {-1234567, "Scientific", "-1.23E+06"}, {1.5, "0.0E-00", "1.5E00"}, {0.015, "0.0E-0", "1.5E-2"},
        {7, "Fixed", "7.00"}, {7, "\"x=\"0", "x=7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

// A point no decimal follows is dropped; decimals the pattern shows stay.
TEST(FormatTest, NoTrailingPoint) {
    struct Case { double value; const char* pattern; const char* text; };
    const Case cases[] = {
        {12, "#####0.######", "12"}, {0, "#####0.######", "0"}, {0.25, "#####0.######", "0.25"},
        {-3, "0.##", "-3"}, {5, "0.00", "5.00"}, {1234567, "#,##0.#", "1,234,567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNoTrailingPoint(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.value << " " << c.pattern;
}

TEST(FormatTest, PointWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatValue(3.25), QStringLiteral("3.25"));
    EXPECT_EQ(Format(1234.5, QStringLiteral("0.00")), QStringLiteral("1234.50"));
    EXPECT_DOUBLE_EQ(LeadingNumber(QStringLiteral("3.25")), 3.25);
    QLocale::setDefault(saved);
}

// The value read, and whether there was a number to read at all (a text
// without one reads as 0 too).
TEST(LeadingNumberTest, Cases) {
    struct Case { const char* text; double value; bool begins; };
    const Case cases[] = {
        {"", 0, false}, {"abc", 0, false}, {"  12.5 m", 12.5, true}, {"\t-3", -3, true}, {"+4", 4, true},
        {"1 2", 12, true}, {"1.5E3", 1500, true}, {"1.5e-2x", 0.015, true}, {"1.5E", 1.5, true},
        {"1.5E+", 1.5, true}, {"2.", 2, true}, {".5", 0.5, true}, {"-.5", -0.5, true}, {".", 0, false},
        {"-", 0, false}, {"1,5", 1, true}, {"12abc", 12, true}, {"0x10", 0, true}, {"- 7", -7, true},
        {"3.4.5", 3.4, true}, {"1e2e3", 100, true}, {"m 0.02", 0, false}, {"0.02 m", 0.02, true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
        EXPECT_EQ(BeginsWithNumber(QString::fromUtf8(c.text)), c.begins) << c.text;
    }
    EXPECT_TRUE(std::isinf(LeadingNumber(QStringLiteral("1e999"))));
}

// A box "holds a number" only when nothing but the number is in it.
TEST(IsNumericTest, Cases) {
    struct Case { const char* text; bool numeric; };
    const Case cases[] = {
        {"12", true}, {"  -5 ", true}, {"\t0", true}, {"+4.25", true}, {"3.", true}, {"-.5", true},
        {"1.5E3", true}, {"2e-2", true}, {"", false}, {"   ", false}, {"abc", false}, {"12abc", false},
        {".", false}, {"-", false}, {"1 2", false}, {"1,5", false}, {"1.5E", false}, {"3.4.5", false},
        // Digits LeadingNumber would not read, and a line break after the number.
        {"\u0661\u0662", false}, {"\uFF11", false}, {"12\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
}

TEST(TruncateTextTest, Cases) {
    struct Case { const char* text; int16_t max; const char* result; };
    const Case cases[] = {
        {"  abcdefgh ", 5, "ab..."}, {"abc", 5, "abc"}, {"abcdef", 3, "abc"}, {"abcdef", 0, ""},
        {"abcdef", 6, "abcdef"}, {"abcdef", 4, "a..."}, {"abcdef", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TruncateText(QString::fromUtf8(c.text), c.max), QString::fromUtf8(c.result)) << c.text << c.max;
}

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "core/text/NumberForm.h"
#include "core/text/TextLines.h"

TEST(FileNumberTest, WritesTheNumberForm) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {30.48f, " 30.48 "},
        {30, " 30 "},
        {-2.5f, "-2.5 "},
        {0, " 0 "},
        {-0.0f, " 0 "},
        {0.5f, " 0.5 "},
        {4.137f, " 4.137 "},
        {18.2882f, " 18.2882 "},
        {1234567, " 1234567 "},
        {12345678, " 1.234568E+07 "},
        {-98765432, "-9.876543E+07 "},
        {0.0001f, " 0.0001 "},
        {0.00001f, " 1E-05 "},
        {-1.5e-7f, "-1.5E-07 "},
        {1.0f / 3.0f, " 0.3333333 "},
        {2.0f / 3.0f, " 0.6666667 "},
        {9.9999999e6f, " 1E+07 "},
        {1e20f, " 1E+20 "},
        {std::numeric_limits<float>::denorm_min(), " 1E-45 "},  // the shortest text that reads back
        // What a file cannot hold still gives a number that reads.
        {std::numeric_limits<float>::infinity(), " 3.402823E+38 "},
        {-std::numeric_limits<float>::infinity(), "-3.402823E+38 "},
        {std::numeric_limits<float>::quiet_NaN(), " 0 "},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNumber(c.value).toStdString(), c.text) << c.value;

    EXPECT_EQ(FileNumber(8), QStringLiteral(" 8 "));
    EXPECT_EQ(FileNumber(0), QStringLiteral(" 0 "));
    EXPECT_EQ(FileNumber(-32768), QStringLiteral("-32768 "));
}

TEST(FileNumberTest, ReadsTheFreeFormatForms) {
    struct Case { const char* token; NumberRead result; float value; };
    const Case cases[] = {
        {"30.48", NumberRead::Ok, 30.48f},
        {"-.5", NumberRead::Ok, -0.5f},
        {"+5.", NumberRead::Ok, 5},
        {"5E-1", NumberRead::Ok, 0.5f},
        {"5e+1", NumberRead::Ok, 50},
        {"2.5D2", NumberRead::Ok, 250},
        {"", NumberRead::Ok, 0},
        {"1E-60", NumberRead::Ok, 0},
        {"1.401298E-45", NumberRead::Ok, std::numeric_limits<float>::denorm_min()},
        {"3.402823E+38", NumberRead::Ok, 3.402823e38f},
        {"1E+39", NumberRead::OutOfRange, 0},
        {"abc", NumberRead::NotANumber, 0},
        {"5x", NumberRead::NotANumber, 0},
        {".", NumberRead::NotANumber, 0},
        {"E5", NumberRead::NotANumber, 0},
        {"5E", NumberRead::NotANumber, 0},
        {"inf", NumberRead::NotANumber, 0},
        {"nan", NumberRead::NotANumber, 0},
        {"0x10", NumberRead::NotANumber, 0},
    };
    for (const Case& c : cases) {
        float v = -1;
        EXPECT_EQ(ParseFileFloat(QString::fromLatin1(c.token), v), c.result) << c.token;
        if (c.result == NumberRead::Ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }

    struct IntCase { const char* token; NumberRead result; int16_t value; };
    const IntCase ints[] = {
        {"8", NumberRead::Ok, 8},     {"-32768", NumberRead::Ok, -32768}, {"2.5", NumberRead::Ok, 2},
        {"3.5", NumberRead::Ok, 4},   {"-0.4", NumberRead::Ok, 0},        {"1E3", NumberRead::Ok, 1000},
        {"32768", NumberRead::OutOfRange, 0}, {"1E9", NumberRead::OutOfRange, 0},
        {"eight", NumberRead::NotANumber, 0},
    };
    for (const IntCase& c : ints) {
        int16_t v = -1;
        EXPECT_EQ(ParseFileInteger(QString::fromLatin1(c.token), v), c.result) << c.token;
        if (c.result == NumberRead::Ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
}

// The general form: the file's number without its blanks.
TEST(FileNumberTest, GeneralNumberIsTheFileFormWithoutBlanks) {
    struct Case { float value; const char* text; };
    const Case cases[] = {
        {0.5f, "0.5"},       {100, "100"},         {9.75f, "9.75"},          {0.4f, "0.4"},
        {-1, "-1"},          {0, "0"},             {-0.0f, "0"},             {1234567, "1234567"},
        {12345678, "1.234568E+07"},               {-98765432, "-9.876543E+07"}, {0.0001f, "0.0001"},
        {0.00001f, "1E-05"}, {-1.5e-7f, "-1.5E-07"}, {1.0f / 3.0f, "0.3333333"}, {1e20f, "1E+20"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralNumber(c.value).toStdString(), c.text) << c.value;
}

// Any float: its text has at most 7 significant digits, reads back to the
// same float whenever some 7-digit decimal does, and writing what was read
// gives the same text.
TEST(FileNumberTest, WrittenFloatsReadBackAndRewriteTheSame) {
    std::mt19937 rng(20240517);
    std::uniform_int_distribution<uint32_t> bits;
    std::uniform_int_distribution<int> mantissa(1000000, 9999999);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 200000; ++i) {
        const float f = std::bit_cast<float>(bits(rng));
        if (!std::isfinite(f)) continue;
        const QString text = FileNumber(f);
        float back = 0;
        ASSERT_EQ(ParseFileFloat(QStringView(text).trimmed(), back), NumberRead::Ok) << text.toStdString();
        ASSERT_EQ(FileNumber(back), text) << f;
        QString digits = text.trimmed();
        digits = digits.left(digits.indexOf(QLatin1Char('E')) < 0 ? digits.size() : digits.indexOf(QLatin1Char('E')));
        digits.remove(QLatin1Char('-')).remove(QLatin1Char('.'));
        while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        ASSERT_LE(digits.size(), 7) << text.toStdString();

        // A float that came from a 7-digit decimal comes back exactly.
        const QString decimal = QStringLiteral("%1E%2").arg(mantissa(rng)).arg(exponent(rng));
        float g = 0;
        ASSERT_EQ(ParseFileFloat(decimal, g), NumberRead::Ok);
        float gBack = 0;
        ASSERT_EQ(ParseFileFloat(QStringView(FileNumber(g)).trimmed(), gBack), NumberRead::Ok);
        ASSERT_EQ(gBack, g) << decimal.toStdString() << " written as " << FileNumber(g).toStdString();
    }
}

TEST(TextLinesTest, NextLineWalksTheCrLfLines) {
    struct Case { const char* text; std::vector<std::string> lines; };
    const Case cases[] = {
        {"one\r\ntwo\r\nthree", {"one", "two", "three"}},
        {"", {""}},
        {"one\r\n", {"one", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"lone\rreturn\nand feed", {"lone\rreturn\nand feed"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        std::vector<std::string> lines;
        int position = 1;
        do {
            lines.push_back(NextLine(text, position).toStdString());
        } while (position != 0 && lines.size() < 10);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(CountLines(text), static_cast<int>(c.lines.size())) << c.text;
    }
    int beyond = 5;
    EXPECT_EQ(NextLine(QStringLiteral("abc"), beyond), QString());
    EXPECT_EQ(beyond, 0);
}

TEST(TextLinesTest, EveryLineBreakBecomesCrLf) {
    EXPECT_EQ(WithCrLf(QStringLiteral("a\nb\rc\r\nd\n\re")), QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne"));
    EXPECT_EQ(WithCrLf(QStringLiteral("end\r")), QStringLiteral("end\r\n"));
}

/*
 * Checks three text helpers: InsertSorted, which puts a value into an ascending array in place and
 * raises its count; OpenSkipComments, which opens a text file under given limits and leaves the
 * reader at the first line that is neither a '#' comment nor blank; and the CP1252 conversions in
 * both directions.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "core/text/Common.h"
#include "core/platform/Cp1252.h"

TEST(InsertSortedTest, Cases) {
    struct Case { std::vector<float> before; float value; std::vector<float> after; };
    const Case cases[] = {
        {{1, 2, 3}, 2.5f, {1, 2, 2.5f, 3}},
        {{1, 2, 3}, 5, {1, 2, 3, 5}},
        {{1, 2, 3}, 0, {0, 1, 2, 3}},
        {{}, 0, {0}},
        {{1, 2, 2, 3}, 2, {1, 2, 2, 2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<float> values(c.before);
        // InsertSorted writes one slot past the old count, so the vector gets that free slot
        // before the call.
        values.resize(c.before.size() + 1);
        int16_t count = int16_t(c.before.size());
        // A value equal to an existing one goes after it, so {1, 2, 2, 3} with 2 gives three 2s
        // before the 3; an empty array gives one entry.
        InsertSorted(c.value, count, values.data());
        EXPECT_EQ(count, int16_t(c.after.size()));
        EXPECT_EQ(values, c.after);
    }
}

TEST(InsertSortedTest, EqualValueGoesBehindItsTwin) {
    // Two values that compare equal but differ in sign of zero show the order.
    float values[4] = {1.0f, 0.0f, 3.0f, 0.0f};
    values[1] = 2.0f;
    // Only the first three slots hold values; the fourth is the room the insert needs.
    int16_t count = 3;
    InsertSorted(2.0f, count, values);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(values[1], 2.0f);
    EXPECT_EQ(values[2], 2.0f);
    EXPECT_EQ(values[3], 3.0f);
}

namespace {
const TextLimits kLimits = TextImportLimits(3, 1);

// Writes the bytes as given, with no line-end conversion, and returns the full path.
QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& content) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}
}  // namespace

TEST(OpenSkipCommentsTest, SkipsLeadingCommentsAndBlanks) {
    QTemporaryDir dir;
    TextFileReader r;
    // The comment line and the empty line before the data are skipped, and reading starts at the
    // first data line.
    ASSERT_TRUE(OpenSkipComments(WriteFile(dir, "a.txt", "# comment\r\n\r\n1.0\r\n2.0\r\n3.0\r\n"), kLimits, r));
    EXPECT_EQ(r.readLine(), QStringLiteral("1.0"));
    EXPECT_EQ(r.readLine(), QStringLiteral("2.0"));

    // Only lines before the first data line are skipped.
    ASSERT_TRUE(OpenSkipComments(WriteFile(dir, "b.txt", "5 6\n# later comment\n"), kLimits, r));
    EXPECT_EQ(r.readLine(), QStringLiteral("5 6"));

    // A '#' after blanks makes a data line.
    ASSERT_TRUE(OpenSkipComments(WriteFile(dir, "c.txt", "#c\n   # data\n"), kLimits, r));
    EXPECT_EQ(r.readLine(), QStringLiteral("   # data"));
}

TEST(OpenSkipCommentsTest, OnlyCommentsOrMissingFileFail) {
    QTemporaryDir dir;
    TextFileReader r;
    QString error;
    // A file of only comments, empty lines and blank-only lines has no data line, so opening fails
    // and sets error.
    EXPECT_FALSE(OpenSkipComments(WriteFile(dir, "d.txt", "# a\n\n  \n"), kLimits, r, &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(OpenSkipComments(dir.filePath(QStringLiteral("none.txt")), kLimits, r, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Cp1252Test, RoundTripAndSubstitute) {
    const QString text = QStringLiteral("µm 20 °C € “q” ©");
    const QByteArray bytes = ToCp1252(text);
    // Each character becomes exactly one byte.
    EXPECT_EQ(bytes.size(), text.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(0)), 0xB5);
    EXPECT_EQ(FromCp1252(bytes), text);
    // A character with no CP1252 byte becomes '?'.
    EXPECT_EQ(ToCp1252(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
}

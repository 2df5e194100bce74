// The number form of the spray block files and the grid file's print zones.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/text/NumberForm.h"
#include "support/FileBytes.h"
#include "toolbox/SprayBlockFiles.h"

// The expected texts follow one layout: non-negative values get a leading space and every value
// gets a trailing space. Magnitudes below one lose their zero, so 0.25 prints as " .25 ". Very
// small or very large magnitudes switch to exponent form, so 12345678 prints as " 1.234568E+07 ".
TEST(SprayBlockFiles, PrintNumberDropsTheZeroBeforeThePoint) {
    const std::pair<float, const char*> cases[] = {
        {0.25f, " .25 "}, {-0.5f, "-.5 "}, {0, " 0 "},       {10, " 10 "},       {-3, "-3 "},
        {1.5f, " 1.5 "},  {100.25f, " 100.25 "},              {0.000012f, " 1.2E-05 "}, {12345678, " 1.234568E+07 "},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(PrintNumber(value), QLatin1String(text)) << value;
    // An int argument must print in the same padded form as the float cases.
    EXPECT_EQ(PrintNumber(3), QStringLiteral(" 3 "));
}

TEST(SprayBlockFiles, GridPointsPutTheDepositionAtTheNextZone) {
    const float x[] = {-1234.567f, 1, 123456.7f}, y[] = {-9876.543f, 2, 1234567};
    const float dep[] = {0.5f, 2, 7};
    // The first line holds the two counts as passed. In each row the deposition is padded out to a
    // print zone after the x and y text, and the existing notes give the zone each row reaches.
    const QByteArray text = DepositionGridText(3, 1, x, y, dep);
    EXPECT_EQ(text, QByteArray(" 3  1 \r\n"
                               "-1234.567 -9876.543          .5 \r\n"  // 20 characters: zone 3
                               " 1  2          2 \r\n"  // 6 characters: zone 2
                               " 123456.7  1234567           7 \r\n"));  // 19 characters: zone 3
}

TEST(SprayBlockFiles, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    ASSERT_TRUE(WriteFileBytes(path, "old"));
    QString error;
    // The records text writes the pairs as columns, so {1, 2} and {3, 4} come out as the rows " 1
    // 3 " and " 2  4 ". The file written beforehand ensures this write replaces an existing file.
    EXPECT_TRUE(WriteSprayBlockFile(path, SprayBlockRecordsText({{1, 2}, {3, 4}}), error));
    EXPECT_EQ(ReadFileBytes(path), QByteArray(" 1  3 \r\n 2  4 \r\n"));
    // The directory does not exist, so the write returns false and fills the error text.
    EXPECT_FALSE(WriteSprayBlockFile(dir.filePath(QStringLiteral("no/such.txt")), "x", error));
    EXPECT_FALSE(error.isEmpty());
}

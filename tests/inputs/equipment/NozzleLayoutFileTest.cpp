#include <gtest/gtest.h>

#include "inputs/equipment/NozzleLayoutFile.h"
#include "inputs/equipment/NozzleTestData.h"

namespace {

// n records "h,0,0" from -4.8585 m at 0.237 m, CR LF ended.
QByteArray Records(int n) {
    QByteArray out;
    for (int i = 0; i < n; ++i) out += QByteArray::number(-4.8585 + 0.237 * i, 'g', 6) + ",0,0\r\n";
    return out;
}

// A layout whose every entry is marked, to see what a read changes.
NozzleLayout Marked() {
    NozzleLayout l;
    l.Source = 2;
    l.NumNozzles = 3;
    l.NozzleType.fill(2);
    l.Hor.fill(99);
    l.Ver.fill(98);
    l.Fwd.fill(97);
    l.BoomLength = 44;
    return l;
}

}  // namespace

TEST(NozzleLayoutFileTest, ReadsRecordsInAnyFreeFormat) {
    struct Case {
        const char* what;
        QByteArray content;
        int n;
        float hor0, ver0, fwd0, horLast;
    };
    const Case cases[] = {
        {"comments and a blank line, then 42 records", "# nozzles\r\n#  metres\r\n\r\n" + Records(42), 42, -4.8585f,
         0, 0, 4.8585f},
        {"numbers one per line", "1.5\r\n-0.25\r\n0.75\r\n-2\r\n0\r\n1E-1\r\n", 2, 1.5f, -0.25f, 0.75f, -2},
        {"blanks and tabs between, LF line ends", "  1.5 -0.25\t0.75\n-2   0 , 0.1\n", 2, 1.5f, -0.25f, 0.75f, -2},
        {"a record over two lines", "1.5,-0.25\n0.75,-2,0,0.1\n", 2, 1.5f, -0.25f, 0.75f, -2},
        {"an empty field between commas reads 0", "1.5,,0.75\n", 1, 1.5f, 0, 0.75f, 1.5f},
        {"a trailing comma ends its field", "1.5,-0.25,0.75,\n-2,0,0.1,\n", 2, 1.5f, -0.25f, 0.75f, -2},
        {"blank lines after the last record end the file", "1,2,3\r\n\r\n   \r\n\r\n", 1, 1, 2, 3, 1},
        {"sixty records", Records(60), 60, -4.8585f, 0, 0, float(-4.8585 + 0.237 * 59)},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        NozzleLayout l = Marked();
        QString error;
        ASSERT_TRUE(ReadNozzleLayoutFile(LayoutFile(dir, c.content), l, error)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(l.NumNozzles, c.n) << c.what;
        EXPECT_FLOAT_EQ(l.Hor[0], c.hor0) << c.what;
        EXPECT_FLOAT_EQ(l.Ver[0], c.ver0) << c.what;
        EXPECT_FLOAT_EQ(l.Fwd[0], c.fwd0) << c.what;
        EXPECT_FLOAT_EQ(l.Hor[c.n - 1], c.horLast) << c.what;
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(l.NozzleType[i], 0) << c.what << ": nozzle " << i;
        if (c.n < kMaxNozzles) {
            EXPECT_EQ(l.NozzleType[c.n], 2) << c.what << ": entries beyond the records stay";
            EXPECT_EQ(l.Hor[c.n], 99) << c.what;
        }
        EXPECT_EQ(l.Source, 2) << c.what << ": the caller marks the source";
        EXPECT_EQ(l.BoomLength, 44) << c.what;
    }
}

TEST(NozzleLayoutFileTest, AFaultyFileLeavesTheLayoutAlone) {
    struct Case {
        const char* what;
        QByteArray content;
        const char* error;
    };
    const Case cases[] = {
        {"a comment after the first record", "1,0,0\r\n# more\r\n2,0,0\r\n", "Line 2: \"#\" is not a number"},
        {"text where a number belongs", "1,0,0\r\n2,zero,0\r\n", "Line 2: \"zero\" is not a number"},
        {"a number beyond the range", "1,0,1E+60\r\n", "Line 1: 1E+60 is out of range"},
        {"ends in the middle of a record", "1,0,0\r\n2,0\r\n", "The file ends in the middle of the position of nozzle 2."},
        {"61 records", Records(61), "The file holds more than 60 nozzles."},
        {"nothing but comments and blank lines", "# only\r\n\r\n", "Input past end of file"},
        {"an empty file", "", "Input past end of file"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        NozzleLayout l = Marked();
        QString error;
        EXPECT_FALSE(ReadNozzleLayoutFile(LayoutFile(dir, c.content), l, error)) << c.what;
        EXPECT_EQ(error, QLatin1String(c.error)) << c.what;
        EXPECT_EQ(l, Marked()) << c.what;
    }

    QTemporaryDir dir;
    NozzleLayout l = Marked();
    QString error;
    EXPECT_FALSE(ReadNozzleLayoutFile(dir.filePath(QStringLiteral("missing.txt")), l, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(l, Marked());
}

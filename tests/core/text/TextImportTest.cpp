// The text imports (nozzle positions, drop size distributions, spray block
// boundaries and receptors) share one reader: what is not a regular file is
// refused as it is opened, a file larger than its format can hold before it
// is read, a line longer than any the format needs where it stands; the
// largest legal file of each format is still read.
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/text/Common.h"
#include "inputs/equipment/DistributionFile.h"
#include "inputs/equipment/NozzleLayoutFile.h"
#include "toolbox/SprayBlockFiles.h"

namespace {

struct Import {
    const char* what;
    int records, numbers;  // the most the format holds
    // Reads path; false with the reason in error. Whatever it fills on
    // success is thrown away; on failure the target must be unchanged.
    std::function<bool(const QString& path, QString& error)> read;
};

bool ReadLayout(const QString& path, QString& error) {
    NozzleLayout layout;
    layout.NumNozzles = 7;
    layout.Hor.fill(99);
    const bool ok = ReadNozzleLayoutFile(path, layout, error);
    if (!ok) {
        EXPECT_TRUE(layout.NumNozzles == 7 && layout.Hor[0] == 99) << "a refused import changes nothing";
    }
    return ok;
}

bool ReadDistribution(const QString& path, QString& error) {
    ImportedDistribution d;
    d.NumDrop = 7;
    const bool ok = ReadDistributionFile(path, kDropPercentLimit, d, error);
    if (!ok) {
        EXPECT_EQ(d.NumDrop, 7) << "a refused import changes nothing";
    }
    return ok;
}

bool ReadRecords(const QString& path, int fields, QString& error) {
    std::vector<std::vector<float>> columns{{7.0f}};
    const bool ok = ReadSprayBlockRecords(path, fields, columns, error);
    if (!ok) {
        EXPECT_EQ(columns, (std::vector<std::vector<float>>{{7.0f}})) << "a refused import changes nothing";
    }
    return ok;
}

const Import kImports[] = {
    {"nozzle layout", kMaxNozzles, 3, ReadLayout},
    {"drop size distribution", kMaxDropClasses, 2, ReadDistribution},
    {"spray block boundary", kSprayBlockMaxRecords, kBoundaryFields,
     [](const QString& p, QString& e) { return ReadRecords(p, kBoundaryFields, e); }},
    {"receptors", kSprayBlockMaxRecords, kReceptorFields,
     [](const QString& p, QString& e) { return ReadRecords(p, kReceptorFields, e); }},
};

class TextImportTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString Write(const QString& name, const QByteArray& bytes) const {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
};

// The largest file a format can hold: a header of comment lines filling the
// room for them, then every record with every number written at length.
QByteArray LargestLegal(int records, int numbers) {
    QByteArray text;
    const QByteArray comment = "# " + QByteArray(96, 'c') + "\r\n";
    while (text.size() + comment.size() <= 64 * 1024) text += comment;
    for (int r = 0; r < records; ++r) {
        for (int n = 0; n < numbers; ++n) {
            // 38 characters and ", ": the most a number has room for.
            const QByteArray number = QByteArray::number(10 + r) + "." + QByteArray(35, '1');
            text += number.left(38) + (n + 1 < numbers ? ", " : "");
        }
        text += "\r\n";
    }
    return text;
}

TEST_F(TextImportTest, WhatIsNoImportFileIsRefusedAtOnce) {
    const QString fifo = dir.filePath(QStringLiteral("pipe.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // 100 MB that take no disk: refused by its size, not read.
    const QString huge = Write(QStringLiteral("huge.txt"), "1,2,3\r\n");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), 100 << 20), 0);
    // A single line longer than any the formats need, in a file of legal size.
    const QString longLine = Write(QStringLiteral("line.txt"), "# " + QByteArray(33000, 'x') + "\r\n1,2,3\r\n");
    QTemporaryDir folder(dir.filePath(QStringLiteral("folder-XXXXXX")));

    struct Hostile {
        QString path;
        QString reason;  // the start of the message
    };
    const Hostile files[] = {
        {fifo, QStringLiteral("Not a regular file")},
        {QStringLiteral("/dev/zero"), QStringLiteral("Not a regular file")},
        {folder.path(), QStringLiteral("Is a directory")},
        {huge, QStringLiteral("File too large")},
        {longLine, QStringLiteral("Line 1 is longer than ")},
    };
    for (const Import& import : kImports)
        for (const Hostile& h : files) {
            SCOPED_TRACE(std::string(import.what) + ": " + h.path.toStdString());
            QString error;
            QElapsedTimer clock;
            clock.start();
            EXPECT_FALSE(import.read(h.path, error));
            EXPECT_LT(clock.elapsed(), 1000) << "neither waited on nor read through";
            EXPECT_TRUE(error.startsWith(h.reason)) << error.toStdString();
        }
}

TEST_F(TextImportTest, TheLargestLegalFileOfEachFormatIsRead) {
    for (const Import& import : kImports) {
        SCOPED_TRACE(import.what);
        const QByteArray text = LargestLegal(import.records, import.numbers);
        const TextLimits limits = TextImportLimits(import.records, import.numbers);
        ASSERT_LE(text.size(), limits.maxBytes);
        ASSERT_GT(text.size(), 64 * 1024) << "the fixture reaches near the limit";
        QString error;
        EXPECT_TRUE(import.read(Write(QStringLiteral("largest.txt"), text), error)) << error.toStdString();
        // One number more than the format holds is refused by its count.
        const QByteArray more = LargestLegal(import.records + 1, import.numbers);
        EXPECT_FALSE(import.read(Write(QStringLiteral("more.txt"), more), error));
    }
}

}  // namespace

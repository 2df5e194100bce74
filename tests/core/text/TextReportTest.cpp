#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/text/TextReport.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
}  // namespace

TEST(TextReportFileTest, SingleBytesAndAClosingLineEnd) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.txt"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older and much longer file that must not show through");
    old.close();
    ASSERT_TRUE(WriteTextReportFile(path, QStringLiteral("< 141 \u00B5m:\r\nend\r\n")));
    EXPECT_EQ(readAll(path), QByteArray("< 141 \xB5m:\r\nend\r\n\r\n"));
}

TEST(TextReportFileTest, FailureLeavesTheOldFileAndIsReported) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(WriteTextReportFile(dir.filePath(QStringLiteral("missing/r.txt")), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());

    // The save command names the file and the reason; a cancelled dialog and
    // a declined replacement write nothing.
    const QString bad = dir.filePath(QStringLiteral("missing/r.txt"));
    Script().answerFile(bad);
    Script().answer(MsgResult::OK);
    int built = 0;
    EXPECT_FALSE(SaveTextReportCommand([&] { ++built; return QStringLiteral("x"); }));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error writing file: ") + bad + QLatin1Char('\r')))
        << Script().texts().at(0).toStdString();
    EXPECT_GT(Script().texts().at(0).size(), (QStringLiteral("Error writing file: ") + bad + QLatin1Char('\r')).size());
    EXPECT_EQ(Script().titles().at(0), QStringLiteral("VARNOLT"));

    Script().reset();
    Script().answerFile(QString());
    EXPECT_FALSE(SaveTextReportCommand([&] { ++built; return QStringLiteral("x"); }));

    const QString existing = dir.filePath(QStringLiteral("keep.txt"));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    Script().answerFile(existing);
    Script().answer(MsgResult::No);
    EXPECT_FALSE(SaveTextReportCommand([&] { ++built; return QStringLiteral("x"); }));
    EXPECT_EQ(readAll(existing), QByteArray("keep"));
    EXPECT_EQ(built, 1) << "the text is built only for a write";
}

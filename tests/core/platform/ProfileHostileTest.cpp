// A settings file far beyond what the program writes (megabytes of
// sections, keys and long lines, twins of its own sections, millions of one
// kind of line): start-up and every save read it in time and memory linear
// in its size, take the first match as always, keep every line they do not
// change, and never make it too big to be read again.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "results/PlotSettings.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"

namespace {

// Sections of short filler keys, most lines a few bytes long, and now and
// then a line of 64 KiB.
QByteArray Filler(int sections, int from) {
    QByteArray out;
    const QByteArray longText(64 * 1024, 'w');
    for (int i = from; i < from + sections; ++i) {
        out += "[Filler " + QByteArray::number(i) + "]\n";
        for (int k = 0; k < 2000; ++k) out += "k" + QByteArray::number(k) + "=" + QByteArray::number(k % 7) + '\n';
        if (i % 20 == 0) out += "Long=" + longText + "\n" + longText + "\n";
        out += "\n";
    }
    return out;
}

constexpr qsizetype kReadLimit = qsizetype(16) << 20;

// line(0), line(1), ... for as long as they fit in size bytes.
QByteArray Lines(qsizetype size, const std::function<QByteArray(int)>& line) {
    QByteArray out;
    out.reserve(size);
    for (int i = 0;; ++i) {
        const QByteArray next = line(i);
        if (out.size() + next.size() > size) return out;
        out += next;
    }
}

QByteArray BlankLine(int) { return "\r\n"; }

// A field of /proc/self/status ("VmRSS", "VmHWM") in kilobytes, or -1.
qint64 StatusKilobytes(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name)) return line.mid(name.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Start-up's reads and a plot settings save in a child process, which
// reports what it read, whether the save was made, and the most memory it
// held beyond what it started with, in kilobytes.
QString StartUpAndSaveInChild() {
    const ChildResult r = RunInChild([](QString& report) {
        {
            QFile peak(QStringLiteral("/proc/self/clear_refs"));
            if (!peak.open(QIODevice::WriteOnly) || peak.write("5") != 1) {
                report = QStringLiteral("the peak of memory cannot be reset");
                return false;
            }
        }
        const qint64 start = StatusKilobytes("VmRSS");
        PreferenceData p;
        LoadPreferences(p);
        PlotSettings plot;
        DefaultPlotSettings(plot);
        LoadPlotSettings(plot);
        const float read = plot.Xmin;
        plot.Xmin = 7;
        const bool saved = SavePlotSettings(plot);
        const qint64 grown = StatusKilobytes("VmHWM") - start;
        report = QStringLiteral("units %1 xmin %2 saved %3 grown %4").arg(p.Units).arg(read).arg(saved).arg(grown);
        return start > 0;
    });
    EXPECT_TRUE(r.exited && r.code == 0) << r.report.toStdString();
    return r.report;
}

}  // namespace

TEST(ProfileHostileTest, TenMegabytesAreReadOnceAndKeptWhole) {
    TempProgramFolder dir{QStringList()};
    const QByteArray preferences =
        "[Preferences]\r\n"
        "ShowAboutOnStartup=0\r\n"
        "PauseBeforeCalc=0\r\n"
        "Units=1\r\n"
        "DepUnitsFraction=0\r\n"
        "DepUnitsNum=5\r\n"
        "DepUnitsDen=5\r\n"
        "FluxUnitsFraction=0\r\n"
        "FluxUnitsNum=1\r\n"
        "FluxUnitsDen=0\r\n"
        "SuppressTier3Warn=0\r\n"
        "SuppressModelFeatureWarnings=0\r\n"
        "UserLib=/data/mine.db\r\n";
    const QByteArray plotHead = "[Plot Settings]\r\nXmin=-5\r\n";
    const QByteArray plotRest = "Unknown=kept\r\n";
    const QByteArray part1 = "Stray=before any section\r\n" + preferences + Filler(250, 0);
    const QByteArray part2 = plotHead + plotRest;  // the insertion point follows
    const QByteArray part3 = "\r\n" + Filler(250, 250) +
                             "[PREFERENCES]\r\nUnits=0\r\nUserLib=/not/this.db\r\n"
                             "[plot settings]\r\nXmin=99\r\n\r\n\r\n";
    const QByteArray original = part1 + part2 + part3;
    ASSERT_GT(original.size(), 10 << 20);
    ASSERT_LT(original.size(), 16 << 20);
    {
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    const qint64 lines = original.count('\n');
    const qint64 examinedBefore = ProfileLinesExamined();

    // Start-up: the first section of each name, its first key.
    PreferenceData p;
    LoadPreferences(p);
    EXPECT_EQ(p.Units, 1);
    EXPECT_EQ(p.DepUnitsNum, 5);
    EXPECT_EQ(p.UserLib, QStringLiteral("/data/mine.db"));
    PlotSettings plot;
    DefaultPlotSettings(plot);
    LoadPlotSettings(plot);
    EXPECT_EQ(plot.Xmin, -5.0f);

    // A plot settings save: Xmin in place, the keys the file lacks behind
    // the last line of the first "Plot Settings", every other byte kept.
    plot.Xmin = 7;
    ASSERT_TRUE(SavePlotSettings(plot));
    const QByteArray saved = ReadFileBytes(SettingsFile());
    const QByteArray changedHead = "[Plot Settings]\r\nXmin=7\r\n";
    const qsizetype at = part1.size() + changedHead.size() + plotRest.size();
    ASSERT_TRUE(saved.startsWith(part1 + changedHead + plotRest));
    ASSERT_TRUE(saved.endsWith(part3));
    const QByteArray added = saved.mid(at, saved.size() - at - part3.size());
    EXPECT_EQ(added.count('\n'), 100) << "the other 100 keys of the plot settings";
    for (const QByteArray& line : added.split('\n').mid(0, 100))
        EXPECT_TRUE(line.contains('=') && line.endsWith('\r') && !line.startsWith('[')) << line.constData();

    // A preferences save changes the one line whose value changed.
    const QByteArray beforePrefs = saved;
    p.Units = 0;
    ASSERT_TRUE(SavePreferences(p));
    QByteArray expected = beforePrefs;
    const qsizetype units = expected.indexOf("Units=1\r\n");
    ASSERT_GT(units, 0);
    expected.replace(units, 9, "Units=0\r\n");
    EXPECT_EQ(ReadFileBytes(SettingsFile()), expected);

    // Four reads of the file and the index of two sections, each line
    // looked at a few times: not once for every key asked for.
    const qint64 examined = ProfileLinesExamined() - examinedBefore;
    EXPECT_LE(examined, 8 * lines) << examined << " lines examined in a file of " << lines;
}

// Files just under the read limit made of one kind of line only, the
// program's own sections at their end. Every line held as an object of its
// own took half a gigabyte and a quarter of a minute; start-up and a save
// now hold little more than the file's bytes.
TEST(ProfileHostileTest, SixteenMegabytesOfOneKindOfLineStayCheap) {
    TempProgramFolder dir{QStringList()};
    PreferenceData prefs;
    prefs.Units = 1;
    ASSERT_TRUE(SavePreferences(prefs));
    PlotSettings plot;
    DefaultPlotSettings(plot);
    plot.Xmin = -5;
    ASSERT_TRUE(SavePlotSettings(plot));
    const QByteArray own = ReadFileBytes(SettingsFile());
    const QByteArray head = "[Preferences]\r\n";
    ASSERT_TRUE(own.startsWith(head));
    const qsizetype room = kReadLimit - own.size() - (64 << 10);
    const auto number = [](int i) { return QByteArray::number(i, 36); };
    struct Kind {
        const char* what;
        std::function<QByteArray()> file;
    };
    const Kind kinds[] = {
        {"blank lines", [&] { return Lines(room, BlankLine) + own; }},
        {"blank lines ended by a lone CR", [&] { return Lines(room, [](int) { return QByteArray("\r"); }) + own; }},
        {"empty section headers", [&] { return Lines(room, [](int) { return QByteArray("[]\r\n"); }) + own; }},
        {"sections of distinct names",
         [&] { return Lines(room, [&](int i) { return '[' + number(i) + "]\r\n"; }) + own; }},
        {"distinct keys in the section read",
         [&] { return head + Lines(room, [&](int i) { return number(i) + "=\r\n"; }) + own.mid(head.size()); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        const QByteArray file = k.file();
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), file));
        const QString report = StartUpAndSaveInChild();
        const QStringList words = report.split(QLatin1Char(' '));
        ASSERT_EQ(words.size(), 8) << report.toStdString();
        EXPECT_EQ(words[1], QStringLiteral("1")) << "the preferences' units";
        EXPECT_EQ(words[3], QStringLiteral("-5")) << "the plot settings' Xmin";
        EXPECT_EQ(words[5], QStringLiteral("1")) << "saved";
        EXPECT_LT(words[7].toLongLong(), 100 * 1024) << "kilobytes held for " << file.size() << " bytes";
        const QByteArray saved = ReadFileBytes(SettingsFile());
        EXPECT_EQ(saved.size(), file.size() - 1) << "Xmin=-5 became Xmin=7";
        EXPECT_TRUE(saved.startsWith(file.left(room))) << "every other line kept";
    }
}

// A save whose file would pass the limit of what is read is refused with a
// word, and the file stays as it was, readable; a save that reaches the
// limit exactly is made.
TEST(ProfileHostileTest, ASaveNeverMakesTheFileTooBigToRead) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    const QByteArray tail = "[S]\r\nKeep=1\r\nK=\r\n";
    const QByteArray base = Lines(kReadLimit - tail.size() - 1000, BlankLine) + tail;
    const qsizetype room = kReadLimit - base.size();
    struct Case { qsizetype valueLength; bool saved; };
    const Case cases[] = {{room, true}, {room + 1, false}, {room + 5000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valueLength - room);
        ASSERT_TRUE(WriteFileBytes(ini, base));
        const QString value(c.valueLength, QLatin1Char('v'));
        QString error;
        EXPECT_EQ(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), value, ini, &error), c.saved)
            << error.toStdString();
        EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("Keep"), QString(), ini),
                  QStringLiteral("1"));
        if (c.saved) {
            EXPECT_EQ(QFileInfo(ini).size(), kReadLimit);
            EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QString(), ini), value);
        } else {
            EXPECT_TRUE(ReadFileBytes(ini) == base);
            EXPECT_TRUE(error.contains(QStringLiteral("16 MB"))) << error.toStdString();
        }
    }

    // The program's own saves say so in their box.
    TempProgramFolder folder{QStringList()};
    const QByteArray nearlyFull = Lines(kReadLimit - 1000, BlankLine) + "[Preferences]\r\nUnits=1\r\n";
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), nearlyFull));
    PlotSettings plot;
    DefaultPlotSettings(plot);
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SavePlotSettings(plot));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r')));
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("16 MB")));
    EXPECT_TRUE(ReadFileBytes(SettingsFile()) == nearlyFull);
    PreferenceData p;
    LoadPreferences(p);
    EXPECT_EQ(p.Units, 1);
}

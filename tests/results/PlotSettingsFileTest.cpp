#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/platform/Profile.h"
#include "results/PlotSettings.h"
#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"

namespace {

PlotSettings Defaults() {
    PlotSettings s;
    DefaultPlotSettings(s);
    return s;
}

// The section a file written from the defaults holds: the keys in their
// order with their values.
QStringList DefaultSectionLines() {
    QStringList lines;
    const auto font = [&lines](const QString& path, const char* size) {
        lines << path + QStringLiteral(".Name=Times New Roman") << path + QStringLiteral(".Size=") + QLatin1String(size)
              << path + QStringLiteral(".Bold=-1") << path + QStringLiteral(".Italic=0")
              << path + QStringLiteral(".Underline=0") << path + QStringLiteral(".Strikethru=0")
              << path + QStringLiteral(".Transparent=0") << path + QStringLiteral(".Color=0");
    };
    const auto label = [&](const QString& name, const char* x, const char* y) {
        font(name + QStringLiteral(".Font"), "10");
        lines << name + QStringLiteral(".PosX=") + QLatin1String(x) << name + QStringLiteral(".PosY=") + QLatin1String(y);
    };
    label(QStringLiteral("RunTitle"), "0.5", "100");
    label(QStringLiteral("PlotTitle"), "0.5", "400");
    const char* const colors[] = {"0", "255", "33023", "16711680", "65280"};
    for (int i = 0; i < 5; ++i) {
        const QString data = i == 0 ? QStringLiteral("Current Data") : QString();
        lines << QStringLiteral("DataTitle(%1)=").arg(i) + data << QStringLiteral("DataSource(%1)=").arg(i) + data
              << QStringLiteral("DataColor(%1)=%2").arg(i).arg(QLatin1String(colors[i]))
              << QStringLiteral("DataStyle(%1)=%1").arg(i);
    }
    for (const char* axis : {"X", "Y"}) {
        const QString a = QLatin1String(axis);
        if (a == QLatin1String("X")) label(QStringLiteral("XTitle"), "0.5", "500");
        else label(QStringLiteral("YTitle"), "150", "0.4");
        lines << a + QStringLiteral("auto=-1") << a + QStringLiteral("min=0") << a + QStringLiteral("max=1")
              << a + QStringLiteral("inc=0.5") << a + QStringLiteral("minorTics=1") << a + QStringLiteral("grid=0")
              << a + QStringLiteral("log=0");
        font(a + QStringLiteral("ScaleFont"), "9.75");
    }
    lines << QStringLiteral("Legend.On=-1");
    font(QStringLiteral("Legend.Font"), "10");
    lines << QStringLiteral("Legend.PosX=640") << QStringLiteral("Legend.PosY=950");
    return lines;
}

QByteArray Section(const QStringList& lines) {
    return "[Plot Settings]\r\n" + lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

// A record in which every stored field differs from its default, and the
// fields the file does not hold are set too.
PlotSettings Styled() {
    PlotSettings s = Defaults();
    const auto restyle = [](PlotFont& f, const char* name, float size, int32_t color) {
        f.Name = QString::fromLatin1(name);
        f.Size = size;
        f.Bold = 0;
        f.Italic = -1;
        f.Underline = -1;
        f.Strikethru = -1;
        f.Transparent = -1;
        f.Color = color;
    };
    restyle(s.RunTitle.Font, "Courier New", 12.5f, 255);
    restyle(s.PlotTitle.Font, "Arial Black", 14, 33023);
    restyle(s.XTitle.Font, "Verdana", 8.25f, 16711680);
    restyle(s.YTitle.Font, "Times New Roman", 11, 65280);
    restyle(s.XScaleFont, "Tahoma", 7, 8421504);
    restyle(s.YScaleFont, "Georgia", 9, 16777215);
    restyle(s.Legend.Font, "Arial", 10.5f, 128);
    s.RunTitle.PosX = 0.25f;
    s.RunTitle.PosY = 55;
    s.PlotTitle.PosX = 0.75f;
    s.PlotTitle.PosY = 412.5f;
    s.XTitle.PosX = 0.4f;
    s.XTitle.PosY = 480;
    s.YTitle.PosX = 90;
    s.YTitle.PosY = 0.3333333f;
    for (int i = 0; i < 5; ++i) {
        s.DataTitle[i] = QStringLiteral("Series %1 \u00B5m").arg(i);
        s.DataSource[i] = QStringLiteral("File: /home/user/runs/case %1.tq").arg(i);
        s.DataColor[i] = 1000 * (i + 1);
        s.DataStyle[i] = static_cast<int16_t>(6 - i);
    }
    s.Xauto = 0;
    s.Xmin = -12.5f;
    s.Xmax = 1234567;
    s.Xinc = 1e-5f;
    s.XminorTics = 4;
    s.Xgrid = 1;
    s.Xlog = 1;
    s.Yauto = 0;
    s.Ymin = 1e-7f;
    s.Ymax = 3.5e12f;
    s.Yinc = 1.0f / 3.0f;  // needs 9 digits: comes back to seven
    s.YminorTics = 9;
    s.Ygrid = 1;
    s.Ylog = 1;
    s.Legend.On = 0;
    s.Legend.PosX = 1500;
    s.Legend.PosY = 0.4f;
    // Not stored.
    s.Caption = QStringLiteral("Deposition");
    s.HelpContextID = 1075;
    s.Changed = -1;
    s.PlotType = 3;
    s.FrameLeft = 700;
    s.FrameRight = 8000;
    s.FrameBottom = 5000;
    s.FrameTop = 200;
    s.RunTitle.Text = QStringLiteral("run title");
    s.PlotTitle.Text = QStringLiteral("plot title");
    s.XTitle.Text = QStringLiteral("x title");
    s.YTitle.Text = QStringLiteral("y title");
    s.XUnits = QStringLiteral(" (m)");
    s.YUnits = QStringLiteral(" (ft)");
    s.SpareLabel.Text = QStringLiteral("spare");
    return s;
}

// What a record read from the file holds: the stored fields of stored,
// every other field of target.
PlotSettings StoredInto(PlotSettings target, const PlotSettings& stored) {
    const auto takeLabel = [](PlotLabel& to, const PlotLabel& from) {
        to.Font = from.Font;
        to.PosX = from.PosX;
        to.PosY = from.PosY;
    };
    takeLabel(target.RunTitle, stored.RunTitle);
    takeLabel(target.PlotTitle, stored.PlotTitle);
    takeLabel(target.XTitle, stored.XTitle);
    takeLabel(target.YTitle, stored.YTitle);
    target.DataTitle = stored.DataTitle;
    target.DataSource = stored.DataSource;
    target.DataColor = stored.DataColor;
    target.DataStyle = stored.DataStyle;
    target.Xauto = stored.Xauto;
    target.Xmin = stored.Xmin;
    target.Xmax = stored.Xmax;
    target.Xinc = stored.Xinc;
    target.XminorTics = stored.XminorTics;
    target.Xgrid = stored.Xgrid;
    target.Xlog = stored.Xlog;
    target.XScaleFont = stored.XScaleFont;
    target.Yauto = stored.Yauto;
    target.Ymin = stored.Ymin;
    target.Ymax = stored.Ymax;
    target.Yinc = stored.Yinc;
    target.YminorTics = stored.YminorTics;
    target.Ygrid = stored.Ygrid;
    target.Ylog = stored.Ylog;
    target.YScaleFont = stored.YScaleFont;
    target.Legend = stored.Legend;
    return target;
}

TEST(PlotSettingsFileTest, DefaultsWrittenToAnEmptyFileListTheKeysInOrder) {
    TempProgramFolder dir{QStringList()};
    ASSERT_TRUE(SavePlotSettings(Defaults()));
    const QStringList expected = DefaultSectionLines();
    ASSERT_EQ(expected.size(), 101);
    EXPECT_EQ(QString::fromLatin1(ReadFileBytes(SettingsFile())), QString::fromLatin1(Section(expected)));
}

TEST(PlotSettingsFileTest, SaveThenLoadGivesBackEveryStoredField) {
    TempProgramFolder dir{QStringList()};
    const PlotSettings styled = Styled();
    ASSERT_TRUE(SavePlotSettings(styled));

    PlotSettings back = Defaults();
    back.Caption = QStringLiteral("kept");
    back.XUnits = QStringLiteral("kept");
    LoadPlotSettings(back);
    PlotSettings expected = StoredInto(Defaults(), styled);
    expected.Caption = QStringLiteral("kept");
    expected.XUnits = QStringLiteral("kept");
    EXPECT_FLOAT_EQ(back.Yinc, styled.Yinc) << "seven significant digits";
    expected.Yinc = back.Yinc;
    EXPECT_EQ(back, expected);
    EXPECT_EQ(back.Legend.Font.Name, QStringLiteral("Arial")) << "each font has its own key";
    EXPECT_EQ(back.YTitle.Font.Name, QStringLiteral("Times New Roman"));
    EXPECT_EQ(back.Changed, 0) << "loading is no change";

    // Saving again what was read writes the same file.
    const QByteArray first = ReadFileBytes(SettingsFile());
    ASSERT_TRUE(SavePlotSettings(back));
    EXPECT_EQ(ReadFileBytes(SettingsFile()), first);
}

TEST(PlotSettingsFileTest, LoadAndSaveLeaveChangedAlone) {
    TempProgramFolder dir{QStringList()};
    PlotSettings s = Defaults();
    s.Changed = -1;
    ASSERT_TRUE(SavePlotSettings(s));
    EXPECT_EQ(s.Changed, -1);
    for (int16_t changed : {0, -1}) {
        PlotSettings t = Defaults();
        t.Changed = changed;
        LoadPlotSettings(t);
        EXPECT_EQ(t.Changed, changed);
    }
}

TEST(PlotSettingsFileTest, MissingFileOrSectionChangesNothing) {
    TempProgramFolder dir{QStringList()};
    const PlotSettings styled = Styled();
    PlotSettings s = styled;
    LoadPlotSettings(s);
    EXPECT_EQ(s, styled);
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Preferences]\r\nUnits=1\r\n[Plot]\r\nXmin=5\r\n"));
    LoadPlotSettings(s);
    EXPECT_EQ(s, styled);
}

// A hand-written section, key by key, read onto a record whose fields hold
// values none of the cases gives.
TEST(PlotSettingsFileTest, HandWrittenValuesReadByTheirForm) {
    TempProgramFolder dir{QStringList()};
    const QString longSource = QStringLiteral("File: /") + QString(293, QLatin1Char('d'));
    ASSERT_EQ(longSource.size(), 300);
    struct Case {
        QByteArray line;
        std::function<QString(const PlotSettings&)> field;
        QString expected;
    };
    const auto xmin = [](const PlotSettings& s) { return QString::number(s.Xmin); };
    const auto xauto = [](const PlotSettings& s) { return QString::number(s.Xauto); };
    const auto color = [](const PlotSettings& s) { return QString::number(s.DataColor[2]); };
    const auto title = [](const PlotSettings& s) { return s.DataTitle[1]; };
    const auto size = [](const PlotSettings& s) { return QString::number(s.Legend.Font.Size); };
    const Case cases[] = {
        {"Xmin=12.5", xmin, QStringLiteral("12.5")},
        {"Xmin=12.5cm", xmin, QStringLiteral("12.5")},  // trailing garbage
        {"Xmin=  -3e2", xmin, QStringLiteral("-300")},
        {"Xmin=abc", xmin, QStringLiteral("0")},
        {"Xmin=", xmin, QStringLiteral("0")},           // present but empty
        {"Xmin=1e39", xmin, QStringLiteral("7")},       // beyond a float: kept
        {"xmin=2", xmin, QStringLiteral("2")},          // keys compare without case
        {"Xauto=-1", xauto, QStringLiteral("-1")},
        {"Xauto=yes", xauto, QStringLiteral("0")},
        {"Xauto=3.9", xauto, QStringLiteral("3")},      // a fraction where a whole number belongs
        {"Xauto=12abc", xauto, QStringLiteral("12")},
        {"Xauto=", xauto, QStringLiteral("0")},
        {"Xauto=70000", xauto, QStringLiteral("7")},    // beyond 16 bits: kept
        {"Xauto=-32768", xauto, QStringLiteral("-32768")},
        {"DataColor(2)=255.6", color, QStringLiteral("256")},
        {"DataColor(2)=16711680", color, QStringLiteral("16711680")},
        {"DataColor(2)=red", color, QStringLiteral("0")},
        {"DataColor(2)=1e12", color, QStringLiteral("7")},
        {"DataTitle(1)=", title, QString()},             // empty, not the old value
        {"DataTitle(1)=  Aloft at 10 m  ", title, QStringLiteral("Aloft at 10 m")},
        {"DataTitle(1)=\"quoted\"", title, QStringLiteral("quoted")},
        {"Legend.Font.Size=10.5pt", size, QStringLiteral("10.5")},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Plot Settings]\r\n" + c.line + "\r\n"));
        PlotSettings s = Defaults();
        s.Xmin = 7;
        s.Xauto = 7;
        s.DataColor[2] = 7;
        s.DataTitle[1] = QStringLiteral("old");
        s.Legend.Font.Size = 7;
        const PlotSettings before = s;
        LoadPlotSettings(s);
        EXPECT_EQ(c.field(s), c.expected) << c.line.constData();
        // Nothing else moved.
        PlotSettings others = s;
        others.Xmin = before.Xmin;
        others.Xauto = before.Xauto;
        others.DataColor[2] = before.DataColor[2];
        others.DataTitle[1] = before.DataTitle[1];
        others.Legend.Font.Size = before.Legend.Font.Size;
        EXPECT_EQ(others, before) << c.line.constData();
    }

    // A long data source comes back whole, and a key that does not fit
    // stops none of the keys after it.
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Plot Settings]\r\nXauto=99999\r\nXmin=1e40\r\nDataSource(3)=" +
                                                   longSource.toLatin1() + "\r\nXlog=1\r\n"));
    PlotSettings s = Defaults();
    LoadPlotSettings(s);
    EXPECT_EQ(s.DataSource[3], longSource);
    EXPECT_EQ(s.Xlog, 1);
    EXPECT_EQ(s.Xauto, -1);
    EXPECT_EQ(s.Xmin, 0);
}

TEST(PlotSettingsFileTest, OneKeyAloneChangesOneField) {
    TempProgramFolder dir{QStringList()};
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Plot Settings]\r\nXlog=1\r\n"));
    PlotSettings s = Defaults();
    LoadPlotSettings(s);
    PlotSettings expected = Defaults();
    expected.Xlog = 1;
    EXPECT_EQ(s, expected);
}

TEST(PlotSettingsFileTest, SavingKeepsEveryOtherLineByteForByte) {
    TempProgramFolder dir{QStringList()};
    const QByteArray before = "; settings\r\n[Preferences]\r\nUnits=1\r\nUserLib=/data/userlib.db\r\n\r\n";
    const QByteArray after = "\r\n[Other]\nA=1\n";
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), before + "[Plot Settings]\r\nXmin=3\r\nMyNote=keep me\r\n" + after));
    ASSERT_TRUE(SavePlotSettings(Defaults()));

    QStringList lines = DefaultSectionLines();
    const qsizetype xmin = lines.indexOf(QStringLiteral("Xmin=0"));
    ASSERT_GE(xmin, 0);
    lines.removeAt(xmin);
    lines.prepend(QStringLiteral("MyNote=keep me"));
    lines.prepend(QStringLiteral("Xmin=0"));  // replaced where it stood
    EXPECT_EQ(QString::fromLatin1(ReadFileBytes(SettingsFile())), QString::fromLatin1(before + Section(lines) + after));
}

TEST(PlotSettingsFileTest, AFailedWriteIsReportedOnceAndLeavesTheFile) {
    TempProgramFolder dir{QStringList()};
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SavePlotSettings(Styled()));
    ASSERT_EQ(Script().prompts().size(), 1);
    const RecordedPrompt& p = Script().prompts().at(0);
    const QString head = QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r');
    EXPECT_TRUE(p.text.startsWith(head)) << p.text.toStdString();
    EXPECT_GT(p.text.size(), head.size()) << "the reason follows";
    EXPECT_EQ(p.buttons, MsgButtons::OK);
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());

    // Loading from it changes nothing and says nothing.
    PlotSettings s = Styled();
    LoadPlotSettings(s);
    EXPECT_EQ(s, Styled());
    EXPECT_EQ(Script().prompts().size(), 1);
}

// A saved data file in a folder named outside the file's code page: its
// source cannot be stored, and a save that said nothing would leave the
// next session an older source.
TEST(PlotSettingsFileTest, AValueTheFileCannotHoldIsReportedAndKeepsItsKey) {
    TempProgramFolder dir{QStringList()};
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), "[Plot Settings]\r\nDataSource(1)=File: /old/run.tq\r\nXmin=3\r\n"));
    PlotSettings s = Defaults();
    s.DataSource[1] = QStringLiteral("File: /data/\u041f\u043e\u043b\u0435/run.tq");
    s.DataTitle[1] = QStringLiteral("Field \u2116 2");  // the numero sign: not in the code page either
    s.Xmin = 7;
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SavePlotSettings(s));
    ASSERT_EQ(Script().prompts().size(), 1);
    const RecordedPrompt& p = Script().prompts().at(0);
    EXPECT_TRUE(p.text.startsWith(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r')))
        << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("DataSource(1)"))) << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("DataTitle(1)"))) << p.text.toStdString();
    EXPECT_TRUE(p.text.contains(QStringLiteral("\u041f"))) << "the character is named";

    // The refused keys keep what the file held; every other key is written.
    PlotSettings back = Defaults();
    LoadPlotSettings(back);
    EXPECT_EQ(back.DataSource[1], QStringLiteral("File: /old/run.tq"));
    EXPECT_EQ(back.DataTitle[1], QString());
    EXPECT_EQ(back.Xmin, 7);
}

// The superuser writes whatever the permissions say, so the save runs as an
// ordinary user in a child; the folder lets anyone write, so only the
// file's own permission can refuse it.
TEST(PlotSettingsFileTest, AReadOnlyFileIsNotReplaced) {
    TempProgramFolder dir{QStringList()};
    const QByteArray original = "[Preferences]\r\nUnits=1\r\n";
    ASSERT_TRUE(WriteFileBytes(SettingsFile(), original));
    ASSERT_TRUE(QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                          QFileDevice::ReadOther));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const ChildResult r = RunInChild(
        [](QString& report) {
            Script().answer(MsgResult::OK);
            const bool saved = SavePlotSettings(Defaults());
            report = Script().texts().join(QLatin1Char('\n'));
            return !saved && Script().prompts().size() == 1;
        },
        true);
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    QFile::setPermissions(SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(r.exited) << "ended by signal " << r.code;
    EXPECT_EQ(r.code, 0) << r.report.toStdString();
    EXPECT_TRUE(r.report.startsWith(QStringLiteral("Error writing file: ") + SettingsFile())) << r.report.toStdString();
    EXPECT_EQ(ReadFileBytes(SettingsFile()), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(SettingsFile()).fileName()})
        << "no temporary file left";
}

}  // namespace

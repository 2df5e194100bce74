/*
 * These tests cover the profile reader and writer (GetPrivateProfileString, GetPrivateProfileInt,
 * WritePrivateProfileString and the in-memory ProfileFile) and the LoadPreferences and
 * SavePreferences calls built on them. Tests of the program's settings set up a TempProgramFolder,
 * where SettingsFile() points, while the plain profile tests use a throwaway QTemporaryDir. The
 * helpers readAll and writeAll move raw bytes, so expectations compare every byte, CR and LF
 * included. Tests that expect a message box first queue an answer through Script(), then check the
 * texts it recorded.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/platform/Profile.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"

namespace {

// Opened without text mode, so line ends come back exactly as stored and can be compared byte for
// byte.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// WriteOnly replaces the whole file. A failing ASSERT_TRUE here returns only from this helper, so
// the calling test goes on after the failure is recorded.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// The settings file sits in the program folder that TempProgramFolder sets up and is named after
// ProgramName() with ".ini" added.
TEST(ProfileTest, SettingsFileIsNamedAfterTheProgramInTheProgramFolder) {
    TempProgramFolder dir{QStringList()};
    EXPECT_EQ(SettingsFile(), dir.file(ProgramName() + QStringLiteral(".ini")));
}

TEST(ProfileTest, ReadsWithTheProfileRules) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    // Line ends are mixed (CRLF and LF), a key stands before any section, one section name is
    // padded with blanks, and "second" appears twice, differing only in case.
    writeAll(ini,
             "Stray=before any section\r\n"
             "[First]\r\n"
             "A=1\r\n"
             "[ second ]\n"
             "  Name  =  \"quoted value\"  \n"
             "Name=second match\n"
             "Empty=\n"
             "Half=\"open\n"
             "Spaced = a  b \n"
             "[SECOND]\r\n"
             "Other=in the later twin\r\n");
    // Worked case: "Second"/"NAME" matches "[ second ]" once the blanks are trimmed and case is
    // ignored. Its first Name line then gives "quoted value" with blanks and the surrounding
    // quotes removed, and the later "Name=second match" is never reached.
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Second", "NAME", "quoted value"},  // case-insensitive, first match, quotes dropped
        {"second", "Empty", ""},
        {"second", "Half", "\"open"},        // one quote alone stays
        {"second", "Spaced", "a  b"},
        {"second", "Other", "<default>"},   // only the first section of a name counts
        {"First", "Stray", "<default>"},
        {"Missing", "A", "<default>"},
        {"First", "A", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                          QStringLiteral("<default>"), ini),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // A file that does not exist yields the caller's default rather than an error.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("d"),
                                      dir.filePath(QStringLiteral("none.ini"))),
              QStringLiteral("d"));
}

TEST(ProfileTest, IntegerReaderTakesMinusAndLeadingDigits) {
    struct Case { const char* text; int expected; };
    // The reader drops blanks and a pair of quotes, takes one optional minus and then the leading
    // digits. Text with no digits there, such as "+5", "--3" or "-", gives 0, not the default.
    const Case cases[] = {
        {"-1", -1}, {"0", 0}, {" 17 ", 17}, {"12abc", 12}, {"abc", 0}, {"", 0},
        {"+5", 0}, {"--3", 0}, {"\"-1\"", -1}, {"3.9", 3}, {"-", 0},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    for (const Case& c : cases) {
        writeAll(ini, QByteArray("[S]\r\nK=") + c.text + "\r\n");
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("K"), 99, ini), c.expected) << c.text;
    }
    // The default 99 comes back only when the key is absent, never for a present value that does
    // not parse.
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("Missing"), 99, ini), 99);
}

TEST(ProfileTest, WritingTouchesOnlyItsKeyLine) {
    struct Case {
        const char* what;
        QByteArray before;
        const char* section;
        const char* key;
        QByteArray after;
    };
    // The rules traced: a replaced line takes the caller's key spelling and keeps its own line end
    // ("k = old\n" becomes "K=v\n"). Newly written lines end in CRLF. A new key goes behind the
    // last non-blank line of the first matching section, and a last line with no end first gets
    // CRLF. A lone CR ends a line.
    const Case cases[] = {
        {"new file", "", "S", "K", "[S]\r\nK=v\r\n"},
        {"replaced in place, its line end kept", "[a]\nX=1\n[S]\nk = old\nY=2\n", "s", "K",
         "[a]\nX=1\n[S]\nK=v\nY=2\n"},
        {"appended behind the section's last line", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n", "S", "K",
         "[S]\r\nA=1\r\nK=v\r\n\r\n[T]\r\nB=2\r\n"},
        {"last line without its end", "[S]\r\nA=1", "S", "K", "[S]\r\nA=1\r\nK=v\r\n"},
        {"new section at the end", ";c\r\n[T]\r\nB=2", "S", "K", ";c\r\n[T]\r\nB=2\r\n[S]\r\nK=v\r\n"},
        {"into the first of two twins", "[S]\nA=1\n[T]\n[s]\nB=2\n", "S", "B", "[S]\nA=1\nB=v\r\n[T]\n[s]\nB=2\n"},
        {"a key before any section is no key of one", "K=old\n", "S", "K", "K=old\n[S]\r\nK=v\r\n"},
        {"a section of blank lines only", "[S]\n\n  \n[T]\n", "S", "K", "[S]\nK=v\r\n\n  \n[T]\n"},
        {"blank lines that end the file stay last", "[S]\r\nA=1\r\n\r\n\r\n", "S", "K",
         "[S]\r\nA=1\r\nK=v\r\n\r\n\r\n"},
        // A lone CR ends a line, as an editor shows it.
        {"a key behind a lone CR is a key of its own", "[S]\rA=1\rK=old\rL=2", "S", "K", "[S]\rA=1\rK=v\rL=2"},
        {"a section header ended by a lone CR", "[T]\rK=t\r[S]\rA=1\r", "S", "K", "[T]\rK=t\r[S]\rA=1\rK=v\r\n"},
        {"CR then CR LF: a blank line between", "[S]\r\r\nK=old\r\n", "S", "K", "[S]\r\r\nK=v\r\n"},
        {"a last line ended by a lone CR needs no other end", "[T]\rB=2\r", "S", "K", "[T]\rB=2\r[S]\r\nK=v\r\n"},
        {"LF then CR: two line ends", "[S]\nA=1\n\rK=old\n", "S", "K", "[S]\nA=1\n\rK=v\n"},
        {"a lone CR behind a long line", "[S]\rA=" + QByteArray(9000, 'x') + "\rK=old\n", "S", "K",
         "[S]\rA=" + QByteArray(9000, 'x') + "\rK=v\n"},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    for (const Case& c : cases) {
        // Removing the file before each case lets the "new file" case start with no file at all,
        // since an empty "before" writes nothing.
        QFile::remove(ini);
        if (!c.before.isEmpty()) writeAll(ini, c.before);
        ASSERT_TRUE(WritePrivateProfileString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                              QStringLiteral("v"), ini))
            << c.what;
        EXPECT_EQ(readAll(ini), c.after) << c.what;
    }
}

// Several changes held before one write: each reads back at once, and the
// file comes out as if each had been written by itself.
TEST(ProfileTest, SeveralChangesReadBackAndAreWrittenAsOne) {
    struct Set { const char* section; const char* key; const char* value; };
    struct Case {
        const char* what;
        QByteArray before;
        std::vector<Set> sets;
        QByteArray after;
    };
    // Worked case: after "K=a", setting "s"/"k" finds the same line and rewrites it as "k=b".
    // Every new key ends in CRLF while the untouched lines keep their LF.
    const Case cases[] = {
        {"one key changed twice", "[S]\nK=1\nL=2\n", {{"S", "K", "a"}, {"s", "k", "b"}}, "[S]\nk=b\nL=2\n"},
        {"a new key changed again", "[S]\nA=1\n", {{"S", "K", "a"}, {"S", "K", "b"}}, "[S]\nA=1\nK=b\r\n"},
        {"keys added to two sections land in their own",
         "[S]\nA=1\n\n[T]\nB=2\n",
         {{"T", "Y", "t"}, {"S", "X", "s"}, {"T", "Z", "u"}},
         "[S]\nA=1\nX=s\r\n\n[T]\nB=2\nY=t\r\nZ=u\r\n"},
        {"new sections keep their order and their keys",
         "[S]\nA=1",
         {{"N", "X", "1"}, {"M", "Y", "2"}, {"n", "Z", "3"}, {"S", "B", "4"}},
         "[S]\nA=1\r\nB=4\r\n[N]\r\nX=1\r\nZ=3\r\n[M]\r\nY=2\r\n"},
        {"changes all over the file, made in another order",
         "[S]\nA=1\n\n[T]\nB=2\n[U]\nC=3\n",
         {{"U", "C", "9"}, {"S", "X", "s"}, {"T", "B", "8"}, {"S", "A", "7"}, {"U", "D", "d"}},
         "[S]\nA=7\nX=s\r\n\n[T]\nB=8\n[U]\nC=9\nD=d\r\n"},
        {"a replaced line and a key added behind it", "[S]\r\nA=1\r\n[T]\r\n",
         {{"S", "B", "2"}, {"S", "A", "3"}}, "[S]\r\nA=3\r\nB=2\r\n[T]\r\n"},
    };
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeAll(ini, c.before);
        // Changes are held in memory until save(). bytes() must already show the final contents
        // before anything is written.
        ProfileFile file;
        ASSERT_TRUE(file.load(ini));
        for (const Set& set : c.sets) {
            ASSERT_TRUE(file.setValue(QLatin1String(set.section), QLatin1String(set.key), QLatin1String(set.value)));
            // Asking with the section upper-cased and the key lower-cased checks that held changes
            // are found case-insensitively, just as on disk.
            EXPECT_EQ(file.value(QString::fromLatin1(set.section).toUpper(), QString::fromLatin1(set.key).toLower(), QString()),
                      QLatin1String(set.value));
        }
        EXPECT_EQ(file.bytes(), c.after);
        ASSERT_TRUE(file.save());
        // A fresh load proves the saved file has exactly those bytes and that every key set is
        // found in it.
        ProfileFile back;
        ASSERT_TRUE(back.load(ini));
        EXPECT_EQ(back.bytes(), c.after);
        for (const Set& set : c.sets)
            EXPECT_TRUE(back.contains(QLatin1String(set.section), QLatin1String(set.key))) << set.key;
    }
}

TEST(ProfileTest, FailedWriteLeavesNothingAndSaysWhy) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the write can only fail. It must report why through the
    // error text and leave no file behind.
    const QString ini = dir.filePath(QStringLiteral("missing folder/t.ini"));
    QString error;
    EXPECT_FALSE(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"), ini, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(ini));
}

TEST(PreferencesTest, FirstStartGivesTheDefaults) {
    TempProgramFolder dir{QStringList()};
    // The preset values are not the defaults, so the checks below show LoadPreferences overwrites
    // every field even when no file exists.
    PreferenceData p;
    p.ShowAboutOnStartup = 0;
    p.Units = 1;
    p.UserLib = QStringLiteral("x");
    LoadPreferences(p);
    EXPECT_EQ(p.ShowAboutOnStartup, -1);
    EXPECT_EQ(p.PauseBeforeCalc, -1);
    EXPECT_EQ(p.SuppressTier3Warn, 0);
    EXPECT_EQ(p.SuppressModelFeatureWarnings, 0);
    EXPECT_EQ(p.Units, 0);
    EXPECT_EQ(p.DepUnitsFraction, 0);
    EXPECT_EQ(p.DepUnitsNum, 1);
    EXPECT_EQ(p.DepUnitsDen, 0);
    EXPECT_EQ(p.FluxUnitsFraction, 0);
    EXPECT_EQ(p.FluxUnitsNum, 1);
    EXPECT_EQ(p.FluxUnitsDen, 0);
    // Without a file, the user library defaults to userlib.db in the program folder.
    EXPECT_EQ(p.UserLib, dir.file(QStringLiteral("userlib.db")));
    EXPECT_FALSE(QFile::exists(SettingsFile()));  // reading creates nothing
}

TEST(PreferencesTest, RoundTripKeepsEveryOtherLine) {
    TempProgramFolder dir{QStringList()};
    const QByteArray plot =
        "[Plot Settings]\r\n"
        "Title=\"Deposition\"\r\n"
        "Font = Arial ; keep me\r\n"
        "\r\n";
    const QByteArray foreignTail = "[Zeta]\nz=1\n";
    // The existing section and its "units" key are lower-case, and the section ends in a blank
    // line followed by a foreign section.
    writeAll(SettingsFile(), plot + "[preferences]\r\nunits=1\r\nPauseBeforeCalc=-1\r\n\r\n" + foreignTail);

    PreferenceData p;
    p.ShowAboutOnStartup = 0;
    p.PauseBeforeCalc = 0;
    p.SuppressTier3Warn = -1;
    p.SuppressModelFeatureWarnings = -1;
    p.Units = 1;
    p.DepUnitsFraction = 1;
    p.DepUnitsNum = 5;
    p.DepUnitsDen = 5;
    p.FluxUnitsFraction = 1;
    p.FluxUnitsNum = 9;
    p.FluxUnitsDen = 4;
    p.UserLib = QStringLiteral("/data/my lib \u00B5.db");
    // Before saving, every field differs from both the file and the defaults.
    ASSERT_TRUE(SavePreferences(p));

    // Units and PauseBeforeCalc are rewritten in place with the caller's spelling. The keys the
    // file lacked follow in the order SavePreferences writes them, placed before the section's
    // trailing blank line. Plot Settings and Zeta stay byte for byte.
    const QByteArray expected = plot +
        "[preferences]\r\n"
        "Units=1\r\n"
        "PauseBeforeCalc=0\r\n"
        "ShowAboutOnStartup=0\r\n"
        "DepUnitsFraction=1\r\n"
        "DepUnitsNum=5\r\n"
        "DepUnitsDen=5\r\n"
        "FluxUnitsFraction=1\r\n"
        "FluxUnitsNum=9\r\n"
        "FluxUnitsDen=4\r\n"
        "SuppressTier3Warn=-1\r\n"
        "SuppressModelFeatureWarnings=-1\r\n"
        "UserLib=/data/my lib \xB5.db\r\n"
        "\r\n" + foreignTail;
    EXPECT_EQ(readAll(SettingsFile()), expected);

    PreferenceData back;
    LoadPreferences(back);
    EXPECT_EQ(back.ShowAboutOnStartup, 0);
    EXPECT_EQ(back.PauseBeforeCalc, 0);
    EXPECT_EQ(back.SuppressTier3Warn, -1);
    EXPECT_EQ(back.SuppressModelFeatureWarnings, -1);
    EXPECT_EQ(back.Units, 1);
    EXPECT_EQ(back.DepUnitsFraction, 1);
    EXPECT_EQ(back.DepUnitsNum, 5);
    EXPECT_EQ(back.DepUnitsDen, 5);
    EXPECT_EQ(back.FluxUnitsFraction, 1);
    EXPECT_EQ(back.FluxUnitsNum, 9);
    EXPECT_EQ(back.FluxUnitsDen, 4);
    EXPECT_EQ(back.UserLib, p.UserLib);
}

TEST(PreferencesTest, HandEditedFileIsReadLeniently) {
    TempProgramFolder dir{QStringList()};
    writeAll(SettingsFile(),
             "[ PREFERENCES ]\n"
             "pausebeforecalc = 0 \n"
             "ShowAboutOnStartup=\"-1\"\n"
             "DepUnitsNum=7 grams\n"
             "DepUnitsDen=42\n"           // outside the list: default
             "FluxUnitsNum=99999\n"       // beyond 16 bits: default
             "Units=abc\n"                // no digits: 0
             "SuppressTier3Warn=-1\n"
             "SuppressTier3Warn=0\n"      // the first one wins
             "UserLib=  \"C:\\libs\\mine.mdb\"  \n");
    // A value that is out of range takes the same default as a first start: DepUnitsDen goes to 0
    // and FluxUnitsNum to 1, as in FirstStartGivesTheDefaults.
    PreferenceData p;
    LoadPreferences(p);
    EXPECT_EQ(p.PauseBeforeCalc, 0);
    EXPECT_EQ(p.ShowAboutOnStartup, -1);
    EXPECT_EQ(p.DepUnitsNum, 7);
    EXPECT_EQ(p.DepUnitsDen, 0);
    EXPECT_EQ(p.FluxUnitsNum, 1);
    EXPECT_EQ(p.Units, 0);
    EXPECT_EQ(p.SuppressTier3Warn, -1);
    EXPECT_EQ(p.UserLib, QStringLiteral("C:\\libs\\mine.mdb"));
}

// A library path is kept whole, however long: one cut short names another
// file, and the next library command offers to create it empty.
TEST(PreferencesTest, ALongUserLibraryPathComesBackWhole) {
    TempProgramFolder dir{QStringList()};
    // The lengths lie on both sides of 255 and reach 4095.
    for (const qsizetype length : {254, 255, 270, 4095}) {
        SCOPED_TRACE(length);
        // The name's length is chosen so the whole path has exactly `length` characters: folder,
        // separator, x's and ".db". For example, with a 20-character folder and length 254 that is
        // 230 x's, since 20+1+230+3 = 254. The ASSERT below checks the arithmetic.
        const QString path = dir.file(QString(length - dir.path().size() - 4, QLatin1Char('x'))) + QStringLiteral(".db");
        ASSERT_EQ(path.size(), length);
        PreferenceData p;
        p.UserLib = path;
        ASSERT_TRUE(SavePreferences(p));
        PreferenceData back;
        LoadPreferences(back);
        EXPECT_EQ(back.UserLib.size(), length);
        EXPECT_TRUE(back.UserLib == path);
        // Saved again as read, at the next start-up's end.
        ASSERT_TRUE(SavePreferences(back));
        // The path is all ASCII, so its Latin-1 bytes must appear whole on one CRLF-ended line.
        EXPECT_TRUE(readAll(SettingsFile()).contains("UserLib=" + path.toLatin1() + "\r\n"));
    }
}

// A line that an editor shows as two, parted by a lone CR, holds two keys:
// both are read, and saving one keeps the other.
TEST(PreferencesTest, KeysPartedByALoneCrAreReadAndKept) {
    TempProgramFolder dir{QStringList()};
    // DepUnitsNum and UserLib share what an editor shows as one line, parted only by a lone CR,
    // and the file ends in a lone CR.
    writeAll(SettingsFile(), "[Preferences]\r\nDepUnitsNum=5\rUserLib=/x/lib.db\r\nUnits=1\r");
    PreferenceData p;
    LoadPreferences(p);
    EXPECT_EQ(p.DepUnitsNum, 5);
    EXPECT_EQ(p.UserLib, QStringLiteral("/x/lib.db"));
    EXPECT_EQ(p.Units, 1);
    p.DepUnitsNum = 3;
    ASSERT_TRUE(SavePreferences(p));
    const QByteArray saved = readAll(SettingsFile());
    // Only DepUnitsNum's value changes. Its lone CR end is kept, and UserLib is neither rewritten
    // nor added again.
    EXPECT_TRUE(saved.startsWith("[Preferences]\r\nDepUnitsNum=3\rUserLib=/x/lib.db\r\nUnits=1\r"))
        << saved.constData();
    EXPECT_EQ(saved.count("UserLib="), 1);

    // A file of CR-ended lines only is read as its lines, not as one.
    writeAll(SettingsFile(), "[Preferences]\rUnits=1\rDepUnitsDen=4\r");
    PreferenceData q;
    LoadPreferences(q);
    EXPECT_EQ(q.Units, 1);
    EXPECT_EQ(q.DepUnitsDen, 4);
}

TEST(PreferencesTest, FailedSaveIsReportedOnceAndKeepsTheValues) {
    TempProgramFolder dir{QStringList()};
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    PreferenceData p;
    p.Units = 1;
    // One OK answer is queued for the single error box the failed save is expected to show.
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(SavePreferences(p));
    ASSERT_EQ(Script().texts().size(), 1);
    // The message starts with the file's path followed by a CR, so the reason comes on a line of
    // its own.
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r')));
    EXPECT_EQ(p.Units, 1);
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
}

// What is written reads back as it was; what the file cannot hold is
// refused and the file stays as it was.
TEST(ProfileTest, ValuesReadBackAsWrittenOrAreRefused) {
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("t.ini"));
    writeAll(ini, "[S]\r\nK=old\r\n");
    struct Case { QString value; bool stored; };
    // A stored value must read back identically, so the writer has to keep blanks and quotes
    // through the reader's trimming and quote removal. A line break of either kind, or a character
    // outside the code page, cannot be stored that way and is refused.
    const Case cases[] = {
        {QStringLiteral("/home/user/lib.db"), true},
        {QStringLiteral("  blanks around  "), true},
        {QStringLiteral("\"in quotes\""), true},
        {QStringLiteral("\""), true},
        {QStringLiteral("caf\u00E9 \u20AC"), true},  // in the code page
        {QStringLiteral("/home/user/two\nlines.db"), false},
        {QStringLiteral("/home/user/two\rlines.db"), false},
        {QStringLiteral("/home/\u03B1\u03B2/lib.db"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // The bytes are captured before each write so a refused write can be shown to change
        // nothing.
        const QByteArray before = readAll(ini);
        QString error;
        EXPECT_EQ(WritePrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), c.value, ini, &error), c.stored);
        if (c.stored) {
            EXPECT_EQ(GetPrivateProfileString(QStringLiteral("S"), QStringLiteral("K"), QString(), ini), c.value);
        } else {
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(readAll(ini), before);
        }
    }
    // Names that would read back as something else: a key holding "=", a
    // key that would be a section's header (and make the keys behind it
    // that section's), a section name holding "]".
    struct Name { const char* section; const char* key; };
    // Each refused name would read back differently: "A=B" would split at "=", "[K" and " \t[K] "
    // would read as a section header, and "S]" would close the header early.
    const Name refused[] = {{"S", "A=B"}, {"S", "[K"}, {"S", " \t[K] "}, {"S]", "K"}};
    // The file is written once, and every refusal must leave exactly these bytes.
    writeAll(ini, "[S]\r\nK=old\r\n[T]\r\nL=1\r\n");
    for (const Name& n : refused) {
        SCOPED_TRACE(std::string(n.section) + " / " + n.key);
        QString error;
        EXPECT_FALSE(WritePrivateProfileString(QLatin1String(n.section), QLatin1String(n.key), QStringLiteral("v"),
                                               ini, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(readAll(ini), QByteArray("[S]\r\nK=old\r\n[T]\r\nL=1\r\n"));
    }
}

TEST(PreferencesTest, AUserLibraryPathWithALineBreakIsRefusedWithAMessage) {
    TempProgramFolder folder{QStringList()};
    PreferenceData prefs;
    prefs.UserLib = QStringLiteral("/data/user.db");
    ASSERT_TRUE(SavePreferences(prefs));
    // The messages recorded during the first save are cleared so the count below covers only the
    // refused one.
    Script().reset();
    Script().answer(MsgResult::OK);
    prefs.UserLib = QStringLiteral("/data/odd\nname.db");
    prefs.Units = 1;
    // The line break makes only UserLib unsaveable. The call returns false after showing one
    // message, while the other preferences, such as Units, are still written.
    EXPECT_FALSE(SavePreferences(prefs));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("The user library path was not saved:")));
    PreferenceData back;
    LoadPreferences(back);
    EXPECT_EQ(back.UserLib, QStringLiteral("/data/user.db")) << "the file keeps the path it held";
    EXPECT_EQ(back.Units, 1) << "the other preferences are saved";
    EXPECT_EQ(readAll(SettingsFile()).count("UserLib"), 1);
}

/*
 * Drives the two About boxes and the program start that may show one of them. The plain box is
 * checked for its captions and its instructions button. With no help file set, that button shows
 * the installed guide page in the help window; with one set, it passes that file to the document
 * opener. The test also checks which key releases and clicks close the box. The startup box must
 * write its checkbox to the settings file only when the choice changes. A full start of the
 * program is then run twice to see that unchecking the box keeps it away on the next start.
 */
#include <QCheckBox>
#include <QDir>
#include <QUrl>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/text/Errors.h"
#include "core/platform/Profile.h"
#include "app/Startup.h"
#include "mainwin/ui/frmAbout.h"
#include "mainwin/ui/frmAboutVarnolt.h"
#include "mainwin/ui/Documents.h"
#include "mainwin/ui/frmHelp.h"
#include "mainwin/ui/frmMain.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"

namespace {

// A file that cannot be opened reads as the fixed text <missing>, so two reads of an absent file
// still compare equal.
QByteArray settingsBytes() {
    QFile f(SettingsFile());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class AboutTest : public ScenarioTest {};

TEST_F(AboutTest, ShowsTheModelVersion) {
    frmAbout form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About TOLMEX"));
    EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 8.26"));
    EXPECT_EQ(Child<QLabel>(&form, QStringLiteral("lblLogo"))->text(), QStringLiteral("TOLMEX"));
    form.show();
    SaveScreenshot(&form, "about-tolmex.png");
    // The instructions: without a help file the guide's page on working in
    // the main window, installed beside the program; the box stays either
    // way.
    QStringList opened;
    // The opener is replaced so no outside viewer starts; it records each local path and reports
    // success.
    SetDocumentOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    // The build installs the pages beside the program; here, the test's own.
    ASSERT_TRUE(QDir(ProgramFolder()).mkpath(QStringLiteral("help")));
    ASSERT_TRUE(QFile::copy(TempProgramFolder::BuildFolder() + QStringLiteral("/help/main-window.md"),
                            QDir(ProgramFolder()).filePath(QStringLiteral("help/main-window.md"))));
    Child<QPushButton>(&form, QStringLiteral("cmdGOI"))->click();
    EXPECT_TRUE(opened.isEmpty()) << "no help file installed";
    ASSERT_NE(frmHelp::Current(), nullptr);
    EXPECT_TRUE(frmHelp::Current()->txtHelp->source().toLocalFile().endsWith(QStringLiteral("help/main-window.md")));
    EXPECT_TRUE(Script().prompts().isEmpty());
    frmHelp::Current()->close();
    EXPECT_TRUE(form.isVisible());
    const QString help = QDir(ProgramFolder()).filePath(QStringLiteral("tolmex.hlp"));
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The global help file is put back right after the click, so later tests see it as it was.
    const QString previousHelp = HelpFile();
    SetHelpFile(help);
    Child<QPushButton>(&form, QStringLiteral("cmdGOI"))->click();
    SetHelpFile(previousHelp);
    SetDocumentOpener(nullptr);
    EXPECT_EQ(opened, QStringList{help});
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutTest, KeysReleasedCloseTheBoxExceptF1AndF5) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, false}, {Qt::Key_F5, Qt::NoModifier, false},
        {Qt::Key_A, Qt::NoModifier, true},   {Qt::Key_Shift, Qt::ShiftModifier, true},
        {Qt::Key_Return, Qt::NoModifier, true},
    };
    // A fresh box for each case, since a closing key leaves the form hidden.
    for (const Case& c : cases) {
        frmAbout form;
        form.show();
        // Keys go to the focused button first: the box sees them before it.
        QWidget* target = Child<QPushButton>(&form, QStringLiteral("cmdGOI"));
        target->setFocus();
        QTest::keyPress(target, c.key, c.modifiers);
        // The press alone never closes the box; only the release decides.
        EXPECT_TRUE(form.isVisible()) << c.key << " on press";
        QTest::keyRelease(target, c.key, c.modifiers);
        EXPECT_EQ(form.isVisible(), !c.closes) << c.key;
    }
    // The release of a key pressed before the box opened (the menu's
    // accelerator) does not close it.
    frmAbout form;
    form.show();
    // The box saw no press of this key, so a lone release is ignored.
    QTest::keyRelease(&form, Qt::Key_A);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(AboutTest, ClicksOnTheLogoAndCaptionsClose) {
    for (const char* name : {"lblVersion", "Label3", "lblLogo", "picLogo", "lblAbout_0", "cmdAboutOK"}) {
        frmAbout form;
        form.show();
        QWidget* w = Child<QWidget>(&form, QLatin1String(name));
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        // Of the six named widgets, only lblAbout_0 leaves the box open.
        const bool closes = QByteArray(name) != "lblAbout_0";
        EXPECT_EQ(form.isVisible(), !closes) << name;
    }
    frmAbout form;
    form.show();
    // A point near the bottom-left corner, clear of the named children.
    QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, QPoint(1, form.height() - 2));
    EXPECT_FALSE(form.isVisible()) << "a click on the background";
}

TEST_F(AboutTest, StartupChoiceIsSavedOnlyWhenChanged) {
    // The test expects -1 to open the box checked.
    Prefs.ShowAboutOnStartup = -1;
    ASSERT_TRUE(SavePreferences(Prefs));
    const QByteArray before = settingsBytes();
    {
        frmAboutVarnolt form;
        form.show();
        EXPECT_TRUE(Child<QCheckBox>(&form, QStringLiteral("cbxShowAtStartup"))->isChecked());
        SaveScreenshot(&form, "about-varnolt.png");
        Child<QPushButton>(&form, QStringLiteral("cmdAboutVarnoltOK"))->click();
    }
    // Compared byte for byte, so even a rewrite with the same values would fail here.
    EXPECT_EQ(settingsBytes(), before) << "opening and closing writes nothing";

    {
        frmAboutVarnolt form;
        form.show();
        Child<QCheckBox>(&form, QStringLiteral("cbxShowAtStartup"))->click();
        // Closing by the window rather than OK still stores the changed choice, both in Prefs and
        // in the file.
        form.close();  // the close box
    }
    EXPECT_EQ(Prefs.ShowAboutOnStartup, 0);
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Preferences"), QStringLiteral("ShowAboutOnStartup"), QString(),
                                      SettingsFile()),
              QStringLiteral("0"));
    {
        frmAboutVarnolt form;
        EXPECT_FALSE(Child<QCheckBox>(&form, QStringLiteral("cbxShowAtStartup"))->isChecked());
        form.show();
        // Escape closes the box with the box unchanged, so the stored 0 stays.
        QTest::keyClick(&form, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(Prefs.ShowAboutOnStartup, 0);
}

TEST(AboutStartupTest, StartUpShowsTheBoxUntilItIsUnchecked) {
    TempProgramFolder dir;
    // Main and EndMain run on the process-wide globals, so these are saved here and restored at
    // the end for the tests that follow.
    const PreferenceData savedPrefs = Prefs;
    const int16_t savedSystem = GetUnitsSystem();
    const UserData savedUD = UD;
    const ResultData savedRD = RD;
    const ProgramState savedState = AppState;
    {
        QFile f(SettingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The test starts from a settings file that asks for the box at startup.
        f.write("[Preferences]\r\nShowAboutOnStartup=-1\r\n");
    }
    // First start: the box comes up over the main window; it is unchecked
    // and closed.
    bool shown = false;
    // The handler runs once the box is up as a modal window; unchecking and closing it is what
    // stores 0 for the next start.
    WhenModal([&](QWidget* modal) {
        shown = modal->objectName() == QStringLiteral("frmAboutVarnolt");
        EXPECT_TRUE(MainWindow() && MainWindow()->isVisible()) << "the main window shows first";
        Child<QCheckBox>(modal, QStringLiteral("cbxShowAtStartup"))->click();
        modal->close();
    });
    // Main returns after the modal box is handled, with the main window still open for the test to
    // close.
    ASSERT_TRUE(Main());
    EXPECT_TRUE(shown);
    MainWindow()->close();
    EndMain();
    // Next start: no box (one that came anyway is closed, so the test ends).
    bool again = false;
    // If a modal box shows despite the stored 0, the single-shot guard closes it after half a
    // second so Main can return, and records that it fired.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            again = true;
            m->close();
        }
    });
    guard.start(500);
    ASSERT_TRUE(Main());
    EXPECT_FALSE(again);
    EXPECT_EQ(Prefs.ShowAboutOnStartup, 0);
    MainWindow()->close();
    EndMain();
    // Main installs an error presenter, so it is cleared before the globals are restored.
    SetErrorPresenter(nullptr);
    Prefs = savedPrefs;
    SetUnitsSystem(savedSystem);
    UD = savedUD;
    RD = savedRD;
    AppState = savedState;
}

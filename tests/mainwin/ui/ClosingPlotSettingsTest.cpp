// Closing the main window with changed plot settings: the plot options
// question comes before the data question.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/platform/Profile.h"
#include "results/PlotSettings.h"
#include "mainwin/ui/MainWindowFixture.h"

namespace {

// The "\r" splits the headline from the question. The tests compare whole prompt texts, so any
// change to the dialog's wording must be made here as well.
const QString kPlotOptionsChanged = QStringLiteral("The Plot Options have changed.\rDo you want to save the changes?");
const QString kDataChanged = QStringLiteral("The current data has changed.\rDo you want to save the changes?");

class ClosingPlotSettingsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // CurrentPlotSettings is global. It is saved before it is changed so that TearDown can
        // hand later tests the settings they would have had.
        m_saved = CurrentPlotSettings;
        DefaultPlotSettings(CurrentPlotSettings);
        // 42 is a value the tests can recognize in the settings file. StoredXmin reads "42" only
        // after a save has run.
        CurrentPlotSettings.Xmin = 42;
        // A Changed of -1 marks the plot settings as unsaved, and that is what makes closing ask
        // the plot options question.
        CurrentPlotSettings.Changed = -1;
        w->show();
    }
    void TearDown() override {
        CurrentPlotSettings = m_saved;
        MainWindowTest::TearDown();
    }
    // Xmin as the settings file holds it, or "" when it holds none.
    static QString StoredXmin() {
        // An absent key reads as the empty default, so "" means the section was never written.
        return GetPrivateProfileString(QStringLiteral("Plot Settings"), QStringLiteral("Xmin"), QString(), SettingsFile());
    }

private:
    PlotSettings m_saved;
};

TEST_F(ClosingPlotSettingsTest, CancelKeepsTheProgramOpenWithoutTheDataQuestion) {
    AppState.DataChanged = -1;
    // Cancel on the first question stops the close, so the data question is never reached even
    // though DataChanged is set.
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(Script().prompts().size(), 1);
    const RecordedPrompt& p = Script().prompts().at(0);
    EXPECT_EQ(p.text, kPlotOptionsChanged);
    EXPECT_EQ(p.buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(p.icon, MsgIcon::Question);
    EXPECT_EQ(StoredXmin(), QString());
    EXPECT_EQ(CurrentPlotSettings.Changed, -1);
}

TEST_F(ClosingPlotSettingsTest, NoGoesOnToTheDataQuestionAndSavesNothing) {
    AppState.DataChanged = -1;
    // Answers are used in order: the first No goes to the plot question, the second to the data
    // question.
    Script().answer(MsgResult::No);
    Script().answer(MsgResult::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Script().texts(), (QStringList{kPlotOptionsChanged, kDataChanged}));
    EXPECT_EQ(StoredXmin(), QString());
}

TEST_F(ClosingPlotSettingsTest, YesWritesTheSectionAndCloses) {
    Script().answer(MsgResult::Yes);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Script().texts(), QStringList{kPlotOptionsChanged});
    EXPECT_EQ(StoredXmin(), QStringLiteral("42"));
    // A successful write resets Changed to 0.
    EXPECT_EQ(CurrentPlotSettings.Changed, 0);
}

TEST_F(ClosingPlotSettingsTest, YesThenCancellingTheDataQuestionAsksNoMoreAboutThePlot) {
    AppState.DataChanged = -1;
    Script().answer(MsgResult::Yes);
    Script().answer(MsgResult::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(StoredXmin(), QStringLiteral("42"));
    // Changed is now 0, so this second close asks only the data question. That is why the plot
    // text appears once and the data text twice.
    Script().answer(MsgResult::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(Script().texts(), (QStringList{kPlotOptionsChanged, kDataChanged, kDataChanged}));
}

TEST_F(ClosingPlotSettingsTest, AFailedSaveIsReportedAndTheWindowStillCloses) {
    // A folder in place of the settings file: it cannot be written.
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    Script().answer(MsgResult::Yes);
    // OK dismisses the error message about the failed write.
    Script().answer(MsgResult::OK);
    EXPECT_TRUE(w->close());
    ASSERT_EQ(Script().texts().size(), 2);
    EXPECT_TRUE(Script().texts().at(1).startsWith(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r')));
    EXPECT_EQ(CurrentPlotSettings.Changed, -1) << "still not stored";
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
}

TEST_F(ClosingPlotSettingsTest, UnchangedSettingsAskNothing) {
    // With Changed at 0, closing asks no plot question.
    CurrentPlotSettings.Changed = 0;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_EQ(StoredXmin(), QString());
}

}  // namespace

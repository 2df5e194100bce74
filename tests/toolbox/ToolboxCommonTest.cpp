// What the Toolbox tools share without a window: the report layout and the
// toolbox plot's hold on the five data slots.
#include <QStringList>
#include <stdexcept>

#include "core/text/Errors.h"
#include "core/scenario/RunID.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompts.h"
#include "toolbox/ToolboxCommon.h"
#include "toolbox/ToolboxFixture.h"

namespace {

// Copies the slots out of the current plot settings so the tests can compare them before, during
// and after a plot.
QStringList Sources() { return {CurrentPlotSettings.DataSource.begin(), CurrentPlotSettings.DataSource.end()}; }
QStringList Titles() { return {CurrentPlotSettings.DataTitle.begin(), CurrentPlotSettings.DataTitle.end()}; }

// The plot code passed in the cases where ShowToolboxPlot is expected to succeed.
constexpr PlotCode kDepositionAssessment = MakePlotCode(0x8031FF34u);

class ToolboxPlotTest : public ToolboxTest {
protected:
    // Fills every slot with a user-like source and title, leaving slot 3's source empty, and
    // records them so each test can check they come back unchanged. The toolbox series is one
    // curve of three points: x = 0, 10, 20 and y = 1, 1/2, 1/3.
    void SetUp() override {
        ToolboxTest::SetUp();
        for (int i = 0; i < kPlotSeriesCount; ++i) {
            SetDataSource(i, i == 3 ? QString() : QStringLiteral("File: trial %1.tq").arg(i));
            SetDataTitle(i, QStringLiteral("Trial %1").arg(i));
        }
        m_sources = Sources();
        m_titles = Titles();
        ToolboxPlotData.Redim(1, 3, true);
        ToolboxPlotData.NSeries = 1;
        ToolboxPlotData.NPts[0] = 3;
        for (int i = 0; i < 3; ++i) {
            ToolboxPlotData.XAt(i) = 10.0f * i;
            ToolboxPlotData.YAt(i, 0) = 1.0f / (i + 1);
        }
    }
    QStringList m_sources, m_titles;
};

}  // namespace

TEST_F(ToolboxTest, ReportLayout) {
    // The empty middle line adds nothing to the expected text. Each other line is followed by a
    // blank line, and the RunID block closes the report.
    const QString text = ToolboxReport(QStringLiteral("TOLMEX Example"), {QStringLiteral("a"), QString(), QStringLiteral("b")});
    const QString expected = QStringLiteral("TOLMEX Example\r\n\r\na\r\n\r\nb\r\n\r\nRunID:\r\n  ") + RunID() +
                             QStringLiteral("\r\n\r\n");
    EXPECT_EQ(text, expected);
}

TEST_F(ToolboxPlotTest, TheToolsSeriesFillTheSlotsOnlyWhileThePlotShows) {
    QStringList during, duringTitles;
    int shown = 0;
    // The arguments are the plot code, the series titles, a fill callback (none here), the
    // callback that shows the plot, and the place named in error messages.
    const bool result = ShowToolboxPlot(
        kDepositionAssessment, {QStringLiteral("Deposition Assessment, width=63.61 m")}, {},
        [&] {
            ++shown;
            during = Sources();
            duringTitles = Titles();
        },
        QStringLiteral("cmdPlot,Click"));
    EXPECT_TRUE(result);
    EXPECT_EQ(shown, 1);
    // While the plot shows, only slot 0 is used: it holds the toolbox series under the given
    // title, and the other four slots are blank.
    EXPECT_EQ(during, (QStringList{"ToolboxData: 0", "", "", "", ""}));
    EXPECT_EQ(duringTitles, (QStringList{"Deposition Assessment, width=63.61 m", "", "", "", ""}));
    EXPECT_EQ(Sources(), m_sources);
    EXPECT_EQ(Titles(), m_titles);
}

TEST_F(ToolboxPlotTest, AFailingSetUpShowsNothingAndGivesTheSlotsBack) {
    int shown = 0;
    // This code with two titles makes the setup fail: false comes back, the show callback never
    // runs, no message is raised and the slots are restored.
    EXPECT_FALSE(ShowToolboxPlot(MakePlotCode(0x8031FF99u), {QStringLiteral("x"), QStringLiteral("y")}, {},
                                 [&] { ++shown; }, QStringLiteral("cmdPlot,Click")));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Sources(), m_sources);
    EXPECT_EQ(Titles(), m_titles);
    EXPECT_TRUE(Script().texts().isEmpty());
}

TEST_F(ToolboxPlotTest, AnUnexpectedFailureIsOfferedAtTheButtonAndTheSlotsComeBack) {
    // The fill fails twice: Retry repeats it, Ignore goes on with the plot.
    int fills = 0, shown = 0;
    // Both fill attempts throw. The first message is answered Retry, so the fill runs again. The
    // second is answered Ignore, so the plot is shown anyway and the call returns true.
    Script().answer(MsgResult::Retry);
    Script().answer(MsgResult::Ignore);
    EXPECT_TRUE(ShowToolboxPlot(
        kDepositionAssessment, {QStringLiteral("t")}, [&] {
            ++fills;
            throw std::out_of_range("no such point");
        },
        [&] { ++shown; }, QStringLiteral("cmdPlot,Click")));
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(Script().texts().size(), 2);
    for (const QString& t : Script().texts()) {
        EXPECT_TRUE(t.startsWith(QStringLiteral("Unexpected TOLMEX Error!"))) << t.toStdString();
        EXPECT_TRUE(t.endsWith(QStringLiteral("Where: cmdPlot,Click"))) << t.toStdString();
    }
    EXPECT_EQ(Sources(), m_sources);
    EXPECT_EQ(Titles(), m_titles);

    // A failing plot window is offered too, and the slots still come back.
    Script().reset();
    Script().answer(MsgResult::Ignore);
    // A throwing show callback also raises the message. With Ignore answered the result is false,
    // yet the slots are still restored.
    EXPECT_FALSE(ShowToolboxPlot(kDepositionAssessment, {QStringLiteral("t")}, {},
                                 [] { throw std::runtime_error("window"); }, QStringLiteral("cmdPlot,Click")));
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Sources(), m_sources);
}

TEST_F(ToolboxTest, AZeroDepositionFactorIsReported) {
    EXPECT_TRUE(DepositionFactorUsable(0.5f));
    EXPECT_TRUE(Script().texts().isEmpty());
    // Both zero and NaN must be refused with exactly one message that mentions deposition units.
    for (const float f : {0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Script().reset();
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(DepositionFactorUsable(f));
        ASSERT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("deposition units")));
    }
}

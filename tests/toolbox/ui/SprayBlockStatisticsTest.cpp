// The spray block statistics window on swath curves of the test's own.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/text/Format.h"
#include "core/scenario/RunID.h"
#include "core/ui/PrintText.h"
#include "core/run/UnitsFactors.h"
#include "support/ClippedTexts.h"
#include "support/QtPrinters.h"
#include "support/ResultCurves.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/frmTBSBStats.h"

namespace {

struct CovCall {
    int32_t count, input;
    float cov, width, meanDep;
};
std::vector<CovCall> g_calls;
void RecordedCov(int32_t* count, float* cov, float* width, float* meanDep, int32_t* input, float* ioCov,
                 float* ioWidth, float* ioMeanDep) {
    g_calls.push_back({*count, *input, *ioCov, *ioWidth, *ioMeanDep});
    LinkedEngine().tqcov(count, cov, width, meanDep, input, ioCov, ioWidth, ioMeanDep);
}

class SprayBlockStatisticsTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        g_calls.clear();
        m_api = LinkedEngine();
        m_api.tqcov = &RecordedCov;
        SetEngine(&m_api);
        UD.Tier = 3;
        RD.Valid = -1;
        // The run holds the COV in X and the widths in Y; the mean
        // deposition on the same widths.
        SetCurve(RD.SwathCOV, {0.1f, 0.2f, 0.4f, 0.6f}, {10, 20, 30, 40});
        SetCurve(RD.MeanDeposition, {10, 20, 30, 40}, {1.0f, 0.8f, 0.6f, 0.5f});
    }
    void TearDown() override {
        w.reset();
        SetPrintTargetsProbe(nullptr);
        ToolboxTest::TearDown();
    }

    void Open() {
        w = std::make_unique<frmTBSBStats>();
        Show();
    }
    void Show() {
        const size_t before = g_calls.size();
        w->show();
        ASSERT_TRUE(WaitFor([&] { return w->RecalcNeeded() == 0 || g_calls.size() > before; }));
        QApplication::processEvents();
    }
    QLineEdit* Calc(int i) const { return Child<QLineEdit>(w.get(), QStringLiteral("txtCalc_%1").arg(i)); }
    QString Text(int i) const { return Calc(i)->text(); }
    void Type(int i, const QString& text) const {
        Calc(i)->selectAll();
        Calc(i)->insert(text);
    }
    void Click(const char* name) const { Child<QPushButton>(w.get(), QLatin1String(name))->click(); }
    QString Caption(const char* name) const { return Child<QLabel>(w.get(), QLatin1String(name))->text(); }
    static bool Red(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }

    EngineApi m_api;
    std::unique_ptr<frmTBSBStats> w;
};

}  // namespace

TEST_F(SprayBlockStatisticsTest, FirstShowingGivesTheSwathForACovOfPointThree) {
    struct Case { int16_t units; const char* width; const char* unit; };
    // A COV of 0.3 is met half way from 20 to 30 m, where the mean is 0.7.
    for (const Case c : {Case{1, "25", "m"}, Case{0, "82.02", "ft"}}) {
        UseUnits(c.units);
        g_calls.clear();
        Open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Spray Block Statistics"));
        ASSERT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(g_calls[0].input, 0);
        EXPECT_FLOAT_EQ(g_calls[0].cov, 0.3f);
        EXPECT_EQ(g_calls[0].count, 4);
        EXPECT_EQ(Text(0), QStringLiteral("0.3"));
        EXPECT_TRUE(Red(Calc(0)));
        EXPECT_EQ(Text(1), QLatin1String(c.width));
        EXPECT_EQ(Text(2), QStringLiteral("0.7"));
        EXPECT_EQ(Caption("lblESWUnits"), QLatin1String(c.unit));
        EXPECT_EQ(Caption("lblEMDUnits"), QStringLiteral("Fraction of Applied"));
        w->Form_Activate();
        EXPECT_EQ(g_calls.size(), 1u) << "activated again with nothing new";
        w.reset();
    }
}

TEST_F(SprayBlockStatisticsTest, TypingAWidthMakesItTheInput) {
    UseUnits(0);
    Open();
    Type(1, QStringLiteral("114.83"));  // 35 m
    EXPECT_EQ(w->CalcInput(), 1);
    EXPECT_TRUE(Red(Calc(1)));
    EXPECT_FALSE(Red(Calc(0)));
    EXPECT_TRUE(Text(0).isEmpty());
    EXPECT_TRUE(Text(2).isEmpty());
    Click("cmdCalc");
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_NEAR(g_calls[1].width, 35.0f, 1e-3);
    EXPECT_EQ(Text(0), QStringLiteral("0.5"));
    EXPECT_EQ(Text(2), QStringLiteral("0.55"));
    EXPECT_EQ(Text(1), QStringLiteral("114.83"));
    // Outside the run's widths.
    Type(1, QStringLiteral("500"));
    Click("cmdCalc");
    EXPECT_EQ(Text(0), QStringLiteral("out of range!"));
    EXPECT_EQ(Text(2), QStringLiteral("out of range!"));
    EXPECT_EQ(ClippedTexts(w.get()).join(QLatin1Char('\n')), QString()) << "each box shows its text whole";
    Click("cmdCalc");
    EXPECT_EQ(g_calls.size(), 3u) << "Calc does nothing while the results are current";
}

TEST_F(SprayBlockStatisticsTest, EmptyingTheInputBlanksEverythingAndCallsNothing) {
    Open();
    Type(0, QString());
    EXPECT_EQ(w->CalcInput(), -1);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Text(i).isEmpty()) << i;
    Click("cmdCalc");
    w->Form_Activate();
    EXPECT_EQ(g_calls.size(), 1u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Text(i).isEmpty()) << i;
    EXPECT_TRUE(Script().texts().isEmpty());
}

TEST_F(SprayBlockStatisticsTest, MeanDepositionIsInTheUsersUnits) {
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;  // g/ha
    Prefs.DepUnitsDen = 5;
    const float factor = DepUnitsFactor();
    ASSERT_GT(factor, 0.0f);
    Open();
    EXPECT_EQ(Caption("lblEMDUnits"), QStringLiteral("g/ha"));
    EXPECT_EQ(Text(2), FormatValue(double(factor) * 0.7f));
    // A typed mean deposition goes to the engine as a fraction of applied.
    Type(2, FormatValue(0.9 * factor));
    Click("cmdCalc");
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].input, 2);
    EXPECT_NEAR(g_calls[1].meanDep, 0.9, 1e-4);
    EXPECT_EQ(Text(1), QStringLiteral("15"));
    EXPECT_EQ(Text(0), QStringLiteral("0.15"));

    // Units that cannot be formed: said once, nothing divided, no call.
    UD.SprayMaterial.SprayVolumeRate = 0;
    ASSERT_EQ(DepUnitsFactor(), 0.0f);
    Type(2, QStringLiteral("1"));
    Script().answer(MsgResult::OK);
    Click("cmdCalc");
    w->Form_Activate();
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(SprayBlockStatisticsTest, AUnitSwitchConvertsATypedWidth) {
    Open();
    Type(1, QStringLiteral("10"));
    Click("cmdOK");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_TRUE(Text(0).isEmpty()) << "Close empties the computed boxes";
    EXPECT_EQ(Text(1), QStringLiteral("10"));
    UseUnits(0);
    Show();
    EXPECT_EQ(Text(1), QStringLiteral("32.81"));
    EXPECT_EQ(Caption("lblESWUnits"), QStringLiteral("ft"));
    EXPECT_EQ(Text(0), QStringLiteral("0.1"));
    // A computed width is simply computed again in the new units.
    Type(0, QStringLiteral("0.3"));
    Click("cmdCalc");
    EXPECT_EQ(Text(1), QStringLiteral("82.02"));
    Click("cmdOK");
    UseUnits(1);
    Show();
    EXPECT_EQ(Text(1), QStringLiteral("25"));
}

TEST_F(SprayBlockStatisticsTest, AMeanDepositionCurveShorterThanTheCovCurveIsNotOverread) {
    SetCurve(RD.MeanDeposition, {10, 20}, {1.0f, 0.8f});
    Open();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].count, 2);
    EXPECT_EQ(Text(1), QStringLiteral("out of range!"));
}

TEST_F(SprayBlockStatisticsTest, ReportAndPrint) {
    Open();
    const QString expected = QStringLiteral(
                                 "TOLMEX Spray Block Statistics Toolbox\r\n\r\n"
                                 "COV: 0.3\r\n\r\n"
                                 "Effective Swath Width: 25 m\r\n\r\n"
                                 "Mean Deposition: 0.7 Fraction of Applied\r\n\r\n"
                                 "RunID:\r\n  ") +
                             RunID() + QStringLiteral("\r\n\r\n");
    EXPECT_EQ(w->StatisticsReportText(), expected);

    // Print after an edit calculates first, then prints.
    Type(1, QStringLiteral("35"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stats.pdf"));
    SetPrintTargetsProbe([] { return PrintTargets{false, true}; });
    Script().answerPrint(true, PrintRequest{2, QString(), pdf});
    Click("cmdPrint");
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(w->RecalcNeeded(), 0);
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString printed = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("TOLMEX Spray Block Statistics Toolbox")));
    EXPECT_TRUE(printed.contains(QStringLiteral("COV: 0.5")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Mean Deposition: 0.55 Fraction of Applied")));

    // Cancel in the print dialog prints nothing.
    QFile::remove(pdf);
    Script().answerPrint(false);
    Click("cmdPrint");
    EXPECT_FALSE(QFile::exists(pdf));
}

// A COV answers the widest width at or below it; the line under the boxes
// names the narrower widths where the curve is at or below it too, or why
// no width answers.
TEST_F(SprayBlockStatisticsTest, TheLineUnderACovNamesTheOtherWidthsAtOrBelowIt) {
    struct Case {
        const char* shape;
        std::vector<float> cov;
        const char* typed;
        int16_t units;
        const char* width;
        const char* line;
    };
    const std::vector<float> widths{10, 20, 30, 40, 50, 60, 70};
    const std::vector<Case> cases = {
        {"monotone", {0.1f, 0.2f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f}, "0.3", 1, "25", ""},
        {"humped", {0.1f, 0.15f, 0.25f, 0.15f, 0.1f, 0.3f, 0.5f}, "0.2", 1, "55",
         "The COV is also at or below 0.2 at narrower widths: up to 25 m."},
        {"humped, in feet", {0.1f, 0.15f, 0.25f, 0.15f, 0.1f, 0.3f, 0.5f}, "0.2", 0, "180.44",
         "The COV is also at or below 0.2 at narrower widths: up to 82.02 ft."},
        {"dips", {0.4f, 0.1f, 0.4f, 0.1f, 0.4f, 0.1f, 0.4f}, "0.25", 1, "65",
         "The COV is also at or below 0.25 at narrower widths: 15 to 25 m and 35 to 45 m."},
        {"never below", {0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f}, "0.3", 1, "out of range!",
         "The COV exceeds 0.3 at every width the run computed."},
        {"always below", {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f}, "0.3", 1, "out of range!",
         "The COV is still at or below 0.3 at the widest width the run computed, 70 m."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        UseUnits(c.units);
        SetCurve(RD.SwathCOV, c.cov, widths);
        SetCurve(RD.MeanDeposition, widths, {6, 3, 2, 1.5f, 1.2f, 1, 0.8f});
        Open();
        Type(0, QLatin1String(c.typed));
        Click("cmdCalc");
        EXPECT_EQ(Text(1), QLatin1String(c.width));
        auto* line = Child<QLabel>(w.get(), QStringLiteral("lblCovNote"));
        EXPECT_EQ(line->text(), QLatin1String(c.line));
        EXPECT_EQ(line->isVisible(), *c.line != 0);
        if (*c.line) {
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the line shows whole";
            EXPECT_LE(line->geometry().bottom(), Child<QPushButton>(w.get(), QStringLiteral("cmdCalc"))->geometry().top());
        }
        // A width typed: its COV, and no line.
        Type(1, QStringLiteral("30"));
        EXPECT_TRUE(line->text().isEmpty());
        Click("cmdCalc");
        EXPECT_TRUE(line->text().isEmpty());
        EXPECT_FALSE(line->isVisible());
        w.reset();
    }
}

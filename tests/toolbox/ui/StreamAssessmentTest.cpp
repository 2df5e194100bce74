// The stream assessment window and its riparian barrier dialog, driven
// through their controls with an engine double that records what reached
// it and answers as the test says.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <deque>
#include <vector>

#include "core/text/Format.h"
#include "core/scenario/RunID.h"
#include "engine/EngineImage.h"
#include "results/PlotCurves.h"
#include "support/FileBytes.h"
#include "support/ResultCurves.h"
#include "support/ScriptedEngine.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"
#include "toolbox/ToolboxFixture.h"
#include "toolbox/ui/ToolboxWindows.h"
#include "toolbox/ui/frmRiparian.h"
#include "toolbox/ui/frmTBStream.h"

namespace {

// What one call of the stream function received.
struct StreamCall {
    int32_t count, mode, given, units, continueState;
    float width, depth, distance, flow, line, turn, rip, decay, recharge;
    std::array<float, 6> control;
    std::vector<float> aux;
};

// What it answers. Curve i, point j: (10 (j + 1) + i, 100 (i + 1) + j).
struct StreamReply {
    int32_t status = 0;
    QString text;
    LimitValues limits{};
    std::array<float, 3> single{};
    std::vector<float> values;
    std::vector<float> discharge;
    int points = 3;
    std::vector<std::array<float, 3>> initial;
};

std::vector<StreamCall> g_calls;
std::deque<StreamReply> g_replies;

void ScriptedStream(uint8_t*, int32_t* count, float*, float*, float* aux, int32_t* mode, int32_t* given,
                    float* width, float* depth, int32_t*, float* distance, float* flow, float* line, float* turn,
                    float* rip, float* decay, float* recharge, float* control, int32_t* units,
                    int32_t* continueState, float* single, int32_t* curveCount, float* curveValue,
                    float* curveDischarge, int32_t* pointCounts, float* plotX, float* plotY,
                    int32_t* initialCount, float* initialTime, float* initialDistance, float* initialConc,
                    int32_t* status, float* limits, char* text, int32_t* textLength) {
    StreamCall c{*count, *mode, *given, *units, *continueState, *width, *depth, *distance, *flow, *line, *turn,
                 *rip, *decay, *recharge, {}, std::vector<float>(aux, aux + *count)};
    std::copy_n(control, 6, c.control.begin());
    g_calls.push_back(c);
    StreamReply r;
    if (!g_replies.empty()) {
        r = g_replies.front();
        g_replies.pop_front();
    }
    *status = r.status;
    ++*continueState;
    const QByteArray t = ScriptedEngine::Padded(r.text).toLatin1();
    std::copy_n(t.constData(), 40, text);
    *textLength = static_cast<int32_t>(r.text.size());
    std::copy(r.limits.begin(), r.limits.end(), limits);
    if (r.status != 0) return;
    std::copy(r.single.begin(), r.single.end(), single);
    *curveCount = static_cast<int32_t>(r.values.size());
    for (size_t i = 0; i < r.values.size(); ++i) {
        curveValue[i] = r.values[i];
        curveDischarge[i] = i < r.discharge.size() ? r.discharge[i] : 0.0f;
        pointCounts[i] = r.points;
        for (int j = 0; j < r.points; ++j) {
            plotX[i * 1200 + j] = 10.0f * (j + 1) + i;
            plotY[i * 1200 + j] = 100.0f * (i + 1) + j;
        }
    }
    *initialCount = static_cast<int32_t>(r.initial.size());
    for (size_t i = 0; i < r.initial.size() && i < 50; ++i) {
        initialTime[i] = r.initial[i][0];
        initialDistance[i] = r.initial[i][1];
        initialConc[i] = r.initial[i][2];
    }
}

struct BarrierCall {
    float height, porosity, size, distance;
    int32_t type;
};
std::vector<BarrierCall> g_barrier;
void ScriptedBarrier(float* height, float* porosity, float* size, int32_t* type, float* distance, float* rip) {
    g_barrier.push_back({*height, *porosity, *size, *distance, *type});
    *rip = 0.4375f;
}

StreamReply Curves(std::vector<float> values, std::vector<float> discharge = {}) {
    StreamReply r;
    r.values = std::move(values);
    r.discharge = std::move(discharge);
    return r;
}

class StreamAssessmentTest : public ToolboxTest {
protected:
    void SetUp() override {
        ToolboxTest::SetUp();
        g_calls.clear();
        g_replies.clear();
        g_barrier.clear();
        m_api = LinkedEngine();
        m_api.tqstrm = &ScriptedStream;
        m_api.tqrbr = &ScriptedBarrier;
        SetEngine(&m_api);
        UD.Tier = 3;
        RD.Valid = -1;
        SetCurve(RD.StreamDeposition, {0, 50, 100, 150}, {0.5f, 0.01f, 0.005f, 0.001f});
        SetCurve(RD.StreamDepositionAux, {0, 50}, {0.1f, 0.002f});
        w = std::make_unique<frmTBStream>();
        w->Form_Activate();
    }
    void TearDown() override {
        w.reset();
        ToolboxTest::TearDown();
    }

    QLineEdit* Box(const QString& name) const { return Child<QLineEdit>(w.get(), name); }
    QString Text(const QString& name) const { return Box(name)->text(); }
    void Type(const QString& name, const QString& text) const {
        QLineEdit* b = Box(name);
        b->selectAll();
        if (text.isEmpty()) b->del();
        else b->insert(text);
    }
    QString Caption(const QString& name) const { return Child<QLabel>(w.get(), name)->text(); }
    void Click(const QString& name) const { Child<QAbstractButton>(w.get(), name)->click(); }
    void ChooseMode(int i) const { Click(QStringLiteral("optCalcType_%1").arg(i)); }
    static bool Red(const QLineEdit* box) { return box->palette().color(QPalette::Text) == QColor(255, 0, 0); }

    EngineApi m_api;
    std::unique_ptr<frmTBStream> w;
};

}  // namespace

TEST_F(StreamAssessmentTest, LoadShowsTheDefaultsAndTheFlowSpeed) {
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Stream Assessment"));
    const std::pair<const char*, const char*> defaults[] = {
        {"txtSprayLine", "100"}, {"txtTurnTime", "30"},   {"txtStreamWidth", "3"},  {"txtStreamDepth", "0.5"},
        {"txtStreamRate", "1.5"}, {"txtStreamDist", "50"}, {"txtRiparian", "0"},     {"txtDecayFactor", "0"},
        {"txtRechargeRate", "0"}, {"txtSingle_0", "0"},    {"txtSingle_1", ""},      {"txtTimeTime_0", ""},
        {"txtDistDist_0", ""},
    };
    for (const auto& [box, text] : defaults) EXPECT_EQ(Text(QLatin1String(box)), QLatin1String(text)) << box;
    EXPECT_EQ(Caption(QStringLiteral("lblStreamSpeed")), QStringLiteral("1"));
    EXPECT_EQ(Caption(QStringLiteral("lblStreamSpeedUnits")), QStringLiteral("m/s"));
    EXPECT_EQ(Caption(QStringLiteral("lblStreamRateUnits")), QString::fromUtf8("m³/s"));
    EXPECT_EQ(w->Mode(), 0);
    EXPECT_EQ(w->CalcInput(), 0);
    EXPECT_TRUE(Red(Box(QStringLiteral("txtSingle_0"))));
    EXPECT_FALSE(Child<QWidget>(w.get(), QStringLiteral("picCalcType_0"))->isHidden());
    EXPECT_TRUE(Child<QWidget>(w.get(), QStringLiteral("picCalcType_1"))->isHidden());
    EXPECT_TRUE(Child<QPushButton>(w.get(), QStringLiteral("cmdExams"))->isHidden());
    EXPECT_FALSE(Child<QCheckBox>(w.get(), QStringLiteral("cbxAuto_1"))->isChecked());

    // A stream without width or depth has no speed.
    for (const char* box : {"txtStreamWidth", "txtStreamDepth"}) {
        Type(QLatin1String(box), QStringLiteral("0"));
        EXPECT_TRUE(Caption(QStringLiteral("lblStreamSpeed")).isEmpty()) << box;
        Type(QLatin1String(box), QStringLiteral("1"));
    }
    EXPECT_EQ(Caption(QStringLiteral("lblStreamSpeed")), QStringLiteral("1.5"));
    EXPECT_TRUE(ToolWindowOpener(ToolboxTool::StreamAssessment)) << "the Toolbox menu opens it";
}

TEST_F(StreamAssessmentTest, SinglePointWithNothingTypedRefusesWithoutCallingTheEngine) {
    Type(QStringLiteral("txtSingle_0"), QString());
    EXPECT_EQ(w->CalcInput(), -1);
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("No control inputs defined!")});
    EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Critical);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(w->RecalcNeeded(), -1);
}

TEST_F(StreamAssessmentTest, SinglePointFollowsTheBoxTypedLast) {
    UseUnits(0);
    w = std::make_unique<frmTBStream>();
    w->Form_Activate();
    Type(QStringLiteral("txtSingle_0"), QStringLiteral("120"));
    StreamReply r;
    r.single = {120, 30.48f, 2000};
    g_replies.push_back(r);
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].mode, 0);
    EXPECT_EQ(g_calls[0].given, 0);
    EXPECT_EQ(g_calls[0].units, 0);
    EXPECT_EQ(g_calls[0].continueState, 0);
    EXPECT_FLOAT_EQ(g_calls[0].control[0], 120);
    EXPECT_NEAR(g_calls[0].width, 3.0f, 1e-3) << "the defaults reach it in metres";
    EXPECT_NEAR(g_calls[0].flow, 1.5f, 1e-4);
    EXPECT_EQ(g_calls[0].count, 4);
    EXPECT_EQ(g_calls[0].aux, (std::vector<float>{0.1f, 0.002f, 0, 0})) << "a shorter pass curve reads 0 beyond it";
    EXPECT_EQ(Text(QStringLiteral("txtSingle_1")), QStringLiteral("100"));  // 30.48 m in ft
    EXPECT_EQ(Caption(QStringLiteral("lblSingleConc")), QStringLiteral("2000"));
    EXPECT_EQ(w->RecalcNeeded(), 0);

    // The distance typed now is the input: the time and the peak go.
    Type(QStringLiteral("txtSingle_1"), QStringLiteral("328.08"));
    EXPECT_EQ(w->CalcInput(), 1);
    EXPECT_TRUE(Text(QStringLiteral("txtSingle_0")).isEmpty());
    EXPECT_TRUE(Caption(QStringLiteral("lblSingleConc")).isEmpty());
    EXPECT_TRUE(Red(Box(QStringLiteral("txtSingle_1"))));
    EXPECT_FALSE(Red(Box(QStringLiteral("txtSingle_0"))));
    r.single = {45, 100, 1500};
    g_replies.push_back(r);
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].given, 1);
    EXPECT_NEAR(g_calls[1].control[0], 100.0f, 1e-3);
    EXPECT_EQ(Text(QStringLiteral("txtSingle_0")), QStringLiteral("45"));
    EXPECT_EQ(Caption(QStringLiteral("lblSingleConc")), QStringLiteral("1500"));

    // Any other edit blanks the results again.
    Type(QStringLiteral("txtDecayFactor"), QStringLiteral("2"));
    EXPECT_TRUE(Text(QStringLiteral("txtSingle_0")).isEmpty());
    EXPECT_EQ(Text(QStringLiteral("txtSingle_1")), QStringLiteral("328.08"));
    EXPECT_TRUE(Caption(QStringLiteral("lblSingleConc")).isEmpty());
}

TEST_F(StreamAssessmentTest, GivenValuesReachTheEngineSortedAndCalcTwiceCallsOnce) {
    UseUnits(0);
    w = std::make_unique<frmTBStream>();
    w->Form_Activate();
    Type(QStringLiteral("txtTimeDist_0"), QStringLiteral("1640.4"));  // 500 m
    EXPECT_EQ(w->Mode(), 1) << "typing in a panel box selects its mode";
    Type(QStringLiteral("txtTimeDist_1"), QStringLiteral("328.08"));  // 100 m
    Type(QStringLiteral("txtTimeTime_0"), QStringLiteral("600"));
    Type(QStringLiteral("txtTimeTime_2"), QStringLiteral("60"));
    Type(QStringLiteral("txtTimeTime_3"), QStringLiteral("  "));
    g_replies.push_back(Curves({60, 600}));
    Click(QStringLiteral("cmdCalc"));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(g_calls.size(), 1u);
    const StreamCall& c = g_calls[0];
    EXPECT_EQ(c.mode, 1);
    EXPECT_EQ(c.given, 2);
    EXPECT_NEAR(c.control[0], 100.0f, 1e-3);
    EXPECT_NEAR(c.control[1], 500.0f, 1e-3);
    EXPECT_FLOAT_EQ(c.control[2], 60);
    EXPECT_FLOAT_EQ(c.control[3], 600);
    EXPECT_EQ(Text(QStringLiteral("txtTimeTime_0")), QStringLiteral("600")) << "given values stay as typed";
    EXPECT_EQ(ToolboxPlotData.NSeries, 2);
    EXPECT_EQ(ToolboxPlotData.NPts[1], 3);
    EXPECT_FLOAT_EQ(ToolboxPlotData.XAt(0, 1), ToUserUnits(11.0f, 2)) << "distances in the user's units";
    EXPECT_FLOAT_EQ(ToolboxPlotData.YAt(2, 1), 202.0f);
    // Each legend names its own curve: ascending, as the curves.
    EXPECT_EQ(w->SeriesTitles(), (QStringList{QStringLiteral("60 sec"), QStringLiteral("600 sec")}));
}

TEST_F(StreamAssessmentTest, AutomaticValuesFillTheirBoxesAndPlotOneCurveEach) {
    ChooseMode(2);
    Type(QStringLiteral("txtDistTime_1"), QStringLiteral("3600"));
    // Nothing given and automatic off: the window turns it on itself.
    g_replies.push_back(Curves({100, 500, 1000}, {1.5f, 1.6f, 1.7f}));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].mode, 2);
    EXPECT_EQ(g_calls[0].given, 0);
    EXPECT_FLOAT_EQ(g_calls[0].control[1], 3600);
    EXPECT_TRUE(Child<QCheckBox>(w.get(), QStringLiteral("cbxAuto_2"))->isChecked());
    const char* filled[4] = {"100", "500", "1000", ""};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(QStringLiteral("txtDistDist_%1").arg(i)), QLatin1String(filled[i])) << i;
    EXPECT_EQ(w->Mode(), 2) << "filling the boxes is no edit";
    EXPECT_EQ(w->RecalcNeeded(), 0);

    // Fewer values than before: the later boxes are blanked.
    Type(QStringLiteral("txtDistDist_3"), QStringLiteral("7"));
    g_replies.push_back(Curves({250, 750}));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].given, 0) << "automatic stays on";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Text(QStringLiteral("txtDistDist_%1").arg(i)), QLatin1String(i == 0 ? "250" : i == 1 ? "750" : ""));

    QStringList sources, titles;
    WhenModal([&](QWidget* modal) {
        for (int i = 0; i < 5; ++i) sources << GetDataSource(i);
        for (int i = 0; i < 5; ++i) titles << GetDataTitle(i);
        EXPECT_EQ(PlotCurves[1].NPts, 3);
        EXPECT_FLOAT_EQ(PlotCurves[1].X[0], 11.0f) << "times stay in seconds";
        static_cast<QDialog*>(modal)->reject();
    });
    Click(QStringLiteral("cmdPlot"));
    EXPECT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(sources, (QStringList{"ToolboxData: 0", "ToolboxData: 1", "", "", ""}));
    EXPECT_EQ(titles, (QStringList{"250 m", "750 m", "", "", ""}));
    EXPECT_EQ(AppState.CurrentPlot, MakePlotCode(0x8031FF2Du));
}

TEST_F(StreamAssessmentTest, EachEngineStatus) {
    struct Case {
        const char* what;
        StreamReply first;
        std::vector<MsgResult> answers;
        QString message;
        MsgIcon icon;
        size_t calls;
        bool succeeded;
    };
    const auto reply = [](int32_t status, const char* text, LimitValues limits = {}) {
        StreamReply r;
        r.status = status;
        r.text = QLatin1String(text);
        r.limits = limits;
        return r;
    };
    const QString limitWarning = QStringLiteral(
        "Warning!\rAlthough calculations can continue,\r\"Turn-around time (s)\"\ris out of the suggested range. "
        "The limits are:\r\rMin: 0\rVal: 900\rMax: 600\r\rContinue with calculations?");
    const Case cases[] = {
        {"limit warning, Yes", reply(1, "Turn-around time (s)", {900, 0, 600}), {MsgResult::Yes}, limitWarning,
         MsgIcon::Exclamation, 2, true},
        {"limit warning, No", reply(1, "Turn-around time (s)", {900, 0, 600}), {MsgResult::No}, limitWarning,
         MsgIcon::Exclamation, 1, false},
        {"limit error", reply(2, "Stream width (m)", {0, 0.01f, 1000}), {MsgResult::OK},
         QStringLiteral("Error!\rCalculations cannot continue because\r\"Stream width (m)\"\ris out of range. The "
                        "limits are:\r\rMin: 0.01\rVal: 0\rMax: 1000"),
         MsgIcon::Critical, 1, false},
        {"text warning, Yes", reply(3, "No active material is applied"), {MsgResult::Yes},
         QStringLiteral("Warning! No active material is applied\rContinue with calculations?"), MsgIcon::Exclamation, 2,
         true},
        {"text warning, No", reply(3, "No active material is applied"), {MsgResult::No},
         QStringLiteral("Warning! No active material is applied\rContinue with calculations?"), MsgIcon::Exclamation, 1,
         false},
        {"text error", reply(4, "No stream deposition: run first"), {MsgResult::OK},
         QStringLiteral("Error! No stream deposition: run first"), MsgIcon::Critical, 1, false},
        {"information is no stream status", reply(5, "Note"), {MsgResult::OK},
         QStringLiteral("Unexpected error level from tqstrm."), MsgIcon::Critical, 1, false},
        {"unknown", reply(9, "Strange"), {MsgResult::OK}, QStringLiteral("Unexpected error level from tqstrm."),
         MsgIcon::Critical, 1, false},
    };
    for (const Case& c : cases) {
        w = std::make_unique<frmTBStream>();
        Script().reset();
        g_calls.clear();
        g_replies = {c.first, StreamReply{}};
        g_replies.back().single = {0, 12, 34};
        for (MsgResult a : c.answers) Script().answer(a);
        Click(QStringLiteral("cmdCalc"));
        EXPECT_EQ(Script().texts(), QStringList{c.message}) << c.what;
        if (!Script().prompts().isEmpty()) {
            EXPECT_EQ(Script().prompts().at(0).icon, c.icon) << c.what;
        }
        ASSERT_EQ(g_calls.size(), c.calls) << c.what;
        if (c.calls == 2) {
            EXPECT_EQ(g_calls[1].continueState, 1) << c.what << ": the state goes back unchanged";
        }
        EXPECT_EQ(w->RecalcNeeded(), c.succeeded ? 0 : -1) << c.what;
        EXPECT_EQ(Caption(QStringLiteral("lblSingleConc")), QLatin1String(c.succeeded ? "34" : "")) << c.what;
    }
}

TEST_F(StreamAssessmentTest, NoPlotOrExportForASinglePoint) {
    for (const auto& [button, message] : {std::pair{"cmdPlot", "No Plots for Single-Point Calculations"},
                                          std::pair{"cmdExport", "No Export for Single-Point Calculations"}}) {
        Script().reset();
        Script().answer(MsgResult::OK);
        Click(QLatin1String(button));
        EXPECT_EQ(Script().texts(), QStringList{QLatin1String(message)});
        EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Critical);
    }
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(StreamAssessmentTest, ExportAfterARefusedCalculationDoesNothing) {
    ChooseMode(1);
    Type(QStringLiteral("txtTimeTime_0"), QStringLiteral("60"));
    StreamReply error;
    error.status = 4;
    error.text = QStringLiteral("No stream deposition: run first");
    g_replies.push_back(error);
    Script().answer(MsgResult::OK);
    Click(QStringLiteral("cmdExport"));  // no export window: WhenModal is not armed
    EXPECT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(w->RecalcNeeded(), -1);

    bool exported = false;
    g_replies.push_back(Curves({60}));
    WhenModal([&](QWidget* modal) {
        exported = modal->objectName() == QStringLiteral("frmExportToolbox");
        EXPECT_EQ(ToolboxPlotData.NSeries, 1);
        static_cast<QDialog*>(modal)->reject();
    });
    Click(QStringLiteral("cmdExport"));
    EXPECT_TRUE(exported);
    EXPECT_EQ(g_calls.size(), 2u);
}

TEST_F(StreamAssessmentTest, UnitSwitchConvertsTheListedBoxesAndKeepsTheMode) {
    ChooseMode(2);
    Type(QStringLiteral("txtDistTime_0"), QStringLiteral("10"));
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("100"));
    Type(QStringLiteral("txtDistDist_2"), QStringLiteral("200"));
    Type(QStringLiteral("txtTimeDist_0"), QStringLiteral("30"));
    Type(QStringLiteral("txtRechargeRate"), QStringLiteral("0.5"));
    Type(QStringLiteral("txtTurnTime"), QStringLiteral("45"));
    Type(QStringLiteral("txtDecayFactor"), QStringLiteral("2"));
    ChooseMode(2);
    g_replies.push_back(Curves({100, 200}));
    Click(QStringLiteral("cmdCalc"));
    ASSERT_EQ(w->RecalcNeeded(), 0);

    UseUnits(0);
    w->Form_Activate();
    const std::pair<const char*, const char*> expected[] = {
        {"txtSprayLine", "328.08"},   {"txtStreamWidth", "9.84"},  {"txtStreamDepth", "1.64"},
        {"txtStreamRate", "396.3"},   {"txtStreamDist", "164.04"}, {"txtRechargeRate", "212.58"},
        {"txtTimeDist_0", "98.42"},   {"txtDistDist_0", "328.08"}, {"txtDistDist_2", "656.16"},
        {"txtDistDist_1", ""},        {"txtTurnTime", "45"},       {"txtDecayFactor", "2"},
        {"txtRiparian", "0"},         {"txtDistTime_0", "10"},     {"txtSingle_0", "0"},
    };
    for (const auto& [box, text] : expected) EXPECT_EQ(Text(QLatin1String(box)), QLatin1String(text)) << box;
    EXPECT_EQ(Caption(QStringLiteral("lblStreamDistUnits")), QStringLiteral("ft"));
    EXPECT_EQ(Caption(QStringLiteral("lblDistDistUnits")), QStringLiteral("ft"));
    EXPECT_EQ(Caption(QStringLiteral("lblRechargeRateUnits")), QStringLiteral("gal/s/mi"));
    EXPECT_EQ(Caption(QStringLiteral("lblStreamSpeed")), QStringLiteral("2.24"));  // 1 m/s in mph
    EXPECT_EQ(w->Mode(), 2);
    EXPECT_EQ(w->CalcInput(), 0);
    EXPECT_EQ(w->RecalcNeeded(), -1);
    w->Form_Activate();
    EXPECT_EQ(Text(QStringLiteral("txtSprayLine")), QStringLiteral("328.08")) << "converted once";
}

TEST_F(StreamAssessmentTest, CloseBlanksTheSinglePointResultAndRecomputesNextTime) {
    StreamReply r;
    r.single = {0, 12, 34};
    g_replies = {r, r};
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(Text(QStringLiteral("txtSingle_1")), QStringLiteral("12"));
    Click(QStringLiteral("cmdOK"));
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_TRUE(Text(QStringLiteral("txtSingle_1")).isEmpty());
    EXPECT_EQ(Text(QStringLiteral("txtSingle_0")), QStringLiteral("0"));
    EXPECT_TRUE(Script().texts().isEmpty()) << "no question";
    Click(QStringLiteral("cmdCalc"));
    EXPECT_EQ(g_calls.size(), 2u);
}

// ---------------------------------------------------------------------------
// The riparian barrier

TEST_F(StreamAssessmentTest, ComputeWritesTheBarrierFactorOnOkOnly) {
    UseUnits(0);
    w = std::make_unique<frmTBStream>();
    w->Form_Activate();
    UD.Control.FluxPlane = 30.48f;
    Type(QStringLiteral("txtRiparian"), QStringLiteral("0.1"));
    // Cancel: the factor stays.
    WhenModal([&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Riparian Barrier"));
        EXPECT_EQ(Child<QLineEdit>(modal, QStringLiteral("txtStreamDist"))->text(), QStringLiteral("164.04"));
        EXPECT_EQ(Child<QLineEdit>(modal, QStringLiteral("txtRipDist"))->text(), QStringLiteral("99.99878"));
        EXPECT_FALSE(Child<QLineEdit>(modal, QStringLiteral("txtRipDist"))->isEnabled());
        EXPECT_EQ(Child<QLabel>(modal, QStringLiteral("lblElementSizeUnits"))->text(), QStringLiteral("in"));
        Child<QPushButton>(modal, QStringLiteral("cmdCancel"))->click();
    });
    Click(QStringLiteral("cmdCompute"));
    EXPECT_EQ(Text(QStringLiteral("txtRiparian")), QStringLiteral("0.1"));
    EXPECT_TRUE(g_barrier.empty());

    // OK: inputs in metres, the note, the factor written.
    struct Case {
        int16_t suppress;
        bool note;
    };
    for (const Case c : {Case{0, true}, Case{-1, false}}) {
        Prefs.SuppressModelFeatureWarnings = c.suppress;
        Script().reset();
        g_barrier.clear();
        if (c.note) Script().answer(MsgResult::OK);
        WhenModal([&](QWidget* modal) {
            EXPECT_EQ(Child<QLineEdit>(modal, QStringLiteral("txtHeight"))->text(), QStringLiteral("0"));
            EXPECT_EQ(Child<QComboBox>(modal, QStringLiteral("cboElementType"))->currentText(), QStringLiteral("Flat Plate"));
            Child<QLineEdit>(modal, QStringLiteral("txtHeight"))->setText(QStringLiteral("16.404"));
            Child<QLineEdit>(modal, QStringLiteral("txtPorosity"))->setText(QStringLiteral("0.4"));
            Child<QLineEdit>(modal, QStringLiteral("txtElementSize"))->setText(QStringLiteral("0.3937"));
            Child<QComboBox>(modal, QStringLiteral("cboElementType"))->setCurrentIndex(1);
            Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click();
        });
        Click(QStringLiteral("cmdCompute"));
        ASSERT_EQ(g_barrier.size(), 1u);
        EXPECT_NEAR(g_barrier[0].height, 5.0f, 1e-4);
        EXPECT_FLOAT_EQ(g_barrier[0].porosity, 0.4f);
        EXPECT_NEAR(g_barrier[0].size, 0.01f, 1e-6) << "inches reach the engine in metres";
        EXPECT_EQ(g_barrier[0].type, 1);
        EXPECT_NEAR(g_barrier[0].distance, 50.0f, 1e-3);
        EXPECT_EQ(Text(QStringLiteral("txtRiparian")), QStringLiteral("0.4375"));
        EXPECT_EQ(Script().texts(),
                  c.note ? QStringList{QStringLiteral("The engineering approach implemented in this feature is based on "
                                                      "previous published work but has not been validated in this "
                                                      "context.")}
                         : QStringList{});
        Type(QStringLiteral("txtRiparian"), QStringLiteral("0.1"));
    }
}

// The dialog hands the engine the open scenario before it asks, so the
// factor is that scenario's whatever ran last; an engine with no drift of it
// to screen gives no factor, and the dialog says so.
std::vector<QByteArray> g_handed;
void ScriptedHand(uint8_t* image) {
    g_handed.emplace_back(reinterpret_cast<const char*>(image), static_cast<int>(ToEngineImage(UD).sent.size()));
}
void NoDrift(float*, float*, float*, int32_t*, float*, float* rip) { *rip = -2.0f; }

TEST_F(StreamAssessmentTest, BarrierHandsTheOpenScenarioAndSaysWhenItHasNoDrift) {
    Prefs.SuppressModelFeatureWarnings = -1;
    g_handed.clear();
    m_api.tqrbin = &ScriptedHand;
    UD.Meteorology.WindSpeed = 3.5f;
    {
        frmRiparian dialog(QStringLiteral("50"));
        dialog.cmdOK_Click();
        ASSERT_EQ(g_handed.size(), 1u);
        EXPECT_EQ(g_handed[0], ToEngineImage(UD).sent);
        EXPECT_EQ(dialog.Cancelled, 0);
    }
    m_api.tqrbr = &NoDrift;
    Type(QStringLiteral("txtRiparian"), QStringLiteral("0.1"));
    Script().answer(MsgResult::OK);
    WhenModal([&](QWidget* modal) { Child<QPushButton>(modal, QStringLiteral("cmdOK"))->click(); });
    Click(QStringLiteral("cmdCompute"));
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts().at(0).contains(QStringLiteral("cannot be computed"))) << Script().texts().at(0).toStdString();
    EXPECT_EQ(Script().prompts().at(0).icon, MsgIcon::Exclamation);
    EXPECT_EQ(Text(QStringLiteral("txtRiparian")), QStringLiteral("0.1"));
}

TEST_F(StreamAssessmentTest, BarrierWithEverythingAtZeroStillAsksTheEngine) {
    Prefs.SuppressModelFeatureWarnings = -1;
    frmRiparian dialog(QStringLiteral("50"));
    EXPECT_EQ(dialog.Cancelled, -1);
    dialog.cmdOK_Click();
    ASSERT_EQ(g_barrier.size(), 1u);
    EXPECT_EQ(g_barrier[0].height, 0.0f);
    EXPECT_EQ(g_barrier[0].porosity, 0.0f);
    EXPECT_EQ(g_barrier[0].size, 0.0f);
    EXPECT_EQ(g_barrier[0].type, 0);
    EXPECT_EQ(dialog.Cancelled, 0);
    EXPECT_FLOAT_EQ(dialog.RipFact, 0.4375f);
    // The title bar's close counts as Cancel.
    dialog.show();
    dialog.close();
    EXPECT_EQ(dialog.Cancelled, -1);
}

// ---------------------------------------------------------------------------
// The EXAMS file

namespace {

class StreamExamsTest : public StreamAssessmentTest {
protected:
    void SetUp() override {
        StreamAssessmentTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        UD.Title = QStringLiteral("Creek below the north block");
        UD.SprayMaterial.Name = QStringLiteral("Water");
        UD.SprayMaterial.SprayVolumeRate = 10;
        UD.SprayMaterial.NonvolFrac = 0.2f;
        UD.SprayMaterial.ActiveFrac = 0.1f;
        UD.SprayMaterial.SGNonvol = 1;
        UD.Aircraft.Name = QStringLiteral("Test aircraft");
        UD.Nozzles.NumNozzles = 42;
        UD.Meteorology.Temperature = 20;
        UD.Meteorology.Humidity = 50;
        UD.Control.ReleaseHeight = 3.05f;
        UD.Control.SprayLines = 20;
        UD.Control.SwathWidthType = 0;
        UD.Control.SwathWidth = 18.29f;
        UD.Control.SwathDispType = 0;
        UD.Control.SwathDisp = 0.5f;
    }
    QString Path() const { return m_dir.filePath(QStringLiteral("exams.txt")); }
    // The golden file with CR LF line ends and the run identification of
    // this build in its place.
    static QByteArray Golden(const char* name) {
        QByteArray bytes = ReadFileBytes(QStringLiteral(TOLMEX_FIXTURES "/exams/") + QLatin1String(name));
        EXPECT_FALSE(bytes.isEmpty()) << name;
        bytes.replace("@RUNID@", RunID().rightJustified(37).toLatin1());
        bytes.replace("\n", "\r\n");
        return bytes;
    }
    // The file dialog answered with Path(); then the error message, when
    // one is expected.
    void WriteExams(bool error = false) {
        Script().answerFile(Path());
        if (error) Script().answer(MsgResult::OK);
        Child<QPushButton>(w.get(), QStringLiteral("cmdExams"))->click();
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(StreamExamsTest, GivenTimesWriteTheHeaderAndTheInitialTable) {
    ChooseMode(1);
    Type(QStringLiteral("txtTimeTime_0"), QStringLiteral("60"));
    StreamReply r = Curves({60});
    r.initial = {{0, 12.5f, 2000}, {30, 42.5f, 1234.567f}, {60, 72.5f, 0.0000125f}};
    g_replies.push_back(r);
    WriteExams();
    EXPECT_EQ(g_calls.size(), 1u) << "the button calculates first";
    EXPECT_EQ(ReadFileBytes(Path()), Golden("times.txt"));
    EXPECT_TRUE(Script().texts().isEmpty());
}

TEST_F(StreamExamsTest, GivenDistancesAddEachSeries) {
    UD.SprayMaterial.Name = QStringLiteral("Aqueous suspension concentrate, batch 2041-BC");  // 45 characters
    UD.Control.SwathWidthType = 1;
    UD.Control.SwathWidth = 1.2f;
    UD.Control.SwathDispType = 3;
    ChooseMode(2);
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("500"));
    Type(QStringLiteral("txtDistDist_1"), QStringLiteral("100"));
    StreamReply r = Curves({100, 500}, {1.5f, 1.75f});
    r.points = 2;
    g_replies.push_back(r);
    WriteExams();
    EXPECT_EQ(ReadFileBytes(Path()), Golden("distances.txt"));
}

TEST_F(StreamExamsTest, EnglishUnitsReachTheHeaderOnly) {
    UseUnits(0);
    w = std::make_unique<frmTBStream>();
    w->Form_Activate();
    UD.Control.SwathDispType = 2;
    UD.Control.SwathDisp = 3.05f;
    ChooseMode(2);
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("328.08"));
    StreamReply r = Curves({100}, {1.5f});
    r.points = 1;
    r.initial = {{0, 12.5f, 2000}};
    g_replies.push_back(r);
    WriteExams();
    const QStringList lines = QString::fromLatin1(ReadFileBytes(Path())).split(QStringLiteral("\r\n"));
    const auto line = [&](const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(label)) return l;
        return QString();
    };
    const std::pair<const char*, const char*> expected[] = {
        {"Active/Additive Rate (lb/ac):", "1.79"},  {"Active Rate (lb/ac):", "0.8926"},
        {"Spray Volume Rate (gal/ac):", "1.07"},     {"Temperature (deg F):", "68"},
        {"Release Height (ft):", "10.01"},          {"Swath Width:", "60.01 ft"},
        {"Swath Displacement:", "10.01 ft"},        {"Stream Width (ft):", "9.84"},
        {"Stream Flow Rate (gal/s):", "396.3"},     {"Spray Line Length (ft):", "328.08"},
        {"Recharge Rate (gal/s/mi):", "0"},         {"Distance (ft):", "328.08"},
        {"Discharge Rate (m3/s):", "1.5"},
    };
    for (const auto& [label, value] : expected) {
        const QString l = line(QLatin1String(label));
        EXPECT_EQ(l.size(), 80) << label;
        EXPECT_EQ(l.mid(43).trimmed(), QLatin1String(value)) << label;
    }
    // The tables stay in seconds, metres and ng/l.
    EXPECT_TRUE(lines.contains(QStringLiteral("  1               0            12.5            2000")));
    EXPECT_TRUE(lines.contains(QStringLiteral("    1              10             100")));
}

TEST_F(StreamExamsTest, ACountBeyondTheTableEndsWithTheErrorAndNoFile) {
    frmTBStream::Results results;
    results.initialCount = 51;
    ChooseMode(1);
    Type(QStringLiteral("txtTimeTime_0"), QStringLiteral("60"));
    g_replies.push_back(Curves({60}));
    Click(QStringLiteral("cmdCalc"));
    w->SetResults(results);
    WriteExams(true);
    EXPECT_EQ(Script().texts(),
              QStringList{QStringLiteral("Error writing file: ") + Path() + QStringLiteral("\r\nSubscript out of range")});
    EXPECT_FALSE(QFile::exists(Path()));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{}) << "no temporary file left";

    // More curves than were made.
    ChooseMode(2);
    Type(QStringLiteral("txtDistDist_0"), QStringLiteral("100"));
    g_replies.push_back(Curves({100}));
    Click(QStringLiteral("cmdCalc"));
    results.initialCount = 0;
    results.curveCount = 2;
    w->SetResults(results);
    Script().reset();
    WriteExams(true);
    EXPECT_EQ(Script().texts().size(), 1);
    EXPECT_FALSE(QFile::exists(Path()));

    // A cancelled file dialog writes nothing and says nothing.
    Script().reset();
    Script().answerFile(QString());
    Child<QPushButton>(w.get(), QStringLiteral("cmdExams"))->click();
    EXPECT_TRUE(Script().texts().isEmpty());
}

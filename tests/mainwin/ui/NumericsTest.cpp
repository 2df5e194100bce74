#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "core/text/Format.h"
#include "core/scenario/RunID.h"
#include "core/platform/Twips.h"
#include "core/run/UnitsFactors.h"
#include "engine/EngineApi.h"
#include "mainwin/ui/frmNumerics.h"
#include "results/PlotCodes.h"
#include "support/ClippedTexts.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

const char* const kDropSizeLabels[] = {"lblD10", "lblVMD", "lblD90", "lblSpan", "lblF141", "lblDriftPotential"};
const char* const kSummaryLabels[] = {"lblCOV",      "lblMeanDep",       "lblCanDep", "lblAppEff",
                                      "lblDownwindDep", "lblAirborneDrift", "lblEvapFrac"};

// A statistics engine that answers distinct numbers and records what it got.
struct StatsCall {
    int32_t n;
    std::vector<float> diam, frac;
};
std::vector<StatsCall> g_calls;
void fakeStatistics(int32_t*, int32_t* count, float* diam, float* frac, float* dv05, float* span, float* dv01,
                    float* dv09, float* pct141, float* drift) {
    g_calls.push_back({*count, std::vector<float>(diam, diam + *count), std::vector<float>(frac, frac + *count)});
    *dv05 = 205;
    *span = 1.25f;
    *dv01 = 101;
    *dv09 = 309;
    *pct141 = 14.5f;
    *drift = -1;  // not available: shown as it comes
}

QLabel* label(QWidget* form, const char* name) { return Child<QLabel>(form, QLatin1String(name)); }

QStringList entries(QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

}  // namespace

class NumericsTest : public ScenarioTest {
protected:
    void TearDown() override {
        SetEngine(nullptr);
        g_calls.clear();
        ScenarioTest::TearDown();
    }
    void UseFakeStatistics() {
        m_engine = LinkedEngine();
        m_engine.tqdsrn = &fakeStatistics;
        SetEngine(&m_engine);
    }
    // A completed model run with results in range.
    void CompleteRun() {
        RD.Valid = -1;
        RD.RangeFlag = 0;
        RD.COV = 0.125f;
        RD.MeanDep = 0.8f;
        RD.CanDep = 10;
        RD.AppEff = 60;
        RD.DownwindDep = 20;
        RD.AirborneDrift = 5;
        RD.EvapFrac = 4.5f;
    }
    EngineApi m_engine{};
};

TEST_F(NumericsTest, ListOffersTheDistributionsOfTheScenario) {
    struct Case {
        int16_t tier, fullMode, method;
        QList<int16_t> slots;  // the slot of each of the first nozzles
        QStringList expected;
        QList<PlotCode> codes;
    };
    const Case cases[] = {
        {3, 1, 0, {}, {"Initial DSD", "Downwind", "Transport Aloft", "Spray Block", "Canopy", "Point"},
         {kPlotInitialDSD1, kPlotDownwindDSD, kPlotAloftDSD, kPlotSprayBlockDSD, kPlotCanopyDSD, kPlotPointDSD}},
        {3, 0, 0, {1, 2}, {"Initial DSD", "Initial DSD", "Initial DSD", "Downwind", "Transport Aloft"},
         {kPlotInitialDSD1, kPlotInitialDSD2, kPlotInitialDSD3, kPlotDownwindDSD, kPlotAloftDSD}},
        {3, 1, 0, {2}, {"Initial DSD", "Initial DSD", "Downwind", "Transport Aloft", "Spray Block", "Canopy", "Point"},
         {kPlotInitialDSD1, kPlotInitialDSD3, kPlotDownwindDSD, kPlotAloftDSD, kPlotSprayBlockDSD, kPlotCanopyDSD,
          kPlotPointDSD}},
        {2, 1, 1, {1}, {"Initial DSD"}, {kPlotInitialDSD1}},
        {1, 0, 0, {}, {"Initial DSD"}, {kPlotInitialDSD1}},
    };
    for (const Case& c : cases) {
        InitUserData(UD);
        UD.Tier = c.tier;
        UD.FullMode = c.fullMode;
        UD.ApplicationMethod = c.method;
        for (int i = 0; i < c.slots.size(); ++i) UD.Nozzles.NozzleType[i] = c.slots[i];
        frmNumerics form;
        auto* list = Child<QComboBox>(&form, QStringLiteral("cboDSD"));
        EXPECT_EQ(entries(list), c.expected) << c.tier << "/" << c.fullMode;
        for (int i = 0; i < list->count() && i < c.codes.size(); ++i)
            EXPECT_EQ(list->itemData(i).toInt(), c.codes[i]) << c.tier << " entry " << i;
        EXPECT_EQ(list->currentIndex(), 0);
    }
}

TEST_F(NumericsTest, DropSizeValuesFromTheEngineInTheirRows) {
    UseFakeStatistics();
    UD.Nozzles.NozzleType[0] = 1;  // slots 0 and 1 in use
    UD.DSD[1].NumDrop = 2;
    UD.DSD[1].Diam[0] = 50;
    UD.DSD[1].Diam[1] = 150;
    UD.DSD[1].Frac[0] = 0.3f;
    UD.DSD[1].Frac[1] = 0.7f;
    frmNumerics form;
    auto* list = Child<QComboBox>(&form, QStringLiteral("cboDSD"));
    ASSERT_EQ(g_calls.size(), 1u) << "the selection made at load";
    EXPECT_EQ(g_calls[0].n, UD.DSD[0].NumDrop);
    const QStringList shown{"101", "205", "309", "1.25", "14.5", "-1"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(label(&form, kDropSizeLabels[i])->text(), shown[i]) << kDropSizeLabels[i];
        EXPECT_TRUE(label(&form, kDropSizeLabels[i])->isEnabled());
    }
    list->setCurrentIndex(1);  // slot 1
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[1].n, 2);
    EXPECT_EQ(g_calls[1].diam, (std::vector<float>{50, 150}));
    EXPECT_EQ(g_calls[1].frac, (std::vector<float>{0.3f, 0.7f}));

    // Before any calculation a results distribution needs one; the engine is
    // not asked.
    list->setCurrentIndex(list->findText(QStringLiteral("Downwind")));
    EXPECT_EQ(g_calls.size(), 2u);
    for (const char* name : kDropSizeLabels) {
        EXPECT_EQ(label(&form, name)->text(), QStringLiteral("need calcs")) << name;
        EXPECT_FALSE(label(&form, name)->isEnabled()) << name;
    }

    // After a model run its curve goes to the engine.
    CompleteRun();
    RD.DownwindDSD.Redim(3);
    RD.DownwindDSD.X = {20, 40, 80, 0};
    RD.DownwindDSD.Y = {0.2f, 0.5f, 0.3f, 0};
    frmNumerics after;
    auto* afterList = Child<QComboBox>(&after, QStringLiteral("cboDSD"));
    afterList->setCurrentIndex(afterList->findText(QStringLiteral("Downwind")));
    EXPECT_EQ(g_calls.back().n, 3);
    EXPECT_EQ(g_calls.back().diam, (std::vector<float>{20, 40, 80}));
    EXPECT_EQ(label(&after, "lblVMD")->text(), QStringLiteral("205"));
}

TEST_F(NumericsTest, InitialDistributionsShowTheEngineStatistics) {
    // The linked engine's statistics of each slot's distribution: the
    // default (slot 0) and a finer one in slot 2.
    UD.Nozzles.NozzleType[5] = 2;
    const float diam[] = {30, 70, 110, 150, 250};
    const float frac[] = {0.05f, 0.25f, 0.3f, 0.25f, 0.15f};
    UD.DSD[2].NumDrop = 5;
    std::copy(std::begin(diam), std::end(diam), UD.DSD[2].Diam.begin());
    std::copy(std::begin(frac), std::end(frac), UD.DSD[2].Frac.begin());
    frmNumerics form;
    auto* list = Child<QComboBox>(&form, QStringLiteral("cboDSD"));
    for (int entry : {0, 1}) {
        list->setCurrentIndex(entry);
        DropSizeData d = UD.DSD[entry == 0 ? 0 : 2];
        int32_t mode = 0, n = d.NumDrop;
        float dv05 = 0, span = 0, dv01 = 0, dv09 = 0, pct = 0, drift = 0;
        LinkedEngine().tqdsrn(&mode, &n, d.Diam.data(), d.Frac.data(), &dv05, &span, &dv01, &dv09, &pct, &drift);
        ASSERT_GT(dv05, 0) << "the engine computes statistics";
        EXPECT_LT(dv01, dv05);
        EXPECT_LT(dv05, dv09);
        EXPECT_GE(pct, 0);
        EXPECT_LE(pct, 100);
        EXPECT_EQ(label(&form, "lblD10")->text(), FormatValue(dv01));
        EXPECT_EQ(label(&form, "lblVMD")->text(), FormatValue(dv05));
        EXPECT_EQ(label(&form, "lblD90")->text(), FormatValue(dv09));
        EXPECT_EQ(label(&form, "lblSpan")->text(), FormatValue(span));
        EXPECT_EQ(label(&form, "lblF141")->text(), FormatValue(pct));
        EXPECT_EQ(label(&form, "lblDriftPotential")->text(), FormatValue(drift));
    }
}

TEST_F(NumericsTest, SummaryValuesByTierAndCalculationState) {
    struct Case {
        const char* what;
        int16_t tier, valid, swathDispType;
        float rangeFlag;
        QStringList shown;  // kSummaryLabels in order
        bool deposFrameEnabled, accountFrameEnabled;
    };
    const QString nc = QStringLiteral("need calcs"), oor = QStringLiteral("out of range!"), na = QStringLiteral("n/a");
    const Case cases[] = {
        {"complete run", 3, -1, 2, 0, {"0.125", "0.8", "10", "60", "20", "5", "4.5"}, true, true},
        {"no run yet", 3, 0, 2, 0, {nc, nc, nc, nc, nc, nc, nc}, true, true},
        {"regression run", 3, 2, 2, 0, {nc, nc, nc, nc, nc, nc, nc}, true, true},
        {"custom equation", 3, 3, 2, -1, {nc, nc, nc, nc, nc, nc, nc}, true, true},
        {"out of range", 3, -1, 2, -1, {oor, oor, oor, oor, oor, oor, oor}, true, true},
        {"swath by rate", 3, -1, 1, 0, {"0.125", "0.8", na, na, na, "5", "4.5"}, true, true},
        {"swath by rate, stale", 3, 0, 1, -1, {nc, nc, na, na, na, nc, nc}, true, true},
        {"swath by rate, out of range", 3, -1, 1, -1, {oor, oor, na, na, na, oor, oor}, true, true},
        {"tier 2", 2, -1, 2, 0, {na, na, na, na, na, na, na}, true, false},
        {"tier 1", 1, -1, 2, 0, {na, na, na, na, na, na, na}, false, false},
    };
    Prefs.DepUnitsFraction = 1;
    for (const Case& c : cases) {
        CompleteRun();
        RD.Valid = c.valid;
        RD.RangeFlag = c.rangeFlag;
        UD.Tier = c.tier;
        UD.Control.SwathDispType = c.swathDispType;
        frmNumerics form;
        for (int i = 0; i < 7; ++i) {
            QLabel* l = label(&form, kSummaryLabels[i]);
            EXPECT_EQ(l->text(), c.shown[i]) << c.what << " " << kSummaryLabels[i];
            const bool number = c.shown[i] != nc && c.shown[i] != oor && c.shown[i] != na;
            EXPECT_EQ(l->isEnabled(), number) << c.what << " " << kSummaryLabels[i];
        }
        EXPECT_EQ(Child<QGroupBox>(&form, QStringLiteral("fraDepos"))->isEnabled(), c.deposFrameEnabled) << c.what;
        EXPECT_EQ(Child<QGroupBox>(&form, QStringLiteral("fraAccount"))->isEnabled(), c.accountFrameEnabled) << c.what;
        QLabel* units = label(&form, "lblMeanDepUnits");
        const bool shownNumber = c.shown[1] == QStringLiteral("0.8");
        EXPECT_EQ(units->text(), shownNumber ? QStringLiteral("Fraction of Applied") : QString()) << c.what;
        EXPECT_EQ(units->isEnabled(), shownNumber) << c.what;
    }
}

TEST_F(NumericsTest, MeanDepositionInTheUsersUnits) {
    CompleteRun();
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;  // g
    Prefs.DepUnitsDen = 5;  // ha
    const float factor = DepUnitsFactor();
    ASSERT_GT(factor, 0) << "the engine gives the unit factor";
    frmNumerics form;
    EXPECT_EQ(label(&form, "lblMeanDep")->text(), FormatValue(static_cast<float>(0.8f * factor)));
    EXPECT_EQ(label(&form, "lblMeanDepUnits")->text(), QStringLiteral("g/ha"));
}

// The longest deposition unit shows whole, where the designed column cut
// it to "Fraction c"; every other text of the window too.
TEST_F(NumericsTest, TheDepositionUnitShowsWhole) {
    CompleteRun();
    Prefs.DepUnitsFraction = 1;
    frmNumerics form;
    form.show();
    ASSERT_EQ(label(&form, "lblMeanDepUnits")->text(), QStringLiteral("Fraction of Applied"));
    EXPECT_EQ(ClippedTexts(&form).join(QLatin1Char('\n')), QString());
}

TEST_F(NumericsTest, CanopyRowOnlyWithFullInputsAtTierThree) {
    UD.FullMode = 1;
    frmNumerics full;
    full.show();
    // As designed; wider where the longest deposition unit needs it.
    EXPECT_EQ(full.height(), ClientSizeForOuterTwips(4935, 6705).height());
    EXPECT_GE(full.width(), ClientSizeForOuterTwips(4935, 6705).width());
    EXPECT_TRUE(label(&full, "lblCanDep")->isVisible());
    SaveScreenshot(&full, "numerical-values.png");

    UD.FullMode = 0;
    frmNumerics reduced;
    reduced.show();
    EXPECT_FALSE(label(&reduced, "lblCanDep")->isVisible());
    EXPECT_EQ(full.height() - reduced.height(), TwipsToPixels(360));
    EXPECT_EQ(label(&full, "lblAppEff")->y() - label(&reduced, "lblAppEff")->y(), TwipsToPixels(360));
    EXPECT_EQ(label(&full, "lblEvapFrac")->y() - label(&reduced, "lblEvapFrac")->y(), TwipsToPixels(360));
    EXPECT_EQ(Child<QPushButton>(&full, QStringLiteral("cmdOk"))->y() -
                  Child<QPushButton>(&reduced, QStringLiteral("cmdOk"))->y(),
              TwipsToPixels(360));
}

TEST_F(NumericsTest, SavedReportEndsWithTheRunIdentification) {
    UseFakeStatistics();
    CompleteRun();
    Prefs.DepUnitsFraction = 1;
    frmNumerics form;
    const QString expected = QStringLiteral(
        "TOLMEX Numerical Values\r\n\r\nDrop Size Distribution:\r\nInitial DSD\r\n"
        "Dv0.1 101 \u00B5m\r\nDv0.5 205 \u00B5m\r\nDv0.9 309 \u00B5m\r\nRelative Span: 1.25\r\n< 141 \u00B5m: 14.5 %\r\n"
        "\r\nAccountancy of Active:\r\nApplication Efficiency: 60 %\r\nDownwind Deposition: 20 %\r\n"
        "Airborne Drift: 5 %\r\nCarrier Evaporated: 4.5 %\r\n\r\nRunID:\r\n  ") + RunID() + QStringLiteral("\r\n\r\n");
    EXPECT_EQ(form.NumericsText(), expected);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("numerics.txt"));
    Script().answerFile(path);
    Child<QPushButton>(&form, QStringLiteral("cmdSave"))->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.endsWith(RunID().toLatin1() + "\r\n\r\n\r\n")) << "three line ends after the run identification";
    EXPECT_TRUE(bytes.contains("Dv0.1 101 \xB5m\r\n")) << "one byte for the micro sign";
}

TEST_F(NumericsTest, NoDistributionOffered) {
    UD.ApplicationMethod = 2;
    UD.Tier = 3;
    frmNumerics form;
    EXPECT_EQ(Child<QComboBox>(&form, QStringLiteral("cboDSD"))->count(), 0);
    for (const char* name : kDropSizeLabels) EXPECT_EQ(label(&form, name)->text(), QStringLiteral("n/a")) << name;
}

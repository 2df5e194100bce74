#include "mainwin/EmpiricalRun.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/scenario/DataFile.h"
#include "core/scenario/FileCommands.h"
#include "support/ScriptedPrompts.h"
#include "support/VarnoltFixture.h"

namespace {

const QString kReplace =
    QStringLiteral("Calculations have already been performed.Do you want to replace existing calculations?");
const QString kIncomplete = QStringLiteral("Before running the equation, complete selection of all parameters.");
const QString kInvalid = QStringLiteral("Check parameter values, invalid results.");
const QString kDone = QStringLiteral("Calculation results now available.");

class EmpiricalRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        UD = UserData{};
        UD.SprayMaterial.ActiveFrac = 0.015f;
        UD.SprayMaterial.SprayVolumeRate = 18.71f;
        UD.SprayMaterial.SGNonvol = 1.0f;
        UD.Control.SwathWidth = 18.2882f;
        SavedMaterialValues = {0.015f, 18.71f, 1.0f};
        SavedMaterialReplaced = false;
        InitResults(RD);
        Prefs.DepUnitsFraction = 0;
    }
    void TearDown() override { SetCaptionHandler({}); }

    static EmpiricalRequest Established(const QString& slope = QStringLiteral("-0.8734"),
                                        const QString& intercept = QStringLiteral("1")) {
        EmpiricalRequest r;
        r.option = EmpiricalOption::Sdtf;
        r.rateText = QStringLiteral("1");
        r.coeffA = slope;
        r.coeffB = intercept;
        return r;
    }
    static EmpiricalRequest Custom(std::optional<int> key) {
        EmpiricalRequest r;
        r.option = EmpiricalOption::Custom;
        r.rateText = QStringLiteral("1");
        r.savedEqId = key;
        return r;
    }

    VarnoltFixture f;
};

}  // namespace

TEST_F(EmpiricalRunTest, RunsThatStopSayWhyAndChangeNothing) {
    // A user equation whose values overflow a float.
    ASSERT_TRUE(SaveUserEquation(NewEquation{"7", "steep", "ln(y) = 1*x + 0", {"1", "0", "", "", ""}, ""}));
    EmpiricalRequest none = Established();
    none.option = EmpiricalOption::None;
    EmpiricalRequest noRate = Established();
    noRate.rateText = QStringLiteral("  ");
    EmpiricalRequest noCoefficients = Established(QString(), QString());
    EmpiricalRequest badCoefficient = Established(QStringLiteral("-0.8x"));
    EmpiricalRequest overflow = Established(QStringLiteral("1"), QStringLiteral("40"));
    overflow.option = EmpiricalOption::Pell;
    const struct {
        const char* what;
        EmpiricalRequest request;
        QString message;
        EmpiricalOutcome outcome;
    } cases[] = {
        {"no option", none, QStringLiteral("You first need to select an Empirical Equation to run."),
         EmpiricalOutcome::Refused},
        {"no rate", noRate, QStringLiteral("You need to enter an application rate before proceeding."),
         EmpiricalOutcome::Refused},
        {"no coefficients", noCoefficients, kIncomplete, EmpiricalOutcome::Failed},
        {"coefficient no number", badCoefficient, kIncomplete, EmpiricalOutcome::Failed},
        {"established overflow", overflow, kIncomplete, EmpiricalOutcome::Failed},
        {"no saved equation selected", Custom(std::nullopt), kIncomplete, EmpiricalOutcome::Failed},
        {"saved equation gone", Custom(777), kIncomplete, EmpiricalOutcome::Failed},
        {"custom overflow", Custom(kUserEquationKeyBase + 1), kInvalid, EmpiricalOutcome::Failed},
    };
    // Results there were: the run asks first, then keeps them when it stops.
    RD.Valid = -1;
    RD.Deposition.Redim(3);
    RD.Deposition.Y[1] = 0.5f;
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        c.request.sprayedWidthText = QStringLiteral("180");
        const UserData ud = UD;
        const ResultData rd = RD;
        Script().reset();
        Script().answer(MsgResult::OK);
        Script().answer(MsgResult::OK);
        EXPECT_EQ(RunEmpiricalEquation(c.request), c.outcome);
        EXPECT_EQ(Script().texts(), (QStringList{kReplace, c.message}));
        EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::OKCancel);
        EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Question);
        EXPECT_TRUE(UD == ud);
        EXPECT_TRUE(RD == rd);
        EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.015f, 18.71f, 1.0f}));
        EXPECT_FALSE(SavedMaterialReplaced);
        EXPECT_EQ(Prefs.DepUnitsFraction, 0);
        EXPECT_EQ(AppState.DataChanged, 0);
    }
}

TEST_F(EmpiricalRunTest, CancelKeepsTheResultsThereWere) {
    RD.Valid = 2;
    const ResultData rd = RD;
    const UserData ud = UD;
    Script().answer(MsgResult::Cancel);
    EXPECT_EQ(RunEmpiricalEquation(Established()), EmpiricalOutcome::Cancelled);
    EXPECT_EQ(Script().texts(), QStringList{kReplace});
    EXPECT_TRUE(RD == rd);
    EXPECT_TRUE(UD == ud);
}

TEST_F(EmpiricalRunTest, EstablishedRunWritesTheCurvesAndTheMaterial) {
    QStringList captions;
    SetCaptionHandler([&](const QString& caption) { captions << caption; });
    RD.TransportAloft.Redim(2);
    RD.TransportAloft.Y[0] = 0.25f;
    RD.RunDate = QStringLiteral("01-02-2003");
    EmpiricalRequest r = Established();
    r.rateText = QStringLiteral("2.5 lb");
    r.sprayedWidthText = QStringLiteral("180");
    Script().answer(MsgResult::OK);
    ASSERT_EQ(RunEmpiricalEquation(r), EmpiricalOutcome::Done);
    EXPECT_EQ(Script().texts(), QStringList{kDone});
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(captions, QStringList{QStringLiteral("VARNOLT *")});

    EXPECT_EQ(RD.Valid, 2);
    EXPECT_EQ(Prefs.DepUnitsFraction, 1);
    EXPECT_EQ(UD.SprayMaterial.ActiveFrac, static_cast<float>(2.5 * 1.12085116));
    EXPECT_EQ(UD.SprayMaterial.SprayVolumeRate, 1.0f);
    EXPECT_EQ(UD.SprayMaterial.SGNonvol, 1.0f);
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.015f, 18.71f, 1.0f}));
    EXPECT_TRUE(SavedMaterialReplaced);
    EXPECT_EQ(UD.Control.SwathWidth, static_cast<float>(180 * 0.3048));
    EXPECT_EQ(RD.EffSwathWidth, static_cast<float>(180 * 0.3048));

    ASSERT_EQ(RD.Deposition.Count, 398);
    EXPECT_FLOAT_EQ(RD.Deposition.Y[0], std::pow(10.0f, 1.0f));
    EXPECT_FLOAT_EQ(RD.Deposition.Y[99], static_cast<float>(std::pow(10.0, -0.8734 * 2 + 1)));
    EXPECT_EQ(RD.PondIntegratedDeposition.Count, 334);
    EXPECT_EQ(RD.PondIntegratedDeposition.X.size(), 335);
    EXPECT_EQ(RD.StreamDeposition, RD.Deposition);
    EXPECT_EQ(RD.StreamDepositionAux.Count, 398);
    EXPECT_EQ(RD.StreamDepositionAux.X, QVector<float>(399, 0.0f));
    EXPECT_EQ(RD.StreamDepositionAux.Y, QVector<float>(399, 0.0f));
    // What the run does not write stays; its stamp and log are its own.
    EXPECT_EQ(RD.TransportAloft.Y[0], 0.25f);
    EXPECT_NE(RD.RunDate, QStringLiteral("01-02-2003"));
    EXPECT_EQ(RD.CalcLog, RD.RunDate + QLatin1Char(' ') + RD.RunTime +
                              QStringLiteral(" Empirical equation run: 2.5 lb/acre"));
    EXPECT_EQ(EquationRunHeading(RD), QStringLiteral("2.5 lb/acre"));
}

TEST_F(EmpiricalRunTest, RateTextsAreReadByTheirLeadingNumber) {
    const struct {
        const char* rate;
        float activeFrac;
    } cases[] = {{"1", 1.12085116f}, {"2.5abc", static_cast<float>(2.5 * 1.12085116)}, {"lots", 0.0f}};
    for (const auto& c : cases) {
        InitResults(RD);
        EmpiricalRequest r = Established();
        r.rateText = QString::fromLatin1(c.rate);
        Script().answer(MsgResult::OK);
        ASSERT_EQ(RunEmpiricalEquation(r), EmpiricalOutcome::Done) << c.rate;
        EXPECT_EQ(UD.SprayMaterial.ActiveFrac, c.activeFrac) << c.rate;
    }
    // Only the established Run button stores the sprayed width.
    EXPECT_EQ(UD.Control.SwathWidth, 18.2882f);
}

TEST_F(EmpiricalRunTest, ASecondRunKeepsTheScenarioMaterialForTheModelRun) {
    Script().answer(MsgResult::OK);
    ASSERT_EQ(RunEmpiricalEquation(Established()), EmpiricalOutcome::Done);
    EmpiricalRequest again = Custom(1);
    again.rateText = QStringLiteral("3");
    Script().answer(MsgResult::OK);  // replace the results
    Script().answer(MsgResult::OK);
    ASSERT_EQ(RunEmpiricalEquation(again), EmpiricalOutcome::Done);
    EXPECT_EQ(RD.Valid, 3);
    EXPECT_EQ(SavedMaterialValues, (SavedMaterial{0.015f, 18.71f, 1.0f}));
    // What the model run then puts back.
    SprayMaterialData m = UD.SprayMaterial;
    ASSERT_TRUE(RestoreMaterialValues(m));
    EXPECT_EQ(m.ActiveFrac, 0.015f);
    EXPECT_EQ(m.SprayVolumeRate, 18.71f);
    EXPECT_EQ(m.SGNonvol, 1.0f);
}

TEST_F(EmpiricalRunTest, PublishedDriftRegressionGivesThePublishedDeposition) {
    // Field crops, one application: 2.77 %, 0.57 % and 0.29 % of the applied
    // amount at 1, 5 and 10 m, as tabulated to two decimals; the regression
    // through them runs within 1 % of the table.
    EmpiricalRequest r = Custom(1);
    r.rateText = QStringLiteral("0.9");  // lb/acre
    Script().answer(MsgResult::OK);
    ASSERT_EQ(RunEmpiricalEquation(r), EmpiricalOutcome::Done);
    EXPECT_EQ(RD.Valid, 3);
    const double rateKgHa = 0.9 * 1.12085116;
    const struct {
        int metres;
        double percent;
    } published[] = {{1, 2.77}, {5, 0.57}, {10, 0.29}};
    for (const auto& p : published) {
        const float fraction = RD.Deposition.Y[p.metres - 1];
        EXPECT_EQ(RD.Deposition.X[p.metres - 1], float(p.metres));
        const double tolerance = 0.005 + 0.01 * p.percent;
        EXPECT_NEAR(100 * fraction, p.percent, tolerance) << p.metres << " m";
        // Deposition as an amount: the fraction of the active rate, kg/ha.
        EXPECT_NEAR(fraction * UD.SprayMaterial.ActiveFrac, p.percent / 100 * rateKgHa, tolerance / 100 * rateKgHa)
            << p.metres << " m";
    }
}

TEST_F(EmpiricalRunTest, ADataFileSavedAfterARunCarriesItsCurvesAndTheUsersMaterial) {
    Script().answer(MsgResult::OK);
    ASSERT_EQ(RunEmpiricalEquation(Custom(2)), EmpiricalOutcome::Done);
    const QString path = f.folder.file(QStringLiteral("after-run.tq"));
    QString error;
    ASSERT_TRUE(WriteDataFile(path, UD, RD, false, &error)) << error.toStdString();
    UserData ud;
    ResultData rd;
    ASSERT_TRUE(ReadDataFile(path, ud, rd, false, &error)) << error.toStdString();
    EXPECT_EQ(rd.Valid, 3);
    // The file holds 7 significant digits of each float.
    const std::pair<const ResultCurve*, const ResultCurve*> curves[] = {
        {&rd.Deposition, &RD.Deposition},
        {&rd.PondIntegratedDeposition, &RD.PondIntegratedDeposition},
        {&rd.StreamDeposition, &RD.StreamDeposition},
        {&rd.StreamDepositionAux, &RD.StreamDepositionAux}};
    for (const auto& [read, written] : curves) {
        ASSERT_EQ(read->Count, written->Count);
        ASSERT_EQ(read->X.size(), written->X.size());
        for (int i = 0; i < read->Count; ++i) {
            ASSERT_EQ(read->X[i], written->X[i]) << i;
            ASSERT_NEAR(read->Y[i], written->Y[i], 1e-6 * std::fabs(written->Y[i])) << i;
        }
    }
    EXPECT_EQ(rd.PondIntegratedDeposition.Count, 334);
    // The material is the user's, not the run's stand-in; the open scenario
    // keeps the stand-in for its results.
    EXPECT_EQ(ud.SprayMaterial.ActiveFrac, 0.015f);
    EXPECT_EQ(ud.SprayMaterial.SprayVolumeRate, 18.71f);
    EXPECT_EQ(ud.SprayMaterial.SGNonvol, 1.0f);
    EXPECT_EQ(UD.SprayMaterial.SprayVolumeRate, 1.0f);
    EXPECT_TRUE(SavedMaterialReplaced);
    // A scenario other than the open one is written as it stands.
    UserData other = UD;
    ASSERT_TRUE(WriteDataFile(path, other, RD, false, &error)) << error.toStdString();
    ASSERT_TRUE(ReadDataFile(path, ud, rd, false, &error)) << error.toStdString();
    EXPECT_EQ(ud.SprayMaterial.SprayVolumeRate, 1.0f);
}

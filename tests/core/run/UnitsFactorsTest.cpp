#include <gtest/gtest.h>

#include "core/platform/Preferences.h"
#include "core/run/UnitsFactors.h"
#include "core/scenario/UserData.h"
#include "core/text/Units.h"
#include "engine/EngineApi.h"

namespace {

// Restores the preferences a test changes.
class UnitsFactorsFixture : public ::testing::Test {
protected:
    void SetUp() override { m_prefs = Prefs; }
    void TearDown() override { Prefs = m_prefs; }
    PreferenceData m_prefs;
};

}  // namespace

namespace {

// An engine double that records the unit-factor calls.
struct FactorCall {
    int32_t one = 0;
    float* typSpeed = nullptr;
    float swath = 0;
    float* sprayVolumeRate = nullptr;
    float* activeFrac = nullptr;
    float* nonvolFrac = nullptr;
    int32_t num = 0, den = 0;
    float factorOnEntry = -1;
};
FactorCall g_dun, g_fun;
int g_dunCalls = 0, g_funCalls = 0;

void record(FactorCall& c, int32_t* one, float* typSpeed, float* swath, float* rate, float* active, float* nonvol,
            int32_t* num, int32_t* den, float* factor) {
    c = {*one, typSpeed, *swath, rate, active, nonvol, *num, *den, *factor};
}
void fakeDun(int32_t* one, float* t, float* s, float* r, float* a, float* n, int32_t* num, int32_t* den, float* f) {
    ++g_dunCalls;
    record(g_dun, one, t, s, r, a, n, num, den, f);
    *f = 2.5f;
}
void fakeFun(int32_t* one, float* t, float* s, float* r, float* a, float* n, int32_t* num, int32_t* den, float* f) {
    ++g_funCalls;
    record(g_fun, one, t, s, r, a, n, num, den, f);
    *f = 0.125f;
}

}  // namespace

TEST_F(UnitsFactorsFixture, FactorsAskTheEngineWithTheScenario) {
    EngineApi api = LinkedEngine();
    api.tqdun = &fakeDun;
    api.tqfun = &fakeFun;
    SetEngine(&api);
    const UserData savedUD = UD;
    UD.Aircraft.TypSpeed = 50;
    UD.Aircraft.SemiSpan = 7.5f;
    UD.SprayMaterial.SprayVolumeRate = 18.7f;
    UD.SprayMaterial.ActiveFrac = 0.1f;
    UD.SprayMaterial.NonvolFrac = 0.2f;
    UD.Control.SwathWidth = 1.2f;
    Prefs.DepUnitsFraction = 0;
    Prefs.DepUnitsNum = 5;
    Prefs.DepUnitsDen = 5;
    Prefs.FluxUnitsFraction = 0;
    Prefs.FluxUnitsNum = 3;
    Prefs.FluxUnitsDen = 2;

    struct Case { int16_t swathType; float swath; };
    const Case cases[] = {{0, 1.2f}, {1, 7.5f * 1.2f * 2}, {2, 7.5f * 1.2f * 2}, {3, 0}, {-1, 0}};
    for (const Case& c : cases) {
        UD.Control.SwathWidthType = c.swathType;
        g_dunCalls = g_funCalls = 0;
        EXPECT_EQ(DepUnitsFactor(), 2.5f);
        EXPECT_EQ(FluxUnitsFactor(), 0.125f);
        EXPECT_EQ(DepUnitsFactor(), 2.5f);  // asked anew: nothing cached
        EXPECT_EQ(g_dunCalls, 2);
        EXPECT_EQ(g_funCalls, 1);
        EXPECT_FLOAT_EQ(g_dun.swath, c.swath) << c.swathType;
        EXPECT_FLOAT_EQ(g_fun.swath, c.swath) << c.swathType;
    }
    for (const FactorCall* c : {&g_dun, &g_fun}) {
        EXPECT_EQ(c->one, 1);
        EXPECT_EQ(c->typSpeed, &UD.Aircraft.TypSpeed);  // the scenario's own fields
        EXPECT_EQ(c->sprayVolumeRate, &UD.SprayMaterial.SprayVolumeRate);
        EXPECT_EQ(c->activeFrac, &UD.SprayMaterial.ActiveFrac);
        EXPECT_EQ(c->nonvolFrac, &UD.SprayMaterial.NonvolFrac);
        EXPECT_EQ(c->factorOnEntry, 0.0f);
    }
    EXPECT_EQ(g_dun.num, 5);
    EXPECT_EQ(g_dun.den, 5);
    EXPECT_EQ(g_fun.num, 3);
    EXPECT_EQ(g_fun.den, 2);

    // Fraction of applied: 1, and the engine is not asked.
    Prefs.DepUnitsFraction = 1;
    Prefs.FluxUnitsFraction = 1;
    g_dunCalls = g_funCalls = 0;
    EXPECT_EQ(DepUnitsFactor(), 1.0f);
    EXPECT_EQ(FluxUnitsFactor(), 1.0f);
    EXPECT_EQ(g_dunCalls + g_funCalls, 0);
    EXPECT_EQ(DepUnitsLabel(), QStringLiteral("Fraction of Applied"));

    UD = savedUD;
    SetEngine(nullptr);
}

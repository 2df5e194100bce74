#include <gtest/gtest.h>

#include "core/equipment/SprayRate.h"
#include "core/text/Format.h"
#include "core/text/Units.h"
#include "inputs/equipment/DropSizeSources.h"

namespace {

UserData Scenario(float rate, int16_t rateUnits, float speed, int16_t widthType, float width, float semispan,
                  int16_t nozzles) {
    UserData u;
    u.SprayMaterial.SprayVolumeRate = rate;
    u.SprayMaterial.RateUnits = rateUnits;
    u.Aircraft.TypSpeed = speed;
    u.Aircraft.SemiSpan = semispan;
    u.Control.SwathWidthType = widthType;
    u.Control.SwathWidth = width;
    u.Nozzles.NumNozzles = nozzles;
    return u;
}

UserData Ground(UserData u) {
    u.ApplicationMethod = 1;
    return u;
}

}  // namespace

TEST(DropSizeSourcesTest, FlowPerNozzle) {
    struct Case {
        const char* label;
        UserData scenario;
        double flow;  // L/min
    };
    const Case cases[] = {
        {"a factor of the wingspan", Scenario(10, 0, 50, 2, 1.2f, 7.5f, 10), 5.4},
        {"the 1.2 wingspan type uses its factor too", Scenario(10, 0, 50, 1, 1.2f, 7.5f, 10), 5.4},
        {"a width in metres", Scenario(10, 0, 50, 0, 18, 99, 10), 5.4},
        {"total flow over the nozzles", Scenario(60, 1, 50, 2, 1.2f, 7.5f, 12), 5},
        {"total flow whatever the swath and speed", Scenario(60, 1, 0, 0, 0, 0, 12), 5},
        {"no nozzles", Scenario(10, 0, 50, 0, 18, 7.5f, 0), 0},
        {"unknown rate units", Scenario(10, 3, 50, 0, 18, 7.5f, 10), 0},
        // Not at the speed of the aircraft a ground scenario still names.
        {"a ground boom at its travel speed", Ground(Scenario(10, 0, 50, 0, 18, 99, 10)), 0.27},
        {"a ground boom's total flow", Ground(Scenario(60, 1, 50, 0, 18, 99, 12)), 5},
    };
    for (const Case& c : cases) EXPECT_NEAR(FlowPerNozzle(c.scenario), c.flow, 1e-5) << c.label;
}

TEST(DropSizeSourcesTest, RateAndFlowAreInverse) {
    const UserData u = Scenario(10, 0, 50, 2, 1.2f, 7.5f, 10);
    EXPECT_NEAR(SwathWidthMetres(u), 18, 1e-5);
    EXPECT_NEAR(RateToFlow(10, u), 54, 1e-4);
    EXPECT_NEAR(FlowToRate(54, u), 10, 1e-5);
    EXPECT_EQ(FlowToRate(54, Scenario(10, 0, 0, 0, 18, 0, 1)), 0);
}

TEST(DropSizeSourcesTest, TheRotaryDialogGetsTheAircraftSpeedAndTheFlow) {
    UserData u = Scenario(60, 1, 55, 0, 20, 7, 12);
    RotaryAtomizerData working;
    working.Reserved = 9;
    working.AtomizerIndex = 1;
    working.SprayMaterialIndex = 2;
    working.AirSpeed = 40;
    working.BladeAngle = 35;
    working.BladeRPM = 8000;
    working.Flowrate = 1;
    working.DropDistributionType = 1;
    RotaryAtomizerExchange x = RotaryDialogInputs(working, u);
    EXPECT_EQ(x.Properties.AirSpeed, 55.0f);
    EXPECT_EQ(x.Properties.Flowrate, 5.0f);
    EXPECT_EQ(x.Properties.BladeAngle, 35.0f);
    EXPECT_EQ(x.Properties.AtomizerIndex, 1);
    EXPECT_TRUE(x.Cancelled);

    const RotaryAtomizerExchange ground = RotaryDialogInputs(working, Ground(u));
    EXPECT_EQ(ground.Properties.AirSpeed, 2.5f) << "a ground boom's travel speed";
    EXPECT_EQ(ground.Properties.Flowrate, 5.0f);

    x.Properties.BladeRPM = 9000;
    x.Properties.Reserved = 0;
    TakeRotaryProperties(x, working);
    EXPECT_EQ(working.BladeRPM, 9000.0f);
    EXPECT_EQ(working.AirSpeed, 55.0f);
    EXPECT_EQ(working.Reserved, 9);
}

// Every name fits the 40-character field: the fullest form that does.
TEST(DropSizeSourcesTest, ComputedSpectrumNames) {
    const int16_t units = GetUnitsSystem();
    SetUnitsSystem(1);
    struct Rotary {
        int16_t atomizer, material;
        const char* name;
    };
    const Rotary rotary[] = {
        {0, 0, "Rotary atomizer: Micronair AU4000, Water"},
        {1, 0, "Rotary atomizer: Micronair AU5000, Water"},
        {1, 1, "Rotary AU5000, Water with 1% Sta-Put\u00AE"},
        {1, 2, "Rotary AU5000, Water with 0.25% Hasten\u00AE"},
        {0, 3, "Rotary AU4000, Foray 76B neat"},
        {1, 3, "Rotary AU5000, Foray 76B neat"},
    };
    for (const Rotary& r : rotary) {
        RotaryAtomizerData inputs;
        inputs.AtomizerIndex = r.atomizer;
        inputs.SprayMaterialIndex = r.material;
        EXPECT_EQ(RotarySpectrumName(inputs), QString::fromUtf8(r.name)) << r.atomizer << "," << r.material;
    }

    struct Nozzle {
        const char* nozzle;
        float pressure;  // bar
        const char* name;
    };
    const Nozzle nozzles[] = {
        {"CP", 3, "Nozzle model: CP, 3 bar, 44.7 m/s"},
        {"XR8003 flat fan", 2.5f, "Nozzle model: XR8003 flat fan, 2.5 bar"},
        {"CP-11TT 40\u00B0 Flat Fan", 4.137f, "Nozzle model: CP-11TT 40\u00B0 Flat Fan"},
        {"A nozzle named at the field's whole width", 3, "Nozzle model: A nozzle named at the fiel"},
    };
    for (const Nozzle& n : nozzles) {
        VoskModelData inputs;
        SetFixed(inputs.NozzleName, QString::fromUtf8(n.nozzle), kNameWidth);
        inputs.Pressure = n.pressure;
        inputs.AirSpeed = 44.7f;
        EXPECT_EQ(NozzleModelSpectrumName(inputs), QString::fromUtf8(n.name)) << n.nozzle;
    }

    EXPECT_EQ(ParametricSpectrumName(250, 1.2f), QStringLiteral("Parametric: Dv0.5 250 \u00B5m, span 1.2"));
    SetUnitsSystem(0);
    VoskModelData english;
    SetFixed(english.NozzleName, QStringLiteral("CP"), kNameWidth);
    english.Pressure = 4.137f;
    english.AirSpeed = 44.704f;
    EXPECT_EQ(NozzleModelSpectrumName(english), QStringLiteral("Nozzle model: CP, 60 psig, 100 mph"))
        << "in the display units";
    SetUnitsSystem(units);

    // A cut leaves no trailing blank.
    EXPECT_EQ(FittedName({QStringLiteral("%1 tail").arg(QString(39, QLatin1Char('x')))}), QString(39, QLatin1Char('x')));
}

#include <gtest/gtest.h>

#include "core/equipment/SprayRate.h"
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

    x.Properties.BladeRPM = 9000;
    x.Properties.Reserved = 0;
    TakeRotaryProperties(x, working);
    EXPECT_EQ(working.BladeRPM, 9000.0f);
    EXPECT_EQ(working.AirSpeed, 55.0f);
    EXPECT_EQ(working.Reserved, 9);
}

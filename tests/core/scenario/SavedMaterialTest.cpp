/*
 * Follows the flag SavedMaterialReplaced through SaveMaterialValues, RestoreMaterialValues and the
 * calls that start a scenario, using a temporary program folder to write and read a data file.
 */
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "support/RunState.h"
#include "support/TempProgramFolder.h"

// The flag, not the rate, says whether a regression run replaced the
// material values; every fresh or read scenario lowers it.
TEST(SavedMaterialTest, TheFlagTravelsWithTheSavedValues) {
    TempProgramFolder folder;
    ResetRunState();
    SprayMaterialData m = UD.SprayMaterial;
    EXPECT_FALSE(RestoreMaterialValues(m)) << "nothing replaced yet";
    EXPECT_EQ(m, UD.SprayMaterial);

    SaveMaterialValues(UD.SprayMaterial);
    const SprayMaterialData original = UD.SprayMaterial;
    UD.SprayMaterial.ActiveFrac = 2;
    UD.SprayMaterial.SprayVolumeRate = 1;
    UD.SprayMaterial.SGNonvol = 1;
    // Restoring returns true and puts back all three changed fields; the second call finds the
    // flag lowered and returns false.
    EXPECT_TRUE(RestoreMaterialValues(UD.SprayMaterial));
    EXPECT_EQ(UD.SprayMaterial, original);
    EXPECT_FALSE(RestoreMaterialValues(UD.SprayMaterial)) << "once only";

    const QString path = folder.file(QStringLiteral("s.tq"));
    ASSERT_TRUE(WriteDataFile(path, UD, RD, false));
    UserData scratch = UD;
    for (int step = 0; step < 3; ++step) {
        // Each step saves first, raising the flag, so the check after it shows whether that step
        // lowered it.
        SaveMaterialValues(UD.SprayMaterial);
        if (step == 0) InitUserData(scratch);  // a scratch record keeps it
        if (step == 1) InitUserData(UD);
        if (step == 2) {
            ASSERT_TRUE(ReadDataFile(path, UD, RD, false));
        }
        EXPECT_EQ(SavedMaterialReplaced, step == 0) << step;
    }
}

// The shipped ARSNozzle rows name exactly the nozzles the engine's nozzle
// model computes, and every listed orifice and angle lies within its model.
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/library/Library.h"
#include "data/NozzleModelRun.h"
#include "support/TempProgramFolder.h"

namespace {

// Statuses of one nozzle-model loop at mid-range air speed and pressure.
std::vector<int32_t> RunModel(int index, float orifice, float angle) {
    return RunNozzleModel(index, orifice, angle, 150 * 0.44704f, 60 / 14.5038f).statuses;
}

}  // namespace

TEST(ArsNozzleRows, MatchTheEngineModels) {
    TempProgramFolder folder;
    Database db;
    ASSERT_TRUE(db.open(folder.file(QStringLiteral("tolmex.db")), true));
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT \"Index\", Name, NumOfc, OfcVal, NumMod, ModVal FROM ARSNozzle ORDER BY \"Index\"")));
    int expectedIndex = 0;
    std::set<QString> names;
    while (q.next()) {
        const int index = q.value(0).toInt();
        SCOPED_TRACE(q.value(1).toString().toStdString());
        EXPECT_EQ(index, expectedIndex++) << "the dialog lists rows from index 0 without gaps";
        EXPECT_TRUE(names.insert(q.value(1).toString()).second);
        float ofc[100], mod[100];
        const int numOfc = q.value(2).toInt(), numMod = q.value(4).toInt();
        ASSERT_EQ(GetFieldArray(q.value(3), ofc, 100), numOfc);
        ASSERT_EQ(GetFieldArray(q.value(5), mod, 100), numMod);
        for (int i = 0; i < numOfc; ++i)
            for (int j = 0; j < numMod; ++j)
                EXPECT_EQ(RunModel(index, ofc[i], mod[j]), std::vector<int32_t>{0})
                    << "orifice " << ofc[i] << " angle " << mod[j];
    }
    EXPECT_GT(expectedIndex, 0);
    EXPECT_EQ(RunModel(expectedIndex, 10, 45), std::vector<int32_t>{4}) << "no model beyond the rows";
}

// Every shipped library row that reaches the engine, put into a default
// scenario the way the program's editors put it there, passes the engine's
// own input check without a warning: a library value outside the engine's
// recommended ranges would stop every run that picks it.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <cmath>

#include "data/ShippedData.h"
#include "core/scenario/LibraryLoaders.h"
#include "core/scenario/UserData.h"
#include "engine/CalcMessage.h"
#include "engine/EngineApi.h"
#include "engine/EngineImage.h"
#include "support/RunState.h"

namespace {

struct Remark {
    int32_t status;
    QString text;
};

// The engine's input check of a scenario, every message up to its end.
std::vector<Remark> EngineCheck(const UserData& scenario) {
    EngineImage image = ToEngineImage(scenario);
    int32_t run = 0;
    LinkedEngine().tqinit(image.data(), &run);
    std::vector<Remark> out;
    int32_t units = 1;
    CalcMessage msg;
    for (int guard = 0; guard < 1000; ++guard) {
        LinkedEngine().tqread(&units, &msg.Status, &msg.Slot, &msg.ValueKind, msg.Limits.data(), msg.textBuffer(),
                              &msg.TextLength);
        if (msg.Status == 3) return out;
        out.push_back({msg.Status, msg.TrimmedText()});
    }
    ADD_FAILURE() << "the input check did not end";
    return out;
}

// The warnings and errors of a check, one per line, for a failure message.
QString Objections(const std::vector<Remark>& remarks) {
    QString s;
    for (const Remark& r : remarks)
        if (r.status != 0) s += QStringLiteral("status %1: %2\n").arg(r.status).arg(r.text);
    return s;
}

bool Says(const std::vector<Remark>& remarks, const QString& text) {
    return std::any_of(remarks.begin(), remarks.end(), [&](const Remark& r) { return r.text == text; });
}

const QString kPropellerOff = QStringLiteral("Propeller effect off: no RPM or radius");
const QString kRotorOff = QStringLiteral("Rotor effect off: no rotor RPM");

class ShippedRowsCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunState();
        InitUserData(scenario, Boxes::Quiet);
    }
    TempProgramFolder folder;
    UserData scenario;
};

}  // namespace

TEST_F(ShippedRowsCheck, TheDefaultScenarioChecksClean) {
    const auto remarks = EngineCheck(scenario);
    EXPECT_TRUE(Objections(remarks).isEmpty()) << Objections(remarks).toStdString();
}

// Each aircraft as the library browser loads it; a row without a cited
// propeller (rotor) figure makes the check say that effect is off.
TEST_F(ShippedRowsCheck, EveryAircraftChecksCleanAndNamesAMissingPropeller) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Name, Type, PropRPM, PropRad FROM Aircraft"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString name = q.value(0).toString();
        SCOPED_TRACE(name.toStdString());
        UserData s = scenario;
        ASSERT_TRUE(LoadLibraryAircraft(name, s.Aircraft, Boxes::Quiet));
        const auto remarks = EngineCheck(s);
        EXPECT_TRUE(Objections(remarks).isEmpty()) << Objections(remarks).toStdString();
        const bool helicopter = q.value(1).toInt() == 4;
        const bool hasRpm = q.value(2).toDouble() > 0, hasRadius = q.value(3).toDouble() > 0;
        EXPECT_EQ(Says(remarks, kRotorOff), helicopter && !hasRpm);
        EXPECT_EQ(Says(remarks, kPropellerOff), !helicopter && !(hasRpm && hasRadius));
    }
    EXPECT_GT(rows, 0);
}

// Each canopy as the canopy editor takes a library entry: an LAI canopy from
// the library, at the entry's height, with the scenario's other canopy
// values.
TEST_F(ShippedRowsCheck, EveryCanopyChecksClean) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Name, Height, LAI, B, C, DataQuality FROM Canopy"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        SCOPED_TRACE(q.value(0).toString().toStdString());
        UserData s = scenario;
        CanopyData& c = s.Canopy;
        c.Type = 2;
        c.LAISource = 2;
        c.LAIHeight = c.CanopyHeight = q.value(1).toFloat();
        c.LAI = q.value(2).toFloat();
        c.B = q.value(3).toFloat();
        c.C = q.value(4).toFloat();
        c.DataQuality = static_cast<int16_t>(q.value(5).toInt());
        const auto remarks = EngineCheck(s);
        EXPECT_TRUE(Objections(remarks).isEmpty()) << Objections(remarks).toStdString();
    }
    EXPECT_EQ(rows, 10);
}

// Each reference category in all three nozzle slots, as the drop size
// editor loads it.
TEST_F(ShippedRowsCheck, EveryReferenceCategoryChecksClean) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Type FROM BasicDSD"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const int type = q.value(0).toInt();
        SCOPED_TRACE(type);
        UserData s = scenario;
        for (DropSizeData& dsd : s.DSD) LoadBasicDSD(type, dsd, Boxes::Quiet);
        ASSERT_EQ(s.DSD[0].Category, type);
        const auto remarks = EngineCheck(s);
        EXPECT_TRUE(Objections(remarks).isEmpty()) << Objections(remarks).toStdString();
    }
    EXPECT_GT(rows, 0);
}

// Each computed spectrum over the class diameters of its Dropdiam row.
TEST_F(ShippedRowsCheck, EveryComputedSpectrumChecksClean) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery d = db.query(QStringLiteral("SELECT Diameter FROM Dropdiam WHERE DSLflag = 1"));
    ASSERT_TRUE(d.next());
    const std::vector<float> diam = Floats(d.value(0));
    ASSERT_FALSE(diam.empty());
    QSqlQuery q = db.query(QStringLiteral("SELECT Nozzle, NozzleAngle, Pressure, WindSpeed, MassFrac FROM Dropsize"));
    int rows = 0, objected = 0;
    while (q.next()) {
        ++rows;
        const std::vector<float> frac = Floats(q.value(4));
        ASSERT_EQ(frac.size(), diam.size());
        UserData s = scenario;
        for (DropSizeData& dsd : s.DSD) {
            dsd.NumDrop = static_cast<int16_t>(diam.size());
            std::copy(diam.begin(), diam.end(), dsd.Diam.begin());
            std::copy(frac.begin(), frac.end(), dsd.Frac.begin());
        }
        const auto remarks = EngineCheck(s);
        // One line per failing row, not a flood of a thousand.
        if (!Objections(remarks).isEmpty() && ++objected <= 3)
            ADD_FAILURE() << q.value(0).toString().toStdString() << " at " << q.value(1).toDouble() << " deg, "
                          << q.value(2).toDouble() << " bar, " << q.value(3).toDouble() << " m/s:\n"
                          << Objections(remarks).toStdString();
    }
    EXPECT_EQ(objected, 0);
    EXPECT_GT(rows, 0);
}

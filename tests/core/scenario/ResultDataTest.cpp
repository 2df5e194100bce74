/*
 * Checks the result record: that InitResults returns every field, curve and scalar to what a
 * default-built ResultData holds, how ResultCurve::Redim sizes and clears its arrays, that
 * AllCurves hands out distinct curve pointers into one record, and how RunID builds its text from
 * the globals UD, RD and AppState.CurrentFile.
 */
#include <gtest/gtest.h>
#include <set>

#include "core/platform/AppState.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/RunID.h"
#include "core/scenario/UserData.h"
#include "support/RandomRecords.h"

TEST(ResultDataTest, InitResultsEmptiesEverything) {
    ResultData rd = RandomResultData(5);
    // Growing one curve to its largest size first shows that InitResults shrinks curves rather
    // than only zeroing them.
    rd.Deposition.Redim(kMaxCurvePoints);
    InitResults(rd);
    EXPECT_EQ(rd.Valid, 0);
    EXPECT_EQ(rd.ModelVersion, 0.0f);
    EXPECT_TRUE(rd.RunDate.isEmpty());
    EXPECT_TRUE(rd.RunTime.isEmpty());
    EXPECT_TRUE(rd.CalcLog.isEmpty());
    EXPECT_EQ(rd.MessageLevel, 0);
    for (const ResultCurve* c : AllCurves(rd)) {
        EXPECT_EQ(c->Count, 0);
        EXPECT_EQ(c->X, QVector<float>{0.0f}) << "one entry, index 0, holding 0";
        EXPECT_EQ(c->Y, QVector<float>{0.0f});
    }
    for (float v : {rd.Spare1, rd.Spare2, rd.RangeFlag, rd.COV, rd.MeanDep, rd.EffSwathWidth, rd.AirborneDrift,
                    rd.EvapFrac, rd.AppEff, rd.DownwindDep, rd.CanDep})
        EXPECT_EQ(v, 0.0f);
    // Comparing against a default-built record also catches any field the checks above do not
    // name.
    EXPECT_EQ(rd, ResultData{});
}

TEST(ResultDataTest, CurvesHoldOneEntryMoreThanTheirPoints) {
    struct Case { int asked; int16_t count; };
    // Each case pairs the size asked for with the Count Redim keeps: kMaxCurvePoints and 5000 both
    // keep 4900, and a negative size keeps 0, so the count is held within 0..4900.
    for (const Case& c : {Case{kMaxCurvePoints, 4900}, Case{398, 398}, Case{0, 0}, Case{-5, 0}, Case{5000, 4900}}) {
        ResultCurve curve;
        curve.X[0] = 3;
        curve.Redim(c.asked);
        EXPECT_EQ(curve.Count, c.count) << c.asked;
        // The arrays are one longer than Count, so Redim(398) gives 399 entries and Redim(0) gives
        // one.
        EXPECT_EQ(curve.X.size(), c.count + 1) << c.asked;
        EXPECT_EQ(curve.Y.size(), c.count + 1) << c.asked;
        EXPECT_EQ(curve.X[0], 0.0f) << "earlier points are dropped";
    }
}

TEST(ResultDataTest, AllCurvesNamesThirtyDifferentCurvesInRecordOrder) {
    ResultData rd;
    const auto curves = AllCurves(rd);
    // A set of the pointers is as large as the list only when no curve is named twice.
    EXPECT_EQ(std::set<ResultCurve*>(curves.begin(), curves.end()).size(), curves.size());
    EXPECT_EQ(curves.front(), &rd.Deposition);
    EXPECT_EQ(curves[4], &rd.SwathCOV);
    EXPECT_EQ(curves.back(), &rd.ApplicationLayout);
}

TEST(RunIDTest, ItsThreeForms) {
    // The globals UD, RD and the current file are changed below, so they are copied here and put
    // back at the end; a failed EXPECT does not leave the test early, so the restore still runs.
    const UserData savedUD = UD;
    const ResultData savedRD = RD;
    const QString savedFile = AppState.CurrentFile;

    AppState.CurrentFile = QStringLiteral("/home/user/runs/field 7.tqx");
    RD.Valid = -1;
    RD.ModelVersion = 8.2f;
    RD.RunDate = QStringLiteral("03-14-2024");
    RD.RunTime = QStringLiteral("09:05:00");
    struct Case { int16_t tier; int16_t valid; const char* file; const char* expected; };
    // Tier 1 gives the short form with 8.26 whatever RD holds; with Valid -1 or 2 the text adds
    // the file's name without its folder, RD's version and its run date and time; Valid 0 shows
    // 8.26 with zeroed date and time, and an empty file name leaves two blanks.
    const Case cases[] = {
        {1, -1, "/home/user/runs/field 7.tqx", "VARNOLT 8.26"},
        {3, -1, "/home/user/runs/field 7.tqx", "VARNOLT field 7.tqx 8.20 03-14-2024 09:05:00"},
        {2, 2, "/home/user/runs/field 7.tqx", "VARNOLT field 7.tqx 8.20 03-14-2024 09:05:00"},
        {3, 0, "/home/user/runs/field 7.tqx", "VARNOLT field 7.tqx 8.26 00-00-0000 00:00:00"},
        {3, 0, "", "VARNOLT  8.26 00-00-0000 00:00:00"},
    };
    for (const Case& c : cases) {
        UD.Tier = c.tier;
        RD.Valid = c.valid;
        AppState.CurrentFile = QString::fromUtf8(c.file);
        EXPECT_EQ(RunID(), QString::fromUtf8(c.expected)) << c.tier << " " << c.valid;
    }

    UD = savedUD;
    RD = savedRD;
    AppState.CurrentFile = savedFile;
}

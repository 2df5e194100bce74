// A private copy of the regression database for one test, with helpers
// that add rows of the established datasets (the shipped file has none),
// and the scenario, results, preferences and saved material values put back
// as they were when the test ends.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"
#include "core/library/Varnolt.h"
#include "support/TempProgramFolder.h"

// Rows of the established datasets in the regression database at path.
struct DatasetRow {
    int year = 0;
    QString nozzle, boomHeight;
    QVariant sprayerSpeed;  // null for the years without one
    double windSpeed = 0, swathWidth = 0;
    int numSwaths = 0;
    double diameter = 0;
    QString sprayQuality;
    double slope = 0, intercept = 0;
    QString metadata;
};
void ExecOn(const QString& path, const QString& sql, const QVariantList& values = {});
void AddDatasetRow(const QString& path, Dataset d, const DatasetRow& row);
// A small set of both datasets that walks every branch of the cascade:
//   SDTF 1992 XR8003 / 20 in: one sprayer speed (5 mph), one wind (10 mph)
//   SDTF 1992 TT11004: booms 20 and 50; at 50 in sprayers 5 and 8, at
//     5 mph winds 7.125 and 12.5 (a value that "#.00" rounds)
//   SDTF 1993 AI110 / 24 in: no sprayer speed, one wind (6 mph)
//   SDTF 1994 XR: a year the cascade stops at
//   AAFC 2001 P1 / 30 in: winds 4.5 and 9 without sprayer speed, and a
//     decoy 4.5 mph row with a sprayer speed
void AddCascadeRows(const QString& path);

class VarnoltFixture {
public:
    VarnoltFixture();
    ~VarnoltFixture();
    VarnoltFixture(const VarnoltFixture&) = delete;
    VarnoltFixture& operator=(const VarnoltFixture&) = delete;

    // Runs a statement on the test's copy of the shipped database.
    void exec(const QString& sql, const QVariantList& values = {}) const;

    QString path() const { return folder.file(QStringLiteral("varnolt.db")); }
    void addCascadeRows() const { AddCascadeRows(path()); }

    TempProgramFolder folder;

private:
    UserData m_ud;
    ResultData m_rd;
    PreferenceData m_prefs;
    SavedMaterial m_saved;
    bool m_replaced;
    ProgramState m_state;
};

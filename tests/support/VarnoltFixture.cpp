#include "support/VarnoltFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <stdexcept>

#include "core/library/Library.h"

VarnoltFixture::VarnoltFixture()
    : m_ud(UD), m_rd(RD), m_prefs(Prefs), m_saved(SavedMaterialValues), m_replaced(SavedMaterialReplaced),
      m_state(AppState) {
    // Start-up results and preferences, whatever an earlier test of the process left.
    InitResults(RD);
    Prefs = PreferenceData{};
    AppState.VarnoltLibraryPath = folder.file(QStringLiteral("varnolt.db"));
    AppState.LibraryPath = folder.file(QStringLiteral("tolmex.db"));
    AppState.DataChanged = 0;
    AppState.CurrentFile.clear();
}

VarnoltFixture::~VarnoltFixture() {
    UD = m_ud;
    RD = m_rd;
    Prefs = m_prefs;
    SavedMaterialValues = m_saved;
    SavedMaterialReplaced = m_replaced;
    AppState = m_state;
}

void VarnoltFixture::exec(const QString& sql, const QVariantList& values) const { ExecOn(path(), sql, values); }

void ExecOn(const QString& path, const QString& sql, const QVariantList& values) {
    Database db;
    if (!db.open(path, false)) throw std::runtime_error("no varnolt.db copy");
    QSqlQuery q(db.db());
    q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

void AddDatasetRow(const QString& path, Dataset d, const DatasetRow& r) {
    ExecOn(path, QStringLiteral("INSERT INTO %1 (year, nozzle, boomHeight, sprayerSpeed, windSpeed, swathWidth, numSwaths, "
                        "diameter, sprayQuality, slope, intercept, eqId, metadata) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
             .arg(DatasetTableName(d)),
         {r.year, r.nozzle, r.boomHeight, r.sprayerSpeed, r.windSpeed, r.swathWidth, r.numSwaths, r.diameter,
          r.sprayQuality, r.slope, r.intercept, QStringLiteral("T"), r.metadata});
}

void AddCascadeRows(const QString& path) {
    const QVariant none(QMetaType::fromType<double>());
    auto sdtf = [&](int year, const char* nozzle, const char* boom, QVariant sprayer, double wind, double slope,
                    double intercept, const char* metadata) {
        AddDatasetRow(path, Dataset::Sdtf, {year, QLatin1String(nozzle), QLatin1String(boom), sprayer, wind,
                               year == 1993 ? 40.0 : 60.0, year == 1993 ? 2 : 3, 250, QStringLiteral("Medium"),
                               slope, intercept, QLatin1String(metadata)});
    };
    sdtf(1992, "XR8003", "20", 5.0, 10, -0.8734, 1.0, "SDTF 1992 XR8003 20 in 5 mph 10 mph");
    sdtf(1992, "TT11004", "20", 5.0, 10, -1.0, -1.0, "SDTF 1992 TT11004 20 in");
    sdtf(1992, "TT11004", "50", 5.0, 7.125, -1.25, -0.5, "SDTF 1992 TT11004 50 in 5 mph 7.125 mph");
    sdtf(1992, "TT11004", "50", 5.0, 12.5, -1.5, -0.25, "SDTF 1992 TT11004 50 in 5 mph 12.5 mph");
    sdtf(1992, "TT11004", "50", 8.0, 10, -1.75, 0.0, "SDTF 1992 TT11004 50 in 8 mph");
    sdtf(1993, "AI110", "24", none, 6, -0.9, -1.2, "SDTF 1993 AI110");
    sdtf(1994, "XR", "20", 4.0, 3, -1.0, -1.0, "SDTF 1994 XR");
    // Listed first, so only the Null match keeps the lookup off it.
    AddDatasetRow(path, Dataset::Pell, {2001, QStringLiteral("P1"), QStringLiteral("30"), 5.0, 4.5, 60, 3, 180,
                           QStringLiteral("Fine"), -9, -9, QStringLiteral("decoy with a sprayer speed")});
    AddDatasetRow(path, Dataset::Pell, {2001, QStringLiteral("P1"), QStringLiteral("30"), none, 4.5, 60, 3, 180,
                           QStringLiteral("Fine"), -1.1, -0.3, QStringLiteral("AAFC 2001 P1 4.5 mph")});
    AddDatasetRow(path, Dataset::Pell, {2001, QStringLiteral("P1"), QStringLiteral("30"), none, 9, 60, 3, 180,
                           QStringLiteral("Fine"), -1.3, -0.1, QStringLiteral("AAFC 2001 P1 9 mph")});
}

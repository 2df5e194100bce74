#include "support/TestLibrary.h"

#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/library/Library.h"

namespace {

QByteArray Blob(const QVector<float>& v) { return PutFieldArray(v.constData(), static_cast<int>(v.size())); }

// Runs sql with values bound in order on the library at path.
void Run(const QString& path, const QString& sql, const QVariantList& values = {}) {
    Database db;
    ASSERT_TRUE(db.open(path, false)) << path.toStdString();
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.prepare(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    for (const QVariant& v : values) q.addBindValue(v);
    ASSERT_TRUE(q.exec()) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

}  // namespace

QStringList TestLibrary::AllTables() {
    return {QStringLiteral("BasicDSD"), QStringLiteral("Aircraft"), QStringLiteral("ARSNozzle"),
            QStringLiteral("Dropsize"), QStringLiteral("DropsizeZR"), QStringLiteral("Dropdiam"),
            QStringLiteral("DropdiamZR"), QStringLiteral("SubstanceList"), QStringLiteral("NozzleList"),
            QStringLiteral("NozzleAngleList"), QStringLiteral("WindSpeedList"), QStringLiteral("SubstanceListZR"),
            QStringLiteral("NozzleListZR"), QStringLiteral("NozzleAngleListZR"), QStringLiteral("WindSpeedListZR"),
            QStringLiteral("Evaporation"), QStringLiteral("Materials"), QStringLiteral("Components"),
            QStringLiteral("ComponentList"), QStringLiteral("Nozzles"), QStringLiteral("NozzlesTypMfg"),
            QStringLiteral("Canopy")};
}

TestLibrary::TestLibrary(const QStringList& tables) : m_folder(QStringList()) {
    m_previousPath = AppState.LibraryPath;
    AppState.LibraryPath = path();
    Run(path(), QStringLiteral("CREATE TABLE Info (Version INTEGER)"));
    Run(path(), QStringLiteral("INSERT INTO Info VALUES (4)"));
    const QString spectrum = QStringLiteral(
        "CREATE TABLE %1 (Substance TEXT, Nozzle TEXT, NozzleAngle REAL, NozzleRPM REAL, Pressure REAL, "
        "WindSpeed REAL, MassFrac BLOB, DSLflag INTEGER, SprayQuality INTEGER, Source INTEGER)");
    // The browsers read the lists' first fields by position, whatever they are called.
    const QMap<QString, QString> browserTables = {
        {QStringLiteral("SubstanceList"), QStringLiteral("(Substance TEXT)")},
        {QStringLiteral("NozzleList"), QStringLiteral("(Nozzle TEXT)")},
        {QStringLiteral("NozzleAngleList"), QStringLiteral("(NozzleAngle REAL)")},
        {QStringLiteral("WindSpeedList"), QStringLiteral("(WindSpeed REAL)")},
        {QStringLiteral("Evaporation"), QStringLiteral("(Substance TEXT, EvaporationRate REAL, NonvolFraction REAL)")},
        {QStringLiteral("Materials"),
         QStringLiteral("(Substance TEXT, Density REAL, DynSurfTens REAL, ShearVisc REAL, ElongVisc REAL)")},
        {QStringLiteral("Components"),
         QStringLiteral("(Substance TEXT, Component TEXT, Percent BLOB, NumComponents TEXT)")},
        {QStringLiteral("ComponentList"), QStringLiteral("(Component TEXT)")},
        {QStringLiteral("Nozzles"),
         QStringLiteral("(Nozzle TEXT, VMD REAL, RelSpan REAL, SprayAngle REAL, Diameter REAL)")},
        {QStringLiteral("NozzlesTypMfg"), QStringLiteral("(Nozzle TEXT, Type TEXT, Manufacturer TEXT)")},
        {QStringLiteral("Canopy"),
         QStringLiteral("(Name TEXT, Height REAL, LAI REAL, B REAL, C REAL, DataQuality INTEGER)")},
    };
    for (const QString& t : tables) {
        if (t == QLatin1String("BasicDSD"))
            Run(path(), QStringLiteral("CREATE TABLE BasicDSD (Type INTEGER, Name TEXT, NumDrop INTEGER, "
                                       "Diam BLOB, Frac BLOB, SwathDisp REAL)"));
        else if (t == QLatin1String("Aircraft"))
            Run(path(), QStringLiteral("CREATE TABLE Aircraft (Name TEXT, Type INTEGER, SemiSpan REAL, "
                                       "TypSpeed REAL, BiplSep REAL, Weight REAL, PlanArea REAL, PropRPM REAL, "
                                       "PropRad REAL, EngVert REAL, EngFwd REAL, NumEng INTEGER, EngHoriz BLOB, "
                                       "WingVert REAL, BoomVert REAL, BoomFwd REAL)"));
        else if (t == QLatin1String("ARSNozzle"))
            Run(path(), QStringLiteral("CREATE TABLE ARSNozzle (\"Index\" INTEGER, Name TEXT, OfcUnits INTEGER, "
                                       "OfcLabel TEXT, OfcPrefix TEXT, NumOfc INTEGER, OfcVal BLOB, "
                                       "ModUnits INTEGER, ModLabel TEXT, ModPrefix TEXT, NumMod INTEGER, "
                                       "ModVal BLOB)"));
        else if (t.startsWith(QLatin1String("Dropsize")))
            Run(path(), spectrum.arg(t));
        else if (t.startsWith(QLatin1String("Dropdiam")))
            Run(path(), QStringLiteral("CREATE TABLE %1 (DSLflag INTEGER, Diameter BLOB)").arg(t));
        else if (browserTables.contains(t))
            Run(path(), QStringLiteral("CREATE TABLE %1 %2").arg(t, browserTables[t]));
        else if (t.endsWith(QLatin1String("ZR")) && browserTables.contains(t.chopped(2)))
            Run(path(), QStringLiteral("CREATE TABLE %1 %2").arg(t, browserTables[t.chopped(2)]));
    }
}

TestLibrary::~TestLibrary() { AppState.LibraryPath = m_previousPath; }

QString TestLibrary::path() const { return m_folder.file(QStringLiteral("tolmex.db")); }

void TestLibrary::exec(const QString& sql) { Run(path(), sql); }

void TestLibrary::addCanopy(const QString& name, double height, double lai, double b, double c, int dataQuality) {
    Run(path(), QStringLiteral("INSERT INTO Canopy VALUES (?, ?, ?, ?, ?, ?)"), {name, height, lai, b, c, dataQuality});
}

void TestLibrary::addBasicDSD(int type, const QString& name, const QVector<float>& diam,
                              const QVector<float>& frac, double swathDisp, int numDrop) {
    Run(path(), QStringLiteral("INSERT INTO BasicDSD VALUES (?, ?, ?, ?, ?, ?)"),
        {type, name, numDrop < 0 ? int(diam.size()) : numDrop, Blob(diam), Blob(frac), swathDisp});
}

void TestLibrary::addAircraft(const Aircraft& a) {
    Run(path(), QStringLiteral("INSERT INTO Aircraft VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {a.name, a.type, a.semiSpan, a.typSpeed, a.biplSep, a.weight, a.planArea, a.propRPM, a.propRad,
         a.engVert, a.engFwd, a.numEng, Blob(a.engHoriz), a.wingVert, a.boomVert, a.boomFwd});
}

void TestLibrary::addARSNozzle(int index, const QString& name, int ofcUnits, const QString& ofcLabel,
                               const QString& ofcPrefix, const QVector<float>& ofcVal, int numOfc, int modUnits,
                               const QString& modLabel, const QString& modPrefix, const QVector<float>& modVal,
                               int numMod) {
    Run(path(), QStringLiteral("INSERT INTO ARSNozzle VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {index, name, ofcUnits, ofcLabel, ofcPrefix, numOfc, Blob(ofcVal), modUnits, modLabel, modPrefix, numMod,
         Blob(modVal)});
}

void TestLibrary::addSpectrum(bool zr, const QString& substance, const QString& nozzle, double angle, double rpm,
                              double pressure, double windSpeed, const QVector<float>& massFrac, int dslFlag,
                              int sprayQuality, int source) {
    Run(path(),
        QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(zr ? QStringLiteral("DropsizeZR") : QStringLiteral("Dropsize")),
        {substance, nozzle, angle, rpm, pressure, windSpeed, Blob(massFrac), dslFlag, sprayQuality, source});
}

void TestLibrary::addDiameters(bool zr, int dslFlag, const QVector<float>& diameters) {
    Run(path(),
        QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(zr ? QStringLiteral("DropdiamZR") : QStringLiteral("Dropdiam")),
        {dslFlag, Blob(diameters)});
}

void TestLibrary::addListValue(const QString& table, const QVariant& value) {
    Run(path(), QStringLiteral("INSERT INTO %1 VALUES (?)").arg(table), {value});
}

void TestLibrary::addEvaporation(const QString& substance, double evaporationRate, double nonvolFraction) {
    Run(path(), QStringLiteral("INSERT INTO Evaporation VALUES (?, ?, ?)"), {substance, evaporationRate, nonvolFraction});
}

void TestLibrary::addMaterial(const QString& substance, double density, double dynSurfTens, double shearVisc,
                              double elongVisc) {
    Run(path(), QStringLiteral("INSERT INTO Materials VALUES (?, ?, ?, ?, ?)"),
        {substance, density, dynSurfTens, shearVisc, elongVisc});
}

void TestLibrary::addComponents(const QString& substance, const QStringList& names, const QVector<float>& percent,
                                const QVariant& numComponents) {
    QString text;
    for (const QString& n : names) text += n.leftJustified(32, QLatin1Char(' '), true);
    Run(path(), QStringLiteral("INSERT INTO Components VALUES (?, ?, ?, ?)"),
        {substance, text, Blob(percent), numComponents});
}

void TestLibrary::addNozzle(const QString& nozzle, double vmd, double relSpan, double sprayAngle, double diameter) {
    Run(path(), QStringLiteral("INSERT INTO Nozzles VALUES (?, ?, ?, ?, ?)"), {nozzle, vmd, relSpan, sprayAngle, diameter});
}

void TestLibrary::addNozzleTypMfg(const QString& nozzle, const QString& type, const QString& manufacturer) {
    Run(path(), QStringLiteral("INSERT INTO NozzlesTypMfg VALUES (?, ?, ?)"), {nozzle, type, manufacturer});
}

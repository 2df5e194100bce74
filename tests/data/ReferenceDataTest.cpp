// Checks of the shipped databases as the build made them: the tables and
// columns the program reads, the element counts of the array fields, and
// that the reference values stay true to their published sources.
#include <QSqlRecord>

#include <cmath>
#include <map>

#include "core/text/NumberForm.h"
#include "data/ShippedData.h"

namespace {

QStringList Columns(ShippedDb& db, const QString& table) {
    QStringList cols;
    QSqlQuery q = db.query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    while (q.next()) cols << q.value(1).toString();
    return cols;
}

struct Schema {
    const char* db;
    const char* table;
    QStringList columns;
};

// Every table and column named by the parts of the program that read the
// shipped databases.
const std::vector<Schema>& Schemas() {
    static const std::vector<Schema> s = {
        {"tolmex.db", "Info", {"Version"}},
        {"tolmex.db", "BasicDSD", {"Type", "Name", "NumDrop", "Diam", "Frac", "SwathDisp"}},
        {"tolmex.db", "Aircraft", {"Name", "Type", "SemiSpan", "TypSpeed", "BiplSep", "Weight", "PlanArea",
                                   "PropRPM", "PropRad", "EngVert", "EngFwd", "NumEng", "EngHoriz",
                                   "WingVert", "BoomVert", "BoomFwd"}},
        {"tolmex.db", "ARSNozzle", {"Index", "Name", "OfcUnits", "OfcLabel", "OfcPrefix", "NumOfc", "OfcVal",
                                    "ModUnits", "ModLabel", "ModPrefix", "NumMod", "ModVal"}},
        {"tolmex.db", "Dropsize", {"Substance", "Nozzle", "NozzleAngle", "NozzleRPM", "Pressure", "WindSpeed",
                                   "MassFrac", "DSLflag", "SprayQuality", "Source"}},
        {"tolmex.db", "DropsizeZR", {"Substance", "Nozzle", "NozzleAngle", "NozzleRPM", "Pressure", "WindSpeed",
                                     "MassFrac", "DSLflag", "SprayQuality", "Source"}},
        {"tolmex.db", "Dropdiam", {"DSLflag", "Diameter"}},
        {"tolmex.db", "DropdiamZR", {"DSLflag", "Diameter"}},
        {"tolmex.db", "SubstanceList", {}},
        {"tolmex.db", "NozzleList", {}},
        {"tolmex.db", "NozzleAngleList", {}},
        {"tolmex.db", "WindSpeedList", {}},
        {"tolmex.db", "SubstanceListZR", {}},
        {"tolmex.db", "NozzleListZR", {}},
        {"tolmex.db", "NozzleAngleListZR", {}},
        {"tolmex.db", "WindSpeedListZR", {}},
        {"tolmex.db", "Canopy", {"Name", "Height", "LAI", "B", "C", "DataQuality"}},
        {"tolmex.db", "Evaporation", {"Substance", "EvaporationRate", "NonvolFraction"}},
        {"tolmex.db", "Materials", {"Substance", "Density", "DynSurfTens", "ShearVisc", "ElongVisc"}},
        {"tolmex.db", "Components", {"Substance", "Component", "Percent", "NumComponents"}},
        {"tolmex.db", "ComponentList", {}},
        {"tolmex.db", "Nozzles", {"Nozzle", "VMD", "RelSpan", "SprayAngle", "Diameter"}},
        {"tolmex.db", "NozzlesTypMfg", {"Nozzle", "Type", "Manufacturer"}},
        {"tqxmaa.db", "Info", {"Version"}},
        {"tqxmaa.db", "WindRose", {"Name", "WD", "Temperature", "Humidity", "MaxSpeed", "Frequency",
                                   "T255075", "RH255075", "WS255075"}},
        {"varnolt.db", "equationForms", {"eqId", "modName"}},
        {"varnolt.db", "savedequations", {"savedEqId", "eqId", "eqUserName", "eqPreview", "param_a", "param_b",
                                          "param_c", "param_a2", "param_b2", "metadata"}},
        {"varnolt.db", "sdtfEquations", {"year", "nozzle", "boomHeight", "sprayerSpeed", "windSpeed",
                                         "swathWidth", "numSwaths", "diameter", "sprayQuality", "slope",
                                         "intercept", "eqId", "metadata"}},
        {"varnolt.db", "pellEquations", {"year", "nozzle", "boomHeight", "sprayerSpeed", "windSpeed",
                                         "swathWidth", "numSwaths", "diameter", "sprayQuality", "slope",
                                         "intercept", "eqId", "metadata"}},
    };
    return s;
}

}  // namespace

TEST(ReferenceData, EveryTableAndColumnTheProgramReadsExists) {
    for (const Schema& s : Schemas()) {
        ShippedDb db(s.db);
        ASSERT_TRUE(db.ok()) << s.db;
        const QStringList cols = Columns(db, QString::fromLatin1(s.table));
        EXPECT_FALSE(cols.isEmpty()) << s.db << ": no table " << s.table;
        for (const QString& c : s.columns)
            EXPECT_TRUE(cols.contains(c)) << s.db << ": " << s.table << "." << c.toStdString();
    }
}

TEST(ReferenceData, LibrariesCarryVersionFour) {
    for (const char* name : {"tolmex.db", "tqxmaa.db"}) {
        ShippedDb db(name);
        ASSERT_TRUE(db.ok()) << name;
        QSqlQuery q = db.query(QStringLiteral("SELECT Version FROM Info"));
        ASSERT_TRUE(q.next()) << name;
        EXPECT_EQ(q.value(0).toInt(), 4) << name;
    }
}

TEST(ReferenceData, ArrayFieldsHoldTheirDeclaredCounts) {
    struct Check {
        const char* db;
        const char* sql;  // key, the array, the count it must hold
        int elementSize;
    };
    const Check checks[] = {
        {"tolmex.db", "SELECT Type, Diam, NumDrop FROM BasicDSD", 4},
        {"tolmex.db", "SELECT Type, Frac, NumDrop FROM BasicDSD", 4},
        {"tolmex.db", "SELECT Name, EngHoriz, 2 FROM Aircraft", 4},
        {"tolmex.db", "SELECT Name, OfcVal, NumOfc FROM ARSNozzle", 4},
        {"tolmex.db", "SELECT Name, ModVal, NumMod FROM ARSNozzle", 4},
        {"tolmex.db", "SELECT Substance, MassFrac, 32 FROM Dropsize", 4},
        {"tolmex.db", "SELECT Substance, MassFrac, 32 FROM DropsizeZR", 4},
        {"tolmex.db", "SELECT DSLflag, Diameter, 32 FROM Dropdiam", 4},
        {"tolmex.db", "SELECT DSLflag, Diameter, 32 FROM DropdiamZR", 4},
        {"tolmex.db", "SELECT Substance, Percent, NumComponents FROM Components", 4},
        {"tqxmaa.db", "SELECT Name, WD, 12 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, Temperature, 12 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, Humidity, 12 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, T255075, 36 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, RH255075, 36 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, WS255075, 36 FROM WindRose", 4},
        {"tqxmaa.db", "SELECT Name, Frequency, 8640 FROM WindRose", 2},
    };
    for (const Check& c : checks) {
        ShippedDb db(c.db);
        ASSERT_TRUE(db.ok()) << c.db;
        QSqlQuery q = db.query(QString::fromLatin1(c.sql));
        while (q.next())
            EXPECT_EQ(ArrayCount(q.value(1), c.elementSize), q.value(2).toInt())
                << c.sql << " for " << q.value(0).toString().toStdString();
    }
}

namespace {

// The published Dv0.1, Dv0.5, Dv0.9 of each reference category (aerial
// reference spectra of the USDA-ARS classification), and the class centres
// derived from neighbouring pairs.
struct Dv {
    double d1, d5, d9;
};
std::map<int, Dv> PublishedCategories() {
    const Dv vff{59.5, 134.4, 236.4}, fm{110.3, 248.1, 409.4}, mc{162.0, 357.8, 584.0},
        cvc{191.7, 431.0, 737.1}, vcxc{226.1, 500.9, 819.8}, xcuc{302.5, 658.6, 1142.2};
    auto centre = [](const Dv& a, const Dv& b) {
        return Dv{std::sqrt(a.d1 * b.d1), std::sqrt(a.d5 * b.d5), std::sqrt(a.d9 * b.d9)};
    };
    return {{1, vff}, {2, centre(vff, fm)},   {4, fm},   {5, centre(fm, mc)},     {7, mc},
            {8, centre(mc, cvc)}, {10, cvc}, {11, centre(cvc, vcxc)}, {13, vcxc}, {14, centre(vcxc, xcuc)},
            {16, xcuc}};
}

// The diameter below which a volume fraction p of the spray lies, read from
// classes given by their average diameters: each class spans the geometric
// means to its neighbours and its volume is spread evenly in log diameter.
double DvFromClasses(const std::vector<float>& d, const std::vector<float>& f, double p) {
    const size_t n = d.size();
    std::vector<double> edge(n + 1);
    for (size_t i = 1; i < n; ++i) edge[i] = std::sqrt(double(d[i - 1]) * d[i]);
    edge[0] = double(d[0]) * d[0] / edge[1];
    edge[n] = double(d[n - 1]) * d[n - 1] / edge[n - 1];
    double cum = 0;
    for (size_t i = 0; i < n; ++i) {
        if (cum + f[i] >= p && f[i] > 0) {
            const double t = (p - cum) / f[i];
            return std::exp(std::log(edge[i]) + t * (std::log(edge[i + 1]) - std::log(edge[i])));
        }
        cum += f[i];
    }
    return edge[n];
}

}  // namespace

TEST(ReferenceData, ReferenceCategoriesAreWholeDistributions) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Type, Name, NumDrop, Diam, Frac FROM BasicDSD"));
    int rows = 0;
    bool hasDefault = false;
    while (q.next()) {
        ++rows;
        const int type = q.value(0).toInt();
        SCOPED_TRACE(type);
        hasDefault = hasDefault || type == 4;
        EXPECT_GE(type, 0);
        EXPECT_LE(type, 17);
        const QString name = q.value(1).toString().trimmed();
        EXPECT_FALSE(name.isEmpty());
        EXPECT_LE(name.size(), 40);  // a DropSizeData name holds 40 characters
        const int n = q.value(2).toInt();
        EXPECT_GT(n, 0);
        EXPECT_LE(n, 100);
        const std::vector<float> d = Floats(q.value(3)), f = Floats(q.value(4));
        ASSERT_EQ(int(d.size()), n);
        ASSERT_EQ(int(f.size()), n);
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            EXPECT_GE(f[i], 0.0f);
            if (i > 0) {
                EXPECT_GT(d[i], d[i - 1]);
            }
            sum += f[i];
        }
        EXPECT_NEAR(sum, 1.0, 1e-4);
    }
    EXPECT_TRUE(hasDefault) << "the scenario default needs category 4";
    EXPECT_EQ(rows, int(PublishedCategories().size()));
}

// A scenario holding a library spectrum is saved and read back bit for bit
// only if each of its values survives the data file's number form.
TEST(ReferenceData, SpectraSurviveTheDataFileNumberForm) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    for (const char* sql : {"SELECT Diam FROM BasicDSD", "SELECT Frac FROM BasicDSD", "SELECT MassFrac FROM Dropsize",
                            "SELECT Diameter FROM Dropdiam"}) {
        SCOPED_TRACE(sql);
        QSqlQuery q = db.query(QLatin1String(sql));
        int values = 0, lost = 0;
        while (q.next())
            for (float v : Floats(q.value(0))) {
                float back = 0;
                ParseFileFloat(FileNumber(v).trimmed(), back);
                ++values;
                if (back != v && ++lost <= 3) ADD_FAILURE() << FileNumber(v).toStdString() << " reads back otherwise";
            }
        EXPECT_GT(values, 0);
        EXPECT_EQ(lost, 0);
    }
}

TEST(ReferenceData, ReferenceCategoriesGiveTheirSourceDiametersBack) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    for (const auto& [type, dv] : PublishedCategories()) {
        SCOPED_TRACE(type);
        QSqlQuery q = db.query(QStringLiteral("SELECT Diam, Frac FROM BasicDSD WHERE Type = %1").arg(type));
        ASSERT_TRUE(q.next());
        const std::vector<float> d = Floats(q.value(0)), f = Floats(q.value(1));
        ASSERT_FALSE(d.empty());
        ASSERT_EQ(d.size(), f.size());
        const std::pair<double, double> points[] = {{0.1, dv.d1}, {0.5, dv.d5}, {0.9, dv.d9}};
        for (const auto& [p, published] : points)
            EXPECT_NEAR(DvFromClasses(d, f, p), published, 0.01 * published) << "Dv" << p;
    }
}

// A reference spectrum's volume density (per unit of log diameter) is one
// smooth hill: it rises to a single peak and falls, and through its body
// (the classes that hold the central 80 % of the volume) neighbouring
// classes differ by at most a third, with no kink where one piece of a
// curve would meet another (the change of the log ratio from one pair of
// classes to the next stays small).
TEST(ReferenceData, ReferenceCategoriesAreSmoothWithOnePeak) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Type, Diam, Frac FROM BasicDSD"));
    while (q.next()) {
        SCOPED_TRACE(q.value(0).toInt());
        const std::vector<float> d = Floats(q.value(1)), f = Floats(q.value(2));
        const size_t n = d.size();
        ASSERT_GE(n, 3u);
        ASSERT_EQ(f.size(), n);
        std::vector<double> edge(n + 1), density(n);
        for (size_t i = 1; i < n; ++i) edge[i] = std::sqrt(double(d[i - 1]) * d[i]);
        edge[0] = double(d[0]) * d[0] / edge[1];
        edge[n] = double(d[n - 1]) * d[n - 1] / edge[n - 1];
        for (size_t i = 0; i < n; ++i) {
            ASSERT_GT(f[i], 0.0f) << "class " << i;
            density[i] = f[i] / std::log(edge[i + 1] / edge[i]);
        }
        const size_t peak = std::max_element(density.begin(), density.end()) - density.begin();
        for (size_t i = 0; i + 1 < n; ++i) {
            if (i < peak) {
                EXPECT_LT(density[i], density[i + 1]) << "a dip below the peak at class " << i;
            } else {
                EXPECT_GT(density[i], density[i + 1]) << "a rise above the peak at class " << i;
            }
        }
        size_t first = n, last = 0;
        double cum = 0;
        for (size_t i = 0; i < n; ++i) {
            if (cum + f[i] > 0.1 && cum < 0.9) {
                first = std::min(first, i);
                last = i;
            }
            cum += f[i];
        }
        ASSERT_LT(first, last);
        double previous = std::nan("");
        for (size_t i = first; i < last; ++i) {
            const double logRatio = std::log(density[i + 1] / density[i]);
            EXPECT_LE(std::fabs(logRatio), std::log(4.0 / 3.0)) << "a step between classes " << i << " and " << i + 1;
            if (!std::isnan(previous)) {
                EXPECT_LE(std::fabs(logRatio - previous), 0.1) << "a kink at class " << i;
            }
            previous = logRatio;
        }
    }
}

// The canopies' profile parameters reproduce the leaf area profile they were
// fitted to: the crop model's trapezoid of leaf area density (none at the
// ground, rising to its top value at 0.2 of the height, even to 0.9, none
// at the top), as cumulative leaf area from the top, within 4 % of the total
// at every height.
TEST(ReferenceData, CanopyProfilesFollowTheirCitedLeafDistribution) {
    const auto trapezoidAbove = [](double z) {  // share of the leaf area above relative height z
        const auto below = [](double h) {  // area under the trapezoid from 0 to h
            if (h <= 0.2) return h * h / 0.4;
            if (h <= 0.9) return 0.1 + (h - 0.2);
            const double top = 1.0 - h;
            return 0.85 - top * top / 0.2;
        };
        return 1.0 - below(z) / 0.85;
    };
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT Name, B, C FROM Canopy"));
    int rows = 0;
    while (q.next()) {
        ++rows;
        SCOPED_TRACE(q.value(0).toString().toStdString());
        const double b = q.value(1).toDouble(), c = q.value(2).toDouble();
        const double den = 1.0 - std::exp(-std::pow(1.0 / b, c));
        for (int i = 0; i <= 50; ++i) {
            const double z = i / 50.0;
            const double model = (1.0 - std::exp(-std::pow((1.0 - z) / b, c))) / den;
            EXPECT_NEAR(model, trapezoidAbove(z), 0.04) << "at relative height " << z;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(ReferenceData, AircraftLieWithinPhysicalBounds) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT Name, Type, SemiSpan, TypSpeed, Weight, PlanArea, PropRad, NumEng, BiplSep FROM Aircraft"));
    bool hasDefault = false;
    while (q.next()) {
        const QString name = q.value(0).toString();
        SCOPED_TRACE(name.toStdString());
        hasDefault = hasDefault || name == QStringLiteral("Air Tractor AT-401");
        EXPECT_LE(name.trimmed().size(), 40);
        const int type = q.value(1).toInt();
        ASSERT_TRUE(type == 3 || type == 4);
        const double semi = q.value(2).toDouble(), speed = q.value(3).toDouble(), weight = q.value(4).toDouble();
        const double area = q.value(5).toDouble(), prop = q.value(6).toDouble();
        // Agricultural aircraft: spans of 8 to 30 m, rotors of 3 to 12 m
        // radius; 20 to 90 m/s on the spray run; 300 kg to 20 t loaded.
        if (type == 3) {
            EXPECT_GE(semi, 4.0);
            EXPECT_LE(semi, 15.0);
        } else {
            EXPECT_GE(semi, 3.0);
            EXPECT_LE(semi, 12.0);
        }
        EXPECT_GE(speed, 20.0);
        EXPECT_LE(speed, 90.0);
        EXPECT_GE(weight, 300.0);
        EXPECT_LE(weight, 20000.0);
        EXPECT_GE(q.value(7).toInt(), 1);
        EXPECT_GE(q.value(8).toDouble(), 0.0);
        EXPECT_LT(prop, semi);
        if (type == 3 && area > 0) {
            // A wing loading outside 40 to 300 kg/m² means span, weight or
            // area was entered in the wrong unit.
            EXPECT_GE(weight / area, 40.0);
            EXPECT_LE(weight / area, 300.0);
            // The chord implied by area and span: aspect ratios of 5 to 12.
            const double aspect = 4 * semi * semi / area;
            EXPECT_GE(aspect, 5.0);
            EXPECT_LE(aspect, 12.0);
        }
        if (type == 4) {
            // Light and medium helicopters load their rotor disc with 10 to
            // 40 kg/m²; a rotor diameter entered as the radius would show
            // a quarter of that.
            const double discLoading = weight / (M_PI * semi * semi);
            EXPECT_GE(discLoading, 8.0);
            EXPECT_LE(discLoading, 50.0);
        }
    }
    EXPECT_TRUE(hasDefault) << "the scenario default aircraft is missing";
}

TEST(ReferenceData, EquationFormsCoverTheEightEvaluators) {
    ShippedDb db("varnolt.db");
    ASSERT_TRUE(db.ok());
    QSqlQuery q = db.query(QStringLiteral("SELECT * FROM equationForms"));
    QStringList models;
    while (q.next()) {
        const QSqlRecord r = q.record();
        ASSERT_GE(r.count(), 10);
        for (int i = 0; i < 9; ++i) EXPECT_FALSE(q.value(i).isNull()) << "column " << i;
        const QString tmpl = q.value(3).toString();
        SCOPED_TRACE(tmpl.toStdString());
        EXPECT_TRUE(tmpl.contains(QStringLiteral("[a]")));
        EXPECT_TRUE(tmpl.contains(QStringLiteral("[b]")));
        // The preview replaces [c] and every capital A and B, so each must
        // appear exactly when its parameter is used.
        auto flag = [&](int i) { return q.value(i).toString() == QStringLiteral("True"); };
        EXPECT_EQ(tmpl.contains(QStringLiteral("[c]")), flag(6));
        EXPECT_EQ(tmpl.contains(QLatin1Char('A')), flag(7));
        EXPECT_EQ(tmpl.contains(QLatin1Char('B')), flag(8));
        models << r.value(QStringLiteral("modName")).toString();
    }
    QStringList expected{"Linear", "LinearLogLog", "LinearLnLn", "SDTFLow", "SDTFHigh", "PRMAlog", "PRMAln", "NegExp"};
    models.sort();
    expected.sort();
    EXPECT_EQ(models, expected);
}

TEST(ReferenceData, SavedDriftRegressionsReproduceThePublishedValues) {
    ShippedDb db("varnolt.db");
    ASSERT_TRUE(db.ok());
    // Every shipped equation is listed, that is, joins a form.
    QSqlQuery all = db.query(QStringLiteral(
        "SELECT COUNT(*), SUM(f.eqId IS NOT NULL) FROM savedequations s "
        "LEFT JOIN equationForms f ON s.eqId = f.eqId"));
    ASSERT_TRUE(all.next());
    EXPECT_GT(all.value(0).toInt(), 0);
    EXPECT_EQ(all.value(0).toInt(), all.value(1).toInt());

    // German basic drift values, field crops, one application (90th
    // percentile), percent of the applied amount by distance in metres, as
    // tabulated to two decimals; the regression runs within 1 % of them.
    QSqlQuery q = db.query(QStringLiteral(
        "SELECT s.param_a, s.param_b, f.modName FROM savedequations s JOIN equationForms f "
        "ON s.eqId = f.eqId WHERE s.eqUserName = 'Field crops, 1 application, 90th percentile'"));
    ASSERT_TRUE(q.next());
    ASSERT_EQ(q.value(2).toString(), QStringLiteral("LinearLogLog"));
    const double slope = q.value(0).toDouble(), intercept = q.value(1).toDouble();
    const std::pair<double, double> table[] = {{1, 2.77}, {5, 0.57}, {10, 0.29}, {20, 0.15}, {50, 0.06}};
    for (const auto& [x, percent] : table)
        EXPECT_NEAR(100 * std::pow(10.0, slope * std::log10(x) + intercept), percent, 0.005 + 0.01 * percent)
            << x << " m";
}

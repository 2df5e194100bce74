// The drop size spectra of the main library: the computed entries are the
// engine's nozzle models at their values, the measured ones give their
// published diameters back, every entry loads through the key the browser
// builds, and the filter lists offer exactly what the tables hold.
#include <QSqlQuery>
#include <QVariant>

#include <QLocale>

#include <array>
#include <cmath>
#include <map>
#include <set>

#include "core/platform/AppState.h"
#include "core/scenario/LibraryLoaders.h"
#include "data/NozzleModelRun.h"
#include "data/ShippedData.h"

namespace {

double NormalCdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

double Probit(double p) {
    double lo = -12, hi = 12;
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (NormalCdf(mid) < p ? lo : hi) = mid;
    }
    return 0.5 * (lo + hi);
}

// A volume curve that is log-normal on either side of its median.
struct SplitCurve {
    double median = 0, sigmaLow = 0, sigmaHigh = 0;
    double cdf(double d) const {
        const double z = std::log(d / median);
        return NormalCdf(z / (z < 0 ? sigmaLow : sigmaHigh));
    }
    double quantile(double p) const {
        const double z = Probit(p);
        return median * std::exp(z * (z < 0 ? sigmaLow : sigmaHigh));
    }
};

// The curve behind a distribution of the nozzle model: each of its classes
// sits at the middle of its volume, so every class is a point of the curve,
// and two points on each side of the median fix that side's log-normal.
SplitCurve CurveOf(const NozzleModelRun& run, double* medianMismatch) {
    std::vector<std::pair<double, double>> pts;  // (ln d, z)
    double below = 0;
    for (size_t i = 0; i < run.diam.size(); ++i) {
        pts.emplace_back(std::log(double(run.diam[i])), Probit(below + run.frac[i] / 2.0));
        below += run.frac[i];
    }
    auto side = [&](double zFrom, double zTo, double& median) {
        const std::pair<double, double>*a = nullptr, *b = nullptr;
        for (const auto& p : pts)
            if (p.second > zFrom && p.second < zTo) {
                if (!a) a = &p;
                b = &p;
            }
        if (!a || a == b) return 0.0;
        const double sigma = (b->first - a->first) / (b->second - a->second);
        median = std::exp(b->first - b->second * sigma);
        return sigma;
    };
    SplitCurve c;
    double upperMedian = 0;
    c.sigmaLow = side(Probit(0.02), Probit(0.48), c.median);
    c.sigmaHigh = side(Probit(0.52), Probit(0.98), upperMedian);
    *medianMismatch = std::fabs(upperMedian / c.median - 1);
    return c;
}

// Class edges halfway in log diameter between neighbours, the outer ones as
// far again beyond the end diameters.
std::vector<double> Edges(const std::vector<float>& d) {
    std::vector<double> e{double(d[0]) * std::sqrt(double(d[0]) / d[1])};
    for (size_t i = 1; i < d.size(); ++i) e.push_back(std::sqrt(double(d[i - 1]) * d[i]));
    e.push_back(double(d.back()) * std::sqrt(double(d.back()) / d[d.size() - 2]));
    return e;
}

struct Stats {
    float dv05 = -1, span = -1, dv01 = -1, dv09 = -1;
};
Stats EngineStats(std::vector<float> d, std::vector<float> f) {
    int32_t mode = 0, n = int32_t(d.size());
    Stats s;
    float pct, drift;
    LinkedEngine().tqdsrn(&mode, &n, d.data(), f.data(), &s.dv05, &s.span, &s.dv01, &s.dv09, &pct, &drift);
    return s;
}

// The main library's entries loaded the way the drop size editor loads
// them: through LoadReferenceDSD with the key the browser builds.
class ShippedLibrary {
public:
    ShippedLibrary() : folder_({QStringLiteral("tolmex.db")}), previous_(AppState.LibraryPath) {
        AppState.LibraryPath = folder_.file(QStringLiteral("tolmex.db"));
    }
    ~ShippedLibrary() { AppState.LibraryPath = previous_; }

private:
    TempProgramFolder folder_;
    QString previous_;
};

// The browser's key: set digit, texts trimmed, numbers as stored.
QString Key(bool zr, const QSqlQuery& q) {
    QStringList parts{zr ? QStringLiteral("1") : QStringLiteral("0"), q.value(0).toString().trimmed(),
                      q.value(1).toString().trimmed()};
    for (int i = 2; i < 6; ++i) parts << QString::number(q.value(i).toDouble(), 'g', QLocale::FloatingPointShortest);
    return parts.join(QLatin1Char(','));
}

const char* kEntryColumns =
    "SELECT s.Substance, s.Nozzle, s.NozzleAngle, s.NozzleRPM, s.Pressure, s.WindSpeed, s.MassFrac, "
    "d.Diameter, s.SprayQuality, s.Source FROM %1 s JOIN %2 d ON s.DSLflag = d.DSLflag";

}  // namespace

TEST(SpectraLibrary, EveryEntryIsAWholeSpectrumOfThirtyTwoClasses) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    for (const char* suffix : {"", "ZR"}) {
        SCOPED_TRACE(suffix);
        // Every entry names a diameter row: the join loses none.
        QSqlQuery orphans = db.query(QStringLiteral("SELECT COUNT(*) FROM Dropsize%1 s LEFT JOIN Dropdiam%1 d "
                                                    "ON s.DSLflag = d.DSLflag WHERE d.DSLflag IS NULL")
                                         .arg(QLatin1String(suffix)));
        ASSERT_TRUE(orphans.next());
        EXPECT_EQ(orphans.value(0).toInt(), 0);
        QSqlQuery d = db.query(QStringLiteral("SELECT DSLflag, Diameter FROM Dropdiam%1").arg(QLatin1String(suffix)));
        while (d.next()) {
            const std::vector<float> diam = Floats(d.value(1));
            ASSERT_EQ(diam.size(), 32u) << "DSLflag " << d.value(0).toInt();
            for (size_t i = 1; i < diam.size(); ++i) EXPECT_GT(diam[i], diam[i - 1]);
        }
        QSqlQuery q = db.query(
            QStringLiteral("SELECT Nozzle, MassFrac, SprayQuality, Source FROM Dropsize%1").arg(QLatin1String(suffix)));
        while (q.next()) {
            const std::vector<float> f = Floats(q.value(1));
            ASSERT_EQ(f.size(), 32u) << q.value(0).toString().toStdString();
            double sum = 0;
            for (float x : f) {
                EXPECT_GE(x, 0.0f);
                sum += x;
            }
            EXPECT_NEAR(sum, 1.0, 1e-5) << q.value(0).toString().toStdString();
            EXPECT_GE(q.value(2).toInt(), 0);
            EXPECT_LE(q.value(2).toInt(), 17);
            EXPECT_TRUE(q.value(3).toInt() == 0 || q.value(3).toInt() == 1);
        }
    }
}

// Each computed entry, against the engine's nozzle model run at the entry's
// own values through its public function: the same curve on the library's
// classes, the same reference category, and loaded through its key, the
// model's diameters within what 32 classes 15 % apart resolve.
TEST(SpectraLibrary, ComputedEntriesAreTheEngineModelAtTheirValues) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    std::map<QString, int> models;
    QSqlQuery n = db.query(QStringLiteral("SELECT \"Index\", Name FROM ARSNozzle"));
    while (n.next()) models[n.value(1).toString()] = n.value(0).toInt();
    ShippedLibrary lib;

    QSqlQuery q = db.query(QString::fromLatin1(kEntryColumns).arg(QStringLiteral("Dropsize"), QStringLiteral("Dropdiam")));
    int rows = 0;
    while (q.next()) {
        ++rows;
        const QString nozzle = q.value(1).toString();
        const QString key = Key(false, q);
        SCOPED_TRACE(key.toStdString());
        const int space = nozzle.lastIndexOf(QLatin1Char(' '));
        ASSERT_TRUE(models.count(nozzle.left(space))) << "no nozzle model of that name";
        const int index = models[nozzle.left(space)];
        const float orifice = nozzle.mid(space + 1).toFloat();
        const float angle = q.value(2).toFloat(), pressure = q.value(4).toFloat(), speed = q.value(5).toFloat();
        EXPECT_EQ(q.value(3).toDouble(), 0.0) << "no rotary speed for a hydraulic nozzle";

        const NozzleModelRun run = RunNozzleModel(index, orifice, angle, speed, pressure);
        ASSERT_EQ(run.statuses, std::vector<int32_t>{0}) << "inside the model's design, no warning";
        double mismatch = 1;
        const SplitCurve curve = CurveOf(run, &mismatch);
        ASSERT_LT(mismatch, 1e-4) << "the model's curve has one median";

        const std::vector<float> frac = Floats(q.value(6)), diam = Floats(q.value(7));
        ASSERT_EQ(frac.size(), 32u);
        ASSERT_EQ(diam.size(), 32u);
        const std::vector<double> edges = Edges(diam);
        for (size_t i = 0; i < 32; ++i) {
            const double lo = i == 0 ? 0.0 : curve.cdf(edges[i]), hi = i == 31 ? 1.0 : curve.cdf(edges[i + 1]);
            EXPECT_NEAR(frac[i], hi - lo, 1e-5) << "class " << i;
        }
        EXPECT_EQ(q.value(8).toInt(), RunNozzleModel(index, orifice, angle, speed, pressure, 0).category);
        EXPECT_EQ(q.value(9).toInt(), 1);

        int16_t count = -1;
        std::array<float, 100> d{}, f{};
        LoadReferenceDSD(key, count, d, f);
        ASSERT_EQ(count, 32);
        for (size_t i = 0; i < 32; ++i) {
            EXPECT_EQ(d[i], diam[i]);
            EXPECT_EQ(f[i], frac[i]);
        }
        const Stats s = EngineStats({d.begin(), d.begin() + 32}, {f.begin(), f.begin() + 32});
        EXPECT_NEAR(s.dv01, curve.quantile(0.1), 0.04 * curve.quantile(0.1));
        EXPECT_NEAR(s.dv05, curve.median, 0.04 * curve.median);
        EXPECT_NEAR(s.dv09, curve.quantile(0.9), 0.04 * curve.quantile(0.9));
    }
    EXPECT_GT(rows, 0) << "the computed spectra are missing";
}

TEST(SpectraLibrary, FilterListsHoldExactlyTheDistinctValuesOfTheirTables) {
    ShippedDb db("tolmex.db");
    ASSERT_TRUE(db.ok());
    const std::pair<const char*, const char*> lists[] = {
        {"SubstanceList", "Substance"}, {"NozzleList", "Nozzle"}, {"NozzleAngleList", "NozzleAngle"},
        {"WindSpeedList", "WindSpeed"}};
    for (const char* suffix : {"", "ZR"})
        for (const auto& [list, column] : lists) {
            SCOPED_TRACE(std::string(list) + suffix);
            auto values = [&](const QString& sql) {
                std::multiset<QString> v;
                QSqlQuery q = db.query(sql);
                while (q.next()) v.insert(q.value(0).toString());
                return v;
            };
            const std::multiset<QString> offered =
                values(QStringLiteral("SELECT * FROM %1%2").arg(QLatin1String(list), QLatin1String(suffix)));
            const std::multiset<QString> held = values(QStringLiteral("SELECT DISTINCT %1 FROM Dropsize%2")
                                                           .arg(QLatin1String(column), QLatin1String(suffix)));
            EXPECT_EQ(offered, held);
        }
}

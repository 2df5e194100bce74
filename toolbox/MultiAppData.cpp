#include "toolbox/MultiAppData.h"

#include <QByteArray>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/platform/FileUtil.h"
#include "core/library/Library.h"
#include "core/text/NumberForm.h"
#include "engine/EngineApi.h"

namespace {

// A valid file holds fewer than a thousand numbers; anything far larger is
// not a wind file.
constexpr qint64 kMaxWindFileBytes = 4 * 1024 * 1024;

const QString kPastEnd = QStringLiteral("Input past end of file");

// Copies an array field that holds exactly the elements wanted (and the one
// trailing byte every array field has); false otherwise.
template <typename T, size_t N>
bool TakeArray(const QVariant& field, std::array<T, N>& out) {
    const QByteArray bytes = field.toByteArray();
    if (bytes.size() != static_cast<qsizetype>(N * sizeof(T) + 1)) return false;
    std::memcpy(out.data(), bytes.constData(), N * sizeof(T));
    return true;
}

// The numbers of a free-format file: fields end at a comma, a blank or a
// line end; a comma with nothing before it is an empty field, read as 0.
class NumberReader {
public:
    explicit NumberReader(const QByteArray& bytes) : m_bytes(bytes) {}

    enum class Next { Number, End, NotANumber };
    Next Read(double& value, QString& word) {
        skipBlanks();
        if (m_pos >= m_bytes.size()) return Next::End;
        const qsizetype start = m_pos;
        while (m_pos < m_bytes.size() && !blank(m_bytes[m_pos]) && m_bytes[m_pos] != ',') ++m_pos;
        word = QString::fromLatin1(m_bytes.mid(start, m_pos - start));
        // The comma that ends this field belongs to it.
        skipBlanks();
        if (m_pos < m_bytes.size() && m_bytes[m_pos] == ',') ++m_pos;
        float f = 0;
        if (ParseFileFloat(word, f) != NumberRead::Ok) return Next::NotANumber;
        value = f;
        return Next::Number;
    }

private:
    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    void skipBlanks() {
        while (m_pos < m_bytes.size() && blank(m_bytes[m_pos])) ++m_pos;
    }

    const QByteArray& m_bytes;
    qsizetype m_pos = 0;
};

QString WindRoseUnreadable(const QSqlQuery& q) {
    return MAALibraryDamaged(QStringLiteral("its table WindRose cannot be read (%1)").arg(q.lastError().databaseText()));
}

}  // namespace

bool ReadWindRoseNames(Database& db, QStringList& names, QString* problem, QString* damaged) {
    QSqlQuery q(db.db());
    q.setForwardOnly(true);
    QStringList unnamed;
    const QString name = QStringLiteral("Name");
    if (q.exec(QStringLiteral("SELECT typeof(Name), %1, %2 FROM WindRose")
                   .arg(StoredBytesSql(name), GuardedSql(name, kMaxStoredNameBytes)))) {
        // A row that cannot be named could never be read by its name.
        for (int row = 1; q.next(); ++row) {
            const QString damage = StoredNameDamage(q.value(0).toString(), q.value(1).toLongLong(), q.value(2));
            if (damage.isEmpty())
                names << q.value(2).toString();
            else
                unnamed << QStringLiteral("row %1 of its table WindRose %2").arg(row).arg(damage);
        }
    }
    if (q.lastError().isValid()) {
        if (problem) *problem = WindRoseUnreadable(q);
        return false;
    }
    if (damaged && !unnamed.isEmpty())
        *damaged = MAALibraryDamaged(unnamed.join(QStringLiteral("; ")) + QStringLiteral(" (left out of the list)"));
    return true;
}

WindRoseRead ReadWindRoseRecord(Database& db, const QString& name, WindRoseRecord& record, QString& problem) {
    QSqlQuery q(db.db());
    bool ok = q.prepare(QStringLiteral("SELECT WD, Temperature, Humidity, MaxSpeed, Frequency, T255075, RH255075, "
                                       "WS255075 FROM WindRose WHERE Name = ?"));
    if (ok) {
        q.addBindValue(name);
        ok = q.exec() && (q.next() || !q.lastError().isValid());
    }
    if (!ok) {
        problem = WindRoseUnreadable(q);
        return WindRoseRead::Damaged;
    }
    if (!q.isValid()) return WindRoseRead::Missing;

    WindRoseRecord r;
    std::array<float, kWindMonths * 3> t{}, rh{}, ws{};
    struct Field {
        const char* name;
        bool ok;
    };
    const Field fields[] = {
        {"WD", TakeArray(q.value(0), r.WD)},
        {"Temperature", TakeArray(q.value(1), r.Temperature)},
        {"Humidity", TakeArray(q.value(2), r.Humidity)},
        {"Frequency", TakeArray(q.value(4), r.Frequency)},
        {"T255075", TakeArray(q.value(5), t)},
        {"RH255075", TakeArray(q.value(6), rh)},
        {"WS255075", TakeArray(q.value(7), ws)},
    };
    for (const Field& f : fields) {
        if (f.ok) continue;
        problem = QStringLiteral("The wind data of \"%1\" in the TOLMEX MAA Library are damaged: its field %2 "
                                 "does not hold the values expected.")
                      .arg(name, QLatin1String(f.name));
        return WindRoseRead::Damaged;
    }
    r.MaxSpeed = q.value(3).toInt();
    std::copy(t.begin(), t.end(), r.Percentiles.begin());
    std::copy(rh.begin(), rh.end(), r.Percentiles.begin() + t.size());
    std::copy(ws.begin(), ws.end(), r.Percentiles.begin() + 2 * t.size());
    record = r;
    return WindRoseRead::Found;
}

int MaxWindSpeedLimit(int32_t locationMaxSpeed, int16_t tier) {
    int limit = std::clamp<int32_t>(locationMaxSpeed, kMinMaxWindSpeed, kWindSpeeds);
    if (tier == 1) limit = std::min(limit, 10);
    if (tier == 2) limit = std::min(limit, 12);
    return limit;
}

UserWindRead ReadUserWindFile(const QString& path, UserWindData& data, QString& error) {
    QByteArray bytes;
    switch (ReadRegularFile(path, bytes, &error, kMaxWindFileBytes)) {
    case FileRead::Ok:
        break;
    case FileRead::OpenFailed:
        return UserWindRead::OpenFailed;
    case FileRead::ReadFailed:
        return UserWindRead::ReadFailed;
    }

    NumberReader reader(bytes);
    double value = 0;
    QString word;
    const auto notANumber = [&]() { error = QStringLiteral("\"%1\" is not a number").arg(word); };
    // A number that must come: the end of the file before it is an error.
    const auto need = [&](double& v) {
        switch (reader.Read(v, word)) {
        case NumberReader::Next::Number:
            return true;
        case NumberReader::Next::End:
            error = kPastEnd;
            return false;
        case NumberReader::Next::NotANumber:
            notANumber();
            return false;
        }
        return false;
    };

    UserWindData read;
    double air[2] = {0, 0};
    if (!need(air[0]) || !need(air[1])) return UserWindRead::ReadFailed;
    read.Temperature = static_cast<float>(air[0]);
    read.Humidity = static_cast<float>(air[1]);

    for (int record = 0; record < kWindSpeeds; ++record) {
        const NumberReader::Next next = reader.Read(value, word);
        if (next == NumberReader::Next::End) break;
        if (next == NumberReader::Next::NotANumber) {
            notANumber();
            return UserWindRead::ReadFailed;
        }
        if (value != std::floor(value) || value < 1 || value > kWindSpeeds) {
            error = QStringLiteral("Wind speed index %1 is not a whole number from 1 to %2").arg(word).arg(kWindSpeeds);
            return UserWindRead::ReadFailed;
        }
        const int speed = static_cast<int>(value);
        float* row = read.Table.data() + kWindDirections * (speed - 1);
        for (int j = 0; j < kWindDirections; ++j) {
            if (!need(value)) return UserWindRead::ReadFailed;
            row[j] = static_cast<float>(value);
        }
        // Records in any order: the table reaches the highest speed given.
        read.MaxSpeed = std::max(read.MaxSpeed, speed);
    }
    data = read;
    return UserWindRead::Ok;
}

GeneratedAir GenerateWindTable(int32_t direction, const WindRoseRecord& location, int32_t maxSpeed,
                               int32_t firstMonth, int32_t lastMonth, WindTableData& table) {
    // The engine takes every array by address, in as well as out.
    std::array<float, kWindMonths> temperature = location.Temperature, humidity = location.Humidity;
    std::vector<int16_t> frequency(location.Frequency.begin(), location.Frequency.end());
    GeneratedAir air;
    Engine().tqwdrs(&direction, temperature.data(), humidity.data(), &maxSpeed, frequency.data(), &firstMonth,
                    &lastMonth, &air.Temperature, &air.Humidity, table.data());
    return air;
}

/*
 * Reads equation forms, saved equations and dataset equations from the shipped database, and saves
 * the user's own equations to a file of their own. Each reading call opens a fresh connection
 * through OpenVarnoltDatabase, which opens the shipped file read-only and attaches the user's file
 * as schema userdb when it exists. Saved equations are listed from main, then from userdb, each
 * joined to main's forms. Dataset lookups build a WHERE clause whose values are bound in order.
 * SaveUserEquation runs the check of NewEquationProblem, then writes in one transaction.
 */
#include "core/library/Varnolt.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMetaType>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <cmath>

#include "core/platform/AppState.h"
#include "core/platform/FileUtil.h"
#include "core/library/Library.h"

namespace {

// When not empty, the path UserEquationsFile returns in place of the default; set through
// SetUserEquationsFile.
QString g_userEquationsFile;

const QString kUserSchema = QStringLiteral("userdb");

// The columns of savedequations in their order, and its join to the forms.
const QString kSavedColumns = QStringLiteral(
    "s.savedEqId, s.eqId, s.eqUserName, s.eqPreview, s.param_a, s.param_b, s.param_c, "
    "s.param_a2, s.param_b2, s.metadata, f.modName");
// Both schemas join main's forms only, so a saved equation whose eqId has no form in the shipped
// file is left out by the INNER JOIN.
QString SavedEquationsQuery(const QString& schema) {
    return QStringLiteral("SELECT %1 FROM %2.savedequations s INNER JOIN main.equationForms f ON s.eqId = f.eqId")
        .arg(kSavedColumns, schema);
}

// Nozzle, boom height and spray quality are bound as text; every other field as a number.
bool IsNumberField(DatasetField f) {
    return f != DatasetField::Nozzle && f != DatasetField::BoomHeight && f != DatasetField::SprayQuality;
}

// "True"/"False" as the flags are stored; a number counts as true unless 0.
bool FlagValue(const QString& text) {
    // "True" in any case, or any number but 0, is true; "False", "0" and "" give false, the
    // letters of "False" failing StrictNumber.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    double v = 0;
    return StrictNumber(t, v) && v != 0;
}

// NULL becomes an empty text, since the default given is a valid empty QString.
QString Text(const QVariant& v) { return NullToDefault(v, QString()).toString(); }

// The WHERE clause of conditions, with its values bound in order.
QString WhereClause(const QList<DatasetCondition>& conditions, QVariantList& values) {
    // Values are appended in the order of the "?" marks, because Exec binds them by position.
    QStringList parts;
    for (const DatasetCondition& c : conditions) {
        const QString field = DatasetFieldName(c.field);
        if (IsNumberField(c.field)) {
            // kNullText, which GetDistinctValues gives for a NULL, turns back into IS NULL with no
            // value bound; this holds for number fields only.
            if (c.shown == kNullText) {
                parts << field + QStringLiteral(" IS NULL");
                continue;
            }
            double v = 0;
            // A text that is no number compares with Null: it matches nothing.
            values << (StrictNumber(c.shown, v) ? QVariant(v) : QVariant(QMetaType::fromType<double>()));
        } else {
            values << c.shown;
        }
        parts << field + QStringLiteral(" = ?");
    }
    // No conditions give an empty clause: the query runs over the whole table.
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// A failed prepare returns false before anything is bound.
bool Exec(QSqlQuery& q, const QString& sql, const QVariantList& values = {}) {
    if (!q.prepare(sql)) return false;
    for (const QVariant& v : values) q.addBindValue(v);
    return q.exec();
}

// Indices follow kSavedColumns: 4 to 8 are param_a to param_b2, kept as they are stored, and 10 is
// the form's modName.
SavedEquation ReadSaved(const QSqlQuery& q) {
    SavedEquation e;
    e.savedEqId = q.value(0).toInt();
    e.eqId = q.value(1).toInt();
    e.eqUserName = Text(q.value(2));
    e.eqPreview = Text(q.value(3));
    for (int i = 0; i < 5; ++i) e.params[static_cast<size_t>(i)] = q.value(4 + i);
    e.metadata = Text(q.value(9));
    e.modName = Text(q.value(10));
    return e;
}

// Saved equations of the shipped file, then of the user's, restricted by
// the key when one is given.
QList<SavedEquation> QuerySaved(std::optional<int> key) {
    QList<SavedEquation> out;
    Database db;
    if (!OpenVarnoltDatabase(db)) return out;
    // main is always read; userdb only when the attach succeeded.
    QStringList schemas{QStringLiteral("main")};
    QSqlQuery attached(db.db());
    if (attached.exec(QStringLiteral("PRAGMA database_list"))) {
        while (attached.next())
            if (attached.value(1).toString() == kUserSchema) schemas << kUserSchema;
    }
    attached.finish();
    for (const QString& schema : schemas) {
        QSqlQuery q(db.db());
        QString sql = SavedEquationsQuery(schema);
        QVariantList values;
        if (key) {
            sql += QStringLiteral(" WHERE s.savedEqId = ?");
            values << *key;
        }
        // A schema whose query fails, such as a user file without savedequations, is skipped so
        // the other is still listed.
        if (!Exec(q, sql, values)) continue;
        while (q.next()) out << ReadSaved(q);
    }
    return out;
}

}  // namespace

QString DatasetTableName(Dataset d) {
    // Any dataset other than Sdtf reads pellEquations.
    return d == Dataset::Sdtf ? QStringLiteral("sdtfEquations") : QStringLiteral("pellEquations");
}

QString DatasetFieldName(DatasetField f) {
    switch (f) {
    case DatasetField::Year: return QStringLiteral("year");
    case DatasetField::Nozzle: return QStringLiteral("nozzle");
    case DatasetField::BoomHeight: return QStringLiteral("boomHeight");
    case DatasetField::SprayerSpeed: return QStringLiteral("sprayerSpeed");
    case DatasetField::WindSpeed: return QStringLiteral("windSpeed");
    case DatasetField::SwathWidth: return QStringLiteral("swathWidth");
    case DatasetField::NumSwaths: return QStringLiteral("numSwaths");
    case DatasetField::Diameter: return QStringLiteral("diameter");
    case DatasetField::SprayQuality: return QStringLiteral("sprayQuality");
    }
    // A value outside the switch gives an empty name.
    return {};
}

bool OpenVarnoltDatabase(Database& db) {
    // A failed open of the shipped file returns before the user's file is looked at.
    if (!db.open(AppState.VarnoltLibraryPath, true)) return false;
    const QString user = UserEquationsFile();
    if (FileExists(user)) {
        // Attached read-only like the main file; a file that is no database
        // leaves the shipped equations alone listed.
        QSqlQuery q(db.db());
        // The path is bound as a value; only the constant schema name is put into the text.
        Exec(q, QStringLiteral("ATTACH DATABASE ? AS ") + kUserSchema, {user});
    }
    return true;
}

QList<EquationForm> GetEquationForms() {
    QList<EquationForm> out;
    Database db;
    if (!OpenVarnoltDatabase(db)) return out;
    QSqlQuery q;
    // OpenTable runs this text as a query, not a table name; columns are then read by position,
    // except modName, which is read by name.
    if (!OpenTable(db, QStringLiteral("SELECT * FROM main.equationForms;"), q)) return out;
    while (q.next()) {
        EquationForm f;
        f.eqId = Text(q.value(0));
        f.name = Text(q.value(1));
        f.description = Text(q.value(2));
        f.templ = Text(q.value(3));
        // Columns 6, 7 and 8 hold the flags for c, A and B, in that order.
        f.usesC = FlagValue(Text(q.value(6)));
        f.usesA = FlagValue(Text(q.value(7)));
        f.usesB = FlagValue(Text(q.value(8)));
        f.modName = Text(q.value(QStringLiteral("modName")));
        out << f;
    }
    return out;
}

std::optional<EquationForm> FindEquationForm(const QString& name) {
    // Loads every form, on a new connection, at each call; the first form whose name matches
    // exactly is returned.
    for (const EquationForm& f : GetEquationForms())
        if (f.name == name) return f;
    return std::nullopt;
}

QList<SavedEquation> GetSavedEquations() { return QuerySaved(std::nullopt); }

std::optional<SavedEquation> FindSavedEquation(int savedEqId) {
    // main's rows come before userdb's, so when both files hold the id, the shipped equation is
    // the one returned.
    const QList<SavedEquation> found = QuerySaved(savedEqId);
    if (found.isEmpty()) return std::nullopt;
    return found.first();
}

QStringList GetDistinctValues(Dataset d, DatasetField field, const QList<DatasetCondition>& conditions) {
    QStringList out;
    Database db;
    if (!OpenVarnoltDatabase(db)) return out;
    QVariantList values;
    // Field and table names come only from the fixed mappings above; the condition values are
    // bound.
    const QString sql = QStringLiteral("SELECT DISTINCT %1 FROM main.%2").arg(DatasetFieldName(field), DatasetTableName(d)) +
                        WhereClause(conditions, values);
    QSqlQuery q(db.db());
    if (!Exec(q, sql, values)) return out;
    while (q.next()) out << (q.value(0).isNull() ? kNullText : q.value(0).toString());
    return out;
}

std::optional<DatasetEquation> FindDatasetEquation(Dataset d, const QList<DatasetCondition>& conditions) {
    Database db;
    if (!OpenVarnoltDatabase(db)) return std::nullopt;
    QVariantList values;
    const QString sql = QStringLiteral("SELECT slope, intercept, metadata FROM main.") + DatasetTableName(d) +
                        WhereClause(conditions, values) + QStringLiteral(" LIMIT 1");
    QSqlQuery q(db.db());
    if (!Exec(q, sql, values) || !q.next()) return std::nullopt;
    // A row without its line is no equation.
    if (q.value(0).isNull() || q.value(1).isNull()) return std::nullopt;
    DatasetEquation e;
    bool ok1 = false, ok2 = false;
    e.slope = q.value(0).toDouble(&ok1);
    e.intercept = q.value(1).toDouble(&ok2);
    // A slope or intercept that does not convert, such as the text "x", or that is infinite gives
    // no equation.
    if (!ok1 || !ok2 || !std::isfinite(e.slope) || !std::isfinite(e.intercept)) return std::nullopt;
    e.metadata = Text(q.value(2));
    return e;
}

QVariant NullToDefault(const QVariant& value, const QVariant& def) {
    const bool isText = value.metaType() == QMetaType::fromType<QString>() ||
                        value.metaType() == QMetaType::fromType<QByteArray>() ||
                        value.metaType() == QMetaType::fromType<QChar>();
    // Blank means NULL, or an empty text of a text type: ("", "0") gives "0", and (NULL, an
    // invalid default) gives "" for text types and 0 for others.
    const bool blank = value.isNull() || (isText && value.toString().isEmpty());
    if (!blank) return value;
    if (def.isValid()) return def;
    return isText ? QVariant(QString(QLatin1String(""))) : QVariant(0);
}

// Filters the characters, then parses in the C locale: " 1.5e3 " gives 1500, while "1,5" fails the
// filter and "--1" fails the parse; on false, value is left untouched.
bool StrictNumber(const QString& text, double& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Digits, point and exponent only: the C locale would also take "inf",
    // "nan" and thousands separators.
    for (QChar c : t)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+') ||
              c == QLatin1Char('e') || c == QLatin1Char('E')))
            return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return false;
    value = v;
    return true;
}

QString EquationPreview(const QString& templ, const QString& a, const QString& b, const QString& c,
                        const QString& A, const QString& B) {
    QString s = templ;
    s.replace(QStringLiteral("[a]"), a);
    s.replace(QStringLiteral("[b]"), b);
    s.replace(QStringLiteral("[c]"), c);
    // The markers [a], [b] and [c] go first; then every capital A and B left in the text is
    // replaced, wherever it stands.
    s.replace(QLatin1Char('A'), A);
    s.replace(QLatin1Char('B'), B);
    return s;
}

namespace {

// Same order as params and as the columns param_a to param_b2.
const char* const kParamNames[5] = {"a", "b", "c", "A", "B"};

// The five numbers to store, or the reason eq cannot be saved.
QString CheckNewEquation(const NewEquation& eq, qlonglong& formKey, std::array<double, 5>& numbers) {
    const QString noForm = QStringLiteral("First select the equation form used to fit your data.");
    double key = 0;
    // eqId is compared as a number, so "3" finds a form whose eqId is "3.0".
    if (!StrictNumber(eq.eqId, key)) return noForm;
    std::optional<EquationForm> form;
    for (const EquationForm& f : GetEquationForms()) {
        double k = 0;
        if (StrictNumber(f.eqId, k) && k == key) {
            form = f;
            break;
        }
    }
    if (!form) return noForm;
    formKey = static_cast<qlonglong>(key);
    // a and b must always be numbers; c, A and B only when the form uses them.
    const bool used[5] = {true, true, form->usesC, form->usesA, form->usesB};
    for (int i = 0; i < 5; ++i) {
        // An empty or NULL box counts as "0", so it passes even where the form uses it.
        const QString text = NullToDefault(eq.params[static_cast<size_t>(i)], QStringLiteral("0")).toString();
        double v = 0;
        if (StrictNumber(text, v)) {
            numbers[static_cast<size_t>(i)] = v;
        } else if (used[i]) {
            return QStringLiteral("The value of parameter %1 is not a number.").arg(QLatin1String(kParamNames[i]));
        } else {
            // A box the form does not show: what it holds does not matter.
            numbers[static_cast<size_t>(i)] = 0;
        }
    }
    return {};
}

}  // namespace

QString NewEquationProblem(const NewEquation& eq) {
    qlonglong key = 0;
    std::array<double, 5> numbers{};
    // The numbers are thrown away; an empty text means the equation can be saved.
    return CheckNewEquation(eq, key, numbers);
}

bool SaveUserEquation(const NewEquation& eq, QString* error) {
    qlonglong key = 0;
    std::array<double, 5> numbers{};
    const QString problem = CheckNewEquation(eq, key, numbers);
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    const QString path = UserEquationsFile();
    auto fail = [&](const QString& why) {
        if (error) *error = QStringLiteral("Error saving the equation to %1:\r%2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) return fail(QStringLiteral("The folder %1 cannot be created.").arg(folder));
    Database db;
    // The user's file is opened for writing, in a folder made just above.
    if (!db.open(path, false)) return fail(QStringLiteral("The database cannot be opened."));
    if (!db.db().transaction()) return fail(db.db().lastError().text());
    QSqlQuery q(db.db());
    // The three statements run in order in one transaction, and && stops at the first failure,
    // whose error q then holds. Creating the AUTOINCREMENT table makes sqlite_sequence; seeding it
    // with kUserEquationKeyBase only when no row exists for the table makes the first saved key
    // kUserEquationKeyBase + 1, and later keys follow the highest one used.
    const bool ok =
        Exec(q, QStringLiteral("CREATE TABLE IF NOT EXISTS savedequations ("
                               "savedEqId INTEGER PRIMARY KEY AUTOINCREMENT, eqId INTEGER NOT NULL, "
                               "eqUserName TEXT NOT NULL, eqPreview TEXT NOT NULL, param_a REAL NOT NULL, "
                               "param_b REAL NOT NULL, param_c REAL NOT NULL, param_a2 REAL NOT NULL, "
                               "param_b2 REAL NOT NULL, metadata TEXT)")) &&
        Exec(q, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'savedequations', ? "
                               "WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'savedequations')"),
             {kUserEquationKeyBase}) &&
        Exec(q, QStringLiteral("INSERT INTO savedequations (eqId, eqUserName, eqPreview, param_a, param_b, "
                               "param_c, param_a2, param_b2, metadata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {key, eq.name, eq.preview, numbers[0], numbers[1],
              numbers[2], numbers[3], numbers[4], eq.metadata});
    if (!ok) {
        const QString why = q.lastError().text();
        // Ends the statement before the rollback, so none is still active on the connection.
        q.finish();
        db.db().rollback();
        return fail(why);
    }
    q.finish();
    // A failed commit is rolled back and reported with the driver's error.
    if (!db.db().commit()) {
        const QString why = db.db().lastError().text();
        db.db().rollback();
        return fail(why);
    }
    return true;
}

QString UserEquationsFile() {
    if (!g_userEquationsFile.isEmpty()) return g_userEquationsFile;
    // Without an override, the file is varnolt-user.db in the program's writable configuration
    // folder.
    const QString conf = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(conf).filePath(QStringLiteral("varnolt-user.db"));
}

// An empty path brings back the default location.
void SetUserEquationsFile(const QString& path) { g_userEquationsFile = path; }

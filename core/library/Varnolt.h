// The regression database: the shipped varnolt.db (the catalogue of
// equation forms, the published equations and the two established field
// datasets) and the user's own equations, kept in a writable database in
// the user's configuration folder so that saving works from a read-only
// program folder and an update of the shipped file loses nothing.
//
// Every routine opens what it needs and closes it before it returns. Table
// and field names come only from the constants here; every value that
// comes from a control is a bound parameter.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

class Database;

// One equation form a user can fit (a row of equationForms).
struct EquationForm {
    QString eqId;         // the key, as text
    QString name;         // shown in the form list, matched by its text
    QString templ;        // "[a]", "[b]", "[c]" and capital A, B stand for the parameters
    QString description;
    bool usesC = false, usesA = false, usesB = false;  // a and b are always used
    QString modName;      // the evaluator
};

// One saved equation (a row of savedequations joined to its form).
struct SavedEquation {
    int savedEqId = 0;
    int eqId = 0;
    QString eqUserName;
    QString eqPreview;
    // param_a, param_b, param_c, param_a2 (A), param_b2 (B); a null QVariant
    // where the database holds Null.
    std::array<QVariant, 5> params;
    QString metadata;
    QString modName;
};

// The established datasets and the fields the cascade reads of them.
enum class Dataset { Sdtf, Pell };
enum class DatasetField { Year, Nozzle, BoomHeight, SprayerSpeed, WindSpeed, SwathWidth, NumSwaths, Diameter, SprayQuality };
QString DatasetTableName(Dataset d);  // "sdtfEquations", "pellEquations"
QString DatasetFieldName(DatasetField f);

// A condition of a dataset query: the field equals the value shown in a
// control. Year, speeds and the other numbers compare as numbers (a text
// that is no number matches nothing), nozzle and boom height as texts; the
// text "NA" of a number field matches Null.
struct DatasetCondition {
    DatasetField field;
    QString shown;
};

// The text a dataset value is shown as; "NA" for Null.
inline const QString kNullText = QStringLiteral("NA");

// Opens the shipped regression database (AppState.VarnoltLibraryPath)
// read-only, with the user's equations attached when their file exists.
bool OpenVarnoltDatabase(Database& db);

// Every equation form, in table order; empty when the database cannot be
// read. A Null column reads as an empty text.
QList<EquationForm> GetEquationForms();
// The first form whose name is name.
std::optional<EquationForm> FindEquationForm(const QString& name);

// Every saved equation whose form exists: the shipped ones in table order,
// then the user's in the order they were saved.
QList<SavedEquation> GetSavedEquations();
// The saved equation with that key, when it is listed.
std::optional<SavedEquation> FindSavedEquation(int savedEqId);

// The distinct values of field in the dataset's table, in the order the
// database gives them, restricted by every condition; Null as "NA".
QStringList GetDistinctValues(Dataset d, DatasetField field, const QList<DatasetCondition>& conditions = {});

// The fitted line of the first row that meets every condition.
struct DatasetEquation {
    double slope = 0;
    double intercept = 0;
    QString metadata;
};
std::optional<DatasetEquation> FindDatasetEquation(Dataset d, const QList<DatasetCondition>& conditions);

// value unless it is Null or an empty text; else def when given; else an
// empty text for a text value and 0 for any other.
QVariant NullToDefault(const QVariant& value, const QVariant& def = QVariant());

// A whole text read as a number ("." as the decimal point, blanks around
// allowed, an exponent allowed). False for anything else, or a value that
// is not finite.
bool StrictNumber(const QString& text, double& value);

// The preview of an equation: in templ every "[a]" replaced by a, then
// "[b]" by b, "[c]" by c, then every capital "A" by A and "B" by B, each on
// the result of the one before.
QString EquationPreview(const QString& templ, const QString& a, const QString& b, const QString& c,
                        const QString& A, const QString& B);

// A new user equation as the save dialog holds it: texts as typed.
struct NewEquation {
    QString eqId;  // the form's key as text
    QString name;
    QString preview;
    std::array<QString, 5> params;  // a, b, c, A, B
    QString metadata;
};

// Why eq cannot be saved ("" when it can): no known form, or a parameter
// the form uses that is not a number (an empty text counts as 0).
QString NewEquationProblem(const NewEquation& eq);
// Stores eq among the user's equations, creating their database on the
// first save. False with the message in error when it is refused or the
// write fails; nothing is stored then.
bool SaveUserEquation(const NewEquation& eq, QString* error = nullptr);

// The user's equations database: in the user's configuration folder
// unless set. Tests point it elsewhere; an empty text restores the default.
QString UserEquationsFile();
void SetUserEquationsFile(const QString& path);
// Keys of user equations start above this, apart from the shipped ones.
constexpr int kUserEquationKeyBase = 1000000;

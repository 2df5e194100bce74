/*
 * Tests of the equation library: reading equation forms and saved equations, narrowing dataset
 * values by conditions, the text helpers NullToDefault, EquationPreview and StrictNumber, and
 * saving user equations. Most tests first build a VarnoltFixture, and the expected counts (eight
 * forms, eight saved equations) come from the rows it provides. User equations go to a separate
 * file, so GetSavedEquations joins them after the shipped ones without writing the shipped
 * database.
 */
#include "core/library/Varnolt.h"

#include "core/run/Evaluators.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "support/VarnoltFixture.h"

namespace {

// Hashes the whole file with SHA-256; an unopenable file gives an empty array. Comparing two
// digests shows that the shipped database was not changed by a single byte.
QByteArray Digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Preview and metadata are built from the name, so a stored row can be traced to its call: name
// "mine" gives "preview of mine" and "about mine".
NewEquation Equation(const QString& eqId, std::array<QString, 5> params, const QString& name = QStringLiteral("n")) {
    NewEquation e;
    e.eqId = eqId;
    e.name = name;
    e.preview = QStringLiteral("preview of ") + name;
    e.params = std::move(params);
    e.metadata = QStringLiteral("about ") + name;
    return e;
}

// Keeps list order, so comparing the result checks both membership and order.
QStringList Names(const QList<SavedEquation>& list) {
    QStringList out;
    for (const SavedEquation& e : list) out << e.eqUserName;
    return out;
}

}  // namespace

// Checks the forms in position order: form 0 uses none of c, A and B, form 3 uses only c, and form
// 4 uses all three. Every form must name a model that the evaluators know.
TEST(VarnoltTest, EquationFormsAreReadByPositionWithTheirFlagsAndEvaluator) {
    VarnoltFixture f;
    const QList<EquationForm> forms = GetEquationForms();
    ASSERT_EQ(forms.size(), 8);
    EXPECT_EQ(forms[0].eqId, QStringLiteral("1"));
    EXPECT_EQ(forms[0].name, QStringLiteral("Linear"));
    EXPECT_EQ(forms[0].templ, QStringLiteral("y = [a]*x + [b]"));
    EXPECT_TRUE(forms[0].description.startsWith(QStringLiteral("Straight line")));
    EXPECT_FALSE(forms[0].usesC || forms[0].usesA || forms[0].usesB);
    const EquationForm& high = forms[4];
    EXPECT_EQ(high.modName, QStringLiteral("SDTFHigh"));
    EXPECT_TRUE(high.usesC && high.usesA && high.usesB);
    EXPECT_TRUE(forms[3].usesC && !forms[3].usesA && !forms[3].usesB);
    for (const EquationForm& form : forms) EXPECT_TRUE(IsKnownModel(form.modName)) << form.name.toStdString();

    EXPECT_EQ(FindEquationForm(QStringLiteral("Linear"))->eqId, QStringLiteral("1"));
    // "linear" finds nothing while "Linear" does, so names are matched case-sensitively.
    EXPECT_FALSE(FindEquationForm(QStringLiteral("linear")));
}

TEST(VarnoltTest, MissingDatabaseGivesEmptyAnswers) {
    VarnoltFixture f;
    AppState.VarnoltLibraryPath = f.folder.file(QStringLiteral("absent.db"));
    EXPECT_TRUE(GetEquationForms().isEmpty());
    EXPECT_TRUE(GetSavedEquations().isEmpty());
    EXPECT_TRUE(GetDistinctValues(Dataset::Sdtf, DatasetField::Year).isEmpty());
    EXPECT_FALSE(FindSavedEquation(1));
    EXPECT_FALSE(QFile::exists(AppState.VarnoltLibraryPath));
}

TEST(VarnoltTest, SavedEquationsListOnlyThoseWithAForm) {
    VarnoltFixture f;
    // This row's eqId 99 has no form. It must stay out of both the list and FindSavedEquation,
    // which keeps the count at eight.
    f.exec(QStringLiteral("INSERT INTO savedequations (savedEqId, eqId, eqUserName, eqPreview, param_a, param_b, "
                          "param_c, param_a2, param_b2, metadata) VALUES (50, 99, 'orphan', 'p', 0, 0, 0, 0, 0, NULL)"));
    const QList<SavedEquation> saved = GetSavedEquations();
    ASSERT_EQ(saved.size(), 8);
    EXPECT_FALSE(Names(saved).contains(QStringLiteral("orphan")));
    EXPECT_FALSE(FindSavedEquation(50));

    const SavedEquation& first = saved.first();
    EXPECT_EQ(first.savedEqId, 1);
    EXPECT_EQ(first.eqId, 2);
    EXPECT_EQ(first.modName, QStringLiteral("LinearLogLog"));
    // The preview text is rounded, while params keep full precision: -1.559201 is shown against
    // the stored -1.559201079.
    EXPECT_EQ(first.eqPreview, QStringLiteral("log10(y) = -0.9778*log10(x) + -1.559201"));
    EXPECT_DOUBLE_EQ(first.params[0].toDouble(), -0.9778);
    EXPECT_DOUBLE_EQ(first.params[1].toDouble(), -1.559201079);
    EXPECT_TRUE(first.metadata.contains(QStringLiteral("90th percentile")));
    EXPECT_EQ(FindSavedEquation(3)->eqUserName, saved[2].eqUserName);
}

TEST(VarnoltTest, DistinctValuesBindTheShownTexts) {
    VarnoltFixture f;
    // The cascade rows are what the year, nozzle and speed lists below are drawn from. A NULL
    // sprayer speed comes back as kNullText.
    f.addCascadeRows();
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::Year),
              (QStringList{"1992", "1993", "1994"}));
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::SprayerSpeed, {{DatasetField::Year, "1993"}}),
              QStringList{kNullText});
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::Nozzle, {{DatasetField::Year, "1992"}}),
              (QStringList{"XR8003", "TT11004"}));
    // Numbers compare as numbers, whatever way they are written.
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::Nozzle, {{DatasetField::Year, " 1993.0 "}}),
              QStringList{"AI110"});
    const QList<DatasetCondition> at50{{DatasetField::Year, "1992"},
                                       {DatasetField::Nozzle, "TT11004"},
                                       {DatasetField::BoomHeight, "50"},
                                       {DatasetField::SprayerSpeed, "5"}};
    // All four conditions narrow the result together. "7.125" comes before "12.5", so the list is
    // not in plain text order.
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::WindSpeed, at50), (QStringList{"7.125", "12.5"}));
    // Texts that are no number, or that try to change the statement, match nothing.
    for (const char* odd : {"abc", "1992 OR 1=1", "1992'; DROP TABLE sdtfEquations; --"})
        EXPECT_TRUE(GetDistinctValues(Dataset::Sdtf, DatasetField::Nozzle, {{DatasetField::Year, odd}}).isEmpty())
            << odd;
    // A text field that holds quotes is matched as a whole value, so it finds no nozzle.
    EXPECT_TRUE(GetDistinctValues(Dataset::Sdtf, DatasetField::BoomHeight,
                                  {{DatasetField::Year, "1992"}, {DatasetField::Nozzle, "x' OR '1'='1"}})
                    .isEmpty());
    EXPECT_EQ(GetDistinctValues(Dataset::Sdtf, DatasetField::Year).size(), 3);
    EXPECT_EQ(GetDistinctValues(Dataset::Pell, DatasetField::SwathWidth), QStringList{"60"});
}

TEST(VarnoltTest, DatasetEquationMatchesNullSprayerSpeedForNA) {
    VarnoltFixture f;
    f.addCascadeRows();
    // kNullText as the sprayer speed selects the row whose speed is NULL.
    const QList<DatasetCondition> c{{DatasetField::Year, "2001"},
                                    {DatasetField::Nozzle, "P1"},
                                    {DatasetField::BoomHeight, "30"},
                                    {DatasetField::SprayerSpeed, kNullText},
                                    {DatasetField::WindSpeed, "4.5"}};
    const std::optional<DatasetEquation> e = FindDatasetEquation(Dataset::Pell, c);
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->slope, -1.1);
    EXPECT_DOUBLE_EQ(e->intercept, -0.3);
    EXPECT_EQ(e->metadata, QStringLiteral("AAFC 2001 P1 4.5 mph"));
    QList<DatasetCondition> other = c;
    // "4.50" and "4.5" are the same number, so the equation is still found, while "4.6" is not.
    other[4].shown = QStringLiteral("4.50");  // the list's rounded text is the same number
    EXPECT_TRUE(FindDatasetEquation(Dataset::Pell, other));
    other[4].shown = QStringLiteral("4.6");
    EXPECT_FALSE(FindDatasetEquation(Dataset::Pell, other));
}

// Empty or null text falls back to the default: 0 when the default is 0, and "" when no default is
// given. A real 0 is kept even with the default 7, so only emptiness counts as missing.
TEST(VarnoltTest, NullToDefault) {
    const QVariant nullText(QMetaType::fromType<QString>());
    const QVariant nullNumber(QMetaType::fromType<double>());
    const struct {
        QVariant value, def, expected;
    } cases[] = {
        {QStringLiteral("2.5"), 0, QStringLiteral("2.5")},
        {QStringLiteral(""), 0, 0},
        {nullText, 0, 0},
        {nullText, QVariant(), QStringLiteral("")},
        {QStringLiteral(""), QVariant(), QStringLiteral("")},
        {nullNumber, QVariant(), 0},
        {QVariant(), QVariant(), 0},
        {3.5, 0, 3.5},
        {0, 7, 0},
    };
    for (const auto& c : cases) {
        const QVariant got = NullToDefault(c.value, c.def);
        EXPECT_EQ(got, c.expected) << c.value.toString().toStdString() << " / " << c.def.toString().toStdString();
    }
}

// The [a], [b] and [c] marks are filled first, then every capital A and B in the result is
// replaced. In the third case this gives "y = B*x + A", which becomes "y = 8*x + 7". Capitals
// other than A and B, as in "Equation Description", stay as they are.
TEST(VarnoltTest, PreviewReplacesMarksThenCapitalLettersInOrder) {
    const struct {
        const char *templ, *a, *b, *c, *A, *B, *expected;
    } cases[] = {
        {"y = [a]*x + [b]", "2", "-1", "", "", "", "y = 2*x + -1"},
        {"y = [c]/(1 + [a]*x)^[b]*(1 + A*exp(-B*x))", ".1", "2", "5", "3", ".2",
         "y = 5/(1 + .1*x)^2*(1 + 3*exp(-.2*x))"},
        // Letters typed as values are replaced too: b's "A" becomes A's text.
        {"y = [a]*x + [b]", "B", "A", "", "7", "8", "y = 8*x + 7"},
        // A capital letter of the template itself is replaced as well.
        {"All [a]", "1", "", "", "x", "", "xll 1"},
        {"Equation Description", "1", "2", "3", "4", "5", "Equation Description"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EquationPreview(c.templ, c.a, c.b, c.c, c.A, c.B), QString::fromLatin1(c.expected)) << c.templ;
}

// The whole text must be one finite number; spaces around it are allowed. A comma, trailing
// letters, inf, nan, an overflow such as 1e999, or a doubled sign all fail. The value is only
// checked when the text is accepted.
TEST(VarnoltTest, StrictNumbers) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {{"1.5", true, 1.5},   {" -2e3 ", true, -2000}, {".5", true, 0.5}, {"", false, 0},
                 {"1.5abc", false, 0}, {"1,5", false, 0},       {"inf", false, 0}, {"nan", false, 0},
                 {"1e999", false, 0},  {"--1", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(StrictNumber(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
}

// A form id of "0", an empty id or an unknown one all give the same message. A bad parameter is
// reported under its own letter.
TEST(VarnoltTest, SavingRefusesAMissingFormOrAParameterThatIsNoNumber) {
    VarnoltFixture f;
    const struct {
        NewEquation eq;
        const char* message;
    } cases[] = {
        {Equation("0", {"1", "2", "", "", ""}), "First select the equation form used to fit your data."},
        {Equation("", {"1", "2", "", "", ""}), "First select the equation form used to fit your data."},
        {Equation("42", {"1", "2", "", "", ""}), "First select the equation form used to fit your data."},
        {Equation("1", {"abc", "2", "", "", ""}), "The value of parameter a is not a number."},
        {Equation("1", {"1", "2x", "", "", ""}), "The value of parameter b is not a number."},
        {Equation("4", {"1", "2", "c?", "", ""}), "The value of parameter c is not a number."},
        {Equation("5", {"1", "2", "3", "4", "B"}), "The value of parameter B is not a number."},
    };
    // NewEquationProblem and SaveUserEquation must report the same text for each case.
    for (const auto& c : cases) {
        EXPECT_EQ(NewEquationProblem(c.eq), QString::fromLatin1(c.message));
        QString error;
        EXPECT_FALSE(SaveUserEquation(c.eq, &error));
        EXPECT_EQ(error, QString::fromLatin1(c.message));
    }
    // A refused save creates no user file and adds nothing to the list.
    EXPECT_FALSE(QFile::exists(UserEquationsFile()));
    EXPECT_EQ(GetSavedEquations().size(), 8);
}

TEST(VarnoltTest, SavedUserEquationsJoinTheListAfterTheShippedOnes) {
    VarnoltFixture f;
    const QString shipped = f.folder.file(QStringLiteral("varnolt.db"));
    const QByteArray before = Digest(shipped);
    // The configuration folder need not exist yet.
    SetUserEquationsFile(f.folder.file(QStringLiteral("config/deeper/varnolt-user.db")));

    QString error;
    // Empty boxes store 0; a box the form does not use is not read.
    ASSERT_TRUE(SaveUserEquation(Equation("1", {"", "-2.5", "junk", "", ""}, QStringLiteral("mine")), &error))
        << error.toStdString();
    ASSERT_TRUE(SaveUserEquation(Equation("5", {"0.1", "2", "0.5", "3", "1e-1"}, QStringLiteral("second")), &error));

    const QList<SavedEquation> saved = GetSavedEquations();
    // The two user equations follow the eight shipped ones, with keys counted up from
    // kUserEquationKeyBase.
    ASSERT_EQ(saved.size(), 10);
    EXPECT_EQ(Names(saved).mid(8), (QStringList{"mine", "second"}));
    const SavedEquation& mine = saved[8];
    EXPECT_EQ(mine.savedEqId, kUserEquationKeyBase + 1);
    EXPECT_EQ(saved[9].savedEqId, kUserEquationKeyBase + 2);
    EXPECT_EQ(mine.eqId, 1);
    EXPECT_EQ(mine.modName, QStringLiteral("Linear"));
    EXPECT_EQ(mine.eqPreview, QStringLiteral("preview of mine"));
    EXPECT_EQ(mine.metadata, QStringLiteral("about mine"));
    const double expected[5] = {0, -2.5, 0, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(mine.params[static_cast<size_t>(i)].toDouble(), expected[i]) << i;
    // "1e-1" is parsed as a number, so B is stored as 0.1.
    EXPECT_DOUBLE_EQ(saved[9].params[4].toDouble(), 0.1);
    EXPECT_EQ(FindSavedEquation(kUserEquationKeyBase + 2)->eqUserName, QStringLiteral("second"));

    // The shipped file is never written, so an update of it keeps them.
    EXPECT_EQ(Digest(shipped), before);
    // Putting a fresh copy of the shipped database in place still lists ten equations, because the
    // user's equations live in their own file.
    ASSERT_TRUE(QFile::remove(shipped));
    ASSERT_TRUE(QFile::copy(QDir(TempProgramFolder::BuildFolder()).filePath(QStringLiteral("varnolt.db")), shipped));
    EXPECT_EQ(GetSavedEquations().size(), 10);
}

TEST(VarnoltTest, AFailedWriteIsReportedAndStoresNothing) {
    VarnoltFixture f;
    // A file that is no database where the user's equations should be.
    const QString path = f.folder.file(QStringLiteral("varnolt-user.db"));
    {
        // The block closes the file so that the 4096 bytes are on disk before the save tries to
        // open them as a database.
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    QString error;
    EXPECT_FALSE(SaveUserEquation(Equation("1", {"1", "2", "", "", ""}), &error));
    // The message names the file with the platform's native separators.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error saving the equation to ") + QDir::toNativeSeparators(path)))
        << error.toStdString();
    // The shipped equations are still listed.
    EXPECT_EQ(GetSavedEquations().size(), 8);

    // A folder that cannot be made.
    SetUserEquationsFile(path + QStringLiteral("/sub/varnolt-user.db"));
    EXPECT_FALSE(SaveUserEquation(Equation("1", {"1", "2", "", "", ""}), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Error saving the equation to "))) << error.toStdString();
}

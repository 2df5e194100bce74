#include <QApplication>
#include <QSqlQuery>
#include <QTimer>

#include "core/library/Library.h"
#include "core/scenario/LibraryLoaders.h"
#include "libraries/ui/frmDropLib.h"
#include "libraries/ui/BrowserTest.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kEmptySet = QStringLiteral("No library entries meet the multiple selection criteria!");
const QString kNoneInstalled = QStringLiteral("No measured drop size spectra are installed in the library.");
const QString kNoSelection = QStringLiteral("No library entry has been selected.");
const QString kApostrophe = QStringLiteral("Water + O'Brien's adjuvant");
const QString kComma = QStringLiteral("Oil, crop");

QVector<float> Classes(float first) {
    QVector<float> v;
    for (int i = 0; i < 32; ++i) v << first + i;
    return v;
}

}  // namespace

// Seven measured spectra of the base tables, one of the agency's, and
// filter lists that also name a substance no spectrum has.
class DropLibTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        struct Spectrum { QString substance; const char* nozzle; double angle, rpm, pressure, wind; int source; };
        const Spectrum rows[] = {
            {QStringLiteral("Water"), "CP-11TT 8008", 90, 0, 2.76, 53.6, 0},
            {QStringLiteral("Water"), "CP-11TT 8008", 45, 0, 2.76, 2.68, 1},
            {kApostrophe, "D8-46", 5, 0, 3.5, 2.66, 0},
            {kComma, "AU5000", 135, 8000, 0, 0.5, 7},
            {QStringLiteral("Water"), "D8-46", 90, 0, 3, 2.71, 0},  // on the bounds of 2.68: kept out
            {QStringLiteral("Water"), "D8-46", 90, 0, 3, 2.65, 0},
            {QStringLiteral("Water"), "D8-46", 90, 0, 3, 0, 0},
        };
        int flag = 1;
        for (const Spectrum& s : rows) {
            library.addSpectrum(false, s.substance, QLatin1String(s.nozzle), s.angle, s.rpm, s.pressure, s.wind,
                                Classes(0.25f * flag), flag, 4, s.source);
            library.addDiameters(false, flag, Classes(10.0f * flag));
            ++flag;
        }
        library.addSpectrum(true, QStringLiteral("Water"), QStringLiteral("AU4000"), 0, 10000, 2, 40, Classes(1), 1, 4,
                            1);
        library.addDiameters(true, 1, Classes(5));
        for (const QString& s : {QStringLiteral("Water"), kApostrophe, kComma, QStringLiteral("Diesel")})
            library.addListValue(QStringLiteral("SubstanceList"), s);
        for (const char* n : {"CP-11TT 8008", "D8-46", "AU5000"})
            library.addListValue(QStringLiteral("NozzleList"), QLatin1String(n));
        for (double a : {90, 135, 5, 45}) library.addListValue(QStringLiteral("NozzleAngleList"), a);
        for (double w : {53.6, 2.68, 0.5, 0.0, 150.0}) library.addListValue(QStringLiteral("WindSpeedList"), w);
        library.addListValue(QStringLiteral("SubstanceListZR"), QStringLiteral("Water"));
        library.addListValue(QStringLiteral("NozzleListZR"), QStringLiteral("AU4000"));
        library.addListValue(QStringLiteral("NozzleAngleListZR"), 0.0);
        library.addListValue(QStringLiteral("WindSpeedListZR"), 40.0);
    }
};

TEST_F(DropLibTest, OpensOnTheWholeTableWithItsListsAndUnits) {
    struct Case {
        int16_t system;
        QStringList speeds;
        const char *speedUnit, *pressureUnit, *ws, *press;
    };
    const Case cases[] = {
        {1, {"Any", "0", "0.5", "2.68", "53.6", "150"}, "m/s", "bar", "53.6", "2.76"},
        {0, {"Any", "0", "1.12", "5.99", "119.9", "335.54"}, "mph", "psig", "119.9", "40.03"},
    };
    for (const Case& c : cases) {
        UseUnits(c.system);
        frmDropLib form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Drop Size Distribution Library"));
        EXPECT_EQ(form.Tag(), QString()) << "no answer before OK";
        form.SelectTable({});
        EXPECT_EQ(Entries(&form, "cboFilter_0"),
                  (QStringList{"Any", "Diesel", "Oil, crop", "Water", "Water + O'Brien's adjuvant"}));
        EXPECT_EQ(Entries(&form, "cboFilter_1"), (QStringList{"Any", "AU5000", "CP-11TT 8008", "D8-46"}));
        EXPECT_EQ(Entries(&form, "cboFilter_2"), (QStringList{"Any", "5", "45", "90", "135"}));
        EXPECT_EQ(Entries(&form, "cboFilter_3"), c.speeds);
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of 7 matches"));
        EXPECT_EQ(Shown(&form, "lblSubst"), QStringLiteral("Water"));
        EXPECT_EQ(Shown(&form, "lblNoz"), QStringLiteral("CP-11TT 8008"));
        EXPECT_EQ(Shown(&form, "lblNozAng"), QStringLiteral("90"));
        EXPECT_EQ(Shown(&form, "lblNozRPM"), QStringLiteral("0"));
        EXPECT_EQ(Shown(&form, "lblWS"), QLatin1String(c.ws));
        EXPECT_EQ(Shown(&form, "lblPress"), QLatin1String(c.press));
        EXPECT_EQ(Shown(&form, "lblSprayQuality"), QStringLiteral("Reference Four"));
        EXPECT_EQ(Shown(&form, "lblSource"), QStringLiteral("SDTF"));
        EXPECT_EQ(Shown(&form, "lblAirSpeedUnits"), QLatin1String(c.speedUnit));
        EXPECT_EQ(Shown(&form, "lblAirSpeedFilterUnits"), QLatin1String(c.speedUnit));
        EXPECT_EQ(Shown(&form, "lblPressUnits"), QLatin1String(c.pressureUnit));
        EXPECT_EQ(Shown(&form, "lblNozAngUnits"), QStringLiteral("deg"));
        if (c.system == 1) SaveScreenshot(&form, "drop-size-library.png");
    }
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(DropLibTest, EachFilterAloneAndCombinedNarrowsTheSet) {
    struct Case {
        const char* name;
        QList<QPair<const char*, QString>> choices;
        QStringList rows;  // substance|nozzle|angle|air speed, metric
    };
    const Case cases[] = {
        {"component", {{"cboFilter_0", "Water"}},
         {"Water|CP-11TT 8008|90|53.6", "Water|CP-11TT 8008|45|2.68", "Water|D8-46|90|2.71", "Water|D8-46|90|2.65",
          "Water|D8-46|90|0"}},
        {"apostrophe", {{"cboFilter_0", kApostrophe}}, {kApostrophe + "|D8-46|5|2.66"}},
        {"nozzle", {{"cboFilter_1", "AU5000"}}, {kComma + "|AU5000|135|0.5"}},
        {"angle", {{"cboFilter_2", "90"}},
         {"Water|CP-11TT 8008|90|53.6", "Water|D8-46|90|2.71", "Water|D8-46|90|2.65", "Water|D8-46|90|0"}},
        {"speed strictly inside 2.65 and 2.71", {{"cboFilter_3", "2.68"}},
         {"Water|CP-11TT 8008|45|2.68", kApostrophe + "|D8-46|5|2.66"}},
        {"speed 0 only exactly 0", {{"cboFilter_3", "0"}}, {"Water|D8-46|90|0"}},
        {"speed below 1", {{"cboFilter_3", "0.5"}}, {kComma + "|AU5000|135|0.5"}},
        {"component and nozzle", {{"cboFilter_0", "Water"}, {"cboFilter_1", "D8-46"}},
         {"Water|D8-46|90|2.71", "Water|D8-46|90|2.65", "Water|D8-46|90|0"}},
        {"all four",
         {{"cboFilter_0", "Water"}, {"cboFilter_1", "CP-11TT 8008"}, {"cboFilter_2", "45"}, {"cboFilter_3", "2.68"}},
         {"Water|CP-11TT 8008|45|2.68"}},
        {"back to Any", {{"cboFilter_0", "Water"}, {"cboFilter_0", "Any"}, {"cboFilter_1", "AU5000"}},
         {kComma + "|AU5000|135|0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDropLib form;
        form.SelectTable({});
        for (const auto& [list, entry] : c.choices) Choose(&form, list, entry);
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of %1 matches").arg(c.rows.size()));
        EXPECT_EQ(SetRows(&form, {"lblSubst", "lblNoz", "lblNozAng", "lblWS"}), c.rows);
    }
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(DropLibTest, TheAirSpeedFilterWorksInMph) {
    UseUnits(0);
    frmDropLib form;
    form.SelectTable({});
    Choose(&form, "cboFilter_3", QStringLiteral("5.99"));  // 2.68 m/s
    EXPECT_EQ(SetRows(&form, {"lblSubst", "lblWS"}), (QStringList{"Water|5.99", kApostrophe + "|5.95"}));
    Choose(&form, "cboFilter_3", QStringLiteral("0"));
    EXPECT_EQ(SetRows(&form, {"lblWS"}), QStringList{"0"});
    Click(&form, "cmdOK");
    EXPECT_EQ(form.Tag(), QStringLiteral("0,Water,D8-46,90,0,3,0")) << "the key keeps the stored metric values";
}

TEST_F(DropLibTest, AnEmptySetSaysSoAndRefusesOk) {
    frmDropLib form;
    form.SelectTable({});
    form.show();
    Script().answer(MsgResult::OK);
    Choose(&form, "cboFilter_0", QStringLiteral("Water"));
    Choose(&form, "cboFilter_1", QStringLiteral("AU5000"));
    ExpectLastMessage(kEmptySet, MsgIcon::Information);
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("0 of 0 matches"));
    for (const char* box : {"lblSubst", "lblNoz", "lblNozAng", "lblNozRPM", "lblPress", "lblWS", "lblSprayQuality",
                            "lblSource"})
        EXPECT_EQ(Shown(&form, box), QString()) << box;
    EXPECT_EQ(Child<QComboBox>(&form, QStringLiteral("cboFilter_1"))->currentText(), QStringLiteral("AU5000"))
        << "the lists keep their choices";

    for (const char* b : {"cmdFirst", "cmdLast", "cmdNext", "cmdPrev"}) {
        Click(&form, b);
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("0 of 0 matches")) << b;
    }
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOK");
    ExpectLastMessage(kNoSelection, MsgIcon::Critical);
    EXPECT_TRUE(form.isVisible()) << "the dialog stays open";
    EXPECT_EQ(form.Tag(), QString());
}

TEST_F(DropLibTest, NavigationStopsAtBothEnds) {
    frmDropLib form;
    form.SelectTable({});
    struct Step { const char* button; const char* position; const char* ws; };
    const Step steps[] = {
        {"cmdPrev", "1 of 7 matches", "53.6"},  // nothing before the first
        {"cmdNext", "2 of 7 matches", "2.68"},
        {"cmdLast", "7 of 7 matches", "0"},
        {"cmdNext", "7 of 7 matches", "0"},     // nothing after the last
        {"cmdPrev", "6 of 7 matches", "2.65"},
        {"cmdFirst", "1 of 7 matches", "53.6"},
        {"cmdFirst", "1 of 7 matches", "53.6"},
    };
    for (const Step& s : steps) {
        Click(&form, s.button);
        EXPECT_EQ(Shown(&form, "lblPosition"), QLatin1String(s.position)) << s.button;
        EXPECT_EQ(Shown(&form, "lblWS"), QLatin1String(s.ws)) << s.button;
    }
}

TEST_F(DropLibTest, OkAnswersTheKeyOfTheEntryShown) {
    struct Case {
        const char* suffix;
        QString substance;  // chosen in the component list; empty: all Any
        const char* key;
        const char* source;
    };
    const Case cases[] = {
        {"", {}, "0,Water,CP-11TT 8008,90,0,2.76,53.6", "SDTF"},
        {"ZR", {}, "1,Water,AU4000,0,10000,2,40", "ZR"},
        {"", kApostrophe, "0,Water + O'Brien's adjuvant,D8-46,5,0,3.5,2.66", "SDTF"},
        {"", kComma, "0,Oil, crop,AU5000,135,8000,0,0.5", "?"},  // a source with no name
    };
    for (const Case& c : cases) {
        frmDropLib form;
        form.SelectTable(QLatin1String(c.suffix));
        if (!c.substance.isEmpty()) Choose(&form, "cboFilter_0", c.substance);
        EXPECT_EQ(Shown(&form, "lblSource"), QLatin1String(c.source)) << c.key;
        Click(&form, "cmdOK");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Tag(), QLatin1String(c.key));

        // The caller loads the spectrum the key names.
        std::array<float, 32> diam{}, frac{};
        int16_t n = 0;
        LoadReferenceDSD(form.Tag(), n, diam, frac);
        EXPECT_EQ(n, 32) << c.key;
    }
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(DropLibTest, PickAnswersTheKeyOrNothingWhenCancelledOrClosed) {
    struct Case {
        const char* name;
        std::function<void(QWidget*)> act;
        const char* key;
    };
    const Case cases[] = {
        {"next, then OK",
         [](QWidget* w) {
             Click(w, "cmdNext");
             Click(w, "cmdOK");
         },
         "0,Water,CP-11TT 8008,45,0,2.76,2.68"},
        {"Cancel",
         [](QWidget* w) {
             Click(w, "cmdNext");
             Click(w, "cmdCancel");
         },
         ""},
        {"close box", [](QWidget* w) { w->close(); }, ""},
    };
    for (const Case& c : cases) {
        WhenModal(c.act);
        EXPECT_EQ(frmDropLib::Pick(nullptr, {}), QLatin1String(c.key)) << c.name;
    }
}

TEST_F(DropLibTest, ASetWithNoEntriesSaysSoAndOpensNoBrowser) {
    library.exec(QStringLiteral("DELETE FROM DropsizeZR"));
    bool shown = false;
    QObject scope;  // drops the timer when the test ends, had nothing run it
    QTimer::singleShot(0, &scope, [&shown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    });
    Script().answer(MsgResult::OK);
    EXPECT_EQ(frmDropLib::Pick(nullptr, QStringLiteral("ZR")), QString());
    ExpectLastMessage(QStringLiteral("No measured drop size spectra of the ZR set are installed in the library."),
                      MsgIcon::Information);
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_FALSE(shown) << "nothing to browse";
}

TEST_F(DropLibTest, UnreadableTablesGiveAnEmptySetAndAMissingLibraryClosesIt) {
    {
        TestLibrary bare(QStringList{QStringLiteral("BasicDSD")});
        frmDropLib form;
        Script().answer(MsgResult::OK);
        form.SelectTable({});
        ExpectLastMessage(kNoneInstalled, MsgIcon::Information);
        EXPECT_EQ(Entries(&form, "cboFilter_0"), QStringList{"Any"});
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("0 of 0 matches"));
        Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        ExpectLastMessage(kNoSelection, MsgIcon::Critical);
    }
    Script().reset();
    const QString kept = AppState.LibraryPath;
    AppState.LibraryPath = library.path() + QStringLiteral(".gone");
    Script().answer(MsgResult::OK);
    frmDropLib form;
    form.SelectTable({});
    ExpectLastMessage(QStringLiteral("The TOLMEX Library file was not found.\r\n\r\n"
                                     "TOLMEX cannot complete this operation without this library."),
                      MsgIcon::Exclamation);
    bool shown = false;
    QTimer::singleShot(0, &form, [&] {
        shown = true;
        form.reject();
    });
    EXPECT_EQ(form.exec(), QDialog::Rejected);
    EXPECT_FALSE(shown) << "a browser without its library is not shown";
    EXPECT_EQ(form.Tag(), QString());
    AppState.LibraryPath = kept;
}

TEST_F(DropLibTest, TheShippedLibraryShowsWhatItHolds) {
    TempProgramFolder folder(QStringList{QStringLiteral("tolmex.db")});
    const QString kept = AppState.LibraryPath;
    AppState.LibraryPath = folder.file(QStringLiteral("tolmex.db"));
    int rows = -1;
    {
        Database db;
        ASSERT_TRUE(db.open(AppState.LibraryPath, true));
        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Dropsize"), db.db());
        ASSERT_TRUE(q.next());
        rows = q.value(0).toInt();
    }
    frmDropLib form;
    if (rows == 0) Script().answer(MsgResult::OK);
    form.SelectTable({});
    if (rows == 0) {
        ExpectLastMessage(kEmptySet, MsgIcon::Information);
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("0 of 0 matches"));
        Script().answer(MsgResult::OK);
        Click(&form, "cmdOK");
        ExpectLastMessage(kNoSelection, MsgIcon::Critical);
    } else {
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of %1 matches").arg(rows));
        SaveScreenshot(&form, "drop-size-library-shipped.png");
    }
    AppState.LibraryPath = kept;
}

TEST(AddUniqueItemTest, AddsOnlyWhatTheListLacks) {
    QComboBox list;
    list.addItem(QStringLiteral("Water"));
    frmDropLib::AddUniqueItem(QStringLiteral("Water"), &list);
    frmDropLib::AddUniqueItem(QStringLiteral("water"), &list);
    frmDropLib::AddUniqueItem(QStringLiteral("Oil"), &list);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemText(1), QStringLiteral("water"));
    EXPECT_EQ(list.itemText(2), QStringLiteral("Oil"));
}

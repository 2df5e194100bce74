#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <vector>

#include "core/text/Format.h"
#include "engine/EngineApi.h"
#include "libraries/ui/frmAircraftLibUser.h"
#include "libraries/ui/frmDropLibUser.h"
#include "support/ClippedTexts.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/UserLibFixture.h"
#include "support/Widgets.h"

namespace {

QComboBox* names(QWidget* form) { return Child<QComboBox>(form, QStringLiteral("cboName")); }
QLabel* label(QWidget* form, const QString& name) { return Child<QLabel>(form, name); }
QString text(QWidget* form, const char* name) { return label(form, QLatin1String(name))->text(); }
void click(QWidget* form, const char* name) { Child<QPushButton>(form, QLatin1String(name))->click(); }

QStringList items(QWidget* form) {
    QStringList out;
    for (int i = 0; i < names(form)->count(); ++i) out << names(form)->itemText(i);
    return out;
}

// The grid as the user reads it: per row its number and three cells.
QList<QStringList> gridRows(QWidget* form) {
    auto* grid = Child<QTableWidget>(form, QStringLiteral("grdDrop"));
    QList<QStringList> out;
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* h = grid->verticalHeaderItem(r);
        QStringList row{h ? h->text().trimmed() : QString()};
        for (int c = 0; c < 3; ++c) row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        out << row;
    }
    return out;
}

const QString kAircraftValues[] = {
    QStringLiteral("lblWingType"), QStringLiteral("lblSemiSpan"), QStringLiteral("lblWeight"),
    QStringLiteral("lblTypSpeed"), QStringLiteral("lblPropRPM"),  QStringLiteral("lblPropRad"),
    QStringLiteral("lblBiplSep"),  QStringLiteral("lblPlanArea"), QStringLiteral("lblNumEng"),
    QStringLiteral("lblEngVert"),  QStringLiteral("lblEngFwd"),   QStringLiteral("lblEngHoriz_0"),
    QStringLiteral("lblEngHoriz_1"), QStringLiteral("lblWingVert"), QStringLiteral("lblBoomVert"),
    QStringLiteral("lblBoomFwd"),
};

bool displayBlank(QWidget* form) {
    for (const QString& v : kAircraftValues)
        if (!label(form, v)->text().isEmpty()) return false;
    return true;
}

// The statistics engine double: counts its calls and answers what it is told.
int g_statsCalls = 0;
float g_dv05 = 0, g_span = 0;
void scriptedStats(int32_t*, int32_t*, float*, float*, float* dv05, float* span, float* dv01, float* dv09,
                   float* pct141, float* drift) {
    ++g_statsCalls;
    *dv05 = g_dv05;
    *span = g_span;
    *dv01 = *dv09 = *pct141 = *drift = -1;
}

}  // namespace

class UserLibPickerTest : public UserLibTest {
protected:
    void SetUp() override {
        UserLibTest::SetUp();
        SetUnitsSystem(1);
        MakeLibrary();
    }
    void TearDown() override {
        SetEngine(nullptr);
        UserLibTest::TearDown();
    }
    void ScriptStats(float dv05, float span) {
        g_statsCalls = 0;
        g_dv05 = dv05;
        g_span = span;
        m_engine = LinkedEngine();
        m_engine.tqdsrn = &scriptedStats;
        SetEngine(&m_engine);
    }
    // Aircraft A, B and C, told apart by their weights 1000, 2000 and 3000.
    void ThreeAircraft() {
        for (int i = 0; i < 3; ++i) {
            AircraftData a = SampleAircraft(QString(QChar(u'A' + i)));
            a.Weight = 1000.0f * float(i + 1);
            ASSERT_TRUE(SaveUserAircraft(a));
        }
    }
    // Distributions A, B and C of 1, 2 and 3 classes.
    void ThreeDistributions() {
        for (int i = 0; i < 3; ++i) {
            const Dsd d = SampleDsd(i + 1);
            ASSERT_TRUE(SaveUserDSD(QString(QChar(u'A' + i)), d.n, d.diam, d.frac));
        }
    }
    EngineApi m_engine{};
};

// ---- Loading

TEST_F(UserLibPickerTest, ANewLibraryOpensBothPickersEmpty) {
    QFile::remove(LibPath());
    ScriptStats(100, 1);
    // The editor's Select From/Modify: make sure of the file, then pick.
    Script().answer(MsgResult::OK);
    {
        Database db;
        ASSERT_TRUE(OpenUserLibrary(db));
    }
    AircraftData aircraft = SampleAircraft();
    const AircraftData before = aircraft;
    WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Aircraft User Library"));
        EXPECT_TRUE(items(w).isEmpty());
        EXPECT_TRUE(displayBlank(w));
        EXPECT_EQ(text(w, "lblSemiSpanCaption"), QStringLiteral("Semispan:"));
        click(w, "cmdOK");  // an empty list hands back an empty name
    });
    EXPECT_EQ(SelectUserAircraft(aircraft), 0);
    EXPECT_EQ(aircraft, before);

    QString name = QStringLiteral("Mine");
    Dsd d = SampleDsd(4);
    WhenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Drop Size Distribution User Library"));
        EXPECT_TRUE(items(w).isEmpty());
        EXPECT_EQ(gridRows(w), (QList<QStringList>{{"", "", "", ""}}));
        EXPECT_EQ(text(w, "lblVMD"), QString());
        EXPECT_EQ(text(w, "lblRelSpan"), QString());
        click(w, "cmdCancel");
    });
    EXPECT_EQ(SelectUserDSD(name, d.n, d.diam, d.frac), 0);
    EXPECT_EQ(d.n, 4);
    EXPECT_EQ(g_statsCalls, 0) << "no statistics of an empty distribution";
    EXPECT_EQ(Tables(), QStringList{QStringLiteral("Info")});
}

TEST_F(UserLibPickerTest, ABadLibraryIsReportedAndTheListStaysEmpty) {
    Exec({QStringLiteral("UPDATE Info SET Version = 2")});
    Script().answer(MsgResult::OK);
    frmAircraftLibUser form;
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("The TOLMEX User Library file is the wrong version.")});
    EXPECT_TRUE(items(&form).isEmpty());
    EXPECT_TRUE(displayBlank(&form));
}

TEST_F(UserLibPickerTest, TheListKeepsStoredOrderAndNames) {
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Zlin"))));
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft(QStringLiteral("Ag Cat"))));
    frmAircraftLibUser form;
    EXPECT_EQ(items(&form), (QStringList{FixedText(QStringLiteral("Zlin"), 40), FixedText(QStringLiteral("Ag Cat"), 40)}));
    EXPECT_EQ(names(&form)->currentIndex(), 0) << "the first entry is selected and shown";
    EXPECT_EQ(form.OK, 0);
    EXPECT_EQ(form.ACName, QString());
    EXPECT_TRUE(Script().prompts().isEmpty());
}

// ---- Showing an aircraft

TEST_F(UserLibPickerTest, AHelicopterShowsOnlyItsRows) {
    AircraftData heli = SampleHelicopter();
    ASSERT_TRUE(SaveUserAircraft(heli));
    ASSERT_TRUE(SaveUserAircraft(SampleAircraft()));
    frmAircraftLibUser form;
    form.show();
    EXPECT_EQ(text(&form, "lblWingType"), QStringLiteral("Helicopter"));
    EXPECT_EQ(text(&form, "lblSemiSpanCaption"), QStringLiteral("Rotor Radius:"));
    EXPECT_EQ(text(&form, "lblPropRPMCaption"), QStringLiteral("Rotor RPM:"));
    QStringList hidden;
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->isHidden()) hidden << l->objectName();
    hidden.sort();
    EXPECT_EQ(hidden.join(QLatin1Char(' ')).toStdString(),
              QStringLiteral("lblBiplSep lblBiplSepCaption lblBiplSepUnits lblEngFwd lblEngFwdCaption lblEngFwdUnits "
                             "lblEngHorizCaption lblEngHorizUnits lblEngHoriz_0 lblEngHoriz_1 lblEngVert "
                             "lblEngVertCaption lblEngVertUnits lblNumEng lblNumEngCaption lblPlanArea "
                             "lblPlanAreaCaption lblPlanAreaUnits lblPropRad lblPropRadCaption lblPropRadUnits "
                             "lblWingVert lblWingVertCaption lblWingVertUnits").toStdString());
    for (const char* shown : {"lblSemiSpan", "lblWeight", "lblTypSpeed", "lblPropRPM", "lblBoomVert", "lblBoomFwd"})
        EXPECT_FALSE(label(&form, QLatin1String(shown))->isHidden()) << shown;

    names(&form)->setCurrentIndex(1);
    EXPECT_EQ(text(&form, "lblWingType"), QStringLiteral("Fixed-wing"));
    EXPECT_EQ(text(&form, "lblSemiSpanCaption"), QStringLiteral("Semispan:"));
    EXPECT_EQ(text(&form, "lblPropRPMCaption"), QStringLiteral("Propeller RPM:"));
    for (QLabel* l : form.findChildren<QLabel*>()) EXPECT_FALSE(l->isHidden()) << l->objectName().toStdString();
}

TEST_F(UserLibPickerTest, ValuesShowInTheUnitsOfTheDay) {
    AircraftData a = SampleAircraft();
    a.SemiSpan = 5;
    a.PropRPM = 2000;
    a.NumEng = 2;
    a.PlanArea = 10;
    a.EngHoriz = {-1.5f, 1.5f};
    ASSERT_TRUE(SaveUserAircraft(a));
    struct Case {
        int16_t system;
        const char *semiSpan, *length, *planArea, *area, *weight, *mass, *speedUnit, *engHoriz0;
    };
    const Case cases[] = {
        {1, "5", "m", "10", "m\u00B2", "2721.55", "kg", "m/s", "-1.5"},
        {0, "16.4", "ft", "107.64", "ft\u00B2", "6002.39", "lbs", "mph", "-4.92"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        SetUnitsSystem(c.system);
        frmAircraftLibUser form;
        EXPECT_EQ(text(&form, "lblSemiSpan"), QString::fromUtf8(c.semiSpan));
        EXPECT_EQ(text(&form, "lblSemiSpanUnits"), QString::fromUtf8(c.length));
        EXPECT_EQ(text(&form, "lblBoomFwdUnits"), QString::fromUtf8(c.length));
        EXPECT_EQ(text(&form, "lblPlanArea"), QString::fromUtf8(c.planArea));
        EXPECT_EQ(text(&form, "lblPlanAreaUnits"), QString::fromUtf8(c.area));
        EXPECT_EQ(text(&form, "lblWeight"), QString::fromUtf8(c.weight));
        EXPECT_EQ(text(&form, "lblWeightUnits"), QString::fromUtf8(c.mass));
        EXPECT_EQ(text(&form, "lblTypSpeedUnits"), QString::fromUtf8(c.speedUnit));
        EXPECT_EQ(text(&form, "lblEngHoriz_0"), QString::fromUtf8(c.engHoriz0));
        EXPECT_EQ(text(&form, "lblPropRPM"), QStringLiteral("2000"));
        EXPECT_EQ(text(&form, "lblNumEng"), QStringLiteral("2"));
    }
}

TEST_F(UserLibPickerTest, SelectEntryTrimsButKeepsLetterCase) {
    ThreeAircraft();
    frmAircraftLibUser form;
    form.SelectEntry(FixedText(QStringLiteral("B"), 40));
    EXPECT_EQ(names(&form)->currentIndex(), 1);
    EXPECT_EQ(text(&form, "lblWeight"), QStringLiteral("2000"));
    form.SelectEntry(QStringLiteral("  C"));
    EXPECT_EQ(names(&form)->currentIndex(), 2);
    form.SelectEntry(QStringLiteral("a"));
    EXPECT_EQ(names(&form)->currentIndex(), 2) << "other letter case selects nothing";
    EXPECT_EQ(text(&form, "lblWeight"), QStringLiteral("3000"));

    ThreeDistributions();
    frmDropLibUser drops;
    drops.SelectEntry(QStringLiteral("b"));
    EXPECT_EQ(names(&drops)->currentIndex(), 0);
    drops.SelectEntry(QStringLiteral("B "));
    EXPECT_EQ(names(&drops)->currentIndex(), 1);
    EXPECT_EQ(drops.NumDrop(), 2);
}

TEST_F(UserLibPickerTest, AnEntryThatCannotBeReadClearsTheDisplay) {
    ThreeAircraft();
    ThreeDistributions();
    frmAircraftLibUser form;
    frmDropLibUser drops;
    ASSERT_EQ(text(&form, "lblWeight"), QStringLiteral("1000"));
    // Gone behind the pickers' backs.
    Exec({QStringLiteral("DELETE FROM Aircraft WHERE Name LIKE 'B%'"), QStringLiteral("DELETE FROM Dropsize WHERE Name = 'B'")});
    names(&form)->setCurrentIndex(1);
    EXPECT_TRUE(displayBlank(&form)) << "not A's values under B's name";
    names(&drops)->setCurrentIndex(2);
    ASSERT_EQ(drops.NumDrop(), 3);
    names(&drops)->setCurrentIndex(1);
    EXPECT_EQ(drops.NumDrop(), 0);
    EXPECT_EQ(gridRows(&drops), (QList<QStringList>{{"", "", "", ""}}));
    EXPECT_EQ(text(&drops, "lblVMD"), QString());
}

// ---- The distribution grid

TEST_F(UserLibPickerTest, RowsAreNumberedFromZeroWithRunningSums) {
    Dsd d;
    d.n = 3;
    d.diam = {50, 150.5f, 400};
    d.frac = {0.2f, 0.5f, 0.3f};
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Three"), d.n, d.diam, d.frac));
    ScriptStats(187.25f, 0.9f);
    frmDropLibUser form;
    EXPECT_EQ(gridRows(&form), (QList<QStringList>{{"0", "50", "0.2", "0.2"},
                                                   {"1", "150.5", "0.5", "0.7"},
                                                   {"2", "400", "0.3", "1"}}));
    EXPECT_EQ(text(&form, "lblVMD"), QStringLiteral("187.25"));
    EXPECT_EQ(text(&form, "lblRelSpan"), QStringLiteral("0.9"));
    auto* grid = Child<QTableWidget>(&form, QStringLiteral("grdDrop"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Average Diameter (\u00B5m)"));
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Cumulative Volume Fraction"));
}

TEST_F(UserLibPickerTest, TheRunningSumIsAddedUpInSinglePrecision) {
    // Ten classes of 0.1: the 32-bit sum ends a hair above 1, a 64-bit
    // sum of the same floats a hair above it again.
    Dsd d = SampleDsd(10);
    d.frac.fill(0.1f);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Tenths"), d.n, d.diam, d.frac));
    float sum = 0;
    for (int i = 0; i < 10; ++i) sum += 0.1f;
    ScriptStats(-1, -1);
    frmDropLibUser form;
    EXPECT_EQ(gridRows(&form).last().value(3), FormatValue(sum));
    EXPECT_EQ(text(&form, "lblVMD"), QString()) << "a negative answer is no answer";
    EXPECT_EQ(text(&form, "lblRelSpan"), QString());
    EXPECT_EQ(g_statsCalls, 1);
}

TEST_F(UserLibPickerTest, StatisticsComeFromTheEngine) {
    const Dsd d = SampleDsd(32);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Fine"), d.n, d.diam, d.frac));
    Dsd copy = d;
    int32_t mode = 0, n = 32;
    float dv05 = 0, span = 0, rest[4];
    LinkedEngine().tqdsrn(&mode, &n, copy.diam.data(), copy.frac.data(), &dv05, &span, &rest[0], &rest[1], &rest[2],
                          &rest[3]);
    ASSERT_GT(dv05, 0);
    frmDropLibUser form;
    EXPECT_EQ(text(&form, "lblVMD"), FormatValue(dv05));
    EXPECT_EQ(text(&form, "lblRelSpan"), FormatValue(span));
    EXPECT_EQ(gridRows(&form).size(), 32);
}

// ---- Deleting

TEST_F(UserLibPickerTest, DeletingTheMiddleTheLastAndTheOnlyAircraft) {
    ThreeAircraft();
    frmAircraftLibUser form;
    form.SelectEntry(QStringLiteral("B"));

    Script().answer(MsgResult::Cancel);
    click(&form, "cmdDelete");
    EXPECT_EQ(items(&form).size(), 3) << "Cancel deletes nothing";
    EXPECT_EQ(StoredNames(QStringLiteral("Aircraft")).size(), 3);

    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");
    EXPECT_EQ(Script().prompts().last().text, QStringLiteral("Delete B from the User Library?"));
    EXPECT_EQ(Script().prompts().last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(Script().prompts().last().icon, MsgIcon::Question);
    EXPECT_EQ(items(&form), (QStringList{FixedText(QStringLiteral("A"), 40), FixedText(QStringLiteral("C"), 40)}));
    EXPECT_EQ(names(&form)->currentIndex(), 1) << "the one that followed";
    EXPECT_EQ(text(&form, "lblWeight"), QStringLiteral("3000"));

    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");  // C, the last
    EXPECT_EQ(items(&form), QStringList{FixedText(QStringLiteral("A"), 40)});
    EXPECT_EQ(text(&form, "lblWeight"), QStringLiteral("1000"));

    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");  // A, the only one
    EXPECT_TRUE(items(&form).isEmpty());
    EXPECT_TRUE(displayBlank(&form));
    EXPECT_TRUE(StoredNames(QStringLiteral("Aircraft")).isEmpty());

    click(&form, "cmdDelete");  // nothing to delete: no question
    EXPECT_EQ(Script().prompts().size(), 4);
}

TEST_F(UserLibPickerTest, DeletingTheMiddleTheLastAndTheOnlyDistribution) {
    ThreeDistributions();
    ScriptStats(100, 1);
    frmDropLibUser form;
    form.SelectEntry(QStringLiteral("B"));
    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");
    EXPECT_EQ(items(&form), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(form.NumDrop(), 3);
    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");
    EXPECT_EQ(items(&form), QStringList{QStringLiteral("A")});
    EXPECT_EQ(form.NumDrop(), 1);
    EXPECT_EQ(gridRows(&form).size(), 1);
    const int calls = g_statsCalls;
    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");
    EXPECT_TRUE(items(&form).isEmpty());
    EXPECT_EQ(form.NumDrop(), 0);
    EXPECT_EQ(gridRows(&form), (QList<QStringList>{{"", "", "", ""}}));
    EXPECT_EQ(text(&form, "lblVMD"), QString());
    EXPECT_EQ(text(&form, "lblRelSpan"), QString());
    EXPECT_EQ(g_statsCalls, calls);
    EXPECT_EQ(Script().texts().last(), QStringLiteral("Delete A from the User Library?"));
}

TEST_F(UserLibPickerTest, AFailedDeleteLeavesTheList) {
    ThreeAircraft();
    frmAircraftLibUser form;
    Exec({QStringLiteral("DELETE FROM Aircraft WHERE Name LIKE 'A%'")});
    Script().answer(MsgResult::OK);
    Script().answer(MsgResult::OK);
    click(&form, "cmdDelete");
    EXPECT_EQ(Script().texts().last(), QStringLiteral("Specified Aircraft not found."));
    EXPECT_EQ(items(&form).size(), 3);
}

// ---- Picking, as the editors call it

TEST_F(UserLibPickerTest, PickingAnAircraftReadsItIntoTheRecordOnlyOnOK) {
    ThreeAircraft();
    AircraftData record = SampleAircraft(QStringLiteral("B"));
    record.Weight = 9;
    record.PropEff = 0.5f;
    record.DragCoeff = 0.25f;
    const AircraftData before = record;

    for (const char* button : {"cmdCancel", "Escape", "close box"}) {
        WhenModal([button](QWidget* w) {
            EXPECT_EQ(names(w)->currentText().trimmed(), QStringLiteral("B")) << "preselected on the record's name";
            names(w)->setCurrentIndex(2);
            const QLatin1String how(button);
            if (how == QLatin1String("close box"))
                w->close();
            else if (how == QLatin1String("Escape"))
                QTest::keyClick(w, Qt::Key_Escape);
            else
                click(w, button);
        });
        EXPECT_EQ(SelectUserAircraft(record), 0) << button;
        EXPECT_EQ(record, before) << button;
    }

    WhenModal([](QWidget* w) {
        names(w)->setCurrentIndex(2);
        click(w, "cmdOK");
    });
    EXPECT_EQ(SelectUserAircraft(record), -1);
    EXPECT_EQ(record.Name, FixedText(QStringLiteral("C"), 40));
    EXPECT_EQ(record.Weight, 3000.0f);
    EXPECT_EQ(record.Source, 1);
    EXPECT_EQ(record.NameLength, 1);
    EXPECT_EQ(record.PropEff, 0.5f);
    EXPECT_EQ(record.DragCoeff, 0.25f);
}

TEST_F(UserLibPickerTest, AddCurrentThenPickAsTheAircraftEditorDoes) {
    QFile::remove(LibPath());
    AircraftData record = SampleAircraft(QStringLiteral("My Thrush"));
    Script().answer(MsgResult::OK);  // create the library
    ASSERT_TRUE(SaveUserAircraft(record));
    QString acName;
    WhenModal([&acName](QWidget* w) {
        acName = names(w)->currentText();
        click(w, "cmdOK");
    });
    ASSERT_EQ(SelectUserAircraft(record), -1);
    EXPECT_EQ(acName, FixedText(QStringLiteral("My Thrush"), 40));
    EXPECT_EQ(record.Source, 1);
    EXPECT_EQ(Tables(), (QStringList{QStringLiteral("Info"), QStringLiteral("Aircraft")}));
}

TEST_F(UserLibPickerTest, PickingADistributionHandsBackItsNameAndClasses) {
    ThreeDistributions();
    ScriptStats(100, 1);
    QString name = QStringLiteral("B");
    Dsd d = SampleDsd(7);
    const Dsd before = d;

    WhenModal([](QWidget* w) {
        EXPECT_EQ(names(w)->currentText(), QStringLiteral("B"));
        names(w)->setCurrentIndex(2);
        click(w, "cmdCancel");
    });
    EXPECT_EQ(SelectUserDSD(name, d.n, d.diam, d.frac), 0);
    EXPECT_EQ(name, QStringLiteral("B"));
    EXPECT_EQ(d.n, 7);
    EXPECT_EQ(d.diam, before.diam);

    WhenModal([](QWidget* w) {
        names(w)->setCurrentIndex(2);
        click(w, "cmdOK");
    });
    EXPECT_EQ(SelectUserDSD(name, d.n, d.diam, d.frac), -1);
    EXPECT_EQ(name, QStringLiteral("C"));
    EXPECT_EQ(d.n, 3);
    EXPECT_EQ(d.diam[2], SampleDsd(3).diam[2]);
    EXPECT_EQ(d.diam[3], before.diam[3]) << "elements beyond the stored ones keep theirs";
}

// ---- Pictures for the docs

TEST_F(UserLibPickerTest, Screenshots) {
    AircraftData a = SampleAircraft(QStringLiteral("Air Tractor AT-502B (mine)"));
    a.SemiSpan = 7.62f;
    a.TypSpeed = 53.6f;
    a.Weight = 3628.7f;
    a.PlanArea = 27.3f;
    a.PropRPM = 2000;
    a.PropRad = 1.37f;
    a.BiplSep = 0;
    a.EngVert = -0.3f;
    a.EngFwd = 3.2f;
    a.EngHoriz = {0, 0};
    a.NumEng = 1;
    a.WingVert = 1.2f;
    a.BoomVert = -0.5f;
    a.BoomFwd = 0.3f;
    ASSERT_TRUE(SaveUserAircraft(a));
    ASSERT_TRUE(SaveUserAircraft(SampleHelicopter(QStringLiteral("Bell 206B (mine)"))));
    // A log-normal spray of volume median 250 µm on 32 classes.
    Dsd d;
    d.n = 32;
    for (int i = 0; i < 32; ++i) d.diam[i] = std::round(60.0f * std::pow(1.09f, float(i)));
    double total = 0;
    std::vector<double> w(32);
    for (int i = 0; i < 32; ++i) {
        const double z = std::log(d.diam[i] / 250.0) / 0.5;
        total += w[i] = std::exp(-0.5 * z * z);
    }
    for (int i = 0; i < 32; ++i) d.frac[i] = float(std::round(w[i] / total * 1e4) / 1e4);
    ASSERT_TRUE(SaveUserDSD(QStringLiteral("Medium, flat fan 40 psi"), d.n, d.diam, d.frac));

    frmAircraftLibUser aircraft;
    aircraft.show();
    ASSERT_EQ(text(&aircraft, "lblWingType"), QStringLiteral("Fixed-wing"));
    EXPECT_EQ(ClippedTexts(&aircraft).join(QLatin1Char('\n')), QString()) << "\"Fixed-wing\" and all whole";
    SaveScreenshot(&aircraft, "user-library-aircraft.png");
    frmDropLibUser drops;
    drops.show();
    EXPECT_FALSE(text(&drops, "lblVMD").isEmpty());
    EXPECT_EQ(ClippedTexts(&drops).join(QLatin1Char('\n')), QString());
    SaveScreenshot(&drops, "user-library-dsd.png");
}

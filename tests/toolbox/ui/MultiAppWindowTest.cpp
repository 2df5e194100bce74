// The multiple application tool's window: its wind data, selections, tier
// rules and closing.
#include "MultiAppFixture.h"

#include "core/library/Library.h"
#include "results/MultiAppLocation.h"

TEST_F(MultiAppTest, LoadsTheFirstLocationWithItsWindTable) {
    Open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Multiple Application Assessment"));
    QComboBox* library = Combo("cboLibrary");
    ASSERT_EQ(library->count(), 2);
    EXPECT_EQ(library->currentText(), TestMAALibrary::East().name);
    EXPECT_TRUE(C<QRadioButton>("optType_1")->isChecked());
    EXPECT_TRUE(C<QRadioButton>("optMetSource_1")->isChecked());
    EXPECT_EQ(Combo("cboMonth_0")->currentText(), QStringLiteral("Jan"));
    EXPECT_EQ(Combo("cboMonth_1")->currentText(), QStringLiteral("Dec"));
    EXPECT_EQ(Combo("cboFieldDir")->count(), 37);
    EXPECT_EQ(Combo("cboFieldDir")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(Combo("cboFieldDir")->itemData(36).toInt(), 360);
    EXPECT_EQ(C<QLineEdit>("txtEvents")->text(), QStringLiteral("1"));
    EXPECT_EQ(C<QLineEdit>("txtYears")->text(), QStringLiteral("1"));
    EXPECT_EQ(C<QLineEdit>("txtUserTemp")->text(), QString::number(UD.Meteorology.Temperature));
    EXPECT_FALSE(C<QLineEdit>("txtUserTemp")->isEnabled());
    EXPECT_FALSE(Button("cmdExams")->isVisible());

    // The highest speed offered is selected; the table of the whole year.
    EXPECT_EQ(Speeds(), Range(2, 20));
    EXPECT_EQ(Combo("cboMaxWS")->currentText(), QStringLiteral("20"));
    EXPECT_NEAR(Sum(w->WindTable()), 1.0, 1e-5);
    EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("11"));  // the mean of 0, 2 .. 22
    EXPECT_EQ(Text("lblGenRH"), QStringLiteral("45.5"));
    EXPECT_EQ(Text("lblCurrTemp"), FormatValue(UD.Meteorology.Temperature));
    EXPECT_EQ(w->RecalcNeeded(), -1);
    EXPECT_EQ(w->GetLocationName(), TestMAALibrary::East().name);
    EXPECT_EQ(GetMultiAppLocationName(), TestMAALibrary::East().name);
}

TEST_F(MultiAppTest, SpeedListByTierAndLocation) {
    struct Case {
        int16_t tier;
        int location;  // 0 East (MaxSpeed 25), 1 West (MaxSpeed 1)
        int highest;
    };
    const Case cases[] = {{3, 0, 20}, {2, 0, 12}, {1, 0, 10}, {3, 1, 2}, {2, 1, 2}, {1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier << " location " << c.location);
        UD.Tier = c.tier;
        Open();
        Select("cboLibrary", c.location);
        EXPECT_EQ(Speeds(), Range(2, c.highest));
        delete w.data();
    }
}

TEST_F(MultiAppTest, ATierChangeSeenOnActivationShortensTheListAndRegenerates) {
    Open();
    ASSERT_EQ(Combo("cboMaxWS")->currentText(), QStringLiteral("20"));
    Forget();
    UD.Tier = 2;
    w->Form_Activate();
    EXPECT_EQ(Speeds(), Range(2, 12));
    EXPECT_EQ(Combo("cboMaxWS")->currentText(), QStringLiteral("12"));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("tqwdrs")});
    // Nothing changed: nothing regenerated.
    Forget();
    w->Form_Activate();
    EXPECT_TRUE(Calls().isEmpty());
}

TEST_F(MultiAppTest, MonthRuleBothWays) {
    Open();
    Select("cboMonth_1", 2);  // Mar
    Forget();
    Select("cboMonth_0", 5);  // Jun, after the ending month
    EXPECT_EQ(Combo("cboMonth_1")->currentText(), QStringLiteral("Jun"));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("tqwdrs")});
    EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("10"));  // June alone

    Select("cboMonth_1", 7);  // Aug: no conflict
    EXPECT_EQ(Combo("cboMonth_0")->currentText(), QStringLiteral("Jun"));
    Select("cboMonth_0", 4);  // May
    Forget();
    Select("cboMonth_1", 1);  // Feb, before the beginning month
    EXPECT_EQ(Combo("cboMonth_0")->currentText(), QStringLiteral("Feb"));
    EXPECT_EQ(Calls(), QStringList{QStringLiteral("tqwdrs")});
    EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("2"));
    EXPECT_EQ(w->RecalcNeeded(), -1);
}

TEST_F(MultiAppTest, LibraryControlsAndDirectionByTier) {
    for (int16_t tier : {1, 2, 3}) {
        SCOPED_TRACE(tier);
        UD.Tier = tier;
        Open();
        EXPECT_EQ(Combo("cboFieldDir")->isEnabled(), tier == 3);
        EXPECT_EQ(C<QLabel>("lblFieldDir")->isEnabled(), tier == 3);
        EXPECT_EQ(C<QLabel>("lblFieldDirUnits")->isEnabled(), tier == 3);
        EXPECT_EQ(C<QWidget>("fraMet")->isEnabled(), tier > 1);
        // Tier 1 shows only the generated row.
        EXPECT_TRUE(C<QRadioButton>("optMetSource_1")->isVisible());
        EXPECT_TRUE(C<QLabel>("lblGenTemp")->isVisible());
        for (const char* name : {"optMetSource_2", "txtUserTemp", "txtUserRH", "lblCurrTemp", "lblMetSource",
                                 "lblMetUnits_0", "lblMetUnits_2", "lblMetUnits_5"})
            EXPECT_EQ(C<QWidget>(name)->isVisible(), tier > 1) << name;
        if (tier == 1) SaveScreenshot(w, "multiapp-tool-tier1.png");
        delete w.data();
    }
}

TEST_F(MultiAppTest, UserDefinedWindData) {
    Open();
    C<QRadioButton>("optType_0")->click();
    EXPECT_FALSE(Combo("cboLibrary")->isEnabled());
    EXPECT_FALSE(Combo("cboMonth_0")->isEnabled());
    EXPECT_FALSE(C<QLabel>("lblMonth_1")->isEnabled());
    EXPECT_TRUE(Button("cmdImport")->isEnabled());
    EXPECT_EQ(w->GetLocationName(), QString());
    // The last generated table stays; its air is no longer shown.
    EXPECT_NEAR(Sum(w->WindTable()), 1.0, 1e-5);
    EXPECT_EQ(Text("lblGenTemp"), QString());
    EXPECT_EQ(Speeds(), Range(2, 20));

    // Whatever was chosen before, the file's own highest speed is chosen.
    Select("cboMaxWS", 0);
    Import(WindFile(WindText(8)));
    EXPECT_EQ(Script().prompts().size(), 1);  // the file dialog alone
    EXPECT_EQ(w->LocationMaxSpeed(), 8);
    EXPECT_EQ(Speeds(), Range(2, 8));
    EXPECT_EQ(Combo("cboMaxWS")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("21.5"));
    EXPECT_EQ(Text("lblGenRH"), QStringLiteral("55"));
    for (int i = 8 * 36; i < 720; ++i) ASSERT_EQ(w->WindTable()[static_cast<size_t>(i)], 0.0f) << i;
    EXPECT_NEAR(Sum(w->WindTable()), 1.0, 1e-5);
    EXPECT_EQ(w->SpeedsRun(), 0);
    EXPECT_EQ(w->RecalcNeeded(), -1);

    // Direction and maximum speed leave the imported table alone.
    Forget();
    Select("cboMaxWS", 2);
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(w->LocationMaxSpeed(), 8);
    EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("21.5"));
}

TEST_F(MultiAppTest, AWindFileThatCannotBeReadChangesNothing) {
    struct Case {
        const char* what;
        QByteArray text;
    };
    const QByteArray good = WindText(3);
    const Case cases[] = {
        {"speed index 21", good + "21 1 2 3\r\n"},
        {"speed index 0", "20 50\r\n0 1 2 3\r\n"},
        {"a cut record", good.left(good.size() - 40)},
        {"the end before the first two numbers", "20\r\n"},
    };
    Open();
    C<QRadioButton>("optType_0")->click();
    Import(WindFile(good));
    const WindTableData before = w->WindTable();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().reset();
        const QString path = WindFile(c.text);
        Script().answerFile(path);
        Script().answer(MsgResult::OK);
        Button("cmdImport")->click();
        ASSERT_EQ(Script().texts().size(), 1);
        EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error reading file: ") + path + QStringLiteral("\r\n")))
            << Script().texts()[0].toStdString();
        EXPECT_EQ(Script().prompts().back().icon, MsgIcon::Critical);
        EXPECT_EQ(Speeds(), Range(2, 3));
        EXPECT_EQ(Text("lblGenTemp"), QStringLiteral("21.5"));
        EXPECT_EQ(w->WindTable(), before);
    }
    Script().reset();
    Script().answerFile(files.filePath(QStringLiteral("gone.txt")));
    Script().answer(MsgResult::OK);
    Button("cmdImport")->click();
    EXPECT_TRUE(Script().texts().at(0).startsWith(QStringLiteral("Error opening file: ")));
}

TEST_F(MultiAppTest, AnEmptyLibraryLeavesOnlyUserDefinedWindData) {
    maa.exec(QStringLiteral("DELETE FROM WindRose"));
    Open();
    EXPECT_EQ(Combo("cboLibrary")->count(), 0);
    EXPECT_TRUE(C<QRadioButton>("optType_0")->isChecked());
    EXPECT_FALSE(C<QRadioButton>("optType_1")->isEnabled());
    EXPECT_TRUE(Button("cmdImport")->isEnabled());
    EXPECT_EQ(Speeds(), Range(2, 20));
    EXPECT_EQ(Sum(w->WindTable()), 0.0);

    // Nothing to run on until a file is read.
    Forget();
    Script().answer(MsgResult::OK);
    Button("cmdCalc")->click();
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].contains(QStringLiteral("wind file")));
    EXPECT_TRUE(Calls().isEmpty());
    EXPECT_EQ(w->RecalcNeeded(), -1);

    Import(WindFile(WindText(4)));
    Script().answer(MsgResult::Cancel);
    Button("cmdCalc")->click();
    EXPECT_TRUE(Script().texts().last().contains(QStringLiteral("require 4 TOLMEX runs")));
}

TEST_F(MultiAppTest, ADamagedLocationCountsAsMissing) {
    maa.exec(QStringLiteral("UPDATE WindRose SET Frequency = zeroblob(17280) WHERE Name = '%1'")
                 .arg(TestMAALibrary::West().name));
    Open();
    Script().answer(MsgResult::OK);
    Select("cboLibrary", 1);
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].contains(TestMAALibrary::West().name));
    EXPECT_EQ(Speeds(), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Text("lblGenTemp"), QString());
    EXPECT_EQ(Sum(w->WindTable()), 0.0);
    // Later selections find no wind of an earlier location to use.
    Select("cboMonth_0", 3);
    EXPECT_EQ(Sum(w->WindTable()), 0.0);
    EXPECT_EQ(Text("lblGenTemp"), QString());
}

// A location without a name is left out with a word; the others serve.
TEST_F(MultiAppTest, ALocationWithoutANameIsLeftOutWithAWord) {
    maa.dropNameConstraints();
    maa.exec(QStringLiteral("INSERT INTO WindRose SELECT * FROM WindRose WHERE rowid = 1"));
    maa.exec(QStringLiteral("UPDATE WindRose SET Name = NULL WHERE rowid = 1"));
    Script().answer(MsgResult::OK);
    Open();
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Script().texts()[0], QStringLiteral("The TOLMEX MAA Library file %1 is damaged: row 1 of its table "
                                                  "WindRose has no name (left out of the list).")
                                       .arg(maa.path()));
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
    QComboBox* library = Combo("cboLibrary");
    ASSERT_EQ(library->count(), 2);
    EXPECT_EQ(library->itemText(0), TestMAALibrary::West().name);
    EXPECT_EQ(library->itemText(1), TestMAALibrary::East().name);
    EXPECT_GT(Sum(w->WindTable()), 0.0) << "the first location that has a name is loaded";
}

// A table WindRose the tool cannot read is reported with the file and the
// table: without its names the list stays empty, without a field of the
// locations the location is not used.
TEST_F(MultiAppTest, AnUnreadableWindRoseTableIsNamed) {
    struct Case {
        const char* name;
        const char* column;  // renamed in WindRose
        int listed;          // locations in the list
    };
    for (const Case c : {Case{"NoNames", "Name", 0}, Case{"NoPercentiles", "T255075", 2}}) {
        SCOPED_TRACE(c.name);
        TestMAALibrary library;
        library.addTwoTestLocations();
        library.exec(QStringLiteral("ALTER TABLE WindRose RENAME COLUMN %1 TO Other").arg(QLatin1String(c.column)));
        Script().reset();
        Script().answer(MsgResult::OK);
        Open();
        ASSERT_EQ(Script().texts().size(), 1);
        // Without names the tool cannot start; a location's read is one
        // location's failure.
        const QString tail = c.listed ? QString()
                                      : QStringLiteral("\r\n\r\nTOLMEX cannot open this toolbox without the "
                                                       "correct library.");
        const QString expected = QStringLiteral("The TOLMEX MAA Library file %1 is damaged: its table WindRose cannot "
                                                "be read (no such column: %2).")
                                     .arg(library.path(), QLatin1String(c.column)) +
                                 tail;
        EXPECT_EQ(Script().texts()[0], expected) << Script().texts()[0].toStdString();
        EXPECT_EQ(Combo("cboLibrary")->count(), c.listed);
        EXPECT_EQ(Sum(w->WindTable()), 0.0);
        delete w.data();
    }
}

TEST_F(MultiAppTest, OneWindowKeptWhileHiddenAndUnloadedByItsTitleBar) {
    frmTBMultiApp::ShowForResults(nullptr);
    w = ToolInstance<frmTBMultiApp>::Loaded();
    ASSERT_TRUE(w);
    EXPECT_TRUE(WaitFor([this] { return !Text("lblCurrTemp").isEmpty(); }));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    Select("cboMonth_0", 3);
    Button("cmdOK")->click();  // results stale: no question
    EXPECT_FALSE(w->isVisible());
    frmTBMultiApp::ShowForResults(nullptr);
    EXPECT_EQ(ToolInstance<frmTBMultiApp>::Loaded(), w.data());
    EXPECT_EQ(Combo("cboMonth_0")->currentIndex(), 3);  // kept while hidden

    // Closed from the title bar it unloads; the next opening loads afresh.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_FALSE(ToolInstance<frmTBMultiApp>::Loaded());
    EXPECT_EQ(GetMultiAppLocationName(), QString());
}

// The model tab of the main window: showing the scenario in either unit
// system and storing every edit at once.
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <type_traits>

#include "mainwin/ui/MainWindowFixture.h"

namespace {

// Reads a named line edit if there is one, else a label of that name, so the case tables can mix
// boxes and unit labels.
QString Text(const frmMain* w, const char* name) {
    if (auto* box = w->findChild<QLineEdit*>(QLatin1String(name))) return box->text();
    return Child<QLabel>(w, QLatin1String(name))->text();
}

// Not hidden by the window's rules (the window itself is never shown in
// these tests, and the model tab is not the current one).
bool Shown(const frmMain* w, const char* name) { return !Child<QWidget>(w, QLatin1String(name))->isHidden(); }

// isEnabled also turns false when a parent widget is disabled, not only when this widget is.
bool Enabled(const frmMain* w, const char* name) { return Child<QWidget>(w, QLatin1String(name))->isEnabled(); }

// The saved screenshots go to the folder TOLMEX_SCREENSHOTS names, if any.
void SaveShot(frmMain* w, const char* name) {
    // An empty or unset variable turns screenshots off, so ordinary runs write no files.
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // The shot always shows tab 0, whichever tab the window happens to be on.
    Child<QTabWidget>(w, QStringLiteral("SSTab1"))->setCurrentIndex(0);
    w->grab().save(QDir(dir).filePath(QString::fromUtf8(name)));
}

}  // namespace

// A new window built from a record with tier 1 and FullMode 0 must open on tab 1 and raise the
// record to tier 3 and full mode. It must do this without counting the change as an edit and
// without touching the results flag.
TEST_F(MainWindowTest, LoadingOpensOnTheEstablishedDatasetTabWithTheFullModelTier) {
    UD.Tier = 1;
    UD.FullMode = 0;
    RD.Valid = -1;
    w = std::make_unique<frmMain>();
    EXPECT_EQ(Child<QTabWidget>(w.get(), QStringLiteral("SSTab1"))->currentIndex(), 1);
    EXPECT_EQ(UD.Tier, 3);
    EXPECT_EQ(UD.FullMode, 1);
    EXPECT_EQ(AppState.DataChanged, 0) << "filling the controls stores nothing";
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT"));
    // Tabs 1 and 2 are regression tabs and tab 0 is not; the widget on tab 1 is the very one
    // regressionTab(1) returns.
    ASSERT_NE(w->regressionTab(1), nullptr);
    ASSERT_NE(w->regressionTab(2), nullptr);
    EXPECT_EQ(w->regressionTab(0), nullptr);
    auto* tabs = Child<QTabWidget>(w.get(), QStringLiteral("SSTab1"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("TOLMEX 8.26"));
    EXPECT_EQ(tabs->widget(1), w->regressionTab(1));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Custom Deposition Dataset"));
}

// Each unit system shows the same default scenario. System 0 uses feet, mph, deg F and psig.
// System 1 converts to metres, m/s, deg C and bar with two decimals, e.g. 100 ft shows as 30.48 m
// and 60 psig as 4.14 bar.
TEST_F(MainWindowTest, TheDefaultScenarioInEachUnitSystem) {
    struct Case {
        int16_t units;
        std::initializer_list<std::pair<const char*, const char*>> texts;
    };
    const Case cases[] = {
        {0,
         {{"txtReleaseHeight", "100"}, {"lblRelHeightUnits", "ft"}, {"txtSwathWidth", "60"},
          {"lblSwathWidthUnits", "ft"}, {"txtMetWindSpeed", "5"}, {"lblWindSpeedUnits", "mph"},
          {"txtMetTemperature", "65"}, {"lblTemperatureUnits", "deg F"}, {"lblBoomPressureUnits", "psig"},
          {"txtBoomPressure", "60"}, {"lblFluxPlaneUnits", "ft"}, {"txtAcFlightLines", "20"},
          {"txtRunTitle", "Untitled"}, {"txtMetHumidity", "50"}}},
        {1,
         {{"txtReleaseHeight", "30.48"}, {"lblRelHeightUnits", "m"}, {"txtSwathWidth", "18.29"},
          {"lblSwathWidthUnits", "m"}, {"txtMetWindSpeed", "2.23"}, {"lblWindSpeedUnits", "m/s"},
          {"txtMetTemperature", "18.33"}, {"lblTemperatureUnits", "deg C"}, {"lblBoomPressureUnits", "bar"},
          {"txtBoomPressure", "4.14"}, {"lblFluxPlaneUnits", "m"}}},
    };
    for (const Case& c : cases) {
        Start(c.units);
        for (const auto& [name, text] : c.texts)
            EXPECT_EQ(Text(w.get(), name), QString::fromUtf8(text)) << name << " in system " << c.units;
        // The description labels read the same in both systems except the canopy height: 70 ft
        // against 70 × 0.3048 ≈ 21.34 m.
        EXPECT_EQ(Text(w.get(), "lblACDesc"), QStringLiteral("Air Tractor AT-401 (Library)"));
        EXPECT_EQ(Text(w.get(), "lblStabDesc"), QStringLiteral("Overcast"));
        EXPECT_EQ(Text(w.get(), "lblCANDesc"), c.units == 0 ? QStringLiteral(" 70 ft (Height)")
                                                            : QStringLiteral(" 21.34 m (Height)"));
        EXPECT_EQ(Text(w.get(), "lblDryDesc"), QStringLiteral("Venturi Spreader"));
        EXPECT_EQ(AppState.DataChanged, 0);
    }
}

// Method 0 must show the aircraft controls and method 1 the nozzle type and boom pressure ones.
// Type 0 enables the nozzle and drop size summaries and type 1 the dry one, matching the
// aerial/ground and liquid/dry words in the shot names.
TEST_F(MainWindowTest, EachMethodAndTechniqueFromTheRecord) {
    struct Case { int16_t units, method, type; const char* shot; };
    const Case cases[] = {
        {0, 0, 0, "main-window-english-aerial-liquid.png"},
        {0, 1, 1, "main-window-english-ground-dry.png"},
        {1, 1, 0, "main-window-metric-ground-liquid.png"},
        {1, 0, 1, "main-window-metric-aerial-dry.png"},
    };
    for (const Case& c : cases) {
        Start(c.units);
        UD.ApplicationMethod = c.method;
        UD.ApplicationType = c.type;
        // DataToForm alone must apply the record's codes to the combo, the radio buttons and the
        // visibility, without marking the data changed.
        w->DataToForm();
        const std::string at = std::to_string(c.method) + "/" + std::to_string(c.type);
        EXPECT_EQ(Shown(w.get(), "cmdEditAc"), c.method == 0) << at;
        EXPECT_EQ(Shown(w.get(), "lblACDesc"), c.method == 0) << at;
        for (const char* name : {"lblNozzleType", "cboNozzleType", "lblBoomPressure", "txtBoomPressure",
                                 "lblBoomPressureUnits"})
            EXPECT_EQ(Shown(w.get(), name), c.method == 1) << at << " " << name;
        EXPECT_EQ(Child<QComboBox>(w.get(), QStringLiteral("cboApplicationMethod"))->currentIndex(), c.method);
        EXPECT_TRUE(Child<QRadioButton>(w.get(), c.type == 0 ? QStringLiteral("optAerialApplicationType_0")
                                                             : QStringLiteral("optAerialApplicationType_1"))
                        ->isChecked());
        EXPECT_EQ(Enabled(w.get(), "lblNZDesc"), c.type == 0) << at;
        EXPECT_EQ(Enabled(w.get(), "lblDSDDesc"), c.type == 0) << at;
        EXPECT_EQ(Enabled(w.get(), "lblDryDesc"), c.type == 1) << at;
        EXPECT_EQ(AppState.DataChanged, 0) << at;
        SaveShot(w.get(), c.shot);
    }
}

TEST_F(MainWindowTest, TypingInABoxStoresEachKeystrokeInHeldUnits) {
    // Pinned to float so the exact comparisons below can match the stored value, a double quotient
    // narrowed to float: 120 ft / 3.2808 gives about 36.576 m.
    static_assert(std::is_same_v<decltype(UD.Control.ReleaseHeight), float>);
    Type("txtReleaseHeight", QStringLiteral("120"));
    EXPECT_EQ(UD.Control.ReleaseHeight, static_cast<float>(120 / 3.2808));
    Type("txtReleaseHeight", QStringLiteral("12ft"));
    EXPECT_EQ(UD.Control.ReleaseHeight, static_cast<float>(120 / 3.2808)) << "a text that is not a number keeps the last";
    // An empty box counts as zero, unlike text that is not a number, which is ignored.
    Type("txtReleaseHeight", QString());
    EXPECT_EQ(UD.Control.ReleaseHeight, 0.0f);

    // Every keystroke stores: the field follows the box through "1" to "12".
    QLineEdit* wind = Box("txtMetWindSpeed");
    // Focus plus a full selection make the key clicks replace the text, so textChanged fires once
    // per key and the lambda sees the field as already stored.
    wind->setFocus();
    wind->selectAll();
    std::vector<float> seen;
    QObject::connect(wind, &QLineEdit::textChanged, [&seen] { seen.push_back(UD.Meteorology.WindSpeed); });
    QTest::keyClicks(wind, QStringLiteral("12"));
    // After "1": 1 mph is 0.44704 m/s; after "12": 12 × 0.44704 ≈ 5.364 m/s, computed in double
    // and then narrowed.
    EXPECT_EQ(seen, (std::vector<float>{1 * 0.44704f, static_cast<float>(12 * 0.44704)}));

    // Each box converts from the shown system to the stored one: 212 deg F gives 100 deg C,
    // 14.5038 psig gives 1 bar, 32.808 ft gives 10 m. Signs, surrounding spaces and exponents such
    // as " 1.5E1 " are all read as numbers.
    const struct { const char* box; const char* typed; float* field; float expected; } cases[] = {
        {"txtMetTemperature", "212", &UD.Meteorology.Temperature, 100.0f},
        {"txtBoomPressure", "14.5038", &UD.BoomPressure, 1.0f},
        {"txtFluxPlane", "32.808", &UD.Control.FluxPlane, 10.0f},
        {"txtSwathWidth", "3.2808", &UD.Control.SwathWidth, 1.0f},
        {"txtMetWindDir", "-90", &UD.Meteorology.WindDir, -90.0f},  // no conversion
        {"txtMetHumidity", "+12", &UD.Meteorology.Humidity, 12.0f},
        {"txtUpslope", " 1.5E1 ", &UD.Terrain.Upslope, 15.0f},
        {"txtSideslope", "-.5", &UD.Terrain.Sideslope, -0.5f},
        {"txtSwathDisp", "0.25", &UD.Control.SwathDisp, static_cast<float>(0.25 / 3.2808)},  // a fixed distance
    };
    for (const auto& c : cases) {
        Type(c.box, QString::fromUtf8(c.typed));
        EXPECT_FLOAT_EQ(*c.field, c.expected) << c.box << " " << c.typed;
    }

    // Beyond the float range: no number is made up (the largest float, an
    // infinity); the field keeps the last number the box took.
    const struct { const char* box; const char* typed; float* field; } beyond[] = {
        {"txtMetWindDir", "1e60", &UD.Meteorology.WindDir},
        {"txtReleaseHeight", "-1e300", &UD.Control.ReleaseHeight},
        {"txtReleaseHeight", "3.5e38", &UD.Control.ReleaseHeight},
    };
    // 3.5e38 lies just past the largest float, about 3.40e38, so even a value that close is
    // refused.
    for (const auto& b : beyond) {
        const float before = *b.field;
        Type(b.box, QString::fromUtf8(b.typed));
        EXPECT_EQ(*b.field, before) << b.box << " " << b.typed;
    }
}

// The run title is stored, marks the data changed and adds the asterisk to the window title, yet
// leaves RD.Valid at -1; each of the other edits resets it to 0.
TEST_F(MainWindowTest, TheTitleKeepsTheResultsWhileEveryOtherEditMakesThemStale) {
    RD.Valid = -1;
    Type("txtRunTitle", QStringLiteral("Field 7"));
    EXPECT_EQ(UD.Title, QStringLiteral("Field 7"));
    EXPECT_EQ(RD.Valid, -1);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VARNOLT *"));

    const std::function<void()> edits[] = {
        [&] { Type("txtReleaseHeight", QStringLiteral("12")); },
        [&] { Type("txtAcFlightLines", QStringLiteral("3")); },
        [&] { Type("txtMetWindDir", QStringLiteral("45")); },
        [&] { Type("txtFluxPlane", QStringLiteral("300")); },
        [&] { Child<QComboBox>(w.get(), QStringLiteral("cboApplicationMethod"))->setCurrentIndex(1); },
        [&] { Child<QComboBox>(w.get(), QStringLiteral("cboWindType"))->setCurrentIndex(1); },
        [&] { Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_1"))->click(); },
    };
    for (const auto& edit : edits) {
        // Reset to -1 before each edit, so every edit must make the results stale on its own.
        RD.Valid = -1;
        edit();
        EXPECT_EQ(RD.Valid, 0);
    }
    // The combo and radio edits in the list also reach the record.
    EXPECT_EQ(UD.ApplicationMethod, 1);
    EXPECT_EQ(UD.Meteorology.WindType, 1);
    EXPECT_EQ(UD.ApplicationType, 1);
}

// The data file holds single-byte text: the title box refuses what it could
// not store, whether typed or pasted, and keeps what it can.
TEST_F(MainWindowTest, TheTitleTakesOnlyWhatTheDataFileCanHold) {
    QLineEdit* box = Box("txtRunTitle");
    struct Case { const char* how; QString input; QString expected; };
    // The e-acute and the euro sign survive typing, while Omega and the Han character are dropped
    // one by one. A paste, from the box or from the paste menu, containing any such character is
    // refused whole, leaving both the box and UD.Title empty.
    const Case cases[] = {
        {"typed", QStringLiteral("Caf\u00E9 \u20AC5"), QStringLiteral("Caf\u00E9 \u20AC5")},
        {"typed", QStringLiteral("a\u03A9b\u4E2D"), QStringLiteral("ab")},
        {"pasted", QStringLiteral("x\u00B5y"), QStringLiteral("x\u00B5y")},
        {"pasted", QStringLiteral("run \u03B1"), QString()},  // refused whole
        {"menu", QStringLiteral("\u2603 snow"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.input.toStdString());
        box->setFocus();
        // Clearing first starts every case from an empty box, so expected holds the whole
        // resulting text.
        box->clear();
        const QString how = QLatin1String(c.how);
        if (how == QLatin1String("typed")) {
            TypeCharacters(box, c.input);
        } else {
            QGuiApplication::clipboard()->setText(c.input);
            if (how == QLatin1String("pasted")) box->paste();
            else w->findChild<QAction*>(QStringLiteral("mnuPaste"))->trigger();
        }
        EXPECT_EQ(box->text(), c.expected);
        EXPECT_EQ(UD.Title, c.expected);
    }
}

// Nothing but the margin the sides have lies below the tabs: no status
// strip, empty or not.
TEST_F(MainWindowTest, NoStatusStripUnderTheTabs) {
    // Shown and laid out so that the tab widget has a real geometry to measure.
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(w->findChild<QStatusBar*>(), nullptr);
    const auto* tabs = Child<QTabWidget>(w.get(), QStringLiteral("SSTab1"));
    const QRect r(tabs->mapTo(w.get(), QPoint(0, 0)), tabs->size());
    // r.bottom() is the last row of the tabs, so height − 1 − bottom counts the blank rows under
    // them; that may exceed the left margin by at most one pixel.
    EXPECT_LE(w->height() - 1 - r.bottom(), r.left() + 1) << "the gap under the tabs is no wider than beside them";
    w->hide();
}

// Raising the spray line count sets every repetition from the old count up to kMaxSprayLines to 1,
// so going from 20 to 25 leaves indices 0 to 19 at 3. Lowering the count touches none of them.
TEST_F(MainWindowTest, SprayLinesGiveNewLinesOneRepetition) {
    std::fill(UD.Control.Reps.begin(), UD.Control.Reps.end(), int16_t(3));
    ASSERT_EQ(UD.Control.SprayLines, 20);
    Type("txtAcFlightLines", QStringLiteral("25"));
    EXPECT_EQ(UD.Control.SprayLines, 25);
    for (int i = 0; i < kMaxSprayLines; ++i) EXPECT_EQ(UD.Control.Reps[i], i < 20 ? 3 : 1) << i;

    std::fill(UD.Control.Reps.begin(), UD.Control.Reps.end(), int16_t(3));
    Type("txtAcFlightLines", QStringLiteral("20"));
    EXPECT_EQ(UD.Control.SprayLines, 20);
    EXPECT_TRUE(std::all_of(UD.Control.Reps.begin(), UD.Control.Reps.end(), [](int16_t r) { return r == 3; }))
        << "lowering keeps every repetition";

    // From -3 to 0: every line, none below index 0. A lone minus sign on
    // the way is no number and changes nothing.
    Type("txtAcFlightLines", QStringLiteral("-3"));
    std::fill(UD.Control.Reps.begin(), UD.Control.Reps.end(), int16_t(3));
    QLineEdit* box = Box("txtAcFlightLines");
    // The cursor sits after "-3", so one backspace leaves the lone "-".
    box->setCursorPosition(2);
    box->backspace();
    EXPECT_EQ(box->text(), QStringLiteral("-"));
    EXPECT_EQ(UD.Control.SprayLines, -3);
    EXPECT_TRUE(std::all_of(UD.Control.Reps.begin(), UD.Control.Reps.end(), [](int16_t r) { return r == 3; }));
    Type("txtAcFlightLines", QStringLiteral("0"));
    EXPECT_EQ(UD.Control.SprayLines, 0);
    // From -3 the raise starts at index 0, so every repetition becomes 1.
    EXPECT_TRUE(std::all_of(UD.Control.Reps.begin(), UD.Control.Reps.end(), [](int16_t r) { return r == 1; }));

    // Rounded half to even; beyond 16 bits the count stays the last taken.
    const struct { const char* typed; int16_t lines; } rounding[] = {
        {"2.5", 2}, {"3.5", 4}, {"7.49", 7}, {"32767", 32767}, {"99999", 32767}, {"-32768", -32768}, {"-1e9", -32768},
        {"32767.5", -32768}};
    // 2.5 gives 2 and 3.5 gives 4 by half to even. 99999 is out of range, so the 32767 from the
    // row before stays. 32767.5 rounds to 32768, also out of range, so the -32768 kept from the
    // -1e9 row stays.
    for (const auto& r : rounding) {
        Type("txtAcFlightLines", QString::fromUtf8(r.typed));
        EXPECT_EQ(UD.Control.SprayLines, r.lines) << r.typed;
    }
}

// Method 0 is the default and shows the aircraft controls. Switching the combo to ground swaps
// them for the nozzle and boom pressure controls, and the nozzle combo's index is stored as
// UD.GroundNozzleType.
TEST_F(MainWindowTest, MethodAndTechniqueShowTheirOwnControls) {
    EXPECT_TRUE(Shown(w.get(), "cmdEditAc"));
    EXPECT_FALSE(Shown(w.get(), "cboNozzleType"));
    EXPECT_FALSE(Shown(w.get(), "txtBoomPressure"));
    Child<QComboBox>(w.get(), QStringLiteral("cboApplicationMethod"))->setCurrentIndex(1);
    EXPECT_FALSE(Shown(w.get(), "cmdEditAc"));
    EXPECT_FALSE(Shown(w.get(), "lblACDesc"));
    for (const char* name : {"lblNozzleType", "cboNozzleType", "lblBoomPressure", "txtBoomPressure",
                             "lblBoomPressureUnits"})
        EXPECT_TRUE(Shown(w.get(), name)) << name;
    Child<QComboBox>(w.get(), QStringLiteral("cboNozzleType"))->setCurrentIndex(1);
    EXPECT_EQ(UD.GroundNozzleType, 1);

    // HalfBoom is set by hand to see which technique clears it: choosing liquid keeps 1, choosing
    // dry resets it to 0.
    UD.Control.HalfBoom = 1;
    Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_0"))->click();
    EXPECT_EQ(UD.Control.HalfBoom, 1) << "liquid leaves the half boom";
    Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_1"))->click();
    EXPECT_EQ(UD.ApplicationType, 1);
    EXPECT_EQ(UD.Control.HalfBoom, 0) << "dry clears the half boom";
    EXPECT_FALSE(Enabled(w.get(), "lblNZDesc"));
    EXPECT_FALSE(Enabled(w.get(), "lblDSDDesc"));
    EXPECT_TRUE(Enabled(w.get(), "lblDryDesc"));
    EXPECT_TRUE(Shown(w.get(), "cmdEditNozzles")) << "disabled, not hidden";

    Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_0"))->click();
    EXPECT_TRUE(Enabled(w.get(), "lblNZDesc"));
    EXPECT_FALSE(Enabled(w.get(), "lblDryDesc"));
}

// With the default liquid technique every editor button is enabled except the dry one.
TEST_F(MainWindowTest, EditorButtonsAreEnabledForTheTechnique) {
    for (const char* name : {"cmdEditAc", "cmdEditNozzles", "cmdEditDSD", "cmdEditCarrier", "cmdEditCanopy",
                             "cmdSurfaceDetails", "cmdEditFlightLines", "cmdStability", "cmdEditAdvanced"})
        EXPECT_TRUE(Enabled(w.get(), name)) << name;
    EXPECT_FALSE(Enabled(w.get(), "cmdDryDeliveryDetails")) << "liquid technique";
}

// Swath type codes from the record relabel, hide or disable boxes. E.g. displacement type 1
// disables the flux plane group and type 3 hides the displacement box. The two type combos stay
// hidden in every case.
TEST_F(MainWindowTest, SwathTypesFromTheRecordRelabelTheBoxes) {
    struct Case {
        int16_t widthType, dispType;
        const char* widthLabel;
        bool widthShown;
        const char* widthUnits;
        bool dispShown, dispUnitsShown, fluxEnabled;
    };
    const Case cases[] = {
        {0, 0, "Swath Width:", true, "ft", true, false, true},
        {1, 1, "", false, "", true, false, false},
        {2, 2, "Factor:", true, "", true, true, true},
        {0, 3, "Swath Width:", true, "ft", false, false, true},
    };
    for (const Case& c : cases) {
        UD.Control.SwathWidthType = c.widthType;
        UD.Control.SwathDispType = c.dispType;
        UD.Control.SwathWidth = 1.5f;
        UD.Control.SwathDisp = 3.048f;
        w->DataToForm();
        const std::string at = "types " + std::to_string(c.widthType) + "/" + std::to_string(c.dispType);
        EXPECT_EQ(Text(w.get(), "lblSwathWidth"), QString::fromUtf8(c.widthLabel)) << at;
        EXPECT_EQ(Shown(w.get(), "txtSwathWidth"), c.widthShown) << at;
        EXPECT_EQ(Text(w.get(), "lblSwathWidthUnits"), QString::fromUtf8(c.widthUnits)) << at;
        EXPECT_EQ(Shown(w.get(), "txtSwathDisp"), c.dispShown) << at;
        EXPECT_EQ(Shown(w.get(), "lblSwathDisp"), c.dispShown) << at;
        EXPECT_EQ(Shown(w.get(), "lblSwathDispUnits"), c.dispUnitsShown) << at;
        for (const char* name : {"lblFluxPlane", "txtFluxPlane", "lblFluxPlaneUnits"})
            EXPECT_EQ(Enabled(w.get(), name), c.fluxEnabled) << at << " " << name;
        EXPECT_FALSE(Shown(w.get(), "cboSwathWidthType"));
        EXPECT_FALSE(Shown(w.get(), "cboSwathDispType"));
    }
    // Width type 1 shows "1.2" (events off: nothing stored); type 2 the factor;
    // displacement type 2 a length in feet.
    UD.Control.SwathWidthType = 1;
    w->DataToForm();
    EXPECT_EQ(Text(w.get(), "txtSwathWidth"), QStringLiteral("1.2"));
    EXPECT_EQ(UD.Control.SwathWidth, 1.5f);
    UD.Control.SwathWidthType = 2;
    UD.Control.SwathDispType = 2;
    w->DataToForm();
    EXPECT_EQ(Text(w.get(), "txtSwathWidth"), QStringLiteral("1.5"));
    // Displacement type 2 shows the stored 3.048 m in feet: 3.048 × 3.2808 ≈ 10.
    EXPECT_EQ(Text(w.get(), "txtSwathDisp"), QStringLiteral("10"));
    Type("txtSwathWidth", QStringLiteral("1.3"));
    EXPECT_EQ(UD.Control.SwathWidth, 1.3f) << "a factor is stored without conversion";
    EXPECT_EQ(AppState.DataChanged, -1);
}

// Picking displacement type 1 in the hidden combo stores it, shows one warning and disables the
// flux plane box. With Prefs.SuppressTier3Warn at -1, picking it again after switching back shows
// no second warning.
TEST_F(MainWindowTest, TheHiddenSwathTypeListsActOnlyOnAnotherType) {
    auto* dispType = Child<QComboBox>(w.get(), QStringLiteral("cboSwathDispType"));
    // One OK is queued for the warning that the first pick raises.
    Script().answer(MsgResult::OK);
    dispType->setCurrentIndex(1);
    EXPECT_EQ(UD.Control.SwathDispType, 1);
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_EQ(Script().texts().at(0), QStringLiteral("Selection of Fraction of Application Rate will produce some "
                                                     "estimated results and will suppress some Flux Plane results."));
    EXPECT_FALSE(Enabled(w.get(), "txtFluxPlane"));

    Prefs.SuppressTier3Warn = -1;
    dispType->setCurrentIndex(0);
    dispType->setCurrentIndex(1);
    EXPECT_EQ(Script().texts().size(), 1) << "suppressed";

    // The width type stores the box again: "1.2" for 1.2 x wingspan.
    auto* widthType = Child<QComboBox>(w.get(), QStringLiteral("cboSwathWidthType"));
    RD.Valid = -1;
    // Picking width type 1 stores 1.2 as the width and makes the results stale.
    widthType->setCurrentIndex(1);
    EXPECT_EQ(UD.Control.SwathWidthType, 1);
    EXPECT_EQ(UD.Control.SwathWidth, 1.2f);
    EXPECT_EQ(RD.Valid, 0);
}

// With wind type 1 the units label counts the table rows, singular for one and plural for zero,
// while the speed box hides and the table button shows. Back at type 0 the box returns with its
// mph unit, and the switch counts as an edit.
TEST_F(MainWindowTest, MeteorologyShowsTheWindTableAsLevels) {
    const struct { int16_t rows; const char* text; } cases[] = {{3, "3 levels"}, {1, "1 level"}, {0, "0 levels"}};
    for (const auto& c : cases) {
        UD.Meteorology.WindType = 1;
        UD.Meteorology.NumWinds = c.rows;
        w->ShowMeteorology();
        EXPECT_EQ(Text(w.get(), "lblWindSpeedUnits"), QString::fromUtf8(c.text));
        EXPECT_FALSE(Shown(w.get(), "txtMetWindSpeed"));
        EXPECT_TRUE(Shown(w.get(), "cmdWindDetails"));
    }
    Child<QComboBox>(w.get(), QStringLiteral("cboWindType"))->setCurrentIndex(0);
    EXPECT_EQ(UD.Meteorology.WindType, 0);
    EXPECT_TRUE(Shown(w.get(), "txtMetWindSpeed"));
    EXPECT_FALSE(Shown(w.get(), "cmdWindDetails"));
    EXPECT_EQ(Text(w.get(), "lblWindSpeedUnits"), QStringLiteral("mph"));
    EXPECT_EQ(AppState.DataChanged, -1);
}

// Changing the unit system only changes how DataToForm writes the boxes: the record still compares
// equal to the copy taken before, and nothing is marked changed.
TEST_F(MainWindowTest, SwitchingUnitsRewritesTheBoxesButNotTheRecord) {
    const UserData before = UD;
    SetUnitsSystem(1);
    w->DataToForm();
    EXPECT_EQ(Text(w.get(), "txtReleaseHeight"), QStringLiteral("30.48"));
    EXPECT_EQ(Text(w.get(), "lblTemperatureUnits"), QStringLiteral("deg C"));
    EXPECT_EQ(UD, before);
    EXPECT_EQ(AppState.DataChanged, 0);
}

// Codes 2 for method and type and 5 for wind type match no list entry. Nothing is selected, the
// method-specific controls stay hidden, and the codes are kept as they are, not rewritten.
TEST_F(MainWindowTest, CodesOutsideTheListsSelectNothing) {
    UD.ApplicationMethod = 2;
    UD.ApplicationType = 2;
    UD.Meteorology.WindType = 5;
    w->DataToForm();
    EXPECT_EQ(Child<QComboBox>(w.get(), QStringLiteral("cboApplicationMethod"))->currentIndex(), -1);
    EXPECT_FALSE(Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_0"))->isChecked());
    EXPECT_FALSE(Child<QRadioButton>(w.get(), QStringLiteral("optAerialApplicationType_1"))->isChecked());
    EXPECT_FALSE(Shown(w.get(), "cmdEditAc"));
    EXPECT_FALSE(Shown(w.get(), "cboNozzleType"));
    EXPECT_EQ(UD.ApplicationMethod, 2);
    EXPECT_EQ(UD.ApplicationType, 2);
    EXPECT_EQ(AppState.DataChanged, 0);
}

// The plot options dialog: its data source lists, pickers, scale checks,
// fonts and colours, Clear, Defaults, Save, OK and Cancel, and what
// ShowPlotOptions tells the plot window.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "core/platform/Profile.h"
#include "results/PlotCodes.h"
#include "results/ui/PlotRunFixture.h"
#include "results/ui/frmPlot.h"
#include "results/ui/frmPlotOpt.h"

namespace {

constexpr uint32_t kDeposition = 0x8021FF08;
constexpr uint32_t kInitialDSD1 = 0x8011DF01;
constexpr uint32_t kInitialDSD2 = 0x8011DC02;
constexpr uint32_t kDepositionAssessment = 0x8031FF34;

// Copies every entry of a combo box, in order, so that a whole list can be compared with one
// EXPECT_EQ. An empty box gives an empty list.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

// Each helper finds a dialog widget by the object name the dialog gives it, so the tests drive the
// dialog through its own widgets and buttons rather than through its internals.
class PlotOptionsTest : public PlotRunTest {
protected:
    // The dialog for the plot code, built as ShowPlotOptions builds it.
    std::unique_ptr<frmPlotOpt> Open(uint32_t code) {
        // AppState.CurrentPlot is set before the dialog is built, because the source lists checked
        // below differ by plot code and Open passes the code only through this state.
        AppState.CurrentPlot = MakePlotCode(code);
        auto d = std::make_unique<frmPlotOpt>();
        // The dialog is shown so that the isVisible checks and key clicks below act on a live
        // window. OK, Cancel and Save are then expected to hide it.
        d->show();
        return d;
    }
    static QComboBox* Source(frmPlotOpt* d, int row) {
        // The source rows are named cboDataSource_0 up to cboDataSource_(kPlotSeriesCount - 1),
        // matching the loops over kPlotSeriesCount in the tests.
        return Child<QComboBox>(d, QStringLiteral("cboDataSource_%1").arg(row));
    }
    static QLineEdit* TitleBox(frmPlotOpt* d, int row) {
        return Child<QLineEdit>(d, QStringLiteral("txtDataTitle_%1").arg(row));
    }
    static QLineEdit* Box(frmPlotOpt* d, const char* name) { return Child<QLineEdit>(d, QLatin1String(name)); }
    static QCheckBox* Check(frmPlotOpt* d, const char* name) { return Child<QCheckBox>(d, QLatin1String(name)); }
    static void Press(frmPlotOpt* d, const char* name) { Child<QPushButton>(d, QLatin1String(name))->click(); }
    static void ChooseText(QComboBox* list, const QString& text) {
        // If the text is not in the list, ASSERT_GE records a fatal failure but leaves only this
        // helper. The calling test keeps running, so later checks may also fail.
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        Choose(list, index);
    }
    static void Type(QLineEdit* box, const QString& text) {
        // Selecting all first makes the insert replace the whole content of the box instead of
        // adding to it.
        box->selectAll();
        box->insert(text);
    }
    // Makes an axis Fixed and types its four boxes.
    static void FixAxis(frmPlotOpt* d, QChar axis, const char* min, const char* max, const char* inc,
                        bool log = false) {
        const QString a(axis);
        // The "_1" radio button is the Fixed choice for the axis. The scale test shows it enables
        // the min, max and increment boxes, while "_0" (Auto) disables them.
        Child<QRadioButton>(d, QStringLiteral("opt") + a + QStringLiteral("AutoSc_1"))->click();
        Type(Child<QLineEdit>(d, QStringLiteral("txt") + a + QStringLiteral("min")), QLatin1String(min));
        Type(Child<QLineEdit>(d, QStringLiteral("txt") + a + QStringLiteral("max")), QLatin1String(max));
        Type(Child<QLineEdit>(d, QStringLiteral("txt") + a + QStringLiteral("inc")), QLatin1String(inc));
        // setChecked sets the log state directly whatever it was before, whereas a click would
        // only toggle it.
        Child<QCheckBox>(d, QStringLiteral("cbx") + a + QStringLiteral("log"))->setChecked(log);
    }
};

}  // namespace

TEST_F(PlotOptionsTest, DataSourceListsFollowThePlotAndTier) {
    const QStringList basic = {QStringLiteral("<none>"), QStringLiteral("Current Data"),
                               QStringLiteral("Saved Results")};
    struct Case {
        const char* name;
        uint32_t code;
        int16_t tier;
        int16_t toolboxSeries;
        QStringList expected;
    };
    const Case cases[] = {
        {"deposition", kDeposition, 3, 0, basic},
        {"initial distribution, tier 2", kInitialDSD1, 2, 0, basic + QStringList{QStringLiteral("Dropsize Library Entry")}},
        {"initial distribution, tier 3", kInitialDSD1, 3, 0, basic + QStringList{QStringLiteral("Dropsize Library Entry")}},
        {"initial distribution, tier 1", kInitialDSD1, 1, 0, basic},
        {"composite distribution", 0x8012DC00, 3, 0, basic},
        {"plot not offered", kInitialDSD2, 1, 0, QStringList{QStringLiteral("<none>")}},
        {"toolbox plot",
         kDepositionAssessment,
         3,
         3,
         {QStringLiteral("<none>"), QStringLiteral("Toolbox Plot Data Column 0"),
          QStringLiteral("Toolbox Plot Data Column 1"), QStringLiteral("Toolbox Plot Data Column 2")}},
        {"toolbox plot without series", kDepositionAssessment, 3, 0, QStringList{QStringLiteral("<none>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UD.Tier = c.tier;
        UseSlots({0, 1});
        // The first Redim argument is the series count that the toolbox list reflects: 3 gives
        // three "Toolbox Plot Data Column" entries.
        ToolboxPlotData.Redim(c.toolboxSeries, 4, false);
        auto d = Open(c.code);
        // Every row is expected to offer the same list.
        for (int row = 0; row < kPlotSeriesCount; ++row) EXPECT_EQ(Items(Source(d.get(), row)), c.expected) << row;
        // The line style list does not depend on the plot code, so one row is checked for each
        // case.
        EXPECT_EQ(Items(Child<QComboBox>(d.get(), QStringLiteral("cboStyle_4"))),
                  (QStringList{QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dot"),
                               QStringLiteral("Dash-Dot"), QStringLiteral("Dash-Dot-Dot"),
                               QStringLiteral("Transparent"), QStringLiteral("Circles")}));
    }
}

TEST_F(PlotOptionsTest, ClearThenOkEmptiesEverySeriesAndRegenerates) {
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        // The stored form is "Current Data:" with a colon, while the list shows "Current Data"
        // without one, as the picked-source test confirms.
        SetDataSource(i, QStringLiteral("Current Data:"));
        SetDataTitle(i, QStringLiteral("Series %1").arg(i));
    }
    auto d = Open(kDeposition);
    Press(d.get(), "cmdClear");
    for (int row = 0; row < kPlotSeriesCount; ++row) {
        EXPECT_EQ(Source(d.get(), row)->currentText(), QStringLiteral("<none>"));
        EXPECT_TRUE(TitleBox(d.get(), row)->text().isEmpty());
    }
    // Clear changes only the dialog's widgets. The settings must still hold the old sources until
    // OK.
    EXPECT_TRUE(CurrentPlotSettings.DataSource[0] == QStringLiteral("Current Data:")) << "nothing before OK";
    Press(d.get(), "cmdOK");
    // Tag carries the outcome to the caller. "regen" means the series must be loaded again,
    // "replot" means only a redraw is needed, and an empty tag means nothing was taken.
    EXPECT_EQ(d->Tag(), QStringLiteral("regen"));
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        EXPECT_TRUE(CurrentPlotSettings.DataSource[i].isEmpty()) << i;
        EXPECT_TRUE(CurrentPlotSettings.DataTitle[i].isEmpty()) << i;
    }
    // Changed is -1 after any accepted change. A successful Save sets it to 0.
    EXPECT_EQ(CurrentPlotSettings.Changed, -1);
}

// Cancelling a file or library picker leaves the row on its previous source, and the list snaps
// back to it. OK still answers "regen".
TEST_F(PlotOptionsTest, ACancelledPickerKeepsTheSourceYetRegenerates) {
    struct Case {
        const char* entry;
        std::function<void()> cancel;  // answers the picker with a cancel
    };
    const Case cases[] = {
        {"Saved Results", [] { Script().answerFile(QString()); }},
        {"Dropsize Library Entry",
         [] {
             // The handler is queued before the choice, because choosing the entry opens the
             // library browser as a modal window and the handler runs on it there.
             WhenModal([](QWidget* browser) {
                 EXPECT_EQ(browser->objectName(), QStringLiteral("frmDropLib"));
                 Child<QPushButton>(browser, QStringLiteral("cmdCancel"))->click();
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The settings are reset and then given their defaults, which must give row 0 the source
        // "Current Data". The test expects that source to outlive the cancelled pick.
        CurrentPlotSettings = PlotSettings{};
        DefaultPlotSettings(CurrentPlotSettings);
        auto d = Open(kInitialDSD1);
        c.cancel();
        ChooseText(Source(d.get(), 0), QLatin1String(c.entry));
        EXPECT_EQ(Source(d.get(), 0)->currentText(), QStringLiteral("Current Data")) << "the list shows the source kept";
        EXPECT_EQ(TitleBox(d.get(), 0)->text(), QStringLiteral("Current Data"));
        Press(d.get(), "cmdOK");
        EXPECT_EQ(d->Tag(), QStringLiteral("regen"));
        EXPECT_EQ(CurrentPlotSettings.DataSource[0], QStringLiteral("Current Data"));
    }
}

TEST_F(PlotOptionsTest, PickedSourcesAreStoredAsChosen) {
    auto d = Open(kInitialDSD1);
    // A data file: its path as the dialog gave it, letter case and all.
    const QString path = QStringLiteral("/Field Trials/Run 7.TQ");
    Script().answerFile(path);
    ChooseText(Source(d.get(), 1), QStringLiteral("Saved Results"));
    // Exactly one prompt is recorded: an open-file request (not a save) with "tq" as default
    // extension and a pipe-separated filter with two pairs.
    ASSERT_EQ(Script().prompts().size(), 1);
    const FileRequest& request = Script().prompts()[0].file;
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.defaultExt, QStringLiteral("tq"));
    EXPECT_EQ(request.filter, QStringLiteral("All Files (*.*)|*.*|Data Files (*.tq)|*.tq"));
    EXPECT_EQ(request.selectedFilter, 1);
    // The title box takes the path exactly as the picker returned it. After OK the source becomes
    // "File: " plus that path.
    EXPECT_EQ(TitleBox(d.get(), 1)->text(), path);

    // A library spectrum: the browser's key.
    QString key;
    // The browser's OK accepts whichever entry it shows selected. The key is not known beforehand,
    // so it is read back from the title box.
    WhenModal([&](QWidget* browser) { Child<QPushButton>(browser, QStringLiteral("cmdOK"))->click(); });
    ChooseText(Source(d.get(), 2), QStringLiteral("Dropsize Library Entry"));
    key = TitleBox(d.get(), 2)->text();
    EXPECT_FALSE(key.isEmpty());

    // Current data and none.
    ChooseText(Source(d.get(), 3), QStringLiteral("Current Data"));
    EXPECT_EQ(TitleBox(d.get(), 3)->text(), QStringLiteral("Current Data"));

    Press(d.get(), "cmdOK");
    EXPECT_EQ(d->Tag(), QStringLiteral("regen"));
    // Each picked source is stored with its kind as a prefix ("File: ", "Lib: " or "Current
    // Data:"), while the title keeps the bare path or key.
    EXPECT_EQ(CurrentPlotSettings.DataSource[1], QStringLiteral("File: ") + path);
    EXPECT_EQ(CurrentPlotSettings.DataTitle[1], path);
    EXPECT_EQ(CurrentPlotSettings.DataSource[2], QStringLiteral("Lib: ") + key);
    EXPECT_EQ(CurrentPlotSettings.DataTitle[2], key);
    EXPECT_EQ(CurrentPlotSettings.DataSource[3], QStringLiteral("Current Data:"));
}

// A toolbox column is stored as "ToolboxData: " plus its index. When a column is picked, the row's
// title reverts to the stored one and discards what was typed.
TEST_F(PlotOptionsTest, ToolboxColumnsAreStoredAndShownAgain) {
    ToolboxPlotData.Redim(3, 4, false);
    SetDataSource(1, QStringLiteral("ToolboxData: 0"));
    SetDataTitle(1, QStringLiteral("Kept title"));
    {
        // This first dialog lives only inside this block, so it is destroyed before the dialog is
        // opened again.
        auto d = Open(kDepositionAssessment);
        TitleBox(d.get(), 1)->setText(QStringLiteral("Typed, not kept"));
        ChooseText(Source(d.get(), 1), QStringLiteral("Toolbox Plot Data Column 2"));
        // "Typed, not kept" was overwritten by the stored title "Kept title" when the column was
        // chosen.
        EXPECT_EQ(TitleBox(d.get(), 1)->text(), QStringLiteral("Kept title"));
        Press(d.get(), "cmdOK");
        EXPECT_EQ(d->Tag(), QStringLiteral("regen"));
    }
    EXPECT_EQ(CurrentPlotSettings.DataSource[1], QStringLiteral("ToolboxData: 2"));
    // Opened again, the row shows its own column.
    auto d = Open(kDepositionAssessment);
    // Reopened with "ToolboxData: 2", the row selects the third column entry.
    EXPECT_EQ(Source(d.get(), 1)->currentText(), QStringLiteral("Toolbox Plot Data Column 2"));
}

TEST_F(PlotOptionsTest, ASourceThePlotRefusesShowsNoneAndIsKept) {
    SetDataSource(2, QStringLiteral("Lib: Water, Nozzle, 0, 0, 3, 100"));
    SetDataTitle(2, QStringLiteral("A spectrum"));
    auto d = Open(kDeposition);
    EXPECT_EQ(Source(d.get(), 2)->currentText(), QStringLiteral("<none>"));
    Press(d.get(), "cmdOK");
    EXPECT_EQ(d->Tag(), QStringLiteral("replot"));
    EXPECT_EQ(CurrentPlotSettings.DataSource[2], QStringLiteral("Lib: Water, Nozzle, 0, 0, 3, 100"));
    EXPECT_EQ(CurrentPlotSettings.DataTitle[2], QStringLiteral("A spectrum"));
}

// OK answers "regen" only when a log box ends in a different state from the one it started in.
// Ticking and then unticking returns to the start, so it gives "replot", as does touching nothing.
TEST_F(PlotOptionsTest, OnlyALogStateThatDiffersRegenerates) {
    struct Case {
        const char* name;
        const char* box;
        int clicks;
        const char* tag;
    };
    const Case cases[] = {{"X ticked and unticked", "cbxXlog", 2, "replot"},
                          {"Y ticked and unticked", "cbxYlog", 2, "replot"},
                          {"X ticked", "cbxXlog", 1, "regen"},
                          {"Y ticked", "cbxYlog", 1, "regen"},
                          {"nothing touched", "cbxXgrid", 0, "replot"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Open(kDeposition);
        // Each click toggles the box, so two clicks bring it back to its starting state.
        for (int i = 0; i < c.clicks; ++i) Check(d.get(), c.box)->click();
        Press(d.get(), "cmdOK");
        EXPECT_EQ(d->Tag(), QLatin1String(c.tag));
        // A single tick leaves Xlog or Ylog stored as on, so both are reset to keep the next case
        // starting unlogged.
        CurrentPlotSettings.Xlog = CurrentPlotSettings.Ylog = 0;
    }
}

// The scale checks run on OK in a fixed order: X before Y, then limits equal, log limits, log
// increment and intervals. Each failing check adds one Critical message. "0 to 1000 by 0.5" makes
// 2000 intervals and is refused, while "by 1" makes 1000 and passes, so 1000 is allowed.
TEST_F(PlotOptionsTest, ScaleChecksInTheirOrder) {
    const QString different = QStringLiteral("Scale minimum and maximum must be different.");
    const QString logLimits = QStringLiteral("Zero or negative axis limits not allowed for log scales.");
    const QString logIncrement = QStringLiteral("Log scale increment must be an integer greater than 0.");
    const QString tooSmall = QStringLiteral("Scale increment is too small for the scale range.");
    struct Axis {
        const char* min;
        const char* max;
        const char* inc;
        bool log;
    };
    struct Case {
        const char* name;
        std::optional<Axis> x, y;
        QStringList messages;
    };
    // "minimum above maximum" passes with no message even on a log Y axis from 100 down to 1, so
    // reversed limits are accepted.
    const Case cases[] = {
        {"equal limits", Axis{"5", "5", "1", false}, {}, {different}},
        {"log from zero", Axis{"0", "10", "1", true}, {}, {logLimits}},
        {"equal X, log Y from zero", Axis{"5", "5", "1", false}, Axis{"0", "100", "1", true}, {different, logLimits}},
        {"all three at once", Axis{"0", "0", "0.5", true}, {}, {different, logLimits, logIncrement}},
        {"more than 1000 intervals", Axis{"0", "1000", "0.5", false}, {}, {tooSmall}},
        {"no increment", {}, Axis{"0", "10", "0", false}, {tooSmall}},
        {"1000 intervals", Axis{"0", "1000", "1", false}, {}, {}},
        {"minimum above maximum", Axis{"10", "1", "1", false}, Axis{"100", "1", "1", true}, {}},
        {"log increment cut to 2", Axis{"1", "1000", "2.7", true}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script().reset();
        const PlotSettings before = CurrentPlotSettings;
        auto d = Open(kDeposition);
        if (c.x) FixAxis(d.get(), QLatin1Char('X'), c.x->min, c.x->max, c.x->inc, c.x->log);
        if (c.y) FixAxis(d.get(), QLatin1Char('Y'), c.y->min, c.y->max, c.y->inc, c.y->log);
        // One OK answer is queued for each expected message, since each message waits for an
        // answer.
        for (int i = 0; i < c.messages.size(); ++i) Script().answer(MsgResult::OK);
        Press(d.get(), "cmdOK");
        EXPECT_EQ(Script().texts(), c.messages);
        for (const RecordedPrompt& p : Script().prompts()) EXPECT_EQ(p.icon, MsgIcon::Critical);
        if (c.messages.isEmpty()) {
            EXPECT_FALSE(d->Tag().isEmpty());
            EXPECT_FALSE(d->isVisible());
        } else {
            // The dialog stays with the user's entries; nothing is taken.
            EXPECT_TRUE(d->Tag().isEmpty());
            EXPECT_TRUE(d->isVisible());
            // After any failed check, the settings must equal the copy taken before the dialog
            // opened.
            EXPECT_EQ(CurrentPlotSettings, before);
        }
        // The settings are restored after every case, so a passing case's changes do not reach the
        // next case.
        CurrentPlotSettings = before;
    }
}

// A log increment keeps only its whole part: 2.7 becomes 2. An increment of 0.5 becomes 0, which
// triggers the integer message, and the working copy then holds 0 while the box still shows 0.5.
TEST_F(PlotOptionsTest, ALogIncrementIsCutToItsWholePart) {
    {
        auto d = Open(kDeposition);
        // A minimum of 0.001 is above zero, so the log limit check passes and only the increment
        // is cut.
        FixAxis(d.get(), QLatin1Char('Y'), "0.001", "10", "2.7", true);
        Press(d.get(), "cmdOK");
        EXPECT_EQ(CurrentPlotSettings.Yinc, 2.0f);
    }
    auto d = Open(kDeposition);
    FixAxis(d.get(), QLatin1Char('X'), "1", "100", "0.5", true);
    Script().answer(MsgResult::OK);
    Press(d.get(), "cmdOK");
    EXPECT_EQ(Script().texts(), QStringList{QStringLiteral("Log scale increment must be an integer greater than 0.")});
    EXPECT_EQ(d->WorkSettings().Xinc, 0.0f);
    EXPECT_EQ(Box(d.get(), "txtXinc")->text(), QStringLiteral("0.5")) << "the box as typed";
}

// The minor tick count is rounded to a whole number. As these cases show, halves go to the even
// neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Spaces and the exponent form "1e1" are
// accepted, and Ymin keeps the typed value as a float.
TEST_F(PlotOptionsTest, NumbersAsTyped) {
    struct Case {
        const char* typed;
        int16_t minorTics;
        float min;
    };
    const Case cases[] = {{"2.5", 2, 2.5f}, {"3.5", 4, 3.5f}, {"-2.5", -2, -2.5f}, {" 7 ", 7, 7}, {"1e1", 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto d = Open(kDeposition);
        Type(Box(d.get(), "txtXminorTics"), QLatin1String(c.typed));
        Type(Box(d.get(), "txtYmin"), QLatin1String(c.typed));
        Press(d.get(), "cmdOK");
        EXPECT_EQ(CurrentPlotSettings.XminorTics, c.minorTics);
        EXPECT_EQ(CurrentPlotSettings.Ymin, c.min);
    }
}

// Fixed enables the four scale boxes and their labels for its own axis only, and Auto disables
// them again.
TEST_F(PlotOptionsTest, FixedEnablesTheScaleBoxesAndAutoDisablesThem) {
    auto d = Open(kDeposition);
    const char* boxes[] = {"txtXmin", "txtXmax", "txtXinc", "txtXminorTics"};
    for (const char* b : boxes) EXPECT_FALSE(Box(d.get(), b)->isEnabled()) << b;
    EXPECT_FALSE(Child<QLabel>(d.get(), QStringLiteral("lblXmin"))->isEnabled());
    Child<QRadioButton>(d.get(), QStringLiteral("optXAutoSc_1"))->click();
    for (const char* b : boxes) EXPECT_TRUE(Box(d.get(), b)->isEnabled()) << b;
    EXPECT_TRUE(Child<QLabel>(d.get(), QStringLiteral("lblXmin"))->isEnabled());
    EXPECT_FALSE(Box(d.get(), "txtYmin")->isEnabled()) << "the other axis is left alone";
    Child<QRadioButton>(d.get(), QStringLiteral("optXAutoSc_0"))->click();
    for (const char* b : boxes) EXPECT_FALSE(Box(d.get(), b)->isEnabled()) << b;
}

// The colour and font pickers start from the current values. A cancelled picker changes nothing,
// and chosen values reach the settings only on OK, answered with "replot".
TEST_F(PlotOptionsTest, ColoursAndFontsStartFromTheSeriesAndGoInOnlyOnOk) {
    CurrentPlotSettings.XScaleFont.Transparent = 1;
    auto d = Open(kDeposition);
    auto* swatch = Child<QLabel>(d.get(), QStringLiteral("picColor_1"));
    // Cancelled: unchanged.
    Script().answerColor(false);
    QTest::mouseClick(swatch, Qt::LeftButton);
    Script().answerColor(true, 0x00FF00);
    QTest::mouseClick(swatch, Qt::LeftButton);
    ASSERT_EQ(Script().prompts().size(), 2);
    // The four prompts are, in order: cancelled colour, chosen colour, cancelled font and chosen
    // font. The colour preset is 255, the value DataColor[1] holds until OK.
    EXPECT_EQ(Script().prompts()[0].rgb, 255u) << "the dialog starts from the series colour";

    FontChoice font;
    font.family = QStringLiteral("Courier New");
    font.pointSize = 11;
    font.underline = true;
    font.color = 0xFF0000;
    Script().answerFont(false);
    Press(d.get(), "cmdXscaleFont");
    Script().answerFont(true, font);
    Press(d.get(), "cmdXscaleFont");
    ASSERT_EQ(Script().prompts().size(), 4);
    // Prompt 2 is the first font prompt, so it shows the preset the dialog built from XScaleFont.
    const FontChoice& preset = Script().prompts()[2].font;
    EXPECT_EQ(preset.family, QStringLiteral("Times New Roman"));
    EXPECT_EQ(preset.pointSize, 9.75);
    EXPECT_TRUE(preset.bold);
    EXPECT_EQ(preset.color, 0u);
    EXPECT_EQ(CurrentPlotSettings.DataColor[1], 255) << "nothing before OK";

    Press(d.get(), "cmdOK");
    const PlotSettings& s = CurrentPlotSettings;
    EXPECT_EQ(s.DataColor[1], 0x00FF00);
    EXPECT_EQ(s.XScaleFont.Name, QStringLiteral("Courier New"));
    EXPECT_EQ(s.XScaleFont.Size, 11.0f);
    // The chosen font sets no bold, so Bold is stored as 0. Underline true is stored as -1.
    EXPECT_EQ(s.XScaleFont.Bold, 0);
    EXPECT_EQ(s.XScaleFont.Underline, -1);
    EXPECT_EQ(s.XScaleFont.Color, 0xFF0000);
    // The font picker does not carry Transparent, so the 1 set before opening is kept.
    EXPECT_EQ(s.XScaleFont.Transparent, 1);
    EXPECT_EQ(d->Tag(), QStringLiteral("replot"));
}

TEST_F(PlotOptionsTest, DefaultsKeepTheTitlesCaptionAndHelp) {
    // SetupPlot fills the caption, help ID and titles for this plot, which Defaults must then
    // leave alone.
    ASSERT_TRUE(SetupPlot(MakePlotCode(kDeposition)));
    PlotSettings& s = CurrentPlotSettings;
    s.DataColor[1] = 0x123456;
    s.Legend.PosX = 2000;
    s.XScaleFont.Size = 20;
    s.RunTitle.Text = QStringLiteral("My run");
    const PlotSettings before = s;
    auto d = Open(kDeposition);
    Press(d.get(), "cmdDefaults");
    // Defaults, like Clear, changes only the dialog's working copy until OK.
    EXPECT_EQ(s, before) << "nothing before OK";
    Press(d.get(), "cmdOK");
    EXPECT_EQ(d->Tag(), QStringLiteral("regen"));
    EXPECT_EQ(s.Caption, before.Caption);
    EXPECT_EQ(s.HelpContextID, before.HelpContextID);
    EXPECT_EQ(s.RunTitle.Text, QStringLiteral("My run"));
    EXPECT_EQ(s.PlotTitle.Text, before.PlotTitle.Text);
    EXPECT_EQ(s.XTitle.Text, before.XTitle.Text);
    EXPECT_EQ(s.YTitle.Text, before.YTitle.Text);
    EXPECT_EQ(s.XUnits, before.XUnits);
    // Colours, legend position and fonts go back to their defaults: 0x123456 becomes 255, PosX
    // 2000 becomes 640, and size 20 becomes 9.75.
    EXPECT_EQ(s.DataColor[1], 255);
    EXPECT_EQ(s.Legend.PosX, 640);
    EXPECT_EQ(s.XScaleFont.Size, 9.75f);
    EXPECT_EQ(s.Changed, -1);
}

// Cancel, Escape and the close box each hide the dialog with an empty Tag. A Clear and a typed
// title made before leaving must not reach the settings.
TEST_F(PlotOptionsTest, CancelEscAndTheCloseBoxLeaveTheSettings) {
    const std::function<void(frmPlotOpt*)> leaves[] = {
        [](frmPlotOpt* d) { Press(d, "cmdCancel"); },
        [](frmPlotOpt* d) { QTest::keyClick(d, Qt::Key_Escape); },
        [](frmPlotOpt* d) { d->close(); },
    };
    for (const auto& leave : leaves) {
        const PlotSettings before = CurrentPlotSettings;
        auto d = Open(kDeposition);
        Press(d.get(), "cmdClear");
        Type(TitleBox(d.get(), 0), QStringLiteral("Lost"));
        leave(d.get());
        EXPECT_FALSE(d->isVisible());
        EXPECT_TRUE(d->Tag().isEmpty());
        EXPECT_EQ(CurrentPlotSettings, before);
    }
}

// Save also applies the dialog's entries and answers "replot". It sets Changed to 0 once the
// settings file has been written, and reading the file back gives the fixed X scale (Xauto 0) and
// the typed title.
TEST_F(PlotOptionsTest, SaveWritesTheSectionAndClearsTheChangedMark) {
    CurrentPlotSettings.Changed = -1;
    auto d = Open(kDeposition);
    FixAxis(d.get(), QLatin1Char('X'), "10", "500", "100");
    Type(TitleBox(d.get(), 0), QStringLiteral("Saved series"));
    Press(d.get(), "cmdSave");
    EXPECT_EQ(d->Tag(), QStringLiteral("replot"));
    EXPECT_EQ(CurrentPlotSettings.Changed, 0);
    PlotSettings read;
    LoadPlotSettings(read);
    EXPECT_EQ(read.Xmin, 10.0f);
    EXPECT_EQ(read.Xmax, 500.0f);
    EXPECT_EQ(read.Xauto, 0);
    EXPECT_EQ(read.DataTitle[0], QStringLiteral("Saved series"));
}

TEST_F(PlotOptionsTest, ASaveThatCannotWriteKeepsTheSettingsMarkedChanged) {
    // A folder where the settings file should be: it cannot be written.
    QFile::remove(SettingsFile());
    ASSERT_TRUE(QDir().mkpath(SettingsFile()));
    auto d = Open(kDeposition);
    Type(TitleBox(d.get(), 0), QStringLiteral("Not saved"));
    Script().answer(MsgResult::OK);
    Press(d.get(), "cmdSave");
    ASSERT_EQ(Script().texts().size(), 1);
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error writing file: "))) << Script().texts()[0].toStdString();
    // On a failed write, the entries are still taken and the dialog still closes with "replot",
    // but Changed stays -1 because nothing was saved.
    EXPECT_EQ(CurrentPlotSettings.Changed, -1);
    EXPECT_EQ(CurrentPlotSettings.DataTitle[0], QStringLiteral("Not saved"));
    EXPECT_EQ(d->Tag(), QStringLiteral("replot"));
    EXPECT_FALSE(d->isVisible());
    // The folder is removed so that later tests can write the settings file again.
    QDir().rmdir(SettingsFile());
}

// The plot window reads the dialog's answer. Cancel leaves its image as it was, "replot" redraws
// it, and "regen" also loads the series again. The window's image cache key shows whether it was
// drawn again.
TEST_F(PlotOptionsTest, ThePlotWindowRedrawsOrReloadsAsTheDialogSays) {
    ASSERT_TRUE(SetupPlot(MakePlotCode(kDeposition)));
    frmPlot w;
    w.show();
    auto* options = Child<QPushButton>(&w, QStringLiteral("cmdOptions"));

    // Cancel: the window is not told anything.
    qint64 drawn = w.Image().cacheKey();
    WhenModal([](QWidget* d) { Child<QPushButton>(d, QStringLiteral("cmdCancel"))->click(); });
    options->click();
    // An unchanged cache key means the window's image was not replaced.
    EXPECT_EQ(w.Image().cacheKey(), drawn);

    // OK after a new series title: drawn again with it.
    WhenModal([](QWidget* d) {
        auto* box = Child<QLineEdit>(d, QStringLiteral("txtDataTitle_0"));
        box->selectAll();
        box->insert(QStringLiteral("Renamed"));
        Child<QPushButton>(d, QStringLiteral("cmdOK"))->click();
    });
    options->click();
    EXPECT_NE(w.Image().cacheKey(), drawn);
    EXPECT_EQ(CurrentPlotSettings.DataTitle[0], QStringLiteral("Renamed"));
    // After a title-only change, series 0 still has its points, so the series were not emptied.
    EXPECT_GT(PlotCurves[0].NPts, 0);

    // Clear and OK: the series are loaded again, now none.
    WhenModal([](QWidget* d) {
        Child<QPushButton>(d, QStringLiteral("cmdClear"))->click();
        Child<QPushButton>(d, QStringLiteral("cmdOK"))->click();
    });
    options->click();
    // After Clear and OK, every series is loaded again with no source, so each one ends with zero
    // points.
    for (int i = 0; i < kPlotSeriesCount; ++i) EXPECT_EQ(PlotCurves[i].NPts, 0) << i;
    // With no series to show, the legend is hidden.
    EXPECT_TRUE(Child<QWidget>(&w, QStringLiteral("picLegend"))->isHidden());

    // A double-click on the plot area opens the options too.
    bool opened = false;
    WhenModal([&](QWidget* d) {
        opened = d->objectName() == QStringLiteral("frmPlotOpt");
        d->close();
    });
    // The point (300, 150) is inside the plot area, where a double-click must open the dialog,
    // named frmPlotOpt.
    QTest::mouseDClick(Child<QWidget>(&w, QStringLiteral("picArea")), Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_TRUE(opened);
}

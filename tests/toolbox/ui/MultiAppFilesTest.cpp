// What the multiple application tool shows and writes of its results: the
// plot series in display units, the wind rose, the export and the EXAMS file.
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "MultiAppFixture.h"
#include "core/platform/Cp1252.h"
#include "core/run/UnitsFactors.h"
#include "results/PlotCurves.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/LaptopPlotWindow.h"
#include "toolbox/ExamsFile.h"

namespace {

// Golden files are read from the fixtures folder named by the TOLMEX_FIXTURES definition.
QString Golden(const char* name) { return QDir(QStringLiteral(TOLMEX_FIXTURES)).filePath(QLatin1String(name)); }

}  // namespace

class MultiAppFilesTest : public MultiAppTest {
protected:
    // Each test gets three sampling distances with one controlled and one maximum value per
    // distance, and two events.
    void SetUp() override {
        MultiAppTest::SetUp();
        UD.Tier = 2;
        engine.sampling.x = {0, 10, 100};
        engine.sampling.controlled = {0.5f, 0.05f, 0.005f};
        engine.sampling.maximum = {0.8f, 0.08f, 0.008f};
        engine.sampling.events = 2;
    }
};

TEST_F(MultiAppFilesTest, ExamsFileAsGolden) {
    UD.Title = QStringLiteral("Golden file scenario, its title longer than the value column");
    // The names are set as fixed-width fields of kNameWidth, so the golden file shows how a long
    // name is written.
    SetFixed(UD.DSD[0].Name, QStringLiteral("Medium spray of forty characters, cut it"), kNameWidth);
    UD.DSD[0].NumDrop = 32;
    SetFixed(UD.SprayMaterial.Name, QStringLiteral("Water"), kNameWidth);
    UD.SprayMaterial.SprayVolumeRate = 20;
    UD.SprayMaterial.NonvolFrac = 0.25f;
    UD.SprayMaterial.ActiveFrac = 0.1f;
    UD.SprayMaterial.SGNonvol = 1.5f;
    SetFixed(UD.Aircraft.Name, QStringLiteral("Test Aircraft"), kNameWidth);
    UD.Nozzles.NumNozzles = 42;
    UD.Meteorology.Temperature = 18.5f;
    UD.Meteorology.Humidity = 62;
    UD.Control.ReleaseHeight = 3;
    UD.Control.SprayLines = 20;
    UD.Control.SwathWidthType = 0;
    UD.Control.SwathWidth = 18.288f;
    UD.Control.SwathDispType = 0;
    UD.Control.SwathDisp = 0.5f;
    RD.ModelVersion = 8.26f;
    RD.RunDate = QStringLiteral("03-14-2025");
    RD.RunTime = QStringLiteral("10:20:30");
    AppState.CurrentFile = QStringLiteral("/data/golden.tq");

    // Seven positions; one value pair and one row of seven depositions for each of the two events.
    engine.examsY = {0, 1, 2.5f, 10, 25.25f, 100, 795};
    engine.examsValues = {3, 12.5f};
    engine.examsDeps = {{0.5f, 0.25f, 0.125f, 0.01f, 0.001f, 1e-5f, 0},
                        {0.75f, 0.5f, 0.2f, 0.02f, 0.002f, 2.5e-5f, 1e-12f}};

    Open();
    Select("cboMonth_0", 3);
    Select("cboMonth_1", 8);
    Select("cboMaxWS", 8);
    C<QLineEdit>("txtEvents")->setText(QStringLiteral("2"));
    C<QLineEdit>("txtYears")->setText(QStringLiteral("30"));

    const QString path = files.filePath(QStringLiteral("exams.txt"));
    Script().answerFile(path);
    // Clears the recorded engine calls so Calls() lists only what the exams export caused.
    Forget();
    w->cmdExams_Click();  // its button is never shown
    // The gate ran the calculation; event 1 gives the positions, then each event.
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("tqsmin"), QStringLiteral("tqsmck"), QStringLiteral("tqsmrn"),
                                    QStringLiteral("tqsmpl"), QStringLiteral("tqsmex"),
                                    QStringLiteral("tqsmex"), QStringLiteral("tqsmex")}));
    // Event 1 is asked for twice, first for the positions and then for its own data, then event 2.
    EXPECT_EQ(engine.examsEvents, (std::vector<int32_t>{1, 1, 2}));

    const QByteArray written = ReadFileBytes(path);
    const QByteArray golden = ReadFileBytes(Golden("multiapp-exams.txt"));
    ASSERT_FALSE(golden.isEmpty());
    // The bytes must match exactly; on failure the written text is printed.
    EXPECT_EQ(written, golden) << written.toStdString();
    // No leftover file whose name starts with exams.txt. may be left beside the written file.
    EXPECT_FALSE(QDir(files.path()).entryList(QDir::Files).join(' ').contains(QStringLiteral("exams.txt.")));
}

TEST_F(MultiAppFilesTest, ExamsFileThatCannotBeWrittenIsReported) {
    Open();
    const QString path = files.filePath(QStringLiteral("no/such/folder/exams.txt"));
    Script().answerFile(path);
    Script().answer(MsgResult::OK);
    w->cmdExams_Click();
    ASSERT_EQ(Script().texts().size(), 1);
    // The message names the path and is followed by a carriage return; the prompt uses the
    // critical icon.
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error writing file: ") + path + QLatin1Char('\r')));
    EXPECT_EQ(Script().prompts().back().icon, MsgIcon::Critical);

    // A stopped or refused calculation writes nothing and asks for no file.
    engine.samplingCheck = {1, {}, QStringLiteral("Years")};
    C<QLineEdit>("txtYears")->setText(QStringLiteral("0"));
    Script().reset();
    Script().answer(MsgResult::OK);
    w->cmdExams_Click();
    EXPECT_EQ(Script().prompts().size(), 1);
    EXPECT_EQ(Script().prompts()[0].kind, QStringLiteral("msgbox"));
}

TEST(ExamsFileText, HeaderLinesAndTables) {
    // The value is right-aligned so the line ends at column 80: 12 label characters, 31 spaces to
    // column 43, 36 more, then the 1-character value.
    EXPECT_EQ(ExamsHeaderLine(QStringLiteral("Start Month:"), QStringLiteral("4")),
              QStringLiteral("Start Month:") + QString(30, ' ') + ' ' + QString(36, ' ') + '4');
    // Too long for its column: written whole.
    const QString longValue(40, 'x');
    // A value of 40 characters cannot fit its column, so it starts right at column 43 (6 + 37)
    // instead of being right-aligned.
    EXPECT_EQ(ExamsHeaderLine(QStringLiteral("Title:"), longValue), QStringLiteral("Title:") + QString(37, ' ') + longValue);

    // 7 positions: a line of five and a line of two; 10: two full lines.
    const float y[10] = {0, 1, 2.25f, 10, 1234.56f, 100, 795, 8, 9, 0.04f};
    const QString seven = ExamsPositions(7, y);
    QStringList lines = seven.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("             0.0             1.0             2.3            10.0          1234.6"));
    EXPECT_EQ(lines[2], QStringLiteral("           100.0           795.0"));
    EXPECT_EQ(lines[3], QString());
    lines = ExamsPositions(10, y).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2].size(), 80);

    // An event block is a line break, the event and its value in 16-character fields, then the
    // depositions two to a line in E format.
    const float dep[2] = {0.000123456f, -2};
    EXPECT_EQ(ExamsEventBlock(12, 4.5f, 2, dep).toStdString(),
              "\r\n              12    4.500000E+00\r\n    1.234560E-04    -2.000000E+00\r\n");
}

TEST(ExamsFileText, SwathTextsByType) {
    // System 1 writes metres; system 0 turns 20 m into 65.62 ft.
    SetUnitsSystem(1);
    ControlData c{};
    c.SwathWidth = 20;
    c.SwathDisp = 2;
    const struct {
        int16_t widthType, dispType;
        const char* width;
        const char* disp;
    } cases[] = {{0, 0, "20 m", "2 x Swath Width"},
                 {1, 1, "20 x Wingspan", "2 x Application Rate"},
                 {2, 2, "20 x Wingspan", "2 m"},
                 {3, 3, "", "Aircraft Centerline"},
                 {-1, 4, "", ""}};
    // Types 3 and above, and -1, have no width text and displacement type 4 has none; the rest
    // follow the table.
    for (const auto& k : cases) {
        c.SwathWidthType = k.widthType;
        c.SwathDispType = k.dispType;
        EXPECT_EQ(ExamsSwathWidthText(c), QLatin1String(k.width));
        EXPECT_EQ(ExamsSwathDisplacementText(c), QLatin1String(k.disp));
    }
    SetUnitsSystem(0);
    c.SwathWidthType = 0;
    EXPECT_EQ(ExamsSwathWidthText(c), QStringLiteral("65.62 ft"));
}

// Result plot, wind rose and export, in the English system with deposition in g/ha.
class MultiAppPlotTest : public MultiAppFilesTest {
protected:
    // Saves the current plot settings and resets them to defaults; TearDown restores them after
    // the base class's TearDown.
    void SetUp() override {
        MultiAppFilesTest::SetUp();
        UseUnits(0);
        Prefs.DepUnitsFraction = 0;
        Prefs.DepUnitsNum = 5;
        Prefs.DepUnitsDen = 5;
        m_settings = CurrentPlotSettings;
        DefaultPlotSettings(CurrentPlotSettings);
    }
    void TearDown() override {
        MultiAppFilesTest::TearDown();
        CurrentPlotSettings = m_settings;
    }
    PlotSettings m_settings;
    // The plot window's curves and legend titles, read while it is open.
    struct Shown {
        bool plot = false;
        std::vector<PlotCurve> curves;
        QStringList titles;
        QString plotTitle;
    };
    // While the plot is open it reads up to five series, stopping at the first empty data source;
    // a screenshot is saved only if the window could be resized.
    Shown PlotOf(const char* button, const char* screenshot = nullptr) {
        Shown s;
        WhenModal([&](QWidget* modal) {
            s.plot = modal->objectName() == QStringLiteral("frmPlot");
            s.plotTitle = CurrentPlotSettings.PlotTitle.Text;
            if (screenshot && ResizeToLaptop(modal)) SaveScreenshot(modal, screenshot);
            for (int k = 0; k < 5 && !GetDataSource(k).isEmpty(); ++k) {
                s.curves.push_back(PlotCurves[static_cast<size_t>(k)]);
                s.titles << GetDataTitle(k);
            }
            static_cast<QDialog*>(modal)->reject();
        });
        Button(button)->click();
        return s;
    }
};

TEST_F(MultiAppPlotTest, ResultSeriesInDisplayUnitsAfterTheGate) {
    const float f = DepUnitsFactor();
    // A factor other than 1 ensures that scaled and raw values cannot pass the comparison by
    // chance.
    ASSERT_NE(f, 1.0f);
    // A source of the user's own, checked again after the plot to show that it was restored.
    SetDataSource(0, QStringLiteral("File: own.tq"));
    Open();
    Forget();
    const Shown s = PlotOf("cmdPlot", "multiapp-result-plot.png");
    EXPECT_TRUE(s.plot);
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("tqsmin"), QStringLiteral("tqsmck"), QStringLiteral("tqsmrn"),
                              QStringLiteral("tqsmpl")})) << "the gate calculated";
    EXPECT_EQ(s.titles, (QStringList{QStringLiteral("Controlled Sample"), QStringLiteral("Maximum Deposition")}));
    ASSERT_EQ(s.curves.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        const std::vector<float>& y = k == 0 ? engine.sampling.controlled : engine.sampling.maximum;
        ASSERT_EQ(s.curves[k].NPts, 3) << k;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(s.curves[k].X[i], ToUserUnits(engine.sampling.x[i], 2)) << "feet";
            EXPECT_FLOAT_EQ(s.curves[k].Y[i], f * y[i]);
        }
    }
    EXPECT_EQ(GetDataSource(0), QStringLiteral("File: own.tq")) << "the user's series are back";
}

TEST_F(MultiAppPlotTest, WindRoseInMilesPerHourWithoutACalculation) {
    Open();
    Forget();
    Select("cboFieldDir", Combo("cboFieldDir")->findText(QStringLiteral("40")));
    Shown s = PlotOf("cmdPlotWindRose", "multiapp-wind-rose.png");
    EXPECT_TRUE(s.plot);
    // No check, plot or init call means the wind rose is drawn without running a calculation.
    EXPECT_TRUE(Calls().filter(QRegularExpression(QStringLiteral("^tq(smck|smpl|init)$"))).isEmpty()) << Calls().join(' ').toStdString();
    EXPECT_EQ(s.titles, (QStringList{QStringLiteral("90th Percentile"), QStringLiteral("70th Percentile"),
                                     QStringLiteral("50th Percentile"), QStringLiteral("30th Percentile"),
                                     QStringLiteral("10th Percentile")}));
    ASSERT_EQ(s.curves.size(), 5u);
    // 37 points cover 0 to 360 deg in 10 deg steps, and each percentile lies at or below the one
    // before it.
    ASSERT_EQ(s.curves[0].NPts, 37);
    bool spread = false;
    for (int i = 0; i < 37; ++i) {
        for (size_t k = 1; k < 5; ++k) EXPECT_GE(s.curves[k - 1].Y[i], s.curves[k].Y[i]) << "90th first; point " << i;
        spread = spread || s.curves[0].Y[i] > s.curves[4].Y[i];
    }
    EXPECT_TRUE(spread) << "the library location's speeds differ";

    // User-defined: all wind in the 5 m/s class, spread over 4.5 to 5.5 m/s:
    // the percentiles 4.6 to 5.4 m/s in every direction, in mph.
    C<QRadioButton>("optType_0")->click();
    QByteArray text = "20 50\r\n";
    for (int speed = 1; speed <= 5; ++speed) {
        text += QByteArray::number(speed);
        // 36 directions of 0.0277778 each sum to about 1, all in the speed-5 row.
        for (int j = 0; j < 36; ++j) text += speed == 5 ? " 0.0277778" : " 0";
        text += "\r\n";
    }
    Import(WindFile(text));
    Forget();
    s = PlotOf("cmdPlotWindRose");
    EXPECT_TRUE(Calls().filter(QRegularExpression(QStringLiteral("^tq(smck|smpl|init)$"))).isEmpty());
    ASSERT_EQ(s.curves.size(), 5u);
    // 5.4 m/s × 2.23694 = 12.0795 mph for the 90th percentile, falling 0.2 m/s (0.4474 mph) per
    // series down to 4.6 m/s.
    const float mph[5] = {12.0795f, 11.6321f, 11.1847f, 10.7374f, 10.2899f};
    for (size_t k = 0; k < 5; ++k) {
        ASSERT_EQ(s.curves[k].NPts, 37);
        for (int i = 0; i < 37; ++i) EXPECT_NEAR(s.curves[k].Y[i], mph[k], 2e-3f) << k << " at " << i;
    }
    EXPECT_FLOAT_EQ(s.curves[0].X[0], 0.0f);
    EXPECT_FLOAT_EQ(s.curves[0].X[36], 360.0f);
}

// With no direction to the sensitive area the engine turns every wind of
// the library's table towards the area (the safe assumption): the rose is
// one spike at 180 deg, and its title says so. A direction, or a user wind
// file, is plotted as it is, without the note.
TEST_F(MultiAppPlotTest, TheWindRoseSaysWhenEveryWindIsTurnedTowardsTheArea) {
    const QString note =
        QStringLiteral("Direction None: all winds taken as blowing towards the area");
    struct Case {
        const char* what;
        bool userFile;
        const char* direction;
        bool noted;
        const char* screenshot;
    };
    // Only the library wind with no direction carries the note; a direction or a user file does
    // not.
    const Case cases[] = {
        {"library, no direction", false, "None", true, "multiapp-wind-rose-none.png"},
        {"library, 40 deg", false, "40", false, nullptr},
        {"library, 360 deg", false, "360", false, nullptr},
        {"user file, no direction", true, "None", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        if (c.userFile) {
            C<QRadioButton>("optType_0")->click();
            Import(WindFile(WindText(5)));
        }
        Select("cboFieldDir", Combo("cboFieldDir")->findText(QLatin1String(c.direction)));
        const Shown s = PlotOf("cmdPlotWindRose", c.screenshot);
        ASSERT_TRUE(s.plot);
        EXPECT_EQ(s.plotTitle.contains(note), c.noted) << s.plotTitle.toStdString();
        EXPECT_TRUE(s.plotTitle.startsWith(QStringLiteral("MAA Wind Rose")));
        // The directions with any wind.
        ASSERT_EQ(s.curves.size(), 5u);
        int windy = 0;
        // Counts the directions where the 90th percentile has any wind.
        for (int i = 0; i < s.curves[0].NPts; ++i) windy += s.curves[0].Y[static_cast<size_t>(i)] > 0;
        if (c.noted) {
            EXPECT_EQ(windy, 1);
            // Index 18 of the 10 deg steps is 180 deg.
            EXPECT_GT(s.curves[0].Y[18], 0.0f) << "at 180 deg";
        } else {
            EXPECT_GT(windy, 1);
        }
        // Deleted so the next case opens a fresh window.
        delete w.data();
    }
}

// The export receives both series in display units, with the plot title and units set for it,
// after the gate runs the calculation.
TEST_F(MultiAppPlotTest, ExportHandsTheResultSeriesToTheExportWindow) {
    const float f = DepUnitsFactor();
    Open();
    Forget();
    bool seen = false;
    WhenModal([&](QWidget* modal) {
        seen = modal->objectName() == QStringLiteral("frmExportToolbox");
        const ToolboxSeriesData& d = ToolboxPlotData;
        ASSERT_EQ(d.NSeries, 2);
        ASSERT_EQ(d.NPts[0], 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(d.X[static_cast<size_t>(i)], ToUserUnits(engine.sampling.x[static_cast<size_t>(i)], 2));
            // Series 1 is the maximum deposition, scaled by the deposition factor.
            EXPECT_FLOAT_EQ(ToolboxPlotData.YAt(i, 1), f * engine.sampling.maximum[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(CurrentPlotSettings.PlotTitle.Text,
                  QStringLiteral("Multiple Application Assessment for ") + w->GetLocationName());
        EXPECT_EQ(CurrentPlotSettings.XUnits, QStringLiteral(" (ft)"));
        static_cast<QDialog*>(modal)->reject();
    });
    Button("cmdExport")->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Calls(), (QStringList{QStringLiteral("tqsmin"), QStringLiteral("tqsmck"), QStringLiteral("tqsmrn"),
                              QStringLiteral("tqsmpl")})) << "the gate calculated";
}

// The drop size editor with its own model windows: the Parametric command,
// the nozzle-model dialog and the rotary atomizer dialog, driven through
// their controls as the user meets them.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <functional>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/text/Format.h"
#include "engine/EngineApi.h"
#include "inputs/equipment/ui/DropDistFixture.h"
#include "mainwin/ScenarioFields.h"
#include "results/InputSummary.h"

namespace {

// The scripted model answers: a sequence of (status, text, category,
// count) for tqvosk and tqrot alike.
struct Reply {
    int32_t status;
    const char* text = "";
    int32_t category = -1;
    int32_t count = 0;
};
std::vector<Reply> g_replies;
size_t g_calls = 0;

void Answer(int32_t* category, int32_t* count, float* diameters, float* fractions, int32_t* status, float* limits,
            char* text, int32_t* textLength) {
    const Reply& r = g_replies[std::min(g_calls++, g_replies.size() - 1)];
    *status = r.status;
    std::fill(limits, limits + 3, 0.0f);
    std::memset(text, ' ', 40);
    std::memcpy(text, r.text, std::strlen(r.text));
    *textLength = static_cast<int32_t>(std::strlen(r.text));
    *category = r.category;
    *count = r.count;
    for (int k = 0; k < r.count; ++k) {
        diameters[k] = 25.0f * (k + 1);
        fractions[k] = 1.0f / r.count;
    }
}

void ScriptedModel(uint8_t*, int32_t*, int32_t* state, int32_t* category, int32_t* count, float* diameters,
                   float* fractions, int32_t* status, float* limits, char* text, int32_t* textLength) {
    Answer(category, count, diameters, fractions, status, limits, text, textLength);
    ++*state;
}

QAbstractButton* Press(QWidget* w, const char* name) {
    auto* b = Child<QAbstractButton>(w, QLatin1String(name));
    b->click();
    return b;
}

}  // namespace

class DropModelsInEditorTest : public DropDistTest {
protected:
    void SetUp() override {
        DropDistTest::SetUp();
        SetDropSizeModelWindows(StandardDropSizeModelWindows());
        library.addARSNozzle(0, QStringLiteral("Listed Nozzle"), 0, QStringLiteral("Orifice:"), QString(), {4, 8}, 2,
                             1, QStringLiteral("Nozzle Angle:"), QString(), {0, 45}, 2);
        m_buffer = VoskModelBuffer;
    }
    void TearDown() override {
        SetEngine(nullptr);
        VoskModelBuffer = m_buffer;
        DropDistTest::TearDown();
    }
    void UseScriptedModels(std::vector<Reply> replies) {
        m_fake = LinkedEngine();
        m_fake.tqvosk = &ScriptedModel;
        m_fake.tqrot = &ScriptedModel;
        SetEngine(&m_fake);
        g_replies = std::move(replies);
        g_calls = 0;
    }

private:
    EngineApi m_fake{};
    VoskModelData m_buffer;
};

TEST_F(DropModelsInEditorTest, TheModelSourcesAndParametricAreAlive) {
    auto form = Open();
    for (int i : {5, 6}) EXPECT_TRUE(Option(form.get(), i)->isEnabled()) << i;
    EXPECT_TRUE(Button(form.get(), "cmdParametric")->isEnabled());
}

// Parametric replaces the grid and names it by its parameters; the source
// stays the user's.
TEST_F(DropModelsInEditorTest, ParametricFillsTheGrid) {
    UD.Tier = 3;
    auto form = Open();
    const QStringList before = Column(form.get(), 1, 3);

    WhenModal([](QWidget* d) { Press(d, "cmdCancel"); });
    Press(form.get(), "cmdParametric");
    EXPECT_EQ(Column(form.get(), 1, 3), before);

    WhenModal([](QWidget* d) {
        Child<QLineEdit>(d, QStringLiteral("txtVMD"))->setText(QStringLiteral("300"));
        Child<QLineEdit>(d, QStringLiteral("txtRelSpan"))->setText(QStringLiteral("1.1"));
        Press(d, "optSprayType_2");
        Press(d, "cmdOK");
    });
    Press(form.get(), "cmdParametric");
    EXPECT_NE(Column(form.get(), 1, 3), before);
    EXPECT_FALSE(form->Grid()->TextMatrix(20, 1).isEmpty()) << "the fitted distribution has many classes";
    EXPECT_NEAR(LeadingNumber(Text(form.get(), "lblVMD")), 300, 3);
    EXPECT_NEAR(LeadingNumber(Text(form.get(), "lblRelSpan")), 1.1, 0.011);
    EXPECT_EQ(Text(form.get(), "txtName"), QStringLiteral("Parametric: Dv0.5 300 \u00B5m, span 1.1"));
    EXPECT_EQ(Checked(form.get()), 2);
    SaveScreenshot(form.get(), "drop-size-editor-parametric.png");
}

// A classification brings the category and its name; classes are named by
// the model; a failed run leaves the editor as it was.
TEST_F(DropModelsInEditorTest, TheNozzleModelAnswersIntoTheEditor) {
    struct Case {
        const char* name;
        std::vector<Reply> replies;
        bool confirmed;
        const char* nameAfter;
        QStringList diameters;
    };
    const Case cases[] = {
        {"classification", {{0, "", 1}}, true, "Fine", {"50", "100", "200", "400", ""}},
        {"distribution", {{0, "", -1, 2}}, true, "Nozzle model: Listed Nozzle, 4.14 bar", {"25", "50", "", "", ""}},
        {"failed run, then Cancel", {{4, "No spectrum"}}, false, "Mine", {"101.23", "202.35", "404.57", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseScriptedModels(c.replies);
        if (!c.confirmed) Script().answer(MsgResult::OK);
        auto form = Open();
        WhenModal([&c](QWidget* d) {
            Press(d, "cmdOK");
            if (!c.confirmed) {
                EXPECT_TRUE(d->isVisible()) << "the dialog stays for another try";
                Press(d, "cmdCancel");
            }
        });
        Option(form.get(), 5)->click();
        EXPECT_EQ(Checked(form.get()), c.confirmed ? 5 : 2);
        EXPECT_EQ(Text(form.get(), "txtName"), QString::fromUtf8(c.nameAfter));
        EXPECT_EQ(Column(form.get(), 1, 5), c.diameters);
        if (!c.confirmed) {
            EXPECT_EQ(Script().texts(), QStringList{"Error! No spectrum"});
        }
        Script().reset();
    }
}

// The rotary dialog's answer reaches the grid; the editor's Cancel leaves
// the scenario's rotary inputs as they were.
TEST_F(DropModelsInEditorTest, TheRotaryDialogAnswersIntoTheEditor) {
    UD.RotaryAtomizer[0].AtomizerIndex = 1;
    UD.RotaryAtomizer[0].SprayMaterialIndex = 3;
    UD.RotaryAtomizer[0].BladeAngle = 30;
    UD.RotaryAtomizer[0].BladeRPM = 0;
    UD.RotaryAtomizer[0].DropDistributionType = 1;
    UD.Nozzles.NumNozzles = 4;
    UD.SprayMaterial.RateUnits = 1;
    UD.SprayMaterial.SprayVolumeRate = 20;
    const UserData before = UD;
    UseScriptedModels({{5, "Rotation rate estimated at 8500 rpm"}, {0, "", -1, 3}});
    Script().answer(MsgResult::OK);

    auto form = Open();
    WhenModal([](QWidget* d) {
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtFlowRate"))->text(), QStringLiteral("5"));
        EXPECT_TRUE(Child<QLineEdit>(d, QStringLiteral("txtBladeRPM"))->text().isEmpty());
        Child<QLineEdit>(d, QStringLiteral("txtBladeAngle"))->setText(QStringLiteral("40"));
        SaveScreenshot(d, "rotary-atomizer-from-editor.png");
        Press(d, "cmdOK");
    });
    Option(form.get(), 6)->click();
    EXPECT_EQ(Script().texts(), QStringList{"Rotation rate estimated at 8500 rpm"});
    EXPECT_EQ(Checked(form.get()), 6);
    EXPECT_EQ(Column(form.get(), 1, 4), (QStringList{"25", "50", "75", ""}));
    EXPECT_EQ(Text(form.get(), "txtName"), QStringLiteral("Rotary AU5000, Foray 76B neat"));
    EXPECT_EQ(form->RotaryWorking.BladeAngle, 40.0f);
    EXPECT_EQ(form->RotaryWorking.Flowrate, 5.0f);

    Press(form.get(), "cmdCancel");
    EXPECT_TRUE(UD == before);
}

// The rotary inputs as a new scenario has them, for every atomizer and the
// materials it takes, in the default aerial scenario and in a ground boom
// run (the guide's: 15 gal/ac over a 40 ft boom of 24 nozzles, the default
// aircraft still named): the shipped engine warns of no range, only of its
// estimate, and that sentence is ended.
TEST_F(DropModelsInEditorTest, TheDefaultRotaryEntriesRaiseNoRangeWarning) {
    struct Scenario {
        const char* what;
        std::function<void(UserData&)> set;
    };
    const Scenario scenarios[] = {
        {"the default aerial scenario", [](UserData&) {}},
        {"a ground boom",
         [](UserData& u) {
             u.ApplicationMethod = 1;
             u.SprayMaterial.RateUnits = 0;
             u.SprayMaterial.SprayVolumeRate = 140.31f;  // 15 gal/ac
             u.Control.SwathWidthType = 0;
             u.Control.SwathWidth = 12.192f;  // 40 ft
             u.Nozzles.NumNozzles = 24;
         }},
    };
    const std::pair<int16_t, int16_t> pairs[] = {{0, 0}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}};
    for (const Scenario& sc : scenarios) {
        for (auto [atomizer, material] : pairs) {
            SCOPED_TRACE(std::string(sc.what) + ", atomizer " + std::to_string(atomizer) + ", material " +
                         std::to_string(material));
            InitUserData(UD);
            sc.set(UD);
            UD.RotaryAtomizer[0].AtomizerIndex = atomizer;
            UD.RotaryAtomizer[0].SprayMaterialIndex = material;
            for (int i = 0; i < 5; ++i) Script().answer(MsgResult::Yes);

            auto form = Open();
            WhenModal([](QWidget* d) { Press(d, "cmdOK"); });
            Option(form.get(), 6)->click();
            const QStringList texts = Script().texts();
            for (const QString& t : texts) {
                EXPECT_FALSE(t.contains(QStringLiteral("limits")) || t.contains(QStringLiteral("range")))
                    << t.toStdString();
            }
            EXPECT_TRUE(texts.contains(
                QStringLiteral("Warning! Physics-based estimate, not calibrated.\rContinue with calculations?")))
                << texts.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Checked(form.get()), 6) << "the model gave its spectrum";
            Press(form.get(), "cmdCancel");
            Script().reset();
        }
    }
}

// The shipped engine's rotary model: its estimate warning answered Yes, the
// spectrum fills the grid with its Dv0.5 and span, and the editor's OK makes
// it the slot's classes, which a run takes.
TEST_F(DropModelsInEditorTest, TheShippedRotaryModelFillsTheGrid) {
    RotaryAtomizerData& rotary = UD.RotaryAtomizer[0];
    rotary.AtomizerIndex = 1;
    rotary.SprayMaterialIndex = 0;
    rotary.BladeAngle = 50;
    rotary.BladeRPM = 6000;
    rotary.DropDistributionType = 1;
    UD.Aircraft.TypSpeed = 55;
    UD.Nozzles.NumNozzles = 4;
    UD.SprayMaterial.RateUnits = 1;
    UD.SprayMaterial.SprayVolumeRate = 20;  // 5 L/min through each
    Script().answer(MsgResult::Yes);

    auto form = Open();
    WhenModal([](QWidget* d) { Press(d, "cmdOK"); });
    Option(form.get(), 6)->click();
    EXPECT_EQ(Script().texts(),
              QStringList{"Warning! Physics-based estimate, not calibrated.\rContinue with calculations?"});
    EXPECT_EQ(Checked(form.get()), 6);
    bool ok = false;
    const double dv05 = Text(form.get(), "lblVMD").toDouble(&ok);
    ASSERT_TRUE(ok) << Text(form.get(), "lblVMD").toStdString();
    EXPECT_GT(dv05, 40);
    EXPECT_LT(dv05, 600);
    const double span = Text(form.get(), "lblRelSpan").toDouble(&ok);
    ASSERT_TRUE(ok);
    EXPECT_NEAR(span, 1.74, 0.1) << "the model's spread, as the grid's classes give it";
    SaveScreenshot(form.get(), "drop-size-editor-rotary.png");
    Press(form.get(), "cmdOK");

    const DropSizeData& slot = UD.DSD[0];
    EXPECT_EQ(slot.Source, 6);
    ASSERT_GE(slot.NumDrop, 2);
    double total = 0;
    for (int i = 0; i < slot.NumDrop; ++i) total += slot.Frac[i];
    EXPECT_NEAR(total, 1.0, 1e-4);
    EXPECT_EQ(UD.RotaryAtomizer[0].BladeRPM, 6000.0f);
    EXPECT_EQ(UD.RotaryAtomizer[0].Flowrate, 5.0f);
}

// An answer the dialog does not know ends the run; Cancel then gives the
// editor its former source back.
TEST_F(DropModelsInEditorTest, AnUnknownRotaryStatusEndsTheRun) {
    UseScriptedModels({{7, "What?"}});
    Script().answer(MsgResult::OK);
    UD.RotaryAtomizer[0].BladeAngle = 30;
    auto form = Open();
    WhenModal([](QWidget* d) {
        Press(d, "cmdOK");
        EXPECT_TRUE(d->isVisible());
        Press(d, "cmdCancel");
    });
    Option(form.get(), 6)->click();
    EXPECT_EQ(Script().texts(), QStringList{"Unexpected error level from tqrot."});
    EXPECT_EQ(Checked(form.get()), 2);
    EXPECT_EQ(Column(form.get(), 1, 2), (QStringList{"101.23", "202.35"}));
}

// The shipped library and engine: a nozzle at the centre of its model's
// ranges is classified, and the category's classes and name fill the
// editor.
TEST_F(DropModelsInEditorTest, TheShippedNozzleModelClassifies) {
    const QString previous = AppState.LibraryPath;
    AppState.LibraryPath = TempProgramFolder::BuildFolder() + QStringLiteral("/tolmex.db");
    UseUnits(0);
    UD.Tier = 3;
    UD.Aircraft.TypSpeed = 67.056f;  // 150 mph
    VoskModelData& model = UD.VoskModel[0];
    model = VoskModelData{};
    model.NozzleIndex = 0;
    model.Orifice = 15;
    model.NozzleAngle = 45;
    model.Pressure = 4.13685f;  // 60 psi
    {
        auto form = Open();
        WhenModal([](QWidget* d) {
            EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("cboOrifice"))->currentText(), QStringLiteral("15.000"));
            SaveScreenshot(d, "drop-vosk.png");
            Press(d, "cmdOK");
        });
        Option(form.get(), 5)->click();
        EXPECT_EQ(Checked(form.get()), 5);
        EXPECT_FALSE(Text(form.get(), "txtName").isEmpty());
        EXPECT_NE(Text(form.get(), "txtName"), QStringLiteral("Mine"));
        EXPECT_FALSE(form->Grid()->TextMatrix(10, 1).isEmpty());
        SaveScreenshot(form.get(), "drop-size-editor-nozzle-model.png");
        Press(form.get(), "cmdOK");
    }
    EXPECT_EQ(UD.DSD[0].Source, 5);
    EXPECT_EQ(UD.VoskModel[0].NameLength, 20);  // "CP-11TT 40° Flat Fan"
    AppState.LibraryPath = previous;
}

// A spectrum a model computed is named by what made it, in place of the
// category chosen before; a reference spectrum keeps its own name. The
// name is what OK stores, what the main window and the input summary show
// and what the data file keeps.
TEST_F(DropModelsInEditorTest, AComputedSpectrumIsNamedByWhatMadeIt) {
    UD.Tier = 3;
    UD.RotaryAtomizer[0].AtomizerIndex = 1;
    UD.RotaryAtomizer[0].SprayMaterialIndex = 2;
    UD.RotaryAtomizer[0].BladeAngle = 30;
    UD.Nozzles.NumNozzles = 4;
    UD.SprayMaterial.RateUnits = 1;
    UD.SprayMaterial.SprayVolumeRate = 20;
    const UserData start = UD;
    struct Case {
        const char* source;
        std::vector<Reply> replies;
        std::function<void(frmDropDist*)> choose;
        int16_t storedSource;
        const char* name;
    };
    const auto model = [](int option) {
        return [option](frmDropDist* form) {
            WhenModal([](QWidget* d) { Press(d, "cmdOK"); });
            Option(form, option)->click();
        };
    };
    const Case cases[] = {
        {"rotary atomizer", {{0, "", -1, 3}}, model(6), 6, "Rotary AU5000, Water with 0.25% Hasten\u00AE"},
        {"nozzle model", {{0, "", -1, 2}}, model(5), 5, "Nozzle model: Listed Nozzle, 4.14 bar"},
        {"parametric",
         {},
         [](frmDropDist* form) {
             Option(form, 2)->click();
             WhenModal([](QWidget* d) {
                 Child<QLineEdit>(d, QStringLiteral("txtVMD"))->setText(QStringLiteral("114"));
                 Child<QLineEdit>(d, QStringLiteral("txtRelSpan"))->setText(QStringLiteral("1.3"));
                 Press(d, "optSprayType_2");
                 Press(d, "cmdOK");
             });
             Press(form, "cmdParametric");
         },
         2, "Parametric: Dv0.5 114 \u00B5m, span 1.3"},
        {"rotary classification", {{0, "", 0}}, model(6), 6, "Very Fine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        UD = start;
        // The slot holds a reference category, chosen before.
        DropSizeData& slot = UD.DSD[0];
        slot.Source = 0;
        SetFixed(slot.Name, QStringLiteral("Fine"), kNameWidth);
        slot.NameLength = 4;
        UseScriptedModels(c.replies);
        {
            auto form = Open();
            ASSERT_EQ(Text(form.get(), "txtName"), QStringLiteral("Fine"));
            c.choose(form.get());
            EXPECT_EQ(Text(form.get(), "txtName"), QString::fromUtf8(c.name));
            Press(form.get(), "cmdOK");
        }
        const QString name = QString::fromUtf8(c.name);
        ASSERT_LE(name.size(), kNameWidth);
        EXPECT_EQ(slot.Source, c.storedSource);
        EXPECT_EQ(slot.Name, name.leftJustified(kNameWidth, QLatin1Char(' ')));
        EXPECT_EQ(slot.NameLength, name.size());
        // The main window's summary and the input summary's drop size block.
        EXPECT_TRUE(DropSizeDescription(slot).startsWith(name + QStringLiteral(" (")));
        QString line;
        ReportTextLine(line, QStringLiteral("Name"), name);
        const QString report = BuildInputSummary();
        const qsizetype block = report.indexOf(QStringLiteral("--Drop Size Distribution--"));
        ASSERT_GE(block, 0);
        EXPECT_EQ(report.indexOf(line, block), report.indexOf(QStringLiteral("\r\n"), block) + 2);
        // The data file keeps it.
        const QString path = folder.file(QStringLiteral("named.tq"));
        ASSERT_TRUE(WriteDataFile(path, UD, RD, false));
        UserData read;
        ResultData results;
        ASSERT_TRUE(ReadDataFile(path, read, results, false));
        EXPECT_EQ(read.DSD[0].Name, slot.Name);
        EXPECT_EQ(read.DSD[0].NameLength, slot.NameLength);
        Script().reset();
    }
}

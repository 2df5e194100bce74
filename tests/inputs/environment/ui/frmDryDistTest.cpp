#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "core/platform/AppState.h"
#include "core/text/Format.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "inputs/environment/ui/frmDryDist.h"
#include "inputs/equipment/ui/DistributionGrid.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

const QString kNote = QStringLiteral(
    "The engineering approach implemented in this feature is based on previous published work but has not been "
    "validated in this context.");

QLineEdit* Box(QWidget* w, const char* name) { return Child<QLineEdit>(w, QLatin1String(name)); }
QString Label(QWidget* w, const char* name) { return Child<QLabel>(w, QLatin1String(name))->text(); }
void Press(QWidget* w, const char* name) { Child<QAbstractButton>(w, QLatin1String(name))->click(); }

}  // namespace

// A dry scenario: a venturi spreader with values of more digits than
// shown, and a reference category in slot 0.
class DryDistTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        UD.ApplicationType = 1;
        DrySpreaderData& d = UD.DrySpreader;
        d.SpreaderType = 0;
        d.Sphericity = 0.873456f;
        d.ExitWidth = 4.123456f;
        d.ExitAngle = 31.23456f;
        d.ExitSpeed = 10.54321f;
        d.DiscRadius = 0.3512345f;
        d.DiscRPM = 512.3456f;
        d.SwingDistance = 6.054321f;
        UD.Aircraft.BoomVert = -0.5f;
        UD.Aircraft.BoomFwd = 0.3048f;
        DropSizeData& s = UD.DSD[0];
        s.Source = 0;
        s.Category = 7;
        SetFixed(s.Name, QStringLiteral("Granules"), kNameWidth);
        s.NameLength = 8;
        s.NumDrop = 3;
        s.Diam = {};
        s.Frac = {};
        s.Diam[0] = 250.1234f;
        s.Diam[1] = 500.2345f;
        s.Diam[2] = 1000.345f;
        s.Frac[0] = 0.2123456f;
        s.Frac[1] = 0.5654321f;
        s.Frac[2] = 0.2222223f;
    }

    std::unique_ptr<frmDryDist> Open() {
        auto form = std::make_unique<frmDryDist>();
        form->DataToForm(0);
        return form;
    }
    static QStringList Column(frmDryDist* form, int col, int rows) {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << form->Grid()->TextMatrix(r, col);
        return out;
    }
    // OK with the note answered.
    static void Confirm(QWidget* form) {
        Script().answer(MsgResult::OK);
        Press(form, "cmdOK");
    }
};

TEST_F(DryDistTest, ShowsTheSpreaderTheLocationAndTheParticles) {
    struct Case {
        int16_t system;
        QStringList boxes;  // width, angle, speed, hub, rpm, length
        const char *vert, *fwd, *length, *speed;
    };
    const Case cases[] = {
        {1, {"4.12", "31.23", "10.54", "0.3512", "512.35", "6.05"}, "-0.5", "0.3048", "m", "m/s"},
        {0, {"13.53", "31.23", "23.58", "1.15", "512.35", "19.86"}, "-1.64", "1", "ft", "mph"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        UseUnits(c.system);
        auto form = Open();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Dry Delivery Details"));
        EXPECT_EQ(Box(form.get(), "txtName")->text(), QStringLiteral("Granules"));
        EXPECT_EQ(Box(form.get(), "txtSphericity")->text(), QStringLiteral("0.8735"));
        int i = 0;
        for (const char* name : {"txtWidth", "txtAngle", "txtVelocity", "txtHub", "txtRPM", "txtLength"})
            EXPECT_EQ(Box(form.get(), name)->text(), c.boxes[i++]) << name;
        for (const char* name : {"lblWidthUnits", "lblHubUnits", "lblLengthUnits", "lblBoomVertUnits", "lblBoomFwdUnits"})
            EXPECT_EQ(Label(form.get(), name), QLatin1String(c.length)) << name;
        EXPECT_EQ(Label(form.get(), "lblVelocityUnits"), QLatin1String(c.speed));
        EXPECT_EQ(Label(form.get(), "lblBoomVert"), QLatin1String(c.vert));
        EXPECT_EQ(Label(form.get(), "lblBoomFwd"), QLatin1String(c.fwd));
        EXPECT_TRUE(Child<QRadioButton>(form.get(), QStringLiteral("optDryType_0"))->isChecked());
        EXPECT_EQ(Column(form.get(), 1, 4), (QStringList{"250.12", "500.23", "1000.34", ""}));
        EXPECT_FALSE(Label(form.get(), "lblVMD").isEmpty());
        // No sources, no interpolation, no fill.
        for (const char* name : {"cmdInterpolate", "cmdParametric", "optDistType_2", "cmdUserLibAdd"})
            EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
        EXPECT_TRUE(Child<QWidget>(form.get(), QStringLiteral("cmdImport"))->isEnabled());
        if (c.system == 0) SaveScreenshot(form.get(), "dry-delivery.png");
    }
}

// Each spreader enables its own values only; OK stores them all, the
// other spreaders' too.
TEST_F(DryDistTest, TheSpreaderTypeChoosesWhatCanBeEdited) {
    const char* const fields[3][3] = {{"txtWidth", "txtAngle", "txtVelocity"}, {"txtHub", "txtRPM", nullptr},
                                      {"txtLength", nullptr, nullptr}};
    auto form = Open();
    Box(form.get(), "txtWidth")->setText(QStringLiteral("5"));
    Box(form.get(), "txtSphericity")->setText(QStringLiteral("0.9"));
    for (int type : {1, 2, 0, 1}) {
        SCOPED_TRACE(type);
        Press(form.get(), QStringLiteral("optDryType_%1").arg(type).toUtf8().constData());
        for (int t = 0; t < 3; ++t) {
            for (const char* name : fields[t]) {
                if (name) {
                    EXPECT_EQ(Box(form.get(), name)->isEnabled(), t == type) << name;
                }
            }
        }
        EXPECT_EQ(Child<QLabel>(form.get(), QStringLiteral("lblWidthUnits"))->isEnabled(), type == 0);
        EXPECT_EQ(Child<QLabel>(form.get(), QStringLiteral("lblHub"))->isEnabled(), type == 1);
    }
    Confirm(form.get());
    const DrySpreaderData& d = UD.DrySpreader;
    EXPECT_EQ(d.SpreaderType, 1);
    EXPECT_EQ(d.Sphericity, 0.9f);
    EXPECT_EQ(d.ExitWidth, 5.0f);
    // Shown and not edited: kept to the bit.
    EXPECT_EQ(d.ExitAngle, 31.23456f);
    EXPECT_EQ(d.ExitSpeed, 10.54321f);
    EXPECT_EQ(d.DiscRadius, 0.3512345f);
    EXPECT_EQ(d.DiscRPM, 512.3456f);
    EXPECT_EQ(d.SwingDistance, 6.054321f);
    EXPECT_EQ(AppState.DataChanged, -1);
}

TEST_F(DryDistTest, TheNoteComesBeforeEveryOkUnlessSuppressed) {
    for (int16_t suppress : {0, -1, 0}) {
        SCOPED_TRACE(suppress);
        Prefs.SuppressModelFeatureWarnings = suppress;
        Script().reset();
        RD.Valid = -1;
        auto form = Open();
        if (suppress != -1) Script().answer(MsgResult::OK);
        Press(form.get(), "cmdOK");
        if (suppress == -1) {
            EXPECT_TRUE(Script().prompts().isEmpty());
        } else {
            ASSERT_EQ(Script().prompts().size(), 1);
            EXPECT_EQ(Script().prompts()[0].text, kNote);
            EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Information);
            EXPECT_EQ(Script().prompts()[0].buttons, MsgButtons::OK);
        }
        EXPECT_EQ(form->result(), QDialog::Accepted);
        EXPECT_EQ(RD.Valid, 0);
    }
}

// OK makes the slot the user's own table and keeps its category; the
// name and classes as the user left them.
TEST_F(DryDistTest, OkStoresAUserDefinedSlot) {
    const DropSizeData before = UD.DSD[0];
    {
        auto form = Open();
        Confirm(form.get());
    }
    DropSizeData expected = before;
    expected.Source = 2;
    EXPECT_TRUE(UD.DSD[0] == expected) << "without an edit only the source changes";

    auto form = Open();
    Box(form.get(), "txtName")->setText(QStringLiteral("Coarse sand   "));
    form->Grid()->SetCurrentCell(2, 1);
    Press(form.get(), "cmdDelete");
    Confirm(form.get());
    const DropSizeData& d = UD.DSD[0];
    EXPECT_EQ(d.Source, 2);
    EXPECT_EQ(d.Category, 7);
    EXPECT_EQ(d.Name, FixedText(QStringLiteral("Coarse sand"), kNameWidth));
    EXPECT_EQ(d.NameLength, 11);
    EXPECT_EQ(d.NumDrop, 2);
    EXPECT_EQ(d.Diam[1], 1000.345f);
    EXPECT_EQ(d.Diam[2], 0.0f);
    EXPECT_EQ(d.Frac[2], 0.0f);
}

TEST_F(DryDistTest, CancelStoresNothing) {
    const UserData before = UD;
    auto form = Open();
    Box(form.get(), "txtName")->setText(QStringLiteral("Other"));
    Press(form.get(), "optDryType_2");
    Box(form.get(), "txtLength")->setText(QStringLiteral("9"));
    Press(form.get(), "cmdCancel");
    EXPECT_TRUE(Script().prompts().isEmpty());
    EXPECT_TRUE(UD == before);
    EXPECT_EQ(AppState.DataChanged, 0);
}

// Particle fractions are percentages once the largest exceeds 1.0.
TEST_F(DryDistTest, ImportTakesPercentagesAboveOne) {
    struct Case {
        const char* file;
        QStringList fractions;
    };
    const Case cases[] = {
        {"largest-1.0.txt", {"0", "1", "0.05", ""}},
        {"largest-1.01.txt", {"0.002", "0.0101", "0.005", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto form = Open();
        Script().answerFile(QStringLiteral(TOLMEX_FIXTURES "/dsd/") + QLatin1String(c.file));
        Press(form.get(), "cmdImport");
        EXPECT_EQ(Column(form.get(), 1, 4), (QStringList{"50", "100", "200", ""}));
        EXPECT_EQ(Column(form.get(), 2, 4), c.fractions);
        EXPECT_EQ(Box(form.get(), "txtName")->text(), QStringLiteral("Granules"));
    }
}

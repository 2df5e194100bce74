/*
 * Drives the aircraft library browser against a library of six aircraft and checks what it
 * displays and what it writes back. Each test builds a frmAircraftLib and calls SelectTable with
 * "Aircraft" to load the rows. It then drives the form through named children with Choose and
 * Click and reads labels with Shown. An editor built by StandIn is the target: SetTarget links it,
 * and OK copies the selected row into its text boxes and wing type list, while Cancel, the close
 * box and a refused OK leave it as it was. Pick runs the same dialog modally, and WhenModal
 * scripts the clicks.
 */
#include <QSqlQuery>

#include "core/library/Library.h"
#include "libraries/ui/frmAircraftLib.h"
#include "libraries/ui/BrowserTest.h"
#include "support/QtPrinters.h"
#include "support/TempProgramFolder.h"

namespace {

// The aircraft editor's boxes the browser writes.
const QStringList kEditorBoxes = {
    "txtName",    "txtSemiSpan",   "txtTypSpeed",   "txtBiplSep",  "txtWeight",   "txtPlanArea",
    "txtPropRPM", "txtPropRad",    "txtEngVert",    "txtEngFwd",   "txtNumEng",   "txtEngHoriz_0",
    "txtEngHoriz_1", "txtWingVert", "txtBoomVert",  "txtBoomFwd"};

// What a helicopter's display hides (caption, value and unit label).
const QStringList kFixedWingOnly = {
    "lblPropRadCaption", "lblPropRad", "lblPropRadUnits", "lblBiplSepCaption", "lblBiplSep", "lblBiplSepUnits",
    "lblPlanAreaCaption", "lblPlanArea", "lblPlanAreaUnits", "lblNumEngCaption", "lblNumEng",
    "lblEngVertCaption", "lblEngVert", "lblEngVertUnits", "lblEngFwdCaption", "lblEngFwd", "lblEngFwdUnits",
    "lblEngHorizCaption", "lblEngHoriz_0", "lblEngHoriz_1", "lblEngHorizUnits",
    "lblWingVertCaption", "lblWingVert", "lblWingVertUnits"};
// Labels that stay visible for both wing types. The semispan and RPM captions are absent because a
// helicopter relabels them rather than hiding them.
const QStringList kAlwaysShown = {"lblName", "lblWingType", "lblSemiSpan", "lblWeight", "lblTypSpeed", "lblPropRPM",
                                  "lblBoomVertCaption", "lblBoomVert", "lblBoomFwdCaption", "lblBoomFwd"};

// isVisibleTo(form) asks whether the widget would show if the form did, so these checks hold on a
// form that was never shown.
bool Visible(QWidget* form, const QString& name) { return Child<QWidget>(form, name)->isVisibleTo(form); }

}  // namespace

// The default library's Air Tractor AT-401 and five more: a helicopter,
// two aircraft of one name, one whose engine positions field is empty and
// one of a type the editor does not know.
class AircraftLibTest : public ScenarioTest {
protected:
    // Rows are added after the base setup, so they follow the AT-401 in the order the filter list
    // and the position label use.
    void SetUp() override {
        ScenarioTest::SetUp();
        TestLibrary::Aircraft h;
        h.name = QStringLiteral("Heli One");
        // The filters count type 4 as a helicopter. Aircraft whose type is left unset fall under
        // "(Any Fixed Wing)".
        h.type = 4;
        h.semiSpan = 5.5;
        h.typSpeed = 20.1168;
        h.weight = 1338;
        h.propRPM = 370;
        h.propRad = 0.3;
        h.engVert = 0.5;
        h.engFwd = 0.25;
        h.numEng = 1;
        // The two values feed lblEngHoriz_0 and lblEngHoriz_1, and after OK they feed
        // txtEngHoriz_0 and txtEngHoriz_1.
        h.engHoriz = {1.5f, -1.5f};
        h.wingVert = 0.2;
        h.boomVert = -1.2;
        h.boomFwd = 0.4;
        library.addAircraft(h);
        TestLibrary::Aircraft t;
        t.name = QStringLiteral("Twin");
        t.semiSpan = 6;
        t.engHoriz = {0, 0};
        library.addAircraft(t);
        // The same name is added a second time with a different semispan, so the filter checks can
        // tell the two "Twin" rows apart (6 and 7).
        t.semiSpan = 7;
        library.addAircraft(t);
        TestLibrary::Aircraft e;
        e.name = QStringLiteral("No Engines");
        e.engHoriz = {};  // a field of one byte: no values
        library.addAircraft(e);
        TestLibrary::Aircraft o;
        o.name = QStringLiteral("Odd");
        // Type 5 matches neither wing filter and appears only under "(Any)" or its own name.
        o.type = 5;
        o.engHoriz = {0, 0};
        library.addAircraft(o);
    }
};

TEST_F(AircraftLibTest, TheFilterListAndTheWingTypes) {
    frmAircraftLib form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Aircraft Library"));
    EXPECT_EQ(form.Tag(), QStringLiteral("False"));
    form.SelectTable(QStringLiteral("Aircraft"));
    // Three "(Any ...)" entries come first, then one entry per row in table order, with duplicate
    // names kept.
    EXPECT_EQ(Entries(&form, "cboFilter_0"),
              (QStringList{"(Any)", "(Any Fixed Wing)", "(Any Helicopter)", "Air Tractor AT-401", "Heli One", "Twin",
                           "Twin", "No Engines", "Odd"}));
    // Six rows in all, with the first one selected.
    EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of 6 matches"));
    EXPECT_EQ(Shown(&form, "lblWingType"), QStringLiteral("Fixed-wing"));

    // Each expected row is the lblName and lblSemiSpan texts joined by "|". Unset semispans show
    // as 0.
    struct Case { const char* choice; QStringList rows; };
    const Case cases[] = {
        {"(Any Fixed Wing)", {"Air Tractor AT-401|7.62", "Twin|6", "Twin|7", "No Engines|0"}},
        {"(Any Helicopter)", {"Heli One|5.5"}},
        {"Twin", {"Twin|6", "Twin|7"}},  // both rows of the name
        {"(Any)",
         {"Air Tractor AT-401|7.62", "Heli One|5.5", "Twin|6", "Twin|7", "No Engines|0", "Odd|0"}},
    };
    for (const Case& c : cases) {
        // Picking a name selects every row with that name, so "Twin" gives "1 of 2 matches".
        Choose(&form, "cboFilter_0", QLatin1String(c.choice));
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of %1 matches").arg(c.rows.size())) << c.choice;
        EXPECT_EQ(SetRows(&form, {"lblName", "lblSemiSpan"}), c.rows) << c.choice;
    }
    // No filter choice, even one with a single match, raises a message.
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(AircraftLibTest, AHelicopterShowsRotorCaptionsAndHidesTheFixedWingRows) {
    frmAircraftLib form;
    form.SelectTable(QStringLiteral("Aircraft"));
    // Fixed-wing state: the semispan and propeller captions, with every label in both lists
    // visible.
    auto expectFixedWing = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Shown(&form, "lblSemiSpanCaption"), QStringLiteral("Semispan:"));
        EXPECT_EQ(Shown(&form, "lblPropRPMCaption"), QStringLiteral("Propeller RPM:"));
        for (const QString& n : kFixedWingOnly + kAlwaysShown) EXPECT_TRUE(Visible(&form, n)) << n.toStdString();
    };
    expectFixedWing("at the start");

    // Heli One is the only helicopter, so this filter also displays it.
    Choose(&form, "cboFilter_0", QStringLiteral("(Any Helicopter)"));
    EXPECT_EQ(Shown(&form, "lblWingType"), QStringLiteral("Helicopter"));
    EXPECT_EQ(Shown(&form, "lblSemiSpanCaption"), QStringLiteral("Rotor Radius:"));
    EXPECT_EQ(Shown(&form, "lblPropRPMCaption"), QStringLiteral("Rotor RPM:"));
    for (const QString& n : kFixedWingOnly) EXPECT_FALSE(Visible(&form, n)) << n.toStdString();
    for (const QString& n : kAlwaysShown) EXPECT_TRUE(Visible(&form, n)) << n.toStdString();

    // A type the editor does not know leaves the display as it was.
    Choose(&form, "cboFilter_0", QStringLiteral("Odd"));
    // The name label changes, but the wing type label and the hidden rows keep the helicopter
    // state from the previous row.
    EXPECT_EQ(Shown(&form, "lblName"), QStringLiteral("Odd"));
    EXPECT_EQ(Shown(&form, "lblWingType"), QStringLiteral("Helicopter"));
    EXPECT_FALSE(Visible(&form, QStringLiteral("lblPropRad")));

    // Moving to a known fixed-wing type restores every caption and row.
    Choose(&form, "cboFilter_0", QStringLiteral("Air Tractor AT-401"));
    EXPECT_EQ(Shown(&form, "lblWingType"), QStringLiteral("Fixed-wing"));
    expectFixedWing("after a fixed-wing aircraft");
}

TEST_F(AircraftLibTest, OkOnAHelicopterWritesEveryEditorBox) {
    struct Case {
        int16_t system;
        QStringList values;  // kEditorBoxes in order
        QStringList units;   // length, area, speed, weight
    };
    // In system 1 the stored values appear with two decimals, so 20.1168 becomes 20.12. System 0
    // gives converted figures under the ft, ft², mph and lbs labels. Fields left unset show 0.
    const Case cases[] = {
        {1,
         {"Heli One", "5.5", "20.12", "0", "1338", "0", "370", "0.3", "0.5", "0.25", "1", "1.5", "-1.5", "0.2", "-1.2",
          "0.4"},
         {"m", "m²", "m/s", "kg"}},
        {0,
         {"Heli One", "18.04", "45", "0", "2950.96", "0", "370", "0.9842", "1.64", "0.8202", "1", "4.92", "-4.92",
          "0.6562", "-3.94", "1.31"},
         {"ft", "ft²", "mph", "lbs"}},
    };
    for (const Case& c : cases) {
        UseUnits(c.system);
        // A fresh editor and form are built for each case, after the unit system is chosen.
        auto editor = StandIn(kEditorBoxes, {QStringLiteral("cboWingType")});
        frmAircraftLib form;
        form.SetTarget(editor.get());
        form.SelectTable(QStringLiteral("Aircraft"));
        Choose(&form, "cboFilter_0", QStringLiteral("(Any Helicopter)"));
        EXPECT_EQ(Shown(&form, "lblSemiSpan"), c.values[1]);
        EXPECT_EQ(Shown(&form, "lblWeight"), c.values[4]);
        EXPECT_EQ(Shown(&form, "lblEngHoriz_1"), c.values[12]) << "hidden boxes are filled too";
        EXPECT_EQ(Shown(&form, "lblSemiSpanUnits"), c.units[0]);
        EXPECT_EQ(Shown(&form, "lblPlanAreaUnits"), c.units[1]);
        EXPECT_EQ(Shown(&form, "lblTypSpeedUnits"), c.units[2]);
        EXPECT_EQ(Shown(&form, "lblWeightUnits"), c.units[3]);
        // The boom offsets use the length unit, the same label as the semispan.
        EXPECT_EQ(Shown(&form, "lblBoomFwdUnits"), c.units[0]);
        Click(&form, "cmdOK");
        EXPECT_EQ(form.Tag(), QStringLiteral("True"));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        for (int i = 0; i < kEditorBoxes.size(); ++i)
            EXPECT_EQ(Child<QLineEdit>(editor.get(), kEditorBoxes[i])->text(), c.values[i]) << kEditorBoxes[i].toStdString();
        // A helicopter selects entry 1 of the editor's wing type list.
        EXPECT_EQ(Child<QComboBox>(editor.get(), QStringLiteral("cboWingType"))->currentIndex(), 1);
    }
    EXPECT_TRUE(Script().prompts().isEmpty());
}

TEST_F(AircraftLibTest, AnEmptyEngineFieldGivesZeroAndAnUnknownTypeLeavesTheWingList) {
    auto editor = StandIn(kEditorBoxes, {QStringLiteral("cboWingType")});
    // The list is set to entry 1 first, so the fixed-wing row must visibly move it back to 0.
    Child<QComboBox>(editor.get(), QStringLiteral("cboWingType"))->setCurrentIndex(1);
    frmAircraftLib form;
    form.SetTarget(editor.get());
    form.SelectTable(QStringLiteral("Aircraft"));
    Choose(&form, "cboFilter_0", QStringLiteral("No Engines"));
    // An empty engine field still fills both position labels, with 0 each.
    EXPECT_EQ(Shown(&form, "lblEngHoriz_0"), QStringLiteral("0"));
    EXPECT_EQ(Shown(&form, "lblEngHoriz_1"), QStringLiteral("0"));
    Click(&form, "cmdOK");
    EXPECT_EQ(Child<QLineEdit>(editor.get(), QStringLiteral("txtEngHoriz_0"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLineEdit>(editor.get(), QStringLiteral("txtEngHoriz_1"))->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QComboBox>(editor.get(), QStringLiteral("cboWingType"))->currentIndex(), 0);

    // A second form writes into the same editor, whose list is now at 0. Type 5 has no matching
    // entry, so the list stays at 0 while the name is still written.
    frmAircraftLib odd;
    odd.SetTarget(editor.get());
    odd.SelectTable(QStringLiteral("Aircraft"));
    Choose(&odd, "cboFilter_0", QStringLiteral("Odd"));
    Click(&odd, "cmdOK");
    EXPECT_EQ(Child<QLineEdit>(editor.get(), QStringLiteral("txtName"))->text(), QStringLiteral("Odd"));
    EXPECT_EQ(Child<QComboBox>(editor.get(), QStringLiteral("cboWingType"))->currentIndex(), 0)
        << "type 5 has no entry to select";
}

TEST_F(AircraftLibTest, CancelAndTheCloseBoxLeaveTheEditorAlone) {
    const std::function<void(QWidget*)> ways[] = {
        [](QWidget* w) {
            // Next moves the selection off the first row before leaving, so the test also shows
            // that a changed selection is discarded.
            Click(w, "cmdNext");
            Click(w, "cmdCancel");
        },
        [](QWidget* w) {
            Click(w, "cmdNext");
            w->close();
        },
    };
    for (const auto& way : ways) {
        auto editor = StandIn(kEditorBoxes, {QStringLiteral("cboWingType")});
        WhenModal(way);
        // Pick reports false when the dialog ends without OK. Every box keeps the "untouched" text
        // that StandIn put in it.
        EXPECT_FALSE(frmAircraftLib::Pick(editor.get()));
        for (const QString& b : kEditorBoxes)
            EXPECT_EQ(Child<QLineEdit>(editor.get(), b)->text(), QStringLiteral("untouched")) << b.toStdString();
        EXPECT_EQ(Child<QComboBox>(editor.get(), QStringLiteral("cboWingType"))->currentIndex(), 0);
    }
    // The same Next followed by OK does write. Next from the AT-401 lands on Heli One, the second
    // row.
    auto editor = StandIn(kEditorBoxes, {QStringLiteral("cboWingType")});
    WhenModal([](QWidget* w) {
        Click(w, "cmdNext");
        Click(w, "cmdOK");
    });
    EXPECT_TRUE(frmAircraftLib::Pick(editor.get()));
    EXPECT_EQ(Child<QLineEdit>(editor.get(), QStringLiteral("txtName"))->text(), QStringLiteral("Heli One"));
}

TEST_F(AircraftLibTest, AnEmptySetShowsNothingAndRefusesOk) {
    // While bare exists, the Aircraft table it holds has no rows.
    TestLibrary bare(QStringList{QStringLiteral("Aircraft")});
    auto editor = StandIn(kEditorBoxes, {QStringLiteral("cboWingType")});
    frmAircraftLib form;
    form.SetTarget(editor.get());
    form.SelectTable(QStringLiteral("Aircraft"));
    EXPECT_TRUE(Script().prompts().isEmpty()) << "no message for an empty set";
    EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("0 of 0 matches"));
    // With no row, the wing type label is blank and the display stays in its fixed-wing layout.
    EXPECT_EQ(Shown(&form, "lblWingType"), QString());
    EXPECT_EQ(Shown(&form, "lblSemiSpanCaption"), QStringLiteral("Semispan:"));
    for (const QString& n : kFixedWingOnly) EXPECT_TRUE(Visible(&form, n)) << n.toStdString();
    // The form is shown so that its staying visible after the refused OK proves something.
    form.show();
    // This queues the answer to the error box that OK raises.
    Script().answer(MsgResult::OK);
    Click(&form, "cmdOK");
    ExpectLastMessage(QStringLiteral("No library entry has been selected."), MsgIcon::Critical);
    EXPECT_TRUE(form.isVisible());
    // Tag stays "False" and the editor keeps its text, so a refused OK writes nothing.
    EXPECT_EQ(form.Tag(), QStringLiteral("False"));
    EXPECT_EQ(Child<QLineEdit>(editor.get(), QStringLiteral("txtName"))->text(), QStringLiteral("untouched"));
}

TEST_F(AircraftLibTest, TheShippedLibrary) {
    // The shipped database is copied into a temporary program folder, and the library path is
    // pointed at the copy.
    TempProgramFolder folder(QStringList{QStringLiteral("tolmex.db")});
    const QString kept = AppState.LibraryPath;
    AppState.LibraryPath = folder.file(QStringLiteral("tolmex.db"));
    int rows = 0;
    {
        // The row count is read straight from the table and the connection is closed when this
        // block ends, before the form opens the library.
        Database db;
        ASSERT_TRUE(db.open(AppState.LibraryPath, true));
        QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM Aircraft"), db.db());
        ASSERT_TRUE(q.next());
        rows = q.value(0).toInt();
    }
    ASSERT_GT(rows, 0);
    {
        frmAircraftLib form;
        form.SelectTable(QStringLiteral("Aircraft"));
        // Three "(Any ...)" entries plus one per table row.
        EXPECT_EQ(Entries(&form, "cboFilter_0").size(), 3 + rows);
        EXPECT_EQ(Shown(&form, "lblPosition"), QStringLiteral("1 of %1 matches").arg(rows));
        EXPECT_FALSE(Shown(&form, "lblName").isEmpty());
        // Screenshots are saved for the first row and for the first helicopter.
        SaveScreenshot(&form, "aircraft-library.png");
        Choose(&form, "cboFilter_0", QStringLiteral("(Any Helicopter)"));
        EXPECT_EQ(Shown(&form, "lblWingType"), QStringLiteral("Helicopter"));
        SaveScreenshot(&form, "aircraft-library-helicopter.png");
    }
    // The path is restored so that later tests read their own library again.
    AppState.LibraryPath = kept;
}

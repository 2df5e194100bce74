/*
 * Builds a frmMain window whose tab control SSTab1 holds the two pages handed to RegressionTabs,
 * and adds the Toolbox actions a run switches on and off. The tests then drive the tabs as a user
 * would: clicking radio buttons, choosing combo entries through Pick, typing into line edits and
 * clicking buttons. Message boxes go through Script(), which each test answers in advance and
 * reads back afterwards. Run outcomes are checked in RD, UD, Prefs and AppState and through the
 * runCompleted signal. The save tests use WhenModal to work the save dialog while its modal loop
 * runs.
 */
#include "mainwin/ui/RegressionTabs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "mainwin/EmpiricalRun.h"
#include "mainwin/ui/frmSaveEquation.h"
#include "support/ScriptedPrompts.h"
#include "support/VarnoltFixture.h"
#include "support/Widgets.h"

namespace {

// Message texts that several tests compare whole against what Script() recorded: kFirstChoose when
// a dataset list is used before a dataset option is chosen, kIncomplete when a run lacks the
// chosen equation's parameters, and kDone after a run succeeds.
const QString kFirstChoose = QStringLiteral("First choose AAFC or SDTF");
const QString kIncomplete = QStringLiteral("Before running the equation, complete selection of all parameters.");
const QString kDone = QStringLiteral("Calculation results now available.");
// Object names of the Toolbox actions the constructor adds to the window. After an established run
// only mnuTBStream is expected enabled; after a custom run none is.
const char* const kToolboxItems[] = {"mnuTBGaussian", "mnuTBMultiApp",      "mnuTBSBStats",
                                     "mnuTBSprayBlockDetails", "mnuTBTrajDetails", "mnuTBStream"};

// Returns every entry of the list in order, not just the current text, so a test can compare the
// full set of offered choices.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Picks the item with that text from the list, as a click on it does.
void Pick(QComboBox* box, const QString& text) {
    // findText matches the whole text exactly. A missing entry throws, so the test stops with the
    // box's name instead of going on to select index -1.
    const int i = box->findText(text);
    if (i < 0) throw std::runtime_error(box->objectName().toStdString() + " lists no " + text.toStdString());
    box->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, because Qt sends that signal only for user
    // choices. The signal is raised by hand so the handlers a real click reaches are reached here
    // too.
    Q_EMIT box->activated(i);
}

// The main window's tab control with the two regression pages, and the
// Toolbox items a run disables.
class RegressionTabsTest : public ::testing::Test {
protected:
    // The first tab is an empty widget, so the two regression pages land at tab indices 1 and 2,
    // which the Screenshots test selects.
    RegressionTabsTest() {
        f.addCascadeRows();
        window.setObjectName(QStringLiteral("frmMain"));
        auto* layout = new QVBoxLayout(&window);
        auto* tabs = new QTabWidget;
        tabs->setObjectName(QStringLiteral("SSTab1"));
        pages[0] = new QWidget;
        pages[1] = new QWidget;
        tabs->addTab(new QWidget, QStringLiteral("TOLMEX 8.26"));
        tabs->addTab(pages[0], QStringLiteral("Established Deposition Dataset"));
        tabs->addTab(pages[1], QStringLiteral("Custom Deposition Dataset"));
        layout->addWidget(tabs);
        // Each action gets its name as its object name and is owned by the window, so C<QAction>
        // finds it under the window like any child widget.
        for (const char* name : kToolboxItems) {
            auto* item = new QAction(QLatin1String(name), &window);
            item->setObjectName(QLatin1String(name));
            window.addAction(item);
        }
        // Created only after f.addCascadeRows() has run and after both pages sit in the tab
        // control, so every widget RegressionTabs places on them can be found from window through
        // C.
        regression = std::make_unique<RegressionTabs>(pages[0], pages[1]);
        window.resize(900, 640);
    }

    template <typename T>
    T* C(const char* name) {
        return Child<T>(&window, QLatin1String(name));
    }
    QComboBox* Combo(const char* name) { return C<QComboBox>(name); }
    QString Text(const char* name) { return C<QLineEdit>(name)->text(); }
    // Reads the action's enabled flag, which the run tests expect a run to change.
    bool ToolboxItemEnabled(const char* name) { return C<QAction>(name)->isEnabled(); }
    // Shown on its tab, whichever tab is current.
    bool Shown(const char* name) {
        // isVisibleTo asks whether the widget would show if its tab were shown, ignoring whether
        // the tab or the window is on screen. So the check works without window.show() and
        // whichever tab is current. A widget not inside the established page is taken to belong to
        // the custom page.
        QWidget* w = C<QWidget>(name);
        QWidget* tab = regression->established()->isAncestorOf(w) ? static_cast<QWidget*>(regression->established())
                                                                  : regression->custom();
        return w->isVisibleTo(tab);
    }

    // Walks the SDTF cascade to the single equation of 1992 XR8003.
    void ChooseSdtf1992XR8003() {
        // Each step needs the one before: the option fills the year list, and the year fills the
        // nozzle list. 1992 XR8003 has a single boom height, speed and wind, so the equation is
        // selected with no further picks.
        C<QRadioButton>("optSdtf")->click();
        Pick(Combo("cmbSdtfYear"), QStringLiteral("1992"));
        Pick(Combo("cmbNozzle"), QStringLiteral("XR8003"));
    }

    VarnoltFixture f;
    QWidget window;
    // Index 0 is the established page and index 1 the custom page, in the order the RegressionTabs
    // constructor takes them.
    QWidget* pages[2] = {};
    // Declared after window, so it is destroyed first, while the pages it was given still exist.
    std::unique_ptr<RegressionTabs> regression;
};

}  // namespace

// Checks the state after construction alone. Eight equation forms and eight saved equations are
// listed, the saved list and both Run buttons start disabled, and the coefficient and equation
// boxes stay hidden until something is chosen.
TEST_F(RegressionTabsTest, LoadListsTheFormsAndSavedEquationsWithRunDisabled) {
    EXPECT_EQ(Combo("cboEquations")->count(), 8);
    EXPECT_EQ(Combo("cboEquations")->itemText(0), QStringLiteral("Linear"));
    auto* list = C<QTreeWidget>("lstSaved");
    EXPECT_FALSE(list->isEnabled());
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Equation Name"));
    // Column 0 holds the key and is hidden; the first saved equation's key is "1".
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("1"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Field crops, 1 application, 90th percentile"));
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab")->isEnabled());
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab2")->isEnabled());
    EXPECT_EQ(C<QLabel>("lblMetadataSelEq")->text(), QStringLiteral("Equation Metadata:"));
    for (const char* hidden : {"coeffA", "coeffB", "txtEquation"}) EXPECT_FALSE(Shown(hidden)) << hidden;
    // Until a form is chosen every parameter box shows.
    for (const char* box : {"paramA", "paramB", "paramC", "paramA2", "paramB2"})
        EXPECT_TRUE(Shown(box)) << box;
}

TEST_F(RegressionTabsTest, TheTabSaysWhichEstablishedSetsAreNotInstalled) {
    // The fixture holds rows of both sets: no note.
    auto* tab = C<EstablishedDatasetTab>("EstablishedDatasetTab");
    EXPECT_FALSE(Shown("lblNoDataset"));

    struct Case {
        const char* emptied;
        const char* note;
    } const cases[] = {
        {"pellEquations", "The AAFC equation set is not installed in the regression library"},
        {"sdtfEquations", "No established deposition dataset is installed in the regression library"},
    };
    // Each case runs a DELETE on one table and then calls ShowInstalledDatasets. Deletions are not
    // undone between cases, so the second case runs with both tables empty.
    for (const Case& c : cases) {
        f.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.emptied)));
        tab->ShowInstalledDatasets();
        EXPECT_TRUE(Shown("lblNoDataset")) << c.emptied;
        EXPECT_TRUE(C<QLabel>("lblNoDataset")->text().startsWith(QLatin1String(c.note)))
            << C<QLabel>("lblNoDataset")->text().toStdString();
    }
}

// Follows the full SDTF path, from the option to a finished run through the tab's own Run button.
// Picking 1992 fills the swath boxes: the expected effective width of 180 equals the 60 swath
// width times the 3 swaths.
TEST_F(RegressionTabsTest, SdtfCascadeWithOneSprayerAndOneWindRunsAtOnce) {
    int completed = 0;
    // Counts runCompleted emissions; the click below must produce exactly one.
    QObject::connect(regression.get(), &RegressionTabs::runCompleted, [&] { ++completed; });
    C<QRadioButton>("optSdtf")->click();
    EXPECT_EQ(Items(Combo("cmbSdtfYear")), (QStringList{"1992", "1993", "1994"}));
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1992"));
    EXPECT_EQ(Items(Combo("cmbNozzle")), (QStringList{"XR8003", "TT11004"}));
    EXPECT_EQ(Text("txtSwathWidthReg"), QStringLiteral("60"));
    EXPECT_EQ(Text("txtNumSwaths"), QStringLiteral("3"));
    EXPECT_EQ(Text("txtEffSwathWidth"), QStringLiteral("180"));
    // A year alone is not enough to run: the button waits until an equation is selected.
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab")->isEnabled());

    Pick(Combo("cmbNozzle"), QStringLiteral("XR8003"));
    EXPECT_EQ(Text("txtDiameter"), QStringLiteral("250"));
    EXPECT_EQ(Text("txtSprayQuality"), QStringLiteral("Medium"));
    // One boom height, one sprayer speed, one wind speed: filled in down to the equation.
    EXPECT_EQ(Combo("cmbBoom")->currentText(), QStringLiteral("20"));
    // The lone boom height shows as the box's text while the list itself stays empty, so there is
    // nothing else to choose.
    EXPECT_EQ(Combo("cmbBoom")->count(), 0);
    EXPECT_EQ(Combo("cmbSprayer")->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(Combo("cmbSprayer")->isEnabled());
    // The wind is shown with two decimals. The equation line shows rounded coefficients, while
    // coeffA keeps -0.8734 in full.
    EXPECT_EQ(Combo("cmbWind")->currentText(), QStringLiteral("10.00"));
    EXPECT_EQ(Text("txtSelectedEquation"),
              QStringLiteral("log10(fractional deposition) = -.87 * log10(distance) + 1."));
    EXPECT_EQ(Text("coeffA"), QStringLiteral("-0.8734"));
    EXPECT_EQ(Text("coeffB"), QStringLiteral("1"));
    EXPECT_EQ(C<QLabel>("lblMetadataSelEq")->text(), QStringLiteral("SDTF 1992 XR8003 20 in 5 mph 10 mph"));
    ASSERT_TRUE(C<QPushButton>("cmdRunfromTab")->isEnabled());

    C<QLineEdit>("txtAppRate")->setText(QStringLiteral("1"));
    // Queues the OK that answers the completion box, so Script().texts() ends up holding just
    // kDone.
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdRunfromTab")->click();
    EXPECT_EQ(Script().texts(), QStringList{kDone});
    // RD.Valid is 2 after an established run, against 3 after the custom run in
    // CustomEquationSavedPickedAndRun. Deposition, StreamDeposition and its auxiliary curve hold
    // 398 points, while PondIntegratedDeposition holds 334.
    EXPECT_EQ(RD.Valid, 2);
    EXPECT_EQ(Prefs.DepUnitsFraction, 1);
    EXPECT_EQ(RD.Deposition.Count, 398);
    EXPECT_FLOAT_EQ(RD.Deposition.Y[0], 10.0f);
    EXPECT_EQ(RD.StreamDeposition, RD.Deposition);
    EXPECT_EQ(RD.StreamDepositionAux.Count, 398);
    EXPECT_EQ(RD.PondIntegratedDeposition.Count, 334);
    // The tab's Run button puts the effective width, multiplied by 0.3048, into both
    // UD.Control.SwathWidth and RD.EffSwathWidth. The RunEmpirical path in
    // AafcLooksTheEquationUpWithoutSprayerSpeed leaves the former unchanged.
    EXPECT_EQ(UD.Control.SwathWidth, static_cast<float>(180 * 0.3048));
    EXPECT_EQ(RD.EffSwathWidth, static_cast<float>(180 * 0.3048));
    EXPECT_EQ(UD.SprayMaterial.ActiveFrac, 1.12085116f);
    EXPECT_EQ(AppState.DataChanged, -1);
    EXPECT_EQ(completed, 1);
    // After an established run mnuTBStream is expected enabled and each of the other Toolbox items
    // disabled.
    for (const char* item : kToolboxItems)
        EXPECT_EQ(ToolboxItemEnabled(item), QLatin1String(item) == QLatin1String("mnuTBStream")) << item;
}

// A nozzle with two boom heights, two sprayer speeds and two winds makes every box a real choice.
// Each box stays disabled, or empty, until the one above it is picked.
TEST_F(RegressionTabsTest, SdtfListsEveryChoiceAndMatchesTheWindSpeedBehindItsRoundedText) {
    C<QRadioButton>("optSdtf")->click();
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1992"));
    Pick(Combo("cmbNozzle"), QStringLiteral("TT11004"));
    EXPECT_EQ(Items(Combo("cmbBoom")), (QStringList{"20", "50"}));
    Pick(Combo("cmbBoom"), QStringLiteral("50"));
    EXPECT_EQ(Items(Combo("cmbSprayer")), (QStringList{"5", "8"}));
    EXPECT_TRUE(Combo("cmbSprayer")->isEnabled());
    EXPECT_FALSE(Combo("cmbWind")->isEnabled());
    Pick(Combo("cmbSprayer"), QStringLiteral("5"));
    EXPECT_TRUE(Combo("cmbWind")->isEnabled());
    // The wind list shows 7.13 for a stored 7.125. The metadata label below shows 7.125, which
    // proves the lookup matched the stored value rather than the rounded text.
    EXPECT_EQ(Items(Combo("cmbWind")), (QStringList{"7.13", "12.50"}));
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab")->isEnabled());
    Pick(Combo("cmbWind"), QStringLiteral("7.13"));
    EXPECT_EQ(Text("txtSelectedEquation"),
              QStringLiteral("log10(fractional deposition) = -1.25 * log10(distance) + -.5"));
    EXPECT_EQ(C<QLabel>("lblMetadataSelEq")->text(), QStringLiteral("SDTF 1992 TT11004 50 in 5 mph 7.125 mph"));
    EXPECT_TRUE(C<QPushButton>("cmdRunfromTab")->isEnabled());

    // Going back up empties what lies below; Run stays enabled, its
    // coefficients gone, so a run says what is missing.
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1992"));
    // Picking the same year again still counts as a change: boom, wind, equation and coefficients
    // are all cleared.
    EXPECT_EQ(Combo("cmbBoom")->count(), 0);
    EXPECT_EQ(Combo("cmbWind")->currentText(), QString());
    EXPECT_EQ(Text("txtSelectedEquation"), QString());
    EXPECT_EQ(Text("coeffA"), QString());
    EXPECT_TRUE(C<QPushButton>("cmdRunfromTab")->isEnabled());
    C<QLineEdit>("txtAppRate")->setText(QStringLiteral("1"));
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdRunfromTab")->click();
    // With the coefficients gone, the run stops with kIncomplete and RD.Valid stays 0.
    EXPECT_EQ(Script().texts(), QStringList{kIncomplete});
    EXPECT_EQ(RD.Valid, 0);
}

// Covers two years the cascade treats differently. For 1993 AI110 there is no sprayer speed, so
// that box reads NA and stays disabled, and the wind box opens directly. For 1994 XR the cascade
// stops after the boom height: the sprayer list is enabled but empty, wind is disabled, no
// equation is chosen and Run stays off.
TEST_F(RegressionTabsTest, YearsWithoutSprayerSpeedAndYearsTheCascadeStopsAt) {
    C<QRadioButton>("optSdtf")->click();
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1993"));
    EXPECT_EQ(Text("txtEffSwathWidth"), QStringLiteral("80"));
    Pick(Combo("cmbNozzle"), QStringLiteral("AI110"));
    EXPECT_EQ(Combo("cmbSprayer")->currentText(), QStringLiteral("NA"));
    EXPECT_FALSE(Combo("cmbSprayer")->isEnabled());
    EXPECT_TRUE(Combo("cmbWind")->isEnabled());
    EXPECT_EQ(Text("txtSelectedEquation"),
              QStringLiteral("log10(fractional deposition) = -.9 * log10(distance) + -1.2"));
    EXPECT_TRUE(C<QPushButton>("cmdRunfromTab")->isEnabled());

    // Clicking the option again restarts the cascade from the year list.
    C<QRadioButton>("optSdtf")->click();
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1994"));
    Pick(Combo("cmbNozzle"), QStringLiteral("XR"));
    EXPECT_EQ(Combo("cmbBoom")->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(Combo("cmbSprayer")->isEnabled());
    EXPECT_EQ(Combo("cmbSprayer")->count(), 0);
    EXPECT_FALSE(Combo("cmbWind")->isEnabled());
    EXPECT_EQ(Text("txtSelectedEquation"), QString());
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab")->isEnabled());
}

// AAFC skips the boom and sprayer choices. Both boxes start disabled while wind is enabled, and
// 2001 is the only year listed.
TEST_F(RegressionTabsTest, AafcLooksTheEquationUpWithoutSprayerSpeed) {
    C<QRadioButton>("optPell")->click();
    EXPECT_FALSE(Combo("cmbBoom")->isEnabled());
    EXPECT_FALSE(Combo("cmbSprayer")->isEnabled());
    EXPECT_TRUE(Combo("cmbWind")->isEnabled());
    EXPECT_EQ(Items(Combo("cmbSdtfYear")), QStringList{"2001"});
    Pick(Combo("cmbSdtfYear"), QStringLiteral("2001"));
    Pick(Combo("cmbNozzle"), QStringLiteral("P1"));
    EXPECT_EQ(Text("txtDiameter"), QStringLiteral("180"));
    EXPECT_EQ(Combo("cmbBoom")->currentText(), QStringLiteral("30"));
    EXPECT_EQ(Combo("cmbSprayer")->currentText(), QStringLiteral("NA"));
    EXPECT_FALSE(Combo("cmbSprayer")->isEnabled());
    // The winds are listed with two decimals, as 4.50 and 9.00, while the metadata label shows
    // 4.5.
    EXPECT_EQ(Items(Combo("cmbWind")), (QStringList{"4.50", "9.00"}));
    Pick(Combo("cmbWind"), QStringLiteral("4.50"));
    EXPECT_EQ(C<QLabel>("lblMetadataSelEq")->text(), QStringLiteral("AAFC 2001 P1 4.5 mph"));
    EXPECT_EQ(Text("coeffA"), QStringLiteral("-1.1"));

    C<QLineEdit>("txtAppRate")->setText(QStringLiteral("0.5"));
    const float swath = UD.Control.SwathWidth;
    Script().answer(MsgResult::OK);
    // Runs through RunEmpirical, the Run menu's path, instead of the tab button; it returns true
    // when the run succeeds.
    ASSERT_TRUE(regression->RunEmpirical());
    EXPECT_EQ(RD.Valid, 2);
    EXPECT_FLOAT_EQ(RD.Deposition.Y[0], static_cast<float>(std::pow(10.0, -0.3)));
    // The Run menu leaves the swath width alone.
    EXPECT_EQ(UD.Control.SwathWidth, swath);
}

// Each cascade handler checks the choices above it before acting, and reports a missing one in a
// message box.
TEST_F(RegressionTabsTest, CascadeMessages) {
    ChooseSdtf1992XR8003();
    // Choosing the custom option leaves the established lists filled.
    C<QRadioButton>("optCustom")->click();
    EXPECT_FALSE(C<QRadioButton>("optSdtf")->isChecked());
    // Both lists still hold the entries from the SDTF walk, so picking their first item reaches
    // the handler, which asks for AAFC or SDTF first. One answer is queued per pick, and exactly
    // two boxes must appear.
    for (const char* box : {"cmbNozzle", "cmbSdtfYear"}) {
        Script().answer(MsgResult::OK);
        Pick(Combo(box), Combo(box)->itemText(0));
        EXPECT_EQ(Script().texts().last(), kFirstChoose) << box;
    }
    EXPECT_EQ(Script().texts().size(), 2);

    C<QRadioButton>("optSdtf")->click();
    Pick(Combo("cmbSdtfYear"), QStringLiteral("1992"));
    // Clears the year's shown text while its index still points at 1992. The nozzle pick is then
    // refused with the year message and the boom box stays empty.
    Combo("cmbSdtfYear")->setEditText(QString());
    Script().answer(MsgResult::OK);
    Pick(Combo("cmbNozzle"), QStringLiteral("XR8003"));
    EXPECT_EQ(Script().texts().last(), QStringLiteral("You must choose a year before continuing"));
    EXPECT_EQ(Combo("cmbBoom")->currentText(), QString());
}

// Walks through RunEmpirical's checks in the order they refuse: no equation chosen, no rate, a
// rate that is not a single number, the custom option's own rate box, and finally no saved
// equation picked. Each refusal returns false and leaves RD.Valid at 0.
TEST_F(RegressionTabsTest, RunMessagesOfTheRunMenu) {
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(regression->RunEmpirical());
    EXPECT_EQ(Script().texts().last(), QStringLiteral("You first need to select an Empirical Equation to run."));
    ChooseSdtf1992XR8003();
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(regression->RunEmpirical());
    EXPECT_EQ(Script().texts().last(), QStringLiteral("You need to enter an application rate before proceeding."));
    // A rate that is not one number is named with its box; nothing runs or
    // changes (the rate would have become the material's active fraction).
    const SprayMaterialData material = UD.SprayMaterial;
    // "1,5" uses a comma and "2 lb/acre" carries units. Both are refused and quoted in the
    // message.
    for (const char* rate : {"1,5", "2 lb/acre"}) {
        C<QLineEdit>("txtAppRate")->setText(QLatin1String(rate));
        Script().answer(MsgResult::OK);
        EXPECT_FALSE(regression->RunEmpirical());
        EXPECT_TRUE(Script().texts().last().startsWith(QStringLiteral("Enter Active Ingredient Application Rate: \"") +
                                                       QLatin1String(rate) + QLatin1Char('"')))
            << Script().texts().last().toStdString();
        EXPECT_EQ(RD.Valid, 0);
        EXPECT_EQ(UD.SprayMaterial, material);
    }
    // The custom option reads its own rate box.
    C<QLineEdit>("txtAppRate")->setText(QStringLiteral("1"));
    C<QRadioButton>("optCustom")->click();
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(regression->RunEmpirical());
    EXPECT_EQ(Script().texts().last(), QStringLiteral("You need to enter an application rate before proceeding."));
    // "1O" ends in the letter O, not zero, so it is not a number either.
    C<QLineEdit>("txtAppRate2")->setText(QStringLiteral("1O"));
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(regression->RunEmpirical());
    EXPECT_TRUE(Script().texts().last().startsWith(QStringLiteral("Active Ingredient Application Rate: \"1O\"")));
    // A valid rate with no saved equation selected on the custom option ends in kIncomplete.
    C<QLineEdit>("txtAppRate2")->setText(QStringLiteral("1"));
    Script().answer(MsgResult::OK);
    EXPECT_FALSE(regression->RunEmpirical());
    EXPECT_EQ(Script().texts().last(), kIncomplete);
    EXPECT_EQ(RD.Valid, 0);
}

// Choosing a form fills the description, which is bold and disabled, and the txtEquation template.
// It also shows only the parameter boxes that form uses.
TEST_F(RegressionTabsTest, EquationFormShowsItsDescriptionAndParameterBoxes) {
    auto* forms = Combo("cboEquations");
    Pick(forms, QStringLiteral("Shifted power law with near-field term"));
    auto* description = C<QPlainTextEdit>("txtEqDescrip");
    EXPECT_TRUE(description->toPlainText().startsWith(
        QStringLiteral("[y = [c]/(1 + [a]*x)^[b]*(1 + A*exp(-B*x))]: The shifted power law")));
    EXPECT_TRUE(description->font().bold());
    EXPECT_FALSE(description->isEnabled());
    EXPECT_EQ(Text("txtEquation"), QStringLiteral("y = [c]/(1 + [a]*x)^[b]*(1 + A*exp(-B*x))"));
    // Linear uses a and b only. The shifted power law adds c, and the near-field term adds A and
    // B, held in paramA2 and paramB2. Each box is checked together with its label, and a and b
    // must show for all three forms.
    const struct {
        const char* form;
        bool c, A, B;
    } cases[] = {{"Linear", false, false, false},
                 {"Shifted power law", true, false, false},
                 {"Shifted power law with near-field term", true, true, true}};
    for (const auto& c : cases) {
        Pick(forms, QLatin1String(c.form));
        EXPECT_EQ(Shown("paramC"), c.c) << c.form;
        EXPECT_EQ(Shown("lblC"), c.c) << c.form;
        EXPECT_EQ(Shown("paramA2"), c.A) << c.form;
        EXPECT_EQ(Shown("lblA2"), c.A) << c.form;
        EXPECT_EQ(Shown("paramB2"), c.B) << c.form;
        EXPECT_EQ(Shown("lblB2"), c.B) << c.form;
        EXPECT_TRUE(Shown("paramA"));
        EXPECT_TRUE(Shown("paramB"));
    }
    // A typed name that is no form changes nothing.
    forms->setEditText(QStringLiteral("Cubic"));
    Q_EMIT forms->activated(forms->currentIndex());
    EXPECT_EQ(Text("txtEquation"), QStringLiteral("y = [c]/(1 + [a]*x)^[b]*(1 + A*exp(-B*x))"));
}

// The save goes through the frmSaveEquation dialog, which WhenModal works inside its modal loop.
// The test records the preview and key, then names the equation, adds metadata and saves.
TEST_F(RegressionTabsTest, CustomEquationSavedPickedAndRun) {
    Pick(Combo("cboEquations"), QStringLiteral("Linear"));
    C<QLineEdit>("paramA")->setText(QStringLiteral("0"));
    C<QLineEdit>("paramB")->setText(QStringLiteral("1"));
    QString shownPreview, shownKey;
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<frmSaveEquation*>(w);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Save New Empirical Equation"));
        EXPECT_EQ(Child<QLineEdit>(dialog, "txtEquationName")->text(), QStringLiteral("New Equation Name"));
        shownPreview = Child<QLabel>(dialog, "lblEquationPreview")->text();
        shownKey = Child<QLineEdit>(dialog, "eqID")->text();
        Child<QLineEdit>(dialog, "txtEquationName")->setText(QStringLiteral("Flat"));
        Child<QPlainTextEdit>(dialog, "txtMetadata")->setPlainText(QStringLiteral("one everywhere"));
        Child<QPushButton>(dialog, "cmdSave")->click();
    });
    C<QPushButton>("cmdSaveEq")->click();
    // The preview puts a=0 and b=1 into the Linear template. The dialog shows key 1, while the
    // list stores kUserEquationKeyBase + 1 for this first user equation.
    EXPECT_EQ(shownPreview, QStringLiteral("y = 0*x + 1"));
    EXPECT_EQ(shownKey, QStringLiteral("1"));
    EXPECT_TRUE(Script().texts().isEmpty());

    auto* list = C<QTreeWidget>("lstSaved");
    // The new equation is added after the eight loaded ones, as item 8.
    ASSERT_EQ(list->topLevelItemCount(), 9);
    QTreeWidgetItem* mine = list->topLevelItem(8);
    EXPECT_EQ(mine->text(0), QString::number(kUserEquationKeyBase + 1));
    EXPECT_EQ(mine->text(1), QStringLiteral("Flat"));
    EXPECT_EQ(mine->text(2), QStringLiteral("y = 0*x + 1"));

    // The custom option enables the saved list. Selecting the item shows its metadata and enables
    // the second Run button.
    C<QRadioButton>("optCustom")->click();
    EXPECT_TRUE(list->isEnabled());
    list->setCurrentItem(mine);
    EXPECT_EQ(C<QLabel>("lblMetadata")->text(), QStringLiteral("Equation Metadata: one everywhere"));
    ASSERT_TRUE(C<QPushButton>("cmdRunfromTab2")->isEnabled());
    C<QLineEdit>("txtAppRate2")->setText(QStringLiteral("2"));
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdRunfromTab2")->click();
    EXPECT_EQ(Script().texts(), QStringList{kDone});
    // y = 0*x + 1 is 1 at every distance, so all 398 deposition points equal 1 and the 334
    // pond-integrated points lie within 1e-6 of 1. After a custom run no Toolbox item is enabled.
    EXPECT_EQ(RD.Valid, 3);
    for (int k = 0; k < 398; ++k) ASSERT_EQ(RD.Deposition.Y[k], 1.0f) << k;
    ASSERT_EQ(RD.PondIntegratedDeposition.Count, 334);
    for (int k = 0; k < 334; ++k) ASSERT_NEAR(RD.PondIntegratedDeposition.Y[k], 1.0f, 1e-6) << k;
    for (const char* item : kToolboxItems) EXPECT_FALSE(ToolboxItemEnabled(item)) << item;

    // A dataset option takes the saved list away again.
    C<QRadioButton>("optPell")->click();
    EXPECT_FALSE(C<QRadioButton>("optCustom")->isChecked());
    EXPECT_FALSE(list->isEnabled());
    EXPECT_FALSE(C<QPushButton>("cmdRunfromTab2")->isEnabled());
}

// A refused save must not open the dialog. If one opens anyway, the timer below rejects it so the
// test can still end.
TEST_F(RegressionTabsTest, SaveIsRefusedWithoutAFormOrWithAParameterThatIsNoNumber) {
    // Should the dialog show after all, it is closed and the test fails.
    QObject guard;
    QTimer::singleShot(3000, &guard, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "the save dialog opened";
            d->reject();
        }
    });
    // A parameter typed before any form is chosen is refused with the form message.
    C<QLineEdit>("paramA")->setText(QStringLiteral("1"));
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdSaveEq")->click();
    EXPECT_EQ(Script().texts().last(), QStringLiteral("First select the equation form used to fit your data."));

    Pick(Combo("cboEquations"), QStringLiteral("Power law (factor and exponent)"));
    // With a form chosen, a parameter that is not a number is refused by its letter. The list
    // keeps its eight items and no user equations file is created.
    C<QLineEdit>("paramB")->setText(QStringLiteral("two"));
    Script().answer(MsgResult::OK);
    C<QPushButton>("cmdSaveEq")->click();
    EXPECT_EQ(Script().texts().last(), QStringLiteral("The value of parameter b is not a number."));
    EXPECT_EQ(C<QTreeWidget>("lstSaved")->topLevelItemCount(), 8);
    EXPECT_FALSE(QFile::exists(UserEquationsFile()));
}

TEST_F(RegressionTabsTest, CancelledSaveStoresNothingAndReloadsTheList) {
    Pick(Combo("cboEquations"), QStringLiteral("Linear"));
    auto* list = C<QTreeWidget>("lstSaved");
    // The first name is overwritten with "stale" so the test can show that cancelling reloads the
    // list from storage, restoring the stored name, while nothing is written.
    list->topLevelItem(0)->setText(1, QStringLiteral("stale"));
    WhenModal([](QWidget* w) { Child<QPushButton>(w, "cmdCancel")->click(); });
    C<QPushButton>("cmdSaveEq")->click();
    ASSERT_EQ(list->topLevelItemCount(), 8);
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Field crops, 1 application, 90th percentile"));
    EXPECT_FALSE(QFile::exists(UserEquationsFile()));
}

TEST_F(RegressionTabsTest, FailedSaveIsReportedAndTheDialogStaysOpen) {
    // Points the user equations file at a path continuing below the varnolt.db entry, where the
    // test expects writing to fail.
    SetUserEquationsFile(f.folder.file(QStringLiteral("varnolt.db")) + QStringLiteral("/no/such.db"));
    Pick(Combo("cboEquations"), QStringLiteral("Linear"));
    bool stillOpen = false;
    WhenModal([&](QWidget* w) {
        Script().answer(MsgResult::OK);
        Child<QPushButton>(w, "cmdSave")->click();
        // Read right after Save and before Cancel, which ends the modal loop so the click on
        // cmdSaveEq can return.
        stillOpen = w->isVisible();
        Child<QPushButton>(w, "cmdCancel")->click();
    });
    C<QPushButton>("cmdSaveEq")->click();
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(Script().texts().size(), 1);
    // Only the error box appears, with this prefix and an exclamation icon.
    EXPECT_TRUE(Script().texts()[0].startsWith(QStringLiteral("Error saving the equation to ")));
    EXPECT_EQ(Script().prompts()[0].icon, MsgIcon::Exclamation);
}

// The equation's description reads dark on the grey of a box that takes no
// input; the saved equations' names show whole.
TEST_F(RegressionTabsTest, DescriptionAndSavedNamesReadWhole) {
    // Disabled text takes the active window-text colour and the disabled base the window colour,
    // so the disabled description reads like a label.
    auto* description = C<QPlainTextEdit>("txtEqDescrip");
    EXPECT_FALSE(description->isEnabled());
    const QPalette p = description->palette();
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::WindowText));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Window));

    auto* list = C<QTreeWidget>("lstSaved");
    ASSERT_GT(list->topLevelItemCount(), 0);
    // Each name must be narrower than column 1 in the list's font. Both the name and equation
    // columns must carry their full text as a tooltip.
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        SCOPED_TRACE(item->text(1).toStdString());
        EXPECT_LT(metrics.horizontalAdvance(item->text(1)), list->columnWidth(1));
        EXPECT_EQ(item->toolTip(1), item->text(1));
        EXPECT_EQ(item->toolTip(2), item->text(2));
    }
}

// Saves pictures of both pages only when TOLMEX_SCREENSHOTS names a folder; otherwise the test is
// skipped.
TEST_F(RegressionTabsTest, Screenshots) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) GTEST_SKIP() << "TOLMEX_SCREENSHOTS names no folder";
    QDir().mkpath(dir);
    auto* tabs = Child<QTabWidget>(&window, "SSTab1");
    window.show();

    ChooseSdtf1992XR8003();
    C<QLineEdit>("txtAppRate")->setText(QStringLiteral("0.5"));
    // Index 1 is the established page and index 2 the custom page, because the constructor put an
    // empty tab first.
    tabs->setCurrentIndex(1);
    EXPECT_TRUE(window.grab().save(QDir(dir).filePath(QStringLiteral("regression-established.png"))));

    Pick(Combo("cboEquations"), QStringLiteral("Shifted power law with near-field term"));
    // Fills all five parameter boxes of the near-field form before switching to the custom option.
    for (const auto& [box, value] : {std::pair{"paramA", "0.1"}, {"paramB", "2"}, {"paramC", "0.5"},
                                     {"paramA2", "3"}, {"paramB2", "0.2"}})
        C<QLineEdit>(box)->setText(QLatin1String(value));
    C<QRadioButton>("optCustom")->click();
    C<QTreeWidget>("lstSaved")->setCurrentItem(C<QTreeWidget>("lstSaved")->topLevelItem(0));
    C<QLineEdit>("txtAppRate2")->setText(QStringLiteral("0.9"));
    tabs->setCurrentIndex(2);
    EXPECT_TRUE(window.grab().save(QDir(dir).filePath(QStringLiteral("regression-custom.png"))));
}

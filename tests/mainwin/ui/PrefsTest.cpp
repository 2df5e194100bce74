#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/platform/Profile.h"
#include "mainwin/ui/frmPrefs.h"
#include "support/QtPrinters.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/Widgets.h"

namespace {

QString key(const char* name) {
    return GetPrivateProfileString(QStringLiteral("Preferences"), QLatin1String(name), QStringLiteral("<none>"),
                                   SettingsFile());
}

QComboBox* list(QWidget* form, const char* name) { return Child<QComboBox>(form, QLatin1String(name)); }
QCheckBox* box(QWidget* form, const char* name) { return Child<QCheckBox>(form, QLatin1String(name)); }

}  // namespace

class PrefsTest : public ScenarioTest {};

TEST_F(PrefsTest, GramsPerHectareAreStoredAndLabelled) {
    Prefs.UserLib = QStringLiteral("/old/userlib.db");
    frmPrefs form;
    EXPECT_EQ(list(&form, "cboUnitsNum")->count(), 9);
    EXPECT_EQ(list(&form, "cboUnitsNum")->itemText(0), QStringLiteral("ozf")) << "numerator 0 is not offered";
    EXPECT_EQ(list(&form, "cboUnitsDen")->count(), 6);
    list(&form, "cboUnitsNum")->setCurrentIndex(list(&form, "cboUnitsNum")->findText(QStringLiteral("g")));
    list(&form, "cboUnitsDen")->setCurrentIndex(list(&form, "cboUnitsDen")->findText(QStringLiteral("ha")));
    Child<QLineEdit>(&form, QStringLiteral("txtUserLib"))->setText(QStringLiteral("  /data/my lib.db  "));
    Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();

    EXPECT_EQ(Prefs.DepUnitsNum, 5);
    EXPECT_EQ(Prefs.DepUnitsDen, 5);
    EXPECT_EQ(DepUnitsLabel(), QStringLiteral("g/ha"));
    EXPECT_EQ(Prefs.UserLib, QStringLiteral("/data/my lib.db"));
    EXPECT_EQ(key("DepUnitsNum"), QStringLiteral("5"));
    EXPECT_EQ(key("DepUnitsDen"), QStringLiteral("5"));
    EXPECT_EQ(key("UserLib"), QStringLiteral("/data/my lib.db"));
    EXPECT_EQ(form.Tag(), QStringLiteral("False")) << "the unit system was not touched";
}

TEST_F(PrefsTest, UnitSystemTagAndCancel) {
    // A click on the option already chosen counts as a change.
    UseUnits(1);
    {
        frmPrefs form;
        EXPECT_TRUE(Child<QRadioButton>(&form, QStringLiteral("optUnits_1"))->isChecked());
        EXPECT_EQ(form.Tag(), QStringLiteral("False"));
        Child<QRadioButton>(&form, QStringLiteral("optUnits_1"))->click();
        Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(form.Tag(), QStringLiteral("True"));
        EXPECT_EQ(key("Units"), QStringLiteral("1"));
    }
    // Choosing English and cancelling changes nothing.
    const QByteArray before = [] {
        QFile f(SettingsFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    {
        frmPrefs form;
        Child<QRadioButton>(&form, QStringLiteral("optUnits_0"))->click();
        Child<QPushButton>(&form, QStringLiteral("cmdCancel"))->click();
        EXPECT_EQ(form.Tag(), QStringLiteral("False"));
    }
    EXPECT_EQ(Prefs.Units, 1);
    EXPECT_EQ(GetUnitsSystem(), 1);
    QFile f(SettingsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // English and OK applies the system at once.
    {
        frmPrefs form;
        Child<QRadioButton>(&form, QStringLiteral("optUnits_0"))->click();
        Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(form.Tag(), QStringLiteral("True"));
    }
    EXPECT_EQ(Prefs.Units, 0);
    EXPECT_EQ(GetUnitsSystem(), 0);
}

TEST_F(PrefsTest, FractionBoxesAndListsOutsideTheirRange) {
    Prefs.DepUnitsNum = 0;  // a numerator the list does not offer
    Prefs.DepUnitsFraction = 1;
    Prefs.FluxUnitsNum = 3;
    Prefs.FluxUnitsDen = 2;
    frmPrefs form;
    EXPECT_EQ(list(&form, "cboUnitsNum")->currentIndex(), -1);
    EXPECT_FALSE(list(&form, "cboUnitsNum")->isEnabled());
    EXPECT_FALSE(list(&form, "cboUnitsDen")->isEnabled());
    EXPECT_TRUE(list(&form, "cboFluxUnitsNum")->isEnabled());
    EXPECT_EQ(list(&form, "cboFluxUnitsNum")->currentText(), QStringLiteral("lbm"));
    // With "Fraction of Applied" checked the flux lists keep their choice.
    box(&form, "chkUnitsFluxFraction")->click();
    EXPECT_FALSE(list(&form, "cboFluxUnitsNum")->isEnabled());
    EXPECT_FALSE(list(&form, "cboFluxUnitsDen")->isEnabled());
    box(&form, "chkUnitsDepFraction")->click();
    EXPECT_TRUE(list(&form, "cboUnitsNum")->isEnabled());
    SaveScreenshot(&form, "preferences.png");
    Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(Prefs.DepUnitsNum, 0) << "no selection keeps the stored numerator";
    EXPECT_EQ(Prefs.DepUnitsFraction, 0);
    EXPECT_EQ(Prefs.FluxUnitsFraction, 1);
    EXPECT_EQ(Prefs.FluxUnitsNum, 3);
    EXPECT_EQ(Prefs.FluxUnitsDen, 2);
    EXPECT_EQ(key("DepUnitsNum"), QStringLiteral("0"));
    EXPECT_EQ(key("FluxUnitsFraction"), QStringLiteral("1"));
}

TEST_F(PrefsTest, BehaviourSwitchesAndBrowse) {
    Prefs.ShowAboutOnStartup = -1;
    Prefs.PauseBeforeCalc = 0;
    Prefs.SuppressTier3Warn = 0;
    Prefs.SuppressModelFeatureWarnings = -1;
    Prefs.UserLib = QStringLiteral("/kept.db");
    frmPrefs form;
    EXPECT_TRUE(box(&form, "cbxShowAboutOnStartup")->isChecked());
    EXPECT_FALSE(box(&form, "cbxPauseBeforeCalc")->isChecked());
    EXPECT_TRUE(box(&form, "cbxSuppressModelFeatureWarnings")->isChecked());
    for (const char* name : {"cbxShowAboutOnStartup", "cbxPauseBeforeCalc", "cbxSuppressTier3Warn",
                             "cbxSuppressModelFeatureWarnings"})
        box(&form, name)->click();

    auto* path = Child<QLineEdit>(&form, QStringLiteral("txtUserLib"));
    Script().answerFile(QString());  // cancelled
    Child<QPushButton>(&form, QStringLiteral("cmdBrowse"))->click();
    EXPECT_EQ(path->text(), QStringLiteral("/kept.db"));
    const QString chosen = library.path();
    Script().answerFile(chosen);
    Child<QPushButton>(&form, QStringLiteral("cmdBrowse"))->click();
    EXPECT_EQ(path->text(), chosen);

    Child<QPushButton>(&form, QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(Prefs.ShowAboutOnStartup, 0);
    EXPECT_EQ(Prefs.PauseBeforeCalc, -1);
    EXPECT_EQ(Prefs.SuppressTier3Warn, -1);
    EXPECT_EQ(Prefs.SuppressModelFeatureWarnings, 0);
    EXPECT_EQ(Prefs.UserLib, chosen);
    EXPECT_EQ(key("PauseBeforeCalc"), QStringLiteral("-1"));
    EXPECT_EQ(key("ShowAboutOnStartup"), QStringLiteral("0"));
}

// Driving the drop size distribution editor: a test library with a few
// reference categories and measured spectra, a user library file in a
// private folder, and no drop size model windows plugged in.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

#include "inputs/equipment/ui/DistributionGrid.h"
#include "inputs/equipment/ui/DropSizeModelWindows.h"
#include "inputs/equipment/ui/frmDropDist.h"
#include "support/ScenarioFixture.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"

class DropDistTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        library.addBasicDSD(0, QStringLiteral("Very Fine"), {20, 40, 80}, {0.3f, 0.5f, 0.2f}, 0.25);
        library.addBasicDSD(1, QStringLiteral("Fine"), {50, 100, 200, 400}, {0.1f, 0.4f, 0.4f, 0.1f});
        Prefs.UserLib = folder.file(QStringLiteral("userlib.db"));
        SetDropSizeModelWindows({});
        // A user-defined slot of three classes with more digits than shown.
        DropSizeData& d = UD.DSD[0];
        d.Source = 2;
        d.Category = 1;
        SetFixed(d.Name, QStringLiteral("Mine"), kNameWidth);
        d.NameLength = 4;
        d.NumDrop = 3;
        d.Diam = {};
        d.Frac = {};
        d.Diam[0] = 101.23456f;
        d.Diam[1] = 202.34567f;
        d.Diam[2] = 404.56789f;
        d.Frac[0] = 0.123456f;
        d.Frac[1] = 0.654321f;
        d.Frac[2] = 0.222223f;
    }
    void TearDown() override {
        SetDropSizeModelWindows(StandardDropSizeModelWindows());
        ScenarioTest::TearDown();
    }

    // The editor filled from slot k and shown, active, so focus moves as
    // it does for a user.
    std::unique_ptr<frmDropDist> Open(int k = 0) {
        auto form = std::make_unique<frmDropDist>();
        form->DataToForm(k);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    static QRadioButton* Option(QWidget* form, int i) {
        return Child<QRadioButton>(form, QStringLiteral("optDistType_%1").arg(i));
    }
    static QAbstractButton* Button(QWidget* form, const char* name) {
        return Child<QAbstractButton>(form, QLatin1String(name));
    }
    static int Checked(QWidget* form) {
        for (int i : {0, 2, 3, 5, 6})
            if (Option(form, i)->isChecked()) return i;
        return -1;
    }
    static QString Text(QWidget* form, const char* name) {
        if (auto* e = form->findChild<QLineEdit*>(QLatin1String(name))) return e->text();
        return Child<QLabel>(form, QLatin1String(name))->text();
    }
    // Column col of rows 1 .. rows.
    static QStringList Column(frmDropDist* form, int col, int rows) {
        QStringList out;
        for (int r = 1; r <= rows; ++r) out << form->Grid()->TextMatrix(r, col);
        return out;
    }
    static void Type(QWidget* form, const char* box, const QString& text) {
        QTest::keyClicks(Child<QLineEdit>(form, QLatin1String(box)), text);
    }

    TempProgramFolder folder{QStringList{}};
};

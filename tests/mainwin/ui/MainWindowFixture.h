// The main window as start-up leaves it: a private program folder with the
// shipped libraries, default preferences in the chosen unit system, the
// default scenario and empty results.
#pragma once

#include <QLineEdit>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

#include "core/platform/AppState.h"
#include "core/library/LibraryCheck.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "mainwin/ui/frmMain.h"
#include "support/ScriptedPrompts.h"
#include "support/TempProgramFolder.h"
#include "support/Widgets.h"

// The main window's own questions and notes, as the tests expect them.
inline const QString kRecompute =
    QStringLiteral("The calculations have already been performed for these data. Do you want to do them again?");
inline const QString kSaveChanges = QStringLiteral("The current data has changed.\rDo you want to save the changes?");

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Start(0); }
    void TearDown() override {
        w.reset();
        SetUnitsSystem(0);
        Prefs = PreferenceData{};
        AppState = ProgramState{};
    }

    // Starts afresh in the unit system (0 English, 1 metric).
    void Start(int16_t units) {
        w.reset();
        AppState = ProgramState{};
        ASSERT_TRUE(InitAppState(AppState));
        Prefs = PreferenceData{};
        Prefs.Units = units;
        SetUnitsSystem(units);
        InitUserData(UD);
        InitResults(RD);
        w = std::make_unique<frmMain>();
    }

    QLineEdit* Box(const char* name) const { return Child<QLineEdit>(w.get(), QLatin1String(name)); }
    // Replaces the box's whole text in one change, as typing over a
    // selection does.
    void Type(const char* name, const QString& text) const {
        QLineEdit* box = Box(name);
        box->setFocus();
        box->selectAll();
        box->insert(text);
    }

    TempProgramFolder folder;
    std::unique_ptr<frmMain> w;
};

// A test on the global records: a private program folder with a small main
// library, the default scenario, empty results and default preferences in
// the metric system; everything a test changes in them is put back.
#pragma once

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "support/DefaultLibrary.h"

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_ud = UD;
        m_rd = RD;
        m_prefs = Prefs;
        m_saved = SavedMaterialValues;
        m_dataChanged = AppState.DataChanged;
        m_system = GetUnitsSystem();
        Prefs = PreferenceData{};
        Prefs.Units = 1;
        SetUnitsSystem(1);
        InitUserData(UD);
        InitResults(RD);
        AppState.DataChanged = 0;
    }
    void TearDown() override {
        UD = m_ud;
        RD = m_rd;
        Prefs = m_prefs;
        SavedMaterialValues = m_saved;
        AppState.DataChanged = m_dataChanged;
        SetUnitsSystem(m_system);
    }
    void UseUnits(int16_t system) {
        Prefs.Units = system;
        SetUnitsSystem(system);
    }

    DefaultLibrary library;

private:
    UserData m_ud;
    ResultData m_rd;
    PreferenceData m_prefs;
    SavedMaterial m_saved{};
    int16_t m_dataChanged = 0;
    int16_t m_system = 0;
};

// Saves the window's picture to the folder TOLMEX_SCREENSHOTS names, if any.
inline void SaveScreenshot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("TOLMEX_SCREENSHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(QString::fromUtf8(name)));
}

// Suites that need real results: the default scenario run once through the
// linked engine for the whole suite, and every test starting from that
// scenario, its results and default preferences. The engine, the question
// to calculate and the unit system are given back after each test.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "core/run/ModelRun.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/text/Units.h"
#include "core/scenario/UserData.h"
#include "engine/EngineApi.h"
#include "mainwin/ui/frmCalc.h"
#include "support/RunState.h"
#include "support/TempProgramFolder.h"

class DefaultRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<TempProgramFolder>();
        ResetRunState();
        Prefs.SuppressTier3Warn = -1;
        s_ran = RunCalculation(0) == -1;
        s_ud = std::make_unique<UserData>(UD);
        s_rd = std::make_unique<ResultData>(RD);
    }
    static void TearDownTestSuite() {
        s_ud.reset();
        s_rd.reset();
        s_folder.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(s_ran) << "the default scenario did not run";
        m_system = GetUnitsSystem();
        UD = *s_ud;
        RD = *s_rd;
        Prefs = PreferenceData{};
    }
    void TearDown() override {
        SetUnitsSystem(m_system);
        SetEngine(nullptr);
        SetCalculateQuery(nullptr);
    }

    // The scenario and results of the run.
    static std::unique_ptr<UserData> s_ud;
    static std::unique_ptr<ResultData> s_rd;

private:
    static std::unique_ptr<TempProgramFolder> s_folder;
    static bool s_ran;
    int16_t m_system = 0;
};

inline std::unique_ptr<TempProgramFolder> DefaultRunTest::s_folder;
inline std::unique_ptr<UserData> DefaultRunTest::s_ud;
inline std::unique_ptr<ResultData> DefaultRunTest::s_rd;
inline bool DefaultRunTest::s_ran = false;

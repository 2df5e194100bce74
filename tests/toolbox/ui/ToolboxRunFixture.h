// Tool windows on a run of the default scenario: English units, empty
// toolbox buffers and default plot settings, all given back after each test.
#pragma once

#include "core/platform/Preferences.h"
#include "core/text/Units.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/DefaultRun.h"

class ToolboxRunTest : public DefaultRunTest {
protected:
    void SetUp() override {
        DefaultRunTest::SetUp();
        if (HasFatalFailure()) return;
        Prefs.Units = 1;
        SetUnitsSystem(1);
        ToolboxPlotData = ToolboxSeriesData{};
        m_settings = CurrentPlotSettings;
        DefaultPlotSettings(CurrentPlotSettings);
    }
    void TearDown() override {
        ToolboxPlotData = ToolboxSeriesData{};
        CurrentPlotSettings = m_settings;
        DefaultRunTest::TearDown();
    }

private:
    PlotSettings m_settings;
};

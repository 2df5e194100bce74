// Tests of the Toolbox: the scenario fixture (metric, default scenario,
// empty results), the plot settings at their defaults, empty toolbox
// buffers and the linked engine; everything put back afterwards, and the
// tool windows a test loaded unloaded again.
#pragma once

#include "engine/EngineApi.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"
#include "support/ScenarioFixture.h"

class ToolboxTest : public ScenarioTest {
protected:
    void SetUp() override {
        ScenarioTest::SetUp();
        m_settings = CurrentPlotSettings;
        DefaultPlotSettings(CurrentPlotSettings);
        ToolboxPlotData = ToolboxSeriesData{};
        // Depositions as fractions of applied unless a test says otherwise.
        Prefs.DepUnitsFraction = 1;
    }
    void TearDown() override {
        SetEngine(nullptr);
        ToolboxPlotData = ToolboxSeriesData{};
        CurrentPlotSettings = m_settings;
        ScenarioTest::TearDown();
    }

private:
    PlotSettings m_settings;
};

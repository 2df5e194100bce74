// The global records a run works on, back at their start-up values, so a
// test does not see what an earlier test of the same process left behind.
// Call it with a program folder in place (TempProgramFolder): the scenario
// defaults come from its main library.
#pragma once

#include "core/platform/AppState.h"
#include "core/platform/Preferences.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

inline void ResetRunState() {
    AppState = ProgramState{};
    AppState.LibraryPath = ProgramFile(QStringLiteral("tolmex.db"));
    AppState.MAALibraryPath = ProgramFile(QStringLiteral("tqxmaa.db"));
    AppState.VarnoltLibraryPath = ProgramFile(QStringLiteral("varnolt.db"));
    Prefs = PreferenceData{};
    InitUserData(UD);
    InitResults(RD);
}

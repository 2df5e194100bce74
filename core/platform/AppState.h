// The program's run-time state.
#pragma once

#include <QString>
#include <cstdint>

// Flags hold -1 for true and 0 for false.
struct ProgramState {
    // The current data file with its full path, so Save writes back where
    // the file came from whatever folder a later dialog made current;
    // captions and reports show only its name (CurrentFileName()).
    QString CurrentFile;
    QString LibraryPath;
    QString MAALibraryPath;
    QString VarnoltLibraryPath;
    int16_t DataChanged = 0;
    int16_t BatchMode = 0;
    int16_t CalcContinue = -1;
    int16_t InputCheckPending = -1;
    int16_t Calculating = 0;
    int16_t CalcAtOnce = 0;
    int16_t RevertAvailable = 0;
    int32_t CurrentPlot = 0;
};

extern ProgramState AppState;

// The folder that holds the executable (the program folder). Tests may
// point it elsewhere; an empty text restores the real one.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// A file in the program folder.
QString ProgramFile(const QString& name);
// The program file's name without its folder and extension: the settings
// file and the error dialog's caption are named after it.
QString ProgramName();
// The program's version, major and minor ("8.26").
constexpr int ProgramVersionMajor = 8;
constexpr int ProgramVersionMinor = 26;

// The help file every help request of the program uses.
QString HelpFile();
void SetHelpFile(const QString& path);

// The current data file's name without its folder ("" when none).
QString CurrentFileName();

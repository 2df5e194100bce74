// The start-up checks of the main library, and the program state that
// starts from them. They open the library, so they sit above the state
// itself (core/platform/AppState.h).
#pragma once

#include <QString>
#include <cstdint>

#include "core/platform/AppState.h"

class Database;

// -1 when the database at path opens and its table Info holds Version 4;
// 0 otherwise, on every error.
int16_t LibraryVersionOK(const QString& path);
// The same on a database already open.
int16_t LibraryVersionOK(Database& db);

// Full path of the main library when it exists and is of the right
// version; otherwise shows the library error box and returns an empty
// text: the caller ends the program.
QString FindLibrary();

// Sets every field to its start-up value. False when the main library is
// missing or wrong (the box was shown): the program must end.
bool InitAppState(ProgramState& state);

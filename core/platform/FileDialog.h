// The one file dialog of the program, shown through the prompt service.
#pragma once

#include <QString>

#include "core/platform/Prompt.h"

enum class FileMode { Open = 1, Save = 2 };
// Data files (*.tq), text files (reports, imports, exports; *.txt) and
// library databases (*.db). Each kind's own files are the filter selected
// when the dialog opens and give the default extension.
enum class FileKind { Data = 1, Text = 2, Library = 3 };

// Shows the Open or Save dialog with fileName as the initial choice (its
// folder, when it names one, else the folder of the last file chosen). In
// Save mode a name typed without extension gets the kind's one, and an
// existing file is replaced only after "File exists. Replace?" is answered
// Yes. On success fileName receives the chosen file's full path; on Cancel,
// No or a failing dialog it is left unchanged and the result is false.
bool FileDialog(FileMode mode, FileKind kind, QString& fileName);

// The request FileDialog shows for a mode and kind: its title, filter,
// selected filter and default extension. Windows with a file dialog of
// their own start from it, so every dialog of a kind offers the same.
FileRequest FileDialogRequest(FileMode mode, FileKind kind);

// The folder of the last file a dialog chose ("" before the first).
QString LastDialogFolder();

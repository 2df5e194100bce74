// The File commands on the current scenario (UD, RD), the question that
// guards unsaved changes, and the changed-data mark with the caption that
// shows it. They work on the records and on AppState.CurrentFile (a full
// path) and AppState.DataChanged; the main window only calls them and shows
// the result, so they need no window.
#pragma once

#include <QString>
#include <functional>

#include "core/platform/FileUtil.h"

// "VARNOLT", then a blank when a file is named or the data changed, then
// "*" when the data changed, then the current file's name (no folder):
// "VARNOLT", "VARNOLT *", "VARNOLT *name.tq", "VARNOLT name.tq".
QString MainCaption();

// The main window registers how it shows its caption (an empty handler
// when it goes); every change of the mark or of the current file calls it
// with MainCaption().
void SetCaptionHandler(std::function<void(const QString&)> handler);
void RefreshCaption();

// Stores the mark and refreshes the caption, only when the mark changes.
void SetDataChanged(bool changed);

// Whether the scenario may be saved or run as the window holding it shows
// it: the check installed (the main window's of the numbers typed; nullptr
// removes it), true without one. A refusal has been shown when it is
// false. Save and Save As ask it before any dialog, also where the
// question below leads to them, and so does every single run.
void SetScenarioPrecheck(std::function<bool()> check);
bool ScenarioPrecheck();

// At tier 2 or 3 with changed data, asks whether to save them: Yes saves
// through Save As, No goes on, Cancel stops. False when the caller must
// stop (Cancel, or the save was cancelled or failed).
bool QuerySaveChanges();

// Replaces the scenario and its results by the defaults and forgets the
// current file. False when the save question was cancelled.
bool FileNew();

// Asks for a data file and reads it into UD and RD. True when the file was
// read: it becomes the current file and the mark is cleared. A cancelled,
// refused or failed Open changes nothing: records, current file and mark
// stay as they were.
bool FileOpen();

// Writes UD and RD to the current file, asking for a name when there is
// none; Save As always asks. True when written: the file becomes the current
// one and the mark is cleared. A failed write changes nothing. A file that
// changed on disk since this program last opened or saved it (a batch run
// wrote its results there, another program changed it) is replaced only
// when the user says Yes to the question; No saves nothing.
bool FileSave();
bool FileSaveAs();

// The file as this program last opened or saved it (or as SetRunFileStamp
// gave it); a stamp of no file when nothing is known of it.
FileStamp KnownFileStamp(const QString& path);
// Revert: Save then compares path with stamp, the file as it was known
// when the run was made, and asks before writing over it once it differs.
// A stamp of no file (nothing was known of it) makes Save ask before
// writing over any file there.
void SetRunFileStamp(const QString& path, const FileStamp& stamp);

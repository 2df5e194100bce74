#include "core/scenario/FileCommands.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/platform/FileDialog.h"
#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

namespace {

std::function<void(const QString&)> g_captionHandler;
std::function<bool()> g_scenarioPrecheck;

// What each data file held when this program last read or wrote it, by
// its absolute path; or, for the file Revert named, when the run was made
// (a stamp of no file when nothing was known of it then).
struct KnownFile {
    FileStamp stamp;
    bool atRun = false;
};
QHash<QString, KnownFile> g_stamps;

QString StampKey(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// Whether Save may write over path: yes when this program never read or
// wrote it (Save As has asked for it by name), when nothing is there any
// more, or when the file is as this program last read or wrote it (as it
// was at the run Revert brought back); else (saved since, or a batch run
// or another program wrote it) only when the user says so.
bool MayReplace(const QString& path) {
    const auto known = g_stamps.constFind(StampKey(path));
    if (known == g_stamps.cend()) return true;
    const FileStamp now = StampFile(path, kMaxDataFileBytes);
    if (!now.exists || known->stamp == now) return true;
    QString question;
    if (!known->atRun)
        question = QStringLiteral("This file has changed on disk since it was last opened or saved here; a batch run "
                                  "or another program may have written it:");
    else if (known->stamp.exists)
        question = QStringLiteral("This file has changed on disk since the run that Revert brought back; it may "
                                  "have been saved since, or a batch run or another program may have written it:");
    else
        question = QStringLiteral("This file may have changed on disk since the run that Revert brought back, "
                                  "which did not keep what the file held then:");
    return MsgBox(question + QStringLiteral("\r%1\rDo you want to replace it with the current data?").arg(path),
                  MsgButtons::YesNo, MsgIcon::Exclamation) == MsgResult::Yes;
}

bool SaveTo(const QString& path) {
    if (!MayReplace(path)) return false;
    if (!WriteDataFile(path, UD, RD, true)) return false;
    g_stamps.insert(StampKey(path), {StampFile(path, kMaxDataFileBytes)});
    AppState.CurrentFile = path;
    SetDataChanged(false);
    RefreshCaption();
    return true;
}

}  // namespace

QString MainCaption() {
    const QString name = CurrentFileName();
    const bool changed = AppState.DataChanged != 0;
    QString caption = AppTitle();
    if (!name.isEmpty() || changed) caption += QLatin1Char(' ');
    if (changed) caption += QLatin1Char('*');
    return caption + name;
}

void SetCaptionHandler(std::function<void(const QString&)> handler) { g_captionHandler = std::move(handler); }

void SetScenarioPrecheck(std::function<bool()> check) { g_scenarioPrecheck = std::move(check); }

bool ScenarioPrecheck() { return !g_scenarioPrecheck || g_scenarioPrecheck(); }

void RefreshCaption() {
    if (g_captionHandler) g_captionHandler(MainCaption());
}

void SetDataChanged(bool changed) {
    if ((AppState.DataChanged != 0) == changed) return;
    AppState.DataChanged = changed ? -1 : 0;
    RefreshCaption();
}

bool QuerySaveChanges() {
    if (UD.Tier <= 1 || AppState.DataChanged == 0) return true;
    switch (MsgBox(QStringLiteral("The current data has changed.\rDo you want to save the changes?"),
                   MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgResult::Yes: return FileSaveAs();
    case MsgResult::No: return true;
    default: return false;
    }
}

bool FileNew() {
    if (!QuerySaveChanges()) return false;
    InitUserData(UD);
    InitResults(RD);
    AppState.CurrentFile.clear();
    SetDataChanged(false);
    RefreshCaption();
    return true;
}

bool FileOpen() {
    if (!QuerySaveChanges()) return false;
    QString path = AppState.CurrentFile;
    if (!FileDialog(FileMode::Open, FileKind::Data, path)) return false;
    // Taken before the read: a writer in between makes Save ask, never the
    // other way round.
    const FileStamp stamp = StampFile(path, kMaxDataFileBytes);
    // The reader replaces the records only when the whole file was read.
    if (!ReadDataFile(path, UD, RD, true)) return false;
    g_stamps.insert(StampKey(path), {stamp});
    AppState.CurrentFile = path;
    SetDataChanged(false);
    RefreshCaption();
    return true;
}

FileStamp KnownFileStamp(const QString& path) { return g_stamps.value(StampKey(path)).stamp; }

void SetRunFileStamp(const QString& path, const FileStamp& stamp) {
    if (!path.isEmpty()) g_stamps.insert(StampKey(path), {stamp, true});
}

bool FileSave() {
    if (!ScenarioPrecheck()) return false;
    QString path = AppState.CurrentFile;
    if (path.isEmpty() && !FileDialog(FileMode::Save, FileKind::Data, path)) return false;
    return SaveTo(path);
}

bool FileSaveAs() {
    if (!ScenarioPrecheck()) return false;
    QString path = AppState.CurrentFile;
    if (!FileDialog(FileMode::Save, FileKind::Data, path)) return false;
    return SaveTo(path);
}

#include "core/scenario/FileCommands.h"

#include "core/platform/AppState.h"
#include "core/scenario/DataFile.h"
#include "core/platform/FileDialog.h"
#include "core/platform/Prompt.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

namespace {

std::function<void(const QString&)> g_captionHandler;

bool SaveTo(const QString& path) {
    if (!WriteDataFile(path, UD, RD, true)) return false;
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
    // The reader replaces the records only when the whole file was read.
    if (!ReadDataFile(path, UD, RD, true)) return false;
    AppState.CurrentFile = path;
    SetDataChanged(false);
    RefreshCaption();
    return true;
}

bool FileSave() {
    QString path = AppState.CurrentFile;
    if (path.isEmpty() && !FileDialog(FileMode::Save, FileKind::Data, path)) return false;
    return SaveTo(path);
}

bool FileSaveAs() {
    QString path = AppState.CurrentFile;
    if (!FileDialog(FileMode::Save, FileKind::Data, path)) return false;
    return SaveTo(path);
}

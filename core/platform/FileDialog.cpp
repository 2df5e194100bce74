/*
 * Builds a file request from the mode and kind, shows it through the prompt service, and checks
 * the choice afterwards. In Save mode it adds the kind's extension to a bare name and asks before
 * replacing an existing file. The folder of each accepted file is kept in g_lastFolder and used by
 * the next dialog whose initial name carries no folder.
 */
#include "core/platform/FileDialog.h"

#include <QFileInfo>

#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"

namespace {

// The folder the next dialog opens in when its name carries none.
QString g_lastFolder;

struct KindInfo {
    const char* filter;
    const char* extension;
};

KindInfo Info(FileKind kind) {
    switch (kind) {
    // Each filter is a run of description|pattern pairs, with the kind's own pair after All Files.
    case FileKind::Data: return {"All Files (*.*)|*.*|Data Files (*.tq)|*.tq", "tq"};
    case FileKind::Text: return {"All Files (*.*)|*.*|Text Files (*.txt)|*.txt", "txt"};
    case FileKind::Library: return {"All Files (*.*)|*.*|Library Files (*.db)|*.db", "db"};
    }
    // Reached only for a value outside the enumerators: all files, with no default extension.
    return {"All Files (*.*)|*.*", ""};
}

}  // namespace

QString LastDialogFolder() { return g_lastFolder; }

FileRequest FileDialogRequest(FileMode mode, FileKind kind) {
    const KindInfo info = Info(kind);
    FileRequest request;
    request.save = mode == FileMode::Save;
    request.title = request.save ? QStringLiteral("Save As") : QStringLiteral("Open");
    request.filter = QLatin1String(info.filter);
    request.selectedFilter = 1;
    request.defaultExt = QLatin1String(info.extension);
    return request;
}

bool FileDialog(FileMode mode, FileKind kind, QString& fileName) {
    const bool save = mode == FileMode::Save;
    FileRequest request = FileDialogRequest(mode, kind);
    const QFileInfo initial(fileName);
    request.initialName = initial.fileName();
    // A name with a slash keeps its own folder. A bare name such as "run.tq" opens in the last
    // chosen folder, which is empty before the first choice.
    request.initialDir = fileName.contains(QLatin1Char('/')) ? initial.absolutePath() : g_lastFolder;

    QString path = Prompts().fileDialog(request);
    if (path.isEmpty()) return false;
    // Only the file name part is searched for a dot, so a dotted folder does not count. For Data,
    // "out" becomes "out.tq".
    if (save && !QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QLatin1Char('.') + request.defaultExt;
    // Declining to replace returns before fileName and the remembered folder change.
    if (save && FileExists(path) &&
        MsgBox(QStringLiteral("File exists. Replace?"), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes)
        return false;

    const QFileInfo chosen(path);
    g_lastFolder = chosen.absolutePath();
    fileName = chosen.absoluteFilePath();
    return true;
}

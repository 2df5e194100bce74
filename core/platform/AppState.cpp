/*
 * Holds the one program state, plus a program folder and help file that can be overridden and are
 * read back through their functions. ProgramFolder uses the executable's folder while its override
 * is empty.
 */
#include "core/platform/AppState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ProgramState AppState;

namespace {
QString g_programFolder;
QString g_helpFile;
}  // namespace

QString ProgramFolder() {
    if (!g_programFolder.isEmpty()) return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder) { g_programFolder = folder; }

QString ProgramFile(const QString& name) { return QDir(ProgramFolder()).filePath(name); }

QString ProgramName() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // An executable path with no base name still gives the settings file and error caption a name.
    return name.isEmpty() ? QStringLiteral("tolmex") : name;
}

QString HelpFile() { return g_helpFile; }
void SetHelpFile(const QString& path) { g_helpFile = path; }

QString CurrentFileName() { return QFileInfo(AppState.CurrentFile).fileName(); }

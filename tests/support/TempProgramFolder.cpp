#include "support/TempProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/platform/AppState.h"
#include "core/library/Varnolt.h"

QStringList TempProgramFolder::DefaultFiles() {
    return {QStringLiteral("tolmex.db"), QStringLiteral("tqxmaa.db"), QStringLiteral("varnolt.db")};
}

QString TempProgramFolder::BuildFolder() { return QCoreApplication::applicationDirPath(); }

TempProgramFolder::TempProgramFolder(const QStringList& files) {
    const QDir build(BuildFolder());
    for (const QString& f : files)
        if (build.exists(f)) QFile::copy(build.filePath(f), file(f));
    SetProgramFolder(m_dir.path());
    // The user's own equations stay out of the real configuration folder.
    SetUserEquationsFile(file(QStringLiteral("varnolt-user.db")));
}

TempProgramFolder::~TempProgramFolder() {
    SetProgramFolder(QString());
    SetUserEquationsFile(QString());
}

QString TempProgramFolder::file(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

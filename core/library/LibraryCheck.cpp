/*
 * Finds the main library beside the program, checks that it is of the right version, and starts
 * the program state from it. FindLibrary tests the file with the path form of LibraryVersionOK,
 * which opens it read-only and hands the open connection to the other form. InitAppState runs
 * FindLibrary first and resets the state only once a library was found.
 */
#include "core/library/LibraryCheck.h"

#include <QSqlQuery>
#include <QVariant>

#include "core/library/Library.h"
#include "core/platform/FileUtil.h"
#include "core/platform/Prompt.h"

int16_t LibraryVersionOK(const QString& path) {
    Database db;
    if (!db.open(path, true)) return 0;
    return LibraryVersionOK(db);
}

int16_t LibraryVersionOK(Database& db) {
    QSqlQuery rs;
    if (!OpenTable(db, QStringLiteral("Info"), rs)) return 0;
    if (!rs.next()) return 0;
    bool ok = false;
    const QVariant v = rs.value(QStringLiteral("Version"));
    const double version = v.toDouble(&ok);
    // Version is read as a number, so a stored 4 or "4" passes and 4.1 does not; the answer is -1
    // for yes, and callers test it as nonzero.
    return (v.isValid() && ok && version == 4.0) ? -1 : 0;
}

QString FindLibrary() {
    const QString path = ProgramFile(QStringLiteral("tolmex.db"));
    const bool exists = FileExists(path);
    // The check runs even on a missing file: a read-only open never creates it, so it simply gives
    // 0.
    const bool versionOK = LibraryVersionOK(path) != 0;
    if (exists && versionOK) return path;
    QString msg = exists ? QStringLiteral("The TOLMEX Library file is the wrong version.")
                         : QStringLiteral("The TOLMEX Library file was not found.");
    msg += QStringLiteral("\r\n\r\nTOLMEX cannot ");
    msg += exists ? QStringLiteral("continue without the correct library and will terminate.")
                  : QStringLiteral("continue without the library and will terminate.");
    MsgBox(msg, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("TOLMEX Library Error"));
    return {};
}

bool InitAppState(ProgramState& state) {
    const QString library = FindLibrary();
    if (library.isEmpty()) return false;
    // A failed start-up returns before this line, leaving the state as it was.
    state = ProgramState{};
    state.LibraryPath = library;
    state.MAALibraryPath = ProgramFile(QStringLiteral("tqxmaa.db"));
    state.VarnoltLibraryPath = ProgramFile(QStringLiteral("varnolt.db"));
    return true;
}

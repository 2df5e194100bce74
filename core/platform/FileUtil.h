#pragma once

#include <QByteArray>
#include <QString>

// True when path names an existing file; false for a folder or nothing.
bool FileExists(const QString& path);

// The whole contents of the regular file at path, read at once. Anything
// else (a folder, a named pipe, a device) is refused when it is opened, so
// a read never waits on a pipe nobody writes into or runs on for ever on a
// device; so is a file above maxBytes. On failure *error holds the system's
// reason and the result says whether the file could not be opened or could
// not be read.
enum class FileRead { Ok, OpenFailed, ReadFailed };
FileRead ReadRegularFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes);

// Replaces the file at path with bytes, or creates it. The new contents are
// written to a temporary file beside it (a short name, so a name near the
// file system's limit can be saved again) and put in place only once they
// are complete on disk: a failure leaves the old file as it was and no
// temporary file behind. The target keeps its permissions; a symbolic link
// keeps pointing at the file it names. A target that exists and is not a
// regular file (a folder, a named pipe, a device), or is one that may not
// be written, is refused, never replaced. On failure *error holds the system's reason ("No space left on
// device", "File too large", ...) and the result says whether the file
// could not be created or could not be written.
enum class FileWrite { Ok, OpenFailed, WriteFailed };
FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

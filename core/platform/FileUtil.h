#pragma once

#include <QByteArray>
#include <QString>

// True when path names an existing file; false for a folder or nothing.
bool FileExists(const QString& path);

// The system's words for an error number ("No such file or directory").
QString SystemError(int code);

// How a file of a fixed name is reached in a folder that others may write;
// see WriteFileAtomically and ReadRegularFile. TrustedOrSystem is Trusted
// that also reads a file of the system's (one the administrator put there).
enum class Links { Any, Trusted, TrustedOrSystem };

// The whole contents of the regular file at path, read at once. Anything
// else (a folder, a named pipe, a device) is refused when it is opened, so
// a read never waits on a pipe nobody writes into or runs on for ever on a
// device; so is a file above maxBytes. On failure *error holds the system's
// reason and the result says whether the file could not be opened or could
// not be read. With Links::Trusted only links of the user's own or of the
// system's are followed, as a save follows them, and only a file of the
// user's own is read (with Links::TrustedOrSystem, or of the system's): one
// that another user put there could choose what the program does next.
enum class FileRead { Ok, OpenFailed, ReadFailed };
FileRead ReadRegularFile(const QString& path, QByteArray& bytes, QString* error, qint64 maxBytes,
                         Links links = Links::Any);

// The same guard without reading, for a file that others will open and
// read as they please (a database): true when path names a regular file
// (opened without waiting, so a pipe or a device that blocks on read is
// refused at once) on a file system that keeps files. The files of the
// kernel's own file systems (proc, sysfs, ...) look regular but may block
// on read, as the kernel's message file does, and are refused too. False
// with the reason in *error ("Not a regular file", "Is a directory", or why
// the file cannot be opened). Without followLinks a symbolic link at path is
// neither followed nor opened ("Too many levels of symbolic links").
bool IsRegularFile(const QString& path, QString* error, bool followLinks = true);

// What a file held when it was looked at: whether it was there, its size
// and a SHA-256 hash of its contents (empty when it could not be read, is
// no regular file or holds more than maxBytes, which are not read). Two
// stamps of the same file differ when a writer has changed its contents in
// between; a file only touched, or written again with the same bytes,
// keeps its stamp.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    QByteArray hash;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampFile(const QString& path, qint64 maxBytes);

// Whether a and b name the same file (the same device and inode, whatever
// links or folder names lead there); for names of no file, whether they
// are the same absolute path.
bool SameFile(const QString& a, const QString& b);

// The name of the kernel's file system that holds path ("proc", "sysfs",
// ...), or "" for any other file system, or when it cannot be told.
QString KernelFileSystem(const QString& path);

// A write beyond the process's file size limit then fails with EFBIG ("File
// too large") instead of ending the program. The program calls it at
// start-up; every save calls it too.
void IgnoreFileSizeSignal();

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
//
// A file of a fixed name in a folder that others may write (the settings
// and revert files in the program folder) is saved with Links::Trusted: a
// link planted there by another user would have the save replace a file of
// whoever runs the program, so only links of the user's own or of the
// system's are followed, and any other is refused. A file of anyone else
// that the save replaces does not pass its mode on: the new file is the
// user's own, with the mode a new file of the user's gets.
//
// A save that was killed leaves its temporary file; the next save of the
// same file removes those of its own naming that no save holds any more
// (each save keeps a lock on its temporary file until it has taken the
// target's name) and that are a minute old.
enum class FileWrite { Ok, OpenFailed, WriteFailed };
FileWrite WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error,
                              Links links = Links::Any);

// The file that path names when only trusted links are followed, as a save
// with Links::Trusted finds it: path itself when it is no symbolic link,
// else the end of its links while each is the user's own or the system's.
// False at a link of anyone else, with the reason in *error ("The file is a
// symbolic link of another user, which is not followed.").
bool TrustedTarget(const QString& path, QString& target, QString* error);

// Gives the file from the name to, which must be free. A name that is
// taken, also by a symbolic link (dangling or not), is never replaced and
// nothing there is followed: the system refuses it ("File exists"). Both
// names lie in one file system; nothing is ever copied. 0, or the system's
// error number.
int RenameToFreeName(const QString& from, const QString& to);

// Whether a new file can be made in folder: one of a name nobody uses is
// made, without following a link or touching a file that is there, and is
// removed again. The permission bits alone can say yes where the file
// system says no (a read-only mount).
bool FolderTakesNewFiles(const QString& folder);

// The start of the names of the temporary files that a save of path makes
// beside it: ".tolmex-", eight hex digits that stand for the target's name,
// and "-"; six letters or digits follow.
QString AtomicTemporaryPrefix(const QString& path);

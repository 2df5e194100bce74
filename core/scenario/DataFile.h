// The data file (*.tq): one scenario and the results of its last
// calculation, as sequential Windows-1252 text with CR LF line ends (a
// lone CR or LF ends a line too when reading, as files edited elsewhere
// have them). The program writes the layout of version 8 and reads every
// version from 0 to 8; the revert file and the batch runs use the same
// format. Only regular files are read or replaced.
//
// Both functions take the records as arguments, so callers may read into
// or write from records of their own as well as UD and RD.
#pragma once

#include <QString>
#include <QStringList>

#include "core/platform/FileUtil.h"
#include "core/scenario/ResultData.h"
#include "core/scenario/UserData.h"

constexpr int kDataFileVersion = 8;
inline QString DataFileHeader() { return QStringLiteral("TOLMEX_userdata"); }
// The longest line, in bytes without its line end, that a data file holds.
// No line of a scenario comes near it; a longer one marks a file that is
// not a data file, and the writer refuses to write one.
constexpr int kMaxDataFileLine = 1 << 20;
// The most a data file holds; anything larger is not one.
constexpr qint64 kMaxDataFileBytes = qint64(256) << 20;

// Writes userData and results in the version 8 layout. Table counts are
// checked against their capacities before anything is written, and the new
// contents replace an existing file only once they are complete on disk, so
// a failed write leaves the previous file as it was. On failure the box
// "Error opening file: " or "Error writing file: " with the path, a CR and
// the reason is shown when showErrors is true; its text goes to *error in
// any case. Written from UD after a regression run, the spray material is
// the user's own (UsersMaterial), the results the regression's. links as
// for WriteFileAtomically. The lines of tail follow the layout, each as one
// line of text: every reader of the format (this program's of any version,
// and the data file's other readers) stops after the layout, so a file with
// a tail reads as one without.
bool WriteDataFile(const QString& path, const UserData& userData, const ResultData& results, bool showErrors,
                   QString* error = nullptr, const QStringList& tail = {}, Links links = Links::Any);

// The text of a failure of WriteDataFile or ReadDataFile on path as one
// line, without the path: "Error opening file: Permission denied".
QString WithoutPath(const QString& error, const QString& path);

// The lines after a file's layout, and whether the last of them has its
// line end (a file cut short inside that line has none).
struct DataFileTail {
    QStringList lines;
    bool lastLineEnded = true;
};

// Which boxes a read shows: every failure's (All); only those of a file
// that is not a data file or of an unknown version (Refusals); none, for a
// caller that reports the text of *error itself (None).
enum class ReadBoxes { All, Refusals, None };

// Reads a data file of version 0 to 8 into userData and results: the
// fields its version lacks get the defaults of InitUserData and
// InitResults; a file below version 8 carries no results. Lines after the
// last one the version holds are ignored.
//
// The file is read into scratch copies that replace the records only when
// every line was read, so a refused, unreadable or damaged file leaves
// userData and results exactly as they were. The texts: a file that is not
// a data file ("Not an TOLMEX input file.") or of a version above 8
// ("Unknown file format"), shown in the "Read data" box; the open and read
// failures ("Error opening file: ", "Error reading file: "). The text of
// any of these goes to *error.
//
// Reading into UD resets SavedMaterialValues and their flag, as InitUserData
// on UD does. The lines after the layout go to *tail (when the file was
// read and tail is given). links as for ReadRegularFile.
bool ReadDataFile(const QString& path, UserData& userData, ResultData& results, ReadBoxes boxes,
                  QString* error = nullptr, DataFileTail* tail = nullptr, Links links = Links::Any);
// showErrors true: ReadBoxes::All; false: ReadBoxes::Refusals.
inline bool ReadDataFile(const QString& path, UserData& userData, ResultData& results, bool showErrors,
                         QString* error = nullptr, DataFileTail* tail = nullptr, Links links = Links::Any) {
    return ReadDataFile(path, userData, results, showErrors ? ReadBoxes::All : ReadBoxes::Refusals, error, tail,
                        links);
}

// The text report file that the viewers' Save commands write: the viewer's
// whole text followed by CR LF, one Windows-1252 byte per character,
// replacing a file of that name.
#pragma once

#include <QString>
#include <functional>

// Writes text + CR LF to path. The new contents replace an existing file
// only once they are complete on disk, so a failed write leaves the old
// file as it was. False, with the system's description in *error, on a
// failure.
bool WriteTextReportFile(const QString& path, const QString& text, QString* error = nullptr);

// The whole Save command of a text window: the file dialog in save mode
// for a text file (which asks before replacing a file), then the text that
// buildText gives, built after the dialog, written as a text report file.
// A failure shows "Error writing file: ", the file name, a CR and the
// reason. True when the file was written.
bool SaveTextReportCommand(const std::function<QString()>& buildText);

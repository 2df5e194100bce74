// Windows-1252, the single-byte code page of every text the program writes
// to a file or hands to the engine. Inside the program texts are QString.
#pragma once

#include <QByteArray>
#include <QString>

// A character the code page cannot hold becomes '?', the code page's
// substitute character; nothing is reported.
QByteArray ToCp1252(const QString& text);
QString FromCp1252(const QByteArray& bytes);
QString FromCp1252(const char* bytes, int length);
char ToCp1252Char(QChar c);
// True when the code page holds every character of text, so it comes back
// from a file as it was written.
bool FitsCp1252(const QString& text);

// Small helpers shared by windows and file routines.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// Inserts value at its place in the ascending values[0..count-1] and adds
// one to count; a value equal to others goes behind them. values must have
// room for count + 1 elements.
void InsertSorted(float value, int16_t& count, float* values);

// How large a text import may be: the file as a whole and its longest line.
struct TextLimits {
    qint64 maxBytes = 0;
    qsizetype maxLineBytes = 0;
};

// The limits of an import of at most `records` records of `numbers` numbers
// each: every number written out at length, all the records on one line if
// the writer liked, and room for a header of comment lines before them.
// Anything larger is no such file, however it came about.
TextLimits TextImportLimits(int records, int numbers);

// A text file read line by line: Windows-1252, lines ended by CR LF or LF.
class TextFileReader {
public:
    // Reads the file. Anything but a regular file (a folder, a named pipe, a
    // device such as /dev/zero) is refused as it is opened, a file above
    // limits.maxBytes before it is read, a line above limits.maxLineBytes
    // with its number: false with the reason in *error, and nothing kept.
    bool open(const QString& path, const TextLimits& limits, QString* error = nullptr);
    bool atEnd() const { return m_next >= m_lines.size(); }
    // The next line without its line end; "" past the end.
    QString readLine();
    // 1-based number of the line readLine() returned last.
    int lineNumber() const { return static_cast<int>(m_next); }
    void skip(int lines);
    void rewind() { m_next = 0; }
    QString path() const { return m_path; }

private:
    QList<QByteArray> m_lines;
    qsizetype m_next = 0;
    QString m_path;
};

// Opens path within limits and positions the reader at its first line that
// is neither blank nor a comment (a line whose very first character is '#').
// False, with the reason in *error, when the file cannot be read, is beyond
// the limits or holds no data line: the caller's import reports it.
bool OpenSkipComments(const QString& path, const TextLimits& limits, TextFileReader& reader,
                      QString* error = nullptr);

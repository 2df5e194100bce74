// Numbers of a free-format text file, read from where a TextFileReader
// stands: tokens separated by blanks, tabs, a comma or line ends, so
// "10 0.2", "10,0.2" and "10, 0.2" read alike and pairs may be written one
// or several to a line. Blank lines are line ends like any other. An empty
// field between two commas reads as 0, as the data file reader takes it.
#pragma once

#include <QString>

#include "core/text/Common.h"

class FreeFormatNumbers {
public:
    explicit FreeFormatNumbers(TextFileReader& reader) : m_reader(reader) {}

    // True while another token follows.
    bool more();
    // The next token as a float. False, with the reason (naming the line) in
    // error, when none follows or it is not a number the type holds.
    bool read(float& value, QString& error);

private:
    bool nextToken(QString& token);
    void afterToken();

    TextFileReader& m_reader;
    QString m_line;
    qsizetype m_col = 0;
    bool m_pending = false;  // the current line holds unread characters
};

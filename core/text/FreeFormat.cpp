#include "core/text/FreeFormat.h"

#include "core/text/NumberForm.h"

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

}  // namespace

bool FreeFormatNumbers::more() {
    for (;;) {
        if (!m_pending) {
            if (m_reader.atEnd()) return false;
            m_line = m_reader.readLine();
            m_col = 0;
            m_pending = true;
        }
        while (m_col < m_line.size() && isBlank(m_line.at(m_col))) ++m_col;
        if (m_col < m_line.size()) return true;
        m_pending = false;
    }
}

bool FreeFormatNumbers::nextToken(QString& token) {
    if (!more()) return false;
    const qsizetype start = m_col;
    while (m_col < m_line.size() && !isBlank(m_line.at(m_col)) && m_line.at(m_col) != QLatin1Char(',')) ++m_col;
    token = m_line.mid(start, m_col - start);
    afterToken();
    return true;
}

// Blanks, then at most one comma, then blanks; a line with nothing left is
// done.
void FreeFormatNumbers::afterToken() {
    while (m_col < m_line.size() && isBlank(m_line.at(m_col))) ++m_col;
    if (m_col < m_line.size() && m_line.at(m_col) == QLatin1Char(',')) {
        ++m_col;
        while (m_col < m_line.size() && isBlank(m_line.at(m_col))) ++m_col;
    }
    if (m_col >= m_line.size()) m_pending = false;
}

bool FreeFormatNumbers::read(float& value, QString& error) {
    QString token;
    if (!nextToken(token)) {
        error = QStringLiteral("Input past end of file");
        return false;
    }
    const QString where = QStringLiteral("Line %1: ").arg(m_reader.lineNumber());
    switch (ParseFileFloat(token, value)) {
    case NumberRead::Ok: return true;
    case NumberRead::NotANumber: error = where + QStringLiteral("\"%1\" is not a number").arg(token); return false;
    case NumberRead::OutOfRange: error = where + QStringLiteral("%1 is out of range").arg(token); return false;
    }
    return false;
}

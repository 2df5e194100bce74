#include "core/text/TextLines.h"

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString NextLine(const QString& text, int& position) {
    if (position < 1 || position > text.size()) {
        position = 0;
        return {};
    }
    const qsizetype start = position - 1;
    const qsizetype end = text.indexOf(kCrLf, start);
    if (end < 0) {
        position = 0;
        return text.mid(start);
    }
    position = static_cast<int>(end + kCrLf.size() + 1);
    return text.mid(start, end - start);
}

int CountLines(const QString& text) { return static_cast<int>(text.count(kCrLf)) + 1; }

QString WithCrLf(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += kCrLf;
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('\n')) {
            out += kCrLf;
        } else {
            out += c;
        }
    }
    return out;
}

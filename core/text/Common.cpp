#include "core/text/Common.h"

#include <algorithm>

#include "core/platform/Cp1252.h"
#include "core/platform/FileUtil.h"

void InsertSorted(float value, int16_t& count, float* values) {
    if (count <= 0) {
        values[0] = value;
        count = 1;
        return;
    }
    if (value >= values[count - 1]) {
        values[count] = value;
        ++count;
        return;
    }
    int i = 0;
    while (i < count && !(value < values[i])) ++i;
    for (int j = count - 1; j >= i; --j) values[j + 1] = values[j];
    values[i] = value;
    ++count;
}

namespace {

// The longest way to write one number with its separator ("-1.2345678901234567E-038, "):
// more digits than a float holds, and then some.
constexpr qsizetype kNumberBytes = 40;
// Comment and blank lines before the first record.
constexpr qint64 kHeaderBytes = 64 * 1024;
// A comment line may be longer than the numbers of a small format.
constexpr qsizetype kMinLineBytes = 4096;

}  // namespace

TextLimits TextImportLimits(int records, int numbers) {
    const qsizetype content = qsizetype(std::max(records, 0)) * std::max(numbers, 0) * kNumberBytes;
    TextLimits limits;
    limits.maxLineBytes = std::max(kMinLineBytes, content);
    limits.maxBytes = kHeaderBytes + content + qint64(std::max(records, 0)) * 2;  // a CR LF per record
    return limits;
}

bool TextFileReader::open(const QString& path, const TextLimits& limits, QString* error) {
    m_path = path;
    m_lines.clear();
    m_next = 0;
    QByteArray all;
    if (ReadRegularFile(path, all, error, limits.maxBytes) != FileRead::Ok) return false;
    QList<QByteArray> lines = all.split('\n');
    // A final line end does not start another line.
    if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray& line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        if (line.size() > limits.maxLineBytes) {
            if (error)
                *error = QStringLiteral("Line %1 is longer than %2 characters").arg(i + 1).arg(limits.maxLineBytes);
            return false;
        }
    }
    m_lines = std::move(lines);
    return true;
}

QString TextFileReader::readLine() {
    if (atEnd()) return {};
    return FromCp1252(m_lines.at(m_next++));
}

void TextFileReader::skip(int lines) {
    m_next = std::min<qsizetype>(m_lines.size(), m_next + std::max(0, lines));
}

bool OpenSkipComments(const QString& path, const TextLimits& limits, TextFileReader& reader, QString* error) {
    if (!reader.open(path, limits, error)) return false;
    int skipped = 0;
    while (!reader.atEnd()) {
        const QString line = reader.readLine();
        if (!line.trimmed().isEmpty() && !line.startsWith(QLatin1Char('#'))) {
            reader.rewind();
            reader.skip(skipped);
            return true;
        }
        ++skipped;
    }
    if (error) *error = QStringLiteral("Input past end of file");
    return false;
}

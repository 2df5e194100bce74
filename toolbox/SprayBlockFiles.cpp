#include "toolbox/SprayBlockFiles.h"

#include "core/text/Common.h"
#include "core/platform/FileUtil.h"
#include "core/text/FreeFormat.h"
#include "core/text/NumberForm.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

}  // namespace

bool ReadSprayBlockRecords(const QString& path, int fields, std::vector<std::vector<float>>& columns, QString& error) {
    TextFileReader reader;
    if (!OpenSkipComments(path, TextImportLimits(kSprayBlockMaxRecords, fields), reader, &error)) return false;
    FreeFormatNumbers numbers(reader);
    std::vector<std::vector<float>> read(fields);
    int records = 0;
    while (numbers.more()) {
        if (records == kSprayBlockMaxRecords) {
            error = QStringLiteral("The file holds more than %1 records.").arg(kSprayBlockMaxRecords);
            return false;
        }
        for (int f = 0; f < fields; ++f) {
            if (f > 0 && !numbers.more()) {
                error = QStringLiteral("Record %1 is incomplete: it needs %2 numbers.").arg(records + 1).arg(fields);
                return false;
            }
            float value = 0;
            if (!numbers.read(value, error)) return false;
            read[f].push_back(value);
        }
        ++records;
    }
    columns = std::move(read);
    return true;
}

QByteArray SprayBlockRecordsText(const std::vector<std::vector<float>>& columns) {
    QString text;
    const size_t n = columns.empty() ? 0 : columns.front().size();
    for (size_t r = 0; r < n; ++r) {
        for (const std::vector<float>& column : columns) text += PrintNumber(column[r]);
        text += kCrLf;
    }
    return text.toLatin1();
}

QByteArray DepositionGridText(int nx, int ny, std::span<const float> pointX, std::span<const float> pointY,
                              std::span<const float> deposition) {
    QString text = PrintNumber(nx) + PrintNumber(ny) + kCrLf;
    const size_t n = std::min({pointX.size(), pointY.size(), deposition.size(), size_t(std::max(nx, 0)) * std::max(ny, 0)});
    for (size_t k = 0; k < n; ++k) {
        QString line = PrintNumber(pointX[k]) + PrintNumber(pointY[k]);
        PadToPrintZone(line);
        text += line + PrintNumber(deposition[k]) + kCrLf;
    }
    return text.toLatin1();
}

bool WriteSprayBlockFile(const QString& path, const QByteArray& text, QString& error) {
    return WriteFileAtomically(path, text, &error) == FileWrite::Ok;
}

#include "inputs/equipment/NozzleLayoutFile.h"

#include "core/text/Common.h"
#include "core/text/FreeFormat.h"

bool ReadNozzleLayoutFile(const QString& path, NozzleLayout& layout, QString& error) {
    TextFileReader reader;
    if (!OpenSkipComments(path, TextImportLimits(kMaxNozzles, 3), reader, &error)) return false;
    FreeFormatNumbers numbers(reader);
    NozzleLayout read = layout;
    int n = 0;
    // Blank lines after the last record leave no number to read: the end.
    while (numbers.more()) {
        if (n >= kMaxNozzles) {
            error = QStringLiteral("The file holds more than %1 nozzles.").arg(kMaxNozzles);
            return false;
        }
        for (float* value : {&read.Hor[n], &read.Ver[n], &read.Fwd[n]}) {
            if (!numbers.more()) {
                error = QStringLiteral("The file ends in the middle of the position of nozzle %1.").arg(n + 1);
                return false;
            }
            if (!numbers.read(*value, error)) return false;
        }
        read.NozzleType[n] = 0;
        ++n;
    }
    if (n == 0) {
        error = QStringLiteral("The file holds no nozzle positions.");
        return false;
    }
    read.NumNozzles = static_cast<int16_t>(n);
    layout = read;
    return true;
}

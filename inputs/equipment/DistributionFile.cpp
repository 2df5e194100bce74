#include "inputs/equipment/DistributionFile.h"

#include "core/text/Common.h"
#include "core/text/Format.h"
#include "core/text/FreeFormat.h"
#include "engine/EngineApi.h"

namespace {

bool IsLeadingValue(const QString& firstLine) {
    const QString t = TrimBlanks(firstLine);
    return !t.contains(QLatin1Char(' ')) && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1Char('\t'));
}

}  // namespace

bool ReadDistributionFile(const QString& path, float percentLimit, ImportedDistribution& out, QString& error) {
    TextFileReader reader;
    // The pairs, and the leading value that may stand before them.
    if (!OpenSkipComments(path, TextImportLimits(kMaxDropClasses + 1, 2), reader, &error)) return false;
    const int dataStart = reader.lineNumber();
    const bool leadingValue = IsLeadingValue(reader.readLine());
    reader.rewind();
    reader.skip(dataStart);

    FreeFormatNumbers numbers(reader);
    float x0 = 0;
    if (leadingValue && !numbers.read(x0, error)) return false;

    ImportedDistribution d;
    int n = 0;
    float sum = 0, largest = 0;
    while (numbers.more()) {
        if (n == kMaxDropClasses) {
            error = QStringLiteral("More than %1 pairs of diameter and fraction").arg(kMaxDropClasses);
            return false;
        }
        if (!numbers.read(d.Diam[n], error)) return false;
        if (!numbers.more()) {
            error = QStringLiteral("The last diameter has no fraction");
            return false;
        }
        if (!numbers.read(d.Frac[n], error)) return false;
        sum += d.Frac[n];
        if (d.Frac[n] > largest) largest = d.Frac[n];
        ++n;
    }

    // Single-precision comparisons: a fraction typed as 1.1 is not above
    // the limit 1.1.
    if (largest > percentLimit) {
        for (int i = 0; i < n; ++i) d.Frac[i] /= 100.0f;
        sum /= 100.0f;
    }
    if (sum >= 1.1f)
        for (int i = n - 1; i >= 1; --i) d.Frac[i] -= d.Frac[i - 1];
    if (leadingValue) {
        int32_t count = n;
        Engine().tqaver(&count, d.Diam.data(), &x0, d.Diam.data());
    }
    d.NumDrop = static_cast<int16_t>(n);
    out = d;
    return true;
}

/*
 * Measures how far a nozzle layout reaches along the wing, builds an evenly spaced row of nozzles
 * from two of three user entries, and counts the nozzle-type slots the layout uses. Each function
 * clamps NumNozzles to 0..kMaxNozzles before indexing the position and type arrays.
 * MakeRegularNozzles writes only the positions, Source and the count, not BoomLength, so
 * CalcBoomLength has to run again afterwards for the reach to be current.
 */
#include "core/scenario/NozzleLayoutGen.h"

#include <algorithm>
#include <cmath>

#include "core/text/Format.h"
#include "core/platform/Prompt.h"
#include "core/text/Units.h"

void CalcBoomLength(NozzleLayout& layout, float semiSpan, float& left, float& right) {
    // lo and hi start at 0, so neither side's reach is ever negative: a layout lying wholly right
    // of the centre line gives left 0. For example, Hor -3 and 5 with semiSpan 10 give left 30,
    // right 50 and BoomLength 50.
    float lo = 0;
    float hi = 0;
    const int n = std::clamp<int>(layout.NumNozzles, 0, kMaxNozzles);
    for (int i = 0; i < n; ++i) {
        lo = std::min(lo, layout.Hor[i]);
        hi = std::max(hi, layout.Hor[i]);
    }
    if (semiSpan == 0) {
        left = 0;
        right = 0;
    } else {
        left = -lo / semiSpan * 100;
        right = hi / semiSpan * 100;
    }
    layout.BoomLength = std::max(left, right);
}

namespace {

bool present(const QString& text) { return !text.trimmed().isEmpty(); }

int usedCount(const NozzleLayout& layout) { return std::clamp<int>(layout.NumNozzles, 0, kMaxNozzles); }

}  // namespace

bool MakeRegularNozzles(NozzleLayout& layout, float semiSpan, const QString& nozzlesText, const QString& extentText,
                        const QString& spacingText) {
    const bool hasExtent = present(extentText);
    const bool hasCount = present(nozzlesText);
    const bool hasSpacing = present(spacingText);
    float a = 0;  // half extent, m
    float d = 0;  // spacing, m
    int n = 0;
    // The extent entry is a percentage of semiSpan on each side: "50" with semiSpan 10 gives a
    // half extent of 5 m. fabs makes a negative entry count as positive.
    if (hasExtent) a = static_cast<float>(std::fabs(LeadingNumber(extentText)) / 100.0 * semiSpan);
    if (hasCount) {
        // An entry that rounds to 0, such as "0.4", is raised to one nozzle after the message.
        const double count = std::nearbyint(std::fabs(LeadingNumber(nozzlesText)));  // halves to even
        if (count == 0) {
            MsgBox(QStringLiteral("Nozzles must be at least 1"), MsgButtons::OK, MsgIcon::Information);
            n = 1;
        } else if (count > kMaxNozzles) {
            MsgBox(QStringLiteral("Nozzles may not be greater than ") + QString::number(kMaxNozzles), MsgButtons::OK,
                   MsgIcon::Information);
            n = kMaxNozzles;
        } else {
            n = static_cast<int>(count);
        }
    }
    if (hasSpacing) d = FromUserUnits(std::fabs(LeadingNumber(spacingText)), 2);

    // The count messages above can already have been shown when the combination is refused here.
    const int given = int(hasExtent) + int(hasCount) + int(hasSpacing);
    if (given == 3) {
        MsgBox(QStringLiteral("Only two values should be specified to generate a regular distribution."),
               MsgButtons::OK, MsgIcon::Critical);
        return false;
    }
    if (given < 2) {
        MsgBox(QStringLiteral("Two values are needed to generate a regular distribution."), MsgButtons::OK,
               MsgIcon::Critical);
        return false;
    }
    // Count and extent give the spacing: a = 5 m and n = 5 give d = 2 * 5 / 4 = 2.5 m.
    if (hasExtent && hasCount) {
        // A single nozzle sits on the centre line, whichever two values made it.
        if (n >= 2)
            d = static_cast<float>(2.0 * a / (n - 1));
        else
            a = d = 0;
    } else if (hasExtent) {
        // Here extent and spacing are the two entries, so a zero in either leaves no row to build.
        if (d == 0 || a == 0) {
            MsgBox(QStringLiteral("Enter positive Extent and Spacing."), MsgButtons::OK, MsgIcon::Critical);
            return false;
        }
        // Rounds to the nearest whole count: a = 5 and d = 2 give 6 nozzles, while a = 5 and d = 3
        // give round(4.33) = 4.
        const double count = std::nearbyint(2.0 * a / d + 1);
        if (count > kMaxNozzles) {
            MsgBox(QStringLiteral("This distribution requires more than ") + QString::number(kMaxNozzles) +
                       QStringLiteral(" nozzles. The Extent ") + QStringLiteral("will be reduced to match this limit."),
                   MsgButtons::OK, MsgIcon::Information);
            n = kMaxNozzles;
        } else {
            n = static_cast<int>(count);
        }
        // The extent is recomputed from whole spacings, so it can shrink: with d = 3 and n = 4 it
        // becomes 4.5 m instead of 5.
        a = static_cast<float>(double(d) * (n - 1) / 2);
    } else {
        // Count and spacing give the extent; n is at least 1 here. For example, n = 4 and d = 2
        // give a = 3 and the row -3, -1, 1, 3.
        a = static_cast<float>(double(d) * (n - 1) / 2);
    }

    for (int i = 0; i < n; ++i) {
        // Positions run from -a at i = 0 up to +a in steps of d. Values within 1 mm of zero snap
        // to 0, so float rounding cannot push the centre nozzle off the centre line. Array entries
        // from n onward keep their old values; NumNozzles keeps them out of use.
        float hor = static_cast<float>(double(a) - double(n - 1 - i) * d);
        if (std::fabs(hor) < 0.001f) hor = 0;
        layout.Hor[i] = hor;
        layout.Ver[i] = 0;
        layout.Fwd[i] = 0;
    }
    layout.Source = 1;
    layout.NumNozzles = static_cast<int16_t>(n);
    return true;
}

bool NozzleTypeUsed(const UserData& scenario, int16_t slot) {
    const NozzleLayout& layout = scenario.Nozzles;
    for (int i = 0; i < usedCount(layout); ++i)
        if (layout.NozzleType[i] == slot) return true;
    return false;
}

int16_t CountNozzleTypesUsed(const UserData& scenario) {
    int16_t count = 0;
    // Only slots 0, 1 and 2 are counted; a nozzle with any other type value adds nothing.
    for (int16_t slot = 0; slot < 3; ++slot)
        if (NozzleTypeUsed(scenario, slot)) ++count;
    return count;
}

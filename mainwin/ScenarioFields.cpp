#include "mainwin/ScenarioFields.h"

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <cmath>
#include <limits>

#include "core/scenario/EnumTexts.h"
#include "core/text/Format.h"
#include "core/text/Units.h"

namespace {

// A fixed-length name without its padding: blanks only, as names may hold
// other characters at their ends.
QString Trim(const QString& name) { return TrimBlanks(name); }

QString Counted(int16_t count, const char* noun, bool plural) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(noun) + (plural ? QStringLiteral("s") : QString());
}

}  // namespace

void SetSprayLines(ControlData& control, int16_t n) {
    if (n > control.SprayLines)
        for (int i = std::max<int>(control.SprayLines, 0); i < kMaxSprayLines; ++i) control.Reps[i] = 1;
    control.SprayLines = n;
}

int16_t SwathWidthKind(int16_t widthType) { return widthType == 0 ? 2 : 0; }
int16_t SwathDispKind(int16_t dispType) { return dispType == 2 ? 2 : 0; }

QString LevelsText(int16_t count) { return Counted(count, "level", count != 1); }

QString AircraftDescription(const AircraftData& aircraft) {
    QString text = Trim(aircraft.Name);
    if (aircraft.Source == 1) text += QStringLiteral(" (User-defined)");
    else if (aircraft.Source == 2) text += QStringLiteral(" (Library)");
    return text;
}

QString NozzleDescription(const NozzleLayout& nozzles) {
    return Counted(nozzles.NumNozzles, "nozzle", nozzles.NumNozzles != 1);
}

QString DropSizeDescription(const DropSizeData& dsd) {
    static const char* const sources[] = {" (Reference)", " (QuarFell)", " (User-defined)", " (Library - SDTF)",
                                          " (Library - ZR)", " (VELM ARS Nozzle Models)",
                                          " (ZR Rotary Atomizer Models)"};
    QString text = Trim(dsd.Name);
    if (dsd.Source >= 0 && dsd.Source < static_cast<int>(std::size(sources)))
        text += QLatin1String(sources[dsd.Source]);
    return text;
}

QString DryDescription(const DrySpreaderData& spreader) {
    return SpreaderTypeText(spreader.SpreaderType) + QStringLiteral(" Spreader");
}

QString SprayMaterialDescription(const SprayMaterialData& material) { return Trim(material.Name); }

QString StabilityDescription(const MeteorologyData& met) { return StabilityText(met.Stability); }

bool CanopyDescription(const CanopyData& canopy, QString& text) {
    switch (canopy.Type) {
    case 0:
        text = QStringLiteral("None");
        return true;
    case 1:
        // "levels" also for one level.
        text = Trim(canopy.Name) + QStringLiteral(" (Story, ") + QString::number(canopy.NumStories) +
               QStringLiteral(" levels)");
        return true;
    case 2:
        text = Trim(canopy.Name);
        if (canopy.LAISource == 1) text += QStringLiteral(" (LAI, user-def)");
        else if (canopy.LAISource == 2) text += QStringLiteral(" (LAI, library)");
        return true;
    case 3:
        text = Trim(canopy.Name) + QLatin1Char(' ') + FormatValue(ToUserUnits(canopy.CanopyHeight, 2)) +
               QLatin1Char(' ') + UnitsLabel(2) + QStringLiteral(" (Height)");
        return true;
    default:
        return false;
    }
}

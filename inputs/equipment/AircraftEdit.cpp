#include "inputs/equipment/AircraftEdit.h"

#include "core/text/Format.h"
#include "core/scenario/NozzleLayoutGen.h"
#include "core/text/Units.h"

QString AdjustExtentText() { return FormatValue(kAdjustExtentPercent); }

QString AdjustSpacingText() { return FormatValue(ToUserUnits(kAdjustSpacing, 2)); }

QString AdjustNozzlesQuestion(bool helicopter) {
    const QChar quote(QLatin1Char('"'));
    return QStringLiteral("You are about to change aircraft. ") +
           QStringLiteral("TOLMEX can automatically adjust the nozzle ") +
           QStringLiteral("locations to be consistent with a boom length ") + QStringLiteral("of ") +
           AdjustExtentText() + QStringLiteral("% of the ") +
           (helicopter ? QStringLiteral("rotor diameter") : QStringLiteral("wingspan")) +
           QStringLiteral(" and a spacing of ") + AdjustSpacingText() + QLatin1Char(' ') + UnitsLabel(2) +
           QStringLiteral(". (Further adjustment is available under ") + quote + QStringLiteral("Nozzles") + quote +
           QStringLiteral(".) ") + QStringLiteral("Make this change?");
}

bool AdjustNozzlesToAircraft(NozzleLayout& layout, const AircraftData& aircraft) {
    return MakeRegularNozzles(layout, aircraft.SemiSpan, QString(), AdjustExtentText(), AdjustSpacingText());
}

#include "inputs/equipment/DropSizeSources.h"

#include "core/equipment/SprayRate.h"
#include "core/scenario/EnumTexts.h"
#include "core/text/Format.h"
#include "core/text/Units.h"

double FlowPerNozzle(const UserData& ud) {
    const int nozzles = ud.Nozzles.NumNozzles;
    if (nozzles <= 0) return 0;
    const double q = ud.SprayMaterial.SprayVolumeRate;
    switch (ud.SprayMaterial.RateUnits) {
    case 0: return RateToTravelFlow(q, ud) / nozzles;
    case 1: return q / nozzles;
    default: return 0;
    }
}

RotaryAtomizerExchange RotaryDialogInputs(const RotaryAtomizerData& working, const UserData& ud) {
    RotaryAtomizerExchange x;
    x.Properties = working;
    // A ground boom's atomizers move at the boom's speed, not at the
    // typical speed of the aircraft its scenario still names.
    x.Properties.AirSpeed = static_cast<float>(TravelSpeed(ud));
    x.Properties.Flowrate = static_cast<float>(FlowPerNozzle(ud));
    return x;
}

void TakeRotaryProperties(const RotaryAtomizerExchange& answer, RotaryAtomizerData& working) {
    const int16_t reserved = working.Reserved;
    working = answer.Properties;
    working.Reserved = reserved;
}

namespace {

constexpr int16_t kSpeedKind = 6;
constexpr int16_t kPressureKind = 9;

// A value in the display units with its label: "4.14 bar".
QString Shown(float value, int16_t kind) {
    return FormatValue(ToUserUnits(value, kind)) + QLatin1Char(' ') + UnitsLabel(kind);
}

}  // namespace

QString FittedName(const QStringList& forms) {
    for (const QString& form : forms)
        if (form.size() <= kNameWidth) return form;
    return forms.isEmpty() ? QString() : TrimBlanks(forms.constLast().left(kNameWidth));
}

QString RotarySpectrumName(const RotaryAtomizerData& inputs) {
    const QString atomizer = AtomizerText(inputs.AtomizerIndex);
    // When room is short the maker's name goes: the model number tells the
    // two atomizers apart.
    const QString model = atomizer.section(QLatin1Char(' '), -1);
    const QString material = ReferenceMaterialText(inputs.SprayMaterialIndex);
    const QString shortMaterial = QString(material).remove(QStringLiteral(" w/w"));
    return FittedName({QStringLiteral("Rotary atomizer: ") + atomizer + QStringLiteral(", ") + material,
                       QStringLiteral("Rotary ") + model + QStringLiteral(", ") + material,
                       QStringLiteral("Rotary ") + model + QStringLiteral(", ") + shortMaterial});
}

QString NozzleModelSpectrumName(const VoskModelData& inputs) {
    const QString nozzle = QStringLiteral("Nozzle model: ") + TrimBlanks(inputs.NozzleName);
    const QString pressure = QStringLiteral(", ") + Shown(inputs.Pressure, kPressureKind);
    const QString speed = QStringLiteral(", ") + Shown(inputs.AirSpeed, kSpeedKind);
    return FittedName({nozzle + pressure + speed, nozzle + pressure, nozzle});
}

QString ParametricSpectrumName(float dv05, float relativeSpan) {
    const QString median = QStringLiteral("Parametric: Dv0.5 ") + FormatValue(dv05) + QStringLiteral(" \u00B5m");
    return FittedName({median + QStringLiteral(", span ") + FormatValue(relativeSpan), median});
}

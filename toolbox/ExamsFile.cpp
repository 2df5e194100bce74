#include "toolbox/ExamsFile.h"

#include "core/text/Format.h"
#include "core/run/InputCheck.h"
#include "core/text/Units.h"

namespace {

constexpr int kLabelWidth = 42;
constexpr int kValueWidth = 37;
constexpr int kNameColumn = 37;
constexpr int kTableField = 16;
constexpr int kPerLine = 5;

const QString kEol = QStringLiteral("\r\n");

QString Scientific(float value) { return QStringLiteral("    ") + Format(value, QStringLiteral("0.000000E+00")); }

// Values five to a line, each made by field, the last line ending after
// its last value.
template <typename F>
QString Rows(int32_t count, F field) {
    QString out;
    for (int32_t i = 0; i < count; ++i) {
        out += field(i);
        if (i % kPerLine == kPerLine - 1 || i == count - 1) out += kEol;
    }
    return out;
}

}  // namespace

QString ExamsHeaderLine(const QString& label, const QString& value) {
    return label.leftJustified(kLabelWidth, QLatin1Char(' ')) + QLatin1Char(' ') +
           value.rightJustified(kValueWidth, QLatin1Char(' '));
}

QString ExamsSwathWidthText(const ControlData& c) {
    switch (c.SwathWidthType) {
    case 0:
        return FormatValue(ToUserUnits(c.SwathWidth, 2)) + QLatin1Char(' ') + UnitsLabel(2);
    case 1:
    case 2:
        return FormatValue(c.SwathWidth) + QStringLiteral(" x Wingspan");
    default:
        return {};
    }
}

QString ExamsSwathDisplacementText(const ControlData& c) {
    switch (c.SwathDispType) {
    case 0:
        return FormatValue(c.SwathDisp) + QStringLiteral(" x Swath Width");
    case 1:
        return FormatValue(c.SwathDisp) + QStringLiteral(" x Application Rate");
    case 2:
        return FormatValue(ToUserUnits(c.SwathDisp, 2)) + QLatin1Char(' ') + UnitsLabel(2);
    case 3:
        return QStringLiteral("Aircraft Centerline");
    default:
        return {};
    }
}

QString MultiAppExamsHeader(const UserData& ud, const QString& runId, const MultiAppExamsInputs& in) {
    QString text;
    const auto line = [&text](const QString& label, const QString& value, bool emptyAfter = false) {
        AppendText(text, ExamsHeaderLine(label, value), -1);
        if (emptyAfter) AppendText(text, QString(), -1);
    };
    const auto withUnits = [](double value, int16_t kind) { return FormatValue(ToUserUnits(value, kind)); };
    const SprayMaterialData& m = ud.SprayMaterial;

    line(QStringLiteral("Title:"), ud.Title);
    line(QStringLiteral("Run ID:"), runId, true);
    line(QStringLiteral("Drop Size Distribution Name:"), TruncateText(ud.DSD[0].Name, kNameColumn));
    line(QStringLiteral("Number of Drop Size Categories:"), QString::number(ud.DSD[0].NumDrop), true);
    line(QStringLiteral("Spray Material Name:"), TruncateText(m.Name, kNameColumn));
    line(QStringLiteral("Nonvolatile Rate (") + UnitsLabel(11) + QStringLiteral("):"),
         withUnits(double(m.SprayVolumeRate) * m.NonvolFrac * m.SGNonvol, 11));
    line(QStringLiteral("Active Rate (") + UnitsLabel(11) + QStringLiteral("):"),
         withUnits(double(m.ActiveFrac) * m.SprayVolumeRate * m.SGNonvol, 11));
    line(QStringLiteral("Spray Volume Rate (") + UnitsLabel(12) + QStringLiteral("):"),
         withUnits(m.SprayVolumeRate, 12), true);
    line(QStringLiteral("Aircraft Name:"), TruncateText(ud.Aircraft.Name, kNameColumn));
    line(QStringLiteral("Number of Nozzles:"), QString::number(ud.Nozzles.NumNozzles), true);
    line(QStringLiteral("Temperature (") + UnitsLabel(8) + QStringLiteral("):"),
         withUnits(ud.Meteorology.Temperature, 8));
    line(QStringLiteral("Relative Humidity (%):"), FormatValue(ud.Meteorology.Humidity), true);
    line(QStringLiteral("Release Height (") + UnitsLabel(2) + QStringLiteral("):"),
         withUnits(ud.Control.ReleaseHeight, 2));
    line(QStringLiteral("Number of Spray Lines:"), QString::number(ud.Control.SprayLines));
    line(QStringLiteral("Swath Width:"), ExamsSwathWidthText(ud.Control));
    line(QStringLiteral("Swath Displacement:"), ExamsSwathDisplacementText(ud.Control), true);
    line(QStringLiteral("Start Month:"), QString::number(in.FirstMonth));
    line(QStringLiteral("End Month:"), QString::number(in.LastMonth));
    line(QStringLiteral("Maximum Wind Speed (m/s):"), QString::number(in.MaxSpeed), true);
    line(QStringLiteral("Number of Applications (Events) per Year:"), in.Events);
    line(QStringLiteral("Number of Years:"), in.Years, true);
    return text;
}

QString ExamsPositions(int32_t count, const float* y) {
    return ExamsHeaderLine(QStringLiteral("Y Values (m):"), QString::number(count)) + kEol +
           Rows(count, [y](int32_t i) {
               return Format(y[i], QStringLiteral("0.0")).rightJustified(kTableField, QLatin1Char(' '));
           });
}

QString ExamsEventBlock(int32_t event, float value, int32_t count, const float* deposition) {
    return kEol + QString::number(event).rightJustified(kTableField, QLatin1Char(' ')) + Scientific(value) + kEol +
           Rows(count, [deposition](int32_t i) { return Scientific(deposition[i]); });
}

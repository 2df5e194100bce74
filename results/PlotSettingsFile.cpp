// The section "Plot Settings" of the settings file. Each key is named after
// the path of its field; the C++ type of the field gives the value form:
//   QString  text, taken whole
//   float    general number form, read by the leading-number rule
//   int32_t  colour, a whole decimal number, read as a number and rounded
//   int16_t  whole number, read by the profile integer rule
#include <QLatin1StringView>
#include <cmath>
#include <limits>

#include "core/text/Format.h"
#include "core/text/NumberForm.h"
#include "core/platform/Profile.h"
#include "core/platform/Prompt.h"
#include "results/PlotData.h"
#include "results/PlotSettings.h"

namespace {

const QString kSection = QStringLiteral("Plot Settings");

// Calls field(key, value) for the 101 stored fields, in the file's order.
template <class Settings, class Field>
void forEachStoredField(Settings& s, Field&& field) {
    const auto font = [&](const QString& path, auto& f) {
        field(path + QLatin1String(".Name"), f.Name);
        field(path + QLatin1String(".Size"), f.Size);
        field(path + QLatin1String(".Bold"), f.Bold);
        field(path + QLatin1String(".Italic"), f.Italic);
        field(path + QLatin1String(".Underline"), f.Underline);
        field(path + QLatin1String(".Strikethru"), f.Strikethru);
        field(path + QLatin1String(".Transparent"), f.Transparent);
        field(path + QLatin1String(".Color"), f.Color);
    };
    const auto label = [&](const QString& path, auto& l) {
        font(path + QLatin1String(".Font"), l.Font);
        field(path + QLatin1String(".PosX"), l.PosX);
        field(path + QLatin1String(".PosY"), l.PosY);
    };
    const auto element = [](const char* name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); };
    const auto key = [](const char* name) { return QString::fromLatin1(name); };

    label(key("RunTitle"), s.RunTitle);
    label(key("PlotTitle"), s.PlotTitle);
    for (int i = 0; i < kPlotSeriesCount; ++i) {
        field(element("DataTitle", i), s.DataTitle[i]);
        field(element("DataSource", i), s.DataSource[i]);
        field(element("DataColor", i), s.DataColor[i]);
        field(element("DataStyle", i), s.DataStyle[i]);
    }
    label(key("XTitle"), s.XTitle);
    field(key("Xauto"), s.Xauto);
    field(key("Xmin"), s.Xmin);
    field(key("Xmax"), s.Xmax);
    field(key("Xinc"), s.Xinc);
    field(key("XminorTics"), s.XminorTics);
    field(key("Xgrid"), s.Xgrid);
    field(key("Xlog"), s.Xlog);
    font(key("XScaleFont"), s.XScaleFont);
    label(key("YTitle"), s.YTitle);
    field(key("Yauto"), s.Yauto);
    field(key("Ymin"), s.Ymin);
    field(key("Ymax"), s.Ymax);
    field(key("Yinc"), s.Yinc);
    field(key("YminorTics"), s.YminorTics);
    field(key("Ygrid"), s.Ygrid);
    field(key("Ylog"), s.Ylog);
    font(key("YScaleFont"), s.YScaleFont);
    field(key("Legend.On"), s.Legend.On);
    font(key("Legend.Font"), s.Legend.Font);
    field(key("Legend.PosX"), s.Legend.PosX);
    field(key("Legend.PosY"), s.Legend.PosY);
}

QString written(const QString& v) { return v; }
QString written(float v) { return GeneralNumber(v); }
QString written(int32_t v) { return QString::number(v); }
QString written(int16_t v) { return QString::number(v); }

// Each reader leaves the field alone when the value does not fit it, so a
// hand-edited key cannot spoil the field or the keys after it.
void read(const QString& text, QString& field) { field = text; }

void read(const QString& text, float& field) {
    const double v = LeadingNumber(text);
    if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) field = static_cast<float>(v);
}

void read(const QString& text, int32_t& field) {
    const double v = std::nearbyint(LeadingNumber(text));
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        field = static_cast<int32_t>(v);
}

void read(const QString& text, int16_t& field) {
    const int v = ProfileInt(text);
    if (v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max())
        field = static_cast<int16_t>(v);
}

}  // namespace

void LoadPlotSettings(PlotSettings& settings) {
    ProfileFile file;
    if (!file.load(SettingsFile())) return;  // unreadable: everything keeps its value
    forEachStoredField(settings, [&file](const QString& key, auto& field) {
        if (file.contains(kSection, key)) read(file.value(kSection, key, QString()), field);
    });
}

bool SavePlotSettings(const PlotSettings& settings) {
    // A composite's series are rebuilt whenever it is shown: the user's own
    // sources are the ones worth keeping.
    PlotSettings stored = settings;
    PutUserDataSources(stored);
    ProfileFile file;
    QString error;
    bool ok = file.load(SettingsFile(), &error);
    if (ok) {
        // A value the file cannot hold (a data file in a folder whose name
        // is outside the code page) keeps its key as it was; the other keys
        // are still written, and the refusal is reported, not lost.
        QStringList refused;
        forEachStoredField(stored, [&file, &refused](const QString& key, const auto& field) {
            QString why;
            if (!file.setValue(kSection, key, written(field), &why)) refused << key + QStringLiteral(": ") + why;
        });
        ok = file.save(&error);
        if (ok && !refused.isEmpty()) {
            ok = false;
            error = refused.join(QLatin1Char('\r'));
        }
    }
    if (!ok)
        MsgBox(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r') + error,
               MsgButtons::OK, MsgIcon::Exclamation);
    return ok;
}

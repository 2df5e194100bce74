#include "core/text/Units.h"

#include <array>

#include "core/platform/Preferences.h"

namespace {

int16_t g_unitsSystem = 0;

struct Label {
    int16_t kind;
    const char16_t* metric;
    const char16_t* english;
};

const Label kLabels[] = {
    {1, u"%", u"%"},
    {2, u"m", u"ft"},
    {3, u"m\u00B2", u"ft\u00B2"},
    {4, u"ha", u"ac"},
    {5, u"L", u"gal"},
    {6, u"m/s", u"mph"},
    {7, u"kg", u"lbs"},
    {8, u"deg C", u"deg F"},
    {9, u"bar", u"psig"},
    {10, u"mb", u"in hg"},
    {11, u"kg/ha", u"lb/ac"},
    {12, u"L/ha", u"gal/ac"},
    {13, u"L/min", u"gal/min"},
    {21, u"m\u00B3/s", u"gal/s"},
    {22, u"m\u00B3/s/km", u"gal/s/mi"},
    {23, u"cm", u"in"},
    {24, u"cm", u"in"},
    {25, u"stems/ha", u"stems/ac"},
};

// The operations are applied left to right with the constants as written
// (3.2808, not the exact 1/0.3048): a value converted and stored comes out
// as the same float every time, so files written before and after agree
// to the last digit.
double toEnglish(double v, int16_t kind) {
    switch (kind) {
    case 2: return v * 3.2808;
    case 3: return v * 10.7636;
    case 4: return v * 2.471;
    case 5: return v * 0.2642;
    case 6: return v / 0.44704;
    case 7: return v * 2.2055;
    case 8: return v * (9.0 / 5.0) + 32;
    case 9: return v * 14.5038;
    case 10: return v * 0.02953;
    case 11: return v * 2.2055 / 2.471;
    case 12: return v * 0.2642 / 2.471;
    case 13: return v * 0.2642;
    case 21: return v * 0.2642 * 1000;
    case 22: return v * 0.2642 * 1000 / 0.6214;
    case 23: return v * 39.37;
    case 24: return v * 39.37 / 100;
    case 25: return v / 2.471;
    default: return v;
    }
}

double fromEnglish(double u, int16_t kind) {
    switch (kind) {
    case 2: return u / 3.2808;
    case 3: return u / 10.7636;
    case 4: return u / 2.471;
    case 5: return u / 0.2642;
    case 6: return u * 0.44704;
    case 7: return u / 2.2055;
    case 8: return (u - 32) * (5.0 / 9.0);
    case 9: return u / 14.5038;
    case 10: return u / 0.02953;
    case 11: return u / 2.2055 * 2.471;
    case 12: return u / 0.2642 * 2.471;
    case 13: return u / 0.2642;
    case 21: return u / 0.2642 / 1000;
    case 22: return u / 0.2642 / 1000 * 0.6214;
    case 23: return u / 39.37;
    case 24: return u / 39.37 * 100;
    case 25: return u * 2.471;
    default: return u;
    }
}

double input(double value, int16_t kind) {
    return kind == 8 ? value : static_cast<double>(static_cast<float>(value));
}

QString unitsLabel(int16_t numFlag, int16_t num, int16_t den) {
    if (numFlag != 0) return QStringLiteral("Fraction of Applied");
    return NumUnitText(num) + QLatin1Char('/') + DenUnitText(den);
}

}  // namespace

void SetUnitsSystem(int16_t system) { g_unitsSystem = system; }
int16_t GetUnitsSystem() { return g_unitsSystem; }

float ToUserUnitsIn(double value, int16_t kind, int16_t system) {
    const double v = input(value, kind);
    if (system == 0) return static_cast<float>(toEnglish(v, kind));
    if (system == 1 && kind == 23) return static_cast<float>(v * 100);
    return static_cast<float>(v);
}

float ToUserUnits(double value, int16_t kind) { return ToUserUnitsIn(value, kind, g_unitsSystem); }

float FromUserUnitsIn(double value, int16_t kind, int16_t system) {
    const double u = input(value, kind);
    if (system == 0) return static_cast<float>(fromEnglish(u, kind));
    if (system == 1 && kind == 23) return static_cast<float>(u / 100);
    return static_cast<float>(u);
}

float FromUserUnits(double value, int16_t kind) { return FromUserUnitsIn(value, kind, g_unitsSystem); }

QString UnitsLabelIn(int16_t kind, int16_t system) {
    if (system != 0 && system != 1) return {};
    for (const Label& l : kLabels)
        if (l.kind == kind) return QString::fromUtf16(system == 1 ? l.metric : l.english);
    return {};
}

QString UnitsLabel(int16_t kind) { return UnitsLabelIn(kind, g_unitsSystem); }

QString NumUnitText(int index) {
    static const std::array<const char16_t*, 10> texts = {u"drops", u"ozf", u"gal", u"lbm", u"l",
                                                          u"g",     u"kg",  u"mg",  u"\u00B5g", u"ng"};
    if (index < 0 || index >= static_cast<int>(texts.size())) return {};
    return QString::fromUtf16(texts[index]);
}

QString DenUnitText(int index) {
    static const std::array<const char16_t*, 6> texts = {u"in\u00B2", u"ft\u00B2", u"ac",
                                                         u"cm\u00B2", u"m\u00B2",  u"ha"};
    if (index < 0 || index >= static_cast<int>(texts.size())) return {};
    return QString::fromUtf16(texts[index]);
}

QString DepUnitsLabel() { return unitsLabel(Prefs.DepUnitsFraction, Prefs.DepUnitsNum, Prefs.DepUnitsDen); }

QString FluxUnitsLabel() { return unitsLabel(Prefs.FluxUnitsFraction, Prefs.FluxUnitsNum, Prefs.FluxUnitsDen); }

QStringList AllDepUnitsLabels() {
    QStringList labels{unitsLabel(1, 0, 0)};
    for (int num = 0; !NumUnitText(num).isEmpty(); ++num)
        for (int den = 0; !DenUnitText(den).isEmpty(); ++den) labels << unitsLabel(0, num, den);
    return labels;
}

#include "core/platform/Preferences.h"

#include <QDir>

#include "core/platform/Profile.h"
#include "core/platform/Prompt.h"

PreferenceData Prefs;

namespace {

const QString kSection = QStringLiteral("Preferences");

// The integer keys in the order they are read and written.
struct IntKey {
    const char* name;
    int16_t PreferenceData::*field;
    int16_t def;
    int lo, hi;  // the values the field can take
};

const IntKey kIntKeys[] = {
    {"ShowAboutOnStartup", &PreferenceData::ShowAboutOnStartup, -1, INT16_MIN, INT16_MAX},
    {"PauseBeforeCalc", &PreferenceData::PauseBeforeCalc, -1, INT16_MIN, INT16_MAX},
    {"Units", &PreferenceData::Units, 0, 0, 1},
    {"DepUnitsFraction", &PreferenceData::DepUnitsFraction, 0, INT16_MIN, INT16_MAX},
    {"DepUnitsNum", &PreferenceData::DepUnitsNum, 1, 0, 9},
    {"DepUnitsDen", &PreferenceData::DepUnitsDen, 0, 0, 5},
    {"FluxUnitsFraction", &PreferenceData::FluxUnitsFraction, 0, INT16_MIN, INT16_MAX},
    {"FluxUnitsNum", &PreferenceData::FluxUnitsNum, 1, 0, 9},
    {"FluxUnitsDen", &PreferenceData::FluxUnitsDen, 0, 0, 5},
    {"SuppressTier3Warn", &PreferenceData::SuppressTier3Warn, 0, INT16_MIN, INT16_MAX},
    {"SuppressModelFeatureWarnings", &PreferenceData::SuppressModelFeatureWarnings, 0, INT16_MIN, INT16_MAX},
};

const QString kUserLibKey = QStringLiteral("UserLib");

}  // namespace

// Beside the settings file: the program folder only when it can be written,
// since the library is created and changed there.
QString DefaultUserLib() { return QDir(SettingsFolder()).filePath(QStringLiteral("userlib.db")); }

void LoadPreferences(PreferenceData& prefs) {
    ProfileFile file;
    file.load(SettingsFile());  // an unreadable file reads as empty: the defaults
    // Start-up reads the file twice, the preferences first: said here once.
    if (!file.refused().isEmpty())
        MsgBox(QStringLiteral("Error opening file: ") + SettingsFile() + QLatin1Char('\r') + file.refused() +
                   QStringLiteral("\rThe program starts with the default settings."),
               MsgButtons::OK, MsgIcon::Exclamation);
    for (const IntKey& k : kIntKeys) {
        const QString key = QLatin1String(k.name);
        int v = k.def;
        if (file.contains(kSection, key)) v = ProfileInt(file.value(kSection, key, QString()));
        if (v < k.lo || v > k.hi) v = k.def;
        prefs.*(k.field) = static_cast<int16_t>(v);
    }
    // Whole, however long: the file holds any length the dialog takes, and a
    // path cut short would name another library.
    prefs.UserLib = file.value(kSection, kUserLibKey, DefaultUserLib());
}

bool SavePreferences(const PreferenceData& prefs) {
    ProfileFile file;
    QString error;
    bool ok = file.load(SettingsFile(), &error);
    QString refused;
    if (ok) {
        for (const IntKey& k : kIntKeys)
            file.setValue(kSection, QLatin1String(k.name), QString::number(prefs.*(k.field)));
        // The other preferences are kept even when the path cannot be.
        file.setValue(kSection, kUserLibKey, prefs.UserLib, &refused);
        ok = file.save(&error);
    }
    if (!ok) {
        MsgBox(QStringLiteral("Error writing file: ") + SettingsFile() + QLatin1Char('\r') + error,
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    if (!refused.isEmpty()) {
        MsgBox(QStringLiteral("The user library path was not saved:\r") + prefs.UserLib + QLatin1Char('\r') + refused,
               MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    return true;
}

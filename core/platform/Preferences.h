// The user's preferences, kept in the section "Preferences" of the
// settings file.
#pragma once

#include <QString>
#include <cstdint>

// ShowAboutOnStartup, PauseBeforeCalc, SuppressTier3Warn and
// SuppressModelFeatureWarnings hold -1/0; the fraction flags hold 1/0.
struct PreferenceData {
    int16_t ShowAboutOnStartup = -1;
    int16_t PauseBeforeCalc = -1;
    int16_t SuppressTier3Warn = 0;
    int16_t SuppressModelFeatureWarnings = 0;
    int16_t Units = 0;  // 0 English, 1 metric
    int16_t DepUnitsFraction = 0;
    int16_t DepUnitsNum = 1;
    int16_t DepUnitsDen = 0;
    int16_t FluxUnitsFraction = 0;
    int16_t FluxUnitsNum = 1;
    int16_t FluxUnitsDen = 0;
    QString UserLib;  // full path of the user library
};

extern PreferenceData Prefs;

// The user library when the settings file names none: userlib.db in the
// folder of the settings file. A path the user chose is used as it is.
QString DefaultUserLib();

// Reads the twelve keys from SettingsFile(); a missing file, section or key
// gives the default. A value that does not fit its field (a 16-bit number,
// a unit system or unit index outside its list) also gives the default.
// A file of another user's, or one reached through another user's link, is
// not read (ProfileFile::load): every key gets its default, and a message
// box says why. The plot settings read after it keep their defaults
// without a second message.
void LoadPreferences(PreferenceData& prefs = Prefs);
// Writes the twelve keys, leaving every other line of the file as it was.
// A failed write is reported once in a message box; prefs stay as they are
// in memory. A user library path the file cannot hold (a line break, a
// character outside its code page) is not written, with a message, and
// the file keeps the one it held. False when anything was not stored.
bool SavePreferences(const PreferenceData& prefs = Prefs);

#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The program's settings store. Keys keep the paths the program has always used
// ("SOFTWARE\Quorvex\Vantrell\Preferences", "...\Players\3", "...\Hearts\Records\20");
// below the product key they become groups of one INI file in the user's config folder
// (~/.config/Quorvex/Vantrell.conf). Values keep their type: DWORDs are stored as
// numbers, strings as strings. Every value read here is outside input.

inline constexpr const char* kProductKey = "SOFTWARE\\Quorvex\\Vantrell";
inline constexpr const char* kPreferencesKey = "SOFTWARE\\Quorvex\\Vantrell\\Preferences";

// Reads a DWORD; when the value is missing or is not a 32-bit number, writes the default
// back and returns it.
uint32_t ReadRegDword(const QString& key, const QString& name, uint32_t defaultValue);
// Reads a string; when missing or longer than 299 characters, writes the default back and
// returns it.
QString ReadRegString(const QString& key, const QString& name, const QString& defaultText);
// Both writers return 0 on success, nonzero when the store could not be written.
int WriteRegDword(const QString& key, const QString& name, uint32_t value);
int WriteRegString(const QString& key, const QString& name, const QString& text);

// A list of strings (PhoneList). A value that is not a list of strings reads as empty.
QStringList ReadRegMultiString(const QString& key, const QString& name);
// Writes the strings in order, as many as fit in maxBytes (UTF-8, each with its end mark).
int WriteRegMultiString(const QString& key, const QString& name, const QStringList& strings,
                        int maxBytes = 64000);

// True when the value exists under the key.
bool RegValueExists(const QString& key, const QString& name);
// Removes a key with everything below it (records reset).
void DeleteRegKey(const QString& key);
// The names of the sub-keys directly below a key ("Players" -> "0", "1", ...).
QStringList RegSubKeys(const QString& key);

// ~/.config/Quorvex/Vantrell.conf (or below $XDG_CONFIG_HOME).
QString SettingsFilePath();

// Makes every write reach the file now (tests and shutdown).
void FlushSettings();

// While held, writes stay in memory: the start of the program writes the missing defaults,
// the roster and the name, and one write of the file after the first window holds them
// all. Releasing asks for that write from the event loop; nothing is lost when the
// program ends first, as the store writes what is pending when it is destroyed.
void HoldSettingsWrites(bool hold);

/*
 * Keeps the player's options as named values under one settings key. LoadPreferences reads them
 * all, replacing numbers outside their range with defaults, while each Save function writes just
 * its own values at once and without a range check. A bad number that gets saved therefore comes
 * back as the default on the next load. The remaining functions only turn a value into a delay, a
 * shortened name or a display size.
 */
#include "app/Preferences.h"

#include "platform/Settings.h"

namespace {

const QString kKey = QString::fromLatin1(kPreferencesKey);

int ReadInRange(const char* name, int defaultValue, int low, int high)
{
    const uint32_t raw = ReadRegDword(kKey, name, static_cast<uint32_t>(defaultValue));
    // Widening keeps large values positive: 0xFFFFFFFF compares as 4294967295 and fails the upper
    // limit instead of turning into -1.
    const int64_t value = raw;
    return value >= low && value <= high ? static_cast<int>(value) : defaultValue;
}

QColor ReadColor(const char* red, const char* green, const char* blue, const QColor& def)
{
    // Separate statements fix the order of the reads, which function arguments would not. Each
    // channel falls back alone, so a bad red leaves green and blue as stored.
    const int r = ReadInRange(red, def.red(), 0, 255);
    const int g = ReadInRange(green, def.green(), 0, 255);
    const int b = ReadInRange(blue, def.blue(), 0, 255);
    return QColor(r, g, b);
}

void WriteColor(const char* red, const char* green, const char* blue, const QColor& color)
{
    // Alpha is not stored, so a color reads back opaque.
    WriteRegDword(kKey, red, static_cast<uint32_t>(color.red()));
    WriteRegDword(kKey, green, static_cast<uint32_t>(color.green()));
    WriteRegDword(kKey, blue, static_cast<uint32_t>(color.blue()));
}

QString SongValueName(int song)
{
    return QStringLiteral("SongEnabled%1").arg(song);
}

} // namespace

int ReadDelayForSpeed(int messageSpeed)
{
    // Speed 1 and any unknown value share the middle delay.
    switch (messageSpeed) {
    case 0:
        return 2500;
    case 2:
        return 1500;
    default:
        return 2000;
    }
}

QString LocalPlayerName(const QString& playerName)
{
    return playerName.left(18);
}

int ChooseDisplaySize(int desktopWidth)
{
    // The widest limit must be tested first: 1024 gives 2, 1023 gives 1 and 799 gives 0.
    if (desktopWidth >= 1024)
        return 2;
    if (desktopWidth >= 800)
        return 1;
    return 0;
}

Preferences LoadPreferences()
{
    // This untouched copy supplies the defaults, so they are stated in the type and not again
    // here.
    const Preferences d;
    Preferences p;
    // Read in the order the values have always been read, so a first start writes them
    // all in that order.
    p.animationRate = ReadInRange("AnimationRate", d.animationRate, 1, 3);
    p.cardBack = ReadInRange("CardBack", d.cardBack, 0, 15);
    p.backColor = ReadColor("BackRed", "BackGreen", "BackBlue", d.backColor);
    p.textColor = ReadColor("TextRed", "TextGreen", "TextBlue", d.textColor);
    p.musicEnabled = ReadInRange("MusicEnabled", d.musicEnabled, 0, 3);
    p.waveTable = ReadInRange("WaveTable", d.waveTable, 0, 1);
    // Songs 0 to 10 default to on. The temporary Latin-1 text lives until the full expression
    // ends, so its pointer stays valid during the read.
    for (int song = 0; song < 11; ++song)
        p.songEnabled[song] = ReadInRange(SongValueName(song).toLatin1().constData(), 1, 0, 1);
    p.soundEnabled = ReadInRange("SoundEnabled", d.soundEnabled, 0, 1);
    p.messageSpeed = ReadInRange("MessageSpeed", d.messageSpeed, 0, 2);
    p.autoMouse = ReadInRange("AutoMouse", d.autoMouse, 0, 1);
    p.futureSelect = ReadInRange("FutureSelect", d.futureSelect, 0, 1);
    // The name is taken uncut; LocalPlayerName applies the limit of 18 QChar units.
    p.playerName = ReadRegString(kKey, "PlayerName", QString());
    return p;
}

void SaveAnimationRate(int rate)
{
    WriteRegDword(kKey, "AnimationRate", static_cast<uint32_t>(rate));
}

void SaveMessageSpeed(int speed)
{
    WriteRegDword(kKey, "MessageSpeed", static_cast<uint32_t>(speed));
}

void SaveAutoMouse(bool on)
{
    WriteRegDword(kKey, "AutoMouse", on ? 1 : 0);
}

void SaveSoundEnabled(bool on)
{
    WriteRegDword(kKey, "SoundEnabled", on ? 1 : 0);
}

void SaveBackColor(const QColor& color)
{
    WriteColor("BackRed", "BackGreen", "BackBlue", color);
}

void SaveTextColor(const QColor& color)
{
    WriteColor("TextRed", "TextGreen", "TextBlue", color);
}

void SaveCardBack(int back)
{
    WriteRegDword(kKey, "CardBack", static_cast<uint32_t>(back));
}

// The array bound is not enforced by the language, so the caller must pass at least 11 values. Any
// nonzero song flag is stored as 1, within the range the loader accepts.
void SaveMusicSettings(int musicEnabled, const int songEnabled[11], int waveTable)
{
    WriteRegDword(kKey, "MusicEnabled", static_cast<uint32_t>(musicEnabled));
    for (int song = 0; song < 11; ++song)
        WriteRegDword(kKey, SongValueName(song), songEnabled[song] ? 1 : 0);
    WriteRegDword(kKey, "WaveTable", static_cast<uint32_t>(waveTable));
}

void SavePlayerName(const QString& name)
{
    WriteRegString(kKey, "PlayerName", name);
}

void SaveFutureSelect(bool on)
{
    WriteRegDword(kKey, "FutureSelect", on ? 1 : 0);
}

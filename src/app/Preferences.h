#pragma once

#include <QColor>
#include <QString>

// The player's options, read once at start-up. Each value missing from the settings is
// written back with its default; a value out of its range (edited by hand, or from an
// older copy) is used as its default.
struct Preferences
{
    int animationRate = 2; // 1 slow, 2 normal, 3 fast
    int cardBack = 0;      // 0..15
    QColor backColor{21, 83, 106};
    QColor textColor{255, 255, 0};
    int musicEnabled = 1; // music mode 0..3
    int waveTable = 0;    // 0 the FM files, 1 the GM files
    int songEnabled[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int soundEnabled = 1; // character voices
    int messageSpeed = 1; // 0 slow, 1 normal, 2 fast
    int autoMouse = 1;
    int futureSelect = 1; // ask for the player's name at every start
    QString playerName;   // as stored
};

// Reading time of a message speed: 2500, 2000 or 1500 ms.
int ReadDelayForSpeed(int messageSpeed);
// The local player's name as the table uses it: the first 18 characters.
QString LocalPlayerName(const QString& playerName);
// 0 (640x480), 1 (800x600) or 2 (1024x768) from the desktop width.
int ChooseDisplaySize(int desktopWidth);

Preferences LoadPreferences();

// Writers used by the option commands; each writes at once.
void SaveAnimationRate(int rate);
void SaveMessageSpeed(int speed);
void SaveAutoMouse(bool on);
void SaveSoundEnabled(bool on);
void SaveBackColor(const QColor& color);
void SaveTextColor(const QColor& color);
void SaveCardBack(int back);
void SaveMusicSettings(int musicEnabled, const int songEnabled[11], int waveTable);
void SavePlayerName(const QString& name);
void SaveFutureSelect(bool on);

#pragma once

#include <QColor>
#include <QString>

class QWidget;

// Program-wide values every part of the table reads. Set from the preferences at
// start-up and by the option commands; a resumed game never changes them.
extern int g_messageSpeed; // 0 slow, 1 normal, 2 fast
extern bool g_autoMouse;   // the pointer jumps to what the player is expected to use
extern QColor g_backColor;
extern QColor g_textColor;

// The folders the data files are read from (found at start-up).
extern QString g_programFolder;
extern QString g_bitmapsFolder;
extern QString g_musicFolder;
extern QString g_wavesFolder;
extern QString g_helpFolder;

// The main window, owner of every message box; null before it exists and after it closed.
extern QWidget* g_mainWindow;

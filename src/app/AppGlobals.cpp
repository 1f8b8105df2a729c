/*
 * Gives the shared globals their storage and the values they hold until something assigns them.
 */
#include "app/AppGlobals.h"

int g_messageSpeed = 1;
bool g_autoMouse = true;
QColor g_backColor(21, 83, 106);
QColor g_textColor(255, 255, 0);

QString g_programFolder = QStringLiteral(".");
QString g_bitmapsFolder;
QString g_musicFolder;
QString g_wavesFolder;
QString g_helpFolder;

QWidget* g_mainWindow = nullptr;

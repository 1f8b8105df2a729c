#pragma once

#include <QPalette>

// Builds the application object and the main frame, runs the message loop and
// returns the process exit code.
int RunVantrell(int argc, char** argv);

// The program's dialog colours over `base`: grey faces, black text, grey where disabled.
QPalette DialogPalette(QPalette base);

#pragma once

// Builds the application object and the main frame, runs the message loop and
// returns the process exit code.
int RunVantrell(int argc, char** argv);

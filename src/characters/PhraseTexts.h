#pragma once

#include <QString>

class CPhraseBook;

// The one phrase book of the program: every table's characters speak from it.
CPhraseBook& ThePhraseBook();

// Reads PHRASES.TXT from the voices folder into the phrase book (found case-insensitively).
// Without the file the characters still speak, but their balloons stay empty. Returns the
// number of texts taken.
int LoadPhraseTexts(const QString& wavesFolder);

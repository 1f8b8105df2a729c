#pragma once

// The program-wide table pictures of the current display size, and their loading from
// the BITMAPS folder.
//
// How the frame uses it: at start-up LoadStartPictures(g_pictures, bitmapsFolder, size);
// when it fails, show "Unable to find bitmap %s." with result.missingPath and end the
// program. Then create the back buffer from g_pictures.cardBacks[0]. Before a game or
// the card-back dialog draws, EnsureTableBitmaps reads the rest (same failure handling).
// A game loads its characters' portraits with LoadCharacterPictures and frees them at
// its end.

#include <QString>
#include <memory>

#include "gfx/DisplayScale.h"
#include "platform/Dib.h"

struct CTablePictures
{
    DisplayScale scale; // the size the pictures were loaded for
    CDIB faceSheet;
    CDIB cardBacks[16];
    CDIB cribBoards[3];
    CDIB cribPegs[2];
    std::unique_ptr<CDIB> portraits[12][8]; // empty when not loaded
    // Every face, back, board and peg of `scale` is in memory, not only the first back.
    bool complete = false;
};

// The four suit symbols (clubs, diamonds, spades, hearts by suit number) as 12 x 12
// masks, made once at start-up with the table bitmaps: the program's own pictures, so
// no font decides what a trump or called suit looks like. A mask row is a string of '#'
// (ink) and '.' (table).
struct SuitSymbolMask
{
    bool ink[12][12] = {};
};
const SuitSymbolMask& SuitSymbol(int suit);
void LoadSuitSymbols();

extern CTablePictures g_pictures;

struct PictureLoadResult
{
    bool ok = true;
    QString missingPath; // the first file that could not be found, as looked for
};

// The path of `name` in `folder`: the exact name when it exists, else the first entry
// whose name matches ignoring case; empty when there is none.
QString FindPictureFile(const QString& folder, const QString& name);

// Reads one picture; a missing file fills missingPath and returns false. A file that is
// there but does not read keeps the picture as it was (the reason goes to the log).
bool LoadPicture(CDIB& picture, const QString& folder, const QString& name, QString* missingPath);

// Face sheet, 16 backs, 3 boards and 2 pegs of the size, in that order, stopping at the
// first missing file. A size outside 0..2 loads nothing and succeeds.
PictureLoadResult LoadTableBitmaps(CTablePictures& pictures, const QString& folder,
                                   int displaySize);

// The start of the program: every table picture of the size must be there (the first
// missing one is reported, in LoadTableBitmaps' order), but only the first card back is
// read, for the palette of the back buffer. The title screen draws no card, and the other
// twenty pictures would cost the first window their reading.
PictureLoadResult LoadStartPictures(CTablePictures& pictures, const QString& folder,
                                    int displaySize);

// Reads the whole set of pictures.scale's size once; later calls cost nothing.
PictureLoadResult EnsureTableBitmaps(CTablePictures& pictures, const QString& folder);

// The eight pictures of character 0..11; for -1 (the opponent screen) pictures 3 and then
// 2 of all twelve, under the wait cursor. Uses pictures.scale for the size letter.
PictureLoadResult LoadCharacterPictures(CTablePictures& pictures, const QString& folder,
                                        int character);
void FreeCharacterPictures(CTablePictures& pictures);

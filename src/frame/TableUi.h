#pragma once

#include <QString>
#include <functional>

class CMainFrame;

// What a game table shows or asks beyond the board itself, the same for every game.
// Each member has a working default (InstallDefaultTableUi); tests replace them with
// instant answers.
struct TableUi
{
    // Exactly `count` characters for the free seats, in selection order. False: Cancel.
    std::function<bool(int count, int chosen[3])> chooseOpponents;
    std::function<void(const QString&)> notice;
    std::function<int(const QString&)> askYesNo; // IDYES or IDNO
    std::function<void(const QString&)> message;
    std::function<void()> showRecords;
    std::function<void(int playerId, bool won)> record;
    // A phrase of the event in the seat's balloon, with the character's voice.
    std::function<void(int seat, int character, int event, int picture, bool stay)> say;
    std::function<void(int seat)> hideBalloon;
    std::function<void(int seat, int character)> createBalloon;
    std::function<void()> deleteBalloons;
    // The win or lose tune and video, for seat 0's side.
    std::function<void(bool won)> endOfGameMedia;
    std::function<void()> stopMusic;
};

// The real dialogs, balloons, records and media of the game kind on frame f; the game's
// win and lose tune numbers differ from game to game.
void InstallDefaultTableUi(TableUi& ui, CMainFrame& f, int gameKind, int winTune, int loseTune);

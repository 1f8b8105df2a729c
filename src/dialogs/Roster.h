#pragma once

#include <QString>

// The roster of every human who has played here: Players\20, Players\21, ... in the
// settings, each with its Name, handed out in order of first appearance and never reused.
// Names are compared exactly (letter case counts).

inline constexpr int kFirstRosterId = 20;

// The id of the name, adding it at the first free id when it is new.
int FindOrAddRosterPlayer(const QString& name);
// How many consecutive ids from 20 exist.
int CountRosterPlayers();
// The id (20 + index) and name of the index-th player; -1 and empty when missing.
void GetRosterPlayer(int index, int& id, QString& name);
// The name of an id, empty when missing.
QString GetRosterName(int id);

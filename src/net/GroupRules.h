#pragma once

#include <cstddef>
#include <string>

// Seats 1 to 3 all held by guests: no further Connect.
bool GroupIsFull(const bool remoteSeat[4]);

// The seat partnership games give a guest's partner: asked only while seat 2 is free.
bool NeedsPartnerQuestion(const bool remoteSeat[4]);

// Where the next guest sits. Without the question (seat 2 held) the first free seat of 1
// to 3; a Yes gives seat 2; a No gives seat 1, else 3, else 2 for a network guest and the
// first free seat for a modem guest. -1 when the group is full.
int ChooseGuestSeat(const bool remoteSeat[4], bool wantsPartner, bool viaModem = false);

// At most maxBytes of text, cut before a UTF-8 sequence that would not fit whole.
std::string CutUtf8(const std::string& text, size_t maxBytes);

// What the name and text fields of a chat frame hold, without their terminators.
constexpr size_t kChatNameBytes = 19;
constexpr size_t kChatTextBytes = 79;

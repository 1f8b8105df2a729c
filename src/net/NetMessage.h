#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"
#include "cards/SeatRecord.h"

// Message types of the 128-byte frames between the coordinator and its guests.
enum NetMessageType : int32_t
{
    MSG_HELLO = 1,
    MSG_QUIT_GAME = 3,
    MSG_CARD = 4,
    MSG_CHOICE = 5,
    MSG_GO = 6,
    MSG_BID_TURN = 7,
    MSG_DRAW = 8,
    MSG_HAND = 9,
    MSG_CRAZY8_RULES = 10,
    MSG_SEATING = 11,
    MSG_GAME_SELECTED = 12,
    MSG_WHIST_RULES = 13,
    MSG_THREE_CARDS = 14,
    MSG_HEARTS_RULES = 15,
    MSG_LINK_BROKEN = 16,    // local only
    MSG_CLOSED_LOCALLY = 17, // local only
    MSG_SPADES_RULES = 18,
    MSG_AUCTION_PITCH_RULES = 19,
    MSG_EUCHRE_RULES = 20,
    MSG_THIRTYONE_RULES = 21,
    MSG_TAKE_DISCARD = 22,
    MSG_KNOCK = 23,
    MSG_PINOCHLE_RULES = 24,
    MSG_OHHELL_RULES = 25,
    MSG_CRIBBAGE_RULES = 26,
    MSG_CHAT = 27,
    MSG_PLAY_AGAIN = 28,
    MSG_WINDOW_CLOSING = 29, // local only
    MSG_ACK = 30,
    // Not a wire type: what a frame that fails its checks decodes to, so a bad frame
    // reaches the error handler like any unexpected type and never as data.
    MSG_BAD_FRAME = 31,
};

constexpr int kNetFrameSize = 128;
using NetFrame = std::array<uint8_t, kNetFrameSize>;

// Field sizes on the wire (each text ends with a zero byte inside its field).
constexpr int kHelloNameField = 52;
constexpr int kChatNameField = 20;
constexpr int kChatTextField = 80;
constexpr int kAckSlots = 20;

// One message, decoded. Only the fields of its type carry meaning.
struct NetMessage
{
    int32_t type = 0;
    int32_t linkSlot = 0;     // owned by the modem link
    int32_t linkChecksum = 0; // owned by the modem link

    std::string name;             // MSG_HELLO, MSG_CHAT
    std::string text;             // MSG_CHAT
    int32_t value = -1;           // HELLO character, CARD value, CHOICE first, GAME_SELECTED kind,
                                  // PLAY_AGAIN flag, SEATING own seat, HAND / THREE_CARDS seat
    int32_t second = -1;          // CHOICE second value
    CCard card;                   // CARD, DRAW, TAKE_DISCARD
    std::array<CCard, 3> cards{}; // THREE_CARDS
    std::array<uint8_t, 52> hand{};    // HAND, one byte per card index
    std::array<SeatRecord, 2> seats{}; // SEATING
    std::vector<int32_t> rules;        // the rules messages, in their order
    std::string error;                 // MSG_BAD_FRAME: what was wrong
};

// Number of rule values a rules message carries; 0 for other types.
int RuleValueCount(int32_t type);
bool IsRulesType(int32_t type);
// The bytes that carry meaning for a type (12..128); 0 for types never sent.
int NetMessageLength(int32_t type);

// Builds the frame of a message, field by field. Names and texts longer than their fields
// are cut (never in the middle of a character); the bytes after the length are zero.
NetFrame EncodeNetMessage(const NetMessage& message);
// Reads and checks a frame. A frame that is short, has an unknown or local-only type, or
// any field out of range decodes to MSG_BAD_FRAME with the reason in error.
NetMessage DecodeNetMessage(const uint8_t* bytes, size_t size);

// Builders for the messages the sessions send.
NetMessage MakeHello(const std::string& name, int character);
NetMessage MakeCard(int32_t type, CCard card, int value = -1); // CARD, DRAW, TAKE_DISCARD
NetMessage MakeChoice(int first, int second);
NetMessage MakeEmpty(int32_t type); // QUIT_GAME, GO, BID_TURN, KNOCK
NetMessage MakeHand(int seat, const uint8_t hand[52]);
NetMessage MakeSeating(const SeatRecord& first, const SeatRecord& second, int ownSeat);
NetMessage MakeGameSelected(int gameKind);
NetMessage MakeThreeCards(int seat, const CCard cards[3]);
NetMessage MakeRules(int32_t type, const std::vector<int32_t>& values);
NetMessage MakeChat(const std::string& name, const std::string& text);
NetMessage MakePlayAgain(int again);
NetMessage MakeAck(int slot);

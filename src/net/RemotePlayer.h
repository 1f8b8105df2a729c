#pragma once

#include <functional>

#include "cards/Card.h"
#include "cards/SeatRecord.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"

// A guest's reader of what the coordinator decides. Each call takes the next frame from
// the guest's inbound queue and checks it is the type the game expects now; anything else
// (the coordinator quit, the link broke, the window is closing, a bad frame or a message
// out of turn) comes back as its type for the multiplayer error handler. Seats come back
// in the guest's own numbering, its player at seat 0.
class CRemotePlayer
{
public:
    // Takes one 128-byte frame out of the queue, waiting as the caller's thread allows.
    using Taker = std::function<void(CMessageQueue&, uint8_t* frame)>;

    explicit CRemotePlayer(CMessageQueue* queue);
    virtual ~CRemotePlayer() = default;

    // The user-interface side installs GetWithPump here; the default blocks in Get.
    static void SetTaker(Taker taker);

    virtual int ReceiveTurn();
    // 1 again, 0 stop; a broken link or closing window comes back as its (negative) type
    // so it reaches the error handler instead of reading as "stop".
    virtual int ReceivePlayAgain();
    virtual int ReceiveSeating(SeatRecord seats[4]);
    // The local seat (0..3), or minus the type that came.
    virtual int ReceiveHand(int hand[52]);
    virtual int ReceiveCard(CCard* card);
    virtual int ReceiveCardAndValue(CCard* card, int* value);
    // The local seat of the giver, or minus the type that came.
    virtual int ReceiveThreeCards(CCard cards[3]);
    virtual int ReceiveChoicePair(int* first, int* second);
    virtual int ReceiveChoice(int* value);
    virtual int ReceiveGameSelected(int* gameKind);

    // Takes the next frame whatever its type (the games' own readers build on it).
    NetMessage Receive();

    // False, changing nothing, for a count outside 1..4 or a seat outside 0..count-1.
    bool SetSeats(int seat, int count);
    // The seat in this guest's numbering, or -1 for a seat outside 0..count-1.
    int ToLocalSeat(int seat) const;
    int GetOwnSeat() const { return m_ownSeat; }
    int GetPlayerCount() const { return m_playerCount; }
    CMessageQueue* GetQueue() const { return m_queue; }

private:
    int m_ownSeat = 0;
    int m_playerCount = 4;
    CMessageQueue* m_queue;
};

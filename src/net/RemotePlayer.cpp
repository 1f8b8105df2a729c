/*
 * Turns frames from a guest's queue into values for the game. Receive fetches a frame through the
 * taker shared by the whole program and decodes it; the other readers call it, then fill their
 * outputs or return a code for what came instead. ReceiveSeating stores the player count and own
 * seat that ToLocalSeat works with, so hands and passed cards read before it are numbered with the
 * defaults, four players and own seat 0.
 */
#include "net/RemotePlayer.h"

#include <algorithm>
#include <mutex>

namespace {

std::mutex g_takerMutex;
CRemotePlayer::Taker& TakerSlot()
{
    static CRemotePlayer::Taker taker = [](CMessageQueue& queue, uint8_t* frame) {
        // When Get yields no frame, a closing message is written in its place, so the reader gets
        // a type to act on instead of an empty buffer.
        if (!queue.Get(frame)) {
            const NetFrame closing = EncodeNetMessage(MakeEmpty(MSG_WINDOW_CLOSING));
            std::copy(closing.begin(), closing.end(), frame);
        }
    };
    return taker;
}

} // namespace

CRemotePlayer::CRemotePlayer(CMessageQueue* queue) : m_queue(queue)
{
}

void CRemotePlayer::SetTaker(Taker taker)
{
    std::lock_guard<std::mutex> lock(g_takerMutex);
    TakerSlot() = std::move(taker);
}

NetMessage CRemotePlayer::Receive()
{
    // The taker is copied under the lock and called outside it, because it may block for long and
    // SetTaker would have to wait as well.
    Taker taker;
    {
        std::lock_guard<std::mutex> lock(g_takerMutex);
        taker = TakerSlot();
    }
    NetFrame frame{};
    taker(*m_queue, frame.data());
    // The local-only types are written by this program itself; everything else is checked.
    int32_t type = 0;
    // The type lies in the first four bytes, lowest first: bytes 1, 2, 0, 0 give 513. Shifting as
    // unsigned keeps the top bit well defined.
    for (int b = 3; b >= 0; --b)
        type = static_cast<int32_t>((static_cast<uint32_t>(type) << 8) | frame[b]);
    if (type == MSG_LINK_BROKEN || type == MSG_CLOSED_LOCALLY || type == MSG_WINDOW_CLOSING)
        return MakeEmpty(type);
    return DecodeNetMessage(frame.data(), frame.size());
}

int CRemotePlayer::ReceiveTurn()
{
    const NetMessage m = Receive();
    return m.type == MSG_GO || m.type == MSG_BID_TURN ? 0 : m.type;
}

int CRemotePlayer::ReceivePlayAgain()
{
    const NetMessage m = Receive();
    if (m.type == MSG_PLAY_AGAIN)
        return m.value;
    if (m.type == MSG_LINK_BROKEN || m.type == MSG_CLOSED_LOCALLY || m.type == MSG_WINDOW_CLOSING)
        return -m.type;
    return 0;
}

int CRemotePlayer::ReceiveSeating(SeatRecord seats[4])
{
    const NetMessage first = Receive();
    if (first.type != MSG_SEATING)
        return first.type;
    const NetMessage second = Receive();
    if (second.type != MSG_SEATING)
        return second.type;
    SeatRecord theirs[4] = {first.seats[0], first.seats[1], second.seats[0], second.seats[1]};
    int count = 2;
    // Seats 0 and 1 are taken as filled. The count stops at the first playerId of -1, so ids 5, 6,
    // 7, -1 give three players.
    while (count < 4 && theirs[count].playerId != -1)
        ++count;
    // A seating that leaves this guest outside the seats in play is a bad frame.
    if (!SetSeats(second.value, count))
        return MSG_BAD_FRAME;
    // With three players and own seat 1, the coordinator's seats 0, 1 and 2 land in 2, 0 and 1.
    for (int j = 0; j < count; ++j)
        seats[ToLocalSeat(j)] = theirs[j];
    for (int j = count; j < 4; ++j) {
        seats[j].playerId = -1;
        seats[j].character = -1;
    }
    return 0;
}

int CRemotePlayer::ReceiveHand(int hand[52])
{
    const NetMessage m = Receive();
    if (m.type != MSG_HAND)
        return -m.type;
    const int seat = ToLocalSeat(m.value);
    if (seat < 0)
        return -MSG_BAD_FRAME;
    // These hands hold each card once; only Pinochle's reader takes counts.
    for (uint8_t b : m.hand)
        if (b > 1)
            return -MSG_BAD_FRAME;
    // Copied only after the seat and all counts have passed, so a refused frame leaves the
    // caller's hand as it was.
    for (int i = 0; i < 52; ++i)
        hand[i] = m.hand[i];
    return seat;
}

int CRemotePlayer::ReceiveCard(CCard* card)
{
    int value;
    return ReceiveCardAndValue(card, &value);
}

int CRemotePlayer::ReceiveCardAndValue(CCard* card, int* value)
{
    const NetMessage m = Receive();
    if (m.type != MSG_CARD)
        return m.type;
    *card = m.card;
    *value = m.value;
    return 0;
}

int CRemotePlayer::ReceiveThreeCards(CCard cards[3])
{
    const NetMessage m = Receive();
    if (m.type != MSG_THREE_CARDS)
        return -m.type;
    const int seat = ToLocalSeat(m.value);
    if (seat < 0)
        return -MSG_BAD_FRAME;
    std::copy(m.cards.begin(), m.cards.end(), cards);
    return seat;
}

int CRemotePlayer::ReceiveChoicePair(int* first, int* second)
{
    const NetMessage m = Receive();
    if (m.type != MSG_CHOICE)
        return m.type;
    *first = m.value;
    *second = m.second;
    return 0;
}

int CRemotePlayer::ReceiveChoice(int* value)
{
    int second;
    return ReceiveChoicePair(value, &second);
}

int CRemotePlayer::ReceiveGameSelected(int* gameKind)
{
    const NetMessage m = Receive();
    if (m.type != MSG_GAME_SELECTED)
        return m.type;
    *gameKind = m.value;
    return 0;
}

bool CRemotePlayer::SetSeats(int seat, int count)
{
    if (count < 1 || count > 4 || seat < 0 || seat >= count)
        return false;
    m_playerCount = count;
    m_ownSeat = seat;
    return true;
}

int CRemotePlayer::ToLocalSeat(int seat) const
{
    if (seat < 0 || seat >= m_playerCount)
        return -1;
    // Adding the count first keeps the left side from going negative: with four players and own
    // seat 2, seat 1 becomes (4 + 1 - 2) % 4 = 3.
    return (m_playerCount + seat - m_ownSeat) % m_playerCount;
}

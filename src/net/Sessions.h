#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "cards/Card.h"
#include "cards/SeatRecord.h"
#include "net/Link.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"

class CPlayer;

// What the reader threads hand to the user-interface thread. Every call comes from a
// reader thread; the implementation only posts (the frame's typed events), never waits.
// Each move carries the seat of the link it came from, so the frame can refuse a move
// from a seat it is not waiting for. A post returns false when that link already has as
// many events waiting as it may (the peer sends faster than the table can look): the
// reader then breaks the link, as for a run of bad frames.
class INetEvents
{
public:
    virtual ~INetEvents() = default;
    virtual bool PostCard(int seat, CCard card, int value) = 0;                      // 5000
    virtual bool PostReady(int seat) = 0;                                            // 5001
    virtual bool PostThreeCards(int seat, int giver, const CCard cards[3]) = 0;      // 5002
    virtual bool PostChoice(int seat, int first, int second) = 0;                    // 5003
    virtual void PostSeatLost(int seat) = 0;                                         // 5004
    virtual bool PostChatLine(const std::string& name, const std::string& text) = 0; // 6500
    // A chat line from the guest on seat (coordinator side), so the relay can put the
    // seat's own name on it.
    virtual bool PostSeatChatLine(int /*seat*/, const std::string& name, const std::string& text)
    {
        return PostChatLine(name, text);
    }
    // A frame from a guest that failed its checks (dropped, and worth a log line).
    virtual void PostBadFrame(int /*seat*/, const std::string& /*why*/) {}
    // A new link starts reading on seat (0 on a guest).
    virtual void LinkStarted(int /*seat*/) {}
};

// The coordinator's links to its guests, one per seat 1..3, each with its reader thread.
// Bad frames in a row after which a link counts as broken: one stray byte on a stream
// misaligns every later frame, so the peer can no longer be understood.
constexpr int kMaxBadFrameRun = 8;

class CCoordinatorSession
{
public:
    CCoordinatorSession() = default;
    ~CCoordinatorSession() { CloseAll(); }

    void SetEvents(INetEvents* events) { m_events = events; }

    // Takes the link of a guest seated at seat (1..3) and starts its reader.
    bool StartSeatReader(int seat, std::unique_ptr<CLink> link);
    bool HasLink(int seat) const;
    // Ends and deletes one seat's link (a lost seat that a new guest takes over).
    void CloseSeat(int seat);
    // Ends a seat's link as broken (its guest keeps sending what nobody waits for): the
    // reader reports the seat lost, as for a link that died.
    void BreakSeat(int seat);
    // Shuts every link down, joins the readers and deletes the links.
    void CloseAll();
    void CloseAndClearAll() { CloseAll(); }

    void SendChat(const std::string& name, const std::string& text);
    void SendGameSelected(int gameKind);
    void SendQuitGame();
    void SendPlayAgain(int again);
    // Two seating frames to each guest; each is told its own seat, or 1 when sameSeat.
    void SendSeating(const SeatRecord seats[4], bool sameSeat);
    void SendHand(int seat, const CPlayer& player);
    // A hand as copy counts of each card (Pinochle).
    void SendHandCounts(int seat, const uint8_t hand[52]);
    void SendCard(int seat, CCard card, int value, bool toAll);
    void SendChoice(int seat, int first, int second, bool toAll);
    void SendThreeCards(int seat, const CCard cards[3], bool toAll);
    void SendKnock(int seat, bool toAll);
    void SendTakeDiscard(int seat, CCard card, bool toAll);
    void SendDraw(int seat, CCard card, bool toAll);
    void SendGo(int seat);
    void SendGoAll();
    void SendBidTurn(int seat);
    void SendRules(int32_t rulesType, const std::vector<int32_t>& values);

private:
    struct Seat
    {
        std::unique_ptr<CLink> link;
        std::thread reader;
        std::shared_ptr<std::atomic<bool>> broken;
    };

    void ReaderLoop(int seat, CLink* link, std::shared_ptr<std::atomic<bool>> broken);
    void SendTo(int seat, const NetMessage& message);
    // Every linked seat but skip (unless toAll).
    void SendAllBut(int skip, bool toAll, const NetMessage& message);

    mutable std::mutex m_mutex;
    std::array<Seat, 4> m_seats;
    INetEvents* m_events = nullptr;
};

// The guest's one link to its coordinator. Frames go into the inbound queue, chat lines
// to the chat window; the link's end puts exactly one 16 (broken) or 17 (closed here).
class CGuestSession
{
public:
    explicit CGuestSession(CMessageQueue& inbound) : m_inbound(inbound) {}
    ~CGuestSession() { Disconnect(); }

    void SetEvents(INetEvents* events) { m_events = events; }

    // Empties the inbound queue, keeps the link and starts the reader.
    void Start(std::unique_ptr<CLink> link);
    // Ends the link from this side, joins the reader and deletes the link.
    void Disconnect();
    bool IsConnected() const;
    bool IsQuitPending() const { return m_inbound.HasQuitMessage(); }

    void SendHello(const std::string& name, int character);
    void SendChat(const std::string& name, const std::string& text);
    // The move senders send nothing while the coordinator's quit waits unread.
    void SendCard(CCard card, int value);
    void SendChoice(int first, int second);
    void SendThreeCards(int seat, const CCard cards[3]);
    void SendGo();

private:
    void ReaderLoop(CLink* link);
    void Send(const NetMessage& message, bool isMove);

    CMessageQueue& m_inbound;
    mutable std::mutex m_mutex;
    std::unique_ptr<CLink> m_link;
    std::thread m_reader;
    std::atomic<bool> m_closedLocally{false};
    std::atomic<bool> m_stopping{false};
    INetEvents* m_events = nullptr;
};

/*
 * Runs both ends of the table's links. The coordinator holds a link and a reader thread for each
 * guest seat and passes what arrives to m_events; a guest holds one link, whose reader fills
 * m_inbound for the game and sends chat straight to m_events. Sending builds a message and writes
 * it as one frame under the session's mutex. Closing moves the link and thread out under that
 * mutex, then shuts the link down, joins the reader and closes the link with the mutex free.
 */
#include "net/Sessions.h"

#include <cerrno>
#include <chrono>

#include "cards/Player.h"

namespace {

void WriteMessage(CLink* link, const NetMessage& message)
{
    // A seat without a link is passed over, so the senders can address every guest seat without
    // asking who is there.
    if (!link)
        return;
    const NetFrame frame = EncodeNetMessage(message);
    link->Write(frame.data(), kNetFrameSize);
}

} // namespace

bool CCoordinatorSession::StartSeatReader(int seat, std::unique_ptr<CLink> link)
{
    if (seat < 1 || seat > 3 || !link)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    Seat& s = m_seats[seat];
    // A taken seat is refused and the new link is destroyed with the parameter; CloseSeat has to
    // empty the seat first.
    if (s.link)
        return false;
    s.link = std::move(link);
    // Each link gets its own flag, shared with its reader, so a later link in the same seat cannot
    // change what the old reader sees.
    s.broken = std::make_shared<std::atomic<bool>>(false);
    // Announced before the thread starts, so LinkStarted comes ahead of every event from this
    // link. The mutex is held here, so the handler must not call back into a method that locks it.
    if (m_events)
        m_events->LinkStarted(seat);
    // The reader gets a bare pointer. It stays valid because CloseSeat and CloseAll join the
    // thread before the link is destroyed.
    s.reader = std::thread(&CCoordinatorSession::ReaderLoop, this, seat, s.link.get(), s.broken);
    return true;
}

// The flag is set before the link is broken, so the reader finds it set when its Read ends and
// reports the seat as lost. Link and thread stay in the seat until CloseSeat or CloseAll takes
// them.
void CCoordinatorSession::BreakSeat(int seat)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (seat < 1 || seat > 3 || !m_seats[seat].link)
        return;
    *m_seats[seat].broken = true;
    m_seats[seat].link->Break(EPROTO, "moves nobody waited for");
}

bool CCoordinatorSession::HasLink(int seat) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return seat >= 0 && seat < 4 && m_seats[seat].link != nullptr;
}

// Must not run on the seat's own reader thread, which would then be joining itself.
void CCoordinatorSession::CloseSeat(int seat)
{
    if (seat < 1 || seat > 3)
        return;
    Seat old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap empties the seat in one step, so a second call finds nothing to close, and the
        // join below does not hold up senders to other seats.
        std::swap(old, m_seats[seat]);
    }
    // Shutdown comes before the join because the reader may be sitting in Read; Close comes after
    // it because the reader uses the link until it ends.
    if (old.link)
        old.link->Shutdown();
    if (old.reader.joinable())
        old.reader.join();
    if (old.link)
        old.link->Close();
}

void CCoordinatorSession::ReaderLoop(int seat, CLink* link,
                                     std::shared_ptr<std::atomic<bool>> brokenHere)
{
    uint8_t frame[kNetFrameSize];
    int badRun = 0;
    bool broken = false;
    while (!broken && link->Read(frame, kNetFrameSize) > 0) {
        const NetMessage m = DecodeNetMessage(frame, kNetFrameSize);
        // Only bad frames in a row count: bad, bad, good, bad leaves the run at 1.
        badRun = m.type == MSG_BAD_FRAME ? badRun + 1 : 0;
        if (badRun >= kMaxBadFrameRun) {
            broken = true;
            break;
        }
        // With nobody to tell, frames are still read and discarded, and the bad run above still
        // counts.
        if (!m_events)
            continue;
        bool posted = true;
        switch (m.type) {
        case MSG_CARD:
            posted = m_events->PostCard(seat, m.card, m.value);
            break;
        case MSG_CHOICE:
            posted = m_events->PostChoice(seat, m.value, m.second);
            break;
        case MSG_GO:
            posted = m_events->PostReady(seat);
            break;
        case MSG_THREE_CARDS:
            posted = m_events->PostThreeCards(seat, m.value, m.cards.data());
            break;
        case MSG_CHAT:
            posted = m_events->PostSeatChatLine(seat, m.name, m.text);
            break;
        // A single bad frame is reported but does not end the link; posted stays true.
        case MSG_BAD_FRAME:
            m_events->PostBadFrame(seat, m.error);
            break;
        default:
            break; // nothing else is a guest's to send
        }
        // A guest that outruns the table is one we can no longer serve.
        broken = !posted;
    }
    if (broken)
        link->Break(EPROTO, "a peer that cannot be served");
    // A loss is posted when this loop or BreakSeat broke the link, or when the link does not count
    // its end as local. Otherwise the reader ends silently.
    if (m_events && (broken || *brokenHere || !link->ClosedLocally()))
        m_events->PostSeatLost(seat);
}

void CCoordinatorSession::CloseAll()
{
    std::array<Seat, 4> seats;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        seats.swap(m_seats);
    }
    // Every link is shut down before the first join, so the readers can end side by side instead
    // of one after another.
    for (Seat& s : seats)
        if (s.link)
            s.link->Shutdown();
    for (Seat& s : seats) {
        if (s.reader.joinable())
            s.reader.join();
        if (s.link)
            s.link->Close();
    }
}

void CCoordinatorSession::SendTo(int seat, const NetMessage& message)
{
    // Holding the mutex through the write keeps frames from two threads apart and keeps CloseSeat
    // from taking the link away meanwhile.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (seat >= 1 && seat <= 3)
        WriteMessage(m_seats[seat].link.get(), message);
}

// With skip 2 and toAll false, seats 1 and 3 get the message; toAll overrides skip. The mutex is
// held for the whole round, so two broadcasts reach every guest in the same order.
void CCoordinatorSession::SendAllBut(int skip, bool toAll, const NetMessage& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int seat = 1; seat <= 3; ++seat)
        if (toAll || seat != skip)
            WriteMessage(m_seats[seat].link.get(), message);
}

void CCoordinatorSession::SendChat(const std::string& name, const std::string& text)
{
    SendAllBut(-1, true, MakeChat(name, text));
}

void CCoordinatorSession::SendGameSelected(int gameKind)
{
    SendAllBut(-1, true, MakeGameSelected(gameKind));
}

void CCoordinatorSession::SendQuitGame()
{
    SendAllBut(-1, true, MakeEmpty(MSG_QUIT_GAME));
}

void CCoordinatorSession::SendPlayAgain(int again)
{
    SendAllBut(-1, true, MakePlayAgain(again ? 1 : 0));
}

// A frame carries two seats, so each guest gets two. ReceiveSeating fills seats by arrival, so 0
// and 1 must go before 2 and 3. The last value tells the guest its own seat, which is 1 for
// everyone when sameSeat is set.
void CCoordinatorSession::SendSeating(const SeatRecord seats[4], bool sameSeat)
{
    for (int seat = 1; seat <= 3; ++seat) {
        const int own = sameSeat ? 1 : seat;
        SendTo(seat, MakeSeating(seats[0], seats[1], own));
        SendTo(seat, MakeSeating(seats[2], seats[3], own));
    }
}

// The hand goes to every guest, and seat says whose it is; ReceiveHand turns that into the guest's
// own numbering.
void CCoordinatorSession::SendHand(int seat, const CPlayer& player)
{
    uint8_t hand[52];
    player.GetHandBytes(hand);
    SendAllBut(-1, true, MakeHand(seat, hand));
}

void CCoordinatorSession::SendHandCounts(int seat, const uint8_t hand[52])
{
    SendAllBut(-1, true, MakeHand(seat, hand));
}

void CCoordinatorSession::SendCard(int seat, CCard card, int value, bool toAll)
{
    SendAllBut(seat, toAll, MakeCard(MSG_CARD, card, value));
}

void CCoordinatorSession::SendChoice(int seat, int first, int second, bool toAll)
{
    SendAllBut(seat, toAll, MakeChoice(first, second));
}

void CCoordinatorSession::SendThreeCards(int seat, const CCard cards[3], bool toAll)
{
    // The seat is used twice: it names the guest to skip and travels in the message as the giver.
    SendAllBut(seat, toAll, MakeThreeCards(seat, cards));
}

void CCoordinatorSession::SendKnock(int seat, bool toAll)
{
    SendAllBut(seat, toAll, MakeEmpty(MSG_KNOCK));
}

void CCoordinatorSession::SendTakeDiscard(int seat, CCard card, bool toAll)
{
    SendAllBut(seat, toAll, MakeCard(MSG_TAKE_DISCARD, card));
}

void CCoordinatorSession::SendDraw(int seat, CCard card, bool toAll)
{
    SendAllBut(seat, toAll, MakeCard(MSG_DRAW, card));
}

void CCoordinatorSession::SendGo(int seat)
{
    SendTo(seat, MakeEmpty(MSG_GO));
}

void CCoordinatorSession::SendGoAll()
{
    SendAllBut(-1, true, MakeEmpty(MSG_GO));
}

void CCoordinatorSession::SendBidTurn(int seat)
{
    SendTo(seat, MakeEmpty(MSG_BID_TURN));
}

void CCoordinatorSession::SendRules(int32_t rulesType, const std::vector<int32_t>& values)
{
    // A type that is no rules type sends nothing, and the caller is not told.
    if (IsRulesType(rulesType))
        SendAllBut(-1, true, MakeRules(rulesType, values));
}

void CGuestSession::Start(std::unique_ptr<CLink> link)
{
    // The old reader has to be joined before the queue and flags are reset, or it could still put
    // frames into the new session's queue. A null link leaves the session disconnected.
    Disconnect();
    m_inbound.Reset();
    m_closedLocally = false;
    m_stopping = false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_link = std::move(link);
    if (m_link && m_events)
        m_events->LinkStarted(0);
    if (m_link)
        m_reader = std::thread(&CGuestSession::ReaderLoop, this, m_link.get());
}

void CGuestSession::ReaderLoop(CLink* link)
{
    uint8_t frame[kNetFrameSize];
    int badRun = 0;
    bool broken = false;
    while (link->Read(frame, kNetFrameSize) > 0) {
        const NetMessage m = DecodeNetMessage(frame, kNetFrameSize);
        badRun = m.type == MSG_BAD_FRAME ? badRun + 1 : 0;
        if (badRun >= kMaxBadFrameRun) {
            broken = true;
            link->Break(EPROTO, "frames that cannot be read");
            break;
        }
        // Chat does not go through the queue, so a line can be shown before moves that arrived
        // earlier and still wait there.
        if (m.type == MSG_CHAT) {
            if (m_events && !m_events->PostChatLine(m.name, m.text)) {
                // Lines come faster than the chat window can show them.
                broken = true;
                link->Break(EPROTO, "chat lines faster than they can be shown");
                break;
            }
            continue;
        }
        if (m.type == MSG_BAD_FRAME) {
            // Keep the frame's place in the order but never let its bytes pass for a
            // message (a forged "link broken" included): the reader sees a bad frame.
            frame[0] = MSG_BAD_FRAME;
            // The type takes four bytes, lowest first, so the other three are cleared to match
            // what CRemotePlayer::Receive puts together.
            frame[1] = frame[2] = frame[3] = 0;
        }
        // A full queue waits here for the game to catch up rather than lose a move.
        while (!m_inbound.Put(frame)) {
            // Without this way out, Disconnect would wait forever in join when the queue is full
            // and nobody empties it. No closing frame is put in that case.
            if (m_stopping)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    const bool local = !broken && (m_closedLocally || link->ClosedLocally());
    // The game learns why the stream ended from this last frame. A link broken by this loop is
    // reported as broken, even if the link counts itself closed locally.
    const NetFrame end = EncodeNetMessage(MakeEmpty(local ? MSG_CLOSED_LOCALLY : MSG_LINK_BROKEN));
    m_inbound.PutUrgent(end.data());
}

void CGuestSession::Disconnect()
{
    std::unique_ptr<CLink> link;
    std::thread reader;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = std::move(m_link);
        reader = std::move(m_reader);
    }
    // A second call finds the link already moved out and returns, so calling it while disconnected
    // does no harm.
    if (!link)
        return;
    // Both flags are set before Shutdown wakes the reader, so it takes the end for a local one and
    // does not linger on a full queue.
    m_closedLocally = true;
    m_stopping = true;
    link->Shutdown();
    if (reader.joinable())
        reader.join();
    link->Close();
}

bool CGuestSession::IsConnected() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_link && m_link->IsConnected();
}

void CGuestSession::Send(const NetMessage& message, bool isMove)
{
    // Once a quit is pending, moves are dropped silently, while hello and chat still go out.
    if (isMove && IsQuitPending())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    WriteMessage(m_link.get(), message);
}

void CGuestSession::SendHello(const std::string& name, int character)
{
    Send(MakeHello(name, character), false);
}

void CGuestSession::SendChat(const std::string& name, const std::string& text)
{
    Send(MakeChat(name, text), false);
}

void CGuestSession::SendCard(CCard card, int value)
{
    Send(MakeCard(MSG_CARD, card, value), true);
}

void CGuestSession::SendChoice(int first, int second)
{
    Send(MakeChoice(first, second), true);
}

void CGuestSession::SendThreeCards(int seat, const CCard cards[3])
{
    Send(MakeThreeCards(seat, cards), true);
}

// Counts as a move. The coordinator's reader passes it on through PostReady, without any value.
void CGuestSession::SendGo()
{
    Send(MakeEmpty(MSG_GO), true);
}

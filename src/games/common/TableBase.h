#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "cards/Player.h"
#include "cards/SeatRecord.h"
#include "frame/GameTable.h"
#include "frame/SavedGame.h"
#include "frame/TableUi.h"
#include "gfx/HandLayout.h"
#include "net/NetMessage.h"
#include "platform/Waits.h"

// The coordinator plays by rules it has brought into range; a guest given any other
// value (a winning score out of range, an unknown option) would play another game, so
// the frame is refused rather than mended.
template <class Rules> bool RulesInRange(const Rules& r)
{
    Rules normal = r;
    normal.Normalise();
    return normal == r;
}

// Runs a dialog with the table's input held, so no click reaches the table behind it.
template <class Fn> void RunWithInputHeld(const Fn& fn)
{
    CInputHold hold;
    fn();
}

// What every game's table does the same way on top of the frame's hooks: the seating
// (alone, as coordinator, as guest), the table's start and end, the game's end with its
// records and play-again question, and the guest's guarded reads from the coordinator.
// A game derives, names its kind and window title, gives the layer its seats through the
// small seat virtuals, and keeps its own phases, phrases and geometry.
class CTableBase : public CGameTable
{
public:
    // `ui` is the game's own seam (a TableUi or one derived from it), a member of the
    // derived table; the base keeps the reference and uses it only after construction.
    CTableBase(CMainFrame& frame, TableUi& ui, int gameKind, QString windowTitle);

    int Kind() const { return m_kind; }
    // The frame runs this game and no wait was aborted.
    bool Running() const;
    QString SeatName(int seat) const;
    // Hands the type that came to the frame's handler and ends the table whatever it
    // decided. Always true (callers write `return !NetworkFailed(type)`).
    bool NetworkFailed(int type);
    bool BadFrame();

    void EndGame() override { EndTable(); }
    void ForgetSeatPlayer(int seat) override;

    // --- Seats, as the game holds them ---
    virtual int SeatCount() const { return 4; }
    // False once the seats were freed (the table ended).
    virtual bool HasSeats() const = 0;
    virtual std::string SeatPlayerName(int seat) const = 0;
    virtual int SeatCharacter(int seat) const = 0;
    virtual int SeatPlayerId(int seat) const = 0;

protected:
    // The seat's player id as the game's own seat record holds it.
    virtual void SetSeatPlayerId(int seat, int id) = 0;

    TableUi& BaseUi() { return m_baseUi; }

    // --- Choosing seats ---
    // Picks `count` characters for the free seats, never `excluded`, under the dialog
    // title; false for Cancel.
    using CharacterPicker =
        std::function<bool(const QString& title, int count, int excluded, int chosen[3])>;
    struct SeatingPlan
    {
        CharacterPicker pick;
        // Team games: the partner (seat 2) is chosen first and cannot be an opponent.
        bool partnerFirst = false;
        // The status while the partner is chosen (empty: the usual one).
        QString partnerStatus;
        // The status while a guest waits for the seating.
        QString guestStatus;
        // The status while the coordinator sends the seating (empty: none).
        QString sendingStatus;
        // The status while choosing is the title as it stands, alone too (no full stop).
        bool statusIsTitle = false;
        // A game of two to four seats: a guest takes the seating's own count of players
        // rather than requiring SeatCount().
        bool guestAnyCount = false;
    };
    // Fills seats[0..SeatCount()-1]. Alone: seat 0 is the local player, the others the
    // chosen characters. Coordinator: remote seats keep their guests and the rules and
    // seating go out. Guest: the coordinator's seating, seat 0 under the local player's
    // roster id and every remote human under our own roster's id. False: cancelled or
    // failed (a failure has already ended the table).
    bool ChooseSeats(SeatRecord seats[4], const SeatingPlan& plan);
    // The coordinator sends the game's rules message here.
    virtual void SendRulesToGuests() {}

    // --- Start and end ---
    // Portraits, game menu, window title, game kind, music, balloons. False when a
    // picture is missing (shown; nothing started).
    bool StartTable(const SeatRecord seats[4]);
    // Back to the title screen: balloons, pictures, texts, wait flags, the pass button;
    // the seats are freed through FreeSeats; a guest waits for the next game.
    void EndTable();
    virtual void FreeSeats() = 0;
    // The game's own fields to clear at the end (after the seats are freed).
    virtual void OnTableEnded() {}

    // --- The end of a game ---
    // Records for every seat, the music stopped, the tune and video for seat 0's side,
    // the text in the status and a box, the records, and the play-again answer: a guest
    // waits for the coordinator's, anyone else asks (any answer but No plays again) and
    // a coordinator sends it. Then NextGame or EndTable. won[s]: seat s's side won.
    void FinishGame(const bool won[4], const QString& text);
    virtual void NextGame() = 0;
    // A guest's play-again answer the game already read where it awaited a move (it
    // followed the coordinator's hand end); false: none, FinishGame reads it.
    virtual bool HeldPlayAgain(int& /*answer*/) { return false; }

    // --- Saved games ---
    // Only a table that waits for the human alone is whole: no link, no wait running, no
    // remote seat awaited, and the game's own phase (`wholePhase`) one it can save in.
    bool CanSaveNow(bool wholePhase) const;
    // After a resume took the file over: the table started from the seats' records and
    // the dealer shown. False when a picture was missing (then back at the title).
    bool ResumeTable();
    // The start every resume shares, on a table not running a game: the file's header for
    // this game, then its engine block into `engine` and the common block into `common`
    // (temporaries the game checks before it takes anything over). False: refuse the file.
    template <class Engine>
    bool ReadSavedGameStart(CBlockReader& in, Engine& engine, CommonTableBlock& common) const
    {
        return SavedGameHeaderFits(in) && engine.Load(in) && ReadCommonBlock(in, common);
    }
    bool SavedGameHeaderFits(CBlockReader& in) const;

    // --- A guest's reads from the coordinator ---
    // Runs one blocking read. `read` returns 0 when the awaited frame came, else the type
    // of the one that came (the seat readers' negative types made positive by the
    // caller). While it waits, Game, Quit or a closing window may end the table; then
    // this is false and the caller must touch nothing of the table. A failed read goes
    // to NetworkFailed and is false too.
    bool GuestRead(const std::function<int()>& read);
    // The same, then `sound` judges what came: false refuses it as a bad frame.
    bool GuestRead(const std::function<int()>& read, const std::function<bool()>& sound);
    // The four dealt hands a guest receives: together they must hold no card twice and
    // each seat `perSeat` cards (a seat's count in counts[] when given). A hand arriving
    // goes to `take` (seat in the guest's numbering). False: the table has ended.
    // `firstHand`: the first of them when the caller already took it (below).
    bool ReceiveDealtHands(int perSeat,
                           const std::function<void(int seat, const int hand[52])>& take,
                           const int* counts = nullptr, const NetMessage* firstHand = nullptr);
    // The passes a guest reads after its own: `count` MSG_THREE_CARDS, each from a seat
    // `from` names and no seat twice. `take` judges the cards against the giver's hand and
    // applies them; a seat out of turn or cards it cannot give are a bad frame. False: the
    // table has ended.
    bool ReceivePasses(int count, const bool from[4],
                       const std::function<bool(int seat, const CCard cards[3])>& take);
    // Whatever frame comes next, guarded as above (false: the table ended or the link
    // failed). A guest that cannot know how the coordinator now plays a lost seat follows
    // the coordinator's hand end this way instead of its own count: where it awaits a
    // move that may never come, it reads any frame, and a MSG_HAND there means the
    // coordinator has ended the hand and dealt; that frame then goes to ReceiveDealtHands
    // as firstHand.
    bool GuestReadMessage(NetMessage& out);

    // The rules a new game starts with: on a guest the coordinator's (`receive(r)` reads
    // them as GuestRead's read does), shown read only; else the stored ones. False when the read
    // failed or the table ended meanwhile.
    template <class Rules, class Receive, class Show>
    bool TakeNewGameRules(Rules& rules, Rules (*stored)(), const Receive& receive,
                          const Show& showReadOnly)
    {
        if (!IsGuest()) {
            rules = stored();
            return true;
        }
        Rules r;
        if (!GuestRead([&] { return receive(r); }, [&r] { return RulesInRange(r); }))
            return false;
        rules = r;
        CInputHold hold;
        showReadOnly(rules);
        return true;
    }
    bool IsGuest() const;

    // Changes each time a table starts or ends; a read that sees it change knows its
    // table is gone.
    int Generation() const { return m_generation; }

private:
    TableUi& m_baseUi;
    int m_kind;
    QString m_title;
    int m_generation = 0;
};

// The base for tables whose seats are CPlayer records.
class CPlayerTable : public CTableBase
{
public:
    using CTableBase::CTableBase;

    virtual const CPlayer* Player(int seat) const = 0;

    bool HasSeats() const override { return Player(0) != nullptr; }
    std::string SeatPlayerName(int seat) const override;
    int SeatCharacter(int seat) const override;
    int SeatPlayerId(int seat) const override;

    // The human's hand in the order it is drawn: hand index k counts from the right-most
    // card. HumanCardAt, the playable test and AutoMouse all read it.
    CCard HumanCardAt(int k) const;
    // All 52 cards in the order DrawHand paints the human's hand, left to right.
    virtual std::vector<CCard> HumanDisplayOrder() const
    {
        return HandDisplayOrder(HandOrderForGame(Kind()));
    }
    // Every seat's hand, all face up as dealt when `asDealt` (the end of a hand).
    void DrawAllHands(bool asDealt);
    // Every seat's panel (CGameTable::DrawSeatPanel for each).
    void DrawAllSeatPanels();
    // Points at the left-most card `legal` allows when AutoMouse is on.
    void PointAtFirstLegal(const std::function<bool(CCard)>& legal);

protected:
    void SetSeatPlayerId(int seat, int id) override;
};

// The opponent dialog of the game kind with the characters' pictures loaded for it:
// exactly `count` characters, never `excluded` (-1 none), under `title`. False for Cancel
// or a missing picture (shown).
bool PickCharacters(CMainFrame& f, int gameKind, const QString& title, int count, int excluded,
                    int chosen[3]);

// Arbitrary frames into the decoder and into a guest's readers: nothing may crash, a frame
// that decodes must survive a second round unchanged, and the readers may only return
// what their contracts allow.
#include <cstdint>
#include <cstring>

#include "games/hearts/HeartsEngine.h"
#include "net/NetMessage.h"
#include "net/RemoteMoveGate.h"
#include "net/RemotePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetFrame frame{};
    std::memcpy(frame.data(), data, size < frame.size() ? size : frame.size());
    const NetMessage m = DecodeNetMessage(frame.data(), frame.size());
    if (m.type != MSG_BAD_FRAME) {
        const NetFrame again = EncodeNetMessage(m);
        const NetMessage back = DecodeNetMessage(again.data(), again.size());
        if (back.type != m.type || EncodeNetMessage(back) != again)
            __builtin_trap();
    }

    // The coordinator's side: a move from a guest's link, accepted only when awaited and
    // then only when the engine agrees; a refused card must leave the hand as it was.
    if (size > kNetFrameSize + 2) {
        const uint8_t bits = data[kNetFrameSize];
        RemoteWaitState wait;
        for (int s = 1; s < 4; ++s)
            wait.remoteSeat[s] = (bits >> s) & 1;
        wait.waitRemotePlay = bits & 16;
        wait.waitRemotePass = bits & 32;
        wait.currentSeat = data[kNetFrameSize + 1] % 4;
        const int linkSeat = data[kNetFrameSize + 2] % 5;
        if (m.type == MSG_CARD && IsRemoteMoveExpected(wait, linkSeat, RemoteMove::Card)) {
            CRandom random(data[0]);
            CDeck deck(random);
            CHeartsEngine hearts(deck, random);
            SeatRecord seats[4];
            hearts.SetupPlayers(seats);
            hearts.Deal(0);
            hearts.StartTrick(linkSeat);
            const int before = hearts.GetPlayer(linkSeat)->GetCardCount();
            const bool legal = hearts.IsLegalPlay(linkSeat, m.card);
            const bool played = legal && hearts.PlayCard(linkSeat, m.card);
            const int after = hearts.GetPlayer(linkSeat)->GetCardCount();
            if (played != legal || after != before - (played ? 1 : 0))
                __builtin_trap();
        }
    }

    // The same bytes as a stream of frames to a guest: seating, then a hand.
    CMessageQueue queue;
    for (size_t at = 0; at < size && queue.Count() < 8; at += kNetFrameSize) {
        NetFrame f{};
        std::memcpy(f.data(), data + at, size - at < f.size() ? size - at : f.size());
        queue.Put(f.data());
    }
    CRemotePlayer reader(&queue);
    queue.Close(); // an empty queue reads as a closing window instead of blocking
    SeatRecord seats[4];
    if (reader.ReceiveSeating(seats) == 0) {
        for (const SeatRecord& s : seats)
            if (s.character < -1 || s.character > 11)
                __builtin_trap();
        int hand[52];
        const int seat = reader.ReceiveHand(hand);
        if (seat >= reader.GetPlayerCount())
            __builtin_trap();
    }
    return 0;
}

/*
 * Translates between NetMessage and the fixed 128-byte frame. Each frame starts with three 32-bit
 * words (type, link slot, link checksum), followed by the fields of its type. The encoder and the
 * decoder must handle those fields in the same order, and NetMessageLength must agree with both.
 * RuleValueCount drives all three for the rules messages. Checking is left to the decoder: the
 * builders and the encoder accept values that the receiving side will refuse.
 */
#include "net/NetMessage.h"

#include <algorithm>
#include <cstring>

#include "cards/Block.h"

namespace {

constexpr int kSeatNameField = SeatRecord::kNameField;

// Accepts -1, 0..11 and 20 upwards; 12..19 and anything below -1 are refused.
bool IsValidPlayerId(int32_t id)
{
    return id == -1 || (id >= 0 && id <= 11) || id >= 20;
}

// The seating case of DecodeNetMessage reads name, player and character in this same order.
void PutSeat(CBlockWriter& out, const SeatRecord& seat)
{
    out.PutFixedString(seat.name, kSeatNameField);
    out.PutInt32(seat.playerId);
    out.PutInt32(seat.character);
}

// Starts from a fresh message, so fields already read from the damaged frame do not reach the
// caller.
NetMessage Bad(const char* why)
{
    NetMessage m;
    m.type = MSG_BAD_FRAME;
    m.error = why;
    return m;
}

} // namespace

// The one table of rule counts. A type added here is also recognised, measured, encoded and
// decoded as a rules message; a changed count changes the wire format, so both ends must agree on
// it.
int RuleValueCount(int32_t type)
{
    switch (type) {
    case MSG_CRAZY8_RULES:
        return 5;
    case MSG_WHIST_RULES:
        return 2;
    case MSG_HEARTS_RULES:
        return 8;
    case MSG_SPADES_RULES:
        return 5;
    case MSG_AUCTION_PITCH_RULES:
        return 6;
    case MSG_EUCHRE_RULES:
    case MSG_PINOCHLE_RULES:
    case MSG_OHHELL_RULES:
        return 3;
    case MSG_THIRTYONE_RULES:
    case MSG_CRIBBAGE_RULES:
        return 2;
    default:
        return 0;
    }
}

bool IsRulesType(int32_t type)
{
    return RuleValueCount(type) > 0;
}

int NetMessageLength(int32_t type)
{
    // The 12 bytes are the three header words. Hearts, with 8 values, gives 12 + 4 * 8 = 44.
    if (IsRulesType(type))
        return 12 + 4 * RuleValueCount(type);
    switch (type) {
    case MSG_HELLO:
    case MSG_HAND:
        return 68;
    case MSG_QUIT_GAME:
    case MSG_GO:
    case MSG_BID_TURN:
    case MSG_KNOCK:
        return 12;
    case MSG_CARD:
    case MSG_DRAW:
    case MSG_TAKE_DISCARD:
        return 24;
    case MSG_CHOICE:
        return 20;
    case MSG_SEATING:
    case MSG_CHAT:
        return 112;
    case MSG_GAME_SELECTED:
    case MSG_PLAY_AGAIN:
        return 16;
    case MSG_THREE_CARDS:
        return 40;
    // Counts as a full frame, although the encoder fills only its header and leaves the rest zero.
    case MSG_ACK:
        return 128;
    default:
        return 0;
    }
}

NetFrame EncodeNetMessage(const NetMessage& m)
{
    CBlockWriter out;
    out.PutInt32(m.type);
    // An acknowledgement has no body: the slot it confirms travels in the link slot word.
    // MakeAck(7) puts 7 there, and the decoder copies it back into value.
    out.PutInt32(m.type == MSG_ACK ? m.value : m.linkSlot);
    out.PutInt32(m.linkChecksum);
    switch (m.type) {
    case MSG_HELLO:
        out.PutFixedString(m.name, kHelloNameField);
        out.PutInt32(m.value);
        break;
    case MSG_CARD:
    case MSG_DRAW:
    case MSG_TAKE_DISCARD:
        out.PutCard(m.card);
        // Only a played card carries a value; the other two send -1 whatever the message holds.
        out.PutInt32(m.type == MSG_CARD ? m.value : -1);
        break;
    case MSG_CHOICE:
        out.PutInt32(m.value);
        out.PutInt32(m.second);
        break;
    case MSG_HAND:
        out.PutInt32(m.value);
        out.PutBytes(m.hand.data(), m.hand.size());
        break;
    case MSG_SEATING:
        PutSeat(out, m.seats[0]);
        PutSeat(out, m.seats[1]);
        out.PutInt32(m.value);
        break;
    case MSG_GAME_SELECTED:
    case MSG_PLAY_AGAIN:
        out.PutInt32(m.value);
        break;
    case MSG_THREE_CARDS:
        out.PutInt32(m.value);
        for (const CCard& c : m.cards)
            out.PutCard(c);
        break;
    case MSG_CHAT:
        out.PutFixedString(m.name, kChatNameField);
        out.PutFixedString(m.text, kChatTextField);
        break;
    default:
        // The type decides how many values go out, not the vector: missing ones are sent as 0 and
        // extra ones are left out. Whist rules holding just {3} go out as 3, 0. A type that is not
        // a rules type sends its header alone.
        if (IsRulesType(m.type))
            for (int i = 0; i < RuleValueCount(m.type); ++i)
                out.PutInt32(i < static_cast<int>(m.rules.size()) ? m.rules[i] : 0);
        break;
    }
    // The frame starts zeroed, so the bytes after the message are defined, and the copy stops at
    // 128 bytes.
    NetFrame frame{};
    std::copy_n(out.Bytes().begin(), std::min<size_t>(out.Size(), kNetFrameSize), frame.begin());
    return frame;
}

NetMessage DecodeNetMessage(const uint8_t* bytes, size_t size)
{
    // A longer buffer is accepted, but only its first 128 bytes are read.
    if (!bytes || size < static_cast<size_t>(kNetFrameSize))
        return Bad("short frame");
    CBlockReader in(bytes, kNetFrameSize);
    NetMessage m;
    m.type = in.Int32();
    m.linkSlot = in.Int32();
    m.linkChecksum = in.Int32();
    switch (m.type) {
    case MSG_HELLO:
        m.name = in.FixedString(kHelloNameField);
        // Checked before going on, so that a name running past its field is reported as such.
        if (!in.Ok())
            return Bad("name does not end inside its field");
        m.value = in.Int32();
        if (m.value < 0 || m.value > 11)
            return Bad("character out of range");
        break;
    case MSG_QUIT_GAME:
    case MSG_GO:
    case MSG_BID_TURN:
    case MSG_KNOCK:
        break;
    case MSG_CARD:
    case MSG_DRAW:
    case MSG_TAKE_DISCARD:
        m.card = in.Card();
        m.value = in.Int32();
        if (!IsValidOrEmpty(m.card))
            return Bad("card out of range");
        // For a draw or a taken discard the last word is ignored instead of checked. For a played
        // card -1..3 passes and 4 is refused.
        if (m.type != MSG_CARD)
            m.value = -1;
        else if (m.value < -1 || m.value > 3)
            return Bad("named suit out of range");
        break;
    case MSG_CHOICE:
        // Neither number is range-checked here, so the code that uses a choice must check them
        // against its own limits.
        m.value = in.Int32();
        m.second = in.Int32();
        break;
    case MSG_HAND: {
        m.value = in.Int32();
        in.Bytes(m.hand.data(), m.hand.size());
        if (m.value < 0 || m.value > 3)
            return Bad("seat out of range");
        // Pinochle sends copy counts (up to four of a card); the other games flags.
        for (uint8_t b : m.hand)
            if (b > 4)
                return Bad("hand count out of range");
        break;
    }
    case MSG_SEATING:
        for (SeatRecord& seat : m.seats) {
            seat.name = in.FixedString(kSeatNameField);
            if (!in.Ok())
                return Bad("seat name does not end inside its field");
            seat.playerId = in.Int32();
            seat.character = in.Int32();
            // A seat may have -1 for both player and character; characters otherwise run 0..11.
            if (!IsValidPlayerId(seat.playerId) || seat.character < -1 || seat.character > 11)
                return Bad("seat record out of range");
        }
        m.value = in.Int32();
        if (m.value < 0 || m.value > 3)
            return Bad("own seat out of range");
        break;
    case MSG_GAME_SELECTED:
        m.value = in.Int32();
        if (m.value < 1 || m.value > 10)
            return Bad("game kind out of range");
        break;
    case MSG_THREE_CARDS:
        m.value = in.Int32();
        if (m.value < 0 || m.value > 3)
            return Bad("seat out of range");
        for (CCard& c : m.cards)
            c = in.Card();
        // The third card may be empty: a Cribbage crib is two cards.
        if (!m.cards[0].IsValid() || !m.cards[1].IsValid() ||
            !(m.cards[2].IsValid() || m.cards[2].IsEmpty()))
            return Bad("card out of range");
        // With an empty third card only the first two can be equal, because both are valid by now.
        if (m.cards[0] == m.cards[1] || m.cards[0] == m.cards[2] || m.cards[1] == m.cards[2])
            return Bad("the same card twice");
        break;
    case MSG_CHAT:
        m.name = in.FixedString(kChatNameField);
        m.text = in.FixedString(kChatTextField);
        if (!in.Ok())
            return Bad("chat text does not end inside its field");
        break;
    case MSG_PLAY_AGAIN:
        m.value = in.Int32();
        if (m.value != 0 && m.value != 1)
            return Bad("play-again flag out of range");
        break;
    case MSG_ACK:
        // The slot came in with the header. Slots run 0..19, so 20 is refused.
        m.value = m.linkSlot;
        if (m.value < 0 || m.value >= kAckSlots)
            return Bad("acknowledged slot out of range");
        break;
    default:
        // The local-only types and MSG_BAD_FRAME have no case above and are refused here, so a
        // frame from the other side cannot pass for a local notice.
        if (!IsRulesType(m.type))
            return Bad("unknown message type");
        // The values are taken as they come, without a range check; their count is fixed by the
        // type.
        for (int i = 0; i < RuleValueCount(m.type); ++i)
            m.rules.push_back(in.Int32());
        break;
    }
    // Covers the reads above that were not checked one by one.
    if (!in.Ok())
        return Bad("short frame");
    return m;
}

NetMessage MakeHello(const std::string& name, int character)
{
    NetMessage m;
    m.type = MSG_HELLO;
    m.name = name;
    m.value = character;
    return m;
}

// The value matters for MSG_CARD only; the encoder replaces it with -1 for the other card types.
NetMessage MakeCard(int32_t type, CCard card, int value)
{
    NetMessage m;
    m.type = type;
    m.card = card;
    m.value = value;
    return m;
}

NetMessage MakeChoice(int first, int second)
{
    NetMessage m;
    m.type = MSG_CHOICE;
    m.value = first;
    m.second = second;
    return m;
}

NetMessage MakeEmpty(int32_t type)
{
    NetMessage m;
    m.type = type;
    return m;
}

// hand must point to 52 readable bytes, which are copied into the message.
NetMessage MakeHand(int seat, const uint8_t hand[52])
{
    NetMessage m;
    m.type = MSG_HAND;
    m.value = seat;
    std::copy_n(hand, 52, m.hand.begin());
    return m;
}

NetMessage MakeSeating(const SeatRecord& first, const SeatRecord& second, int ownSeat)
{
    NetMessage m;
    m.type = MSG_SEATING;
    m.seats = {first, second};
    m.value = ownSeat;
    return m;
}

NetMessage MakeGameSelected(int gameKind)
{
    NetMessage m;
    m.type = MSG_GAME_SELECTED;
    m.value = gameKind;
    return m;
}

// cards must point to three entries even when only two are in use; the third is then an empty
// card.
NetMessage MakeThreeCards(int seat, const CCard cards[3])
{
    NetMessage m;
    m.type = MSG_THREE_CARDS;
    m.value = seat;
    std::copy_n(cards, 3, m.cards.begin());
    return m;
}

NetMessage MakeRules(int32_t type, const std::vector<int32_t>& values)
{
    NetMessage m;
    m.type = type;
    m.rules = values;
    // Makes the list exactly as long as the type demands: Euchre values {1, 2} become {1, 2, 0},
    // and a type without rules ends up with none.
    m.rules.resize(RuleValueCount(type), 0);
    return m;
}

NetMessage MakeChat(const std::string& name, const std::string& text)
{
    NetMessage m;
    m.type = MSG_CHAT;
    m.name = name;
    m.text = text;
    return m;
}

// again must be 0 or 1, or the receiver decodes the frame as damaged.
NetMessage MakePlayAgain(int again)
{
    NetMessage m;
    m.type = MSG_PLAY_AGAIN;
    m.value = again;
    return m;
}

NetMessage MakeAck(int slot)
{
    NetMessage m;
    m.type = MSG_ACK;
    m.value = slot;
    // Set along with value so that a built acknowledgement has the same two fields as a decoded
    // one.
    m.linkSlot = slot;
    return m;
}

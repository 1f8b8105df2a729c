#pragma once

#include <string>
#include <string_view>

#include "cards/Random.h"
#include "characters/Characters.h"

// Game events a character can comment on. Each owns a range of clip numbers; every
// character has one text and one voice clip per clip number 1..135.
enum PhraseEvent
{
    PHRASE_SUIT_CLUBS = 0,
    PHRASE_SUIT_DIAMONDS,
    PHRASE_SUIT_SPADES,
    PHRASE_SUIT_HEARTS,
    PHRASE_DRAW_TWO,
    PHRASE_GIVE_DRAW_TWO,
    PHRASE_TURN_SKIPPED,
    PHRASE_SKIP_NEXT,
    PHRASE_PICK_UP_MANY,
    PHRASE_MUST_PASS,
    PHRASE_REVERSE,
    PHRASE_BID_COUNT,
    PHRASE_TRICK_WON,
    PHRASE_BID_ONE,
    PHRASE_BID_TWO,
    PHRASE_BID_THREE,
    PHRASE_BID_FOUR,
    PHRASE_PASS,
    PHRASE_TOOK_QUEEN,
    PHRASE_GAVE_QUEEN,
    PHRASE_TOOK_HEARTS,
    PHRASE_CLEAN_TRICK,
    PHRASE_LEAD_DEUCE,
    PHRASE_ASK_PASS,
    PHRASE_TRUMP_HEARTS,
    PHRASE_TRUMP_DIAMONDS,
    PHRASE_TRUMP_CLUBS,
    PHRASE_TRUMP_SPADES,
    PHRASE_BID_AMOUNT,
    PHRASE_REGRET,
    PHRASE_KNOCK,
    PHRASE_LOW_SCORE,
    PHRASE_OUT_OF_GAME,
    PHRASE_HAS_31,
    PHRASE_ASSIST,
    PHRASE_ORDER_UP,
    PHRASE_TAKE_UP,
    PHRASE_GO_ALONE,
    PHRASE_RIGHT_BOWER,
    PHRASE_LEFT_BOWER,
    PHRASE_HIS_HEELS,
    PHRASE_ONE_FOR_GO,
    PHRASE_LAST_CARD,
    PHRASE_GO,
    PHRASE_PAIR,
    PHRASE_PAIR_ROYAL,
    PHRASE_DOUBLE_PAIR_ROYAL,
    PHRASE_RUN_3,
    PHRASE_RUN_4,
    PHRASE_RUN_5,
    PHRASE_RUN_6,
    PHRASE_RUN_7,
    PHRASE_THIRTY_ONE,
    PHRASE_BID_NIL,
    PHRASE_EVENT_COUNT
};

struct PhraseEventRange
{
    int first;
    int count;
};

constexpr int kClipCount = 135;
constexpr int kMaxPhraseLength = 128;
extern const PhraseEventRange g_phraseEvents[PHRASE_EVENT_COUNT];

inline bool IsValidPhraseEvent(int event)
{
    return event >= 0 && event < PHRASE_EVENT_COUNT;
}

// The events whose texts carry the number as "%d".
bool IsNumberEvent(int event);

// The texts of every character and the memory that keeps a few events from repeating.
class CPhraseBook
{
public:
    CPhraseBook();

    // Reads "character<TAB>clip<TAB>text" lines ('#' starts a comment line). Lines that do
    // not parse, name a character or clip out of range, or hold a text over 128 characters
    // are skipped and counted in *rejected. Returns the number of texts taken.
    int LoadTexts(std::string_view fileText, int* rejected = nullptr);
    void SetText(int character, int clip, std::string text);
    const std::string& Text(int character, int clip) const;

    // Picks a clip of the event for the character and returns its text. clipName, when
    // given, must hold 6 characters and receives the clip's base name ("05023"). Events
    // 12, 20 and 21 never give one character the same clip twice in a row. An unknown
    // character or event gives the empty text and an empty base name.
    const std::string& ChoosePhrase(int character, int event, CRandom& random,
                                    char* clipName = nullptr);

    void ResetMemory();

private:
    std::string m_texts[kCharacterCount][kClipCount + 1];
    int m_lastClip[kCharacterCount][3];
};

// The text with its first "%d" replaced by the number, as plain text (a phrase is never
// used as a format string).
std::string FormatPhraseNumber(const std::string& text, int number);
// The text before and after the "%d" (the two halves of a spoken number phrase).
std::string PhraseTextBefore(const std::string& text);
std::string PhraseTextAfter(const std::string& text);

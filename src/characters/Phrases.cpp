/*
 * Maps events to clip numbers, stores one text for each character and clip, and draws one when a
 * character speaks. LoadTexts fills the table; ChoosePhrase draws within the event's range, avoids
 * a repeat for three events and can build the clip's base name. The last functions fill in or
 * split a text at its "%d".
 */
#include "characters/Phrases.h"

#include <charconv>

// Indexed by PhraseEvent, so the order must match the enum. The ranges join without gaps from 1 to
// 135: {23, 4} covers 23 to 26 and the next begins at 27.
const PhraseEventRange g_phraseEvents[PHRASE_EVENT_COUNT] = {
    {1, 2},   {3, 2},   {5, 2},   {7, 2},   {9, 2},   {11, 2},  {13, 2},  {15, 2},  {17, 2},
    {19, 2},  {21, 2},  {23, 4},  {27, 18}, {45, 2},  {47, 2},  {49, 2},  {51, 2},  {53, 6},
    {59, 2},  {61, 2},  {63, 6},  {69, 6},  {75, 2},  {77, 2},  {79, 4},  {83, 4},  {87, 4},
    {91, 4},  {95, 2},  {97, 2},  {99, 4},  {103, 2}, {105, 2}, {107, 2}, {109, 2}, {111, 2},
    {113, 2}, {115, 2}, {117, 2}, {119, 2}, {121, 1}, {122, 1}, {123, 1}, {124, 1}, {125, 1},
    {126, 1}, {127, 1}, {128, 1}, {129, 1}, {130, 1}, {131, 1}, {132, 1}, {133, 1}, {134, 2},
};

namespace {

// Handed out by reference, so it has to outlive the calls that return it.
const std::string kNoText;
constexpr int kPowers[5] = {1, 10, 100, 1000, 10000};

// The slot of the no-repeat memory for an event, or -1.
int MemorySlot(int event)
{
    switch (event) {
    case PHRASE_TRICK_WON:
        return 0;
    case PHRASE_TOOK_HEARTS:
        return 1;
    case PHRASE_CLEAN_TRICK:
        return 2;
    default:
        return -1;
    }
}

bool ParseInt(std::string_view s, int& value)
{
    const auto result = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole field must be used up: "12a" stops at the "a" and fails. Leading spaces and a plus
    // sign fail too.
    return result.ec == std::errc() && result.ptr == s.data() + s.size();
}

} // namespace

bool IsNumberEvent(int event)
{
    return event == PHRASE_BID_COUNT || event == PHRASE_BID_AMOUNT || event == PHRASE_LOW_SCORE;
}

CPhraseBook::CPhraseBook()
{
    ResetMemory();
}

void CPhraseBook::ResetMemory()
{
    // Clips start at 1, so 0 matches no draw and means nothing has been said yet.
    for (auto& row : m_lastClip)
        for (int& clip : row)
            clip = 0;
}

int CPhraseBook::LoadTexts(std::string_view fileText, int* rejected)
{
    int taken = 0;
    int bad = 0;
    while (!fileText.empty()) {
        const size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        // Moves on before the line is examined, so the continue statements below cannot loop on
        // the same line. A last line without a newline leaves nothing to read.
        fileText = end == std::string_view::npos ? std::string_view() : fileText.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        int character = -1;
        int clip = -1;
        // The missing-tab test comes first because the cuts after it rely on both positions. For
        // "3<TAB>23<TAB>Hi" the tabs are at 1 and 4, the clip is "23" and the text length is 7 - 4
        // - 1 = 2.
        if (tab2 == std::string_view::npos || !ParseInt(line.substr(0, tab1), character) ||
            !ParseInt(line.substr(tab1 + 1, tab2 - tab1 - 1), clip) ||
            !IsValidCharacter(character) || clip < 1 || clip > kClipCount ||
            line.size() - tab2 - 1 > static_cast<size_t>(kMaxPhraseLength)) {
            ++bad;
            continue;
        }
        // A later line for the same character and clip replaces the earlier text and still counts
        // as taken.
        m_texts[character][clip] = std::string(line.substr(tab2 + 1));
        ++taken;
    }
    if (rejected)
        *rejected = bad;
    return taken;
}

void CPhraseBook::SetText(int character, int clip, std::string text)
{
    if (IsValidCharacter(character) && clip >= 1 && clip <= kClipCount)
        m_texts[character][clip] = std::move(text);
}

const std::string& CPhraseBook::Text(int character, int clip) const
{
    // Clip 0 is let through: its slot stays empty because both writers demand at least 1.
    if (!IsValidCharacter(character) || clip < 0 || clip > kClipCount)
        return kNoText;
    return m_texts[character][clip];
}

const std::string& CPhraseBook::ChoosePhrase(int character, int event, CRandom& random,
                                             char* clipName)
{
    // Cleared first, so the early return below leaves a valid empty name.
    if (clipName)
        clipName[0] = '\0';
    if (!IsValidCharacter(character) || !IsValidPhraseEvent(event))
        return kNoText;
    const PhraseEventRange range = g_phraseEvents[event];
    int clip = range.first + random.Below(range.count);
    const int slot = MemorySlot(event);
    if (slot >= 0) {
        // Every one of these events has several clips, so this ends.
        while (clip == m_lastClip[character][slot])
            clip = range.first + random.Below(range.count);
        m_lastClip[character][slot] = clip;
    }
    if (clipName) {
        // "%02d%03d" of character + 1 and the clip; both are in range here.
        const int number = (character + 1) * 1000 + clip;
        // Writes the highest digit first: character 4 and clip 23 give 5023, which becomes 0, 5,
        // 0, 2, 3.
        for (int i = 4; i >= 0; --i)
            clipName[4 - i] = static_cast<char>('0' + number / kPowers[i] % 10);
        clipName[5] = '\0';
    }
    return m_texts[character][clip];
}

std::string FormatPhraseNumber(const std::string& text, int number)
{
    // Only the first "%d" counts; a text without one comes back unchanged.
    const size_t at = text.find("%d");
    if (at == std::string::npos)
        return text;
    return text.substr(0, at) + std::to_string(number) + text.substr(at + 2);
}

std::string PhraseTextBefore(const std::string& text)
{
    const size_t at = text.find("%d");
    return at == std::string::npos ? text : text.substr(0, at);
}

std::string PhraseTextAfter(const std::string& text)
{
    const size_t at = text.find("%d");
    // Without a "%d" this half is empty and PhraseTextBefore returns the whole text, so the two
    // together never repeat it.
    return at == std::string::npos ? std::string() : text.substr(at + 2);
}

/*
 * A fixed table ties command ids to their menu wording, and one lookup function hands out its
 * rows. The table is private to the code here, so FindCommandText is the single way to it. Rows
 * are matched by id alone and never by text, because several commands share the same wording.
 * Nothing is built or changed at run time, so calls can come in any order.
 */
#include "frame/MenuText.h"

#include "frame/Commands.h"

namespace {

// The ampersand marks the letter that works as the mnemonic, and it should stay unique within one
// menu. Cribbage uses its R because Crazy 8's already has C, and the popup's Records uses E
// because Rule Options has R. The tab in the Index text sets off F1 as the shortcut column of the
// item. Row order has no effect on the menus as long as the ids differ; the blank lines only group
// related commands.
const CommandText kTexts[] = {
    {ID_FILE_OPEN, "&Open...", "Finish a saved game."},
    {ID_APP_EXIT, "E&xit", "Quit Vantrell"},

    {ID_NEW_CRAZY8, "&Crazy 8's", "Play a game of Crazy 8's."},
    {ID_NEW_SPADES, "&Spades", "Play a game of Spades."},
    {ID_NEW_PITCH, "&Auction Pitch", "Play a game of Auction Pitch."},
    {ID_NEW_HEARTS, "&Hearts", "Play a game of Hearts."},
    {ID_NEW_CRIBBAGE, "C&ribbage", "Play a game of Cribbage."},
    {ID_NEW_EUCHRE, "&Euchre", "Play a game of Euchre."},
    {ID_NEW_WHIST, "&Whist", "Play a game of Whist."},
    {ID_NEW_OHHELL, "&Oh Hell", "Play a game of Oh Hell."},
    {ID_NEW_THIRTYONE, "&31", "Play a game of 31."},
    {ID_NEW_PINOCHLE, "&Pinochle", "Play a game of Pinochle."},

    {ID_RULES_CRAZY8, "&Crazy 8's...", "Change the rules of Crazy 8's."},
    {ID_RULES_SPADES, "&Spades...", "Change the rules of Spades."},
    {ID_RULES_PITCH, "&Auction Pitch...", "Change the rules of Auction Pitch."},
    {ID_RULES_HEARTS, "&Hearts...", "Change the rules of Hearts."},
    {ID_RULES_CRIBBAGE, "C&ribbage...", "Change the rules of Cribbage."},
    {ID_RULES_EUCHRE, "&Euchre...", "Change the rules of Euchre."},
    {ID_RULES_WHIST, "&Whist...", "Change the rules of Whist."},
    {ID_RULES_OHHELL, "&Oh Hell...", "Change the rules of Oh Hell."},
    {ID_RULES_THIRTYONE, "&31...", "Change the rules of 31."},
    {ID_RULES_PINOCHLE, "&Pinochle...", "Change the rules of Pinochle."},

    {ID_RECORDS_CRAZY8, "&Crazy 8's", "Show the Crazy 8's records."},
    {ID_RECORDS_SPADES, "&Spades", "Show the Spades records."},
    {ID_RECORDS_PITCH, "&Auction Pitch", "Show the Auction Pitch records."},
    {ID_RECORDS_HEARTS, "&Hearts", "Show the Hearts records."},
    {ID_RECORDS_CRIBBAGE, "C&ribbage", "Show the Cribbage records."},
    {ID_RECORDS_EUCHRE, "&Euchre", "Show the Euchre records."},
    {ID_RECORDS_WHIST, "&Whist", "Show the Whist records."},
    {ID_RECORDS_OHHELL, "&Oh Hell", "Show the Oh Hell records."},
    {ID_RECORDS_THIRTYONE, "&31", "Show the 31 records."},
    {ID_RECORDS_PINOCHLE, "&Pinochle", "Show the Pinochle records."},

    {ID_ANIMATION_SLOW, "&Slow", "Cards move slowly."},
    {ID_ANIMATION_NORMAL, "&Normal", "Cards move at normal speed."},
    {ID_ANIMATION_FAST, "&Fast", "Cards move quickly."},
    {ID_MESSAGES_SLOW, "&Slow reading", "Leave messages up longer."},
    {ID_MESSAGES_NORMAL, "&Normal reading", "Leave messages up for the normal time."},
    {ID_MESSAGES_FAST, "&Fast reading", "Leave messages up for a shorter time."},
    {ID_AUTOMOUSE, "Auto&Mouse", "Move the pointer to the card or button you will use next."},
    {ID_CHANGE_PLAYER, "Change &Player...", "Change the name of the player."},
    {ID_BACK_COLOR, "&Background Color...", "Change the color of the table."},
    {ID_TEXT_COLOR, "&Text Color...", "Change the color of the text on the table."},
    {ID_CARD_BACK, "&Card Back...", "Choose the picture on the back of the cards."},
    {ID_MUSIC, "M&usic...", "Choose the music that plays."},
    {ID_VOICES, "Character &Voices", "Let the characters speak."},

    {ID_CONNECT_MODEM, "&Modem...", "Call another player by modem."},
    {ID_CONNECT_NETWORK, "&Network...", "Find other players on the network."},
    {ID_LISTEN_MODEM, "&Modem...", "Wait for another player to call by modem."},
    {ID_LISTEN_NETWORK, "&Network...", "Wait for another player on the network."},
    {ID_CHAT, "&Chat", "Talk with the other players."},

    {ID_ABOUT, "&About Vantrell...", "Show the program's version."},
    {ID_HELP_INDEX, "&Index\tF1", "Open the help."},

    {ID_GAME_SAVE, "&Save...", "Save the current game to a file."},
    {ID_GAME_QUIT, "&Quit", "Quit the current game."},

    {ID_POPUP_PLAY, "&Play Game", "Play this game."},
    {ID_POPUP_RULES, "&Rule Options...", "Change the rules of this game."},
    {ID_POPUP_RECORDS, "R&ecords", "Show the records of this game."},
    {ID_POPUP_PLAY_SAVED, "Play &Saved Game...", "Finish a saved game of this kind."},
};

} // namespace

// The result points into the static table, so it stays valid for the whole run and the caller must
// not free it. Callers have to test for null before they use text or prompt.
const CommandText* FindCommandText(int id)
{
    // A linear search is enough for a table this small. If an id were listed twice, the first row
    // would win and the later one would never be seen.
    for (const CommandText& t : kTexts)
        if (t.id == id)
            return &t;
    // A new command reaches this point until it gets a row in kTexts.
    return nullptr;
}

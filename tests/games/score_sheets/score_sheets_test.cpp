// The score sheets draw their texts at fixed pixels laid out for Times New Roman's widths.
// In the face they are drawn in, no text may run into the next column or out of the sheet,
// the widest character names and numbers included.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <cstdlib>
#include <vector>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "characters/Characters.h"
#include "games/hearts/HeartsDialogs.h"
#include "games/pitch/AuctionPitchDialogs.h"
#include "platform/Fonts.h"

namespace {

// Compares names by their width in pixels, since a name with fewer but wider letters can take more
// room. The search starts from an empty string and replaces it only on a strictly greater width,
// so the first of equally wide names is kept.
QString LongestName(const QFontMetrics& fm)
{
    QString longest;
    for (const CharacterRecord& c : g_characters) {
        const QString name = QString::fromLatin1(c.name);
        if (fm.horizontalAdvance(name) > fm.horizontalAdvance(longest))
            longest = name;
    }
    return longest;
}

// One row of a sheet: each text at its x, and the sheet's width.
struct Row
{
    const char* sheet;
    int width;
    // Texts must be listed from left to right, because the check takes the next entry's x as the
    // end of the current column.
    std::vector<std::pair<int, QString>> texts;
};

TEST(ScoreSheets, NoTextRunsIntoTheNextColumnOrOffTheSheet)
{
    const QFontMetrics fm(TimesFont(19));
    const QString name = LongestName(fm);
    // The widest name on both sides of the "and" is an upper bound for every pair of partners.
    const QString pair = name + QStringLiteral(" and ") + name;
    const QString total = QStringLiteral("-1230"), small = QStringLiteral("-26");
    // The positions and widths are written out here, not read from the dialogs, so a column moved
    // in a dialog must be moved here too or the test goes on checking the old layout.
    const std::vector<Row> rows = {
        {"Hearts heading", 320, {{150, "Hand"}, {210, "Total"}}},
        {"Hearts seat", 320, {{10, name}, {160, small}, {220, total}}},
        {"Hearts moon", 320, {{10, name + QStringLiteral(" shot the moon!")}}},
        {"Pitch high", 475, {{10, "High:"}, {75, name}, {250, "Low:"}, {315, name}}},
        {"Pitch jack", 475, {{10, "Jack:"}, {75, name}, {250, "Game:"}, {315, name}}},
        {"Pitch seat", 475, {{10, name}, {150, "-4"}, {300, "-12"}}},
        {"Spades solo heading", 480, {{160, "Bid"}, {210, "Won"}, {320, "Score"}, {390, "Total"}}},
        {"Spades solo seat",
         480,
         {{10, name}, {160, "Nil"}, {210, "13"}, {320, "-230"}, {390, total}}},
        {"Spades team",
         480,
         {{10, "Team 1"}, {120, "26"}, {210, "13"}, {300, "-230"}, {390, total}}},
        {"Spades team names", 480, {{10, pair}}},
        {"Oh Hell seat", 480, {{10, name}, {160, "13"}, {210, "13"}, {320, "23"}, {390, total}}},
        {"Whist seat", 480, {{10, name}, {210, "13"}, {320, "7"}, {390, total}}},
        {"Whist team names", 480, {{10, pair}}},
        {"Pinochle heading", 480, {{120, "Bid"}, {210, "Won"}, {300, "Meld"}, {390, "Total"}}},
        {"Pinochle team",
         480,
         {{10, "Team 2"}, {120, "1500"}, {210, "250"}, {300, "1200"}, {390, total}}},
        {"Pinochle team names", 480, {{10, pair}}},
        {"Euchre team", 515, {{10, "Team 1"}, {120, "5"}, {210, "4"}, {300, "10"}}},
        {"Euchre team names", 515, {{10, pair}}},
    };
    for (const Row& r : rows) {
        for (size_t i = 0; i < r.texts.size(); ++i) {
            const auto& [x, text] = r.texts[i];
            const int right = x + fm.horizontalAdvance(text);
            // A text must end 4 pixels before the next one starts, and the last text 4 pixels
            // before the sheet's edge. In the Hearts seat row the name at 10 may reach 156, so it
            // may be 146 pixels wide, and the total at 220 may reach 316.
            const int limit = i + 1 < r.texts.size() ? r.texts[i + 1].first - 4 : r.width - 4;
            EXPECT_LE(right, limit) << r.sheet << ": \"" << text.toStdString() << "\" at " << x;
        }
    }
}

// Crazy 8's sheet centres its numbers on their columns.
TEST(ScoreSheets, Crazy8CentredColumnsKeepApart)
{
    const QFontMetrics fm(TimesFont(19));
    struct Text
    {
        int x;
        QString text;
        bool centred;
    };
    const std::vector<std::vector<Text>> rows = {
        {{200, "Held in hand", true}, {300, "Score", true}, {390, "Total", true}},
        {{5, LongestName(fm), false},
         {200, "-250", true},
         {300, "-250", true},
         {390, "-1230", true}},
    };
    for (const auto& row : rows) {
        // Starting from 0 gives the first text the same 4 pixel margin at the left edge; the name
        // at 5 keeps it.
        int lastRight = 0;
        for (const Text& t : row) {
            const int w = fm.horizontalAdvance(t.text);
            // The halving rounds down, so a 41 pixel text centred on 200 runs from 180 to 221. Its
            // right end is then taken as left plus the full width, so the odd pixel is not lost.
            const int left = t.centred ? t.x - w / 2 : t.x;
            EXPECT_GE(left, lastRight + 4) << t.text.toStdString();
            lastRight = left + w;
        }
        EXPECT_LE(lastRight, 460 - 4);
    }
}

// The two sheets the players found hard to read, drawn offscreen; written out when
// VANTRELL_SHOT_DIR names a folder.
TEST(ScoreSheets, HeartsAndPitchSheetsRender)
{
    CRandom random(5);
    CDeck deck(random);
    const char* dir = std::getenv("VANTRELL_SHOT_DIR");

    CHeartsEngine hearts(deck, random);
    SeatRecord seats[4] = {
        {"Ann", 1, -1}, {"Nerdy Norbert", 12, 11}, {"Jolene Jasper", 7, 6}, {"Grandpa Abe", 9, 8}};
    hearts.SetupPlayers(seats);
    CHeartsScoreDlg heartsSheet(nullptr, hearts, false, nullptr, false);
    heartsSheet.show();
    const QImage heartsShot = heartsSheet.grab().toImage();
    // The grabbed image is measured in device pixels, so this size holds only at a device pixel
    // ratio of 1; at 2 the same dialog would give 640 by 500.
    EXPECT_EQ(heartsShot.size(), QSize(320, 250));
    if (dir)
        heartsShot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/hearts-sheet.png"));

    CAuctionPitchEngine pitch(deck, random);
    pitch.SetupGame(seats);
    CAuctionPitchScoreDlg pitchSheet(nullptr, pitch, false);
    pitchSheet.show();
    const QImage pitchShot = pitchSheet.grab().toImage();
    EXPECT_EQ(pitchShot.size(), QSize(475, 270));
    if (dir)
        pitchShot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/pitch-sheet.png"));
}

} // namespace

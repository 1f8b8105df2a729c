/*
 * Starts each game through the main frame and checks which opponent screens come up before play:
 * their titles, how many picks they require and allow, and whether the chosen partner is left out.
 * A modal hook notes down each screen, answers a partner screen with one fixed character and
 * cancels the next, so a start ends without a game. The recorded list is compared with an expected
 * one, first for a player alone, then with guests marked in some seats. The hook has to be armed
 * before the command is sent, since the list is read as soon as the command returns.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "dialogs/OpponentsDlg.h"
#include "dialogs/OpponentsLayout.h"
#include "frame/Commands.h"
#include "frame_fixture.h"
#include "gfx/DisplayScale.h"

using namespace vantrell_test;

namespace {

// What one opponent screen asked.
struct Ask
{
    QString title;
    int required = 0;
    int maximum = 0;
    bool excludesPartner = false;

    // Lets EXPECT_EQ compare whole vectors, so a missing, extra or reordered screen fails as
    // surely as a wrong count.
    bool operator==(const Ask&) const = default;
};

// GoogleTest prints a failing list through this operator; the second screen of a Spades start
// reads "Choose your 2 opponents" 2/2 without the partner.
std::ostream& operator<<(std::ostream& os, const Ask& a)
{
    return os << '"' << a.title.toStdString() << "\" " << a.required << '/' << a.maximum
              << (a.excludesPartner ? " without the partner" : "");
}

constexpr int kPartner = 4;

// The fixture pictures plus every portrait the opponent screens and the tables load.
QString ProgramFolderWithPortraits()
{
    // A static initialised by a lambda runs once per process, so the 12 x 8 = 96 copies are made
    // for the first test and later ones reuse the folder.
    static QString folder = [] {
        const QString dir = FixtureProgramFolder();
        const QString bitmaps = dir + QStringLiteral("/BITMAPS");
        const QStringList backs = QDir(bitmaps).entryList({QStringLiteral("B01_*.bmp")});
        const QString source = bitmaps + QLatin1Char('/') + backs.value(0);
        for (int c = 0; c < 12; ++c)
            for (int p = 0; p < 8; ++p)
                QFile::copy(source, bitmaps + QLatin1Char('/') +
                                        QString::fromStdString(PortraitFileName(c, p, 0)));
        return dir;
    }();
    return folder;
}

// Records every opponent screen of a game start: a partner screen is answered with
// character kPartner, the next screen is cancelled (the start then ends).
void RecordScreens(std::vector<Ask>* asks)
{
    // The hook serves one dialog only and writes through the caller's pointer, so the vector has
    // to outlive the screens.
    OnNextModalOf<COpponentsDlg>([asks](COpponentsDlg* dlg) {
        asks->push_back(
            {dlg->windowTitle(), dlg->Required(), dlg->Maximum(), dlg->Excluded() == kPartner});
        // The screen is already in the list here, so a size above 1 means the second one: it is
        // cancelled even if it asks for a partner again, which ends the re-arming.
        if (dlg->windowTitle() != "Choose a partner" || asks->size() > 1) {
            dlg->reject();
            return;
        }
        // Armed before the click on OK, so that the screen following this one finds a hook
        // waiting.
        RecordScreens(asks);
        EXPECT_TRUE(QTest::qWaitFor([dlg] { return dlg->IsReady(); }, 3000));
        // The click point comes from the dialog's own scale, half a portrait in from the cell's
        // corner, and so hits the picture at whatever size the screen is drawn.
        const OpponentCell cell = OpponentCellOf(dlg->Scale(), kPartner);
        QTest::mouseClick(dlg, Qt::LeftButton, {},
                          QPoint(cell.portraitX + dlg->Scale().portrait / 2,
                                 cell.portraitY + dlg->Scale().portrait / 2));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
}

class OpponentScreensTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Folder and preferences are put in place before the frame is built and started, so each
        // test begins from the same settings.
        g_programFolder = ProgramFolderWithPortraits();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
        m_frame = std::make_unique<CMainFrame>(); // the real games
        ASSERT_TRUE(m_frame->StartUp({640}));
    }

    std::vector<Ask> StartAndRecord(int command)
    {
        std::vector<Ask> asks;
        RecordScreens(&asks);
        m_frame->OnCommand(command);
        // Kind 0 means that no game runs: cancelling a screen has to call off the whole start.
        EXPECT_EQ(m_frame->GameKind(), 0) << command;
        return asks;
    }

    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(OpponentScreensTest, EachGameAloneAsksAsItsRulesSay)
{
    const Ask three{"Choose your 3 opponents", 3, 3, false};
    const Ask partner{"Choose a partner", 1, 1, false};
    // The true flag expects the second screen to exclude character kPartner, the one the hook
    // clicked on the first.
    const Ask two{"Choose your 2 opponents", 2, 2, true};
    struct Case
    {
        int command;
        std::vector<Ask> asks;
    };
    const Case cases[] = {
        {ID_NEW_CRAZY8, {{"Choose up to 3 opponents", 1, 3, false}}},
        {ID_NEW_SPADES, {partner, two}},
        {ID_NEW_PITCH, {three}},
        {ID_NEW_HEARTS, {three}},
        {ID_NEW_CRIBBAGE, {{"Choose your opponent", 1, 1, false}}},
        {ID_NEW_EUCHRE, {partner, two}},
        {ID_NEW_WHIST, {partner, two}},
        {ID_NEW_OHHELL, {three}},
        {ID_NEW_THIRTYONE, {three}},
        {ID_NEW_PINOCHLE, {partner, two}},
    };
    for (const Case& c : cases) {
        if (!m_frame->Table(GameOfCommand(kNewGameCommands, c.command)))
            continue; // a game whose table is not there yet
        EXPECT_EQ(StartAndRecord(c.command), c.asks) << c.command;
    }
}

TEST_F(OpponentScreensTest, TheCoordinatorAsksForTheSeatsNoGuestHolds)
{
    struct Case
    {
        int command;
        std::vector<int> guestSeats;
        std::vector<Ask> asks;
    };
    // Three seats face the local player, so one Hearts guest leaves 2 to ask for and two leave 1.
    // In Crazy 8's a gap below a guest must be filled: a guest in seat 3 makes seats 1 and 2
    // required, giving 2 of 2.
    const Case cases[] = {
        {ID_NEW_HEARTS, {1}, {{"Choose your 2 opponents", 2, 2, false}}},
        {ID_NEW_HEARTS, {1, 3}, {{"Choose your 1 opponents", 1, 1, false}}},
        {ID_NEW_PITCH, {2}, {{"Choose your 2 opponents", 2, 2, false}}},
        {ID_NEW_OHHELL, {1, 2}, {{"Choose your 1 opponents", 1, 1, false}}},
        // Crazy 8's seats fill from seat 1: guests in 1 and 2 leave seat 3 optional.
        {ID_NEW_CRAZY8, {1, 2}, {{"Choose up to 1 opponents.", 0, 1, false}}},
        {ID_NEW_CRAZY8, {3}, {{"Choose 2 opponents.", 2, 2, false}}},
        {ID_NEW_CRAZY8, {1}, {{"Choose up to 2 opponents.", 0, 2, false}}},
        // A guest partner: only the opponents are chosen, nobody excluded.
        {ID_NEW_SPADES, {2}, {{"Choose your 2 opponents", 2, 2, false}}},
        {ID_NEW_PINOCHLE, {2}, {{"Choose your 2 opponents", 2, 2, false}}},
        {ID_NEW_EUCHRE, {2}, {{"Choose your 2 opponents", 2, 2, false}}},
    };
    CMainFrame& f = *m_frame;
    for (const Case& c : cases) {
        f.m_coordinator = true;
        for (int seat : c.guestSeats) {
            f.m_remoteSeat[seat] = true;
            // The seat is part of the number, 22 for seat 2, which keeps two guests apart.
            f.m_seats[seat] = SeatRecord{"Guest", 20 + seat, seat};
        }
        EXPECT_EQ(StartAndRecord(c.command), c.asks) << c.command << " " << c.guestSeats.size();
        f.m_coordinator = false;
        // All cases share one frame, so seats 1 to 3 are emptied whichever of them were used.
        // Otherwise the guests of the {1, 3} case would still sit there in the next one and lower
        // its count.
        for (int seat = 1; seat < 4; ++seat) {
            f.m_remoteSeat[seat] = false;
            f.m_seats[seat] = SeatRecord{"", -1, -1};
        }
    }
}

TEST(OpponentsTitle, CountsEachGameAsksFor)
{
    struct Case
    {
        int game;
        int count;
        const char* title;
    };
    // Cribbage's title carries no number; the others put the count in and keep the plural even for
    // 1.
    const Case cases[] = {
        {kGameCribbage, 1, "Choose your opponent"},
        {kGameHearts, 3, "Choose your 3 opponents"},
        {kGameSpades, 2, "Choose your 2 opponents"},
        // A coordinator with two guests asks for one, in the same words.
        {kGameOhHell, 1, "Choose your 1 opponents"},
        {kGameThirtyOne, 2, "Choose your 2 opponents"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpponentsTitle(c.game, c.count), c.title) << c.game << " " << c.count;
}

} // namespace

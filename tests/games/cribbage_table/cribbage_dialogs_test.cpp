/*
 * Checks the cribbage rules dialog and the view that shows a counted hand or crib. The rules
 * dialog runs once through the frame's menu command, where registry values go in and come back
 * normalised, and then as a plain object whose controls are set directly. The count view is built
 * from an engine brought into a known position in a fixed order: seats, cleared hands, dealt
 * cards, crib, starter. The finished view then goes to its dialog for checks of size, title and
 * surface.
 */
#include <QRadioButton>
#include <QTimer>

#include "cribbage_table_fixture.h"
#include "games/cribbage/CribbageDialogs.h"

using namespace vantrell_test;

namespace {

// Accepts the next modal dialog of type T once it is up, after `check` has seen it.
template <typename T> void AcceptNext(std::function<void(T*)> check = {})
{
    // The command under test blocks while its dialog is open, so the answer has to come from a
    // timer started beforehand. deleteLater is used because the timer is still inside its own
    // timeout signal here.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            if (check)
                check(dlg);
            dlg->accept();
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

TEST_F(CribbageTableTest, RulesDialogShowsAndStoresTheRegistryValues)
{
    struct Case
    {
        // board and length go into the registry, the checked pair are control ids, the stored pair
        // is what accepting writes back. In the last case length 5 checks 1096 and returns as 1.
        uint32_t board, length;
        int checkedBoard, checkedLength;
        uint32_t storedBoard, storedLength;
    };
    // Any board but 0 and 1 is the S-Shaped one, and is stored back as 2.
    const Case cases[] = {
        {0, 0, 1092, 1095, 0, 0}, {1, 1, 1093, 1096, 1, 1}, {7, 5, 1094, 1096, 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        SetRules(static_cast<int>(c.board), static_cast<int>(c.length));
        bool seen = false;
        AcceptNext<CCribbageRulesDlg>([&](CCribbageRulesDlg* dlg) {
            seen = true;
            EXPECT_EQ(dlg->windowTitle(), "Cribbage Rules");
            EXPECT_TRUE(dlg->Control(c.checkedBoard)->isChecked());
            EXPECT_TRUE(dlg->Control(c.checkedLength)->isChecked());
            EXPECT_TRUE(dlg->Control(1092)->isEnabled());
        });
        m_frame->OnCommand(ID_RULES_CRIBBAGE);
        // Fails if no dialog came up, when the checks in the callback would not have run at all.
        EXPECT_TRUE(seen);
        EXPECT_EQ(ReadRegDword(kCribbageKey, "BoardOption", 9), c.storedBoard);
        EXPECT_EQ(ReadRegDword(kCribbageKey, "CribbageOptions", 9), c.storedLength);
    }
}

TEST_F(CribbageTableTest, RulesDialogChoicesAndTheReadOnlyMode)
{
    CribbageRules rules{0, 0};
    CCribbageRulesDlg dlg(nullptr, rules, false);
    dlg.Control(1093)->setChecked(true);
    dlg.Control(1096)->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.Rules().boardOption, 1);
    EXPECT_EQ(dlg.Rules().cribbageOptions, 1);

    CCribbageRulesDlg readOnly(nullptr, CribbageRules{2, 1}, true);
    for (int id = 1092; id <= 1096; ++id)
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(readOnly.Control(1094)->isChecked());
    readOnly.accept();
    EXPECT_EQ(readOnly.Rules().boardOption, 2);
    EXPECT_EQ(readOnly.Rules().cribbageOptions, 1);
    EXPECT_EQ(readOnly.Control(1), nullptr);
}

TEST_F(CribbageTableTest, CountViewShowsTheCountedCardsAndPointsByKind)
{
    CRandom random(1);
    CDeck deck(random);
    CCribbageEngine e(deck, random);
    SeatRecord seats[4] = {{"Ann", 21, 5}, {"", 3, 3}, {"", -1, -1}, {"", -1, -1}};
    e.SetupPlayers(seats);
    // The cleared seat becomes the dealer: the crib is titled for seat 1 here and for Ann after
    // ClearHand(0).
    e.ClearHand(1);
    int hand[52] = {};
    int other[52] = {};
    for (const char* c : {"5H", "5C", "5D", "JS", "2C", "8D"})
        hand[Crd(c).Index()] = 1;
    for (const char* c : {"KC", "9S", "7D", "AH", "3S", "QH"})
        other[Crd(c).Index()] = 1;
    e.SetHand(0, hand);
    e.SetHand(1, other);
    for (const char* c : {"2C", "8D"})
        e.DiscardToCrib(0, Crd(c));
    for (const char* c : {"3S", "QH"})
        e.DiscardToCrib(1, Crd(c));
    e.SetStarter(Crd("5S"));

    // The famous hand: 5, 5, 5, Jack with the fourth Five cut.
    const CribbageCountView best = MakeCribbageCountView(e, 0);
    EXPECT_EQ(best.title, "Ann's hand");
    // The Jack with each of the four Fives and the four ways to take three Fives make eight
    // fifteens, 16 points. Six pairs of Fives give 12 and the Jack in the starter's suit 1, so 16
    // + 12 + 1 = 29.
    EXPECT_EQ(best.total, 29);
    EXPECT_EQ(best.breakdown[kCribFifteens], 16);
    EXPECT_EQ(best.breakdown[kCribPairs], 12);
    EXPECT_EQ(best.breakdown[kCribNobs], 1);
    ASSERT_EQ(best.cardCount, 4);
    // Clubs to hearts, Two to Ace within a suit.
    const CCard order[4] = {Crd("5C"), Crd("5D"), Crd("JS"), Crd("5H")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(best.cards[i], order[i]) << i;

    // The crib is the dealer's; a crib without points shows every row 0.
    const CribbageCountView crib = MakeCribbageCountView(e, -1);
    // Seat 1 has an empty name, so the title takes the name of character 3, the number given in
    // its seat record.
    EXPECT_EQ(crib.title, QString::fromStdString(g_characters[3].name) + "'s crib");
    EXPECT_EQ(crib.starter, Crd("5S"));

    e.ClearHand(0);
    int poor[52] = {};
    int rest[52] = {};
    for (const char* c : {"2C", "4D", "6S", "8H", "TC", "QD"})
        poor[Crd(c).Index()] = 1;
    for (const char* c : {"KS", "AH", "3H", "8C", "7C", "5D"})
        rest[Crd(c).Index()] = 1;
    e.SetHand(0, poor);
    e.SetHand(1, rest);
    for (const char* c : {"2C", "4D"})
        e.DiscardToCrib(0, Crd(c));
    for (const char* c : {"KS", "8C"})
        e.DiscardToCrib(1, Crd(c));
    // The crib is now 2C, 4D, KS, 8C with QS cut. The values 2, 4, 10, 8 and 10 are all even, so
    // no fifteen is possible, and there is no pair, run, flush or Jack.
    e.SetStarter(Crd("QS"));
    const CribbageCountView none = MakeCribbageCountView(e, -1);
    EXPECT_EQ(none.title, "Ann's crib");
    EXPECT_EQ(none.total, 0);
    for (int b : none.breakdown)
        EXPECT_EQ(b, 0);

    // The view itself: its size follows the cards, OK at the bottom, the title as given.
    CCribbageCountDlg dlg(m_frame.get(), best, false);
    const DisplayScale& s = m_frame->Scale();
    EXPECT_EQ(dlg.width(), 5 * (s.cardW + s.S(15)) + s.S(35));
    EXPECT_EQ(dlg.height(), s.cardH + s.S(190));
    EXPECT_EQ(dlg.windowTitle(), "Ann's hand");
    // QRect::bottom() is the last row inside the button, hence the extra 1: in a dialog 300 high
    // it is 294, which leaves five free rows below.
    EXPECT_EQ(dlg.OkButton()->geometry().bottom(), dlg.height() - 5 - 1);
    dlg.show();
    QCoreApplication::processEvents();
    ASSERT_NE(dlg.Surface(), nullptr);
    dlg.accept();
    EXPECT_EQ(dlg.Surface(), nullptr);
}

} // namespace

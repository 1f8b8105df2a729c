/*
 * Builds two cribbage dialogs, one to choose the board and game length and one to show the points
 * of a counted hand or crib. The rules dialog works on its own copy of the rules and changes it
 * only on OK, so the caller reads the result afterwards. For a count, MakeCribbageCountView first
 * copies everything needed out of the engine, and the dialog then draws from that copy alone.
 */
#include "games/cribbage/CribbageDialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "gfx/CardDrawing.h"
#include "platform/Fonts.h"

CCribbageRulesDlg::CCribbageRulesDlg(QWidget* parent, const CribbageRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Cribbage Rules"));
    auto* layout = new QVBoxLayout(this);

    // Each set of radio buttons has its own group box as parent. Qt makes radio buttons with the
    // same parent exclude each other, so sharing one parent would let a length choice clear the
    // board choice.
    auto* boards = new QGroupBox(QStringLiteral("Board Options"), this);
    auto* boardLayout = new QVBoxLayout(boards);
    const char* boardTexts[3] = {"Standard", "Race Track", "S-Shaped"};
    for (int i = 0; i < 3; ++i) {
        m_board[i] = new QRadioButton(QString::fromLatin1(boardTexts[i]), boards);
        boardLayout->addWidget(m_board[i]);
    }
    // Any value but 0 and 1 shows as the S-Shaped board.
    const int board = rules.boardOption == 0 || rules.boardOption == 1 ? rules.boardOption : 2;
    m_board[board]->setChecked(true);
    layout->addWidget(boards);

    auto* game = new QGroupBox(QStringLiteral("Game Options"), this);
    auto* gameLayout = new QVBoxLayout(game);
    m_length[0] = new QRadioButton(QStringLiteral("Play to 121"), game);
    m_length[1] = new QRadioButton(QStringLiteral("Play to 61"), game);
    gameLayout->addWidget(m_length[0]);
    gameLayout->addWidget(m_length[1]);
    // Any value but 0 shows as the game to 61 and is stored as 1 on OK.
    m_length[rules.cribbageOptions != 0 ? 1 : 0]->setChecked(true);
    layout->addWidget(game);

    AddOkCancel(this, layout);

    if (readOnly)
        for (QRadioButton* b : {m_board[0], m_board[1], m_board[2], m_length[0], m_length[1]})
            b->setEnabled(false);
    if (parent)
        CentreOnMainWindow(this);
}

// Gives a null pointer for an id outside the two ranges.
QRadioButton* CCribbageRulesDlg::Control(int id) const
{
    if (id >= 1092 && id <= 1094)
        return m_board[id - 1092];
    if (id == 1095 || id == 1096)
        return m_length[id - 1095];
    return nullptr;
}

void CCribbageRulesDlg::accept()
{
    // Read-only buttons still hold the values they were opened with.
    m_rules.boardOption = m_board[0]->isChecked() ? 0 : m_board[1]->isChecked() ? 1 : 2;
    // Both values must be stored before the base call, which ends the dialog and lets the caller
    // go on to read Rules().
    m_rules.cribbageOptions = m_length[0]->isChecked() ? 0 : 1;
    QDialog::accept();
}

// Takes a snapshot of one count. The crib (-1) is titled with the dealer's name, and a seat
// without a player gets an empty name.
CribbageCountView MakeCribbageCountView(const CCribbageEngine& engine, int who)
{
    CribbageCountView v;
    const int dealer = engine.GetDealer();
    const CPlayer* owner = engine.GetHand(who == -1 ? dealer : who);
    const QString name = owner ? QString::fromStdString(owner->GetName()) : QString();
    v.title = name + (who == -1 ? QStringLiteral("'s crib") : QStringLiteral("'s hand"));
    v.starter = engine.GetStarter();
    CCard cards[6];
    // Card order: clubs to hearts, Two to Ace within a suit.
    const int n = engine.GetCountedCards(who, cards);
    // The view has room for four cards, while the engine may return up to six for a hand that has
    // not discarded yet.
    v.cardCount = std::min(n, 4);
    std::copy(cards, cards + v.cardCount, v.cards);
    v.total = engine.CountHand(who, v.starter, v.breakdown);
    return v;
}

// Everything is built before exec(), because with run set the constructor returns only after the
// dialog has been closed. With run false the caller shows it.
CCribbageCountDlg::CCribbageCountDlg(QWidget* parent, const CribbageCountView& view, bool run)
    : CCardPictureDlg(parent), m_view(view)
{
    m_font = TimesFont(m_scale.S(18));
    setWindowTitle(m_view.title);
    // Room for the starter and four cards, each with a gap of 15, plus margins; the extra height
    // below the cards holds the rows of points.
    const int w = 5 * (m_scale.cardW + m_scale.S(15)) + m_scale.S(35);
    const int h = m_scale.cardH + m_scale.S(190);
    PlaceCentred(w, h);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    PlaceBottomButton(m_ok);
    connect(m_ok, &QPushButton::clicked, this, &CCribbageCountDlg::accept);
    if (run)
        exec();
}

void CCribbageCountDlg::DrawPictures(CTableSurface& surface)
{
    const DisplayScale& s = m_scale;
    DrawCardFace(surface, g_pictures, s.S(10), s.S(10), m_view.starter);
    // The starter takes the first place, and the hand begins one card further on with 10 extra
    // units between them. Cards 70 wide at scale 1 would put the starter at 10 and the hand at
    // 105, 190 and so on.
    for (int i = 0; i < m_view.cardCount; ++i)
        DrawCardFace(surface, g_pictures, s.S(20) + (i + 1) * (s.cardW + s.S(15)), s.S(10),
                     m_view.cards[i]);
    struct Row
    {
        int y;
        const char* label;
        int value;
    };
    const int* b = m_view.breakdown;
    // Heights are given unscaled and pass through s.S below; the wider step from 190 to 220 sets
    // the total apart.
    const Row rows[6] = {{110, "Fifteens", b[kCribFifteens]}, {130, "Pairs", b[kCribPairs]},
                         {150, "Runs", b[kCribRuns]},         {170, "Flush", b[kCribFlush]},
                         {190, "Nobs", b[kCribNobs]},         {220, "Total", m_view.total}};
    const QColor black(0, 0, 0);
    for (const Row& r : rows) {
        const int y = s.S(r.y);
        surface.DrawText(s.S(10), y, QString::fromLatin1(r.label), m_font, black);
        surface.DrawText(s.S(100), y, QString::number(r.value), m_font, black);
    }
}

void CCribbageCountDlg::showEvent(QShowEvent* event)
{
    CCardPictureDlg::showEvent(event);
    PointToWidgetCentre(m_ok, true);
}

void CCribbageCountDlg::accept()
{
    Finish(IDOK);
}

// Escape arrives here through QDialog and ends with a different result code from OK.
void CCribbageCountDlg::reject()
{
    Finish(IDCANCEL);
}

/*
 * Holds the Euchre dialogs for editing rules, reading the score and naming a suit. The rules
 * dialog works on its own copy and changes it only when OK passes the score check. The score
 * dialog takes a snapshot of the engine through MakeEuchreScoreSheet, which also words the result,
 * and paints from that snapshot alone. The suit dialog turns a click on an ace into a suit number
 * and uses -1 for a pass.
 */
#include "games/euchre/EuchreDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppGlobals.h"
#include "dialogs/CardDialogsLayout.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "gfx/CardDrawing.h"
#include "gfx/TablePictures.h"
#include "platform/Fonts.h"

// --- Rules ---

CEuchreRulesDlg::CEuchreRulesDlg(QWidget* parent, const EuchreRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Euchre Rules"));
    auto* layout = new QVBoxLayout(this);

    m_score =
        AddWinningScoreRow(this, layout, QStringLiteral("Winning Score:"), rules.winningScore);

    m_team = new QCheckBox(QStringLiteral("Team Play"), this);
    m_team->setChecked(rules.teamPlay != 0);
    layout->addWidget(m_team);

    auto* deck = new QGroupBox(QStringLiteral("Deck Size"), this);
    auto* deckLayout = new QVBoxLayout(deck);
    const char* texts[3] = {"32 (7 - Ace)", "28 (8 - Ace)", "24 (9 - Ace)"};
    for (int i = 0; i < 3; ++i) {
        m_deck[i] = new QRadioButton(QString::fromLatin1(texts[i]), deck);
        deckLayout->addWidget(m_deck[i]);
    }
    // Any size other than 32 or 28 selects the 24-card button, so one button is checked from the
    // start.
    m_deck[rules.deckSize == 32 ? 0 : rules.deckSize == 28 ? 1 : 2]->setChecked(true);
    layout->addWidget(deck);

    AddOkCancel(this, layout);

    // In read-only mode the choices are locked but the values still show.
    SetReadOnly(readOnly, {m_score, m_team, m_deck[0], m_deck[1], m_deck[2]});
    if (parent)
        CentreOnMainWindow(this);
}

// Finds a control by its number. The deck buttons have consecutive numbers, so 1058 gives
// m_deck[1]; an unknown number gives null, which callers must expect.
QWidget* CEuchreRulesDlg::Control(int id) const
{
    switch (id) {
    case 1008:
        return m_score;
    case 1060:
        return m_team;
    case 1057:
    case 1058:
    case 1059:
        return m_deck[id - 1057];
    default:
        return nullptr;
    }
}

// Checks the score before touching m_rules. If it is refused the dialog stays open and the rules
// keep their former values.
void CEuchreRulesDlg::accept()
{
    const int score = WinningScoreIn(m_score);
    if (!WinningScoreAllowed(score, 1, CEuchreEngine::kMaxScore))
        return;
    m_rules.winningScore = score;
    m_rules.teamPlay = m_team->isChecked() ? 1 : 0;
    // Must list the sizes in the same order as the buttons made in the constructor.
    m_rules.deckSize = m_deck[0]->isChecked() ? 32 : m_deck[1]->isChecked() ? 28 : 24;
    QDialog::accept();
}

// --- Score sheet ---

namespace {

// An empty seat gives an empty name instead of a null access.
QString Name(const CEuchreEngine& e, int seat)
{
    const CPlayer* p = e.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

} // namespace

// Collects what the score dialog paints, with one row for each team or for each seat. Hand points
// and totals are read by team number in team play and by seat otherwise, while tricks are kept by
// seat and have to be added for partners.
EuchreScoreSheet MakeEuchreScoreSheet(const CEuchreEngine& e)
{
    EuchreScoreSheet sheet;
    const int maker = e.GetMaker();
    if (e.GetTeamPlay()) {
        sheet.rows = 2;
        for (int t = 0; t < 2; ++t) {
            sheet.names[t] = Name(e, t) + QStringLiteral(" and ") + Name(e, t + 2);
            sheet.tricks[t] = e.GetTricks(t) + e.GetTricks(t + 2);
            sheet.hand[t] = e.GetHandPoints(t);
            sheet.total[t] = e.GetTotal(t);
        }
        // Level totals mark neither team, unlike play without teams, where all who share the best
        // total are marked.
        sheet.marked[0] = sheet.total[0] > sheet.total[1];
        sheet.marked[1] = sheet.total[1] > sheet.total[0];
        // With no maker there is no bid to describe, so the figures go out without a summary.
        if (maker < 0)
            return sheet;
        // Partners sit two apart: seats 0 and 2 are team 0, seats 1 and 3 team 1.
        const int team = maker % 2;
        const QString both = Name(e, team) + QStringLiteral(" and ") + Name(e, team + 2);
        const QString one = Name(e, maker);
        // The result is read back from the making side's points, so these cases must agree with
        // how the engine scores a hand. Four means a lone march, two a march by both, one a bid
        // just made, and anything else is worded as euchred.
        switch (e.GetHandPoints(team)) {
        case 4:
            sheet.summary = one + QStringLiteral(" marched alone, scoring four points.");
            break;
        case 2:
            sheet.summary = both + QStringLiteral(" marched, getting two points.");
            break;
        case 1:
            sheet.summary = e.IsAlone()
                                ? one + QStringLiteral(" scored one point alone for making bid.")
                                : both + QStringLiteral(" scored one point for making bid.");
            break;
        default:
            sheet.summary =
                e.IsAlone() ? one + QStringLiteral(" was euchred, giving opponents two points.")
                            : both + QStringLiteral(" were euchred, giving opponents two points.");
            break;
        }
        return sheet;
    }
    sheet.rows = 4;
    int best = 0;
    for (int s = 0; s < 4; ++s) {
        sheet.names[s] = Name(e, s);
        sheet.tricks[s] = e.GetTricks(s);
        sheet.hand[s] = e.GetHandPoints(s);
        sheet.total[s] = e.GetTotal(s);
        best = std::max(best, sheet.total[s]);
    }
    for (int s = 0; s < 4; ++s)
        sheet.marked[s] = sheet.total[s] == best;
    if (maker < 0)
        return sheet;
    const QString one = Name(e, maker);
    // There is no case for two points here, as a march without teams is worth four.
    switch (e.GetHandPoints(maker)) {
    case 4:
        sheet.summary = one + QStringLiteral(" marched, getting four points.");
        break;
    case 1:
        sheet.summary = one + QStringLiteral(" scored one point for making bid.");
        break;
    default:
        sheet.summary = one + QStringLiteral(" was euchred, giving all opponents two points.");
        break;
    }
    return sheet;
}

// The sheet is filled before the window is built, so later changes in the engine do not alter what
// is shown. With run set, the constructor does not return until the dialog is closed.
CEuchreScoreDlg::CEuchreScoreDlg(QWidget* parent, const CEuchreEngine& engine, QWidget* centreOn,
                                 bool run)
    : QDialog(parent), m_sheet(MakeEuchreScoreSheet(engine)), m_teamPlay(engine.GetTeamPlay()),
      m_centreOn(centreOn)
{
    setWindowTitle(QStringLiteral("Score"));
    m_font = TimesFont(19);
    m_summaryFont = TimesFont(16);
    setFixedSize(515, 250);
    m_ok = AddSheetOkButton(this, 240, 215);
    // Comes last because exec shows the window, and painting needs the fonts, size and button in
    // place.
    if (run)
        exec();
}

void CEuchreScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceShownSheet(this, m_centreOn, m_ok);
}

// Paints at fixed positions that match the fixed window size. Team rows start at 40 and 110 to
// leave room for the names beneath; seat rows are 30 apart, from 40 to 130, and both layouts end
// above the summary at 160.
void CEuchreScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    auto text = [&](int x, int y, const QString& s, QColor c, const QFont& font) {
        p.setFont(font);
        p.setPen(c);
        // Qt places text by its baseline; adding the ascent lets the callers give the top of the
        // line.
        p.drawText(x, y + QFontMetrics(font).ascent(), s);
    };
    const QColor blue(0, 0, 255), black(0, 0, 0);
    if (m_teamPlay) {
        text(120, 10, QStringLiteral("Won"), black, m_font);
        text(210, 10, QStringLiteral("Score"), black, m_font);
        text(300, 10, QStringLiteral("Total"), black, m_font);
        for (int t = 0; t < 2; ++t) {
            const int y = t == 0 ? 40 : 110;
            const QColor c = m_sheet.marked[t] ? blue : black;
            text(10, y, t == 0 ? QStringLiteral("Team 1") : QStringLiteral("Team 2"), c, m_font);
            text(10, y + 20, m_sheet.names[t], c, m_font);
            text(120, y, QString::number(m_sheet.tricks[t]), c, m_font);
            text(210, y, QString::number(m_sheet.hand[t]), c, m_font);
            text(300, y, QString::number(m_sheet.total[t]), c, m_font);
        }
    } else {
        text(160, 10, QStringLiteral("Won"), black, m_font);
        text(210, 10, QStringLiteral("Score"), black, m_font);
        text(300, 10, QStringLiteral("Total"), black, m_font);
        for (int s = 0; s < 4; ++s) {
            const int y = 40 + 30 * s;
            const QColor c = m_sheet.marked[s] ? blue : black;
            text(10, y, m_sheet.names[s], c, m_font);
            text(160, y, QString::number(m_sheet.tricks[s]), c, m_font);
            text(210, y, QString::number(m_sheet.hand[s]), c, m_font);
            text(300, y, QString::number(m_sheet.total[s]), c, m_font);
        }
    }
    text(10, 160, m_sheet.summary, black, m_summaryFont);
}

// --- Suit chooser ---

CEuchreSuitDlg::CEuchreSuitDlg(int excludedSuit, QWidget* parent)
    : CCardPictureDlg(parent), m_excluded(excludedSuit)
{
    setWindowTitle(QStringLiteral("Choose a Suit"));
    const DialogSize size = SuitDialogSize(m_scale);
    PlaceCentred(size.width, size.height);
    m_pass = new QPushButton(QStringLiteral("Pass"), this);
    const QSize button(75, 23);
    m_pass->setGeometry((size.width - button.width()) / 2, SuitCancelTop(m_scale), button.width(),
                        button.height());
    // Passing goes through reject, so it ends in the same state as any other cancel.
    connect(m_pass, &QPushButton::clicked, this, &CEuchreSuitDlg::reject);
}

// The excluded suit gives -1, the same answer as a point outside the pictures, so clicks on its
// blank place do nothing.
int CEuchreSuitDlg::SuitAtPoint(int x, int y) const
{
    const int suit = SuitAt(m_scale, x, y);
    return suit == m_excluded ? -1 : suit;
}

// Each ace stands for its suit. Drawing and SuitAt must use the same m_scale, or clicks would not
// match the pictures.
void CEuchreSuitDlg::DrawPictures(CTableSurface& surface)
{
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == m_excluded)
            continue;
        const TableRect r = SuitAceRect(m_scale, suit);
        DrawCardFace(surface, g_pictures, r.left, r.top, CCard(suit, kAce));
    }
}

void CEuchreSuitDlg::showEvent(QShowEvent* event)
{
    CCardPictureDlg::showEvent(event);
    PointToWidgetCentre(m_pass, g_autoMouse);
}

// A left click on an offered suit stores it before Finish closes the dialog, so the caller can
// read it afterwards. Other clicks leave the dialog open.
void CEuchreSuitDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int suit = SuitAtPoint(pos.x(), pos.y());
    if (suit < 0)
        return;
    m_suit = suit;
    Finish(IDOK);
}

void CEuchreSuitDlg::reject()
{
    // Clears the suit first, so that a caller reading it after a cancel finds a pass.
    m_suit = -1;
    Finish(IDCANCEL);
}

/*
 * Builds the Whist options dialog and the score sheet shown after a hand. The options dialog edits
 * its own copy of the rules, which changes only when an allowed score is accepted, so the caller
 * reads the result back after OK. For the sheet, the constructor takes names, tricks and points
 * from the engine once, and a free function turns them into positioned texts. Painting only
 * replays that stored list, so later engine changes don't alter an open sheet.
 */
#include "games/whist/WhistDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

CWhistRulesDlg::CWhistRulesDlg(QWidget* parent, const WhistRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Whist Rules"));
    auto* layout = new QVBoxLayout(this);
    m_score =
        AddWinningScoreRow(this, layout, QStringLiteral("Winning Score:"), rules.winningScore);
    m_teamPlay = new QCheckBox(QStringLiteral("Team Play"), this);
    m_teamPlay->setChecked(rules.teamPlay != 0);
    layout->addWidget(m_teamPlay);
    AddOkCancel(this, layout);
    SetReadOnly(readOnly, {m_score, m_teamPlay});
    if (parent)
        CentreOnMainWindow(this);
}

QWidget* CWhistRulesDlg::Control(int id) const
{
    switch (id) {
    case 1008:
        return m_score;
    case 1026:
        return m_teamPlay;
    default:
        return nullptr;
    }
}

// A score that is not allowed returns before the base accept, so the dialog stays open and neither
// rule is changed.
void CWhistRulesDlg::accept()
{
    const int score = WinningScoreIn(m_score);
    if (!WinningScoreAllowed(score))
        return;
    m_rules.winningScore = score;
    m_rules.teamPlay = m_teamPlay->isChecked() ? 1 : 0;
    QDialog::accept();
}

std::vector<WhistScoreText> WhistScoreSheet(const QString names[4], const int tricks[4],
                                            const int handPoints[4], const int totals[4],
                                            bool teamPlay)
{
    std::vector<WhistScoreText> out;
    auto put = [&](int x, int y, const QString& text, bool blue) {
        out.push_back({x, y, text, blue});
    };
    // Matches the x of the hand points below: 300 in the team rows, 320 in the single ones.
    const int scoreX = teamPlay ? 300 : 320;
    put(210, 10, QStringLiteral("Won"), false);
    put(scoreX, 10, QStringLiteral("Score"), false);
    put(390, 10, QStringLiteral("Total"), false);
    if (teamPlay) {
        for (int team = 0; team < 2; ++team) {
            const int y = team == 0 ? 40 : 110;
            // Strictly greater, so on equal totals neither team is blue.
            const bool blue = totals[team] > totals[1 - team];
            put(10, y, QStringLiteral("Team %1").arg(team + 1), blue);
            put(10, y + 20, names[team] + QStringLiteral(" and ") + names[team + 2], blue);
            // Tricks are counted per seat and partners sit two apart, so team 0 adds seats 0 and
            // 2. Hand points and totals are already per team, in slots 0 and 1.
            put(210, y, QString::number(tricks[team] + tricks[team + 2]), blue);
            put(300, y, QString::number(handPoints[team]), blue);
            put(390, y, QString::number(totals[team]), blue);
        }
        return out;
    }
    // The highest starts from -1: no total below it is ever marked.
    int highest = -1;
    for (int s = 0; s < 4; ++s)
        highest = std::max(highest, totals[s]);
    for (int s = 0; s < 4; ++s) {
        const int y = 40 + 30 * s;
        // Ties share the mark: totals of 12, 15, 15 and 9 turn seats 1 and 2 blue.
        const bool blue = totals[s] == highest;
        put(10, y, names[s], blue);
        put(210, y, QString::number(tricks[s]), blue);
        put(320, y, QString::number(handPoints[s]), blue);
        put(390, y, QString::number(totals[s]), blue);
    }
    return out;
}

CWhistScoreDlg::CWhistScoreDlg(QWidget* parent, const CWhistEngine& engine, QWidget* centreOn,
                               bool run)
    : QDialog(parent), m_centreOn(centreOn)
{
    setWindowTitle(QStringLiteral("Score"));
    QString names[4];
    int tricks[4] = {}, hand[4] = {}, totals[4] = {};
    engine.GetScores(hand, totals);
    for (int s = 0; s < 4; ++s) {
        // A seat without a player keeps an empty name, but its numbers are still listed.
        if (const CPlayer* p = engine.GetPlayer(s))
            names[s] = QString::fromStdString(p->GetName());
        tricks[s] = engine.GetTricks(s);
    }
    m_texts = WhistScoreSheet(names, tricks, hand, totals, engine.GetTeamPlay() != 0);
    m_font = TimesFont(19);
    setFixedSize(480, 250);
    m_ok = AddSheetOkButton(this, 240, 205);
    // Must stay last: exec blocks until the sheet is closed, and showing and painting need the
    // texts, font and button set above.
    if (run)
        exec();
}

void CWhistScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceShownSheet(this, m_centreOn, m_ok);
}

void CWhistScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    for (const WhistScoreText& t : m_texts) {
        p.setPen(t.blue ? QColor(0, 0, 255) : QColor(0, 0, 0));
        // drawText takes the baseline, so adding the ascent makes t.y the top of the line.
        p.drawText(t.x, t.y + fm.ascent(), t.text);
    }
}

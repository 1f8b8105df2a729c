/*
 * Builds the Hearts options dialog and the score sheet. The options dialog fills its widgets from
 * a copy of the rules, and accept() writes them back only once the ending score passes its range
 * check, so Rules() still gives the original values after Cancel. The score sheet reads the engine
 * once, in its constructor, has HeartsScoreSheet() turn the figures into lines, and paints from
 * those stored lines without asking the engine again.
 */
#include "games/hearts/HeartsDialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

CHeartsRulesDlg::CHeartsRulesDlg(QWidget* parent, const HeartsRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Hearts Rules"));
    auto* layout = new QVBoxLayout(this);

    m_score = AddWinningScoreRow(this, layout, QStringLiteral("Ending Score:"), rules.winningScore);

    // Each call appends its box to the layout, so the order of the calls below is the order on
    // screen.
    auto check = [&](const char* text, int32_t value) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setChecked(value != 0);
        layout->addWidget(box);
        return box;
    };
    m_deuce = check("Deuce of Clubs leads first trick.", rules.deuceLead);
    m_broken = check("Hearts must be broken before lead.", rules.heartsBrokenBeforeLed);
    m_points = check("Point cards allowed on first trick.", rules.pointCardsOnFirstTrick);
    m_goTo0 = check("Score exactly the ending score makes the score 0", rules.goTo0);
    m_quit = check("Quit hand after all points have been played.", rules.quitAfterPoints);

    // The radio buttons are children of their group box. Qt makes sibling radio buttons exclusive,
    // so a choice under Passing does not clear the one under Shooting.
    auto* passing = new QGroupBox(QStringLiteral("Passing"), this);
    auto* passLayout = new QVBoxLayout(passing);
    const char* passTexts[4] = {"Left", "Left, Right, Across", "Left, Right, Across, None", "None"};
    for (int i = 0; i < 4; ++i) {
        m_pass[i] = new QRadioButton(QString::fromLatin1(passTexts[i]), passing);
        passLayout->addWidget(m_pass[i]);
    }
    // A value outside 0 to 2 selects the last button, "None", which also keeps the index inside
    // m_pass: both 3 and 7 give 3.
    const int pass = rules.passOptions >= 0 && rules.passOptions <= 2 ? rules.passOptions : 3;
    m_pass[pass]->setChecked(true);
    layout->addWidget(passing);

    auto* shooting = new QGroupBox(QStringLiteral("Shooting"), this);
    auto* shootLayout = new QVBoxLayout(shooting);
    m_add26 = new QRadioButton(QStringLiteral("Adds 26 to everyone elses score"), shooting);
    m_subtract26 =
        new QRadioButton(QStringLiteral("Subtracts 26 from the shooters score"), shooting);
    shootLayout->addWidget(m_add26);
    shootLayout->addWidget(m_subtract26);
    (rules.shootingAdd26 ? m_add26 : m_subtract26)->setChecked(true);
    layout->addWidget(shooting);

    AddOkCancel(this, layout);

    // Must come after all the controls are built, because the list copies their pointers as they
    // are now.
    SetReadOnly(readOnly,
                {m_score, m_deuce, m_broken, m_points, m_goTo0, m_quit, passing, shooting});
    if (parent)
        CentreOnMainWindow(this);
}

// The four passing ids are consecutive, so 1052 gives m_pass[2], "Left, Right, Across, None". An
// unknown id gives nullptr.
QWidget* CHeartsRulesDlg::Control(int id) const
{
    switch (id) {
    case 1008:
        return m_score;
    case 1050:
    case 1051:
    case 1052:
    case 1053:
        return m_pass[id - 1050];
    case 1054:
        return m_deuce;
    case 1055:
        return m_broken;
    case 1056:
        return m_points;
    case 1082:
        return m_goTo0;
    case 1084:
        return m_add26;
    case 1085:
        return m_subtract26;
    case 1126:
        return m_quit;
    default:
        return nullptr;
    }
}

// A refused score returns before QDialog::accept(), so the dialog stays open and m_rules is
// untouched.
void CHeartsRulesDlg::accept()
{
    const int score = WinningScoreIn(m_score);
    if (!WinningScoreAllowed(score, kHeartsMinWinningScore, kHeartsMaxWinningScore))
        return;
    // Starting from the current rules keeps the value of any field that is not set below.
    HeartsRules r = m_rules;
    r.winningScore = score;
    r.deuceLead = m_deuce->isChecked() ? 1 : 0;
    r.heartsBrokenBeforeLed = m_broken->isChecked() ? 1 : 0;
    r.pointCardsOnFirstTrick = m_points->isChecked() ? 1 : 0;
    r.goTo0 = m_goTo0->isChecked() ? 1 : 0;
    r.quitAfterPoints = m_quit->isChecked() ? 1 : 0;
    // 3 stands for the fourth button, so the loop need only look at the first three.
    r.passOptions = 3;
    for (int i = 0; i < 3; ++i)
        if (m_pass[i]->isChecked())
            r.passOptions = i;
    r.shootingAdd26 = m_add26->isChecked() ? 1 : 0;
    m_rules = r;
    QDialog::accept();
}

// When someone shot the moon, the hand column shows the effect on the scores instead of the points
// taken. With hand points 0, 26, 0, 0 it reads 26, 0, 26, 26 when shooting adds, and 0, -26, 0, 0
// when it subtracts. Totals are copied as given.
int HeartsScoreSheet(const int hand[4], const int totals[4], bool shootingAdd26,
                     HeartsScoreLine out[4])
{
    // Ties are all marked: totals 40, 25, 25, 60 mark seats 1 and 2.
    const int lowest = *std::min_element(totals, totals + 4);
    int shooter = -1;
    for (int s = 0; s < 4; ++s)
        if (hand[s] == 26)
            shooter = s;
    for (int s = 0; s < 4; ++s) {
        out[s].total = totals[s];
        out[s].marked = totals[s] == lowest;
        out[s].hand = hand[s];
        if (shooter >= 0) {
            if (shootingAdd26)
                out[s].hand = s == shooter ? 0 : 26;
            else if (s == shooter)
                out[s].hand = -26;
        }
    }
    return shooter;
}

CHeartsScoreDlg::CHeartsScoreDlg(QWidget* parent, const CHeartsEngine& engine, bool shootingAdd26,
                                 QWidget* centreOn, bool run)
    : QDialog(parent), m_centreOn(centreOn)
{
    setWindowTitle(QStringLiteral("Score"));
    int hand[4], totals[4];
    engine.GetScores(hand, totals);
    m_shooter = HeartsScoreSheet(hand, totals, shootingAdd26, m_lines);
    // A seat without a player keeps an empty name.
    for (int s = 0; s < 4; ++s)
        if (const CPlayer* p = engine.GetPlayer(s))
            m_names[s] = QString::fromStdString(p->GetName());
    m_font = TimesFont(19);
    setFixedSize(320, 250);
    m_ok = AddSheetOkButton(this, 160, 205);
    // exec() blocks until the sheet is closed, so everything paintEvent() reads has to be set
    // before this point.
    if (run)
        exec();
}

// Placing the sheet here rather than in the constructor also covers one built with run false and
// shown later.
void CHeartsScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceShownSheet(this, m_centreOn, m_ok);
}

void CHeartsScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    // drawText() takes the baseline, so adding the ascent lets callers give the top of the text as
    // y.
    auto text = [&](int x, int y, const QString& s, QColor c) {
        p.setPen(c);
        p.drawText(x, y + fm.ascent(), s);
    };
    text(150, 10, QStringLiteral("Hand"), Qt::black);
    text(210, 10, QStringLiteral("Total"), Qt::black);
    for (int j = 0; j < 4; ++j) {
        const QColor c = m_lines[j].marked ? QColor(0, 0, 255) : QColor(0, 0, 0);
        // Rows fall at 40, 60, 80 and 100, which leaves 140 free for the shooter's line.
        const int y = 40 + 20 * j;
        text(10, y, m_names[j], c);
        text(160, y, QString::number(m_lines[j].hand), c);
        text(220, y, QString::number(m_lines[j].total), c);
    }
    if (m_shooter >= 0)
        text(10, 140, m_names[m_shooter] + QStringLiteral(" shot the moon!"), Qt::black);
}

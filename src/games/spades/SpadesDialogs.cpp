/*
 * Shows the rules, bid and score windows of Spades. The rules window copies the given rules into
 * its controls and reads them back on OK once the winning score is accepted. The bid window asks
 * the engine which bids seat 0 may make and closes with the chosen number. The score window takes
 * a list of placed texts, built once from the engine by SpadesScoreSheet, and paints it without
 * going back to the engine.
 */
#include "games/spades/SpadesDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "frame/MainFrame.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

namespace {

void Centre(QWidget* w)
{
    if (w->parentWidget())
        CentreOnMainWindow(w);
}

} // namespace

// m_rules starts as the rules passed in and is replaced in accept, so a cancelled dialog still
// holds the old ones.
CSpadesRulesDlg::CSpadesRulesDlg(QWidget* parent, const SpadesRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Spades Rules"));
    auto* layout = new QVBoxLayout(this);

    m_score =
        AddWinningScoreRow(this, layout, QStringLiteral("Winning Score:"), rules.winningScore);

    m_team = new QCheckBox(QStringLiteral("Team Play"), this);
    m_team->setChecked(rules.teamPlay == 1);
    layout->addWidget(m_team);
    m_spadeFirst = new QCheckBox(QStringLiteral("Spade lead allowed on first trick"), this);
    m_spadeFirst->setChecked(rules.spadeOnFirst == 1);
    layout->addWidget(m_spadeFirst);

    // The buttons get the group box as parent, and Qt makes radio buttons of one parent exclusive,
    // so the two groups do not disturb each other.
    auto group = [&](const char* title, const char* const texts[3], QRadioButton* out[3]) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* v = new QVBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            out[i] = new QRadioButton(QString::fromLatin1(texts[i]), box);
            v->addWidget(out[i]);
        }
        layout->addWidget(box);
    };
    const char* const minimumTexts[3] = {"No minimum bid", "Minimum bid of 1", "Minimum bid of 2"};
    const char* const nilTexts[3] = {"None", "Nil w/o passing", "Nil with passing"};
    group("Bidding", minimumTexts, m_minimum);
    group("Nil Bidding", nilTexts, m_nil);
    // Unexpected values still check one button: the minimum bid falls back to none, the nil option
    // to the one with passing.
    m_minimum[rules.minimumBid == 1 ? 1 : rules.minimumBid == 2 ? 2 : 0]->setChecked(true);
    m_nil[rules.nilOptions == 0 ? 0 : rules.nilOptions == 1 ? 1 : 2]->setChecked(true);

    AddOkCancel(this, layout);

    // The ids go through Control and the result is used without a null test, so an id listed here
    // needs a case there.
    if (readOnly)
        for (int id : {1008, 1026, 1048, 1044, 1042, 1049, 1045, 1046, 1047})
            Control(id)->setEnabled(false);
    adjustSize();
    Centre(this);
}

// The minimum-bid ids do not run in button order, so they are mapped one by one; 1045 to 1047 do,
// and 1046 gives m_nil[1].
QWidget* CSpadesRulesDlg::Control(int id) const
{
    switch (id) {
    case 1008:
        return m_score;
    case 1026:
        return m_team;
    case 1048:
        return m_spadeFirst;
    case 1044:
        return m_minimum[0];
    case 1042:
        return m_minimum[1];
    case 1049:
        return m_minimum[2];
    case 1045:
    case 1046:
    case 1047:
        return m_nil[id - 1045];
    default:
        return nullptr;
    }
}

void CSpadesRulesDlg::accept()
{
    // A score that is not allowed leaves the dialog open and m_rules untouched.
    const int score = WinningScoreIn(m_score);
    if (!WinningScoreAllowed(score))
        return;
    SpadesRules r;
    r.winningScore = score;
    r.teamPlay = m_team->isChecked() ? 1 : 0;
    r.spadeOnFirst = m_spadeFirst->isChecked() ? 1 : 0;
    r.minimumBid = m_minimum[1]->isChecked() ? 1 : m_minimum[2]->isChecked() ? 2 : 0;
    // Passing needs a partner to pass to.
    r.nilOptions = m_nil[0]->isChecked() ? 0 : m_nil[1]->isChecked() ? 1 : (r.teamPlay ? 2 : 1);
    m_rules = r;
    QDialog::accept();
}

CSpadesBidDlg::CSpadesBidDlg(QWidget* parent, const CSpadesEngine& engine) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bid"));
    // Sized from the display factor, in two rows of seven, so that centred on the table it
    // stays clear of the side players' names at every display size.
    const auto* frame = qobject_cast<const CMainFrame*>(parent);
    // A parent that is not the main frame gives a null cast, and the scale for size 0 is used.
    const DisplayScale scale = frame ? frame->Scale() : DisplayScale::ForSize(0);
    QFont font = this->font();
    // Qt accepts only pixel sizes above 0.
    font.setPixelSize(std::max(1, scale.S(10)));
    // The program's palette gives every button black text; a refused bid must look refused.
    QPalette pal = palette();
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::Light, QColor(255, 255, 255));
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    // The dialog takes the layout's size and cannot be resized by the user.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(scale.S(2), scale.S(2), scale.S(2), scale.S(2));
    grid->setSpacing(scale.S(1));
    for (int n = 0; n <= 13; ++n) {
        const QString caption =
            n == 0 && engine.GetNilOptions() != 0 ? QStringLiteral("nil") : QString::number(n);
        auto* b = new QPushButton(caption, this);
        // Push buttons in a dialog are auto-default in Qt, which would let Enter press one.
        b->setAutoDefault(false);
        b->setFont(font);
        b->setFixedSize(std::max(scale.S(16), QFontMetrics(font).horizontalAdvance(caption) + 2),
                        scale.S(18));
        b->setEnabled(engine.IsAllowedBid(0, n));
        // n is captured by value because the loop variable is gone when the click comes.
        connect(b, &QPushButton::clicked, this, [this, n] {
            m_bid = n;
            done(QDialog::Accepted);
        });
        // Bids 0 to 6 fill the first row and 7 to 13 the second: 9 goes to row 1, column 2.
        grid->addWidget(b, n / 7, n % 7);
        m_buttons[n] = b;
    }
    adjustSize();
    Centre(this);
}

QPushButton* CSpadesBidDlg::Button(int bid) const
{
    return bid >= 0 && bid <= 13 ? m_buttons[bid] : nullptr;
}

void CSpadesBidDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape never close it: only a bid does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Builds the sheet as texts with positions, for two teams or for four single players, and returns
// it empty when seat 0 has no player. Blue marks the leader.
std::vector<SpadesSheetText> SpadesScoreSheet(const CSpadesEngine& e)
{
    std::vector<SpadesSheetText> out;
    if (!e.GetPlayer(0))
        return out;
    auto name = [&](int s) { return QString::fromStdString(e.GetPlayer(s)->GetName()); };
    auto put = [&](int x, int y, const QString& text, bool blue) {
        out.push_back({x, y, text, blue});
    };
    auto num = [](int v) { return QString::number(v); };
    const bool nilOn = e.GetNilOptions() != 0;
    if (e.GetTeamPlay()) {
        put(120, 10, QStringLiteral("Bid"), false);
        put(210, 10, QStringLiteral("Won"), false);
        put(300, 10, QStringLiteral("Score"), false);
        put(390, 10, QStringLiteral("Total"), false);
        // In team play GetTotal is indexed by team, in the single game below by seat.
        const int total[2] = {e.GetTotal(0), e.GetTotal(1)};
        for (int team = 0; team < 2; ++team) {
            const int a = team, b = team + 2;
            const int y = team == 0 ? 40 : 110;
            // With equal totals neither team is blue.
            const bool blue = total[team] > total[1 - team];
            put(10, y, team == 0 ? QStringLiteral("Team 1") : QStringLiteral("Team 2"), blue);
            const QString names = name(a) + QStringLiteral(" and ") + name(b);
            // One shared row is enough unless nil is in play and a partner bid 0; then each
            // partner gets a row, and the names move from y + 20 to y + 40.
            if ((e.GetBid(a) != 0 && e.GetBid(b) != 0) || !nilOn) {
                // A negative bid counts as 0, so it cannot lower the partner's share.
                put(120, y, num(std::max(0, e.GetBid(a)) + std::max(0, e.GetBid(b))), blue);
                put(210, y, num(e.GetTricks(a) + e.GetTricks(b)), blue);
                put(300, y, num(e.GetHandPoints(a)), blue);
                put(390, y, num(total[team]), blue);
                put(10, y + 20, names, blue);
            } else {
                for (int i = 0; i < 2; ++i) {
                    const int s = i == 0 ? a : b;
                    const int row = y + 20 * i;
                    put(120, row, e.GetBid(s) == 0 ? QStringLiteral("Nil") : num(e.GetBid(s)),
                        blue);
                    put(210, row, num(e.GetTricks(s)), blue);
                    put(300, row, num(e.GetHandPoints(s)), blue);
                }
                put(390, y, num(total[team]), blue);
                put(10, y + 40, names, blue);
            }
        }
        return out;
    }
    put(160, 10, QStringLiteral("Bid"), false);
    put(210, 10, QStringLiteral("Won"), false);
    put(320, 10, QStringLiteral("Score"), false);
    put(390, 10, QStringLiteral("Total"), false);
    // The highest total is searched from -1: when every total is lower none is marked.
    int best = -1;
    for (int s = 0; s < 4; ++s)
        best = std::max(best, e.GetTotal(s));
    for (int s = 0; s < 4; ++s) {
        const int y = 40 + 30 * s;
        // Seats that tie for the best total are all blue.
        const bool blue = e.GetTotal(s) == best;
        put(10, y, name(s), blue);
        put(160, y,
            e.GetBid(s) == 0 && nilOn ? QStringLiteral("Nil") : num(std::max(0, e.GetBid(s))),
            blue);
        put(210, y, num(e.GetTricks(s)), blue);
        put(320, y, num(e.GetHandPoints(s)), blue);
        put(390, y, num(e.GetTotal(s)), blue);
    }
    return out;
}

// With run set, exec blocks inside the constructor until the window closes, so the font and m_ok
// must be ready before it: paintEvent and showEvent use them.
CSpadesScoreDlg::CSpadesScoreDlg(QWidget* parent, const CSpadesEngine& engine, bool run)
    : QDialog(parent), m_texts(SpadesScoreSheet(engine))
{
    setWindowTitle(QStringLiteral("Score"));
    m_font = TimesFont(19);
    setFixedSize(480, 250);
    m_ok = AddSheetOkButton(this, 240, 205);
    if (run)
        exec();
}

void CSpadesScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window is moved first, so that the pointer is sent to where the button ends up.
    Centre(this);
    PointToWidgetCentre(m_ok, true);
}

void CSpadesScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    for (const SpadesSheetText& t : m_texts) {
        p.setPen(t.blue ? QColor(0, 0, 255) : QColor(0, 0, 0));
        // drawText takes the baseline, so the ascent is added to make t.y the top of the text.
        p.drawText(t.x, t.y + fm.ascent(), t.text);
    }
}

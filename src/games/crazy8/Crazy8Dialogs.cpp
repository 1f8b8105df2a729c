/*
 * Two dialogs around the engine and its rules. The rules dialog copies the rules into its controls
 * and writes them back only when OK passes the score check, so after Cancel the caller still reads
 * the values it passed in. The score dialog takes its rows from the engine once, in its
 * constructor, and paints from that copy, so later changes in the engine do not show.
 */
#include "games/crazy8/Crazy8Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppGlobals.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

namespace {

// Leading digits as a decimal number (an optional sign first); no digits read as 0.
int LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < t.size() && t[i].isDigit(); ++i) {
        value = value * 10 + t[i].digitValue();
        // Stopping here keeps the value at 10000009 or less, so neither the sum nor the cast to
        // int can overflow however many digits are typed.
        if (value > 1000000)
            break; // far out of range already
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CCrazy8RulesDlg::CCrazy8RulesDlg(QWidget* parent, const Crazy8Rules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Crazy 8 Rules"));
    auto* layout = new QVBoxLayout(this);

    m_score =
        AddWinningScoreRow(this, layout, QStringLiteral("Winning Score:"), rules.winningScore);

    // The rules hold each option as an int, where any value but 0 shows as ticked; accept turns
    // the boxes back into 1 or 0.
    auto check = [&](const char* text, int value) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setChecked(value != 0);
        layout->addWidget(box);
        return box;
    };
    m_drawTwo = check("Two played makes next player draw two.", rules.drawTwo);
    m_skipNext = check("Jack makes next player lose turn.", rules.skipNext);
    m_changeDirections =
        check("King changes direction (3 or more players)", rules.changeDirections);
    m_onlyDrawOne = check("Only draw one if you cannot play", rules.onlyDrawOne);

    AddOkCancel(this, layout)->button(QDialogButtonBox::Ok)->setDefault(true);

    SetReadOnly(readOnly, {m_score, m_drawTwo, m_skipNext, m_changeDirections, m_onlyDrawOne});
    adjustSize();
    if (parent)
        CentreOnMainWindow(this);
}

QWidget* CCrazy8RulesDlg::Control(int id) const
{
    switch (id) {
    case 1008:
        return m_score;
    case 1009:
        return m_drawTwo;
    case 1011:
        return m_skipNext;
    case 1023:
        return m_changeDirections;
    case 1024:
        return m_onlyDrawOne;
    default:
        return nullptr;
    }
}

// A refused score returns before the base accept, which leaves the dialog open and m_rules
// unchanged. The new rules are gathered in a local first, so they are stored as a whole.
void CCrazy8RulesDlg::accept()
{
    const int score = LeadingNumber(m_score->text());
    if (!WinningScoreAllowed(score, Crazy8Rules::kMinWinningScore, Crazy8Rules::kMaxWinningScore))
        return;
    Crazy8Rules r;
    r.winningScore = score;
    r.drawTwo = m_drawTwo->isChecked() ? 1 : 0;
    r.skipNext = m_skipNext->isChecked() ? 1 : 0;
    r.changeDirections = m_changeDirections->isChecked() ? 1 : 0;
    r.onlyDrawOne = m_onlyDrawOne->isChecked() ? 1 : 0;
    m_rules = r;
    QDialog::accept();
}

// The caller's array must have room for every seat in play. The highest total is found in a first
// pass because a row can be marked only once all totals are known. Equal totals share the mark:
// 40, 75, 75 and 10 make rows 1 and 2 leaders.
int Crazy8ScoreSheet(const CCrazy8Engine& engine, Crazy8ScoreLine out[4])
{
    const int n = engine.GetPlayerCount();
    int highest = 0;
    for (int j = 0; j < n; ++j)
        highest = j == 0 ? engine.GetTotal(0) : std::max(highest, engine.GetTotal(j));
    for (int j = 0; j < n; ++j) {
        out[j].name = QString::fromStdString(engine.GetPlayer(j)->GetName());
        out[j].held = engine.GetHeldPoints(j);
        out[j].score = engine.GetHandScore(j);
        out[j].total = engine.GetTotal(j);
        out[j].leader = out[j].total == highest;
    }
    return n;
}

// With run set, the constructor returns only after the dialog has closed, so everything the events
// use must be ready before exec. Pass false to show the dialog later or to read its rows without
// showing it.
CCrazy8ScoreDlg::CCrazy8ScoreDlg(QWidget* parent, const CCrazy8Engine& engine, QWidget* centreOn,
                                 bool run)
    : QDialog(parent), m_centreOn(centreOn)
{
    setWindowTitle(QStringLiteral("Crazy 8 Score"));
    m_count = Crazy8ScoreSheet(engine, m_lines);
    m_font = TimesFont(19);
    // Each row takes 25 pixels. Four seats give a height of 175, with the last row at 105 and the
    // button at 135.
    const int width = 460, height = 25 * m_count + 75;
    setFixedSize(width, height);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->resize(75, 23);
    // Below the last row, clear of the frame's own border.
    m_ok->move(width / 2 - m_ok->width() / 2, height - 40);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    if (run)
        exec();
}

void CCrazy8ScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_centreOn acts as a switch only and is not itself the widget centred on. Centring comes
    // before the pointer is moved, since the button's place on the screen depends on it.
    if (m_centreOn)
        CentreOnMainWindow(this);
    PointToWidgetCentre(m_ok, g_autoMouse);
}

void CCrazy8ScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    // Here y is the top of the text, while drawText expects the baseline, hence the added ascent.
    // Centred text has its middle at x, so headings and numbers of different widths line up in a
    // column.
    auto text = [&](int x, int y, const QString& s, QColor c, bool centred) {
        p.setPen(c);
        const int left = centred ? x - fm.horizontalAdvance(s) / 2 : x;
        p.drawText(left, y + fm.ascent(), s);
    };
    text(200, 10, QStringLiteral("Held in hand"), Qt::black, true);
    text(300, 10, QStringLiteral("Score"), Qt::black, true);
    text(390, 10, QStringLiteral("Total"), Qt::black, true);
    for (int j = 0; j < m_count; ++j) {
        const Crazy8ScoreLine& line = m_lines[j];
        const QColor c = line.leader ? QColor(0, 0, 255) : QColor(0, 0, 0);
        const int y = 30 + 25 * j;
        text(5, y, line.name, c, false);
        text(200, y, QString::number(line.held), c, true);
        text(300, y, QString::number(line.score), c, true);
        text(390, y, QString::number(line.total), c, true);
    }
}

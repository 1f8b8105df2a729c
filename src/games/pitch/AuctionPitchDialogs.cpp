/*
 * Builds the three Auction Pitch windows: the rules form, the bid prompt and the score sheet. Each
 * takes what it shows as values in its constructor, from the rules or the engine, and writes
 * nothing back to the engine or the settings. The caller reads the outcome from Rules() or from
 * the result of exec(). Which bids are enabled and what the sheet says is worked out by
 * PitchBidButtonsFor and MakePitchScoreSheet, which need no window; the windows then only display
 * the result.
 */
#include "games/pitch/AuctionPitchDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>

#include "app/AppGlobals.h"
#include "dialogs/DialogPlacement.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

namespace {

// Both arrays share the index of m_score: button i stands for kScores[i] points and answers to
// kScoreIds[i]. They must change together, along with the loops that run to 6.
constexpr int kScores[6] = {5, 7, 9, 11, 13, 15};
constexpr int kScoreIds[6] = {1028, 1029, 1030, 1031, 1036, 1037};

void CentreOn(QWidget* dialog, QWidget* parent)
{
    if (parent)
        CentreOnMainWindow(dialog);
}

} // namespace

CAuctionPitchRulesDlg::CAuctionPitchRulesDlg(QWidget* parent, const CPitchRules& rules,
                                             bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Auction Pitch Rules"));
    auto* layout = new QVBoxLayout(this);
    auto* groups = new QHBoxLayout;

    auto* scoreBox = new QGroupBox(QStringLiteral("Winning Score"), this);
    auto* scoreLayout = new QVBoxLayout(scoreBox);
    for (int i = 0; i < 6; ++i) {
        m_score[i] = new QRadioButton(QString::number(kScores[i]), scoreBox);
        // A score outside the six, say 10, leaves every button unchecked.
        m_score[i]->setChecked(rules.winningScore == kScores[i]);
        scoreLayout->addWidget(m_score[i]);
    }
    groups->addWidget(scoreBox);

    // Qt makes radio buttons exclusive among those with the same parent, so a box of its own keeps
    // this pair apart from the scores.
    auto* lowBox = new QGroupBox(QStringLiteral("Lowest Point"), this);
    auto* lowLayout = new QVBoxLayout(lowBox);
    m_won = new QRadioButton(QStringLiteral("Won"), lowBox);
    m_dealt = new QRadioButton(QStringLiteral("Dealt"), lowBox);
    (rules.lowestDealt ? m_dealt : m_won)->setChecked(true);
    lowLayout->addWidget(m_won);
    lowLayout->addWidget(m_dealt);
    lowLayout->addStretch();
    groups->addWidget(lowBox);
    layout->addLayout(groups);

    auto check = [&](const char* text, int32_t value) {
        auto* box = new QCheckBox(QString::fromLatin1(text), this);
        box->setChecked(value != 0);
        layout->addWidget(box);
        return box;
    };
    m_smudge = check("Smudge (Bid of 4 wins game)", rules.smudge);
    m_match = check("Dealer can take bid by matching", rules.dealerMatch);
    m_minimum = check("Maker must bid at least 2", rules.minimumBid);
    m_stick = check("Stick it to the dealer", rules.stickDealer);

    AddOkCancel(this, layout);

    // Disabled buttons still answer isChecked(), so OK on a read-only form gives back the values
    // shown.
    if (readOnly) {
        for (QRadioButton* r : m_score)
            r->setEnabled(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_won, m_dealt, m_smudge, m_match, m_minimum, m_stick})
            w->setEnabled(false);
    }
    adjustSize();
    CentreOn(this, parent);
}

// The scores are found through kScoreIds and the other controls through the switch; an id in
// neither gives null.
QWidget* CAuctionPitchRulesDlg::Control(int id) const
{
    for (int i = 0; i < 6; ++i)
        if (kScoreIds[i] == id)
            return m_score[i];
    switch (id) {
    case 1039:
        return m_won;
    case 1040:
        return m_dealt;
    case 1035:
        return m_smudge;
    case 1038:
        return m_match;
    case 1041:
        return m_minimum;
    case 1061:
        return m_stick;
    default:
        return nullptr;
    }
}

void CAuctionPitchRulesDlg::accept()
{
    // The choices are gathered in a copy and m_rules is replaced at the end, so after Cancel
    // Rules() still returns what the constructor was given.
    CPitchRules r = m_rules;
    // With no score selected (a value from elsewhere) the score stays as it was.
    for (int i = 0; i < 6; ++i)
        if (m_score[i]->isChecked())
            r.winningScore = kScores[i];
    r.lowestDealt = m_dealt->isChecked() ? 1 : 0;
    r.smudge = m_smudge->isChecked() ? 1 : 0;
    r.dealerMatch = m_match->isChecked() ? 1 : 0;
    r.minimumBid = m_minimum->isChecked() ? 1 : 0;
    r.stickDealer = m_stick->isChecked() ? 1 : 0;
    m_rules = r;
    QDialog::accept();
}

PitchBidButtons PitchBidButtonsFor(int highBid, bool isDealer, const CPitchRules& rules)
{
    PitchBidButtons b;
    // PitchIsAllowedBid is also the test the table puts to bids from the network, so buttons and
    // table agree. The array has five places, so kPitchMaxBid may not exceed 4.
    for (int bid = 0; bid <= kPitchMaxBid; ++bid)
        b.enabled[bid] = PitchIsAllowedBid(rules, highBid, isDealer, bid);
    // A stuck dealer cannot pass: the pointer goes to the lowest bid it may make.
    b.target = b.enabled[0] ? 0 : PitchLowestBid(rules);
    return b;
}

CAuctionPitchBidDlg::CAuctionPitchBidDlg(QWidget* parent, int highBid, bool isDealer,
                                         const CPitchRules& rules)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Auction Pitch Bid"));
    auto* layout = new QHBoxLayout(this);
    const PitchBidButtons state = PitchBidButtonsFor(highBid, isDealer, rules);
    // Pass stands last in the row but keeps index 0, so the bid itself is the index into m_buttons
    // and the result that done() hands to exec().
    for (int bid : {1, 2, 3, 4, 0}) {
        auto* button =
            new QPushButton(bid == 0 ? QStringLiteral("Pass") : QString::number(bid), this);
        // Buttons in a dialog are auto-default in Qt, which would let Enter press one.
        button->setAutoDefault(false);
        button->setEnabled(state.enabled[bid]);
        connect(button, &QPushButton::clicked, this, [this, bid] { done(bid); });
        layout->addWidget(button);
        m_buttons[bid] = button;
    }
    // Only takes the keyboard focus, so no button is pressed by a key.
    m_focus = new QLineEdit(this);
    m_focus->hide();
    m_target = state.target;
    adjustSize();
    CentreOn(this, parent);
}

void CAuctionPitchBidDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done on showing and not in the constructor, because only now do the buttons have their place
    // on the screen.
    PointToWidgetCentre(m_buttons[m_target], g_autoMouse);
    m_focus->setFocus();
}

void CAuctionPitchBidDlg::keyPressEvent(QKeyEvent* event)
{
    // These keys would otherwise press a default button or call reject(). As reject() is
    // overridden to do nothing, closing the window is no answer either: a pass takes the Pass
    // button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

PitchScoreSheet MakePitchScoreSheet(const CAuctionPitchEngine& engine)
{
    PitchScoreSheet sheet;
    for (int s = 0; s < kPitchSeats; ++s)
        if (const CPlayer* p = engine.GetPlayer(s))
            sheet.names[s] = QString::fromStdString(p->GetName());
    // A seat of -1 means that nobody took the point, and name() turns it into "NONE".
    int high = -1, low = -1, jack = -1, game = -1;
    engine.GetScores(sheet.hand, sheet.total, &high, &low, &jack, &game);
    auto name = [&](int seat) {
        return seat >= 0 && seat < kPitchSeats ? sheet.names[seat] : QStringLiteral("NONE");
    };
    sheet.high = name(high);
    sheet.low = name(low);
    sheet.jack = name(jack);
    sheet.game = name(game);
    // Ties are all marked: totals of 7, 5, 7 and 3 mark seats 0 and 2.
    const int best = *std::max_element(sheet.total, sheet.total + kPitchSeats);
    for (int s = 0; s < kPitchSeats; ++s)
        sheet.marked[s] = sheet.total[s] == best;
    return sheet;
}

CAuctionPitchScoreDlg::CAuctionPitchScoreDlg(QWidget* parent, const CAuctionPitchEngine& engine,
                                             bool run)
    : QDialog(parent), m_sheet(MakePitchScoreSheet(engine))
{
    setWindowTitle(QStringLiteral("Score"));
    m_font = TimesFont(19);
    // paintEvent draws at fixed pixel positions, so the window may not change its size.
    setFixedSize(475, 270);
    m_ok = AddSheetOkButton(this, 240, 205);
    // With run set, the constructor returns only after the sheet is closed, so all that painting
    // needs must be ready above this line.
    if (run)
        exec();
}

void CAuctionPitchScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOn(this, parentWidget());
    PointToWidgetCentre(m_ok, g_autoMouse);
}

void CAuctionPitchScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    // drawText expects the baseline; adding the ascent makes y the top of the line.
    auto text = [&](int x, int y, const QString& s, QColor c) {
        p.setPen(c);
        p.drawText(x, y + fm.ascent(), s);
    };
    const QColor black(0, 0, 0);
    text(10, 10, QStringLiteral("High:"), black);
    text(75, 10, m_sheet.high, black);
    text(250, 10, QStringLiteral("Low:"), black);
    text(315, 10, m_sheet.low, black);
    text(10, 30, QStringLiteral("Jack:"), black);
    text(75, 30, m_sheet.jack, black);
    text(250, 30, QStringLiteral("Game:"), black);
    text(315, 30, m_sheet.game, black);
    text(150, 60, QStringLiteral("Score"), black);
    text(300, 60, QStringLiteral("Total"), black);
    for (int s = 0; s < kPitchSeats; ++s) {
        const QColor c = m_sheet.marked[s] ? QColor(0, 0, 255) : black;
        const int y = 100 + 20 * s;
        text(10, y, m_sheet.names[s], c);
        text(150, y, QString::number(m_sheet.hand[s]), c);
        text(300, y, QString::number(m_sheet.total[s]), c);
    }
}

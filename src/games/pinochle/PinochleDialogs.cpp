/*
 * Builds the three Pinochle dialogs in code and computes the score sheet that one of them paints.
 * The rules dialog edits its own copy of the rules: ShowGameType moves stored values into the
 * controls and accept() moves them back, so the caller reads Rules() once the dialog is accepted.
 * The bid dialog hands its answer back as the result code of exec(). The score dialog takes a
 * snapshot of the engine through PinochleScoreSheet when it is constructed and paints from those
 * rows, so later changes in the engine do not reach it.
 */
#include "games/pinochle/PinochleDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

// --- Rules ---

CPinochleRulesDlg::CPinochleRulesDlg(QWidget* parent, const PinochleRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules)
{
    setWindowTitle(QStringLiteral("Pinochle Rules"));
    auto* layout = new QVBoxLayout(this);

    auto* game = new QGroupBox(QStringLiteral("Game"), this);
    auto* gameLayout = new QVBoxLayout(game);
    m_auction = new QRadioButton(QStringLiteral("Partnership Auction"), game);
    m_doublePack = new QRadioButton(QStringLiteral("Double-Pack"), game);
    gameLayout->addWidget(m_auction);
    gameLayout->addWidget(m_doublePack);
    layout->addWidget(game);

    auto* scoreRow = new QHBoxLayout;
    scoreRow->addWidget(new QLabel(QStringLiteral("Winning Score:"), this));
    m_score = new QLineEdit(this);
    scoreRow->addWidget(m_score);
    layout->addLayout(scoreRow);

    m_countBox = new QGroupBox(QStringLiteral("Count"), this);
    auto* countLayout = new QVBoxLayout(m_countBox);
    m_original = new QRadioButton(QStringLiteral("Original"), m_countBox);
    m_simplified = new QRadioButton(QStringLiteral("Simplified"), m_countBox);
    countLayout->addWidget(m_original);
    countLayout->addWidget(m_simplified);
    layout->addWidget(m_countBox);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPinochleRulesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPinochleRulesDlg::reject);
    layout->addWidget(buttons);

    // Any type other than Double-Pack is treated as Partnership Auction, so one of the two buttons
    // is checked whatever the rules hold.
    const int type = rules.gameType == kDoublePack ? kDoublePack : kPartnershipAuction;
    (type == kDoublePack ? m_doublePack : m_auction)->setChecked(true);
    (rules.count == 0 ? m_original : m_simplified)->setChecked(true);
    // Read-only disables the inputs alone. OK still goes through accept(), which reads the same
    // controls and checks the score again.
    if (readOnly)
        for (QWidget* w : std::initializer_list<QWidget*>{m_auction, m_doublePack, m_score,
                                                          m_original, m_simplified})
            w->setEnabled(false);
    // clicked is sent for a user's click but not for setChecked(), so the checks set above do not
    // reach ShowGameType. The direct call below is what first fills the score field and shows or
    // hides the count group.
    connect(m_auction, &QRadioButton::clicked, this, [this] { ShowGameType(kPartnershipAuction); });
    connect(m_doublePack, &QRadioButton::clicked, this, [this] { ShowGameType(kDoublePack); });
    ShowGameType(type);
    if (parent)
        CentreOnMainWindow(this);
}

void CPinochleRulesDlg::ShowGameType(int type)
{
    // Each type shows its own stored score, not what was typed for the other.
    if (type == kDoublePack) {
        // Hiding the group leaves its buttons checked as they were, so accept() can still read a
        // count for Double-Pack.
        m_countBox->hide();
        m_score->setText(QString::number(m_rules.doublePackScore));
    } else {
        m_countBox->show();
        (m_rules.count != 0 ? m_simplified : m_original)->setChecked(true);
        m_score->setText(QString::number(m_rules.auctionScore));
    }
}

// Returns null for an id that is not listed, so a caller has to test the result before using it.
QWidget* CPinochleRulesDlg::Control(int id) const
{
    switch (id) {
    case 1086:
        return m_auction;
    case 1087:
        return m_doublePack;
    case 1008:
        return m_score;
    case 1089:
        return m_countBox;
    case 1084:
        return m_original;
    case 1085:
        return m_simplified;
    default:
        return nullptr;
    }
}

void CPinochleRulesDlg::accept()
{
    // Not a number reads as 0, refused like any score out of range.
    bool ok = false;
    // toInt() also fails on a number too large for an int, so such input becomes 0 and is refused
    // by the range check below.
    int score = m_score->text().trimmed().toInt(&ok);
    if (!ok)
        score = 0;
    // The values go into m_rules before the score is checked. Rules() is therefore meaningful only
    // after the dialog has really been accepted, not while it stays open on a refused score.
    m_rules.gameType = m_auction->isChecked() ? kPartnershipAuction : kDoublePack;
    if (m_rules.gameType == kPartnershipAuction)
        m_rules.auctionScore = score;
    else
        m_rules.doublePackScore = score;
    m_rules.count = m_original->isChecked() ? 0 : 1;
    if (!PinochleIsValidWinningScore(score)) {
        ShowMessageBox(QStringLiteral("Only scores between 100 and 100000 are allowed."));
        // Returning without QDialog::accept() keeps the dialog open so that the score can be
        // corrected.
        return;
    }
    QDialog::accept();
}

// --- Bid ---

CPinochleBidDlg::CPinochleBidDlg(QWidget* parent, int highBid, int gameType) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bid"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QComboBox(this);
    for (int bid : PinochleBidList(highBid, gameType))
        m_list->addItem(QString::number(bid));
    if (m_list->count() > 0)
        m_list->setCurrentIndex(0);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    m_bid = new QPushButton(QStringLiteral("Bid"), this);
    // As the default button, Bid answers the Enter key, so Enter with the list untouched bids its
    // first entry.
    m_bid->setDefault(true);
    m_pass = new QPushButton(QStringLiteral("Pass"), this);
    row->addWidget(m_bid);
    row->addWidget(m_pass);
    layout->addLayout(row);
    connect(m_bid, &QPushButton::clicked, this, [this] {
        // An empty list (the high bid is 2000 or more) bids nothing: a pass.
        done(m_list->count() > 0 ? m_list->currentText().toInt() : 0);
    });
    // 0 is also the value of QDialog::Rejected. A pass has to be chosen here because reject() is
    // overridden to do nothing.
    connect(m_pass, &QPushButton::clicked, this, [this] { done(0); });
    if (parent)
        CentreOnMainWindow(this);
}

// --- Score sheet ---

void PinochleScoreSheet(const CPinochleEngine& engine, PinochleScoreRow rows[2])
{
    // Partners sit opposite each other: team 0 is seats 0 and 2, team 1 is seats 1 and 3. The seat
    // number modulo 2 gives the team, so a high bidder in seat 3 puts the bid in row 1 and leaves
    // -1 in row 0.
    const int bidder = engine.GetHighBidder();
    for (int team = 0; team < 2; ++team) {
        PinochleScoreRow& r = rows[team];
        r.bid = bidder >= 0 && bidder % 2 == team ? engine.GetHighBid() : -1;
        r.won = engine.GetPoints(team) + engine.GetPoints(team + 2);
        r.meld = PinochleTeamMeldCounted(engine, team);
        r.total = PinochleTeamScore(engine, team);
        QString names[2];
        // A seat without a player leaves its name empty, but the " and " is still added.
        for (int i = 0; i < 2; ++i)
            if (const CPinochlePlayer* p = engine.GetPlayer(team + 2 * i))
                names[i] = QString::fromStdString(p->GetName());
        r.names = names[0] + QStringLiteral(" and ") + names[1];
    }
    // Both tests are strict, so equal totals mark neither row.
    rows[0].marked = rows[0].total > rows[1].total;
    rows[1].marked = rows[1].total > rows[0].total;
}

// With run set, the constructor does not return until the dialog is closed. exec() must stay last,
// because showing the dialog uses the rows, the font and the button prepared before it.
CPinochleScoreDlg::CPinochleScoreDlg(QWidget* parent, const CPinochleEngine& engine, bool run)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Score"));
    PinochleScoreSheet(engine, m_rows);
    m_font = TimesFont(19);
    setFixedSize(480, 250);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->adjustSize();
    // Centres the button on x = 240, half the fixed width of 480, with its lower edge at y = 205
    // whatever height the style gives it.
    m_ok->move(240 - m_ok->width() / 2, 205 - m_ok->height());
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    if (run)
        exec();
}

void CPinochleScoreDlg::showEvent(QShowEvent* event)
{
    // Centring comes before the call on the OK button, because moving the dialog moves the button
    // with it.
    QDialog::showEvent(event);
    if (parentWidget())
        CentreOnMainWindow(this);
    PointToWidgetCentre(m_ok, true);
}

void CPinochleScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    // drawText() takes the baseline, so adding the ascent lets callers give the top of the line as
    // y.
    auto text = [&](int x, int y, const QString& s, QColor c) {
        p.setPen(c);
        p.drawText(x, y + fm.ascent(), s);
    };
    const char* headings[4] = {"Bid", "Won", "Meld", "Total"};
    // The columns start at 120, 210, 300 and 390. The row values below repeat these numbers and
    // must move with them.
    for (int i = 0; i < 4; ++i)
        text(120 + 90 * i, 10, QString::fromLatin1(headings[i]), Qt::black);
    for (int team = 0; team < 2; ++team) {
        const PinochleScoreRow& r = m_rows[team];
        const QColor c = r.marked ? QColor(0, 0, 255) : QColor(0, 0, 0);
        const int y = team == 0 ? 40 : 110;
        text(10, y, team == 0 ? QStringLiteral("Team 1") : QStringLiteral("Team 2"), c);
        // A bid of -1 leaves the cell blank, so a bid shows only for the side that holds the high
        // bid.
        if (r.bid >= 0)
            text(120, y, QString::number(r.bid), c);
        text(210, y, QString::number(r.won), c);
        text(300, y, QString::number(r.meld), c);
        text(390, y, QString::number(r.total), c);
        text(10, y + 20, r.names, c);
    }
}

/*
 * Implements the Oh Hell windows for choosing rules, making a bid and showing the score. The rules
 * dialog edits only its widgets and copies them into m_rules on OK. The bid dialog ends through
 * its number buttons, which record the bid and then close it. The score dialog copies the engine's
 * figures through OhHellScoreSheet when it is built and paints from that copy, so later engine
 * changes do not reach an open sheet.
 */
#include "games/ohhell/OhHellDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/DialogPlacement.h"
#include "games/common/DialogPieces.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"

namespace {

// Centres on the main window, whatever the name suggests.
void CentreOnScreen(QWidget* w)
{
    CentreOnMainWindow(w);
}

} // namespace

COhHellRulesDlg::COhHellRulesDlg(QWidget* parent, const COhHellRules& rules, bool readOnly)
    : QDialog(parent), m_rules(rules), m_readOnly(readOnly)
{
    setWindowTitle(QStringLiteral("Oh Hell Rules"));
    auto* layout = new QVBoxLayout(this);
    // Adds one labelled row and returns its list. Entries start at 1, so an entry's index is its
    // card count minus one: 5 cards sit at index 4. accept() adds the one back, so both places
    // must change together.
    auto list = [&](const char* label, int value) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromLatin1(label), this));
        auto* box = new QComboBox(this);
        for (int n = 1; n <= kOhHellMaxCards; ++n)
            box->addItem(QString::number(n));
        // A stored size outside 1..13 shows the nearest one; only 1..13 can be chosen.
        box->setCurrentIndex(std::clamp(value, 1, kOhHellMaxCards) - 1);
        row->addWidget(box);
        layout->addLayout(row);
        return box;
    };
    m_starting = list("Starting Number of Cards:", rules.startingCards);
    m_ending = list("Ending Number of Cards:", rules.endingCards);

    // Radio buttons with the same parent exclude each other, so accept() needs to test only one of
    // them. Any nonzero stored option selects the second button and is saved as 1.
    auto* zero = new QGroupBox(QStringLiteral("Bid Zero Options"), this);
    auto* zeroLayout = new QVBoxLayout(zero);
    m_zeroTen = new QRadioButton(QStringLiteral("Zero scores ten points"), zero);
    m_zeroPlus = new QRadioButton(QStringLiteral("Zero scores 5 plus number of cards"), zero);
    zeroLayout->addWidget(m_zeroTen);
    zeroLayout->addWidget(m_zeroPlus);
    (rules.zeroOptions != 0 ? m_zeroPlus : m_zeroTen)->setChecked(true);
    layout->addWidget(zero);

    AddOkCancel(this, layout);

    if (readOnly)
        for (QWidget* w : {static_cast<QWidget*>(m_starting), static_cast<QWidget*>(m_ending),
                           static_cast<QWidget*>(m_zeroTen), static_cast<QWidget*>(m_zeroPlus)})
            w->setEnabled(false);
    if (parent)
        CentreOnMainWindow(this);
}

QWidget* COhHellRulesDlg::Control(int id) const
{
    switch (id) {
    case 1088:
        return m_starting;
    case 1089:
        return m_ending;
    case 1090:
        return m_zeroTen;
    case 1091:
        return m_zeroPlus;
    default:
        return nullptr;
    }
}

// Cancel does not come through here, so it leaves the rules given to the constructor. In read-only
// mode OK leaves them too, even where a list shows a clamped value.
void COhHellRulesDlg::accept()
{
    if (!m_readOnly) {
        // Starts from default rules, not from m_rules; a field added later would fall back to its
        // default unless it is also set here.
        COhHellRules r;
        r.startingCards = m_starting->currentIndex() + 1;
        r.endingCards = m_ending->currentIndex() + 1;
        r.zeroOptions = m_zeroTen->isChecked() ? 0 : 1;
        r.Normalise();
        m_rules = r;
    }
    // Closes the dialog last, so a caller returning from exec() already finds the new rules.
    QDialog::accept();
}

COhHellBidDlg::COhHellBidDlg(int cardsPerHand, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Bid"));
    // At least the buttons 0 and 1 are shown. With 5 cards, buttons 0 to 5 are visible and the
    // width is 24 * 6 = 144.
    const int shown = std::clamp(cardsPerHand, 1, kOhHellMaxCards);
    constexpr int kButtonW = 24, kButtonH = 22;
    // Creates the hidden buttons as well, so Button() finds a real one for every bid in range.
    for (int n = 0; n <= kOhHellMaxCards; ++n) {
        auto* b = new QPushButton(QString::number(n), this);
        // No default button: Enter must not bid.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setGeometry(n * kButtonW, 0, kButtonW, kButtonH);
        b->setVisible(n <= shown);
        // Captures n by value because the loop variable moves on. The bid is stored before done()
        // ends the dialog. A bid of 0 gives the same result code as QDialog::Rejected and 1 the
        // same as Accepted, so the code must be read as a number, not as OK or Cancel.
        connect(b, &QPushButton::clicked, this, [this, n] {
            m_bid = n;
            done(n);
        });
        m_buttons[n] = b;
    }
    setFixedSize(kButtonW * (shown + 1), kButtonH);
}

QPushButton* COhHellBidDlg::Button(int n) const
{
    return n >= 0 && n <= kOhHellMaxCards ? m_buttons[n] : nullptr;
}

void COhHellBidDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape would end the dialog without a bid.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void COhHellBidDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

// Needs two passes, since no row can be marked as leading until the highest total is known. Ties
// all lead: with totals 40, 25 and 40, the first and third rows are marked.
void OhHellScoreSheet(const COhHellEngine& engine, OhHellScoreLine out[kOhHellSeats])
{
    int best = 0;
    for (int s = 0; s < kOhHellSeats; ++s) {
        OhHellScoreLine& line = out[s];
        const CPlayer* p = engine.GetPlayer(s);
        // A seat without a player gets an empty name, but its figures are still read.
        line.name = p ? QString::fromStdString(p->GetName()) : QString();
        line.bid = engine.GetBid(s);
        line.won = engine.GetTricks(s);
        line.hand = engine.GetHandScore(s);
        line.total = engine.GetTotal(s);
        // Seat 0 seeds the maximum, so the result is right even if every total is negative: -5 and
        // -8 give -5, not 0.
        best = s == 0 ? line.total : std::max(best, line.total);
    }
    for (int s = 0; s < kOhHellSeats; ++s)
        out[s].leading = out[s].total == best;
}

COhHellScoreDlg::COhHellScoreDlg(QWidget* parent, const COhHellEngine& engine, bool run)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Score"));
    OhHellScoreSheet(engine, m_lines);
    m_font = TimesFont(19);
    setFixedSize(480, 250);
    m_ok = AddSheetOkButton(this, 240, 205);
    // exec() blocks inside the constructor, so the rows, font, size and button that the show and
    // paint handlers use must be set before it. When the constructor returns, the window has
    // already closed.
    if (run)
        exec();
}

void COhHellScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Must come before the pointer call, because moving the window also moves the button on the
    // screen.
    CentreOnScreen(this);
    PointToWidgetCentre(m_ok, true);
}

void COhHellScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    auto text = [&](int x, int y, const QString& s, QColor c) {
        p.setPen(c);
        // drawText() takes the baseline; adding the ascent lets callers give the top of the text.
        p.drawText(x, y + fm.ascent(), s);
    };
    text(160, 10, QStringLiteral("Bid"), Qt::black);
    text(210, 10, QStringLiteral("Won"), Qt::black);
    text(320, 10, QStringLiteral("Score"), Qt::black);
    text(390, 10, QStringLiteral("Total"), Qt::black);
    for (int s = 0; s < kOhHellSeats; ++s) {
        const OhHellScoreLine& line = m_lines[s];
        const QColor c = line.leading ? QColor(0, 0, 255) : QColor(0, 0, 0);
        // Rows are 30 pixels apart below the headings: seat 0 at 40, seat 2 at 100.
        const int y = 40 + 30 * s;
        text(10, y, line.name, c);
        text(160, y, QString::number(line.bid), c);
        text(210, y, QString::number(line.won), c);
        text(320, y, QString::number(line.hand), c);
        text(390, y, QString::number(line.total), c);
    }
}

/*
 * Two dialogs for 31: one edits the starting amount and blitz option, the other shows the result
 * of a hand. The rules dialog copies its controls into its members only when OK passes the range
 * check, so callers read the old values after Cancel. The score dialog takes its texts from
 * ThirtyOneScoreSheet once, at construction, and paints them itself; its buttons, Escape and timer
 * all end in done(), whose code is kept as the result.
 */
#include "games/thirtyone/ThirtyOneDialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "games/thirtyone/ThirtyOneRules.h"
#include "gfx/AutoMouse.h"

CThirtyOneRulesDlg::CThirtyOneRulesDlg(QWidget* parent, int startingAmount, int blitzOption,
                                       bool readOnly)
    : QDialog(parent), m_startingAmount(startingAmount), m_blitzOption(blitzOption)
{
    setWindowTitle(QStringLiteral("31 Rules"));
    auto* layout = new QVBoxLayout(this);
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(new QLabel(QStringLiteral("Starting Amount:"), this));
    m_amount = new QLineEdit(QString::number(startingAmount), this);
    amountRow->addWidget(m_amount);
    layout->addLayout(amountRow);
    auto* group = new QGroupBox(QStringLiteral("Blitz"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_aceKingTen = new QRadioButton(QStringLiteral("Only on Ace, King and Ten"), group);
    m_any31 = new QRadioButton(QStringLiteral("Any 31"), group);
    groupLayout->addWidget(m_aceKingTen);
    groupLayout->addWidget(m_any31);
    (blitzOption == 0 ? m_aceKingTen : m_any31)->setChecked(true);
    layout->addWidget(group);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    // OK goes to the class's own accept, which may refuse and keep the dialog open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CThirtyOneRulesDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CThirtyOneRulesDlg::reject);
    layout->addWidget(buttons);
    // OK still works when read-only; it then reads back the values the disabled controls were
    // given.
    if (readOnly) {
        m_amount->setEnabled(false);
        m_aceKingTen->setEnabled(false);
        m_any31->setEnabled(false);
    }
    if (parent)
        CentreOnMainWindow(this);
}

// Returns null for an id outside the three known ones.
QWidget* CThirtyOneRulesDlg::Control(int id) const
{
    switch (id) {
    case 1064:
        return m_amount;
    case 1065:
        return m_any31;
    case 1066:
        return m_aceKingTen;
    default:
        return nullptr;
    }
}

void CThirtyOneRulesDlg::accept()
{
    // Not a number reads as 0, which is refused like any amount out of range.
    bool ok = false;
    // Spaces around the number are accepted, so " 25 " gives 25, while "12a" fails to convert and
    // becomes 0.
    int amount = m_amount->text().trimmed().toInt(&ok);
    if (!ok)
        amount = 0;
    if (amount < ThirtyOneRules::kMinStartingPoints ||
        amount > ThirtyOneRules::kMaxStartingPoints) {
        ShowMessageBox(QStringLiteral("Only scores between 1 and 10000 are allowed."));
        return;
    }
    // Both members change only after the amount has passed, and before the base accept closes the
    // dialog, so they are ready when the caller's exec returns.
    m_startingAmount = amount;
    m_blitzOption = m_aceKingTen->isChecked() ? 0 : 1;
    QDialog::accept();
}

// Reads the values, amounts and loser flags left by ChargeLosers, so it belongs between that call
// and the next deal, which resets them.
std::vector<ThirtyOneScoreText> ThirtyOneScoreSheet(const CThirtyOneEngine& engine)
{
    std::vector<ThirtyOneScoreText> out;
    out.push_back({150, 10, QStringLiteral("Points"), false});
    out.push_back({210, 10, QStringLiteral("Amount Left"), false});
    bool anyRed = false;
    int y = 40;
    for (int s = 0; s < engine.GetPlayerCount(); ++s) {
        // A seat that went out in an earlier hand gets no row, and y does not advance for it, so
        // the rows stay packed.
        if (!engine.IsActive(s) && !engine.IsJustOut(s))
            continue;
        const bool red = engine.IsLoser(s);
        anyRed = anyRed || red;
        const CPlayer* p = engine.GetPlayer(s);
        out.push_back({10, y, QString::fromStdString(p->GetName()), red});
        out.push_back({160, y, QString::number(engine.GetValue(s)), red});
        out.push_back(
            {270, y,
             engine.IsJustOut(s) ? QStringLiteral("Out") : QString::number(engine.GetAmountLeft(s)),
             red});
        y += 20;
    }
    // Four rows take y 40, 60, 80 and 100, which leaves this line clear below them. With no loser
    // in the rows the hand counts as a draw.
    out.push_back({10, 140,
                   anyRed ? QStringLiteral("Losers are displayed in red.")
                          : QStringLiteral("The game resulted in a draw."),
                   false});
    return out;
}

// With `run` set, exec is the last step of the constructor, so the object is complete only after
// the user has answered and Result() can be read straight away.
CThirtyOneScoreDlg::CThirtyOneScoreDlg(QWidget* parent, const CThirtyOneEngine& engine,
                                       const bool remoteSeat[4], bool guest, bool run)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Score"));
    m_texts = ThirtyOneScoreSheet(engine);
    m_font = QFont(QStringLiteral("Times New Roman"));
    m_font.setPixelSize(19);
    setFixedSize(350, 250);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setDefault(true);
    m_ok->adjustSize();
    m_quit = new QPushButton(QStringLiteral("Quit Game"), this);
    m_quit->adjustSize();
    connect(m_ok, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_quit, &QPushButton::clicked, this, [this] { done(1); });
    // Must be connected before exec, since this is what carries the code from done() into
    // m_result.
    connect(this, &QDialog::finished, this, [this](int result) { m_result = result; });
    // Two buttons are centred on x 100 and 250; a lone OK is centred on 175, half the fixed width
    // of 350. Subtracting the height puts their bottom edges at 205 whatever the font.
    if (ThirtyOneOffersQuitGame(engine, remoteSeat, guest)) {
        m_ok->move(100 - m_ok->width() / 2, 205 - m_ok->height());
        m_quit->move(250 - m_quit->width() / 2, 205 - m_quit->height());
    } else {
        m_ok->move(175 - m_ok->width() / 2, 205 - m_ok->height());
        m_quit->hide();
        // The local player is out on the coordinator: the others' table must go on.
        if (ThirtyOneSheetClosesItself(engine, remoteSeat, guest)) {
            m_closesItself = true;
            m_timer = new QTimer(this);
            m_timer->setSingleShot(true);
            connect(m_timer, &QTimer::timeout, this, [this] { done(0); });
            // Started before exec, whose event loop delivers the timeout; closing this way gives
            // 0, the same as OK.
            m_timer->start(kCloseAfterMs);
        }
    }
    if (run)
        exec();
}

void CThirtyOneScoreDlg::reject()
{
    // Escape chooses "Quit Game" while it is offered, and OK otherwise.
    done(m_quit->isHidden() ? 0 : 1);
}

void CThirtyOneScoreDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    PointToWidgetCentre(m_ok, true);
}

// drawText takes the baseline, so the ascent is added to make t.y the top of the text.
void CThirtyOneScoreDlg::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(m_font);
    const QFontMetrics fm(m_font);
    for (const ThirtyOneScoreText& t : m_texts) {
        p.setPen(t.red ? QColor(255, 0, 0) : QColor(0, 0, 0));
        p.drawText(t.x, t.y + fm.ascent(), t.text);
    }
}

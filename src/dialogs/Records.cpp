/*
 * Keeps win and loss counts per game and player in the settings, and shows them in a paged dialog.
 * Writing, reading and clearing build their keys from the same root, and an unknown game gives an
 * empty key that turns each of them into a no-op. The dialog collects the entries once while it is
 * built, ranks them in two ways and looks up the names. Paging and painting then work on those
 * lists without reading the settings again.
 */
#include "dialogs/Records.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <limits>

#include "app/AppGlobals.h"
#include "characters/Characters.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "frame/SavedGame.h"
#include "gfx/AutoMouse.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"

namespace {

constexpr int kRatioX = 355;

// AddOne and ReadRecord share these value names. Changing one would orphan the counts already
// stored under it.
const QString kWins = QStringLiteral("Wins");
const QString kLoses = QStringLiteral("Loses");

// Empty for a kind without a records key. Callers must test for that before they append to it or
// delete it.
QString GameRecordsRoot(int gameKind)
{
    const char* key = GameRecordsKey(gameKind);
    if (!key)
        return {};
    return QString::fromLatin1(kProductKey) + '\\' + QString::fromLatin1(key) +
           QStringLiteral("\\Records");
}

// Reads the count and writes it back one higher, starting from 0 if there is none. At 4294967295
// it stays put, as one more would wrap to 0 and wipe the record.
void AddOne(int gameKind, int id, const QString& name)
{
    const QString key = RecordKey(gameKind, id);
    if (key.isEmpty())
        return;
    const uint32_t count = ReadRegDword(key, name, 0);
    if (count < std::numeric_limits<uint32_t>::max())
        WriteRegDword(key, name, count + 1);
}

} // namespace

// Game kind 4 and id 20 give the product key followed by "\Hearts\Records\20". An unknown kind or
// a negative id gives an empty string, which means there is no place to store anything.
QString RecordKey(int gameKind, int id)
{
    const QString root = GameRecordsRoot(gameKind);
    if (root.isEmpty() || id < 0)
        return {};
    return root + QStringLiteral("\\%1").arg(id);
}

void AddWin(int gameKind, int id)
{
    AddOne(gameKind, id, kWins);
}

void AddLoss(int gameKind, int id)
{
    AddOne(gameKind, id, kLoses);
}

void ReadRecord(int gameKind, int id, uint32_t& wins, uint32_t& losses)
{
    // Cleared first, so the caller gets defined counts on the early return too.
    wins = 0;
    losses = 0;
    const QString key = RecordKey(gameKind, id);
    // One of the two values is enough for a record: a player who has only won has no Loses value,
    // and it is read as 0.
    if (key.isEmpty() || (!RegValueExists(key, kWins) && !RegValueExists(key, kLoses)))
        return;
    wins = ReadRegDword(key, kWins, 0);
    losses = ReadRegDword(key, kLoses, 0);
}

void ClearRecords(int gameKind)
{
    // The whole Records key: ids after a gap in the roster, or of players whose roster
    // entry was removed, go too.
    const QString root = GameRecordsRoot(gameKind);
    if (!root.isEmpty())
        DeleteRegKey(root);
}

// Kinds run from 1, not 0. A negative id yields empty keys, so nothing is deleted.
void ClearPlayerRecords(int id)
{
    for (int kind = 1; kind <= kGameKinds; ++kind) {
        const QString key = RecordKey(kind, id);
        if (!key.isEmpty())
            DeleteRegKey(key);
    }
}

// The order of adding matters: both rankings sort stably, so players who tie stay in this order,
// characters before roster players.
std::vector<RecordEntry> CollectRecords(int gameKind)
{
    std::vector<RecordEntry> entries;
    auto add = [&](int id) {
        RecordEntry e;
        e.id = id;
        ReadRecord(gameKind, id, e.wins, e.losses);
        // A record that exists but holds 0-0 is left out as well, so it takes no line in the
        // rankings.
        if (e.wins != 0 || e.losses != 0)
            entries.push_back(e);
    };
    for (int c = 0; c < kCharacterCount; ++c)
        add(c);
    const int count = CountRosterPlayers();
    for (int i = 0; i < count; ++i) {
        // Starts at -1 so that an entry for which no id is filled in is skipped.
        int id = -1;
        QString name;
        GetRosterPlayer(i, id, name);
        if (id >= 0)
            add(id);
    }
    return entries;
}

// --- CRecordsDlg ---

CRecordsDlg::CRecordsDlg(QWidget* parent, int gameKind, NoRun)
    : QDialog(parent), m_gameKind(gameKind)
{
    Build(parent);
}

CRecordsDlg::CRecordsDlg(QWidget* parent, int gameKind) : CRecordsDlg(parent, gameKind, NoRun{})
{
    // The constructor returns only when the dialog has been closed, so the caller has nothing left
    // to run.
    exec();
}

void CRecordsDlg::Build(QWidget*)
{
    m_font = TimesFont(19);
    const char* title = GameRecordsTitle(m_gameKind);
    setWindowTitle(title ? QString::fromLatin1(title) : QStringLiteral("Records"));
    setFixedSize(480, 370);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_prev = new QPushButton(QStringLiteral("<<"), this);
    m_next = new QPushButton(QStringLiteral(">>"), this);
    m_reset = new QPushButton(QStringLiteral("Reset Records"), this);
    m_ok->setGeometry(20, 300, 90, 25);
    m_prev->setGeometry(200, 300, 50, 25);
    m_next->setGeometry(350, 300, 50, 25);
    m_reset->setGeometry(260, 335, 110, 25);
    m_ok->setDefault(true);
    m_prev->setEnabled(false);
    m_next->setEnabled(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_prev, &QPushButton::clicked, this, &CRecordsDlg::OnPrev);
    connect(m_next, &QPushButton::clicked, this, &CRecordsDlg::OnNext);
    connect(m_reset, &QPushButton::clicked, this, &CRecordsDlg::OnReset);

    // Both rankings hold the same entries in different orders. They are equally long, so one page
    // count and one index range serve both columns.
    const std::vector<RecordEntry> entries = CollectRecords(m_gameKind);
    m_byWins = RankByWins(entries);
    m_byRatio = RankByRatio(entries);
    // The name lists run parallel to the rankings: index i in a list names the player at index i
    // in its ranking. Sorting one without the other would put names beside the wrong counts.
    for (const RecordEntry& e : m_byWins)
        m_winNames.push_back(NameOf(e.id));
    for (const RecordEntry& e : m_byRatio)
        m_ratioNames.push_back(NameOf(e.id));
    m_page = 0;
    m_pages = RecordPageCount(static_cast<int>(entries.size()));
    // Same as having more than one page: 10 entries leave the button off, 11 turn it on.
    m_next->setEnabled(static_cast<int>(entries.size()) > kRecordsPerPage);

    CentreOnMainWindow(this);
}

// Character ids are tested first, and any other id is looked up in the roster.
QString CRecordsDlg::NameOf(int id) const
{
    if (IsValidCharacter(id))
        return QString::fromLatin1(g_characters[id].name);
    return GetRosterName(id);
}

void CRecordsDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Needs m_ok, which Build has created before the dialog can be shown. Here the pointer move
    // depends on the player's AutoMouse setting.
    PointToWidgetCentre(m_ok, g_autoMouse);
}

// Both buttons are set again after a move, since leaving the last page must turn the next button
// back on. The page test holds even if this is called on the first page.
void CRecordsDlg::OnPrev()
{
    if (m_page > 0)
        --m_page;
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < m_pages - 1);
    update();
}

void CRecordsDlg::OnNext()
{
    // With no records m_pages is 0, so the test compares 0 with -1 and the page stays at 0.
    if (m_page < m_pages - 1)
        ++m_page;
    m_next->setEnabled(m_page < m_pages - 1);
    m_prev->setEnabled(m_page > 0);
    update();
}

void CRecordsDlg::OnReset()
{
    // Any answer other than Yes, closing the question included, leaves the records alone.
    if (ShowMessageBox(QStringLiteral("Are you sure you want to clear the records?"), MB_YESNO) !=
        IDYES)
        return;
    ClearRecords(m_gameKind);
    // The lists loaded by Build still hold the deleted records, so the dialog closes instead of
    // repainting them.
    accept();
}

// Follows the same ranges and number format as paintEvent, so a change to the painted text has to
// be made here too.
QStringList CRecordsDlg::PageLines() const
{
    QStringList lines;
    const PageSpan span = RecordPageSpan(m_page, static_cast<int>(m_byWins.size()));
    for (int j = span.first; j < span.end; ++j) {
        const size_t i = static_cast<size_t>(j);
        lines << QStringLiteral("%1. %2 %3").arg(j + 1).arg(m_winNames[i]).arg(m_byWins[i].wins);
        lines << QStringLiteral("%1. %2 %3")
                     .arg(j + 1)
                     .arg(m_ratioNames[i])
                     .arg(QString::fromStdString(
                         FormatRatioLine(m_byRatio[i].wins, m_byRatio[i].losses)));
    }
    return lines;
}

void CRecordsDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    p.setFont(m_font);
    // Text is placed by the top of its line, as the old text-out did.
    auto text = [&](int x, int y, const QString& s, QColor color) {
        p.setPen(color);
        p.drawText(x, y + QFontMetrics(p.font()).ascent(), s);
    };
    const QColor black(0, 0, 0), blue(0, 0, 255);
    text(50, 10, QStringLiteral("Wins"), black);
    text(230, 10, QStringLiteral("Winning Percentage"), black);
    const PageSpan span = RecordPageSpan(m_page, static_cast<int>(m_byWins.size()));
    for (int j = span.first; j < span.end; ++j) {
        const size_t i = static_cast<size_t>(j);
        // Rows restart at the top of each page while the printed rank runs on: entry 10 on the
        // second page is drawn at y 35 as "11.". The tenth row is at 215, which leaves the line at
        // 255 free.
        const int y = 35 + 20 * (j - span.first);
        const RecordEntry& w = m_byWins[i];
        const RecordEntry& r = m_byRatio[i];
        // Chosen separately for each column, because the same row usually holds different players
        // in the two rankings.
        const QColor wc = IsValidCharacter(w.id) ? blue : black;
        const QColor rc = IsValidCharacter(r.id) ? blue : black;
        text(10, y, QStringLiteral("%1. %2").arg(j + 1).arg(m_winNames[i]), wc);
        text(165, y, QString::number(w.wins), wc);
        text(200, y, QStringLiteral("%1. %2").arg(j + 1).arg(m_ratioNames[i]), rc);
        text(kRatioX, y, QString::fromStdString(FormatRatioLine(r.wins, r.losses)), rc);
    }
    text(10, 255, QStringLiteral("Computer players are displayed in blue."), black);
}

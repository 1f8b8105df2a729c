/*
 * Provides the windows for finding, choosing and awaiting players and for showing network errors.
 * They are plain Qt dialogs that report through their result code and accessors. The discovery
 * window is the involved one: a worker thread searches, stores its results in the dialog and posts
 * an event that closes it, while a timer moves the progress bar. StopWorker is the single cleanup
 * path after a search, a cancel or destruction. The waiting windows are closed or answered from
 * outside, through a posted event or a message queue.
 */
#include "net/NetDialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/eventfd.h>
#include <unistd.h>

#include "dialogs/DialogPlacement.h"
#include "net/MessageQueue.h"
#include "net/NetErrors.h"
#include "net/NetMessage.h"

namespace {

// Used only inside this file, to tell CDiscoveryDlg that its worker has finished. QEvent::User is
// 1000, so this is type 5002; no other event sent to that dialog may share the number.
constexpr QEvent::Type kDiscoveryDoneEvent = static_cast<QEvent::Type>(QEvent::User + 4002);

QLabel* PlainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Names and texts from the network are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

void CenterOnOwner(QWidget* dialog, QWidget* owner)
{
    // The owner is the dialog's parent: it centres on that parent's main window.
    (void)owner;
    CentreOnMainWindow(dialog);
}

// Looks the code up once and lays out its description, its resolution and the number itself. The
// widgets have the dialog as parent, so Qt deletes them with it.
CNetworkErrorDlg::CNetworkErrorDlg(QWidget* owner, int code) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Network Error"));
    const NetErrorText text = LookupNetError(code);
    auto* grid = new QGridLayout(this);
    grid->addWidget(PlainLabel(QStringLiteral("Description:"), this), 0, 0, Qt::AlignTop);
    m_description = PlainLabel(QString::fromUtf8(text.description), this);
    grid->addWidget(m_description, 0, 1);
    grid->addWidget(PlainLabel(QStringLiteral("Resolution:"), this), 1, 0, Qt::AlignTop);
    m_resolution = PlainLabel(QString::fromUtf8(text.resolution), this);
    grid->addWidget(m_resolution, 1, 1);
    grid->addWidget(PlainLabel(QStringLiteral("Return Code:"), this), 2, 0);
    m_code = PlainLabel(QString::number(code), this);
    grid->addWidget(m_code, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    grid->addWidget(buttons, 3, 0, 1, 2);
    m_description->setMinimumWidth(320);
    CenterOnOwner(this, owner);
}

// The accessors read the labels, so they return exactly what the player sees.
QString CNetworkErrorDlg::Description() const
{
    return m_description->text();
}
QString CNetworkErrorDlg::Resolution() const
{
    return m_resolution->text();
}
QString CNetworkErrorDlg::ReturnCode() const
{
    return m_code->text();
}

// Blocks until the window is closed, so callers release ports and links beforehand.
void ShowNetworkError(QWidget* owner, int code)
{
    CNetworkErrorDlg dialog(owner, code);
    dialog.exec();
}

CSelectPlayerDlg::CSelectPlayerDlg(QWidget* owner, const std::vector<DiscoveryRecord>& records,
                                   TellFn tell)
    : QDialog(owner), m_tell(std::move(tell))
{
    setWindowTitle(QStringLiteral("Select a player to connect with"));
    auto* layout = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    // Items are added in the order of the records and the list is not sorted, so a row number is
    // also the index into the caller's vector. Sorting the list would connect to the wrong player.
    for (const DiscoveryRecord& r : records)
        m_list->addItem(QString::fromStdString(r.name)); // items are plain text
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    layout->addWidget(m_list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectPlayerDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click goes through the same accept as OK, so the selection is checked and stored on
    // both ways.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CSelectPlayerDlg::accept);
    layout->addWidget(buttons);
    CenterOnOwner(this, owner);
}

// Keeps the window open until a player is selected. m_selected is set before the base class closes
// the dialog, so SelectedIndex is valid once exec returns Accepted.
void CSelectPlayerDlg::accept()
{
    const QList<QListWidgetItem*> chosen = m_list->selectedItems();
    if (chosen.isEmpty()) {
        if (m_tell)
            m_tell(QStringLiteral("You must select a player to connect to."));
        return;
    }
    m_selected = m_list->row(chosen.front());
    QDialog::accept();
}

CWaitForPlayerDlg::CWaitForPlayerDlg(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Multiplayer Connection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PlainLabel(QStringLiteral("Waiting for player to connect."), this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    CenterOnOwner(this, owner);
}

// The accepting thread may not touch the window directly, so it posts kNetAcceptedEvent, which is
// handled here on the interface thread. The window closes as accepted even if Accept failed; the
// caller checks that.
bool CWaitForPlayerDlg::event(QEvent* e)
{
    if (e->type() == kNetAcceptedEvent) {
        accept();
        return true;
    }
    return QDialog::event(e);
}

CDiscoveryDlg::CDiscoveryDlg(QWidget* owner, Options options)
    : QDialog(owner), m_options(std::move(options))
{
    setWindowTitle(QStringLiteral("Multiplayer Connection"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PlainLabel(QStringLiteral("Looking for players waiting to play."), this));
    m_progress = new QProgressBar(this);
    // The maximum is at least 1, because a range of 0 to 0 would turn the bar into a busy
    // indicator.
    m_progress->setRange(0, std::max(1, m_options.windowMs));
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDiscoveryDlg::reject);
    layout->addWidget(buttons);
    CenterOnOwner(this, owner);
}

// Joins a worker that is still running, as it writes to members and posts to this object.
CDiscoveryDlg::~CDiscoveryDlg()
{
    StopWorker();
}

// Returns Rejected only when the player cancelled. A failed search is Accepted with Ok false and
// the reason in Error, so callers must check both. The results are reset first, so a second run
// starts clean.
int CDiscoveryDlg::exec()
{
    m_ok = false;
    m_error = 0;
    m_records.clear();
    // Writing to this descriptor wakes the search early when it has to stop. If it cannot be made,
    // exec returns before the timer, cursor and thread are set up, so there is nothing to undo.
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC);
    if (m_cancelFd < 0) {
        m_error = errno;
        return QDialog::Accepted;
    }
    m_startedMs = QDateTime::currentMSecsSinceEpoch();
    m_timer = startTimer(50);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_worker = std::thread([this] {
        std::vector<DiscoveryRecord> records;
        int error = 0;
        const bool ok = RunDiscovery(records, &error, m_options.targets, m_options.port,
                                     m_options.windowMs, m_cancelFd, m_options.bindAddress);
        // Written without a lock: the interface thread uses these members only after joining the
        // worker. A failure without an error number becomes EIO, so Error is not 0 when Ok is
        // false.
        m_records = std::move(records);
        m_error = ok ? 0 : (error ? error : EIO);
        m_ok = ok;
        // The dialog outlives the worker: it is joined before the dialog goes.
        QCoreApplication::postEvent(this, new QEvent(kDiscoveryDoneEvent));
    });
    const int result = QDialog::exec();
    StopWorker();
    QApplication::restoreOverrideCursor();
    return result;
}

// May be called repeatedly, as each part is checked and then reset. On a cancel it runs in reject
// and again after exec.
void CDiscoveryDlg::StopWorker()
{
    if (m_cancelFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_cancelFd, &one, sizeof one);
    }
    if (m_worker.joinable())
        m_worker.join();
    // Closed only after the join, since the worker may still be waiting on it.
    if (m_cancelFd >= 0) {
        ::close(m_cancelFd);
        m_cancelFd = -1;
    }
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    // Also after the join, when no new event can come. One left over would close the next run of
    // this dialog at once.
    QCoreApplication::removePostedEvents(this, kDiscoveryDoneEvent);
}

// Clears the results only after the worker has stopped, or it could fill them again.
void CDiscoveryDlg::reject()
{
    StopWorker();
    m_ok = false;
    m_records.clear();
    QDialog::reject();
}

bool CDiscoveryDlg::event(QEvent* e)
{
    if (e->type() == kDiscoveryDoneEvent) {
        // The event is posted as the worker's last step, so this join is short.
        if (m_worker.joinable())
            m_worker.join();
        accept();
        return true;
    }
    return QDialog::event(e);
}

void CDiscoveryDlg::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer)
        return QDialog::timerEvent(e);
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_startedMs;
    // The search may run a little past its window, and Qt ignores values out of range, so the
    // value is capped. With 3000 ms, 1250 elapsed gives 1250 and 3100 gives 3000.
    m_progress->setValue(static_cast<int>(std::min<qint64>(elapsed, m_progress->maximum())));
}

CWaitForCoordinatorDlg::CWaitForCoordinatorDlg(QWidget* owner, CMessageQueue& queue)
    : QDialog(owner), m_queue(queue)
{
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        PlainLabel(QStringLiteral("Waiting for the coordinator to select a game to play."), this));
    m_disconnect = new QPushButton(QStringLiteral("Disconnect"), this);
    m_disconnect->setDefault(true);
    layout->addWidget(m_disconnect, 0, Qt::AlignHCenter);
    connect(m_disconnect, &QPushButton::clicked, this, [this] {
        // The button does not close the window. It puts a message in the queue, so the reader of
        // the queue learns of the player's wish in the same way as of messages from the network.
        const NetFrame frame = EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY));
        m_queue.Put(frame.data());
    });
    CenterOnOwner(this, owner);
}

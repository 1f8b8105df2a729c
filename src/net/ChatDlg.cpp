/*
 * Runs the chat window of a network game, for the coordinator as well as for guests. A typed line
 * goes out through the ChatLinks callbacks; incoming lines arrive as ChatLine events that the net
 * code sends to the registered window. The coordinator shows its own lines at once and relays
 * those of guests, while a guest sees its own line only when it comes back. There is one window at
 * a time, held in g_chatDlg, and it is hidden rather than destroyed between uses.
 */
#include "net/ChatDlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "net/GroupRules.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"

namespace {

// The dialog is a child of its owner and may be deleted with it; the QPointer then turns null by
// itself.
QPointer<CChatDlg> g_chatDlg;

// Network limits are counted in UTF-8 bytes, while the edit limits count QString characters, so
// both cuts are needed.
std::string Field(const QString& text, size_t bytes)
{
    return CutUtf8(text.toStdString(), bytes);
}

} // namespace

QString EscapeControlCharacters(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Line breaks and direction overrides from a peer would let one line pass for two
        // or read backwards; they are shown as escapes instead.
        const bool hidden = c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029 ||
                            (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
        if (!hidden) {
            out += c;
        } else if (u == '\r') {
            out += QStringLiteral("\\r");
        } else if (u == '\n') {
            out += QStringLiteral("\\n");
        } else if (u == '\t') {
            out += QStringLiteral("\\t");
        } else {
            out += QStringLiteral("\\u%1").arg(static_cast<int>(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

ChatLinks ProgramChatLinks(std::function<QString(int seat)> seatName)
{
    ChatLinks links;
    links.toGuests = [](const std::string& name, const std::string& text) {
        g_coordinatorSession.SendChat(name, text);
    };
    links.toCoordinator = [](const std::string& name, const std::string& text) {
        g_guestSession.SendChat(name, text);
    };
    // The dialog keeps this callback for its whole life, so whatever it captures must live as
    // long.
    links.seatName = std::move(seatName);
    return links;
}

CChatDlg::CChatDlg(QWidget* owner, const QString& localName, bool isGuest, ChatLinks links)
    : QDialog(owner), m_localName(localName), m_isGuest(isGuest), m_links(std::move(links))
{
    setWindowTitle(QStringLiteral("Chat"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_log = new QPlainTextEdit(this);
    m_log->setReadOnly(true);
    m_log->setMaximumBlockCount(kLogLines + 1); // each line ends in a break
    m_log->setObjectName(QStringLiteral("chatLog"));
    layout->addWidget(m_log);
    auto* row = new QHBoxLayout;
    m_line = new QComboBox(this);
    m_line->setEditable(true);
    // OnSend keeps the history itself, so the combo box must not add entries on Return.
    m_line->setInsertPolicy(QComboBox::NoInsert);
    m_line->setMaxCount(kHistory);
    m_line->lineEdit()->setMaxLength(kEditLimit);
    m_line->setObjectName(QStringLiteral("chatLine"));
    m_line->setMinimumWidth(300);
    row->addWidget(m_line, 1);
    m_send = new QPushButton(QStringLiteral("Send"), this);
    m_send->setDefault(true);
    m_done = new QPushButton(QStringLiteral("Done"), this);
    row->addWidget(m_send);
    row->addWidget(m_done);
    layout->addLayout(row);
    connect(m_send, &QPushButton::clicked, this, &CChatDlg::OnSend);
    connect(m_done, &QPushButton::clicked, this, &CChatDlg::OnDone);
    // Return in the line sends it rather than closing the window.
    connect(m_line->lineEdit(), &QLineEdit::returnPressed, this, &CChatDlg::OnSend);
    resize(420, 260);
    CenterOnOwner(this, owner);
}

void CChatDlg::AppendLine(const QString& name, const QString& text)
{
    // A cursor of its own leaves the user's selection in the log alone. As name and text are both
    // escaped, the closing line break is the only one, so each call adds exactly one line to the
    // count that limits the log.
    QTextCursor cursor(m_log->document());
    cursor.movePosition(QTextCursor::End);
    // Plain text only: a line is never read as markup.
    cursor.insertText(EscapeControlCharacters(name) + QStringLiteral(": \"") +
                      EscapeControlCharacters(text) + QStringLiteral("\"\n"));
    m_log->verticalScrollBar()->setValue(m_log->verticalScrollBar()->maximum());
}

bool CChatDlg::SendLine(const QString& typed)
{
    const QString text = typed.left(kEditLimit - 1);
    if (text.isEmpty())
        return false;
    const std::string name = Field(m_localName, kChatNameBytes);
    const std::string line = Field(text, kChatTextBytes);
    if (m_isGuest) {
        // Our own line comes back through the coordinator, like everyone else's.
        if (m_links.toCoordinator)
            m_links.toCoordinator(name, line);
    } else {
        if (m_links.toGuests)
            m_links.toGuests(name, line);
        // Shows the line as cut for sending, so the coordinator reads the same text as the guests.
        AppendLine(m_localName, QString::fromStdString(line));
    }
    return true;
}

void CChatDlg::OnSend()
{
    const QString text = m_line->currentText().left(kEditLimit - 1);
    if (text.isEmpty())
        return;
    SendLine(text);
    // The newest line goes on top and, when the list is full, the last entry makes room. A line
    // already in the list keeps its place; as case counts, "ok" and "OK" are two entries.
    if (m_line->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        if (m_line->count() >= kHistory)
            m_line->removeItem(m_line->count() - 1);
        m_line->insertItem(0, text);
    }
    // Inserting into an empty combo box can select the new entry, so the selection is dropped as
    // well as the text. A second call right after this finds the line empty and sends nothing.
    m_line->setCurrentIndex(-1);
    m_line->clearEditText();
    m_line->setFocus();
}

void CChatDlg::OnDone()
{
    // Text still in the line is sent before the window hides, but is not added to the history. An
    // empty line is ignored by SendLine.
    SendLine(m_line->currentText());
    m_line->setCurrentIndex(-1);
    m_line->clearEditText();
    hide();
}

bool CChatDlg::event(QEvent* e)
{
    if (e->type() != NetEvent::ChatLine)
        return QDialog::event(e);
    // The cast relies on events of type ChatLine being CChatLineEvent objects; anything else
    // posted under that type would break it.
    auto* line = static_cast<CChatLineEvent*>(e);
    QString name = line->Name();
    // For guest seats the coordinator replaces the name in the event with its own name for the
    // seat, and relays the line under that one. A seat below 1 keeps the name it came with.
    if (!m_isGuest && line->Seat() >= 1 && m_links.seatName)
        name = m_links.seatName(line->Seat());
    AppendLine(name, line->Text());
    if (!m_isGuest && m_links.toGuests)
        m_links.toGuests(Field(name, kChatNameBytes), line->Text().toStdString());
    if (!isVisible())
        show();
    raise();
    m_line->setFocus();
    return true;
}

CChatDlg* ChatWindow()
{
    return g_chatDlg.data();
}

CChatDlg* CreateChatWindow(QWidget* owner, const QString& localName, bool isGuest,
                           std::function<QString(int seat)> seatName)
{
    // An existing window is reused and the arguments are then ignored. To change the role or the
    // local name, call DestroyChatWindow first.
    if (!g_chatDlg) {
        g_chatDlg = new CChatDlg(owner, localName, isGuest, ProgramChatLinks(std::move(seatName)));
        g_chatDlg->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    g_netEvents.SetChatReceiver(g_chatDlg.data());
    return g_chatDlg.data();
}

void DestroyChatWindow()
{
    // The receiver is withdrawn before the delete, so g_netEvents is not left pointing at a dead
    // dialog. The delete is immediate, so do not call this from one of the dialog's own handlers.
    g_netEvents.SetChatReceiver(nullptr);
    if (g_chatDlg) {
        QCoreApplication::removePostedEvents(g_chatDlg.data(), NetEvent::ChatLine);
        delete g_chatDlg.data();
    }
}

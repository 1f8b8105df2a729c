#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// Where the chat window's lines go, so a test can wire two windows to sessions of its own.
struct ChatLinks
{
    // Coordinator: sends a line to every guest.
    std::function<void(const std::string& name, const std::string& text)> toGuests;
    // Guest: sends a line to the coordinator.
    std::function<void(const std::string& name, const std::string& text)> toCoordinator;
    // Coordinator: the name of the guest on a seat (a relayed line carries that name, not
    // whatever the guest put in the frame).
    std::function<QString(int seat)> seatName;
};

// The program's links: the program-wide sessions.
ChatLinks ProgramChatLinks(std::function<QString(int seat)> seatName);

// The chat window of a group: the log of every line, the line to send with the last 30
// lines sent, Send and Done. Modeless; hidden by Done, shown again by the next line.
// Text from a peer as it may be shown in a log: control characters, line and paragraph
// separators and direction overrides become visible escapes (\r, \n, \t, \uXXXX).
QString EscapeControlCharacters(const QString& text);

class CChatDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kHistory = 30;
    static constexpr int kEditLimit = 80;
    // Lines the log keeps; older ones scroll away, so a talkative peer cannot fill memory.
    static constexpr int kLogLines = 1000;

    CChatDlg(QWidget* owner, const QString& localName, bool isGuest, ChatLinks links);

    void OnSend();
    void OnDone();

    QPlainTextEdit* Log() const { return m_log; }
    QComboBox* Line() const { return m_line; }
    QPushButton* SendButton() const { return m_send; }
    QPushButton* DoneButton() const { return m_done; }
    bool IsGuest() const { return m_isGuest; }

protected:
    bool event(QEvent* event) override;

private:
    // Sends text as this side's own line; false when there was nothing to send.
    bool SendLine(const QString& text);
    void AppendLine(const QString& name, const QString& text);

    QString m_localName;
    bool m_isGuest;
    ChatLinks m_links;
    QPlainTextEdit* m_log;
    QComboBox* m_line;
    QPushButton* m_send;
    QPushButton* m_done;
};

// The group's one chat window (null when there is none).
CChatDlg* ChatWindow();
// Makes the chat window when none exists and routes the reader threads' lines to it.
CChatDlg* CreateChatWindow(QWidget* owner, const QString& localName, bool isGuest,
                           std::function<QString(int seat)> seatName);
// The group ended.
void DestroyChatWindow();

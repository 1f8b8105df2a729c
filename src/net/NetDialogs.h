#pragma once

#include <QDialog>
#include <QEvent>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketLink.h"

class CMessageQueue;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The accept thread tells the waiting dialog that the coordinator connected.
constexpr QEvent::Type kNetAcceptedEvent = static_cast<QEvent::Type>(QEvent::User + 4000);

// How a dialog shows one of its short messages (the program's message box in the program,
// a recorder in tests).
using TellFn = std::function<void(const QString&)>;

// "Network Error": description, resolution and the code as a decimal number.
class CNetworkErrorDlg : public QDialog
{
    Q_OBJECT
public:
    CNetworkErrorDlg(QWidget* owner, int code);

    QString Description() const;
    QString Resolution() const;
    QString ReturnCode() const;

private:
    QLabel* m_description;
    QLabel* m_resolution;
    QLabel* m_code;
};

// Shows the Network Error dialog modally over owner.
void ShowNetworkError(QWidget* owner, int code);

// The answers of the discovery, the first one selected. Accepts with a selection only.
class CSelectPlayerDlg : public QDialog
{
    Q_OBJECT
public:
    CSelectPlayerDlg(QWidget* owner, const std::vector<DiscoveryRecord>& records, TellFn tell);

    int SelectedIndex() const { return m_selected; }
    QListWidget* List() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget* m_list;
    TellFn m_tell;
    int m_selected = -1;
};

// The guest waits for a coordinator: closes with OK when the accept thread posts
// kNetAcceptedEvent, with Cancel when the player gives up.
class CWaitForPlayerDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CWaitForPlayerDlg(QWidget* owner);

protected:
    bool event(QEvent* event) override;
};

// Asks the network who is listening. The request and the 3-second collection run on a
// worker thread while the window stays live; Cancel ends the collection at once.
class CDiscoveryDlg : public QDialog
{
    Q_OBJECT
public:
    struct Options
    {
        std::vector<std::string> targets{"255.255.255.255"};
        uint16_t port = kDiscoveryPort;
        int windowMs = 3000;
        std::string bindAddress = "0.0.0.0";
    };

    CDiscoveryDlg(QWidget* owner, Options options);
    ~CDiscoveryDlg() override;

    // Starts the worker and runs the dialog: Accepted when the collection finished (look
    // at Ok() and the records), Rejected on Cancel.
    int exec() override;
    bool Ok() const { return m_ok; }
    int Error() const { return m_error; }
    const std::vector<DiscoveryRecord>& Records() const { return m_records; }

public slots:
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void StopWorker();

    Options m_options;
    QProgressBar* m_progress;
    std::thread m_worker;
    int m_cancelFd = -1;
    int m_timer = 0;
    qint64 m_startedMs = 0;
    bool m_ok = false;
    int m_error = 0;
    std::vector<DiscoveryRecord> m_records;
};

// The guest waits for the coordinator's game. Modeless; Disconnect puts a closed-locally
// frame into the guest's queue, which ends the wait and then the guest state.
class CWaitForCoordinatorDlg : public QDialog
{
    Q_OBJECT
public:
    CWaitForCoordinatorDlg(QWidget* owner, CMessageQueue& queue);

    QPushButton* DisconnectButton() const { return m_disconnect; }

private:
    CMessageQueue& m_queue;
    QPushButton* m_disconnect;
};

// Places a dialog in the middle of its owner (or of the screen without one).
void CenterOnOwner(QWidget* dialog, QWidget* owner);

#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/NetDialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// A user and the number to dial, typed by the player. OK needs both.
class CPhoneEntryDlg : public QDialog
{
    Q_OBJECT
public:
    CPhoneEntryDlg(QWidget* owner, const QString& title, const QString& user, const QString& number,
                   TellFn tell);

    QString User() const;
    QString Number() const;
    QLineEdit* UserEdit() const { return m_user; }
    QLineEdit* NumberEdit() const { return m_number; }

public slots:
    void accept() override;

private:
    QLineEdit* m_user;
    QLineEdit* m_number;
    TellFn m_tell;
};

// The phone list kept in the settings (PhoneList: "user<TAB>number" entries) and the modem
// to dial with. The list is stored only by Dial; Cancel forgets every change.
class CPhoneListDlg : public QDialog
{
    Q_OBJECT
public:
    // Asks for an entry: false on Cancel. The default runs CPhoneEntryDlg.
    using EditEntryFn = std::function<bool(const QString& title, QString& user, QString& number)>;

    CPhoneListDlg(QWidget* owner, const std::vector<std::string>& modems, TellFn tell);

    void SetEditEntry(EditEntryFn edit) { m_editEntry = std::move(edit); }
    // The list's entries in their shown (sorted) order.
    QStringList Entries() const;
    QTreeWidget* List() const { return m_list; }
    QComboBox* Modems() const { return m_modems; }
    QPushButton* AddButton() const { return m_add; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* EditButton() const { return m_edit; }

    // After Dial: the chosen entry and modem.
    QString User() const { return m_chosenUser; }
    QString Number() const { return m_chosenNumber; }
    QString Modem() const { return m_chosenModem; }

public slots:
    void accept() override; // Dial
    void OnAdd();
    void OnDelete();
    void OnEdit();

private:
    void AddEntry(const QString& entry);

    QTreeWidget* m_list;
    QComboBox* m_modems;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_edit;
    TellFn m_tell;
    EditEntryFn m_editEntry;
    QString m_chosenUser, m_chosenNumber, m_chosenModem;
};

// The modem to wait for a call on; OK stores it as ModemName.
class CChooseModemDlg : public QDialog
{
    Q_OBJECT
public:
    CChooseModemDlg(QWidget* owner, const std::vector<std::string>& modems);

    QComboBox* Modems() const { return m_modems; }
    QString Modem() const;

public slots:
    void accept() override;

private:
    QComboBox* m_modems;
};

// A call being made or awaited. The work (dialling or answering, then the handshake) runs
// on a thread of its own and reports its progress through show; it returns the call's
// result (0 connected). Cancel calls cancel, which must make the work return at once.
class CModemStatusDlg : public QDialog
{
    Q_OBJECT
public:
    using ShowFn = std::function<void(const QString& line, const QString& detail)>;
    using WorkFn = std::function<int(const ShowFn& show)>;

    CModemStatusDlg(QWidget* owner, const QString& text, WorkFn work, std::function<void()> cancel);
    ~CModemStatusDlg() override;

    int exec() override;
    int Result() const { return m_result; }
    QLabel* Line() const { return m_line; }
    QLabel* Detail() const { return m_detail; }

public slots:
    void reject() override;

private:
    void Finish(int result);

    QLabel* m_line;
    QLabel* m_detail;
    WorkFn m_work;
    std::function<void()> m_cancel;
    std::thread m_worker;
    int m_result = 0;
    bool m_cancelled = false;
};

// The settings value of the modem last chosen, and the phone list.
QString ReadModemName();
QStringList ReadPhoneList();

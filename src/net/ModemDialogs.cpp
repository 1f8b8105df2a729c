/*
 * Modal dialogs for dialling from a stored phone list, picking a modem to answer on, and waiting
 * while a call is set up. The phone list works on entries held in its tree widget and writes them
 * to the settings only when Dial succeeds, together with the modem name that both modem pickers
 * preselect next time. The status dialog runs the call on a worker thread, which reaches the
 * widgets only through queued calls to the dialog's thread. Each way out of that dialog joins the
 * worker before the dialog is gone.
 */
#include "net/ModemDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/Settings.h"

namespace {

const QString kPrefsKey = QString::fromLatin1(kPreferencesKey);

void FillModems(QComboBox* combo, const std::vector<std::string>& modems)
{
    const QString last = ReadModemName();
    for (const std::string& m : modems)
        combo->addItem(QString::fromStdString(m));
    const int at = combo->findText(last);
    // findText gives -1 when the remembered modem is no longer present, and the first one is taken
    // instead.
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

// "user<TAB>number", split at the first TAB.
std::pair<QString, QString> SplitEntry(const QString& entry)
{
    // "Ann<TAB>555" gives Ann and 555. An entry without a TAB is all name, with an empty number.
    const int tab = entry.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return {entry, QString()};
    return {entry.left(tab), entry.mid(tab + 1)};
}

} // namespace

QString ReadModemName()
{
    return ReadRegString(kPrefsKey, QStringLiteral("ModemName"), QString());
}

QStringList ReadPhoneList()
{
    return ReadRegMultiString(kPrefsKey, QStringLiteral("PhoneList"));
}

// --- Entry ---

CPhoneEntryDlg::CPhoneEntryDlg(QWidget* owner, const QString& title, const QString& user,
                               const QString& number, TellFn tell)
    : QDialog(owner), m_tell(std::move(tell))
{
    setWindowTitle(title);
    auto* form = new QFormLayout(this);
    m_user = new QLineEdit(user.left(20), this);
    m_user->setMaxLength(20);
    m_number = new QLineEdit(number.left(15), this);
    m_number->setMaxLength(15);
    form->addRow(QStringLiteral("User:"), m_user);
    form->addRow(QStringLiteral("Modem Number:"), m_number);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPhoneEntryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    CenterOnOwner(this, owner);
}

QString CPhoneEntryDlg::User() const
{
    return m_user->text();
}

QString CPhoneEntryDlg::Number() const
{
    return m_number->text();
}

// An empty field keeps the dialog open and puts the focus where the input is needed; the name is
// checked before the number.
void CPhoneEntryDlg::accept()
{
    if (m_user->text().isEmpty()) {
        m_tell(QStringLiteral("You must select a user name."));
        m_user->setFocus();
        return;
    }
    if (m_number->text().isEmpty()) {
        m_tell(QStringLiteral("You must select a modem number."));
        m_number->setFocus();
        return;
    }
    QDialog::accept();
}

// --- Phone list ---

CPhoneListDlg::CPhoneListDlg(QWidget* owner, const std::vector<std::string>& modems, TellFn tell)
    : QDialog(owner), m_tell(std::move(tell))
{
    setWindowTitle(QStringLiteral("Choose Modem Connection"));
    // The caller's strings are written only after OK, so a cancelled edit leaves them as they
    // were. SetEditEntry can replace this whole step.
    m_editEntry = [this](const QString& title, QString& user, QString& number) {
        CPhoneEntryDlg dlg(this, title, user, number, m_tell);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        user = dlg.User();
        number = dlg.Number();
        return true;
    };
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Number")});
    m_list->setRootIsDecorated(false);
    // Sorting is on before the entries are added, so each lands in its place. Headers that cannot
    // be clicked keep the order by name.
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
    m_list->header()->setSectionsClickable(false);
    layout->addWidget(m_list);
    for (const QString& entry : ReadPhoneList())
        AddEntry(entry);
    // Preselecting the first entry lets Dial work at once.
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CPhoneListDlg::accept);

    auto* modemRow = new QHBoxLayout;
    modemRow->addWidget(new QLabel(QStringLiteral("Modem:"), this));
    m_modems = new QComboBox(this);
    FillModems(m_modems, modems);
    modemRow->addWidget(m_modems, 1);
    layout->addLayout(modemRow);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Dial"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    // Buttons with ActionRole emit neither accepted nor rejected, so Add, Delete and Edit leave
    // the dialog open.
    m_add = buttons->addButton(QStringLiteral("Add"), QDialogButtonBox::ActionRole);
    m_delete = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
    m_edit = buttons->addButton(QStringLiteral("Edit"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPhoneListDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_add, &QPushButton::clicked, this, &CPhoneListDlg::OnAdd);
    connect(m_delete, &QPushButton::clicked, this, &CPhoneListDlg::OnDelete);
    connect(m_edit, &QPushButton::clicked, this, &CPhoneListDlg::OnEdit);
    layout->addWidget(buttons);
    CenterOnOwner(this, owner);
}

void CPhoneListDlg::AddEntry(const QString& entry)
{
    const auto [user, number] = SplitEntry(entry);
    auto* item = new QTreeWidgetItem({user, number});
    // The raw entry travels with the row. Entries, Dial and Edit read it rather than the column
    // texts, so the two must be kept in step.
    item->setData(0, Qt::UserRole, entry);
    m_list->addTopLevelItem(item);
}

QStringList CPhoneListDlg::Entries() const
{
    QStringList entries;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        entries.push_back(m_list->topLevelItem(i)->data(0, Qt::UserRole).toString());
    return entries;
}

void CPhoneListDlg::accept()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // An item can be current without being selected, so both are checked.
    if (!item || !item->isSelected()) {
        m_tell(QStringLiteral("You must select a player to connect to."));
        return;
    }
    const auto [user, number] = SplitEntry(item->data(0, Qt::UserRole).toString());
    m_chosenUser = user;
    m_chosenNumber = number;
    m_chosenModem = m_modems->currentText();
    // This is where additions, edits and deletions become lasting, before the dialog closes.
    WriteRegMultiString(kPrefsKey, QStringLiteral("PhoneList"), Entries());
    WriteRegString(kPrefsKey, QStringLiteral("ModemName"), m_chosenModem);
    QDialog::accept();
}

void CPhoneListDlg::OnAdd()
{
    QString user, number;
    if (!m_editEntry(QStringLiteral("New Modem Connection"), user, number))
        return;
    AddEntry(user + QLatin1Char('\t') + number);
}

void CPhoneListDlg::OnDelete()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        m_tell(QStringLiteral("You must select a player to delete."));
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree.
    delete item;
}

void CPhoneListDlg::OnEdit()
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (!item || !item->isSelected()) {
        m_tell(QStringLiteral("You must select a player to edit."));
        return;
    }
    // These are copies that the editor may overwrite; the row itself changes only after OK.
    auto [user, number] = SplitEntry(item->data(0, Qt::UserRole).toString());
    if (!m_editEntry(QStringLiteral("Edit Connection"), user, number))
        return;
    const QString entry = user + QLatin1Char('\t') + number;
    item->setText(0, user);
    item->setText(1, number);
    // Without this the row would show the new texts while Dial and the stored list still used the
    // old entry.
    item->setData(0, Qt::UserRole, entry);
}

// --- Choose a modem ---

CChooseModemDlg::CChooseModemDlg(QWidget* owner, const std::vector<std::string>& modems)
    : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Choose a modem"));
    auto* form = new QFormLayout(this);
    m_modems = new QComboBox(this);
    FillModems(m_modems, modems);
    form->addRow(QStringLiteral("Modem:"), m_modems);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CChooseModemDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    CenterOnOwner(this, owner);
}

QString CChooseModemDlg::Modem() const
{
    return m_modems->currentText();
}

// The choice is remembered only on OK; Cancel leaves the stored name alone.
void CChooseModemDlg::accept()
{
    WriteRegString(kPrefsKey, QStringLiteral("ModemName"), Modem());
    QDialog::accept();
}

// --- Status ---

CModemStatusDlg::CModemStatusDlg(QWidget* owner, const QString& text, WorkFn work,
                                 std::function<void()> cancel)
    : QDialog(owner), m_work(std::move(work)), m_cancel(std::move(cancel))
{
    setWindowTitle(QStringLiteral("Modem Connection Establishment"));
    auto* layout = new QVBoxLayout(this);
    m_line = new QLabel(text, this);
    // Plain text keeps any markup-like characters in the message from being rendered as rich text.
    m_line->setTextFormat(Qt::PlainText);
    m_detail = new QLabel(this);
    m_detail->setTextFormat(Qt::PlainText);
    layout->addWidget(m_line);
    layout->addWidget(m_detail);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &CModemStatusDlg::reject);
    layout->addWidget(buttons);
    setMinimumWidth(300);
    CenterOnOwner(this, owner);
}

CModemStatusDlg::~CModemStatusDlg()
{
    // Destroying a joinable std::thread would terminate the program. Cancelling first lets the
    // work return, so that the join can finish.
    if (m_worker.joinable()) {
        if (m_cancel)
            m_cancel();
        m_worker.join();
    }
}

int CModemStatusDlg::exec()
{
    m_result = 0;
    m_cancelled = false;
    // The work calls this on its own thread, but widgets may be touched only on the dialog's
    // thread, so the update is queued there. An empty line keeps the current first line, while an
    // empty detail clears the second.
    ShowFn show = [this](const QString& line, const QString& detail) {
        QMetaObject::invokeMethod(
            this,
            [this, line, detail] {
                if (!line.isEmpty())
                    m_line->setText(line);
                m_detail->setText(detail);
            },
            Qt::QueuedConnection);
    };
    // The result is posted as a queued call too. Even if the work ends before QDialog::exec starts
    // its event loop, Finish waits in the queue and closes the dialog once the loop runs.
    m_worker = std::thread([this, show] {
        const int result = m_work(show);
        QMetaObject::invokeMethod(
            this, [this, result] { Finish(result); }, Qt::QueuedConnection);
    });
    const int code = QDialog::exec();
    if (m_worker.joinable())
        m_worker.join();
    return code;
}

void CModemStatusDlg::Finish(int result)
{
    // The worker may have posted its result just before Cancel was handled. That late call must
    // not accept a dialog already rejected, so Cancel wins even over a connected call.
    if (m_cancelled)
        return;
    m_result = result;
    // Posting the result was the worker's last step, so this join is brief.
    if (m_worker.joinable())
        m_worker.join();
    QDialog::accept();
}

// After a cancel Result() still reads 0, the same as for a connected call, so callers must tell
// the two apart by the return value of exec.
void CModemStatusDlg::reject()
{
    if (m_cancelled)
        return;
    // Set before the worker is stopped, so that the result it posts while ending is ignored by
    // Finish.
    m_cancelled = true;
    // The work returns at once once its link is shut down; only then is the dialog gone.
    if (m_cancel)
        m_cancel();
    // This blocks the dialog's thread until the work returns, which is why the cancel callback has
    // to end the work promptly. The work must not itself wait for the dialog's thread, or neither
    // would go on.
    if (m_worker.joinable())
        m_worker.join();
    QDialog::reject();
}

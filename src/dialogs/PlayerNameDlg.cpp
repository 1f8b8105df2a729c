#include "dialogs/PlayerNameDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Preferences.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "platform/Settings.h"

CPlayerNameDlg::CPlayerNameDlg(QWidget* parent, const QString& currentName) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose Player Name"));
    auto* layout = new QVBoxLayout(this);
    auto* prompt = new QLabel(
        QStringLiteral(
            "Enter your name or nickname that you would like to be called while playing."),
        this);
    prompt->setWordWrap(true);
    layout->addWidget(prompt);

    m_names = new QComboBox(this);
    m_names->setObjectName(QStringLiteral("names"));
    m_names->setEditable(true);
    m_names->setInsertPolicy(QComboBox::NoInsert);
    const int count = CountRosterPlayers();
    for (int i = 0; i < count; ++i) {
        int id = -1;
        QString name;
        GetRosterPlayer(i, id, name);
        if (id >= 0)
            m_names->addItem(name);
    }
    m_names->lineEdit()->setMaxLength(16);
    m_names->setEditText(currentName);
    layout->addWidget(m_names);

    m_doNotDisplay = new QCheckBox(QStringLiteral("Do not display on startup."), this);
    const uint32_t futureSelect =
        ReadRegDword(QString::fromLatin1(kPreferencesKey), QStringLiteral("FutureSelect"), 1);
    m_doNotDisplay->setChecked(futureSelect == 0);
    layout->addWidget(m_doNotDisplay);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPlayerNameDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPlayerNameDlg::reject);
    layout->addWidget(buttons);
    setFixedWidth(340);
    m_names->setFocus();
    m_names->lineEdit()->selectAll();
}

void CPlayerNameDlg::accept()
{
    const QString text = m_names->currentText().left(39);
    if (text.isEmpty()) {
        ShowMessageBox(QStringLiteral("You must enter a name."));
        return;
    }
    m_name = text;
    SaveFutureSelect(!m_doNotDisplay->isChecked());
    QDialog::accept();
}

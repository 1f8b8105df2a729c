#include "dialogs/PlayerNameDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <utility>

#include "app/Preferences.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "platform/Settings.h"

namespace {

constexpr int kTypedNameLimit = 16;

// Limits what the player types, not what is put there: a stored or picked name longer
// than the limit is shown whole and may be shortened, but typing never lengthens a text
// past the limit (or past a longer name already there); a paste is cut to fit. The line
// edit runs its validator on every change, set or typed, so the stored names are let
// through by their text (in any case: the inline completion keeps the typed letters).
// A long text that is no stored name must be one shortened from the last stored name
// shown: the completion's own letters never count as room for typing.
class CTypedLengthValidator : public QValidator
{
public:
    CTypedLengthValidator(QLineEdit* edit, QStringList stored)
        : QValidator(edit), m_stored(std::move(stored))
    {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_previous = static_cast<int>(text.size()); });
    }

    State validate(QString& input, int& pos) const override
    {
        if (Fits(input))
            return Acceptable;
        // The typed characters end at the cursor.
        const int excess = static_cast<int>(input.size()) - std::max(kTypedNameLimit, m_previous);
        if (excess > 0) {
            const int from = std::max(0, pos - excess);
            input.remove(from, excess);
            pos = from;
        }
        return Fits(input) ? Acceptable : Invalid;
    }

private:
    bool Fits(const QString& input) const
    {
        if (input.size() <= kTypedNameLimit)
            return true;
        if (m_stored.contains(input, Qt::CaseInsensitive)) {
            m_base = input;
            return true;
        }
        return Shortened(input, m_base);
    }

    // Whether text is base with some characters taken out.
    static bool Shortened(const QString& text, const QString& base)
    {
        qsizetype at = 0;
        for (const QChar c : text) {
            while (at < base.size() && base[at].toCaseFolded() != c.toCaseFolded())
                ++at;
            if (at == base.size())
                return false;
            ++at;
        }
        return true;
    }

    QStringList m_stored;
    mutable QString m_base;
    int m_previous = 0;
};

} // namespace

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
    QStringList stored{currentName};
    const int count = CountRosterPlayers();
    for (int i = 0; i < count; ++i) {
        int id = -1;
        QString name;
        GetRosterPlayer(i, id, name);
        if (id >= 0) {
            m_names->addItem(name);
            stored << name;
        }
    }
    m_names->lineEdit()->setValidator(
        new CTypedLengthValidator(m_names->lineEdit(), std::move(stored)));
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

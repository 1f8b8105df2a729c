/*
 * Builds the settings dialog from the values passed in and copies the controls back into the
 * members only on OK. Cancel goes to reject, so the members keep their starting values. Mode
 * buttons are stored by mode and song boxes by table entry, which lets the loops use those values
 * directly as indexes.
 */
#include "characters/MusicSettingsDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString Id(int id)
{
    return QString::number(id);
}

} // namespace

CMusicSettingsDlg::CMusicSettingsDlg(QWidget* parent, int mode, const int songFlags[kSongCount],
                                     int waveTable)
    : QDialog(parent), m_mode(mode), m_waveTable(waveTable)
{
    setWindowTitle(QStringLiteral("Music Settings"));
    for (int i = 1; i < kSongCount; ++i)
        m_songFlags[i] = songFlags[i];

    auto* layout = new QVBoxLayout(this);
    // Radio buttons with the same parent exclude one another by default. The mode buttons and the
    // Yes/No pair share the dialog as parent, so each set needs its own group.
    auto* modes = new QButtonGroup(this);
    // Listed in display order, while the mode field picks the slot: the third row fills
    // m_modeButtons[3] and the fourth fills m_modeButtons[0]. Each mode must appear once, because
    // accept reads the four slots without a null check.
    const struct
    {
        int id;
        int mode;
        const char* text;
    } radios[] = {
        {1097, MUSIC_PER_GAME, "Enabled, Different song for each game."},
        {1098, MUSIC_LOOP_SELECTED, "Enabled, Loop through selected songs."},
        {1100, MUSIC_EVENTS_ONLY, "Event Music Only"},
        {1099, MUSIC_OFF, "Disabled"},
    };
    for (const auto& r : radios) {
        auto* button = new QRadioButton(QString::fromUtf8(r.text), this);
        button->setObjectName(Id(r.id));
        modes->addButton(button);
        layout->addWidget(button);
        m_modeButtons[r.mode] = button;
    }

    auto* group = new QGroupBox(QStringLiteral("Selected Songs"), this);
    auto* grid = new QGridLayout(group);
    // The order must follow the song table, since row i becomes entry i + 1: "Pop 2" at i = 2 is
    // entry 3. The ids play no part in this.
    const struct
    {
        int id;
        const char* text;
    } songs[kSongCount - 1] = {
        {1105, "Classical"}, {1106, "Pop 1"},  {1113, "Pop 2"},  {1108, "Ragtime 1"},
        {1109, "Ragtime 2"}, {1107, "Jazz 1"}, {1114, "Jazz 2"}, {1115, "Latin"},
        {1116, "Funk 1"},    {1117, "Funk 2"},
    };
    for (int i = 0; i < kSongCount - 1; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(songs[i].text), group);
        box->setObjectName(Id(songs[i].id));
        // Fills five rows column by column: i = 7 lands in row 2 of column 1.
        grid->addWidget(box, i % 5, i / 5);
        m_songBoxes[i + 1] = box;
    }
    layout->addWidget(group);

    auto* waveRow = new QHBoxLayout;
    waveRow->addWidget(new QLabel(QStringLiteral("Use wave table optimized music?"), this));
    auto* waveGroup = new QButtonGroup(this);
    m_yes = new QRadioButton(QStringLiteral("Yes"), this);
    m_yes->setObjectName(Id(1118));
    m_no = new QRadioButton(QStringLiteral("No"), this);
    m_no->setObjectName(Id(1119));
    waveGroup->addButton(m_yes);
    waveGroup->addButton(m_no);
    waveRow->addWidget(m_yes);
    waveRow->addWidget(m_no);
    layout->addLayout(waveRow);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(buttons);

    // Initial state.
    if (IsValidMusicMode(m_mode))
        m_modeButtons[m_mode]->setChecked(true);
    for (int i = 1; i < kSongCount; ++i)
        m_songBoxes[i]->setChecked(m_songFlags[i] != 0);
    (m_waveTable ? m_yes : m_no)->setChecked(true);
    // Done last, because the size hint depends on the controls already in the layout.
    setFixedSize(sizeHint());
}

void CMusicSettingsDlg::accept()
{
    // Stays off if no mode button is checked, which can happen when the constructor was given an
    // invalid mode.
    m_mode = MUSIC_OFF;
    for (int mode = 0; mode < 4; ++mode)
        if (m_modeButtons[mode]->isChecked())
            m_mode = mode;
    for (int i = 1; i < kSongCount; ++i)
        m_songFlags[i] = m_songBoxes[i]->isChecked() ? 1 : 0;
    m_waveTable = m_yes->isChecked() ? 1 : 0;
    // Ends the dialog with the accepted result, so the members must be up to date before this
    // call.
    QDialog::accept();
}

void CMusicSettingsDlg::GetSongFlags(int flags[kSongCount]) const
{
    // Starts at 1, so the caller's flags[0] is left untouched.
    for (int i = 1; i < kSongCount; ++i)
        flags[i] = m_songFlags[i];
}

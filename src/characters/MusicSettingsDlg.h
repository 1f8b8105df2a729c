#pragma once

#include <QDialog>

#include "characters/MusicSelection.h"

class QAbstractButton;
class QCheckBox;
class QRadioButton;

// "Music Settings": the music mode, the songs of the loop and the wave-table choice. The
// caller runs it modally and after OK reads m_mode, GetSongFlags and GetWaveTable. Each
// control is named by its number (1097 ... 1119) for tests.
class CMusicSettingsDlg : public QDialog
{
    Q_OBJECT
public:
    CMusicSettingsDlg(QWidget* parent, int mode, const int songFlags[kSongCount], int waveTable);

    void GetSongFlags(int flags[kSongCount]) const;
    int GetWaveTable() const { return m_waveTable; }

    int m_mode = 0;

    void accept() override;

private:
    int m_songFlags[kSongCount] = {};
    int m_waveTable = 0;
    QRadioButton* m_modeButtons[4] = {}; // by mode
    QCheckBox* m_songBoxes[kSongCount] = {};
    QRadioButton* m_yes = nullptr;
    QRadioButton* m_no = nullptr;
};

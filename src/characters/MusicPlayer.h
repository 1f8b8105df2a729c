#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "cards/Random.h"
#include "characters/MidiSequencer.h"
#include "characters/MusicSelection.h"

// The background music: the title theme, a game's song (its own or a random selected one)
// and the winning and losing tunes, played from the music folder one at a time. Without a
// sequencer nothing is opened or played and nothing is reported.
//
// How the frame uses it: create one at start-up, SetMode / SetWaveTable / SetSongFlags from
// the preferences, DetectSequencer() once, SetMusicFolder(g_musicFolder); PlaySong(game
// kind) (0 the theme) after Stop(); Stop() at exit. The end of a tune is handled here.
class CMusicPlayer : public QObject
{
    Q_OBJECT
public:
    // sequencer: null uses fluidsynth on the sound output.
    explicit CMusicPlayer(QObject* parent = nullptr,
                          std::unique_ptr<IMidiSequencer> sequencer = nullptr);
    ~CMusicPlayer() override;

    // 0 when the sequencer is available, -1 when not.
    int DetectSequencer();
    bool SequencerAvailable() const { return m_available; }
    void SetMusicFolder(const QString& folder) { m_folder = folder; }

    // Each returns 0, or the sequencer's error when the file cannot be played.
    int PlaySong(int index); // 0 the theme, 1..10 the game kind
    int PlayWinTune(int n);  // 1..3
    int PlayLoseTune(int n);
    void Stop();
    // What follows a tune that played to its end.
    void OnSongEnded();

    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void SetWaveTable(bool gm) { m_waveTable = gm; }
    bool GetWaveTable() const { return m_waveTable; }
    void SetSongFlags(const int flags[kSongCount]);
    void GetSongFlags(int flags[kSongCount]) const;

    // How long after DetectSequencer the synthesizer starts getting ready (tests: 0).
    void SetPrepareDelay(int ms) { m_prepareDelayMs = ms; }

    // For tests.
    QString CurrentFile() const { return m_currentFile; }
    bool SongPlaying() const { return m_songPlaying; }
    CRandom& Random() { return m_random; }

private:
    int Start(const QString& file, bool waitCursor);
    void OnTuneEnded(quint64 generation);

    std::unique_ptr<IMidiSequencer> m_sequencer;
    bool m_waveTable = false;
    bool m_available = false;
    int m_mode = MUSIC_LOOP_SELECTED;
    int m_flags[kSongCount] = {};
    bool m_songPlaying = false;
    QString m_folder;
    QString m_currentFile;
    // Counts the tunes started; the end of an earlier one is ignored.
    quint64 m_generation = 0;
    int m_prepareDelayMs = 250;
    CRandom m_random;
};

#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;

// The MIDI sequencer behind the music player: a synthesizer with a General MIDI SoundFont
// playing one file at a time on the sound output.
class IMidiSequencer
{
public:
    virtual ~IMidiSequencer() = default;
    // Makes the sequencer ready; false when it is not available (no SoundFont, no sound
    // output). Asked once.
    virtual bool Open() = 0;
    // Plays a MIDI file from its start, after stopping what played before. `ended` is
    // called once on the user-interface thread when the file played to its end (never
    // after Stop or another Play). 0, or nonzero when the file cannot be played.
    virtual int Play(const QString& path, std::function<void()> ended) = 0;
    virtual void Stop() = 0;
};

// The SoundFont of the system's General MIDI set, or empty when none is installed.
QString FindSoundFont();

// True when the file starts like a standard MIDI file.
bool LooksLikeMidiFile(const QString& path);

// libfluidsynth on its own audio driver.
class CFluidSequencer : public QObject, public IMidiSequencer
{
    Q_OBJECT
public:
    // soundFont: the file to load; empty means FindSoundFont().
    explicit CFluidSequencer(QString soundFont = {});
    ~CFluidSequencer() override;

    bool Open() override;
    int Play(const QString& path, std::function<void()> ended) override;
    void Stop() override;

private:
    void Poll();
    void Close();

    struct Fluid;
    std::unique_ptr<Fluid> m_fluid;
    QString m_soundFont;
    QTimer* m_poll = nullptr;
    std::function<void()> m_ended;
};

// Renders a MIDI file, or its first maxSeconds, through fluidsynth's file renderer into a
// 16-bit WAVE file (tests and checks of the generated songs). False when anything fails.
bool RenderMidiToWave(const QString& midiPath, const QString& soundFont, const QString& wavePath,
                      int maxSeconds = 600);

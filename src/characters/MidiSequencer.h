#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

class QTimer;

// The MIDI sequencer behind the music player: a synthesizer with a General MIDI SoundFont
// playing one file at a time on the sound output.
class IMidiSequencer
{
public:
    virtual ~IMidiSequencer() = default;
    // Says whether the sequencer can be used at all (no SoundFont: no); cheap, asked once.
    virtual bool Open() = 0;
    // Starts getting ready for the first Play in the background (music is on).
    virtual void Prepare() {}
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

struct _fluid_hashtable_t;
struct _fluid_synth_t;

// Where the synthesizer's samples go: fluidsynth's audio driver on the sound output.
class ISynthOutput
{
public:
    virtual ~ISynthOutput() = default;
    // False when there is no sound output.
    virtual bool Open(_fluid_hashtable_t* settings, _fluid_synth_t* synth) = 0;
    virtual void Close() = 0;
};

// libfluidsynth. The SoundFont is loaded on first use or by Prepare (on a worker that ends
// when it is loaded); the audio driver is open only while a tune plays, so a program with
// its music off has no audio thread rendering silence.
class CFluidSequencer : public QObject, public IMidiSequencer
{
    Q_OBJECT
public:
    // soundFont: the file to load; empty means FindSoundFont(). output: null is the sound
    // output.
    explicit CFluidSequencer(QString soundFont = {}, std::unique_ptr<ISynthOutput> output = {});
    ~CFluidSequencer() override;

    bool Open() override;
    void Prepare() override;
    int Play(const QString& path, std::function<void()> ended) override;
    void Stop() override;

    // How long the output stays open after a tune stopped or ended, so that a tune that
    // follows at once does not reopen it.
    void SetCloseDelay(int ms) { m_closeDelayMs = ms; }
    // For tests.
    bool OutputOpen() const { return m_outputOpen; }
    bool SynthLoaded() const;

private:
    void Poll();
    void StopPlayer();
    void ScheduleClose();
    void CloseOutput();
    bool EnsureSynth();
    void Close();

    struct Fluid;
    std::unique_ptr<Fluid> m_fluid;
    std::thread m_loader;
    QString m_soundFont;
    std::unique_ptr<ISynthOutput> m_output;
    bool m_outputOpen = false;
    bool m_outputFailed = false;
    int m_closeDelayMs = 2000;
    QTimer* m_poll = nullptr;
    QTimer* m_close = nullptr;
    std::function<void()> m_ended;
};

// Renders a MIDI file, or its first maxSeconds, through fluidsynth's file renderer into a
// 16-bit WAVE file (tests and checks of the generated songs). False when anything fails.
bool RenderMidiToWave(const QString& midiPath, const QString& soundFont, const QString& wavePath,
                      int maxSeconds = 600);

/*
 * Plays MIDI files through fluidsynth, which is loaded at run time, and can render one to a WAVE
 * file. Prepare loads the SoundFont on a worker; Play joins that worker, opens the output if
 * needed and starts a player, which a timer then polls until it is done. After a tune the output
 * stays open for the close delay, so the next one can take it over. Until the worker is joined,
 * the contents of m_fluid belong to it alone. RenderMidiToWave uses a synthesizer of its own and
 * shares only the loaded library.
 */
#include "characters/MidiSequencer.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <dlfcn.h>
#include <fluidsynth.h>

#include "characters/SoundOutput.h"

namespace {

// libfluidsynth and the fifty libraries it pulls in are loaded when the music first needs
// them, on the worker that loads the SoundFont, not by the dynamic loader at every start.
#define VANTRELL_FLUID_FUNCTIONS(X)                                                                \
    X(new_fluid_settings)                                                                          \
    X(delete_fluid_settings)                                                                       \
    X(fluid_settings_setstr)                                                                       \
    X(fluid_settings_setint)                                                                       \
    X(fluid_settings_getnum)                                                                       \
    X(fluid_settings_getint)                                                                       \
    X(new_fluid_synth)                                                                             \
    X(delete_fluid_synth)                                                                          \
    X(fluid_synth_sfload)                                                                          \
    X(fluid_synth_all_sounds_off)                                                                  \
    X(fluid_synth_system_reset)                                                                    \
    X(new_fluid_audio_driver)                                                                      \
    X(delete_fluid_audio_driver)                                                                   \
    X(new_fluid_player)                                                                            \
    X(delete_fluid_player)                                                                         \
    X(fluid_player_add)                                                                            \
    X(fluid_player_play)                                                                           \
    X(fluid_player_stop)                                                                           \
    X(fluid_player_join)                                                                           \
    X(fluid_player_get_status)                                                                     \
    X(new_fluid_file_renderer)                                                                     \
    X(delete_fluid_file_renderer)                                                                  \
    X(fluid_file_renderer_process_block)                                                           \
    X(fluid_set_log_function)

// One pointer for each name in the list above, typed from the fluidsynth header. A function added
// to the list is declared here and looked up in LoadFluid without further changes.
struct FluidApi
{
#define VANTRELL_FLUID_MEMBER(name) decltype(&::name) name = nullptr;
    VANTRELL_FLUID_FUNCTIONS(VANTRELL_FLUID_MEMBER)
#undef VANTRELL_FLUID_MEMBER
};

void QuietFluidLog(int, const char*, void*)
{
}

// The static initializer runs once even when the worker and the user-interface thread arrive
// together. A failure is kept as well: later calls return null without trying again.
const FluidApi* LoadFluid()
{
    static const FluidApi* const api = []() -> const FluidApi* {
        // RTLD_NOW makes unresolved symbols show up here instead of at a later call. The handle is
        // not closed, since the function pointers are used until the program ends.
        void* lib = dlopen("libfluidsynth.so.3", RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            return nullptr;
        // Static because the returned pointer outlives this lambda.
        static FluidApi loaded;
        bool complete = true;
// One missing function makes the whole library count as absent, so callers need not test single
// pointers.
#define VANTRELL_FLUID_LOOKUP(name)                                                                \
    loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(lib, #name));                      \
    complete = complete && loaded.name;
        VANTRELL_FLUID_FUNCTIONS(VANTRELL_FLUID_LOOKUP)
#undef VANTRELL_FLUID_LOOKUP
        if (!complete)
            return nullptr;
        // fluidsynth reports a missing sound output as errors; here that only means
        // silence. So does ALSA, which came in with it.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            loaded.fluid_set_log_function(level, &QuietFluidLog, nullptr);
        QuietAlsa();
        return &loaded;
    }();
    return api;
}

// Only called where LoadFluid() succeeded.
const FluidApi* Fl()
{
    return LoadFluid();
}

} // namespace

QString FindSoundFont()
{
    const char* const candidates[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    };
    // The order is the preference; the first readable file wins. The canonical path has its
    // symbolic links resolved, so it names the real file.
    for (const char* path : candidates) {
        const QFileInfo info(QString::fromUtf8(path));
        if (info.isFile() && info.isReadable())
            return info.canonicalFilePath();
    }
    return {};
}

bool LooksLikeMidiFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first four bytes are checked; a shorter file compares unequal.
    return file.read(4) == "MThd";
}

// Keeps the fluidsynth types out of the header. These are plain owning pointers that Close
// releases: first the player, then the synthesizer, and last the settings it was made from.
struct CFluidSequencer::Fluid
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    // Also set when the library or the synthesizer could not be had. The loader writes it, so it
    // may be read only after the join.
    bool failed = false; // the SoundFont did not load
};

namespace {

class CFluidDriverOutput : public ISynthOutput
{
public:
    ~CFluidDriverOutput() override { Close(); }
    bool Open(fluid_settings_t* settings, fluid_synth_t* synth) override
    {
        if (m_driver)
            return true;
        // A sound server first, then the system's default device.
        for (const char* driver : {"pulseaudio", "alsa"}) {
            // A fluidsynth built without this driver can refuse its name; the next one is then
            // tried.
            if (Fl()->fluid_settings_setstr(settings, "audio.driver", driver) != FLUID_OK)
                continue;
            m_driver = Fl()->new_fluid_audio_driver(settings, synth);
            if (m_driver)
                return true;
        }
        return false;
    }
    void Close() override
    {
        // The driver pulls samples from the synthesizer on its own thread, so it has to go before
        // the synthesizer does.
        if (m_driver)
            Fl()->delete_fluid_audio_driver(m_driver);
        m_driver = nullptr;
    }

private:
    fluid_audio_driver_t* m_driver = nullptr;
};

} // namespace

CFluidSequencer::CFluidSequencer(QString soundFont, std::unique_ptr<ISynthOutput> output)
    : m_soundFont(std::move(soundFont)), m_output(std::move(output))
{
    if (!m_output)
        m_output = std::make_unique<CFluidDriverOutput>();
    m_poll = new QTimer(this);
    // The end of a tune is noticed up to about 100 ms late, but on this object's thread, so the
    // ended callback does not run on the audio thread.
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &CFluidSequencer::Poll);
    m_close = new QTimer(this);
    m_close->setSingleShot(true);
    connect(m_close, &QTimer::timeout, this, &CFluidSequencer::CloseOutput);
}

CFluidSequencer::~CFluidSequencer()
{
    // Joins the loader too; destroying a std::thread that is still joinable would end the program.
    Close();
}

bool CFluidSequencer::Open()
{
    if (m_soundFont.isEmpty())
        m_soundFont = FindSoundFont();
    // Only looks for the file. The slow loading is left to Prepare.
    return !m_soundFont.isEmpty() && QFileInfo(m_soundFont).isFile();
}

void CFluidSequencer::Prepare()
{
    // An existing m_fluid stops a second load, even when the first one failed. Open is called here
    // so that m_soundFont is filled in before the worker copies it.
    if (m_fluid || m_loader.joinable() || !Open())
        return;
    m_fluid = std::make_unique<Fluid>();
    // Loading the SoundFont is the slow part; nothing touches m_fluid until the loader is
    // joined in EnsureSynth.
    m_loader = std::thread([fluid = m_fluid.get(), file = m_soundFont.toStdString()] {
        // The worker gets a plain pointer and its own copy of the path, not this. m_fluid must
        // therefore not be reset before the join, which Close sees to.
        if (!LoadFluid()) {
            fluid->failed = true;
            return;
        }
        fluid->settings = Fl()->new_fluid_settings();
        if (fluid->settings)
            fluid->synth = Fl()->new_fluid_synth(fluid->settings);
        // Without a synthesizer the font is not loaded at all. The final 1 has the channels take
        // their instruments from the new font.
        fluid->failed = !fluid->synth ||
                        Fl()->fluid_synth_sfload(fluid->synth, file.c_str(), 1) == FLUID_FAILED;
    });
}

bool CFluidSequencer::EnsureSynth()
{
    if (!m_fluid)
        Prepare();
    // Waits for as long as the font is still loading, so a Play soon after Prepare can block. The
    // join also makes the worker's writes visible to this thread.
    if (m_loader.joinable())
        m_loader.join();
    return m_fluid && !m_fluid->failed;
}

bool CFluidSequencer::SynthLoaded() const
{
    // A loader that has finished but is not yet joined still counts as loading. The joinable test
    // must stay ahead of the read of failed.
    return m_fluid && !m_loader.joinable() && !m_fluid->failed;
}

int CFluidSequencer::Play(const QString& path, std::function<void()> ended)
{
    // Comes before every check, so even a Play that fails ends the previous tune and drops its
    // callback.
    StopPlayer();
    if (!LooksLikeMidiFile(path))
        return 1;
    // A machine without a sound output stays silent; it is not asked again each tune.
    if (m_outputFailed || !EnsureSynth())
        return -1;
    // Cancels a close still pending from the last tune, which would otherwise cut off this one.
    m_close->stop();
    if (!m_outputOpen) {
        if (!m_output->Open(m_fluid->settings, m_fluid->synth)) {
            NoteNoSoundOutput();
            m_outputFailed = true;
            Close(); // the SoundFont is of no use without an output
            return -1;
        }
        m_outputOpen = true;
    }
    fluid_player_t* player = Fl()->new_fluid_player(m_fluid->synth);
    if (!player) {
        ScheduleClose();
        return -1;
    }
    if (Fl()->fluid_player_add(player, path.toUtf8().constData()) != FLUID_OK ||
        Fl()->fluid_player_play(player) != FLUID_OK) {
        // The player is not in m_fluid yet, so StopPlayer would not find it and it is deleted
        // here. The close timer was stopped above and has to be started again.
        Fl()->delete_fluid_player(player);
        ScheduleClose();
        return 2;
    }
    m_fluid->player = player;
    m_ended = std::move(ended);
    m_poll->start();
    return 0;
}

void CFluidSequencer::Poll()
{
    // The finished player is kept until the next StopPlayer; this branch ends polling when there
    // is none.
    if (!m_fluid || !m_fluid->player) {
        m_poll->stop();
        return;
    }
    if (Fl()->fluid_player_get_status(m_fluid->player) != FLUID_PLAYER_DONE)
        return;
    m_poll->stop();
    // Whatever follows the tune starts through Play, which keeps the output open.
    ScheduleClose();
    // Moved out before the call, because ended may call Play, which clears and refills m_ended
    // while the old function is still running.
    std::function<void()> ended = std::move(m_ended);
    m_ended = nullptr;
    if (ended)
        ended();
}

void CFluidSequencer::StopPlayer()
{
    m_poll->stop();
    // Dropped before anything else, so a stopped tune does not report its end.
    m_ended = nullptr;
    if (!m_fluid || !m_fluid->player)
        return;
    // Stop only asks the player to end; join waits until it has, and only then may it be deleted.
    Fl()->fluid_player_stop(m_fluid->player);
    Fl()->fluid_player_join(m_fluid->player);
    Fl()->delete_fluid_player(m_fluid->player);
    m_fluid->player = nullptr;
    // Silences notes still held, on all channels (-1). The reset then clears programs and
    // controllers, so the next file does not inherit them.
    Fl()->fluid_synth_all_sounds_off(m_fluid->synth, -1);
    Fl()->fluid_synth_system_reset(m_fluid->synth);
}

void CFluidSequencer::Stop()
{
    StopPlayer();
    ScheduleClose();
}

void CFluidSequencer::ScheduleClose()
{
    if (!m_outputOpen)
        return;
    // A delay of zero or less closes at once. Otherwise start restarts a running timer, so the
    // full delay counts from the latest stop.
    if (m_closeDelayMs <= 0)
        CloseOutput();
    else
        m_close->start(m_closeDelayMs);
}

void CFluidSequencer::CloseOutput()
{
    // Close can come here directly while the timer is still running.
    m_close->stop();
    if (!m_outputOpen)
        return;
    m_output->Close();
    m_outputOpen = false;
}

// The order matters: the loader may still be writing m_fluid, and player and output both use the
// synthesizer, so they go before it. A second call finds nothing left to do.
void CFluidSequencer::Close()
{
    if (m_loader.joinable())
        m_loader.join();
    StopPlayer();
    CloseOutput();
    if (!m_fluid)
        return;
    // If the library did not load, Fl() is null, but so are both pointers, and these tests keep it
    // from being used.
    if (m_fluid->synth)
        Fl()->delete_fluid_synth(m_fluid->synth);
    if (m_fluid->settings)
        Fl()->delete_fluid_settings(m_fluid->settings);
    m_fluid.reset();
}

bool RenderMidiToWave(const QString& midiPath, const QString& soundFont, const QString& wavePath,
                      int maxSeconds)
{
    if (!LooksLikeMidiFile(midiPath) || !QFileInfo(soundFont).isFile())
        return false;
    if (!LoadFluid())
        return false;
    fluid_settings_t* settings = Fl()->new_fluid_settings();
    if (!settings)
        return false;
    // The settings are filled in before the synthesizer and the renderer are made from them.
    Fl()->fluid_settings_setstr(settings, "audio.file.name", wavePath.toUtf8().constData());
    Fl()->fluid_settings_setstr(settings, "audio.file.type", "wav");
    Fl()->fluid_settings_setstr(settings, "audio.file.format", "s16");
    // Ties the player's time to the samples rendered instead of the clock, so a song can render
    // faster than it plays.
    Fl()->fluid_settings_setstr(settings, "player.timing-source", "sample");
    Fl()->fluid_settings_setint(settings, "synth.lock-memory", 0);
    bool ok = false;
    fluid_synth_t* synth = Fl()->new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    fluid_file_renderer_t* renderer = nullptr;
    if (synth &&
        Fl()->fluid_synth_sfload(synth, soundFont.toUtf8().constData(), 1) != FLUID_FAILED) {
        player = Fl()->new_fluid_player(synth);
        if (player && Fl()->fluid_player_add(player, midiPath.toUtf8().constData()) == FLUID_OK &&
            Fl()->fluid_player_play(player) == FLUID_OK)
            renderer = Fl()->new_fluid_file_renderer(synth);
    }
    if (renderer) {
        // Both values are defaults that stand if fluidsynth does not supply its own.
        double rate = 44100;
        Fl()->fluid_settings_getnum(settings, "synth.sample-rate", &rate);
        int period = 64;
        Fl()->fluid_settings_getint(settings, "audio.period-size", &period);
        // At 44100 Hz, 64 samples a block and 600 seconds this gives 413437 blocks. Reaching the
        // limit is no failure; the file then holds just the start of the song.
        const long maxBlocks = static_cast<long>(rate * maxSeconds / std::max(period, 1));
        long blocks = 0;
        ok = true;
        while (Fl()->fluid_player_get_status(player) == FLUID_PLAYER_PLAYING &&
               blocks < maxBlocks) {
            if (Fl()->fluid_file_renderer_process_block(renderer) != FLUID_OK) {
                ok = false;
                break;
            }
            ++blocks;
        }
        // A song that ends before its first block counts as failed.
        ok = ok && blocks > 0;
        Fl()->delete_fluid_file_renderer(renderer);
    }
    // From here on every outcome runs through the same cleanup, with the renderer already gone,
    // then the player, the synthesizer and the settings.
    if (player) {
        Fl()->fluid_player_stop(player);
        Fl()->fluid_player_join(player);
        Fl()->delete_fluid_player(player);
    }
    if (synth)
        Fl()->delete_fluid_synth(synth);
    Fl()->delete_fluid_settings(settings);
    return ok;
}

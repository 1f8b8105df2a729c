#include "characters/MidiSequencer.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <fluidsynth.h>

namespace {

// fluidsynth reports a missing sound output as errors; here that only means silence.
void QuietLog(int, const char*, void*)
{
}

void SilenceFluidLog()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, &QuietLog, nullptr);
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
    return file.read(4) == "MThd";
}

struct CFluidSequencer::Fluid
{
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_player_t* player = nullptr;
};

CFluidSequencer::CFluidSequencer(QString soundFont) : m_soundFont(std::move(soundFont))
{
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &CFluidSequencer::Poll);
}

CFluidSequencer::~CFluidSequencer()
{
    Close();
}

bool CFluidSequencer::Open()
{
    if (m_fluid)
        return true;
    SilenceFluidLog();
    const QString soundFont = m_soundFont.isEmpty() ? FindSoundFont() : m_soundFont;
    if (soundFont.isEmpty() || !QFileInfo(soundFont).isFile())
        return false;
    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (!fluid->settings)
        return false;
    fluid->synth = new_fluid_synth(fluid->settings);
    if (!fluid->synth ||
        fluid_synth_sfload(fluid->synth, soundFont.toUtf8().constData(), 1) == FLUID_FAILED) {
        if (fluid->synth)
            delete_fluid_synth(fluid->synth);
        delete_fluid_settings(fluid->settings);
        return false;
    }
    // A sound server first, then the system's default device.
    for (const char* driver : {"pulseaudio", "alsa"}) {
        if (fluid_settings_setstr(fluid->settings, "audio.driver", driver) != FLUID_OK)
            continue;
        fluid->driver = new_fluid_audio_driver(fluid->settings, fluid->synth);
        if (fluid->driver)
            break;
    }
    if (!fluid->driver) {
        delete_fluid_synth(fluid->synth);
        delete_fluid_settings(fluid->settings);
        return false;
    }
    m_fluid = std::move(fluid);
    return true;
}

int CFluidSequencer::Play(const QString& path, std::function<void()> ended)
{
    Stop();
    if (!m_fluid)
        return -1;
    if (!LooksLikeMidiFile(path))
        return 1;
    fluid_player_t* player = new_fluid_player(m_fluid->synth);
    if (!player)
        return -1;
    if (fluid_player_add(player, path.toUtf8().constData()) != FLUID_OK ||
        fluid_player_play(player) != FLUID_OK) {
        delete_fluid_player(player);
        return 2;
    }
    m_fluid->player = player;
    m_ended = std::move(ended);
    m_poll->start();
    return 0;
}

void CFluidSequencer::Poll()
{
    if (!m_fluid || !m_fluid->player) {
        m_poll->stop();
        return;
    }
    if (fluid_player_get_status(m_fluid->player) != FLUID_PLAYER_DONE)
        return;
    m_poll->stop();
    std::function<void()> ended = std::move(m_ended);
    m_ended = nullptr;
    if (ended)
        ended();
}

void CFluidSequencer::Stop()
{
    m_poll->stop();
    m_ended = nullptr;
    if (!m_fluid || !m_fluid->player)
        return;
    fluid_player_stop(m_fluid->player);
    fluid_player_join(m_fluid->player);
    delete_fluid_player(m_fluid->player);
    m_fluid->player = nullptr;
    fluid_synth_all_sounds_off(m_fluid->synth, -1);
    fluid_synth_system_reset(m_fluid->synth);
}

void CFluidSequencer::Close()
{
    Stop();
    if (!m_fluid)
        return;
    delete_fluid_audio_driver(m_fluid->driver);
    delete_fluid_synth(m_fluid->synth);
    delete_fluid_settings(m_fluid->settings);
    m_fluid.reset();
}

bool RenderMidiToWave(const QString& midiPath, const QString& soundFont, const QString& wavePath,
                      int maxSeconds)
{
    if (!LooksLikeMidiFile(midiPath) || !QFileInfo(soundFont).isFile())
        return false;
    SilenceFluidLog();
    fluid_settings_t* settings = new_fluid_settings();
    if (!settings)
        return false;
    fluid_settings_setstr(settings, "audio.file.name", wavePath.toUtf8().constData());
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    fluid_settings_setstr(settings, "audio.file.format", "s16");
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    bool ok = false;
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    fluid_file_renderer_t* renderer = nullptr;
    if (synth && fluid_synth_sfload(synth, soundFont.toUtf8().constData(), 1) != FLUID_FAILED) {
        player = new_fluid_player(synth);
        if (player && fluid_player_add(player, midiPath.toUtf8().constData()) == FLUID_OK &&
            fluid_player_play(player) == FLUID_OK)
            renderer = new_fluid_file_renderer(synth);
    }
    if (renderer) {
        double rate = 44100;
        fluid_settings_getnum(settings, "synth.sample-rate", &rate);
        int period = 64;
        fluid_settings_getint(settings, "audio.period-size", &period);
        const long maxBlocks = static_cast<long>(rate * maxSeconds / std::max(period, 1));
        long blocks = 0;
        ok = true;
        while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && blocks < maxBlocks) {
            if (fluid_file_renderer_process_block(renderer) != FLUID_OK) {
                ok = false;
                break;
            }
            ++blocks;
        }
        ok = ok && blocks > 0;
        delete_fluid_file_renderer(renderer);
    }
    if (player) {
        fluid_player_stop(player);
        fluid_player_join(player);
        delete_fluid_player(player);
    }
    if (synth)
        delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
}

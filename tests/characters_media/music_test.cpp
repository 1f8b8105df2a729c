#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fluidsynth.h>
#include <thread>

#include "characters/MidiSequencer.h"
#include "characters/MusicPlayer.h"
#include "characters/MusicSettingsDlg.h"
#include "characters/WaveFile.h"
#include "media_fixtures.h"

namespace {

// Records what it is asked to play; the test says when a tune has ended.
class FakeSequencer : public IMidiSequencer
{
public:
    explicit FakeSequencer(bool available = true) : m_available(available) {}
    bool Open() override { return m_available; }
    void Prepare() override { ++prepares; }
    int Play(const QString& path, std::function<void()> ended) override
    {
        played.append(QFileInfo(path).fileName());
        endings.push_back(std::move(ended));
        return failPlay;
    }
    void Stop() override { ++stops; }

    QStringList played;
    std::vector<std::function<void()>> endings;
    int stops = 0;
    int prepares = 0;
    int failPlay = 0;

private:
    bool m_available;
};

struct Player
{
    explicit Player(bool available = true)
    {
        auto fake = std::make_unique<FakeSequencer>(available);
        seq = fake.get();
        music = std::make_unique<CMusicPlayer>(nullptr, std::move(fake));
        music->DetectSequencer();
        music->SetMusicFolder(QStringLiteral("/music"));
    }
    void Flags(std::initializer_list<int> songs)
    {
        int flags[kSongCount] = {};
        for (int s : songs)
            flags[s] = 1;
        music->SetSongFlags(flags);
    }
    // Ends the tune whose Play was call n, and lets the queued notice arrive.
    void End(size_t n)
    {
        seq->endings.at(n)();
        QCoreApplication::processEvents();
    }
    FakeSequencer* seq;
    std::unique_ptr<CMusicPlayer> music;
};

TEST(MusicPlayer, ModeOneHeartsWithoutWaveTablePlaysRag1Fm)
{
    Player p;
    p.music->SetMode(MUSIC_PER_GAME);
    p.music->SetWaveTable(false);
    p.Flags({1, 2, 3});
    EXPECT_EQ(p.music->PlaySong(4), 0);
    EXPECT_EQ(p.seq->played, QStringList{"RAG1FM.MID"});
    EXPECT_TRUE(p.music->SongPlaying());
    // A mode-1 song repeats when it ends.
    p.End(0);
    EXPECT_EQ(p.seq->played, (QStringList{"RAG1FM.MID", "RAG1FM.MID"}));
}

TEST(MusicPlayer, ModeTwoWithOnlyJazz2PlaysItAgainAfterItEnds)
{
    Player p;
    p.music->SetMode(MUSIC_LOOP_SELECTED);
    p.music->SetWaveTable(true);
    p.Flags({7});
    p.music->PlaySong(8);
    p.End(0);
    p.End(1);
    EXPECT_EQ(p.seq->played, (QStringList{"JAZZ2GM.MID", "JAZZ2GM.MID", "JAZZ2GM.MID"}));
}

TEST(MusicPlayer, ModeTwoWithNoSongSelectedPlaysOnlyTunes)
{
    Player p;
    p.music->SetMode(MUSIC_LOOP_SELECTED);
    p.Flags({});
    EXPECT_EQ(p.music->GetMode(), MUSIC_EVENTS_ONLY);
    p.music->PlaySong(3);
    p.music->PlaySong(0);
    EXPECT_TRUE(p.seq->played.isEmpty());
    p.music->PlayWinTune(2);
    EXPECT_EQ(p.seq->played, QStringList{"WIN2FM.MID"});

    // Set the other way round, the mode stays 2 but the draw still finds nothing.
    Player q;
    q.Flags({});
    q.music->SetMode(MUSIC_LOOP_SELECTED);
    EXPECT_EQ(q.music->PlaySong(5), 0);
    EXPECT_TRUE(q.seq->played.isEmpty());
}

TEST(MusicPlayer, ModeZeroPlaysNothingAtAll)
{
    Player p;
    p.music->SetMode(MUSIC_OFF);
    p.Flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    p.music->PlaySong(0);
    p.music->PlaySong(4);
    p.music->PlayWinTune(1);
    p.music->PlayLoseTune(3);
    EXPECT_TRUE(p.seq->played.isEmpty());
}

TEST(MusicPlayer, ALateEndOfAnEarlierTuneIsIgnored)
{
    Player p;
    p.music->SetMode(MUSIC_PER_GAME);
    p.Flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    p.music->PlaySong(0); // the theme
    p.music->Stop();
    p.music->PlaySong(4);
    p.End(0); // the theme's end arrives after Hearts began
    EXPECT_EQ(p.seq->played, (QStringList{"THEMEFM.MID", "RAG1FM.MID"}));
    p.music->Stop();
    p.End(1); // and nothing restarts a stopped tune
    EXPECT_EQ(p.seq->played.size(), 2);
    // Mode 3 after a game song: silence; the theme keeps repeating.
    p.music->PlaySong(2);
    p.music->SetMode(MUSIC_EVENTS_ONLY);
    p.End(2);
    EXPECT_EQ(p.seq->played.size(), 3);
}

TEST(MusicPlayer, WithoutSequencerNothingOpens)
{
    Player p(false);
    EXPECT_FALSE(p.music->SequencerAvailable());
    p.music->SetMode(MUSIC_PER_GAME);
    p.Flags({4});
    EXPECT_EQ(p.music->PlaySong(4), 0);
    EXPECT_EQ(p.music->PlayWinTune(1), 0);
    p.music->Stop();
    EXPECT_TRUE(p.seq->played.isEmpty());
    EXPECT_EQ(p.seq->stops, 0);

    // An error of the sequencer is handed back and nothing repeats.
    Player q;
    q.music->SetMode(MUSIC_PER_GAME);
    q.seq->failPlay = 263;
    EXPECT_EQ(q.music->PlaySong(4), 263);
    EXPECT_TRUE(q.music->CurrentFile().isEmpty());
}

TEST(FluidSequencer, NoSoundFontMeansNotAvailable)
{
    CFluidSequencer missing(QStringLiteral("/nonexistent/none.sf2"));
    EXPECT_FALSE(missing.Open());
    EXPECT_NE(missing.Play(QStringLiteral("/nonexistent/THEMEGM.MID"), [] {}), 0);
    // On a machine without a sound output the real one is not available either; either
    // way it must answer and never fail loudly.
    CMusicPlayer real;
    const int detected = real.DetectSequencer();
    EXPECT_EQ(detected == 0, real.SequencerAvailable());
    real.SetMode(MUSIC_PER_GAME);
    real.SetMusicFolder(QStringLiteral("/nonexistent"));
    EXPECT_EQ(real.PlaySong(4) != 0, real.SequencerAvailable());
    real.Stop();
}

// A MIDI file of one track: a C major chord held for half a second on a piano.
QByteArray ChordMidi()
{
    QByteArray track;
    auto event = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            track.append(static_cast<char>(b));
    };
    event({0x00, 0xC0, 0x00}); // piano
    for (int note : {60, 64, 67})
        event({0x00, 0x90, note, 100});
    event({0x83, 0x60, 0x80, 60, 0}); // 480 ticks later
    event({0x00, 0x80, 64, 0});
    event({0x00, 0x80, 67, 0});
    event({0x00, 0xFF, 0x2F, 0x00});
    QByteArray file("MThd");
    file.append(QByteArray::fromHex("00000006000000010"
                                    "1E0"));
    file.append("MTrk");
    const quint32 n = static_cast<quint32>(track.size());
    file.append(static_cast<char>(n >> 24)).append(static_cast<char>(n >> 16));
    file.append(static_cast<char>(n >> 8)).append(static_cast<char>(n));
    file.append(track);
    return file;
}

TEST(FluidSequencer, RendersASongToAudibleWave)
{
    const QString soundFont = FindSoundFont();
    if (soundFont.isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    QTemporaryDir dir;
    QString midi = QStringLiteral(VANTRELL_BUILD_DIR "/MUSIC/THEMEGM.MID");
    if (!QFile::exists(midi)) {
        midi = dir.filePath(QStringLiteral("CHORD.MID"));
        QFile f(midi);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ChordMidi());
    }
    const QString wave = dir.filePath(QStringLiteral("song.wav"));
    ASSERT_TRUE(RenderMidiToWave(midi, soundFont, wave, 4));
    WaveInfo info;
    std::vector<uint8_t> data;
    ASSERT_EQ(LoadWaveFile(wave.toStdString(), info, data), WaveError::None);
    EXPECT_EQ(info.format.bitsPerSample, 16);
    EXPECT_GE(data.size(), info.format.avgBytesPerSec / 4);
    EXPECT_GT(media_test::Peak16(data.data(), data.size()), 500);

    EXPECT_FALSE(RenderMidiToWave(dir.filePath(QStringLiteral("song.wav")), soundFont,
                                  dir.filePath(QStringLiteral("x.wav"))));
}

// Stands in for the audio driver: counts how often it is opened and closed, and renders
// the synthesizer faster than real time while open (a song keeps time by what is rendered).
class FakeSynthOutput : public ISynthOutput
{
public:
    explicit FakeSynthOutput(bool works = true) : m_works(works) {}
    ~FakeSynthOutput() override { Close(); }
    bool Open(_fluid_hashtable_t*, _fluid_synth_t* synth) override
    {
        ++opens;
        if (!m_works)
            return false;
        open = true;
        m_run = true;
        m_renderer = std::thread([this, synth] {
            std::vector<int16_t> block(2 * 4410);
            while (m_run) {
                fluid_synth_write_s16(synth, 4410, block.data(), 0, 2, block.data(), 1, 2);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        return true;
    }
    void Close() override
    {
        if (!open)
            return;
        ++closes;
        open = false;
        m_run = false;
        m_renderer.join();
    }
    int opens = 0;
    int closes = 0;
    bool open = false;

private:
    bool m_works;
    std::atomic<bool> m_run{false};
    std::thread m_renderer;
};

QString WriteChord(const QTemporaryDir& dir)
{
    const QString midi = dir.filePath(QStringLiteral("CHORD.MID"));
    QFile f(midi);
    if (f.open(QIODevice::WriteOnly))
        f.write(ChordMidi());
    return midi;
}

TEST(FluidSequencer, TheOutputIsOpenOnlyWhileATunePlays)
{
    const QString soundFont = FindSoundFont();
    if (soundFont.isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    QTemporaryDir dir;
    const QString chord = WriteChord(dir);
    auto fake = std::make_unique<FakeSynthOutput>();
    FakeSynthOutput* output = fake.get();
    CFluidSequencer seq(soundFont, std::move(fake));
    seq.SetCloseDelay(0);

    // Detecting is cheap: no SoundFont loaded, no output opened.
    ASSERT_TRUE(seq.Open());
    EXPECT_FALSE(seq.SynthLoaded());
    EXPECT_EQ(output->opens, 0);

    ASSERT_EQ(seq.Play(chord, [] {}), 0);
    EXPECT_TRUE(seq.SynthLoaded());
    EXPECT_TRUE(output->open);
    // A tune that follows another keeps the same output.
    ASSERT_EQ(seq.Play(chord, [] {}), 0);
    EXPECT_EQ(output->opens, 1);
    seq.Stop(); // music off
    EXPECT_FALSE(output->open);
    EXPECT_FALSE(seq.OutputOpen());

    // A tune that plays to its end closes the output unless another one follows.
    bool ended = false;
    ASSERT_EQ(seq.Play(chord, [&] { ended = true; }), 0);
    EXPECT_TRUE(output->open);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended; }, 10000));
    EXPECT_FALSE(output->open);
    EXPECT_EQ(output->opens, output->closes);

    // A file that is no song opens nothing.
    EXPECT_NE(seq.Play(dir.filePath(QStringLiteral("none.mid")), [] {}), 0);
    EXPECT_FALSE(output->open);
}

TEST(FluidSequencer, WithoutASoundOutputTheMusicIsSilentAndNotRetried)
{
    const QString soundFont = FindSoundFont();
    if (soundFont.isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    QTemporaryDir dir;
    const QString chord = WriteChord(dir);
    auto fake = std::make_unique<FakeSynthOutput>(false);
    FakeSynthOutput* output = fake.get();
    CFluidSequencer seq(soundFont, std::move(fake));
    ASSERT_TRUE(seq.Open());
    seq.Prepare(); // the SoundFont loads meanwhile
    EXPECT_NE(seq.Play(chord, [] {}), 0);
    EXPECT_NE(seq.Play(chord, [] {}), 0);
    EXPECT_EQ(output->opens, 1);
    EXPECT_FALSE(seq.SynthLoaded()); // nor is the SoundFont kept for nothing
    seq.Stop();
    EXPECT_EQ(output->closes, 0);
}

TEST(MusicPlayer, GetsTheSequencerReadyOnlyWhenMusicIsOn)
{
    for (int mode : {MUSIC_OFF, MUSIC_PER_GAME, MUSIC_LOOP_SELECTED, MUSIC_EVENTS_ONLY}) {
        auto fake = std::make_unique<FakeSequencer>();
        FakeSequencer* seq = fake.get();
        CMusicPlayer music(nullptr, std::move(fake));
        music.SetMode(mode);
        music.SetPrepareDelay(0);
        music.DetectSequencer();
        EXPECT_EQ(seq->prepares, 0) << "not on the start path";
        QCoreApplication::processEvents();
        EXPECT_EQ(seq->prepares, mode == MUSIC_OFF ? 0 : 1) << mode;
    }
}

TEST(MusicSettingsDlg, ShowsAndReadsBackTheSettings)
{
    int flags[kSongCount] = {0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1};
    CMusicSettingsDlg dlg(nullptr, MUSIC_LOOP_SELECTED, flags, 1);
    auto radio = [&](int id) { return dlg.findChild<QRadioButton*>(QString::number(id)); };
    auto box = [&](int id) { return dlg.findChild<QCheckBox*>(QString::number(id)); };
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Music Settings"));
    EXPECT_TRUE(radio(1098)->isChecked());
    EXPECT_TRUE(radio(1118)->isChecked());
    EXPECT_TRUE(box(1105)->isChecked());  // Classical, flag 1
    EXPECT_TRUE(box(1114)->isChecked());  // Jazz 2, flag 7
    EXPECT_TRUE(box(1117)->isChecked());  // Funk 2, flag 10
    EXPECT_FALSE(box(1106)->isChecked()); // Pop 1
    EXPECT_EQ(box(1108)->text(), QStringLiteral("Ragtime 1"));

    radio(1100)->setChecked(true);
    radio(1119)->setChecked(true);
    box(1105)->setChecked(false);
    box(1115)->setChecked(true); // Latin, flag 8
    dlg.accept();
    int out[kSongCount] = {};
    dlg.GetSongFlags(out);
    EXPECT_EQ(dlg.m_mode, MUSIC_EVENTS_ONLY);
    EXPECT_EQ(dlg.GetWaveTable(), 0);
    const int expected[kSongCount] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 1};
    for (int i = 1; i < kSongCount; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;

    // A mode it does not know checks no radio, and OK then reads "Disabled".
    CMusicSettingsDlg odd(nullptr, 9, flags, 0);
    odd.accept();
    EXPECT_EQ(odd.m_mode, MUSIC_OFF);
}

} // namespace

/*
 * Drives a real main frame through its menu commands and checks what reaches the music player, the
 * voice engine, the balloons and the stored preferences. Each test may write preferences first and
 * then calls Start, which builds the frame on the fake registry. The Music dialog is answered by a
 * handler queued before the command that opens it. No test makes a sound: the wave device refuses
 * to open, and one test swaps in a sequencer that only records. The voice engine and its queue are
 * reached globally rather than through the frame, so they are shut down after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QTest>

#include "characters/MusicPlayer.h"
#include "characters/MusicSettingsDlg.h"
#include "characters/SpeechBalloon.h"
#include "characters/VoiceEngine.h"
#include "characters/Voices.h"
#include "frame/Commands.h"
#include "frame/frame_fixture.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

using namespace vantrell_test;

namespace {

// Threads of this process named as the voice worker names itself.
int VoiceThreads()
{
    // The kernel ends each comm entry with a newline, hence the trim. A thread that exits between
    // the listing and the open just fails to open and is not counted.
    int count = 0;
    for (const QFileInfo& task :
         QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(task.filePath() + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "voices")
            ++count;
    }
    return count;
}

class NullDevice : public IWaveDevice
{
public:
    void SetListener(IWaveDeviceListener*) override {}
    bool Open(const WaveFormat&) override { return false; }
    bool Write(uint64_t, std::vector<uint8_t>) override { return false; }
    void Reset() override {}
};

// Drops the end callback, so no tune ever finishes and `played` grows only when the player itself
// asks for something.
class FakeSequencer : public IMidiSequencer
{
public:
    bool Open() override { return true; }
    int Play(const QString& path, std::function<void()>) override
    {
        played.append(QFileInfo(path).fileName());
        return 0;
    }
    void Stop() override { ++stops; }
    QStringList played;
    int stops = 0;
};

class MediaFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = FixtureProgramFolder();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
        UseWaveDeviceForTests(&device);
    }
    // Runs before the fixture's members are destroyed, so the voices are shut down while `device`
    // still exists.
    void TearDown() override { ShutdownVoices(); }

    std::unique_ptr<CMainFrame> Start()
    {
        auto frame = std::make_unique<CMainFrame>(FakeRegistry());
        StartUpOptions options;
        options.desktopWidth = 640;
        // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a
        // value; a failed start is reported and the frame is still returned.
        EXPECT_TRUE(frame->StartUp(options));
        return frame;
    }
    // Runs Music... and sets the dialog before OK.
    void MusicDialog(CMainFrame& f, int radioId, std::initializer_list<int> boxIds, int waveId)
    {
        // Capturing `boxIds` copies only a view of the caller's list, so the handler must run
        // before MusicDialog returns, as it does inside OnCommand below.
        OnNextModalOf<CMusicSettingsDlg>([=](CMusicSettingsDlg* dlg) {
            dlg->findChild<QRadioButton*>(QString::number(radioId))->setChecked(true);
            // Boxes start out as the stored flags left them; clearing them first makes the
            // selection exactly `boxIds`.
            for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
                box->setChecked(false);
            for (int id : boxIds)
                dlg->findChild<QCheckBox*>(QString::number(id))->setChecked(true);
            dlg->findChild<QRadioButton*>(QString::number(waveId))->setChecked(true);
            dlg->accept();
        });
        f.OnCommand(ID_MUSIC);
    }

    NullDevice device;
};

TEST_F(MediaFrameTest, MusicSettingsAreTakenStoredAndShown)
{
    WriteRegDword(kPrefs, "MusicEnabled", 2);
    auto f = Start();
    ASSERT_NE(f->m_pMusic, nullptr);
    EXPECT_EQ(f->m_pMusic->GetMode(), MUSIC_LOOP_SELECTED);

    MusicDialog(*f, 1099, {}, 1119); // Disabled
    EXPECT_EQ(f->m_musicMode, MUSIC_OFF);
    EXPECT_FALSE(f->MenuBarAction(ID_MUSIC)->isChecked());
    // The fallback 9 matches no expected setting, so a value that was never stored can't pass for
    // a stored 0.
    EXPECT_EQ(ReadRegDword(kPrefs, "MusicEnabled", 9), 0u);
    EXPECT_TRUE(f->m_pMusic->CurrentFile().isEmpty());

    MusicDialog(*f, 1098, {1114}, 1118); // loop through Jazz 2 only, wave table
    EXPECT_EQ(f->m_musicMode, MUSIC_LOOP_SELECTED);
    EXPECT_TRUE(f->MenuBarAction(ID_MUSIC)->isChecked());
    EXPECT_EQ(ReadRegDword(kPrefs, "MusicEnabled", 9), 2u);
    EXPECT_EQ(ReadRegDword(kPrefs, "WaveTable", 9), 1u);
    EXPECT_EQ(ReadRegDword(kPrefs, "SongEnabled7", 9), 1u);
    EXPECT_EQ(ReadRegDword(kPrefs, "SongEnabled1", 9), 0u);
    EXPECT_TRUE(f->m_pMusic->GetWaveTable());

    // Looping with nothing selected plays only the winning and losing tunes.
    MusicDialog(*f, 1098, {}, 1118);
    EXPECT_EQ(f->m_musicMode, MUSIC_EVENTS_ONLY);
    EXPECT_TRUE(f->MenuBarAction(ID_MUSIC)->isChecked());
}

TEST_F(MediaFrameTest, CharacterVoicesStartAndStopTheVoiceThread)
{
    WriteRegDword(kPrefs, "SoundEnabled", 1);
    auto f = Start();
    EXPECT_TRUE(VoicesOn());
    // An even number of toggles leaves the voices on, as they began, and switching alone must not
    // have started a worker.
    for (int i = 0; i < 20; ++i) {
        f->OnCommand(ID_VOICES);
        EXPECT_EQ(VoicesOn(), f->m_voicesOn);
    }
    // The thread comes with the first clip and is gone soon after voices off.
    EXPECT_EQ(VoiceEngine().WorkersStarted(), 0);
    EXPECT_EQ(VoiceThreads(), 0);
    QueueVoiceClip("01027");
    QueueVoiceClip("01027");
    EXPECT_EQ(VoiceEngine().WorkersStarted(), 1);
    EXPECT_EQ(VoiceThreads(), 1);
    f->OnCommand(ID_VOICES);
    // The thread ends on its own time after the command returns, so its exit is polled for up to
    // three seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return VoiceThreads() == 0; }, 3000));
    EXPECT_FALSE(VoiceEngine().WorkerRunning());
    f->OnCommand(ID_VOICES);
    QueueVoiceClip("01027");
    // WorkersStarted counts every start so far, so it reaches 2 while only one thread is alive.
    EXPECT_EQ(VoiceEngine().WorkersStarted(), 2);
    EXPECT_EQ(VoiceThreads(), 1);
    f->OnCommand(ID_VOICES);
    EXPECT_FALSE(VoicesOn());
    // Off: nothing reaches the queue, not even a hold.
    HoldVoices();
    QueueVoiceClip("01027");
    EXPECT_EQ(g_voiceQueue.Count(), 0);
    f->OnCommand(ID_VOICES);
    EXPECT_TRUE(VoicesOn());
    f->close();
    EXPECT_TRUE(f->ShutDownDone());
    EXPECT_FALSE(VoicesOn()); // the voice thread was joined at exit
}

TEST_F(MediaFrameTest, BalloonsSitOnTheTableAtTheirSeats)
{
    auto f = Start();
    for (int seat = 1; seat <= 3; ++seat)
        f->m_pBalloon[seat] = new CSpeechBalloon(f.get(), seat + 3, seat);
    EXPECT_EQ(f->m_pBalloon[1]->parentWidget(), f->TableWidget());
    EXPECT_EQ(f->m_pBalloon[1]->geometry(), QRect(2, 110, 250, 100));
    EXPECT_EQ(f->m_pBalloon[2]->geometry(), QRect(200, 2, 250, 100));
    EXPECT_EQ(f->m_pBalloon[3]->geometry(), QRect(380, 110, 250, 100));
    f->m_pBalloon[2]->ShowPhrase(QStringLiteral("Your lead."), 3, true);
    EXPECT_TRUE(f->m_pBalloon[2]->isVisible());
    EXPECT_FALSE(f->m_pBalloon[1]->isVisible());
    // Taken by reference so that the frame's own entries become null and none is left pointing at
    // a deleted balloon.
    for (CSpeechBalloon*& b : f->m_pBalloon) {
        delete b;
        b = nullptr;
    }
}

TEST_F(MediaFrameTest, MusicDialogRestartsOrStopsTheMusic)
{
    auto f = Start();
    auto owned = std::make_unique<FakeSequencer>();
    // Ownership moves into the player below, so this pointer is good only while that player lives.
    FakeSequencer* seq = owned.get();
    delete f->m_pMusic;
    f->m_pMusic = new CMusicPlayer(f.get(), std::move(owned));
    f->m_pMusic->DetectSequencer();

    MusicDialog(*f, 1097, {1105}, 1119); // a song per game: the title tune here
    EXPECT_EQ(seq->played, QStringList{"THEMEFM.MID"});
    // Playing may already have called Stop, so only the increase after the next dialog counts.
    const int stops = seq->stops;
    MusicDialog(*f, 1100, {1105}, 1119); // event music only: silence at once
    EXPECT_GT(seq->stops, stops);
    EXPECT_EQ(seq->played.size(), 1);
    EXPECT_TRUE(f->m_pMusic->CurrentFile().isEmpty());

    f->OnCommand(ID_NEW_HEARTS); // in a game the restart plays the game's song
    MusicDialog(*f, 1097, {1105}, 1118);
    // Box 1105 selects song 1, yet Hearts gets its own song, since this mode goes by the game and
    // not the boxes. Radio 1118 turns the wave table on, which picks the GM file where 1119 gave
    // FM above.
    EXPECT_EQ(seq->played.last(), QStringLiteral("RAG1GM.MID"));
}

} // namespace

/*
 * Plays one MIDI file at a time through a sequencer and decides what follows when it ends.
 * Requests turn an index into a file name and meet in Start, which stops the old tune, looks the
 * file up and gives the sequencer an end callback. The callback is queued to this object's thread,
 * where a generation number tells a current ending from a stale one before a repeat or another
 * song starts. DetectSequencer has to succeed first; until then Start and Stop do nothing.
 */
#include "characters/MusicPlayer.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include "app/DataPaths.h"

CMusicPlayer::CMusicPlayer(QObject* parent, std::unique_ptr<IMidiSequencer> sequencer)
    : QObject(parent), m_sequencer(std::move(sequencer)),
      m_random(static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch()))
{
    if (!m_sequencer)
        m_sequencer = std::make_unique<CFluidSequencer>();
}

CMusicPlayer::~CMusicPlayer()
{
    Stop();
}

int CMusicPlayer::DetectSequencer()
{
    m_available = m_sequencer->Open();
    // The title theme follows the logo video; the synthesizer gets ready meanwhile, once
    // the first window is up (loading it competes with start-up for the dynamic loader).
    if (m_available && m_mode != MUSIC_OFF)
        QTimer::singleShot(m_prepareDelayMs, this, [this] {
            // Asked again here because the mode may have been switched off during the delay.
            if (m_mode != MUSIC_OFF)
                m_sequencer->Prepare();
        });
    return m_available ? 0 : -1;
}

void CMusicPlayer::SetMode(int mode)
{
    if (IsValidMusicMode(mode))
        m_mode = mode;
}

void CMusicPlayer::SetSongFlags(const int flags[kSongCount])
{
    for (int i = 1; i < kSongCount; ++i)
        m_flags[i] = flags[i] ? 1 : 0;
    // With no flag set, mode 2 turns into 3, and setting flags later does not turn it back. Mode 2
    // then needs a new SetMode call.
    m_mode = ModeForSongFlags(m_mode, m_flags);
}

void CMusicPlayer::GetSongFlags(int flags[kSongCount]) const
{
    for (int i = 1; i < kSongCount; ++i)
        flags[i] = m_flags[i];
}

int CMusicPlayer::PlaySong(int index)
{
    const int entry = ChooseSongEntry(m_mode, index, m_flags, m_random);
    // Nothing to play also returns 0, and a tune already running goes on.
    if (entry < 0)
        return 0;
    // The theme, entry 0, does not count as a game song, so it repeats in modes 1 to 3.
    m_songPlaying = entry != 0;
    return Start(QString::fromStdString(SongFileName(entry, m_waveTable)), true);
}

int CMusicPlayer::PlayWinTune(int n)
{
    if (m_mode == MUSIC_OFF)
        return 0;
    const std::string name = WinTuneFileName(n, m_waveTable);
    if (name.empty())
        return 0;
    m_songPlaying = false;
    return Start(QString::fromStdString(name), false);
}

int CMusicPlayer::PlayLoseTune(int n)
{
    if (m_mode == MUSIC_OFF)
        return 0;
    const std::string name = LoseTuneFileName(n, m_waveTable);
    if (name.empty())
        return 0;
    m_songPlaying = false;
    return Start(QString::fromStdString(name), false);
}

int CMusicPlayer::Start(const QString& file, bool waitCursor)
{
    if (!m_available)
        return 0;
    // Raised before the old tune stops, so an ending that tune still reports carries the older
    // number and is ignored.
    ++m_generation;
    m_sequencer->Stop();
    // The folder may have been copied with other letter case.
    std::string found = FindEntryNoCase(m_folder.toStdString(), file.toStdString());
    const QString path =
        found.empty() ? QDir(m_folder).filePath(file) : QString::fromStdString(found);
    if (waitCursor && QApplication::instance())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const quint64 generation = m_generation;
    // Tested when the sequencer calls and again when the queued call arrives, since the player can
    // be deleted in between.
    QPointer<CMusicPlayer> self(this);
    const int error = m_sequencer->Play(path, [self, generation] {
        if (self)
            QMetaObject::invokeMethod(
                self,
                [self, generation] {
                    if (self)
                        self->OnTuneEnded(generation);
                },
                Qt::QueuedConnection);
    });
    if (waitCursor && QApplication::instance()) {
        QApplication::restoreOverrideCursor();
        QCursor::setPos(QCursor::pos());
    }
    if (error != 0) {
        m_currentFile.clear();
        return error;
    }
    m_currentFile = file;
    return 0;
}

void CMusicPlayer::Stop()
{
    if (!m_available)
        return;
    ++m_generation;
    m_sequencer->Stop();
    m_currentFile.clear();
}

void CMusicPlayer::OnTuneEnded(quint64 generation)
{
    // A tune stopped or replaced since then has no say any more.
    if (generation != m_generation || m_currentFile.isEmpty())
        return;
    if (m_mode != MUSIC_OFF)
        OnSongEnded();
}

void CMusicPlayer::OnSongEnded()
{
    switch (ActionAfterSongEnd(m_mode, m_songPlaying)) {
    case SongEndAction::Nothing:
        return;
    case SongEndAction::PlayAnother:
        // Stop clears the file name first, so nothing stale is left if the draw finds no song. In
        // mode 2 the index 1 only means "not the theme"; the song itself is drawn.
        Stop();
        PlaySong(1);
        return;
    case SongEndAction::Repeat:
        if (!m_currentFile.isEmpty())
            Start(m_currentFile, false);
        return;
    }
}

#pragma once

#include <QString>

class QWidget;

// Full-screen playback of the short videos in the BITMAPS folder (the logo at start-up,
// the winning and losing clips). Enter, Escape or a click ends a video early; other input
// waits until it has ended. A missing or unplayable file shows nothing. The pictures are
// decoded and painted by the window itself (no media framework, no GL surface).

// Plays fileName from g_bitmapsFolder and returns when it has ended; always 0.
int PlayAviFile(QWidget* parent, const QString& fileName);

enum class VideoEnd
{
    Missing,  // no such file
    Failed,   // the file could not be played
    Finished, // played to its end
    Broken    // ended by Enter, Escape or a click
};

struct VideoResult
{
    VideoEnd end = VideoEnd::Missing;
    int framesShown = 0;
};

// The same for a full path, telling how it went (tests).
VideoResult PlayVideoFile(QWidget* parent, const QString& path);

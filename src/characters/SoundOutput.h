#pragma once

// The sound libraries under us (ALSA, PulseAudio through Qt Multimedia, fluidsynth) report
// every missing device on the terminal. For a card game that only means silence: they are
// kept quiet, and the player's terminal gets one plain line instead.

// Before the application object exists.
void QuietSoundLibraries();

// Silences ALSA's error printer when the library is loaded (after loading fluidsynth).
void QuietAlsa();

// Says once per run that there is no sound output; later calls say nothing.
void NoteNoSoundOutput();

#pragma once

#include <QString>

class IWaveDevice;
class CVoiceEngine;

// The characters' voices for the whole program: one voice thread fed through g_voiceQueue,
// playing on the default sound output. Every call is made on the user-interface thread.
//
// How the frame uses it: StartVoices(g_wavesFolder) at start-up when voices are on and
// when Character Voices turns them on, StartVoices({}) when it turns them off;
// ShutdownVoices() when the program ends. Around a score dialog the games call
// QueueVoicePeek() and HoldVoices() before it and QueueVoiceNoPeek() after it.

// On with a folder, off with an empty one. Off empties the queue and silences at once.
void StartVoices(const QString& folder);
bool VoicesOn();

// While voices are on: the phrase clip of a base name from the phrase book ("05023").
void QueueVoiceClip(const char* baseName);
// While voices are on: the A half, the number and the B half (only the number when
// numberOnly); numbers outside 0..2999 speak nothing.
void SpeakNumberPhrase(const char* baseName, int number, int numberOnly);
// While voices are on: the single spoken count 0..31 of character 0..11.
void QueueNumberClip(int character, int number);

// Lets the clip now playing finish and holds the voices until QueueVoiceNoPeek (at most
// eight seconds).
void HoldVoices();
void QueueVoicePeek();
void QueueVoiceNoPeek();

// Ends the voice thread and closes the output (program exit).
void ShutdownVoices();

// Tests: play through this output instead of the sound output (before the first use, or
// after ShutdownVoices, which also ends the override). The engine for inspection.
void UseWaveDeviceForTests(IWaveDevice* device);
CVoiceEngine& VoiceEngine();

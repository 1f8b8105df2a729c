#pragma once

#include "net/MessageQueue.h"

// The two program-wide queues: frames from the coordinator (guest side) and commands for
// the voice thread.
extern CMessageQueue g_guestQueue;
extern CMessageQueue g_voiceQueue;

// The type written into a message by GetWithPump when the window is closing.
constexpr int32_t kWindowClosingType = 29;

// For the user-interface thread: waits for the oldest message while events keep being
// served (painting, timers, the chat window). Sleeps in the event loop until the queue's
// writer wakes it, so waiting costs no CPU. Returns 0; when the window is closing, the
// first word of out is set to 29 instead and nothing is taken.
int GetWithPump(CMessageQueue& queue, void* out);

// The frame calls this when its window starts to close: every GetWithPump returns 29.
void NotifyWindowClosing();
// Undoes NotifyWindowClosing (tests that build several frames).
void ClearWindowClosing();
bool IsWindowClosing();

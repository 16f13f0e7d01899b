// The one message loop of the tests: a message is taken and handled as the
// program's own loops handle it (through IsDialogMessageW for a dialog
// while it is a window, else TranslateMessage and DispatchMessageW), and an
// empty queue costs a 1 ms sleep. Every loop that waits for something has a
// watchdog: one that does not reach its goal in time fails the test instead
// of hanging the run.
#pragma once

#include <functional>

#include "platform/win32.h"

// Takes and handles one message for dialog (null: no dialog). False, having
// done nothing, when the queue was empty.
bool HandleOneMessage(HWND dialog = nullptr);

// Handles this thread's messages until done() is true. Returns false, after
// adding a test failure, when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000, HWND dialog = nullptr);

// Handles messages for about ms milliseconds.
void PumpFor(DWORD ms, HWND dialog = nullptr);

// Handles what is waiting until the queue is empty. Returns false, after
// adding a test failure, when it has not emptied within timeoutMs.
bool DrainQueue(HWND dialog = nullptr, DWORD timeoutMs = 5000);

// Throws away what is waiting, unhandled: leftovers of a window (posted
// clicks, a quit) that must not reach the next test. A window that needs
// painting still paints.
void DiscardQueue();

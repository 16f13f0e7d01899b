// Input for conformance tests, pressed the same way on both homes (SendInput),
// and the loop the program runs around a dialog (PeekMessageW,
// IsDialogMessageW, else TranslateMessage and DispatchMessageW).
//
// Settling is deterministic rather than timed: SettleDialog is the pump's
// SettleInput (tests/support/message_pump.h), which presses a marker key that
// nothing uses and runs the loop until the marker's release has been taken.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/win32.h"

namespace dialog_input {

struct Key {
    WORD vk;
    bool up;
};

// Key presses and releases through SendInput, in order.
void SendKeys(std::initializer_list<Key> keys);
// Press and release one key.
void Tap(WORD vk);
// Hold modifier, tap vk, release modifier.
void TapWith(WORD modifier, WORD vk);
// Each UTF-16 unit as a typed character (KEYEVENTF_UNICODE).
void Type(const std::wstring& units);
// The same key events through keybd_event.
void TapByKeybdEvent(WORD vk);

// Moves the mouse to a screen point and clicks the left button there.
void ClickAt(POINT screen);
// Clicks the middle of a window.
void ClickOn(HWND hwnd);

// Runs the program's loop for dialog (a null dialog: Translate/Dispatch only)
// until all input sent so far has been taken and nothing is left waiting.
// Adds a test failure and returns false when that takes longer than
// timeoutMs.
bool SettleDialog(HWND dialog, DWORD timeoutMs = 5000);

// Handles what is waiting in the queue now, through the same loop, without
// pressing anything (for when no window of the thread is in the foreground);
// a queue that does not empty fails the test.
void DrainMessages(HWND dialog = nullptr);

// Makes window the foreground window and waits (with a watchdog) until the
// system agrees it is the active and foreground window.
bool MakeForeground(HWND window, DWORD timeoutMs = 5000);

}  // namespace dialog_input

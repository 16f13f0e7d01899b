// Drives a message box from inside its own modal loop. The box's loop
// dispatches this thread's timers, so a thread timer finds the box by its
// caption once it is up and in the foreground, and lets the test look
// around and press keys there. A watchdog closes a box that stays up too
// long and fails the test, so a box nobody answers cannot hang the run.
#pragma once

#include <functional>

#include "platform/win32.h"

namespace message_box_driver {

// Calls show(), which opens a message box captioned caption and returns its
// result. Once the box is up and in the foreground, act(box) is called on
// every tick (about every 20 ms) while the box exists, until it returns true;
// it may check things and press keys (which the box's loop then takes).
// Returns what show() returned.
int Drive(const wchar_t* caption, const std::function<int()>& show, const std::function<bool(HWND box)>& act,
          DWORD timeoutMs = 5000);

}  // namespace message_box_driver

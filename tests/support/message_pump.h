// Message loops for tests, each with a watchdog: a loop that does not reach
// its goal in time fails the test instead of hanging the run.
#pragma once

#include <functional>

#include "platform/win32.h"

// Takes and dispatches this thread's messages (sleeping 1 ms when there is
// none) until done() is true. Returns false, after adding a test failure,
// when timeoutMs passed first.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000);

// Takes and dispatches messages for about ms milliseconds.
void PumpFor(DWORD ms);

// The elapsed-time clock of a run, shown as HH:MM:SS in the window's
// IDC_CLOCK label. It shows the run's real time from a monotonic clock
// (GetTickCount64), pauses left out, so a write that blocks for seconds
// costs the clock nothing: the next tick shows the time that passed. It
// changes only when the window's one-second timer ticks. The counters live
// in runState; the run's start and pauses are kept by the fill
// (fill/fill_run.h).
#pragma once

#include <string>

#include "platform/win32.h"

// The run's time so far, in milliseconds: since it started, less its pauses
// (one in force included).
ULONGLONG ElapsedRunMs();

// Sets the counters to a time in whole seconds: 60 seconds roll into a
// minute, 60 minutes into an hour, and the clock wraps after 99:59:59 to
// 00:00:00.
void SetClockSeconds(ULONGLONG seconds);

// The counters as "HH:MM:SS".
std::string ClockText();

// Sets the counters to the run's elapsed time, to the nearest second (the
// timer's ticks come a little early or late), and shows ClockText in the
// IDC_CLOCK control of window.
void TickClock(HWND window);

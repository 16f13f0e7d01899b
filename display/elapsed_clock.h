// The elapsed-time clock of a run: one second per call of TickClock, shown
// as HH:MM:SS in the window's IDC_CLOCK label. It counts ticks and never
// reads the system time; the counters live in runState.
#pragma once

#include <string>

#include "platform/win32.h"

// Advances the counters by one second: 59 seconds roll into a minute, 59
// minutes into an hour, and 99 hours back to 0. A counter found above its
// range is reset as well.
void AdvanceClock();

// The counters as "HH:MM:SS".
std::string ClockText();

// AdvanceClock, then shows ClockText in the IDC_CLOCK control of window.
void TickClock(HWND window);

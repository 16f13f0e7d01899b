// The window's way back to idle, taken by Stop and by the end of every run:
// the run flagged stopped, the clock timer killed, the clock counters and
// the pause cleared, Play and exit enabled again, in that order. Only Stop
// also shows "00:00:00"; a run that ends by itself leaves the clock at the
// time it reached.
#pragma once

#include "platform/win32.h"

enum class ClockLabel { Keep, Reset };

void ReturnToIdle(HWND window, ClockLabel label);

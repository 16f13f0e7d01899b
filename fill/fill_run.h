// One complete fill, run inside the Play handler on the user-interface
// thread: removes an earlier file of the chosen name next to the executable,
// writes capacityGiB × CHUNKS_PER_GIB chunks, and returns the window to its
// idle state. Before every chunk, and all through a pause, it lets the
// window handle one message, so Stop, Pause and the clock act between two
// chunks. It holds the system timer's 1 ms period while it writes, not
// while it is paused (fill/timer_period.h).
//
// The run ends early after Stop, when the window is gone, and after a chunk
// that found the disk full. runState.chunksWritten and chunksNotWritten say
// what it achieved; diskFull says it ended at a full disk. It touches only
// the file ChooseTarget picks for the typed name; without a safe target it
// touches no file and counts every chunk of the run as not written.
#pragma once

#include "platform/win32.h"

void RunFill(HWND window);

// Takes and dispatches at most one pending message, or sleeps (Sleep(1))
// when there is none: about 1 ms while the run holds the fine timer period,
// a tick of the system timer (15.6 ms) while it is paused or no run holds it.
void PumpOneMessage();

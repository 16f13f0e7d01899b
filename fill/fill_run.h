// One complete fill, run inside the Play handler on the user-interface
// thread: removes an earlier file of the chosen name next to the executable,
// writes capacityGiB × CHUNKS_PER_GIB chunks, and returns the window to its
// idle state. Before every chunk, and all through a pause, it lets the
// window handle one message, so Stop, Pause and the clock act between two
// chunks. It holds the system timer's 1 ms period while it writes, not
// while it is paused (fill/timer_period.h).
//
// The data goes out to the disk as the run goes (fill/disk_flush.h): the bar
// shows the share the disk holds, a pause flushes first, and before the run
// returns, however it ended, its file is on the disk.
//
// The run ends early after Stop, when the window is gone, after a chunk
// that found the disk full, after a flush the disk refused (flushFailed),
// and after a first chunk that could not be written for another reason
// (cannotWrite holds the system's error; the rest would only fail alike).
// runState.chunksOnDisk, chunksWritten and chunksNotWritten say what it
// achieved. It touches only the file ChooseTarget picks for the typed name;
// without a safe target it touches no file and counts every chunk of the
// run as not written. An earlier file of the name that is not a filler file
// is replaced only when runState.replaceAnyEarlier says the user agreed;
// otherwise the run touches nothing. It keeps the run's start and its
// pauses for the clock (display/elapsed_clock.h) and reads the disk's free
// room before and after (fill/disk_room.h).
#pragma once

#include "platform/win32.h"

void RunFill(HWND window);

// Takes and dispatches at most one pending message, or sleeps (Sleep(1))
// when there is none: about 1 ms while the run holds the fine timer period,
// a tick of the system timer (15.6 ms) while it is paused or no run holds it.
void PumpOneMessage();

// Durable progress: the run's data goes out to the disk as it is written,
// and a chunk counts as written (bar, box) only once a flush that covers it
// has succeeded.
//
// Pacing: a flush is due once the data written since the last one is worth
// kFlushSeconds of the disk's measured speed (bytes flushed over the time
// since the flush before, so it is what the disk really keeps up with, not
// how fast the system accepts data into memory). The data held only in
// memory then stays within that time of the disk, and a flush, which blocks
// the window, lasts about that long: on a 40 MB/s disk the window still
// handles a message every quarter of a second. The time is an eighth of a
// second rather than a quarter because a disk does not keep one speed: a
// journal commit or a stall of the disk made single flushes of that size
// take twice as long on a 40 MB/s disk. Flushing more often than that costs
// a commit each time for nothing (measured: the same total time as dd with
// conv=fdatasync). The budget starts small, grows at most twofold per flush
// (one lucky measure cannot make a long flush) and shrinks at once when the
// disk slows down.
//
// A file handle lives only within one chunk's write, so a flush is made on
// the chunk's own handle when due (FlushOpenFile, from WriteChunk), or by
// opening the file (FlushFillerFile: when the run pauses or ends).
#pragma once

#include "platform/win32.h"

// How much of the disk's time the data held only in memory may be worth.
constexpr double kFlushSeconds = 0.125;

// Resets the counts and the pacing at the start of a run.
void BeginFlushPacing();

// Restarts the measure after a pause, so its time does not count as disk time.
void ResumeFlushPacing();

// Notes a chunk just written into the file, ending at byte end.
void NoteChunkWritten(LONGLONG end);

// Whether the data written since the last flush has reached the budget.
bool FlushDue();

// Flushes through an open handle of the filler file. On success the chunks
// written so far count as on disk; on failure runState.flushFailed is set
// (and diskFull when the disk said it was full), the file is cut back to
// the chunks on disk where it can be, and the result is false.
bool FlushOpenFile(HANDLE file);

// The same through a handle of its own, opened only when something is
// waiting to be flushed. True when nothing was waiting.
bool FlushFillerFile();

// The program-wide state through which the window, the clock and the fill
// talk to each other, and the small operations on it: the pseudo-random
// generator and the path of the filler file. There is one RunState, zero at
// start; everything runs on the one user-interface thread, so no field
// needs a lock.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

constexpr LONGLONG CHUNK_SIZE = 1024 * 1024;
constexpr LONGLONG CHUNKS_PER_GIB = 1024;

// The longest target path, in UTF-16 units, the file steps will touch.
constexpr size_t MAX_TARGET_PATH = 255;

struct RunState {
    SHORT hours;        // elapsed-time clock, 0..99
    SHORT minutes;      // 0..59
    SHORT seconds;      // 0..59
    SHORT capacityGiB;  // size of the file to write
    LONG paused;        // 0 or 1
    LONG stop;          // 0 or 1; 1 after every run
    char fileName[256]; // ANSI, NUL-ended; see StoreFileName
    LONGLONG writePosition;  // 1-based byte position of the next chunk
    HWND savedFocus;
    DWORD randomState;
    HWND ActiveDialog;  // the main window while it is active, else null
    // What the current run achieved; reset when a run starts.
    LONGLONG chunksWritten;     // taken by the system (WriteFile succeeded)
    LONGLONG chunksNotWritten;
    LONGLONG chunksOnDisk;      // covered by a flush that succeeded: what the disk holds
    bool diskFull;      // the run ended early because the disk was full
    bool flushFailed;   // the disk refused data at a flush: the run ended there
    DWORD cannotWrite;  // the system's error when the run could not write at all, else 0
    // The pacing of the flushes (fill/disk_flush.h).
    LONGLONG unflushedChunks;   // written since the last flush
    LONGLONG unflushedEnd;      // byte end of the last chunk written, flushed or not
    LONGLONG onDiskEnd;         // byte end of the last chunk on disk
    LONGLONG flushBudget;       // bytes written between two flushes
    ULONGLONG lastFlushTick;    // GetTickCount64 when the last flush ended
    // The run's clock: real time, less the pauses (display/elapsed_clock.h).
    ULONGLONG runStartTick;     // GetTickCount64 when the run started
    ULONGLONG pausedMs;         // time spent paused so far
    ULONGLONG pauseStartTick;   // when the pause in force began; 0 when none
    // The disk's free room before the first chunk and after the last flush
    // (fill/disk_room.h); spaceKnown says both were read.
    ULONGLONG freeBefore;
    ULONGLONG freeAfter;
    bool spaceKnown;
    // An earlier file that is not a filler file may be replaced only when
    // the user said yes to it for this run; Play sets it, every run clears it.
    bool replaceAnyEarlier;
    // The file the current run touches, chosen when it starts (ChooseTarget).
    std::wstring target;        // the path it is opened by; empty: no safe target
    std::wstring earlier;       // the entry the name resolved to then, by its name on disk; empty: none
    std::wstring targetFolder;  // the folder as the system names where a handle leads
};

extern RunState runState;

// Stores a text as fileName: at most its first 255 bytes, cut at a NUL
// inside it, always NUL-ended.
void StoreFileName(std::string_view text);

// Seeds the generator from the local time of day.
void SeedRandom();

// The seed for a time of day: the seconds since midnight as the bit pattern
// of the nearest single-precision value (12:00:00.000 gives 0x4728C000).
DWORD SeedFromTime(const SYSTEMTIME& time);

// The next pseudo-random value in low..high (low <= high).
LONG NextRandom(LONG low, LONG high);

// The full path of the filler file: the executable's folder, with its
// trailing backslash, followed by fileName. Empty when there is no safe
// target: the executable's path did not fit the buffer, or its folder does
// not end within the 260 units used of it, or the result would be longer
// than MAX_TARGET_PATH units.
std::wstring TargetPath();

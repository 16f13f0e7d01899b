// Whether the disk really took what the run wrote: its free room is read
// (GetDiskFreeSpaceExW on the file's folder) before the first chunk, once
// the earlier file is gone, and after the last flush. A disk that compresses
// or leaves out zeros (btrfs with compression, a deduplicating or thin
// disk) takes far less than a run of zeros writes, and is not full after it.
#pragma once

#include "platform/win32.h"

// Below this much written the comparison says nothing: file systems keep
// and hand back room in steps of their own (delayed allocation, journal,
// metadata, preallocation of a few MiB) and other programs write meanwhile,
// which moves the free room by a few MiB either way.
constexpr LONGLONG kLeastWrittenToJudge = 16 * 1024 * 1024;

// Reads the free room before the first chunk. When the target still
// exists then (an earlier file that could not be removed is written over,
// so the room does not go down), no judgement is made.
void NoteRoomBefore();

// Reads the free room after the last flush.
void NoteRoomAfter();

// True when the run wrote at least kLeastWrittenToJudge to the disk and the
// disk's free room went down by less than half of it; takenBytes is how
// much it went down (0 when it went up).
bool DiskTookLessThanHalf(ULONGLONG& takenBytes);

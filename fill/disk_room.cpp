/*
 * Keeps the disk's free room before and after a run in runState and compares how far it fell with
 * the bytes flushed to disk.
 */
#include "fill/disk_room.h"

#include <string>

#include "fill/run_state.h"

namespace {

bool FreeRoom(ULONGLONG& bytes)
{
    // Up to and including the last backslash; a target without one gives an empty folder, so no
    // reading.
    const std::wstring folder = runState.target.substr(0, runState.target.find_last_of(L'\\') + 1);
    ULARGE_INTEGER free;
    if (folder.empty() || !GetDiskFreeSpaceExW(folder.c_str(), nullptr, nullptr, &free)) return false;
    bytes = free.QuadPart;
    return true;
}

}  // namespace

void NoteRoomBefore()
{
    runState.spaceKnown = false;
    if (runState.target.empty() || GetFileAttributesW(runState.target.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    runState.spaceKnown = FreeRoom(runState.freeBefore);
}

void NoteRoomAfter()
{
    if (runState.spaceKnown) runState.spaceKnown = FreeRoom(runState.freeAfter);
}

bool DiskTookLessThanHalf(ULONGLONG& takenBytes)
{
    const LONGLONG written = runState.chunksOnDisk * CHUNK_SIZE;
    if (!runState.spaceKnown || written < kLeastWrittenToJudge) return false;
    // With 64 MiB on disk and 10 MiB taken, 10 < 32 gives true.
    takenBytes = runState.freeBefore > runState.freeAfter ? runState.freeBefore - runState.freeAfter : 0;
    return takenBytes < static_cast<ULONGLONG>(written) / 2;
}

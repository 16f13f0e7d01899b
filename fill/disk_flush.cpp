#include "fill/disk_flush.h"

#include <algorithm>

#include "fill/chunk_writer.h"
#include "fill/fill_target.h"
#include "fill/run_state.h"

namespace {

// The first flush comes after 4 MiB: about 0.1 s on a 40 MB/s disk, and
// soon enough on a faster one for the budget to grow from its measure.
constexpr LONGLONG kFirstBudget = 4 * CHUNK_SIZE;
// At least one chunk goes between two flushes, at most 1 GiB (on a fast
// disk the fill's own pace keeps the budget far below that).
constexpr LONGLONG kLeastBudget = CHUNK_SIZE;
constexpr LONGLONG kMostBudget = 1024 * CHUNK_SIZE;

void PaceAfterFlush(LONGLONG bytes)
{
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG took = now - runState.lastFlushTick;
    runState.lastFlushTick = now;
    LONGLONG budget = 2 * runState.flushBudget;  // too quick to measure: the disk keeps up easily
    if (took > 0) budget = std::min(budget, static_cast<LONGLONG>(bytes * kFlushSeconds * 1000.0 / took));
    runState.flushBudget = std::clamp(budget, kLeastBudget, kMostBudget);
}

// A chunk that was written but never reached the disk is gone from the
// file as well, where the system lets us: the file keeps what the disk has.
void CutBackToDisk(HANDLE file)
{
    LARGE_INTEGER at;
    at.QuadPart = runState.onDiskEnd;
    if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) SetEndOfFile(file);  // a failure leaves the rest
}

// What was waiting to be flushed is not on the disk: it is no longer counted,
// and the run ends; the last error stays the flush's.
void NoteFlushFailed(DWORD error)
{
    runState.flushFailed = true;
    if (IsDiskFull(error)) runState.diskFull = true;
    runState.unflushedChunks = 0;
    SetLastError(error);
}

}  // namespace

void BeginFlushPacing()
{
    runState.chunksOnDisk = 0;
    runState.flushFailed = false;
    runState.unflushedChunks = 0;
    runState.unflushedEnd = 0;
    runState.onDiskEnd = 0;
    runState.flushBudget = kFirstBudget;
    runState.lastFlushTick = GetTickCount64();
}

void ResumeFlushPacing() { runState.lastFlushTick = GetTickCount64(); }

void NoteChunkWritten(LONGLONG end)
{
    ++runState.unflushedChunks;
    runState.unflushedEnd = std::max(runState.unflushedEnd, end);
}

bool FlushDue() { return runState.unflushedChunks * CHUNK_SIZE >= runState.flushBudget; }

bool FlushOpenFile(HANDLE file)
{
    if (!FlushFileBuffers(file)) {
        const DWORD error = GetLastError();
        CutBackToDisk(file);
        NoteFlushFailed(error);
        return false;
    }
    PaceAfterFlush(runState.unflushedChunks * CHUNK_SIZE);
    runState.chunksOnDisk += runState.unflushedChunks;
    runState.unflushedChunks = 0;
    runState.onDiskEnd = runState.unflushedEnd;
    return true;
}

bool FlushFillerFile()
{
    if (runState.unflushedChunks == 0) return true;
    HANDLE file = OpenFillerFile();
    if (file == INVALID_HANDLE_VALUE) {
        // The file cannot be reached to flush it (a disk that went away):
        // what was not flushed cannot be counted as on disk.
        NoteFlushFailed(GetLastError());
        return false;
    }
    const bool flushed = FlushOpenFile(file);
    const DWORD error = GetLastError();
    CloseHandle(file);
    SetLastError(error);
    return flushed;
}

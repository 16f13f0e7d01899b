#include "fill/chunk_writer.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "fill/disk_flush.h"
#include "fill/fill_target.h"
#include "fill/random_generator.h"
#include "fill/run_state.h"

namespace {

// The file's length, or -1 when it cannot be read.
LONGLONG EndOf(HANDLE file)
{
    LARGE_INTEGER end;
    const LARGE_INTEGER none = {};
    return SetFilePointerEx(file, none, &end, FILE_END) ? end.QuadPart : -1;
}

// Gives the file back the length it had before a chunk that did not go in
// whole. A file system may take part of a chunk, or grow the file up to a
// far chunk's offset (one without sparse files fills the gap) and then run
// out of room; either way the file keeps only whole chunks. Bytes the chunk
// wrote over, inside an earlier longer file, stay.
void CutBackTo(HANDLE file, LONGLONG length)
{
    if (length < 0 || EndOf(file) <= length) return;
    LARGE_INTEGER at;
    at.QuadPart = length;
    if (SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) SetEndOfFile(file);  // a failure leaves the part
}

// A disk that cannot take the whole chunk may still take a part of it:
// Wine then reports a short success, POSIX a failure after some bytes.
// Asking for the rest gives the reason.
ChunkResult WriteAt(HANDLE file, const BYTE* buffer, LONGLONG lengthBefore)
{
    if (GetFileType(file) != FILE_TYPE_DISK) {
        SetLastError(ERROR_INVALID_NAME);  // a device's name, not a file's
        return ChunkResult::NotWritten;
    }
    LARGE_INTEGER offset;
    offset.QuadPart = runState.writePosition - 1;
    if (!SetFilePointerEx(file, offset, nullptr, FILE_BEGIN)) return ChunkResult::NotWritten;
    const DWORD size = static_cast<DWORD>(CHUNK_SIZE);
    DWORD written = 0;
    BOOL ok = WriteFile(file, buffer, size, &written, nullptr);
    if (ok && written > 0 && written < size) {
        DWORD more = 0;
        ok = WriteFile(file, buffer + written, size - written, &more, nullptr);
        written += more;
    }
    if (ok && written == size) return ChunkResult::Written;
    const DWORD error = ok ? ERROR_DISK_FULL : GetLastError();  // a short success: no room for the rest
    CutBackTo(file, lengthBefore);
    SetLastError(error);
    return IsDiskFull(error) ? ChunkResult::DiskFull : ChunkResult::NotWritten;
}

}  // namespace

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

ChunkResult WriteChunk()
{
    // calloc, not new[](): a block this large often comes fresh from the
    // system (on Windows always), already zero, and calloc knows it, so the
    // buffer is not zeroed a second time. Under Wine that second zeroing,
    // with the page faults it brings, took about a third of a chunk's time.
    std::unique_ptr<BYTE, decltype(&std::free)> buffer(static_cast<BYTE*>(std::calloc(CHUNK_SIZE, 1)), &std::free);
    // The value is drawn even when nothing can be written, so the sequence
    // of last bytes follows the chunk number, not the chunks' fate.
    runState.randomState = NextRandomState(runState.randomState);
    if (buffer) buffer.get()[CHUNK_SIZE - 1] = ChunkLastByte(runState.randomState);

    ChunkResult result = ChunkResult::NotWritten;
    DWORD error = ERROR_PATH_NOT_FOUND;  // no safe target: the folder cannot be reached by this name
    if (!runState.target.empty()) {
        HANDLE file = OpenFillerFile();
        if (file == INVALID_HANDLE_VALUE) {
            error = GetLastError();
            if (IsDiskFull(error)) result = ChunkResult::DiskFull;
        } else {
            const LONGLONG lengthBefore = EndOf(file);
            error = ERROR_NOT_ENOUGH_MEMORY;
            if (buffer) {
                result = WriteAt(file, buffer.get(), lengthBefore);
                error = GetLastError();
            }
            if (result == ChunkResult::Written) {
                NoteChunkWritten(runState.writePosition - 1 + CHUNK_SIZE);
                if (FlushDue() && !FlushOpenFile(file)) {
                    result = ChunkResult::NotOnDisk;
                    error = GetLastError();
                }
            }
            // Some file systems (network ones) report a full disk only when
            // the data goes out, at the close: the chunk is then not on
            // disk, and the file goes back to its length before it.
            if (!CloseHandle(file) && result == ChunkResult::Written && IsDiskFull(GetLastError())) {
                result = ChunkResult::DiskFull;
                error = ERROR_DISK_FULL;
                if (runState.unflushedChunks > 0) --runState.unflushedChunks;
                HANDLE again = OpenFillerFile();
                if (again != INVALID_HANDLE_VALUE) {
                    CutBackTo(again, lengthBefore);
                    CloseHandle(again);
                }
            }
        }
    }
    runState.writePosition += CHUNK_SIZE;
    SetLastError(result == ChunkResult::Written ? ERROR_SUCCESS : error);
    return result;
}

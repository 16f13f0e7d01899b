#include "fill/chunk_writer.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "fill/run_state.h"

namespace {

bool IsDiskFull(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

// Cuts a part of a chunk off the file's end again. When the file went on
// past the part (an earlier, longer file), the part only overwrote bytes
// there, and it stays.
void CutPartialChunk(HANDLE file, LARGE_INTEGER offset, DWORD written)
{
    LARGE_INTEGER end;
    LARGE_INTEGER none = {};
    if (!SetFilePointerEx(file, none, &end, FILE_END) || end.QuadPart != offset.QuadPart + written) return;
    if (SetFilePointerEx(file, offset, nullptr, FILE_BEGIN)) SetEndOfFile(file);  // a failure leaves the part
}

// A disk that cannot take the whole chunk may still take a part of it:
// Wine then reports a short success, POSIX a failure after some bytes.
// Asking for the rest gives the reason, and the part is cut off again, so
// the file holds whole chunks and a chunk not written leaves its range as
// it was.
ChunkResult WriteAt(HANDLE file, const BYTE* buffer)
{
    if (GetFileType(file) != FILE_TYPE_DISK) return ChunkResult::NotWritten;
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
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    if (written > 0) CutPartialChunk(file, offset, written);
    return IsDiskFull(error) ? ChunkResult::DiskFull : ChunkResult::NotWritten;
}

}  // namespace

ChunkResult WriteChunk()
{
    // calloc, not new[](): a block this large often comes fresh from the
    // system (on Windows always), already zero, and calloc knows it, so the
    // buffer is not zeroed a second time. Under Wine that second zeroing,
    // with the page faults it brings, took about a third of a chunk's time.
    std::unique_ptr<BYTE, decltype(&std::free)> buffer(static_cast<BYTE*>(std::calloc(CHUNK_SIZE, 1)), &std::free);
    // The value is drawn even when nothing can be written, so the sequence
    // of last bytes follows the chunk number, not the chunks' fate.
    const LONG value = NextRandom(1, 255);
    if (buffer) buffer.get()[CHUNK_SIZE - 1] = static_cast<BYTE>(value);

    ChunkResult result = ChunkResult::NotWritten;
    const std::wstring path = TargetPath();
    if (!path.empty()) {
        SECURITY_ATTRIBUTES security = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &security, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (IsDiskFull(GetLastError())) result = ChunkResult::DiskFull;
        } else {
            if (buffer) result = WriteAt(file, buffer.get());
            // Some filesystems report a full disk only when the data goes out.
            if (!CloseHandle(file) && result == ChunkResult::Written && IsDiskFull(GetLastError()))
                result = ChunkResult::DiskFull;
        }
    }
    runState.writePosition += 1024 * 1024;
    return result;
}

#include "fill/filler_file.h"

#include <vector>

#include "fill/run_state.h"

namespace {

// Read in small pieces: judging a file costs no chunk-sized buffer.
constexpr DWORD kPiece = 64 * 1024;

// The chunk at offset is zero but for its last byte.
bool ZeroButLastByte(HANDLE file, LONGLONG offset, std::vector<BYTE>& piece)
{
    LARGE_INTEGER at;
    at.QuadPart = offset;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
    for (LONGLONG done = 0; done < CHUNK_SIZE; done += kPiece) {
        DWORD read = 0;
        if (!ReadFile(file, piece.data(), kPiece, &read, nullptr) || read != kPiece) return false;
        const DWORD zeros = done + kPiece == CHUNK_SIZE ? kPiece - 1 : kPiece;
        for (DWORD i = 0; i < zeros; ++i)
            if (piece[i] != 0) return false;
    }
    return true;
}

}  // namespace

bool LooksLikeFillerFile(HANDLE file)
{
    LARGE_INTEGER end;
    const LARGE_INTEGER none = {};
    if (!SetFilePointerEx(file, none, &end, FILE_END)) return false;
    const LONGLONG length = end.QuadPart;
    if (length == 0) return true;
    if (length % CHUNK_SIZE != 0) return false;
    std::vector<BYTE> piece(kPiece);
    return ZeroButLastByte(file, 0, piece) && ZeroButLastByte(file, length - CHUNK_SIZE, piece);
}

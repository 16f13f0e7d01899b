// LocalAlloc and LocalFree: fixed blocks only, which is all the stand-in
// hands out (CommandLineToArgvW's array).
#include <cstdlib>
#include <cstring>

#include "platform/posix/kernel32.h"

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    if (uFlags & ~static_cast<UINT>(LMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);  // movable blocks are not kept
        return nullptr;
    }
    void* block = std::malloc(uBytes == 0 ? 1 : uBytes);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (uFlags & LMEM_ZEROINIT) std::memset(block, 0, uBytes);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    std::free(hMem);
    return nullptr;
}

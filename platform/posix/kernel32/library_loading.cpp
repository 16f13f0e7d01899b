// Loading libraries by name. The stand-in's system libraries are linked in
// already; the one the program looks up at run time, COMCTL32.DLL, answers
// with a handle whose exports are the stand-in's own functions.
#include <cctype>
#include <string>

#include "platform/win32.h"

namespace {

HMODULE const kComctl32 = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x5D000000));
int comctl32Loads = 0;

bool SameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
    }
    return *a == *b;
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Windows adds ".dll" to a name without an extension.
    if (SameName(lpLibFileName, "COMCTL32.DLL") || SameName(lpLibFileName, "COMCTL32")) {
        ++comctl32Loads;
        return kComctl32;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (hModule != kComctl32 || comctl32Loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // By ordinal: not offered.
    if (reinterpret_cast<ULONG_PTR>(lpProcName) > 0xFFFF) {
        if (std::string(lpProcName) == "InitCommonControlsEx")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&InitCommonControlsEx));
        if (std::string(lpProcName) == "InitCommonControls")
            return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&InitCommonControls));
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule != kComctl32 || comctl32Loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --comctl32Loads;
    return TRUE;
}

// Modules by name. The stand-in's system libraries are linked in already;
// those the program looks up at run time answer with handles whose exports
// are the stand-in's own functions: COMCTL32.DLL once LoadLibraryA has
// loaded it, and KERNEL32.DLL, which every process has loaded, through
// GetModuleHandleW.
#include <cwctype>
#include <string>

#include "platform/win32.h"

namespace {

// What GetModuleHandleW(NULL) gives: the usual load address of an .exe.
HMODULE const kExecutable = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x400000));
HMODULE const kKernel32 = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x7B000000));
HMODULE const kComctl32 = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x5D000000));
int comctl32Loads = 0;

// Windows adds ".dll" to a name without an extension; case does not count.
template <typename Char>
bool IsLibrary(const Char* name, const char* library)
{
    for (; *name && *library; ++name, ++library) {
        if (std::towlower(static_cast<wint_t>(*name)) != std::towlower(static_cast<wint_t>(*library))) return false;
    }
    if (*library) return false;
    if (!*name) return true;
    const std::string dll = ".dll";
    size_t i = 0;
    for (; name[i] && i < dll.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(name[i])) != static_cast<wint_t>(dll[i])) return false;
    }
    return i == dll.size() && !name[i];
}

template <typename Function>
FARPROC Export(Function* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

FARPROC Kernel32Export(const std::string& name)
{
    if (name == "SetProcessInformation") return Export(&SetProcessInformation);
    if (name == "GetProcessInformation") return Export(&GetProcessInformation);
    return nullptr;
}

FARPROC Comctl32Export(const std::string& name)
{
    if (name == "InitCommonControlsEx") return Export(&InitCommonControlsEx);
    if (name == "InitCommonControls") return Export(&InitCommonControls);
    return nullptr;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName) return kExecutable;
    if (IsLibrary(lpModuleName, "kernel32")) return kKernel32;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE LoadLibraryA(LPCSTR lpLibFileName)
{
    if (!lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (IsLibrary(lpLibFileName, "comctl32")) {
        ++comctl32Loads;
        return kComctl32;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    const bool kernel32 = hModule == kKernel32;
    if (!kernel32 && (hModule != kComctl32 || comctl32Loads == 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // By ordinal: not offered.
    if (reinterpret_cast<ULONG_PTR>(lpProcName) > 0xFFFF) {
        const FARPROC found = kernel32 ? Kernel32Export(lpProcName) : Comctl32Export(lpProcName);
        if (found) return found;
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

// The process's start and end as the program sees them: the system version
// (an NT-family answer, as Windows 7 SP1 gives it) and ExitProcess, which
// gives the terminal back through the front-end before the process ends.
#include <cstdlib>
#include <cstring>

#include "platform/posix/desktop.h"

BOOL GetVersionExA(LPOSVERSIONINFOA lpVersionInformation)
{
    // The structure's size says which version of it the caller has: the
    // plain one (148 bytes) or the extended one (156); nothing else is valid.
    if (!lpVersionInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) &&
        lpVersionInformation->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA) + 8) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    lpVersionInformation->dwMajorVersion = 6;
    lpVersionInformation->dwMinorVersion = 1;
    lpVersionInformation->dwBuildNumber = 7601;
    lpVersionInformation->dwPlatformId = VER_PLATFORM_WIN32_NT;
    std::memset(lpVersionInformation->szCSDVersion, 0, sizeof lpVersionInformation->szCSDVersion);
    std::strcpy(lpVersionInformation->szCSDVersion, "Service Pack 1");
    if (lpVersionInformation->dwOSVersionInfoSize > sizeof(OSVERSIONINFOA)) {
        // wServicePackMajor, wServicePackMinor, wSuiteMask, wProductType, wReserved
        BYTE* ex = reinterpret_cast<BYTE*>(lpVersionInformation) + sizeof(OSVERSIONINFOA);
        std::memset(ex, 0, 8);
        ex[0] = 1;
        ex[6] = 1;  // VER_NT_WORKSTATION
    }
    return TRUE;
}

void ExitProcess(UINT uExitCode)
{
    if (standin::Frontend* f = standin::CurrentFrontend()) f->Shutdown();
    std::exit(static_cast<int>(uExitCode));
}

// The process: the platform test, the folder to fill from the command
// line, then the program and its exit code.
#include "app/folder_argument.h"
#include "app/program_main.h"
#include "platform/win32.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A failed query leaves the structure zero: not NT either.
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    GetVersionExA(&version);
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        MessageBoxA(nullptr, "Win98 No Support", nullptr, MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
        ExitProcess(255);
    }
    if (!TakeFolderArgument()) ExitProcess(2);
    ExitProcess(static_cast<UINT>(RunProgram()));
}

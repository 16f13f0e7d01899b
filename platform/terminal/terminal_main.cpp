// The POSIX entry point: the program runs in the terminal it was started
// from, with the terminal front-end drawing its windows.
#include <cstdio>
#include <string>

#include "platform/terminal/terminal_process.h"
#include "platform/win32.h"

int main()
{
    std::string error;
    if (!standin::terminal::StartTerminal(error)) {
        std::fprintf(stderr, "colmatron: %s\n", error.c_str());
        return 2;
    }
    char commandLine[] = "";
    const int result = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    standin::terminal::StopTerminal();
    return result;
}

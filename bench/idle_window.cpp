// What bench/idle_cost.sh starts and leaves idle until it ends the process
// from outside.
//
//   idle_window          the program as WinMain runs it (COM, the common
//                        controls, ProgramMain and its main window); on
//                        POSIX with the headless front-end, which draws
//                        nothing and reads no input, so only the modal
//                        loop's own polling is left
//   idle_window --sleeps nothing but Sleep(1) after Sleep(1): the floor of
//                        any loop that polls every millisecond, on this
//                        machine and platform
#include <cstring>

#include "app/program_main.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--sleeps") == 0) {
        for (;;) Sleep(1);
    }
    RunProgram();
    return 0;
}

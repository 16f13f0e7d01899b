// What bench/idle_cost.sh starts and leaves idle until it ends the process
// from outside.
//
//   idle_window          the program as WinMain runs it (COM, the common
//                        controls, ProgramMain and its main window); on
//                        POSIX with the headless front-end, which draws
//                        nothing and reads no input, so only the modal
//                        loop's own polling is left
//   idle_window --paused the same window with a run held paused: Pause,
//                        then Play with the name idle-paused.bin, so the
//                        run waits in its pump before its first chunk and
//                        writes nothing (no file is made)
//   idle_window --sleeps nothing but Sleep(1) after Sleep(1): the system
//                        timer alone, on this machine and platform
// (terminal_idle_window is the same with the terminal front-end.)
#include <cstring>

#include "app/program_main.h"
#include "bench/paused_run.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--sleeps") == 0) {
        for (;;) Sleep(1);
    }
    if (argc == 2 && std::strcmp(argv[1], "--paused") == 0) StartPausedRunOnceUp();
    RunProgram();
    return 0;
}

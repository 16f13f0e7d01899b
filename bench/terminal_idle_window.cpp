// idle_window with the terminal front-end, for bench/idle_cost.sh to run in
// a tmux pane: the program's main window drawn in the terminal, idle
// (no argument) or with a run held paused (--paused; see paused_run.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "app/program_main.h"
#include "bench/paused_run.h"
#include "platform/terminal/terminal_process.h"
#include "platform/win32.h"

int main(int argc, char** argv)
{
    std::string error;
    if (!standin::terminal::StartTerminal(error)) {
        std::fprintf(stderr, "terminal_idle_window: %s\n", error.c_str());
        return 2;
    }
    if (argc == 2 && std::strcmp(argv[1], "--paused") == 0) StartPausedRunOnceUp();
    RunProgram();
    standin::terminal::StopTerminal();
    return 0;
}

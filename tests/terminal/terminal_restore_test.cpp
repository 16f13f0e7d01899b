// However a process with the terminal front-end ends, its terminal is given
// back as it was: the settings (line editing, echo) and the normal screen.
// Each case runs a child process on a pseudo-terminal of its own.
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/terminal/terminal_process.h"
#include "tests/terminal/demo_dialog.h"
#include "tests/terminal/pseudo_terminal.h"

namespace standin::terminal {
namespace {

enum class Ending { Stop, Exit, Terminate, HangUp, Segfault, Abort, Interrupt };

struct Outcome {
    int status = 0;
    std::string output;  // all the child wrote to its terminal
};

[[noreturn]] void RunChild(PseudoTerminal& terminal, Ending ending)
{
    setsid();
    dup2(terminal.SlaveFd(), STDIN_FILENO);
    dup2(terminal.SlaveFd(), STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    std::string error;
    if (!StartTerminal(error)) _exit(100);
    switch (ending) {
    case Ending::Stop: StopTerminal(); _exit(0);
    case Ending::Exit: exit(3);
    case Ending::Terminate: raise(SIGTERM); break;
    case Ending::HangUp: raise(SIGHUP); break;
    // The signal a crash delivers. A real bad store would be caught by the
    // sanitizers before any signal exists, so the test raises it itself.
    case Ending::Segfault: raise(SIGSEGV); break;
    case Ending::Abort: abort();
    case Ending::Interrupt: {
        // SIGINT (what Ctrl+C is in a terminal left in its normal mode)
        // asks the dialog to close; the program ends through its own path.
        alarm(10);  // watchdog: SIGALRM ends a child that hangs
        HWND dialog = CreateDemoDialog(GetModuleHandleW(nullptr));
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { raise(SIGINT); });
        RunDemoDialog(dialog);
        KillTimer(nullptr, timer);
        StopTerminal();
        _exit(4);
    }
    }
    _exit(101);  // not reached: the signal ends the process
}

Outcome RunAndEnd(PseudoTerminal& terminal, Ending ending)
{
    Outcome outcome;
    const pid_t child = fork();
    if (child == 0) RunChild(terminal, ending);
    // Read while the child runs, so its output never fills the terminal.
    for (;;) {
        pollfd fd{terminal.MasterFd(), POLLIN, 0};
        poll(&fd, 1, 20);
        outcome.output += terminal.Drain();
        if (waitpid(child, &outcome.status, WNOHANG) == child) break;
    }
    outcome.output += terminal.Drain();
    return outcome;
}

TEST(TerminalRestore, EveryWayOfEndingGivesTheTerminalBack)
{
    struct Case {
        const char* what;
        Ending ending;
        int signal;    // the signal that still ends the process, or 0
        int exitCode;  // otherwise its exit code
    } cases[] = {
        {"stopped by main()", Ending::Stop, 0, 0},
        {"exit() from anywhere", Ending::Exit, 0, 3},
        {"SIGTERM", Ending::Terminate, SIGTERM, 0},
        {"SIGHUP", Ending::HangUp, SIGHUP, 0},
        {"a crash", Ending::Segfault, SIGSEGV, 0},
        {"abort()", Ending::Abort, SIGABRT, 0},
        {"SIGINT, which closes the window", Ending::Interrupt, 0, 4},
    };
    for (const Case& c : cases) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        termios before{};
        tcgetattr(terminal.SlaveFd(), &before);
        const Outcome outcome = RunAndEnd(terminal, c.ending);
        if (c.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(outcome.status)) << c.what;
            EXPECT_EQ(WTERMSIG(outcome.status), c.signal) << c.what;
        } else {
            ASSERT_TRUE(WIFEXITED(outcome.status)) << c.what;
            EXPECT_EQ(WEXITSTATUS(outcome.status), c.exitCode) << c.what;
        }
        termios after{};
        tcgetattr(terminal.SlaveFd(), &after);
        EXPECT_EQ(after.c_lflag, before.c_lflag) << c.what << ": line editing and echo are back";
        EXPECT_EQ(after.c_iflag, before.c_iflag) << c.what;
        EXPECT_EQ(after.c_oflag, before.c_oflag) << c.what;
        // The full screen was entered, then left last: xterm's alternate screen.
        const size_t entered = outcome.output.find("\x1b[?1049h");
        const size_t left = outcome.output.rfind("\x1b[?1049l");
        EXPECT_NE(entered, std::string::npos) << c.what;
        EXPECT_NE(left, std::string::npos) << c.what << ": the normal screen is back";
        if (entered != std::string::npos && left != std::string::npos) {
            EXPECT_GT(left, entered) << c.what;
        }
    }
}

}  // namespace
}  // namespace standin::terminal

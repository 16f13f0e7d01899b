// Gives the terminal back to the shell however the process ends: its own
// exit, exit() from anywhere, SIGTERM, SIGHUP, SIGQUIT or a crash signal
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT). A fatal signal is raised again
// after the terminal is restored, so the process still ends by it.
//
// SIGINT does not end the process: it becomes a request to close the active
// window, which the front-end serves from its next Poll(). SIGTSTP (from
// another process: Ctrl+Z itself arrives as a key) becomes a request to
// suspend, served the same way, so the terminal is given back first.
#pragma once

#include <termios.h>

namespace standin::terminal {

// Remembers fd's settings as they were before full-screen mode and installs
// the handlers. `leaveFullScreen` (endwin) is what a normal restore calls;
// from a signal that interrupted ncurses itself, the saved settings and the
// terminfo strings from PrepareSignalRestore() are used instead.
void ArmTerminalRestore(int fd, const termios& saved, void (*leaveFullScreen)());
// Collects, from the terminal's terminfo entry, what leaves full-screen mode
// without ncurses' help. Call once ncurses has set up the terminal.
void PrepareSignalRestore();
// The terminal was restored the normal way; nothing is left to do.
void DisarmTerminalRestore();
// Restores now if still armed (safe to call more than once).
void RestoreTerminal();

// True once after SIGINT arrived.
bool TakeCloseRequest();
// True once after SIGTSTP arrived.
bool TakeSuspendRequest();
// Takes SIGTSTP back after ncurses set up its screen: ncurses leaves a
// handler found in place the first time, but puts its own back on a later
// screen in the process (or in a child forked after one, as in tests).
void ClaimSuspendSignal();
// Stops the process's group, as Ctrl+Z does in a terminal's normal mode
// (a wrapper script that started the program stops with it, so the shell
// gets its prompt back), and returns once it is continued (fg, SIGCONT).
// Where nothing could continue it (no job control) it returns at once.
void StopUntilContinued();

// Marks the time spent inside ncurses, where a signal must not call it again.
class InsideCurses {
public:
    InsideCurses();
    ~InsideCurses();
    InsideCurses(const InsideCurses&) = delete;
    InsideCurses& operator=(const InsideCurses&) = delete;
};

}  // namespace standin::terminal

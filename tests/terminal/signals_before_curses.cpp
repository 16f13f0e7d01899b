// As the program does (terminal_restore.h), this test process has a SIGTSTP
// disposition of its own before ncurses first sets up a screen in it. ncurses
// then leaves SIGTSTP alone, here and in every child forked from here.
// Otherwise it takes SIGTSTP over, ignores it while it draws, and puts its
// own handler back over a child's: a stop sent to a child could be lost.
// Ignored: nothing in the test process itself is to be suspended.
#include <csignal>

namespace {

const bool kSuspendSignalTaken = [] {
    std::signal(SIGTSTP, SIG_IGN);
    return true;
}();

}  // namespace

#include "platform/terminal/terminal_restore.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <curses.h>
#include <unistd.h>

namespace standin::terminal {

namespace {

volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_insideCurses = 0;
volatile sig_atomic_t g_closeRequested = 0;
volatile sig_atomic_t g_suspendRequested = 0;
int g_fd = -1;
termios g_saved{};
void (*g_leaveFullScreen)() = nullptr;
// Written before any signal can use it, read only from handlers.
char g_leaveSequence[512];
size_t g_leaveLength = 0;
bool g_handlersInstalled = false;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteAll(const char* data, size_t length)
{
    while (length > 0) {
        const ssize_t written = write(g_fd, data, length);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        data += written;
        length -= size_t(written);
    }
}

// Async-signal-safe unless it calls endwin, which it does only when the
// signal did not interrupt ncurses (ncurses' own handlers do the same).
void RestoreFromAnywhere()
{
    if (!g_armed) return;
    g_armed = 0;
    if (!g_insideCurses && g_leaveFullScreen) {
        g_leaveFullScreen();
    } else {
        WriteAll(g_leaveSequence, g_leaveLength);
    }
    tcsetattr(g_fd, TCSANOW, &g_saved);
}

void OnFatalSignal(int sig)
{
    const int savedErrno = errno;
    RestoreFromAnywhere();
    // The handler was installed with SA_RESETHAND: the default action is
    // back, and the signal raised again takes it once this handler returns.
    raise(sig);
    errno = savedErrno;
}

void OnInterrupt(int) { g_closeRequested = 1; }

void OnSuspend(int) { g_suspendRequested = 1; }

void AtExit() { RestoreFromAnywhere(); }

void AppendCapability(const char* name)
{
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    const size_t length = strlen(value);
    if (g_leaveLength + length > sizeof g_leaveSequence) return;
    memcpy(g_leaveSequence + g_leaveLength, value, length);
    g_leaveLength += length;
}

}  // namespace

void ArmTerminalRestore(int fd, const termios& saved, void (*leaveFullScreen)())
{
    g_fd = fd;
    g_saved = saved;
    g_leaveFullScreen = leaveFullScreen;
    g_leaveLength = 0;
    g_closeRequested = 0;
    g_suspendRequested = 0;
    g_armed = 1;
    if (g_handlersInstalled) return;
    g_handlersInstalled = true;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (int sig : kFatalSignals) sigaction(sig, &action, nullptr);
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    atexit(AtExit);
    ClaimSuspendSignal();
}

void ClaimSuspendSignal()
{
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnSuspend;
    action.sa_flags = SA_RESTART;
    sigaction(SIGTSTP, &action, nullptr);
}

void PrepareSignalRestore()
{
    g_leaveLength = 0;
    // Mouse reports off (where terminfo says how), colours and attributes
    // off, the cursor back, the keypad back to normal, the screen back.
    const char* mouse = tigetstr("XM");
    if (mouse != nullptr && mouse != reinterpret_cast<char*>(-1)) {
        const char* off = tiparm(mouse, 0);
        if (off != nullptr && strlen(off) < sizeof g_leaveSequence) {
            memcpy(g_leaveSequence, off, strlen(off));
            g_leaveLength = strlen(off);
        }
    }
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) AppendCapability(name);
}

void DisarmTerminalRestore() { g_armed = 0; }

void RestoreTerminal() { RestoreFromAnywhere(); }

bool TakeCloseRequest()
{
    if (!g_closeRequested) return false;
    g_closeRequested = 0;
    return true;
}

bool TakeSuspendRequest()
{
    if (!g_suspendRequested) return false;
    g_suspendRequested = 0;
    return true;
}

void StopUntilContinued()
{
    // The default action stops; the handler comes back once continued.
    struct sigaction stop {}, handler {};
    sigemptyset(&stop.sa_mask);
    stop.sa_handler = SIG_DFL;
    sigaction(SIGTSTP, &stop, &handler);
    sigset_t tstp, mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &mask);
    // The whole group, as the terminal would have sent it. The process
    // stops here, before kill() returns; an orphaned group (no shell with
    // job control) has the signal discarded instead.
    kill(0, SIGTSTP);
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &handler, nullptr);
    g_suspendRequested = 0;
}

InsideCurses::InsideCurses() { g_insideCurses = 1; }
InsideCurses::~InsideCurses() { g_insideCurses = 0; }

}  // namespace standin::terminal

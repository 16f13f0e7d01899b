#include "platform/terminal/terminal_process.h"

#include <clocale>
#include <curses.h>
#include <termios.h>
#include <unistd.h>

#include "platform/terminal/terminal_frontend.h"
#include "platform/terminal/terminal_restore.h"

namespace standin::terminal {

namespace {

void LeaveFullScreen() { endwin(); }

// The front-end on the process's own terminal. Shutting it down (from
// StopTerminal, or from the stand-in when the process exits) also means the
// restore has been done and the stand-in has no front-end any more.
class ProcessTerminal final : public TerminalFrontend {
public:
    void Shutdown() override;

protected:
    // As any full-screen program: the terminal goes back to the shell, the
    // process stops, and fg brings the window back, drawn anew, without
    // what was typed at the shell meanwhile.
    void Suspend() override
    {
        LeaveScreen();
        StopUntilContinued();
        ReturnToScreen();
    }
};

ProcessTerminal* g_frontend = nullptr;

void ProcessTerminal::Shutdown()
{
    if (!IsOpen()) return;
    TerminalFrontend::Shutdown();
    if (g_frontend == this) {
        DisarmTerminalRestore();
        if (CurrentFrontend() == this) SetFrontend(nullptr);
        g_frontend = nullptr;
    }
}

}  // namespace

bool StartTerminal(std::string& error)
{
    if (g_frontend) return true;
    // Wide characters need the terminal's character set; only the character
    // type is taken from the environment, so numbers and texts keep the
    // program's own fixed rules.
    setlocale(LC_CTYPE, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = ToLocaleText("hace falta un terminal: la entrada y la salida estándar tienen que serlo.");
        return false;
    }
    termios saved{};
    tcgetattr(STDOUT_FILENO, &saved);
    // The handlers go in first, so ncurses does not put its own in their place.
    ArmTerminalRestore(STDOUT_FILENO, saved, LeaveFullScreen);
    // Lives as long as the process: a signal or exit() may still need it
    // after main() is gone, so it is never destroyed.
    auto* frontend = new ProcessTerminal;
    if (!frontend->Open(stdin, stdout, nullptr, error)) {
        DisarmTerminalRestore();
        delete frontend;
        error = ToLocaleText(error);
        return false;
    }
    PrepareSignalRestore();
    ClaimSuspendSignal();
    g_frontend = frontend;
    SetFrontend(frontend);
    const SIZE size = frontend->DesktopSize();
    SetScreenSize(size.cx, size.cy);
    frontend->Draw();
    return true;
}

void StopTerminal()
{
    if (g_frontend) g_frontend->Shutdown();
    RestoreTerminal();
}

}  // namespace standin::terminal

// Ctrl+Z suspends the program as any full-screen program: the terminal goes
// back to the shell (normal screen, line editing and echo), the process
// stops, and once continued (fg) the window is drawn again, whole, and
// nothing typed while it was stopped reaches it. SIGTSTP from another
// process does the same. The program is a child process on a
// pseudo-terminal of its own, in a process group of its own, as a shell
// with job control starts it.
#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/terminal/screen.h"
#include "platform/terminal/terminal_process.h"
#include "tests/support/message_pump.h"
#include "tests/support/window_text.h"
#include "tests/terminal/demo_dialog.h"
#include "tests/terminal/pseudo_terminal.h"

namespace standin::terminal {
namespace {

constexpr const char* kEnterFullScreen = "\x1b[?1049h";
constexpr const char* kLeaveFullScreen = "\x1b[?1049l";

// Runs the test dialog until it is closed, then writes what its list's
// field held last to `report`.
[[noreturn]] void RunChild(PseudoTerminal& terminal, int report)
{
    setpgid(0, 0);
    dup2(terminal.SlaveFd(), STDIN_FILENO);
    dup2(terminal.SlaveFd(), STDOUT_FILENO);
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    alarm(30);  // watchdog: SIGALRM ends a child that hangs
    std::string error;
    if (!StartTerminal(error)) _exit(100);
    HWND dialog = CreateDemoDialog(GetModuleHandleW(nullptr));
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    std::wstring typed;
    while (IsWindow(dialog)) {
        if (!HandleOneMessage(dialog)) Sleep(1);
        if (IsWindow(dialog)) typed = WindowText(GetDlgItem(dialog, IDC_DEMO_LIST));
    }
    StopTerminal();
    const std::string text = ToUtf8(FromUtf16(typed));
    (void)!write(report, text.data(), text.size());
    _exit(0);
}

class Child {
public:
    explicit Child(PseudoTerminal& terminal) : terminal_(terminal)
    {
        int ends[2];
        if (pipe(ends) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ends[0]);
            RunChild(terminal, ends[1]);
        }
        close(ends[1]);
        report_ = ends[0];
    }
    ~Child()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (report_ >= 0) close(report_);
    }
    pid_t Pid() const { return pid_; }

    // Where the output read so far ends.
    size_t Mark() const { return output_.size(); }
    // Reads what the child draws until `text` shows after `from` (or 10 s
    // pass); the terminal never fills up meanwhile.
    bool Shows(const std::string& text) { return Shows(text, Mark()); }
    bool Shows(const std::string& text, size_t from)
    {
        for (int i = 0; i < 500; ++i) {
            output_ += terminal_.Drain();
            if (output_.find(text, from) != std::string::npos) return true;
            pollfd fd{terminal_.MasterFd(), POLLIN, 0};
            poll(&fd, 1, 20);
        }
        return false;
    }
    // Whether the output since `text` last appeared holds `later`.
    bool After(const std::string& text, const std::string& later) const
    {
        const size_t at = output_.rfind(text);
        return at != std::string::npos && output_.find(later, at) != std::string::npos;
    }
    // The last of the output, readable, for a failure's message.
    std::string Tail() const
    {
        std::string text;
        for (char ch : output_.substr(output_.size() > 400 ? output_.size() - 400 : 0)) {
            if (ch == '\x1b') text += "\\e";
            else if (static_cast<unsigned char>(ch) < 0x20) text += "^" + std::string(1, char(ch + 64));
            else text += ch;
        }
        return text;
    }
    // Waits until the child stops (true) or ends or 10 s pass (false).
    bool Stops()
    {
        for (int i = 0; i < 500; ++i) {
            int status = 0;
            const pid_t got = waitpid(pid_, &status, WUNTRACED | WNOHANG);
            output_ += terminal_.Drain();
            if (got == pid_ && WIFSTOPPED(status)) return true;
            if (got == pid_) {
                ended_ = true;
                return false;
            }
            usleep(20000);
        }
        return false;
    }
    // Waits for the child's end; what its list held last, or "(failed)".
    std::string End()
    {
        for (int i = 0; i < 500 && !ended_; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(failed)";
            }
            output_ += terminal_.Drain();
            usleep(20000);
        }
        std::string text;
        char buffer[256];
        for (ssize_t n; (n = read(report_, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
        return ended_ ? text : "(failed)";
    }

private:
    PseudoTerminal& terminal_;
    pid_t pid_ = -1;
    int report_ = -1;
    bool ended_ = false;
    std::string output_;
};

TEST(TerminalSuspend, CtrlZStopsWithTheTerminalRestoredAndFgBringsTheWindowBack)
{
    struct Case {
        const char* what;
        bool byKey;  // Ctrl+Z typed, or SIGTSTP from another process
    } cases[] = {
        {"Ctrl+Z", true},
        {"SIGTSTP", false},
    };
    for (const Case& c : cases) {
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        termios before{};
        tcgetattr(terminal.SlaveFd(), &before);
        Child child(terminal);
        ASSERT_GT(child.Pid(), 0);
        ASSERT_TRUE(child.Shows("Diálogo de prueba")) << c.what;
        terminal.Type("ab");
        ASSERT_TRUE(child.Shows("ab")) << c.what;

        if (c.byKey) terminal.Type("\x1a");
        else kill(child.Pid(), SIGTSTP);
        ASSERT_TRUE(child.Stops()) << c.what << ": the process did not stop";
        EXPECT_TRUE(child.After(kEnterFullScreen, kLeaveFullScreen)) << c.what << ": the normal screen is back\n" << child.Tail();
        termios stopped{};
        tcgetattr(terminal.SlaveFd(), &stopped);
        EXPECT_EQ(stopped.c_lflag, before.c_lflag) << c.what << ": line editing and echo are back for the shell";

        // What a person types at the shell meanwhile, and what may still be
        // pending when the program takes the terminal again, is not for it.
        terminal.Type("fg\r");
        const size_t resumed = child.Mark();
        kill(child.Pid(), SIGCONT);
        ASSERT_TRUE(child.Shows(kEnterFullScreen, resumed)) << c.what << ": the full screen again\n" << child.Tail();
        ASSERT_TRUE(child.Shows("Diálogo de prueba", resumed))
            << c.what << ": the window drawn again, whole\n" << child.Tail();

        // A key for the window, and once it shows, Ctrl+C to end (the close
        // command, a posted message, would go before a key still queued).
        terminal.Type("c");
        EXPECT_TRUE(child.Shows("c")) << c.what;
        terminal.Type("\x03");
        EXPECT_EQ(child.End(), "abc") << c.what << ": only what was typed for the window reached it";
    }
}

}  // namespace
}  // namespace standin::terminal

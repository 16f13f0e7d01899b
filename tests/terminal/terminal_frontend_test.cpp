// The terminal front-end on a pseudo-terminal, with the test dialog: it
// draws only when something changed and never more than about 30 frames a
// second, follows the terminal's size, and turns Ctrl+C into the system
// close command instead of a signal. The frame limit runs on a clock the
// test moves, one millisecond per look at the queue, so a loaded machine
// does not change what it sees.
#include <clocale>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "platform/terminal/desktop_capture.h"
#include "platform/terminal/screen_text.h"
#include "platform/terminal/terminal_frontend.h"
#include "tests/support/message_pump.h"
#include "tests/terminal/demo_dialog.h"
#include "tests/support/scratch.h"
#include "tests/terminal/pseudo_terminal.h"
#include "tests/terminal/test_locales.h"

namespace standin::terminal {
namespace {

int64_t testNow = 0;
int64_t TestClock() { return testNow; }

class TerminalFrontendDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        setlocale(LC_CTYPE, "C.UTF-8");
        testNow = 0;
        // The front-end's clock is the test's own; the 1 ms period, as a run
        // holds it, only keeps the polls' sleeps short.
        timeBeginPeriod(1);
        ASSERT_TRUE(terminal_.Ok());
        std::string error;
        ASSERT_TRUE(frontend_.Open(terminal_.In(), terminal_.Out(), "xterm-256color", error)) << error;
        SetFrontend(&frontend_);
        SetScreenSize(frontend_.DesktopSize().cx, frontend_.DesktopSize().cy);
        dialog_ = CreateDemoDialog(GetModuleHandleW(nullptr));
        ASSERT_NE(dialog_, nullptr);
        SetForegroundWindow(dialog_);
        ShowWindow(dialog_, SW_SHOW);
        // The windows paint first, then the whole screen is drawn once.
        DrainQueue(dialog_);
        frontend_.Draw();
        output_ = terminal_.Drain();
    }
    void TearDown() override
    {
        if (IsWindow(dialog_)) DestroyWindow(dialog_);
        SetFrontend(nullptr);
        frontend_.Shutdown();
        SetScreenSize(80, 25);
        setlocale(LC_CTYPE, "C");
        timeEndPeriod(1);
    }

    // Polls as the program's loops do (a look at the queue, or a 1 ms
    // sleep) ms times, each a millisecond of the front-end's clock, calling
    // change() before each look.
    void PollFor(DWORD ms, const std::function<void()>& change = nullptr)
    {
        for (DWORD i = 0; i < ms; ++i) {
            ++testNow;
            if (change) change();
            if (!HandleOneMessage(dialog_)) Sleep(1);
            output_ += terminal_.Drain();  // a terminal that reads what it gets
        }
    }

    PseudoTerminal terminal_;
    TerminalFrontend frontend_{TestClock};
    HWND dialog_ = nullptr;
    std::string output_;
};

TEST_F(TerminalFrontendDrawing, DrawsOnlyWhenSomethingChangedAndAtMostThirtyFramesASecond)
{
    const uint64_t first = frontend_.FramesDrawn();
    PollFor(300);
    EXPECT_EQ(frontend_.FramesDrawn(), first) << "nothing changed, nothing drawn";

    // A change before every look at the queue for half a second: a frame
    // every 33 ms, the first at once.
    HWND progress = GetDlgItem(dialog_, IDC_DEMO_PROGRESS);
    int pos = 0;
    PollFor(500, [&] { SendMessageW(progress, PBM_SETPOS, WPARAM(++pos % 101), 0); });
    const uint64_t busy = frontend_.FramesDrawn() - first;
    EXPECT_GE(busy, 500u / 33u) << "a busy loop still shows its changes";
    EXPECT_LE(busy, 500u / 33u + 1u) << "at most a frame every 33 ms";

    // The last change still reaches the screen, then drawing stops.
    PollFor(100);
    const uint64_t settled = frontend_.FramesDrawn();
    EXPECT_LE(settled - first, busy + 1);
    PollFor(200);
    EXPECT_EQ(frontend_.FramesDrawn(), settled);
}

TEST_F(TerminalFrontendDrawing, FollowsTheTerminalSizeWithTheNoticeAndBack)
{
    terminal_.Resize(40, 10);
    raise(SIGWINCH);  // the kernel sends it only to the terminal's own processes
    PollFor(100);
    EXPECT_EQ(ScreenSize().cx, 40);
    EXPECT_EQ(ScreenSize().cy, 9) << "the last row is the status line's";
    EXPECT_EQ(HeadlessScreenLines()[3], "       Terminal demasiado pequeño");
    EXPECT_NE(output_.find("Terminal demasiado pequeño"), std::string::npos) << "the terminal was given the notice";
    EXPECT_NE(output_.find("(hacen falta 52x18)"), std::string::npos) << "the status line's row is counted";
    EXPECT_TRUE(IsWindow(dialog_)) << "the program goes on";

    output_.clear();
    terminal_.Resize(80, 25);
    raise(SIGWINCH);
    PollFor(100);
    EXPECT_EQ(ScreenSize().cx, 80);
    // 24 rows above the status line: one row up from the template's place.
    EXPECT_EQ(HeadlessScreenLines()[7], "                 ╔═ Diálogo de prueba ══════════════════════════════╗");
    EXPECT_NE(output_.find("Diálogo de prueba"), std::string::npos) << "the terminal was given the window again";
}

TEST_F(TerminalFrontendDrawing, CtrlCIsAKeyThatAsksTheWindowToClose)
{
    terminal_.Type("\x03");
    ASSERT_TRUE(terminal_.WaitForInput());
    const DWORD start = GetTickCount();
    while (IsWindow(dialog_) && GetTickCount() - start < 5000) PollFor(10);
    EXPECT_FALSE(IsWindow(dialog_)) << "the dialog ended itself on the system close command";
}

TEST_F(TerminalFrontendDrawing, StatusLineShowsTheFolderBeingFilled)
{
    // Until the program says which, the executable's own folder, where it
    // fills when given none; on the terminal's last row, under the desktop.
    EXPECT_EQ(ScreenLines(frontend_.Shown()).back(), "Carpeta: " + ExecutableDirectory().string());
    EXPECT_EQ(ScreenLines(frontend_.Shown()).size(), 25u);
    SetStatusFolder("/media/memoria ñ");
    PollFor(100);
    EXPECT_EQ(ScreenLines(frontend_.Shown()).back(), "Carpeta: /media/memoria ñ");
    EXPECT_NE(output_.find("memoria ñ"), std::string::npos) << "the terminal was given it";
    SetStatusFolder("");
    PollFor(100);
    EXPECT_EQ(ScreenLines(frontend_.Shown()).back(), "Carpeta: " + ExecutableDirectory().string()) << "the default again";
}

// In a locale without UTF-8 the terminal is given only what its character
// set has: frames, the bar and the arrows in ASCII, never the terminal's
// line-drawing set (which tmux or an odd terminal show as "lqqqk"), and
// accented letters as themselves in Latin-1 but in their ASCII form in
// plain ASCII.
TEST(TerminalFrontendCharacterSet, WithoutUtf8EverythingIsShownInWhatTheLocaleHas)
{
    struct Case {
        const char* locale;
        std::string title;  // the active dialog's title as the terminal receives it
        bool asciiOnly;
    } cases[] = {
        {"C", "+= Dialogo de prueba =", true},
        {"Latin-1", "+= Di\xe1logo de prueba =", false},
    };
    for (const Case& c : cases) {
        if (!UseLocale(c.locale)) {
            std::printf("  not checked (no %s locale here)\n", c.locale);
            continue;
        }
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.Ok());
        TerminalFrontend frontend;
        std::string error;
        ASSERT_TRUE(frontend.Open(terminal.In(), terminal.Out(), "xterm-256color", error)) << error;
        SetFrontend(&frontend);
        SetScreenSize(frontend.DesktopSize().cx, frontend.DesktopSize().cy);
        // Two dialogs: the one below, whose frame shows at its right, is
        // the inactive one, drawn with single lines like the progress bar's.
        HWND below = CreateDemoDialog(GetModuleHandleW(nullptr));
        HWND above = CreateDemoDialog(GetModuleHandleW(nullptr));
        SetWindowPos(above, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(below, SW_SHOW);
        ShowWindow(above, SW_SHOW);
        SetForegroundWindow(above);
        DrainQueue(above);
        frontend.Draw();
        const std::string output = terminal.Drain();
        SetFrontend(nullptr);
        DestroyWindow(above);
        DestroyWindow(below);
        frontend.Shutdown();

        // (What every frame looks like in ASCII is the painter's test; ncurses
        // sends a run of one character as a repeat, so frames are not
        // compared here byte for byte.)
        EXPECT_NE(output.find(c.title), std::string::npos) << c.locale;
        EXPECT_NE(output.find("+-"), std::string::npos) << c.locale << ": a single frame's corner";
        EXPECT_EQ(output.find("\x1b(0"), std::string::npos) << c.locale << ": the line-drawing set was used";
        EXPECT_EQ(output.find("\x0e"), std::string::npos) << c.locale << ": the line-drawing set was used";
        EXPECT_EQ(output.find("\xe2"), std::string::npos) << c.locale << ": UTF-8 was sent";
        if (c.asciiOnly) {
            for (char byte : output) EXPECT_LT(static_cast<unsigned char>(byte), 0x80u) << c.locale;
        }
    }
    setlocale(LC_CTYPE, "C");
    SetScreenSize(80, 25);
}

}  // namespace
}  // namespace standin::terminal

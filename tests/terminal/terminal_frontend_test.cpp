// The terminal front-end on a pseudo-terminal, with the test dialog: it
// draws only when something changed and never more than about 30 frames a
// second, follows the terminal's size, and turns Ctrl+C into the system
// close command instead of a signal.
#include <clocale>
#include <csignal>
#include <functional>

#include <gtest/gtest.h>

#include "platform/terminal/desktop_capture.h"
#include "platform/terminal/terminal_frontend.h"
#include "tests/terminal/demo_dialog.h"
#include "tests/terminal/pseudo_terminal.h"

namespace standin::terminal {
namespace {

class TerminalFrontendDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        setlocale(LC_CTYPE, "C.UTF-8");
        ASSERT_TRUE(terminal_.Ok());
        std::string error;
        ASSERT_TRUE(frontend_.Open(terminal_.In(), terminal_.Out(), "xterm-256color", error)) << error;
        SetFrontend(&frontend_);
        SetScreenSize(frontend_.Size().cx, frontend_.Size().cy);
        dialog_ = CreateDemoDialog(GetModuleHandleW(nullptr));
        ASSERT_NE(dialog_, nullptr);
        SetForegroundWindow(dialog_);
        ShowWindow(dialog_, SW_SHOW);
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
    }

    // Polls as the program's loops do (a look at the queue, or a Sleep(1):
    // a tick of the system timer) for about ms milliseconds, calling
    // change() before each look.
    void PollFor(DWORD ms, const std::function<void()>& change = nullptr)
    {
        const DWORD start = GetTickCount();
        while (GetTickCount() - start < ms) {
            if (change) change();
            MSG msg;
            if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!IsWindow(dialog_) || !IsDialogMessageW(dialog_, &msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            } else {
                Sleep(1);
            }
            output_ += terminal_.Drain();  // a terminal that reads what it gets
        }
    }

    PseudoTerminal terminal_;
    TerminalFrontend frontend_;
    HWND dialog_ = nullptr;
    std::string output_;
};

TEST_F(TerminalFrontendDrawing, DrawsOnlyWhenSomethingChangedAndAtMostThirtyFramesASecond)
{
    const uint64_t first = frontend_.FramesDrawn();
    PollFor(300);
    EXPECT_EQ(frontend_.FramesDrawn(), first) << "nothing changed, nothing drawn";

    // A change before every look at the queue for half a second, at a
    // fill's pace: with the 1 ms timer period a run holds.
    HWND progress = GetDlgItem(dialog_, IDC_DEMO_PROGRESS);
    int pos = 0;
    timeBeginPeriod(1);
    PollFor(500, [&] { SendMessageW(progress, PBM_SETPOS, WPARAM(++pos % 101), 0); });
    timeEndPeriod(1);
    const uint64_t busy = frontend_.FramesDrawn() - first;
    EXPECT_GE(pos, 50) << "the loop ran";
    EXPECT_GE(busy, 5u);
    EXPECT_LE(busy, 17u) << "at most a frame every 33 ms";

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
    EXPECT_EQ(ScreenSize().cy, 10);
    EXPECT_EQ(HeadlessScreenLines()[4], "           Terminal too small");
    EXPECT_NE(output_.find("Terminal too small"), std::string::npos) << "the terminal was given the notice";
    EXPECT_TRUE(IsWindow(dialog_)) << "the program goes on";

    output_.clear();
    terminal_.Resize(80, 25);
    raise(SIGWINCH);
    PollFor(100);
    EXPECT_EQ(ScreenSize().cx, 80);
    EXPECT_EQ(HeadlessScreenLines()[8], "                 ╔═ Diálogo de prueba ══════════════════════════════╗");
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

}  // namespace
}  // namespace standin::terminal

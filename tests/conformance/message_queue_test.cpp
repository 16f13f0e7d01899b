// The thread's message queue as the program's polling loops see it through
// PeekMessageW: posted messages first, then a posted quit, then input,
// WM_PAINT for a shown window that needs it, WM_TIMER only when nothing else
// waits and a timer is due, WM_QUIT an ordinary message, and nothing left of
// a destroyed window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"

namespace {

using namespace dialog_input;

constexpr WORD kSomeKey = 0x86;  // F23: no control here does anything with it
constexpr UINT kPosted = WM_APP + 7;

LRESULT CALLBACK QuietProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

std::string Describe(const MSG& m)
{
    switch (m.message) {
    case kPosted: return "posted";
    case WM_KEYDOWN: return "keydown";
    case WM_KEYUP: return "keyup";
    case WM_QUIT: return "quit " + std::to_string(m.wParam);
    case WM_TIMER: return "timer " + std::to_string(m.wParam);
    case WM_PAINT: return "paint";
    default: return "";
    }
}

class MessageQueue : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = QuietProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ConformanceQueue";
        RegisterClassW(&wc);
        // Hidden: it is never painted, and can still be the foreground
        // window that keys go to.
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"queue", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                               nullptr);
        ASSERT_NE(hwnd, nullptr);
        DrainMessages();
    }
    void TearDown() override
    {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
        DiscardQueue();  // a quit left in the queue would reach the next test
        UnregisterClassW(L"ConformanceQueue", GetModuleHandleW(nullptr));
    }

    // Takes messages (dispatching them) until one of the kinds the tests
    // follow has come, or returns "" once the queue is empty.
    std::string TakeNext()
    {
        MSG m;
        for (int i = 0; i < 1000; ++i) {
            if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) return "";
            DispatchMessageW(&m);
            std::string kind = Describe(m);
            if (!kind.empty()) return kind;
        }
        return "endless";
    }

    // The kinds taken, in order, up to and with the first timer.
    std::vector<std::string> TakeUpToATimer()
    {
        std::vector<std::string> order;
        for (std::string kind = TakeNext(); !kind.empty() && order.size() < 10; kind = TakeNext()) {
            order.push_back(kind);
            if (kind.rfind("timer", 0) == 0) break;
        }
        return order;
    }

    HWND hwnd = nullptr;
};

TEST_F(MessageQueue, PostedThenQuitThenInputThenADueTimer)
{
    ASSERT_TRUE(MakeForeground(hwnd));
    SetFocus(hwnd);
    SetTimer(hwnd, 42, 10, nullptr);
    Sleep(30);
    PostQuitMessage(5);
    Tap(kSomeKey);
    PostMessageW(hwnd, kPosted, 0, 0);

    const std::vector<std::string> order = TakeUpToATimer();
    KillTimer(hwnd, 42);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "quit 5", "keydown", "keyup", "timer 42"}));
}

TEST_F(MessageQueue, PaintComesAfterInputBeforeATimerAndStaysUntilTheWindowPaints)
{
    // A second window, shown without taking the activation from the first.
    HWND shown = CreateWindowExW(0, L"ConformanceQueue", L"shown", WS_POPUP, 20, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(shown, nullptr);
    ShowWindow(shown, SW_SHOWNOACTIVATE);
    DrainMessages();
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "painted while draining";

    // UpdateWindow paints at once, and only a window that needs it.
    InvalidateRect(shown, nullptr, TRUE);
    EXPECT_TRUE(UpdateWindow(shown));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // Taking WM_PAINT does not end it; painting does (the default procedure
    // paints nothing, and says so with BeginPaint and EndPaint).
    InvalidateRect(shown, nullptr, TRUE);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) << "take " << i;
        EXPECT_EQ(m.hwnd, shown);
    }
    DispatchMessageW(&m);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));

    // Its place in the order; the hidden window needs painting too, and is
    // never asked to paint.
    ASSERT_TRUE(MakeForeground(hwnd));
    SetFocus(hwnd);
    DrainMessages();
    InvalidateRect(hwnd, nullptr, TRUE);
    InvalidateRect(shown, nullptr, TRUE);
    SetTimer(shown, 42, 10, nullptr);
    Sleep(30);
    Tap(kSomeKey);
    PostMessageW(shown, kPosted, 0, 0);
    const std::vector<std::string> order = TakeUpToATimer();
    KillTimer(shown, 42);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "keydown", "keyup", "paint", "timer 42"}));
    DestroyWindow(shown);
}

TEST_F(MessageQueue, TimerComesOnlyWhenDueAndOnceHoweverLateItIsTaken)
{
    MSG m;
    ASSERT_EQ(SetTimer(hwnd, 7, 200, nullptr), 7u);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "not due yet";
    Sleep(900);  // four periods and more
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(m.lParam, 0) << "no timer procedure";
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) << "missed periods are not made up";
    EXPECT_TRUE(KillTimer(hwnd, 7));
}

TEST_F(MessageQueue, KillingAnUnknownTimerFails)
{
    EXPECT_FALSE(KillTimer(hwnd, 1013));
    ASSERT_NE(SetTimer(hwnd, 1013, 1000, nullptr), 0u);
    EXPECT_TRUE(KillTimer(hwnd, 1013));
    EXPECT_FALSE(KillTimer(hwnd, 1013)) << "a second kill";
    EXPECT_FALSE(KillTimer(nullptr, 1013)) << "a thread timer of that id";
}

TEST_F(MessageQueue, ADestroyedWindowLeavesNoTimersAndNoPostedMessages)
{
    SetTimer(hwnd, 3, 10, nullptr);
    PostMessageW(hwnd, kPosted, 0, 0);
    DestroyWindow(hwnd);
    Sleep(30);
    MSG m;
    EXPECT_FALSE(PeekMessageW(&m, nullptr, kPosted, kPosted, PM_REMOVE));
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_FALSE(KillTimer(hwnd, 3));
    EXPECT_EQ(SetTimer(hwnd, 3, 10, nullptr), 0u);
    EXPECT_FALSE(PostMessageW(hwnd, kPosted, 0, 0));
}

TEST_F(MessageQueue, QuitPassesThroughAPeekLoopAsAnOrdinaryMessage)
{
    // The program's loops take WM_QUIT like any message and go on.
    PostQuitMessage(7);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(DispatchMessageW(&m), 0);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "taken once";
    EXPECT_TRUE(PostMessageW(hwnd, kPosted, 0, 0));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, kPosted) << "the queue works on after the quit";
}

// A timer with a procedure: DispatchMessageW calls the procedure, which is
// how the tests drive message boxes.
int procCalls = 0;
UINT_PTR procId = 0;

void CALLBACK CountTick(HWND, UINT msg, UINT_PTR id, DWORD)
{
    if (msg == WM_TIMER) ++procCalls;
    procId = id;
}

TEST_F(MessageQueue, AThreadTimerCallsItsProcedureThroughDispatch)
{
    procCalls = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 10, CountTick);
    ASSERT_NE(id, 0u);
    Sleep(30);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, id);
    DispatchMessageW(&m);
    EXPECT_EQ(procCalls, 1);
    EXPECT_EQ(procId, id);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

}  // namespace

// The system timer that Sleep, window timers and GetTickCount follow. On
// Windows (10 2004 and later, per process) it ticks every 15.625 ms, or
// every millisecond while the process holds timeBeginPeriod(1). Sleep(n)
// lasts until the first tick at or after n ms, counted from the last tick
// (so a sleep shorter than a period ends at the next tick, and "may sleep
// for less than the specified length of time"), and a window timer fires
// at a tick. GetTickCount moves in steps of the default period whatever
// the period.
//
// Wine does not model the period: its Sleep(1) lasts about a millisecond
// and its timers fire on time whatever the period, and its tick count
// steps about 16 ms only while its server keeps up. So only the 1 ms
// period's checks run on both homes here; those of the default period's
// ticks hold the stand-in alone to the documented behaviour
// (tests/standin/system_timer_test.cpp).
//
// The machine may be busy: lower bounds are exact (a tick never comes
// early), upper bounds generous.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/message_pump.h"
#include "tests/support/timer_measure.h"

namespace {

using namespace timer_measure;

bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(SystemTimer, OneMillisecondPeriodHoldsWhileAnyRequestForItIsInForce)
{
    HeldPeriod outer;
    ExpectFinePeriodSleeps("one request");
    {
        HeldPeriod inner;
        ExpectFinePeriodSleeps("two requests");
    }
    ExpectFinePeriodSleeps("one of the two requests ended");
}

// A window timer fires at the first tick of the period in force after it
// came due. With the 1 ms period, a 10 ms timer set just after a tick of
// the default period is there after a 12 ms sleep, long before that
// period's next tick.
TEST(SystemTimer, WindowTimerIsDueAtTheNextTickOfTheOneMillisecondPeriod)
{
    DrainQueue();
    Sleep(1);
    timeBeginPeriod(1);
    const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
    ASSERT_NE(id, 0u);
    Sleep(12);
    MSG msg;
    bool due = PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == id;
    // Wine's timers expire in its server, which on a busy machine is late
    // by a few milliseconds whatever the period: there the timer need only
    // come before a tick of the default period would have brought it.
    if (!due && UnderWine()) {
        Sleep(2);
        due = PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE) && msg.wParam == id;
    }
    KillTimer(nullptr, id);
    timeEndPeriod(1);
    EXPECT_TRUE(due);
}

}  // namespace

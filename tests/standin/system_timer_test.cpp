// The stand-in's system timer held to the default period's ticks as
// Windows documents them (10 2004 and later): Sleep(n) ends at the first
// tick of 15.625 ms at or after n ms from the last tick, a window timer
// fires at a tick, GetTickCount steps by the default period whatever the
// period in force. Wine does not model the period (its Sleep(1) lasts
// about a millisecond, its timers fire on time, its tick count follows its
// server), so these hold the stand-in alone; what both homes share is in
// tests/conformance/system_timer_test.cpp.
//
// The machine may be busy: lower bounds are exact (a tick never comes
// early), upper bounds generous.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win32.h"
#include "tests/support/timer_measure.h"

namespace {

using namespace timer_measure;

// Every sleep ends at a tick of its own: n sleeps end n - 1 periods after
// the first tick, at least.
void ExpectDefaultPeriodSleeps(const char* when)
{
    SCOPED_TRACE(when);
    const SleepRun run = Sleeps(11, 1);
    EXPECT_GE(run.span, 10 * kDefaultPeriodMs) << "11 x Sleep(1) with the default period";
    EXPECT_LT(run.span, 2000) << "11 x Sleep(1)";
}

// GetTickCount's resolution is the system timer's default one, and a finer
// period does not change it.
TEST(SystemTimer, TickCountMovesInStepsOfTheDefaultPeriodWhateverThePeriod)
{
    for (bool fine : {false, true}) {
        SCOPED_TRACE(fine ? "while timeBeginPeriod(1) is in force" : "with the default period");
        if (fine) timeBeginPeriod(1);
        std::vector<double> steps;
        DWORD last = GetTickCount();
        const double until = NowMs() + 300;
        while (NowMs() < until) {
            const DWORD now = GetTickCount();
            if (now != last) steps.push_back(static_cast<double>(now - last));
            last = now;
        }
        if (fine) timeEndPeriod(1);
        ASSERT_FALSE(steps.empty());
        EXPECT_GE(*std::min_element(steps.begin(), steps.end()), 15) << "never a shorter step";
        EXPECT_LE(Median(steps), 16) << "15 or 16 ms when nothing delays the look";
    }
}

TEST(SystemTimer, SleepLastsWholeTicksOfTheDefaultPeriod)
{
    ExpectDefaultPeriodSleeps("no period asked for");

    // Sleep(20) after a tick ends at the first tick 20 ms on: the second.
    const double start = NowMs();
    Sleep(1);
    Sleep(20);
    EXPECT_GE(NowMs() - start, 2 * kDefaultPeriodMs) << "Sleep(1) then Sleep(20)";
}

TEST(SystemTimer, TheDefaultPeriodReturnsWhenEveryRequestHasEnded)
{
    {
        HeldPeriod outer;
        HeldPeriod inner;
        ExpectFinePeriodSleeps("two requests");
    }
    ExpectDefaultPeriodSleeps("both requests ended");
}

// With the default period a 10 ms timer comes due between two ticks and
// fires at the next one: never twice in one period.
TEST(SystemTimer, WindowTimerFiresAtTicksOfTheDefaultPeriod)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    const double start = NowMs();
    const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
    ASSERT_NE(id, 0u);
    int firings = 0;
    while (firings < 10 && NowMs() - start < 5000) {
        if (PeekMessageW(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            if (msg.wParam == id) ++firings;
        } else {
            Sleep(1);
        }
    }
    const double lasted = NowMs() - start;
    KillTimer(nullptr, id);
    ASSERT_EQ(firings, 10);
    EXPECT_GE(lasted, 9 * kDefaultPeriodMs) << "each firing at a tick of its own";
}

}  // namespace

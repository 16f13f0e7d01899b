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
// steps about 16 ms only while its server keeps up. The checks of the
// default period's ticks are skipped there and hold the stand-in to the
// documented behaviour; those of the 1 ms period run on both homes.
//
// The machine may be busy: lower bounds are exact (a tick never comes
// early), upper bounds generous.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32.h"

namespace {

constexpr double kDefaultPeriodMs = 15.625;

bool UnderWine()
{
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

constexpr const char* kWineHasNoPeriod =
    "Wine does not model the timer's period: its Sleep(1) lasts about 1 ms and its timers fire on time with or "
    "without timeBeginPeriod";

double NowMs()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// n Sleep(ms) calls in a row: how long each lasted, and the time from the
// first one's start to the last one's end. Only that span has a firm lower
// bound: a sleep that wakes late leaves the next one less of its tick.
struct SleepRun {
    std::vector<double> lasted;
    double span = 0;
};

SleepRun Sleeps(int n, DWORD ms)
{
    SleepRun run;
    const double first = NowMs();
    double start = first;
    for (int i = 0; i < n; ++i) {
        Sleep(ms);
        const double end = NowMs();
        run.lasted.push_back(end - start);
        start = end;
    }
    run.span = start - first;
    return run;
}

// Holds timeBeginPeriod(1) for a scope.
struct HeldPeriod {
    HeldPeriod() { EXPECT_EQ(timeBeginPeriod(1), MMRESULT(TIMERR_NOERROR)); }
    ~HeldPeriod() { EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOERROR)); }
    HeldPeriod(const HeldPeriod&) = delete;
    HeldPeriod& operator=(const HeldPeriod&) = delete;
};

// Every sleep ends at a tick of its own: n sleeps end n - 1 periods after
// the first tick, at least.
void ExpectDefaultPeriodSleeps(const char* when)
{
    SCOPED_TRACE(when);
    const SleepRun run = Sleeps(11, 1);
    EXPECT_GE(run.span, 10 * kDefaultPeriodMs) << "11 x Sleep(1) with the default period";
    EXPECT_LT(run.span, 2000) << "11 x Sleep(1)";
}

void ExpectFinePeriodSleeps(const char* when)
{
    SCOPED_TRACE(when);
    const SleepRun run = Sleeps(21, 1);
    EXPECT_GE(run.span, 20.0) << "each Sleep(1) after the first lasts until the next tick";
    EXPECT_LT(Median(run.lasted), kDefaultPeriodMs / 2) << "Sleep(1) lasts about 1 ms with the 1 ms period";
}

// GetTickCount's resolution is the system timer's default one, and a finer
// period does not change it.
TEST(SystemTimer, TickCountMovesInStepsOfTheDefaultPeriodWhateverThePeriod)
{
    if (UnderWine())
        GTEST_SKIP() << "Wine's count moves with its server's clock: in steps of about 16 ms on an idle machine, "
                        "shorter ones when the server falls behind on a busy one";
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
    if (UnderWine()) GTEST_SKIP() << kWineHasNoPeriod;
    ExpectDefaultPeriodSleeps("no period asked for");

    // Sleep(20) after a tick ends at the first tick 20 ms on: the second.
    const double start = NowMs();
    Sleep(1);
    Sleep(20);
    EXPECT_GE(NowMs() - start, 2 * kDefaultPeriodMs) << "Sleep(1) then Sleep(20)";
}

TEST(SystemTimer, OneMillisecondPeriodHoldsWhileAnyRequestForItIsInForce)
{
    {
        HeldPeriod outer;
        ExpectFinePeriodSleeps("one request");
        {
            HeldPeriod inner;
            ExpectFinePeriodSleeps("two requests");
        }
        ExpectFinePeriodSleeps("one of the two requests ended");
    }
    if (UnderWine()) return;  // kWineHasNoPeriod
    ExpectDefaultPeriodSleeps("both requests ended");
}

// A window timer fires at the first tick of the period in force after it
// came due. With the 1 ms period, a 10 ms timer set just after a tick of
// the default period is there after a 12 ms sleep, long before that
// period's next tick.
TEST(SystemTimer, WindowTimerIsDueAtTheNextTickOfTheOneMillisecondPeriod)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(1);
    timeBeginPeriod(1);
    const UINT_PTR id = SetTimer(nullptr, 0, 10, nullptr);
    ASSERT_NE(id, 0u);
    Sleep(12);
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

// With the default period a 10 ms timer comes due between two ticks and
// fires at the next one: never twice in one period.
TEST(SystemTimer, WindowTimerFiresAtTicksOfTheDefaultPeriod)
{
    if (UnderWine()) GTEST_SKIP() << kWineHasNoPeriod;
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

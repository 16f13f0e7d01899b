#include "display/elapsed_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/control_ids.h"
#include "fill/run_state.h"
#include "tests/support/window_text.h"

namespace {

std::string TextOf(ULONGLONG seconds)
{
    SetClockSeconds(seconds);
    return ClockText();
}

// A run that started `ago` ms before now, with `paused` ms of pauses behind
// it and, when pausedNow is set, one in force for that long.
void RunStartedAgo(ULONGLONG ago, ULONGLONG paused = 0, ULONGLONG pausedNow = 0)
{
    const ULONGLONG now = GetTickCount64();
    runState.runStartTick = now - ago;
    runState.pausedMs = paused;
    runState.pauseStartTick = pausedNow ? now - pausedNow : 0;
}

TEST(ElapsedClock, RollsOverAtEachFieldAndWrapsAfter99Hours)
{
    struct Case {
        ULONGLONG seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},         {1, "00:00:01"},         {59, "00:00:59"},        {60, "00:01:00"},
        {3599, "00:59:59"},      {3600, "01:00:00"},      {35999, "09:59:59"},     {36000, "10:00:00"},
        {45296, "12:34:56"},     {359999, "99:59:59"},    {360000, "00:00:00"},    {360001, "00:00:01"},
        {3 * 360000 + 61, "00:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(TextOf(c.seconds), c.text) << c.seconds << " s";
    SetClockSeconds(360000);
    EXPECT_EQ(runState.hours + runState.minutes + runState.seconds, 0) << "the wrap leaves all three at 0";
}

TEST(ElapsedClock, EverySecondOfAHundredHoursHasItsText)
{
    for (ULONGLONG elapsed = 0; elapsed <= 100 * 3600 + 1; ++elapsed) {
        const ULONGLONG shown = elapsed % (100 * 3600);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", static_cast<int>(shown / 3600),
                      static_cast<int>(shown / 60 % 60), static_cast<int>(shown % 60));
        ASSERT_EQ(TextOf(elapsed), expected) << "after " << elapsed << " s";
        ASSERT_EQ(ClockText().size(), 8u);
    }
}

// The run's time is real time since it started, less its pauses, also one
// still in force.
TEST(ElapsedClock, ElapsedTimeLeavesOutThePauses)
{
    struct Case {
        const char* what;
        ULONGLONG ago, paused, pausedNow, expectedMs;
    } cases[] = {
        {"no pause", 5000, 0, 0, 5000},
        {"paused before for 2 s", 5000, 2000, 0, 3000},
        {"paused now for 1 s", 5000, 0, 1000, 4000},
        {"both", 10000, 3000, 2000, 5000},
    };
    for (const Case& c : cases) {
        RunStartedAgo(c.ago, c.paused, c.pausedNow);
        const ULONGLONG elapsed = ElapsedRunMs();
        EXPECT_GE(elapsed + 20, c.expectedMs) << c.what;
        EXPECT_LE(elapsed, c.expectedMs + 20) << c.what;
    }
    RunStartedAgo(0);
}

// A tick shows the run's elapsed time to the nearest second, however many
// ticks were lost before it (a write that blocked for seconds), and wraps
// after 99:59:59.
TEST(ElapsedClock, TickShowsTheRealElapsedTimeInTheClockLabel)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"00:00:00", WS_CHILD, 0, 0, 80, 20, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CLOCK)), nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    struct Case {
        ULONGLONG ago, paused;
        const wchar_t* shown;
    } cases[] = {
        {1000, 0, L"00:00:01"},           // the first tick of a run
        {6300, 0, L"00:00:06"},           // a run whose writes blocked: no tick for 6 s
        {35999700, 0, L"10:00:00"},       // a tick a little early
        {360000000 + 61000, 0, L"00:01:01"},
        {20000, 14000, L"00:00:06"},
    };
    for (const Case& c : cases) {
        RunStartedAgo(c.ago, c.paused);
        TickClock(window);
        EXPECT_EQ(WindowText(label), c.shown) << c.ago << " ms ago, " << c.paused << " ms paused";
    }
    DestroyWindow(window);
    RunStartedAgo(0);
    SetClockSeconds(0);
}

}  // namespace

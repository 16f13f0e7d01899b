#include "display/elapsed_clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/control_ids.h"
#include "fill/run_state.h"
#include "tests/support/window_text.h"

namespace {

void SetClock(SHORT hours, SHORT minutes, SHORT seconds)
{
    runState.hours = hours;
    runState.minutes = minutes;
    runState.seconds = seconds;
}

TEST(ElapsedClock, RollsOverAtEachFieldAndWrapsAfter99Hours)
{
    struct Case {
        SHORT hours, minutes, seconds;
        const char* afterTick;
    } cases[] = {
        {0, 0, 0, "00:00:01"},
        {0, 0, 59, "00:01:00"},
        {0, 59, 59, "01:00:00"},
        {9, 59, 59, "10:00:00"},
        {99, 59, 59, "00:00:00"},
        {12, 34, 56, "12:34:57"},
        // A counter found above its range is reset at the next tick.
        {0, 0, 75, "00:01:00"},
        {0, 70, 0, "01:00:01"},
        {150, 0, 0, "00:00:01"},
    };
    for (const Case& c : cases) {
        SetClock(c.hours, c.minutes, c.seconds);
        AdvanceClock();
        EXPECT_EQ(ClockText(), c.afterTick) << c.hours << ":" << c.minutes << ":" << c.seconds;
    }
    SetClock(99, 59, 59);
    AdvanceClock();
    EXPECT_EQ(runState.hours + runState.minutes + runState.seconds, 0) << "the wrap leaves all three at 0";
    AdvanceClock();
    EXPECT_EQ(ClockText(), "00:00:01") << "and the clock runs on";
}

TEST(ElapsedClock, EveryTickOfAHundredHoursShowsTheElapsedTime)
{
    SetClock(0, 0, 0);
    for (int elapsed = 1; elapsed <= 100 * 3600 + 1; ++elapsed) {
        AdvanceClock();
        const int shown = elapsed % (100 * 3600);
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", shown / 3600, shown / 60 % 60, shown % 60);
        ASSERT_EQ(ClockText(), expected) << "after " << elapsed << " ticks";
    }
}

TEST(ElapsedClock, TickSetsTheClockLabelOfTheWindow)
{
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"00:00:00", WS_CHILD, 0, 0, 80, 20, window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_CLOCK)), nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    auto labelText = [label] { return WindowText(label); };

    SetClock(0, 0, 0);
    TickClock(window);
    EXPECT_EQ(labelText(), L"00:00:01");
    SetClock(9, 59, 59);
    TickClock(window);
    EXPECT_EQ(labelText(), L"10:00:00");
    DestroyWindow(window);
    SetClock(0, 0, 0);
}

}  // namespace

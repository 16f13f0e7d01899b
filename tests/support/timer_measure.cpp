/*
 * Times Sleep with the performance counter. Sleeps measures each call from the previous one's end,
 * so the lasted values add up to span. ExpectFinePeriodSleeps expects the 1 ms period to be in
 * force, as a HeldPeriod in the caller provides.
 */
#include "tests/support/timer_measure.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace timer_measure {

double NowMs()
{
    LARGE_INTEGER frequency, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&now);
    // Counts over frequency give seconds; times 1000 gives milliseconds as a double.
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // values must not be empty; with an even count this picks the upper of the two middle values.
    return values[values.size() / 2];
}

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

HeldPeriod::HeldPeriod() { EXPECT_EQ(timeBeginPeriod(1), MMRESULT(TIMERR_NOERROR)); }
HeldPeriod::~HeldPeriod() { EXPECT_EQ(timeEndPeriod(1), MMRESULT(TIMERR_NOERROR)); }

void ExpectFinePeriodSleeps(const char* when)
{
    SCOPED_TRACE(when);
    // Of 21 sleeps, the first may end at a tick just after its start; each of the other 20 lasts
    // at least 1 ms, so the span is at least 20. The median is the 11th smallest.
    const SleepRun run = Sleeps(21, 1);
    EXPECT_GE(run.span, 20.0) << "each Sleep(1) after the first lasts until the next tick";
    EXPECT_LT(Median(run.lasted), kDefaultPeriodMs / 2) << "Sleep(1) lasts about 1 ms with the 1 ms period";
}

}  // namespace timer_measure

// The one system timer of the stand-in, kept as Windows keeps it: it ticks
// every 15.625 ms, or every n ms while the process has asked for a finer
// period with timeBeginPeriod(n) (each request counts until its
// timeEndPeriod). Sleep ends at a tick, and a window timer comes due at a
// tick; GetTickCount counts the default period's ticks whatever the period.
// Ticks fall on multiples of the period on the monotonic clock.
#pragma once

#include <cstdint>

#include "platform/posix/win32_types.h"

namespace standin {

uint64_t MonotonicNanoseconds();

constexpr uint64_t kDefaultTimerPeriodNs = 15625000;

// The period in force now.
uint64_t TimerPeriodNs();

// The first tick at or after t, and the last tick at or before t
// (monotonic nanoseconds, in the period in force now).
uint64_t TickAtOrAfter(uint64_t t);
uint64_t TickAtOrBefore(uint64_t t);

// Blocks in the kernel until the first tick at or after t.
void SleepUntilTick(uint64_t t);

// Requests of a period of n ms: false when n is not one the timer offers,
// or, for an end, when no request of n ms is in force.
bool BeginTimerPeriod(UINT n);
bool EndTimerPeriod(UINT n);

}  // namespace standin

// The one system timer of the stand-in, kept as Windows keeps it: it ticks
// every 15.625 ms, or every n ms while the process has asked for a finer
// period with timeBeginPeriod(n) (each request counts until its
// timeEndPeriod). Ticks fall on multiples of the period on the monotonic
// clock. The system knows the time as of the last tick: a sleep or a
// window timer of n ms counts from there and ends at the first tick at or
// after it, so a wait shorter than a period ends at the next tick (as
// Windows documents, Sleep may then last less than it was asked).
// GetTickCount counts the default period's ticks whatever the period.
#pragma once

#include <cstdint>

#include "platform/posix/win32_types.h"

namespace standin {

uint64_t MonotonicNanoseconds();

constexpr uint64_t kDefaultTimerPeriodNs = 15625000;

// The time of the last tick, at or before now (monotonic nanoseconds).
uint64_t LastTick();

// Blocks in the kernel until the first tick at or after t.
void SleepUntilTick(uint64_t t);

// The terminal a front-end's input arrives on (fd -1: none), which the
// waits for a tick also watch: input there breaks into the wait (the
// terminal signals it, SIGIO), so an idle tick costs the one sleep, not a
// look at the terminal and a sleep. The wait still lasts until the tick,
// as Sleep does on Windows, and then tells seen(context, ready) whether
// input came since the last wait reported: ready, the front-end reads; not
// ready, it need not look until the next wait. Where fd is no terminal the
// waits watch nothing and seen is never called.
using InputSeen = void (*)(void* context, bool ready);
void WatchInputDuringWaits(int fd, InputSeen seen, void* context);

// Requests of a period of n ms: false when n is not one the timer offers,
// or, for an end, when no request of n ms is in force.
bool BeginTimerPeriod(UINT n);
bool EndTimerPeriod(UINT n);

}  // namespace standin

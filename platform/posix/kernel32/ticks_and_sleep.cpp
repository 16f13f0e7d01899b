// Time and sleeping on the system timer (system_timer.h). Sleep blocks in
// the kernel until the first tick at or after the time asked for, counted
// from the last tick, so Sleep(1) lasts until the next tick: up to 15.625 ms
// unless a finer period is in force. It never spins.
#include <sched.h>
#include <time.h>

#include "platform/posix/kernel32.h"
#include "platform/posix/kernel32/system_timer.h"

using standin::MonotonicNanoseconds;

void Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        sched_yield();
        return;
    }
    if (dwMilliseconds == INFINITE) {
        for (;;) {
            struct timespec day{86400, 0};
            nanosleep(&day, nullptr);
        }
    }
    standin::SleepUntilTick(standin::LastTick() + uint64_t(dwMilliseconds) * 1000000ULL);
}

// Milliseconds at the last tick of the default period: the count moves in
// steps of 15 or 16, whatever period is in force.
DWORD GetTickCount()
{
    const uint64_t ticks = MonotonicNanoseconds() / standin::kDefaultTimerPeriodNs;
    return static_cast<DWORD>(ticks * standin::kDefaultTimerPeriodNs / 1000000ULL);
}

// The same count in 64 bits: it never wraps, so a run's time is a
// difference of two readings whatever the system's uptime.
ULONGLONG GetTickCount64()
{
    const uint64_t ticks = MonotonicNanoseconds() / standin::kDefaultTimerPeriodNs;
    return ticks * standin::kDefaultTimerPeriodNs / 1000000ULL;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(MonotonicNanoseconds());
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    lpFrequency->QuadPart = 1000000000LL;
    return TRUE;
}

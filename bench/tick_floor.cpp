// The floor of idle_cost.sh: a process that does nothing but wake at each
// tick of the system timer's default period (15.625 ms), as a plain POSIX
// program: one absolute sleep of the monotonic clock per tick, no stand-in.
// An idle window, which wakes at every tick as it does on Windows, costs at
// best what this costs.
#include <time.h>

#include <cstdint>

int main()
{
    constexpr uint64_t kPeriodNs = 15625000;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t tick = (uint64_t(now.tv_sec) * 1000000000ULL + uint64_t(now.tv_nsec)) / kPeriodNs * kPeriodNs;
    for (;;) {
        tick += kPeriodNs;
        const timespec until{time_t(tick / 1000000000ULL), long(tick % 1000000000ULL)};
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
    }
}

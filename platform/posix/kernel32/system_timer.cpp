#include "platform/posix/kernel32/system_timer.h"

#include <time.h>

#include <cerrno>
#include <map>

namespace standin {
namespace {

constexpr uint64_t kMillisecondNs = 1000000;

// Requests in force: period in ms -> how many times it was asked for.
std::map<UINT, int>& Requests()
{
    static std::map<UINT, int> requests;
    return requests;
}

// The period in force: the finest asked for, never coarser than the default.
uint64_t PeriodNs()
{
    const auto& requests = Requests();
    if (requests.empty()) return kDefaultTimerPeriodNs;
    const uint64_t finest = requests.begin()->first * kMillisecondNs;
    return finest < kDefaultTimerPeriodNs ? finest : kDefaultTimerPeriodNs;
}

}  // namespace

uint64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ULL + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t LastTick()
{
    const uint64_t period = PeriodNs();
    return MonotonicNanoseconds() / period * period;
}

void SleepUntilTick(uint64_t t)
{
    const uint64_t period = PeriodNs();
    const uint64_t tick = (t + period - 1) / period * period;
    const timespec until{static_cast<time_t>(tick / 1000000000ULL), static_cast<long>(tick % 1000000000ULL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

// Windows offers periods from 1 ms to 1,000,000 ms (timeGetDevCaps); one at
// or above the default period leaves the timer as it is.
bool BeginTimerPeriod(UINT n)
{
    if (n < 1 || n > 1000000) return false;
    ++Requests()[n];
    return true;
}

bool EndTimerPeriod(UINT n)
{
    auto& requests = Requests();
    const auto found = requests.find(n);
    if (found == requests.end()) return false;
    if (--found->second == 0) requests.erase(found);
    return true;
}

}  // namespace standin

#include "platform/posix/kernel32/system_timer.h"

#include <poll.h>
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

struct InputWatch {
    int fd = -1;
    InputSeen seen = nullptr;
    void* context = nullptr;
};
InputWatch watch;

timespec Timespec(uint64_t ns)
{
    return {static_cast<time_t>(ns / 1000000000ULL), static_cast<long>(ns % 1000000000ULL)};
}

// Waits for the watched input until the tick; true when input (or a
// signal) came first. It looks at least once, even at a tick already past.
bool InputBefore(uint64_t tick)
{
    pollfd input{watch.fd, POLLIN, 0};
    for (;;) {
        const uint64_t now = MonotonicNanoseconds();
        const timespec left = Timespec(now < tick ? tick - now : 0);
        if (ppoll(&input, 1, &left, nullptr) != 0) return true;
        if (MonotonicNanoseconds() >= tick) return false;
    }
}

}  // namespace

void WatchInputDuringWaits(int fd, InputSeen seen, void* context) { watch = {seen ? fd : -1, seen, context}; }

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
    if (watch.fd >= 0) {
        const bool ready = InputBefore(tick);
        watch.seen(watch.context, ready);
        // Input waits for the front-end's next look; the rest of the wait
        // leaves it be rather than waking for it again and again.
        if (!ready) return;
    }
    const timespec until = Timespec(tick);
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

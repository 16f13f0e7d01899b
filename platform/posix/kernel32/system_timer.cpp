#include "platform/posix/kernel32/system_timer.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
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

// The terminal's input, signalled: the process opens the terminal once more
// for itself (its own open file, so nothing is changed on the file the
// shell shares) and asks it for SIGIO when input comes.
struct InputWatch {
    int signalling = -1;  // the process's own open file of the terminal
    InputSeen seen = nullptr;
    void* context = nullptr;
};
InputWatch watch;
std::atomic<bool> inputCame{false};

void OnInput(int) { inputCame.store(true); }

timespec Timespec(uint64_t ns)
{
    return {static_cast<time_t>(ns / 1000000000ULL), static_cast<long>(ns % 1000000000ULL)};
}

}  // namespace

void WatchInputDuringWaits(int fd, InputSeen seen, void* context)
{
    if (watch.signalling >= 0) close(watch.signalling);
    watch = InputWatch{};
    char name[256];
    if (fd < 0 || !seen || ttyname_r(fd, name, sizeof name) != 0) return;
    const int own = open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (own < 0) return;
    struct sigaction onInput {};
    onInput.sa_handler = OnInput;
    onInput.sa_flags = SA_RESTART;
    sigemptyset(&onInput.sa_mask);
    const int flags = fcntl(own, F_GETFL);
    if (sigaction(SIGIO, &onInput, nullptr) != 0 || fcntl(own, F_SETOWN, getpid()) != 0 || flags < 0 ||
        fcntl(own, F_SETFL, flags | O_ASYNC) != 0) {
        close(own);
        return;
    }
    inputCame.store(true);  // what came before the watch began is read first
    watch = {own, seen, context};
}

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
    const timespec until = Timespec(tick);
    // Input's signal breaks in; the sleep goes on to the tick.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
    if (watch.seen) watch.seen(watch.context, inputCame.exchange(false));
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

// Timers: SetTimer and KillTimer, and the WM_TIMER that PeekMessageW makes
// when the queue is otherwise empty. A timer that came due several times
// while nobody looked gives one WM_TIMER, as on Windows. A timer's time is
// counted on the system timer, from its last tick, and is there from the
// first tick at or after it: a timer fires no more often than the system
// timer ticks (64 times a second by default).
#include <vector>

#include "platform/posix/kernel32/system_timer.h"
#include "platform/posix/user32/live_objects.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;  // monotonic nanoseconds
};

std::vector<Timer>& Timers()
{
    static std::vector<Timer> timers;
    return timers;
}

// The shortest period Windows accepts (USER_TIMER_MINIMUM).
constexpr UINT kMinimumElapse = 10;
UINT_PTR nextThreadTimerId = 0x7FF0;

uint64_t DueAfter(UINT elapse) { return standin::LastTick() + uint64_t(elapse) * 1000000ULL; }

}  // namespace

void KillTimersOf(HWND hwnd)
{
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();) {
        it = (it->hwnd == hwnd) ? timers.erase(it) : it + 1;
    }
}

bool TakeDueTimer(HWND filter, MSG& msg, bool remove)
{
    if (Timers().empty()) return false;  // an idle look reads no clock
    const uint64_t lastTick = standin::LastTick();
    Timer* best = nullptr;
    for (Timer& t : Timers()) {
        if (t.due > lastTick) continue;
        if (filter && filter != t.hwnd && !(t.hwnd && IsChild(filter, t.hwnd))) continue;
        if (!best || t.due < best->due) best = &t;
    }
    if (!best) return false;
    msg = MSG{};
    msg.hwnd = best->hwnd;
    msg.message = WM_TIMER;
    msg.wParam = best->id;
    msg.lParam = reinterpret_cast<LPARAM>(best->proc);
    msg.time = Now();
    if (remove) best->due = DueAfter(best->elapse);
    return true;
}

bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc)
{
    for (const Timer& t : Timers()) {
        if (t.hwnd == hwnd && t.id == id && t.proc == proc) return true;
    }
    return false;
}

}  // namespace standin::wm

size_t standin::LiveTimers() { return wm::Timers().size(); }

using namespace standin::wm;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    if (hWnd && !Find(hWnd)) return 0;
    if (uElapse < kMinimumElapse) uElapse = kMinimumElapse;
    if (uElapse > 0x7FFFFFFF) uElapse = 0x7FFFFFFF;
    auto& timers = Timers();
    if (!hWnd) {
        // A thread timer keeps its id when it is set again, else gets a new one.
        bool known = false;
        for (const Timer& t : timers) known = known || (!t.hwnd && t.id == nIDEvent);
        if (!known) nIDEvent = nextThreadTimerId++;
    }
    for (Timer& t : timers) {
        if (t.hwnd == hWnd && t.id == nIDEvent) {
            t.elapse = uElapse;
            t.proc = lpTimerFunc;
            t.due = DueAfter(uElapse);
            return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
        }
    }
    timers.push_back({hWnd, nIDEvent, uElapse, lpTimerFunc, DueAfter(uElapse)});
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->hwnd == hWnd && it->id == uIDEvent) {
            timers.erase(it);
            return TRUE;
        }
    }
    return FALSE;
}

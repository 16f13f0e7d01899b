// The thread's message queue: sent messages call the window procedure at
// once; posted messages, then a pending quit, then input, then WM_PAINT,
// then due timers are taken by PeekMessageW in that order, as under Wine (a
// quit posted before a key press still comes before it). WM_PAINT and
// WM_TIMER are made only when nothing else is waiting, and WM_PAINT stays
// until the window paints (PM_REMOVE does not take it). WM_QUIT is an
// ordinary message here: only GetMessageW treats it as the end of a loop.
#include <deque>

#include "platform/posix/kernel32/system_timer.h"
#include "platform/posix/user32/live_objects.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;  // key messages get their window when they are taken
    bool quitPending = false;
    int quitCode = 0;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

bool InRange(UINT message, UINT min, UINT max)
{
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

bool ForWindow(HWND target, HWND filter)
{
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return target == nullptr;
    return target == filter || IsChild(filter, target);
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYDOWN && message <= WM_SYSCHAR; }

}  // namespace

DWORD Now() { return GetTickCount(); }

void WaitForNextTick() { standin::SleepUntilTick(standin::LastTick() + 1); }

void PostInput(const MSG& msg)
{
    MSG m = msg;
    m.time = Now();
    TheQueue().input.push_back(m);
}

void DropMessagesFor(HWND hwnd)
{
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end();) {
        it = (it->hwnd == hwnd) ? posted.erase(it) : it + 1;
    }
    auto& input = TheQueue().input;
    for (auto it = input.begin(); it != input.end();) {
        it = (it->hwnd == hwnd && !IsKeyMessage(it->message)) ? input.erase(it) : it + 1;
    }
}

}  // namespace standin::wm

size_t standin::QueuedMessages() { return wm::TheQueue().posted.size() + wm::TheQueue().input.size(); }

using namespace standin::wm;

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (!lpPrevWndFunc) return 0;
    return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hWnd);
    if (!w || !w->proc) return 0;
    return w->proc(hWnd, Msg, wParam, lParam);
}

// Every window of the stand-in is a Unicode window, and the program sends
// only messages without text through the ANSI form (WM_CLOSE): they pass
// unchanged.
LRESULT SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return SendMessageW(hWnd, Msg, wParam, lParam);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !Find(hWnd)) return FALSE;
    MSG m{};
    m.hwnd = hWnd;
    m.message = Msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = Now();
    m.pt = CursorPos();
    TheQueue().posted.push_back(m);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    TheQueue().quitPending = true;
    TheQueue().quitCode = nExitCode;
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (standin::Frontend* f = standin::CurrentFrontend()) f->Poll();
    Queue& q = TheQueue();
    bool remove = (wRemoveMsg & PM_REMOVE) != 0;

    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!InRange(it->message, wMsgFilterMin, wMsgFilterMax) || !ForWindow(it->hwnd, hWnd)) continue;
        *lpMsg = *it;
        if (remove) q.posted.erase(it);
        return TRUE;
    }
    if (q.quitPending) {
        MSG m{};
        m.message = WM_QUIT;
        m.wParam = static_cast<WPARAM>(q.quitCode);
        m.time = Now();
        m.pt = CursorPos();
        *lpMsg = m;
        if (remove) q.quitPending = false;
        return TRUE;
    }
    for (auto it = q.input.begin(); it != q.input.end();) {
        MSG m = *it;
        if (IsKeyMessage(m.message)) {
            m.hwnd = KeyTarget(m.message);
            if (!m.hwnd) {
                // No window has the focus or the activation (the window the
                // keys were meant for is gone): the key is dropped, though
                // the key state still follows it, as under Wine.
                NoteKeyTaken(m);
                it = q.input.erase(it);
                continue;
            }
        } else if (m.message == WM_SYSCOMMAND && !m.hwnd) {
            m.hwnd = CloseTarget();
            if (!m.hwnd) {
                it = q.input.erase(it);
                continue;
            }
        }
        if (!InRange(m.message, wMsgFilterMin, wMsgFilterMax) || !ForWindow(m.hwnd, hWnd)) {
            ++it;
            continue;
        }
        *lpMsg = m;
        if (remove) {
            q.input.erase(it);
            NoteKeyTaken(m);
        }
        return TRUE;
    }
    if (InRange(WM_PAINT, wMsgFilterMin, wMsgFilterMax) && TakePaint(hWnd, *lpMsg)) return TRUE;
    if (InRange(WM_TIMER, wMsgFilterMin, wMsgFilterMax) && TakeDueTimer(hWnd, *lpMsg, remove)) {
        lpMsg->pt = CursorPos();
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    while (!PeekMessageW(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) WaitForNextTick();
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg)
{
    if (!lpMsg) return 0;
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(lpMsg->lParam);
        // Only a procedure that a live timer was set with is called.
        if (!IsTimerProc(lpMsg->hwnd, lpMsg->wParam, proc)) return 0;
        proc(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, Now());
        return 0;
    }
    if (!lpMsg->hwnd) return 0;
    return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

// Keyboard focus, the active (foreground) window and mouse capture.
//
// With one thread the active window is also the foreground window. When
// activation moves, the window losing it gets WM_NCACTIVATE(FALSE) and
// WM_ACTIVATE(WA_INACTIVE) while its focus is still in place (so a dialog
// can remember it), then the new window gets WM_NCACTIVATE(TRUE) and
// WM_ACTIVATE. If the focus is not inside the new active window then, it
// goes to the window itself (a dialog hands it on to its control).
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

HWND focus = nullptr;
HWND active = nullptr;
HWND capture = nullptr;

}  // namespace

HWND Focus() { return focus; }
HWND Active() { return active; }

void Activate(HWND hwnd, WORD how, bool focusIt)
{
    if (hwnd == active) return;
    HWND old = active;
    if (old && Find(old)) {
        SendMessageW(old, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
        if (!hwnd && Find(old)) SendMessageW(old, WM_ACTIVATEAPP, FALSE, 0);
    } else {
        old = nullptr;
    }
    if (hwnd && !Find(hwnd)) hwnd = nullptr;
    active = hwnd;
    // Both frames show the change (WM_NCACTIVATE repaints them on Windows).
    if (old) Invalidate(Find(old));
    if (hwnd) Invalidate(Find(hwnd));
    if (hwnd) {
        BringToTop(Find(hwnd));
        if (!old) SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        if (active == hwnd) SendMessageW(hwnd, WM_NCACTIVATE, TRUE, reinterpret_cast<LPARAM>(old));
        if (active == hwnd) SendMessageW(hwnd, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
    }
    if (active != hwnd || !focusIt) return;
    // The focus follows activation: a window activated without taking the
    // focus into itself gets it (a dialog passes it on to its control).
    if (!hwnd) {
        SetFocus(nullptr);
    } else if (!focus || !IsDescendant(hwnd, focus)) {
        SetFocus(hwnd);
    }
}

void ForgetWindow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w) return;
    if (capture && IsDescendant(hwnd, capture)) ReleaseCapture();
    if (focus && IsDescendant(hwnd, focus)) {
        Window* parent = w->parent;
        SetFocus(parent ? parent->handle : nullptr);
    }
    if (active == hwnd) Activate(NextToActivate(w), WA_ACTIVE, true);
}

HWND NextToActivate(const Window* leaving)
{
    if (leaving->owner && IsWindowVisible(leaving->owner)) return leaving->owner;
    for (auto it = TopLevels().rbegin(); it != TopLevels().rend(); ++it) {
        if (*it != leaving && ((*it)->style & WS_VISIBLE) && !((*it)->style & WS_DISABLED)) return (*it)->handle;
    }
    return nullptr;
}

}  // namespace standin::wm

using namespace standin::wm;

HWND SetFocus(HWND hWnd)
{
    HWND prev = focus;
    if (!hWnd) {
        if (!prev) return nullptr;
        focus = nullptr;
        SendMessageW(prev, WM_KILLFOCUS, 0, 0);
        return prev;
    }
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    // A window inside a disabled one cannot take the focus.
    for (Window* p = w; p; p = p->parent) {
        if (p->style & WS_DISABLED) return nullptr;
    }
    Window* top = TopLevelOf(w);
    if (top->handle != active) {
        Activate(top->handle, WA_ACTIVE, false);
        if (!Find(hWnd) || active != top->handle) return nullptr;
        prev = focus;
    }
    if (prev == hWnd) return prev;
    // Those that show the focus (a caret, a button's frame) repaint on
    // WM_SETFOCUS and WM_KILLFOCUS themselves.
    focus = hWnd;
    if (prev && Find(prev)) SendMessageW(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (focus == hWnd && Find(hWnd)) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
    return prev;
}

HWND GetFocus() { return focus; }

HWND SetActiveWindow(HWND hWnd)
{
    HWND prev = active;
    Window* w = Find(hWnd);
    if (hWnd && (!w || w->parent)) return nullptr;
    Activate(hWnd, WA_ACTIVE, true);
    return prev;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    Window* w = TopLevelOf(Find(hWnd));
    if (!w) return FALSE;
    Activate(w->handle, WA_ACTIVE, true);
    return TRUE;
}

HWND GetForegroundWindow() { return active; }
HWND GetActiveWindow() { return active; }

HWND SetCapture(HWND hWnd)
{
    HWND prev = capture;
    if (hWnd && !Find(hWnd)) return prev;
    capture = hWnd;
    if (prev && prev != hWnd && Find(prev))
        SendMessageW(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return prev;
}

BOOL ReleaseCapture()
{
    HWND prev = capture;
    capture = nullptr;
    if (prev && Find(prev)) SendMessageW(prev, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return capture; }

// Painting as Windows paints. A change to what a window shows makes it
// invalid; the queue hands out WM_PAINT for an invalid shown window when no
// posted message or input waits (before timers), parents before children.
// The window's paint goes through BeginPaint/EndPaint (its own, or the
// default procedure's), and EndPaint records what it now shows. The
// front-ends draw those records only, so reading the screen never calls
// into the program, and the change count moves here alone: when a paint
// is recorded, or the desktop itself shows anew.
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

uint64_t changes = 0;

Window* FirstInvalid(Window* w)
{
    if (!(w->style & WS_VISIBLE)) return nullptr;  // nor anything inside it
    if (w->invalid) return w;
    for (Window* c : w->children) {
        if (Window* found = FirstInvalid(c)) return found;
    }
    return nullptr;
}

}  // namespace

void Invalidate(Window* w)
{
    for (; w; w = w->parent) {
        w->invalid = true;
        // A window whose parent draws it (a combo box's field) shows
        // through its parent's paint.
        if (!w->parent || !DrawsItsChildren(w->parent)) return;
    }
}

void InvalidateTree(Window* w)
{
    Invalidate(w);
    for (Window* c : w->children) InvalidateTree(c);
}

void Expose(Window* w)
{
    if (w->parent) {
        Invalidate(w->parent);
    } else {
        RepaintDesktop();
    }
}

void RepaintDesktop() { ++changes; }

bool TakePaint(HWND filter, MSG& msg)
{
    if (filter == reinterpret_cast<HWND>(-1)) return false;  // thread messages only
    Window* found = nullptr;
    if (filter) {
        Window* f = Find(filter);
        if (f && IsShown(f)) found = FirstInvalid(f);
    } else {
        for (Window* top : TopLevels()) {
            if ((found = FirstInvalid(top)) != nullptr) break;
        }
    }
    if (!found) return false;
    msg = MSG{};
    msg.hwnd = found->handle;
    msg.message = WM_PAINT;
    msg.time = Now();
    msg.pt = CursorPos();
    return true;
}

}  // namespace standin::wm

uint64_t standin::ChangeCount() { return wm::changes; }

using namespace standin::wm;

BOOL InvalidateRect(HWND hWnd, const RECT*, BOOL)
{
    if (!hWnd) {
        // The whole screen: every window.
        for (Window* top : TopLevels()) InvalidateTree(top);
        return TRUE;
    }
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    Invalidate(w);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (w->invalid && IsShown(w)) SendMessageW(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    Window* w = Find(hWnd);
    if (!w || !lpPaint) return nullptr;
    *lpPaint = PAINTSTRUCT{};
    w->invalid = false;
    lpPaint->hdc = GetDC(hWnd);
    lpPaint->fErase = FALSE;
    GetClientRect(hWnd, &lpPaint->rcPaint);
    return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    if (lpPaint && lpPaint->hdc) ReleaseDC(hWnd, lpPaint->hdc);
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    MakeView(w, w->shown);
    w->painted = true;
    ++changes;
    return TRUE;
}

// Painting as Windows paints. A change to what a window shows makes it
// invalid; the queue hands out WM_PAINT for an invalid shown window when no
// posted message or input waits (before timers), parents before children.
// The window's paint goes through BeginPaint/EndPaint (its own, or the
// default procedure's), and EndPaint records what it now shows. The
// front-ends draw those records only, so reading the screen never calls
// into the program, and the change count moves here alone: when a paint
// is recorded, or the desktop itself shows anew.
#include "platform/posix/system_classes.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

uint64_t changes = 0;
// Some shown window may be out of date. A window only becomes out of date
// and shown through Invalidate (showing one invalidates it and all inside
// it), so an idle look at the queue that found none need not walk the
// windows again until then: an idle tick touches as little as it can.
bool paintMaybeDue = true;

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
    paintMaybeDue = true;
    for (; w; w = w->parent) {
        w->invalid = true;
        // A window whose parent draws it (a combo box's field) shows
        // through its parent's paint.
        if (!w->parent || !w->parent->cls->drawsItsChildren) return;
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
    if (!paintMaybeDue) return false;
    Window* found = nullptr;
    if (filter) {
        // Parents paint first: while a window around the filter's is due,
        // nothing inside it is offered (as under Wine).
        Window* f = Find(filter);
        if (!f || !IsShown(f)) return false;
        for (Window* p = f->parent; p; p = p->parent) {
            if (p->invalid) return false;
        }
        found = FirstInvalid(f);
    } else {
        for (Window* top : TopLevels()) {
            if ((found = FirstInvalid(top)) != nullptr) break;
        }
        if (!found) paintMaybeDue = false;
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

void standin::RecordDrawing(HWND hwnd)
{
    wm::Window* w = wm::Find(hwnd);
    if (!w) return;
    wm::MakeView(w, w->shown);
    w->painted = true;
    ++wm::changes;
}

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

namespace {

// The window's paint if it is out of date, then its children's, each before
// the call returns (a paint may destroy windows: each is looked up again).
void PaintNow(HWND hwnd)
{
    Window* w = Find(hwnd);
    if (!w || !IsShown(w)) return;
    if (w->invalid) SendMessageW(hwnd, WM_PAINT, 0, 0);
    if (!(w = Find(hwnd))) return;
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) PaintNow(c);
}

}  // namespace

// As on Windows, the window's invalid children paint too before it returns.
BOOL UpdateWindow(HWND hWnd)
{
    if (!Find(hWnd)) return FALSE;
    PaintNow(hWnd);
    return TRUE;
}

// A window is out of date as a whole: the update rectangle is the client
// area or nothing.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL)
{
    Window* w = Find(hWnd);
    const bool invalid = w && w->invalid && IsShown(w);
    if (lpRect) {
        *lpRect = RECT{};
        if (invalid) GetClientRect(hWnd, lpRect);
    }
    return invalid ? TRUE : FALSE;
}

// Only the whole window is validated (lpRect null): a part of it cannot be
// up to date alone here.
BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    if (!lpRect) w->invalid = false;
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
    if (!Find(hWnd)) return FALSE;
    standin::RecordDrawing(hWnd);
    return TRUE;
}

// Where windows are: window and client rectangles, moving, z-order,
// coordinate conversion, showing and hiding, and the screen's metrics.
//
// One pixel is one terminal cell. A top-level window with a caption has a
// frame of one cell: the caption bar is its top row, one column left and
// right and one row below; child windows have no frame (client = window).
#include <algorithm>

#include "platform/posix/user32/window_manager.h"

namespace standin::wm {

RECT ClientRectInWindow(const Window* w)
{
    RECT r{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    if (!w->parent && (w->style & WS_CAPTION) == WS_CAPTION) {
        r.left += 1;
        r.top += 1;
        r.right -= 1;
        r.bottom -= 1;
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
    }
    return r;
}

static POINT WindowOriginOnScreen(const Window* w)
{
    POINT p{w->rect.left, w->rect.top};
    if (w->parent) {
        POINT o = ClientOriginOnScreen(w->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

POINT ClientOriginOnScreen(const Window* w)
{
    POINT p = WindowOriginOnScreen(w);
    RECT c = ClientRectInWindow(w);
    return {p.x + c.left, p.y + c.top};
}

// The top of its band: a topmost window (WS_EX_TOPMOST) goes above all,
// any other only as far as the lowest topmost one, which stays above every
// window that is not, active or not, as Windows documents for the z-order.
void BringToTop(Window* w)
{
    if (w->parent) return;
    auto& list = TopLevels();
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return;
    const auto from = it - list.begin();
    list.erase(it);
    auto at = list.end();
    if (!(w->exStyle & WS_EX_TOPMOST)) {
        at = std::find_if(list.begin(), list.end(), [](const Window* o) { return (o->exStyle & WS_EX_TOPMOST) != 0; });
    }
    const auto to = at - list.begin();
    list.insert(at, w);
    if (to != from) RepaintDesktop();  // the windows' pictures stay; only their order changed
}

namespace {
bool keepingOnScreen = false;  // the move is the screen's, not the program's
}

// The place is worked out from the window's home each time, so a terminal
// that shrinks and grows again gives the window its own place back.
void KeepOnScreen(Window* w)
{
    SIZE screen = standin::ScreenSize();
    LONG width = w->rect.right - w->rect.left;
    LONG height = w->rect.bottom - w->rect.top;
    LONG x = std::max<LONG>(0, std::min<LONG>(w->home.x, screen.cx - width));
    LONG y = std::max<LONG>(0, std::min<LONG>(w->home.y, screen.cy - height));
    if (x == w->rect.left && y == w->rect.top) return;
    keepingOnScreen = true;
    MoveWindow(w->handle, x, y, width, height, TRUE);
    keepingOnScreen = false;
}

}  // namespace standin::wm

using namespace standin::wm;

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Window* w = Find(hWnd);
    if (!w || !lpRect) return FALSE;
    RECT c = ClientRectInWindow(w);
    *lpRect = {0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    Window* w = Find(hWnd);
    if (!w || !lpRect) return FALSE;
    POINT p = WindowOriginOnScreen(w);
    *lpRect = {p.x, p.y, p.x + w->rect.right - w->rect.left, p.y + w->rect.bottom - w->rect.top};
    return TRUE;
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    RECT old = w->rect;
    RECT r = old;
    if (!(uFlags & SWP_NOMOVE)) {
        r.right = X + (r.right - r.left);
        r.bottom = Y + (r.bottom - r.top);
        r.left = X;
        r.top = Y;
    }
    if (!(uFlags & SWP_NOSIZE)) {
        r.right = r.left + std::max(0, cx);
        r.bottom = r.top + std::max(0, cy);
    }
    w->rect = r;
    if (!w->parent && !keepingOnScreen && !(uFlags & SWP_NOMOVE)) w->home = {X, Y};
    if (!(uFlags & SWP_NOZORDER) && hWndInsertAfter == HWND_TOP) BringToTop(w);
    if (r.left != old.left || r.top != old.top || r.right != old.right || r.bottom != old.bottom) {
        Expose(w);  // where it was
        // A move takes the picture along; a new size needs a new one.
        if (r.right - r.left != old.right - old.left || r.bottom - r.top != old.bottom - old.top) Invalidate(w);
    }
    bool sized = (r.right - r.left) != (old.right - old.left) || (r.bottom - r.top) != (old.bottom - old.top);
    bool moved = r.left != old.left || r.top != old.top;
    if (sized) {
        RECT c = ClientRectInWindow(w);
        SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
    }
    if (moved && (w = Find(hWnd)) != nullptr) {
        POINT o = ClientOriginOnScreen(w);
        if (w->parent) {
            POINT po = ClientOriginOnScreen(w->parent);
            o.x -= po.x;
            o.y -= po.y;
        }
        SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(o.x, o.y));
    }
    if (uFlags & SWP_SHOWWINDOW) ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (uFlags & SWP_HIDEWINDOW) ShowWindow(hWnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Window* w = Find(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Window* w = Find(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = ClientOriginOnScreen(w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (nCmdShow == SW_HIDE) {
        if (!wasVisible) return FALSE;
        SendMessageW(hWnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = Find(hWnd))) return wasVisible;
        w->style &= ~WS_VISIBLE;
        Expose(w);
        if (!w->parent) {
            if (Active() == hWnd) Activate(NextToActivate(w), WA_ACTIVE, true);
        } else if (IsDescendant(hWnd, Focus())) {
            SetFocus(w->parent->handle);
        }
        return wasVisible;
    }
    if (!wasVisible) {
        SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = Find(hWnd))) return wasVisible;
        w->style |= WS_VISIBLE;
        InvalidateTree(w);
    }
    if (!w->parent) {
        bool activate = nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
        if (activate && Active() != hWnd) {
            Activate(hWnd, WA_ACTIVE, true);
        } else if (!wasVisible) {
            BringToTop(w);
        }
    }
    return wasVisible;
}

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN: return standin::ScreenSize().cx;
    case SM_CYSCREEN: return standin::ScreenSize().cy;
    case SM_CYCAPTION: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 1;
    case SM_CXBORDER:
    case SM_CYBORDER: return 0;
    default: return 0;
    }
}

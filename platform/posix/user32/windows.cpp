// Windows: creation and destruction, handles, the parent/child/owner tree,
// window data (Get/SetWindowLong*), window text and the enabled state.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/posix/user32/live_objects.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

// Owns every live Window, keyed by its handle; Find looks only here, so erasing an entry is what
// makes a window dead and destroys its Window and DialogState. TopLevels and each children list
// hold raw pointers into these entries, so a window must be unlinked before it is erased.
std::unordered_map<HWND, std::unique_ptr<Window>>& Windows()
{
    static std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    return windows;
}

// Handles count up and are never given twice in a process, so a handle
// kept after its window died fails IsWindow instead of naming a newcomer.
ULONG_PTR nextHandle = 0x10020;

// Each call returns the counter's current value and advances it by 4, so no two calls return the
// same handle.
HWND NewHandle()
{
    HWND h = reinterpret_cast<HWND>(nextHandle);
    nextHandle += 4;
    return h;
}

// Removes w from the list that holds it: its parent's children, or the top-level z-order when it
// has no parent. FreeWindow frees children before their parent, so w->parent still exists when
// this runs.
void Unlink(Window* w)
{
    auto& list = w->parent ? w->parent->children : TopLevels();
    list.erase(std::remove(list.begin(), list.end(), w), list.end());
}

// WM_DESTROY goes to the window first, then down to its children.
void SendDestroy(HWND hwnd)
{
    // The window is looked up again after WM_DESTROY because its procedure may have destroyed it.
    // Child handles are copied first and each is checked with Find, since one child's procedure
    // may destroy its siblings.
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) {
        if (Find(c)) SendDestroy(c);
    }
}

// WM_NCDESTROY goes to the children first, then to the window, which then
// ceases to exist.
void FreeWindow(HWND hwnd)
{
    // Frees bottom-up: the children are freed (each after its own WM_NCDESTROY) before this window
    // gets WM_NCDESTROY. After that message the window is looked up again; its timers and queued
    // messages are then dropped before it leaves the tree and the map.
    Window* w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> children;
    for (Window* c : w->children) children.push_back(c->handle);
    for (HWND c : children) FreeWindow(c);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    KillTimersOf(hwnd);
    DropMessagesFor(hwnd);
    Unlink(w);
    Windows().erase(hwnd);
}

// Reads size bytes at byte offset index of the cbWndExtra block; a negative index or one whose
// read runs past the end gives 0. With 8 extra bytes, a 4-byte read at index 4 reads bytes 4 to 7,
// and one at index 6 gives 0. memcpy reads at any offset, aligned or not, and a LONG comes back
// sign-extended.
LONG_PTR ReadExtra(Window* w, int index, size_t size)
{
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) return 0;
    if (size == sizeof(LONG)) {
        LONG v;
        std::memcpy(&v, &w->extra[index], sizeof v);
        return v;
    }
    LONG_PTR v;
    std::memcpy(&v, &w->extra[index], sizeof v);
    return v;
}

// Same bounds as ReadExtra; when out of range it returns false and leaves both the bytes and old
// untouched. A 4-byte write keeps only the low 32 bits of value.
bool WriteExtra(Window* w, int index, size_t size, LONG_PTR value, LONG_PTR& old)
{
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) return false;
    old = ReadExtra(w, index, size);
    if (size == sizeof(LONG)) {
        LONG v = static_cast<LONG>(value);
        std::memcpy(&w->extra[index], &v, sizeof v);
    } else {
        std::memcpy(&w->extra[index], &value, sizeof value);
    }
    return true;
}

// The named GWL/GWLP indices are handled first; any other index is a byte offset into the extra
// bytes, read at the caller's size. Styles pass through LONG, so a style with its top bit set
// comes back negative. GWLP_HWNDPARENT gives the parent of a child and the owner of a top-level
// window.
LONG_PTR GetLong(HWND hwnd, int index, size_t size)
{
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent->handle : w->owner);
    default: return ReadExtra(w, index, size);
    }
}

// Returns the previous value, or 0 for a dead window. Only style changes invalidate the window,
// since they change what it shows. A null procedure leaves the current one in place but still
// returns it. An extra-byte index out of range writes nothing and returns 0, because old stays 0.
LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size)
{
    Window* w = Find(hwnd);
    if (!w) return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(value);
        Invalidate(w);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->exStyle);
        w->exStyle = static_cast<DWORD>(value);
        Invalidate(w);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = value;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWLP_WNDPROC:
        old = reinterpret_cast<LONG_PTR>(w->proc);
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    default:
        WriteExtra(w, index, size, value, old);
        return old;
    }
}

}  // namespace

// Top-level windows, bottom of the z-order first; CreateWindowExW keeps the WS_EX_TOPMOST ones at
// the end.
std::vector<Window*>& TopLevels()
{
    static std::vector<Window*> topLevels;
    return topLevels;
}

Window* Find(HWND hwnd)
{
    if (!hwnd) return nullptr;
    auto it = Windows().find(hwnd);
    return it == Windows().end() ? nullptr : it->second.get();
}

Window* TopLevelOf(Window* w)
{
    while (w && w->parent) w = w->parent;
    return w;
}

// Climbs parents only, so owned windows are not descendants of their owner; a window counts as its
// own descendant.
bool IsDescendant(HWND ancestor, HWND hwnd)
{
    for (Window* w = Find(hwnd); w; w = w->parent) {
        if (w->handle == ancestor) return true;
    }
    return false;
}

// A window with WS_VISIBLE set inside a hidden parent is not shown.
bool IsShown(const Window* w)
{
    for (; w; w = w->parent) {
        if (!(w->style & WS_VISIBLE)) return false;
    }
    return true;
}

}  // namespace standin::wm

// Counts map entries, so a window stays counted until FreeWindow erases it.
size_t standin::LiveWindows() { return wm::Windows().size(); }

using namespace standin::wm;

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    const WindowClass* cls = FindClass(lpClassName);
    if (!cls) return nullptr;
    Window* parent = nullptr;
    HWND owner = nullptr;
    // A child needs a live parent. Otherwise hWndParent names an owner, replaced by that window's
    // top-level window, so an owner is always top-level.
    if (dwStyle & WS_CHILD) {
        parent = Find(hWndParent);
        if (!parent) return nullptr;
    } else if (hWndParent) {
        Window* o = TopLevelOf(Find(hWndParent));
        if (!o) return nullptr;
        owner = o->handle;
    }

    // CW_USEDEFAULT in X places the window at 0,0 whatever Y holds.
    if (X == CW_USEDEFAULT) X = Y = 0;
    // The default size is half the screen, by integer division: an 80 by 25 screen gives 40 by 12.
    if (nWidth == CW_USEDEFAULT) {
        SIZE screen = standin::ScreenSize();
        nWidth = screen.cx / 2;
        nHeight = screen.cy / 2;
    }
    if (nWidth < 0) nWidth = 0;
    if (nHeight < 0) nHeight = 0;

    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = NewHandle();
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is set only by the ShowWindow call at the end, after creation, WM_SIZE and
    // WM_MOVE have run.
    w->style = dwStyle & ~WS_VISIBLE;
    w->exStyle = dwExStyle;
    w->parent = parent;
    w->owner = owner;
    w->rect = {X, Y, X + nWidth, Y + nHeight};
    w->home = {X, Y};
    w->id = (dwStyle & WS_CHILD) ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
    w->instance = hInstance;
    w->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
    HWND hwnd = w->handle;
    // The window enters the map before any message, so Find works inside WM_NCCREATE.
    Windows().emplace(hwnd, std::move(owned));
    if (parent) {
        parent->children.push_back(w);
    } else {
        // A new window is on top of its band: below the topmost windows
        // unless it is one.
        auto& list = TopLevels();
        auto at = list.end();
        // With z-order [A, B, T] and only T topmost, a plain window goes between B and T; a
        // topmost one goes after T.
        if (!(w->exStyle & WS_EX_TOPMOST))
            at = std::find_if(list.begin(), list.end(), [](const Window* o) { return (o->exStyle & WS_EX_TOPMOST) != 0; });
        list.insert(at, w);
    }

    CREATESTRUCTW cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = hInstance;
    cs.hMenu = hMenu;
    cs.hwndParent = hWndParent;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.x = X;
    cs.y = Y;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpWindowName;
    cs.lpszClass = lpClassName;
    cs.dwExStyle = dwExStyle;
    // WM_NCCREATE returning 0 or WM_CREATE returning -1 fails creation; DestroyWindow then sends
    // WM_DESTROY and WM_NCDESTROY, and the caller gets null.
    if (!SendMessageW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageW(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    w = Find(hwnd);
    if (!w) return nullptr;
    if (!parent) KeepOnScreen(w);
    RECT client = ClientRectInWindow(w);
    // WM_MOVE carries the client area's origin: a window rectangle at 10,5 with its client area
    // 1,1 inside it gives 11,6.
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if ((w = Find(hwnd)) == nullptr) return nullptr;
    POINT origin{w->rect.left + client.left, w->rect.top + client.top};
    SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
    if (!Find(hwnd)) return nullptr;
    if (dwStyle & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    // A call made while this window is already being destroyed returns TRUE and does nothing.
    if (w->destroying) return TRUE;
    w->destroying = true;

    // Owned windows go first, as on Windows.
    if (!w->parent) {
        // Owned handles are gathered first, because each DestroyWindow changes TopLevels.
        std::vector<HWND> owned;
        for (Window* t : TopLevels()) {
            if (t->owner == hWnd) owned.push_back(t->handle);
        }
        for (HWND o : owned) DestroyWindow(o);
    }
    // An owned window's procedure may have destroyed this window, so it is looked up again.
    if (!Find(hWnd)) return TRUE;
    if (w->style & WS_VISIBLE) ShowWindow(hWnd, SW_HIDE);
    ForgetWindow(hWnd);
    if (!Find(hWnd)) return TRUE;
    SendDestroy(hWnd);
    FreeWindow(hWnd);
    RepaintDesktop();  // the window list changed
    return TRUE;
}

BOOL IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

BOOL IsWindowVisible(HWND hWnd)
{
    Window* w = Find(hWnd);
    return w && IsShown(w);
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window* w = Find(hWnd);
    return w && !(w->style & WS_DISABLED);
}

// Returns whether the window was disabled before. A call that does not change the state sends
// nothing.
BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    Window* w = Find(hWnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if (bEnable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        Invalidate(w);
        SendMessageW(hWnd, WM_ENABLE, TRUE, 0);
    } else if (!bEnable && !wasDisabled) {
        // WM_CANCELMODE goes out while the window is still enabled; after it, focus and capture
        // inside the window are taken away before WM_ENABLE.
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
        if (!(w = Find(hWnd))) return FALSE;
        w->style |= WS_DISABLED;
        Invalidate(w);
        // A disabled window keeps neither the focus nor the mouse.
        if (IsDescendant(hWnd, Focus())) SetFocus(nullptr);
        if (GetCapture() && IsDescendant(hWnd, GetCapture())) ReleaseCapture();
        SendMessageW(hWnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

HWND GetParent(HWND hWnd)
{
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
    // An overlapped top-level window answers null even when it has an owner; GetWindow with
    // GW_OWNER returns it.
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    Window* w = Find(hWnd);
    if (!w) return nullptr;
    if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
    if (uCmd == GW_OWNER) return w->parent ? nullptr : w->owner;
    // Siblings in z-order, top first: children are kept top first (creation
    // order), top-level windows bottom first.
    std::vector<Window*> siblings;
    if (w->parent) {
        siblings = w->parent->children;
    } else {
        // Reversed so that front() is the topmost window; GW_HWNDNEXT then moves down the z-order.
        siblings.assign(TopLevels().rbegin(), TopLevels().rend());
    }
    auto it = std::find(siblings.begin(), siblings.end(), w);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return (it + 1 == siblings.end()) ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return (it == siblings.begin()) ? nullptr : (*(it - 1))->handle;
    default: return nullptr;
    }
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    Window* w = Find(hWnd);
    if (!w || hWndParent == hWnd) return FALSE;
    for (Window* p = w->parent; p; p = p->parent) {
        if (p->handle == hWndParent) return TRUE;
        // The climb stops at the first ancestor without WS_CHILD, after checking that ancestor.
        if (!(p->style & WS_CHILD)) break;
    }
    return FALSE;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    // Only direct children are searched, in creation order; the first child whose id matches wins.
    Window* w = Find(hDlg);
    if (!w) return nullptr;
    for (Window* c : w->children) {
        if (static_cast<int>(c->id) == nIDDlgItem) return c->handle;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    Window* w = Find(hWnd);
    return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    // Searches from the top of the z-order down and returns the topmost match. A null name matches
    // any window; the class compares case-insensitively, the title exactly.
    for (auto it = TopLevels().rbegin(); it != TopLevels().rend(); ++it) {
        Window* w = *it;
        if (lpClassName && !SameText(w->cls->name, lpClassName)) continue;
        if (lpWindowName && w->text != lpWindowName) continue;
        return w->handle;
    }
    return nullptr;
}

// Reads 4 bytes from the extra block and truncates named values to LONG.
LONG GetWindowLongW(HWND hWnd, int nIndex) { return static_cast<LONG>(GetLong(hWnd, nIndex, sizeof(LONG))); }

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong)
{
    return static_cast<LONG>(SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG)));
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) { return GetLong(hWnd, nIndex, sizeof(LONG_PTR)); }

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    return SetLong(hWnd, nIndex, dwNewLong, sizeof(LONG_PTR));
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    if (!Find(hWnd)) return FALSE;
    // The text goes through WM_SETTEXT, so the procedure stores it; the result is whatever the
    // procedure returns.
    return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0) return 0;
    // The buffer is terminated first, so a dead window leaves the caller an empty string.
    lpString[0] = 0;
    if (!Find(hWnd)) return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, nMaxCount, reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd)
{
    if (!Find(hWnd)) return 0;
    return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

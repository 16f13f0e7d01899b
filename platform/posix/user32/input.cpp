// Keyboard and mouse input: SendInput, keybd_event and the front-ends'
// Inject* calls all come here, and the close command a person gives. Key messages wait in the input queue and go
// to the focus window as it is when they are taken; GetKeyState follows the
// key messages taken so far (Shift is down for the Tab taken after a taken
// Shift press), as on Windows. TranslateMessage turns key presses into
// WM_CHAR, and VK_PACKET into the character it carries.
#include <cwctype>

#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

bool asyncDown[256];     // state as the input arrives
BYTE syncState[256];     // state as the messages are taken: 0x80 down, 0x01 toggled
POINT cursor{};
bool altAlone = false;  // Alt went down and nothing else since

constexpr BYTE VK_LSHIFT_ = 0xA0, VK_RSHIFT_ = 0xA1, VK_LCONTROL_ = 0xA2, VK_RCONTROL_ = 0xA3, VK_LMENU_ = 0xA4,
               VK_RMENU_ = 0xA5;

BYTE Generic(BYTE vk)
{
    switch (vk) {
    case VK_LSHIFT_:
    case VK_RSHIFT_: return VK_SHIFT;
    case VK_LCONTROL_:
    case VK_RCONTROL_: return VK_CONTROL;
    case VK_LMENU_:
    case VK_RMENU_: return VK_MENU;
    default: return vk;
    }
}

void KeyEvent(WORD vk, WORD scan, DWORD flags)
{
    bool up = (flags & KEYEVENTF_KEYUP) != 0;
    MSG m{};
    m.pt = cursor;
    if (flags & KEYEVENTF_UNICODE) {
        m.message = up ? WM_KEYUP : WM_KEYDOWN;
        m.wParam = VK_PACKET;
        m.lParam = 1 | (static_cast<LPARAM>(scan) << 16);
        PostInput(m);
        return;
    }
    BYTE key = Generic(static_cast<BYTE>(vk));
    if (!key) return;
    bool wasDown = asyncDown[key];
    asyncDown[key] = !up;
    bool alt = asyncDown[VK_MENU];
    // Alt released after another key is an ordinary key-up; alone it stays
    // a system key.
    if (key == VK_MENU && !up) altAlone = true;
    if (key != VK_MENU && !up) altAlone = false;
    bool system = (alt && !asyncDown[VK_CONTROL]) || key == VK_F10 || (key == VK_MENU && (!up || altAlone));
    m.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    m.wParam = key;
    LPARAM lp = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (flags & KEYEVENTF_EXTENDEDKEY) lp |= 1L << 24;
    if (alt && !up) lp |= 1L << 29;
    if (alt && up && key != VK_MENU) lp |= 1L << 29;
    if (wasDown || up) lp |= 1L << 30;
    if (up) lp |= static_cast<LPARAM>(1UL << 31);
    m.lParam = static_cast<LPARAM>(static_cast<DWORD>(lp));
    PostInput(m);
}

Window* ChildAt(Window* w, POINT screen)
{
    for (Window* c : w->children) {
        if (!(c->style & WS_VISIBLE) || (c->style & WS_DISABLED)) continue;
        RECT r;
        GetWindowRect(c->handle, &r);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return ChildAt(c, screen);
    }
    return w;
}

HWND WindowAt(POINT screen)
{
    for (auto it = TopLevels().rbegin(); it != TopLevels().rend(); ++it) {
        Window* w = *it;
        if (!(w->style & WS_VISIBLE)) continue;
        RECT r;
        GetWindowRect(w->handle, &r);
        if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
            if (w->style & WS_DISABLED) return nullptr;
            return ChildAt(w, screen)->handle;
        }
    }
    return nullptr;
}

void PostMouse(HWND target, UINT message, WPARAM keys)
{
    MSG m{};
    m.hwnd = target;
    m.message = message;
    m.wParam = keys;
    POINT p = cursor;
    ScreenToClient(target, &p);
    m.lParam = MAKELPARAM(p.x, p.y);
    m.pt = cursor;
    PostInput(m);
}

void MouseMoveTo(int x, int y)
{
    if (cursor.x == x && cursor.y == y) return;
    cursor = {x, y};
    HWND target = GetCapture() ? GetCapture() : WindowAt(cursor);
    if (target) PostMouse(target, WM_MOUSEMOVE, asyncDown[VK_LBUTTON] ? MK_LBUTTON : 0);
}

void MouseButton(bool down)
{
    asyncDown[VK_LBUTTON] = down;
    HWND target = GetCapture() ? GetCapture() : WindowAt(cursor);
    if (!target) return;
    if (down) {
        // A click on an inactive window activates it first (WA_CLICKACTIVE).
        Window* top = TopLevelOf(Find(target));
        if (top && top->handle != Active()) {
            LRESULT r = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                     MAKELPARAM(1 /* HTCLIENT */, WM_LBUTTONDOWN));
            if (!Find(target)) return;
            if (r == 1 || r == 2) Activate(top->handle, WA_CLICKACTIVE, true);  // MA_ACTIVATE, MA_ACTIVATEANDEAT
            if (r == 2 || r == 4 || !Find(target)) return;                // ...ANDEAT
        }
    }
    PostMouse(target, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? MK_LBUTTON : 0);
}

}  // namespace

POINT CursorPos() { return cursor; }

void NoteKeyTaken(const MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (msg.wParam != VK_PACKET && msg.wParam < 256) {
            BYTE& s = syncState[msg.wParam];
            if (!(s & 0x80)) s ^= 0x01;
            s |= 0x80;
        }
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (msg.wParam != VK_PACKET && msg.wParam < 256) syncState[msg.wParam] &= ~0x80;
        break;
    case WM_LBUTTONDOWN: syncState[VK_LBUTTON] |= 0x80; break;
    case WM_LBUTTONUP: syncState[VK_LBUTTON] &= ~0x80; break;
    default: break;
    }
}

// The close command goes to the window the person is looking at: the active
// one, else the foreground one, else the topmost one shown.
HWND CloseTarget()
{
    if (HWND a = Active()) return a;
    if (HWND f = GetForegroundWindow()) return f;
    for (auto it = TopLevels().rbegin(); it != TopLevels().rend(); ++it) {
        if ((*it)->style & WS_VISIBLE) return (*it)->handle;
    }
    return nullptr;
}

// Keys go to the focus window; with no focus, to the active window as
// system keys (as Windows does), and nowhere when nothing is active.
HWND KeyTarget(UINT& message)
{
    if (HWND f = Focus()) return f;
    HWND a = Active();
    if (a) {
        if (message == WM_KEYDOWN) message = WM_SYSKEYDOWN;
        if (message == WM_KEYUP) message = WM_SYSKEYUP;
    }
    return a;
}

}  // namespace standin::wm

using namespace standin::wm;

UINT SendInput(UINT cInputs, LPINPUT pInputs, int cbSize)
{
    if (!pInputs || cbSize != static_cast<int>(sizeof(INPUT))) return 0;
    for (UINT i = 0; i < cInputs; ++i) {
        const INPUT& in = pInputs[i];
        if (in.type == INPUT_KEYBOARD) {
            KeyEvent(in.ki.wVk, in.ki.wScan, in.ki.dwFlags);
        } else if (in.type == INPUT_MOUSE) {
            const MOUSEINPUT& mi = in.mi;
            if (mi.dwFlags & MOUSEEVENTF_MOVE) {
                if (mi.dwFlags & MOUSEEVENTF_ABSOLUTE) {
                    SIZE s = standin::ScreenSize();
                    MouseMoveTo(static_cast<int>((static_cast<int64_t>(mi.dx) * s.cx) / 65536),
                                static_cast<int>((static_cast<int64_t>(mi.dy) * s.cy) / 65536));
                } else {
                    MouseMoveTo(cursor.x + mi.dx, cursor.y + mi.dy);
                }
            }
            if (mi.dwFlags & MOUSEEVENTF_LEFTDOWN) MouseButton(true);
            if (mi.dwFlags & MOUSEEVENTF_LEFTUP) MouseButton(false);
        }
    }
    return cInputs;
}

void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, ULONG_PTR) { KeyEvent(bVk, bScan, dwFlags & ~KEYEVENTF_UNICODE); }

SHORT GetKeyState(int nVirtKey)
{
    if (nVirtKey < 0 || nVirtKey > 255) return 0;
    BYTE s = syncState[Generic(static_cast<BYTE>(nVirtKey))];
    return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
    WPARAM vk = lpMsg->wParam;
    WCHAR ch = 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (vk == VK_PACKET) {
        ch = static_cast<WCHAR>((static_cast<DWORD>(lpMsg->lParam) >> 16) & 0xFFFF);
    } else if (vk >= 'A' && vk <= 'Z') {
        ch = ctrl ? static_cast<WCHAR>(vk - 'A' + 1) : static_cast<WCHAR>(shift ? vk : std::towlower(static_cast<wint_t>(vk)));
    } else if (vk >= '0' && vk <= '9' && !ctrl) {
        ch = static_cast<WCHAR>(vk);
    } else if (vk == VK_SPACE || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) {
        ch = static_cast<WCHAR>(vk);
    }
    if (!ch) return TRUE;
    PostMessageW(lpMsg->hwnd, lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR, ch, lpMsg->lParam & 0xFFFFFF);
    return TRUE;
}

namespace standin {

void InjectKey(WORD vk, bool down) { wm::KeyEvent(vk, 0, down ? 0 : KEYEVENTF_KEYUP); }

void InjectChar(WCHAR unit)
{
    wm::KeyEvent(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE);
    wm::KeyEvent(0, static_cast<WORD>(unit), KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
}

void InjectMouseButton(int x, int y, bool down)
{
    wm::MouseMoveTo(x, y);
    wm::MouseButton(down);
}

void InjectClose()
{
    // In the input queue, behind the keys and clicks that came before it,
    // as Alt+F4 would be: its window is chosen when it is taken.
    MSG m{};
    m.message = WM_SYSCOMMAND;
    m.wParam = SC_CLOSE;
    m.pt = wm::CursorPos();
    wm::PostInput(m);
}

}  // namespace standin

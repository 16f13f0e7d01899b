// DefWindowProcW: the default answers every window gets: the window text,
// closing (Alt+F4 -> WM_SYSCOMMAND SC_CLOSE -> WM_CLOSE -> DestroyWindow),
// Alt alone -> SC_KEYMENU, focus on activation, and mouse activation.
#include "platform/posix/user32/window_manager.h"

using namespace standin::wm;

namespace {

bool IsOrdinal(LPCWSTR s) { return reinterpret_cast<ULONG_PTR>(s) <= 0xFFFF; }

// Alt went down and no other key since: its release asks for the menu.
bool menuKeyAlone = false;

}  // namespace

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && !IsOrdinal(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        w->text = text ? text : L"";
        Invalidate(w);
        return TRUE;
    }
    case WM_PAINT: {
        // Validates the window and records what it shows.
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (!buffer || wParam == 0) return 0;
        size_t n = w->text.size();
        if (n > wParam - 1) n = wParam - 1;
        for (size_t i = 0; i < n; ++i) buffer[i] = w->text[i];
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_KEYDOWN:
        menuKeyAlone = false;
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_MENU) {
            if (!(lParam & (1L << 30))) menuKeyAlone = true;
            return 0;
        }
        menuKeyAlone = false;
        // Alt+F4 asks the top-level window to close; Windows posts the command.
        if (wParam == VK_F4 && (lParam & (1L << 29))) {
            Window* top = TopLevelOf(w);
            PostMessageW(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone asks the top-level window for its
        // menu, as under Wine; the stand-in's windows have none, so
        // SC_KEYMENU then does nothing.
        if (wParam == VK_MENU && menuKeyAlone) {
            menuKeyAlone = false;
            SendMessageW(TopLevelOf(w)->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The system's colours: text fields on the window colour, the rest
        // on the face colour of buttons and dialogs.
        const bool field = Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX;
        const int back = field ? COLOR_WINDOW : COLOR_BTNFACE;
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(back));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
    }
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            LRESULT r = SendMessageW(w->parent->handle, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return 1;  // MA_ACTIVATE
    default:
        return 0;
    }
}

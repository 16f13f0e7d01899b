// BUTTON, push buttons: pressed by the left mouse button or the space bar,
// clicked when released over the button; BN_CLICKED goes to the parent. A
// disabled button gets no mouse input and no focus, so neither the mouse nor
// Space can click it; BM_CLICK, a press and release sent to the button
// itself, still does (as under Wine).
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

struct Button {
    HFONT font = nullptr;
    bool mouseDown = false;  // pressed by the mouse, which the button has captured
    bool spaceDown = false;
    bool pushed = false;     // drawn pushed in
};

ControlStates<Button> buttons{FontRedraw::Queued};

void SetPushed(HWND hwnd, Button& b, bool pushed)
{
    if (b.pushed == pushed) return;
    b.pushed = pushed;
    InvalidateRect(hwnd, nullptr, TRUE);
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// Lets go of a press without clicking (focus lost, disabled, capture taken).
void CancelPress(HWND hwnd, Button& b)
{
    b.spaceDown = false;
    if (b.mouseDown) {
        b.mouseDown = false;
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SetPushed(hwnd, b, false);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) buttons.Make(hwnd);
    Button* b = buttons.Find(hwnd);
    if (!b) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        b->mouseDown = true;
        SetCapture(hwnd);
        SetFocus(hwnd);
        if ((b = buttons.Find(hwnd))) SetPushed(hwnd, *b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b->mouseDown) SetPushed(hwnd, *b, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!b->mouseDown) return 0;
        const bool click = Inside(hwnd, lParam);
        b->mouseDown = false;
        SetPushed(hwnd, *b, false);
        if (GetCapture() == hwnd) ReleaseCapture();
        if (click) NotifyParent(hwnd, BN_CLICKED);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (b->mouseDown && reinterpret_cast<HWND>(lParam) != hwnd) {
            b->mouseDown = false;
            SetPushed(hwnd, *b, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Only the first press counts, not the keyboard's repeats.
        if (wParam == VK_SPACE && IsWindowEnabled(hwnd) && !b->spaceDown) {
            b->spaceDown = true;
            SetPushed(hwnd, *b, true);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE && b->spaceDown) {
            b->spaceDown = false;
            SetPushed(hwnd, *b, false);
            if (IsWindowEnabled(hwnd)) NotifyParent(hwnd, BN_CLICKED);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case BM_CLICK:
        // The mouse's press and release at the button's corner: the focus
        // moves to it as for a real press.
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_GETSTATE:
        return (b->pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(hwnd, *b, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((style & 0xFFFF0000u) | LOWORD(wParam)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETDLGCODE: {
        const DWORD type = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & BS_TYPEMASK;
        return DLGC_BUTTON | (type == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    }
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        CancelPress(hwnd, *b);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        if (!wParam) CancelPress(hwnd, *b);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return buttons.Default(hwnd, msg, wParam, lParam);
    }
}

void FillButtonView(HWND hwnd, WindowView& view)
{
    const Button* b = buttons.Find(hwnd);
    if (!b) return;
    view.pressed = b->pushed;
    FontIntoView(b->font, view);
}

}  // namespace

void RegisterButton()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = L"Button";
    RegisterClassW(&wc);
    SetViewFiller(L"Button", WindowKind::Button, FillButtonView);
}

}  // namespace standin::controls

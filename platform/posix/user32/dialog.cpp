// Dialogs: CreateDialogIndirectParamW making a dialog and its controls from
// a template in memory (read by dialog_template.cpp), the dialog class's
// window procedure DefDlgProcW (the dialog procedure first, then the
// class's defaults), dialog units and the focus a dialog remembers across
// deactivation.
//
// Every font gives base units of 1 x 1 cell here, so 4 horizontal dialog
// units make one column and 8 vertical ones one row, each edge rounded by
// itself as MulDiv rounds.
#include <string>

#include "platform/posix/user32/dialog_font.h"
#include "platform/posix/user32/dialog_template.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

// MulDiv(v, 1, d): rounded to nearest, halves away from zero.
LONG Scale(LONG v, LONG d)
{
    LONG twice = 2 * v;
    return (twice >= 0 ? twice + d : twice - d) / (2 * d);
}

RECT UnitsToPixels(RECT r) { return {Scale(r.left, 4), Scale(r.top, 8), Scale(r.right, 4), Scale(r.bottom, 8)}; }

void SaveFocus(HWND dlg)
{
    DialogState* d = DialogOf(dlg);
    HWND f = GetFocus();
    if (d && f && IsChild(dlg, f)) d->savedFocus = f;
}

// The remembered control, or the first tab stop.
void RestoreFocus(HWND dlg)
{
    DialogState* d = DialogOf(dlg);
    if (!d) return;
    HWND target = d->savedFocus;
    if (!target || !IsWindow(target) || !IsChild(dlg, target)) target = GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (target) SetDialogFocus(dlg, target);
}

// On activation only a control the dialog remembers gets the focus back
// here; otherwise the focus comes to the dialog itself and WM_SETFOCUS
// passes it to the first tab stop.
void ReturnSavedFocus(HWND dlg)
{
    DialogState* d = DialogOf(dlg);
    if (d && d->savedFocus && IsWindow(d->savedFocus) && IsChild(dlg, d->savedFocus)) SetFocus(d->savedFocus);
}

// Tab onto a push button makes it the default one for the time it has the
// focus; leaving the buttons gives the dialog's own default back its look.
void MoveDefaultButton(HWND dlg, HWND newFocus)
{
    DialogState* d = DialogOf(dlg);
    if (!d) return;
    LRESULT code = SendMessageW(newFocus, WM_GETDLGCODE, 0, 0);
    HWND preferred = nullptr;
    if (code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) {
        preferred = newFocus;
    } else if (d->hasDefId) {
        preferred = GetDlgItem(dlg, d->defId);
    }
    for (HWND c : standin::ChildWindows(dlg)) {
        if (c == preferred) continue;
        if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (preferred && (SendMessageW(preferred, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
        SendMessageW(preferred, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

// The dialog's own state and the font it made from its template go with
// the window.
void ForgetDialog(HWND hDlg)
{
    Window* w = Find(hDlg);
    if (!w || !w->dialog) return;
    DeleteDialogFont(w->dialog->ownFont);
    w->dialog.reset();
}

bool ReturnsDirectly(UINT msg)
{
    return (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) || msg == WM_INITDIALOG ||
           msg == 0x0039 /* WM_COMPAREITEM */ || msg == 0x002E /* WM_VKEYTOITEM */ ||
           msg == 0x002F /* WM_CHARTOITEM */ || msg == 0x0037 /* WM_QUERYDRAGICON */;
}

LRESULT DialogDefaults(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* d = DialogOf(hDlg);
    switch (msg) {
    case WM_ERASEBKGND:
        return 1;
    case WM_NCDESTROY:
        ForgetDialog(hDlg);
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(hDlg);
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            ReturnSavedFocus(hDlg);
        } else {
            SaveFocus(hDlg);
        }
        return 0;
    case WM_SETFOCUS:
        if (!d || !d->ended) RestoreFocus(hDlg);
        return 0;
    case DM_SETDEFID:
        if (d) {
            d->defId = static_cast<WORD>(wParam);
            d->hasDefId = true;
        }
        return TRUE;
    case DM_GETDEFID:
        // The dialog's own default, IDOK unless named otherwise; a button
        // that only looks like the default while it has the focus is not it.
        return d ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        if (LOWORD(lParam)) {
            target = reinterpret_cast<HWND>(wParam);
        } else {
            HWND current = GetFocus();
            if (current && !IsChild(hDlg, current)) current = nullptr;
            target = GetNextDlgTabItem(hDlg, current, wParam ? TRUE : FALSE);
        }
        if (target && IsChild(hDlg, target)) {
            MoveDefaultButton(hDlg, target);
            SetDialogFocus(hDlg, target);
        }
        return 0;
    }
    case WM_GETFONT:
        return d ? reinterpret_cast<LRESULT>(d->font) : 0;
    case WM_SETFONT:
        if (d) d->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_CLOSE: {
        // The close request becomes the Cancel command, unless a disabled
        // Cancel button says it is not available.
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default:
        return DefWindowProcW(hDlg, msg, wParam, lParam);
    }
}

}  // namespace

DialogState* DialogOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    return w ? w->dialog.get() : nullptr;
}

void SetDialogFocus(HWND, HWND control)
{
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

}  // namespace standin::wm

using namespace standin::wm;

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    if (!lpTemplate) return nullptr;
    DialogTemplate t;
    if (!ParseDialogTemplate(lpTemplate, kUnboundedTemplate, t)) return nullptr;
    DWORD style = t.style;
    DWORD exStyle = t.exStyle;
    if (style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    bool child = (style & WS_CHILD) != 0;
    bool caption = !child && (style & WS_CAPTION) == WS_CAPTION;

    RECT box = UnitsToPixels({t.x, t.y, t.x + t.cx, t.y + t.cy});
    LONG width = Scale(t.cx, 4) + (caption ? 2 : 0);
    LONG height = Scale(t.cy, 8) + (caption ? 2 : 0);
    // The template's x,y place the client area; the frame lies around it.
    LONG x = box.left - (caption ? 1 : 0);
    LONG y = box.top - (caption ? 1 : 0);
    Window* ownerWindow = Find(hWndParent);
    if (style & DS_CENTER) {
        SIZE s = standin::ScreenSize();
        x = (s.cx - width) / 2;
        y = (s.cy - height) / 2;
    } else if (ownerWindow && !child && !(style & DS_ABSALIGN)) {
        POINT o = ClientOriginOnScreen(ownerWindow);
        x += o.x;
        y += o.y;
    }

    HWND hwnd = CreateWindowExW(exStyle, t.className.empty() ? L"#32770" : t.className.c_str(), t.title.c_str(),
                                style & ~WS_VISIBLE, x, y, width, height, hWndParent, nullptr, hInstance, nullptr);
    Window* w = Find(hwnd);
    if (!w) return nullptr;
    if (!child) KeepOnScreen(w);
    w->dialog = std::make_unique<DialogState>();
    SetWindowLongPtrW(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));

    HFONT font = nullptr;
    if (t.hasFont) {
        font = CreateDialogFont(t.font);
        w->dialog->ownFont = font;
        if (font) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }

    for (const DialogItemTemplate& item : t.items) {
        if (!IsWindow(hwnd)) return nullptr;
        RECT r = UnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy});
        HWND c = CreateWindowExW(item.exStyle, item.className.c_str(), item.title.c_str(), item.style | WS_CHILD,
                                 r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), hInstance,
                                 const_cast<void*>(item.creationData));
        if (!c) {
            if (style & DS_NOFAILCREATE) continue;
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (font) SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        DialogState* d = DialogOf(hwnd);
        if (d && !d->hasDefId && (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            d->defId = static_cast<WORD>(item.id);
            d->hasDefId = true;
        }
    }

    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    LRESULT setFocus = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), dwInitParam);
    if (!IsWindow(hwnd)) return nullptr;
    // TRUE asks for the focus on the first tab stop, which activates the
    // dialog even while it is hidden, as Windows does.
    if (setFocus && (first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) != nullptr) SetDialogFocus(hwnd, first);
    if (t.style & DS_SETFOREGROUND) SetForegroundWindow(hwnd);
    if ((t.style & WS_VISIBLE) && IsWindow(hwnd) && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = Find(hDlg);
    if (!w) return 0;
    // Any window of the dialog class is a dialog, also one made with
    // CreateWindowExW; it gets its dialog state on its first message.
    if (!w->dialog && !w->destroying) w->dialog = std::make_unique<DialogState>();
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
    INT_PTR handled = proc ? proc(hDlg, Msg, wParam, lParam) : 0;
    if (!Find(hDlg)) return ReturnsDirectly(Msg) ? handled : 0;
    // A procedure that answers WM_NCDESTROY itself (the program's does) still
    // leaves the class to free what it holds.
    if (handled && Msg == WM_NCDESTROY) ForgetDialog(hDlg);
    if (handled) return ReturnsDirectly(Msg) ? handled : GetWindowLongPtrW(hDlg, DWLP_MSGRESULT);
    return DialogDefaults(hDlg, Msg, wParam, lParam);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!DialogOf(hDlg) || !lpRect) return FALSE;
    *lpRect = UnitsToPixels(*lpRect);
    return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(1, 1); }

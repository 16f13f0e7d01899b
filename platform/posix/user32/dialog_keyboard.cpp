// The dialog manager's keyboard interface: IsDialogMessageW and the tab
// order. Tab and Shift+Tab walk the visible, enabled WS_TABSTOP children in
// creation order; Enter is the default command (IDOK unless a default push
// button says otherwise), Esc is IDCANCEL. A control keeps the keys it asks
// for with WM_GETDLGCODE. The focus may sit in a control's own child (the
// edit field of a combo box): navigation starts from the dialog's child
// that holds it.
#include <vector>

#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

// The dialog's direct child that contains hwnd, or null.
HWND ChildHolding(HWND dlg, HWND hwnd)
{
    for (Window* w = Find(hwnd); w; w = w->parent) {
        if (w->parent && w->parent->handle == dlg) return w->handle;
    }
    return nullptr;
}

bool IsTabStop(const Window* w)
{
    return (w->style & WS_TABSTOP) && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

// Children in tab order; children of a WS_EX_CONTROLPARENT child take part
// in place of it.
void Collect(Window* parent, std::vector<Window*>& out)
{
    for (Window* c : parent->children) {
        if ((c->exStyle & WS_EX_CONTROLPARENT) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) {
            Collect(c, out);
        } else {
            out.push_back(c);
        }
    }
}

void SendCommand(HWND dlg, WORD id)
{
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

}  // namespace
}  // namespace standin::wm

using namespace standin::wm;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    Window* dlg = Find(hDlg);
    if (!dlg) return nullptr;
    std::vector<Window*> order;
    Collect(dlg, order);
    if (order.empty()) return nullptr;
    int n = static_cast<int>(order.size());
    int start = -1;
    if (hCtl) {
        for (int i = 0; i < n; ++i) {
            if (order[i]->handle == hCtl || IsDescendant(order[i]->handle, hCtl)) start = i;
        }
    }
    int step = bPrevious ? -1 : 1;
    if (start < 0) start = bPrevious ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        Window* c = order[((start + step * k) % n + n) % n];
        if (IsTabStop(c)) return c->handle;
    }
    return hCtl;
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !Find(hDlg)) return FALSE;
    HWND target = lpMsg->hwnd;
    if (target != hDlg && !IsChild(hDlg, target)) return FALSE;

    if (lpMsg->message == WM_KEYDOWN) {
        LRESULT code = SendMessageW(target, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
        if (!Find(hDlg)) return TRUE;
        if (!(code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS))) {
            switch (lpMsg->wParam) {
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    SendMessageW(hDlg, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
                    return TRUE;
                }
                break;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if (!(code & DLGC_WANTARROWS)) {
                    // Arrows move within the group; without WS_GROUP marks
                    // the whole dialog is one group.
                    bool back = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
                    HWND next = GetNextDlgGroupItem(hDlg, ChildHolding(hDlg, GetFocus()), back ? TRUE : FALSE);
                    if (next) SendMessageW(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
                    return TRUE;
                }
                break;
            case VK_RETURN: {
                HWND focus = GetFocus();
                if (focus && IsChild(hDlg, focus) && (SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
                    if (IsWindowEnabled(focus))
                        SendMessageW(hDlg, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                                     reinterpret_cast<LPARAM>(focus));
                    return TRUE;
                }
                LRESULT def = SendMessageW(hDlg, DM_GETDEFID, 0, 0);
                if (HIWORD(def) == DC_HASDEFID) {
                    HWND button = GetDlgItem(hDlg, LOWORD(def));
                    if (!button || IsWindowEnabled(button)) SendCommand(hDlg, LOWORD(def));
                } else {
                    SendCommand(hDlg, IDOK);
                }
                return TRUE;
            }
            case VK_ESCAPE:
                SendCommand(hDlg, IDCANCEL);
                return TRUE;
            default:
                break;
            }
        }
    }
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    Window* dlg = Find(hDlg);
    if (!dlg || dlg->children.empty()) return nullptr;
    std::vector<Window*>& kids = dlg->children;
    int n = static_cast<int>(kids.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (kids[i]->handle == hCtl) at = i;
    }
    // The group of hCtl: from the last WS_GROUP at or before it to the next one.
    int first = at;
    while (first > 0 && !(kids[first]->style & WS_GROUP)) --first;
    int last = at + 1;
    while (last < n && !(kids[last]->style & WS_GROUP)) ++last;
    int size = last - first;
    for (int k = 1; k <= size; ++k) {
        int i = first + (((at - first) + (bPrevious ? -k : k)) % size + size) % size;
        Window* c = kids[i];
        if ((c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c->handle;
    }
    return hCtl;
}

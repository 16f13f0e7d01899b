// COMBOBOX with CBS_DROPDOWN: an edit field (a real EDIT child, id 1001,
// that holds the focus for the box) and a list that drops down below it.
// This file is the window: its messages, the drop-down, the edit field kept
// in step, the view; the list's items and selection are combo_list.cpp's.
//
// The rules for the selection follow what the box does under Wine:
// - typing in the edit field while the list is closed clears the selection
//   (whatever was typed, even a whole item's text); while it is dropped, the
//   first item that begins with the typed text becomes the selection; but
//   the first change typed after the arrows chose an item leaves that item
//   chosen, dropped or not (unless the list dropped in between);
// - dropping the list selects the first item that begins with the edit
//   field's text, and shows that item's whole text; when none does, nothing
//   is selected;
// - the arrows move the selection whether or not the list is dropped; from
//   no selection they land on the item the last search or choice left them at;
//   dropped, they say CBN_SELCHANGE even when the selection stays where it is;
// - Enter, Esc, F4 and Alt+Up/Down close a dropped list and keep the
//   selection either way; only Enter says CBN_SELENDOK, the others
//   CBN_SELENDCANCEL;
// - while the list is dropped, the item under the mouse becomes the
//   selection (the edit field keeps its text until an item is chosen);
// - a click anywhere but on an item closes the list and gives back the
//   selection it had when it dropped, leaving the edit field as it is.
#include <algorithm>
#include <string>

#include "platform/posix/controls/combo_list.h"
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

constexpr int kEditId = 1001;
constexpr int kArrowWidth = 1;  // the arrow button: one cell at the right end
constexpr int kBoxHeight = 1;   // the closed box: one row

struct Combo {
    ComboList list;
    bool dropped = false;
    int droppedSel = -1;  // the selection when the list dropped
    HWND edit = nullptr;
    HFONT font = nullptr;
    bool settingEdit = false;  // the box itself is changing the edit field
    bool keepSelOnce = false;  // the arrows chose the item: the next typing leaves it chosen
    bool hadFocus = false;     // the edit field has had the focus at least once
};

ControlStates<Combo> combos{FontRedraw::AtOnceAskedOrNot};

std::wstring EditText(const Combo& c)
{
    const int n = GetWindowTextLengthW(c.edit);
    std::wstring text(static_cast<size_t>(n) + 1, L'\0');
    const int got = GetWindowTextW(c.edit, text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

// Changes the edit field without the box hearing it as typing.
void SetEditText(HWND hwnd, const std::wstring& text)
{
    Combo* c = combos.Find(hwnd);
    if (!c || !c->edit) return;
    c->settingEdit = true;
    HWND edit = c->edit;
    SetWindowTextW(edit, text.c_str());
    // The new text is selected in a box that has the focus, or that never
    // had it (its first focus then finds the text selected). A box that had
    // the focus and lost it keeps the caret at the start, where setting a
    // text leaves it, and gets the focus back that way: that is what Wine
    // shows for CB_SETCURSEL and the focus coming back after it.
    if (GetFocus() == edit || !c->hadFocus) SendMessageW(edit, EM_SETSEL, 0, -1);
    if ((c = combos.Find(hwnd))) c->settingEdit = false;
}

// Selects an item (or none) and shows it in the edit field.
void Select(HWND hwnd, Combo& c, int index)
{
    SelectItem(c.list, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    SetEditText(hwnd, index >= 0 ? c.list.items[index].text : std::wstring());
}

void Open(HWND hwnd)
{
    Combo* c = combos.Find(hwnd);
    if (!c || c->dropped) return;
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!(c = combos.Find(hwnd))) return;
    c->keepSelOnce = false;
    const int match = FindItem(c->list, -1, EditText(*c), false);
    if (match >= 0) {
        Select(hwnd, *c, match);
    } else {
        // Nothing begins with the field's text: nothing is chosen, and the
        // arrows start from the top, as after a search typed in vain.
        c->list.caret = -1;
        c->list.sel = -1;
    }
    if (!(c = combos.Find(hwnd))) return;
    c->dropped = true;
    c->droppedSel = c->list.sel;
    ScrollIntoView(c->list, c->list.sel);
    SetCapture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Closes a dropped list: CBN_SELENDOK (or CBN_SELENDCANCEL), then CBN_CLOSEUP.
void Close(HWND hwnd, bool ok)
{
    Combo* c = combos.Find(hwnd);
    if (!c || !c->dropped) return;
    c->dropped = false;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (GetCapture() == hwnd) ReleaseCapture();
    NotifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    NotifyParent(hwnd, CBN_CLOSEUP);
}

// Up, Down, Page Up, Page Down: dropped, the selection moves and CBN_SELCHANGE
// follows; closed, the box also says CBN_SELENDOK first, as Windows does.
void MoveSelection(HWND hwnd, Combo& c, int delta)
{
    const int to = StepTarget(c.list, delta);
    if (to < 0) return;
    const bool dropped = c.dropped;
    Select(hwnd, c, to);
    c.keepSelOnce = true;
    if (!dropped) NotifyParent(hwnd, CBN_SELENDOK);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

LRESULT KeyDown(HWND hwnd, Combo& c, WPARAM vk)
{
    const int page = std::max(1, VisibleRows(c.list) - 1);
    switch (vk) {
    case VK_F4:
        if (c.dropped) Close(hwnd, false);
        else Open(hwnd);
        return 0;
    case VK_DOWN: MoveSelection(hwnd, c, 1); return 0;
    case VK_UP: MoveSelection(hwnd, c, -1); return 0;
    case VK_NEXT: MoveSelection(hwnd, c, page); return 0;
    case VK_PRIOR: MoveSelection(hwnd, c, -page); return 0;
    case VK_RETURN:
        Close(hwnd, true);
        return 0;
    case VK_ESCAPE:
        Close(hwnd, false);
        return 0;
    default:
        return DefWindowProcW(hwnd, WM_KEYDOWN, vk, 0);
    }
}

// Where a point of the box's client area falls: the list's item, or -1.
int ItemAt(const Combo& c, HWND hwnd, int x, int y)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    if (!c.dropped || x < 0 || x >= rc.right || y < rc.bottom) return -1;
    const int row = (y - rc.bottom) / kRowHeight;
    if (row >= VisibleRows(c.list)) return -1;
    const int index = c.list.topIndex + row;
    return index < ItemCount(c.list) ? index : -1;
}

void MouseDown(HWND hwnd, Combo& c, int x, int y)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const bool onBox = x >= 0 && x < rc.right && y >= 0 && y < rc.bottom;
    if (!c.dropped) {
        if (!onBox || !IsWindowEnabled(hwnd)) return;
        // Only a box that does not hold the focus yet takes it.
        if (GetFocus() != hwnd && GetFocus() != c.edit) SetFocus(hwnd);
        Open(hwnd);
        return;
    }
    const int item = ItemAt(c, hwnd, x, y);
    if (item < 0) {
        // On the box, the arrow, or anywhere else.
        c.list.sel = c.droppedSel;
        if (c.list.sel >= 0) c.list.caret = c.list.sel;
        Close(hwnd, false);
        return;
    }
    Select(hwnd, c, item);
    Close(hwnd, true);
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Typing in the edit field: see the rules at the top of this file.
void EditChanged(HWND hwnd, Combo& c)
{
    const int match = FindItem(c.list, -1, EditText(c), false);
    if (c.keepSelOnce) {
        c.keepSelOnce = false;
    } else if (c.dropped) {
        c.list.sel = match;
        ScrollIntoView(c.list, match);
    } else {
        c.list.sel = -1;
    }
    c.list.caret = match;
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, CBN_EDITCHANGE);
}

void EditNotification(HWND hwnd, Combo& c, int code)
{
    switch (code) {
    case EN_UPDATE:
        if (!c.settingEdit) NotifyParent(hwnd, CBN_EDITUPDATE);
        break;
    case EN_CHANGE:
        if (!c.settingEdit) EditChanged(hwnd, c);
        break;
    case EN_SETFOCUS:
        c.hadFocus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        break;
    case EN_KILLFOCUS:
        // Losing the focus cancels a choice in progress: CBN_SELENDCANCEL
        // comes whether or not the list was dropped.
        InvalidateRect(hwnd, nullptr, TRUE);
        if (c.dropped) {
            Close(hwnd, false);
        } else {
            NotifyParent(hwnd, CBN_SELENDCANCEL);
        }
        if (combos.Find(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
        break;
    default:
        break;
    }
}

LRESULT AddItem(HWND hwnd, Combo& c, int at, LPCWSTR text)
{
    const int index = InsertItem(c.list, at, text ? text : L"");
    if (index < 0) return CB_ERR;
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT CopyItem(const ComboList& list, int index, LPWSTR out)
{
    if (index < 0 || index >= ItemCount(list) || !out) return CB_ERR;
    const std::wstring& text = list.items[index].text;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = L'\0';
    return static_cast<LRESULT>(text.size());
}

LRESULT ListMessage(HWND hwnd, Combo& c, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int index = static_cast<int>(wParam);
    auto* text = reinterpret_cast<LPCWSTR>(lParam);
    switch (msg) {
    case CB_ADDSTRING: {
        const bool sorted = GetWindowLongW(hwnd, GWL_STYLE) & CBS_SORT;
        return AddItem(hwnd, c, sorted ? SortedPlace(c.list, text ? text : L"") : ItemCount(c.list), text);
    }
    case CB_INSERTSTRING:
        return AddItem(hwnd, c, index, text);
    case CB_DELETESTRING: {
        const int left = DeleteItem(c.list, index);
        if (left < 0) return CB_ERR;
        InvalidateRect(hwnd, nullptr, TRUE);
        return left;
    }
    case CB_RESETCONTENT:
        ClearItems(c.list);
        InvalidateRect(hwnd, nullptr, TRUE);
        SetEditText(hwnd, L"");
        return CB_OKAY;
    case CB_GETCOUNT:
        return ItemCount(c.list);
    case CB_GETCURSEL:
        return c.list.sel;
    case CB_SETCURSEL:
        // -1 clears the selection and the edit field; an index past the end
        // is refused and changes nothing (as under Wine).
        if (index == -1) {
            Select(hwnd, c, -1);
            return CB_ERR;
        }
        if (index < 0 || index >= ItemCount(c.list)) return CB_ERR;
        Select(hwnd, c, index);
        return index;
    case CB_GETLBTEXTLEN:
        if (index < 0 || index >= ItemCount(c.list)) return CB_ERR;
        return static_cast<LRESULT>(c.list.items[index].text.size());
    case CB_GETLBTEXT:
        return CopyItem(c.list, index, reinterpret_cast<LPWSTR>(lParam));
    case CB_GETITEMDATA:
        if (index < 0 || index >= ItemCount(c.list)) return CB_ERR;
        return c.list.items[index].data;
    case CB_SETITEMDATA:
        if (index < 0 || index >= ItemCount(c.list)) return CB_ERR;
        c.list.items[index].data = lParam;
        return CB_OKAY;
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return FindItem(c.list, index, text ? text : L"", msg == CB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
        const int found = FindItem(c.list, index, text ? text : L"", false);
        if (found >= 0) Select(hwnd, c, found);
        return found;
    }
    case CB_GETITEMHEIGHT:
        return kRowHeight;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

void Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    Combo* c = combos.Find(hwnd);
    // The height given at creation holds the box and the list below it.
    c->list.listRows = (cs->cy - kBoxHeight) / kRowHeight;
    const int width = std::max(kArrowWidth, cs->cx);
    HWND edit = CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | ES_LEFT | ES_AUTOHSCROLL, 0, 0,
                                width - kArrowWidth, kBoxHeight, hwnd,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEditId)), cs->hInstance, nullptr);
    if (!(c = combos.Find(hwnd))) return;
    c->edit = edit;
    // The window is the closed box; the list drops below it.
    SetWindowPos(hwnd, nullptr, 0, 0, width, kBoxHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ComboProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) combos.Make(hwnd);
    Combo* c = combos.Find(hwnd);
    if (!c) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_GETCOUNT:
    case CB_GETCURSEL:
    case CB_SETCURSEL:
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT:
    case CB_GETITEMDATA:
    case CB_SETITEMDATA:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_GETITEMHEIGHT:
        return ListMessage(hwnd, *c, msg, wParam, lParam);
    case WM_CREATE:
        Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam) Open(hwnd);
        else Close(hwnd, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped ? TRUE : FALSE;
    case CB_GETEDITSEL:
        return SendMessageW(c->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        SendMessageW(c->edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                     static_cast<LPARAM>(static_cast<short>(HIWORD(lParam))));
        return TRUE;
    case CB_LIMITTEXT:
        SendMessageW(c->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        SetEditText(hwnd, text ? text : L"");
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return SendMessageW(c->edit, msg, wParam, lParam);
    case WM_COMMAND:
        if (reinterpret_cast<HWND>(lParam) == c->edit && c->edit) EditNotification(hwnd, *c, HIWORD(wParam));
        return 0;
    case WM_KEYDOWN:
        return KeyDown(hwnd, *c, wParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            if (c->dropped) Close(hwnd, false);
            else Open(hwnd);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        // Characters typed while the box itself has the focus go to its field.
        return SendMessageW(c->edit, msg, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        MouseDown(hwnd, *c, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        return 0;
    case WM_MOUSEMOVE: {
        const int hot = ItemAt(*c, hwnd, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (c->dropped && hot >= 0 && hot != c->list.sel) {
            c->list.sel = c->list.caret = hot;
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (c->dropped && reinterpret_cast<HWND>(lParam) != hwnd) Close(hwnd, false);
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
        const MSG* m = reinterpret_cast<const MSG*>(lParam);
        if (c->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SETFOCUS:
        // The box's focus is its edit field's; the field keeps the selection
        // it had.
        if (c->edit) SetFocus(c->edit);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_ENABLE:
        if (!wParam) Close(hwnd, false);
        if ((c = combos.Find(hwnd)) && c->edit) EnableWindow(c->edit, wParam ? TRUE : FALSE);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        // The edit field shows the box's font.
        if (c->edit) SendMessageW(c->edit, WM_SETFONT, wParam, lParam);
        return combos.Default(hwnd, msg, wParam, lParam);
    default:
        return combos.Default(hwnd, msg, wParam, lParam);
    }
}

void FillComboView(HWND hwnd, WindowView& view)
{
    const Combo* c = combos.Find(hwnd);
    if (!c) return;
    view.items.clear();
    for (const ComboItem& item : c->list.items) view.items.push_back(item.text);
    view.curSel = c->list.sel;
    view.dropped = c->dropped;
    view.topIndex = c->list.topIndex;
    view.hotItem = c->dropped ? c->list.sel : -1;  // the selection follows the mouse
    view.focused = GetFocus() == hwnd || (c->edit && GetFocus() == c->edit);
    if (c->edit) {
        view.text = EditText(*c);
        EditView field;
        if (EditViewOf(c->edit, field)) {
            view.caret = field.caret;
            view.scroll = field.scroll;
        }
    }
    if (c->dropped) {
        RECT box{};
        GetWindowRect(hwnd, &box);
        view.list = {box.left, box.bottom, box.right, box.bottom + VisibleRows(c->list) * kRowHeight};
    }
    FontIntoView(c->font, view);
}

}  // namespace

void RegisterComboBox()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = ComboProc;
    wc.lpszClassName = L"ComboBox";
    RegisterClassW(&wc);
    SetClassDrawsItsChildren(L"ComboBox");  // its view holds its edit field's
    SetViewFiller(L"ComboBox", WindowKind::ComboBox, FillComboView);
}

}  // namespace standin::controls

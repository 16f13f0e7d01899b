// EDIT, single line: typed characters, the editing keys, a selection with a
// caret at its moving end, and horizontal scrolling that keeps the caret in
// view. The text is also the window text, so GetWindowTextW and the views
// read it from the window manager. An edit box whose parent is a combo box
// is that box's edit field: it hands the keys that work the list to it.
#include <algorithm>
#include <string>

#include "platform/posix/controls/combo_sort_order.h"
#include "platform/posix/controls/control_common.h"
#include "platform/posix/controls/control_state.h"
#include "platform/posix/system_classes.h"

namespace standin::controls {
namespace {

// The default limit of an edit box, as Windows gives it.
constexpr int kDefaultLimit = 30000;

struct Edit {
    std::wstring text;
    int anchor = 0;  // the fixed end of the selection
    int caret = 0;   // the moving end, where the caret is
    int scroll = 0;  // first unit shown
    int limit = kDefaultLimit;
    HFONT font = nullptr;
    bool inCombo = false;
};

ControlStates<Edit> edits{FontRedraw::Queued};

int SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
int SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

bool ParentIsCombo(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    wchar_t name[16] = {};
    if (!parent || !GetClassNameW(parent, name, 16)) return false;
    return SameTextIgnoringCase(name, L"ComboBox");
}

void KeepCaretVisible(HWND hwnd, Edit& e)
{
    RECT rc{};
    GetClientRect(hwnd, &rc);
    const int width = std::max(1, static_cast<int>(rc.right - rc.left) / kCharWidth);
    if (e.caret < e.scroll) e.scroll = e.caret;
    if (e.caret > e.scroll + width - 1) e.scroll = e.caret - width + 1;
    // Never leave empty room on the right while text is scrolled off the left.
    const int maxScroll = std::max(0, static_cast<int>(e.text.size()) + 1 - width);
    if (e.scroll > maxScroll) e.scroll = maxScroll;
    if (e.scroll < 0) e.scroll = 0;
}

void SetSelection(HWND hwnd, Edit& e, int anchor, int caret)
{
    const int n = static_cast<int>(e.text.size());
    e.anchor = std::clamp(anchor, 0, n);
    e.caret = std::clamp(caret, 0, n);
    KeepCaretVisible(hwnd, e);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The text changed: the window text follows, then the parent hears
// EN_UPDATE and EN_CHANGE, in that order, as Windows sends them.
void TextChanged(HWND hwnd, Edit& e)
{
    KeepCaretVisible(hwnd, e);
    const std::wstring copy = e.text;
    DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

// Replaces the selection with text, as far as the limit allows. Returns
// whether anything changed.
bool ReplaceSelection(HWND hwnd, Edit& e, const std::wstring& text)
{
    const int start = SelStart(e);
    const int end = SelEnd(e);
    const int room = e.limit - (static_cast<int>(e.text.size()) - (end - start));
    const std::wstring inserted = text.substr(0, static_cast<size_t>(std::max(0, room)));
    if (start == end && inserted.empty()) return false;
    e.text.replace(start, end - start, inserted);
    e.anchor = e.caret = start + static_cast<int>(inserted.size());
    TextChanged(hwnd, e);
    return true;
}

void DeleteAround(HWND hwnd, Edit& e, bool before)
{
    if (e.anchor == e.caret) {
        const int n = static_cast<int>(e.text.size());
        if (before && e.caret == 0) return;
        if (!before && e.caret == n) return;
        if (before) --e.anchor;
        else ++e.anchor;
    }
    ReplaceSelection(hwnd, e, L"");
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Without Shift the selection goes and the caret moves from where it was,
// also when text was selected (Left does not stop at the selection's edge).
void MoveCaret(HWND hwnd, Edit& e, int to)
{
    SetSelection(hwnd, e, ShiftDown() ? e.anchor : to, to);
}

// Keys that work a combo box's list, handed to the box.
bool IsComboKey(HWND hwnd, UINT msg, WPARAM vk)
{
    if (msg == WM_SYSKEYDOWN) return vk == VK_UP || vk == VK_DOWN;
    switch (vk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F4:
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        return SendMessageW(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0) != 0;
    default:
        return false;
    }
}

LRESULT KeyDown(HWND hwnd, Edit& e, WPARAM vk, LPARAM lParam)
{
    if (e.inCombo && IsComboKey(hwnd, WM_KEYDOWN, vk)) return SendMessageW(GetParent(hwnd), WM_KEYDOWN, vk, lParam);
    switch (vk) {
    // On one line, Up and Down are Left and Right.
    case VK_LEFT:
    case VK_UP:
        MoveCaret(hwnd, e, e.caret - 1);
        return 0;
    case VK_RIGHT:
    case VK_DOWN:
        MoveCaret(hwnd, e, e.caret + 1);
        return 0;
    case VK_HOME:
        MoveCaret(hwnd, e, 0);
        return 0;
    case VK_END:
        MoveCaret(hwnd, e, static_cast<int>(e.text.size()));
        return 0;
    case VK_DELETE:
        if (!(GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY)) DeleteAround(hwnd, e, false);
        return 0;
    default:
        return DefWindowProcW(hwnd, WM_KEYDOWN, vk, lParam);
    }
}

// Backspace arrives as the character 8 that TranslateMessage makes of it;
// the other control characters (Tab, Enter, Esc...) insert nothing.
void Char(HWND hwnd, Edit& e, WCHAR ch)
{
    if (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) return;
    if (ch == 0x08) {
        DeleteAround(hwnd, e, true);
        return;
    }
    if (ch < 0x20 || ch == 0x7F) return;
    ReplaceSelection(hwnd, e, std::wstring(1, ch));
}

LRESULT DialogCode(HWND hwnd, const Edit& e, LPARAM lParam)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // While its combo box is dropped down, the box's edit field keeps Enter
    // and Esc: they close the list instead of pressing the dialog's buttons.
    const MSG* m = reinterpret_cast<const MSG*>(lParam);
    if (e.inCombo && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE) &&
        SendMessageW(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0))
        code |= DLGC_WANTMESSAGE;
    return code;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        Edit& made = edits.Make(hwnd);
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (cs && cs->lpszName && reinterpret_cast<ULONG_PTR>(cs->lpszName) > 0xFFFF) made.text = cs->lpszName;
    }
    Edit* e = edits.Find(hwnd);
    if (!e) return DefWindowProcW(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        e->inCombo = ParentIsCombo(hwnd);
        return 0;
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        e->text = text ? text : L"";
        e->anchor = e->caret = 0;
        e->scroll = 0;
        TextChanged(hwnd, *e);
        return TRUE;
    }
    case WM_CHAR:
        Char(hwnd, *e, static_cast<WCHAR>(wParam));
        return 0;
    case WM_KEYDOWN:
        return KeyDown(hwnd, *e, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (e->inCombo && IsComboKey(hwnd, msg, wParam)) return SendMessageW(GetParent(hwnd), msg, wParam, lParam);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(hwnd, *e, lParam);
    case EM_GETSEL: {
        const DWORD start = static_cast<DWORD>(SelStart(*e));
        const DWORD end = static_cast<DWORD>(SelEnd(*e));
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return (start > 0xFFFF || end > 0xFFFF) ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: {
        // A start of -1 removes the selection; an end of -1 means the end of the text.
        const int n = static_cast<int>(e->text.size());
        int start = static_cast<int>(wParam);
        int end = static_cast<int>(lParam);
        if (start == -1) {
            SetSelection(hwnd, *e, e->caret, e->caret);
            return 0;
        }
        if (end < 0) end = n;
        if (start < 0) start = n;
        SetSelection(hwnd, *e, start, end);
        return 0;
    }
    case EM_REPLACESEL: {
        auto* text = reinterpret_cast<LPCWSTR>(lParam);
        ReplaceSelection(hwnd, *e, text ? text : L"");
        return 0;
    }
    case EM_LIMITTEXT:
        e->limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return e->limit;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        if (!(e = edits.Find(hwnd))) return 0;
        const int x = static_cast<short>(LOWORD(lParam));
        const int at = e->scroll + std::max(0, x) / kCharWidth;
        SetSelection(hwnd, *e, at, at);
        return 0;
    }
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    default:
        return edits.Default(hwnd, msg, wParam, lParam);
    }
}

void FillEditView(HWND hwnd, WindowView& view)
{
    const Edit* e = edits.Find(hwnd);
    if (!e) return;
    view.caret = e->caret;
    view.scroll = e->scroll;
    FontIntoView(e->font, view);
}

}  // namespace

bool EditViewOf(HWND edit, EditView& out)
{
    const Edit* e = edits.Find(edit);
    if (!e) return false;
    out.caret = e->caret;
    out.scroll = e->scroll;
    return true;
}

void RegisterEdit()
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = EditProc;
    wc.lpszClassName = L"Edit";
    RegisterClassW(&wc);
    SetViewFiller(L"Edit", WindowKind::Edit, FillEditView);
}

}  // namespace standin::controls

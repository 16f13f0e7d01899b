// MessageBoxW: a top-level "#32770" window with the caption (or "Error"),
// the text in a STATIC and the buttons of its type (OK, OK and Cancel, Yes
// and No), run by its own modal loop. A button answers its own id; Enter
// presses the default one (the first, or the one MB_DEFBUTTON2 names), Esc
// answers IDCANCEL, whatever the buttons (as under Wine; Windows documents
// that Esc does nothing on a box with Yes and No only); a WM_QUIT ends the
// box and is posted again. Without an owner nothing else is disabled: the other windows
// keep getting their messages and timers through this loop. The box is the
// active window while it is up; the window active before gets activation
// back when it closes.
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/posix/text_layout.h"
#include "platform/posix/user32/live_objects.h"
#include "platform/posix/user32/window_manager.h"

namespace standin::wm {
namespace {

// 8-bit text of the system code page as UTF-16; null stays null.
bool Widen(LPCSTR text, std::wstring& out)
{
    if (!text) return false;
    const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    out.assign(n > 0 ? static_cast<size_t>(n) : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), n);
    out.resize(out.size() - 1);
    return true;
}

}  // namespace

namespace {

constexpr int kIdText = 0xFFFF;
constexpr int kButtonWidth = 10;

struct BoxState {
    UINT type;
    int result = 0;
    std::vector<HWND> disabled;  // the windows the box disabled while it is up
};

std::map<HWND, BoxState>& Boxes()
{
    static std::map<HWND, BoxState> boxes;
    return boxes;
}

struct BoxButton {
    int id;
    const wchar_t* label;
};

std::vector<BoxButton> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, L"OK"}, {IDCANCEL, L"Cancel"}};
    case MB_YESNO: return {{IDYES, L"&Yes"}, {IDNO, L"&No"}};
    default: return {{IDOK, L"OK"}};
    }
}

// The button MB_DEFBUTTONn names, the first when there is no such button.
int DefaultButtonOf(UINT type)
{
    const std::vector<BoxButton> buttons = ButtonsOf(type);
    const size_t n = (type & MB_DEFMASK) >> 8;
    return buttons[n < buttons.size() ? n : 0].id;
}


INT_PTR CALLBACK MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND) return FALSE;
    auto it = Boxes().find(hwnd);
    if (it == Boxes().end()) return FALSE;
    const int id = LOWORD(wParam);
    if (id == IDCANCEL) {
        // Esc or closing answers IDCANCEL, also when the box has no Cancel
        // button: that is what Wine does (Windows documents IDOK for a box
        // with only OK, and no effect for one with Yes and No).
        it->second.result = IDCANCEL;
    } else {
        for (const BoxButton& b : ButtonsOf(it->second.type))
            if (b.id == id) it->second.result = id;
        if (it->second.result == 0) return TRUE;
    }
    // An answered box goes from the screen at once, as a dialog ended by
    // EndDialog does, even while another loop runs above its own (a run
    // started from the window while the box was up): under Wine the window
    // beneath is active again at once. Its own loop destroys it later.
    const std::vector<HWND> disabled = it->second.disabled;
    for (HWND h : disabled) EnableWindow(h, TRUE);
    if (DialogState* d = DialogOf(hwnd)) d->ended = true;
    if (IsChild(hwnd, GetFocus())) SetFocus(hwnd);
    ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

// The box stands centred over `over` (its owner, or else the window that was
// active: the one the person is looking at), or over the screen when there
// is none; creating it keeps it on the screen.
HWND CreateBox(HWND owner, HWND over, const std::wstring& text, const std::wstring& caption, UINT type)
{
    const std::u32string chars = FromUtf16(text);
    int textWidth = 0;
    for (const std::u32string& l : WrapLines(chars, std::numeric_limits<int>::max())) textWidth = std::max(textWidth, TextWidth(l));
    const std::vector<BoxButton> kinds = ButtonsOf(type);
    const int defaultId = DefaultButtonOf(type);
    int buttons = static_cast<int>(kinds.size());
    SIZE screen = standin::ScreenSize();
    // A long line is wrapped rather than laid out as wide as the screen:
    // under Wine a box with a 115-character line is under a third of a
    // 1280-pixel screen wide and holds the text in three lines. A cell is
    // much wider than a pixel, so the same fraction would make a narrow
    // column of the text in a terminal; half the screen's columns (40 of
    // 80) gives the same three lines.
    const int readable = std::max(screen.cx / 2, 1);
    int clientW = std::max({std::min(textWidth, readable) + 4, buttons * (kButtonWidth + 2) + 2,
                            static_cast<int>(caption.size()) + 4});
    clientW = std::min<int>(clientW, std::max<int>(screen.cx - 2, 1));
    // The text takes as many rows as it needs wrapped to the box, the way the
    // static control draws it; on a screen too low for them all the buttons
    // stay on it and the text is cut instead.
    int textRows = std::max<int>(1, static_cast<int>(WrapLines(chars, std::max(clientW - 4, 1)).size()));
    textRows = std::min<int>(textRows, std::max<int>(screen.cy - 6, 1));
    int clientH = textRows + 4;
    int windowW = clientW + 2, windowH = clientH + 2;
    RECT area{0, 0, screen.cx, screen.cy};
    if (over && IsWindowVisible(over)) GetWindowRect(over, &area);
    int x = std::max<int>(0, area.left + (area.right - area.left - windowW) / 2);
    int y = std::max<int>(0, area.top + (area.bottom - area.top - windowH) / 2);

    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    HWND box = CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_TOPMOST, L"#32770", caption.c_str(), style, x, y, windowW,
                               windowH, owner, nullptr, nullptr, nullptr);
    Window* w = Find(box);
    if (!w) return nullptr;
    w->dialog = std::make_unique<DialogState>();
    w->dialog->messageBox = true;
    w->dialog->defId = static_cast<WORD>(defaultId);
    w->dialog->hasDefId = true;
    Boxes()[box] = BoxState{type, 0, {}};
    SetWindowLongPtrW(box, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(MessageBoxProc));

    CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE, 2, 1, clientW - 4, textRows, box,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdText)), nullptr, nullptr);
    int row = textRows + 2;
    int left = (clientW - buttons * (kButtonWidth + 2) + 2) / 2;
    HWND focus = nullptr;
    for (size_t i = 0; i < kinds.size(); ++i) {
        const bool isDefault = kinds[i].id == defaultId;
        DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        if (i == 0) buttonStyle |= WS_GROUP;
        HWND button = CreateWindowExW(0, L"BUTTON", kinds[i].label, buttonStyle,
                                      left + static_cast<int>(i) * (kButtonWidth + 2), row, kButtonWidth, 1, box,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kinds[i].id)), nullptr, nullptr);
        if (isDefault) focus = button;
    }
    if (focus && (w = Find(box)) && w->dialog) w->dialog->savedFocus = focus;
    return box;
}

}  // namespace
}  // namespace standin::wm

size_t standin::LiveMessageBoxes() { return wm::Boxes().size(); }

using namespace standin::wm;

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType)
{
    if (hWnd && !IsWindow(hWnd)) hWnd = nullptr;

    HWND over = hWnd ? TopLevelOf(Find(hWnd))->handle : GetActiveWindow();
    HWND box = CreateBox(hWnd, over, lpText ? lpText : L"", lpCaption ? lpCaption : L"Error", uType);
    int result = 0;
    std::vector<HWND> disabled;
    if (box) {
        ShowWindow(box, SW_SHOW);
        if (uType & MB_SETFOREGROUND) SetForegroundWindow(box);
        // A box with an owner disables it; a task-modal box without one
        // disables every other top-level window of the thread. That comes
        // after the box has taken the activation, so a dialog among them has
        // remembered its focus (and gets it back) rather than lost it.
        std::vector<HWND> candidates;
        if (hWnd) {
            candidates.push_back(TopLevelOf(Find(hWnd))->handle);
        } else if (uType & MB_TASKMODAL) {
            candidates = standin::TopLevelWindows();
        }
        for (HWND h : candidates) {
            if (h != box && IsWindowEnabled(h)) {
                EnableWindow(h, FALSE);
                disabled.push_back(h);
            }
        }
        Boxes()[box].disabled = disabled;
        MSG msg;
        while (IsWindow(box) && Boxes()[box].result == 0) {
            if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                WaitForNextTick();
                continue;
            }
            if (msg.message == WM_QUIT) {
                // A quit ends the box and goes on to the loop beneath, which
                // takes it next; the box answers IDOK then, as under Wine.
                PostQuitMessage(static_cast<int>(msg.wParam));
                Boxes()[box].result = IDOK;
                break;
            }
            if (!IsDialogMessageW(box, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        result = Boxes()[box].result;
        if (result == 0) result = IDCANCEL;  // destroyed from outside
    }
    for (HWND h : disabled) EnableWindow(h, TRUE);
    if (box) {
        // An answered box takes the focus from its button into itself before
        // it goes, so the window activated after it finds the focus there
        // (as under Wine).
        if (DialogState* d = DialogOf(box)) d->ended = true;
        if (IsChild(box, GetFocus())) SetFocus(box);
        DestroyWindow(box);
        Boxes().erase(box);
    }
    // The activation then passes as for any window that goes: to the owner,
    // else to the next window in the z-order, which is the window active
    // before the box only when nothing else came between (under Wine a
    // second box answered gives the activation to the first box, not to the
    // window clicked in between).
    return result;
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    std::wstring text, caption;
    const bool hasText = Widen(lpText, text);
    const bool hasCaption = Widen(lpCaption, caption);
    return MessageBoxW(hWnd, hasText ? text.c_str() : nullptr, hasCaption ? caption.c_str() : nullptr, uType);
}

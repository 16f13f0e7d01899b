/*
 * Builds and runs the main window, and holds mainWindow, the state it shares with the event
 * handler. ShowMainWindow makes a dialog from the in-memory template and adds the table's
 * controls, the clock's brush and the sized fonts. It replays WM_INITDIALOG and WM_SIZE into
 * MainWindowProc, and only then sets handlerRegistered and polls until the window is destroyed.
 * MainDialogProc tracks runState.ActiveDialog, forwards messages once registered, colours the
 * clock and clears the shared state at WM_NCDESTROY.
 */
#include "app/main_window.h"

#include "app/control_ids.h"
#include "app/main_window_events.h"
#include "app/main_window_layout.h"
#include "display/ansi_text.h"
#include "fill/run_state.h"

MainWindowState mainWindow{};

namespace {

constexpr COLORREF kClockText = 0xFFFFFF;
constexpr COLORREF kClockBack = 0x000000;

// Each nonzero points value in MAIN_CONTROLS is one of MAIN_FONT_POINTS, so for the table's rows
// this is never -1.
int FontSlot(int points)
{
    for (int i = 0; i < 4; ++i) {
        if (MAIN_FONT_POINTS[i] == points) return i;
    }
    return -1;
}

HFONT MakeFont(HWND control, int points)
{
    HDC dc = GetDC(control);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(control, dc);
    const LOGFONTW font = ControlFont(FontHeight(dpi, points));
    return CreateFontIndirectW(&font);
}

void CreateControl(HWND window, HINSTANCE instance, const MainControl& c, HFONT font)
{
    // Each edge converted by itself: the pixel width is right - left of the
    // converted rectangle, which may differ by one from a converted width.
    RECT r = {c.x, c.y, c.x + c.cx, c.y + c.cy};
    MapDialogRect(window, &r);
    // The control ID travels in the menu argument, which is how GetDlgItem finds the control
    // later; a control that cannot be made gets no font.
    HWND control = CreateWindowExW(c.exStyle, c.className, AnsiToWide(c.text).c_str(), c.style, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    if (!control) return;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (c.id == IDC_PROGRESS) SendMessageW(control, CCM_SETUNICODEFORMAT, TRUE, 0);
}

// Polls: a message is taken when there is one, else the loop sleeps 1 ms.
// WM_QUIT is dispatched like any other message; only the window's end
// leaves the loop.
void RunModalLoop(HWND window)
{
    MSG msg;
    for (;;) {
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            Sleep(1);
            continue;
        }
        // IsDialogMessageW gives the keyboard its dialog handling, such as Tab between controls;
        // the window is checked first because messages can still arrive after it is gone.
        if (!(IsWindow(window) && IsDialogMessageW(window, &msg))) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // This check after each dispatch is the only way out, once EndMainWindow's DestroyWindow
        // has run.
        if (!IsWindow(window)) return;
    }
}

INT_PTR ClockColours(HWND hwnd, HDC dc, HWND control)
{
    // Only the clock is coloured; FALSE for any other control leaves it the dialog's default
    // colours.
    if (control != GetDlgItem(hwnd, IDC_CLOCK)) return FALSE;
    SetTextColor(dc, kClockText);
    if (mainWindow.clockBrush) {
        SetBkColor(dc, kClockBack);
        return reinterpret_cast<INT_PTR>(mainWindow.clockBrush);
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

void CreateMainControls(HWND window, HINSTANCE instance, HFONT font)
{
    for (const MainControl& c : MAIN_CONTROLS) CreateControl(window, instance, c, font);
}

void GiveMainFonts(HWND window, HFONT (&fonts)[4])
{
    for (const MainControl& c : MAIN_CONTROLS) {
        if (c.points == 0) continue;
        HWND control = GetDlgItem(window, c.id);
        if (!control) continue;
        HFONT& font = fonts[FontSlot(c.points)];
        // The font made for the first control of a size is reused by later ones, so the five
        // 10-point controls share one font.
        if (!font) font = MakeFont(control, c.points);
        if (font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

int ShowMainWindow(HWND owner)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::vector<WORD> form = MainWindowTemplate();
    HWND window = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(form.data()), owner,
                                             MainDialogProc, 0);
    mainWindow.window = window;
    mainWindow.result = 0;
    if (window) {
        // The font the dialog manager made from the template's DS_SETFONT fields; the progress
        // bar, with points 0, keeps it.
        mainWindow.windowFont = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
        SetWindowTextW(window, AnsiToWide("Colmatron Profesional").c_str());
        CreateMainControls(window, instance, mainWindow.windowFont);
        mainWindow.clockBrush = CreateSolidBrush(kClockBack);
        GiveMainFonts(window, mainWindow.fonts);
        SetForegroundWindow(window);
    }

    // The handler sees initialisation only through these two direct calls.
    MainWindowProc(window, WM_INITDIALOG, reinterpret_cast<WPARAM>(window), 0);
    RECT client = {};
    GetClientRect(window, &client);
    MainWindowProc(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
    if (!window) return 0;

    // Set only now, so the messages sent while the dialog was being created do not reach
    // MainWindowProc.
    mainWindow.handlerRegistered = true;
    ShowWindow(window, SW_SHOW);
    RunModalLoop(window);

    // The window and its controls are gone, so no control still uses these fonts; the slots are
    // nulled for a later ShowMainWindow.
    for (HFONT& font : mainWindow.fonts) {
        if (font) DeleteObject(font);
        font = nullptr;
    }
    return mainWindow.result;
}

INT_PTR CALLBACK MainDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG) return FALSE;
    if (msg == WM_ACTIVATE) {
        // The dialog class's own handling saves and gives back the focus.
        const WORD how = LOWORD(wParam);
        if (how == WA_ACTIVE || how == WA_CLICKACTIVE) runState.ActiveDialog = hwnd;
        else if (how == WA_INACTIVE) runState.ActiveDialog = nullptr;
        return FALSE;
    }
    if (mainWindow.handlerRegistered) {
        const LRESULT r = MainWindowProc(hwnd, msg, wParam, lParam);
        // MainWindowProc as shown returns 0 for every message, so each message goes on to the
        // defaults below.
        if (r != 0) {
            if (GetWindowLongPtrW(hwnd, DWLP_MSGRESULT) == 0) SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, r);
            return r;
        }
    }
    switch (msg) {
    case WM_NCDESTROY:
        if (mainWindow.clockBrush) DeleteObject(mainWindow.clockBrush);
        mainWindow.clockBrush = nullptr;
        mainWindow.window = nullptr;
        mainWindow.handlerRegistered = false;
        if (runState.ActiveDialog == hwnd) runState.ActiveDialog = nullptr;
        return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return ClockColours(hwnd, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SYSCOMMAND:
        // The system uses the command's low four bits, so they are masked off; the close box and
        // Alt+F4 end the window with result 0.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            EndMainWindow(hwnd, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

void EndMainWindow(HWND hwnd, int result)
{
    // Stored first: DestroyWindow ends the loop, and ShowMainWindow then returns this value.
    mainWindow.result = result;
    // The handler ignores WM_CLOSE, and the Cancel command the dialog class
    // makes of it; only DestroyWindow ends the window.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    DestroyWindow(hwnd);
}

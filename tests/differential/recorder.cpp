// The differential recorder: builds the program's main window from the
// program's own template and control table, with a dialog procedure that
// only logs, plays every script of input at it and writes what the window
// shows after every event as one line. Built for both homes; the test
// compares the two logs line by line. A last field names the labels that
// painted in the step (the dialog was asked WM_CTLCOLORSTATIC for them):
// Windows may paint more than the stand-in, never less, so the test holds
// the stand-in's to a part of Windows' rather than to the same.
//
//   differential_recorder LOG [COUNT [LENGTH]]
//
// After each event the recorder runs the program's loop until the input is
// all taken and nothing waits in the queue (a marker key sent last tells when
// the input is through), so no line depends on how fast a home is.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/main_window_layout.h"
#include "display/ansi_text.h"
#include "display/capacity_texts.h"
#include "platform/win32.h"
#include "tests/differential/scripts.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"
#include "tests/support/window_text.h"

namespace {

using dialog_input::ClickAt;
using dialog_input::Tap;
using dialog_input::TapWith;

constexpr WORD kMarkerKey = 0x87;  // F24: nothing in the window uses it
constexpr UINT_PTR kBoxTimer = 77;
constexpr DWORD kWatchdogMs = 2000;
const wchar_t kBoxCaption[] = L"Programador";

std::string commands;  // the WM_COMMANDs of the current step
std::set<int> painted;  // the labels that painted in the current step
int watchdogs = 0;     // waits that ran out: the run fails
std::string where;     // the script and step being played, for the watchdog

void RanOut(const char* what)
{
    ++watchdogs;
    std::fprintf(stderr, "%s: watchdog: %s within %lu ms\n", where.c_str(), what,
                 static_cast<unsigned long>(kWatchdogMs));
}

void Note(std::string& to, const std::string& what)
{
    if (!to.empty()) to += ' ';
    to += what;
}

// Logs the commands; closes on the system close command as the program does;
// answers the message box once it shows.
INT_PTR CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_COMMAND:
        Note(commands, std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
        return FALSE;
    case WM_CTLCOLORSTATIC:
        painted.insert(GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        return FALSE;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
        DestroyWindow(hwnd);
        return TRUE;
    case WM_TIMER: {
        if (wParam != kBoxTimer) return FALSE;
        HWND box = FindWindowW(L"#32770", kBoxCaption);
        if (box && IsWindowVisible(box)) {
            KillTimer(hwnd, kBoxTimer);
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The program's loop for one message: the dialog's keys first.
void RunOne(HWND dialog, MSG& msg)
{
    if (IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool OursInFront() { return GetForegroundWindow() && GetForegroundWindow() == GetActiveWindow(); }

// Runs the loop until the input sent so far is all taken and the queue is
// empty. Input goes to the foreground window's thread, so the marker is only
// sent while one of ours is in front; otherwise only the queue is emptied.
void Settle(HWND dialog)
{
    const bool marker = OursInFront();
    if (marker) Tap(kMarkerKey);
    bool through = !marker;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_SYSKEYDOWN ||
                             msg.message == WM_SYSKEYUP;
            if (key && msg.wParam == kMarkerKey) {
                through |= msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
                continue;
            }
            RunOne(dialog, msg);
            continue;
        }
        // Input that comes after the window has gone goes nowhere.
        if (through || !IsWindow(dialog)) return;
        if (GetTickCount() - start > kWatchdogMs) {
            RanOut("the input was not all taken");
            return;
        }
        Sleep(1);
    }
}

// Runs the loop until window is the active foreground window.
void AwaitFront(HWND dialog)
{
    const DWORD start = GetTickCount();
    while (!(IsWindow(dialog) && GetForegroundWindow() == dialog && GetActiveWindow() == dialog)) {
        if (GetTickCount() - start > kWatchdogMs) {
            RanOut("the window did not come to the front");
            return;
        }
        if (!HandleOneMessage(dialog)) Sleep(1);
    }
}

struct MainWindow {
    HWND dialog = nullptr;
    program_dialog::ProgramResources resources;  // its fonts, made as the program makes them
};

// The window as the program makes and shows it: the template, the ten
// controls with the window's font, then their own fonts (the combo box's
// height, and so where its list drops, follows its font), the list's items
// and the first one chosen.
MainWindow OpenWindow()
{
    MainWindow w;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const std::vector<WORD> form = MainWindowTemplate();
    w.dialog = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(form.data()), nullptr,
                                          LoggingProc, 0);
    if (!w.dialog) return w;
    SetWindowTextW(w.dialog, AnsiToWide("Colmatron Profesional").c_str());
    const WPARAM windowFont = static_cast<WPARAM>(SendMessageW(w.dialog, WM_GETFONT, 0, 0));
    for (const MainControl& c : MAIN_CONTROLS) {
        RECT r = {c.x, c.y, c.x + c.cx, c.y + c.cy};
        MapDialogRect(w.dialog, &r);
        HWND control = CreateWindowExW(c.exStyle, c.className, AnsiToWide(c.text).c_str(), c.style, r.left, r.top,
                                       r.right - r.left, r.bottom - r.top, w.dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (control) SendMessageW(control, WM_SETFONT, windowFont, TRUE);
    }
    w.resources = program_dialog::GiveProgramFonts(w.dialog);
    // The list's items, as the program's initialisation adds them.
    HWND capacity = GetDlgItem(w.dialog, IDC_CAPACITY);
    for (int row = 0; row < CAPACITY_ROWS; ++row)
        SendMessageW(capacity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AnsiToWide(CapacityListText(row)).c_str()));
    SendMessageW(capacity, CB_SETCURSEL, 0, 0);
    SetForegroundWindow(w.dialog);
    ShowWindow(w.dialog, SW_SHOW);
    AwaitFront(w.dialog);
    return w;
}

void CloseMainWindow(MainWindow& w)
{
    if (IsWindow(w.dialog)) DestroyWindow(w.dialog);
    while (HandleOneMessage()) {
    }
    program_dialog::DeleteProgramResources(w.resources);
    w = MainWindow{};
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t u : text) {
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
            out += static_cast<char>(u);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(u) & 0xFFFF);
            out += hex;
        }
    }
    return out;
}

std::string TextOf(HWND hwnd) { return "\"" + Narrow(WindowText(hwnd)) + "\""; }

std::string Selection(LRESULT sel) { return std::to_string(LOWORD(sel)) + "-" + std::to_string(HIWORD(sel)); }

// Where the focus is, as ids from the dialog's child down: "1003.1001" is the
// combo box's edit field; "window" the dialog itself, "none" nowhere, "other"
// a window that is not the dialog's.
std::string FocusOf(HWND dialog)
{
    HWND focus = GetFocus();
    if (!focus) return "none";
    if (focus == dialog) return "window";
    std::string path;
    for (HWND w = focus; w && w != dialog; w = GetParent(w)) {
        if (!IsChild(dialog, w)) return "other";
        path = std::to_string(GetDlgCtrlID(w)) + (path.empty() ? "" : "." + path);
    }
    return path;
}

// The labels that painted since the last line, by id.
std::string PaintedField()
{
    std::string ids;
    for (int id : painted) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    painted.clear();
    return "painted=[" + ids + "]";
}

std::string StateLine(HWND dialog)
{
    std::string line;
    if (!IsWindow(dialog)) {
        Note(line, "window=gone");
    } else {
        Note(line, "focus=" + FocusOf(dialog));
        Note(line, std::string("active=") + (GetActiveWindow() == dialog ? "1" : "0"));
        char def[16];
        std::snprintf(def, sizeof def, "%08lX",
                      static_cast<unsigned long>(SendMessageW(dialog, DM_GETDEFID, 0, 0)));
        Note(line, std::string("defid=") + def);
        std::string styled;
        std::string enabled;
        for (const MainControl& c : MAIN_CONTROLS) {
            HWND control = GetDlgItem(dialog, c.id);
            enabled += IsWindowEnabled(control) ? '1' : '0';
            const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
            if (c.className == std::wstring(L"BUTTON") && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                styled += (styled.empty() ? "" : ",") + std::to_string(c.id);
        }
        Note(line, "defstyle=" + (styled.empty() ? std::string("-") : styled));
        Note(line, "enabled=" + enabled);
        HWND name = GetDlgItem(dialog, IDC_NAME);
        Note(line, "name=" + TextOf(name) + "@" + Selection(SendMessageW(name, EM_GETSEL, 0, 0)));
        HWND combo = GetDlgItem(dialog, IDC_CAPACITY);
        Note(line, "combo=" + TextOf(combo) + "@" + Selection(SendMessageW(combo, CB_GETEDITSEL, 0, 0)));
        Note(line, "sel=" + std::to_string(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
        Note(line, std::string("dropped=") + (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) ? "1" : "0"));
    }
    Note(line, "commands=[" + commands + "]");
    commands.clear();
    return line;
}

// Two clicks in a row land a few pixels apart on the Wine home, so that they
// are never taken for a double click, which hangs on how fast the clicks
// come (and selects a word in an edit field, or is ignored by a combo box's
// arrow).
bool oddClick = false;

// Where a click lands, as a share of the control's width at half its height.
// Edit fields are clicked past the end of their text, since where a click
// in the text puts the caret depends on the font's widths, which differ
// between homes.
POINT ClickPoint(HWND control, int id)
{
    oddClick = !oddClick;
    const int percent = (id == IDC_NAME || id == IDC_CAPACITY ? 78 : 40) + (oddClick ? 10 : 0);
    RECT r{};
    GetWindowRect(control, &r);
    return {r.left + (r.right - r.left) * percent / 100, (r.top + r.bottom) / 2};
}

// The combo box's arrow: at its right end, a little way in from the edge.
POINT ArrowOf(HWND combo)
{
    oddClick = !oddClick;
    RECT r{};
    GetWindowRect(combo, &r);
    const int h = r.bottom - r.top;
    return {r.right - 1 - (r.right - r.left) / 64, r.top + h / 2 + (oddClick ? h / 5 : 0)};
}

// The mouse is kept in the screen's corner, where no window and no dropped
// list ever is: a list that drops later would otherwise find the mouse over
// one of its items and choose it.
void PutMouseAway()
{
    INPUT away{};
    away.type = INPUT_MOUSE;
    away.mi.dx = static_cast<LONG>(32768 / GetSystemMetrics(SM_CXSCREEN));
    away.mi.dy = static_cast<LONG>(32768 / GetSystemMetrics(SM_CYSCREEN));
    away.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &away, sizeof(INPUT));
}

void Click(POINT at)
{
    ClickAt(at);
    PutMouseAway();
}

void ShowBox(HWND dialog)
{
    SetTimer(dialog, kBoxTimer, 10, nullptr);
    MessageBoxW(nullptr, L"Tienes que escribir un nombre de fichero permitido ...", kBoxCaption, MB_OK);
    KillTimer(dialog, kBoxTimer);
    AwaitFront(dialog);
}

void Play(HWND dialog, const Event& e)
{
    HWND target = GetDlgItem(dialog, e.param);
    switch (e.kind) {
    case EventKind::Key: Tap(static_cast<WORD>(e.param)); break;
    case EventKind::ShiftTab: TapWith(VK_SHIFT, VK_TAB); break;
    case EventKind::AltKey: TapWith(VK_MENU, static_cast<WORD>(e.param)); break;
    case EventKind::Click:
        // A dropped list covers the controls below the box as far as its
        // items reach, and how far that is follows each home's fonts. So
        // while it is dropped, a click meant for another control is made
        // above the box, on the label, which only closes the list.
        if (e.param != IDC_CAPACITY && SendMessageW(GetDlgItem(dialog, IDC_CAPACITY), CB_GETDROPPEDSTATE, 0, 0))
            target = GetDlgItem(dialog, IDC_CAPACITY_LABEL);
        Click(ClickPoint(target, e.param));
        break;
    case EventKind::ClickArrow: Click(ArrowOf(GetDlgItem(dialog, IDC_CAPACITY))); break;
    case EventKind::Focus: SetFocus(target); break;
    case EventKind::Disable: EnableWindow(target, FALSE); break;
    case EventKind::Enable: EnableWindow(target, TRUE); break;
    case EventKind::PostClose: PostMessageW(dialog, WM_CLOSE, 0, 0); break;
    case EventKind::PostCommand:
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(e.param, BN_CLICKED), reinterpret_cast<LPARAM>(target));
        break;
    case EventKind::Box: ShowBox(dialog); break;
    }
    Settle(dialog);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: differential_recorder LOG [COUNT [LENGTH]]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 320;
    const int length = argc > 3 ? std::atoi(argv[3]) : 48;
    std::FILE* log = std::fopen(argv[1], "wb");
    if (!log) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    // The mouse starts where the clicks leave it.
    PutMouseAway();
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    for (const Script& script : AllScripts(count, length)) {
        painted.clear();
        MainWindow w = OpenWindow();
        Settle(w.dialog);
        commands.clear();
        std::string state = StateLine(w.dialog);
        std::fprintf(log, "%s | 0 start | %s | %s\n", script.name.c_str(), state.c_str(), PaintedField().c_str());
        int step = 0;
        for (const Event& e : script.events) {
            if (!IsWindow(w.dialog)) {
                // The window was closed: the script goes on in a new one.
                CloseMainWindow(w);
                w = OpenWindow();
                Settle(w.dialog);
                commands.clear();
            }
            where = script.name + " step " + std::to_string(step + 1);
            Play(w.dialog, e);
            state = StateLine(w.dialog);
            std::fprintf(log, "%s | %d %s | %s | %s\n", script.name.c_str(), ++step, EventName(e).c_str(),
                         state.c_str(), PaintedField().c_str());
        }
        CloseMainWindow(w);
    }
    std::fclose(log);
    if (watchdogs) std::fprintf(stderr, "%d waits ran out\n", watchdogs);
    return watchdogs ? 1 : 0;
}

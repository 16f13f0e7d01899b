// The differential recorder. Built for both homes; the test compares the
// two logs line by line. Two kinds of scripts:
//  - idle scripts: the program's main window made by the program's own
//    steps (CreateProgramDialog), under a dialog procedure that only logs,
//    with input played at it while it is idle;
//  - run scripts (run_recorder.h): the program's own window and
//    procedures, through runs, boxes and the ways out, writing into the
//    recorder's folder.
// After every event one line says what the window shows. A last field
// names the labels that painted in the step (the dialog was asked
// WM_CTLCOLORSTATIC for them).
//
//   differential_recorder LOG [IDLE_COUNT [RUN_COUNT [LENGTH]]]
//
// After each idle event the recorder runs the program's loop until the input
// is all taken and nothing waits in the queue (a marker key sent last tells
// when the input is through), so no line depends on how fast a home is.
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
#include "tests/differential/recorder_input.h"
#include "tests/differential/run_recorder.h"
#include "tests/differential/scripts.h"
#include "tests/differential/window_state.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"
#include "tests/support/window_text.h"

namespace {

using dialog_input::Tap;
using dialog_input::TapWith;

constexpr UINT_PTR kBoxTimer = 77;
constexpr DWORD kWatchdogMs = 2000;
const wchar_t kBoxCaption[] = L"Programador";

std::string commands;  // the WM_COMMANDs of the current step
std::set<int> painted;  // the labels that painted in the current step
int watchdogs = 0;     // waits that ran out: the run fails
std::string where;     // the script and step being played, for the watchdog

// A wait of the pump that gave up: told, and the recording fails.
void RanOut(const std::string& message)
{
    ++watchdogs;
    std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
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

bool OursInFront() { return GetForegroundWindow() && GetForegroundWindow() == GetActiveWindow(); }

// Runs the loop until the input sent so far is all taken and the queue is
// empty, through the tests' one pump. Input goes to the foreground window's
// thread, so the marker is only sent while one of ours is in front;
// otherwise only the queue is emptied.
void Settle(HWND dialog)
{
    if (OursInFront()) SettleInput(dialog, kWatchdogMs);
    else DrainQueue(dialog, kWatchdogMs);
}

// Runs the loop until window is the active foreground window.
void AwaitFront(HWND dialog)
{
    PumpUntil("the window to come to the front",
              [&] { return IsWindow(dialog) && GetForegroundWindow() == dialog && GetActiveWindow() == dialog; },
              kWatchdogMs, dialog);
}

struct MainWindow {
    HWND dialog = nullptr;
    program_dialog::ProgramResources resources;  // its fonts, made as the program makes them
};

// The window as the program makes and shows it: the template and the ten
// controls by the program's own steps (CreateProgramDialog), then their own
// fonts (the combo box's height, and so where its list drops, follows its
// font), the list's items and the first one chosen.
MainWindow OpenWindow()
{
    MainWindow w;
    w.dialog = program_dialog::CreateProgramDialog(LoggingProc);
    if (!w.dialog) return w;
    SetWindowTextW(w.dialog, AnsiToWide("Colmatron Profesional").c_str());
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
    std::string line = IsWindow(dialog) ? MainWindowFields(dialog) : std::string("window=gone");
    Note(line, "commands=[" + commands + "]");
    commands.clear();
    return line;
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
    case EventKind::Click: ClickControl(dialog, e.param); break;
    case EventKind::ClickArrow: ClickArrow(dialog); break;
    case EventKind::Focus: SetFocus(target); break;
    case EventKind::Disable: EnableWindow(target, FALSE); break;
    case EventKind::Enable: EnableWindow(target, TRUE); break;
    case EventKind::PostClose: PostMessageW(dialog, WM_CLOSE, 0, 0); break;
    case EventKind::PostCommand:
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(e.param, BN_CLICKED), reinterpret_cast<LPARAM>(target));
        break;
    case EventKind::Box: ShowBox(dialog); break;
    default: break;  // run scripts only
    }
    Settle(dialog);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: differential_recorder LOG [IDLE_COUNT [RUN_COUNT [LENGTH]]]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 320;
    const int runCount = argc > 3 ? std::atoi(argv[3]) : 300;
    const int length = argc > 4 ? std::atoi(argv[4]) : 48;
    std::FILE* log = std::fopen(argv[1], "wb");
    if (!log) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 2;
    }
    SetWaitFailureReporter(RanOut);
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
    watchdogs += RecordRuns(log, AllRunScripts(runCount, length));
    std::fclose(log);
    if (watchdogs) std::fprintf(stderr, "%d waits ran out\n", watchdogs);
    return watchdogs ? 1 : 0;
}

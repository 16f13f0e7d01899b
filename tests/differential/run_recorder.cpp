#include "tests/differential/run_recorder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/control_ids.h"
#include "app/main_window.h"
#include "display/ansi_text.h"
#include "fill/fill_run.h"
#include "fill/run_state.h"
#include "tests/differential/recorder_input.h"
#include "tests/differential/window_state.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"
#include "tests/support/scratch.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kWatchdogMs = 5000;
constexpr UINT kTickMs = 10;  // USER_TIMER_MINIMUM: no timer comes sooner
const wchar_t kBoxCaption[] = L"Programador";
constexpr int kNo = 7;   // IDNO

struct Player {
    const Script* script = nullptr;
    size_t next = 0;           // the next event to play
    std::string pendingLabel;  // the event played and not yet logged ("" : none)
    DWORD since = 0;           // when the wait for the present state began
    bool markerSent = false;
    InputMarker marker{};      // the marker pressed after the event
    bool ending = false;       // every event played: the window and its boxes are being closed
    DWORD endingSince = 0;
    bool between = false;      // no window: the recorder's own loop settles the step
};

Player player;
std::FILE* out = nullptr;
int watchdogs = 0;
std::string commands;   // the WM_COMMANDs the window received in the step
std::set<int> painted;  // the labels that painted in the step, the clock left out

HWND watched = nullptr;  // the window whose procedures are subclassed
WNDPROC windowProc = nullptr;
WNDPROC barProc = nullptr;
bool held = false;   // a run waits between two chunks
bool release = false;  // ...and may write one more

bool InRun(HWND w)
{
    return w && IsWindow(w) && runState.stop == 0 && !IsWindowEnabled(GetDlgItem(w, IDC_PLAY));
}

HWND MessageBoxUp()
{
    HWND box = FindWindowW(L"#32770", kBoxCaption);
    return box && IsWindowVisible(box) ? box : nullptr;
}

bool IsBox(HWND w)
{
    WCHAR caption[32] = {};
    WCHAR name[16] = {};
    return w && GetClassNameW(w, name, 16) && std::wstring(name) == L"#32770" && GetWindowTextW(w, caption, 32) &&
           std::wstring(caption) == kBoxCaption;
}

LRESULT CALLBACK WatchedWindow(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) Note(commands, std::to_string(LOWORD(wParam)) + ":" + std::to_string(HIWORD(wParam)));
    if (msg == WM_CTLCOLORSTATIC) {
        // The clock paints at every second of a run: how many seconds a
        // step lasts is the machine's, not the program's.
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        if (id != IDC_CLOCK) painted.insert(id);
    }
    return CallWindowProcW(windowProc, hwnd, msg, wParam, lParam);
}

// The bar is set once per chunk, after the chunk: the run is held there,
// handling its messages through the fill's own pump, until the script lets
// it write one more chunk, it is paused or stopped, or its window is gone.
LRESULT CALLBACK GatedBar(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProcW(barProc, hwnd, msg, wParam, lParam);
    if (msg != PBM_SETPOS || held) return result;
    HWND window = GetParent(hwnd);
    held = true;
    release = false;
    while (!release && !player.ending && IsWindow(window) && runState.stop == 0 && runState.paused == 0)
        PumpOneMessage();
    held = false;
    release = false;
    return result;
}

void Watch(HWND window)
{
    if (!window || window == watched) return;
    watched = window;
    windowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedWindow)));
    barProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(GetDlgItem(window, IDC_PROGRESS), GWLP_WNDPROC,
                                                          reinterpret_cast<LONG_PTR>(GatedBar)));
}

fs::path InFolder(int name) { return ExecutableDirectory() / kRunNames[name]; }

// A file's state as the log gives it: "-" when missing, "NMiB" when it
// holds whole chunks, else its length in bytes.
std::string FileState(int name)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(InFolder(name), ec);
    if (ec) return "-";
    if (size % CHUNK_SIZE == 0) return std::to_string(size / CHUNK_SIZE) + "MiB";
    return std::to_string(size) + "B";
}

// Empties the folder of everything but the recorder itself: the files of
// the names the scripts chose and of the names they typed.
void RemoveFiles()
{
    std::vector<WCHAR> module(4096);
    const DWORD n = GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    std::wstring self(module.data(), n);
    self = self.substr(self.find_last_of(L"\\/") + 1);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(ExecutableDirectory(), ec)) {
        const std::string name = entry.path().filename().string();
        if (std::wstring(name.begin(), name.end()) != self) fs::remove_all(entry.path(), ec);
    }
}

std::string Front()
{
    HWND front = GetForegroundWindow();
    if (!front) return "none";
    if (front == mainWindow.window) return "main";
    if (IsBox(front)) return "box";
    return "other";
}

std::string StateLine()
{
    HWND w = mainWindow.window;
    std::string line;
    if (w && IsWindow(w)) {
        line = MainWindowFields(w);
    } else {
        Note(line, "window=gone focus=" + FocusOf(nullptr));
    }
    Note(line, std::string("run=") + (!InRun(w) ? "stopped" : runState.paused ? "paused" : "going"));
    Note(line, "paused=" + std::to_string(runState.paused));
    Note(line, "front=" + Front());
    HWND box = IsBox(GetForegroundWindow()) ? GetForegroundWindow() : MessageBoxUp();
    Note(line, "box=" + (box ? TextOf(GetDlgItem(box, 0xFFFF)) : std::string("-")));
    Note(line, std::string(kRunNames[0]) + "=" + FileState(0));
    Note(line, std::string(kRunNames[1]) + "=" + FileState(1));
    Note(line, "commands=[" + commands + "]");
    commands.clear();
    return line;
}

std::string PaintedField()
{
    std::string ids;
    for (int id : painted) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    painted.clear();
    return "painted=[" + ids + "]";
}

void LogStep()
{
    const std::string state = StateLine();
    std::fprintf(out, "%s | %s | %s | %s\n", player.script->name.c_str(), player.pendingLabel.c_str(),
                 state.c_str(), PaintedField().c_str());
    player.pendingLabel.clear();
}

bool OursInFront() { return GetForegroundWindow() && GetForegroundWindow() == GetActiveWindow(); }

// What the present step still waits for; empty when it has settled.
std::string Awaited()
{
    if (player.markerSent && !MarkerTaken(player.marker)) return "the input sent to be taken";
    HWND w = mainWindow.window;
    const bool oursUp = (w && IsWindow(w)) || MessageBoxUp();
    if (oursUp && !OursInFront()) return "a window of ours to be active in front";
    if (InRun(w) && runState.paused == 0 && !held) return "the run to finish its chunk";
    return "";
}

// A box without an owner stands centred on the screen: on Windows' screen
// beside the main window, on the stand-in's small terminal screen over it.
// Where a person would click the window, every box that covers it is first
// moved off it (above it, else below it, else to the corner), so that the
// click lands where it was meant on both homes. Only the stand-in's boxes
// ever move; no line logs where a box stands.
void UncoverWindow(HWND window)
{
    RECT main{};
    GetWindowRect(window, &main);
    for (HWND w = GetWindow(window, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT box{};
        if (!IsBox(w) || !IsWindowVisible(w) || !GetWindowRect(w, &box)) continue;
        const bool covers = box.left < main.right && main.left < box.right && box.top < main.bottom &&
                            main.top < box.bottom;
        if (!covers) continue;
#ifdef _WIN32
        // The painted field holds both homes to the same labels because no
        // box ever uncovers a label on Windows' screen: one that covers the
        // window there breaks that rule, and the recording fails.
        ++watchdogs;
        std::fprintf(stderr, "%s, before event %zu: a box covers the main window on Windows' screen\n",
                     player.script->name.c_str(), player.next);
#endif
        const int h = box.bottom - box.top;
        POINT to{box.left, main.top - h};
        if (to.y < 0) to.y = main.bottom;
        if (to.y + h > GetSystemMetrics(SM_CYSCREEN)) to = {0, 0};
        SetWindowPos(w, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void PlayEvent(const Event& e)
{
    HWND w = mainWindow.window;
    const bool window = w && IsWindow(w);
    switch (e.kind) {
    case EventKind::Key:
        // Space presses a focused button. In the name field it would type a
        // name that each platform resolves by its own rules (Windows drops
        // a trailing space, so " " names the folder itself; POSIX keeps it),
        // which is no difference of the stand-in's: there it is not pressed.
        if (e.param == VK_SPACE && window && GetFocus() == GetDlgItem(w, IDC_NAME)) break;
        dialog_input::Tap(static_cast<WORD>(e.param));
        break;
    case EventKind::ShiftTab: dialog_input::TapWith(VK_SHIFT, VK_TAB); break;
    case EventKind::AltKey: dialog_input::TapWith(VK_MENU, static_cast<WORD>(e.param)); break;
    case EventKind::Click:
        if (window) {
            UncoverWindow(w);
            ClickControl(w, e.param);
        }
        break;
    case EventKind::ClickArrow:
        if (window) {
            UncoverWindow(w);
            ClickArrow(w);
        }
        break;
    case EventKind::Focus:
        if (window) SetFocus(GetDlgItem(w, e.param));
        break;
    case EventKind::Name:
        if (window) SetWindowTextW(GetDlgItem(w, IDC_NAME), AnsiToWide(kRunNames[e.param]).c_str());
        break;
    case EventKind::Capacity:
        if (window) SendMessageW(GetDlgItem(w, IDC_CAPACITY), CB_SETCURSEL, static_cast<WPARAM>(e.param), 0);
        break;
    case EventKind::Write: release = held; break;
    case EventKind::Foreign:
        // Not while a run has the folder's file open: only Windows would
        // refuse the second writer, and the test's own write is no part of
        // the program.
        if (!InRun(w)) {
            std::ofstream file(InFolder(e.param), std::ios::binary | std::ios::trunc);
            file << "no es un fichero de relleno\n";
        }
        break;
    case EventKind::PostClose:
        if (window) PostMessageW(w, WM_CLOSE, 0, 0);
        break;
    case EventKind::PostSysClose:
        if (window) PostMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case EventKind::ClickBox: {
        HWND box = IsBox(GetForegroundWindow()) ? GetForegroundWindow() : MessageBoxUp();
        HWND button = box ? GetDlgItem(box, e.param) : nullptr;
        if (button && IsWindowVisible(button)) ClickMiddle(button);
        break;
    }
    case EventKind::Disable:
    case EventKind::Enable:
    case EventKind::PostCommand:
    case EventKind::Box: break;  // idle scripts only
    }
}

void RanOut(const std::string& what)
{
    ++watchdogs;
    std::fprintf(stderr, "%s, before event %zu: watchdog: waited %lu ms for %s\n", player.script->name.c_str(),
                 player.next + 1, static_cast<unsigned long>(kWatchdogMs), what.c_str());
    player.markerSent = false;
}

// Closes what is left once every event is played: the window first (a run
// ends with it, even one paused inside a box's loop), then the boxes, one at
// a time, with No where they ask, so nothing starts. What does not close
// within the watchdog ends the recording.
void EndScript()
{
    if (!player.ending) {
        player.ending = true;
        player.endingSince = GetTickCount();
    } else if (GetTickCount() - player.endingSince > kWatchdogMs) {
        RanOut("the window and its boxes to close");
        std::fflush(out);
        std::exit(1);
    }
    if (mainWindow.window && IsWindow(mainWindow.window)) {
        DestroyWindow(mainWindow.window);
        return;
    }
    if (HWND box = MessageBoxUp()) {
        const int answer = GetDlgItem(box, kNo) ? kNo : IDOK;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
    }
}

void Step()
{
    Watch(mainWindow.window);
    const std::string awaited = Awaited();
    if (!awaited.empty()) {
        if (GetTickCount() - player.since <= kWatchdogMs) return;
        RanOut(awaited);
    }
    if (!player.pendingLabel.empty()) LogStep();
    // With no window of ours left, a loop may still turn once (the fill's,
    // after its window went): whether a tick comes then is the machine's.
    // The recorder's own loop goes on from here.
    if (player.between || !(mainWindow.window || MessageBoxUp())) return;
    player.since = GetTickCount();
    if (player.ending || player.next == player.script->events.size()) {
        EndScript();
        return;
    }
    const Event& e = player.script->events[player.next++];
    player.pendingLabel = std::to_string(player.next) + " " + EventName(e);
    player.markerSent = false;
    PlayEvent(e);
    if (OursInFront()) {
        player.marker = PressMarker();
        player.markerSent = true;
    }
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    static bool inside = false;
    if (inside || !player.script) return;
    inside = true;
    Step();
    inside = false;
}

}  // namespace

int RecordRuns(std::FILE* log, const std::vector<Script>& scripts)
{
    out = log;
    watchdogs = 0;
    // The fine period for the whole recording: the timer's ticks come every
    // 10 ms, a run or not.
    timeBeginPeriod(1);
    const UINT_PTR timer = SetTimer(nullptr, 0, kTickMs, Tick);
    for (const Script& script : scripts) {
        RemoveFiles();
        player = Player{};
        player.script = &script;
        player.pendingLabel = "0 start";
        for (;;) {
            player.since = GetTickCount();
            ShowMainWindow(nullptr);
            watched = nullptr;
            // The window is gone: the step that closed it settles here.
            player.between = true;
            Step();
            while (!player.pendingLabel.empty()) {
                if (!HandleOneMessage()) Sleep(1);
                Step();
            }
            player.between = false;
            if (player.ending || player.next == script.events.size()) break;
        }
        while (HandleOneMessage()) {
        }
    }
    KillTimer(nullptr, timer);
    timeEndPeriod(1);
    RemoveFiles();
    return watchdogs;
}

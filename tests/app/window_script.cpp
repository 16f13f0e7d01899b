/*
 * Runs a scripted list of steps inside the main window's own message loops. RunMainWindow keeps
 * the script on its stack, publishes it through the file-level pointer running, and starts a 10 ms
 * thread timer whose callback Tick advances the steps while ShowMainWindow pumps. Tick runs each
 * step whose ready check passes, in order, and restarts a per-step clock after each. When a step
 * waits past the timeout, Tick destroys the window; after that, or once the window is gone, it
 * answers any leftover dialog. Do, When and After only build steps, and the other helpers set
 * control text, post clicks or hand input to dialog_input.
 */
#include "tests/app/window_script.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/control_ids.h"
#include "app/main_window.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"

namespace {

// acting is set while a step's act runs. If the act dispatches messages, Tick can fire again
// nested inside it, and the early return keeps that nested tick from starting later steps or
// judging the timeout.
struct Script {
    std::vector<ScriptStep> steps;
    size_t next = 0;
    DWORD stepStart = 0;
    DWORD timeout = 0;
    bool acting = false;
    bool gaveUp = false;
    ScriptOutcome outcome;
};

// Points at the Script on RunMainWindow's stack only while ShowMainWindow runs. Tick dereferences
// it unchecked, so the timer must be gone before this is cleared.
Script* running = nullptr;

// A message box still up when the script gave up, or after its window is
// gone, would keep the program's loops turning for ever: it is answered.
void AnswerLeftoverBox()
{
    // #32770 is the system dialog class, and the main window is skipped because it can match the
    // same class. IDOK is posted rather than sent, so the box closes from its own loop.
    HWND box = FindWindowW(L"#32770", nullptr);
    if (box && box != mainWindow.window) PostMessageW(box, WM_COMMAND, IDOK, 0);
}

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Script& s = *running;
    if (s.acting) return;
    HWND window = mainWindow.window;
    // Unsigned subtraction gives the elapsed time even across a GetTickCount wrap. The timeout is
    // checked first, so a step whose ready never holds still ends the window.
    if (s.next < s.steps.size() && GetTickCount() - s.stepStart > s.timeout) {
        s.outcome.stuckAt = s.steps[s.next].what;
        s.gaveUp = true;
        if (window) DestroyWindow(window);  // ends a run too: the fill stops once its window is gone
        return;
    }
    // From here on every tick only answers a leftover box, until ShowMainWindow returns.
    if (s.gaveUp || !window) {
        AnswerLeftoverBox();
        return;
    }
    if (s.next == s.steps.size()) {
        s.outcome.finished = true;
        return;
    }
    // All ready steps run in one tick, and the first step that is not ready ends it. stepStart
    // restarts after each step, so each step gets its own timeout.
    while (s.next < s.steps.size()) {
        const ScriptStep& step = s.steps[s.next];
        if (step.ready && !step.ready(window)) return;
        s.acting = true;
        if (step.act) step.act(window);
        s.acting = false;
        ++s.next;
        s.stepStart = GetTickCount();
        // An act that closed the window stops the script, and later ticks take the leftover-box
        // branch.
        if (!IsWindow(window)) return;
    }
    s.outcome.finished = true;
}

}  // namespace

ScriptOutcome RunMainWindow(std::vector<ScriptStep> steps, DWORD stepTimeoutMs)
{
    Script script;
    script.steps = std::move(steps);
    script.timeout = stepTimeoutMs;
    script.stepStart = GetTickCount();
    running = &script;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Tick);
    script.outcome.result = ShowMainWindow(nullptr);
    // The timer is killed before running is cleared, since a late tick would dereference it.
    KillTimer(nullptr, timer);
    running = nullptr;
    EXPECT_EQ(script.outcome.stuckAt, "") << "the watchdog ended the window";
    // A window that ended with steps left, but not through the watchdog, is a separate failure
    // that names the first step not run.
    if (script.outcome.stuckAt.empty() && script.next < script.steps.size())
        ADD_FAILURE() << "the window ended before the step \"" << script.steps[script.next].what << "\"";
    // Leftovers of the window (its posted clicks, a Cancel command) must
    // not reach the next test.
    DiscardQueue();
    return script.outcome;
}

ScriptStep Do(std::string what, std::function<void(HWND)> act) { return {std::move(what), nullptr, std::move(act)}; }

ScriptStep When(std::string what, std::function<bool(HWND)> ready, std::function<void(HWND)> act)
{
    return {std::move(what), std::move(ready), std::move(act)};
}

// The wait starts at the first ready check, which only happens once the earlier steps have run,
// not when the script is built: After(500) behind a step that took 2 s still waits 500 ms. The
// state sits in a shared_ptr so that every copy of the std::function shares one clock.
ScriptStep After(DWORD ms, std::function<void(HWND)> act)
{
    struct Wait {
        bool started = false;
        DWORD since = 0;
    };
    auto wait = std::make_shared<Wait>();
    auto ready = [ms, wait](HWND) {
        if (!wait->started) {  // the first look starts the wait
            wait->started = true;
            wait->since = GetTickCount();
        }
        return GetTickCount() - wait->since >= ms;
    };
    return {std::to_string(ms) + " ms later", ready, std::move(act)};
}

HWND Control(HWND window, int id) { return GetDlgItem(window, id); }

void StartRun(HWND window, const std::wstring& name, int capacityRow)
{
    SetWindowTextW(Control(window, IDC_NAME), name.c_str());
    SendMessageW(Control(window, IDC_CAPACITY), CB_SETCURSEL, capacityRow, 0);
    PostClick(window, IDC_PLAY);
}

void PostClick(HWND window, int id)
{
    // lParam carries the button's handle, as a real BN_CLICKED notification from the button does.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(window, id)));
}

void PressKey(WORD vk, bool alt)
{
    if (alt) dialog_input::TapWith(VK_MENU, vk);
    else dialog_input::Tap(vk);
}

void TypeText(const std::wstring& text) { dialog_input::Type(text); }

void ClickOn(HWND control) { dialog_input::ClickOn(control); }

HWND FindMessageBox(const wchar_t* caption)
{
    HWND box = FindWindowW(L"#32770", caption);
    // A hidden box, or the main window itself, gives null.
    return box && IsWindowVisible(box) && box != mainWindow.window ? box : nullptr;
}

std::wstring MessageBoxText(HWND box)
{
    // The text is the box's static control with id 0xFFFF on both homes.
    return WindowText(GetDlgItem(box, 0xFFFF));
}

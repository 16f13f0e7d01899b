// Drives the real main window from inside its own message loops. A thread
// timer runs the steps of a script one after another, each as soon as its
// condition holds, in whichever loop is pumping then: the modal loop, the
// fill's pump, or a message box's loop. Steps act by posting (a click, a
// key) and never run a loop of their own, so the script keeps going while
// Play is busy filling.
//
// A watchdog ends the window when a step waits too long, so a stuck test
// fails instead of hanging.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/support/window_text.h"

struct ScriptStep {
    std::string what;
    std::function<bool(HWND)> ready;  // null: at once
    std::function<void(HWND)> act;    // null: nothing (a wait)
};

struct ScriptOutcome {
    int result = -1;      // what ShowMainWindow returned
    bool finished = false;  // every step ran
    std::string stuckAt;  // the step the watchdog gave up on
};

// Shows the main window as the program does and runs the script in it.
// The window is expected to end by the script's own doing (exit, close)
// or, once every step ran, the script's end closes it.
ScriptOutcome RunMainWindow(std::vector<ScriptStep> steps, DWORD stepTimeoutMs = 30000);

// Steps: one that acts at once, one that waits for its condition (and may
// then act), and one that waits a while.
ScriptStep Do(std::string what, std::function<void(HWND)> act);
ScriptStep When(std::string what, std::function<bool(HWND)> ready, std::function<void(HWND)> act = nullptr);
ScriptStep After(DWORD ms, std::function<void(HWND)> act = nullptr);

// Small helpers for steps.
void StartRun(HWND window, const std::wstring& name, int capacityRow);  // name, list item, Play
HWND Control(HWND window, int id);
void PostClick(HWND window, int id);             // BN_CLICKED from the button, as a click gives
void PressKey(WORD vk, bool alt = false);          // keyboard input, down and up
void TypeText(const std::wstring& text);         // typed characters
void ClickOn(HWND control);                      // a mouse click in the middle of a window
HWND FindMessageBox(const wchar_t* caption);     // a visible message box with this caption
std::wstring MessageBoxText(HWND box);           // the text it shows

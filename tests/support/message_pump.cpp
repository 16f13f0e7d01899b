#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// F24: on no keyboard anyone tests with, and no control does anything with it.
constexpr WORD kMarkerKey = 0x87;

void ReportAsTestFailure(const std::string& message) { ADD_FAILURE() << message; }

WaitFailureReporter reporter = ReportAsTestFailure;

bool IsKey(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

void SetWaitFailureReporter(WaitFailureReporter r) { reporter = r ? r : ReportAsTestFailure; }

void HandleMessage(const MSG& msg, HWND dialog)
{
    MSG m = msg;
    if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &m)) return;
    TranslateMessage(&m);
    DispatchMessageW(&m);
}

bool HandleOneMessage(HWND dialog)
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    HandleMessage(msg, dialog);
    return true;
}

bool Pump(const Wait& wait, const std::function<bool(bool)>& done, const std::function<bool(const MSG&)>& own)
{
    if (done(false)) return true;
    const DWORD start = GetTickCount();
    UINT last = 0;  // the last message taken, said when the wait gives up
    size_t takenCount = 0;
    for (;;) {
        MSG msg;
        const bool taken = PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) != FALSE;
        if (taken) last = msg.message, ++takenCount;
        if (taken && !(own && own(msg))) HandleMessage(msg, wait.dialog);
        if (done(!taken)) return true;
        if (GetTickCount() - start > wait.timeoutMs) {
            char lastText[16];
            snprintf(lastText, sizeof lastText, "0x%04X", last);
            reporter("watchdog: gave up after " + std::to_string(wait.timeoutMs) + " ms waiting for " + wait.what +
                     " (" + std::to_string(takenCount) + " messages taken, the last " + lastText + ")");
            return false;
        }
        if (!taken) Sleep(1);
    }
}

bool PumpUntil(const std::string& what, const std::function<bool()>& done, DWORD timeoutMs, HWND dialog)
{
    return Pump({what, timeoutMs, dialog}, [&](bool) { return done(); });
}

void PumpFor(DWORD ms, HWND dialog)
{
    const DWORD start = GetTickCount();
    // The watchdog stands well beyond the time asked for: the wait ends on time.
    Pump({"time to pass", ms + 60000, dialog}, [&](bool) { return GetTickCount() - start >= ms; });
}

bool DrainQueue(HWND dialog, DWORD timeoutMs)
{
    return Pump({"the queue to empty", timeoutMs, dialog}, [](bool empty) { return empty; });
}

bool PumpUntilQuiet(DWORD quietMs, HWND dialog, DWORD timeoutMs)
{
    // Timers are made by the queue when it is empty, not sent to it: a
    // caret's blink (Wine's WM_SYSTIMER, 0x0118) or a window's timer is
    // handled but does not break the quiet.
    constexpr UINT kSystemTimer = 0x0118;
    DWORD quietSince = GetTickCount();
    return Pump({"the queue to stay empty of all but timers for " + std::to_string(quietMs) + " ms", timeoutMs, dialog},
                [&](bool) { return GetTickCount() - quietSince >= quietMs; },
                [&](const MSG& msg) {
                    if (msg.message != WM_TIMER && msg.message != kSystemTimer) quietSince = GetTickCount();
                    return false;
                });
}

InputMarker PressMarker()
{
    InputMarker m{GetKeyState(kMarkerKey)};
    INPUT marker[2]{};
    for (INPUT& in : marker) {
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = kMarkerKey;
    }
    marker[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, marker, sizeof(INPUT));
    return m;
}

bool MarkerTaken(const InputMarker& marker)
{
    // Each press taken flips the key's toggle bit; the release taken clears
    // its down bit.
    const SHORT now = GetKeyState(kMarkerKey);
    return now >= 0 && (now & 1) != (marker.keyState & 1);
}

bool SettleInput(HWND dialog, DWORD timeoutMs)
{
    const InputMarker pressed = PressMarker();
    bool markerBack = false;
    return Pump(
        {"the input sent so far to be taken (the marker key's release)", timeoutMs, dialog},
        // The key state follows the marker also where it reached no window
        // (the input before it closed the window).
        [&](bool empty) { return (markerBack || MarkerTaken(pressed)) && empty; },
        [&](const MSG& msg) {
            if (!IsKey(msg.message) || msg.wParam != kMarkerKey) return false;
            markerBack |= msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
            return true;
        });
}

void DiscardQueue()
{
    // Taking WM_PAINT does not end it, on Windows as on the stand-in: only
    // the window's paint does, so it is let through; all else is dropped.
    Pump({"the queue to empty (its messages thrown away)"}, [](bool empty) { return empty; },
         [](const MSG& msg) { return msg.message != WM_PAINT; });
}

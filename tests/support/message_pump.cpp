#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

bool HandleOneMessage(HWND dialog)
{
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (dialog && IsWindow(dialog) && IsDialogMessageW(dialog, &msg)) return true;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs, HWND dialog)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            ADD_FAILURE() << "watchdog: the awaited state did not come within " << timeoutMs << " ms";
            return false;
        }
        if (!HandleOneMessage(dialog)) Sleep(1);
    }
    return true;
}

void PumpFor(DWORD ms, HWND dialog)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        if (!HandleOneMessage(dialog)) Sleep(1);
    }
}

bool DrainQueue(HWND dialog, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (HandleOneMessage(dialog)) {
        if (GetTickCount() - start > timeoutMs) {
            ADD_FAILURE() << "watchdog: the queue did not empty within " << timeoutMs << " ms";
            return false;
        }
    }
    return true;
}

void DiscardQueue()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Taking WM_PAINT does not end it, on Windows as on the stand-in:
        // only the window's paint does, so it is let through.
        if (msg.message == WM_PAINT) DispatchMessageW(&msg);
    }
}

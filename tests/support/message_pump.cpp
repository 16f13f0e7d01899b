#include "tests/support/message_pump.h"

#include <gtest/gtest.h>

namespace {

void DispatchOne()
{
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    } else {
        Sleep(1);
    }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) {
            ADD_FAILURE() << "watchdog: the awaited state did not come within " << timeoutMs << " ms";
            return false;
        }
        DispatchOne();
    }
    return true;
}

void PumpFor(DWORD ms)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) DispatchOne();
}

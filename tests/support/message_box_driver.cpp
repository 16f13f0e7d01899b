/*
 * Drive publishes a Driving record through current, starts a 20 ms thread timer and calls show,
 * whose modal loop dispatches that timer to Tick. Tick finds the box by the dialog class and
 * caption, marks it found once it is visible and in the foreground, then calls act on each tick
 * until act returns true. Past the timeout it adds a failure and sends IDOK to a box still up.
 */
#include "tests/support/message_box_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace message_box_driver {
namespace {

struct Driving {
    std::wstring caption;
    // Points at the caller's act, which lives only while Drive runs.
    const std::function<bool(HWND)>* act;
    DWORD start;
    DWORD timeoutMs;
    bool found = false;  // the box has been seen up in the foreground
    bool done = false;
    bool gaveUp = false;
};

Driving* current = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
{
    Driving* d = current;
    if (!d || d->gaveUp) return;
    HWND box = FindWindowW(L"#32770", d->caption.c_str());
    // Once found, the box may lose the foreground (act may click elsewhere)
    // and still be acted on.
    if (box && IsWindowVisible(box) && GetForegroundWindow() == box) d->found = true;
    if (box && d->found && !d->done) {
        d->done = (*d->act)(box);
        return;
    }
    // Unsigned subtraction survives GetTickCount's wrap: start 0xFFFFFFF0 and now 0x10 give 32 ms.
    if (GetTickCount() - d->start <= d->timeoutMs) return;
    d->gaveUp = true;
    ADD_FAILURE() << "watchdog: the message box was " << (box ? "not answered" : "not found in the foreground")
                  << " within " << d->timeoutMs << " ms";
    if (box) SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

}  // namespace

int Drive(const wchar_t* caption, const std::function<int()>& show, const std::function<bool(HWND box)>& act,
          DWORD timeoutMs)
{
    Driving d{caption, &act, GetTickCount(), timeoutMs};
    Driving* outer = current;
    current = &d;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    const int result = show();
    KillTimer(nullptr, timer);
    // Restores the enclosing Drive's record, so a nested Drive hands Tick back to it.
    current = outer;
    return result;
}

}  // namespace message_box_driver

// The whole main-window-like dialog made and destroyed many times, with its
// controls, the program's four fonts, the clock's brush, colours, a timer
// and a message box, leaves the process holding what it held before.
#include <gtest/gtest.h>

#include "platform/win32.h"
#include "tests/support/dialog_input.h"
#include "tests/support/live_objects.h"
#include "tests/support/message_box_driver.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;

HBRUSH clockBrush = nullptr;

// As the program's dialog procedure: the clock white on black, the brush
// deleted with the window.
INT_PTR CALLBACK ProgramLikeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(hwnd, IDC_CLOCK)) {
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
        return reinterpret_cast<INT_PTR>(clockBrush);
    }
    if (msg == WM_NCDESTROY && clockBrush) {
        DeleteObject(clockBrush);
        clockBrush = nullptr;
        return TRUE;
    }
    return FALSE;
}

void OneLife(bool withMessageBox)
{
    HWND dialog = CreateProgramDialog(ProgramLikeProc);
    ASSERT_NE(dialog, nullptr);
    SetWindowTextW(dialog, L"Colmatron Profesional");
    ProgramResources resources = GiveProgramFonts(dialog);
    clockBrush = resources.clockBrush;
    resources.clockBrush = nullptr;  // the dialog owns it from here
    HWND capacity = GetDlgItem(dialog, IDC_CAPACITY);
    SendMessageW(capacity, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"001 Gbyte"));
    SendMessageW(capacity, CB_SETCURSEL, 0, 0);
    SendMessageW(GetDlgItem(dialog, IDC_PROGRESS), PBM_SETRANGE32, 0, 100);
    // The clock asks its parent for colours when it is drawn; ask as it would.
    HWND clock = GetDlgItem(dialog, IDC_CLOCK);
    HDC dc = GetDC(clock);
    SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(clock));
    ReleaseDC(clock, dc);
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    SetTimer(dialog, 1013, 1000, nullptr);
    if (withMessageBox) {
        message_box_driver::Drive(
            L"Programador", [] { return MessageBoxW(nullptr, L"texto", L"Programador", MB_OK); },
            [](HWND box) {
                SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return true;
            });
    }
    PostMessageW(dialog, WM_APP, 0, 0);  // left in the queue when the window goes
    DestroyWindow(dialog);
    DeleteProgramResources(resources);
    dialog_input::DrainMessages();
    EXPECT_EQ(clockBrush, nullptr) << "the brush went with the window";
}

TEST(DialogLifetime, MakingAndDestroyingTheWholeDialogLeavesNothingBehind)
{
    // One life first, so that whatever the system makes once per process
    // (classes, stock objects) exists before counting.
    OneLife(true);
    const LiveObjects before = CountLiveObjects();
    for (int i = 0; i < 40; ++i) {
        OneLife(i % 10 == 0);
        if (HasFatalFailure()) return;
    }
    const LiveObjects after = CountLiveObjects();
    EXPECT_EQ(after, before) << "before: " << Describe(before) << "\nafter:  " << Describe(after);
}

}  // namespace

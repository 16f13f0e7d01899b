// Destroying a dialog like the program's main window: the order of
// WM_DESTROY and WM_NCDESTROY over the dialog and its controls (the program
// deletes the clock's brush on the dialog's WM_NCDESTROY), and what is left
// of activation and focus afterwards.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/win32.h"
#include "tests/conformance/message_log.h"
#include "tests/support/dialog_input.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;

// Points at the running test's log while the dialog is destroyed; both procedures log only while
// it is set.
MessageLog* destroyLog = nullptr;
// Each subclassed control's previous window procedure, which WatchedControl forwards every message
// to.
std::map<HWND, WNDPROC> originalProcs;
// Set back to 99 before DestroyWindow, so the check can tell a WM_NCDESTROY with zero children
// left from no WM_NCDESTROY at all.
size_t childrenAtDialogNcDestroy = 99;

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroyLog) destroyLog->Add(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        // Counts the children still linked to the dialog at this point.
        childrenAtDialogNcDestroy = 0;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ++childrenAtDialogNcDestroy;
    }
    return FALSE;
}

LRESULT CALLBACK WatchedControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (destroyLog) destroyLog->Add(hwnd, msg, wParam, lParam);
    const WNDPROC original = originalProcs[hwnd];
    return CallWindowProcW(original, hwnd, msg, wParam, lParam);
}

void Watch(HWND control, const std::string& name)
{
    destroyLog->Name(control, name);
    // SetWindowLongPtrW returns the procedure it replaces, which is kept for forwarding.
    originalProcs[control] =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchedControl)));
}

TEST(WindowDestruction, DestroyGoesDownTheTreeAndNcDestroyComesBackUp)
{
    MessageLog messages({WM_DESTROY, WM_NCDESTROY});
    destroyLog = &messages;
    HWND dialog = CreateProgramDialog(DialogProc);
    ASSERT_NE(dialog, nullptr);
    messages.Name(dialog, "dialog");
    // Three controls and the combo box's edit field stand for the rest.
    Watch(GetDlgItem(dialog, IDC_PROGRESS), "progress");
    Watch(GetDlgItem(dialog, IDC_CAPACITY), "capacity");
    Watch(GetWindow(GetDlgItem(dialog, IDC_CAPACITY), GW_CHILD), "capacity edit");
    Watch(GetDlgItem(dialog, IDC_CLOCK), "clock");
    SetForegroundWindow(dialog);
    ShowWindow(dialog, SW_SHOW);
    // With the dialog active and holding focus, the null checks on focus and activation after
    // destruction show what destruction itself cleared.
    ASSERT_TRUE(dialog_input::MakeForeground(dialog));

    childrenAtDialogNcDestroy = 99;
    EXPECT_TRUE(DestroyWindow(dialog));
    // Cleared once destruction is done, so later messages are not logged and no stale handles stay
    // in the map.
    destroyLog = nullptr;
    originalProcs.clear();

    // WM_DESTROY goes parent first, then down the tree; WM_NCDESTROY comes back up, so the edit
    // ends before its combo box and the dialog ends last.
    EXPECT_EQ(messages.Text(false),
              "dialog WM_DESTROY\n"
              "progress WM_DESTROY\n"
              "capacity WM_DESTROY\n"
              "capacity edit WM_DESTROY\n"
              "clock WM_DESTROY\n"
              "progress WM_NCDESTROY\n"
              "capacity edit WM_NCDESTROY\n"
              "capacity WM_NCDESTROY\n"
              "clock WM_NCDESTROY\n"
              "dialog WM_NCDESTROY\n");
    EXPECT_EQ(childrenAtDialogNcDestroy, 0u) << "the controls are gone when the dialog gets WM_NCDESTROY";
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    dialog_input::DrainMessages();
}

}  // namespace

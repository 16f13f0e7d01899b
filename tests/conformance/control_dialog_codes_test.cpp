// What each control answers WM_GETDLGCODE: the dialog manager's keyboard
// interface leaves a control the keys it asks for here, so these answers
// decide what Tab, the arrows, Enter and Esc do on each focused control.
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"

namespace {

using namespace control_host;

// Builds a key-down MSG for vk and passes it in lParam, with the key also in wParam, so the
// control is asked about that key as the dialog manager asks; the keyless query with lParam 0 is
// sent separately below.
LRESULT DialogCode(HWND hwnd, WORD vk)
{
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = WM_KEYDOWN;
    msg.wParam = vk;
    return SendMessageW(hwnd, WM_GETDLGCODE, vk, reinterpret_cast<LPARAM>(&msg));
}

using ControlDialogCodes = ControlTest;

TEST_F(ControlDialogCodes, EachClassAsksForItsKeys)
{
    // The progress class must be registered before AddControl creates a PROGRESS_CLASSW window;
    // otherwise creation returns null and the ASSERT_NE ends the test.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    struct Case {
        LPCWSTR className;
        DWORD style;
        LRESULT code;
    } cases[] = {
        {L"STATIC", WS_CHILD | WS_VISIBLE | SS_CENTER, DLGC_STATIC},
        {L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
         DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS},
        {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON},
        {PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE | WS_BORDER, 0},
    };
    for (const Case& c : cases) {
        HWND control = host->AddControl(c.className, L"x", c.style, 100, 1, 1, 20, 2);
        ASSERT_NE(control, nullptr);
        const std::string name = testing::PrintToString(std::wstring(c.className));
        // Keyless query: lParam 0 names no message, so this is the class's general answer.
        EXPECT_EQ(SendMessageW(control, WM_GETDLGCODE, 0, 0), c.code) << name;
        // Each class gives the same answer for Tab, Enter and Esc as it gives with no key, so none
        // of the dialog keys is claimed.
        for (WORD vk : {VK_TAB, VK_RETURN, VK_ESCAPE})
            EXPECT_EQ(DialogCode(control, vk), c.code) << name << ", key " << vk << ": the same for the dialog keys";
        // Destroying each control before the next is made keeps one child at a time under the
        // reused id 100.
        DestroyWindow(control);
    }
}

TEST_F(ControlDialogCodes, ComboBoxKeepsEnterAndEscOnlyWhileDropped)
{
    HWND combo = host->AddControl(L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT,
                                  1003, 1, 1, 50, 8);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"001 Gbyte"));
    // The dropdown combo's edit field is its first child and answers WM_GETDLGCODE on its own.
    HWND field = GetWindow(combo, GW_CHILD);
    const LRESULT box = DLGC_WANTCHARS | DLGC_WANTARROWS;
    const LRESULT edit = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    for (WORD vk : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
        EXPECT_EQ(DialogCode(combo, vk), box) << "closed, key " << vk;
        EXPECT_EQ(DialogCode(field, vk), edit) << "closed, key " << vk;
    }
    // Dropping the list needs an active host and the focus on the combo; Settle lets the drop
    // finish before CB_GETDROPPEDSTATE is checked.
    ASSERT_TRUE(host->Activate());
    SetFocus(combo);
    SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
    Settle();
    ASSERT_NE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 0);
    for (WORD vk : {VK_RETURN, VK_ESCAPE}) {
        // While the list is dropped, Enter and Esc add DLGC_WANTMESSAGE for both the combo and its
        // field, so these keys reach the control instead of the dialog manager.
        EXPECT_EQ(DialogCode(combo, vk), box | DLGC_WANTMESSAGE) << "dropped, key " << vk;
        EXPECT_EQ(DialogCode(field, vk), edit | DLGC_WANTMESSAGE) << "dropped, key " << vk;
    }
    EXPECT_EQ(DialogCode(field, VK_TAB), edit) << "Tab still moves on";
    // The list is closed again so no dropped list stays over the host.
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    Settle();
}

}  // namespace

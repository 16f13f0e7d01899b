// WM_SETFONT and WM_GETFONT on every control class the program gives a
// font: each keeps the handle it was given and answers it back, and never
// takes the font over (the caller deletes it once the control is gone).
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace control_host;

using program_dialog::CreateProgramFont;

using ControlFont = ControlTest;

TEST_F(ControlFont, EachClassKeepsTheFontItIsGiven)
{
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    struct Case {
        LPCWSTR className;
        DWORD style;
    } cases[] = {
        {L"STATIC", WS_CHILD | WS_VISIBLE | SS_CENTER},
        {L"EDIT", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL},
        {L"COMBOBOX", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN | CBS_SORT},
        {L"BUTTON", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
        {PROGRESS_CLASSW, WS_CHILD | WS_VISIBLE | WS_BORDER},
    };
    HFONT small = CreateProgramFont(-13);
    HFONT large = CreateProgramFont(-24);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    for (const Case& c : cases) {
        const std::string name = testing::PrintToString(std::wstring(c.className));
        HWND control = host->AddControl(c.className, L"x", c.style, 100, 1, 1, 20, 4);
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << name << ": no font given yet";
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), small) << name;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), large) << name;
        SendMessageW(control, WM_SETFONT, 0, FALSE);
        EXPECT_EQ(SendMessageW(control, WM_GETFONT, 0, 0), 0) << name << ": back to the system font";
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(small), TRUE);
        DestroyWindow(control);
    }
    EXPECT_TRUE(DeleteObject(small)) << "still the caller's to delete";
    EXPECT_TRUE(DeleteObject(large));
}

}  // namespace

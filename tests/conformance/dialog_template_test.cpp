// The main window's kind of dialog: made from an in-memory DLGTEMPLATEEX with
// no items, hidden, with the template's bold font, and sized and placed in
// dialog units that MapDialogRect converts the same way for the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/conformance/message_log.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;

MessageLog* creationLog = nullptr;

INT_PTR CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (creationLog) creationLog->Add(hwnd, msg, wParam, lParam);
    return FALSE;
}

struct DialogGuard {
    HWND hwnd;
    ~DialogGuard()
    {
        if (IsWindow(hwnd)) DestroyWindow(hwnd);
    }
};

RECT InDialogUnits(HWND dialog, int x, int y, int cx, int cy)
{
    RECT r{x, y, x + cx, y + cy};
    EXPECT_TRUE(MapDialogRect(dialog, &r));
    return r;
}

TEST(DialogTemplate, MakesAHiddenCaptionedDialogWithTheTemplatesFontAndNoFocus)
{
    MessageLog log({WM_INITDIALOG, WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_SHOWWINDOW});
    creationLog = &log;
    DialogGuard dialog{CreateProgramDialog(LoggingProc, 1234)};
    creationLog = nullptr;
    ASSERT_NE(dialog.hwnd, nullptr);

    EXPECT_FALSE(IsWindowVisible(dialog.hwnd));
    const DWORD style = static_cast<DWORD>(GetWindowLongW(dialog.hwnd, GWL_STYLE));
    EXPECT_EQ(style & MAIN_WINDOW_STYLE, MAIN_WINDOW_STYLE);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CHILD), 0u);
    EXPECT_NE(GetWindowLongW(dialog.hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
    WCHAR text[16] = {};
    EXPECT_EQ(GetWindowTextW(dialog.hwnd, text, 16), 1);
    EXPECT_EQ(std::wstring(text), L" ");
    WCHAR className[16] = {};
    GetClassNameW(dialog.hwnd, className, 16);
    EXPECT_EQ(std::wstring(className), L"#32770");
    EXPECT_EQ(GetParent(dialog.hwnd), nullptr);
    EXPECT_EQ(GetWindow(dialog.hwnd, GW_OWNER), nullptr);

    // WM_INITDIALOG once, with the creation parameter; a procedure that
    // answers FALSE leaves the hidden dialog without activation or focus.
    ASSERT_EQ(log.Entries().size(), 1u) << log.Text();
    EXPECT_EQ(log.Entries()[0].msg, static_cast<UINT>(WM_INITDIALOG));
    EXPECT_EQ(log.Entries()[0].lParam, 1234);
    EXPECT_NE(GetActiveWindow(), dialog.hwnd);
    EXPECT_FALSE(GetFocus() == dialog.hwnd || IsChild(dialog.hwnd, GetFocus()));

    // The dialog's font is the template's: bold 8 pt "MS Sans Serif".
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog.hwnd, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW lf{};
    ASSERT_EQ(GetObjectW(font, sizeof lf, &lf), static_cast<int>(sizeof lf));
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(lf.lfHeight, -MulDiv(8, dpi, 72));
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(std::wstring(lf.lfFaceName), L"MS Sans Serif");
    // Each control was given that font.
    for (int id : {IDC_CAPACITY_LABEL, IDC_NAME, IDC_PLAY, IDC_CLOCK}) {
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog.hwnd, id), WM_GETFONT, 0, 0)), font)
            << "control " << id;
    }
}

TEST(DialogTemplate, ClientAreaAndPlaceFollowTheTemplatesDialogUnits)
{
    DialogGuard dialog{CreateProgramDialog(nullptr)};
    ASSERT_NE(dialog.hwnd, nullptr);

    RECT client{};
    ASSERT_TRUE(GetClientRect(dialog.hwnd, &client));
    const RECT size = InDialogUnits(dialog.hwnd, 0, 0, MAIN_WINDOW_CX, MAIN_WINDOW_CY);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.top, 0);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    EXPECT_GT(client.right, 0);
    EXPECT_GT(client.bottom, 0);

    // The template's x, y place the client area; the caption and frame lie
    // outside it.
    const RECT place = InDialogUnits(dialog.hwnd, MAIN_WINDOW_X, MAIN_WINDOW_Y, 0, 0);
    POINT origin{0, 0};
    ClientToScreen(dialog.hwnd, &origin);
    EXPECT_EQ(origin.x, place.left);
    EXPECT_EQ(origin.y, place.top);
    RECT window{};
    GetWindowRect(dialog.hwnd, &window);
    EXPECT_LT(window.top, origin.y) << "the caption is above the client area";
    EXPECT_LE(window.left, origin.x);

    // MapDialogRect converts each edge by itself, so a width is the
    // difference of two converted edges.
    const RECT scaled = InDialogUnits(dialog.hwnd, 400, 800, 0, 0);
    const RECT one = InDialogUnits(dialog.hwnd, 4, 8, 0, 0);
    EXPECT_EQ(scaled.left, 100 * one.left);
    EXPECT_EQ(scaled.top, 100 * one.top);
    EXPECT_FALSE(MapDialogRect(nullptr, &client));
}

TEST(DialogTemplate, ControlsSitWhereTheirDialogUnitsSayInCreationOrder)
{
    DialogGuard dialog{CreateProgramDialog(nullptr)};
    ASSERT_NE(dialog.hwnd, nullptr);

    // Children stay in creation order, which is the tab order.
    std::vector<int> ids;
    for (HWND c = GetWindow(dialog.hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) ids.push_back(GetDlgCtrlID(c));
    std::vector<int> tableIds;
    for (const MainControl& c : MAIN_CONTROLS) tableIds.push_back(c.id);
    EXPECT_EQ(ids, tableIds);

    struct Place {
        int id, x, y, cx, cy;
    };
    // The combo box is left out: its window is the closed box, not the
    // height given, which includes the list.
    const Place places[] = {{IDC_PROGRESS, 1, 95, 199, 25}, {IDC_CAPACITY_LABEL, 0, 0, 200, 15}, {IDC_NAME, 1, 45, 199, 20},
                            {IDC_PLAY, 3, 70, 30, 20},      {IDC_EXIT, 174, 70, 25, 20},        {IDC_CLOCK, 94, 70, 79, 20}};
    for (const Place& p : places) {
        HWND control = GetDlgItem(dialog.hwnd, p.id);
        ASSERT_NE(control, nullptr) << p.id;
        const RECT want = InDialogUnits(dialog.hwnd, p.x, p.y, p.cx, p.cy);
        RECT got{};
        GetWindowRect(control, &got);
        POINT topLeft{got.left, got.top};
        ScreenToClient(dialog.hwnd, &topLeft);
        EXPECT_EQ(topLeft.x, want.left) << p.id;
        EXPECT_EQ(topLeft.y, want.top) << p.id;
        EXPECT_EQ(got.right - got.left, want.right - want.left) << p.id;
        EXPECT_EQ(got.bottom - got.top, want.bottom - want.top) << p.id;
    }
}

}  // namespace

// Activation of a dialog like the program's main window: the WM_NCACTIVATE
// and WM_ACTIVATE it gets (order, parameters, and where the focus is at each)
// when it is made foreground while hidden, shown, covered by a message box,
// and left for another window; and the focus it gets back on activation.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/conformance/message_log.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_box_driver.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;
using namespace dialog_input;

MessageLog* activationLog = nullptr;
// The program's own focus keeping, switched on by a test: on WM_NCACTIVATE
// it stores GetFocus() when deactivated and calls SetFocus with it when
// activated, while activation is under way.
bool keepFocusOnNcActivate = false;
HWND savedFocus = nullptr;

INT_PTR CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (activationLog) activationLog->Add(hwnd, msg, wParam, lParam);
    if (msg == WM_NCACTIVATE && keepFocusOnNcActivate) {
        if (wParam == 0) {
            savedFocus = GetFocus();
        } else if (savedFocus) {
            SetFocus(savedFocus);
            savedFocus = nullptr;
        }
    }
    return FALSE;
}

LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

class DialogActivation : public ::testing::Test {
protected:
    void SetUp() override
    {
        keepFocusOnNcActivate = false;
        savedFocus = nullptr;
        activationLog = &messages;
        dialog = CreateProgramDialog(LoggingProc);
        ASSERT_NE(dialog, nullptr);
        capacityEdit = GetWindow(Item(IDC_CAPACITY), GW_CHILD);
        messages.Name(dialog, "dialog");
        messages.Name(capacityEdit, "capacity edit");
        messages.Name(Item(IDC_NAME), "name");
        messages.Name(Item(IDC_PAUSE), "pause");
        messages.Clear();
    }
    void TearDown() override
    {
        if (IsWindow(other)) DestroyWindow(other);
        if (IsWindow(dialog)) DestroyWindow(dialog);
        DrainMessages();
        activationLog = nullptr;
        UnregisterClassW(L"ConformanceOtherWindow", GetModuleHandleW(nullptr));
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    void ShowAsTheProgramDoes()
    {
        SetForegroundWindow(dialog);
        ShowWindow(dialog, SW_SHOW);
        ASSERT_TRUE(MakeForeground(dialog));
        ASSERT_TRUE(SettleDialog(dialog));
    }

    // Another top-level window of the thread, small and in a corner away
    // from the dialog, shown without activation.
    void MakeOther()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = OtherProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ConformanceOtherWindow";
        RegisterClassW(&wc);
        other = CreateWindowExW(0, wc.lpszClassName, L"other", WS_POPUP, 0, 0, 8, 2, nullptr, nullptr,
                                wc.hInstance, nullptr);
        ASSERT_NE(other, nullptr);
        ShowWindow(other, SW_SHOWNOACTIVATE);
        messages.Name(other, "other");
    }

    MessageLog messages{{WM_ACTIVATE, WM_NCACTIVATE, WM_SHOWWINDOW}};
    HWND dialog = nullptr;
    HWND capacityEdit = nullptr;
    HWND other = nullptr;
};

TEST_F(DialogActivation, ForegroundWhileHiddenActivatesAndFocusesTheFirstTabStopThenShowingAddsNoActivation)
{
    SetForegroundWindow(dialog);
    EXPECT_EQ(messages.Text(true, true),
              "dialog WM_NCACTIVATE(1, null) focus null\n"
              "dialog WM_ACTIVATE(1, null) focus null\n");
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), capacityEdit);
    EXPECT_FALSE(IsWindowVisible(dialog));

    messages.Clear();
    ShowWindow(dialog, SW_SHOW);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(true, true), "dialog WM_SHOWWINDOW(1, 0) focus capacity edit\n");
    EXPECT_EQ(GetFocus(), capacityEdit);
}

TEST_F(DialogActivation, MessageBoxTakesTheActivationAndGivesItBackWithTheFocus)
{
    ShowAsTheProgramDoes();
    SetFocus(Item(IDC_NAME));
    messages.Clear();
    HWND focusUnderBox = nullptr;
    const int result = message_box_driver::Drive(
        L"Programador", [] { return MessageBoxW(nullptr, L"texto", L"Programador", MB_OK); },
        [&](HWND box) {
            messages.Name(box, "box");
            messages.Name(GetDlgItem(box, IDOK), "box OK");
            focusUnderBox = GetFocus();
            Tap(VK_RETURN);
            return true;
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(messages.NameOf(focusUnderBox), "box OK");
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(true, true),
              "dialog WM_NCACTIVATE(0, box) focus name\n"
              "dialog WM_ACTIVATE(0, box) focus name\n"
              "dialog WM_NCACTIVATE(1, box) focus box\n"
              "dialog WM_ACTIVATE(1, box) focus box\n");
    EXPECT_EQ(GetActiveWindow(), dialog);
    EXPECT_EQ(GetFocus(), Item(IDC_NAME));
}

TEST_F(DialogActivation, AnotherWindowTakingTheForegroundDeactivatesAndTheFocusComesBack)
{
    ShowAsTheProgramDoes();
    MakeOther();
    for (int id : {IDC_NAME, IDC_PAUSE, IDC_CAPACITY}) {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
        HWND focused = GetFocus();
        ASSERT_TRUE(focused == Item(id) || IsChild(Item(id), focused));
        messages.Clear();
        ASSERT_TRUE(MakeForeground(other));
        const std::string away = messages.Text(true, true);
        EXPECT_EQ(GetFocus(), other);
        ASSERT_TRUE(MakeForeground(dialog));
        ASSERT_TRUE(SettleDialog(dialog));
        const std::string back = messages.Text(true, true).substr(away.size());
        const std::string name = messages.NameOf(focused);
        EXPECT_EQ(away,
                  "dialog WM_NCACTIVATE(0, other) focus " + name + "\n" +
                  "dialog WM_ACTIVATE(0, other) focus " + name + "\n");
        EXPECT_EQ(back,
                  "dialog WM_NCACTIVATE(1, other) focus other\n"
                  "dialog WM_ACTIVATE(1, other) focus other\n");
        EXPECT_EQ(GetFocus(), focused) << name;
    }
}

// Across a message box, and then another window taking the foreground.
// The box comes first, while the dialog is the thread's only other window
// (as in the program): which window a closing box activates when there are
// more depends on their z-order, which activation under Wine in a virtual
// display without a window manager does not change.
TEST_F(DialogActivation, FocusSetDuringActivationByTheProcedureHolds)
{
    ShowAsTheProgramDoes();
    keepFocusOnNcActivate = true;
    SetFocus(Item(IDC_NAME));
    messages.Clear();
    message_box_driver::Drive(
        L"Programador", [] { return MessageBoxW(nullptr, L"texto", L"Programador", MB_OK); },
        [&](HWND box) {
            messages.Name(box, "box");
            Tap(VK_RETURN);
            return true;
        });
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(GetFocus(), Item(IDC_NAME));
    EXPECT_EQ(savedFocus, nullptr);
    EXPECT_EQ(messages.Text(),
              "dialog WM_NCACTIVATE(0, box)\n"
              "dialog WM_ACTIVATE(0, box)\n"
              "dialog WM_NCACTIVATE(1, box)\n"
              "dialog WM_ACTIVATE(1, box)\n");

    MakeOther();
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_PAUSE)), TRUE);
    ASSERT_TRUE(MakeForeground(other));
    EXPECT_EQ(savedFocus, Item(IDC_PAUSE));
    ASSERT_TRUE(MakeForeground(dialog));
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(GetFocus(), Item(IDC_PAUSE));
    EXPECT_EQ(savedFocus, nullptr);
}

TEST_F(DialogActivation, NoFocusAtDeactivationGivesTheFirstTabStopOnReturn)
{
    ShowAsTheProgramDoes();
    MakeOther();
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_PAUSE)), TRUE);
    SetFocus(nullptr);
    ASSERT_EQ(GetFocus(), nullptr);
    ASSERT_TRUE(MakeForeground(other));
    ASSERT_TRUE(MakeForeground(dialog));
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.NameOf(GetFocus()), "capacity edit");
}

TEST_F(DialogActivation, AClickOnTheInactiveDialogActivatesItAsAClick)
{
    ShowAsTheProgramDoes();
    MakeOther();
    SetFocus(Item(IDC_NAME));
    ASSERT_TRUE(MakeForeground(other));
    messages.Clear();
    ClickOn(Item(IDC_CLOCK));
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(true, true),
              "dialog WM_NCACTIVATE(1, other) focus other\n"
              "dialog WM_ACTIVATE(2, other) focus other\n");
    EXPECT_EQ(GetFocus(), Item(IDC_NAME));
}

}  // namespace

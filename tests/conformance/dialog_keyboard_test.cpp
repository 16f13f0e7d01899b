// The dialog manager's keyboard interface on a dialog like the program's:
// what Tab and the arrows reach, what Esc, Enter and Space give on each kind
// of focused control, a control keeping keys through WM_GETDLGCODE, Alt
// alone and Alt+F4, and what is left when the focused button is disabled.
// Keys are pressed with SendInput and taken by the program's own loop
// (IsDialogMessageW first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "tests/conformance/message_log.h"
#include "tests/support/dialog_input.h"
#include "tests/support/message_pump.h"
#include "tests/support/program_dialog.h"

namespace {

using namespace program_dialog;
using namespace dialog_input;

MessageLog* dialogLog = nullptr;

// Commands are kept when they are clicks or the dialog keys' commands; the
// controls' focus and edit notifications are not what these tests pin.
INT_PTR CALLBACK TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (dialogLog && !(msg == WM_COMMAND && HIWORD(wParam) != BN_CLICKED)) dialogLog->Add(hwnd, msg, wParam, lParam);
    return FALSE;
}

// The control of the dialog that holds the focus (the combo box when its
// edit field has it), or 0.
int FocusedId(HWND dialog)
{
    for (HWND w = GetFocus(); w; w = GetParent(w)) {
        if (GetParent(w) == dialog) return GetDlgCtrlID(w);
    }
    return 0;
}

class DialogKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialogLog = &messages;
        dialog = CreateProgramDialog(TestProc);
        ASSERT_NE(dialog, nullptr);
        messages.Name(dialog, "dialog");
        // As the program shows it: foreground while still hidden, then shown.
        SetForegroundWindow(dialog);
        ShowWindow(dialog, SW_SHOW);
        ASSERT_TRUE(MakeForeground(dialog));
        ASSERT_TRUE(SettleDialog(dialog));
        messages.Clear();
    }
    void TearDown() override
    {
        if (IsWindow(dialog)) DestroyWindow(dialog);
        DrainMessages();
        dialogLog = nullptr;
    }

    HWND Item(int id) const { return GetDlgItem(dialog, id); }

    // Puts the focus on a control as Tab does, from the first tab stop.
    void TabTo(int id)
    {
        SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(IDC_CAPACITY)), TRUE);
        for (int i = 0; i < 10 && FocusedId(dialog) != id; ++i) {
            Tap(VK_TAB);
            ASSERT_TRUE(SettleDialog(dialog));
        }
        ASSERT_EQ(FocusedId(dialog), id);
        messages.Clear();
    }

    std::vector<int> TabWalk(int presses, bool back)
    {
        std::vector<int> seen;
        for (int i = 0; i < presses; ++i) {
            if (back) {
                TapWith(VK_SHIFT, VK_TAB);
            } else {
                Tap(VK_TAB);
            }
            EXPECT_TRUE(SettleDialog(dialog));
            seen.push_back(FocusedId(dialog));
        }
        return seen;
    }

    MessageLog messages{{WM_COMMAND, WM_SYSCOMMAND, WM_CLOSE}};
    HWND dialog = nullptr;
};

TEST_F(DialogKeyboard, FirstActivationFocusesTheFirstTabStop)
{
    EXPECT_EQ(FocusedId(dialog), IDC_CAPACITY);
    EXPECT_TRUE(IsChild(Item(IDC_CAPACITY), GetFocus())) << "the combo box's edit field holds the focus";
}

TEST_F(DialogKeyboard, TabWalksTheTabStopsInCreationOrderBothWays)
{
    EXPECT_EQ(TabWalk(6, false), (std::vector<int>{IDC_NAME, IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT, IDC_CAPACITY}));
    EXPECT_EQ(TabWalk(6, true), (std::vector<int>{IDC_EXIT, IDC_PAUSE, IDC_STOP, IDC_PLAY, IDC_NAME, IDC_CAPACITY}));
    EXPECT_TRUE(messages.Entries().empty()) << messages.Text();
}

TEST_F(DialogKeyboard, TabSkipsDisabledAndHiddenControls)
{
    // As during a fill: Play and exit disabled.
    EnableWindow(Item(IDC_PLAY), FALSE);
    EnableWindow(Item(IDC_EXIT), FALSE);
    EXPECT_EQ(TabWalk(4, false), (std::vector<int>{IDC_NAME, IDC_STOP, IDC_PAUSE, IDC_CAPACITY}));
    ShowWindow(Item(IDC_STOP), SW_HIDE);
    EXPECT_EQ(TabWalk(3, true), (std::vector<int>{IDC_PAUSE, IDC_NAME, IDC_CAPACITY}));
}

TEST_F(DialogKeyboard, EscGivesCancelOnEveryKindOfControl)
{
    for (int id : {IDC_CAPACITY, IDC_NAME, IDC_PLAY}) {
        TabTo(id);
        Tap(VK_ESCAPE);
        ASSERT_TRUE(SettleDialog(dialog));
        EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x2, null)\n") << "focus on " << id;
        EXPECT_TRUE(IsWindowVisible(dialog));
    }
}

TEST_F(DialogKeyboard, EnterGivesOkOnTheEditAndTheClosedListAndClicksAFocusedButton)
{
    for (int id : {IDC_CAPACITY, IDC_NAME}) {
        TabTo(id);
        Tap(VK_RETURN);
        ASSERT_TRUE(SettleDialog(dialog));
        EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x1, null)\n") << "focus on " << id;
    }
    TabTo(IDC_STOP);
    messages.Name(Item(IDC_STOP), "stop");
    Tap(VK_RETURN);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x3ef, stop)\n");
}

// Only Tab makes a focused push button the one Enter clicks; a button that
// took the focus from a mouse click leaves Enter to the dialog (IDOK).
TEST_F(DialogKeyboard, EnterAfterAMouseClickOnAButtonIsOk)
{
    HWND stop = Item(IDC_STOP);
    messages.Name(stop, "stop");
    ClickOn(stop);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x3ef, stop)\n");
    EXPECT_EQ(FocusedId(dialog), IDC_STOP);
    messages.Clear();
    Tap(VK_RETURN);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x1, null)\n");
}

TEST_F(DialogKeyboard, EnterAndEscCloseADroppedListWithoutACommand)
{
    HWND capacity = Item(IDC_CAPACITY);
    for (WORD key : {VK_RETURN, VK_ESCAPE}) {
        TabTo(IDC_CAPACITY);
        SendMessageW(capacity, CB_SHOWDROPDOWN, TRUE, 0);
        ASSERT_TRUE(SendMessageW(capacity, CB_GETDROPPEDSTATE, 0, 0));
        Tap(key);
        ASSERT_TRUE(SettleDialog(dialog));
        EXPECT_FALSE(SendMessageW(capacity, CB_GETDROPPEDSTATE, 0, 0));
        EXPECT_TRUE(messages.Entries().empty()) << "key " << key << "\n" << messages.Text();
        // Closed again, the same key is the dialog's.
        Tap(key);
        ASSERT_TRUE(SettleDialog(dialog));
        ASSERT_EQ(messages.Entries().size(), 1u) << messages.Text();
        EXPECT_EQ(messages.Entries()[0].wParam, MAKEWPARAM(key == VK_RETURN ? IDOK : IDCANCEL, BN_CLICKED));
    }
}

TEST_F(DialogKeyboard, SpaceClicksAFocusedPushButtonOnce)
{
    TabTo(IDC_PAUSE);
    messages.Name(Item(IDC_PAUSE), "pause");
    Tap(VK_SPACE);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(messages.Text(), "dialog WM_COMMAND(0x3f0, pause)\n");
}

// Arrows on a push button move the focus to the next or previous control
// of the dialog's one group (no control has WS_GROUP), whatever it is: from
// exit, Right lands on the clock label. A button reached that way is the one
// Enter clicks, as after Tab; anything else leaves Enter to IDOK.
TEST_F(DialogKeyboard, ArrowsOnAButtonMoveTheFocusToTheNeighbouringControl)
{
    struct Case {
        int from;
        WORD key;
        int to;
        WPARAM enter;
    };
    const Case cases[] = {{IDC_PLAY, VK_RIGHT, IDC_STOP, IDC_STOP},  {IDC_PLAY, VK_DOWN, IDC_STOP, IDC_STOP},
                          {IDC_PLAY, VK_LEFT, IDC_NAME, IDOK},    {IDC_PLAY, VK_UP, IDC_NAME, IDOK},
                          {IDC_PAUSE, VK_RIGHT, IDC_EXIT, IDC_EXIT}, {IDC_EXIT, VK_LEFT, IDC_PAUSE, IDC_PAUSE},
                          {IDC_EXIT, VK_RIGHT, IDC_CLOCK, IDOK}};
    for (const Case& c : cases) {
        TabTo(c.from);
        Tap(c.key);
        ASSERT_TRUE(SettleDialog(dialog));
        EXPECT_EQ(FocusedId(dialog), c.to) << "from " << c.from << " key " << c.key;
        Tap(VK_RETURN);
        ASSERT_TRUE(SettleDialog(dialog));
        ASSERT_EQ(messages.Entries().size(), 1u) << messages.Text();
        EXPECT_EQ(messages.Entries()[0].wParam, MAKEWPARAM(c.enter, BN_CLICKED)) << "from " << c.from << " key " << c.key;
    }
}

// As when Play, clicked, disables itself and exit for a fill: disabling the
// focused button leaves the dialog active with no focus. Keys then reach the
// dialog as system keys, which the dialog manager leaves alone: Esc, Enter,
// Space and Tab do nothing, and Alt+F4 still gives the close command.
TEST_F(DialogKeyboard, WithTheFocusedButtonDisabledOnlyAltF4Acts)
{
    TabTo(IDC_PLAY);
    EnableWindow(Item(IDC_PLAY), FALSE);
    EnableWindow(Item(IDC_EXIT), FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), dialog);
    for (WORD key : {VK_ESCAPE, VK_RETURN, VK_SPACE, VK_TAB}) Tap(key);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_TRUE(messages.Entries().empty()) << messages.Text();
    EXPECT_EQ(GetFocus(), nullptr);
    TapWith(VK_MENU, VK_F4);
    ASSERT_TRUE(SettleDialog(dialog));
    ASSERT_EQ(messages.Entries().size(), 3u) << messages.Text();
    EXPECT_EQ(messages.Entries()[0].msg, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(messages.Entries()[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
    EXPECT_EQ(messages.Entries()[1].msg, static_cast<UINT>(WM_CLOSE));
    EXPECT_EQ(messages.Entries()[2].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
}

// Alt pressed and released alone asks the window for its menu
// (SC_KEYMENU), which a dialog without menu or system menu leaves at that;
// Alt with a letter that no control has as mnemonic does nothing.
TEST_F(DialogKeyboard, AltAloneIsTheKeyMenuCommandAndAltWithALetterNothing)
{
    TabTo(IDC_NAME);
    Tap(VK_MENU);
    ASSERT_TRUE(SettleDialog(dialog));
    ASSERT_EQ(messages.Entries().size(), 1u) << messages.Text();
    EXPECT_EQ(messages.Entries()[0].msg, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(messages.Entries()[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
    EXPECT_EQ(FocusedId(dialog), IDC_NAME);
    messages.Clear();
    TapWith(VK_MENU, 'X');
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_TRUE(messages.Entries().empty()) << messages.Text();
    EXPECT_EQ(FocusedId(dialog), IDC_NAME);
}

TEST_F(DialogKeyboard, LettersOnAButtonDoNothing)
{
    TabTo(IDC_PLAY);
    for (WORD key : {'S', 'X', 'P'}) Tap(key);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_TRUE(messages.Entries().empty()) << messages.Text();
    EXPECT_EQ(FocusedId(dialog), IDC_PLAY);
}

// An edit box that asks for every key, as WM_GETDLGCODE lets a control do.
WNDPROC editProc = nullptr;
std::vector<std::string> editKeys;

LRESULT CALLBACK KeyHungryEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE) return CallWindowProcW(editProc, hwnd, msg, wParam, lParam) | DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB))
        editKeys.push_back(wParam == VK_RETURN ? "Enter" : wParam == VK_ESCAPE ? "Esc" : "Tab");
    return CallWindowProcW(editProc, hwnd, msg, wParam, lParam);
}

TEST_F(DialogKeyboard, AControlAskingForAllKeysKeepsTabEnterAndEsc)
{
    HWND name = Item(IDC_NAME);
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(KeyHungryEdit)));
    editKeys.clear();
    TabTo(IDC_NAME);
    Tap(VK_TAB);
    Tap(VK_RETURN);
    Tap(VK_ESCAPE);
    ASSERT_TRUE(SettleDialog(dialog));
    EXPECT_EQ(editKeys, (std::vector<std::string>{"Tab", "Enter", "Esc"}));
    EXPECT_EQ(FocusedId(dialog), IDC_NAME);
    EXPECT_TRUE(messages.Entries().empty()) << messages.Text();
    SetWindowLongPtrW(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
}

TEST_F(DialogKeyboard, AltF4ReachesTheDialogAsTheSystemCloseCommand)
{
    for (int id : {IDC_CAPACITY, IDC_NAME, IDC_PLAY}) {
        TabTo(id);
        TapWith(VK_MENU, VK_F4);
        ASSERT_TRUE(SettleDialog(dialog));
        // Unhandled, the close command goes on to WM_CLOSE and Cancel.
        ASSERT_EQ(messages.Entries().size(), 3u) << "focus on " << id << "\n" << messages.Text();
        EXPECT_EQ(messages.Entries()[0].msg, static_cast<UINT>(WM_SYSCOMMAND));
        EXPECT_EQ(messages.Entries()[0].wParam & 0xFFF0, static_cast<WPARAM>(SC_CLOSE));
        EXPECT_EQ(messages.Entries()[1].msg, static_cast<UINT>(WM_CLOSE));
        EXPECT_EQ(messages.Entries()[2].wParam, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        EXPECT_TRUE(IsWindow(dialog));
    }
}

}  // namespace

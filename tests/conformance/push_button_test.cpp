// BUTTON push buttons, as Play, Stop, Pause and exit are: the ways of
// clicking one, what the parent hears, and a disabled button ignoring them.
#include <gtest/gtest.h>

#include "tests/conformance/control_host.h"

namespace {

using namespace control_host;

constexpr int kPlayId = 1006;
constexpr int kStopId = 1007;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// A second button gives the tests somewhere to put the focus, or to let the mouse go, away from
// button, so a click on button can be told apart from anything else.
class PushButton : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        button = host->AddControl(L"BUTTON", L"Play", kButtonStyle, kPlayId, 2, 10, 10, 2);
        other = host->AddControl(L"BUTTON", L"Stop", kButtonStyle, kStopId, 14, 10, 10, 2);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(other, nullptr);
    }

    void ExpectOneClickOf(HWND hwnd, int id)
    {
        // Exactly one entry is required, so a click reported twice also fails. The ASSERT leaves
        // the helper before an empty vector is indexed.
        ASSERT_EQ(host->commands.size(), 1u);
        const Command& c = host->commands[0];
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.code, BN_CLICKED);
        EXPECT_EQ(c.from, hwnd) << "lParam is the button";
    }

    HWND button = nullptr;
    HWND other = nullptr;
};

TEST_F(PushButton, ClickMessageTellsTheParent)
{
    ASSERT_TRUE(host->Activate());
    // The focus starts on other so the focus check after BM_CLICK shows that the message moved it.
    SetFocus(other);
    // The command is checked right after SendMessageW with no Settle, so the test pins that the
    // parent hears of the click within the call.
    EXPECT_EQ(SendMessageW(button, BM_CLICK, 0, 0), 0);
    ExpectOneClickOf(button, kPlayId);
    EXPECT_EQ(GetFocus(), button) << "BM_CLICK presses the button as the mouse does, focus and all";
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "and lets it go again";
}

TEST_F(PushButton, SpaceClicksWhenReleased)
{
    ASSERT_TRUE(host->Activate());
    SetFocus(button);
    // Down and up are split, each followed by a Settle, so the state in between can be checked:
    // pushed but not yet clicked.
    KeyDown(VK_SPACE);
    Settle();
    EXPECT_TRUE(host->commands.empty()) << "pressing is not yet clicking";
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    KeyUp(VK_SPACE);
    Settle();
    ExpectOneClickOf(button, kPlayId);
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(PushButton, MousePressAndReleaseInsideClicks)
{
    ASSERT_TRUE(host->Activate());
    SetFocus(other);
    Settle();
    ClickAt(CentreOnScreen(button));
    Settle();
    ExpectOneClickOf(button, kPlayId);
    EXPECT_EQ(GetFocus(), button) << "the press takes the focus";
}

TEST_F(PushButton, MouseReleasedOutsideDoesNotClick)
{
    ASSERT_TRUE(host->Activate());
    const POINT inside = CentreOnScreen(button);
    // The press and release are sent apart so the pushed state can be read while the button is
    // held. Releasing over other must cancel the press without a click for either button.
    MouseDownAt(inside);
    Settle();
    EXPECT_NE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    MouseUpAt(CentreOnScreen(other));
    Settle();
    EXPECT_TRUE(host->commands.empty());
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(PushButton, DisabledButtonIgnoresSpaceAndTheMouse)
{
    ASSERT_TRUE(host->Activate());
    SetFocus(button);
    // Disabling the focused button is what takes its focus away, and the first check relies on
    // that. SetFocus is then tried again to show the refusal is more than a leftover state.
    EnableWindow(button, FALSE);
    Settle();
    EXPECT_EQ(GetFocus(), nullptr) << "a disabled window keeps no focus";
    SetFocus(button);
    EXPECT_EQ(GetFocus(), nullptr) << "and cannot take it";

    // With no window holding the focus, this checks that Space reaches no click on the disabled
    // button.
    Press(VK_SPACE);
    Settle();
    EXPECT_TRUE(host->commands.empty()) << "Space";

    ClickAt(CentreOnScreen(button));
    Settle();
    EXPECT_TRUE(host->commands.empty()) << "the mouse";
    EXPECT_EQ(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // Enabling the button again and clicking shows the earlier silence came from the disabled
    // state, not from a broken click path.
    EnableWindow(button, TRUE);
    ClickAt(CentreOnScreen(button));
    Settle();
    ExpectOneClickOf(button, kPlayId);
}

// BM_CLICK is a press and release sent to the button itself, and the button
// does not check that it is enabled: a test that wants to show a disabled
// button doing nothing must press it as a person would.
TEST_F(PushButton, ClickMessageStillClicksADisabledButton)
{
    ASSERT_TRUE(host->Activate());
    SetFocus(other);
    EnableWindow(button, FALSE);
    SendMessageW(button, BM_CLICK, 0, 0);
    ExpectOneClickOf(button, kPlayId);
    EXPECT_EQ(GetFocus(), other) << "the focus does not move to a disabled button";
}

}  // namespace

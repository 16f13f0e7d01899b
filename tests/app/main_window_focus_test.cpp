// The main window's keyboard and focus behaviour, and its idle commands.
#include <gtest/gtest.h>

#include "app/control_ids.h"
#include "app/main_window.h"
#include "fill/run_state.h"
#include "tests/app/window_script.h"
#include "tests/support/scratch.h"
#include "tests/support/window_text.h"

namespace {


// The dialog's child holding the focus (a combo box's focus is in its edit field).
int FocusedId(HWND w)
{
    // Climbs from the focused window through its parents to the one whose parent is the dialog
    // itself, so the edit field inside the combo box reports the combo's id; it returns 0 when the
    // focus is not inside w.
    for (HWND f = GetFocus(); f; f = GetParent(f)) {
        if (GetParent(f) == w) return GetDlgCtrlID(f);
    }
    return 0;
}

TEST(MainWindowKeys, TabWalksTheSixTabStopsInOrder)
{
    // Starting on the list, six Tabs visit the name, the four buttons and the exit in this order,
    // and the sixth lands on the list again, which shows the cycle has exactly these six stops.
    const int order[] = {IDC_NAME, IDC_PLAY, IDC_STOP, IDC_PAUSE, IDC_EXIT, IDC_CAPACITY};
    std::vector<ScriptStep> steps = {
        When("first activation focuses the list", [](HWND w) { return FocusedId(w) == IDC_CAPACITY; }),
    };
    // Each Tab is followed by a wait until the focus has moved, so the next key is not sent before
    // the last one is handled.
    for (int id : order) {
        steps.push_back(Do("Tab", [](HWND) { PressKey(VK_TAB); }));
        steps.push_back(When("focus on " + std::to_string(id), [id](HWND w) { return FocusedId(w) == id; }));
    }
    steps.push_back(Do("Shift+Tab", [](HWND) {
        // Shift+Tab is sent as four events in one SendInput call: Shift down, Tab down, Tab up,
        // Shift up, so Shift is held while Tab is pressed. From the list it goes back one stop, to
        // the exit button.
        INPUT in[4] = {};
        for (INPUT& i : in) i.type = INPUT_KEYBOARD;
        in[0].ki.wVk = VK_SHIFT;
        in[1].ki.wVk = VK_TAB;
        in[2].ki.wVk = VK_TAB;
        in[2].ki.dwFlags = KEYEVENTF_KEYUP;
        in[3].ki.wVk = VK_SHIFT;
        in[3].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(4, in, sizeof(INPUT));
    }));
    steps.push_back(When("back on exit", [](HWND w) { return FocusedId(w) == IDC_EXIT; }));
    // Space on a focused button presses it; pressing exit ends the window with result 0.
    steps.push_back(Do("exit by Space", [](HWND) { PressKey(VK_SPACE); }));
    const ScriptOutcome outcome = RunMainWindow(steps, 5000);
    EXPECT_TRUE(outcome.finished);
    EXPECT_EQ(outcome.result, 0);
}

TEST(MainWindowKeys, PlayFromTheKeyboardLeavesTheFocusOnStop)
{
    const std::string name = UniqueName("keys");
    ScratchPath cleanup(ExecutableDirectory() / name);
    RunMainWindow({
        Do("name it, focus Play and press Space",
           [&](HWND w) {
               SetWindowTextW(Control(w, IDC_NAME), std::wstring(name.begin(), name.end()).c_str());
               // Row 11 is the largest capacity, so the run is still going when the next step
               // presses Stop.
               SendMessageW(Control(w, IDC_CAPACITY), CB_SETCURSEL, 11, 0);  // 200 GiB: it would not end
               // WM_NEXTDLGCTL with TRUE in lParam moves the dialog's focus to the given control,
               // keeping the dialog's default-button state in step.
               SendMessageW(w, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(w, IDC_PLAY)), TRUE);
               // Once Play is pressed it is disabled, so the window must move the focus; the next
               // step checks it landed on Stop, where the following Space ends the run.
               PressKey(VK_SPACE);
           }),
        When("the run starts with the focus on Stop",
             [](HWND w) { return !IsWindowEnabled(Control(w, IDC_PLAY)) && FocusedId(w) == IDC_STOP; },
             [](HWND) { PressKey(VK_SPACE); }),
        When("Space on Stop ends it", [](HWND w) { return IsWindowEnabled(Control(w, IDC_PLAY)) && runState.stop == 1; },
             [](HWND w) { PostClick(w, IDC_EXIT); }),
    }, 5000);
}

TEST(MainWindowKeys, FocusComesBackAfterAMessageBox)
{
    RunMainWindow({
        Do("focus the name and press Play with it empty",
           [](HWND w) {
               // Play with an empty name brings up the box; the test then checks that dismissing
               // it with Enter gives the focus back to the control that had it.
               SetFocus(Control(w, IDC_NAME));
               PostClick(w, IDC_PLAY);
           }),
        When("the box", [](HWND) { return FindMessageBox(L"Programador") != nullptr; },
             [](HWND) { PressKey(VK_RETURN); }),
        When("the box is gone and the name has the focus again",
             [](HWND w) { return FindMessageBox(L"Programador") == nullptr && GetFocus() == Control(w, IDC_NAME); }),
        Do("exit", [](HWND w) { PostClick(w, IDC_EXIT); }),
    }, 5000);
}

TEST(MainWindowKeys, QuitMessagesAndIdleStopAndPauseChangeLittle)
{
    const ScriptOutcome outcome = RunMainWindow({
        Do("WM_QUIT, Pause and Stop while idle",
           [](HWND w) {
               // WM_QUIT is posted first to show that it does not end the window; the clock is set
               // to a nonzero time so the later check shows Stop resetting it.
               PostQuitMessage(0);
               SetWindowTextW(Control(w, IDC_CLOCK), L"00:00:42");
               PostClick(w, IDC_PAUSE);
           }),
        When("paused", [](HWND) { return runState.paused == 1; }, [](HWND w) { PostClick(w, IDC_STOP); }),
        When("stopped", [](HWND) { return runState.stop == 1; },
             [](HWND w) {
                 // Stop while idle still clears the pause and resets the clock, and leaves Play
                 // and exit enabled.
                 EXPECT_EQ(runState.paused, 0);
                 EXPECT_EQ(WindowText(Control(w, IDC_CLOCK)), L"00:00:00");
                 EXPECT_TRUE(IsWindowEnabled(Control(w, IDC_PLAY)));
                 EXPECT_TRUE(IsWindowEnabled(Control(w, IDC_EXIT)));
                 EXPECT_TRUE(IsWindowVisible(w)) << "WM_QUIT does not end the program";
                 // Commands with other notification codes do nothing.
                 PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_PAUSE, 5), 0);
                 PostMessageW(w, WM_COMMAND, MAKEWPARAM(IDC_EXIT, 2), 0);
             }),
        After(200, [](HWND w) {
            // 200 ms after the two ignored commands, nothing has changed.
            EXPECT_EQ(runState.paused, 0);
            EXPECT_TRUE(IsWindowVisible(w));
            PostClick(w, IDC_EXIT);
        }),
    }, 5000);
    EXPECT_EQ(outcome.result, 0);
}

TEST(MainWindowKeys, ARunStartedPausedWaitsAndTheDisabledExitDoesNothing)
{
    const std::string name = UniqueName("paused");
    ScratchPath cleanup(ExecutableDirectory() / name);
    RunMainWindow({
        Do("Pause while idle, then Play",
           [&](HWND w) {
               // Pause before Play makes the run start paused: it waits before writing anything.
               SetWindowTextW(Control(w, IDC_NAME), std::wstring(name.begin(), name.end()).c_str());
               PostClick(w, IDC_PAUSE);
               PostClick(w, IDC_PLAY);
           }),
        When("the run waits", [](HWND w) { return !IsWindowEnabled(Control(w, IDC_PLAY)); },
             [&](HWND w) {
                 EXPECT_EQ(runState.paused, 1);
                 // While paused no chunk is written, so the filler file does not exist yet.
                 EXPECT_FALSE(std::filesystem::exists(cleanup.path)) << "no chunk while paused";
                 // ClickOn clicks the disabled exit button itself rather than posting a command,
                 // the way a person would.
                 ClickOn(Control(w, IDC_EXIT));
             }),
        After(300, [](HWND w) {
            EXPECT_TRUE(IsWindow(w)) << "a click on the disabled exit button cannot end the window";
            // Stop ends the paused run; the last step checks the file was never created.
            PostClick(w, IDC_STOP);
        }),
        When("the run ends", [](HWND w) { return IsWindowEnabled(Control(w, IDC_PLAY)) && runState.stop == 1; },
             [&](HWND w) {
                 EXPECT_FALSE(std::filesystem::exists(cleanup.path));
                 PostClick(w, IDC_EXIT);
             }),
    }, 5000);
}

TEST(MainWindowKeys, TypingInTheListClearsTheSelectionAndARunOfNothingFollows)
{
    const std::string name = UniqueName("empty");
    ScratchPath cleanup(ExecutableDirectory() / name);
    RunMainWindow({
        Do("type over the list's text",
           [&](HWND w) {
               SetWindowTextW(Control(w, IDC_NAME), std::wstring(name.begin(), name.end()).c_str());
               SetFocus(Control(w, IDC_CAPACITY));
               // Typing over the list's text leaves no item selected, so CB_GETCURSEL gives
               // CB_ERR.
               TypeText(L"200");
           }),
        When("no item is selected", [](HWND w) { return SendMessageW(Control(w, IDC_CAPACITY), CB_GETCURSEL, 0, 0) == CB_ERR; },
             [](HWND w) { PostClick(w, IDC_PLAY); }),
        When("the run is over", [](HWND) { return runState.stop == 1; },
             [&](HWND w) {
                 // With no row selected Play reads a capacity of 0; the run ends at once and shows
                 // no box.
                 EXPECT_EQ(runState.capacityGiB, 0);
                 EXPECT_EQ(FindMessageBox(L"Programador"), nullptr);
                 PostClick(w, IDC_EXIT);
             }),
    }, 5000);
}

// Once Tab has put the focus on Pause, a click into the name box and Enter
// give the dialog's own default (IDOK), which the window ignores: Pause is
// not pressed, so the next Play would not begin paused.
TEST(MainWindowKeys, EnterInTheNameAfterTabbingToPauseIsIgnored)
{
    std::vector<ScriptStep> steps;
    // From the list, four Tabs reach the name, Play, Stop and Pause in turn.
    for (int i = 0; i < 4; ++i) steps.push_back(Do("Tab", [](HWND) { PressKey(VK_TAB); }));
    steps.push_back(When("focus on Pause", [](HWND w) { return FocusedId(w) == IDC_PAUSE; },
                         [](HWND w) { ClickOn(Control(w, IDC_NAME)); }));
    steps.push_back(When("focus in the name", [](HWND w) { return FocusedId(w) == IDC_NAME; },
                         [](HWND) {
                             PressKey(VK_RETURN);
                             // Keys are handled in the order sent, so once the name shows "x" the
                             // Enter before it has been handled.
                             TypeText(L"x");  // taken after Enter: its text shows Enter was handled
                         }));
    steps.push_back(When("Enter handled", [](HWND w) { return WindowText(Control(w, IDC_NAME)) == L"x"; },
                         [](HWND w) {
                             // A paused flag of 1 here would mean Enter had pressed Pause, which
                             // had been the focused button before the click.
                             EXPECT_EQ(runState.paused, 0) << "Enter pressed Pause";
                             PostClick(w, IDC_EXIT);
                         }));
    EXPECT_TRUE(RunMainWindow(steps, 5000).finished);
}

// Down chooses the next capacity; a letter typed over it afterwards leaves it
// chosen, so Play reads that capacity (here with an empty name, which is
// rejected before anything is written).
TEST(MainWindowKeys, ALetterTypedAfterDownKeepsTheChosenCapacity)
{
    RunMainWindow({
        Do("Down in the list, then a letter",
           [](HWND w) {
               // Down selects row 1 of the list.
               SetFocus(Control(w, IDC_CAPACITY));
               PressKey(VK_DOWN);
               TypeText(L"x");
           }),
        When("the letter is in the field", [](HWND w) { return WindowText(Control(w, IDC_CAPACITY)) == L"x"; },
             [](HWND w) {
                 // Typing a letter changed the edit text, but the selection is still row 1.
                 EXPECT_EQ(SendMessageW(Control(w, IDC_CAPACITY), CB_GETCURSEL, 0, 0), 1);
                 PostClick(w, IDC_PLAY);
             }),
        When("the name is rejected", [](HWND) { return FindMessageBox(L"Programador") != nullptr; },
             [](HWND) {
                 // Row 1 is 2 GiB; Play stored it before rejecting the empty name.
                 EXPECT_EQ(runState.capacityGiB, 2);
                 PressKey(VK_RETURN);
             }),
        When("the box is gone", [](HWND) { return FindMessageBox(L"Programador") == nullptr; },
             [](HWND w) { PostClick(w, IDC_EXIT); }),
    }, 5000);
}

}  // namespace
